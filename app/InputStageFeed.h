#pragma once

#include "engine/core/Behaviour.h"

// Hands each frame's touches from the input source to the interface's stage (which wants top-left
// coordinates), before the game reads the frame's input late in the frame, so a touch on a shown
// button presses it as a finger would.
class InputStageFeed final : public engine::Behaviour {
public:
    // Puts one on a kept object unless one exists.
    static void Install();

protected:
    void Update() override;
};
