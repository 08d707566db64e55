#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;

// A part of a scene object. Lifecycle hooks run on the main thread; Awake runs once, the first time
// the object is active in the hierarchy (inside AddComponent when it already is).
class Component : public Object {
public:
    GameObject* GetGameObject() const { return gameObject; }
    Transform* GetTransform() const;
    // The class name without namespaces ("BoxCollider").
    std::string TypeName() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken; }

    template <class T>
    T* GetComponent() const;

    // Fills serialized fields from a template before Awake; references read through the reader
    // are filled once the whole template is built, still before Awake.
    virtual void ReadFields(const FieldReader& fields) { (void)fields; }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    void RunAwake();
    void RunEnable();
    void RunDisable();

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
