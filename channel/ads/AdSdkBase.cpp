/*
 * Runs the clock between interstitials and the bookkeeping after one succeeds.
 */
#include "channel/ads/AdSdkBase.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Time.h"

void AdSdkBase::Update() {
    adTimeAccumulate += engine::Time::DeltaTime();
}

void AdSdkBase::ShowInterstitialWithScene(const std::string& scene, SdkAction action) {
    engine::Handle<AdSdkBase> self(this);
    ShowInterstitial(placementIdInterstitial, scene, [self, action = std::move(action)] {
        // The ad can outlive this component, so the handle guards only the clock; the action and
        // the count still run.
        if (AdSdkBase* me = self.Get()) me->adTimeAccumulate = 0;
        SdkInvoke(action);
        AdSdkManager::CountInterstitial();
    });
}
