/*
 * Answers questions about the screen from the state in RenderSystem and checks what is written to
 * it. A stored safe area is clipped both when set and when the resolution changes.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

RenderSystem::ScreenState& S() {
    return RenderSystem::Get().screen;
}

Rect Full() {
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

Rect ClipToScreen(const Rect& area) {
    const Rect full = Full();
    const float x0 = std::clamp(area.x, 0.0f, full.width), y0 = std::clamp(area.y, 0.0f, full.height);
    // Using x0 as the lower limit keeps the width from going negative. On a 1080 wide screen, x
    // -50 with width 200 gives edges 0 and 150, so width 150.
    const float x1 = std::clamp(area.x + area.width, x0, full.width);
    const float y1 = std::clamp(area.y + area.height, y0, full.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}

void Screen::SetResolution(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    // Clipping is lasting: an area cut by a smaller screen does not grow back with a larger one.
    if (S().safeAreaSet) S().safeArea = ClipToScreen(S().safeArea);
}

float Screen::Dpi() {
    return S().dpi;
}

void Screen::SetDpi(float value) {
    if (std::isfinite(value) && value > 0) S().dpi = value;
}

Rect Screen::SafeArea() {
    return S().safeAreaSet ? S().safeArea : Full();
}

void Screen::SetSafeArea(const Rect& area) {
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height)) {
        Log::Warning("Screen: ignoring a safe area that is not a number");
        return;
    }
    S().safeArea = ClipToScreen(area);
    S().safeAreaSet = true;
}

void Screen::ResetSafeArea() {
    S().safeAreaSet = false;
}

}  // namespace engine
