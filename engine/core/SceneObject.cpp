/*
 * Owns and drives the scene tree: objects are created under a parent or a scene, switched on and
 * off, searched and destroyed. Each object caches whether it is active in the tree, and
 * RefreshActiveInTree must follow any change of flag or parent to keep that cache true. SetActive
 * updates the cache for the whole subtree before PropagateActive runs any callback. Changes to the
 * tree's shape or active flags also bump SceneTreeStamp. Walks that run callbacks go over a
 * Snapshot of handles instead of the live lists.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneTreeStamp.h"

namespace engine {
namespace {

// Handles to a list's members taken before callbacks run, which may add or remove members. Most
// objects have a handful of components and children: those stay inline, so activating or tearing
// down a tree allocates nothing for its snapshots.
template <class T>
class Snapshot {
public:
    // The whole list goes to one store, chosen by its size: 8 members fit in held, while 9 all go
    // to spill and leave held empty.
    template <class List>
    explicit Snapshot(const List& list) : count(list.size()) {
        if (count > kInline) spill.reserve(count);
        std::size_t i = 0;
        for (const auto& member : list) {
            if (count > kInline)
                spill.emplace_back(member.get());
            else
                held[i++] = Handle<T>(member.get());
        }
    }
    // Must test count as the constructor did, or it would walk the store that was left empty.
    Handle<T>* begin() { return count > kInline ? spill.data() : held.data(); }
    Handle<T>* end() { return begin() + count; }

private:
    static constexpr std::size_t kInline = 8;
    std::size_t count;
    std::array<Handle<T>, kInline> held;
    std::vector<Handle<T>> spill;
};

}  // namespace

SceneObject::SceneObject() {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform = t.get();
    transform->sceneObject = this;
    // The Transform is a component too, so its own transform pointer refers to itself, as
    // AddComponent sets it for the others.
    transform->transform = transform;
    transform->classId = ComponentCast::ClassIdOf(typeid(Transform));
    transform->woken = true;
    components.push_back(std::move(t));
}

// Popping from the back frees the Transform last, so the transform pointer held by the other
// components stays valid while they are destroyed.
SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition.
    children.clear();
    while (!components.empty()) components.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    assert(Engine::Exists() && "SceneObject::Create needs a running engine");
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject* raw = owned.get();
    raw->SetName(std::move(name));
    if (parent && parent->GetSceneObject()) {
        SceneObject* p = parent->GetSceneObject();
        // The layer is copied once; a later SetLayer on the parent does not reach its children.
        raw->layer = p->layer;
        raw->AttachTo(p, nullptr, std::move(owned));
    } else {
        raw->AttachTo(nullptr, Engine::Instance().GetActiveScene(), std::move(owned));
    }
    return raw;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* g = this;
    while (g->parent) g = g->parent;
    return g->scene;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component && !component->sceneObject);
    Component* raw = component.get();
    raw->sceneObject = this;
    raw->transform = transform;
    // typeid on the dereferenced pointer gives the component's real class, not Component, since
    // the type is polymorphic.
    raw->classId = ComponentCast::ClassIdOf(typeid(*raw));
    components.push_back(std::move(component));
    SceneTreeStamp::Bump();
    if (auto* b = ComponentCast::To<Behaviour>(raw); b && Engine::Exists()) Engine::Instance().Register(b);
    // On an inactive object waking is left to PropagateActive. The handle notices a component
    // destroyed by its own wake or enable callback, and the caller then gets null instead of a
    // dangling pointer.
    if (IsActiveInTree()) {
        Handle<Component> h(raw);
        raw->RunWake();
        if (h && raw->enabled) raw->RunEnable();
        if (!h) return nullptr;
    }
    return raw;
}

// Skips components whose destruction is requested but still pending, so a replacement of the same
// type added in that time is the one found.
Component* SceneObject::GetComponentByTypeName(const std::string& typeName) const {
    for (const auto& c : components)
        if (!c->IsDestroyRequested() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

// Stops at the first object whose state does not change. With R on, its child C off and a
// grandchild under C, switching R off updates R, finds C already false and never visits the
// grandchild.
void SceneObject::RefreshActiveInTree() {
    const bool now = activeFlag && (!parent || parent->activeInTree);
    if (now == activeInTree) return;  // the objects below follow this one, so they hold already
    activeInTree = now;
    for (auto& child : children) child->RefreshActiveInTree();
}

void SceneObject::SetActive(bool value) {
    if (activeFlag == value) return;
    const bool was = IsActiveInTree();
    activeFlag = value;
    SceneTreeStamp::Bump();
    // Must come before the second reading of IsActiveInTree, which returns the cached value rather
    // than working it out from the flags.
    RefreshActiveInTree();
    const bool now = IsActiveInTree();
    if (was != now) PropagateActive(now);
}

void SceneObject::PropagateActive(bool nowActive) {
    Handle<SceneObject> self(this);
    // Snapshot: callbacks may add or remove components and children.
    Snapshot<Component> snapshot(components);
    for (auto& h : snapshot) {
        Component* c = h.Get();
        if (!c || c->IsDestroyRequested()) continue;
        if (nowActive) {
            c->RunWake();
            // Waking can destroy or disable the component or switch this object off, so nothing
            // read before RunWake still counts.
            if (h && c->enabled && IsActiveInTree()) c->RunEnable();
        } else if (c->enabled) {
            c->RunDisable();
        }
        // The snapshot is local and survives, but children belongs to this object, which a
        // callback may have freed.
        if (!self) return;
    }
    Snapshot<SceneObject> kids(children);
    // A child is skipped when its own flag is off, or when a callback has already moved it to the
    // other state. The loop reads only local handles, so a child's callback may free this object
    // without breaking it.
    for (auto& k : kids)
        if (SceneObject* child = k.Get(); child && child->activeFlag && child->IsActiveInTree() == nowActive)
            child->PropagateActive(nowActive);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    // The reference is bound before parent and scene are cleared, because it depends on them. An
    // object with neither has no list to be found in.
    auto& list = parent ? parent->children : scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != list.end());
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    SceneTreeStamp::Bump();
    parent = nullptr;
    scene = nullptr;
    return self;
}

void SceneObject::AttachTo(SceneObject* newParent, Scene* newScene, std::unique_ptr<SceneObject> self,
                           int index) {
    // With no parent, newScene must not be null, since the object then becomes one of its roots.
    auto& list = newParent ? newParent->children : newScene->roots;
    parent = newParent;
    scene = newParent ? nullptr : newScene;
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(std::move(self));
    else
        list.insert(list.begin() + index, std::move(self));
    SceneTreeStamp::Bump();
    // A new object starts with activeInTree true; under an inactive parent it turns false here,
    // before AddComponent reads it. Only the cached flags change: this call runs no enable or
    // disable callbacks.
    RefreshActiveInTree();
    transform->Touch();
}

SceneObject* SceneObject::Find(const std::string& nameOrPath) {
    if (!Engine::Exists()) return nullptr;
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    SceneObject* found = nullptr;
    if (isPath) {
        // "/Root/Arm/Hand" becomes "Root/Arm/Hand", giving rootName "Root" and the rest "Arm/Hand"
        // for Transform::Find. A path of just "/Root" leaves slash at npos, and the root's own
        // transform is used.
        const std::string path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (Scene* s : Engine::Instance().LoadedScenes()) {
            for (SceneObject* r : s->GetRootObjects()) {
                if (r->GetName() != rootName || !r->IsActiveInTree()) continue;
                Transform* t = slash == std::string::npos ? r->GetTransform()
                                                          : r->GetTransform()->Find(path.substr(slash + 1));
                if (t && t->GetSceneObject()->IsActiveInTree()) return t->GetSceneObject();
            }
        }
        return nullptr;
    }
    // The callback cannot end the walk, so it tests found to keep the first match.
    Engine::Instance().ForEachSceneObject(
        [&](SceneObject* g) {
            if (!found && g->GetName() == nameOrPath) found = g;
        },
        false);
    return found;
}

void SceneObject::RunDestroyCallbacks() {
    // Snapshot, as the activation walk takes: a callback may add a component, or destroy a
    // sibling at once.
    Snapshot<Component> snapshot(components);
    // Disabling finishes for all components before the first OnTornDown, so no component is torn
    // down while a sibling still waits for its RunDisable.
    if (IsActiveInTree()) {
        for (auto& h : snapshot)
            if (Component* c = h.Get(); c && c->enabled) c->RunDisable();
    }
    // Only components that woke are told of the teardown. The Transform counts as woken from the
    // constructor, so it needs its own exclusion.
    for (auto& h : snapshot)
        if (Component* c = h.Get(); c && c->woken && !ComponentCast::To<Transform>(c)) c->OnTornDown();
    Snapshot<SceneObject> kids(children);
    for (auto& k : kids)
        if (k) k->RunDestroyCallbacks();
}

// Marks children, components and this object dead before anything is freed, so a handle followed
// from a destructor reads as none rather than reaching a half-destroyed object.
void SceneObject::MarkTreeDead() {
    SceneTreeStamp::Bump();
    destroyRequested = true;
    for (auto& k : children) k->MarkTreeDead();
    for (auto& c : components) {
        c->destroyRequested = true;
        c->MarkDead();
        if (auto* b = ComponentCast::To<Behaviour>(c.get()); b && Engine::Exists())
            Engine::Instance().Unregister(b);
    }
    MarkDead();
}

void SceneObject::DestroyNow() {
    Handle<SceneObject> self(this);
    RunDestroyCallbacks();
    // A callback may have destroyed this object already; the local handle can still tell, while
    // members can no longer be read.
    if (!self) return;
    MarkTreeDead();
    // Detaching must follow the marking: once owned leaves scope the whole subtree is deleted, and
    // no member may be touched after that.
    auto owned = DetachFromOwner();
    // `owned` frees this object, its components and children here.
}

}  // namespace engine
