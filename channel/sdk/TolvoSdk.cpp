/*
 * Gives the program one facade over whichever distribution channel the build is made for. Instance
 * creates it on first use, starts a local cloud-save server where the channel has no cloud saves,
 * and builds the channel object by class name from a binding table. Most calls are then handed to
 * that object in _sdk; when it is empty they give a fixed answer, run the failure action, use a
 * device or web fallback, or do nothing. The actions of video and interstitial ads are also kept
 * here, for reports that come from the native side.
 */
#include "channel/sdk/TolvoSdk.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "channel/cloud/LocalHostCloudArchiveServer.h"
#include "channel/sdk/ActionHandler.h"
#include "channel/sdk/AppConfig.h"
#include "channel/sdk/CommonTool.h"
#include "channel/sdk/DemoSdk.h"
#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/SdkDevice.h"
#include "channel/sdk/ToastGUI.h"
#include "channel/web/AreaLookup.h"
#include "channel/web/ChannelHttp.h"
#include "channel/web/HttpApi.h"
#include "channel/web/XHttpClient.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/RoutineSystem.h"
#include "engine/text/TextFormat.h"

namespace {

using engine::TextFormat;

// Makes a channel-layer object by class name and checks that it is an I; the error names both.
template <class I>
std::unique_ptr<I> CreateAs(const std::string& className, const char* interfaceName, std::string& error) {
    std::unique_ptr<SdkObject> made = SdkClassRegistry::Create(className);
    if (!made) {
        error = "找不到类型:" + className;
        return nullptr;
    }
    if (I* cast = dynamic_cast<I*>(made.get())) {
        made.release();
        return std::unique_ptr<I>(cast);
    }
    error = className + " 不可转为 " + interfaceName + ",请检查是否引入" + className;
    return nullptr;
}

// The leading slash is needed: CheckDebugMode appends this text straight to a folder name and adds
// no separator of its own.
const char* kDebugMarker = "/tolvosdk_debug.bin";

}  // namespace

// Ties a channel to the class that serves it, to whether that class has cloud saves of its own,
// and to the short text used in the version code. A channel without a row still runs: it gets
// DemoSdk, the local cloud-save server and the abbreviation "unknown".
const std::map<AppChannel, TolvoSdk::SDKBindingItem>& TolvoSdk::_SdkBindings() {
    // Some classes serve two channels, as Tolvo.ByteDanceSdk does for "d" and "di", so a class
    // name does not identify the channel; the abbreviations are all different and do. The map is
    // built on the first call and stays unchanged after that.
    static const std::map<AppChannel, SDKBindingItem> bindings{
        {AppChannel::WeChat, {"Tolvo.WXSdk", true, "w"}},
        {AppChannel::WeChat_Lyr, {"Tolvo.WXLyrSdk", false, "w2"}},
        {AppChannel::WeChat_VEXA, {"Tolvo.WXVEXA", true, "w3"}},
        {AppChannel::VivoMini, {"Tolvo.VivoMiniSdk", true, "v"}},
        {AppChannel::Vivo_Lyr, {"Tolvo.VivoLyrSdk", false, "v2"}},
        {AppChannel::Vivo_VEXA, {"Tolvo.VivoVEXA", true, "v3"}},
        {AppChannel::OppoMini, {"Tolvo.OppoMiniSdk", true, "o"}},
        {AppChannel::Oppo_Lyr, {"Tolvo.OppoLyrSdk", false, "o2"}},
        {AppChannel::Oppo_VEXA, {"Tolvo.OppoVEXA", true, "o3"}},
        {AppChannel::Google, {"Tolvo.UdGoogleSdk", false, "g"}},
        {AppChannel::DovGoogle, {"Tolvo.DovGoogleSdk", true, "g2"}},
        {AppChannel::Oskel, {"Tolvo.OskelSdk", false, "a"}},
        {AppChannel::Android_Light, {"Tolvo.LightSdk", false, "a2"}},
        {AppChannel::ByteDanceMiniGame, {"Tolvo.ByteDanceSdk", true, "d"}},
        {AppChannel::ByteDanceMiniGameIOS, {"Tolvo.ByteDanceSdk", true, "di"}},
        {AppChannel::Douyin_VEXA_Android, {"Tolvo.DouyinVEXA", true, "d2"}},
        {AppChannel::Douyin_VEXA_IOS, {"Tolvo.DouyinVEXA", true, "di2"}},
        {AppChannel::IOSInland, {"Tolvo.IOSSdkInstance", false, "ii"}},
        {AppChannel::IOSOverseas, {"Tolvo.IOSSdkInstance", false, "io"}},
        {AppChannel::IOS_Quam_China, {"Tolvo.IOSQuamSdk", false, "ixc"}},
        {AppChannel::IOS_Quam_Sea, {"Tolvo.IOSQuamSdk", false, "ixs"}},
        {AppChannel::Kuaishou_VEXA_Android, {"Tolvo.KuaishouVEXA", true, "k"}},
        {AppChannel::Huawei_VEXA, {"Tolvo.HuaweiVEXA", true, "h"}},
        {AppChannel::Test, {"Tolvo.TolvoTestSdk", false, "t"}},
    };
    return bindings;
}

TolvoSdk* TolvoSdk::Instance() {
    // Creation can ask for the facade again (the overseas test, the local server); the recursive
    // lock lets those calls see the instance that is being set up.
    std::lock_guard guard(_lock);
    // Tested with the lock held, so two threads that both ask first still end up with one facade.
    if (TolvoSdk* current = _instance.Get()) return current;
    // Nothing is stored on this path, so a later call, made once an engine runs, tries again.
    // Callers have to expect null until then.
    if (!engine::Engine::Exists()) {
        engine::Log::Error("[TolvoSdk] 没有运行中的引擎，无法创建渠道门面");
        return nullptr;
    }
    engine::SceneObject* holder = engine::SceneObject::Create("TolvoSdk");
    TolvoSdk* made = holder->AddComponent<TolvoSdk>();
    // Stored before Initialise runs. A nested call to Instance during the set-up finds this value;
    // if it were stored afterwards, that call would create a second facade and begin the set-up
    // again.
    _instance = made;
    made->Initialise();
    return made;
}

// Only looks: unlike Instance it never creates a facade, and it takes no lock.
bool TolvoSdk::HasInstance() {
    return _instance.Get() != nullptr;
}

// Drops the handle and no more; the scene object is not destroyed here. The next call to Instance
// then makes a new facade, if an engine runs.
void TolvoSdk::SetInstanceNull() {
    std::lock_guard guard(_lock);
    _instance.Reset();
}

AppChannel TolvoSdk::Channel() {
    return AppConfig::CHANNEL();
}

// Silent unless LOG_MODE is on. Lines sent straight to engine::Log in this class do not depend on
// that switch.
void TolvoSdk::Log(const std::string& text) {
    if (LOG_MODE) engine::Log::Info("[TOLVO_KILN] " + text);
}

// Joins version, build time, channel abbreviation and build type. With version "1.2.0", build time
// "T5", channel WeChat and type Release the result is "1.2.0.T5_w_release".
std::string TolvoSdk::GetVersionCode() {
    const auto& bindings = _SdkBindings();
    const auto it = bindings.find(Channel());
    std::string type = EnumName(AppConfig::BUILD_TYPE());
    // tolower is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char.
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string code = AppConfig::VERSION() + "." + AppConfig::BUILD_DATE_TIME() + "_" +
                             (it != bindings.end() ? it->second.Abbreviation : std::string("unknown")) + "_" +
                             type;
    Log("[SDK调用成功] GetVersionCode result：" + code);
    return code;
}

// Whole seconds since the Unix epoch, with the fraction cut off. This is the device's wall clock,
// which can be set forwards or back, so the difference of two values is not a dependable duration.
std::int64_t TolvoSdk::TimeStampNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// At second 1700 the url "a/b.json" becomes "a/b.json?=1700", so requests made in different
// seconds have different urls.
std::string TolvoSdk::GetUrl(const std::string& url) {
    return TextFormat::Format("{0}?={1}", url, TimeStampNow());
}

// Decided by the binding table alone, not by whether a channel object exists. WeChat is marked
// true there and gives false here; Google is marked false and gives true, as does a channel
// without a row. Initialise starts the server by this answer and the CloudArchive methods choose
// their route by it, so both must go on using the same test.
bool TolvoSdk::UseLocalHostCloudArchiveServer() {
    const auto& bindings = _SdkBindings();
    const auto it = bindings.find(Channel());
    return it == bindings.end() || !it->second.IsSupportCloudArchive;
}

// The sync events are static: their handlers stay attached when the facade is replaced, and the
// process reset at the end of the file clears them.
void TolvoSdk::InvokeOnCloudArchiveSyncBegin() {
    if (OnCloudArchiveSyncBeginEvent.HasHandlers()) OnCloudArchiveSyncBeginEvent.Invoke();
}

void TolvoSdk::InvokeOnCloudArchiveSyncEnd() {
    if (OnCloudArchiveSyncEndEvent.HasHandlers()) OnCloudArchiveSyncEndEvent.Invoke();
}

// Reads the array as key, value, key, value. {"level", 3, "mode"} gives the single item level = 3,
// because the last key has no partner and is dropped. A pair whose key has empty text is left out
// as well, and a null array gives no items.
KVItems TolvoSdk::ObjectsToKvItems(const KVObjectArray* keyValues) {
    KVItems items;
    if (!keyValues) return items;
    // The form i + 1 < size() also works for an empty array, where size() - 1 would wrap round to
    // a huge unsigned number.
    for (std::size_t i = 0; i + 1 < keyValues->size(); i += 2) {
        const std::string key = KVValueText((*keyValues)[i]);
        if (key.empty()) continue;
        items.Add(key, (*keyValues)[i + 1]);
    }
    return items;
}

// Copies four named fields of each entry and keeps the order and the length of the list. A field
// added to RankResponseInfo later would keep its default in the result until it is copied here
// too.
std::vector<RankResponseInfo> TolvoSdk::ConvertToRankData(
    const std::vector<RankResponseInfo>& responseInfos) {
    std::vector<RankResponseInfo> out;
    out.reserve(responseInfos.size());
    for (const auto& r : responseInfos) {
        RankResponseInfo copy;
        copy.rankId = r.rankId;
        copy.score = r.score;
        copy.extra = r.extra;
        copy.userId = r.userId;
        out.push_back(std::move(copy));
    }
    return out;
}

// Empty unless Initialise stored a server, so the callers test the result before they use it.
LocalHostCloudArchiveServer* TolvoSdk::LocalServer() const {
    return _localHostCloudArchiveServer.Get();
}

// Instance calls this once for each new facade, with its lock held. CheckDebugMode comes before
// BuildSdkInstance so that Log lines written while the channel object is made already follow the
// marker file. The catch deals with exceptions only; failures that BuildSdkInstance reports by
// returning early leave _sdk empty in the same way.
void TolvoSdk::Initialise() {
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());
    try {
        if (UseLocalHostCloudArchiveServer()) {
            // Appears only if LOG_MODE was on beforehand, as the marker file is not looked for
            // until further down.
            Log(TextFormat::Format("[TolvoSdk] 渠道：{0} 不支持云存档功能改用本地云存档服务器",
                                   EnumName(Channel())));
            if (LocalHostCloudArchiveServer* server = LocalHostCloudArchiveServer::Instance()) {
                _localHostCloudArchiveServer = server;
                server->StartServer(30);
            }
        }
        engine::Log::Info(TextFormat::Format("[TolvoSdk] Channel:{0}", EnumName(Channel())));
        CheckDebugMode();
        BuildSdkInstance();
    } catch (const std::exception& e) {
        // The facade stays, without a channel; every operation then gives its no-channel answer.
        _sdk.reset();
        engine::Log::Error(std::string("[TolvoSdk] 渠道初始化失败：") + e.what());
    }
}

// Switches LOG_MODE on when the marker file lies in the save folder or four levels above it. It
// never switches the mode off; on other platforms, or without the file, the mode stays as it was.
void TolvoSdk::CheckDebugMode() {
    if (engine::Application::Platform() != engine::DeviceOs::Android) return;
    namespace fs = std::filesystem;
    const fs::path data(engine::Application::SaveFolder());
    fs::path up = data;
    // A save folder such as /storage/emulated/0/Android/data/app/files loses files, app, data and
    // Android in turn, which leaves /storage/emulated/0. A trailing slash would use up one of the
    // four steps.
    for (int i = 0; i < 4; ++i) up = up.parent_path();
    // With an error code to fill, exists answers false for a folder it may not read instead of
    // throwing. An exception here would end in the catch of Initialise and leave the facade
    // without a channel.
    std::error_code ec;
    const bool found =
        fs::exists(data.string() + kDebugMarker, ec) || fs::exists(up.string() + kDebugMarker, ec);
    if (!found) return;
    engine::Log::Info("发现tolvosdk_debug.bin or tolvosdk_debug.txt 开启动态调试模式");
    LOG_MODE = true;
}

// Ends either with a channel object in _sdk that has had its OnCreate, or with an error in the log
// and _sdk empty. Each early return happens while _sdk is still empty, so no half-prepared object
// is left for the other methods to call.
void TolvoSdk::BuildSdkInstance() {
    const auto& bindings = _SdkBindings();
    const auto it = bindings.find(Channel());
    if (it == bindings.end()) {
        engine::Log::Error(
            TextFormat::Format("未绑定SDK Class Channel:{0} 采用默认实现：DemoSdk", EnumName(Channel())));
        // Made directly, without the class registry. This branch also creates no payment and gift
        // results, so no listener is set up for DemoSdk here.
        _sdk = std::make_unique<DemoSdk>();
    } else {
        std::string error;
        // Both result classes are made before the channel. If either name cannot be turned into an
        // object of the right type, the facade runs with no channel at all, not just without
        // payment or gifts.
        auto pay = CreateAs<IOnPayResult>(PAY_RESULT_CLASS_NAME, "IOnPayResult", error);
        if (!pay) {
            engine::Log::Error("[TolvoSdk] " + error);
            return;
        }
        auto gift = CreateAs<IOnGiftResult>(GIFT_RESULT_CLASS_NAME, "IOnGiftResult", error);
        if (!gift) {
            engine::Log::Error("[TolvoSdk] " + error);
            return;
        }
        _sdkListener = std::make_shared<BaskSdkListener>(std::move(pay), std::move(gift));
        const std::string& className = it->second.ClassFullName;
        engine::Log::Info(TextFormat::Format("[TOLVO_KILN_TOOL] 构建sdk实例 {0}", className));
        _sdk = CreateAs<BaseSdk>(className, "BaseSdk", error);
        if (!_sdk) {
            engine::Log::Error("[TolvoSdk] 渠道类无法创建，门面无渠道运行：" + error);
            return;
        }
    }
    // The listener goes in before OnCreate, so a channel that reports a result while it starts
    // already has somewhere to send it.
    _sdk->SetSdkListener(_sdkListener);
    _sdk->OnCreate();
}

// Serves HttpGet and HttpPost when there is no channel. The client is made on first need and found
// again through the handle; if the handle turns out empty, another is made. The result can still
// be null, which both callers test.
XHttpClient* TolvoSdk::OwnHttpClient() {
    if (XHttpClient* client = _httpClient.Get()) return client;
    _httpClient = XHttpClient::CreateInstance();
    return _httpClient.Get();
}

// The form of the `_sdk` test that leaves a trace: it logs an error naming the operation, where a
// plain `if (_sdk)` says nothing. It has to stand before any use of _sdk, as the left side of &&
// or the condition of ?:, because the pointer is empty when it answers false.
bool TolvoSdk::NeedsChannel(const char* operation) const {
    if (_sdk) return true;
    engine::Log::Error(std::string("[TolvoSdk] 没有渠道实例，忽略调用：") + operation);
    return false;
}

// A coroutine keeps its own copy of a parameter passed by value. `action` has to stay one: WaitTo
// has long returned when the wait ends, and a reference would point at nothing by then.
engine::Routine TolvoSdk::WaitRoutine(float seconds, SdkAction action) {
    co_await engine::Wait::Seconds(seconds);
    SdkInvoke(action);
}

// Returns at once; the action runs later from the routine, and an empty one is skipped there.
void TolvoSdk::WaitTo(float seconds, SdkAction action) {
    engine::RoutineSystem::Get().Start(this, WaitRoutine(seconds, std::move(action)));
}

// ---- reports from the native side

void TolvoSdk::OnRewardVideoCallBack(bool success) {
    // Works with the actions the latest ShowVideo stored. They stay in place after a report until
    // the next ShowVideo replaces them. If none was stored, a success report still raises the
    // shared event.
    if (success)
        InvokeVideoSuccess();
    else
        SdkInvoke(_videoFail);
}

void TolvoSdk::InvokeVideoSuccess() {
    // The caller's own action runs before the handlers of the shared event. Failure has no such
    // event: InvokeVideoFail runs the stored action and nothing else.
    SdkInvoke(_videoSuccess);
    if (OnVideoRewardSuccessEvent.HasHandlers()) OnVideoRewardSuccessEvent.Invoke();
}

void TolvoSdk::InvokeVideoFail() {
    SdkInvoke(_videoFail);
}

void TolvoSdk::OnExtraCallBack(int code, const std::string&) {
    // Runs the close action stored by the latest ShowInters or ShowInterstitial. Any code but 0 is
    // ignored, and the text is ignored in every case.
    if (code == 0) SdkInvoke(_intersClose);
}

void TolvoSdk::InvokeIOSPauseEvent(bool paused) {
    if (OnIOSPauseGameEvent.HasHandlers()) OnIOSPauseGameEvent.Invoke(paused);
}

// ---- login

void TolvoSdk::InitSdk(SdkAction success, SdkAction fail) {
    // Without a channel neither action runs and nothing is logged, and the same goes for both
    // login calls below.
    if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail));
}

void TolvoSdk::LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction fail) {
    if (_sdk) _sdk->LoginGoogle(std::move(success), std::move(fail));
}

void TolvoSdk::Login(SdkAction success, SdkAction fail) {
    if (_sdk) _sdk->Login(std::move(success), std::move(fail));
}

// ---- ads

void TolvoSdk::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
    // Copied, not moved, because the same actions also go to the channel: it gets one pair, and a
    // report through OnRewardVideoCallBack runs the other. The copies must be taken first, as the
    // moves below leave the parameters with unspecified content.
    _videoSuccess = success;
    _videoFail = fail;
    if (_sdk) _sdk->ShowVideo(sceneName, std::move(success), std::move(fail));
}

// No channel counts as no video, and && keeps the empty pointer from being followed. Most
// yes-or-no questions below are answered in this way.
bool TolvoSdk::GetVideoFlag() {
    return _sdk && _sdk->HasVideo();
}

bool TolvoSdk::HasVideo() {
    // Written at Info level whatever LOG_MODE says, so code that asks in every frame adds a line
    // in every frame.
    engine::Log::Info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
    return GetVideoFlag();
}

bool TolvoSdk::IsClickTriggerVideo() {
    return _sdk && _sdk->IsClickTriggerVideo();
}

bool TolvoSdk::GetIntersFlag() {
    return _sdk && _sdk->HasInters();
}

bool TolvoSdk::HasInters() {
    engine::Log::Info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
    return GetIntersFlag();
}

void TolvoSdk::ShowInters(const std::string& sceneName, SdkAction onClose) {
    // Removes the show action of an earlier ShowInterstitial, which has nothing to do with this
    // ad.
    _interOnShow = nullptr;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInters(sceneName, std::move(onClose));
}

void TolvoSdk::ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose) {
    // As in ShowVideo, the copies come before the moves. Both fields are overwritten, so only the
    // latest interstitial's actions are kept.
    _interOnShow = onShow;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInterstitial(sceneName, std::move(onShow), std::move(onClose));
}

void TolvoSdk::ShowBanner(BannerType bannerType) {
    if (_sdk) _sdk->ShowBanner(bannerType);
}

void TolvoSdk::HideBanner() {
    if (_sdk) _sdk->HideBanner();
}

bool TolvoSdk::GetNativeFlag() {
    return _sdk && _sdk->HasNative();
}

void TolvoSdk::ShowNativeAd(const std::string& scene) {
    if (_sdk) _sdk->ShowNativeAd(scene);
}

void TolvoSdk::HideNative() {
    if (_sdk) _sdk->HideNative();
}

bool TolvoSdk::GetBigNativeFlag() {
    return _sdk && _sdk->HasBigNative();
}

bool TolvoSdk::HasBigNative() {
    engine::Log::Info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
    return GetBigNativeFlag();
}

// A call without a scene reaches the channel under the scene name "unknown".
void TolvoSdk::ShowBigNative() {
    ShowBigNative("unknown");
}

void TolvoSdk::ShowBigNative(const std::string& scene) {
    if (_sdk) _sdk->ShowBigNative(scene);
}

void TolvoSdk::HideBigNative() {
    if (_sdk) _sdk->HideBigNative();
}

void TolvoSdk::ShowFloatIconAd(float posX, float posY) {
    if (_sdk) _sdk->ShowFloatIconAd(posX, posY);
}

void TolvoSdk::HideFloatIcon() {
    if (_sdk) _sdk->HideFloatIcon();
}

void TolvoSdk::ShowCustomAd(int type, float x, float y) {
    if (_sdk) _sdk->ShowCustomAd(type, x, y);
}

void TolvoSdk::HideCustomAd(int type) {
    if (_sdk) _sdk->HideCustomAd(type);
}

void TolvoSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
    if (_sdk) _sdk->ShowCustomAdPos(sceneId, pivotX, pivotY, x, y);
}

// Turns a named anchor into a pair of fractions and goes on through the overload that takes
// numbers; x and y pass unchanged.
void TolvoSdk::ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y) {
    const int value = static_cast<int>(pivot);
    // An enumeration with a fixed underlying type can hold any 32-bit number, for instance after a
    // cast, so the range is tested before the value indexes the tables. A value outside it is
    // logged and no ad is requested.
    if (value < 0 || value > 8) {
        engine::Log::Error(TextFormat::Format("未处理的类型:{0}", value));
        return;
    }
    // Both tables follow the order of PivotType, three rows of three: index = row * 3 + column.
    // MiddleRight is 5, so row 1 and column 2, which gives kX[5] = 1 and kY[5] = 0.5. Reordering
    // the enumeration means reordering these too.
    static constexpr float kX[] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static constexpr float kY[] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    ShowCustomAdPos(sceneId, kX[value], kY[value], x, y);
}

void TolvoSdk::HideCustomAdPos(const std::string& sceneId) {
    if (_sdk) _sdk->HideCustomAdPos(sceneId);
}

bool TolvoSdk::GetTemplateAdFlag() {
    return _sdk && _sdk->GetTemplateAdFlag();
}

void TolvoSdk::ShowTemplateAd(const std::string& scene) {
    if (_sdk) _sdk->ShowTemplateAd(scene);
}

void TolvoSdk::HideTemplateAd() {
    if (_sdk) _sdk->HideTemplateAd();
}

bool TolvoSdk::GetNativeIconFlag() {
    return _sdk && _sdk->GetNativeIconFlag();
}

void TolvoSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
    if (_sdk) _sdk->ShowNativeIcon(scene, spx, spy);
}

void TolvoSdk::HideNativeIcon() {
    if (_sdk) _sdk->HideNativeIcon();
}

bool TolvoSdk::GetNativeIcon2Flag() {
    return _sdk && _sdk->GetNativeIcon2Flag();
}

void TolvoSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) {
    if (_sdk) _sdk->ShowNativeIcon2(scene, spx, spy);
}

void TolvoSdk::HideNativeIcon2() {
    if (_sdk) _sdk->HideNativeIcon2();
}

bool TolvoSdk::GetBlockFlag() {
    return _sdk && _sdk->GetBlockFlag();
}

void TolvoSdk::ShowBlock(const std::string& scene) {
    if (_sdk) _sdk->ShowBlock(scene);
}

void TolvoSdk::HideBlock() {
    if (_sdk) _sdk->HideBlock();
}

bool TolvoSdk::GetNavigateBoxBannerFlag() {
    return _sdk && _sdk->GetNavigateBoxBannerFlag();
}

void TolvoSdk::ShowNavigateBoxBanner(const std::string& scene) {
    if (_sdk) _sdk->ShowNavigateBoxBanner(scene);
}

void TolvoSdk::HideNavigateBoxBanner() {
    if (_sdk) _sdk->HideNavigateBoxBanner();
}

bool TolvoSdk::GetPatchAdFlag() {
    return _sdk && _sdk->GetPatchAdFlag();
}

// Position and size go to the channel as they come; no range is enforced on them here.
void TolvoSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                           float widthNormalize, float heightNormalize) {
    if (_sdk) _sdk->ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
}

void TolvoSdk::HidePatchAd() {
    if (_sdk) _sdk->HidePatchAd();
}

void TolvoSdk::SetADLoadingState(bool isOn) {
    if (_sdk) _sdk->SetADLoadingState(isOn);
}

void TolvoSdk::PhoneVibrate(const std::string& type) {
    if (_sdk) _sdk->PhoneVibrate(type);
}

void TolvoSdk::ShowRewardInters(const std::string& sceneName, SdkAction success, SdkAction fail) {
    // Without a channel neither action runs, and the error in the log is the only sign of it.
    if (NeedsChannel("ShowRewardInters"))
        _sdk->ShowRewardInters(sceneName, std::move(success), std::move(fail));
}

// Unlike GetVideoFlag, this logs an error on each call made without a channel.
bool TolvoSdk::GetRewardIntersFlag() {
    return NeedsChannel("GetRewardIntersFlag") && _sdk->HasRewardInters();
}

// Gives the same answer as GetRewardIntersFlag and, unlike HasVideo and HasInters, writes no line
// that points to the other name.
bool TolvoSdk::HasRewardInters() {
    return GetRewardIntersFlag();
}

// ---- app

bool TolvoSdk::HasExit() {
    return _sdk && _sdk->HasExit();
}

void TolvoSdk::Exit() {
    if (_sdk) _sdk->Exit();
}

bool TolvoSdk::IsSupportExitRetention() {
    return _sdk && _sdk->IsSupportExitRetention();
}

void TolvoSdk::PopUpExitRetention() {
    if (_sdk) _sdk->PopUpExitRetention();
}

bool TolvoSdk::HasGameCounsel() {
    return _sdk && _sdk->HasGameCounsel();
}

void TolvoSdk::OpenReview() {
    if (_sdk) _sdk->OpenReview();
}

void TolvoSdk::OpenNativeReview() {
    if (_sdk) _sdk->OpenNativeReview();
}

void TolvoSdk::OpenStore(const std::string& pkm) {
    if (_sdk) _sdk->OpenStore(pkm);
}

// Unknown is -1 while the other codes start at 1000, so the answer without a channel cannot be
// taken for a real one.
ChannelName TolvoSdk::GetChannelName() {
    return _sdk ? _sdk->GetChannelName() : ChannelName::Unknown;
}

// ---- device

std::string TolvoSdk::GetNetWorkCountryIso() {
    return _sdk ? _sdk->GetNetWorkCountryIso() : std::string();
}

DeviceType TolvoSdk::GetDeviceType() {
    return _sdk ? _sdk->GetDeviceType() : DeviceType::UnKnown;
}

NetworkType TolvoSdk::GetNetworkType() {
    return _sdk ? _sdk->GetNetworkType() : NetworkType::UnKnown;
}

// Falls back in two cases: when there is no channel, and when the channel gives an empty id. The
// result can therefore change during a run, from the device's identifier to the channel's id, once
// the channel has one to give. GetSdkUID and GetDeviceUniqueID work in the same way.
std::string TolvoSdk::GetSDKUserID() {
    std::string id = _sdk ? _sdk->GetSDKUserID() : std::string();
    return id.empty() ? SdkDevice::DeviceUniqueIdentifier() : id;
}

std::string TolvoSdk::GetSdkUID() {
    std::string id = _sdk ? _sdk->GetSdkUID() : std::string();
    return id.empty() ? SdkDevice::DeviceUniqueIdentifier() : id;
}

std::string TolvoSdk::GetDeviceUniqueID() {
    std::string id = _sdk ? _sdk->GetDeviceUniqueID() : std::string();
    return id.empty() ? SdkDevice::DeviceUniqueIdentifier() : id;
}

SdkVector2 TolvoSdk::GetMiniGameScreenSize() {
    return _sdk ? _sdk->GetMiniGameScreenSize() : SdkDevice::ScreenSize();
}

DeviceInfo TolvoSdk::GetDeviceInfo() {
    if (_sdk) return _sdk->GetDeviceInfo();
    // Without a channel only GAID is filled in, with the device's identifier; the other fields
    // keep their defaults.
    DeviceInfo info;
    info.GAID = SdkDevice::DeviceUniqueIdentifier();
    return info;
}

// Both routes give a rectangle, so callers need no test of their own; the log shows when the
// device's value stood in for the channel's.
SdkRect TolvoSdk::GetSafeArea() {
    return NeedsChannel("GetSafeArea") ? _sdk->GetSafeArea() : SdkDevice::SafeArea();
}

void TolvoSdk::OpenWifiSettings() {
    if (NeedsChannel("OpenWifiSettings")) _sdk->OpenWifiSettings();
}

void TolvoSdk::OpenPhoneSettings() {
    if (NeedsChannel("OpenPhoneSettings")) _sdk->OpenPhoneSettings();
}

// ---- screen recording

bool TolvoSdk::CanRecord() {
    return _sdk && _sdk->CanRecord();
}

bool TolvoSdk::StartRecord() {
    return _sdk && _sdk->StartRecord();
}

// True without a channel, in contrast to StartRecord: no recording can have begun through this
// facade then, so none is left to stop.
bool TolvoSdk::StopRecord() {
    return _sdk ? _sdk->StopRecord() : true;
}

float TolvoSdk::GetRecordDuration() {
    return _sdk ? _sdk->GetRecordDuration() : 0.0f;
}

bool TolvoSdk::CanShareRecord() {
    return _sdk && _sdk->CanShareRecord();
}

void TolvoSdk::ShareRecord(SdkAction success, SdkActionOf<const std::string&> fail, SdkAction cancel,
                           const std::string& title, const std::vector<std::string>& topics) {
    if (_sdk) _sdk->ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics);
}

void TolvoSdk::ClearRecord() {
    if (_sdk) _sdk->ClearRecord();
}

// ---- services

bool TolvoSdk::HasCustomerService() {
    return _sdk && _sdk->HasCustomerService();
}

void TolvoSdk::OpenCustomerService(SdkAction success, SdkAction fail) {
    // Here a missing channel runs `fail`, while CreateShortcut and AddCommonUse run neither
    // action. `fail` is moved only in the first branch, so it is still intact in the second.
    if (_sdk)
        _sdk->OpenCustomerService(std::move(success), std::move(fail));
    else
        SdkInvoke(fail);
}

bool TolvoSdk::IsSupportShortcut() {
    return _sdk && _sdk->IsSupportShortcut();
}

void TolvoSdk::CreateShortcut(SdkAction success, SdkAction fail) {
    if (_sdk) _sdk->CreateShortcut(std::move(success), std::move(fail));
}

bool TolvoSdk::IsSupportCommonUse() {
    return _sdk && _sdk->IsSupportCommonUse();
}

void TolvoSdk::AddCommonUse(SdkAction success, SdkAction fail) {
    if (_sdk) _sdk->AddCommonUse(std::move(success), std::move(fail));
}

// ---- payment

void TolvoSdk::Pay(int price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc) {
    if (_sdk) _sdk->Pay(price, productId, productName, productDesc);
}

// Without a channel `complete` gets true together with an empty list, so a caller has to expect an
// empty list even when the flag is true.
void TolvoSdk::RequestProductInfo(RequestProductInfoResult complete) {
    if (_sdk)
        _sdk->RequestProductInfo(std::move(complete));
    else
        SdkInvoke(complete, true, std::vector<ProductInfo>{});
}

// The text given without a channel is "no support" here and in GetWxGameClubData but "not support"
// in the two share-task calls; code that compares it has to know both.
void TolvoSdk::RestoreCompletedPayInfo(SdkAction success, SdkActionOf<const std::string&> fail) {
    if (_sdk)
        _sdk->RestoreCompletedPayInfo(std::move(success), std::move(fail));
    else
        SdkInvoke(fail, "no support");
}

void TolvoSdk::Gift(const std::string& giftCode) {
    if (_sdk) _sdk->Gift(giftCode);
}

bool TolvoSdk::CanGift() {
    return _sdk && _sdk->CanGift();
}

// ---- tracking

void TolvoSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                        EventLevel level) {
    // The three DotEvent forms differ only in the type of the value. Wrapping it in KVValue lets
    // one Track overload deal with all of them.
    Track(eventName, field, KVValue(value), level);
}

void TolvoSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
    Track(eventName, field, KVValue(value), level);
}

void TolvoSdk::DotEvent(const std::string& eventName, const std::string& field, float value,
                        EventLevel level) {
    Track(eventName, field, KVValue(value), level);
}

void TolvoSdk::Track(const std::string& eventName, const std::string& field, const KVValue& value,
                     EventLevel level) {
    KVItems items;
    // An empty value, the variant's std::monostate, is sent as the 32-bit integer 1, so the
    // channel gets a countable value for the field. Other values pass unchanged, including 0 and
    // empty text.
    items.Add(field, std::holds_alternative<std::monostate>(value) ? KVValue(std::int32_t{1}) : value);
    Track(eventName, items, level);
}

// The DotEvent and DoEventMultiple forms all end here, so a change meant for all of them belongs
// in this method. TrackSpecial and UmaTrackEvent go to the channel by themselves. Without a
// channel the event is dropped.
void TolvoSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->Track(eventName, items, level);
}

void TolvoSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
    Track(eventName, items, level);
}

// A null or empty array does not stop the event: it is sent with no items.
void TolvoSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const KVObjectArray* keyValues) {
    Track(eventName, ObjectsToKvItems(keyValues), level);
}

void TolvoSdk::DoEventMultiple(const std::string& eventName, const KVObjectArray* keyValues) {
    Track(eventName, ObjectsToKvItems(keyValues), EventLevel::Level_0);
}

void TolvoSdk::SetUserProperty(const KVObjectArray* keyValues) {
    // Tested before the conversion, so a call made while the switch is off costs nothing. It also
    // returns without the log line that TrackUserProperty would write.
    if (!UserPropertyIsEnable) return;
    TrackUserProperty(ObjectsToKvItems(keyValues));
}

void TolvoSdk::SetUserProperty(const KVItems& items) {
    TrackUserProperty(items);
}

void TolvoSdk::TrackUserProperty(const std::string& property, const KVValue& value) {
    KVItems items;
    // Added as it is: an empty value is not turned into 1 here, in contrast to Track with a single
    // field.
    items.Add(property, value);
    TrackUserProperty(items);
}

// The other user-property forms come through here, which makes this the one place where the switch
// has to hold. It is tested before the channel, so the line about it is logged even when there is
// no channel.
void TolvoSdk::TrackUserProperty(const KVItems& items) {
    if (!UserPropertyIsEnable) {
        Log("[TolvoSdk] 用户属性开关已关闭，略过上报");
        return;
    }
    if (_sdk) _sdk->TrackUserProperty(items);
}

void TolvoSdk::TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->TrackSpecial(eventName, items, level);
}

void TolvoSdk::UmaTrackEvent(const std::string& eventId) {
    if (_sdk) _sdk->UmaTrackEvent(eventId);
}

void TolvoSdk::UmaTrackEvent(const std::string& eventId, const KVObjectArray& keyValues) {
    if (_sdk) _sdk->UmaTrackEvent(eventId, keyValues);
}

// ---- sharing and the game club

void TolvoSdk::Share(SdkAction success, SdkActionOf<int, const std::string&> fail) {
    // nullptr picks the overload with the Json pointer, so the channel is handed null, not an
    // empty object, and has to cope with it.
    Share(nullptr, std::move(success), std::move(fail));
}

void TolvoSdk::Share(const engine::Json* dictionary, SdkAction success,
                     SdkActionOf<int, const std::string&> fail) {
    if (_sdk) _sdk->Share(dictionary, std::move(success), std::move(fail));
}

void TolvoSdk::ShareApp(const std::string& title, const std::string& imageUrl, SdkAction success) {
    // The empty text stands for the image id and leads to the overload with four parameters, where
    // the action is called `result`.
    ShareApp(title, imageUrl, std::string(), std::move(success));
}

void TolvoSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        SdkAction result) {
    if (_sdk) _sdk->ShareApp(title, imageUrl, imageUrlId, std::move(result));
}

void TolvoSdk::SetShareStyle(const std::string& title, const std::string& imageUrl,
                             const std::string& imageUrlId) {
    if (_sdk) _sdk->SetShareStyle(title, imageUrl, imageUrlId);
}

void TolvoSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                 const std::string& imageUrlId, const std::string& query, SdkAction success) {
    if (_sdk) _sdk->ShareAppWithQuery(title, imageUrl, imageUrlId, query, std::move(success));
}

void TolvoSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                const std::string& imageUrlId, const std::string& taskId,
                                const std::string& ext, SdkAction success) {
    if (_sdk) _sdk->ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, std::move(success));
}

// Never gives null. With no channel, or with one that returns no button, the caller gets a
// SimpleWXGameClubBtn and can use it without a test.
std::shared_ptr<IWXGameClubBtn> TolvoSdk::CreateWXGameClubButton(int left, int top, int width, int height,
                                                                 const std::string& imageUrl) {
    std::shared_ptr<IWXGameClubBtn> button;
    if (_sdk) button = _sdk->CreateWXGameClubButton(left, top, width, height, imageUrl);
    if (!button) button = std::make_shared<SimpleWXGameClubBtn>();
    return button;
}

void TolvoSdk::GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>& dataTypeList,
                                 SdkActionOf<const std::vector<GameClubDataByType>*> success,
                                 SdkActionOf<const std::string&> fail) {
    if (_sdk)
        _sdk->GetWxGameClubData(dataTypeList, std::move(success), std::move(fail));
    else
        SdkInvoke(fail, "no support");
}

// Requests a single type and picks its value out of the list that comes back. `fail` runs for a
// request that fails, for a null answer and for a list without that type. The actions are captured
// by copy, since the answer may come after this method has returned and `fail` is also passed on
// as the last argument.
void TolvoSdk::GetWxGameClubDataOfType(std::int64_t dataType, SdkActionOf<std::int64_t> success,
                                       SdkActionOf<const std::string&> fail) {
    GetWxGameClubData(
        {{dataType, std::string()}},
        [dataType, success, fail](const std::vector<GameClubDataByType>* answer) {
            if (!answer) {
                SdkInvoke(fail, "返回数据为null");
                return;
            }
            // The first entry of the type decides: the return keeps a second one from running
            // `success` again, and keeps the failure below from following a success.
            for (const auto& entry : *answer)
                if (entry.dataType == dataType) {
                    SdkInvoke(success, entry.value);
                    return;
                }
            SdkInvoke(fail, "找不到匹配数据");
        },
        fail);
}

void TolvoSdk::GetWxGameClubDataJoinTime(SdkActionOf<std::int64_t> success,
                                         SdkActionOf<const std::string&> fail) {
    // The number goes into the request and is also what the returned entries are matched against,
    // so the two cannot differ. The next two methods do the same with 4 and 6.
    GetWxGameClubDataOfType(1, std::move(success), std::move(fail));
}

void TolvoSdk::GetWxGameClubDataPostLikeNumber(SdkActionOf<std::int64_t> success,
                                               SdkActionOf<const std::string&> fail) {
    GetWxGameClubDataOfType(4, std::move(success), std::move(fail));
}

void TolvoSdk::GetWxGameClubDataPostPublishNumber(SdkActionOf<std::int64_t> success,
                                                  SdkActionOf<const std::string&> fail) {
    GetWxGameClubDataOfType(6, std::move(success), std::move(fail));
}

void TolvoSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               SdkAction success, SdkActionOf<const std::string&> fail) {
    if (_sdk)
        _sdk->UploadShareTask(taskId, fromUid, ext, std::move(success), std::move(fail));
    else
        SdkInvoke(fail, "not support");
}

void TolvoSdk::GetShareTaskDetail(const std::string& taskId,
                                  SdkActionOf<const std::vector<ShareTaskDetailInfo>&> success,
                                  SdkActionOf<const std::string&> fail) {
    if (_sdk)
        _sdk->GetShareTaskDetail(taskId, std::move(success), std::move(fail));
    else
        SdkInvoke(fail, "not support");
}

// ---- remote content, mini-game extras, ranks

void TolvoSdk::PlayMiniGameBgm(const std::string& url) {
    if (_sdk) _sdk->PlayMiniGameBgm(url);
}

void TolvoSdk::StopMiniGameBgm() {
    if (_sdk) _sdk->StopMiniGameBgm();
}

bool TolvoSdk::HasMoreGame() {
    return _sdk && _sdk->HasMoreGame();
}

void TolvoSdk::OpenMoreGame() {
    if (_sdk) _sdk->OpenMoreGame();
}

void TolvoSdk::MPush_ReqItems(const std::string& planId, int count,
                              SdkActionOf<const MPushReqItemsData&> success,
                              SdkActionOf<const std::string&> fail) {
    // From here to UploadUserRankData, calls that take actions run none of them without a channel,
    // and log nothing.
    if (_sdk) _sdk->MPush_ReqItems(planId, count, std::move(success), std::move(fail));
}

void TolvoSdk::MPush_ClickItem(const MPushContent& content, SdkAction success,
                               SdkActionOf<const std::string&> fail) {
    if (_sdk) _sdk->MPush_ClickItem(content, std::move(success), std::move(fail));
}

void TolvoSdk::NerraApi_User(const std::string& route, const engine::Json& body,
                             SdkActionOf<const NerraApiResponse&> response,
                             SdkActionOf<const std::string&> fail) {
    if (_sdk) _sdk->NerraApi_User(route, body, std::move(response), std::move(fail));
}

bool TolvoSdk::GetSpecialGameSwitch() {
    return _sdk && _sdk->GetSpecialGameSwitch();
}

bool TolvoSdk::IsEnterFromSidebar() {
    return _sdk && _sdk->IsEnterFromSidebar();
}

bool TolvoSdk::IsSupportSidebar() {
    return _sdk && _sdk->IsSupportSidebar();
}

void TolvoSdk::NavigateToSidebar(SdkAction success, SdkActionOf<const std::string&> fail) {
    if (_sdk) _sdk->NavigateToSidebar(std::move(success), std::move(fail));
}

bool TolvoSdk::CanShareVideoToRank() {
    return _sdk && _sdk->CanShareVideoToRank();
}

void TolvoSdk::ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics,
                                SdkActionOf<const ShareAppSuccessResult&> success,
                                SdkActionOf<const std::string&> fail, SdkAction cancel) {
    if (_sdk)
        _sdk->ShareVideoToRank(title, desc, tag, topics, std::move(success), std::move(fail),
                               std::move(cancel));
}

void TolvoSdk::RequestVideoLikeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                                    SdkActionOf<const std::string&> fail, int numOfTop, RankType rankType,
                                    bool showToast) {
    if (_sdk)
        _sdk->RequestVideoLikeRank(tag, std::move(success), std::move(fail), numOfTop, rankType, showToast);
}

void TolvoSdk::RequestVideoTimeRank(const std::string& tag, SdkActionOf<const VideoRankRsp&> success,
                                    SdkActionOf<const std::string&> fail, int numOfTop, bool showToast) {
    if (_sdk) _sdk->RequestVideoTimeRank(tag, std::move(success), std::move(fail), numOfTop, showToast);
}

void TolvoSdk::NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail,
                                   SdkAction complete) {
    if (_sdk) _sdk->NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}

void TolvoSdk::ShowPrivacy() {
    if (_sdk) _sdk->ShowPrivacy();
}

bool TolvoSdk::IsEURegion() {
    return _sdk && _sdk->IsEURegion();
}

bool TolvoSdk::IsSupportPrivacyBtn() {
    return _sdk && _sdk->IsSupportPrivacyBtn();
}

void TolvoSdk::GetRankData(const RankData& rankData,
                           SdkActionOf<const std::vector<RankResponseInfo>&> success,
                           SdkActionOf<const std::string&> fail) {
    if (_sdk) _sdk->GetRankData(rankData, std::move(success), std::move(fail));
}

void TolvoSdk::UploadUserRankData(const UpScore& upScore, SdkAction success,
                                  SdkActionOf<const std::string&> fail) {
    if (_sdk) _sdk->UploadUserRankData(upScore, std::move(success), std::move(fail));
}

void TolvoSdk::GetGameJson(const std::string& matchVersion, SdkActionOf<const std::string&> onDataReceived) {
    // From here to GetSubsidyInfo a missing channel is logged as an error, but the caller's action
    // still does not run. Code that waits for an answer must not count on one in that case.
    if (NeedsChannel("GetGameJson")) _sdk->GetGameJson(matchVersion, std::move(onDataReceived));
}

void TolvoSdk::GetFeatureWhitelist(SdkActionOf<const std::vector<std::string>&> success, SdkAction fail) {
    if (NeedsChannel("GetFeatureWhitelist")) _sdk->GetFeatureWhitelist(std::move(success), std::move(fail));
}

void TolvoSdk::SetImRankData(const ImRankData& imRankData, SdkActionOf<bool, const std::string&> action) {
    if (NeedsChannel("SetImRankData")) _sdk->SetImRankData(imRankData, std::move(action));
}

void TolvoSdk::ShowImRankList(const ImRankListInfo& imRankListInfo,
                              SdkActionOf<bool, const std::string&> action) {
    if (NeedsChannel("ShowImRankList")) _sdk->ShowImRankList(imRankListInfo, std::move(action));
}

void TolvoSdk::RequestAssetDelivery(const std::string& packName,
                                    SdkActionOf<const std::string&, const std::string&> action) {
    if (NeedsChannel("RequestAssetDelivery")) _sdk->RequestAssetDelivery(packName, std::move(action));
}

// Empty text is the answer without a channel, so test for it before building a file name from the
// result.
std::string TolvoSdk::GetAssetPath(const std::string& packName) {
    return NeedsChannel("GetAssetPath") ? _sdk->GetAssetPath(packName) : std::string();
}

void TolvoSdk::RemovePack(const std::string& packName) {
    if (NeedsChannel("RemovePack")) _sdk->RemovePack(packName);
}

void TolvoSdk::CancelPack(const std::string& packName) {
    if (NeedsChannel("CancelPack")) _sdk->CancelPack(packName);
}

void TolvoSdk::GetSubsidyInfo(SdkActionOf<const SubsidyInfoResult&> success,
                              SdkActionOf<const std::string&> fail) {
    if (NeedsChannel("GetSubsidyInfo")) _sdk->GetSubsidyInfo(std::move(success), std::move(fail));
}

// ---- local files

std::vector<std::string> TolvoSdk::GetAndroidAssetsFiles(const std::string& dir) {
    return _sdk ? _sdk->GetAndroidAssetsFiles(dir) : SdkDevice::AndroidAssetFiles(dir);
}

std::vector<std::string> TolvoSdk::GetAAAndroidBundleFiles() {
    if (_sdk) return _sdk->GetAAAndroidBundleFiles();
    // Does in two steps what the channel would do in one: lists the bundle folder, then reduces
    // the files to distinct bundle names. As _sdk is empty here, GetAndroidAssetsFiles takes its
    // SdkDevice route.
    return SdkDevice::DistinctBundleNames(GetAndroidAssetsFiles(BaseSdk::kAndroidBundleFolder));
}

// ---- remote configuration

void TolvoSdk::RequestRemoteConfig(SdkActionOf<const std::string&> complete, float timeOut) {
    // Without a channel the answer is empty text, given inside this call, so `complete` can run
    // before RequestRemoteConfig returns.
    if (!_sdk) {
        SdkInvoke(complete, std::string());
        return;
    }
    // The channel's answer and the timer share one handler. Each holds a shared pointer to it, so
    // it lives until both have let go, whichever comes last.
    auto answer = std::make_shared<ActionHandlerOf<const std::string&>>(std::move(complete));
    _sdk->RequestRemoteConfig([answer](const std::string& text) { answer->Invoke(text, true); });
    // After timeOut seconds the timer hands over empty text, the same answer as without a channel,
    // so a caller needs one test for both. The timer is not stopped when the channel answers
    // earlier; it still goes through the handler.
    WaitTo(timeOut, [answer] { answer->Invoke(std::string(), true); });
}

// ---- HTTP and CDN settings

void TolvoSdk::HttpGet(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                       SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    // The channel's own HTTP comes first, and the facade's client is used only when there is no
    // channel. Just one branch runs, so the actions are moved once. If no client can be made,
    // neither action runs.
    if (_sdk) {
        _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
    } else if (XHttpClient* client = OwnHttpClient()) {
        client->Get(url, std::move(success), std::move(fail), header, timeOut);
    }
}

void TolvoSdk::HttpPost(const std::string& url, const std::string& data,
                        SdkActionOf<const HttpPostSuccessResult&> success,
                        SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    if (_sdk) {
        _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
    } else if (XHttpClient* client = OwnHttpClient()) {
        client->Post(url, data, std::move(success), std::move(fail), header, timeOut);
    }
}

// A timeOut of 0 or less selects CdnTimeoutSeconds, while 5 gives five seconds. The url passes
// through GetUrl, so it carries the current time.
engine::HttpRequest TolvoSdk::CdnRequest(const std::string& url, int timeOut) {
    engine::HttpRequest request = engine::HttpRequest::Get(GetUrl(url));
    request.timeout = std::chrono::seconds(timeOut > 0 ? timeOut : CdnTimeoutSeconds);
    return request;
}

// `url` and `complete` are taken by value because LoadCdnConfig returns while this coroutine still
// waits. `complete` runs once, at the end, with the object that was read or with an empty one
// after a failure, so from the result alone a failed load looks like an empty configuration.
engine::Routine TolvoSdk::CdnRoutine(std::string url, SdkActionOf<const engine::Json&> complete,
                                     int timeOut) {
    ChannelHttp::PendingRequest pending = ChannelHttp::Start(CdnRequest(url, timeOut));
    // Gives control back until the request is done. `pending` lives in the coroutine's own frame,
    // so the reference in the condition stays valid across the frames in between.
    co_await engine::Wait::Until([&pending] { return pending.Done(); });
    engine::Json config = engine::Json::object();
    const engine::HttpResponse& response = pending.Response();
    if (!response.Ok()) {
        Log("load config error");
    } else if (auto parsed = engine::JsonText::Parse(response.body); parsed && parsed->is_object()) {
        // Reached only for a JSON object. A list or a bare number parses too but ends in the
        // branch below, so a receiver can look up members without testing the type first.
        config = std::move(*parsed);
        Log("load config done");
    } else {
        engine::Log::Warning("[TolvoSdk] CDN 配置不是 JSON 对象，按空配置处理");
        Log("load config error");
    }
    SdkInvoke(complete, config);
}

void TolvoSdk::LoadCdnConfig(const std::string& url, SdkActionOf<const engine::Json&> complete, int timeOut) {
    engine::RoutineSystem::Get().Start(this, CdnRoutine(url, std::move(complete), timeOut));
}

// ---- cloud save

void TolvoSdk::CloudArchive_Initialize(SdkAction success, SdkActionOf<const std::string&> fail) {
    // The local server was dealt with in Initialise, so nothing is left to do and `success` runs
    // before this method returns.
    if (UseLocalHostCloudArchiveServer()) {
        SdkInvoke(success);
        return;
    }
    if (_sdk) _sdk->CloudArchive_Initialize(std::move(success), std::move(fail));
}

void TolvoSdk::CloudArchive_GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                                    SdkActionOf<const std::string&> fail) {
    // The two routes exclude each other. A channel such as Google can have a channel object and
    // still be marked as having no cloud saves; the return keeps the request from going to that
    // object as well.
    if (UseLocalHostCloudArchiveServer()) {
        if (LocalHostCloudArchiveServer* server = LocalServer())
            server->GetKeys(std::move(success), std::move(fail));
        return;
    }
    if (_sdk) _sdk->CloudArchive_GetKeys(std::move(success), std::move(fail));
}

void TolvoSdk::CloudArchive_GetData(const std::string& key,
                                    SdkActionOf<const CloudArchiveGetDateResult&> success,
                                    SdkActionOf<const std::string&> fail) {
    if (UseLocalHostCloudArchiveServer()) {
        if (LocalHostCloudArchiveServer* server = LocalServer())
            server->GetData(key, std::move(success), std::move(fail));
        return;
    }
    if (_sdk) _sdk->CloudArchive_GetData(key, std::move(success), std::move(fail));
}

// Neither this method nor CloudArchive_UploadSync takes an action, so the call itself tells the
// caller nothing about the outcome. The version number is handed on unchanged on both routes.
void TolvoSdk::CloudArchive_SetData(const std::string& key, std::int64_t version,
                                    const std::string& content) {
    if (UseLocalHostCloudArchiveServer()) {
        if (LocalHostCloudArchiveServer* server = LocalServer()) server->SetData(key, version, content);
        return;
    }
    if (_sdk) _sdk->CloudArchive_SetData(key, version, content);
}

void TolvoSdk::CloudArchive_UploadSync() {
    if (UseLocalHostCloudArchiveServer()) {
        if (LocalHostCloudArchiveServer* server = LocalServer()) server->UploadSync();
        return;
    }
    if (_sdk) _sdk->CloudArchive_UploadSync();
}

// ---- network facts

bool TolvoSdk::IsSeaApp() {
    // A channel may decide this for itself. CommonTool answers only when there is none, which
    // matches the value GetArea uses in the same situation.
    return _sdk ? _sdk->IsSeaApp() : CommonTool::IsSeaApp();
}

void TolvoSdk::GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail) {
    if (_sdk)
        _sdk->GetNTP(std::move(success), std::move(fail));
    else
        HttpApi::GetNTP(std::move(success), std::move(fail));
}

void TolvoSdk::GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail) {
    if (_sdk) {
        _sdk->GetIp(std::move(success), std::move(fail));
        return;
    }
    HttpApi::GetIp(
        [success = std::move(success)](const std::string& ip) {
            SdkInvoke(success, ip.empty() ? std::string("127.0.0.1") : ip);
        },
        std::move(fail));
}

void TolvoSdk::GetArea(SdkActionOf<const AreaData&> success, SdkActionOf<const std::string&> fail) {
    if (_sdk) {
        _sdk->GetArea(std::move(success), std::move(fail));
        return;
    }
    // The lookup does no networking of its own accord here: it is handed two functions, this
    // facade's GetIp and HttpGet. As _sdk is empty, they lead to HttpApi and to the facade's own
    // client. Both capture `this`, so the facade must live until the lookup has finished.
    AreaLookup::Run(
        CommonTool::IsSeaApp(),
        [this](AreaLookup::IpSuccess s, AreaLookup::Fail f) { GetIp(std::move(s), std::move(f)); },
        [this](const std::string& url, AreaLookup::GetSuccess s, AreaLookup::Fail f) {
            HttpGet(url, std::move(s), std::move(f), {}, AreaLookup::kTimeOutSeconds);
        },
        std::move(success), std::move(fail));
}

int TolvoSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    // The choice about blocking input reaches the channel only; the built-in toast below takes no
    // input and has no use for it.
    if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
    ToastGUI* toast = ToastGUI::Instance();
    // ToastGUI counts its ids from 1, which leaves 0 free to mean that nothing was shown.
    return toast ? toast->Show(text, duration) : 0;
}

int SdkToast::Toast(const std::string& text, bool blocksRaycasts, float duration) {
    // Creates the facade if there is none yet, so a toast can be the call that starts the whole
    // channel set-up.
    TolvoSdk* sdk = TolvoSdk::Instance();
    return sdk ? sdk->ShowToast(text, blocksRaycasts, duration) : 0;
}

namespace {
// The variable exists for its initialiser, which registers the callback during static set-up. The
// callback sets the static switches to fixed values and empties the events, so that handlers of
// one run do not reach into the next. LOG_MODE depends on this, as CheckDebugMode only ever turns
// it on. A new static switch or event of TolvoSdk belongs in this list.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    TolvoSdk::LOG_MODE = false;
    TolvoSdk::UserPropertyIsEnable = true;
    TolvoSdk::OnVideoRewardSuccessEvent.Clear();
    TolvoSdk::OnIOSPauseGameEvent.Clear();
    TolvoSdk::OnRecordCompleteEvent.Clear();
    TolvoSdk::OnCloudArchiveSyncBeginEvent.Clear();
    TolvoSdk::OnCloudArchiveSyncEndEvent.Clear();
    // With the handle gone, the next Instance call builds a new facade and looks at the channel
    // and the marker file afresh.
    TolvoSdk::SetInstanceNull();
});
}  // namespace
