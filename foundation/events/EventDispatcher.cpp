/*
 * Keeps four maps from event id to an immutable, shared handler list, split by persistent or
 * one-shot and by with or without argument. Adding and removing build a replacement list and drop
 * handlers of destroyed owners on the way, while a dispatch holds the list it is walking. Handlers
 * may therefore register, unregister or dispatch again from inside a call.
 */
#include "foundation/events/EventDispatcher.h"

#include <string>

#include "engine/core/Log.h"

namespace {

// Lists are values: every change stores a new list, so a dispatch that holds the old one is unaffected.
template <class H>
void Add(EventDispatcher::HandlerMap<H>& map, int id, const H& handler) {
    const auto it = map.find(id);
    if (it == map.end()) {
        map.emplace(id, std::make_shared<const std::vector<H>>(1, handler));
        return;
    }
    // This reference is valid only until the assignment at the end, which may free the old list.
    const std::vector<H>& list = *it->second;
    std::vector<H> next;
    next.reserve(list.size() + 1);
    bool duplicate = false;
    for (const H& h : list) {
        if (!h.IsLive()) continue;  // its owner is gone; it can never run again
        duplicate = duplicate || h == handler;
        next.push_back(h);
    }
    if (duplicate) {
        engine::Log::Error("多次添加事件:" + std::to_string(id));
        // Equal sizes mean no dead handler was dropped, so the stored list is already right.
        // Otherwise the shorter list is still stored, without a second copy of the handler.
        if (next.size() == list.size()) return;
    } else {
        next.push_back(handler);
    }
    it->second = std::make_shared<const std::vector<H>>(std::move(next));
}

// Dead handlers go along with the matching one, so a call whose handler is not registered can
// still shorten the list. An id left without handlers loses its map entry.
template <class H>
void Remove(EventDispatcher::HandlerMap<H>& map, int id, const H& handler) {
    const auto it = map.find(id);
    if (it == map.end()) return;
    const std::vector<H>& list = *it->second;
    std::vector<H> next;
    next.reserve(list.size());
    for (const H& h : list)
        if (h.IsLive() && !(h == handler)) next.push_back(h);
    if (next.size() == list.size()) return;
    if (next.empty())
        map.erase(it);
    else
        it->second = std::make_shared<const std::vector<H>>(std::move(next));
}

// Returns a shared copy of the pointer, which keeps the list alive even if a handler replaces or
// erases the map entry during the calls.
template <class H>
EventDispatcher::HandlerList<H> Find(const EventDispatcher::HandlerMap<H>& map, int id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

template <class H>
EventDispatcher::HandlerList<H> Take(EventDispatcher::HandlerMap<H>& map, int id) {
    const auto it = map.find(id);
    if (it == map.end()) return nullptr;
    // The pointer is moved out before the erase, which destroys the map entry.
    auto list = std::move(it->second);
    map.erase(it);
    return list;
}

template <class H>
bool Has(const EventDispatcher::HandlerMap<H>& map, int id, const H& handler) {
    const auto list = Find(map, id);
    if (!list) return false;
    for (const H& h : *list)
        if (h.IsLive() && h == handler) return true;
    return false;
}

}  // namespace

void EventDispatcher::AddListener(int evtType, const EventAction& handler) {
    Add(eventHandlers, evtType, handler);
}

void EventDispatcher::AddListener(int evtType, const EventNoParaAction& handler) {
    Add(eventNoParaHandlers, evtType, handler);
}

// One-shot handlers live in a separate map, so the duplicate check does not see persistent ones: a
// handler added both ways runs twice in the next dispatch.
void EventDispatcher::AddListenerOnce(int evtType, const EventAction& handler) {
    Add(eventOnceHandlers, evtType, handler);
}

void EventDispatcher::AddListenerOnce(int evtType, const EventNoParaAction& handler) {
    Add(eventOnceNoParaHandlers, evtType, handler);
}

void EventDispatcher::RemoveListener(int evtType, const EventAction& handler) {
    Remove(eventHandlers, evtType, handler);
    Remove(eventOnceHandlers, evtType, handler);
}

void EventDispatcher::RemoveListener(int evtType, const EventNoParaAction& handler) {
    Remove(eventNoParaHandlers, evtType, handler);
    Remove(eventOnceNoParaHandlers, evtType, handler);
}

// A handler removed during its own step is still called if its owner lives, since the step walks
// the old list. One added to a later step's map runs within the same dispatch.
void EventDispatcher::DispatchEvent(int evtId, const std::any& parameter) {
    if (const auto list = Find(eventHandlers, evtId))
        for (const EventAction& h : *list) h(evtId, parameter);
    if (const auto list = Find(eventNoParaHandlers, evtId))
        for (const EventNoParaAction& h : *list) h();
    // Taking the list out before the calls keeps a nested dispatch of the same id from running
    // these handlers again, and a handler that re-registers itself waits for a later dispatch.
    if (const auto list = Take(eventOnceHandlers, evtId))
        for (const EventAction& h : *list) h(evtId, parameter);
    if (const auto list = Take(eventOnceNoParaHandlers, evtId))
        for (const EventNoParaAction& h : *list) h();
}

// A dispatch already walking one of these lists holds its own pointer and finishes it.
void EventDispatcher::Clear() {
    eventHandlers.clear();
    eventOnceHandlers.clear();
}

bool EventDispatcher::HasListener(int evtType, const EventAction& handler) const {
    return Has(eventHandlers, evtType, handler) || Has(eventOnceHandlers, evtType, handler);
}

bool EventDispatcher::HasListener(int evtType, const EventNoParaAction& handler) const {
    return Has(eventNoParaHandlers, evtType, handler) || Has(eventOnceNoParaHandlers, evtType, handler);
}
