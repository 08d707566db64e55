/*
 * Sets up and runs the boss mode. LoadLevel clears the old level, picks a random boss level and
 * the boss for the saved progress, copies the level and only then lets LoadBoss spawn into it.
 * Show and Hide mirror each other for the main window, the message subscription and the camera,
 * while HandleMessage turns messages into a reload or the end of the fight.
 */
#include "gameplay/boss/BossScene.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/boss/Boss.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"

BossScene::BossScene()
    : RoadModeScene({BossMainWindowName, BossFailWindowName, "Start BossLevel", "Boss",
                     AdSdkManager::GameMode::boss, true}) {
    ExitDestory = true;
}

void BossScene::Init() {
    ExitDestory = true;
    LoadLevel(GameLevelType::Boss, false);
}

void BossScene::LoadLevel(GameLevelType levelType, bool) {
    ClearLevel();
    const auto& rows = ConfigsManager::Instance().bossLevelSet.getList();
    // The size itself is passed as the upper bound, so the pick counts on Between leaving that
    // value out. An empty table gives no level and ends in the error below.
    bossLevelCfg =
        rows.empty()
            ? nullptr
            : rows[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(rows.size())))];
    levelCfg = bossLevelCfg ? ConfigsManager::Instance().LevelSet.GetItem(bossLevelCfg->levelId()) : nullptr;
    bossCfg = Archive::GetBossCfg();
    // The window opens before the data is checked, so it is shown even when no level can be
    // loaded.
    UIManager::Singleton().Open(BossMainWindowName, UILayer::MainUI, true, 0);
    if (!levelCfg || !bossCfg) {
        engine::Log::Error("BossScene: no boss level or no boss for the saved progress");
        return;
    }
    // The boss waits for a successful copy, because Spawn needs the running level as its parent.
    if (CopyLevel(levelCfg, levelType)) LoadBoss();
}

void BossScene::LoadBoss() {
    LevelRuntime* runtime = Runtime();
    Boss* boss = Boss::Spawn(bossCfg);
    if (!boss || !runtime || !runtime->host) return;
    // The boss starts ahead of the player at the distance Follow then tries to keep. Without a
    // player it stays where Spawn put it.
    boss->GetTransform()->SetPosition(runtime->host->GetTransform()->GetPosition() +
                                      engine::Vector3(0, 0, bossCfg->keepDistance()));
}

void BossScene::Show() {
    UIManager::Singleton().Close(MainWindowName);
    Subscribe(true);
    if (LevelRuntime* runtime = Runtime()) runtime->CreateHost();
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ShowCamera();
}

void BossScene::Hide() {
    UIManager::Singleton().Open(MainWindowName, UILayer::MainUI, true, 0);
    Subscribe(false);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->HideCamera();
}

void BossScene::HandleMessage(const std::string& msg, const std::any&) {
    if (msg == "ReStart")
        ReStart();
    else if (msg == "LoadLevel")
        LoadLevel(GameLevelType::Boss, false);
    else if (msg == "GameEnd")
        GameEnd();
}

// A restart goes through LoadLevel, so it draws a level again and may land on a different one.
void BossScene::ReStart() {
    pause = true;
    LoadLevel(GameLevelType::Boss, false);
}

void BossScene::GameEnd() {
    pause = true;
    if (LevelRuntime* runtime = Runtime()) runtime->StopDrive(true);
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close(BattleWindowName);
    uimgr.Open(BossEndWindowName, UILayer::HUD1, true, 0);
    // Other sounds are stopped first; in the reverse order the end sound would be cut off too.
    ResHelper::StopAllSound();
    ResHelper::PlaySound(LevelEndSound);
}
