#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace engine {

enum class LoadStatus { None, Succeeded, Failed };

// Bytes of a dependency download.
struct DownloadProgress {
    std::int64_t bytesTotal = 0;
    std::int64_t bytesReceived = 0;
    float Percent() const {
        return bytesTotal > 0 ? static_cast<float>(static_cast<double>(bytesReceived) / bytesTotal) : 1.0f;
    }
};

// An operation of the remote-content catalogue. It completes on a later frame, on the main
// thread; a routine can co_await its handle. A handle stays valid until it is released (by
// RemoteContent::Release, or on its own after completion when asked for).
class ContentOperationBase : public AsyncOperation {
public:
    bool IsDone() const override { return status != LoadStatus::None; }
    // 0..1; 1 once done.
    float Progress() const override { return IsDone() ? 1.0f : percent; }
    LoadStatus Status() const { return status; }
    bool Succeeded() const { return status == LoadStatus::Succeeded; }
    // Why it failed; empty otherwise.
    const std::string& Error() const { return error; }
    bool IsValid() const { return !released; }
    DownloadProgress GetDownloadProgress() const { return download; }
    // What it does, for log lines ("GetDownloadSize(preload)").
    const std::string& DebugName() const { return debugName; }
    // Unique in the process.
    std::uint64_t Id() const { return id; }

protected:
    friend class RemoteContentSystem;
    explicit ContentOperationBase(std::string name) : debugName(std::move(name)), id(NextId()) {}
    static std::uint64_t NextId() {
        static std::uint64_t last = 0;
        return ++last;
    }
    virtual void RunCompleted() = 0;

    LoadStatus status = LoadStatus::None;
    float percent = 0;
    std::string error;
    bool released = false;
    DownloadProgress download;
    std::string debugName;
    std::uint64_t id;
};

template <class T>
class ContentOperation final : public ContentOperationBase {
public:
    explicit ContentOperation(std::string name) : ContentOperationBase(std::move(name)) {}

    // The value of a successful operation (a default value otherwise).
    const T& Result() const { return result; }
    // Runs once the operation is done, or at once when it already is.
    void Completed(std::function<void(ContentOperation<T>&)> callback) {
        if (!callback) return;
        if (IsDone())
            callback(*this);
        else
            callbacks.push_back(std::move(callback));
    }

private:
    friend class RemoteContentSystem;
    void RunCompleted() override {
        auto now = std::move(callbacks);
        callbacks.clear();
        for (auto& c : now) c(*this);
    }

    T result{};
    std::vector<std::function<void(ContentOperation<T>&)>> callbacks;
};

template <class T>
using ContentHandle = std::shared_ptr<ContentOperation<T>>;

}  // namespace engine
