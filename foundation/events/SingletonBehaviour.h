#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

// Base of scene components that must exist once (level runtime, follow camera). A component registers
// itself when it starts; a second live one destroys itself instead.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // The registered component; none when none has registered or it was destroyed. Never creates one.
    static T* Singleton() { return singleton.Get(); }
    static void SetSingleton(T* value) { singleton = engine::Handle<T>(value); }

protected:
    // Derived classes put their own start-up in OnSingletonStart, which runs only for the component
    // that registered.
    void Start() final {
        T* self = static_cast<T*>(this);
        if (T* current = singleton.Get(); current && current != self) {
            engine::Object::Destroy(this);
            engine::Log::Error("An instance of this singleton already exists.");
            return;
        }
        singleton = engine::Handle<T>(self);
        OnSingletonStart();
    }
    virtual void OnSingletonStart() {}

private:
    static inline engine::Handle<T> singleton;
};
