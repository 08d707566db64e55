// What the window draws of the world is read from the engine's state: camera matrices that agree
// with the camera's own projection, renderers with their colours and layers, particles and ribbons.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneTreeStamp.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/window/SceneWalk.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// A unit cube at `position` (under `parent` when given) with a material of its own.
MeshRenderer* MakeBoxIn(const std::string& name, const Vector3& position, std::optional<Color> color,
                        Transform* parent = nullptr) {
    SceneObject* go = SceneObject::Create(name, parent);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube());
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    // Each box has its own material, so recolouring one leaves the others alone. With no colour
    // given the material is left as it was made, which the tests of a colourless material rely on.
    auto m = std::make_shared<Material>();
    if (color) m->SetMainColor(*color);
    r->SetMaterialAsset(m);
    return r;
}

// Fog for its own camera only, as the game's backdrops have it.
class FogOnlyHere final : public Component, public CameraRenderListener {
public:
    // The fog setting is shared by all cameras, so it is on only between these two calls. A walk
    // made after the frame can learn of it only from what was noted during this camera's draw.
    void BeforeDraw(Camera&) override { RenderSettings::SetFog(true); }
    void AfterDraw(Camera&) override { RenderSettings::SetFog(false); }
};

// Fixture with makers for live cameras and root boxes. Tests either run a frame and collect the
// whole world, or hand a camera and a handmade solid or box to a single SceneWalk function.
class SceneWalkTest : public testing_support::EngineFixture {
protected:
    // Returns the component with its projection untouched, so each test sets only what it depends
    // on. Each call adds another live camera to the world.
    Camera* MakeCamera(const std::string& name, const Vector3& position, const Vector3& euler) {
        SceneObject* go = SceneObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    MeshRenderer* MakeBox(const std::string& name, const Vector3& position, std::optional<Color> color) {
        return MakeBoxIn(name, position, color);
    }
};

// The matrices the GPU gets put every point on the pixel the camera itself names for it, whatever
// the camera's turn, viewport, projection or target.
TEST_F(SceneWalkTest, ViewMatricesAgreeWithTheCameraProjection) {
    // A portrait screen, so width and height cannot be swapped without the pixels coming out
    // wrong.
    Screen::SetResolution(540, 960);
    struct Case {
        const char* what;
        bool ortho;
        Rect rect;
        Vector3 position, euler;
        bool texture;
    };
    // The rect is in fractions of the screen: {0.1, 0.2, 0.5, 0.6} of 540x960 starts at pixel (54,
    // 192) and is 270 wide and 576 high.
    const Case cases[] = {
        {"race camera tilted down", false, {0, 0, 1, 1}, {0, 6, -9}, {20, 0, 0}, false},
        {"turned and rolled", false, {0, 0, 1, 1}, {3, 1, 2}, {-10, 135, 15}, false},
        {"part of the screen", false, {0.1f, 0.2f, 0.5f, 0.6f}, {0, 2, -5}, {5, -20, 0}, false},
        {"orthographic from above", true, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}, false},
        {"into a texture", false, {0, 0, 1, 1}, {100, 0, -10}, {0, 30, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.what, c.position, c.euler);
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.rect);
        // The target is twice as wide as it is high, unlike the screen, so a view that took its
        // aspect from the screen would miss the expected pixels.
        if (c.texture) cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
        const SceneCameraView view = SceneWalk::ViewOf(*cam, false);
        // The points are given in the camera's own space with z ahead, so they stay in front of it
        // however it is turned. Offsets of both signs on x and y would show up a mirrored axis.
        for (const Vector3& local : {Vector3{0, 0, 10}, Vector3{1.5f, -2, 7}, Vector3{-4, 3, 25}}) {
            const Vector3 world = cam->GetTransform()->PointToWorld(local);
            const Vector4 clip = view.projection * view.view * Vector4(world, 1);
            // The divisions below need a positive w; a point behind the camera would come out
            // mirrored or divide by zero.
            ASSERT_GT(clip.w, 0) << "the point is in front of the camera";
            const Vector2 ndc{clip.x / clip.w, clip.y / clip.w};
            const Rect& r = view.pixelRect;
            const Vector3 expected = cam->WorldToPixel(world);
            // Clip coordinates run from -1 to 1 and are stretched over the pixel rect: on a full
            // 540 wide screen ndc.x = 0.5 gives 0.75 x 540 = 405.
            EXPECT_NEAR(r.x + (ndc.x * 0.5f + 0.5f) * r.width, expected.x, 0.05f);
            EXPECT_NEAR(r.y + (ndc.y * 0.5f + 0.5f) * r.height, expected.y, 0.05f);
            // Depth has to fall inside the -1 to 1 range too, or the near or far plane would cut
            // the point away.
            EXPECT_GT(clip.z / clip.w, -1.0f);
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
        // Otherwise the cameras of earlier cases would stay live beside the next one.
        cam->GetSceneObject()->SetActive(false);
    }
}

TEST_F(SceneWalkTest, CollectsWhatTheLastFrameDrewWithColoursLayersAndSettings) {
    // Made first but with the higher depth, so the order of the collected cameras cannot come from
    // the order of creation.
    Camera* far = MakeCamera("far", {0, 5, -10}, {10, 0, 0});
    far->SetDepth(1);
    far->GetSceneObject()->AddComponent<FogOnlyHere>();
    Camera* near = MakeCamera("near", {0, 2, -5}, {0, 0, 0});
    near->SetDepth(-1);
    near->SetBackdrop(Backdrop::Color);
    near->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    // A disabled camera on an active object; the count of two below leaves it out.
    Camera* off = MakeCamera("off", {0, 0, 0}, {0, 0, 0});
    off->SetEnabled(false);

    // Four boxes, two of them drawn: one is hidden through its object and one through its
    // renderer, which are separate switches.
    MakeBox("red", {0, 0, 5}, Color{1, 0, 0, 1})->GetSceneObject()->SetLayer(8);
    MakeBox("plain", {2, 0, 5}, std::nullopt);
    MakeBox("hidden", {4, 0, 5}, Color{0, 1, 0, 1})->GetSceneObject()->SetActive(false);
    MakeBox("switched off", {6, 0, 5}, Color{0, 0, 1, 1})->SetEnabled(false);

    SceneObject* sparks = SceneObject::Create("sparks");
    ParticleSystem* p = sparks->AddComponent<ParticleSystem>();
    p->Emit(20);
    SceneObject* lineHolder = SceneObject::Create("line");
    lineHolder->GetTransform()->SetPosition({10, 0, 0});
    LineRenderer* line = lineHolder->AddComponent<LineRenderer>();
    // With local points the holder's place counts, so the line runs from (10, 0, 0) to (10, 0, 4)
    // in the world.
    line->useWorldSpace = false;
    line->SetPositions({{0, 0, 0}, {0, 0, 4}});

    RenderSettings::SetFogColor({0.5f, 0.6f, 0.7f, 1});
    // Only x and z of the bend are set; y is left alone and has to read as 0.
    Shader::SetSharedFloat("_Global_WorldCurved_X", 0.25f);
    Shader::SetSharedFloat("_Global_WorldCurved_Z", -0.125f);
    // A frame has to be drawn before collecting, since the fog its listener switches on exists
    // only during the draw.
    Frames(1);

    const SceneFrame frame = SceneWalk::Collect();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].backdrop, Backdrop::Color) << "the lower depth draws first";
    EXPECT_EQ(frame.cameras[0].clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    // The camera without a listener stays clear of fog, although the other one turned the shared
    // setting on in the same frame.
    EXPECT_FALSE(frame.cameras[0].fog);
    EXPECT_TRUE(frame.cameras[1].fog) << "the fog its listener turned on for its own draw";
    EXPECT_EQ(frame.settings.fogColor, (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(frame.curve.x, 0.25f);
    EXPECT_FLOAT_EQ(frame.curve.y, 0.0f);
    EXPECT_FLOAT_EQ(frame.curve.z, -0.125f);

    ASSERT_EQ(frame.solids.size(), 2u) << "inactive and disabled renderers draw nothing";
    // The exact comparison works because 0 and 1 have exact float values and the colour is
    // expected to arrive unchanged.
    const auto red = std::find_if(frame.solids.begin(), frame.solids.end(), [](const SceneSolid& s) {
        return s.color == Color{1, 0, 0, 1};
    });
    ASSERT_NE(red, frame.solids.end());
    EXPECT_EQ(red->layer, 8);
    // glm matrices are indexed by column first, so model[3] is the translation and [3][2] its z.
    EXPECT_FLOAT_EQ(red->model[3][2], 5.0f);
    // Found by its x of 2 rather than by colour, since the colour is what is being checked.
    const auto plain = std::find_if(frame.solids.begin(), frame.solids.end(),
                                    [](const SceneSolid& s) { return s.model[3][0] == 2.0f; });
    ASSERT_NE(plain, frame.solids.end());
    EXPECT_GT(plain->color.a, 0.0f) << "a material without a colour still shows";
    EXPECT_GT(plain->color.r, 0.5f);

    EXPECT_FALSE(frame.sprites.empty());
    // Only an upper bound, as the particles' life is left at the component's own setting.
    EXPECT_LE(frame.sprites.size(), 20u);
    ASSERT_EQ(frame.strips.size(), 1u);
    // A strip's vertices stand half the line's width to the side of its points, so x may be off by
    // that much. The line runs along z, so z itself stays exact.
    EXPECT_NEAR(frame.strips[0].vertices.front().x, 10.0f, 0.51f)
        << "local line points are placed in the world";
    EXPECT_NEAR(frame.strips[0].vertices.back().z, 4.0f, 1e-4f);

    // A camera destroyed since its draw is not drawn again.
    near->GetSceneObject()->SetActive(false);
    // No frame runs in between, so the walk has to check the noted cameras against the world as it
    // is now.
    EXPECT_EQ(SceneWalk::Collect().cameras.size(), 1u);
}

TEST_F(SceneWalkTest, RibbonsLieFlatAcrossTheirRunAndNeedTwoPoints) {
    const Color white{1, 1, 1, 1};
    // Each point gives two vertices, one on either side, so three points make six.
    const SceneStrip skid =
        SceneWalk::Ribbon({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {0.4f, 0.4f, 0.2f}, {white, white, white}, 3);
    ASSERT_EQ(skid.vertices.size(), 6u);
    EXPECT_EQ(skid.layer, 3);
    // Vertices i and i + 1 are the two sides of one point. The pairs at 0 and 2 have the width 0.4
    // and the last, at 4, has 0.2.
    for (std::size_t i = 0; i < skid.vertices.size(); i += 2) {
        const Vector3 across = skid.vertices[i + 1] - skid.vertices[i];
        // The sign is dropped because the test does not fix which side comes first.
        EXPECT_NEAR(std::abs(across.x), i < 4 ? 0.4f : 0.2f, 1e-5f);
        EXPECT_NEAR(across.y, 0.0f, 1e-5f) << "flat on the road";
        EXPECT_GT(skid.vertices[i].y, 0.0f) << "lifted off the road";
    }
    // A run straight up has no sideways that can be found by crossing it with the up axis; the
    // strip must still get its full width of 1.
    const SceneStrip upward = SceneWalk::Ribbon({{0, 0, 0}, {0, 3, 0}}, {1, 1}, {white, white}, 0);
    ASSERT_EQ(upward.vertices.size(), 4u);
    EXPECT_NEAR(Vec3::Distance(upward.vertices[0], upward.vertices[1]), 1.0f, 1e-5f);

    // One point has no run, and two points with a single width do not match; both give an empty
    // strip instead of reading past a list.
    EXPECT_TRUE(SceneWalk::Ribbon({{0, 0, 0}}, {1}, {white}, 0).vertices.empty());
    EXPECT_TRUE(SceneWalk::Ribbon({{0, 0, 0}, {0, 0, 1}}, {1}, {white, white}, 0).vertices.empty());
}

// A solid is skipped only where it cannot show: outside the view once the world bend has moved
// it, or past a linear fog's end over a backdrop of the fog's colour.
TEST_F(SceneWalkTest, ASolidIsSkippedOnlyWhereNothingOfItCanShow) {
    // The field of view is vertical, so 100 m ahead the view reaches 100 x tan 30 = 57.7 up and,
    // at 540/960 of that, 32.5 to the side. Boxes at x = 60, x = 40 or y = 70 are thus outside it
    // until the bend brings them in.
    Screen::SetResolution(540, 960);
    Camera* camera = MakeCamera("Eye", {0, 0, 0}, {0, 0, 0});
    camera->SetFieldOfView(60);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(500);
    const Color sand{0.9f, 0.8f, 0.6f, 1}, blue{0.2f, 0.3f, 0.5f, 1};
    const float nan = std::nanf("");
    // Only a linear fog over a sky of its own colour can hide a solid. An exponential fog thickens
    // without ever becoming complete, and over another sky the fogged shape still stands out.
    enum class Fog { Off, LinearSameSky, LinearOtherSky, Exponential };
    struct Case {
        const char* what;
        Vector3 at;
        WorldCurve curve;
        Fog fog;
        bool seen;
    };
    // Every box reaches 1 m each way, so against a fog that ends at 50 the one at z = 40 begins at
    // 39 and shows, and the one at 80 begins at 79 and does not. The box with a NaN centre cannot
    // be judged, and is drawn rather than lost.
    const Case cases[] = {
        {"ahead", {0, 0, 20}, {}, Fog::Off, true},
        {"around the camera", {0, 0, 0}, {}, Fog::Off, true},
        {"behind", {0, 0, -20}, {}, Fog::Off, false},
        {"far to the right", {60, 0, 100}, {}, Fog::Off, false},
        {"above", {0, 70, 100}, {}, Fog::Off, false},
        {"past the far plane", {0, 0, 600}, {}, Fog::Off, false},
        {"bent into view from the right", {60, 0, 100}, {-60.0f / 32.0f, 0, 0}, Fog::Off, true},
        {"bent down into view", {0, 70, 100}, {0, -70, 0}, Fog::Off, true},
        {"twisted into view", {40, 0, 100}, {0, 0, 0.785f}, Fog::Off, true},
        {"twisted but behind", {0, 0, -20}, {0, 0, 0.785f}, Fog::Off, false},
        {"inside a linear fog", {0, 0, 40}, {}, Fog::LinearSameSky, true},
        {"past a linear fog over its own colour", {0, 0, 80}, {}, Fog::LinearSameSky, false},
        {"past a linear fog over another sky", {0, 0, 80}, {}, Fog::LinearOtherSky, true},
        {"past where an exponential fog thins", {0, 0, 80}, {}, Fog::Exponential, true},
        {"a box of no number", {nan, 0, 20}, {}, Fog::Off, true},
    };
    for (const Case& c : cases) {
        // The frame is filled by hand instead of collected, so nothing but the bend, the fog and
        // the sky differs between cases.
        SceneFrame frame;
        frame.curve = c.curve;
        frame.settings.fogColor = sand;
        frame.settings.fogEndDistance = 50;
        // Fog::Off also gets the linear mode and the sand sky here. It is the view's own fog flag,
        // passed to ViewOf below, that keeps boxes 100 m away from being hidden by it.
        frame.settings.fogMode = c.fog == Fog::Exponential ? FogMode::Exponential : FogMode::Linear;
        frame.skyColor = c.fog == Fog::LinearOtherSky ? blue : sand;
        const SceneCameraView view = SceneWalk::ViewOf(*camera, c.fog != Fog::Off);
        EXPECT_EQ(SceneWalk::CanSee(frame, view, Bounds{c.at, {1, 1, 1}}), c.seen) << c.what;
    }
}

// Each solid carries its mesh's box where the world has put it.
TEST_F(SceneWalkTest, SolidsCarryTheirBoxInTheWorld) {
    MakeCamera("Eye", {0, 0, -10}, {0, 0, 0});
    MeshRenderer* box = MakeBox("Box", {3, 1, 5}, std::nullopt);
    box->GetTransform()->SetLocalScale({2, 1, 1});
    box->GetTransform()->SetEulerAngles({0, 90, 0});
    Frames(1);
    const SceneFrame frame = SceneWalk::Collect();
    ASSERT_EQ(frame.solids.size(), 1u);
    // The box is optional in a solid, so it has to be there before it is read below.
    ASSERT_TRUE(frame.solids[0].bounds.has_value());
    const Bounds& b = *frame.solids[0].bounds;
    EXPECT_NEAR(Vec3::Distance(b.center, {3, 1, 5}), 0.0f, 1e-4f);
    // The unit cube stretched twice along its own x, which the turn lays along the world's z.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
    // Extents are half sizes: a side of 1 stretched to 2 gives 1.0, and the unstretched sides give
    // 0.5.
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

// A model's far form is drawn only where its finest details (Mesh::FarDetail wide) would cover
// under a pixel: at 540x960 and 60 degrees that is past about 166 m from the solid's nearest point.
TEST_F(SceneWalkTest, TheFarFormIsDrawnOnlyWhereItsDetailsWouldBeUnderAPixel) {
    // At distance d a pixel covers 2 x d x tan 30 / 960 metres, about 0.19 at 160 m and 0.21 at
    // 172 m, so the two cases around the switch lie on either side of it.
    Screen::SetResolution(540, 960);
    Camera* camera = MakeCamera("Eye", {0, 0, 0}, {0, 0, 0});
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(1000);
    auto model = Mesh::Cube({4, 4, 4});
    // The far form has the same shape but is a mesh of its own, so the check tells them apart by
    // pointer and not by looks.
    model->SetFarForm(Mesh::Cube({4, 4, 4}));
    const std::shared_ptr<Mesh> plain = Mesh::Cube({4, 4, 4});
    struct Case {
        const char* what;
        // A reference to the local model or plain, which therefore have to outlive the table.
        const std::shared_ptr<Mesh>& mesh;
        Vector3 at;
        Vector3 extents;  // half the box
        bool ortho;
        bool far;
    };
    // The nearest point decides, not the centre: with a half depth of 600 the box at 400 spans z
    // from -200 to 1000 and holds the camera. In an orthographic view distance does not shrink
    // anything, so the far form is never due there.
    const Case cases[] = {
        {"near", model, {0, 0, 40}, {2, 2, 2}, false, false},
        {"just inside the switch", model, {0, 0, 160}, {2, 2, 2}, false, false},
        {"just past the switch", model, {0, 0, 172}, {2, 2, 2}, false, true},
        {"far", model, {0, 0, 400}, {2, 2, 2}, false, true},
        {"far away but reaching near", model, {0, 0, 400}, {2, 2, 600}, false, false},
        {"far in an orthographic view", model, {0, 0, 400}, {2, 2, 2}, true, false},
        {"far with no far form", plain, {0, 0, 400}, {2, 2, 2}, false, false},
    };
    for (const Case& c : cases) {
        camera->SetOrthographic(c.ortho);
        const SceneCameraView view = SceneWalk::ViewOf(*camera, false);
        // No object stands behind this solid; the matrix and the box are both set from the same
        // place so that they agree.
        SceneSolid solid;
        solid.mesh = c.mesh;
        solid.model = glm::translate(Matrix4(1.0f), c.at);
        solid.bounds = Bounds{c.at, c.extents};
        // The result is kept by reference, so the solid and its mesh have to live until the
        // comparison is done.
        const std::shared_ptr<Mesh>& drawn = SceneWalk::DrawnForm(solid, view);
        EXPECT_EQ(drawn, c.far ? c.mesh->FarForm() : c.mesh) << c.what;
    }
}

}  // namespace

// Every fact of a frame's world that a window draws from, one line each, so two frames compare
// whole and a difference names itself.
std::string Described(const SceneFrame& frame) {
    // A default stream writes six significant digits, so differences smaller than that do not
    // count. Items are written in the frame's order, so a mere change of order makes the text
    // differ.
    std::ostringstream out;
    const auto v3 = [&](const Vector3& v) { out << v.x << ',' << v.y << ',' << v.z << ' '; };
    const auto rgba = [&](const Color& c) { out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ' '; };
    for (const SceneSolid& s : frame.solids) {
        // The mesh is written as its address, so another mesh of the same shape still counts as a
        // change. Such text can be compared only within one run.
        out << "solid " << s.source << ' ' << s.mesh.get() << ' ';
        // The x, y and z of each column are enough, since the last row of a placing matrix is
        // constant.
        for (int i = 0; i < 4; ++i) v3(Vector3(s.model[i]));
        rgba(s.color);
        out << s.lit << ' ' << s.layer << ' ';
        // The comma keeps both calls under the if; a solid without a box writes nothing here.
        if (s.bounds) v3(s.bounds->Min()), v3(s.bounds->Max());
        out << '\n';
    }
    for (const SceneSprite& s : frame.sprites) {
        out << "sprite ";
        v3(s.center);
        rgba(s.color);
        out << s.size << ' ' << s.layer << '\n';
    }
    for (const SceneStrip& s : frame.strips) {
        out << "strip " << s.vertices.size() << ' ' << s.layer << ' ';
        for (const Vector3& p : s.vertices) v3(p);
        out << '\n';
    }
    for (const SceneText& t : frame.texts) {
        out << "text " << t.text << ' ' << t.layer << ' ';
        v3(t.position);
        out << '\n';
    }
    for (const SceneShadow& s : frame.shadows) {
        out << "shadow " << s.layer << ' ';
        v3(s.center);
        v3(s.halfRight);
        v3(s.halfForward);
        out << '\n';
    }
    out << "light " << frame.light.present << ' ';
    v3(frame.light.towardsLight);
    v3(frame.light.radiance);
    return out.str();
}

// The walk keeps what it found while nothing changed: whatever changes between two frames, the next
// frame reads as a walk made afresh reads it, and shows the change.
TEST_F(SceneWalkTest, AFrameAfterAnyChangeReadsAsAFreshWalk) {
    // Handles to the parts of the world that the changes act on. The child stands under red, so
    // whatever switches red's object off takes both from the frame.
    struct World {
        MeshRenderer* red;
        MeshRenderer* blue;
        MeshRenderer* child;
        Light* sun;
    };
    struct Case {
        const char* what;
        std::function<void(World&)> change;
    };
    const Case cases[] = {
        {"a renderer made",
         [](World&) {
             MakeBoxIn("new", {3, 0, 7}, std::nullopt);
         }},
        {"a renderer disabled", [](World& w) { w.blue->SetEnabled(false); }},
        {"its object deactivated", [](World& w) { w.child->GetSceneObject()->SetActive(false); }},
        {"a parent deactivated", [](World& w) { w.red->GetSceneObject()->SetActive(false); }},
        {"recoloured",
         [](World& w) {
             // The material is altered in place: the renderer still points at the same one, so
             // comparing pointers would not reveal the change.
             w.red->GetMaterialAsset()->SetMainColor({0, 1, 1, 1});
         }},
        {"its mesh swapped",
         [](World& w) {
             // The slot stays the same component and only the mesh in it is replaced.
             w.blue->GetComponent<MeshSlot>()->SetMesh(Mesh::Cube({2, 1, 3}));
         }},
        {"its material changed",
         [](World& w) {
             auto unlit = std::make_shared<Material>("Unlit/Color");
             unlit->SetMainColor({1, 1, 0, 1});
             // Here the renderer gets a different material, the opposite of the recolouring case.
             w.blue->SetMaterialAsset(unlit);
         }},
        {"its object moved",
         [](World& w) {
             // Only the transform changes; the renderer, its mesh and its material are as before.
             w.blue->GetTransform()->SetPosition({-3, 1, 9});
         }},
        {"re-parented", [](World& w) { w.child->GetTransform()->SetParent(w.blue->GetTransform(), false); }},
        {"moved among its siblings", [](World& w) { w.blue->GetTransform()->MoveToFirst(); }},
        {"put on another layer", [](World& w) { w.blue->GetSceneObject()->SetLayer(9); }},
        {"destroyed at the frame's end", [](World& w) { Object::Destroy(w.blue->GetSceneObject()); }},
        {"destroyed at once", [](World& w) { Object::DestroyAtOnce(w.red); }},
        {"its mesh slot destroyed",
         [](World& w) { Object::DestroyAtOnce(w.blue->GetComponent<MeshSlot>()); }},
        {"particles added to a drawn object",
         [](World& w) { w.blue->GetSceneObject()->AddComponent<ParticleSystem>()->Emit(5); }},
        {"the sun switched off", [](World& w) { w.sun->SetEnabled(false); }},
        {"a second sun ahead of the first",
         [](World&) {
             SceneObject* first = SceneObject::Create("first sun");
             first->GetTransform()->SetEulerAngles({90, 0, 0});
             first->AddComponent<Light>()->intensity = 0.25f;
             // The frame takes the first live sun, so the newcomer has to go ahead of the old one
             // to be the one that lights it. Its other angle and lower intensity make that
             // visible.
             first->GetTransform()->MoveToFirst();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's world at once instead of at a frame's end, so none of it is left
        // when the new one is built.
        for (SceneObject* root : Engine::Instance().GetActiveScene()->GetRootObjects())
            Object::DestroyAtOnce(root);
        // Child and sun start as null because the child needs red's transform, which exists only
        // once this line is done.
        World w{MakeBoxIn("red", {0, 0, 5}, Color{1, 0, 0, 1}), MakeBoxIn("blue", {2, 0, 5}, std::nullopt),
                nullptr, nullptr};
        w.child = MakeBoxIn("child", {0, 1, 5}, std::nullopt, w.red->GetTransform());
        SceneObject* sunHolder = SceneObject::Create("sun");
        sunHolder->GetTransform()->SetEulerAngles({50, 30, 0});
        w.sun = sunHolder->AddComponent<Light>();
        Frames(1);
        // Besides giving the text to compare with, this walk fills what the next one may reuse;
        // without it there would be nothing stale to catch.
        const std::string before = Described(SceneWalk::Collect());

        c.change(w);
        // Runs the frame's end as well, which the deferred destruction needs before it can show.
        Frames(1);
        const std::string after = Described(SceneWalk::Collect());
        SceneTreeStamp::Bump();  // what any change to the scenes does: the next walk starts afresh
        // No frame runs between the two walks, so they read the same world, and any difference
        // comes from something the walk kept too long.
        const std::string fresh = Described(SceneWalk::Collect());
        EXPECT_EQ(after, fresh);
        // Guards the case itself: a change that left no trace in the frame would pass the
        // comparison above without proving anything.
        EXPECT_NE(after, before) << "the change shows";
    }
}
