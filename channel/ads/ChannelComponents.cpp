/*
 * Ties each text name to the component type created for it.
 */
#include "channel/ads/ChannelComponents.h"

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/GameSetting.h"
#include "channel/ads/IDFAHelper.h"
#include "channel/ads/MoreGame.h"
#include "channel/sdk/ChannelRecords.h"
#include "channel/sdk/WXTouchInputAdapter.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterChannelComponents() {
    // The text is independent of the C++ type name. Scenes and templates refer to the text, so
    // renaming a class must leave it unchanged, or existing data no longer finds the component.
    engine::ComponentRegistry::Register<AdSdkManager>("AdSdkManager");
    engine::ComponentRegistry::Register<MoreGame>("MoreGame");
    engine::ComponentRegistry::Register<IDFAHelper>("IDFAHelper");
    engine::ComponentRegistry::Register<GameSetting>("GameSetting");
    engine::ComponentRegistry::Register<WXTouchInputAdapter>("WXTouchInputAdapter");
    engine::ComponentRegistry::Register<ExitBtnChecker>("ExitBtnChecker");
}
