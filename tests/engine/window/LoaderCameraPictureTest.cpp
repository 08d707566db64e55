// A loader in the interface shows what a camera drew into its target in the same frame, the right
// way up, through the real window renderer (run under a virtual display).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

class LoaderCameraPictureTest : public testing_support::WindowFixture<160, 240> {
protected:
    // One window frame of the running engine: the world, then the interface over it.
    RgbaImage DrawFrame() {
        Frames(1);
        const ui::DrawList list = ui::BuildDrawList(*ui::RootPanel::Get(), window->Width(), window->Height());
        window->Draw(SceneWalk::Collect(), list, ui::GlyphPages());
        return window->ReadPixels();
    }

    static bool Near(const std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const auto close = [](int a, int e) { return a > e - 24 && a < e + 24; };
        return close(p[0], r) && close(p[1], g) && close(p[2], b);
    }
};

TEST_F(LoaderCameraPictureTest, TheLoadersPixelsAreWhatItsCameraSeesTheRightWayUp) {
    // A camera over black looking at a red block that fills the upper half of its view, far from
    // anything the window's own camera would see (there is none).
    SceneObject* eye = SceneObject::Create("MainCamera");
    eye->GetTransform()->SetPosition({500, 0, -5});
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetBackdrop(Backdrop::Color);
    camera->SetBackgroundColor({0, 0, 0, 1});
    auto target = std::make_shared<RenderTexture>(64, 64);
    target->Create();
    camera->SetTargetTexture(target);
    SceneObject* block = SceneObject::Create("block");
    block->GetTransform()->SetPosition({500, 5.2f, 0});
    block->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube({20, 10, 1}));
    auto paint = std::make_shared<Material>();
    paint->SetShaderName("Unlit/Color");
    paint->SetMainColor({1, 0, 0, 1});
    block->AddComponent<MeshRenderer>()->SetMaterialAsset(paint);

    // The interface: green everywhere, and the loader showing the camera's target.
    ui::RootPanel* root = ui::RootPanel::Get();
    auto* ground = root->AddChild(ui::MakeObject<ui::Graph>());
    ground->DrawRect(root->GetWidth(), root->GetHeight(), 0, Color{}, Color{0, 1, 0, 1});
    auto* loader = root->AddChild(ui::MakeObject<ui::Loader>());
    loader->SetSize(64, 64);
    loader->SetXY(40, 80);
    loader->ShowCameraTarget(target, "MainCamera", 64, 64);

    const RgbaImage shot = DrawFrame();
    ASSERT_FALSE(shot.Empty());
    ui::Rect box{1e9f, 1e9f, 0, 0};
    float right = -1e9f, bottom = -1e9f;
    for (const ui::DrawBatch& batch : ui::BuildDrawList(*root, window->Width(), window->Height()).batches)
        if (batch.texture.kind == ui::DrawTexture::Kind::CameraTarget)
            for (const ui::DrawVertex& v : batch.triangles) {
                box.x = std::min(box.x, v.x), box.y = std::min(box.y, v.y);
                right = std::max(right, v.x), bottom = std::max(bottom, v.y);
            }
    ASSERT_LT(box.x, right) << "the loader drew no camera picture";
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int w = static_cast<int>(right - box.x), h = static_cast<int>(bottom - box.y);

    struct Probe {
        const char* what;
        int x, y;
        std::uint8_t r, g, b;
    };
    const Probe probes[] = {
        {"loader, upper quarter", x0 + w / 2, y0 + h / 4, 255, 0, 0},
        {"loader, upper left", x0 + w / 8, y0 + h / 8, 255, 0, 0},
        {"loader, lower quarter", x0 + w / 2, y0 + 3 * h / 4, 0, 0, 0},
        {"loader, lower right", x0 + 7 * w / 8, y0 + 7 * h / 8, 0, 0, 0},
        {"beside the loader", x0 / 2, y0 + h / 2, 0, 255, 0},
        {"below the loader", x0 + w / 2, (y0 + h + shot.height) / 2, 0, 255, 0},
    };
    for (const Probe& p : probes) {
        const std::uint8_t* px = shot.At(p.x, p.y);
        ASSERT_NE(px, nullptr) << p.what;
        EXPECT_TRUE(Near(px, p.r, p.g, p.b)) << p.what << " at " << p.x << "," << p.y << ": " << int(px[0])
                                             << " " << int(px[1]) << " " << int(px[2]);
    }

    // With the camera gone the loader shows nothing: the green shows through.
    Object::Destroy(eye);
    target.reset();
    camera = nullptr;
    const RgbaImage after = DrawFrame();
    EXPECT_TRUE(Near(after.At(x0 + w / 2, y0 + h / 4), 0, 255, 0));
}

}  // namespace
