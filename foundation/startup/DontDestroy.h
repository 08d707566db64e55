#pragma once

#include "engine/core/Behaviour.h"

// Keeps its object alive across scene loads.
class DontDestroy final : public engine::Behaviour {
protected:
    void Wake() override;
};
