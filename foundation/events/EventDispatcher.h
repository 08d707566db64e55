#pragma once

#include <any>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/events/EventHandler.h"
#include "foundation/events/SingletonBase.h"

// The game-wide event bus: senders dispatch by event id to listeners they don't know. Reached as
// SingletonBase<EventDispatcher>::Singleton(); main thread only.
class EventDispatcher : public SingletonBase<EventDispatcher> {
public:
    EventDispatcher() = default;

    // Persistent handlers, kept until removed. A handler already in the id's list logs
    // "多次添加事件:" + id and stays registered once.
    void AddListener(int evtType, const EventAction& handler);
    void AddListener(int evtType, const EventNoParaAction& handler);
    // One-shot handlers: called by the next dispatch of the id only.
    void AddListenerOnce(int evtType, const EventAction& handler);
    void AddListenerOnce(int evtType, const EventNoParaAction& handler);
    // Removes an equal handler from the persistent and then the one-shot list of its kind; nothing
    // when it is not registered.
    void RemoveListener(int evtType, const EventAction& handler);
    void RemoveListener(int evtType, const EventNoParaAction& handler);

    // Shorthands for AddListener(id, owner, &Class::Method) or (id, owner, lambda): a method or
    // closure taking (int, const std::any&) is an EventAction, one taking nothing an EventNoParaAction.
    template <class O, class F>
    void AddListener(int evtType, O* owner, F&& operation) {
        AddListener(evtType, Bind(owner, std::forward<F>(operation)));
    }
    template <class O, class F>
    void AddListenerOnce(int evtType, O* owner, F&& operation) {
        AddListenerOnce(evtType, Bind(owner, std::forward<F>(operation)));
    }
    template <class O, class F>
    void RemoveListener(int evtType, O* owner, F&& operation) {
        RemoveListener(evtType, Bind(owner, std::forward<F>(operation)));
    }

    // Calls, in order: the persistent handlers with (id, argument), the persistent no-argument
    // handlers, then the one-shot lists of both kinds, each taken out whole before its calls. Every
    // step calls its list as it stood when the step began.
    void DispatchEvent(int evtId, const std::any& parameter = {});

    // Empties the two argument maps; the no-argument handlers stay.
    void Clear();

    // Whether an equal handler is registered for the id, persistent or one-shot.
    bool HasListener(int evtType, const EventAction& handler) const;
    bool HasListener(int evtType, const EventNoParaAction& handler) const;

    template <class H>
    using HandlerList = std::shared_ptr<const std::vector<H>>;
    template <class H>
    using HandlerMap = std::unordered_map<int, HandlerList<H>>;

private:
    template <class O, class F>
    static auto Bind(O* owner, F&& operation) {
        if constexpr (std::is_constructible_v<EventAction, O*, F&&>)
            return EventAction(owner, std::forward<F>(operation));
        else
            return EventNoParaAction(owner, std::forward<F>(operation));
    }

    HandlerMap<EventAction> eventHandlers;
    HandlerMap<EventAction> eventOnceHandlers;
    HandlerMap<EventNoParaAction> eventNoParaHandlers;
    HandlerMap<EventNoParaAction> eventOnceNoParaHandlers;
};
