/*
 * Both frame steps walk one shared list and differ only in the late flag they pick out. Adding a
 * component replaces its earlier entry, so a repeated Add does not make it advance twice per
 * frame. Entries hold handles, which lets the walk pass over components that died without being
 * removed.
 */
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
    // Matches entries whose component is gone as well, so each removal also sweeps out dead ones.
    const auto gone = [component](const Entry& e) { return !e.component || e.component.Get() == component; };
    if (!running) {
        std::erase_if(entries, gone);
        return;
    }
    for (Entry& e : entries)
        if (gone(e)) e.removed = true;
}

void AnimSystem::Forget(Component* component) {
    if (!Engine::Exists()) return;
    // Looks the system up with FindSystem, since Get would create it again during teardown.
    if (auto* system = Engine::Instance().FindSystem<AnimSystem>()) system->Remove(component);
}

void AnimSystem::Run(bool late, float deltaTime) {
    // Advancing may add, remove or destroy components: what was listed when the run began runs
    // while it lives, and what is added meanwhile waits for the next run.
    running = true;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        if (e.late != late) continue;
        Animated* animated = e.animated;
        if (Component* c = e.component.Get(); c && c->IsLive()) animated->AdvanceFrame(deltaTime);
    }
    running = false;
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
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
