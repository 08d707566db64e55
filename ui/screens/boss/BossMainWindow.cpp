/*
 * Leaves the boss fight by the page's button or the system back key alike: the overlay closes,
 * MainScene is entered, and LoadLevel is sent only after that change.
 */
#include "ui/screens/boss/BossMainWindow.h"

#include "engine/ui/Button.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/bindings/MainBossMainWindowCollect.h"

BossMainWindow::BossMainWindow() : BoundWindow("BossMainWindow") {}
BossMainWindow::~BossMainWindow() = default;

void BossMainWindow::OnPageBuilt() {
    uis->backBtn->clicked.Set([this] { Back(); });
}

void BossMainWindow::Back() {
    CloseSelf();
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    scenes.EnterScene("MainScene");
    scenes.SendMessage("LoadLevel");
}
