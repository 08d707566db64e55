/*
 * Rebuilds the Text on the same object when the component is activated or deactivated, if there is
 * one.
 */
#include "engine/canvas/MeshTweak.h"

#include "engine/canvas/Text.h"
#include "engine/core/SceneObject.h"

namespace engine {

void MeshTweak::OnActivated() {
    RebuildText();
}

void MeshTweak::OnDeactivated() {
    RebuildText();
}

void MeshTweak::RebuildText() const {
    if (Text* text = GetComponent<Text>()) text->Rebuild();
}

}  // namespace engine
