/*
 * Rebuilds the Text on the same object when the effect is enabled or disabled; without one,
 * nothing happens.
 */
#include "engine/canvas/BaseMeshEffect.h"

#include "engine/canvas/Text.h"
#include "engine/core/SceneObject.h"

namespace engine {

void BaseMeshEffect::OnEnable() {
    RebuildText();
}

void BaseMeshEffect::OnDisable() {
    RebuildText();
}

void BaseMeshEffect::RebuildText() const {
    if (Text* text = GetComponent<Text>()) text->Rebuild();
}

}  // namespace engine
