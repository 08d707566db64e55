/*
 * Writes the tip and restarts a hide timer kept under the content pane; a payload that is not a
 * string shows an empty tip.
 */
#include "ui/screens/rewards/TipsWindow.h"

#include "engine/ui/TextField.h"
#include "foundation/timing/TweenTimers.h"

TipsWindow::TipsWindow() : BoundWindow("TipsWindow") {}

void TipsWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1 || !uis) return;
    const auto* text = std::any_cast<std::string>(&para);
    uis->tipTxt->SetText(text ? *text : std::string());
    engine::ui::Panel* pane = GetContentPane();
    TweenTimers::cancel(pane);
    // Hides by name, so the timer keeps no pointer to the window.
    TweenTimers::delayedCall(pane, kShowSeconds, [name = GetName()] { UIManager::Singleton().Hide(name); });
}
