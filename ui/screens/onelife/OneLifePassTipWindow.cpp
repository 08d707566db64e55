/*
 * Runs two small windows that wire their buttons once the page is built. The notice takes its
 * name, description and icon from the challenge returned for stage 0. The introduction's close
 * button adds tries and then leads on to the info window.
 */
#include "ui/screens/onelife/OneLifePassTipWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainOneLifePassFunctionTipWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassTipWindowCollect.h"

OneLifePassTipWindow::OneLifePassTipWindow() : BoundWindow("OneLifePassTipWindow") {}
OneLifePassTipWindow::~OneLifePassTipWindow() = default;

void OneLifePassTipWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    uis->endBtn->clicked.Set([this] { CloseSelf(); });
    const challengeItem* first = OneLifePassScene::ChallengeOfStage(0);
    // The buttons are wired before this return, so the notice can still be closed when stage 0 has
    // no challenge.
    if (!first) return;
    uis->titleTxt->SetText(TableExtension::GetLanguageText(first->name()));
    uis->descTxt->SetText(TableExtension::GetLanguageText(first->description()));
    uis->iconLoader->SetUrl(UIManager::GetItemUrl("Main", first->icon()));
}

OneLifePassFunctionTipWindow::OneLifePassFunctionTipWindow() : BoundWindow("OneLifePassFunctionTipWindow") {}
OneLifePassFunctionTipWindow::~OneLifePassFunctionTipWindow() = default;

void OneLifePassFunctionTipWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] {
        CloseSelf();
        // The tries are added first, so the count is already raised when the info window is asked
        // for.
        Archive::AddOneLifePassTiaoZhanCount(Refill);
        UIManager::Singleton().Open("OneLifePassInfoWindow", UILayer::HUD1);
    });
}
