/*
 * Closes the notice and then opens the boss groups when its button is pressed; the system back key
 * only closes it.
 */
#include "ui/screens/boss/NewBossUnlockWindow.h"

#include "engine/ui/Button.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainNewBossUnlockWindowCollect.h"

NewBossUnlockWindow::NewBossUnlockWindow() : BoundWindow("NewBossUnlockWindow") {}
NewBossUnlockWindow::~NewBossUnlockWindow() = default;

void NewBossUnlockWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] {
        CloseSelf();
        UIManager::Singleton().Open("BossSelectBossWindow", UILayer::HUD1);
    });
}
