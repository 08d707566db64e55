#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "channel/ads/AdArchive.h"
#include "channel/ads/AdButton.h"
#include "channel/sdk/KVItems.h"
#include "channel/sdk/SdkRecords.h"
#include "channel/sdk/WXGameClubBtn.h"
#include "engine/core/Behaviour.h"

class RewardItemItem;

// A granted reward as the save hands it: an item id and a count.
template <class R>
concept AdRewardLike = requires(const R& r) {
    { r.itemId } -> std::convertible_to<int>;
    { r.count } -> std::convertible_to<int>;
};

// The game's one entry to ads, tracking, sharing, the game-club button and cloud save. It turns each
// request into facade calls and adds the game's bookkeeping: the analytics scene and game mode, the
// ad counters in the save, the video-ad icons on buttons and the first-touch event. One kept
// component for the whole run; later copies destroy themselves.
class AdSdkManager final : public engine::Behaviour {
public:
    // The analytics scene; its member name is what is tracked.
    enum class SceneName {
        main = 0,
        car,
        depot,
        fragment,
        shop,
        sign,
        watchAdreward,
        firstPay,
        freeGift,
        newUserEvent,
        newUserPay,
        oneLife,
        explore,
        boss,
        rankGift,
        game,
        lottery,
        none,
    };
    enum class GameMode { normal = 0, boss = 1, onelife = 2 };
    struct EventData {
        float time = 0;
    };

    static constexpr const char* CloudArchieve = "ZIRIRURE_ZUROVODUVEZUZ";
    static constexpr const char* LocalArchieveVersion = "LocalArchieveVersion";
    static constexpr const char* kLoaderName = "adLoader";
    static constexpr const char* kIconController = "iconCtr";
    static constexpr const char* kIconPage = "oversea";
    static constexpr const char* kGameClubImagePath = "/Games/vmo/wxcdn/Imgs/GameClub.png";

    using ItemUrlLookup = std::function<std::string(const std::string& package, const std::string& item)>;

    // The kept manager; none before one is placed.
    static AdSdkManager* Instance();

    // Where the save archive, the window manager's item URLs and the touch count come from.
    static void SetArchive(std::shared_ptr<IAdArchive> archive);
    static void SetItemUrlLookup(ItemUrlLookup lookup);
    static void SetTouchCountSource(std::function<int()> source);

    static std::string SceneNameText(SceneName scene);
    static std::string GameModeText(GameMode mode);

    // The URLs of the ad icon and of its loading picture in package "Main".
    static inline std::string loadingResUrl;
    static inline std::string adResUrl;
    // The registered video-ad buttons.
    static inline std::vector<std::shared_ptr<IAdButton>> listenerUIObjs;

    std::shared_ptr<IWXGameClubBtn> gameClubBtn;
    bool clickMoreGame = false;
    bool firstLoad = true;
    bool firstTouch = false;

    GameMode CurrentGameMode() const { return _currentGameMode; }
    void SetCurrentGameMode(GameMode mode) { _currentGameMode = mode; }
    SceneName CurrentScene() const { return currentScene; }
    // Tracks "panel" when the scene changes.
    void SetCurrentScene(SceneName scene);
    SceneName PreivousScene() const { return previousScene; }
    void SetPreivousScene(SceneName scene) { previousScene = scene; }

    // Start-up: initialise the channel and log in, when the internet is reachable.
    void InitSDK();
    static void AddHandle(std::shared_ptr<IAdButton> button);
    static void SyncAdState(IAdButton& button, bool canUse);

    bool HasVideo();
    // Exactly one of the actions runs: success after a completed video (the counters already raised),
    // fail when no video is ready or the video failed.
    void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail = nullptr);
    void ShowInter();
    void ShowBanner(bool isShow);
    void ShowNativeIcon(bool isShow, float x, float y, const std::string& id, PivotType pivotType);
    void ShowBlock(bool) {}
    void ShareImage(const std::string&) {}
    void ShowOpenData(const std::any&) {}
    void ShareApp(const std::string& title, const std::string& imgId, const std::string& imgUrl);
    void ShowGameClubButton();
    void HideGameClubButton();

    void ReportEvent(const std::string& eventName, const std::string& field, const std::string& value);
    void ReportEvent(const std::string& eventName, const std::string& field, std::int32_t value);
    void ReportEvent(const std::string& eventName, const std::string& field, float value);
    void ReportEvent(const std::string& eventName, const KVItems& items);
    void ReportEvent(const std::string& eventName, const std::string& field, const char* value) {
        ReportEvent(eventName, field, std::string(value ? value : ""));
    }

    // One change of diamonds (1) or coins (2); changeType 1 adds, anything else subtracts.
    void ReportResConsume(const std::string& reason, int num, int resType, int changeType);
    void ReportResConsume(const std::string& reason, std::span<const RewardItemItem* const> rows,
                          int changeType, int multiplier);
    void ReportResConsume(const std::string& reason, const RewardItemItem& row, int changeType,
                          int multiplier);
    template <AdRewardLike R>
    void ReportResConsume(const std::string& reason, const std::vector<R>& rewards, int changeType,
                          int multiplier) {
        bool sent = false;
        for (const R& r : rewards)
            sent = TrackResourceChange(reason, multiplier * static_cast<int>(r.count),
                                       static_cast<int>(r.itemId), changeType) ||
                   sent;
        if (sent) ReportUserInfo();
    }
    void ReportUserInfo();
    // "level_start" / "level_end" of the level being played, numbered by the mode's saved level count.
    void ReportLevelStart();
    void ReportLevelEnd(bool isWin);
    // Where "level_end" reads the running level's play time (the level runtime sits above us).
    static void SetPassUseTimeSource(std::function<float()> source);

    void UpdateCloudArchiveCache(const std::string& key, std::int64_t version, const std::string& content);
    void LoadCloudArchive(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                          SdkActionOf<const std::string&> fail);
    void UploadCloudArchive();
    // Whole UTC seconds since 1970.
    static std::int64_t GetTimeStamp();
    // Counts a shown interstitial in the save's rewarded-and-interstitial count.
    static void CountInterstitial();

protected:
    void Wake() override;
    void Update() override;

private:
    // One "resources_change" event; false (nothing sent) for items other than diamonds and coins.
    bool TrackResourceChange(const std::string& reason, int num, int resType, int changeType);
    static IAdArchive* Archive();
    // The saved level count of the current mode.
    int LevelCount() const;
    static inline std::function<float()> passUseTimeSource;

    static inline engine::Handle<AdSdkManager> instance;
    static const bool resetRegistered;

    GameMode _currentGameMode = GameMode::normal;
    SceneName currentScene = SceneName::none;
    SceneName previousScene = SceneName::main;
};
