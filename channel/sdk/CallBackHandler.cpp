/*
 * Matches answers to pending callbacks through a table keyed by id and guarded by one mutex, which
 * is released before a handler does its work.
 */
#include "channel/sdk/CallBackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

const bool CallBackHandler::resetRegistered = engine::ProcessState::OnReset([] {
    std::lock_guard guard(mutex);
    _handlers.clear();
    _callBackId = 0;
});

void CallBackHandler::Register(const std::shared_ptr<CallBackHandler>& handler) {
    std::lock_guard guard(mutex);
    handler->id = ++_callBackId;
    _handlers[handler->id] = handler;
}

void CallBackHandler::Run(std::int64_t callbackId, const std::any& data) {
    // This copy keeps the handler alive once Execute erases the table's reference.
    std::shared_ptr<CallBackHandler> handler;
    {
        std::lock_guard guard(mutex);
        const auto it = _handlers.find(callbackId);
        if (it == _handlers.end()) return;
        handler = it->second;
    }
    // Called with the lock released, because Execute locks the same non-recursive mutex.
    handler->Execute(data);
}

std::size_t CallBackHandler::PendingCount() {
    std::lock_guard guard(mutex);
    return _handlers.size();
}

void CallBackHandler::Execute(const std::any& data) {
    {
        std::lock_guard guard(mutex);
        _handlers.erase(id);
    }
    // Runs unlocked, so the work may itself call Create or Run.
    OnExecute(data);
}

void GetCacheSizeResultHandler::OnExecute(const std::any& data) {
    std::int64_t size = 0;
    if (const auto* v = std::any_cast<std::int64_t>(&data))
        size = *v;
    else if (const auto* r = std::any_cast<ResultData>(&data))
        size = r->Size;
    else
        engine::Log::Warning("[GetCacheSizeResultHandler] 缓存大小的数据类型不对，按 0 处理");
    // Moved out first, so a nested or repeated run finds Complete empty and calls nothing.
    auto complete = std::move(Complete);
    Complete = nullptr;
    if (complete) complete(size);
}
