/*
 * Plays the pass one stage at a time: the saved pass index and finished-stage count pick a
 * challenge row, and one of its levels is drawn at random and copied for play. Init has to load
 * that level before Show can create the host car in it. GameEnd raises the saved count, so the
 * next load moves on a stage, while a restart repeats the same stage with a fresh draw.
 */
#include "gameplay/onelife/OneLifePassScene.h"

#include <cfloat>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"

OneLifePassScene::OneLifePassScene()
    : RoadModeScene({HomeWindowName, FailWindowName, "Start OneLifeLevel", "OneLifePass",
                     AdSdkManager::GameMode::onelife, false}) {
    ExitDestory = true;
}

void OneLifePassScene::Init() {
    ExitDestory = true;
    LoadLevel(GameLevelType::OneLifePass, false);
}

const challengeItem* OneLifePassScene::CurrentChallenge() {
    return ChallengeOfStage(Archive::GetOneLifePassCmpLevelCount());
}

// Splits the table into blocks of nine rows and ignores a short remainder. With 20 rows there are
// 2 blocks; pass index 3 wraps to block 1, so stage 4 reads row 9 * 1 + 4 = 13.
const challengeItem* OneLifePassScene::ChallengeOfStage(int s) {
    const auto& rows = ConfigsManager::Instance().challengeSet.getList();
    const int groups = static_cast<int>(rows.size()) / StagesPerPass;
    if (groups < 1) {
        engine::Log::Error("OneLifePassScene: the challenge table holds less than one pass");
        return nullptr;
    }
    const int active = Archive::GetOneLifePassActiveIndex();
    // The second modulo brings a negative index back into range: with 2 blocks, -1 % 2 is -1, and
    // adding 2 gives block 1.
    const int g = ((active % groups) + groups) % groups;
    const int index = StagesPerPass * g + s;
    if (s < 0 || s >= StagesPerPass || index >= static_cast<int>(rows.size())) {
        engine::Log::Error("OneLifePassScene: no challenge row for stage " + std::to_string(s));
        return nullptr;
    }
    return rows[static_cast<std::size_t>(index)];
}

void OneLifePassScene::LoadLevel(GameLevelType levelType, bool) {
    ClearLevel();
    oneLifePassLevelCfg = CurrentChallenge();
    // Cleared first, so a stage without a row or levels does not keep the row of the level just
    // destroyed.
    levelCfg = nullptr;
    if (oneLifePassLevelCfg && !oneLifePassLevelCfg->levels().empty()) {
        const auto& ids = oneLifePassLevelCfg->levels();
        const int id =
            ids[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(ids.size())))];
        levelCfg = ConfigsManager::Instance().LevelSet.GetItem(id);
    }
    UIManager::Singleton().Open(HomeWindowName, UILayer::MainUI, true, 0);
    // The home window is already open here, so a failed pick leaves it up with no level loaded.
    if (!levelCfg) {
        engine::Log::Error("OneLifePassScene: the stage has no level to play");
        return;
    }
    CopyLevel(levelCfg, levelType);
}

void OneLifePassScene::Show() {
    UIManager::Singleton().Hide(MainWindowName);
    Subscribe(true);
    if (LevelRuntime* runtime = Runtime()) runtime->CreateHost();
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ShowCamera();
}

void OneLifePassScene::Hide() {
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close(HomeWindowName);
    uimgr.Open(MainWindowName, UILayer::MainUI, true, 0);
    Subscribe(false);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->HideCamera();
}

void OneLifePassScene::HandleMessage(const std::string& msg, const std::any&) {
    if (msg == "ReStart")
        ReStart();
    else if (msg == "LoadLevel" || msg == "LoadNewLevel")
        LoadLevel(GameLevelType::OneLifePass, false);
    else if (msg == "GameEnd")
        GameEnd();
}

void OneLifePassScene::ReStart() {
    // LoadLevel does not touch pause, and PlayGame starts a run only while paused, so a restart in
    // mid-run must set it.
    pause = true;
    LoadLevel(GameLevelType::OneLifePass, false);
}

void OneLifePassScene::OnRunStarted() {
    LevelRuntime* runtime = Runtime();
    CarPlayer* host = runtime ? runtime->host.Get() : nullptr;
    if (!host) return;
    const AnythingItem* rpm = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::OneLifePassCarRpm);
    // If either speed is missing, only this call is skipped; the boost below still starts.
    if (rpm && rpm->floatArray().size() >= 2)
        host->SetClientBaseRPM(rpm->floatArray()[0], rpm->floatArray()[1]);
    else
        engine::Log::Error("OneLifePassScene: tuning row 29 lacks the two engine speeds");
    host->StartAccelerate(FLT_MAX, {0, 1, 0});
}

void OneLifePassScene::GameEnd() {
    pause = true;
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close(BattleWindowName);
    uimgr.Open(EndWindowName, UILayer::HUD1, true, 0);
    // Must come before the end sound, which it would otherwise cut off.
    ResHelper::StopAllSound();
    ResHelper::PlaySound(LevelEndSound);
    Archive::AddOneLifePassCmpLevelCount();
}
