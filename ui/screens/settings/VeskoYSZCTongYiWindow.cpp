/*
 * Asks for consent before start-up goes on: agreeing saves the consent and then sets the flag that
 * lets loading begin. Refusing asks the engine to quit and leaves the window open. The back key
 * closes the window without saving consent or setting the flag.
 */
#include "ui/screens/settings/VeskoYSZCTongYiWindow.h"

#include "engine/core/Engine.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Splash.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

VeskoYSZCTongYiWindow::VeskoYSZCTongYiWindow() : BoundWindow("VeskoYSZCTongYiWindow") {}

void VeskoYSZCTongYiWindow::OnPageBuilt() {
    WindowKit::OnClick(uis->tongyiBtn, WindowKit::Bind(*this, &VeskoYSZCTongYiWindow::Agree));
    WindowKit::OnClick(uis->butongyiBtn, WindowKit::Bind(*this, &VeskoYSZCTongYiWindow::Refuse));
}

void VeskoYSZCTongYiWindow::OnSystemBackKey() {
    CloseSelf();
}

void VeskoYSZCTongYiWindow::Agree() {
    Archive::Set(kConsentKey, true);
    Splash::startLoad = true;
    CloseSelf();
}

void VeskoYSZCTongYiWindow::Refuse() {
    if (engine::Engine::Exists()) engine::Engine::Instance().RequestQuit();
}
