/*
 * Wires the game's modules together at start-up. BootGame registers component, scene and window
 * classes, then fills StartupHooks with lambdas that pass calls on to the window and ad managers.
 * The hooks and two listeners, one for loaded scenes and one for opened windows, append what
 * happens to one shared record, which GameRoad hands out. GameRun creates the engine before
 * calling BootGame and loads the splash scene after it, so the record catches that first load too.
 */
#include "app/GameBoot.h"

#include <any>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/ChannelComponents.h"
#include "channel/ads/GameLinks.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/render/RenderComponents.h"
#include "foundation/startup/StartupComponents.h"
#include "foundation/startup/StartupHooks.h"
#include "gameplay/actors/ActorComponents.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/board/BoardScenes.h"
#include "gameplay/camera/CameraComponents.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelComponents.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/ModeScenes.h"
#include "gameplay/onelife/RoadModeScenes.h"
#include "gameplay/props/PropsComponents.h"
#include "gameplay/weapons/WeaponsComponents.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/WindowComponents.h"
#include "ui/screens/board/BoardWindows.h"
#include "ui/screens/boss/BossWindows.h"
#include "ui/screens/common/CommonWindows.h"
#include "ui/screens/daily/DailyWindows.h"
#include "ui/screens/garage/GarageWindows.h"
#include "ui/screens/main/MainWindows.h"
#include "ui/screens/onelife/OneLifeWindows.h"
#include "ui/screens/race/RaceWindows.h"
#include "ui/screens/rewards/RewardWindows.h"
#include "ui/screens/settings/SettingsWindows.h"

namespace {

// BootGame empties this object in place, so a reference taken from GameRoad stays valid across
// boots, but what it showed before is gone.
BootRoad road;
// 0 means no listener is added; otherwise BootGame uses the id to replace its listener instead of
// adding a second.
int sceneLoadedId = 0;
// The listener belongs to the engine it was added to; a later engine must not remove its own
// listener that happens to get the same id.
[[maybe_unused]] const bool sceneLoadedReset = engine::ProcessState::OnReset([] { sceneLoadedId = 0; });

void Track(const std::string& line) {
    road.trackedEvents.push_back(line);
}

// The ad manager's level reports read the running level's play time; the level sits above it.
void LinkAdsToLevel() {
    // The level is looked up at each call, not captured here, so the source can be set once before
    // any level runs; without a level it gives 0.
    AdSdkManager::SetPassUseTimeSource([] {
        const LevelRuntime* level = LevelRuntime::Singleton();
        return level ? level->statistics->passUseTime : 0.0f;
    });
}

// The pointer form of any_cast gives null when the payload is empty or holds another type, even a
// const char*, so such an event is skipped instead of throwing.
void OnWindowOpen(int, const std::any& para) {
    if (const auto* name = std::any_cast<std::string>(&para)) road.windowsOpened.push_back(*name);
}

}  // namespace

BootRoad& GameRoad() {
    return road;
}

void BootGame() {
    road = {};
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::RegisterInputComponents();
    RegisterGameRenderComponents();
    RegisterChannelComponents();
    RegisterStartupComponents();
    RegisterWindowComponents();
    // Layers first: car and level templates name them as they are copied.
    GameUtils::RegisterLayers();
    RegisterActorComponents();
    RegisterCarComponents();
    RegisterCameraComponents();
    RegisterLevelComponents();
    RegisterPropsComponents();
    RegisterAttachmentComponents();
    RegisterWeaponsComponents();
    LinkAdsToLevel();
    RegisterModeScenes();
    RegisterBoardScenes();
    RegisterRoadModeScenes();
    // Window classes join before the window manager initialises during the splash.
    RegisterCommonWindows();
    RegisterRewardWindows();
    RegisterSettingsWindows();
    RegisterDailyWindows();
    RegisterGarageWindows();
    RegisterMainWindows();
    RegisterBoardWindows();
    RegisterRaceWindows();
    RegisterBossWindows();
    RegisterOneLifeWindows();
    ConnectChannelServices();

    // Each hook is a plain assignment, so a repeated boot replaces it. The managers are looked up
    // when a hook runs, not while it is being filled in.
    StartupHooks::uiInit = [] { UIManager::Singleton().Init(); };
    StartupHooks::uiLoadPackage = [](const std::string& package) { UIManager::LoadPackage(package); };
    StartupHooks::uiSetAdButtonExtension = [](const std::string& package, const std::string& item) {
        UIManager::SetUIButtonExtension(
            package, item, [](engine::ui::Button* button) { AdSdkManager::AddHandle(MakeAdButton(button)); });
    };
    StartupHooks::uiSetGlobalButtonAudio = [](const std::string& clip) {
        UIManager::SetGlobalButtonAudio(clip);
    };
    // The sound switch gives and takes the click through the window manager, which also turns the
    // root's sounds back on.
    ResHelper::SetButtonAudioHandler([](const std::string& clip) { UIManager::SetGlobalButtonAudio(clip); });
    StartupHooks::uiUpdate = [] { UIManager::Singleton().Update(); };
    StartupHooks::uiRegisterPopup = [](const std::string& win, std::int32_t priority, std::int32_t msgId,
                                       const std::any& para) {
        UIManagerExtension::RegisterPopup(UIManager::Singleton(), win, priority, msgId, para);
    };
    StartupHooks::adInitSdk = [] {
        if (auto* ads = AdSdkManager::Instance()) ads->InitSDK();
    };
    StartupHooks::adReportEventInt = [](const std::string& name, const std::string& field, std::int32_t v) {
        // Tracked before the ad manager is looked up, so the road holds the event even when there
        // is none. Name "level", field "id" and value 3 are kept as "level id=3".
        Track(name + " " + field + "=" + std::to_string(v));
        if (auto* ads = AdSdkManager::Instance()) ads->ReportEvent(name, field, v);
    };
    StartupHooks::adReportEventFloat = [](const std::string& name, const std::string& field, float v) {
        // std::to_string writes six decimals, so 1.5 is tracked as 1.500000, while the ad manager
        // gets the float itself.
        Track(name + " " + field + "=" + std::to_string(v));
        if (auto* ads = AdSdkManager::Instance()) ads->ReportEvent(name, field, v);
    };
    StartupHooks::adReportUserInfo = [] {
        if (auto* ads = AdSdkManager::Instance()) ads->ReportUserInfo();
    };

    // Without this, a second boot on the same engine would leave two listeners, and each loaded
    // scene would be listed twice.
    if (sceneLoadedId) engine::SceneManager::RemoveSceneLoaded(sceneLoadedId);
    sceneLoadedId = engine::SceneManager::AddSceneLoaded([](engine::Scene* scene, engine::SceneLoad) {
        // A null scene is listed as "?", so the list still has one entry for each load reported.
        road.scenesLoaded.push_back(scene ? scene->GetName() : std::string("?"));
    });
    // Static, so a later boot hands RemoveListener the same action object that was added before;
    // removing it first keeps an opened window from being recorded twice.
    static const EventAction windowOpen = &OnWindowOpen;
    EventDispatcher::Singleton().RemoveListener(EventID::WindowOpen, windowOpen);
    EventDispatcher::Singleton().AddListener(EventID::WindowOpen, windowOpen);
}
