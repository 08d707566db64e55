#include "ui/screens/settings/WindowKit.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/GImage.h"

void WindowKit::OnClick(const engine::Handle<engine::ui::GButton>& button, std::function<void()> action) {
    if (engine::ui::GButton* b = button.Get()) b->onClick.Set(std::move(action));
}

void WindowKit::OnMaskTap(BaseWindow& window, std::function<void()> action) {
    if (engine::ui::GGraph* mask = window.GetBgMask()) mask->onClick.Set(std::move(action));
}

void WindowKit::OfferInterstitial() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowInter();
}

void WindowKit::ShowBanner() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
}
