#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

// Base of scene components that must exist once (level runtime, follow camera). A component registers
// itself in its wake step, so a sibling's wake already reads it; a second live one destroys itself instead.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // The registered component; none when none has registered or it was destroyed. Never creates one.
    static T* Singleton() { return singleton.Get(); }
    static void SetSingleton(T* value) { Hold(value); }

protected:
    // Derived classes put their own wake step in OnSingletonWake, which runs only for the component
    // that registered.
    void Wake() final {
        T* self = static_cast<T*>(this);
        if (T* current = singleton.Get(); current && current != self) {
            engine::Object::Destroy(this);
            engine::Log::Error("An instance of this singleton already exists.");
            return;
        }
        Hold(self);
        OnSingletonWake();
    }
    virtual void OnSingletonWake() {}

private:
    static void Hold(T* value) {
        // Registered with the first value held: until then the handle is as a fresh process has it.
        [[maybe_unused]] static const bool resetRegistered =
            engine::ProcessState::OnReset([] { singleton.Reset(); });
        singleton = engine::Handle<T>(value);
    }

    static inline engine::Handle<T> singleton;
};
