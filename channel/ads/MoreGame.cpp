/*
 * Switches the button's scene object on and off by asking the channel SDK anew each time; a
 * missing SDK counts as having no page.
 */
#include "channel/ads/MoreGame.h"

#include "channel/ads/AdSdkManager.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

bool ChannelHasMoreGame() {
    TolvoSdk* sdk = TolvoSdk::Instance();
    return sdk && sdk->HasMoreGame();
}

}  // namespace

void MoreGame::Wake() {
    instance = this;
    // This first answer is not final: ShowMoreGame asks again and can switch on an object that was
    // switched off here.
    GetSceneObject()->SetActive(ChannelHasMoreGame());
}

void MoreGame::ShowMoreGame() {
    if (ChannelHasMoreGame()) GetSceneObject()->SetActive(true);
}

void MoreGame::HideMoreGame() {
    GetSceneObject()->SetActive(false);
}

void MoreGame::OnTap() {
    engine::Log::Info("打开更多精彩");
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->clickMoreGame = true;
    if (ChannelHasMoreGame()) TolvoSdk::Instance()->OpenMoreGame();
}
