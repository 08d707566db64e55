/*
 * Checks how cameras map points between world, viewport and pixels, which camera counts as the
 * main one, in what order cameras draw, and how they read their fields from JSON. MakeCamera
 * builds a scene object with a placed and turned Camera, and the tests then set it up and compare
 * results through ExpectNear. Screen size, fog and the list of cameras are shared engine state, so
 * tests that depend on a size or on fog set it first. Draw results are read from RenderSystem
 * after a frame has run.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Compares axis by axis with an absolute tolerance, so eps does not grow with coordinates as large
// as the showroom's 2000.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testing_support::EngineFixture {
protected:
    Camera* MakeCamera(const std::string& name, const Vector3& position, const Vector3& euler) {
        SceneObject* go = SceneObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    Screen::SetResolution(1080, 1920);
    struct Case {
        const char* what;
        bool ortho;
        Rect rect;
        Vector3 position, euler;
        bool targetTexture;
    };
    const std::vector<Case> cases = {
        {"straight ahead", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
        {"race camera tilted down", false, {0, 0, 1, 1}, {0, 6, -9}, {20, 0, 0}, false},
        {"turned and rolled", false, {0, 0, 1, 1}, {3, 1, 2}, {-10, 135, 15}, false},
        {"showroom viewport", false, {0, 0.1f, 1, 0.8f}, {2000, 2000, -1010}, {10, 0, 0}, false},
        {"orthographic", true, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}, false},
        {"into a texture", false, {0, 0, 1, 1}, {1000, -500, -510}, {0, 30, 0}, true},
    };
    const std::vector<Vector3> points = {{0, 0, 10}, {1.5f, -2, 7}, {-4, 3, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.what, c.position, c.euler);
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.rect);
        if (c.targetTexture) cam->SetTargetTexture(std::make_shared<RenderTexture>(512, 256));
        for (const Vector3& local : points) {
            // The points are given in the camera's own space, so they lie in front of it however
            // it is placed or turned, and their z is the depth to expect on screen.
            const Vector3 world = cam->GetTransform()->PointToWorld(local);
            const Vector3 screen = cam->WorldToPixel(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);  // the distance in front of the camera
            ExpectNear(cam->PixelToWorld(screen), world);
            const Ray ray = cam->RayThroughPixel(screen);
            // The direction is measured from the ray's own origin, not from the camera's position,
            // so the check also holds for the orthographic camera, whose rays do not share one
            // starting point.
            ExpectNear(Vec3::Normalized(world - ray.origin), ray.direction, 1e-4f);
        }
    }
}

TEST_F(CameraTest, ThePointAheadIsTheCentreOfTheViewportAndTheFieldOfViewSetsTheEdge) {
    Screen::SetResolution(800, 600);
    Camera* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(90);
    ExpectNear(cam->WorldToPixel({0, 0, 5}), {400, 300, 5});
    // At 90 degrees the top edge is as far up as it is ahead; the right edge adds the aspect.
    ExpectNear(cam->WorldToView({0, 5, 5}), {0.5f, 1.0f, 5});
    // At depth 5 the half height is 5, and the half width is 5 * 800 / 600, about 6.67; a point
    // that far right lands on the viewport's edge at 1.0.
    ExpectNear(cam->WorldToView({5.0f * 800 / 600, 0, 5}), {1.0f, 0.5f, 5});
    // The right half of an 800 pixel screen starts at 400 and is 400 wide, so its centre moves to
    // 400 + 200 = 600.
    cam->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(cam->PixelWidth(), 400);
    ExpectNear(cam->WorldToPixel({0, 0, 5}), {600, 300, 5});
    // Across, -1 to 2 is cut to 0 to 1; upwards, 0.5 to 3.5 is cut to 0.5 to 1, which leaves a
    // height of 0.5.
    cam->SetRect({-1, 0.5f, 3, 3});  // kept within the screen
    EXPECT_EQ(cam->GetRect(), (Rect{0, 0.5f, 1, 0.5f}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("other", {}, {});
    Camera* a = MakeCamera("a", {}, {});
    Camera* b = MakeCamera("b", {}, {});
    a->GetSceneObject()->SetTag("MainCamera");
    b->GetSceneObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), a);
    // A tagged camera on an inactive object is passed over, and the next tagged one takes its
    // place.
    a->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), b);
    Object::DestroyAtOnce(b->GetSceneObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // The list leaves out both the inactive a and the destroyed b; the remaining camera has no
    // tag, which is why Main gives null.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

// Switches fog for its own camera only, as a scene component would.
class FogForThisCamera final : public Component, public CameraRenderListener {
public:
    bool fog = true;
    // Keeps the fog setting found at the start of the draw so that AfterDraw can put it back;
    // without that, the cameras drawn later would inherit this one's fog.
    void BeforeDraw(Camera&) override {
        saved = RenderSettings::GetFog();
        RenderSettings::SetFog(fog);
    }
    void AfterDraw(Camera&) override { RenderSettings::SetFog(saved); }

private:
    bool saved = false;
};

TEST_F(CameraTest, CamerasDrawLateInTheFrameByDepthWithTheirListenersAround) {
    Camera* ui = MakeCamera("ui", {}, {});
    Camera* world = MakeCamera("world", {}, {});
    // The depths run against the order of creation, so the expected order, world at -1 before ui
    // at 5, can only come from sorting by depth.
    ui->SetDepth(5);
    world->SetDepth(-1);
    world->GetSceneObject()->AddComponent<FogForThisCamera>();
    RenderSettings::SetFog(false);
    Frames(1);
    const auto& renders = RenderSystem::Get().Renders();
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].cameraName, "world");
    EXPECT_TRUE(renders[0].fog);
    EXPECT_EQ(renders[1].cameraName, "ui");
    // Fog is off again here because the listener on world restored it before ui was drawn.
    EXPECT_FALSE(renders[1].fog);
    EXPECT_FALSE(RenderSettings::GetFog());
}

TEST_F(CameraTest, FieldsComeFromTemplates) {
    Camera* cam = MakeCamera("cam", {}, {});
    const nlohmann::json fields = {{"fieldOfView", 40},
                                   {"orthographic", true},
                                   {"rect", {0, 0.25, 1, 0.5}},
                                   {"depth", 3},
                                   {"backdrop", "Color"}};
    cam->ReadFields(FieldReader(fields));
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 40);
    EXPECT_TRUE(cam->IsOrthographic());
    EXPECT_EQ(cam->GetRect(), (Rect{0, 0.25f, 1, 0.5f}));
    EXPECT_EQ(cam->GetBackdrop(), Backdrop::Color);
    // Two numbers instead of four must be reported in the log.
    cam->ReadFields(FieldReader(nlohmann::json{{"rect", {1, 2}}}));
    EXPECT_TRUE(log.Contains("'rect' needs [x, y, width, height]"));

    EXPECT_EQ(cam->GetTargetTexture(), nullptr);
    cam->ReadFields(FieldReader(nlohmann::json{{"targetTexture", {512, 256}}}));
    ASSERT_NE(cam->GetTargetTexture(), nullptr);
    EXPECT_EQ(cam->GetTargetTexture()->Width(), 512);
    EXPECT_EQ(cam->GetTargetTexture()->Height(), 256);
    EXPECT_TRUE(cam->GetTargetTexture()->IsCreated());
    for (const nlohmann::json& bad : {nlohmann::json{0, 10}, nlohmann::json{5000, 10}, nlohmann::json{7}}) {
        // Cleared on each pass, since a message left by the previous bad value would satisfy the
        // check. The values are a zero width, a width of 5000 and a lone number without a height.
        log.Clear();
        cam->ReadFields(FieldReader(nlohmann::json{{"targetTexture", bad}}));
        EXPECT_TRUE(log.Contains("'targetTexture' needs [width, height]")) << bad;
    }
}

}  // namespace
