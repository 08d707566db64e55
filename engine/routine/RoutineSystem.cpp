/*
 * Keeps the list of started routines and moves them on once a frame. Start adds an entry and runs
 * the routine to its first wait; ResumeAll then polls the entries in order, first stopping those
 * whose owner is gone or inactive. Entries own the states while handles only watch them. Because a
 * running routine may start or stop others, a pass empties entries in place and leaves erasing to
 * Compact at its end.
 */
#include "engine/routine/RoutineSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool OwnerRuns(const Behaviour* owner) {
    return Object::IsAlive(owner) && owner->GetSceneObject() && owner->GetSceneObject()->IsActiveInTree();
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    const auto s = state.lock();
    return s && !s->Ended();
}

void RoutineHandle::Stop() const {
    if (const auto s = state.lock()) s->Stop();
}

Wait::Kind RoutineHandle::CurrentWaitKind() const {
    const auto s = state.lock();
    return s && !s->Ended() ? s->wait.GetKind() : Wait::Kind::None;
}

RoutineSystem& RoutineSystem::Get() {
    return Engine::Instance().GetOrAddSystem<RoutineSystem>();
}

RoutineSystem* RoutineSystem::Current() {
    // Unlike Get, this adds no system, so it suits callers that only want to stop or inspect
    // routines.
    return Engine::Exists() ? Engine::Instance().FindSystem<RoutineSystem>() : nullptr;
}

RoutineHandle RoutineSystem::Start(Behaviour* owner, Routine routine) {
    if (!routine.state) return {};
    if (routine.state->started) {
        Log::Error("A routine that has already run can't be started again");
        return {};
    }
    if (owner && !OwnerRuns(owner)) {
        Log::Error(Object::IsAlive(owner) ? "Routine not started: the object \"" +
                                                owner->GetSceneObject()->GetName() + "\" is inactive"
                                          : std::string("Routine not started: its owner is destroyed"));
        return {};
    }
    std::shared_ptr<RoutineState> state = std::move(routine.state);
    // The entry goes in before the first run, so the body can already be found by StopAll. The
    // local pointer keeps the state alive if that entry is removed meanwhile.
    entries.push_back({state, Handle<Behaviour>(owner), owner != nullptr});
    RoutineHandle handle(state);
    state->Resume();
    return handle;
}

// A routine that calls this for its own owner is counted too; it runs on to its next wait or its
// end before its frame goes.
int RoutineSystem::StopAll(const Behaviour* owner) {
    if (!owner) return 0;
    int count = 0;
    for (auto& e : entries) {
        if (!e.state || !e.owned || e.owner.Get() != owner) continue;
        const auto s = std::exchange(e.state, nullptr);
        if (!s->Ended()) ++count;
        s->Stop();
    }
    Compact();
    return count;
}

int RoutineSystem::RunningCount() const {
    // A routine that ended inside Start keeps its entry until the next Compact, so the list can be
    // longer than this count.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const Entry& e) { return e.state && !e.state->Ended(); }));
}

void RoutineSystem::ResumeAll() {
    ++iterating;
    // Routines started during the pass began their wait this frame, so they need no visit.
    const std::size_t count = entries.size();
    // Goes by index and copies the pointer, since a routine that starts another can make the
    // vector reallocate and break iterators or references.
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = entries[i].state;
        if (!s) continue;
        if (entries[i].owned && !OwnerRuns(entries[i].owner.Get())) {
            entries[i].state.reset();
            s->Stop();
            continue;
        }
        if (s->Poll()) entries[i].state.reset();
    }
    --iterating;
    Compact();
}

void RoutineSystem::Compact() {
    // Erasing during a pass would shift later entries under its index, so some would be skipped.
    if (iterating) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return !e.state || e.state->Ended(); }),
                  entries.end());
}

void RoutineSystem::Frame(float deltaTime) {
    (void)deltaTime;
    ResumeAll();
}

void RoutineSystem::Shutdown() {
    // Destroying locals can call back into Start or StopAll, which then work on the emptied member
    // and not on the list being walked.
    auto all = std::move(entries);
    entries.clear();
    for (auto& e : all)
        if (e.state) e.state->Stop();
}

}  // namespace engine
