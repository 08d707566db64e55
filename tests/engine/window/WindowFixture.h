#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/PngFile.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The engine fixture with a hidden desktop window of Width x Height pixels whose GL context is
// current for the test; the window closes before the engine goes.
template <int Width, int Height>
class WindowFixture : public EngineFixture {
protected:
    static constexpr int kWidth = Width, kHeight = Height;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::DesktopWindow::Options options;
        options.width = Width;
        options.height = Height;
        options.hidden = true;
        std::string problem;
        window = engine::DesktopWindow::Open(options, problem);
        ASSERT_NE(window, nullptr) << problem;
    }
    void TearDown() override {
        window.reset();
        EngineFixture::TearDown();
    }

    // A camera on a new object that clears to black, so whatever is drawn stands out.
    static engine::Camera* BlackCamera(const std::string& name = "Eye") {
        engine::Camera* camera = engine::SceneObject::Create(name)->AddComponent<engine::Camera>();
        camera->SetBackdrop(engine::Backdrop::Color);
        camera->SetBackgroundColor({0, 0, 0, 1});
        return camera;
    }

    std::unique_ptr<engine::DesktopWindow> window;
};

// A quad of colour 0xRRGGBBAA over [x0, x1) x [y0, y1), clipped to `clip`; its texture
// coordinates span the batch's texture once, for batches that sample one.
inline engine::ui::DrawBatch Quad(float x0, float y0, float x1, float y1, std::uint32_t rgba,
                                  engine::ui::DrawClip clip = {}) {
    engine::ui::DrawBatch b;
    b.clip = clip;
    const auto v = [&](float x, float y) {
        return engine::ui::DrawVertex{x, y, (x - x0) / (x1 - x0), (y - y0) / (y1 - y0), rgba};
    };
    b.triangles = {v(x0, y0), v(x1, y0), v(x1, y1), v(x0, y0), v(x1, y1), v(x0, y1)};
    return b;
}

// A colour a picture should show at a point, named for the failure message.
struct PixelLook {
    const char* what;
    int x, y;
    std::uint8_t r, g, b;
};

// Checks that `shot` shows each look within `tolerance` levels a channel; `context` leads each failure.
inline void ExpectLooks(const engine::RgbaImage& shot, const std::vector<PixelLook>& looks, int tolerance,
                        const std::string& context = "") {
    for (const PixelLook& l : looks) {
        const std::uint8_t* px = shot.At(l.x, l.y);
        if (!px) {
            ADD_FAILURE() << context << l.what << ": " << l.x << "," << l.y << " is outside the picture";
            continue;
        }
        const auto near = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
        EXPECT_TRUE(near(px[0], l.r) && near(px[1], l.g) && near(px[2], l.b))
            << context << l.what << " at " << l.x << "," << l.y << ": " << int(px[0]) << " " << int(px[1])
            << " " << int(px[2]) << ", not " << int(l.r) << " " << int(l.g) << " " << int(l.b);
    }
}

}  // namespace testing_support
