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
    Transform* GetTransform() const { return transform; }
    // The class name without namespaces ("BoxCollider").
    const std::string& TypeName() const;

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
    friend class ComponentCast;
    // This object's most-derived class as ComponentCast numbers it.
    int ClassId() const;
    void RunWake();
    void RunEnable();
    void RunDisable();

    SceneObject* sceneObject = nullptr;
    Transform* transform = nullptr;  // the owner's, kept here as nearly every step asks for it
    int classId = -1;                // set when added to an object
    bool enabled = true;
    bool woken = false;
    bool enabledCalled = false;  // OnActivated ran without a matching OnDeactivated
};

}  // namespace engine
