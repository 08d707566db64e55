#pragma once

#include <string_view>

// The window layers; the value is also the layer's drawing order (higher draws above).
enum class UILayer : int {
    Bottom = 0,
    MainUI = 1,
    HUD1 = 2,
    HUD3 = 3,
    Popup = 4,
    Notice = 5,
    Guide = 6,
    Loading = 7,
    God = 8,
};

inline constexpr int UILayerCount = 9;

// The member name, which is also the name of the layer's container in the "UILayer" component.
constexpr std::string_view UILayerName(UILayer layer) {
    constexpr std::string_view names[UILayerCount] = {"Bottom", "MainUI", "HUD1",    "HUD3", "Popup",
                                                      "Notice", "Guide",  "Loading", "God"};
    const int index = static_cast<int>(layer);
    return index >= 0 && index < UILayerCount ? names[index] : std::string_view{};
}
