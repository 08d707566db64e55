#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class FieldReader;

// A part of a scene object. Lifecycle hooks run on the main thread; Wake runs once, the first time
// the object is active in the hierarchy (inside AddComponent when it already is).
class Component : public Object {
public:
    SceneObject* GetSceneObject() const { return sceneObject; }
    Transform* GetTransform() const;
    // The class name without namespaces ("BoxCollider").
    std::string TypeName() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool IsLive() const;
    bool HasWoken() const { return woken; }

    template <class T>
    T* GetComponent() const;

    // Fills serialized fields from a template before Wake; references read through the reader
    // are filled once the whole template is built, still before Wake.
    virtual void ReadFields(const FieldReader& fields) { (void)fields; }

protected:
    Component() = default;
    virtual void Wake() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnTornDown() {}
    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class Engine;
    void RunWake();
    void RunEnable();
    void RunDisable();

    SceneObject* sceneObject = nullptr;
    bool enabled = true;
    bool woken = false;
    bool enabledCalled = false;  // OnActivated ran without a matching OnDeactivated
};

}  // namespace engine
