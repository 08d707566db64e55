/*
 * Ties the three attachment classes to string keys in the component registry, so that a part can
 * be looked up by its name.
 */
#include "gameplay/attachments/AttachmentComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/attachments/CarPropsDiamond.h"
#include "gameplay/attachments/CarPropsHpBar.h"
#include "gameplay/attachments/CarRankBar.h"

void RegisterAttachmentComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CarPropsHpBar>("CarPropsHpBar");
    ComponentRegistry::Register<CarRankBar>("CarRankBar");
    ComponentRegistry::Register<CarPropsDiamond>("CarPropsDiamond");
}
