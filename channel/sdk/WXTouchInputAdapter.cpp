/*
 * On the three WeChat channels, creates a component by its registered name when it wakes and
 * attaches it to its own scene object; on other channels it returns early.
 */
#include "channel/sdk/WXTouchInputAdapter.h"

#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

void WXTouchInputAdapter::Wake() {
    const AppChannel channel = AppConfig::CHANNEL();
    if (channel != AppChannel::WeChat && channel != AppChannel::WeChat_Lyr &&
        channel != AppChannel::WeChat_VEXA)
        return;
    // Looking the type up by name avoids a compile-time dependency on it. An empty result is only
    // logged, and the object goes on without the override.
    if (auto component = engine::ComponentRegistry::Create(kOverrideType)) {
        GetSceneObject()->AddComponent(std::move(component));
        engine::Log::Info("#tolvo sdk 创建：WXTouchInputOverride 成功");
    } else {
        engine::Log::Info("#tolvo sdk 创建：WXTouchInputOverride 失败");
    }
}
