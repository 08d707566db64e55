// The scene and the interface draw their texts from one set of glyph textures: a glyph added to
// the atlas while the game runs shows in both, whichever of them asked for it first (run under a
// virtual display). The set itself uploads a page only when it changed, and a broken page is
// logged and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/TextMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/TextField.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/GlGlyphPages.h"
#include "engine/window/SceneWalk.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

// The interface's text stands in the top quarter, the world's in the bottom half.
constexpr int kUiBottom = 60, kWorldTop = 120;

class GlyphPagesPictureTest : public testing_support::WindowFixture<160, 240> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ui::CurrentFontAtlas().HasFont()) << "the font files are not installed";
    }

    // A camera over black looking down +z at a green 3D text, and a red interface text above it.
    void SetTheScene() {
        SceneObject* eye = SceneObject::Create("MainCamera");
        Camera* camera = eye->AddComponent<Camera>();
        camera->SetBackdrop(Backdrop::Color);
        camera->SetBackgroundColor({0, 0, 0, 1});
        SceneObject* sign = SceneObject::Create("sign");
        sign->GetTransform()->SetPosition({0, -1.5f, 6});
        world = sign->AddComponent<TextMesh>();
        world->fontSize = 10;
        world->characterSize = 1.2f;
        world->color = {0, 1, 0, 1};
        world->anchor = TextPivot::MiddleCenter;
        world->alignment = TextAlignment::Center;
        face = ui::RootPanel::Get()->AddChild(ui::MakeObject<ui::TextField>());
        face->SetXY(8, 8);
        face->SetSize(kWidth - 16, kUiBottom - 16);
        face->SetFontSize(32);
        face->SetColor({1, 0, 0, 1});
    }

    RgbaImage DrawFrame() {
        Frames(1);
        const ui::DrawList list = ui::BuildDrawList(*ui::RootPanel::Get(), kWidth, kHeight);
        window->Draw(SceneWalk::Collect(), list, ui::GlyphPages());
        return window->ReadPixels();
    }

    // Pixels in rows [top, bottom) that are mostly `channel` (0 red, 1 green).
    static int Lit(const RgbaImage& shot, int top, int bottom, int channel) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const std::uint8_t* p = shot.At(x, y);
                if (p[channel] > 128 && p[1 - channel] < 80 && p[2] < 80) ++n;
            }
        return n;
    }

    // Letters no text of this process has drawn yet, so the atlas must add their glyphs.
    static std::string Fresh(int count) {
        static const std::string letters = "ABDEGHKMNOPQRSUVWXYZabdeghkmnopqsuwyz";
        static std::size_t next = 0;
        std::string out;
        for (int i = 0; i < count; ++i) out += letters[next++ % letters.size()];
        return out;
    }

    TextMesh* world = nullptr;
    ui::TextField* face = nullptr;
};

TEST_F(GlyphPagesPictureTest, AGlyphAddedMidRunShowsInTheInterfaceAndTheWorld) {
    SetTheScene();
    // First frame: one glyph of each kind, so the set holds the pages before anything is added.
    face->SetText("I");
    world->SetText("I");
    const RgbaImage first = DrawFrame();
    ASSERT_GT(Lit(first, 0, kUiBottom, 0), 0) << "the interface's text was not drawn at all";
    ASSERT_GT(Lit(first, kWorldTop, kHeight, 1), 0) << "the world's text was not drawn at all";

    struct Case {
        const char* what;
        bool newInInterface, newInWorld;
    };
    const Case cases[] = {
        {"a new glyph in both texts", true, true},
        {"a new glyph in the interface's text only", true, false},
        {"a new glyph in the world's text only", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        face->SetText(c.newInInterface ? Fresh(2) : "I");
        world->SetText(c.newInWorld ? Fresh(2) : "I");
        const std::uint64_t before = ui::GlyphPages().empty() ? 0 : ui::GlyphPages().back().version;
        const RgbaImage shot = DrawFrame();
        ASSERT_FALSE(ui::GlyphPages().empty());
        // The atlas really changed while the window was drawing.
        EXPECT_GT(ui::GlyphPages().back().version, before);
        EXPECT_GT(Lit(shot, 0, kUiBottom, 0), 40) << "interface text: " << face->GetText();
        EXPECT_GT(Lit(shot, kWorldTop, kHeight, 1), 40) << "world text: " << world->GetText();
        // Neither bleeds into the other's place.
        EXPECT_EQ(Lit(shot, 0, kUiBottom, 1), 0);
        EXPECT_EQ(Lit(shot, kWorldTop, kHeight, 0), 0);
    }
}

ui::GlyphPage Page(int width, int height, std::size_t bytes, std::uint64_t version) {
    ui::GlyphPage page;
    page.width = width;
    page.height = height;
    page.coverage.assign(bytes, 200);
    page.version = version;
    return page;
}

TEST_F(GlyphPagesPictureTest, PagesGoUpOnceAVersionAndBrokenOnesDrawNothing) {
    GlGlyphPages set;
    std::vector<ui::GlyphPage> pages = {Page(64, 64, 64 * 64, 1), Page(32, 16, 32 * 16, 2)};
    set.Sync(pages);
    EXPECT_EQ(set.Uploads(), 2);
    EXPECT_NE(set.Texture(0), 0u);
    EXPECT_NE(set.Texture(1), 0u);
    EXPECT_NE(set.Texture(0), set.Texture(1));
    set.Sync(pages);
    EXPECT_EQ(set.Uploads(), 2) << "an unchanged page went up again";
    pages[1].version = 3;
    set.Sync(pages);
    EXPECT_EQ(set.Uploads(), 3) << "a changed page was not uploaded again";

    struct Broken {
        const char* what;
        ui::GlyphPage page;
        const char* logged;
    };
    const Broken broken[] = {
        {"no size", Page(0, 64, 0, 10), "has no size"},
        {"a negative side", Page(-4, 64, 256, 11), "has no size"},
        {"short coverage", Page(64, 64, 64 * 63, 12), "fewer coverage bytes"},
        {"beyond the driver", Page(1 << 20, 1, 0, 13), "larger than the driver"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        log.Clear();
        pages[1] = b.page;
        const int uploads = set.Uploads();
        set.Sync(pages);
        set.Sync(pages);
        EXPECT_EQ(set.Texture(1), 0u);
        EXPECT_NE(set.Texture(0), 0u) << "a broken page took its neighbour with it";
        EXPECT_EQ(set.Uploads(), uploads);
        EXPECT_EQ(log.Count(b.logged), 1) << "logged once per version";
    }

    // A whole page again at a new version draws again; pages the atlas no longer has draw nothing.
    pages[1] = Page(32, 16, 32 * 16, 20);
    set.Sync(pages);
    EXPECT_NE(set.Texture(1), 0u);
    pages.pop_back();
    set.Sync(pages);
    EXPECT_EQ(set.Texture(1), 0u);
    EXPECT_EQ(set.Texture(-1), 0u);
    EXPECT_NE(set.Texture(0), 0u);
}

}  // namespace
