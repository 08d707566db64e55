/*
 * Shows one text on a background in the middle of the screen for a set time. Show stores the text,
 * has Layout choose the font size and both rectangles, and starts the clock; Update ends the
 * toast, and OnGUI draws it in between. Text is measured by the function the platform supplies or,
 * without one, by an estimate.
 */
#include "channel/sdk/ToastGUI.h"

#include <algorithm>

#include "channel/sdk/PersistentComponent.h"
#include "channel/sdk/SdkDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

ToastGUI::TextMeasurer& Measurer() {
    // Local to the function, so it is ready even if another file's static set-up calls
    // SetTextMeasurer.
    static ToastGUI::TextMeasurer measurer;
    return measurer;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Measurer() = nullptr; });

// Until the platform supplies its font: Latin characters about half an em wide, others a whole em.
SdkVector2 EstimateSize(const std::string& text, int fontSize) {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length. "Hi你" at size 100 is 55 + 55 + 100
        // = 210 wide.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += (length == 1 ? 0.55f : 1.0f) * static_cast<float>(fontSize);
        i += length;
    }
    return {width, 1.2f * static_cast<float>(fontSize)};
}

}  // namespace

ToastGUI* ToastGUI::Instance() {
    if (ToastGUI* current = instance.Get()) return current;
    std::lock_guard guard(lock);
    // Looks again under the lock, as another thread may have made the toast meanwhile.
    if (ToastGUI* current = instance.Get()) return current;
    instance = CreatePersistentComponent<ToastGUI>(kObjectName);
    return instance.Get();
}

void ToastGUI::SetTextMeasurer(TextMeasurer measurer) {
    Measurer() = std::move(measurer);
}

SdkVector2 ToastGUI::Measure(const std::string& text, int fontSize) {
    return Measurer() ? Measurer()(text, fontSize) : EstimateSize(text, fontSize);
}

int ToastGUI::Show(const std::string& text, float seconds) {
    content = text;
    Layout();
    playing = true;
    elapsed = 0;
    duration = seconds;
    return ++popupId;
}

void ToastGUI::Layout() {
    const SdkVector2 screen = SdkDevice::ScreenSize();
    backgroundRect = {0, 0, screen.x, screen.y};
    backgroundRect.width = std::clamp(0.8f * screen.x, 600.0f, 1920.0f);
    static constexpr int kSizes[] = {118, 102, 96, 80, 64, 48, 32, 24};
    SdkVector2 textSize;
    // Goes from large to small and stops at the first size that fits; if none does, 24 and its
    // measure stay. On a screen 1080 wide the background is 864 and the text must stay below
    // 691.2.
    for (const int size : kSizes) {
        style.fontSize = size;
        textSize = Measure(content, size);
        if (textSize.x < 0.8f * backgroundRect.width) break;
    }
    backgroundRect.height = textSize.y + 44;
    backgroundRect.x = (screen.x - backgroundRect.width) / 2;
    backgroundRect.y = (screen.y - backgroundRect.height) / 2;
    labelRect = {(screen.x - textSize.x) / 2, (screen.y - textSize.y) / 2, textSize.x, textSize.y};
}

void ToastGUI::Update() {
    if (!playing) return;
    // Each frame's real time counts once, so a toast stays up for its whole duration.
    elapsed += engine::Time::RealDeltaTime();
    if (elapsed > duration) playing = false;
}

void ToastGUI::OnGUI(IToastPainter& painter) const {
    if (!playing) return;
    const int previous = painter.GetDepth();
    painter.SetDepth(kDepth);
    painter.DrawTexture(backgroundRect, kBackgroundPath);
    painter.DrawLabel(labelRect, content, style);
    painter.SetDepth(previous);
}
