// What the window's renderer makes of the sun and the cars' shadows, read back from its pixels:
// a face towards the sun is brighter than one away from it, whichever way the sun turns, and a car
// on wheels darkens the ground under it. It needs a display, so CTest does not run it: run it under
// xvfb-run -a with LIBGL_ALWAYS_SOFTWARE=1, as CI does with the screenshot walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class SceneLookDraw : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DesktopWindow::Options options;
        options.hidden = true;
        std::string problem;
        window = DesktopWindow::Open(options, problem);
        ASSERT_NE(window, nullptr) << problem;
        SceneObject* eye = SceneObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 6, -8});
        eye->GetTransform()->SetEulerAngles({36.87f, 0, 0});  // looking at the origin
        camera = eye->AddComponent<Camera>();
        sun = SceneObject::Create("Sun")->AddComponent<Light>();
    }
    void TearDown() override {
        window.reset();
        EngineFixture::TearDown();
    }

    static SceneObject* Box(const Vector3& at, const Vector3& size) {
        SceneObject* go = SceneObject::Create("Box");
        go->GetTransform()->SetPosition(at);
        go->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube(size));
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // Draws the engine's last frame and reads it back.
    RgbaImage Draw() {
        Frames(1);
        window->Draw(SceneWalk::Collect(), ui::DrawList{}, {});
        return window->ReadPixels();
    }
    // The brightness of the pixel the camera shows a world point on.
    int Brightness(const RgbaImage& image, const Vector3& world) const {
        const Vector3 p = camera->WorldToPixel(world);
        const std::uint8_t* px = image.At(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
        EXPECT_NE(px, nullptr) << "the point is off the picture";
        return px ? px[0] + px[1] + px[2] : 0;
    }

    std::unique_ptr<DesktopWindow> window;
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

TEST_F(SceneLookDraw, TheFaceTowardsTheSunIsTheBrighterOneWhicheverWayItShines) {
    Box({0, 0, 0}, {2, 2, 2});
    const Vector3 top{0, 1, 0}, front{0, 0, -1};  // mid-face points the camera sees
    struct Case {
        const char* what;
        Vector3 sunEuler;
        bool topLit;
    };
    for (const Case& c : {Case{"straight down", {90, 0, 0}, true}, Case{"towards +z", {0, 0, 0}, false}}) {
        SCOPED_TRACE(c.what);
        sun->GetTransform()->SetEulerAngles(c.sunEuler);
        const RgbaImage image = Draw();
        const int topLight = Brightness(image, top), frontLight = Brightness(image, front);
        if (c.topLit)
            EXPECT_GT(topLight, frontLight + 120);
        else
            EXPECT_GT(frontLight, topLight + 120);
    }

    // Without a sun both faces take the ambient light alone, and so look the same.
    sun->GetSceneObject()->SetActive(false);
    const RgbaImage dark = Draw();
    EXPECT_NEAR(Brightness(dark, top), Brightness(dark, front), 6);
}

TEST_F(SceneLookDraw, ACarOnWheelsDarkensTheGroundUnderIt) {
    sun->GetTransform()->SetEulerAngles({90, 0, 0});
    Box({0, -0.1f, 0}, {30, 0.2f, 30})->AddComponent<BoxCollider>()->SetSize({30, 0.2f, 30});
    SceneObject* car = SceneObject::Create("Car");
    car->GetTransform()->SetPosition({0, 0.8f, 0});
    car->AddComponent<RigidBody>()->SetMass(1000);
    car->AddComponent<BoxCollider>()->SetSize({1.6f, 0.4f, 3.5f});
    for (const Vector3& spot : {Vector3(-0.8f, 0, 1.4f), Vector3(0.8f, 0, 1.4f), Vector3(-0.8f, 0, -1.4f),
                                Vector3(0.8f, 0, -1.4f)}) {
        SceneObject* w = SceneObject::Create("Wheel", car->GetTransform());
        w->GetTransform()->SetLocalPosition(spot);
        w->AddComponent<WheelCollider>()->SetRadius(0.4f);
    }
    Seconds(3);  // settled on its wheels
    const RgbaImage image = Draw();
    const int under = Brightness(image, {0, 0, 0}), open = Brightness(image, {2.5f, 0, 0});
    EXPECT_LT(under, open - 90) << "the patch under the car";
    EXPECT_GT(under, 0) << "a soft patch, not a hole";
}

// Skipping what the camera cannot see and drawing near solids first leave the picture as drawing
// every solid in the frame's own order makes it, whatever the fog and the ambient light.
TEST_F(SceneLookDraw, SkippingUnseenSolidsLeavesThePictureAsItWas) {
    sun->GetTransform()->SetEulerAngles({50, 30, 0});
    Box({0, -0.1f, 10}, {12, 0.2f, 40});  // the ground, reaching past the fog
    Box({0, 1, 0}, {2, 2, 2});            // in view
    Box({1.5f, 0.5f, 4}, {1, 1, 1});      // behind the first, partly hidden
    Box({0, 1, 30}, {3, 3, 3});           // past the fog's end
    Box({0, 1, -20}, {2, 2, 2});          // behind the camera
    Box({40, 1, 0}, {2, 2, 2});           // off to the side
    Box({-1.5f, 1.2f, 1.5f}, {1, 1, 1});  // in view, beside the first
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        AmbientKind ambient;
    };
    const Case cases[] = {
        {"no fog", false, FogMode::Linear, AmbientKind::Single},
        {"linear fog over its own colour", true, FogMode::Linear, AmbientKind::Single},
        {"exponential fog", true, FogMode::Exponential, AmbientKind::ThreeColour},
    };
    for (const Case& c : cases) {
        RenderSettings::SetFog(c.fog);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogStartDistance(2);
        RenderSettings::SetFogEndDistance(24);
        RenderSettings::SetFogDensity(0.05f);
        RenderSettings::SetAmbientKind(c.ambient);
        Frames(1);
        SceneFrame frame = SceneWalk::Collect();
        frame.settings.fogColor = frame.skyColor;
        std::size_t skipped = 0;
        for (const SceneSolid& solid : frame.solids)
            if (!SceneWalk::CanSee(frame, frame.cameras.at(0), *solid.bounds)) ++skipped;
        EXPECT_GE(skipped, c.fog && c.mode == FogMode::Linear ? 3u : 2u) << c.what;
        window->Draw(frame, ui::DrawList{}, {});
        const RgbaImage culled = window->ReadPixels();

        SceneFrame whole = frame;
        for (SceneSolid& solid : whole.solids) solid.bounds.reset();
        std::reverse(whole.solids.begin(), whole.solids.end());
        window->Draw(whole, ui::DrawList{}, {});
        const RgbaImage every = window->ReadPixels();
        ASSERT_EQ(culled.pixels.size(), every.pixels.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < culled.pixels.size(); ++i) differ += culled.pixels[i] != every.pixels[i];
        EXPECT_EQ(differ, 0u) << c.what;
        const std::uint8_t* sky = culled.At(0, 0);
        EXPECT_NE(Brightness(culled, {0, 2, 0}), sky[0] + sky[1] + sky[2])
            << c.what << ": the near box is drawn";
    }
}

}  // namespace
