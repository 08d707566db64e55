#pragma once

#include "engine/canvas/Slider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// Fills the canvas slider on its object (or nearest ancestor) to 70 % over 15 seconds.
class SliderTest final : public engine::Behaviour {
public:
    static constexpr float TargetValue = 0.7f;
    static constexpr float FillSeconds = 15;

    engine::Handle<engine::Slider> slider;

protected:
    void Start() override;
    void Update() override;
};
