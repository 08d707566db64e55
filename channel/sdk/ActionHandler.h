#pragma once

#include <functional>
#include <utility>

// A one-shot wrapper: where a time-out and an answer race, whichever comes first runs the action
// and clears it, and the later one finds nothing to run.
class ActionHandler {
public:
    explicit ActionHandler(std::function<void()> complete) : Complete(std::move(complete)) {}

    void Invoke(bool clear = true) {
        // Taken out before running, so an action that triggers the handler again does not re-enter.
        std::function<void()> action = Complete;
        if (clear) Complete = nullptr;
        if (action) action();
    }
    void Clear() { Complete = nullptr; }

    std::function<void()> Complete;
};

// The same with one argument.
template <class T>
class ActionHandlerOf {
public:
    explicit ActionHandlerOf(std::function<void(T)> complete) : Complete(std::move(complete)) {}

    void Invoke(T t, bool clear = true) {
        std::function<void(T)> action = Complete;
        if (clear) Complete = nullptr;
        if (action) action(std::forward<T>(t));
    }
    void Clear() { Complete = nullptr; }

    std::function<void(T)> Complete;
};
