/*
 * Builds, activates and tears down a tree of game objects in which a parent owns its children and
 * a scene owns its roots, while the raw pointers handed out only borrow. Create and AttachTo put
 * an object into one owner list, and DetachFromOwner takes it out again. Component callbacks can
 * delete the very objects being walked, so PropagateActive and DestroyNow check a Handle before
 * going on. Teardown has a fixed order: callbacks run first, then the tree is marked dead, then it
 * is detached and freed.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// The Transform goes straight into components rather than through AddComponent, so its owner and
// awoken flag have to be set by hand.
GameObject::GameObject() {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform = t.get();
    transform->gameObject = this;
    transform->awoken = true;
    components.push_back(std::move(t));
}

// The Transform was added first, so it is freed last and outlives the other components.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children.clear();
    while (!components.empty()) components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    assert(Engine::Exists() && "GameObject::Create needs a running engine");
    std::unique_ptr<GameObject> owned(new GameObject());
    // Taken before owned is moved from; it stays valid because the parent or the scene then owns
    // the object.
    GameObject* raw = owned.get();
    raw->SetName(std::move(name));
    if (parent && parent->GetGameObject()) {
        GameObject* p = parent->GetGameObject();
        raw->layer = p->layer;
        raw->AttachTo(p, nullptr, std::move(owned));
    } else {
        raw->AttachTo(nullptr, Engine::Instance().GetActiveScene(), std::move(owned));
    }
    return raw;
}

// AttachTo stores a scene on roots only, so the answer comes from the topmost ancestor. A detached
// object yields null.
Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->parent) g = g->parent;
    return g->scene;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component && !component->gameObject);
    Component* raw = component.get();
    raw->gameObject = this;
    components.push_back(std::move(component));
    // Registration does not depend on the object being active; MarkTreeDead undoes it.
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && Engine::Exists()) Engine::Instance().Register(b);
    // An inactive object gets neither call here; PropagateActive makes them once it is switched
    // on. Awake may destroy the component, so the handle is checked before enabled is read and
    // before raw is returned.
    if (ActiveInHierarchy()) {
        Handle<Component> h(raw);
        raw->RunAwake();
        if (h && raw->enabled) raw->RunEnable();
        if (!h) return nullptr;
    }
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (const auto& c : components)
        if (!c->IsDestroyRequested() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

// One inactive ancestor is enough to make this false, and the cost grows with the depth of the
// object.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent)
        if (!g->activeSelf) return false;
    return true;
}

// Callbacks run only when the effective state flips. Under an inactive parent, SetActive(true)
// stores the flag, but was and now are both false, so nothing is propagated.
void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    Handle<GameObject> self(this);
    // Snapshot: callbacks may add or remove components and children.
    std::vector<Handle<Component>> snapshot;
    snapshot.reserve(components.size());
    for (auto& c : components) snapshot.emplace_back(c.get());
    for (auto& h : snapshot) {
        Component* c = h.Get();
        if (!c || c->IsDestroyRequested()) continue;
        if (nowActive) {
            c->RunAwake();
            // RunAwake may destroy the component, disable it or deactivate this object, so all
            // three are checked again before enabling.
            if (h && c->enabled && ActiveInHierarchy()) c->RunEnable();
        } else if (c->enabled) {
            c->RunDisable();
        }
        // A callback may have freed this object, and reading children below would then touch freed
        // memory.
        if (!self) return;
    }
    std::vector<Handle<GameObject>> kids;
    kids.reserve(children.size());
    for (auto& k : children) kids.emplace_back(k.get());
    // Children that are off themselves are skipped with their subtrees, since their effective
    // state did not change. The comparison with nowActive drops a child whose state a callback has
    // meanwhile turned the other way.
    for (auto& k : kids)
        if (GameObject* child = k.Get(); child && child->activeSelf && child->ActiveInHierarchy() == nowActive)
            child->PropagateActive(nowActive);
}

// Needs an owner: without a parent, scene must be set. The returned pointer owns this object, so
// dropping it deletes the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent ? parent->children : scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != list.end());
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent = nullptr;
    scene = nullptr;
    return self;
}

void GameObject::AttachTo(GameObject* newParent, Scene* newScene, std::unique_ptr<GameObject> self, int index) {
    auto& list = newParent ? newParent->children : newScene->roots;
    parent = newParent;
    scene = newParent ? nullptr : newScene;
    // A negative or too large index appends. With three siblings, index 1 inserts before the
    // second and index 3 goes to the end.
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(std::move(self));
    else
        list.insert(list.begin() + index, std::move(self));
    transform->Touch();
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (!Engine::Exists()) return nullptr;
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    GameObject* found = nullptr;
    if (isPath) {
        // For "/A/B/C" the leading slash is dropped, rootName is "A" and Transform::Find gets
        // "B/C". For "/A" no slash is left, so the root itself is the answer.
        const std::string path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (Scene* s : Engine::Instance().LoadedScenes()) {
            for (GameObject* r : s->GetRootGameObjects()) {
                // Several roots may share a name: when the rest of the path fails under one, the
                // search goes on with the next.
                if (r->GetName() != rootName || !r->ActiveInHierarchy()) continue;
                Transform* t = slash == std::string::npos ? r->GetTransform() : r->GetTransform()->Find(path.substr(slash + 1));
                if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
            }
        }
        return nullptr;
    }
    Engine::Instance().ForEachGameObject(
        [&](GameObject* g) {
            if (!found && g->GetName() == nameOrPath) found = g;
        },
        false);
    return found;
}

void GameObject::RunDestroyCallbacks() {
    Handle<GameObject> self(this);
    if (ActiveInHierarchy()) {
        for (auto& c : components)
            if (c->enabled) c->RunDisable();
    }
    // Components that never awoke get no OnDestroy. The Transform is left out explicitly because
    // the constructor marks it awoken.
    for (auto& c : components)
        if (c->awoken && !dynamic_cast<Transform*>(c.get())) c->OnDestroy();
    std::vector<Handle<GameObject>> kids;
    for (auto& k : children) kids.emplace_back(k.get());
    for (auto& k : kids)
        if (k) k->RunDestroyCallbacks();
}

// Makes handles to the whole subtree read as none while the memory still exists, so destructors
// that follow already see these objects as gone. Behaviours leave the engine's registry here,
// before they are freed.
void GameObject::MarkTreeDead() {
    destroyRequested = true;
    for (auto& k : children) k->MarkTreeDead();
    for (auto& c : components) {
        c->destroyRequested = true;
        c->MarkDead();
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && Engine::Exists()) Engine::Instance().Unregister(b);
    }
    MarkDead();
}

void GameObject::DestroyNow() {
    Handle<GameObject> self(this);
    RunDestroyCallbacks();
    // If a callback already destroyed this object, marking and detaching it would use freed
    // memory.
    if (!self) return;
    MarkTreeDead();
    auto owned = DetachFromOwner();
    // `owned` frees this object, its components and children here.
}

}  // namespace engine
