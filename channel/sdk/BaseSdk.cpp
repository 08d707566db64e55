/*
 * Supplies the default answer for channel features, for use where a channel has no version of its
 * own. Unsupported features trace the call and then decline: queries return false or a neutral
 * value, and many requests run their failure callback. A smaller group really works: device facts
 * come from SdkDevice, HTTP requests go through a client that is created on demand, and the time,
 * IP and area lookups go to HttpApi and AreaLookup. GetArea is built on GetIp and HttpGet, so a
 * change to either reaches it as well.
 */
#include "channel/sdk/BaseSdk.h"

#include <algorithm>

#include "channel/sdk/CommonTool.h"
#include "channel/sdk/SdkDevice.h"
#include "channel/sdk/SdkRedact.h"
#include "channel/sdk/ToastGUI.h"
#include "channel/sdk/TolvoSdk.h"
#include "channel/web/AreaLookup.h"
#include "channel/web/HttpApi.h"
#include "channel/web/XHttpClient.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// The caller builds the whole text before this is reached, which is why several methods with JSON
// in their message test LOG_MODE first.
void Trace(const std::string& text) {
    TolvoSdk::Log(text);
}

// Written as a JSON array, so topics that hold commas or spaces stay distinct in the trace.
std::string TopicsJson(const std::vector<std::string>& topics) {
    return engine::JsonText::Write(engine::Json(topics));
}

}  // namespace

BaseSdk::~BaseSdk() = default;

// The listener is stored before the plain OnCreate runs, so start-up code there can already use
// sdkListener. Swapping the two lines would leave it with the earlier listener, or none.
void BaseSdk::OnCreate(std::shared_ptr<BaskSdkListener> listener) {
    sdkListener = std::move(listener);
    OnCreate();
}

// The held client is asked for at each call and made again when the handle gives null. The second
// Get is not assumed to succeed, so HttpPost and HttpGet test the result.
XHttpClient* BaseSdk::GetXHttpClient() {
    if (XHttpClient* client = httpClient.Get()) return client;
    httpClient = XHttpClient::CreateInstance();
    return httpClient.Get();
}

void BaseSdk::LoginGoogle(SdkActionOf<const std::string&, const std::string&>, SdkAction) {
    Trace("[BaseSdk] LoginGoogle 空实现！");
}

// As in LoginGoogle, both callbacks are left unnamed and are not run, so a login through the base
// has neither a success nor a failure.
void BaseSdk::Login(SdkAction, SdkAction) {
    Trace("[BaseSdk] Login 空实现！");
}

// Fails in step with HasVideo, so a caller that skips the query still gets an answer, and a reward
// tied to the first, unused action is not given.
void BaseSdk::ShowVideo(const std::string& sceneName, SdkAction, SdkAction fail) {
    Trace("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
    SdkInvoke(fail);
}

bool BaseSdk::HasVideo() {
    Trace("[BaseSdk] HasVideo 默认返回:false");
    return false;
}

// Independent of HasVideo: this answers how a video is started, not whether one is ready, and a
// channel has to override the two separately.
bool BaseSdk::IsClickTriggerVideo() {
    Trace("[BaseSdk] IsClickTriggerVideo 默认返回:false");
    return false;
}

bool BaseSdk::HasInters() {
    Trace("[BaseSdk] HasInters 默认返回:false");
    return false;
}

// The close callback runs although nothing was shown, because a game commonly continues its flow
// from there. ShowVideo differs: it reports a failure, as the game must not take the ad for
// watched.
void BaseSdk::ShowInters(const std::string& scene, SdkAction onClose) {
    Trace("[BaseSdk] ShowInters  空实现！ sceneName：" + scene);
    Trace("[BaseSdk] ShowInters  触发onclose");
    SdkInvoke(onClose);
}

void BaseSdk::ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose) {
    Trace("[BaseSdk] ShowInterstitial 空实现！sceneName：" + sceneName);
    Trace("[BaseSdk] ShowInterstitial  onShow");
    Trace("[BaseSdk] ShowInterstitial  onClose");
    // Show comes before close, as with a real ad. A game that pauses in the first and resumes in
    // the second is left running; the other order would leave it paused.
    SdkInvoke(onShow);
    SdkInvoke(onClose);
}

// The display ads from here to HidePatchAd take no callback, so showing and hiding them only
// traces the arguments. Where such an ad has a Has or Flag query, the query says false.
void BaseSdk::ShowBanner(BannerType bannerType) {
    TolvoSdk::LogFormat("[BaseSdk] ShowBanner  空实现！ bannerType：{0}", EnumName(bannerType));
}

void BaseSdk::HideBanner() {
    Trace("[BaseSdk] HideBanner  空实现！");
}

bool BaseSdk::HasBigNative() {
    Trace("[BaseSdk] HasBigNative  默认返回:false");
    return false;
}

void BaseSdk::HideBigNative() {
    Trace("[BaseSdk] HideBigNative  空实现！");
}

void BaseSdk::ShowBigNative(const std::string& scene) {
    Trace("[BaseSdk] ShowBigNative  空实现！scene:" + scene + " ");
}

// Native and big native ads have separate queries and separate show and hide methods, so support
// for one says nothing about the other.
bool BaseSdk::HasNative() {
    Trace("[BaseSdk] HasNative  默认返回:false");
    return false;
}

void BaseSdk::ShowNativeAd(const std::string& scene) {
    Trace("[BaseSdk] showNative 空实现！ scene：" + scene);
}

void BaseSdk::HideNative() {
    Trace("[BaseSdk] HideNative 空实现！");
}

// The position is printed as it came, with no range check or conversion.
void BaseSdk::ShowFloatIconAd(float posX, float posY) {
    TolvoSdk::LogFormat("[BaseSdk] ShowFloatIconAd  空实现！posX:{0} posY:{1}", posX, posY);
}

void BaseSdk::HideFloatIcon() {
    Trace("[BaseSdk] HideFloatIcon  空实现！");
}

void BaseSdk::ShowCustomAd(int type, float x, float y) {
    TolvoSdk::LogFormat("[BaseSdk] ShowCustomAd  空实现！ type:{0} x:{1} y:{2}", type, x, y);
}

void BaseSdk::HideCustomAd(int type) {
    TolvoSdk::LogFormat("[BaseSdk] HideCustomAd  空实现！ type:{0} ", type);
}

// Keyed by a scene id, where ShowCustomAd is keyed by a number. The two do not call each other, so
// a channel that supports both overrides both.
void BaseSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
    TolvoSdk::LogFormat("[BaseSdk] ShowCustomAdPos  空实现！ sceneId:{0} pivot：{1} pivotY:{2} x:{3} y:{4}",
                        sceneId, pivotX, pivotY, x, y);
}

void BaseSdk::HideCustomAdPos(const std::string& sceneId) {
    Trace("[BaseSdk] HideCustomAdPos  空实现！ sceneId:" + sceneId);
}

bool BaseSdk::GetTemplateAdFlag() {
    Trace("[BaseSdk] GetTemplateAdFlag  不支持！返回false");
    return false;
}

void BaseSdk::ShowTemplateAd(const std::string& scene) {
    Trace("[BaseSdk] ShowTemplateAd  空实现！ scene:" + scene);
}

void BaseSdk::HideTemplateAd() {
    Trace("[BaseSdk] HideTemplateAd  空实现！");
}

bool BaseSdk::GetNativeIconFlag() {
    Trace("[BaseSdk] GetNativeIconFlag 默认返回false");
    return false;
}

void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
    TolvoSdk::LogFormat("[BaseSdk] ShowNativeIcon 空实现！scene:{0} spx:{1}  spy:{2}", scene, spx, spy);
}

void BaseSdk::HideNativeIcon() {
    Trace("[BaseSdk] HideNativeIcon 空实现！");
}

// The second icon has its own flag, show and hide methods, and none of them forwards to the first
// icon's.
bool BaseSdk::GetNativeIcon2Flag() {
    Trace("[BaseSdk] GetNativeIcon2Flag 默认返回false");
    return false;
}

void BaseSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) {
    TolvoSdk::LogFormat("[BaseSdk] ShowNativeIcon2 空实现！scene:{0} spx:{1}  spy:{2}", scene, spx, spy);
}

void BaseSdk::HideNativeIcon2() {
    Trace("[BaseSdk] HideNativeIcon2 空实现！");
}

bool BaseSdk::GetBlockFlag() {
    Trace("[BaseSdk] GetBlockFlag 默认返回:false");
    return false;
}

void BaseSdk::ShowBlock(const std::string& scene) {
    Trace("[BaseSdk] ShowBlock 空实现！ scene：" + scene);
}

void BaseSdk::HideBlock() {
    Trace("[BaseSdk] HideBlock 空实现！");
}

bool BaseSdk::GetNavigateBoxBannerFlag() {
    Trace("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false");
    return false;
}

void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) {
    Trace("[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:" + scene);
}

void BaseSdk::HideNavigateBoxBanner() {
    Trace("[BaseSdk] HideNavigateBoxBanner 空实现！");
}

bool BaseSdk::GetPatchAdFlag() {
    Trace("[BaseSdk] GetPatchAdFlag 默认返回:false");
    return false;
}

void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                          float widthNormalize, float heightNormalize) {
    // The adjacent literals join into one format with places 0 to 5, matched by position to the
    // six arguments. A new argument needs a new place, and a changed order has to change on both
    // sides.
    TolvoSdk::LogFormat(
        "[BaseSdk] ShowPatchAd 空实现！ scene：{0} type：{1} xNormalize：{2} yNormalize：{3} "
        "widthNormalize：{4} "
        "heightNormalize：{5}",
        scene, EnumName(type), xNormalize, yNormalize, widthNormalize, heightNormalize);
}

void BaseSdk::HidePatchAd() {
    Trace("[BaseSdk] HidePatchAd 空实现！");
}

void BaseSdk::SetADLoadingState(bool isOn) {
    TolvoSdk::LogFormat("[BaseSdk] SetADLoadingState 不支持！ isOn:{0}", isOn);
}

bool BaseSdk::IsSupportExitRetention() {
    Trace("[BaseSdk] IsSupportExitRetention 不支持！ 返回false");
    return false;
}

// Takes no callback, so a caller learns that there is no such dialog from IsSupportExitRetention
// and not from this call.
void BaseSdk::PopUpExitRetention() {
    Trace("[BaseSdk] PopUpExitRetention 不支持，空实现！");
}

bool BaseSdk::HasExit() {
    Trace("[BaseSdk] HasExit 默认返回：false");
    return false;
}

// Works although HasExit says false, as that query does not gate it. The engine is asked for by
// Exists before Instance is touched, so without an engine the call ends at the trace. With one,
// the quit is a request to it and not an immediate end of the process.
void BaseSdk::Exit() {
    Trace("[BaseSdk] Exit 默认实现：退出应用");
    if (engine::Engine::Exists()) engine::Engine::Instance().RequestQuit();
}

// A caller that branches on the channel needs a case for Unknown, since a channel without its own
// version of this method reports that.
ChannelName BaseSdk::GetChannelName() {
    Trace("[BaseSdk] GetChannelName 未实现！  默认返回:Unknown");
    return ChannelName::Unknown;
}

bool BaseSdk::HasGameCounsel() {
    Trace("[BaseSdk] HasGameCounsel  默认返回 false");
    return false;
}

void BaseSdk::OpenReview() {
    Trace("[BaseSdk] OpenReview 不支持！空实现");
}

void BaseSdk::OpenNativeReview() {
    Trace("[BaseSdk] OpenNativeReview 不支持！空实现");
}

void BaseSdk::OpenStore(const std::string&) {
    Trace("[BaseSdk] OpenStore 不支持！空实现");
}

// Gives the word "unknown" and not an empty text, so a test for emptiness does not detect the
// missing country.
std::string BaseSdk::GetNetWorkCountryIso() {
    Trace("[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown");
    return "unknown";
}

// One of the queries with a real answer: the value comes from SdkDevice, so it holds for a channel
// that adds nothing.
DeviceType BaseSdk::GetDeviceType() {
    const DeviceType type = SdkDevice::CurrentDeviceType();
    TolvoSdk::LogFormat("[BaseSdk] GetDeviceType result：{0}", EnumName(type));
    return type;
}

// Tells only offline from online. With no network it returns NO before the trace; any other state
// gives UnKnown, which here means connected by an undetermined kind of network and must not be
// read as offline.
NetworkType BaseSdk::GetNetworkType() {
    if (engine::Application::NetworkNow() == engine::Network::None) return NetworkType::NO;
    TolvoSdk::LogFormat("[BaseSdk] GetNetworkType result：{0}", EnumName(NetworkType::UnKnown));
    return NetworkType::UnKnown;
}

// In the base this, GetSdkUID and GetDeviceUniqueID return the same device identifier. It stands
// for the device and not for an account, so two players on one device share it.
std::string BaseSdk::GetSDKUserID() {
    const std::string id = SdkDevice::DeviceUniqueIdentifier();
    Trace("[BaseSdk] GetSDKUserID result：" + id);
    return id;
}

std::string BaseSdk::GetSdkUID() {
    const std::string id = SdkDevice::DeviceUniqueIdentifier();
    Trace("[BaseSdk] GetSdkUID result：" + id);
    return id;
}

std::string BaseSdk::GetDeviceUniqueID() {
    const std::string id = SdkDevice::DeviceUniqueIdentifier();
    Trace("[BaseSdk] GetDeviceUniqueID result：" + id);
    return id;
}

// The base has no separate mini-game window, so the device's screen size is the answer.
SdkVector2 BaseSdk::GetMiniGameScreenSize() {
    const SdkVector2 size = SdkDevice::ScreenSize();
    TolvoSdk::LogFormat("[BaseSdk] GetMiniGameScreenSize result:{0}", ToText(size));
    return size;
}

// The recording methods agree with each other: no ability to record, start and stop refused, a
// length of 0 and nothing to share. A caller that checks any one of them takes the path without a
// recording.
bool BaseSdk::CanRecord() {
    Trace("[BaseSdk] CanRecord 不支持！返回false");
    return false;
}

bool BaseSdk::StartRecord() {
    Trace("[BaseSdk] StartRecord 不支持！返回false");
    return false;
}

bool BaseSdk::StopRecord() {
    Trace("[BaseSdk] StopRecord 不支持！返回false");
    return false;
}

float BaseSdk::GetRecordDuration() {
    Trace("[BaseSdk] GetRecordDuration 不支持！返回0");
    return 0;
}

bool BaseSdk::CanShareRecord() {
    Trace("[BaseSdk] CanShareRecord 不支持！返回false");
    return false;
}

void BaseSdk::ShareRecord(SdkAction, SdkActionOf<const std::string&> fail, SdkAction,
                          const std::string& title, const std::vector<std::string>& topics) {
    // Only the trace depends on LOG_MODE, which saves writing the topics as JSON when logging is
    // off. The failure below is reported either way.
    if (TolvoSdk::LOG_MODE)
        Trace("[BaseSdk] ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" +
              TopicsJson(topics));
    SdkInvoke(fail, "no support");
}

void BaseSdk::ClearRecord() {
    Trace("[BaseSdk] ClearRecord 不支持！模拟空实现");
}

// The failure action takes no text here, so the reason appears in the trace alone.
void BaseSdk::OpenCustomerService(SdkAction, SdkAction fail) {
    Trace("[BaseSdk] OpenCustomerService 不支持！触发失败回调");
    SdkInvoke(fail);
}

bool BaseSdk::HasCustomerService() {
    Trace("[BaseSdk] HasCustomerService 不支持！返回false");
    return false;
}

bool BaseSdk::IsSupportShortcut() {
    Trace("[BaseSdk] IsSupportShortcut 不支持！返回false");
    return false;
}

// Answers with failure in line with IsSupportShortcut, so a caller that did not ask first is still
// told. AddCommonUse and IsSupportCommonUse pair up in the same way.
void BaseSdk::CreateShortcut(SdkAction, SdkAction fail) {
    Trace("[BaseSdk] CreateShortcut 不支持！ 触发失败回调");
    SdkInvoke(fail);
}

bool BaseSdk::IsSupportCommonUse() {
    Trace("[BaseSdk] IsSupportCommonUse 不支持！返回false");
    return false;
}

void BaseSdk::AddCommonUse(SdkAction, SdkAction fail) {
    Trace("[BaseSdk] AddCommonUse 不支持！ 触发失败回调");
    SdkInvoke(fail);
}

// Starts no purchase and has no callback to run. The unnamed number is left out of the trace.
void BaseSdk::Pay(int, const std::string& productId, const std::string& productName,
                  const std::string& productDesc) {
    Trace("[BaseSdk] Pay 未实现！ 模拟购买失败 productId：" + productId + " productName：" + productName +
          " productDesc：" + productDesc);
}

// The failure texts in this class vary ("no support", "not support" and the longer one here), so
// they suit display and logging, not comparison.
void BaseSdk::RestoreCompletedPayInfo(SdkAction, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调");
    SdkInvoke(fail, "no support in  current app channel");
}

// One callback serves both outcomes. It gets false with an empty list, so a receiver can walk the
// list without a special case for failure.
void BaseSdk::RequestProductInfo(RequestProductInfoResult complete) {
    Trace("[BaseSdk] RequestProductInfo 不支持！触发失败回调");
    SdkInvoke(complete, false, std::vector<ProductInfo>{});
}

void BaseSdk::Gift(const std::string& giftCode) {
    Trace("[BaseSdk] Gift 不支持！ giftCode:" + giftCode);
}

bool BaseSdk::CanGift() {
    Trace("[BaseSdk] CanGift 不支持！ 返回false");
    return false;
}

// The three overloads take the value as text, int or float. Among them a double converts equally
// well to int and to float, so passing 1.5 is ambiguous while 1.5f picks the float one.
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                       EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}",
                        eventName, field, value, EnumName(level));
}

void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}",
                        eventName, field, value, EnumName(level));
}

void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value,
                       EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}",
                        eventName, field, value, EnumName(level));
}

// A null keyValues is allowed and prints as the word null, which keeps it apart from an empty
// array.
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                       const KVObjectArray* keyValues) {
    TolvoSdk::LogFormat(
        "[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：{0}  level:{1} keyValues:{2}", eventName,
        EnumName(level), keyValues ? KVObjectArrayJson(*keyValues) : std::string("null"));
}

// A null keyValues leaves the place after the label empty. The LOG_MODE test keeps the array from
// being turned into JSON when logging is off.
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVObjectArray* keyValues) {
    if (TolvoSdk::LOG_MODE)
        Trace("[BaseSdk] DoEventMultiple  未实现！  eventName：" + eventName +
              " keyValues:" + (keyValues ? KVObjectArrayJson(*keyValues) : std::string()));
}

// Takes a KVItems set instead of an array, and a null one is printed as empty text.
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems* items, EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] DoEventMultiple  未实现！  eventName：{0} items:{1} level:{2}", eventName,
                        items ? items->ToJson() : std::string(), EnumName(level));
}

// The data comes by reference, so unlike the event methods above there is no null case to handle.
void BaseSdk::SetUserProperty(const KVObjectArray& data) {
    if (TolvoSdk::LOG_MODE)
        Trace("[BaseSdk] SetUserProperty  未实现！  data：" + KVObjectArrayJson(data) + " ");
}

void BaseSdk::SetUserProperty(const KVItems& items) {
    if (TolvoSdk::LOG_MODE) Trace("[BaseSdk] SetUserProperty  未实现！  items：" + items.ToJson() + " ");
}

void BaseSdk::TrackUserProperty(const KVItems& items) {
    if (TolvoSdk::LOG_MODE) Trace("[BaseSdk] TrackUserProperty  未实现！  items：" + items.ToJson());
}

void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] Track  未实现！ eventName：{0} items：{1} level：{2}", eventName,
                        items.ToJson(), EnumName(level));
}

// The event comes from a fixed enumeration instead of free text, and the trace shows it by its
// member name.
void BaseSdk::TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level) {
    TolvoSdk::LogFormat("[BaseSdk] TrackSpecial  未实现！ eventName：{0} items：{1} level：{2}",
                        EnumName(eventName), items.ToJson(), EnumName(level));
}

// A null dictionary is allowed and prints as null. The failure carries a number beside the text,
// and the base uses -1 for it.
void BaseSdk::Share(const engine::Json* dictionary, SdkAction, SdkActionOf<int, const std::string&> fail) {
    if (TolvoSdk::LOG_MODE)
        Trace("[BaseSdk] Share  不支持！ dictionary：" +
              (dictionary ? engine::JsonText::Write(*dictionary) : std::string("null")));
    SdkInvoke(fail, -1, "不支持分享");
}

// There is no failure callback to run, and the unnamed action is not run either, so a share that
// did not happen is not mistaken for a finished one.
void BaseSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                       SdkAction) {
    Trace("[BaseSdk] ShareApp  不支持！ title：" + title + " imageUrl：" + imageUrl +
          " imageUrlId:" + imageUrlId);
}

void BaseSdk::SetShareStyle(const std::string& title, const std::string& imageUrl,
                            const std::string& imageUrlId) {
    Trace("[BaseSdk] SetShareStyle  不支持！ title：" + title + " imageUrl：" + imageUrl +
          " imageUrlId:" + imageUrlId);
}

void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                const std::string& imageUrlId, const std::string& query, SdkAction) {
    Trace("[BaseSdk] ShareAppWithQuery  不支持！ title：" + title + " imageUrl：" + imageUrl +
          " imageUrlId:" + imageUrlId + " query:" + query);
}

void BaseSdk::ShareAppWithTask(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&, SdkAction) {
    Trace("[BaseSdk] ShareAppWithTask  不支持！");
}

std::shared_ptr<IWXGameClubBtn> BaseSdk::CreateWXGameClubButton(int left, int top, int width, int height,
                                                                const std::string& imageUrl) {
    TolvoSdk::LogFormat(
        "[BaseSdk] CreateWXGameClubButton  不支持！返回模拟按钮 left：{0} top：{1} width:{2} height：{3} "
        "imageUrl：{4}",
        left, top, width, height, imageUrl);
    return std::make_shared<SimpleWXGameClubBtn>();
}

// The data callback takes a pointer, but it is not called with null to signal the missing support;
// the failure callback does that.
void BaseSdk::GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>&,
                                SdkActionOf<const std::vector<GameClubDataByType>*>,
                                SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetWxGameClubData  不支持！默认触发失败回调");
    SdkInvoke(fail, "no support");
}

void BaseSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                              SdkAction, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:" + taskId + " fromUid:" + fromUid +
          ",ext:" + ext + " ");
    SdkInvoke(fail, "not support");
}

void BaseSdk::GetShareTaskDetail(const std::string& taskId,
                                 SdkActionOf<const std::vector<ShareTaskDetailInfo>&>,
                                 SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetShareTaskDetail,taskId:" + taskId + "  不支持！ 默认触发失败回调");
    SdkInvoke(fail, "not support");
}

// Reading and uploading ranks both fail, so a game does not take a missing rank service for an
// empty board or a stored score.
void BaseSdk::GetRankData(const RankData&, SdkActionOf<const std::vector<RankResponseInfo>&>,
                          SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetRankData 不支持！ 默认触发失败回调");
    SdkInvoke(fail, "no support");
}

void BaseSdk::UploadUserRankData(const UpScore&, SdkAction, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调");
    SdkInvoke(fail, "no support");
}

// The callback has no form for failure, so an empty text is how the receiver learns that there is
// no remote configuration.
void BaseSdk::RequestRemoteConfig(SdkActionOf<const std::string&> complete) {
    Trace("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
    SdkInvoke(complete, std::string());
}

void BaseSdk::PlayMiniGameBgm(const std::string& url) {
    Trace("[BaseSdk] PlayMiniGameBgm  不支持！ url：" + url);
}

void BaseSdk::StopMiniGameBgm() {
    Trace("[BaseSdk] StopMiniGameBgm  不支持！");
}

void BaseSdk::UmaTrackEvent(const std::string& eventId) {
    Trace("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId);
}

void BaseSdk::UmaTrackEvent(const std::string& eventId, const KVObjectArray& keyValues) {
    // Same guard as in the other JSON traces: the array is written out only when logging is on.
    if (TolvoSdk::LOG_MODE)
        Trace("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId +
              " keyValues:" + KVObjectArrayJson(keyValues) + "  ");
}

void BaseSdk::HttpPost(const std::string& url, const std::string& data,
                       SdkActionOf<const HttpPostSuccessResult&> success,
                       SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    // Bodies and headers carry the cloud user's token, so the trace shows them redacted.
    TolvoSdk::LogFormat("[BaseSdk] HttpPost url:{0} data:{1}  header:{2}", SdkRedact::Url(url),
                        SdkRedact::Body(data), SdkRedact::Headers(header));
    // Both callbacks are moved from in this call, so code added after it must not use them.
    if (XHttpClient* client = GetXHttpClient())
        client->Post(url, data, std::move(success), std::move(fail), header, timeOut);
}

// The path of HttpPost without a body. GetArea sends its requests through here, so headers or
// limits changed in this method affect the area lookup too.
void BaseSdk::HttpGet(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                      SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    TolvoSdk::LogFormat("[BaseSdk] HttpGet url:{0} header:{1}", SdkRedact::Url(url),
                        SdkRedact::Headers(header));
    if (XHttpClient* client = GetXHttpClient())
        client->Get(url, std::move(success), std::move(fail), header, timeOut);
}

// Passes on what Show returns, or 0 when there is no toast object. The unnamed flag has no effect
// in the base.
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
    TolvoSdk::LogFormat("[BaseSdk] ShowToast text:{0} duration:{1}", text, duration);
    ToastGUI* toast = ToastGUI::Instance();
    return toast ? toast->Show(text, duration) : 0;
}

// Succeeds although the base keeps no archive, so a game that waits for this step can go on. The
// missing support shows later, when GetKeys and GetData fail.
void BaseSdk::CloudArchive_Initialize(SdkAction success, SdkActionOf<const std::string&>) {
    Trace("[BaseSdk] CloudArchive_Initialize  默认初始化成功！");
    SdkInvoke(success);
}

// Fails instead of giving an empty key list, which lets the caller tell an unavailable archive
// from one with nothing saved.
void BaseSdk::CloudArchive_GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&>,
                                   SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调");
    SdkInvoke(fail, "no support");
}

void BaseSdk::CloudArchive_GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&>,
                                   SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] CloudArchive_GetData 不支持！ key:" + key + " 触发失败回调");
    SdkInvoke(fail, "no support");
}

// Nothing is stored and no callback reports it: a CloudArchive_GetData for the same key still
// fails afterwards.
void BaseSdk::CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string& content) {
    TolvoSdk::LogFormat("[BaseSdk] CloudArchive_SetData 不支持！ key:{0} version:{1} content:{2}", key,
                        version, content);
}

void BaseSdk::CloudArchive_UploadSync() {
    Trace("[BaseSdk] CloudArchive_UploadSync 不支持！");
}

// GetArea passes this answer to the lookup, so the trace also shows which value the lookup was
// given.
bool BaseSdk::IsSeaApp() {
    const bool sea = CommonTool::IsSeaApp();
    TolvoSdk::LogFormat("[BaseSdk] IsSeaApp flag = {0}", sea);
    return sea;
}

// Hands both callbacks on and leaves the time as it comes, unlike GetIp, which replaces an empty
// answer.
void BaseSdk::GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetNTP");
    HttpApi::GetNTP(std::move(success), std::move(fail));
}

void BaseSdk::GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetIp");
    // An empty address counts as success and is replaced by the loopback address, so the receiver
    // always gets a non-empty text. A failure goes to the caller's own callback unchanged. The
    // success callback is moved into the lambda because the answer may come after this method has
    // returned.
    HttpApi::GetIp(
        [success = std::move(success)](const std::string& ip) {
            SdkInvoke(success, ip.empty() ? std::string("127.0.0.1") : ip);
        },
        std::move(fail));
}

void BaseSdk::GetArea(SdkActionOf<const AreaData&> success, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetArea");
    // The lookup gets its two network steps as functions, so it uses this object's GetIp and
    // HttpGet: the loopback substitute and the redacted trace apply to it too. Both functions hold
    // `this`, so the object has to stay alive while the lookup can still call them. The request
    // adds no headers and uses the lookup's own time limit.
    AreaLookup::Run(
        IsSeaApp(),
        [this](AreaLookup::IpSuccess s, AreaLookup::Fail f) { GetIp(std::move(s), std::move(f)); },
        [this](const std::string& url, AreaLookup::GetSuccess s, AreaLookup::Fail f) {
            HttpGet(url, std::move(s), std::move(f), {}, AreaLookup::kTimeOutSeconds);
        },
        std::move(success), std::move(fail));
}

bool BaseSdk::HasMoreGame() {
    Trace("[BaseSdk] HasMoreGame 不支持，返回false");
    return false;
}

void BaseSdk::OpenMoreGame() {
    Trace("[BaseSdk] OpenMoreGame 默认不实现");
}

// Reading items and reporting a click on one both end in failure, so no item from the base can be
// clicked.
void BaseSdk::MPush_ReqItems(const std::string&, int, SdkActionOf<const MPushReqItemsData&>,
                             SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] MPush_ReqItems 不支持,触发失败回调");
    SdkInvoke(fail, "no support");
}

void BaseSdk::MPush_ClickItem(const MPushContent&, SdkAction, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] MPush_ClickItem 不支持,触发失败回调");
    SdkInvoke(fail, "no support");
}

void BaseSdk::NerraApi_User(const std::string&, const engine::Json&, SdkActionOf<const NerraApiResponse&>,
                            SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] NerraApi_User 不支持,触发失败回调");
    SdkInvoke(fail, "no support");
}

bool BaseSdk::GetSpecialGameSwitch() {
    Trace("[BaseSdk] GetSpecialGameSwitch 不支持,返回false");
    return false;
}

// Entry from the sidebar, support for it and navigation to it are answered alike: no, no and a
// failure.
bool BaseSdk::IsEnterFromSidebar() {
    Trace("[BaseSdk] IsEnterFromSidebar 不支持,返回false");
    return false;
}

bool BaseSdk::IsSupportSidebar() {
    Trace("[BaseSdk] IsSupportSidebar 不支持,返回false");
    return false;
}

void BaseSdk::NavigateToSidebar(SdkAction, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] NavigateToSidebar 不支持，触发失败回调");
    SdkInvoke(fail, "not support");
}

// Matches ShareVideoToRank and the two rank requests below, which all report failure.
bool BaseSdk::CanShareVideoToRank() {
    Trace("[BaseSdk] CanShareVideoToRank return false");
    return false;
}

void BaseSdk::ShareVideoToRank(const std::string&, const std::string&, const std::string&,
                               const std::vector<std::string>&, SdkActionOf<const ShareAppSuccessResult&>,
                               SdkActionOf<const std::string&> fail, SdkAction) {
    Trace("[BaseSdk] ShareVideoToRank 不支持，返回失败");
    SdkInvoke(fail, "not support");
}

void BaseSdk::RequestVideoLikeRank(const std::string&, SdkActionOf<const VideoRankRsp&>,
                                   SdkActionOf<const std::string&> fail, int, RankType, bool) {
    Trace("[BaseSdk] RequestVideoLikeRank 不支持，返回失败");
    SdkInvoke(fail, "not support");
}

void BaseSdk::RequestVideoTimeRank(const std::string&, SdkActionOf<const VideoRankRsp&>,
                                   SdkActionOf<const std::string&> fail, int, bool) {
    Trace("[BaseSdk] RequestVideoTimeRank 不支持，返回失败");
    SdkInvoke(fail, "not support");
}

void BaseSdk::NavigateToVideoView(const std::string&, SdkAction, SdkAction fail, SdkAction complete) {
    Trace("[BaseSdk] NavigateToVideoView 不支持，返回失败");
    // The completion action runs after the failure, so work placed there for the end of the
    // attempt happens even when it fails. Keep this order, as a receiver may rely on the outcome
    // being known by then.
    SdkInvoke(fail);
    SdkInvoke(complete);
}

// Lists the bundle folder through this class's own GetAndroidAssetsFiles and then reduces the
// files to distinct bundle names, so a change to the listing changes this result as well.
std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() {
    return SdkDevice::DistinctBundleNames(GetAndroidAssetsFiles(kAndroidBundleFolder));
}

std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string& dir) {
    return SdkDevice::AndroidAssetFiles(dir);
}

void BaseSdk::ShowPrivacy() {
    Trace("[BaseSdk] ShowPrivacy 空实现!");
}

// A fixed answer and not a measurement: false here does not show that the player is outside the
// region.
bool BaseSdk::IsEURegion() {
    Trace("[BaseSdk] IsEURegion 不支持! 默认返回false");
    return false;
}

void BaseSdk::GetGameJson(const std::string&, SdkActionOf<const std::string&>) {
    Trace("[BaseSdk] GetGameJson 空实现!");
}

bool BaseSdk::IsSupportPrivacyBtn() {
    Trace("[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false");
    return false;
}

void BaseSdk::OpenWifiSettings() {
    Trace("[BaseSdk] OpenWifiSettings 空实现!");
}

void BaseSdk::OpenPhoneSettings() {
    Trace("[BaseSdk] OpenPhoneSettings 空实现!");
}

void BaseSdk::PhoneVibrate(const std::string&) {
    Trace("[BaseSdk] Vibrate 空实现!");
}

// Reports failure and not an empty list, which could be read as a whitelist with no features on
// it.
void BaseSdk::GetFeatureWhitelist(SdkActionOf<const std::vector<std::string>&>, SdkAction fail) {
    Trace("[BaseSdk] GetFeatureWhitelist 空实现!");
    SdkInvoke(fail);
}

// One callback serves both outcomes, false meaning failure. The text names the method, so a
// handler shared with ShowImRankList can tell which call declined.
void BaseSdk::SetImRankData(const ImRankData&, SdkActionOf<bool, const std::string&> action) {
    Trace("[BaseSdk] SetImRankData 空实现!");
    SdkInvoke(action, false, "SetImRankData 空实现!");
}

void BaseSdk::ShowImRankList(const ImRankListInfo&, SdkActionOf<bool, const std::string&> action) {
    Trace("[BaseSdk] ShowImRankList 空实现!");
    SdkInvoke(action, false, "ShowImRankList 空实现!");
}

// The callback has no failure flag, so two empty texts stand for "nothing delivered". GetAssetPath
// agrees by returning an empty path, and a caller should test for that before opening a file.
void BaseSdk::RequestAssetDelivery(const std::string&,
                                   SdkActionOf<const std::string&, const std::string&> action) {
    Trace("[BaseSdk] RequestAssetDelivery 空实现!");
    SdkInvoke(action, std::string(), std::string());
}

std::string BaseSdk::GetAssetPath(const std::string&) {
    Trace("[BaseSdk] GetAssetPath 空实现!");
    return {};
}

void BaseSdk::RemovePack(const std::string&) {
    Trace("[BaseSdk] RemovePack 空实现!");
}

void BaseSdk::CancelPack(const std::string&) {
    Trace("[BaseSdk] CancelPack 空实现!");
}

// Sets GAID alone, to the identifier that GetSDKUserID also returns. Any other field keeps the
// value a new DeviceInfo starts with.
DeviceInfo BaseSdk::GetDeviceInfo() {
    DeviceInfo info;
    info.GAID = SdkDevice::DeviceUniqueIdentifier();
    Trace("[BaseSdk] GetDeviceInfo GAID 默认使用设备唯一标识:" + info.GAID);
    return info;
}

void BaseSdk::GetSubsidyInfo(SdkActionOf<const SubsidyInfoResult&>, SdkActionOf<const std::string&> fail) {
    Trace("[BaseSdk] GetSubsidyInfo 空实现!");
    SdkInvoke(fail, "not support");
}

// The area comes straight from SdkDevice and is returned as it is, so layout code gets a real
// value without a channel's help.
SdkRect BaseSdk::GetSafeArea() {
    const SdkRect area = SdkDevice::SafeArea();
    TolvoSdk::LogFormat("[BaseSdk] GetSafeArea={0}", ToText(area));
    return area;
}

// Answers as ShowVideo does and not as ShowInters does: the ad carries a reward, so the caller is
// told of a failure and the first action, which is unused, grants nothing.
void BaseSdk::ShowRewardInters(const std::string& sceneName, SdkAction, SdkAction fail) {
    Trace("[BaseSdk] ShowRewardInters 空实现！sceneName：" + sceneName + " 触发失败回调");
    SdkInvoke(fail);
}

bool BaseSdk::HasRewardInters() {
    Trace("[BaseSdk] HasRewardInters 默认返回:false");
    return false;
}
