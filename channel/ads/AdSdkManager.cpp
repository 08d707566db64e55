/*
 * Sits between the game and the channel SDK: each request looks up the SDK, does nothing or fails
 * when there is none, and otherwise forwards with tracking added. The archive, item URLs, touch
 * count and play time come from hooks installed from outside, each of which may be absent. Hooks,
 * icon URLs and registered buttons are static and shared, while the scene, game mode and
 * first-touch flag belong to the kept component. Wake settles which component that is, and Update
 * then refreshes the buttons on every frame.
 */
#include "channel/ads/AdSdkManager.h"

#include "foundation/save/WallClock.h"

#include <chrono>

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "foundation/design_tables/RewardItemSet.h"
#include "foundation/save/Archive.h"

namespace {

using engine::TextFormat;

void Note(const std::string& text) {
    engine::Log::Debug(text);
}

struct Hooks {
    std::shared_ptr<IAdArchive> archive;
    AdSdkManager::ItemUrlLookup itemUrl;
    std::function<int()> touchCount;
};

// A function-local static is built on first use, so a setter or the reset hook can reach it
// whatever the order of static initialisation.
Hooks& H() {
    static Hooks hooks;
    return hooks;
}

// Looked up again at each use, also inside callbacks, rather than stored. The result may be null,
// so callers test it.
TolvoSdk* Sdk() {
    return TolvoSdk::Instance();
}

}  // namespace

// Initialising this constant registers the reset. The reset drops the hooks along with the static
// state, so the setters have to be called again before ads are counted or icons are found.
const bool AdSdkManager::resetRegistered = engine::ProcessState::OnReset([] {
    H() = Hooks();
    loadingResUrl.clear();
    adResUrl.clear();
    listenerUIObjs.clear();
    passUseTimeSource = nullptr;
    instance.Reset();
});

AdSdkManager* AdSdkManager::Instance() {
    return instance.Get();
}

void AdSdkManager::SetArchive(std::shared_ptr<IAdArchive> archive) {
    H().archive = std::move(archive);
}

void AdSdkManager::SetItemUrlLookup(ItemUrlLookup lookup) {
    H().itemUrl = std::move(lookup);
}

void AdSdkManager::SetTouchCountSource(std::function<int()> source) {
    H().touchCount = std::move(source);
}

// May return null, and logs an error each time it does. Callers then skip the counters or use
// zero.
IAdArchive* AdSdkManager::Archive() {
    IAdArchive* archive = H().archive.get();
    if (!archive) engine::Log::Error("[AdSdkManager] 存档未接入，广告计数与用户属性不可用");
    return archive;
}

std::string AdSdkManager::SceneNameText(SceneName scene) {
    static constexpr const char* kNames[] = {
        "main",          "car",      "depot",    "fragment",     "shop",       "sign",
        "watchAdreward", "firstPay", "freeGift", "newUserEvent", "newUserPay", "oneLife",
        "explore",       "boss",     "rankGift", "game",         "lottery",    "none"};
    // The table follows the order of SceneName, so a new member needs its text at the same
    // position: car is 1 and gives "car". A value past the end comes back as its number, for
    // example "18".
    const auto i = static_cast<std::size_t>(scene);
    return i < std::size(kNames) ? kNames[i] : std::to_string(i);
}

std::string AdSdkManager::GameModeText(GameMode mode) {
    switch (mode) {
        case GameMode::normal:
            return "normal";
        case GameMode::boss:
            return "boss";
        case GameMode::onelife:
            return "onelife";
    }
    return std::to_string(static_cast<int>(mode));
}

// The first component to wake wins. A later one returns before touching the shared handle, so the
// kept manager stays in place, and a repeated wake of the kept one passes the test.
void AdSdkManager::Wake() {
    if (AdSdkManager* current = instance.Get(); current && current != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance = this;
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());
}

void AdSdkManager::Update() {
    // From the end, so that removing an entry does not skip the next one.
    for (std::size_t i = listenerUIObjs.size(); i-- > 0;) {
        // This reference points into the vector and is invalid after the erase, which is why that
        // branch continues at once.
        const std::shared_ptr<IAdButton>& button = listenerUIObjs[i];
        if (!button || button->IsGone()) {
            listenerUIObjs.erase(listenerUIObjs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Repeated each frame because the page can be selected only once the loader shows its
        // component; a button whose icon was not there at registration gets its page on a later
        // frame.
        SyncAdState(*button, true);
    }
    // The flag is tested first, so the touch source is no longer polled once the event has gone
    // out.
    if (!firstTouch && H().touchCount && H().touchCount() > 0) {
        ReportEvent("player_first_touch", "act", std::int32_t{1});
        firstTouch = true;
    }
}

void AdSdkManager::SetCurrentScene(SceneName scene) {
    // Setting the same scene again sends nothing. The start value is none, so a first call with
    // none is silent too. previousScene is not updated here; callers set it themselves.
    if (scene == currentScene) return;
    currentScene = scene;
    ReportEvent("panel", "scene", SceneNameText(scene));
}

void AdSdkManager::InitSDK() {
    Note("广告 初始化SDK");
    if (engine::Application::NetworkNow() != engine::Network::None) {
        if (TolvoSdk* sdk = Sdk()) {
            sdk->InitSdk(
                [] {
                    Note("初始化成功");
                    // Login is started from the success callback, so it never precedes a finished
                    // initialisation.
                    if (TolvoSdk* s = Sdk()) s->Login([] { Note("登录成功"); }, nullptr);
                },
                nullptr);
        }
    }
    firstLoad = true;
}

// Registers a button for the refresh in Update. Null is ignored, and a live entry with the same
// key keeps its place, so wrapping one button twice does not list it twice.
void AdSdkManager::AddHandle(std::shared_ptr<IAdButton> button) {
    if (!button) return;
    // An empty loading URL marks both addresses as not yet fetched. The lookup therefore waits for
    // the first button and is tried again on later calls while it yields nothing.
    if (loadingResUrl.empty()) {
        if (H().itemUrl) {
            adResUrl = H().itemUrl("Main", "video_oversea");
            loadingResUrl = H().itemUrl("Main", "AdLoading");
        } else {
            engine::Log::Error("[AdSdkManager] 界面资源地址查询未接入，广告图标无法设置");
        }
    }
    for (const auto& registered : listenerUIObjs)
        if (registered && !registered->IsGone() && registered->Key() == button->Key()) return;
    // Synced before the push, because the move leaves the pointer empty and the icon should not
    // wait for the next Update.
    SyncAdState(*button, true);
    listenerUIObjs.push_back(std::move(button));
}

void AdSdkManager::SyncAdState(IAdButton& button, bool canUse) {
    // The URL goes first since the page belongs to the component the loader shows. Without the
    // named loader there is nothing to select.
    if (!button.SetLoaderUrl(kLoaderName, canUse ? adResUrl : loadingResUrl)) return;
    button.SelectLoadedPage(kLoaderName, kIconController, kIconPage);
}

bool AdSdkManager::HasVideo() {
    TolvoSdk* sdk = Sdk();
    return sdk && sdk->GetVideoFlag();
}

// Checks readiness, reports, then shows. sceneName goes only to the SDK; the tracked reason is the
// current analytics scene.
void AdSdkManager::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
    TolvoSdk* sdk = Sdk();
    if (!sdk || !sdk->GetVideoFlag()) {
        Note("视频尚未准备");
        SdkInvoke(fail);
        return;
    }
    // Sent before the counters rise, so this video is not yet included: with 4 ads saved it
    // reports 4, and 5 appears only in a later report.
    ReportUserInfo();
    ReportEvent("key_rewardad_req", "reason", SceneNameText(currentScene));
    sdk->ShowVideo(
        sceneName,
        [success = std::move(success)] {
            Note("视频播放成功");
            // The counters rise before the action, so the action reads the new totals. Archive is
            // static and the lambda holds no this, so the callback does not depend on the
            // component still existing. Without an archive the action still runs.
            if (IAdArchive* archive = Archive()) {
                archive->AddDayAdCount();
                archive->AddTotalAdCount();
                archive->AddTotalRewardAndInterstitialAdCount();
            }
            SdkInvoke(success);
        },
        [fail = std::move(fail)] {
            Note("视频播放失败");
            SdkInvoke(fail);
        });
}

void AdSdkManager::ShowInter() {
    TolvoSdk* sdk = Sdk();
    if (!sdk || !sdk->GetIntersFlag()) {
        Note("不存在插屏");
        return;
    }
    Note("广告 展示插屏");
    ReportEvent("key_interad_req", "reason", SceneNameText(currentScene));
    // No action is passed, so this path raises no counter itself; CountInterstitial is a separate
    // call.
    sdk->ShowInters("unknown", nullptr);
}

void AdSdkManager::ShowBanner(bool isShow) {
    TolvoSdk* sdk = Sdk();
    Note(isShow ? "广告 展示横幅" : "广告 隐藏横幅");
    if (!sdk) return;
    if (isShow)
        sdk->ShowBanner(BannerType::Bottom);
    else
        sdk->HideBanner();
}

// The id ties the two calls together: hiding uses it alone, and the position and pivot matter only
// when showing.
void AdSdkManager::ShowNativeIcon(bool isShow, float x, float y, const std::string& id, PivotType pivotType) {
    TolvoSdk* sdk = Sdk();
    Note(isShow ? "广告 展示单格子" : "广告 隐藏单格子");
    if (!sdk) return;
    if (isShow)
        sdk->ShowCustomAdPos(id, pivotType, x, y);
    else
        sdk->HideCustomAdPos(id);
}

// The image id is ignored; only the title and image URL are forwarded.
void AdSdkManager::ShareApp(const std::string& title, const std::string&, const std::string& imgUrl) {
    if (TolvoSdk* sdk = Sdk()) sdk->ShareApp(title, imgUrl, SdkAction{});
}

void AdSdkManager::ShowGameClubButton() {
    Note("显示游戏圈按钮");
    // The button is created once and then shown again. While creation has yielded nothing, the
    // next call tries again.
    if (gameClubBtn) {
        gameClubBtn->Show();
        return;
    }
    TolvoSdk* sdk = Sdk();
    if (!sdk) return;
    const std::string host = AppConfig::NET().REMOTE_CONFIG_HOST;
    // With no host configured the image address is left empty, since the path alone would not be a
    // usable URL.
    gameClubBtn = sdk->CreateWXGameClubButton(21, 175, 50, 50,
                                              host.empty() ? std::string() : host + kGameClubImagePath);
}

void AdSdkManager::HideGameClubButton() {
    Note("隐藏游戏圈按钮");
    if (gameClubBtn) gameClubBtn->Hide();
}

void AdSdkManager::ReportEvent(const std::string& eventName, const std::string& field,
                               const std::string& value) {
    Note("事件上报 eventName: " + eventName + " field: " + field + " value: " + value);
    // Empty text is sent as a default KVValue instead of an empty string. A null C string arrives
    // here as empty text and takes the same route.
    if (TolvoSdk* sdk = Sdk())
        sdk->Track(eventName, field, value.empty() ? KVValue{} : KVValue(value), EventLevel::Level_0);
}

void AdSdkManager::ReportEvent(const std::string& eventName, const std::string& field, std::int32_t value) {
    Note(TextFormat::Format("事件上报 eventName: {0} field: {1} value: {2}", eventName, field, value));
    if (TolvoSdk* sdk = Sdk()) sdk->Track(eventName, field, KVValue(value), EventLevel::Level_0);
}

void AdSdkManager::ReportEvent(const std::string& eventName, const std::string& field, float value) {
    Note(TextFormat::Format("事件上报 eventName: {0} field: {1} value: {2}", eventName, field, value));
    if (TolvoSdk* sdk = Sdk()) sdk->Track(eventName, field, KVValue(value), EventLevel::Level_0);
}

void AdSdkManager::ReportEvent(const std::string& eventName, const KVItems& items) {
    Note("事件上报 eventName: " + eventName + " items: " + items.ToJson());
    if (TolvoSdk* sdk = Sdk()) sdk->Track(eventName, items, EventLevel::Level_0);
}

bool AdSdkManager::TrackResourceChange(const std::string& reason, int num, int resType, int changeType) {
    // Filters by item id, so callers can pass whole reward lists. For example, num 50, type 2 and
    // change 1 send 50, "coin" and "add"; the direction is in the text, and num goes out as given.
    if (resType != 1 && resType != 2) return false;
    KVItems items;
    items.Add("resources_change_num", std::int32_t{num});
    items.Add("reason", reason);
    items.Add("resources_type", std::string(resType == 1 ? "diamond" : "coin"));
    items.Add("resources_change_type", std::string(changeType == 1 ? "add" : "sub"));
    ReportEvent("resources_change", items);
    return true;
}

void AdSdkManager::ReportResConsume(const std::string& reason, int num, int resType, int changeType) {
    if (TrackResourceChange(reason, num, resType, changeType)) ReportUserInfo();
}

// Sends one event per diamond or coin row, then a single user report for the whole list. Null rows
// are skipped.
void AdSdkManager::ReportResConsume(const std::string& reason, std::span<const RewardItemItem* const> rows,
                                    int changeType, int multiplier) {
    bool sent = false;
    for (const RewardItemItem* row : rows) {
        if (!row) continue;
        // Only the first count of a row is used: counts 30 and 50 with multiplier 2 report 60. An
        // empty list counts as 0 and is still sent.
        const int first = row->count().empty() ? 0 : row->count().front();
        // The call must stay left of the ||. With sent first, short-circuiting would skip every
        // row after the first one tracked.
        sent = TrackResourceChange(reason, multiplier * first, row->itemId(), changeType) || sent;
    }
    if (sent) ReportUserInfo();
}

void AdSdkManager::ReportResConsume(const std::string& reason, const RewardItemItem& row, int changeType,
                                    int multiplier) {
    // The span does not own its rows; this array lives until the call returns, which is long
    // enough.
    const RewardItemItem* rows[] = {&row};
    ReportResConsume(reason, std::span<const RewardItemItem* const>(rows), changeType, multiplier);
}

void AdSdkManager::ReportUserInfo() {
    IAdArchive* archive = Archive();
    const int levels = archive ? archive->TotalPassLevelCount() : 0;
    const int coins = archive ? archive->GetCoin() : 0;
    const int diamonds = archive ? archive->GetDiamond() : 0;
    const int ads = archive ? archive->GetTotalAdCount() : 0;
    const int days = archive ? archive->GetLoginDay() : 0;
    Note(TextFormat::Format("用户属性上报 关卡数: {0} 当前金币数: {1} 当前钻石数: {2}", levels, coins,
                            diamonds) +
         TextFormat::Format("总共视频广告次数: {0} 当前登入天数: {1}", ads, days));
    // The zeros above are only for the log. Stopping here keeps them from replacing the player's
    // stored properties.
    if (!archive) return;
    KVItems items;
    items.Add("max_level_id", std::int32_t{levels});
    items.Add("cur_player_coin", std::int32_t{coins});
    items.Add("cur_player_diamond", std::int32_t{diamonds});
    items.Add("total_reward_time", std::int32_t{ads});
    items.Add("cur_player_days", std::int32_t{days});
    if (TolvoSdk* sdk = Sdk()) sdk->SetUserProperty(items);
}

// The key argument is ignored: saving and loading both use the fixed CloudArchieve key, so they
// must change together.
void AdSdkManager::UpdateCloudArchiveCache(const std::string&, std::int64_t version,
                                           const std::string& content) {
    if (TolvoSdk* sdk = Sdk()) sdk->CloudArchive_SetData(CloudArchieve, version, content);
}

void AdSdkManager::LoadCloudArchive(const std::string&, SdkActionOf<const CloudArchiveGetDateResult&> success,
                                    SdkActionOf<const std::string&> fail) {
    // Without an SDK neither action is called.
    if (TolvoSdk* sdk = Sdk()) sdk->CloudArchive_GetData(CloudArchieve, std::move(success), std::move(fail));
}

void AdSdkManager::UploadCloudArchive() {
    if (TolvoSdk* sdk = Sdk()) sdk->CloudArchive_UploadSync();
}

void AdSdkManager::CountInterstitial() {
    if (IAdArchive* archive = Archive()) archive->AddTotalRewardAndInterstitialAdCount();
}

std::int64_t AdSdkManager::GetTimeStamp() {
    // The save archive's clock, so tests that set the time see it here too.
    return WallClock::UnixSeconds();
}

void AdSdkManager::SetPassUseTimeSource(std::function<float()> source) {
    passUseTimeSource = std::move(source);
}

// Picks the counter for the current mode. The leading :: is needed because the member function
// Archive hides the save class of that name here.
int AdSdkManager::LevelCount() const {
    switch (_currentGameMode) {
        case GameMode::boss:
            return ::Archive::GetBossLevel();
        case GameMode::onelife:
            return ::Archive::GetOneLifePassCmpLevelCount();
        case GameMode::normal:
            break;
    }
    IAdArchive* archive = Archive();
    return archive ? archive->TotalPassLevelCount() : 0;
}

void AdSdkManager::ReportLevelStart() {
    KVItems items;
    // The count covers passed levels, so the one being played is the next: with 7 passed this
    // sends 8.
    items.Add("id", std::int32_t{LevelCount() + 1});
    items.Add("mode", GameModeText(_currentGameMode));
    ReportEvent("level_start", items);
}

void AdSdkManager::ReportLevelEnd(bool isWin) {
    KVItems items;
    items.Add("is_exception", std::int32_t{0});
    items.Add("iswin", std::int32_t{isWin ? 1 : 0});
    // Reads 0 when no play-time source is installed.
    items.Add("duration", passUseTimeSource ? passUseTimeSource() : 0.0f);
    // Gives the same id as the start event, provided a win is already saved when this runs.
    // Starting from 7 passed, the level is 8: after a win the count is 8 and nothing is added,
    // after a loss it is still 7 and 1 is added.
    items.Add("id", std::int32_t{LevelCount() + (isWin ? 0 : 1)});
    items.Add("mode", GameModeText(_currentGameMode));
    ReportEvent("level_end", items);
}
