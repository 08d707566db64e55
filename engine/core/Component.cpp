#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::GetTransform() const { return gameObject ? gameObject->GetTransform() : nullptr; }

std::string Component::TypeName() const {
    static std::map<std::type_index, std::string> cache;
    const std::type_index key(typeid(*this));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    if (const auto lt = full.find('<'); lt != std::string::npos) full = full.substr(0, lt);
    if (const auto pos = full.rfind("::"); pos != std::string::npos) full = full.substr(pos + 2);
    return cache.emplace(key, full).first->second;
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->ActiveInHierarchy() && !IsDestroyRequested();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!gameObject || !gameObject->ActiveInHierarchy()) return;
    if (value)
        RunEnable();
    else
        RunDisable();
}

void Component::RunAwake() {
    if (awoken) return;
    awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (enabledCalled || !awoken || !Object::IsAlive(this)) return;
    enabledCalled = true;
    OnEnable();
    if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->started && Engine::Exists())
        Engine::Instance().QueueStart(b);
}

void Component::RunDisable() {
    if (!enabledCalled) return;
    enabledCalled = false;
    OnDisable();
}

void Component::DestroyNow() {
    if (dynamic_cast<Transform*>(this)) return;  // a transform dies with its object
    Handle<Component> self(this);
    RunDisable();
    if (awoken && self) OnDestroy();
    if (!self) return;
    MarkDead();
    if (auto* b = dynamic_cast<Behaviour*>(this); b && Engine::Exists()) Engine::Instance().Unregister(b);
    if (gameObject) {
        auto& list = gameObject->components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                return;  // `owned` frees this component here
            }
        }
    }
}

Behaviour::~Behaviour() {
    if (registryIndex >= 0 && Engine::Exists()) Engine::Instance().Unregister(this);
}

}  // namespace engine
