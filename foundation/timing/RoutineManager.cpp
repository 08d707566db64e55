/*
 * AddRoutine wraps the caller's routine in RunTask; the engine steps the wrapper, which steps the
 * inner routine, so pausing and removal take hold between inner steps. The table and the wrapper
 * share each task, and Running is the signal between them: RemoveRoutine and OnTornDown clear it
 * from outside, RunTask clears it when the inner routine ends. A wrapper that leaves its loop
 * takes its own entry out of the table.
 */
#include "foundation/timing/RoutineManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "foundation/timing/IdAssginer.h"

std::unordered_map<std::string, std::shared_ptr<RoutineManager::RoutineTask>> RoutineManager::mRoutines;
engine::Handle<RoutineManager> RoutineManager::instance;

const bool RoutineManager::resetRegistered = engine::ProcessState::OnReset([] {
    mRoutines.clear();
    instance.Reset();
});

RoutineManager* RoutineManager::Singleton() {
    if (RoutineManager* live = instance.Get()) return live;
    engine::SceneObject* holder = engine::SceneObject::Create("RoutineManager");
    engine::Engine::Instance().KeepAcrossLoads(holder);
    instance = holder->AddComponent<RoutineManager>();
    return instance.Get();
}

void RoutineManager::Wake() {
    mRoutines = {};
}

void RoutineManager::OnTornDown() {
    for (auto& [key, task] : mRoutines) task->Running = false;
    mRoutines.clear();
    // The engine stops this component's routines with it.
}

std::int64_t RoutineManager::AddRoutine(engine::Routine routine) {
    if (!GetSceneObject()->IsActiveInTree()) return -1;
    auto task = std::make_shared<RoutineTask>();
    task->Id = IdAssginer::getId(IdAssginer::IdType::RoutineId);
    task->Running = true;
    task->Paused = false;
    const std::int64_t id = task->Id;
    // Entered before the start: a routine that ends in its first step has to find its entry to
    // erase, or the entry would stay behind.
    mRoutines[std::to_string(id)] = task;
    // The first step runs here; the task may already be over (and out of the table) afterwards.
    task->routine = engine::RoutineSystem::Get().Start(this, RunTask(task, std::move(routine)));
    return id;
}

engine::Routine RoutineManager::RunTask(std::shared_ptr<RoutineTask> task, engine::Routine inner) {
    for (;;) {
        if (!task->Running) break;
        if (task->Paused) {
            // A wait already begun runs on during a pause. Paused 1 s into a 5 s wait and resumed
            // at 3 s, the routine steps at 5 s as usual; still paused at 5 s, it is held here
            // frame by frame.
            co_await engine::Wait::NextFrame();
            continue;
        }
        if (!inner.Step()) {
            task->Running = false;
            break;
        }
        if (!task->Running) break;  // removed from inside its own step
        co_await inner.CurrentWait();
    }
    Forget(*task);
}

void RoutineManager::Forget(const RoutineTask& task) {
    const auto it = mRoutines.find(std::to_string(task.Id));
    // After RemoveRoutine the entry is already gone and nothing happens; the address test lets a
    // task erase no entry but its own.
    if (it != mRoutines.end() && it->second.get() == &task) mRoutines.erase(it);
}

RoutineManager::RoutineTask* RoutineManager::FindTask(std::int64_t id) {
    const auto it = mRoutines.find(std::to_string(id));
    if (it != mRoutines.end()) return it->second.get();
    engine::Log::Error("Routine " + std::to_string(id) + " is not exist!");
    return nullptr;
}

void RoutineManager::RemoveRoutine(std::int64_t id) {
    const auto it = mRoutines.find(std::to_string(id));
    if (it == mRoutines.end()) return;
    // This share keeps the task alive past the erase, since its handle is still needed for Stop.
    const std::shared_ptr<RoutineTask> task = it->second;
    // During a task's first step its handle is not assigned yet, so this flag is what ends a task
    // removed from there.
    task->Running = false;
    mRoutines.erase(it);
    task->routine.Stop();
}

void RoutineManager::PauseRoutine(std::int64_t id) {
    if (RoutineTask* task = FindTask(id)) task->Paused = true;
}

void RoutineManager::ResumeRoutine(std::int64_t id) {
    if (RoutineTask* task = FindTask(id)) task->Paused = false;
}

engine::Routine RoutineManager::Delayed(float delayedTime, std::function<void()> callback) {
    if (delayedTime >= 0) co_await engine::Wait::Seconds(delayedTime);
    if (callback) callback();
}

std::int64_t RoutineManager::DelayedCall(float delayedTime, std::function<void()> callback) {
    // Removing the returned id before the time is up drops the callback uncalled.
    return AddRoutine(Delayed(delayedTime, std::move(callback)));
}
