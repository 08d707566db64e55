/*
 * Loads the normal levels, puts the menu over them and records progress when one ends. Init and
 * the reload messages share LoadLevel, which clears the old runtime, reads the saved level's row,
 * opens the main window and copies the level template. The base class handles touches and calls
 * back into OpenBattleWindow, OnHostDeath and GameEnd. Show and Hide switch the runtime, the
 * subscriptions and the camera together.
 */
#include "gameplay/modes/MainScene.h"

#include <algorithm>
#include <vector>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

namespace {

const AnythingItem* Tuning(AnythingId id) {
    return ConfigsManager::Instance().AnythingSet.GetItem(id);
}

}  // namespace

MainScene::MainScene()
    : RoadModeScene({MainWindowName, FailWindowName, "Start NormalLevel", "Normal",
                     AdSdkManager::GameMode::normal, true, engine::LogLevel::Info}) {}

void MainScene::Init() {
    ExitDestory = false;
    // The race camera rig lives for the whole run; a level's load aims it.
    if (!FollowCamera::Singleton()) ResHelper::Instantiate(CameraTemplate);
    if (const AnythingItem* garage = Tuning(AnythingId::GarageCars); garage && !garage->intArray().empty())
        Archive::GetCar(garage->intArray().front());
    // Passing true for launch leaves out the try-out offer for this first load; later loads pass
    // false and may make it.
    LoadLevel(GameLevelType::Normal, true);
    if (Launch* launch = Launch::Singleton()) launch->CheckOffline();
    if (Archive::CanSign()) UIManagerExtension::RegisterPopup(UIManager::Singleton(), "SignWindow", 2, 0);
}

void MainScene::Show() {
    Subscribe(true);
    LevelRuntime* runtime = Runtime();
    // A car chosen on the garage page drives from now on; the first show follows its own load.
    if (!isReInit && runtime) runtime->CreateHost();
    UIManager::Singleton().SendMessage(MainWindowName, 4);
    if (runtime) runtime->SetEnabled(true);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ShowCamera();
}

void MainScene::Hide() {
    if (LevelRuntime* runtime = Runtime()) runtime->SetEnabled(false);
    // Without this, touches and host events would still reach this scene while another one shows.
    Subscribe(false);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->HideCamera();
}

void MainScene::HandleMessage(const std::string& msg, const std::any&) {
    if (msg == "ReStart")
        ReStart();
    else if (msg == "LoadLevel")
        LoadLevel(GameLevelType::Normal, false);
    else if (msg == "GameEnd")
        GameEnd();
}

void MainScene::ReStart() {
    // PlayGame returns at once unless pause is set, so without this the next touch would not start
    // a run on the reloaded level.
    pause = true;
    LoadLevel(GameLevelType::Normal, false);
}

void MainScene::LoadLevel(GameLevelType levelType, bool launch) {
    ClearLevel();
    levelCfg = Archive::GetCurLevelItem();
    // Opened before the row is checked, so a missing row still leaves the player on the menu.
    UIManager::Singleton().Open(MainWindowName, UILayer::MainUI, true, 0);
    if (!levelCfg) {
        engine::Log::Error("MainScene: no level row for the saved level");
        return;
    }
    if (CopyLevel(levelCfg, levelType) && !launch) OfferTryOutCar();
}

// Collects the level's listed cars that the player does not own and offers one at random. An id
// listed twice is collected twice and so has double the chance. The caller must have set levelCfg.
void MainScene::OfferTryOutCar() {
    std::vector<int> offers;
    for (int id : levelCfg->tryRandomCarIds())
        if (!Archive::HaveCar(id)) offers.push_back(id);
    if (offers.empty()) return;
    // The index relies on Between leaving out its upper bound: three offers give the call 0 and 3,
    // and index 3 would lie past the end.
    const int carId =
        offers[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(offers.size())))];
    UIManagerExtension::RegisterPopup(UIManager::Singleton(), "TryOutWindow", 100, 1, carId);
}

void MainScene::OpenBattleWindow() {
    UIManager& uimgr = UIManager::Singleton();
    if (!uimgr.IsOpen(BattleWindowName)) uimgr.Open(BattleWindowName, UILayer::HUD1, true, 0);
    // Sent whether or not the window was already open, so that a window kept from before also gets
    // the current level row.
    uimgr.SendMessage(BattleWindowName, 2, levelCfg);
}

void MainScene::OnHostDeath() {
    Archive::AddLevelFaileCount();
}

void MainScene::GameEnd() {
    pause = true;
    if (!Archive::RateLike()) {
        if (const AnythingItem* rate = Tuning(AnythingId::RatePromptLevels)) {
            const auto& at = rate->intArray();
            // The level just finished is not counted until the last line of this method, hence the
            // + 1: a listed 5 prompts when 4 passes are recorded.
            if (std::find(at.begin(), at.end(), Archive::TotalPassLevelCount() + 1) != at.end())
                UIManagerExtension::OpenRate(UIManager::Singleton(), nullptr);
        }
    }
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close(BattleWindowName, false);
    uimgr.Open(EndWindowName, UILayer::HUD1, true, 0);
    // Has to come before the level-end sound, which it would otherwise cut off.
    ResHelper::StopAllSound();
    ResHelper::PlaySound(LevelEndSound);
    // Advanced after the end window is opened, so code that runs during the opening still finds
    // the finished level as the current one.
    Archive::AddLevelIndex();
    Archive::AddPassLevelCount();
}
