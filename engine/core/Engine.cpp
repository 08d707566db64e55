/*
 * Drives the frame loop and owns the scenes, the services and the clock. A tick moves the clock,
 * runs queued Starts, catches up on fixed steps, then goes through Update and the late pass, with
 * the services following the behaviours at each stage, and then destroys what is due. Starts and
 * delayed destroys wait in queues, so hooks can ask for either in the middle of a pass. Time's
 * static functions need a running engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObjectWalk.h"
#include "engine/core/SceneTreeStamp.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineSettings s) : settings(s) {
    assert(!current && "only one engine lives at a time");
    current = this;
    persistent = std::make_unique<Scene>("KeepAcrossLoads");
    activeScene = CreateScene("Untitled");
}

Engine::~Engine() {
    shuttingDown = true;
    ForEachBehaviour([](Behaviour* b) {
        if (b->IsLive()) b->OnShutdown();
    });
    // Objects go first: their OnTornDown may still talk to systems.
    while (!scenes.empty()) {
        UnloadSceneNow(scenes.back().get());
    }
    {
        auto roots = persistent->GetRootObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) Object::DestroyAtOnce(*it);
    }
    for (auto& e : systems) e.system->Shutdown();
    systems.clear();
    current = nullptr;
}

Engine& Engine::Instance() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    assert(std::none_of(systems.begin(), systems.end(),
                        [&](const SystemEntry& e) { return e.system->Phase() == system->Phase(); }) &&
           "two services share a frame phase");
    systems.push_back({type, std::move(system)});
    std::sort(systems.begin(), systems.end(), [](const SystemEntry& a, const SystemEntry& b) {
        return a.system->Phase() < b.system->Phase();
    });
}

void Engine::Register(Behaviour* b) {
    if (b->registryIndex >= 0) return;
    b->registryIndex = static_cast<int>(behaviours.size());
    behaviours.push_back(b);
    ++liveBehaviours;
}

void Engine::Unregister(Behaviour* b) {
    if (b->registryIndex < 0) return;
    // The slot is emptied, not erased, because a pass may be walking the list by index;
    // CompactBehaviours closes the gaps later.
    behaviours[b->registryIndex] = nullptr;
    b->registryIndex = -1;
    --liveBehaviours;
}

void Engine::QueueStart(Behaviour* b) {
    if (b->startQueued || b->started) return;
    b->startQueued = true;
    pendingStarts.emplace_back(b);
}

void Engine::RunPendingStarts() {
    // Loops until no Start queues another, so a behaviour activated inside a Start gets its own in
    // the same call.
    while (!pendingStarts.empty()) {
        std::vector<Handle<Behaviour>> batch;
        batch.swap(pendingStarts);
        for (auto& h : batch) {
            Behaviour* b = h.Get();
            if (!b) continue;
            // Cleared before the live check, so that a later enable can queue a skipped behaviour
            // again.
            b->startQueued = false;
            // Disabled before its first frame: Start waits for the next enable.
            if (b->started || !b->IsLive()) continue;
            // Set before the call, so switching itself off and on within Start does not queue a
            // second one.
            b->started = true;
            b->Start();
        }
    }
}

template <class F>
void Engine::ForEachBehaviour(F&& f) {
    // A count, not a flag, as passes can nest, for example when an Update calls SetFocus.
    ++iterating;
    // Behaviours added during the pass are not started yet, so the size read once is enough.
    const std::size_t n = behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b) f(b);
    }
    --iterating;
}

void Engine::CompactBehaviours() {
    // Waits until well over half the slots are empty: 200 slots are compacted with 68 live
    // behaviours (68 * 2 + 64 = 200) but not with 69. During a pass it would move entries under
    // the loop's index.
    if (iterating || liveBehaviours * 2 + 64 > static_cast<int>(behaviours.size())) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < behaviours.size(); ++r) {
        if (!behaviours[r]) continue;
        behaviours[w] = behaviours[r];
        behaviours[w]->registryIndex = static_cast<int>(w);
        ++w;
    }
    behaviours.resize(w);
}

void Engine::Tick(float deltaTime) {
    if (deltaTime < 0) deltaTime = settings.frameTime;
    clock.realDeltaTime = deltaTime;
    clock.deltaTime = deltaTime * clock.timeScale;
    clock.realTime += deltaTime;
    clock.time += clock.deltaTime;

    RunPendingStarts();

    // Caps the catch-up after a long frame: with the defaults and nothing carried over, a 1 s
    // frame feeds in 0.333 s, which is 16 steps of 0.02 s with about 0.013 s left, while
    // clock.time still gains the full second.
    clock.accumulator += std::min(clock.deltaTime, settings.maxFrameStep);
    // A small tolerance keeps 0.02 s steps from drifting a frame late through float error.
    const float eps = settings.fixedDeltaTime * 1e-4f;
    // The time scale is read each turn, so a FixedStep that sets it to 0 stops the remaining
    // steps.
    while (clock.accumulator + eps >= settings.fixedDeltaTime && clock.timeScale > 0) {
        clock.accumulator -= settings.fixedDeltaTime;
        clock.inFixedStep = true;
        clock.fixedTime += settings.fixedDeltaTime;
        ForEachBehaviour([](Behaviour* b) {
            if (b->started && b->IsLive()) b->FixedStep();
        });
        for (std::size_t i = 0; i < systems.size(); ++i)
            systems[i].system->FixedStep(settings.fixedDeltaTime);
        clock.inFixedStep = false;
    }
    // The tolerance can take a step slightly early, as with 0.019999 - 0.02; that small debt is
    // dropped here.
    if (clock.accumulator < 0) clock.accumulator = 0;

    // Catches behaviours activated during the fixed steps, so their Start precedes this frame's
    // Update.
    RunPendingStarts();
    ForEachBehaviour([](Behaviour* b) {
        if (b->started && b->IsLive()) b->Update();
    });
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i].system->Frame(clock.deltaTime);
    ForEachBehaviour([](Behaviour* b) {
        if (b->started && b->IsLive()) b->LateFrame();
    });
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i].system->LateFrame(clock.deltaTime);

    RunDestroys(true);
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i].system->FrameEnd();
    CompactBehaviours();
    ++clock.frameCount;
}

void Engine::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count && !quitRequested; ++i) Tick(deltaTime);
}

void Engine::RunFor(float seconds, float deltaTime) {
    if (deltaTime < 0) deltaTime = settings.frameTime;
    // Half a frame is taken off so that rounding cannot add a tick: from 0, 1 s at 0.25 s a frame
    // ends at 0.875 and takes four ticks, not five.
    const double end = clock.realTime + seconds - deltaTime * 0.5;
    while (clock.realTime < end && !quitRequested) Tick(deltaTime);
}

void Engine::RequestDestroy(Object* object, float delay) {
    // An undelayed request is flagged at once, though DestroyNow still waits for RunDestroys; a
    // delayed one is flagged only when due.
    if (delay <= 0) {
        object->destroyRequested = true;
        SceneTreeStamp::Bump();
    }
    // Due times use the scaled clock, so at time scale 0 a delayed destroy keeps waiting.
    pendingDestroys.push_back({Handle<Object>(object), clock.time + std::max(0.0f, delay)});
}

void Engine::RunDestroys(bool endOfFrame) {
    (void)endOfFrame;
    // Most frames nothing is due yet: the list then stays as it is, with nothing copied.
    if (std::none_of(pendingDestroys.begin(), pendingDestroys.end(),
                     [now = clock.time](const PendingDestroy& p) { return p.dueTime <= now; }))
        return;
    // Both lists keep their room between frames; a destroy that asks for another lands in
    // `pendingDestroys`, which is whole again before the first one runs.
    std::vector<PendingDestroy> due = std::move(dueDestroys);
    due.clear();
    // Splits the list in place, keeping its order: from A due, B not, C due, D not, `due` gets A
    // and C while B and D move to slots 0 and 1, and the erase cuts the rest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingDestroys.size(); ++i) {
        if (pendingDestroys[i].dueTime <= clock.time)
            due.push_back(std::move(pendingDestroys[i]));
        else if (kept++ != i)
            pendingDestroys[kept - 1] = std::move(pendingDestroys[i]);
    }
    pendingDestroys.erase(pendingDestroys.begin() + static_cast<std::ptrdiff_t>(kept), pendingDestroys.end());
    // Each handle is asked just before use, as an earlier destroy in this batch may have taken the
    // object with it.
    for (auto& p : due)
        if (Object* o = p.object.Get()) {
            o->destroyRequested = true;
            SceneTreeStamp::Bump();
            o->DestroyNow();
        }
    due.clear();
    dueDestroys = std::move(due);
}

void Engine::SetFocus(bool focus) {
    // Stored first, so a hook that asks IsFocused gets the new value.
    Application::SetFocusedFlag(focus);
    ForEachBehaviour([focus](Behaviour* b) {
        if (b->IsLive()) b->OnFocusChanged(focus);
    });
}

void Engine::SetPause(bool pause) {
    ForEachBehaviour([pause](Behaviour* b) {
        if (b->IsLive()) b->OnSuspendChanged(pause);
    });
}

Scene* Engine::CreateScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    SceneTreeStamp::Bump();
    return scenes.back().get();
}

void Engine::UnloadSceneNow(Scene* scene) {
    if (!scene || scene == persistent.get()) return;
    scene->loaded = false;
    auto roots = scene->GetRootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Object::DestroyAtOnce(*it);
    // Searched only now, as teardown hooks may have added or unloaded scenes.
    auto it = std::find_if(scenes.begin(), scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    SceneTreeStamp::Bump();
    if (activeScene == scene) activeScene = scenes.empty() ? nullptr : scenes.front().get();
    // Replaces the last scene while the engine runs; in shutdown a new one would keep the
    // destructor's loop from ending.
    if (!activeScene && !shuttingDown) activeScene = CreateScene("Untitled");
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene != persistent.get()) activeScene = scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes) out.push_back(s.get());
    out.push_back(persistent.get());
    return out;
}

Scene* Engine::FindScene(const std::string& name) const {
    // The persistent scene is not searched, and of scenes sharing a name the oldest one wins.
    for (const auto& s : scenes)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

Scene* Engine::FindSceneById(std::uint64_t id) const {
    for (Scene* s : LoadedScenes())
        if (s->GetId() == id) return s;
    return nullptr;
}

void Engine::KeepAcrossLoads(SceneObject* object) {
    if (!Object::IsAlive(object)) return;
    SceneObject* root = object;
    if (root->parent) {
        Log::Warning("KeepAcrossLoads only works for root objects; keeping the root of " + object->GetName());
        while (root->parent) root = root->parent;
    }
    if (root->scene == persistent.get()) return;
    // The tree is taken from its old owner first and then handed over, so unloading that scene no
    // longer reaches it.
    auto owned = root->DetachFromOwner();
    root->AttachTo(nullptr, persistent.get(), std::move(owned));
}

void Engine::ForEachSceneObject(const std::function<void(SceneObject*)>& visit, bool includeInactive) const {
    VisitSceneObjects(*this, visit, includeInactive);
}

// Time reads the running engine's clock.
float Time::DeltaTime() {
    // Inside a fixed step this is still the frame's scaled time, not the step length.
    return Engine::Instance().GetClock().deltaTime;
}
float Time::RealDeltaTime() {
    return Engine::Instance().GetClock().realDeltaTime;
}
float Time::FixedDeltaTime() {
    return Engine::Instance().Settings().fixedDeltaTime;
}
float Time::GetTime() {
    return static_cast<float>(Engine::Instance().GetClock().time);
}
float Time::RealTime() {
    return static_cast<float>(Engine::Instance().GetClock().realTime);
}
float Time::FixedTime() {
    return static_cast<float>(Engine::Instance().GetClock().fixedTime);
}
float Time::SecondsSinceBoot() {
    return static_cast<float>(Engine::Instance().GetClock().realTime);
}
float Time::TimeScale() {
    return Engine::Instance().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0. The current frame's deltaTime is already set, so the new scale
    // shows there from the next tick.
    Engine::Instance().GetClock().timeScale = std::max(0.0f, scale);
}
long Time::FrameCount() {
    return Engine::Instance().GetClock().frameCount;
}
bool Time::InFixedStep() {
    return Engine::Instance().GetClock().inFixedStep;
}

}  // namespace engine
