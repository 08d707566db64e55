/*
 * Freezes game time when a message arrives and gives the remembered scale back in OnHide, so
 * Continue need not touch time itself. The flag paused ties the two ends together. Going on,
 * closing, tapping the mask and the back key share Continue; the way back to the lobby closes
 * every window and sends a restart message instead.
 */
#include "ui/screens/settings/PauseWindow.h"

#include "engine/core/Time.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

PauseWindow::PauseWindow() : BoundWindow("PauseWindow") {}

void PauseWindow::OnPageBuilt() {
    toggles.emplace(uis->musicToggleBtn, uis->soundToggleBtn, uis->vibrationToggleBtn);
    toggles->Bind();
    WindowKit::OnClick(uis->contineBtn, WindowKit::Bind(*this, &PauseWindow::Continue));
    WindowKit::OnClick(uis->closeBtn, WindowKit::Bind(*this, &PauseWindow::Continue));
    WindowKit::OnClick(uis->backToMainBtn, WindowKit::Bind(*this, &PauseWindow::BackToMain));
}

void PauseWindow::OnOpenAnimationCmp() {
    WindowKit::OnMaskTap(*this, WindowKit::Bind(*this, &PauseWindow::Continue));
}

void PauseWindow::OnShown() {
    if (toggles) toggles->Refresh();
    WindowKit::OfferInterstitial();
}

void PauseWindow::OnHide() {
    if (!paused) return;
    paused = false;
    engine::Time::SetTimeScale(oldTimeScale);
}

void PauseWindow::HandleMessage(std::int32_t, const std::any&) {
    if (!paused) {
        // A second message during a pause would read the 0 set below and later restore that,
        // leaving game time stopped.
        oldTimeScale = engine::Time::TimeScale();
        paused = true;
    }
    engine::Time::SetTimeScale(0);
}

void PauseWindow::OnSystemBackKey() {
    Continue();
}

void PauseWindow::Continue() {
    WindowKit::ShowBanner();
    CloseSelf();
}

void PauseWindow::BackToMain() {
    WindowKit::OfferInterstitial();
    UIManager::Singleton().CloseAllWindow(true);
    LogicSceneManager::Singleton().SendMessage("ReStart");
}
