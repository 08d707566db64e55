#include "gameplay/level/LevelComponents.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/props/PropsComponents.h"
#include "gameplay/weapons/WeaponsComponents.h"

void RegisterLevelComponents() {
    GameUtils::RegisterLayers();
    engine::ComponentRegistry::Register<LevelRuntime>("LevelRuntime");
    RegisterPropsComponents();
    RegisterAttachmentComponents();
    RegisterWeaponsComponents();
    AdSdkManager::SetPassUseTimeSource([] {
        LevelRuntime* level = LevelRuntime::Singleton();
        return level ? level->statistics->passUseTime : 0.0f;
    });
}
