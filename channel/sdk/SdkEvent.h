#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A process-wide event of the channel layer. Adding and removing swap in a new handler list with a
// compare-and-swap loop, so a raise never sees a half-changed list.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Answers a token for Remove.
    int Add(Handler handler) {
        const int token = nextToken.fetch_add(1);
        Update([&](List& l) { l.push_back({token, handler}); });
        return token;
    }
    void Remove(int token) {
        Update([&](List& l) { std::erase_if(l, [&](const Entry& e) { return e.token == token; }); });
    }
    bool HasHandlers() const {
        const auto current = list.load();
        return current && !current->empty();
    }
    // Calls the handlers present when the raise began, in order of adding.
    void Invoke(Args... args) const {
        const auto current = list.load();
        if (!current) return;
        for (const Entry& e : *current)
            if (e.handler) e.handler(args...);
    }
    void Clear() { list.store(nullptr); }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class F>
    void Update(F&& change) {
        auto expected = list.load();
        for (;;) {
            auto next = std::make_shared<List>(expected ? *expected : List{});
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (list.compare_exchange_weak(expected, desired)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list;
    std::atomic<int> nextToken{1};
};
