/*
 * Runs the dialogs that follow a board duel. The won and lost dialogs receive both powers through
 * message 1. From the lost dialog the player either watches a video, which revives the board scene
 * and closes the dialog, or opens the confirmation. Yes there closes both dialogs and restarts the
 * board, while No closes just the confirmation.
 */
#include "ui/screens/board/DaFuWengBattleWindows.h"

#include <string>
#include <utility>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "foundation/save/Archive.h"
#include "gameplay/board/DaFuWengScene.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainDaFuWengAIBattleFailWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengAIBattleGiveUpTipWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengAIBattleSuccessWindowCollect.h"

namespace {

// Shows the two powers of a duel message; other payloads leave the texts as they are.
template <class Binding>
void ShowPowers(Binding* uis, const std::any& para) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly, so a pair of longs is ignored too.
    const auto* powers = std::any_cast<std::pair<int, int>>(&para);
    if (!uis || !powers) return;
    uis->myZLTxt->SetText(std::to_string(powers->first));
    uis->aiZLTxt->SetText(std::to_string(powers->second));
}

}  // namespace

DaFuWengAIBattleSuccessWindow::DaFuWengAIBattleSuccessWindow()
    : BoundWindow("DaFuWengAIBattleSuccessWindow") {}
DaFuWengAIBattleSuccessWindow::~DaFuWengAIBattleSuccessWindow() = default;

void DaFuWengAIBattleSuccessWindow::OnPageBuilt() {
    uis->getBtn->clicked.Set([this] { CloseSelf(); });
}

void DaFuWengAIBattleSuccessWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId == 1) ShowPowers(uis.get(), para);
}

DaFuWengAIBattleFailWindow::DaFuWengAIBattleFailWindow() : BoundWindow("DaFuWengAIBattleFailWindow") {}
DaFuWengAIBattleFailWindow::~DaFuWengAIBattleFailWindow() = default;

void DaFuWengAIBattleFailWindow::OnPageBuilt() {
    uis->adBtn->clicked.Set([this] { Revive(); });
    uis->giveupBtn->clicked.Set([this] { GiveUp(); });
}

void DaFuWengAIBattleFailWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId == 1) ShowPowers(uis.get(), para);
}

void DaFuWengAIBattleFailWindow::Revive() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The video may be answered after this window is gone, so the callback holds a handle and not
    // this.
    engine::Handle<DaFuWengAIBattleFailWindow> self(this);
    ads->ShowVideo(AdSceneId::DaFuWengFuhuo, [self] {
        DaFuWengAIBattleFailWindow* window = self.Get();
        if (!window || window->IsClose() || window->revived) return;
        // Set before Rebirth, so a second answer stops at the test above and cannot revive twice.
        window->revived = true;
        if (DaFuWengScene* scene = DaFuWengScene::Singleton()) scene->Rebirth();
        window->CloseSelf();
    });
}

// The lost dialog stays open here, so No in the confirmation returns the player to it.
void DaFuWengAIBattleFailWindow::GiveUp() {
    UIManager::Singleton().Open("DaFuWengAIBattleGiveUpTipWindow", UILayer::HUD3);
}

DaFuWengAIBattleGiveUpTipWindow::DaFuWengAIBattleGiveUpTipWindow()
    : BoundWindow("DaFuWengAIBattleGiveUpTipWindow") {}
DaFuWengAIBattleGiveUpTipWindow::~DaFuWengAIBattleGiveUpTipWindow() = default;

void DaFuWengAIBattleGiveUpTipWindow::OnPageBuilt() {
    // Both texts are read once per page build: a multiple of 3 shows as "X3", and a count of 12 as
    // "-12".
    uis->baoxiangMulTxt->SetText("X" + std::to_string(Archive::DaFuWengBigBaoXiangMultiple()));
    uis->tangguoTxt->SetText("-" + std::to_string(Archive::GetItemCount(4)));
    uis->yesBtn->clicked.Set([this] { Yes(); });
    uis->noBtn->clicked.Set([this] { No(); });
}

void DaFuWengAIBattleGiveUpTipWindow::Yes() {
    UIManager::Singleton().Close("DaFuWengAIBattleFailWindow");
    CloseSelf();
    if (DaFuWengScene* scene = DaFuWengScene::Singleton()) scene->ReStart();
}
