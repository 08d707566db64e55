/*
 * Turns the minutes offline into a base coin amount and a multiplied one, and pays one of them
 * once. Message 1 computes and shows both amounts, so it has to arrive before either button can
 * pay anything. The close button pays the base at once, the video button pays the multiple when
 * the video succeeds, and both go through Take, which closes the window.
 */
#include "ui/screens/daily/OfflineRewardWindow.h"

#include <algorithm>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/Payload.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainOfflineRewardWindowCollect.h"

namespace {

constexpr std::int32_t kCoin = 2;
constexpr int kAwayTextId = 1702;

}  // namespace

OfflineRewardWindow::OfflineRewardWindow() : BoundWindow("OfflineRewardWindow") {}

OfflineRewardWindow::~OfflineRewardWindow() = default;

std::int32_t OfflineRewardWindow::BaseReward(std::int32_t minutes) {
    // 90 minutes give 90 * 2 + 500 = 680 coins; 2000 are cut to 1440 and give 3380; a negative
    // count gives the bare 500.
    return std::clamp(minutes, 0, kMaxMinutes) * 2 + 500;
}

void OfflineRewardWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { OnCloseBtn(); });
    uis->doubleBtn->clicked.Set([this] { OnDouble(); });
    // The claim button only marks where the coins fly from.
    uis->getBtn->SetTouchable(true);
}

void OfflineRewardWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    // The texts are written straight into the page, so a message without a built page is dropped.
    if (msgId != 1 || !uis) return;
    const std::optional<std::int32_t> minutes = PayloadAs<std::int32_t>(para);
    if (!minutes) {
        engine::Log::Error("OfflineRewardWindow: message 1 without the minutes offline");
        return;
    }
    if (*minutes < 0)
        engine::Log::Error("OfflineRewardWindow: negative minutes offline " + std::to_string(*minutes));
    // The raw minutes are kept and shown in the text; only the reward is computed from the clamped
    // value.
    offlineTime = *minutes;
    baseRewad = BaseReward(offlineTime);
    multRewad = baseRewad * kVideoMultiple;
    uis->coinCountTxt->SetText(std::to_string(baseRewad));
    uis->descTxt->SetText(TableExtension::GetLanguageTextFormat(kAwayTextId, offlineTime));
    PanelParts::SetChildText(uis->doubleBtn.Get(), "multTxt", "x" + std::to_string(kVideoMultiple));
    uis->doubleBtn->SetTitle(std::to_string(multRewad));
}

void OfflineRewardWindow::OnCloseBtn() {
    Take(baseRewad);
}

void OfflineRewardWindow::OnDouble() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The video finishes later, when this window may be gone, so the callback holds a handle
    // instead of the window itself.
    engine::Handle<OfflineRewardWindow> self(this);
    ads->ShowVideo(AdSceneId::OfflineReward, [self] {
        OfflineRewardWindow* window = self.Get();
        // A video that ends after the window closed (its base amount taken) pays nothing more.
        if (WindowLiveness::IsLive(window)) window->Take(window->multRewad);
    });
}

void OfflineRewardWindow::Take(std::int32_t coins) {
    if (taken) return;
    // Set before the reward is shown, so a repeated press or late video answer stops at the test
    // above.
    taken = true;
    UIManagerExtension::ShowRewards(UIManager::Singleton(), kCoin, coins, uis->getBtn.Get(), "");
    CloseSelf();
}

void OfflineRewardWindow::OnSystemBackKey() {
    CloseSelf();
}
