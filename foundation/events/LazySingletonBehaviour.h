#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

// Base of scene components found on demand: the first access looks for one in the loaded scenes and
// makes one on an object of its own when there is none; extra instances destroy themselves in their wake
// step.
template <class T>
class LazySingletonBehaviour : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* current = instance.Get()) return current;
        const std::string name = engine::TypeNameOf<T>();
        if (!engine::Engine::Exists()) {
            engine::Log::Error(name + " needs a running engine");
            return nullptr;
        }
        if (T* found = engine::Engine::Instance().FindFirst<T>()) {
            Hold(found);
            return found;
        }
        engine::Log::Error(name + "is nothing");
        engine::SceneObject* holder = engine::SceneObject::Create();
        T* made = holder->AddComponent<T>();
        Hold(made);
        holder->SetName(name);
        return made;
    }

    // True when this component is the instance; otherwise destroys it and returns false.
    bool CheckInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        engine::Object::Destroy(this);
        return false;
    }

protected:
    // Derived classes put their own wake step in OnSingletonWake, which runs only for the instance.
    void Wake() final {
        if (CheckInstance()) OnSingletonWake();
    }
    virtual void OnSingletonWake() {}

private:
    static void Hold(T* value) {
        // Registered with the first value held: until then the handle is as a fresh process has it.
        [[maybe_unused]] static const bool resetRegistered =
            engine::ProcessState::OnReset([] { instance.Reset(); });
        instance = engine::Handle<T>(value);
    }

    static inline engine::Handle<T> instance;
};
