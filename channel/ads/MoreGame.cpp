#include "channel/ads/MoreGame.h"

#include "channel/ads/AdSdkManager.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

bool ChannelHasMoreGame() {
    TolvoSdk* sdk = TolvoSdk::Instance();
    return sdk && sdk->HasMoreGame();
}

}  // namespace

void MoreGame::Awake() {
    instance = this;
    GetGameObject()->SetActive(ChannelHasMoreGame());
}

void MoreGame::ShowMoreGame() {
    if (ChannelHasMoreGame()) GetGameObject()->SetActive(true);
}

void MoreGame::HideMoreGame() {
    GetGameObject()->SetActive(false);
}

void MoreGame::OnPointerClick() {
    engine::Log::Info("打开更多精彩");
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->clickMoreGame = true;
    if (ChannelHasMoreGame()) TolvoSdk::Instance()->OpenMoreGame();
}
