/*
 * Looks the slider up once at start, then raises it frame by frame; without a slider the updates
 * do nothing.
 */
#include "foundation/render/SliderTest.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void SliderTest::Start() {
    slider = GetSceneObject()->FindUpward<engine::Slider>();
    if (!slider)
        engine::Log::Warning("SliderTest on " + GetSceneObject()->GetName() +
                             ": no Slider on it or above it");
}

void SliderTest::Update() {
    if (!slider) return;
    // A 0.03 s frame adds 0.03 / 15 * 0.7 = 0.0014, and the last step may pass the target
    // slightly.
    if (slider->GetValue() < TargetValue)
        slider->SetValue(slider->GetValue() + engine::Time::DeltaTime() / FillSeconds * TargetValue);
}
