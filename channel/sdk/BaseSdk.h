/*
 * Gives the game one interface to call whichever channel it runs on: two operations are pure, and
 * the other virtual ones come with a default. Set-up enters through the OnCreate that takes a
 * listener, which keeps it before handing over to the channel's own OnCreate. Many features pair a
 * yes-or-no query with an action, and callers are meant to ask the query first. Longer work
 * answers through callbacks passed by value, so an override can keep them until the platform
 * replies. The only state held here is the listener and a handle to the HTTP client.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "channel/sdk/KVItems.h"
#include "channel/sdk/SdkListener.h"
#include "channel/sdk/SdkObject.h"
#include "channel/sdk/SdkRecords.h"
#include "channel/sdk/SdkTypes.h"
#include "channel/sdk/WXGameClubBtn.h"
#include "engine/core/Object.h"
#include "engine/text/JsonText.h"

// The name alone is enough here, since the class holds a handle and returns a pointer; code that
// calls the client must include its header.
class XHttpClient;

// The abstract channel: the whole contract between the game and a distribution channel. Every
// operation but OnCreate and InitSdk has the answer of a build without that platform feature (a
// "[BaseSdk] " debug line, then failure, false or an empty value), so a channel overrides only what
// its platform offers. Everything runs on the main thread.
class BaseSdk : public SdkObject {
public:
    // Overrides a virtual destructor, so deleting a channel through an SdkObject pointer still
    // destroys the members of this class.
    ~BaseSdk() override;

    // Returns a reference to the member itself, which SetSdkListener overwrites. Copy the
    // shared_ptr to keep the same listener across a replacement, and expect it to be null until
    // one has been set.
    const std::shared_ptr<BaskSdkListener>& SdkListener() const { return sdkListener; }
    // Drops this object's share of the previous listener, which is destroyed here if nothing else
    // owns it.
    void SetSdkListener(std::shared_ptr<BaskSdkListener> listener) { sdkListener = std::move(listener); }
    // Stores the listener, then runs the channel's own set-up.
    void OnCreate(std::shared_ptr<BaskSdkListener> listener);

    // The shared HTTP client of this channel, made (and kept across scene loads) on first use.
    XHttpClient* GetXHttpClient();

    // Runs after the listener is stored, so an override can already use SdkListener(). Overriding
    // it hides the one-argument OnCreate in the derived class, so call that one through BaseSdk or
    // add a using-declaration.
    virtual void OnCreate() = 0;
    // The outcome comes only through the two callbacks, so a caller must not treat the SDK as
    // ready just because this has returned.
    virtual void InitSdk(SdkAction success, SdkAction fail) = 0;

    // Success hands over two strings here, while Login reports bare success. They are separate
    // operations: overriding one leaves the other at its default.
    virtual void LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction fail);
    virtual void Login(SdkAction success, SdkAction fail);

    // Ads.
    virtual void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail);
    // Override this together with ShowVideo. A channel that overrides ShowVideo alone still
    // answers false here, and game code that asks first never gets to the ad. The same goes for
    // the other query and show pairs below.
    virtual bool HasVideo();
    virtual bool IsClickTriggerVideo();
    virtual bool HasInters();
    virtual void ShowInters(const std::string& scene, SdkAction onClose);
    // Adds a callback for the moment of showing to the close callback that ShowInters has. Neither
    // method has a fail callback, so the signature offers no separate way to report that nothing
    // was shown.
    virtual void ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose);
    virtual void ShowBanner(BannerType bannerType);
    virtual void HideBanner();
    virtual bool HasBigNative();
    virtual void HideBigNative();
    virtual void ShowBigNative(const std::string& scene);
    virtual bool HasNative();
    virtual void ShowNativeAd(const std::string& scene);
    virtual void HideNative();
    virtual void ShowFloatIconAd(float posX, float posY);
    virtual void HideFloatIcon();
    // This ad is addressed by type, and HideCustomAd takes the same key. The Pos pair goes by
    // sceneId instead, so a caller has to remember the key it showed the ad with.
    virtual void ShowCustomAd(int type, float x, float y);
    virtual void HideCustomAd(int type);
    virtual void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
    virtual void HideCustomAdPos(const std::string& sceneId);
    virtual bool GetTemplateAdFlag();
    virtual void ShowTemplateAd(const std::string& scene);
    virtual void HideTemplateAd();
    virtual bool GetNativeIconFlag();
    virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
    virtual void HideNativeIcon();
    virtual bool GetNativeIcon2Flag();
    virtual void ShowNativeIcon2(const std::string& scene, float spx, float spy);
    virtual void HideNativeIcon2();
    virtual bool GetBlockFlag();
    virtual void ShowBlock(const std::string& scene);
    virtual void HideBlock();
    virtual bool GetNavigateBoxBannerFlag();
    virtual void ShowNavigateBoxBanner(const std::string& scene);
    virtual void HideNavigateBoxBanner();
    virtual bool GetPatchAdFlag();
    virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                             float widthNormalize, float heightNormalize);
    // Takes no scene, so a caller cannot pick one of several patch ads to hide.
    virtual void HidePatchAd();
    virtual void SetADLoadingState(bool isOn);

    // App.
    virtual bool IsSupportExitRetention();
    virtual void PopUpExitRetention();
    virtual bool HasExit();
    virtual void Exit();
    virtual ChannelName GetChannelName();
    virtual bool HasGameCounsel();
    virtual void OpenReview();
    virtual void OpenNativeReview();
    virtual void OpenStore(const std::string& pkm);

    // Device.
    virtual std::string GetNetWorkCountryIso();
    virtual DeviceType GetDeviceType();
    virtual NetworkType GetNetworkType();
    // An empty string is the default answer for this and the next two ids, so check for it before
    // using one as a key.
    virtual std::string GetSDKUserID();
    virtual std::string GetSdkUID();
    virtual std::string GetDeviceUniqueID();
    virtual SdkVector2 GetMiniGameScreenSize();

    // Screen recording.
    virtual bool CanRecord();
    // False by default, so the caller checks it before relying on a recording to stop, measure or
    // share.
    virtual bool StartRecord();
    virtual bool StopRecord();
    virtual float GetRecordDuration();
    virtual bool CanShareRecord();
    // Has three separate endings: success, failure with a message, and cancel, so a player who
    // backs out need not be handled as an error.
    virtual void ShareRecord(SdkAction success, SdkActionOf<const std::string&> fail, SdkAction cancel,
                             const std::string& title, const std::vector<std::string>& topics);
    virtual void ClearRecord();

    // Services.
    virtual void OpenCustomerService(SdkAction success, SdkAction fail);
    virtual bool HasCustomerService();
    virtual bool IsSupportShortcut();
    virtual void CreateShortcut(SdkAction success, SdkAction fail);
    virtual bool IsSupportCommonUse();
    virtual void AddCommonUse(SdkAction success, SdkAction fail);

    // Payment.
    virtual void Pay(int price, const std::string& productId, const std::string& productName,
                     const std::string& productDesc);
    virtual void RestoreCompletedPayInfo(SdkAction success, SdkActionOf<const std::string&> fail);
    // There is no fail callback, so any failure has to be told through complete as well.
    virtual void RequestProductInfo(RequestProductInfoResult complete);
    // Like Pay, it has neither a callback nor a return value, so the outcome cannot be read from
    // the call.
    virtual void Gift(const std::string& giftCode);
    virtual bool CanGift();

    // Tracking.
    virtual void DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                          EventLevel level);
    // The static type of value picks the overload: 3 comes here and 1.5f goes to the float one,
    // but a plain 1.5 is a double, ambiguous between the two, and does not compile.
    virtual void DotEvent(const std::string& eventName, const std::string& field, int value,
                          EventLevel level);
    // A channel that overrides one DotEvent hides the other two from calls made through its own
    // type, unless it overrides them all or adds a using-declaration. Calls through BaseSdk are
    // unaffected. The other overloaded names here follow the same rule.
    virtual void DotEvent(const std::string& eventName, const std::string& field, float value,
                          EventLevel level);
    // The level comes before the key-values here but last in DoEventMultiple. The key-values are a
    // pointer, so an override has to allow for null.
    virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                          const KVObjectArray* keyValues);
    virtual void DoEventMultiple(const std::string& eventName, const KVObjectArray* keyValues);
    // The argument count separates this from the overload above, so even a literal nullptr is not
    // ambiguous: two arguments pick KVObjectArray, three pick KVItems.
    virtual void DoEventMultiple(const std::string& eventName, const KVItems* items, EventLevel level);
    // Takes a reference, unlike the event calls above, so an override has no null case to handle.
    virtual void SetUserProperty(const KVObjectArray& data);
    virtual void SetUserProperty(const KVItems& items);
    virtual void TrackUserProperty(const KVItems& items);
    virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
    virtual void TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level);

    // Sharing and the game club.
    virtual void Share(const engine::Json* dictionary, SdkAction success,
                       SdkActionOf<int, const std::string&> fail);
    // The result callback carries no arguments, so it cannot say how the share ended; Share is the
    // one that reports a code and a text on failure.
    virtual void ShareApp(const std::string& title, const std::string& imageUrl,
                          const std::string& imageUrlId, SdkAction result);
    virtual void SetShareStyle(const std::string& title, const std::string& imageUrl,
                               const std::string& imageUrlId);
    // Only success has a callback here and in ShareAppWithTask, so a caller must not hold up the
    // game waiting for word of a failure.
    virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                   const std::string& imageUrlId, const std::string& query,
                                   SdkAction success);
    virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                  const std::string& imageUrlId, const std::string& taskId,
                                  const std::string& ext, SdkAction success);
    // May return an empty pointer, which is the default answer, so test it before use. Ownership
    // is shared: the button object lives at least as long as the caller keeps the pointer.
    virtual std::shared_ptr<IWXGameClubBtn> CreateWXGameClubButton(int left, int top, int width, int height,
                                                                   const std::string& imageUrl);
    // Success receives a pointer, not the reference that the task and rank calls below use, so the
    // callback must test for null before reading the list.
    virtual void GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>& dataTypeList,
                                   SdkActionOf<const std::vector<GameClubDataByType>*> success,
                                   SdkActionOf<const std::string&> fail);
    virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid,
                                 const std::string& ext, SdkAction success,
                                 SdkActionOf<const std::string&> fail);
    // The list reaches the callback by reference, and nothing in the signature promises that it
    // outlives the call, so copy whatever is to be kept.
    virtual void GetShareTaskDetail(const std::string& taskId,
                                    SdkActionOf<const std::vector<ShareTaskDetailInfo>&> success,
                                    SdkActionOf<const std::string&> fail);
    virtual void GetRankData(const RankData& rankData,
                             SdkActionOf<const std::vector<RankResponseInfo>&> success,
                             SdkActionOf<const std::string&> fail);
    virtual void UploadUserRankData(const UpScore& upScore, SdkAction success,
                                    SdkActionOf<const std::string&> fail);

    // Remote configuration and mini-game extras.
    virtual void RequestRemoteConfig(SdkActionOf<const std::string&> complete);
    virtual void PlayMiniGameBgm(const std::string& url);
    virtual void StopMiniGameBgm();
    virtual void UmaTrackEvent(const std::string& eventId);
    virtual void UmaTrackEvent(const std::string& eventId, const KVObjectArray& keyValues);

    // HTTP and the toast.
    virtual void HttpPost(const std::string& url, const std::string& data,
                          SdkActionOf<const HttpPostSuccessResult&> success,
                          SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut);
    // No parameter here has a default value, so the header map and timeOut are passed on each
    // call. A default added to a virtual method is chosen by the caller's static type, not by the
    // override that runs.
    virtual void HttpGet(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                         SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut);
    virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);

    // Cloud save.
    virtual void CloudArchive_Initialize(SdkAction success, SdkActionOf<const std::string&> fail);
    virtual void CloudArchive_GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                                      SdkActionOf<const std::string&> fail);
    virtual void CloudArchive_GetData(const std::string& key,
                                      SdkActionOf<const CloudArchiveGetDateResult&> success,
                                      SdkActionOf<const std::string&> fail);
    // Gives no callback and no result, so the caller cannot learn from this call whether the data
    // was stored. Keep the version in 64 bits: 2147483648 already does not fit a 32-bit int.
    virtual void CloudArchive_SetData(const std::string& key, std::int64_t version,
                                      const std::string& content);
    virtual void CloudArchive_UploadSync();

    // Network facts.
    virtual bool IsSeaApp();
    // Failure has its own callback, so no time value needs to be reserved to mean an error.
    virtual void GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail);
    virtual void GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail);
    virtual void GetArea(SdkActionOf<const AreaData&> success, SdkActionOf<const std::string&> fail);

    // More games, pushes, sidebars and video ranks.
    virtual bool HasMoreGame();
    virtual void OpenMoreGame();
    virtual void MPush_ReqItems(const std::string& planId, int count,
                                SdkActionOf<const MPushReqItemsData&> success,
                                SdkActionOf<const std::string&> fail);
    // Takes the full record, not an id, so the caller has to keep the content it displayed until
    // it is clicked.
    virtual void MPush_ClickItem(const MPushContent& content, SdkAction success,
                                 SdkActionOf<const std::string&> fail);
    // The body is only borrowed for the call; an override that sends it later must copy it before
    // returning.
    virtual void NerraApi_User(const std::string& route, const engine::Json& body,
                               SdkActionOf<const NerraApiResponse&> response,
                               SdkActionOf<const std::string&> fail);
    virtual bool GetSpecialGameSwitch();
    virtual bool IsEnterFromSidebar();
    virtual bool IsSupportSidebar();
    virtual void NavigateToSidebar(SdkAction success, SdkActionOf<const std::string&> fail);
    virtual bool CanShareVideoToRank();
    // Here cancel is the last parameter and the texts come first, whereas ShareRecord puts its
    // callbacks ahead of the texts, so check the order when adapting a call.
    virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                  const std::vector<std::string>& topics,
                                  SdkActionOf<const ShareAppSuccessResult&> success,
                                  SdkActionOf<const std::string&> fail, SdkAction cancel);
    virtual void RequestVideoLikeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                                      SdkActionOf<const std::string&> fail, int numOfTop, RankType rankType,
                                      bool showToast);
    // Has no rankType, so showToast directly follows numOfTop. Since int and bool convert to each
    // other silently, swapped arguments still compile: passing true, 10 gives numOfTop 1 and
    // showToast true.
    virtual void RequestVideoTimeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                                      SdkActionOf<const std::string&> fail, int numOfTop, bool showToast);
    // The three callbacks share one type, so the compiler does not notice if they are passed in
    // the wrong order.
    virtual void NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail,
                                     SdkAction complete);

    // Local files.
    virtual std::vector<std::string> GetAAAndroidBundleFiles();
    // An empty list is the default answer, so a caller cannot tell it from a folder without files.
    virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);

    // Privacy and platform extras.
    virtual void ShowPrivacy();
    virtual bool IsEURegion();
    virtual void GetGameJson(const std::string& matchVersion, SdkActionOf<const std::string&> onDataReceived);
    virtual bool IsSupportPrivacyBtn();
    virtual void OpenWifiSettings();
    virtual void OpenPhoneSettings();
    virtual void PhoneVibrate(const std::string& type);
    virtual void GetFeatureWhitelist(SdkActionOf<const std::vector<std::string>&> success, SdkAction fail);
    // A single callback serves every outcome, with the bool and the string carrying it, so the
    // callback must look at them before going on.
    virtual void SetImRankData(const ImRankData& imRankData, SdkActionOf<bool, const std::string&> action);
    virtual void ShowImRankList(const ImRankListInfo& imRankListInfo,
                                SdkActionOf<bool, const std::string&> action);
    // Both callback values are strings, so a handler that names them in the wrong order compiles
    // unnoticed.
    virtual void RequestAssetDelivery(const std::string& packName,
                                      SdkActionOf<const std::string&, const std::string&> action);
    virtual std::string GetAssetPath(const std::string& packName);
    virtual void RemovePack(const std::string& packName);
    virtual void CancelPack(const std::string& packName);
    virtual DeviceInfo GetDeviceInfo();
    virtual void GetSubsidyInfo(SdkActionOf<const SubsidyInfoResult&> success,
                                SdkActionOf<const std::string&> fail);
    virtual SdkRect GetSafeArea();
    virtual void ShowRewardInters(const std::string& sceneName, SdkAction success, SdkAction fail);
    // Independent of HasInters and HasVideo: a channel with rewarded interstitials has to answer
    // here too.
    virtual bool HasRewardInters();

    // The packaged folder of remote-content bundles for Android.
    static constexpr const char* kAndroidBundleFolder = "aa/Android";

protected:
    // Protected, so the base part is built only as part of a channel class.
    BaseSdk() = default;

private:
    // Shared ownership keeps the listener alive while this object holds it, even if the game drops
    // its own pointer.
    std::shared_ptr<BaskSdkListener> sdkListener;
    // Members are destroyed in reverse order of declaration, so this handle goes before the
    // listener does.
    engine::Handle<XHttpClient> httpClient;
};
