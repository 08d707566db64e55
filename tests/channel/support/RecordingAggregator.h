/*
 * Plays both the aggregator and the host activity in memory: requests are turned into entries of
 * public lists, and readiness questions are answered from public flags a test sets beforehand.
 * Nothing is answered by itself; a test runs the stored reward actions, relays or callbacks when
 * it wants the aggregator to respond. Parameters that matter are joined to the entry after a
 * colon, so order and arguments can be checked together.
 */
#pragma once

#include <string>
#include <vector>

#include "channel/oskel/OskelAggregator.h"

namespace testing_support {

// A stand-in for the aggregator SDK and the host activity that records every request and lets a
// test play the aggregator's callbacks.
class RecordingAggregator : public IOskelAggregator, public IHostActivity {
public:
    void SetCallbacks(IOskelAggregatorCallbacks* c) override { callbacks = c; }
    void Login() override { calls.push_back("Login"); }
    void SubmitExtraData(const OskelUserExtraData& data) override {
        submitted.push_back(data);
        calls.push_back("SubmitExtraData");
    }
    bool IsRewardVideoReady() override { return videoReady; }
    // The actions are only kept, and a second show replaces them, so a test has to run them before
    // the next video.
    void ShowRewardVideo(SdkAction onReward, SdkAction onNoReward, OskelAdCallbacks relays) override {
        calls.push_back("ShowRewardVideo");
        reward = std::move(onReward);
        noReward = std::move(onNoReward);
        lastRelays = std::move(relays);
    }
    bool IsInterstitialReady() override { return intersReady; }
    void ShowInterstitial(OskelAdCallbacks relays) override {
        calls.push_back("ShowInterstitial");
        lastRelays = std::move(relays);
    }
    // The position becomes part of the entry, as in "ShowBanner:bottom"; the relays are dropped
    // and cannot be played.
    void ShowBanner(const std::string& position, OskelAdCallbacks) override {
        calls.push_back("ShowBanner:" + position);
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsBigNativeReady() override { return false; }
    void ShowBigNative(OskelAdCallbacks) override { calls.push_back("ShowBigNative"); }
    void HideBigNative() override { calls.push_back("HideBigNative"); }
    void ShowFloatIcon(float, float, OskelAdCallbacks) override { calls.push_back("ShowFloatIcon"); }
    void HideFloatIcon() override { calls.push_back("HideFloatIcon"); }
    bool HasExitDialog() override { return exitDialog; }
    void Exit() override { calls.push_back("Exit"); }
    int GetSubChannel() override { return subChannel; }
    void Pay(const OskelPayParams& params) override { calls.push_back("Pay:" + params.productId); }
    void ConfirmDelivery(const std::string& orderId) override {
        calls.push_back("ConfirmDelivery:" + orderId);
    }
    void RedeemGift(const std::string& code) override { calls.push_back("RedeemGift:" + code); }
    // Goes to its own list and leaves no entry in calls.
    void SetUserProperties(const std::string& json) override { userProperties.push_back(json); }
    bool GetCustomSwitch() override { return customSwitch; }
    void OpenMoreGames() override { calls.push_back("OpenMoreGames"); }

    void Call(const std::string& method, const std::vector<std::string>& args) override {
        activityCalls.push_back({method, args});
    }
    void CallStatic(const std::string& method, const std::vector<std::string>& args) override {
        activityCalls.push_back({"static:" + method, args});
    }

    // Compares whole entries, so Count("ShowBanner") does not find "ShowBanner:bottom".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    // Not owned, and null until SetCallbacks() has run, so a test checks that before it plays a
    // callback.
    IOskelAggregatorCallbacks* callbacks = nullptr;
    bool videoReady = false, intersReady = false, exitDialog = false, customSwitch = false;
    int subChannel = -1;
    std::vector<std::string> calls;
    std::vector<OskelUserExtraData> submitted;
    std::vector<std::string> userProperties;
    std::vector<std::pair<std::string, std::vector<std::string>>> activityCalls;
    SdkAction reward, noReward;
    // Shared by videos and interstitials: the latest show of either kind overwrites it.
    OskelAdCallbacks lastRelays;
};

}  // namespace testing_support
