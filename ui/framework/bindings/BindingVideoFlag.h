#pragma once

#include <functional>

// Whether a rewarded video is ready, as the bindings' text fills ask it (the garage page and the
// shop cells show their ad icons by it). Injectable so that the bindings do not reach into the
// channel layer; the start-up points it at the channel facade. Without a query nothing is ready.
class BindingVideoFlag {
public:
    static bool IsReady();
    // Replaces the query; an empty one means no video is ever ready.
    static void SetQuery(std::function<bool()> query);
};
