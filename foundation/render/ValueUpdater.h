#pragma once

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// Shows a number in a canvas text label.
class ValueUpdater final : public engine::Behaviour {
public:
    int value = 0;
    engine::Handle<engine::Text> valueText;

    void SetValueText();
    void ReadFields(const engine::FieldReader& fields) override;
};
