#pragma once

#include <string>

#include "channel/sdk/SdkTypes.h"
#include "engine/core/Behaviour.h"

// A base for an ad back-end component; nothing in this game derives from it.
class AdSdkBase : public engine::Behaviour {
public:
    std::string placementIdRewardvideo;
    std::string placementIdInterstitial;
    std::string placementIdBanner;
    bool isInit = false;
    bool disableInterstitial = false;

    // Seconds since the last interstitial (counted from -10 at start).
    float LastAdShowTime() const { return adTimeAccumulate; }

    virtual void Init() {}
    virtual float GetBannerHeight() { return 0; }
    virtual void HideBanner(const std::string&) {}
    virtual void LoadRewardVideo() {}
    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual void LoadBanner() {}
    virtual void ShowBanner(const std::string&) {}
    virtual void ShowNative() {}
    virtual void HideNative() {}
    virtual void LoadInterstitial() {}
    virtual bool IsInterstitialReady() { return false; }
    virtual void ShowInterstitial(const std::string& placementId, const std::string& scene,
                                  SdkAction onSuccess) {
        (void)placementId, (void)scene, (void)onSuccess;
    }
    virtual void ShowRewardedVideo(SdkAction success, SdkAction fail) { (void)success, (void)fail; }
    virtual void ShowRewardedVideoWithScene(const std::string& scene, SdkAction success, SdkAction fail) {
        (void)scene, (void)success, (void)fail;
    }
    virtual void ShowFloat() {}
    virtual void HideFloat() {}

    void ShowBanner() { ShowBanner(placementIdBanner); }
    void HideBanner() { HideBanner(placementIdBanner); }
    // An interstitial on the interstitial placement; its success restarts the clock, runs the action
    // and counts the ad in the save.
    void ShowInterstitialWithScene(const std::string& scene, SdkAction action);

protected:
    void Update() override;

private:
    float adTimeAccumulate = -10;
};
