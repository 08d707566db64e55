#pragma once

#include <set>
#include <string>

#include "engine/core/ProcessState.h"

namespace engine::ui {

// Process-wide settings of the UI toolkit.
struct UiSettings {
    static inline std::string defaultFont;
    // The click sound of every button without its own; empty: silent.
    static inline std::string buttonSound;
    static inline float clickVolume = 1;
    // Read by window code: a touch on a window brings it to the front.
    static inline bool raiseOnTap = true;
    // Base text direction.
    static inline bool rightToLeft = false;
    // Stage pixels a touch must travel before a scroll pane drags.
    static inline float dragThreshold = 10;
    static inline std::set<std::string> registeredFonts;
    // Font files a window draws texts with: the first for Latin text, the second for the code
    // points the first lacks (Chinese).
    static constexpr const char* kDefaultTextFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultFallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static inline std::string textFontPath = kDefaultTextFontPath;
    static inline std::string fallbackFontPath = kDefaultFallbackFontPath;

    static void RegisterFont(const std::string& name) { registeredFonts.insert(name); }
    // Back to the defaults.
    static void Reset();

private:
    static inline const bool resetRegistered = engine::ProcessState::OnReset(&Reset);
};

}  // namespace engine::ui
