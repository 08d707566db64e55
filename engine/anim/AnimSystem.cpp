#include "engine/anim/AnimSystem.h"

#include <algorithm>

namespace engine {

AnimSystem& AnimSystem::Get() {
    return Engine::Instance().GetOrAddSystem<AnimSystem>();
}

void AnimSystem::Add(Component* component, Animated* animated, bool late) {
    Remove(component);
    entries.push_back({Handle<Component>(component), animated, late});
}

void AnimSystem::Remove(Component* component) {
    std::erase_if(entries,
                  [component](const Entry& e) { return !e.component || e.component.Get() == component; });
}

void AnimSystem::Forget(Component* component) {
    if (!Engine::Exists()) return;
    if (auto* system = Engine::Instance().FindSystem<AnimSystem>()) system->Remove(component);
}

void AnimSystem::Run(bool late, float deltaTime) {
    // Advancing may add, remove or destroy components.
    const std::vector<Entry> now = entries;
    for (const Entry& e : now)
        if (e.late == late)
            if (Component* c = e.component.Get(); c && c->IsLive()) e.animated->AdvanceFrame(deltaTime);
}

void AnimSystem::Frame(float deltaTime) {
    Run(false, deltaTime);
}

void AnimSystem::LateFrame(float deltaTime) {
    Run(true, deltaTime);
}

void AnimSystem::Shutdown() {
    entries.clear();
    controllers.clear();
}

}  // namespace engine
