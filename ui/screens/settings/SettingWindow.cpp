/*
 * Fills the settings page and wires its buttons once when the page is built, then rereads
 * switches, version and test id each time the window is shown. The switches themselves are handled
 * by SwitchToggles. An interstitial is offered both on show and on hide. Sharing and the health
 * notice are wired, but their buttons are hidden.
 */
#include "ui/screens/settings/SettingWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/RemoteConfig.h"
#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Controller.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/TableExtension.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

namespace {

constexpr int kVersionTextId = 302;

// A handle whose button is gone is passed over.
void HideButton(const engine::Handle<engine::ui::Button>& button) {
    if (engine::ui::Button* b = button.Get()) b->SetVisible(false);
}

}  // namespace

const std::array<SettingWindow::ShareImage, 3> SettingWindow::shareImages{{
    {"share_1", "https://share.example.com/carbattle/share_1.png"},
    {"share_2", "https://share.example.com/carbattle/share_2.png"},
    {"share_3", "https://share.example.com/carbattle/share_3.png"},
}};

SettingWindow::SettingWindow() : BoundWindow("SettingWindow") {}

void SettingWindow::OnPageBuilt() {
    toggles.emplace(uis->musicToggleBtn, uis->soundToggleBtn, uis->vibrationToggleBtn);
    toggles->Bind();
    WindowKit::OnClick(uis->closeBtn, WindowKit::Bind(*this, &SettingWindow::CloseSelf));
    WindowKit::OnClick(uis->restoreBtn, WindowKit::Bind(*this, &SettingWindow::Share));
    WindowKit::OnClick(uis->jiankangBtn, WindowKit::Bind(*this, &SettingWindow::OpenJianKangWindow));

    if (uis->EnableIapCtr) uis->EnableIapCtr->SetSelectedPage("true");
    // Hiding leaves the click handlers set above in place; ysBtn gets none from this window.
    HideButton(uis->jiankangBtn);
    HideButton(uis->restoreBtn);
    HideButton(uis->ysBtn);
    if (engine::ui::TextField* text = uis->restoreText.Get()) text->SetText("分享游戏");
}

void SettingWindow::OnOpenAnimationCmp() {
    // Until this callback runs, the window has put no action on its mask.
    WindowKit::OnMaskTap(*this, WindowKit::Bind(*this, &SettingWindow::CloseSelf));
}

void SettingWindow::OnShown() {
    WindowKit::OfferInterstitial();
    Refresh();
}

void SettingWindow::OnHide() {
    WindowKit::OfferInterstitial();
}

void SettingWindow::OnSystemBackKey() {
    CloseSelf();
}

void SettingWindow::OpenYinSiWindow() {
    UIManager::Singleton().Open("YinSiWindow", UILayer::HUD1, true);
}

void SettingWindow::Refresh() {
    if (toggles) toggles->Refresh();
    if (!uis) return;
    // The text is looked up again on each refresh, so a changed language takes effect the next
    // time the window is shown.
    const std::string format =
        TableExtension::GetLanguageText(UIManager::Singleton().curLanguage, kVersionTextId);
    if (engine::ui::TextField* version = uis->versionTxt.Get())
        version->SetText(engine::TextFormat::Format(format, AppConfig::VERSION()));
    if (engine::ui::TextField* abt = uis->ABTTxt.Get())
        abt->SetText("ABT:" + RemoteConfig::Singleton().config.abTestId);
}

void SettingWindow::Share() {
    engine::Log::Info("分享游戏");
    // Valid indexes are 0 to 2, so this relies on Between leaving out its upper bound, 3.
    const ShareImage& image = shareImages[engine::Random::Between(0, static_cast<int>(shareImages.size()))];
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShareApp(kShareTitle, image.id, image.url);
}

void SettingWindow::OpenJianKangWindow() {
    UIManager::Singleton().Open("JianKangWindow", UILayer::HUD1, true);
}
