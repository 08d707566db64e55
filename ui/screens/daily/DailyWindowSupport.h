#pragma once

#include "channel/ads/AdSdkManager.h"

// What the daily-event windows share: the ad manager's bookkeeping when one shows or hides.
class DailyWindowSupport {
public:
    DailyWindowSupport() = delete;

    // Shown: the analytics scene, the game-club button hidden, an interstitial offered; with
    // `firstShowOnly` the run's first showing only clears the ad manager's first-showing flag.
    static void AdsOnShown(AdSdkManager::SceneName scene, bool firstShowOnly = false);
    // Hidden: back to the main analytics scene, the game-club button shown, an interstitial offered;
    // with `interBeforeScene` the interstitial is asked while the window's scene is still current.
    static void AdsOnHidden(bool interBeforeScene = false);
};
