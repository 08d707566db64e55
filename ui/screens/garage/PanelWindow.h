#pragma once

#include <any>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/framework/BoundWindow.h"
#include "ui/framework/UIManager.h"

class CarItem;

// A panel shown over the lobby whose page is bound by `Binding` (which has a `closeBtn`). The
// player dismisses it with its close button, a tap on its dark mask or the back key; every
// dismissal closes the window by its own name through the manager. Windows that add to the page
// call this OnPageBuilt first.
template <class Binding>
class PanelWindow : public BoundWindow<Binding> {
public:
    using BoundWindow<Binding>::BoundWindow;

    // Closes this window.
    void back() { this->CloseSelf(); }
    void OnSystemBackKey() override { back(); }
    // The mask only exists once the open animation has made it. Set, not added: a window shown
    // again after a hide keeps one handler.
    void OnOpenAnimationCmp() override {
        if (engine::ui::Graph* mask = this->GetBgMask()) mask->clicked.Set([this] { back(); });
    }

protected:
    void OnPageBuilt() override { BindBack(this->uis->closeBtn.Get()); }

    static UIManager& Ui() { return UIManager::Singleton(); }
    static const std::string& CurrentLanguage() { return Ui().curLanguage; }

    // Makes `button` close this window.
    void BindBack(engine::ui::Button* button) {
        if (button) button->clicked.Set([this] { back(); });
    }

    // The car row a window message carries; none for any other payload.
    static const CarItem* CarRowOf(const std::any& para) {
        if (const auto* row = std::any_cast<const CarItem*>(&para)) return *row;
        if (const auto* row = std::any_cast<CarItem*>(&para)) return *row;
        return nullptr;
    }
    // The analytics scene, when the ad manager runs.
    static void SetAdScene(AdSdkManager::SceneName scene) {
        if (AdSdkManager* ads = AdSdkManager::Instance()) ads->SetCurrentScene(scene);
    }
};
