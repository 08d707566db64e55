/*
 * Closes on either answer; a like is also saved and passed to the rating strategy.
 */
#include "ui/screens/settings/RateWindow.h"

#include <utility>

#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/RateManager.h"
#include "ui/screens/settings/WindowKit.h"

RateWindow::RateWindow() : BoundWindow("RateWindow") {}

void RateWindow::OnPageBuilt() {
    WindowKit::OnClick(uis->likeBtn, WindowKit::Bind(*this, &RateWindow::Like));
    WindowKit::OnClick(uis->dislikeBtn, WindowKit::Bind(*this, &RateWindow::Dislike));
}

void RateWindow::OnClose() {
    // The exchange empties the member before the call, so a repeated close does not run the action
    // twice.
    if (auto call = std::exchange(onCloseCall, nullptr)) call();
}

void RateWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1) return;
    // The pointer form of any_cast gives null instead of throwing when para holds another type,
    // and the stored action is then cleared.
    const auto* action = std::any_cast<std::function<void()>>(&para);
    onCloseCall = action ? *action : nullptr;
}

void RateWindow::Like() {
    CloseSelf();
    Archive::SetRateLike();
    RateManager::Singleton().Rate();
}

void RateWindow::Dislike() {
    CloseSelf();
}
