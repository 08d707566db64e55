#include "ui/screens/settings/WindowKit.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/ui/GComponent.h"

namespace {

// The name BaseWindow gives the dark mask it puts behind a popup's pane.
constexpr const char* kBgMaskName = "__bgmask__";

}  // namespace

void WindowKit::BuildPane(BaseWindow& window) {
    const PackageComNamePair* res = WinResConfig::Find(window.GetName());
    assert(res && "every window of this folder has a resource row");
    if (!res) return;
    window.SetContentPane(
        UIManager::CreateUIPage(std::string(res->package), std::string(res->comName), true));
}

void WindowKit::Close(const BaseWindow& window) {
    UIManager::Singleton().Close(window.GetName(), false);
}

void WindowKit::OnClick(const engine::Handle<engine::ui::GButton>& button, std::function<void()> action) {
    if (engine::ui::GButton* b = button.Get()) b->onClick.Set(std::move(action));
}

void WindowKit::OnMaskTap(BaseWindow& window, std::function<void()> action) {
    if (engine::ui::GObject* mask = window.GetChild(kBgMaskName)) mask->onClick.Set(std::move(action));
}

void WindowKit::OfferInterstitial() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowInter();
}

void WindowKit::ShowBanner() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
}
