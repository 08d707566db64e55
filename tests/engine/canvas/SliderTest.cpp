/*
 * Checks that a slider's value stays inside its range whichever way value and range arrive:
 * through the setters, by narrowing the range later, or from JSON fields on a slider created by
 * its registered name. Each slider sits on a scene object of its own, so the cases do not affect
 * one another.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/canvas/CanvasComponents.h"
#include "engine/canvas/Slider.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Slider;

class CanvasSliderTest : public testing_support::EngineFixture {
protected:
    Slider* NewSlider() { return engine::SceneObject::Create("slider")->AddComponent<Slider>(); }
};

TEST_F(CanvasSliderTest, ValueStaysInsideItsRange) {
    struct Case {
        float min, max, set, expected;
    };
    // The last row gives a range the wrong way round, 3 to 1. The maximum may still not end up
    // below the minimum, and 7 has to land on 3.
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f}, {0, 1, -0.5f, 0}, {0, 1, 1.5f, 1}, {2, 4, 0, 2}, {2, 4, 9, 4}, {3, 1, 7, 3},
    };
    for (const Case& c : cases) {
        Slider* s = NewSlider();
        s->SetRange(c.min, c.max);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->GetValue(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_GE(s->GetMaxValue(), s->GetMinValue());
    }
}

TEST_F(CanvasSliderTest, NarrowingTheRangePullsTheValueIn) {
    Slider* s = NewSlider();
    s->SetValue(0.9f);
    s->SetRange(0, 0.5f);
    EXPECT_FLOAT_EQ(s->GetValue(), 0.5f);
    // The value now sits at the top of the range: (0.5 - 0) / (0.5 - 0) = 1.
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 1);
}

TEST_F(CanvasSliderTest, RegisteredAndReadFromFields) {
    // Has to run before anything is created by name.
    engine::RegisterCanvasComponents();
    ASSERT_TRUE(engine::ComponentRegistry::IsRegistered("Slider"));
    ASSERT_TRUE(engine::ComponentRegistry::IsRegistered("Text"));
    engine::SceneObject* go = engine::SceneObject::Create("slider");
    // The cast relies on the name "Slider" being registered for this very type. A null pointer
    // passes through it unchanged and is caught by the check below.
    auto* s = static_cast<Slider*>(go->AddComponent(engine::ComponentRegistry::Create("Slider")));
    ASSERT_NE(s, nullptr);
    // The value is clamped into the range given beside it, whatever the member order.
    s->ReadFields(engine::FieldReader(nlohmann::json{{"value", 7}, {"minValue", 1}, {"maxValue", 5}}));
    EXPECT_FLOAT_EQ(s->GetMinValue(), 1);
    EXPECT_FLOAT_EQ(s->GetMaxValue(), 5);
    EXPECT_FLOAT_EQ(s->GetValue(), 5);
}

}  // namespace
