#include "foundation/startup/Launch.h"

#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/input/InputManager.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/startup/StartupHooks.h"
#include "foundation/timing/TweenTimers.h"

void Launch::Start() {
    engine::Tweens::SetCapacity(2000);
    instance = this;
    ResHelper::Init();
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());

    const auto& assets = ResHelper::allAssets();
    const auto design = assets.find("design");
    if (auto text = design != assets.end() ? design->second.As<engine::TextAsset>() : nullptr) {
        if (!ConfigsManager::Instance().loadAll(text->Bytes()))
            engine::Log::Error("launch: design tables read with errors");
    } else {
        engine::Log::Error("launch: no text asset \"design\"; design tables stay empty");
    }
    Archive::SetTeJiaLiBaoNeedRefresh(true);

    // A player who switched sounds off keeps a silent interface.
    if (ResHelper::SoundFlag()) {
        auto clip = ResHelper::GetSoundClip(ClickSoundId);
        CallHook(StartupHooks::uiSetGlobalButtonAudio, clip ? clip->GetName() : std::string());
    } else {
        CallHook(StartupHooks::uiSetGlobalButtonAudio, std::string());
    }

    Archive::LogFirstEntryTime();
    tickCount = 0;
    Archive::CheckCrossDay();
    TweenTimers::loopCall(
        GetSceneObject(), 1.0f, [this] { return Tick(); }, true);
    int openLastTime = 0, index = 0;
    Archive::UpdateOneLifePassActiveState(openLastTime, index);
    isInitCmp = true;
    LogicSceneManager::Singleton().EnterScene("MainScene");
}

bool Launch::Tick() {
    if (tickCount++ == SnapshotTick - 1) {
        Archive::UpdateCloudArchiveCache();
        Archive::CheckCrossDay();
        tickCount = 0;
    }
    if (Archive::GetBaoXiangLastTime() != 0) Archive::SubBaoXiangEndTime(1);
    if (const int left = Archive::GetDailyDiamondBoxLastTime(); left != 0) {
        Archive::SetDailyDiamondBoxLastTime(left - 1);
        if (left - 1 == 0) EventDispatcher::Singleton().DispatchEvent(EventID::RedDotDataChange);
    }
    return true;
}

void Launch::LateFrame() {
    InputManager::Singleton().HandleInput(engine::Time::DeltaTime());
    CallHook(StartupHooks::uiUpdate);
}

void Launch::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Launch::OnApplicationFocus(bool hasFocus) {
    focus = hasFocus;
    for (const auto& [id, act] : std::vector(focusActs))
        if (act) act(hasFocus);
    if (!hasFocus)
        Archive::SetOfflineTime();
    else
        CheckOffline();
}

void Launch::OnApplicationPause(bool pause) {
    for (const auto& [id, act] : std::vector(pauseActs))
        if (act) act(pause);
}

void Launch::OnApplicationQuit() {
    for (const auto& [id, act] : std::vector(quitActs))
        if (act) act();
}

void Launch::QuitGame() {
    engine::Engine::Instance().RequestQuit();
}

void Launch::CheckOffline() {
    if (!isInitCmp) return;
    const int minutes = Archive::GetOfflineMinutes();
    const int passed = Archive::TotalPassLevelCount();
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(
        static_cast<std::int32_t>(AnythingId::OfflineRewardMinLevels));
    if (!row) {
        engine::Log::Error("launch: tuning row OfflineRewardMinLevels missing; no offline reward");
        return;
    }
    if (minutes < OfflineMinMinutes || passed < row->intValue()) return;
    engine::Log::Info("launch: offline reward for " + std::to_string(minutes) + " minutes");
    CallHook(StartupHooks::uiRegisterPopup, std::string("OfflineRewardWindow"), 0, 1, std::any(minutes));
}
