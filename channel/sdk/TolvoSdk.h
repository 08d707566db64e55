/*
 * Gives game code a single object to call for login, ads, payment, tracking, sharing, recording
 * and cloud saves, whichever channel the build targets. The static part holds process-wide state:
 * the switches, the events and the handle to the one instance. The instance part owns the channel
 * object and keeps a listener, handles to the cloud-save and HTTP helpers, and the actions of ad
 * requests. Answers come back as return values, through the actions passed with a request, or
 * through the static events.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "channel/sdk/BaseSdk.h"
#include "channel/sdk/SdkEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/net/HttpTypes.h"
#include "engine/routine/Routine.h"
#include "engine/text/TextFormat.h"

// Named only, because this header uses both types just through pointers and handles; files that
// include the facade do not pull in their definitions.
class LocalHostCloudArchiveServer;
class XHttpClient;

// The game's one road to its distribution channel: a persistent scene component, made once per
// process on first use, that owns the one channel object chosen from the build settings and
// forwards to it, answering a fixed default when there is none.
class TolvoSdk final : public engine::Behaviour {
public:
    // One row of the channel binding table.
    struct SDKBindingItem {
        // Kept as text, so a row can name a channel class without this header including it.
        std::string ClassFullName;
        // A row that leaves this out counts as a channel without cloud archive support.
        bool IsSupportCloudArchive = false;
        std::string Abbreviation;
    };

    static constexpr const char* PAY_RESULT_CLASS_NAME = "Tolvo.TolvoSdkPayResult";
    static constexpr const char* GIFT_RESULT_CLASS_NAME = "Tolvo.TolvoSdkGiftResult";

    // Debug logging of the whole channel layer; once on it stays on.
    static inline bool LOG_MODE = false;
    // User-property reports pass (true) or are dropped.
    static inline bool UserPropertyIsEnable = true;

    // Being static, these events exist whether or not a facade has been made, so code can
    // subscribe before the first Instance() call.
    static inline SdkEvent<> OnVideoRewardSuccessEvent;
    static inline SdkEvent<bool> OnIOSPauseGameEvent;
    static inline SdkEvent<> OnRecordCompleteEvent;
    static inline SdkEvent<> OnCloudArchiveSyncBeginEvent;
    static inline SdkEvent<> OnCloudArchiveSyncEndEvent;

    // The binding table, by build channel.
    static const std::map<AppChannel, SDKBindingItem>& _SdkBindings();

    // The facade, made on first use (none, with an error line, while no engine runs).
    static TolvoSdk* Instance();
    // Lets a caller find out whether a facade exists before calling Instance(), which would make
    // one. TolvoTestSdk asks this before it hangs a delayed video answer on the facade's object.
    static bool HasInstance();
    // Forgets the instance without destroying its object.
    static void SetInstanceNull();

    static AppChannel Channel();
    // Fixed at false, so a branch that depends on it does not run.
    static bool IsDevelopment() { return false; }
    // This and the two editor methods below have empty bodies: calling them has no effect and
    // needs no facade.
    static void Build() {}
    static void InitializePayResultCallBackInEditor() {}
    static void InitializeGiftResultCallBackInEditor() {}
    // "[TOLVO_KILN] " + text to the log while LOG_MODE is on.
    static void Log(const std::string& text);
    // The same for a composite format; the text is only made while LOG_MODE is on.
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        // The switch is tested before the text is made, so a quiet build pays no formatting cost.
        // The arguments are still evaluated by the caller, so an expensive call inside the
        // argument list runs either way. Example: LogFormat("id {0}", 5) passes "id 5" to Log.
        if (LOG_MODE) Log(engine::TextFormat::Format(format, args...));
    }
    static std::string GetVersionCode();
    static std::int64_t TimeStampNow();
    static std::string GetUrl(const std::string& url);
    static bool UseLocalHostCloudArchiveServer();
    static void InvokeOnCloudArchiveSyncBegin();
    static void InvokeOnCloudArchiveSyncEnd();
    // Bridges the two forms the tracking methods accept: a KVObjectArray by pointer and KVItems by
    // reference.
    static KVItems ObjectsToKvItems(const KVObjectArray* keyValues);
    // The input is const and the result is a vector of its own, so changing the result leaves the
    // caller's list as it was.
    static std::vector<RankResponseInfo> ConvertToRankData(
        const std::vector<RankResponseInfo>& responseInfos);

    // The channel; none only when building it failed.
    BaseSdk* Sdk() const { return _sdk.get(); }
    // Returns a reference to the facade's own member. Copy the shared_ptr to keep the listener
    // beyond the facade's life; the bare reference ends with the facade.
    const std::shared_ptr<BaskSdkListener>& SdkListener() const { return _sdkListener; }
    // The member behind this is a handle, not an owning pointer like _sdk, so ask again each time
    // rather than storing the raw pointer.
    LocalHostCloudArchiveServer* LocalServer() const;

    // Runs the action once after `seconds` of game time.
    void WaitTo(float seconds, SdkAction action);

    // Reports that reach the facade from the channel's native side.
    void OnRewardVideoCallBack(bool success);
    void InvokeVideoSuccess();
    void InvokeVideoFail();
    void OnExtraCallBack(int code, const std::string& data);
    void InvokeIOSPauseEvent(bool paused);

    // Login.
    void InitSdk(SdkAction success, SdkAction fail);
    // The success action gets two strings; the test channel passes the user id first and the token
    // second. Both have the same type, so a handler that swaps them still compiles.
    void LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction fail);
    // Unlike LoginGoogle, success carries no data here.
    void Login(SdkAction success, SdkAction fail);

    // Ads.
    void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail);
    bool GetVideoFlag();
    bool HasVideo();
    bool IsClickTriggerVideo();
    bool GetIntersFlag();
    bool HasInters();
    void ShowInters(const std::string& sceneName, SdkAction onClose);
    // Adds an onShow action to what ShowInters takes; _interOnShow and _intersClose are the
    // matching slots.
    void ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose);
    void ShowBanner(BannerType bannerType);
    void HideBanner();
    bool GetNativeFlag();
    void ShowNativeAd(const std::string& scene);
    void HideNative();
    bool GetBigNativeFlag();
    bool HasBigNative();
    void ShowBigNative();
    void ShowBigNative(const std::string& scene);
    void HideBigNative();
    void ShowFloatIconAd(float posX, float posY);
    void HideFloatIcon();
    void ShowCustomAd(int type, float x, float y);
    // Takes the same kind of number as ShowCustomAd, so the caller has to remember the type it
    // showed in order to hide it.
    void HideCustomAd(int type);
    // Four floats in a row, the pivot first and the position after it; the compiler cannot catch a
    // swapped pair. The overload below takes a PivotType in place of the first two.
    void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
    // The pivot by anchor; an unknown anchor writes "未处理的类型:{0}" as an error and shows nothing.
    void ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y);
    // Identifies the ad by scene id alone; pivot and position are not needed to hide it.
    void HideCustomAdPos(const std::string& sceneId);
    bool GetTemplateAdFlag();
    void ShowTemplateAd(const std::string& scene);
    void HideTemplateAd();
    bool GetNativeIconFlag();
    void ShowNativeIcon(const std::string& scene, float spx, float spy);
    void HideNativeIcon();
    bool GetNativeIcon2Flag();
    void ShowNativeIcon2(const std::string& scene, float spx, float spy);
    void HideNativeIcon2();
    bool GetBlockFlag();
    void ShowBlock(const std::string& scene);
    void HideBlock();
    bool GetNavigateBoxBannerFlag();
    void ShowNavigateBoxBanner(const std::string& scene);
    void HideNavigateBoxBanner();
    bool GetPatchAdFlag();
    void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                     float widthNormalize, float heightNormalize);
    void HidePatchAd();
    void SetADLoadingState(bool isOn);
    void PhoneVibrate(const std::string& type);
    // Has separate endings for success and failure, while ShowInters reports only the closing.
    // Grant a reward from success only.
    void ShowRewardInters(const std::string& sceneName, SdkAction success, SdkAction fail);
    bool GetRewardIntersFlag();
    bool HasRewardInters();

    // App.
    bool HasExit();
    void Exit();
    bool IsSupportExitRetention();
    void PopUpExitRetention();
    bool HasGameCounsel();
    void OpenReview();
    void OpenNativeReview();
    void OpenStore(const std::string& pkm);
    ChannelName GetChannelName();

    // Device.
    std::string GetNetWorkCountryIso();
    DeviceType GetDeviceType();
    NetworkType GetNetworkType();
    // Without a channel this is a fixed default, as with the other device questions, so do not
    // take a returned value as proof that it is unique to the player.
    std::string GetSDKUserID();
    std::string GetSdkUID();
    std::string GetDeviceUniqueID();
    SdkVector2 GetMiniGameScreenSize();
    DeviceInfo GetDeviceInfo();
    SdkRect GetSafeArea();
    void OpenWifiSettings();
    void OpenPhoneSettings();

    // Screen recording.
    bool CanRecord();
    bool StartRecord();
    bool StopRecord();
    float GetRecordDuration();
    bool CanShareRecord();
    // Three endings, of which only fail carries a text. The test channel runs success at once and
    // ignores the other two.
    void ShareRecord(SdkAction success, SdkActionOf<const std::string&> fail, SdkAction cancel,
                     const std::string& title, const std::vector<std::string>& topics);
    void ClearRecord();

    // Services.
    bool HasCustomerService();
    void OpenCustomerService(SdkAction success, SdkAction fail);
    bool IsSupportShortcut();
    void CreateShortcut(SdkAction success, SdkAction fail);
    bool IsSupportCommonUse();
    void AddCommonUse(SdkAction success, SdkAction fail);

    // Payment.
    void Pay(int price, const std::string& productId, const std::string& productName,
             const std::string& productDesc);
    void RequestProductInfo(RequestProductInfoResult complete);
    void RestoreCompletedPayInfo(SdkAction success, SdkActionOf<const std::string&> fail);
    void Gift(const std::string& giftCode);
    bool CanGift();

    // Tracking.
    void DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                  EventLevel level = EventLevel::Level_0);
    // The overloads are chosen by the type of value: 3 picks int and 3.0f picks float. A plain
    // double such as 3.0 converts equally well to both, so the call is ambiguous and does not
    // compile; add the f or cast.
    void DotEvent(const std::string& eventName, const std::string& field, int value,
                  EventLevel level = EventLevel::Level_0);
    void DotEvent(const std::string& eventName, const std::string& field, float value,
                  EventLevel level = EventLevel::Level_0);
    // A missing value is sent as the integer 1.
    void Track(const std::string& eventName, const std::string& field, const KVValue& value,
               EventLevel level = EventLevel::Level_0);
    // Sends several fields under one event name, where the overload above sends a single field.
    void Track(const std::string& eventName, const KVItems& items, EventLevel level = EventLevel::Level_0);
    void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
    // The level comes before the values here, the other way round from DoEventMultiple with
    // KVItems.
    void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                  const KVObjectArray* keyValues);
    // Has no level parameter; use DoEventMultipleWithLevel when the level matters.
    void DoEventMultiple(const std::string& eventName, const KVObjectArray* keyValues);
    // While UserPropertyIsEnable is false the report is dropped, and the void return gives the
    // caller no sign of it.
    void SetUserProperty(const KVObjectArray* keyValues);
    void SetUserProperty(const KVItems& items);
    void TrackUserProperty(const std::string& property, const KVValue& value);
    void TrackUserProperty(const KVItems& items);
    void TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level);
    void UmaTrackEvent(const std::string& eventId);
    // The values come by reference here, so a list has to exist; use the overload above for an
    // event without values.
    void UmaTrackEvent(const std::string& eventId, const KVObjectArray& keyValues);

    // Sharing and the game club.
    void Share(SdkAction success, SdkActionOf<int, const std::string&> fail);
    // The fail action takes a number and a text, unlike the text-only fail actions of the
    // game-club calls below, so handlers cannot be shared between them.
    void Share(const engine::Json* dictionary, SdkAction success, SdkActionOf<int, const std::string&> fail);
    void ShareApp(const std::string& title, const std::string& imageUrl, SdkAction success);
    // The single action carries no data, so it cannot say by itself how the sharing ended.
    void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                  SdkAction result);
    void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
    void ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                           const std::string& imageUrlId, const std::string& query, SdkAction success);
    // Five strings in a row, so a mistake in their order still compiles; taskId and ext come after
    // the three that describe the shared card.
    void ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                          const std::string& imageUrlId, const std::string& taskId, const std::string& ext,
                          SdkAction success);
    // Never none.
    std::shared_ptr<IWXGameClubBtn> CreateWXGameClubButton(int left, int top, int width, int height,
                                                           const std::string& imageUrl);
    // The list arrives as a pointer, while GetShareTaskDetail hands over a reference, so a handler
    // has to test it for null before reading.
    void GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>& dataTypeList,
                           SdkActionOf<const std::vector<GameClubDataByType>*> success,
                           SdkActionOf<const std::string&> fail);
    // This and the two requests below hand back one number instead of the list that
    // GetWxGameClubData gives.
    void GetWxGameClubDataJoinTime(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail);
    void GetWxGameClubDataPostLikeNumber(SdkActionOf<std::int64_t> success,
                                         SdkActionOf<const std::string&> fail);
    void GetWxGameClubDataPostPublishNumber(SdkActionOf<std::int64_t> success,
                                            SdkActionOf<const std::string&> fail);
    void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                         SdkAction success, SdkActionOf<const std::string&> fail);
    void GetShareTaskDetail(const std::string& taskId,
                            SdkActionOf<const std::vector<ShareTaskDetailInfo>&> success,
                            SdkActionOf<const std::string&> fail);

    // Remote content, mini-game extras, ranks.
    void PlayMiniGameBgm(const std::string& url);
    void StopMiniGameBgm();
    bool HasMoreGame();
    void OpenMoreGame();
    void MPush_ReqItems(const std::string& planId, int count, SdkActionOf<const MPushReqItemsData&> success,
                        SdkActionOf<const std::string&> fail);
    void MPush_ClickItem(const MPushContent& content, SdkAction success,
                         SdkActionOf<const std::string&> fail);
    void NerraApi_User(const std::string& route, const engine::Json& body,
                       SdkActionOf<const NerraApiResponse&> response, SdkActionOf<const std::string&> fail);
    bool GetSpecialGameSwitch();
    bool IsEnterFromSidebar();
    bool IsSupportSidebar();
    void NavigateToSidebar(SdkAction success, SdkActionOf<const std::string&> fail);
    bool CanShareVideoToRank();
    void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                          const std::vector<std::string>& topics,
                          SdkActionOf<const ShareAppSuccessResult&> success,
                          SdkActionOf<const std::string&> fail, SdkAction cancel);
    void RequestVideoLikeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                              SdkActionOf<const std::string&> fail, int numOfTop, RankType rankType,
                              bool showToast);
    // The same request shape as RequestVideoLikeRank without the rank type.
    void RequestVideoTimeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                              SdkActionOf<const std::string&> fail, int numOfTop, bool showToast);
    // Three actions of one type, in the order success, fail, complete; swapping them compiles
    // without a warning.
    void NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail,
                             SdkAction complete);
    void ShowPrivacy();
    bool IsEURegion();
    bool IsSupportPrivacyBtn();
    void GetRankData(const RankData& rankData, SdkActionOf<const std::vector<RankResponseInfo>&> success,
                     SdkActionOf<const std::string&> fail);
    void UploadUserRankData(const UpScore& upScore, SdkAction success, SdkActionOf<const std::string&> fail);
    void GetGameJson(const std::string& matchVersion, SdkActionOf<const std::string&> onDataReceived);
    void GetFeatureWhitelist(SdkActionOf<const std::vector<std::string>&> success, SdkAction fail);
    // One action serves both endings: it gets a bool and a text, and there is no separate fail
    // action.
    void SetImRankData(const ImRankData& imRankData, SdkActionOf<bool, const std::string&> action);
    void ShowImRankList(const ImRankListInfo& imRankListInfo, SdkActionOf<bool, const std::string&> action);
    // The pack name is the key shared with GetAssetPath, RemovePack and CancelPack, so keep the
    // name used here for the later calls.
    void RequestAssetDelivery(const std::string& packName,
                              SdkActionOf<const std::string&, const std::string&> action);
    std::string GetAssetPath(const std::string& packName);
    void RemovePack(const std::string& packName);
    void CancelPack(const std::string& packName);
    void GetSubsidyInfo(SdkActionOf<const SubsidyInfoResult&> success, SdkActionOf<const std::string&> fail);

    // Local files.
    std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
    std::vector<std::string> GetAAAndroidBundleFiles();

    // Remote configuration, answered once: by the channel, or with "" when `timeOut` seconds pass first.
    void RequestRemoteConfig(SdkActionOf<const std::string&> complete, float timeOut = 8);

    // HTTP and CDN settings.
    void HttpGet(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                 SdkActionOf<const std::string&> fail, const SdkHeaderMap& header = {}, int timeOut = 60);
    // The default header is a temporary that dies at the end of the calling expression, so code
    // that sends the request later has to work on its own copy of the headers.
    void HttpPost(const std::string& url, const std::string& data,
                  SdkActionOf<const HttpPostSuccessResult&> success, SdkActionOf<const std::string&> fail,
                  const SdkHeaderMap& header = {}, int timeOut = 60);
    // The JSON object at url (plus a cache-busting suffix); an empty map after any error. A time-out
    // of 0 or less takes CdnTimeoutSeconds, so a server that never answers cannot hold the caller.
    void LoadCdnConfig(const std::string& url, SdkActionOf<const engine::Json&> complete, int timeOut = -1);
    // Example: the default timeOut of -1 is not above 0, so 10 seconds apply, while an explicit 3
    // stays 3.
    static constexpr int CdnTimeoutSeconds = 10;
    // The request LoadCdnConfig sends.
    static engine::HttpRequest CdnRequest(const std::string& url, int timeOut);

    // Cloud save: the local server when the channel has none.
    void CloudArchive_Initialize(SdkAction success, SdkActionOf<const std::string&> fail);
    void CloudArchive_GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                              SdkActionOf<const std::string&> fail);
    void CloudArchive_GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                              SdkActionOf<const std::string&> fail);
    // Takes no actions and returns nothing, so the caller gets no direct answer about the write.
    // The version is the caller's to supply.
    void CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string& content);
    void CloudArchive_UploadSync();

    // Network facts.
    bool IsSeaApp();
    void GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail);
    // Its two actions match AreaLookup::IpRequest, so this call can serve as the address step of
    // an area lookup.
    void GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail);
    void GetArea(SdkActionOf<const AreaData&> success, SdkActionOf<const std::string&> fail);

    // The default values are repeated in SdkToast::Toast; change both together, or the shortcut
    // will behave differently from this call.
    int ShowToast(const std::string& text, bool blocksRaycasts = false, float duration = 1.5f);

private:
    void Initialise();
    void CheckDebugMode();
    // When this fails Sdk() gives null, which is why the forwarding methods need a default answer.
    void BuildSdkInstance();
    XHttpClient* OwnHttpClient();
    // Logs the call of an operation that needs a channel while there is none.
    bool NeedsChannel(const char* operation) const;
    // Has the callback types of the three public one-number requests plus the data type to ask
    // for, so one body can serve them all.
    void GetWxGameClubDataOfType(std::int64_t dataType, SdkActionOf<std::int64_t> success,
                                 SdkActionOf<const std::string&> fail);

    // A routine goes on after the call that started it has returned, so the action is taken by
    // value; a reference would dangle. Being static, it does not depend on this either.
    static engine::Routine WaitRoutine(float seconds, SdkAction action);
    // The url is a copy here although LoadCdnConfig takes a reference, because the caller's string
    // may be gone before the request ends.
    static engine::Routine CdnRoutine(std::string url, SdkActionOf<const engine::Json&> complete,
                                      int timeOut);

    // A handle rather than an owner: the component belongs to its scene object, so SetInstanceNull
    // can forget it without destroying anything.
    static inline engine::Handle<TolvoSdk> _instance;
    // Recursive, so a thread that already holds the lock can take it again; with a plain mutex,
    // setup code that came back to a locking method on the same thread would deadlock.
    static inline std::recursive_mutex _lock;

    // Sole owner of the channel: the raw pointer from Sdk() is invalid once the facade is
    // destroyed.
    std::unique_ptr<BaseSdk> _sdk;
    // Pay takes no actions, so its outcome needs another road: the test channel reports it by
    // calling InvokeOnPayResult on the listener.
    std::shared_ptr<BaskSdkListener> _sdkListener;
    engine::Handle<LocalHostCloudArchiveServer> _localHostCloudArchiveServer;
    engine::Handle<XHttpClient> _httpClient;
    // One slot for each ending, so there is room for the actions of one video request; storing
    // another pair replaces the first.
    SdkAction _videoSuccess, _videoFail;
    // Also a single slot: a second interstitial's close action would overwrite the one held here.
    SdkAction _intersClose;
    SdkAction _interOnShow;
};

// A shortcut for the facade's toast.
class SdkToast {
public:
    // Repeats the defaults of TolvoSdk::ShowToast, because default arguments are filled in from
    // the declaration the caller uses.
    static int Toast(const std::string& text, bool blocksRaycasts = false, float duration = 1.5f);
};
