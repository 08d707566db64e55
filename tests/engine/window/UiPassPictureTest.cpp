// The interface's pass through the real window renderer (run under a virtual display): batches
// that draw alike share a draw call, quads with no alpha are left out, opaque quads cover what is
// behind them and translucent ones blend over it, each batch within its own clip; each way of
// colouring (flat, glyph coverage, a picture, a greyed one) keeps its own look however the runs
// switch between them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/DrawList.h"
#include "engine/ui/Package.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/GlUiRenderer.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneFrame.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

using testing_support::Quad;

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

// Pixel-true colours at given points of a picture, given as rows of 0xRRGGBBAA from the top.
int PictureOf(const std::filesystem::path& dir, const char* name, int width, int height,
              const std::vector<std::uint32_t>& texels) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (const std::uint32_t t : texels)
        image.pixels.insert(image.pixels.end(), {std::uint8_t(t >> 24), std::uint8_t(t >> 16),
                                                 std::uint8_t(t >> 8), std::uint8_t(t)});
    const std::string file = (dir / (std::string(name) + ".png")).string();
    if (!PngFile::Write(file, image)) return -1;
    ui::PackageItem item;
    item.name = name;
    item.file = file;
    item.width = static_cast<float>(width);
    item.height = static_cast<float>(height);
    return ui::PictureIndexOf(item);
}

ui::DrawBatch Textured(ui::DrawBatch batch, ui::DrawTexture::Kind kind, int page, bool greyed = false) {
    batch.texture = {kind, page, greyed};
    return batch;
}

TEST_F(UiPassPictureTest, EachShadeKeepsItsLookAsRunsSwitchBetweenThem) {
    const std::filesystem::path dir = testing_support::MakeTempDir("ui-shades");
    // Eight texels across, in pairs so that filtering between a pair's texels changes nothing: four
    // opaque red, two half-transparent blue, two fully transparent.
    const int edge = PictureOf(
        dir, "edge", 8, 1, {0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0x0000ff80, 0x0000ff80, 0, 0});
    const int white = PictureOf(dir, "white", 2, 2, {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff});
    ASSERT_GE(edge, 0);
    ASSERT_GE(white, 0);
    // A glyph page of even half coverage.
    std::vector<ui::GlyphPage> pages(1);
    pages[0].width = pages[0].height = 8;
    pages[0].coverage.assign(64, 128);
    pages[0].version = 1;
    using Kind = ui::DrawTexture::Kind;
    ui::DrawList list;
    // On a white ground, left to right, switching shade at every quad: the edge picture over
    // [0, 40), glyph coverage in white-on-black over [40, 60), the white picture tinted cyan over
    // [60, 80), the edge picture greyed over [80, 120) in the top half, flat green below it.
    list.batches = {Quad(0, 0, 120, 80, 0xffffffff),
                    Textured(Quad(0, 0, 40, 80, 0xffffffff), Kind::Picture, edge),
                    Quad(40, 0, 60, 80, 0x000000ff),
                    Textured(Quad(40, 0, 60, 80, 0xffffffff), Kind::GlyphPage, 0),
                    Textured(Quad(60, 0, 80, 80, 0x00ffffff), Kind::Picture, white),
                    Textured(Quad(80, 0, 120, 40, 0xffffffff), Kind::Picture, edge, true),
                    Quad(80, 40, 120, 80, 0x00ff00ff)};
    window->Draw(SceneFrame{}, ui::DrawList{}, {});
    renderer->Draw(list, pages, kWidth, kHeight);
    const RgbaImage shot = window->ReadPixels();
    ASSERT_FALSE(shot.Empty());
    // The edge picture's texels are 5 pixels wide: pixels 9, 24 and 34 fall inside a pair (and 89,
    // 104 greyed).
    testing_support::ExpectLooks(
        shot,
        {
            {"an opaque picture texel", 9, 40, 255, 0, 0},
            {"a half-transparent picture edge blends over the ground", 24, 40, 127, 127, 255},
            {"a transparent picture margin leaves the ground", 34, 40, 255, 255, 255},
            {"glyph coverage blends the text colour in by half", 50, 40, 128, 128, 128},
            {"a tinted picture takes its tint", 70, 40, 0, 255, 255},
            {"a greyed red texel is its grey", 89, 20, 76, 76, 76},
            {"a greyed half-transparent edge still blends", 104, 20, 142, 142, 142},
            {"a flat quad after pictures is flat", 100, 60, 0, 255, 0},
        },
        3);
}

}  // namespace
