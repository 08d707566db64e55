#include "gameplay/modes/MainScene.h"

#include <algorithm>
#include <vector>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/HapticTypes.h"
#include "engine/render/Screen.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/input/InputManager.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

namespace {

constexpr const char* kMainWindow = "MainWindow";
constexpr const char* kBattleWindow = "BattleWindow";
constexpr const char* kEndWindow = "EndWindow";
constexpr const char* kFailWindow = "FailWindow";
constexpr int kLevelEndSound = 1011;
constexpr float kFailWindowDelay = 1.5f;

const AnythingItem* Tuning(AnythingId id) {
    return ConfigsManager::Instance().AnythingSet.GetItem(id);
}

}  // namespace

MainScene::MainScene() = default;

MainScene::~MainScene() {
    life->alive = false;
}

LevelRuntime* MainScene::Runtime() {
    return LevelRuntime::Singleton();
}

void MainScene::Init() {
    ExitDestory = false;
    // The race camera rig lives for the whole run; a level's load aims it.
    if (!FollowCamera::Singleton()) ResHelper::Instantiate(CameraTemplate);
    if (const AnythingItem* garage = Tuning(AnythingId::GarageCars); garage && !garage->intArray().empty())
        Archive::GetCar(garage->intArray().front());
    LoadLevel(GameLevelType::Normal, true);
    if (Launch* launch = Launch::Singleton()) launch->CheckOffline();
    if (Archive::CanSign()) UIManagerExtension::RegisterPopup(UIManager::Singleton(), "SignWindow", 2, 0);
}

void MainScene::Show() {
    Subscribe(true);
    LevelRuntime* runtime = Runtime();
    // A car chosen on the garage page drives from now on; the first show follows its own load.
    if (!isReInit && runtime) runtime->CreateHost();
    UIManager::Singleton().SendMessage(kMainWindow, 4);
    if (runtime) runtime->SetEnabled(true);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ShowCamera();
}

void MainScene::Hide() {
    if (LevelRuntime* runtime = Runtime()) runtime->SetEnabled(false);
    Subscribe(false);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->HideCamera();
}

void MainScene::Subscribe(bool on) {
    InputManager& input = InputManager::Singleton();
    EventDispatcher& bus = EventDispatcher::Singleton();
    const InputManager::MouseDownCallback down(this, &MainScene::OnScreenTouchBegin);
    const InputManager::SceneDragEvent drag(this, &MainScene::OnScreenDrag);
    const InputManager::MouseUpCallback up(this, &MainScene::OnScreenTouchEnd);
    if (on) {
        input.RegisterMouseDownHandle(down);
        input.RegisterSceneDragHandle(drag);
        input.RegisterMouseUpHandle(up);
        bus.AddListener(EventID::HostDead, this, &MainScene::OnHostDead);
        bus.AddListener(EventID::GameEnd, this, &MainScene::GameEnd);
    } else {
        input.UnRegisterMouseDownHandle(down);
        input.UnRegisterSceneDragHandle(drag);
        input.UnRegisterMouseUpHandle(up);
        bus.RemoveListener(EventID::HostDead, this, &MainScene::OnHostDead);
        bus.RemoveListener(EventID::GameEnd, this, &MainScene::GameEnd);
    }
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
    pause = true;
    LoadLevel(GameLevelType::Normal, false);
}

void MainScene::LoadLevel(GameLevelType levelType, bool launch) {
    ResHelper::StopAllSound();
    engine::Time::SetTimeScale(1);
    if (LevelRuntime* old = Runtime()) {
        engine::Object::DestroyImmediate(old->GetSceneObject());
        LevelRuntime::SetSingleton(nullptr);
    }
    levelCfg = Archive::GetCurLevelItem();
    UIManager::Singleton().Open(kMainWindow, UILayer::MainUI, true, 0);
    if (!levelCfg) {
        engine::Log::Error("MainScene: no level row for the saved level");
        return;
    }
    engine::SceneObject* copy = ResHelper::Instantiate(LevelTemplate);
    LevelRuntime* runtime = copy ? copy->GetComponent<LevelRuntime>() : nullptr;
    if (!runtime) {
        engine::Log::Error("MainScene: the level template carries no level runtime");
        return;
    }
    copy->SetName("level_" + std::to_string(levelCfg->id()));
    // The copy's wake has registered it; make sure a late registration cannot leave the old one.
    LevelRuntime::SetSingleton(runtime);
    runtime->statistics->rebirthCount = 0;
    runtime->Load(levelCfg, levelType);
    if (!launch) OfferTryOutCar();
}

void MainScene::OfferTryOutCar() {
    std::vector<int> offers;
    for (int id : levelCfg->tryRandomCarIds())
        if (!Archive::HaveCar(id)) offers.push_back(id);
    if (offers.empty()) return;
    const int carId =
        offers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(offers.size())))];
    UIManagerExtension::RegisterPopup(UIManager::Singleton(), "TryOutWindow", 100, 1, carId);
}

void MainScene::OnScreenTouchBegin(int id, engine::Vector2 mousePos) {
    if (InputManager::Singleton().IsTouchUI()) return;
    const std::string top = UIManager::Singleton().GetTopWindow();
    if (top != kBattleWindow && top != kMainWindow) return;
    LevelRuntime* runtime = Runtime();
    if (!runtime || id != 0) return;
    CarPlayer* host = runtime->host.Get();
    if (!host) return;
    PlayGame();
    host = runtime->host.Get();  // the play step does not replace it, but stay safe
    if (!host) return;
    host->idlingDrive = false;
    host->drive = true;
    lastTouchScreenPoint = mousePos;
    host->targetX(host->GetTransform()->GetPosition().x);
}

void MainScene::PlayGame() {
    if (!pause) return;
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->SetCurrentScene(AdSdkManager::SceneName::game);
        ads->SetCurrentGameMode(AdSdkManager::GameMode::normal);
    }
    engine::Log::Info("Start NormalLevel");
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->StartRun();
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Hide(kMainWindow);
    pause = false;
    ResHelper::Haptic(static_cast<int>(engine::HapticTypes::LightImpact));
    if (LevelRuntime* runtime = Runtime()) runtime->Play();
    if (!uimgr.IsOpen(kBattleWindow)) uimgr.Open(kBattleWindow, UILayer::HUD1, true, 0);
    uimgr.SendMessage(kBattleWindow, 2, levelCfg);
    uimgr.SendMessage(kBattleWindow, 5, std::string("Normal"));
}

void MainScene::OnScreenDrag(const engine::DragGesture& gesture) {
    LevelRuntime* runtime = Runtime();
    CarPlayer* host = runtime ? runtime->host.Get() : nullptr;
    if (!host) return;
    const float dx = gesture.position.x - lastTouchScreenPoint.x;
    lastTouchScreenPoint = gesture.position;
    const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
    host->targetX(host->targetX() + dx * DragMetresPerScreen / width);
}

void MainScene::OnScreenTouchEnd(int id, engine::Vector2) {
    LevelRuntime* runtime = Runtime();
    if (!runtime || id != 0) return;
    if (CarPlayer* host = runtime->host.Get()) host->idlingDrive = true;
}

void MainScene::OnHostDead(int, const std::any& para) {
    FollowCamera* camera = FollowCamera::Singleton();
    if (camera) {
        camera->StopAccEft();
        camera->CameraSlowShow(0.15f, 0.3f, 2);
    }
    if (LevelRuntime* runtime = Runtime()) {
        engine::SceneObject* owner = runtime->GetSceneObject();
        TweenTimers::delayedCall(owner, kFailWindowDelay,
                                 [] { UIManager::Singleton().Open(kFailWindow, UILayer::HUD1, true, 0); });
        TweenTimers::delayedCall(owner, kFailWindowDelay, [] {
            if (LevelRuntime* level = Runtime()) {
                level->StopDrive(false);
                level->Stop(true);
            }
        });
    }
    pause = true;
    if (camera) {
        engine::Transform* const* wreck = std::any_cast<engine::Transform*>(&para);
        camera->SetTarget(wreck ? *wreck : nullptr);
    }
    Archive::AddLevelFaileCount();
}

void MainScene::GameEnd() {
    pause = true;
    if (!Archive::RateLike()) {
        if (const AnythingItem* rate = Tuning(AnythingId::RatePromptLevels)) {
            const auto& at = rate->intArray();
            if (std::find(at.begin(), at.end(), Archive::TotalPassLevelCount() + 1) != at.end())
                UIManagerExtension::OpenRate(UIManager::Singleton(), nullptr);
        }
    }
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close(kBattleWindow, false);
    uimgr.Open(kEndWindow, UILayer::HUD1, true, 0);
    ResHelper::StopAllSound();
    ResHelper::PlaySound(kLevelEndSound);
    Archive::AddLevelIndex();
    Archive::AddPassLevelCount();
}
