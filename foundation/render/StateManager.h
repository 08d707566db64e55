#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class StateManager;

// One named state of a StateManager, with optional enter, update and exit handlers.
class State {
public:
    using Handler = std::function<void(State&)>;
    virtual ~State() = default;

    std::string Name = "None";
    std::string LastState = "None";  // the state before this one
    float TickTime = 0;              // seconds since it was entered
    float DeltaTime = 0;             // the last frame time handed to it
    int LoopTimes = 0;               // updates since it was entered
    StateManager* owner = nullptr;   // the manager that holds it
    Handler OnUpdate;
    Handler OnEnter;
    Handler OnExit;

    virtual void Update();
    virtual void Enter();
    virtual void Exit();
};

// A string-keyed state machine: a transition asked for through NextState runs at the next Update.
class StateManager {
public:
    static constexpr const char* NoState = "None";

    // Keeps the state under `name`; a name already present keeps its first state and yields none.
    State* Add(const std::string& name, std::unique_ptr<State> state);
    State* Add(const std::string& name, State::Handler onEnter, State::Handler onUpdate,
               State::Handler onExit);

    const std::string& NextState() const { return mNextState; }
    void NextState(const std::string& value);
    State* CurState() const { return mCurState; }
    void Update(float deltaTime);
    // Forgets the states without exiting the current one; a pending name stays.
    void Clear();

private:
    std::map<std::string, std::unique_ptr<State>> mStates;
    State* mCurState = nullptr;
    std::string mNextState = NoState;
};
