/*
 * Writes the number into the referenced label as decimal text; the label follows a changed value
 * only when SetValueText is called again, and a missing label costs just a warning.
 */
#include "foundation/render/ValueUpdater.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"

void ValueUpdater::SetValueText() {
    engine::Text* text = valueText.Get();
    if (!text) {
        engine::Log::Warning("ValueUpdater on " + GetSceneObject()->GetName() + ": no Text to show " +
                             std::to_string(value) + " in");
        return;
    }
    text->SetText(std::to_string(value));
}

void ValueUpdater::ReadFields(const engine::FieldReader& fields) {
    value = fields.ReadInt("value", value);
    fields.ReadRef("valueText", valueText);
}
