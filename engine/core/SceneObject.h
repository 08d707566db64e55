#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: a transform, components, children, an active flag, a layer and a tag.
// Roots belong to a scene; children belong to their parent.
class SceneObject final : public Object {
public:
    // A new active object at the root of the active scene (or under `parent`).
    static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);
    ~SceneObject() override;

    Transform* GetTransform() const { return transform; }
    Scene* GetScene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::move(owned));
        return Object::IsAlive(raw) ? raw : nullptr;
    }
    // Takes ownership; runs Wake and OnActivated when the object is active. Returns the component
    // (none when its own Wake destroyed it).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->IsDestroyRequested())
                if (T* t = ComponentCast::To<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // The same into `out` (cleared first), for callers that keep the list's room between frames.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        AppendComponents(out);
    }
    template <class T>
    T* FindInTree(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInTree()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->FindInTree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> CollectInTree(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindUpward() const {
        for (const SceneObject* g = this; g; g = g->parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool ActiveFlag() const { return activeFlag; }
    bool IsActiveInTree() const { return activeInTree; }
    void SetActive(bool value);

    int GetLayer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool HasTag(const std::string& value) const { return tag == value; }

    SceneObject* GetParent() const { return parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }

    // First active object of that name in the loaded scenes; a name with '/' is a path from a root.
    static SceneObject* Find(const std::string& nameOrPath);

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Engine;
    friend class Component;
    friend class Scene;
    SceneObject();

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (!c->IsDestroyRequested())
                if (T* t = ComponentCast::To<T>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !IsActiveInTree()) return;
        AppendComponents(out);
        for (const auto& child : children) child->CollectInChildren(out, includeInactive);
    }
    // Sets `activeInTree` here and below from the flags and the parent's.
    void RefreshActiveInTree();

    // Moves this object out of its owner (parent or scene) and hands ownership back.
    std::unique_ptr<SceneObject> DetachFromOwner();
    void AttachTo(SceneObject* newParent, Scene* scene, std::unique_ptr<SceneObject> self, int index = -1);
    void PropagateActive(bool nowActive);
    void RunDestroyCallbacks();
    void MarkTreeDead();

    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  // set on roots only
    bool activeFlag = true;
    // The active flag of this object and of every parent, kept up to date by SetActive and every
    // change of parent: callbacks and lookups ask it for every object many times a frame.
    bool activeInTree = true;
    int layer = 0;
    std::string tag;  // none until a template or the game gives one
};

template <class T>
T* Component::GetComponent() const {
    return sceneObject ? sceneObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
