// The interface's pass through the real window renderer (run under a virtual display): batches
// that draw alike share a draw call, quads with no alpha are left out, opaque quads cover what is
// behind them and translucent ones blend over it, each batch within its own clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/GlUiRenderer.h"
#include "engine/window/SceneFrame.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

// A flat quad of colour 0xRRGGBBAA over [x0, x1) x [y0, y1), clipped to `clip`.
ui::DrawBatch Quad(float x0, float y0, float x1, float y1, std::uint32_t rgba, ui::DrawClip clip = {}) {
    ui::DrawBatch b;
    b.clip = clip;
    const auto v = [&](float x, float y) { return ui::DrawVertex{x, y, 0, 0, rgba}; };
    b.triangles = {v(x0, y0), v(x1, y0), v(x1, y1), v(x0, y0), v(x1, y1), v(x0, y1)};
    return b;
}

class UiPassPictureTest : public testing_support::WindowFixture<120, 80> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        renderer = std::make_unique<GlUiRenderer>();
        std::string problem;
        ASSERT_TRUE(renderer->Init(problem)) << problem;
    }
    void TearDown() override {
        renderer.reset();
        WindowFixture::TearDown();
    }

    // The window's black frame with `list` drawn over it by a renderer of our own.
    RgbaImage Draw(const ui::DrawList& list) {
        window->Draw(SceneFrame{}, ui::DrawList{}, {});
        renderer->Draw(list, {}, kWidth, kHeight);
        return window->ReadPixels();
    }

    std::unique_ptr<GlUiRenderer> renderer;
};

struct Probe {
    int x, y;
    std::uint8_t r, g, b;
};

struct Case {
    const char* what;
    std::vector<ui::DrawBatch> batches;
    int drawCalls;
    std::vector<Probe> probes;
};

TEST_F(UiPassPictureTest, BatchesDrawAsTheyWouldOneByOneInFewerCalls) {
    const ui::DrawClip left{0, 0, 60, 80}, right{60, 0, 60, 80};
    const Case cases[] = {
        {"an opaque quad covers the frame; a half-transparent one blends over it",
         {Quad(0, 0, 120, 80, 0xff0000ff), Quad(0, 0, 60, 80, 0x00ff0080)},
         2,
         {{90, 40, 255, 0, 0}, {30, 40, 127, 128, 0}}},
        {"neighbours alike are one call, each quad where it was",
         {Quad(0, 0, 40, 80, 0xff0000ff), Quad(40, 0, 80, 80, 0x0000ffff), Quad(80, 0, 120, 80, 0xffffffff)},
         1,
         {{20, 40, 255, 0, 0}, {60, 40, 0, 0, 255}, {100, 40, 255, 255, 255}}},
        {"a quad with no alpha over everything changes nothing and costs no call",
         {Quad(0, 0, 120, 80, 0x0000ffff), Quad(0, 0, 120, 80, 0xffffff00), Quad(0, 0, 60, 80, 0x00ff00ff)},
         1,
         {{30, 40, 0, 255, 0}, {90, 40, 0, 0, 255}}},
        {"another clip is another call, and each quad stays within its own",
         {Quad(0, 0, 120, 80, 0xff0000ff, left), Quad(0, 0, 120, 80, 0x00ff00ff, right),
          Quad(0, 0, 120, 40, 0x0000ffff, left)},
         3,
         {{30, 20, 0, 0, 255}, {30, 60, 255, 0, 0}, {90, 20, 0, 255, 0}, {90, 60, 0, 255, 0}}},
        {"a glyph page that never arrived draws nothing, and the quads round it still do",
         {Quad(0, 0, 120, 80, 0xff0000ff),
          [] {
              ui::DrawBatch text = Quad(0, 0, 120, 80, 0xffffffff);
              text.texture = {ui::DrawTexture::Kind::GlyphPage, 3, false};
              return text;
          }(),
          Quad(60, 0, 120, 80, 0x0000ffff)},
         1,
         {{30, 40, 255, 0, 0}, {90, 40, 0, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DrawList list;
        list.batches = c.batches;
        const RgbaImage shot = Draw(list);
        ASSERT_FALSE(shot.Empty());
        EXPECT_EQ(renderer->DrawCalls(), c.drawCalls);
        for (const Probe& p : c.probes) {
            const std::uint8_t* px = shot.At(p.x, p.y);
            ASSERT_NE(px, nullptr);
            const auto near = [](int a, int e) { return a >= e - 2 && a <= e + 2; };
            EXPECT_TRUE(near(px[0], p.r) && near(px[1], p.g) && near(px[2], p.b))
                << "at " << p.x << "," << p.y << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
        }
    }
}

}  // namespace
