/*
 * Offers a lost run one of two ways on. Building the page shows the revives left and draws the
 * trial car; a finished video then spends one revive and has the level bring the player back in
 * that car. Giving up resets the saved run and returns to the main scene with the pass's overview
 * on top.
 */
#include "ui/screens/onelife/OneLifePassFailWindow.h"

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainOneLifePassFailWindowCollect.h"

OneLifePassFailWindow::OneLifePassFailWindow() : BoundWindow("OneLifePassFailWindow") {}
OneLifePassFailWindow::~OneLifePassFailWindow() = default;

void OneLifePassFailWindow::OnPageBuilt() {
    uis->adBtn->clicked.Set([this] { Revive(); });
    uis->exitBtn->clicked.Set([this] { EndRun(); });
    uis->chongxintiaozhanBtn->clicked.Set([this] { EndRun(); });
    const int left = Archive::GetOneLifePassRebirthAdCount();
    if (uis->haveAdCountCtr) uis->haveAdCountCtr->SetSelectedPage(left > 0 ? "yes" : "no");
    uis->adBtn->SetTitle(TableExtension::GetLanguageTextFormat(ReviveCountText, left));
    auto* scene = LogicSceneManager::Singleton().GetCurScene<OneLifePassScene>();
    const challengeItem* row = scene ? scene->oneLifePassLevelCfg : OneLifePassScene::CurrentChallenge();
    // Without a row or any cars to draw from, tryCarId stays 0 and the icon is left as it is.
    if (!row || row->reviveRandomCarIds().empty()) return;
    const auto& cars = row->reviveRandomCarIds();
    // The upper bound is not drawn, so three cars give an index from 0 to 2 and the access stays
    // in range.
    tryCarId = cars[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(cars.size())))];
    const ConfigsManager& tables = ConfigsManager::Instance();
    const CarItem* car = tables.CarSet.GetItem(tryCarId);
    // The picture comes from the car's piece item, reached through suiPianId, and not from the car
    // row itself.
    const itemItem* piece = car ? tables.itemSet.GetItem(car->suiPianId()) : nullptr;
    if (piece && uis->iconLoader) uis->iconLoader->SetUrl(UIManager::GetItemUrl("Main", piece->packIcon()));
}

void OneLifePassFailWindow::Revive() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<OneLifePassFailWindow> self(this);
    ads->ShowVideo(AdSceneId::OneLifePassFuhuo, [self] {
        OneLifePassFailWindow* window = self.Get();
        // The window may have closed while the video ran, and a second video may answer late;
        // either way no further revive is spent.
        if (!window || window->IsClose() || window->revived) return;
        window->revived = true;
        Archive::SubOneLifePassRebirthAdCount();
        const int car = window->tryCarId;
        window->CloseSelf();
        if (LevelRuntime* level = LevelRuntime::Singleton()) {
            // The car id must be set before Rebirth, so that the rebuild can find it.
            level->tryOutCarId = car;
            level->Rebirth();
        }
    });
}

void OneLifePassFailWindow::EndRun() {
    CloseSelf();
    // The saved run is cleared before the overview opens, so that the overview shows a fresh run.
    // The scene is entered before LoadLevel is sent, so the message follows the change of scene.
    Archive::ResetOneLifePass();
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close("BattleWindow");
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    scenes.EnterScene("MainScene");
    scenes.SendMessage("LoadLevel");
    uimgr.Open("OneLifePassInfoWindow", UILayer::HUD1);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportLevelEnd(false);
}
