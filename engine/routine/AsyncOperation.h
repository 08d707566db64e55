#pragma once

namespace engine {

// Work that finishes later (a download, a load); a routine can wait for it with co_await.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0..1; done counts as 1.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace engine
