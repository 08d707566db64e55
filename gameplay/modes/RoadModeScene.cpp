/*
 * Carries a road level from the first touch to the host's death for the modes built on it, which
 * supply their windows and texts through mode. ClearLevel and CopyLevel swap the runtime
 * singleton, and Subscribe connects the touch handlers and the level events. An accepted touch
 * goes through PlayGame, which clears pause and starts the runtime; drags then shift the host's
 * target x. A death sets pause again and schedules the fail window, so pause is what keeps a run
 * from being started twice.
 */
#include "gameplay/modes/RoadModeScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/HapticTypes.h"
#include "engine/render/Screen.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/DesignTables.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/input/InputManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"

RoadModeScene::~RoadModeScene() {
    life->alive = false;
}

LevelRuntime* RoadModeScene::Runtime() {
    return LevelRuntime::Singleton();
}

void RoadModeScene::ClearLevel() {
    ResHelper::StopAllSound();
    // The time scale is global and outlives the level, so a slowed value must not carry over into
    // the next one.
    engine::Time::SetTimeScale(1);
    if (LevelRuntime* old = Runtime()) {
        // Destroyed immediately, so that the old runtime is not still alive beside the copy that a
        // load makes right afterwards.
        engine::Object::DestroyAtOnce(old->GetSceneObject());
        LevelRuntime::SetSingleton(nullptr);
    }
}

// Returns null for a null row or a template without a runtime component; callers use that to tell
// whether there is a level to go on with.
LevelRuntime* RoadModeScene::CopyLevel(const LevelItem* row, GameLevelType levelType) {
    if (!row) return nullptr;
    engine::SceneObject* copy = ResHelper::Instantiate(LevelTemplate);
    LevelRuntime* runtime = copy ? copy->GetComponent<LevelRuntime>() : nullptr;
    if (!runtime) {
        engine::Log::Error("the level template carries no level runtime");
        return nullptr;
    }
    copy->SetName("level_" + std::to_string(row->id()));
    // The copy's wake has registered it; make sure a late registration cannot leave the old one.
    LevelRuntime::SetSingleton(runtime);
    runtime->statistics->rebirthCount = 0;
    runtime->Load(row, levelType);
    return runtime;
}

// Removal builds the callbacks anew from the same object and methods, so it depends on them
// comparing equal to the registered ones. mode.idleOnRelease must not change between the two
// calls, or the release handler would be left registered or removed without having been added.
void RoadModeScene::Subscribe(bool on) {
    InputManager& input = InputManager::Singleton();
    EventDispatcher& bus = EventDispatcher::Singleton();
    const InputManager::MouseDownCallback down(this, &RoadModeScene::OnScreenTouchBegin);
    const InputManager::SceneDragEvent drag(this, &RoadModeScene::OnScreenDrag);
    const InputManager::MouseUpCallback up(this, &RoadModeScene::OnScreenTouchEnd);
    if (on) {
        input.RegisterMouseDownHandle(down);
        input.RegisterSceneDragHandle(drag);
        if (mode.idleOnRelease) input.RegisterMouseUpHandle(up);
        bus.AddListener(EventID::HostDead, this, &RoadModeScene::OnHostDead);
        bus.AddListener(EventID::GameEnd, this, &RoadModeScene::GameEnd);
    } else {
        input.UnRegisterMouseDownHandle(down);
        input.UnRegisterSceneDragHandle(drag);
        if (mode.idleOnRelease) input.UnRegisterMouseUpHandle(up);
        bus.RemoveListener(EventID::HostDead, this, &RoadModeScene::OnHostDead);
        bus.RemoveListener(EventID::GameEnd, this, &RoadModeScene::GameEnd);
    }
}

void RoadModeScene::OnScreenTouchBegin(int id, engine::Vector2 mousePos) {
    if (InputManager::Singleton().IsTouchUI()) return;
    const std::string top = UIManager::Singleton().GetTopWindow();
    // A popup on top of the battle or home window blocks the touch, so closing it does not start
    // the run by accident.
    if (top != BattleWindowName && top != mode.homeWindow) return;
    LevelRuntime* runtime = Runtime();
    if (!runtime || id != 0 || !runtime->host) return;
    PlayGame();
    CarPlayer* host = runtime->host.Get();  // the play step does not replace it, but stay safe
    if (!host) return;
    host->idlingDrive = false;
    host->drive = true;
    lastTouchScreenPoint = mousePos;
    // Aims the host at the x where it already is, so a target left from an earlier drag does not
    // pull it sideways. Drags add to this value.
    host->targetX(host->GetTransform()->GetPosition().x);
}

void RoadModeScene::PlayGame() {
    // Each accepted touch calls this, also in the middle of a run; only the first one after pause
    // was set gets past here.
    if (!pause) return;
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->SetCurrentScene(AdSdkManager::SceneName::game);
        ads->SetCurrentGameMode(mode.adMode);
    }
    engine::Log::Write(mode.startLogLevel, mode.startLog);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->StartRun();
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Hide(mode.homeWindow);
    pause = false;
    ResHelper::Haptic(static_cast<int>(engine::HapticTypes::LightImpact));
    if (LevelRuntime* runtime = Runtime()) runtime->Play();
    OnRunStarted();
    // Comes before the page message, which is addressed to the window opened here.
    OpenBattleWindow();
    uimgr.SendMessage(BattleWindowName, 5, std::string(mode.battlePage));
}

void RoadModeScene::OpenBattleWindow() {
    UIManager::Singleton().OpenWithMsg(BattleWindowName, UILayer::HUD1, 2);
}

void RoadModeScene::OnScreenDrag(const engine::DragGesture& gesture) {
    LevelRuntime* runtime = Runtime();
    CarPlayer* host = runtime ? runtime->host.Get() : nullptr;
    if (!host) return;
    // Only the movement since the last event counts, so the finger may rest anywhere. On a screen
    // 1080 pixels wide, a move of 540 shifts the target by half of DragMetresPerScreen.
    const float dx = gesture.position.x - lastTouchScreenPoint.x;
    lastTouchScreenPoint = gesture.position;
    // The lower bound of 1 keeps a screen reported as zero wide from causing a division by zero.
    const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
    host->targetX(host->targetX() + dx * DragMetresPerScreen / width);
}

void RoadModeScene::OnScreenTouchEnd(int id, engine::Vector2) {
    LevelRuntime* runtime = Runtime();
    if (!runtime || id != 0) return;
    // The next accepted touch clears this again in OnScreenTouchBegin.
    if (CarPlayer* host = runtime->host.Get()) host->idlingDrive = true;
}

void RoadModeScene::OnHostDead(int, const std::any& para) {
    FollowCamera* camera = FollowCamera::Singleton();
    if (camera) {
        camera->StopAccEft();
        camera->CameraSlowShow(0.15f, 0.3f, 2);
    }
    if (LevelRuntime* runtime = Runtime()) {
        engine::SceneObject* owner = runtime->GetSceneObject();
        // Copied into the lambda, so the delayed call does not need this scene to exist when it
        // runs.
        const std::string fail = mode.failWindow;
        TweenTimers::delayedCall(owner, FailWindowDelay,
                                 [fail] { UIManager::Singleton().Open(fail, UILayer::HUD1, true, 0); });
        TweenTimers::delayedCall(owner, FailWindowDelay, [] {
            // Looked up when the call fires instead of captured, so a runtime destroyed during the
            // delay is not reached through a stale pointer.
            if (LevelRuntime* level = Runtime()) {
                level->StopDrive(false);
                level->Stop(true);
            }
        });
    }
    pause = true;
    if (camera) {
        // The pointer form of any_cast gives null instead of throwing when the event carries
        // something other than a transform pointer; the camera is then left without a target.
        engine::Transform* const* wreck = std::any_cast<engine::Transform*>(&para);
        camera->SetTarget(wreck ? *wreck : nullptr);
    }
    OnHostDeath();
}
