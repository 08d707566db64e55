// Where the window draws its frames: straight into its own back buffer when that holds them, else
// into an off-screen picture copied to the window. Either way a frame after a shown one reads back
// as drawn: the world behind, the interface blended over it. (The two may still give an edge pixel
// to different sides: the driver rasterises its windows upside down from its pictures.) Run under
// a virtual display.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

constexpr int kWidth = 100, kHeight = 60;

using testing_support::Quad;

class WindowFramePictureTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A red cube before a camera clearing to blue, in the left half of the window.
        Camera* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
        camera->SetBackdrop(Backdrop::Color);
        camera->SetBackgroundColor({0, 0, 1, 1});
        camera->GetTransform()->SetPosition({0, 0, -6});
        camera->GetTransform()->LookAt(Vector3(0, 0, 0), Vec3::up);
        SceneObject* cube = SceneObject::Create("Cube");
        cube->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube({2, 2, 2}));
        auto paint = std::make_shared<Material>();
        paint->SetShaderName("Unlit/Color");
        paint->SetMainColor({1, 0, 0, 1});
        cube->AddComponent<MeshRenderer>()->SetMaterialAsset(paint);
        Frames(1);
    }

    // The second frame a window drawn `inPlace` (or not) reads back, the first one shown before it.
    RgbaImage SecondFrame(bool inPlace, bool& drewInPlace) {
        DesktopWindow::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.inPlace = inPlace;
        std::string problem;
        std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(options, problem);
        if (!window) {
            ADD_FAILURE() << problem;
            return {};
        }
        drewInPlace = window->DrawsInPlace();
        ui::DrawList first;
        first.batches.push_back(Quad(0, 0, kWidth, kHeight, 0x00ff00ff));
        window->Draw(SceneWalk::Collect(), first, {});
        window->Present();
        // Over the world: an opaque white bar at the top, half-transparent green across the bottom.
        ui::DrawList second;
        second.batches.push_back(Quad(0, 0, kWidth, 10, 0xffffffff));
        second.batches.push_back(Quad(0, 40, kWidth, kHeight, 0x00ff0080));
        window->Draw(SceneWalk::Collect(), second, {});
        return window->ReadPixels();
    }
};

TEST_F(WindowFramePictureTest, InPlaceAndOffScreenFramesReadBackAsDrawn) {
    bool inPlace = false, offScreen = true;
    const RgbaImage direct = SecondFrame(true, inPlace);
    const RgbaImage copied = SecondFrame(false, offScreen);
    // The virtual display's window holds a frame, so the fast way is the one taken there.
    EXPECT_TRUE(inPlace);
    EXPECT_FALSE(offScreen);
    ASSERT_EQ(direct.width, kWidth);
    ASSERT_EQ(direct.height, kHeight);
    ASSERT_EQ(copied.width, kWidth);
    ASSERT_EQ(copied.height, kHeight);
    const std::vector<testing_support::PixelLook> looks = {
        {"the cube in the middle", 50, 25, 255, 0, 0},
        {"the camera's clear beside it", 5, 25, 0, 0, 255},
        {"the opaque bar over the world", 50, 5, 255, 255, 255},
        {"green blended over the clear", 5, 50, 0, 128, 127},
    };
    testing_support::ExpectLooks(direct, looks, 2, "in place: ");
    testing_support::ExpectLooks(copied, looks, 2, "off screen: ");
}

}  // namespace
