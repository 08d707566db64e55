/*
 * Wraps the lookups that may give null, namely the button handle, the window's mask and the ad
 * manager, so that windows can wire clicks and ask for ads without checking first.
 */
#include "ui/screens/settings/WindowKit.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Image.h"

void WindowKit::OnClick(const engine::Handle<engine::ui::Button>& button, std::function<void()> action) {
    if (engine::ui::Button* b = button.Get()) b->clicked.Set(std::move(action));
}

void WindowKit::OnMaskTap(BaseWindow& window, std::function<void()> action) {
    if (engine::ui::Graph* mask = window.GetBgMask()) mask->clicked.Set(std::move(action));
}

void WindowKit::OfferInterstitial() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowInter();
}

void WindowKit::ShowBanner() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
}
