#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A service of the frame loop (physics, tweens, routines, UI...), run in the order of its phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual FramePhase Phase() const = 0;
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void Frame(float deltaTime) { (void)deltaTime; }
    virtual void LateFrame(float deltaTime) { (void)deltaTime; }
    virtual void FrameEnd() {}
    // The engine is going away: drop everything that refers to scene objects.
    virtual void Shutdown() {}
};

struct EngineSettings {
    float frameTime = 1.0f / 60.0f;  // the headless loop's fixed frame time
    float fixedDeltaTime = 0.02f;
    float maxFrameStep = 1.0f / 3.0f;  // cap on scaled time fed to fixed steps in one frame
};

// The headless engine: scenes, objects, time and the frame loop. One lives at a time.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    // One frame of `deltaTime` unscaled seconds (the settings' frame time when negative).
    void Tick(float deltaTime = -1.0f);
    void RunFrames(int count, float deltaTime = -1.0f);
    // Frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float deltaTime = -1.0f);
    const EngineSettings& Settings() const { return settings; }

    void SetFocus(bool focus);
    void SetPause(bool pause);
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    template <class S>
    S& GetOrAddSystem() {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSystem(std::type_index(typeid(S)), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        for (const auto& entry : systems)
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.system.get());
        return nullptr;
    }

    // Scenes. The persistent scene holds objects kept across scene loads.
    Scene* CreateScene(const std::string& name);
    void UnloadSceneNow(Scene* scene);
    Scene* GetActiveScene() const { return activeScene; }
    void SetActiveScene(Scene* scene);
    Scene* PersistentScene() const { return persistent.get(); }
    std::vector<Scene*> LoadedScenes() const;  // persistent scene last
    Scene* FindScene(const std::string& name) const;
    // The loaded scene (the persistent one included) with that id; none once it is unloaded.
    Scene* FindSceneById(std::uint64_t id) const;
    void KeepAcrossLoads(SceneObject* object);

    // Every live object of the loaded scenes, roots first in scene order, depth first.
    void ForEachSceneObject(const std::function<void(SceneObject*)>& visit, bool includeInactive) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachSceneObject(
            [&](SceneObject* g) {
                for (T* t : g->GetComponents<T>())
                    if (includeInactive || t->IsLive()) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        auto all = FindAll<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    int BehaviourCount() const { return liveBehaviours; }

    // Time state, read through Time.
    struct Clock {
        float deltaTime = 0, realDeltaTime = 0;
        // Running sums stay double: a float sum of 1/60 s steps drifts by hours over a long run.
        double time = 0, realTime = 0, fixedTime = 0;
        float timeScale = 1, accumulator = 0;
        long frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return clock; }

private:
    friend class Object;
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);

    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void QueueStart(Behaviour* b);
    void RunPendingStarts();
    void RunDestroys(bool endOfFrame);
    void RequestDestroy(Object* object, float delay);
    template <class F>
    void ForEachBehaviour(F&& f);
    void CompactBehaviours();

    EngineSettings settings;
    Clock clock;
    std::vector<SystemEntry> systems;
    std::vector<Behaviour*> behaviours;
    int liveBehaviours = 0;
    int iterating = 0;
    std::vector<Handle<Behaviour>> pendingStarts;
    struct PendingDestroy {
        Handle<Object> object;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<PendingDestroy> dueDestroys;  // RunDestroys' room, kept between frames
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;
    bool quitRequested = false;
    bool shuttingDown = false;
};

}  // namespace engine
