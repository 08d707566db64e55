/*
 * Switches the ad manager's scene, game-club button and interstitial as a daily window shows or
 * hides, doing nothing without an ad manager.
 */
#include "ui/screens/daily/DailyWindowSupport.h"

void DailyWindowSupport::AdsOnShown(AdSdkManager::SceneName scene, bool firstShowOnly) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    ads->SetCurrentScene(scene);
    ads->HideGameClubButton();
    // The scene and button are already set here, so the skipped first showing loses only its
    // interstitial.
    if (firstShowOnly && ads->firstLoad) {
        ads->firstLoad = false;
        return;
    }
    ads->ShowInter();
}

void DailyWindowSupport::AdsOnHidden(bool interBeforeScene) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    if (interBeforeScene) ads->ShowInter();
    ads->SetCurrentScene(AdSdkManager::SceneName::main);
    ads->ShowGameClubButton();
    if (!interBeforeScene) ads->ShowInter();
}
