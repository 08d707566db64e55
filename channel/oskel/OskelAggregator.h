#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channel/sdk/SdkTypes.h"

// The aggregator SDK of the Android builds and the host activity, as the aggregator channel sees
// them. The platform layer installs the real ones; without them the channel answers as a device
// without ads.

// The four results an ad request hands over.
struct OskelAdCallbacks {
    SdkAction onShow, onShowFail, clicked, onClose;
};

// The aggregator's user-extra-data record, sent after every login.
struct OskelUserExtraData {
    int dataType = 0;
    std::string roleID, roleName, roleLevel;
    int serverID = 0;
    std::string serverName;
    int moneyNum = 0;
    std::string vip;
    int gender = 0;
    std::string professionID, professionName, power, partyID, partyName;
    long long roleCreateTime = 0;
    long long roleLevelUpTime = 0;
};

// The aggregator's payment parameters.
struct OskelPayParams {
    std::string productId, productName, productDesc;
    int price = 0;
};

// What the aggregator reports, on the main thread.
class IOskelAggregatorCallbacks {
public:
    virtual ~IOskelAggregatorCallbacks() = default;
    virtual void OnInitSuccess() = 0;
    virtual void OnInitFailed() = 0;
    virtual void OnLoginSuccess() = 0;
    virtual void OnLoginFailed() = 0;
    virtual void OnSwitchAccount() = 0;
    virtual void OnLogout() = 0;
    virtual void OnGiftResult(int propNumber, int propType, const std::string& msg) = 0;
    virtual void OnPayResult(int code, const std::string& productId, const std::string& orderId) = 0;
};

class IOskelAggregator {
public:
    virtual ~IOskelAggregator() = default;
    // The receiver of the callbacks above; none detaches.
    virtual void SetCallbacks(IOskelAggregatorCallbacks* callbacks) = 0;
    virtual void Login() = 0;
    virtual void SubmitExtraData(const OskelUserExtraData& data) = 0;
    virtual bool IsRewardVideoReady() = 0;
    virtual void ShowRewardVideo(SdkAction onReward, SdkAction onNoReward, OskelAdCallbacks relays) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(OskelAdCallbacks relays) = 0;
    // position: "0" bottom, "1" top.
    virtual void ShowBanner(const std::string& position, OskelAdCallbacks relays) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBigNativeReady() = 0;
    virtual void ShowBigNative(OskelAdCallbacks relays) = 0;
    virtual void HideBigNative() = 0;
    virtual void ShowFloatIcon(float x, float y, OskelAdCallbacks relays) = 0;
    virtual void HideFloatIcon() = 0;
    virtual bool HasExitDialog() = 0;
    virtual void Exit() = 0;
    virtual int GetSubChannel() = 0;
    virtual void Pay(const OskelPayParams& params) = 0;
    virtual void ConfirmDelivery(const std::string& orderId) = 0;
    virtual void RedeemGift(const std::string& giftCode) = 0;
    virtual void SetUserProperties(const std::string& json) = 0;
    virtual bool GetCustomSwitch() = 0;
    virtual void OpenMoreGames() = 0;
};

// The host activity's methods.
class IHostActivity {
public:
    virtual ~IHostActivity() = default;
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    virtual void CallStatic(const std::string& method, const std::vector<std::string>& args) = 0;
};

// Where the platform layer puts the aggregator and the activity before the facade is made.
class OskelPlatform {
public:
    static void Install(std::shared_ptr<IOskelAggregator> aggregator,
                        std::shared_ptr<IHostActivity> activity);
    static void Uninstall();
    static std::shared_ptr<IOskelAggregator> Aggregator();
    static std::shared_ptr<IHostActivity> Activity();
};
