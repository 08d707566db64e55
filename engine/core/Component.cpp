/*
 * Runs a component's lifecycle hooks so that each OnDeactivated answers one earlier OnActivated.
 * Waking must come first: RunEnable does nothing until RunWake has run, and activating a behaviour
 * that has not started queues its Start with the engine. DestroyNow deactivates, tears down and
 * then frees the component.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneTreeStamp.h"

namespace engine {

int Component::ClassId() const {
    // Kept from AddComponent on, when the object is whole; before that (a constructor asking its
    // own name) it is looked up each time.
    return classId >= 0 ? classId : ComponentCast::ClassIdOf(typeid(*this));
}

const std::string& Component::TypeName() const {
    return ComponentCast::ClassName(ClassId());
}

bool Component::IsLive() const {
    return enabled && sceneObject && sceneObject->IsActiveInTree() && !IsDestroyRequested();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    SceneTreeStamp::Bump();
    // On an inactive object only the flag changes, with no hook run.
    if (!sceneObject || !sceneObject->IsActiveInTree()) return;
    if (value)
        RunEnable();
    else
        RunDisable();
}

void Component::RunWake() {
    if (woken) return;
    // Set before the hook, so a Wake that leads back here does not run twice.
    woken = true;
    Wake();
}

void Component::RunEnable() {
    if (enabledCalled || !woken || !Object::IsAlive(this)) return;
    enabledCalled = true;
    OnActivated();
    if (auto* b = ComponentCast::To<Behaviour>(this); b && !b->started && Engine::Exists())
        Engine::Instance().QueueStart(b);
}

void Component::RunDisable() {
    if (!enabledCalled) return;
    enabledCalled = false;
    OnDeactivated();
}

void Component::DestroyNow() {
    if (ComponentCast::To<Transform>(this)) return;  // a transform dies with its object
    Handle<Component> self(this);
    RunDisable();
    if (woken && self) OnTornDown();
    if (!self) return;
    MarkDead();
    if (auto* b = ComponentCast::To<Behaviour>(this); b && Engine::Exists()) Engine::Instance().Unregister(b);
    if (sceneObject) {
        auto& list = sceneObject->components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                // Ownership leaves the list first, so the destructor runs when the list no longer
                // has this entry.
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                return;  // `owned` frees this component here
            }
        }
    }
}

Behaviour::~Behaviour() {
    // Does nothing once DestroyNow has unregistered the behaviour; it covers one freed any other
    // way.
    if (registryIndex >= 0 && Engine::Exists()) Engine::Instance().Unregister(this);
}

}  // namespace engine
