/*
 * Tests the canvas components: letter spacing that shifts a label's mesh, a slider that fills
 * itself over time, and a component that writes a number into a label. Spacing is measured by
 * building the same text with and without the effect and comparing the two meshes quad by quad.
 * The slider tests step simulated time and read the value back. The last test builds the
 * components from a JSON template and checks that fields and references arrive and that the parts
 * work together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/canvas/MeshBuilder.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Templates.h"
#include "foundation/render/RenderComponents.h"
#include "foundation/render/SliderTest.h"
#include "foundation/render/TextSpacing.h"
#include "foundation/render/ValueUpdater.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::Text;

class CanvasComponentsTest : public testing_support::EngineFixture {
protected:
    // A label with the text, spaced by `spacing` when it is given.
    static Text* NewLabel(const std::string& text, const float* spacing) {
        SceneObject* go = SceneObject::Create("label");
        Text* t = go->AddComponent<Text>();
        t->SetText(text);
        if (spacing) {
            auto* effect = go->AddComponent<TextSpacing>();
            effect->_textSpacing = *spacing;
            // The field is written after the component was added, so the mesh has to be rebuilt to
            // pick the spacing up.
            t->Rebuild();
        }
        return t;
    }

    // How far each quad of `spaced` sits right of the same quad of `plain`; the four corners of a
    // quad must agree, and nothing may move vertically.
    static std::vector<float> QuadShifts(const Text& plain, const Text& spaced) {
        const engine::MeshBuilder& a = plain.GetMesh();
        const engine::MeshBuilder& b = spaced.GetMesh();
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(a.VertexCount(), b.VertexCount());
        std::vector<float> shifts;
        for (int q = 0; q * 4 < a.VertexCount(); ++q) {
            // Vertices are stored four to a quad, so quad q starts at q * 4. Its first corner sets
            // the shift that the other corners must match.
            const float dx = b.GetVertex(q * 4).position.x - a.GetVertex(q * 4).position.x;
            for (int i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ(b.GetVertex(q * 4 + i).position.x - a.GetVertex(q * 4 + i).position.x, dx)
                    << "quad " << q << " corner " << i;
                EXPECT_FLOAT_EQ(b.GetVertex(q * 4 + i).position.y, a.GetVertex(q * 4 + i).position.y);
            }
            shifts.push_back(dx);
        }
        return shifts;
    }
};

TEST_F(CanvasComponentsTest, SpacingMovesEachCharacterByItsPlaceInItsLine) {
    struct Case {
        std::string text;
        float spacing;
        std::vector<float> shifts;  // per quad, line feeds included
    };
    // The shift is the character's index in its line times the spacing, and a line feed has a quad
    // of its own at the end of its line. For "ab\ncd" with 2, a, b and the line feed move 0, 2 and
    // 4, then the count restarts and c and d move 0 and 2.
    const Case cases[] = {
        {"abc", 2, {0, 2, 4}},
        {"ab\ncd", 2, {0, 2, 4, 0, 2}},
        {"a\n\nbc", 1.5f, {0, 1.5f, 0, 0, 1.5f}},
        {"abc\n", 1, {0, 1, 2, 3}},
        {"x\ny\nzw", -1, {0, -1, 0, -1, 0, -1}},
        {"\xC3\xA9\xE4\xB8\xADx", 2, {0, 2, 4}},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Text* plain = NewLabel(c.text, nullptr);
        const Text* spaced = NewLabel(c.text, &c.spacing);
        const std::vector<float> shifts = QuadShifts(*plain, *spaced);
        // Fatal, because the loops below index both vectors by the same positions.
        ASSERT_EQ(shifts.size(), c.shifts.size());
        for (std::size_t i = 0; i < shifts.size(); ++i)
            EXPECT_FLOAT_EQ(shifts[i], c.shifts[i]) << "quad " << i;
        // The triangle list follows the store.
        const auto list = spaced->GetMesh().TriangleList();
        // Two triangles make six list entries per quad, so entry k belongs to quad k / 6; entries
        // 6 to 11 must carry the shift of the second character.
        for (std::size_t k = 0; k < list.size(); ++k)
            EXPECT_FLOAT_EQ(list[k].position.x - plain->GetMesh().TriangleList()[k].position.x,
                            c.shifts[k / 6]);
    }
}

TEST_F(CanvasComponentsTest, SpacingFollowsTextChanges) {
    const float spacing = 2;
    Text* spaced = NewLabel("ab", &spacing);
    // No Rebuild call here: changing the text alone must produce a mesh with the spacing applied,
    // including the added third character.
    spaced->SetText("abc");
    EXPECT_EQ(QuadShifts(*NewLabel("abc", nullptr), *spaced), (std::vector<float>{0, 2, 4}));
}

TEST_F(CanvasComponentsTest, InactiveSpacingOrEmptyMeshChangesNothing) {
    const float spacing = 3;
    Text* spaced = NewLabel("abc", &spacing);
    const Text* plain = NewLabel("abc", nullptr);
    auto* effect = spaced->GetSceneObject()->GetComponent<TextSpacing>();
    // Switching the effect off must restore the plain mesh without an explicit Rebuild.
    effect->SetEnabled(false);
    EXPECT_EQ(spaced->GetMesh().Vertices(), plain->GetMesh().Vertices());

    // Called directly while inactive, it leaves any mesh alone.
    engine::MeshBuilder mesh = spaced->GetMesh();
    effect->Adjust(mesh);
    EXPECT_EQ(mesh.Vertices(), plain->GetMesh().Vertices());

    effect->SetEnabled(true);
    engine::MeshBuilder empty;
    // With no vertices there is nothing to shift, and the call must return without adding any.
    effect->Adjust(empty);
    EXPECT_EQ(empty.VertexCount(), 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Missing Text component"));
}

TEST_F(CanvasComponentsTest, SpacingWithoutTextLogsAndLeavesTheMesh) {
    auto* effect = SceneObject::Create("lonely")->AddComponent<TextSpacing>();
    // Not zero, so the second quad would visibly move by 5 if the effect went on without a Text
    // beside it.
    effect->_textSpacing = 5;
    engine::MeshBuilder mesh = NewLabel("ab", nullptr)->GetMesh();
    const std::vector<engine::CanvasVertex> before = mesh.Vertices();
    effect->Adjust(mesh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing Text component"));
    EXPECT_EQ(mesh.Vertices(), before);
}

class SliderTestTest : public testing_support::EngineFixture {
protected:
    // A slider on a parent and SliderTest on its child.
    engine::Slider* Build(float start) {
        SceneObject* top = SceneObject::Create("top");
        top->AddComponent<engine::Slider>()->SetValue(0.3f);  // a farther ancestor, never picked
        SceneObject* bar = SceneObject::Create("bar", top->GetTransform());
        auto* slider = bar->AddComponent<engine::Slider>();
        slider->SetValue(start);
        // The component sits on a child of bar, so a search upwards meets bar's slider before the
        // one on top.
        SceneObject::Create("fill", bar->GetTransform())->AddComponent<SliderTest>();
        return slider;
    }
};

TEST_F(SliderTestTest, FillsTheNearestSliderTo70PercentIn15Seconds) {
    engine::Slider* slider = Build(0);
    const float dt = engine->Settings().frameTime;
    // The rise in one frame, used as the tolerance below because the count may be off by a frame.
    // Over a full second the slider gains 0.7 / 15, about 0.047.
    const float step = dt / SliderTest::FillSeconds * SliderTest::TargetValue;
    Seconds(1);
    EXPECT_NEAR(slider->GetValue(), 0.7f / 15, step);

    // Together with the first second this stops two frames short of 15 s, where the value must
    // still be under the mark.
    Seconds(14 - 2 * dt);
    EXPECT_LT(slider->GetValue(), 0.7f);
    int frames = 0;
    // The limit of 10 frames keeps the test from hanging if the slider never gets there.
    while (slider->GetValue() < 0.7f && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 4) << "reaches 0.7 about 15 s in";
    const float reached = slider->GetValue();
    EXPECT_GE(reached, 0.7f);
    // Filling stops at the first value at or past the mark, so it may overshoot by at most one
    // frame's rise.
    EXPECT_LE(reached, 0.7f + step);
    Seconds(5);
    EXPECT_EQ(slider->GetValue(), reached) << "holds once there";
}

TEST_F(SliderTestTest, SliderAlreadyPastTheMarkIsLeftAlone) {
    engine::Slider* slider = Build(0.8f);
    Seconds(2);
    // Compared exactly: even a slight pull back towards 0.7 would fail.
    EXPECT_EQ(slider->GetValue(), 0.8f);
}

TEST_F(SliderTestTest, NoSliderAboveLogsAndDoesNothing) {
    SceneObject::Create("fill")->AddComponent<SliderTest>();
    Frames(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no Slider"));
    // Three frames but one warning, so the missing slider is not reported again on each frame.
    EXPECT_EQ(log.Count("no Slider"), 1);
}

TEST_F(CanvasComponentsTest, ValueUpdaterWritesItsNumber) {
    Text* label = NewLabel("", nullptr);
    auto* updater = SceneObject::Create("counter")->AddComponent<ValueUpdater>();
    updater->value = -17;
    updater->valueText = label;
    updater->SetValueText();
    EXPECT_EQ(label->GetText(), "-17");
    // The three characters of "-17" take four vertices each, so the mesh was rebuilt for the new
    // text.
    EXPECT_EQ(label->GetMesh().VertexCount(), 3 * 4);

    // The updater still refers to the destroyed label; it must treat that as no label and warn
    // instead of writing to it.
    engine::Object::DestroyAtOnce(label->GetSceneObject());
    updater->SetValueText();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no Text"));
}

// The components as a template places them: fields and references from the file.
TEST_F(CanvasComponentsTest, TemplateBuildsTheCanvasComponents) {
    // Makes the component types known by name before the template that lists them is copied.
    RegisterGameRenderComponents();
    const std::filesystem::path dir = tempDir / "assets" / "templates" / "Canvas";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    // "valueText" gives the name of a sibling object, and the reference must resolve to the Text
    // component on it.
    std::ofstream(dir / "Loading.json") << R"({
      "name": "Canvas",
      "components": [{"type": "Slider", "fields": {"value": 0.1}}],
      "children": [
        {"name": "Fill", "components": [{"type": "SliderTest"}]},
        {"name": "Label", "components": [
          {"type": "Text", "fields": {"text": "abc"}},
          {"type": "TextSpacing", "fields": {"_textSpacing": 2}}]},
        {"name": "Counter", "components": [
          {"type": "ValueUpdater", "fields": {"value": 42, "valueText": "Label"}}]}
      ]
    })";
    // Points asset lookups at the temporary folder, where the name "Canvas/Loading" leads to
    // templates/Canvas/Loading.json.
    engine::Application::SetAssetPath((tempDir / "assets").string());

    SceneObject* canvas = engine::Templates::Copy("Canvas/Loading");
    ASSERT_NE(canvas, nullptr);
    Frames(1);
    auto* fill = canvas->GetTransform()->Find("Fill")->GetSceneObject()->GetComponent<SliderTest>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->slider.Get(), canvas->GetComponent<engine::Slider>());
    // The template starts the slider at 0.1, so a higher value after one frame shows that the
    // filling has begun.
    EXPECT_GT(fill->slider->GetValue(), 0.1f);

    Text* label = canvas->GetTransform()->Find("Label")->GetSceneObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    const float advance = label->CharacterAdvance();
    // Vertex 8 is the first corner of the third character: two advances from the start plus two
    // spacings of 2, which gives the 4.
    EXPECT_FLOAT_EQ(label->GetMesh().GetVertex(2 * 4).position.x, 2 * advance + 4);

    auto* counter = canvas->GetTransform()->Find("Counter")->GetSceneObject()->GetComponent<ValueUpdater>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value, 42);
    EXPECT_EQ(counter->valueText.Get(), label);
    counter->SetValueText();
    EXPECT_EQ(label->GetText(), "42");
}

}  // namespace
