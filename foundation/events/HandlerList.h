#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/events/EventHandler.h"

// Handlers called together, in the order they were added. The list is held as a value: changing it
// builds a new one, so a call in progress goes on over the list it started with. Handlers whose
// owner is destroyed stay in the list but go quiet.
template <class... Args>
class HandlerList {
public:
    using Handler = EventHandler<Args...>;

    HandlerList() = default;

    // A list that starts with the shared do-nothing handler, so it always has something to call.
    static HandlerList WithIdleHandler() {
        HandlerList list;
        list.Add(Handler(&Idle));
        return list;
    }

    void Add(const Handler& h) {
        auto next = std::make_shared<std::vector<Handler>>(*list);
        next->push_back(h);
        list = std::move(next);
    }
    // Takes out the last equal entry; no change without one.
    void Remove(const Handler& h) {
        for (auto i = list->size(); i-- > 0;) {
            if (!((*list)[i] == h)) continue;
            auto next = std::make_shared<std::vector<Handler>>(*list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list = std::move(next);
            return;
        }
    }
    // Moves an equal handler to the end instead of adding a second one.
    void AddOnce(const Handler& h) {
        Remove(h);
        Add(h);
    }
    bool Contains(const Handler& h) const {
        for (const Handler& entry : *list)
            if (entry == h) return true;
        return false;
    }
    bool Empty() const { return list->empty(); }
    std::size_t Count() const { return list->size(); }
    void operator()(Args... args) const {
        const auto now = list;
        for (const auto& h : *now) h(args...);
    }

private:
    static void Idle(Args...) {}

    std::shared_ptr<const std::vector<Handler>> list = std::make_shared<const std::vector<Handler>>();
};
