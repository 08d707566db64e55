/*
 * Runs a string-keyed state machine in which a request and its transition are separate steps.
 * NextState records a name, and the next Update exits the old state and enters the new one. That
 * Update returns at once, so a state's first own update comes one call later.
 */
#include "foundation/render/StateManager.h"

#include "engine/core/Log.h"

void State::Update() {
    ++LoopTimes;
    if (OnUpdate) OnUpdate(*this);
}

void State::Enter() {
    LoopTimes = 0;
    if (OnEnter) OnEnter(*this);
}

void State::Exit() {
    if (OnExit) OnExit(*this);
}

State* StateManager::Add(const std::string& name, std::unique_ptr<State> state) {
    if (!state) return nullptr;
    if (mStates.count(name)) {
        engine::Log::Error("StateManager: a state named " + name + " exists already");
        return nullptr;
    }
    state->Name = name;
    state->owner = this;
    State* kept = state.get();
    mStates.emplace(name, std::move(state));
    return kept;
}

State* StateManager::Add(const std::string& name, State::Handler onEnter, State::Handler onUpdate,
                         State::Handler onExit) {
    auto state = std::make_unique<State>();
    state->OnEnter = std::move(onEnter);
    state->OnUpdate = std::move(onUpdate);
    state->OnExit = std::move(onExit);
    return Add(name, std::move(state));
}

void StateManager::NextState(const std::string& value) {
    // Asking for the current state cancels a pending change.
    if (mCurState && mCurState->Name == value) {
        mNextState = NoState;
        return;
    }
    mNextState = value;
    // Leaving for no state happens at once, not at the next Update. The pointer is cleared before
    // Exit, so the handler sees no current state and cannot cause a second exit.
    if (value == NoState && mCurState) {
        State* leaving = mCurState;
        mCurState = nullptr;
        leaving->Exit();
    }
}

void StateManager::Update(float deltaTime) {
    if (mNextState != NoState) {
        const auto it = mStates.find(mNextState);
        if (it == mStates.end()) {
            engine::Log::Error("StateManager: no state named " + mNextState + "; the change is dropped");
            mNextState = NoState;
            return;
        }
        State* target = it->second.get();
        target->LastState = mCurState ? mCurState->Name : NoState;
        target->TickTime = 0;
        if (mCurState) mCurState->Exit();
        // Cleared after Exit and before Enter: a request made while exiting is dropped, one made
        // while entering runs at the next Update.
        mNextState = NoState;
        mCurState = target;
        mCurState->Enter();
        return;
    }
    if (!mCurState) return;
    mCurState->TickTime += deltaTime;
    mCurState->DeltaTime = deltaTime;
    mCurState->Update();
}

void StateManager::Clear() {
    mCurState = nullptr;
    mStates.clear();
}
