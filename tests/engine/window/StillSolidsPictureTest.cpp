// Solids that stay still are drawn as one world-space vertex list per patch of ground; the picture
// must not tell: a settled block draws as its solids did one by one, and a solid moved or removed
// is drawn at its new place, or not at all, on the very next frame. Run under a virtual display.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "engine/window/StillSolids.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

class StillSolidsPictureTest : public testing_support::WindowFixture<160, 120> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!window) return;
        camera = BlackCamera();
        camera->GetTransform()->SetPosition({0, 12, -8});
        camera->GetTransform()->LookAt(Vector3(0, 0, 5), Vec3::up);
        SceneObject* sun = SceneObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        // A block: a grey slab with boxes on it, one mirrored, one turned, one unlit.
        Box("Slab", {0, -0.2f, 5}, {10, 0.4f, 24}, {0.6f, 0.6f, 0.6f, 1});
        red = Box("Red", {-3, 0.5f, 0}, {1.5f, 1, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
        green = Box("Green", {3, 0.5f, 2}, {-1.5f, 1, 2}, {0.1f, 0.9f, 0.1f, 1});
        Box("Blue", {0, 0.5f, 8}, {2, 1, 1}, {0.1f, 0.1f, 0.9f, 1}, false)->SetEulerAngles({0, 30, 0});
    }
    static Transform* Box(const std::string& name, const Vector3& at, const Vector3& scale,
                          const Color& color, bool lit = true) {
        SceneObject* go = SceneObject::Create(name);
        go->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube());
        auto paint = std::make_shared<Material>();
        if (!lit) paint->SetShaderName("Unlit/Color");
        paint->SetMainColor(color);
        go->AddComponent<MeshRenderer>()->SetMaterialAsset(paint);
        go->GetTransform()->SetPosition(at);
        go->GetTransform()->SetLocalScale(scale);
        return go->GetTransform();
    }
    // One frame drawn and read back; `grouped` tells how many still groups that frame's solids
    // form, by the same rule the renderer keeps.
    RgbaImage Picture(std::size_t* grouped = nullptr) {
        Frames(1);
        const SceneFrame frame = SceneWalk::Collect();
        rule.Update(frame);
        if (grouped) *grouped = rule.Groups().size();
        window->Draw(frame, ui::DrawList{}, {});
        return window->ReadPixels();
    }
    // The pixel the middle of the top of `box` shows at, from the top-left.
    std::pair<int, int> PixelOfTop(const Transform* box) {
        const SceneCameraView view = SceneWalk::ViewOf(*camera, false);
        const Vector3 top = box->GetPosition() + Vector3(0, 0.5f * std::abs(box->GetLocalScale().y), 0);
        const Vector4 clip = view.projection * view.view * Vector4(top, 1.0f);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth,
                    y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
        return {static_cast<int>(x), kHeight - 1 - static_cast<int>(y)};
    }
    static bool Mostly(const RgbaImage& shot, std::pair<int, int> at, int channel) {
        const std::uint8_t* px = shot.At(at.first, at.second);
        if (!px) return false;
        const int other1 = px[(channel + 1) % 3], other2 = px[(channel + 2) % 3];
        return px[channel] > 60 && px[channel] > 2 * std::max(other1, other2);
    }

    Camera* camera = nullptr;
    Transform* red = nullptr;
    Transform* green = nullptr;
    StillSolids rule;
};

TEST_F(StillSolidsPictureTest, ASettledBlockDrawsAsItsSolidsDidOneByOne) {
    std::size_t grouped = 0;
    const RgbaImage alone = Picture(&grouped);
    ASSERT_EQ(grouped, 0u);
    for (int i = 0; i < StillSolids::SettleFrames; ++i) Picture();
    const RgbaImage together = Picture(&grouped);
    ASSERT_GT(grouped, 0u);
    ASSERT_EQ(alone.pixels.size(), together.pixels.size());
    // The corners are placed on the CPU instead of in the vertex stage; float rounding may move an
    // edge across a pixel centre, and shading may round the other way, but nothing more.
    int differing = 0, drawn = 0;
    for (std::size_t i = 0; i < alone.pixels.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(alone.pixels[i + c] - together.pixels[i + c]));
        if (most > 2) ++differing;
        if (alone.pixels[i] + alone.pixels[i + 1] + alone.pixels[i + 2] > 0) ++drawn;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 4);
    EXPECT_LE(differing, kWidth * kHeight / 200) << differing << " pixels differ";
}

TEST_F(StillSolidsPictureTest, ASolidMovedOrRemovedShowsSoOnTheNextFrame) {
    std::size_t grouped = 0;
    RgbaImage shot;
    for (int i = 0; i <= StillSolids::SettleFrames; ++i) shot = Picture(&grouped);
    ASSERT_GT(grouped, 0u);
    const auto redWas = PixelOfTop(red), greenWas = PixelOfTop(green);
    ASSERT_TRUE(Mostly(shot, redWas, 0));
    ASSERT_TRUE(Mostly(shot, greenWas, 1));

    // One change a frame, so neither rides on the group's rebuild for the other.
    red->SetPosition({-2, 0.5f, 10});
    shot = Picture();
    EXPECT_TRUE(Mostly(shot, PixelOfTop(red), 0)) << "not at its new place";
    EXPECT_FALSE(Mostly(shot, redWas, 0)) << "still at its old place";
    EXPECT_TRUE(Mostly(shot, greenWas, 1));

    Object::Destroy(green->GetSceneObject());
    shot = Picture();
    EXPECT_FALSE(Mostly(shot, greenWas, 1)) << "drawn after it went";
}

// A mesh edited in place, keeping its counts, is drawn as it is now, not as it was uploaded.
TEST_F(StillSolidsPictureTest, AMeshRepaintedInPlaceShowsItsNewColoursOnTheNextFrame) {
    auto mesh = std::make_shared<Mesh>(*Mesh::Cube());
    const auto paint = [&](const Color& c) {
        mesh->SetColors(std::vector<Color>(mesh->Vertices().size(), c));
    };
    paint({1, 0, 0, 1});
    Transform* box = Box("Painted", {0, 1, 4}, {2, 2, 2}, {1, 1, 1, 1}, false);
    box->GetSceneObject()->GetComponent<MeshSlot>()->SetMesh(mesh);
    ASSERT_TRUE(Mostly(Picture(), PixelOfTop(box), 0));
    paint({0, 0, 1, 1});
    EXPECT_TRUE(Mostly(Picture(), PixelOfTop(box), 2)) << "drawn alone";
    for (int i = 0; i <= StillSolids::SettleFrames; ++i) Picture();
    paint({0, 1, 0, 1});
    EXPECT_TRUE(Mostly(Picture(), PixelOfTop(box), 1)) << "drawn in a group";
}

}  // namespace
