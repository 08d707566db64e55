/*
 * Start loads the design tables first and, only when they are usable, writes to the save, starts
 * the one-second loop and enters the main scene. From then on Tick runs down the save's
 * countdowns, LateFrame feeds input before the window manager, and application notices go to the
 * registered handlers. isInitCmp links the two halves: CheckOffline does nothing until Start has
 * set it, so a focus notice that comes earlier, or after a failed table load, leads to no offline
 * reward.
 */
#include "foundation/startup/Launch.h"

#include <algorithm>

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

    // Without whole design tables the game would run on zeroed tuning and spend one-time grants for
    // good, so start-up stops before anything is written to the save.
    if (const std::string why = LoadDesign(); !why.empty()) {
        engine::Log::Error("launch: " + why + "; start-up stops");
        CallHook(StartupHooks::bootFailed, why);
        return;
    }
    Archive::SetTeJiaLiBaoNeedRefresh(true);

    // A player who switched sounds off keeps a silent interface.
    if (ResHelper::SoundFlag()) {
        // A clip that cannot be found gives the empty name, the same call as with sounds off.
        auto clip = ResHelper::GetSoundClip(ClickSoundId);
        CallHook(StartupHooks::uiSetGlobalButtonAudio, clip ? clip->GetName() : std::string());
    } else {
        CallHook(StartupHooks::uiSetGlobalButtonAudio, std::string());
    }

    Archive::LogFirstEntryTime();
    tickCount = 0;
    Archive::CheckCrossDay();
    // The last argument makes the first Tick run inside this call, so tickCount is already 1 when
    // Start goes on.
    TweenTimers::loopCall(
        GetSceneObject(), 1.0f, [this] { return Tick(); }, true);
    int openLastTime = 0, index = 0;
    Archive::UpdateOneLifePassActiveState(openLastTime, index);
    // Set before the scene change, so scene callbacks that run inside EnterScene already find
    // start-up complete.
    isInitCmp = true;
    LogicSceneManager::Singleton().EnterScene("MainScene");
}

std::string Launch::LoadDesign() {
    const auto& assets = ResHelper::allAssets();
    const auto design = assets.find("design");
    const auto text = design != assets.end() ? design->second.As<engine::TextAsset>() : nullptr;
    if (!text) return "the content has no design blob (text asset \"design\")";
    DesignLoadReport report;
    const bool whole = ConfigsManager::Instance().loadAll(text->Bytes(), &report);
    if (!report.headerError.empty()) return "the design blob cannot be read: " + report.headerError;
    for (const DesignSectionReport& section : report.sections)
        if (section.status == DesignSectionReport::Status::Failed)
            return "the design blob cannot be read: table " + std::to_string(section.tableId) + ": " +
                   section.error;
    // An empty report, or one where no section failed but none was loaded either, passes the loop
    // above and is caught here.
    const bool known = std::any_of(report.sections.begin(), report.sections.end(), [](const auto& section) {
        return section.status == DesignSectionReport::Status::Loaded;
    });
    if (!known) return "the design blob holds no table the game knows";
    // Covers a refusal by loadAll that left neither a header error nor a failed section in the
    // report.
    return whole ? std::string() : "the design blob cannot be read";
}

bool Launch::Tick() {
    // The old value is compared: counting from 0 with SnapshotTick 30, the 30th call sees 29, does
    // the work and puts the count back to 0.
    if (tickCount++ == SnapshotTick - 1) {
        Archive::UpdateCloudArchiveCache();
        Archive::CheckCrossDay();
        tickCount = 0;
    }
    if (Archive::GetBaoXiangLastTime() != 0) Archive::SubBaoXiangEndTime(1);
    // Only the step from 1 to 0 sends the event; the stored 0 then skips this block, so it is not
    // sent again each second.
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

void Launch::OnTornDown() {
    // A newer Launch may have taken the pointer over, and tearing down the old one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void Launch::OnFocusChanged(bool hasFocus) {
    focus = hasFocus;
    // The loop walks a copy, so a handler may add or remove handlers, itself included; one removed
    // during the round is still called in it.
    for (const auto& [id, act] : std::vector(focusActs))
        if (act) act(hasFocus);
    if (!hasFocus)
        Archive::SetOfflineTime();
    else
        CheckOffline();
}

void Launch::OnSuspendChanged(bool pause) {
    for (const auto& [id, act] : std::vector(pauseActs))
        if (act) act(pause);
}

void Launch::OnShutdown() {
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
    // Both limits are inclusive: 5 minutes away with exactly the row's number of levels passed
    // earns the popup, 4 minutes does not.
    if (minutes < OfflineMinMinutes || passed < row->intValue()) return;
    engine::Log::Info("launch: offline reward for " + std::to_string(minutes) + " minutes");
    // The minutes travel as an int inside std::any, so the receiver has to cast to exactly int.
    CallHook(StartupHooks::uiRegisterPopup, std::string("OfflineRewardWindow"), 0, 1, std::any(minutes));
}
