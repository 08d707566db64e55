#pragma once

#include <memory>
#include <string>

#include "ui/framework/bindings/MainPackWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

// The backpack: every item the design data marks for it, with the player's count as it was when
// the window was built. The garage page opens it; it offers nothing but closing.
class PackWindow final : public PanelWindow<MainPackWindowCollect> {
public:
    PackWindow() : PanelWindow("PackWindow") {}

    void OnShown() override { SetAdScene(AdSdkManager::SceneName::depot); }
    void OnHide() override { SetAdScene(AdSdkManager::SceneName::car); }

protected:
    // The bag is filled once, when the page is built.
    void OnPageBuilt() override;
};
