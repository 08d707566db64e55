/*
 * Translates the game's channel calls into aggregator calls, and the aggregator's callbacks into
 * login, payment and gift results. Ad requests carry their own callbacks, while payments and gifts
 * are answered later through the SDK listener. Login is answered at once and may be answered again
 * by the aggregator, so its handlers are kept as members and cleared after success. The platform
 * layer must install the aggregator before construction and the activity before OnCreate, which
 * also registers this object for callbacks.
 */
#include "channel/oskel/OskelSdk.h"

#include "channel/oskel/TolvoADListener.h"
#include "channel/sdk/SdkDevice.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

void Trace(const std::string& text) {
    TolvoSdk::Log(text);
}

// Stands in while the platform layer has installed no aggregator: nothing is ready, requests end
// at once as not shown, so every caller still hears back.
class AbsentAggregator final : public IOskelAggregator {
public:
    void SetCallbacks(IOskelAggregatorCallbacks*) override {}
    void Login() override {}
    void SubmitExtraData(const OskelUserExtraData&) override {}
    bool IsRewardVideoReady() override { return false; }
    // Both endings are reported, the relay for the ad listener first and then the caller's own
    // no-reward action.
    void ShowRewardVideo(SdkAction, SdkAction onNoReward, OskelAdCallbacks relays) override {
        SdkInvoke(relays.onShowFail);
        SdkInvoke(onNoReward);
    }
    bool IsInterstitialReady() override { return false; }
    // A failed show is followed by a close, so a caller of ShowInters that waits for onClose goes
    // on.
    void ShowInterstitial(OskelAdCallbacks relays) override {
        SdkInvoke(relays.onShowFail);
        SdkInvoke(relays.onClose);
    }
    void ShowBanner(const std::string&, OskelAdCallbacks) override {}
    void HideBanner() override {}
    bool IsBigNativeReady() override { return false; }
    void ShowBigNative(OskelAdCallbacks) override {}
    void HideBigNative() override {}
    void ShowFloatIcon(float, float, OskelAdCallbacks) override {}
    void HideFloatIcon() override {}
    bool HasExitDialog() override { return false; }
    void Exit() override {}
    int GetSubChannel() override { return static_cast<int>(ChannelName::Unknown); }
    void Pay(const OskelPayParams&) override {}
    void ConfirmDelivery(const std::string&) override {}
    void RedeemGift(const std::string&) override {}
    void SetUserProperties(const std::string&) override {}
    bool GetCustomSwitch() override { return false; }
    void OpenMoreGames() override {}
};

}  // namespace

// After this constructor the aggregator is not null, which is why the other methods call it
// unchecked. One installed later is not picked up by this object.
OskelSdk::OskelSdk() : aggregator(OskelPlatform::Aggregator()) {
    if (!aggregator) {
        engine::Log::Warning("[OskelSdk] 聚合SDK未接入，广告与登录不可用");
        aggregator = std::make_shared<AbsentAggregator>();
    }
}

OskelSdk::~OskelSdk() {
    // The aggregator is shared and may outlive this object, so it must drop its raw pointer to the
    // receiver before the object is gone.
    aggregator->SetCallbacks(nullptr);
}

// Builds a flat JSON object from the entries. An entry without a value becomes 1 and a bool
// becomes text; other values go in as they are. For example a with no value, b = true and c = "x"
// give {"a":1,"b":"true","c":"x"}. If a key occurs twice, the later entry overwrites the earlier
// one.
engine::Json OskelSdk::ConvertFields(const KVItems& items) {
    engine::Json out = engine::Json::object();
    for (const auto& [key, value] : items.Entries()) {
        // The key is captured under a new name because C++17 lambdas cannot capture a structured
        // binding directly.
        std::visit(
            [&, &k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The type is chosen at compile time, so each branch is compiled just for the
                // types it fits; monostate has no value to store and needs its own branch.
                if constexpr (std::is_same_v<T, std::monostate>)
                    out[k] = 1;
                else if constexpr (std::is_same_v<T, bool>)
                    out[k] = v ? "true" : "false";
                else if constexpr (std::is_same_v<T, std::string>)
                    out[k] = v;
                else
                    out[k] = v;
            },
            value);
    }
    return out;
}

std::string OskelSdk::EventMessage(const std::string& eventName, const KVItems& items, EventLevel level) {
    engine::Json message = engine::Json::object();
    message["eventName"] = eventName;
    message["data"] = ConvertFields(items);
    // The level travels as the enum's number, so renumbering EventLevel changes what the receiver
    // gets.
    message["level"] = static_cast<int>(level);
    return engine::JsonText::Write(message);
}

// Apart from roleID, which comes from the device, the filled fields are constants; the two role
// times keep their default of 0.
OskelUserExtraData OskelSdk::PlayerData() {
    OskelUserExtraData d;
    d.dataType = 2;
    d.roleID = SdkDevice::DeviceUniqueIdentifier();
    d.roleName = "角色名称";
    d.roleLevel = "1";
    d.serverID = 12345;
    d.serverName = "1大区";
    d.moneyNum = 100;
    d.vip = "1";
    d.gender = 1;
    d.professionID = "123";
    d.professionName = "圣骑士";
    d.power = "123456789";
    d.partyID = "123";
    d.partyName = "宇宙无敌超级厉害帮";
    return d;
}

void OskelSdk::OnCreate() {
    engine::Log::Info("[OskelSdk] OnCreate...");
    // The bridge takes the activity installed at this moment. Until this line has run, Track has
    // no bridge and sends nothing.
    activityBridge.emplace();
    // From here the aggregator may call back into this object, until the destructor detaches it.
    aggregator->SetCallbacks(this);
    engine::Log::Info("[OskelSdk] OnCreate Done!");
}

// Reports success straight away without waiting for the aggregator, whose own OnInitSuccess and
// OnInitFailed are merely logged.
void OskelSdk::InitSdk(SdkAction success, SdkAction) {
    Trace("[OskelSdk] InitSdk 成功");
    SdkInvoke(success);
}

void OskelSdk::Login(SdkAction success, SdkAction fail) {
    Trace("[OskelSdk] Login...");
    // Both handlers are stored before the aggregator is called, since it could answer from inside
    // Login.
    loginSuccess = std::make_unique<ActionHandler>(std::move(success));
    loginFail = std::make_unique<ActionHandler>(std::move(fail));
    aggregator->Login();
    // The game goes on at once; the aggregator's own answer arrives later through the callbacks.
    LoginResult(true);
}

// Login calls this at once with true: the caller's success runs, the player data is sent and both
// handlers are cleared. If OnLoginSuccess arrives afterwards, it finds the handlers cleared but
// sends the player data a second time.
void OskelSdk::LoginResult(bool success) {
    if (success) {
        // The handlers are null until the first Login, and the aggregator may report a login
        // before that.
        if (loginSuccess) loginSuccess->Invoke(true);
        aggregator->SubmitExtraData(PlayerData());
        if (loginSuccess) loginSuccess->Clear();
        if (loginFail) loginFail->Clear();
    } else {
        if (loginFail) loginFail->Invoke(true);
        if (loginSuccess) loginSuccess->Clear();
    }
}

void OskelSdk::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
    Trace("[OskelSdk] ShowVideo sceneName：" + sceneName);
    // The caller's two actions decide about the reward; the relays separately inform the shared
    // video listener about showing, clicking and closing.
    aggregator->ShowRewardVideo(std::move(success), std::move(fail),
                                TolvoADListener::Relays(TolvoADListener::VideoHandler()));
}

bool OskelSdk::HasVideo() {
    const bool flag = aggregator->IsRewardVideoReady();
    TolvoSdk::LogFormat("[OskelSdk] HasVideo flag：{0}", flag);
    return flag;
}

bool OskelSdk::HasInters() {
    const bool flag = aggregator->IsInterstitialReady();
    TolvoSdk::LogFormat("[OskelSdk] HasInters flag:{0}", flag);
    return flag;
}

void OskelSdk::ShowInters(const std::string& scene, SdkAction onClose) {
    Trace("[OskelSdk] ShowInters scene:" + scene);
    OskelAdCallbacks relays = TolvoADListener::Relays(TolvoADListener::InterHandler());
    // This replaces the close relay, so the shared listener has to be told here by hand. It hears
    // of the close before the caller's action runs.
    relays.onClose = [onClose = std::move(onClose)] {
        TolvoADListener::InterHandler().InvokeOnAdClosed();
        SdkInvoke(onClose);
    };
    aggregator->ShowInterstitial(std::move(relays));
}

void OskelSdk::ShowBanner(BannerType bannerType) {
    TolvoSdk::LogFormat("[OskelSdk] ShowBanner arg：{0}", EnumName(bannerType));
    // The aggregator expects "0" for bottom and "1" for top, so the numeric values of BannerType
    // must keep that meaning.
    aggregator->ShowBanner(std::to_string(static_cast<int>(bannerType)),
                           TolvoADListener::Relays(TolvoADListener::BannerHandler()));
}

void OskelSdk::HideBanner() {
    Trace("[OskelSdk] HideBanner");
    aggregator->HideBanner();
}

bool OskelSdk::HasBigNative() {
    const bool flag = aggregator->IsBigNativeReady();
    TolvoSdk::LogFormat("[OskelSdk] HasBigNative flag:{0}", flag);
    return flag;
}

void OskelSdk::HideBigNative() {
    Trace("[OskelSdk] HideBigNative");
    aggregator->HideBigNative();
}

void OskelSdk::ShowBigNative(const std::string& scene) {
    Trace("[OskelSdk] ShowBigNative scene:" + scene);
    aggregator->ShowBigNative(TolvoADListener::Relays(TolvoADListener::BigNativeHandler()));
}

void OskelSdk::ShowFloatIconAd(float posX, float posY) {
    TolvoSdk::LogFormat("[OskelSdk] ShowFloatIconAd posX：{0} posY:{1}", posX, posY);
    aggregator->ShowFloatIcon(posX, posY, TolvoADListener::Relays(TolvoADListener::FloatIconHandler()));
}

void OskelSdk::HideFloatIcon() {
    Trace("[OskelSdk] HideFloatIcon");
    aggregator->HideFloatIcon();
}

bool OskelSdk::IsSupportExitRetention() {
    const bool flag = aggregator->HasExitDialog();
    TolvoSdk::LogFormat("[OskelSdk] isSupportExit flag:{0}", flag);
    return flag;
}

void OskelSdk::PopUpExitRetention() {
    Trace("[OskelSdk] PopUpExitRetention");
    aggregator->Exit();
}

// True even when the aggregator has no exit dialog; IsSupportExitRetention answers that question.
bool OskelSdk::HasExit() {
    Trace("[OskelSdk] HasExit 返回true");
    return true;
}

void OskelSdk::Exit() {
    Trace("[OskelSdk] Exit");
    aggregator->Exit();
}

ChannelName OskelSdk::GetChannelName() {
    // The aggregator's number is cast unchecked, so ChannelName must use the same numbering as the
    // aggregator. It is asked anew on each call, not cached.
    const auto code = static_cast<ChannelName>(aggregator->GetSubChannel());
    TolvoSdk::LogFormat("[OskelSdk] GetChannelName result:{0}", EnumName(code));
    return code;
}

// True for every channel except the two named here, including Unknown when no aggregator is
// installed.
bool OskelSdk::HasGameCounsel() {
    const ChannelName code = GetChannelName();
    return code != ChannelName::HuaWei_Sea && code != ChannelName::Honor_Sea;
}

// Returns without a result; the outcome comes back through OnPayResult and goes on to the SDK
// listener.
void OskelSdk::Pay(int price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc) {
    TolvoSdk::LogFormat("[OskelSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3}", price,
                        productId, productName, productDesc);
    OskelPayParams params;
    params.productId = productId;
    params.productName = productName;
    params.productDesc = productDesc;
    params.price = price;
    aggregator->Pay(params);
}

// The outcome arrives later in OnGiftCallBack.
void OskelSdk::Gift(const std::string& giftCode) {
    Trace("[OskelSdk] Gift giftCode:" + giftCode + " ");
    aggregator->RedeemGift(giftCode);
}

bool OskelSdk::CanGift() {
    Trace("[OskelSdk] CanGift result:true ");
    return true;
}

void OskelSdk::TrackUserProperty(const KVItems& items) {
    // The check spares building the JSON text when logging is off. The log shows the items as
    // given, while the aggregator receives the converted fields.
    if (TolvoSdk::LOG_MODE) Trace("[OskelSdk] TrackUserProperty items:" + items.ToJson());
    aggregator->SetUserProperties(engine::JsonText::Write(ConvertFields(items)));
}

void OskelSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    TolvoSdk::LogFormat("[OskelSdk] Track eventName：{0} items:{1} level:{2}", eventName, items.ToJson(),
                        EnumName(level));
    // With a bridge but no activity behind it, the event is logged as dropped by the bridge.
    if (activityBridge) activityBridge->Call("ReportEvent", {EventMessage(eventName, items, level)});
}

bool OskelSdk::HasMoreGame() {
    const bool flag = GetChannelName() == ChannelName::Oppo;
    TolvoSdk::LogFormat("[OskelSdk] HasMoreGame flag:{0} ", flag);
    return flag;
}

void OskelSdk::OpenMoreGame() {
    Trace("[OskelSdk] OpenMoreGame");
    aggregator->OpenMoreGames();
}

bool OskelSdk::GetSpecialGameSwitch() {
    const bool flag = aggregator->GetCustomSwitch();
    TolvoSdk::LogFormat("[OskelSdk] GetSpecialGameSwitch result：{0}", flag);
    return flag;
}

// Code 0 is a paid order and code 1 a failed one; other codes produce no result.
void OskelSdk::OnPayCallback(int code, const std::string& productId, const std::string& orderId) {
    const auto& listener = SdkListener();
    if (code == 0) {
        // The game hears of the purchase before the order is confirmed as delivered, so its
        // handler runs ahead of the confirmation.
        if (listener) listener->InvokeOnPayResult(true, productId, orderId, "", "");
        aggregator->ConfirmDelivery(orderId);
    } else if (code == 1) {
        if (listener) listener->InvokeOnPayResult(false, productId, orderId, "", "");
    }
}

// The gift counts as redeemed just when msg is exactly "success". For example (5, 2, "success")
// reaches the listener as true, 5 and "2", the type being passed as text.
void OskelSdk::OnGiftCallBack(int propNumber, int propType, const std::string& msg) {
    TolvoSdk::LogFormat("[OskelSdk] OnGiftCallBack propNumber:{0} propType:{1}  msg:{2}", propNumber,
                        propType, msg);
    if (const auto& listener = SdkListener())
        listener->InvokeOnGiftResult(msg == "success", propNumber, std::to_string(propType));
}

void OskelSdk::OnLoginOut() {
    Trace("[OskelSdk] OnLoginOut");
    const ChannelName code = GetChannelName();
    // On other channels a logout has no further effect here.
    if (code != ChannelName::_4399_AD && code != ChannelName::_4399) return;
    Trace("[OskelSdk] _4399,_4399_AD 特殊处理，登出时杀掉游戏进程");
    // The aggregator gets its exit call first, if it has a dialog, and the engine is asked to quit
    // in either case. The engine may already be gone, hence the check.
    if (IsSupportExitRetention()) aggregator->Exit();
    if (engine::Engine::Exists()) engine::Engine::Instance().RequestQuit();
}

void OskelSdk::OnInitSuccess() {
    engine::Log::Info("初始化成功，登录游戏");
    engine::Log::Info("SDK Initialization succeeded. Login to the game");
}

void OskelSdk::OnInitFailed() {
    engine::Log::Error("SDK初始化失败！");
    engine::Log::Error("SDK initialization failed!");
}

void OskelSdk::OnLoginSuccess() {
    engine::Log::Info("登录成功,进入游戏...");
    engine::Log::Info("Login successful, enter the game...");
    LoginResult(true);
}

void OskelSdk::OnLoginFailed() {
    engine::Log::Error("登录失败！");
    engine::Log::Error("Login failed!");
    LoginResult(false);
}

// Treated like a successful login, so the player data is sent again.
void OskelSdk::OnSwitchAccount() {
    engine::Log::Error("切换账号成功！");
    engine::Log::Error("Account switching succeeded");
    LoginResult(true);
}

void OskelSdk::OnLogout() {
    engine::Log::Error("登出账号成功！");
    engine::Log::Error("Account logout succeeded");
    OnLoginOut();
}

void OskelSdk::OnGiftResult(int propNumber, int propType, const std::string& msg) {
    OnGiftCallBack(propNumber, propType, msg);
}

void OskelSdk::OnPayResult(int code, const std::string& productId, const std::string& orderId) {
    OnPayCallback(code, productId, orderId);
}
