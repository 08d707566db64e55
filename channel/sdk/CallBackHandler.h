#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A pending callback of a mini-game bridge: made with an id that the bridge sends with its request,
// and run once when the answer under that id comes back. Each handler keeps its own id, so any
// number may be pending at once.
class CallBackHandler {
public:
    virtual ~CallBackHandler() = default;

    // Makes a handler of type T and registers it under a new id.
    template <class T, class... A>
    static std::shared_ptr<T> Create(A&&... args) {
        auto handler = std::make_shared<T>(std::forward<A>(args)...);
        Register(handler);
        return handler;
    }

    std::int64_t GetCallBackID() const { return id; }
    // Runs the handler of that id with the data; an unknown id is ignored.
    static void Run(std::int64_t callbackId, const std::any& data);
    static std::size_t PendingCount();

    // Forgets this handler, then runs its own work.
    void Execute(const std::any& data);

protected:
    CallBackHandler() = default;
    virtual void OnExecute(const std::any& data) = 0;

private:
    static void Register(const std::shared_ptr<CallBackHandler>& handler);

    static inline std::mutex mutex;
    static inline std::map<std::int64_t, std::shared_ptr<CallBackHandler>> _handlers;
    static inline std::int64_t _callBackId = 0;
    static const bool resetRegistered;
    std::int64_t id = 0;
};

// The answer of a cache-size request: its 64-bit size, handed to Complete once.
class GetCacheSizeResultHandler final : public CallBackHandler {
public:
    struct ResultData {
        explicit ResultData(std::int64_t size) : Size(size) {}
        std::int64_t Size;
    };

    // Make it through CallBackHandler::Create, which gives it its id.
    explicit GetCacheSizeResultHandler(std::function<void(std::int64_t)> complete)
        : Complete(std::move(complete)) {}

    std::function<void(std::int64_t)> Complete;

protected:
    void OnExecute(const std::any& data) override;
};
