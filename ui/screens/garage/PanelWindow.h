#pragma once

#include <any>
#include <memory>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "ui/framework/BaseWindow.h"

namespace engine::ui {
class GButton;
}
class CarItem;
class UIManager;

// A panel shown over the lobby that the player dismisses with its close button, a tap on its dark
// mask or the back key; every dismissal closes the window by its own name through the manager.
class PanelWindow : public BaseWindow {
public:
    explicit PanelWindow(const std::string& name) : BaseWindow(name) {}

    // Closes this window.
    void back();
    void OnSystemBackKey() override { back(); }
    // The mask only exists once the open animation has made it.
    void OnOpenAnimationCmp() override;

protected:
    static UIManager& Ui();
    static const std::string& CurrentLanguage();

    // Builds the page from the window's own package component and wraps it in its binding. A page
    // that does not match the binding throws; the manager logs it and the window stays empty.
    template <class Binding>
    std::unique_ptr<Binding> BuildPage() {
        SetContentPane(CreateOwnPage());
        return std::make_unique<Binding>(GetContentPane());
    }
    // Makes `button` close this window.
    void BindBack(engine::ui::GButton* button);

    // The car row a window message carries; none for any other payload.
    static const CarItem* CarRowOf(const std::any& para);
    // The analytics scene, when the ad manager runs.
    static void SetAdScene(AdSdkManager::SceneName scene);

private:
    engine::ui::GPtr<engine::ui::GComponent> CreateOwnPage() const;
};

// A panel whose page is bound by `Binding` (which has a `closeBtn`): built once, its texts filled
// in the manager's language, its close button wired; the window then adds its own content.
template <class Binding>
class BoundPanelWindow : public PanelWindow {
public:
    using PanelWindow::PanelWindow;

    void OnInit() final {
        uis = BuildPage<Binding>();
        SetText(CurrentLanguage());
        BindBack(uis->closeBtn.Get());
        OnPageBuilt();
    }
    void SetText(const std::string& lang) override {
        if (uis) uis->SetText(lang);
    }

protected:
    // The window's own part of building the page, once the binding stands.
    virtual void OnPageBuilt() {}

    std::unique_ptr<Binding> uis;
};
