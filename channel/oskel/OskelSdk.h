/*
 * Declares the adapter between the game's channel contract and the aggregator. Calls go out
 * through one aggregator pointer fixed at construction, and answers come back through the
 * privately inherited callback interface. The expected order is construction, OnCreate, then Login
 * and the other calls; destruction detaches the callbacks.
 */
#pragma once

#include <memory>
#include <optional>

#include "channel/oskel/AndroidKilnPlayerInstance.h"
#include "channel/oskel/OskelAggregator.h"
#include "channel/sdk/ActionHandler.h"
#include "channel/sdk/BaseSdk.h"

// The channel of the Android builds: an adapter from the channel contract to the aggregator SDK;
// tracked events go to the host activity as "ReportEvent" instead.
class OskelSdk : public BaseSdk, private IOskelAggregatorCallbacks {
public:
    OskelSdk();
    // Must run before callbacks could reach a dead object, as the aggregator holds a plain pointer
    // to this one.
    ~OskelSdk() override;

    // The events' and user properties' fields as the aggregator and the activity take them.
    static engine::Json ConvertFields(const KVItems& items);
    // {"eventName":..., "data":{...}, "level":n}
    static std::string EventMessage(const std::string& eventName, const KVItems& items, EventLevel level);
    // The player-data record sent after each login.
    static OskelUserExtraData PlayerData();

    void OnCreate() override;
    void InitSdk(SdkAction success, SdkAction fail) override;
    void Login(SdkAction success, SdkAction fail) override;
    void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) override;
    bool HasVideo() override;
    bool HasInters() override;
    void ShowInters(const std::string& scene, SdkAction onClose) override;
    void ShowBanner(BannerType bannerType) override;
    void HideBanner() override;
    bool HasBigNative() override;
    void HideBigNative() override;
    void ShowBigNative(const std::string& scene) override;
    void ShowFloatIconAd(float posX, float posY) override;
    void HideFloatIcon() override;
    bool IsSupportExitRetention() override;
    void PopUpExitRetention() override;
    bool HasExit() override;
    void Exit() override;
    ChannelName GetChannelName() override;
    bool HasGameCounsel() override;
    void Pay(int price, const std::string& productId, const std::string& productName,
             const std::string& productDesc) override;
    void Gift(const std::string& giftCode) override;
    bool CanGift() override;
    void TrackUserProperty(const KVItems& items) override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
    bool HasMoreGame() override;
    void OpenMoreGame() override;
    bool GetSpecialGameSwitch() override;

    // Results the aggregator reports later.
    void OnPayCallback(int code, const std::string& productId, const std::string& orderId);
    void OnGiftCallBack(int propNumber, int propType, const std::string& msg);
    void OnLoginOut();

private:
    // Private here, yet reachable by the aggregator through the interface pointer that OnCreate
    // hands over.
    void OnInitSuccess() override;
    void OnInitFailed() override;
    void OnLoginSuccess() override;
    void OnLoginFailed() override;
    void OnSwitchAccount() override;
    void OnLogout() override;
    void OnGiftResult(int propNumber, int propType, const std::string& msg) override;
    void OnPayResult(int code, const std::string& productId, const std::string& orderId) override;

    // Common end of Login and of the aggregator's login and account-switch callbacks; may run more
    // than once for one Login.
    void LoginResult(bool success);

    std::shared_ptr<IOskelAggregator> aggregator;
    // Null until the first Login; each Login replaces this and loginFail, so an earlier caller
    // still waiting is forgotten.
    std::unique_ptr<ActionHandler> loginSuccess;
    std::unique_ptr<ActionHandler> loginFail;
    // Empty until OnCreate, because building it looks up the activity.
    std::optional<AndroidKilnPlayerInstance> activityBridge;
};
