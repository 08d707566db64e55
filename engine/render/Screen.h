#pragma once

#include "engine/render/Rect.h"

namespace engine {

// The screen of the running engine in pixels, origin bottom-left. The app and tests set it; the
// safe area follows the full screen until one is set.
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 are taken as 1.
    static void SetResolution(int width, int height);
    static float Dpi();
    static void SetDpi(float value);
    static Rect SafeArea();
    // Clipped to the screen; `ResetSafeArea` goes back to the full screen.
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();
};

}  // namespace engine
