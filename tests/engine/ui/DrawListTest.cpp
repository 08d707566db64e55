/*
 * Builds small widget trees, turns each into a draw list with BuildDrawList, and checks the
 * triangles, colours, clips and texture pages that come out. No window is opened: the tests read
 * the vertices straight from the batches. The fixture registers a package written inline as JSON
 * and fixes a 750 x 1334 design size, so with the default window one design unit is one pixel.
 * Small helpers reduce a list to bounds, colour runs or one batch, and flat colours serve as
 * labels telling the shapes apart. Every build reads the tree as it stands, so a test can change a
 * widget and build again.
 */
#include "engine/ui/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/FontFiles.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;
using engine::Color;

namespace {

// Pictures with and without a colour, and a clipping component.
constexpr const char* kDrawPackage = R"({
  "name": "Draw",
  "images": [
    {"name": "tinted", "size": [40, 20], "color": "#FF102030"},
    {"name": "plain", "size": [40, 20]},
    {"name": "other", "size": [40, 20]},
    {"name": "mark", "size": [40, 20], "color": "#FF405060"}
  ],
  "components": [
    {"name": "Clipper", "size": [100, 100], "overflow": "hidden", "children": [
      {"name": "inside", "kind": "graph", "shape": "rect", "fillColor": "#FF00FF00", "position": [80, 80], "size": [50, 50]},
      {"name": "nested", "kind": "component", "src": "Inner", "position": [50, -20]}
    ]},
    {"name": "Inner", "size": [100, 40], "overflow": "hidden", "children": [
      {"name": "deep", "kind": "graph", "shape": "rect", "fillColor": "#FF0000FF", "size": [100, 40]}
    ]},
    {"name": "Fragments", "size": [200, 100], "children": [
      {"name": "down", "kind": "loader", "url": "pkg://Draw/tinted", "size": [40, 20], "fillAmount": 0.5},
      {"name": "across", "kind": "loader", "url": "pkg://Draw/mark", "position": [100, 0], "size": [40, 20], "fillStyle": "horizontal", "fillAmount": 0.25}
    ]},
    {"name": "Pictures", "size": [200, 100], "children": [
      {"name": "a", "kind": "image", "src": "tinted"},
      {"name": "b", "kind": "image", "src": "plain", "position": [50, 0]},
      {"name": "d", "kind": "image", "src": "other", "position": [100, 0]},
      {"name": "c", "kind": "loader", "url": "pkg://Draw/plain", "position": [150, 0], "size": [40, 20]}
    ]}
  ]
})";

// Two opposite corners, unlike DrawClip, whose last two numbers are a width and a height.
struct Box {
    float x0, y0, x1, y1;
};

// The bounds of every flat-colour vertex of that colour.
Box BoundsOf(const DrawList& list, std::uint32_t rgba) {
    // Starts inside out so that the first matching vertex replaces all four sides. With no match
    // it stays that way, and a comparison with real coordinates fails instead of passing by
    // accident.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const DrawBatch& batch : list.batches)
        for (const DrawVertex& v : batch.triangles)
            if (batch.texture.kind == DrawTexture::Kind::None && v.rgba == rgba) {
                b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
            }
    return b;
}

// Flat colours in drawing order, one entry per run of triangles of one colour.
std::vector<std::uint32_t> ColourRuns(const DrawList& list) {
    // Runs carry on across batches, so neighbouring shapes of one colour count once however they
    // are batched. A test that counts shapes needs a different colour between two equal ones.
    std::vector<std::uint32_t> runs;
    for (const DrawBatch& batch : list.batches)
        for (const DrawVertex& v : batch.triangles)
            if (batch.texture.kind == DrawTexture::Kind::None && (runs.empty() || runs.back() != v.rgba))
                runs.push_back(v.rgba);
    return runs;
}

// Looks at textured batches too, unlike the two helpers above. The result points into the list, so
// the list must be kept in a variable if the batch is to be read; a temporary list is only good
// for a null check.
const DrawBatch* BatchWith(const DrawList& list, std::uint32_t rgba) {
    for (const DrawBatch& batch : list.batches)
        for (const DrawVertex& v : batch.triangles)
            if (v.rgba == rgba) return &batch;
    return nullptr;
}

}  // namespace

class DrawListTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ASSERT_NE(Package::AddPackageFromJson(kDrawPackage, "draw test"), nullptr);
        Root()->SetUiScale(750, 1334);
    }

    // A rectangle graph of that colour, added to `parent` (the root when none).
    Graph* AddRect(Color fill, float x, float y, float w, float h, Panel* parent = nullptr) {
        // The border width is 0, so the fill is the one colour the shape adds to the list. The
        // parent takes ownership, and the returned pointer is only for further set-up.
        auto g = MakeObject<Graph>();
        g->DrawRect(w, h, 0, Color{}, fill);
        g->SetXY(x, y);
        return (parent ? parent : Root())->AddChild(std::move(g));
    }

    DrawList Build(int w = 750, int h = 1334) { return BuildDrawList(*Root(), w, h); }

    // Vertex colours are packed with red in the highest byte and alpha in the lowest. The package
    // writes alpha first, so its "#FF102030" appears in a list as 0x102030ff.
    static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
    static constexpr std::uint32_t kRedRgba = 0xff0000ff, kGreenRgba = 0x00ff00ff, kBlueRgba = 0x0000ffff;
};

TEST_F(DrawListTest, DrawsBySortingOrderThenChildOrder) {
    // Added first but drawn last, because its sorting order is higher than that of the other two,
    // which keep the order they were added in.
    AddRect(kRed, 0, 0, 10, 10)->SetSortingOrder(1);
    AddRect(kGreen, 0, 0, 10, 10);
    AddRect(kBlue, 0, 0, 10, 10);
    EXPECT_EQ(ColourRuns(Build()), (std::vector<std::uint32_t>{kGreenRgba, kBlueRgba, kRedRgba}));
}

// For the first case, the rectangle's centre is (10 + 10, 10 + 5) inside the panel, so (120, 115)
// on screen. Doubled to 40 x 20 about that point it covers 100 to 140 across and 105 to 125 down.
// The other cases multiply these numbers by the content scale and by window size over screen size,
// separately for each axis.
TEST_F(DrawListTest, ComposesPlacementDesignScaleAndWindowSize) {
    struct Case {
        float screenW, screenH;
        int windowW, windowH;
        Box expected;
    };
    // A 20 x 10 rectangle at (10, 10), scaled twice about its centre, inside a panel at (100, 100).
    const Case cases[] = {
        {750, 1334, 750, 1334, {100, 105, 140, 125}},
        {1500, 2668, 1500, 2668, {200, 210, 280, 250}},  // content scale factor 2
        {1500, 2668, 750, 1334, {100, 105, 140, 125}},   // a window half the screen's size
        {750, 1334, 1500, 1334, {200, 105, 280, 125}},   // a wider window stretches
    };
    for (const Case& c : cases) {
        Stage::SetScreenSize(c.screenW, c.screenH);
        // Set again after the screen size so that the scale factor belongs to the new screen: 1500
        // / 750 gives 2.
        Root()->SetUiScale(750, 1334);
        // BoundsOf joins everything red, so a rectangle left from the previous case would widen
        // the box.
        Root()->RemoveChildren();
        auto* panel = Root()->AddChild(MakeObject<Panel>());
        panel->SetXY(100, 100);
        Graph* g = AddRect(kRed, 10, 10, 20, 10, panel);
        g->SetPivot(0.5f, 0.5f);
        g->SetScale(2, 2);
        const Box b = BoundsOf(Build(c.windowW, c.windowH), kRedRgba);
        EXPECT_NEAR(b.x0, c.expected.x0, 1e-3) << c.screenW << " " << c.windowW;
        EXPECT_NEAR(b.y0, c.expected.y0, 1e-3) << c.screenW << " " << c.windowW;
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-3) << c.screenW << " " << c.windowW;
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-3) << c.screenW << " " << c.windowW;
    }
}

TEST_F(DrawListTest, RotatesClockwiseAboutThePivotOnScreen) {
    Graph* g = AddRect(kRed, 100, 100, 20, 10);
    // With y pointing down, a clockwise quarter turn takes an offset (dx, dy) to (-dy, dx). The
    // corner at (20, 0) goes to (0, 20) and the one at (0, 10) to (-10, 0), which gives x from 90
    // to 100 and y from 100 to 120.
    g->SetRotation(90);
    const Box b = BoundsOf(Build(), kRedRgba);
    // The top edge turns to point down the screen, the rectangle swinging to the left of (100, 100).
    EXPECT_NEAR(b.x0, 90, 1e-3);
    EXPECT_NEAR(b.x1, 100, 1e-3);
    EXPECT_NEAR(b.y0, 100, 1e-3);
    EXPECT_NEAR(b.y1, 120, 1e-3);
    // The same point the toolkit's own conversion gives.
    const engine::Vector2 corner = g->LocalToGlobal({20, 0});
    EXPECT_NEAR(corner.x, 100, 1e-3);
    EXPECT_NEAR(corner.y, 120, 1e-3);
}

TEST_F(DrawListTest, AlphaMultipliesDownTheTreeAndGreyingDesaturates) {
    auto* panel = Root()->AddChild(MakeObject<Panel>());
    // Set on the panel, not on the rectangle, so the result shows that children inherit it. The
    // greyed panel below works the same way.
    panel->SetAlpha(0.5f);
    AddRect({1, 0, 0, 0.5f}, 0, 0, 10, 10, panel);
    auto* grey = Root()->AddChild(MakeObject<Panel>());
    grey->SetGreyed(true);
    AddRect(kRed, 0, 0, 10, 10, grey);

    // 0.25 x 255 rounds to 64, which is 0x40. Red's weight of 0.299 gives 76, which is 0x4c, and
    // greying leaves alpha at full.
    const std::vector<std::uint32_t> runs = ColourRuns(Build());
    // 0.5 x 0.5 of full alpha, and red's luminance on every channel.
    EXPECT_EQ(runs, (std::vector<std::uint32_t>{0xff000040, 0x4c4c4cff}));
}

TEST_F(DrawListTest, HiddenInactiveAndTransparentObjectsDrawNothing) {
    AddRect(kRed, 0, 0, 10, 10)->SetVisible(false);
    AddRect(kRed, 0, 0, 10, 10)->SetActive(false);
    AddRect(kRed, 0, 0, 10, 10)->SetAlpha(0);
    AddRect({1, 0, 0, 0}, 0, 0, 10, 10);
    auto* hiddenPanel = Root()->AddChild(MakeObject<Panel>());
    hiddenPanel->SetVisible(false);
    // This rectangle is itself visible, so only its parent's state can keep it out.
    AddRect(kRed, 0, 0, 10, 10, hiddenPanel);
    // The one shape that must remain, so an empty list cannot pass for a correct one.
    AddRect(kGreen, 0, 0, 10, 10);
    EXPECT_EQ(ColourRuns(Build()), (std::vector<std::uint32_t>{kGreenRgba}));
}

TEST_F(DrawListTest, HiddenOverflowClipsItsChildrenAndNestedClipsIntersect) {
    Widget* clipper = Root()->AddChild(Package::CreateObject("Draw", "Clipper"));
    ASSERT_NE(clipper, nullptr);
    clipper->SetXY(50, 50);
    AddRect(kRed, 0, 0, 10, 10);  // after the clipper: nothing clips it

    const DrawList list = Build();
    const DrawBatch* inside = BatchWith(list, kGreenRgba);
    const DrawBatch* deep = BatchWith(list, kBlueRgba);
    const DrawBatch* after = BatchWith(list, kRedRgba);
    ASSERT_TRUE(inside && deep && after);
    // The rectangle runs past the panel's edge, from 80 to 130 on each axis, but the clip is the
    // panel's own area.
    EXPECT_EQ(inside->clip, (DrawClip{50, 50, 100, 100}));
    // Inner stands at (50 + 50, 50 - 20) and covers 100 to 200 across and 30 to 70 down. The outer
    // panel covers 50 to 150 both ways, which leaves 100 to 150 and 50 to 70.
    EXPECT_EQ(deep->clip, (DrawClip{100, 50, 50, 20}));  // the inner panel, cut by the outer one
    // An empty clip means unclipped, not that nothing can be seen.
    EXPECT_TRUE(after->clip.IsEmpty());

    // Wholly outside the window: nothing of it is drawn.
    clipper->SetXY(-500, 0);
    // The panel now spans -500 to -400. Its batches must be missing altogether, since an empty
    // clip would draw them unclipped.
    EXPECT_EQ(BatchWith(Build(), kGreenRgba), nullptr);
}

TEST_F(DrawListTest, ScrollPanelsClipToTheViewAndShiftByTheScrollPosition) {
    auto* pane = Root()->AddChild(MakeObject<Panel>());
    pane->SetXY(0, 100);
    pane->SetSize(200, 100);
    AddRect(kRed, 0, 0, 200, 50, pane);
    AddRect(kGreen, 0, 250, 200, 50, pane);
    ScrollArea* scroll = pane->MakeScrollable(ScrollType::Vertical);
    // The content ends at 250 + 50 = 300 and the view is 100 high, so 200 is the very end of the
    // scroll range.
    scroll->SetPosY(200);

    const DrawList list = Build();
    // The clip stays where the pane is; only the vertices move with the scroll position.
    EXPECT_EQ(BatchWith(list, kGreenRgba)->clip, (DrawClip{0, 100, 200, 100}));
    const Box green = BoundsOf(list, kGreenRgba);
    EXPECT_NEAR(green.y0, 150, 1e-3);  // 100 + 250 - 200
    // The red rectangle lies wholly above the view, from -100 to -50, yet its vertices are still
    // listed uncut. Hiding them is left to the clip.
    EXPECT_NEAR(BoundsOf(list, kRedRgba).y0, -100, 1e-3);
}

TEST_F(DrawListTest, PicturesTakeTheirPackageColourOrOneMadeFromTheirName) {
    auto* pictures = Root()->AddChild(Package::CreateObject("Draw", "Pictures"))->As<Panel>();
    ASSERT_NE(pictures, nullptr);
    // The runs follow child order: a, b, d, c. The picture "other" stands between the two uses of
    // "plain", which would otherwise merge into one run.
    const std::vector<std::uint32_t> runs = ColourRuns(Build());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], 0x102030ffu);
    // The loader shows the same picture as "b" in the same colour; another name gets another one.
    EXPECT_EQ(runs[1], runs[3]);
    EXPECT_NE(runs[1], runs[2]);
    EXPECT_NE(runs[1], 0xffffffffu);
    // The made-up colour must be the same on every build, or the picture would flicker.
    EXPECT_EQ(ColourRuns(Build()), runs);

    // The image's own colour tints its picture.
    pictures->GetChild<Image>("a")->SetColor({0.5f, 1, 1, 1});
    // Channels are multiplied: half of 0x10 is 0x08, while green and blue stay as they were.
    EXPECT_EQ(ColourRuns(Build())[0], 0x082030ffu);
    // The box runs from b's left edge at 50 to the loader's right edge at 150 + 40. The picture
    // between them has another colour and does not count.
    const Box plain = BoundsOf(Build(), runs[1]);  // "b" and the loader
    EXPECT_NEAR(plain.x0, 50, 1e-3);
    EXPECT_NEAR(plain.x1, 190, 1e-3);
}

TEST_F(DrawListTest, LoadersShowTheShareOfThePictureTheirFillAmountGives) {
    auto* fragments = Root()->AddChild(Package::CreateObject("Draw", "Fragments"))->As<Panel>();
    ASSERT_NE(fragments, nullptr);
    auto* down = fragments->GetChild<Loader>("down");
    ASSERT_NE(down, nullptr);
    constexpr std::uint32_t kDown = 0x102030ff, kAcross = 0x405060ff;
    // A loader that names its fill style fills that way: a quarter from the left.
    const Box across = BoundsOf(Build(), kAcross);
    EXPECT_NEAR(across.x0, 100, 1e-3);
    EXPECT_NEAR(across.x1, 110, 1e-3);
    EXPECT_NEAR(across.y1, 20, 1e-3);

    struct Case {
        float amount;
        float bottom;  // of the drawn part; 0: nothing drawn
    };
    // One that names none fills from the top down.
    for (const Case& c : {Case{0.5f, 10}, Case{1, 20}, Case{0.3f, 6}, Case{0, 0}}) {
        down->SetFillAmount(c.amount);
        const DrawList list = Build();
        // An undrawn picture has no bounds to compare, so its absence is checked instead.
        // Otherwise the bottom edge is the amount times the height: 0.3 x 20 = 6.
        if (c.bottom == 0) {
            EXPECT_EQ(BatchWith(list, kDown), nullptr) << c.amount;
            continue;
        }
        const Box b = BoundsOf(list, kDown);
        EXPECT_NEAR(b.x0, 0, 1e-3) << c.amount;
        EXPECT_NEAR(b.x1, 40, 1e-3) << c.amount;
        EXPECT_NEAR(b.y0, 0, 1e-3) << c.amount;
        EXPECT_NEAR(b.y1, c.bottom, 1e-3) << c.amount;
    }
}

// The vertices of the batches that show a camera's target.
std::vector<const DrawBatch*> CameraBatches(const DrawList& list) {
    // The pointers lead into the list and are valid only until it is destroyed or assigned again.
    std::vector<const DrawBatch*> out;
    for (const DrawBatch& batch : list.batches)
        if (batch.texture.kind == DrawTexture::Kind::CameraTarget) out.push_back(&batch);
    return out;
}

TEST_F(DrawListTest, ALoaderShowingACameraTargetDrawsItOverItsContentWhileTheTargetLives) {
    auto* loader = Root()->AddChild(MakeObject<Loader>());
    loader->SetXY(100, 200);
    loader->SetSize(300, 100);
    loader->SetFill(FitMode::Fit);
    loader->SetAlign(HAlign::Center);
    loader->SetAlpha(0.5f);
    auto target = std::make_shared<engine::RenderTexture>(256, 128);
    loader->ShowCameraTarget(target, "MainCamera", 256, 128);
    EXPECT_EQ(loader->GetCameraTarget(), target);

    DrawList list = Build();
    // A 2:1 picture fitted into 300 x 100 is 200 x 100, centred.
    const std::vector<const DrawBatch*> shown = CameraBatches(list);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(list.cameraTargets.size(), 1u);
    // For a camera batch the page is an index into the list's own cameraTargets.
    EXPECT_EQ(shown[0]->texture.page, 0);
    EXPECT_EQ(list.cameraTargets[0], target);
    ASSERT_EQ(shown[0]->triangles.size(), 6u);
    for (const DrawVertex& v : shown[0]->triangles) {
        // The width left over is 300 - 200, half of it on each side, so the picture starts at 100
        // + 50. The colour below is white with the loader's alpha: 0.5 x 255 rounds to 0x80.
        EXPECT_TRUE(std::abs(v.x - 150) < 1e-3f || std::abs(v.x - 350) < 1e-3f) << v.x;
        EXPECT_TRUE(std::abs(v.y - 200) < 1e-3f || std::abs(v.y - 300) < 1e-3f) << v.y;
        // The picture's corners land on the content's corners, its top row at the top.
        EXPECT_FLOAT_EQ(v.u, (v.x - 150) / 200);
        EXPECT_FLOAT_EQ(v.v, (v.y - 200) / 100);
        EXPECT_EQ(v.rgba, 0xffffff80u);
    }
    EXPECT_TRUE(ColourRuns(list).empty()) << "no flat stand-in under the camera's picture";

    // Once the camera and its target are gone, the loader shows nothing rather than a flat block.
    list = {};  // a draw list holds its targets for the frame's drawing
    // The loader does not keep the target alive. Both the list's handle and this one must be
    // released before it reports null.
    target.reset();
    EXPECT_EQ(loader->GetCameraTarget(), nullptr);
    list = Build();
    EXPECT_TRUE(CameraBatches(list).empty());
    EXPECT_TRUE(list.cameraTargets.empty());
    EXPECT_TRUE(ColourRuns(list).empty());
}

TEST_F(DrawListTest, LoadersOfOneCameraShareItsTargetAndAnotherCameraGetsItsOwn) {
    // Both targets are shown under the same camera name below, so sharing has to go by the target
    // itself and not by the name.
    auto first = std::make_shared<engine::RenderTexture>(64, 64);
    auto second = std::make_shared<engine::RenderTexture>(64, 64);
    for (const auto& [target, x] :
         {std::pair{first, 0.0f}, std::pair{second, 100.0f}, std::pair{first, 200.0f}}) {
        auto* loader = Root()->AddChild(MakeObject<Loader>());
        loader->SetXY(x, 0);
        loader->SetSize(64, 64);
        loader->ShowCameraTarget(target, "MainCamera", 64, 64);
    }
    const DrawList list = Build();
    ASSERT_EQ(list.cameraTargets.size(), 2u);
    EXPECT_EQ(list.cameraTargets[0], first);
    EXPECT_EQ(list.cameraTargets[1], second);
    // Drawn in child order, each quad naming its own camera's target.
    std::vector<std::pair<int, float>> drawn;
    // Stepping six vertices at a time reads one quad after another, so the check holds whether or
    // not quads are joined in a batch. The first vertex is on the quad's left edge, which is the
    // loader's x because the target fills it exactly.
    for (const DrawBatch* batch : CameraBatches(list))
        for (std::size_t q = 0; q < batch->triangles.size(); q += 6)
            drawn.emplace_back(batch->texture.page, batch->triangles[q].x);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, float>>{{0, 0.0f}, {1, 100.0f}, {0, 200.0f}}));
}

TEST_F(DrawListTest, ALoaderGivenNoCameraTargetSaysSoAndShowsNothing) {
    auto* loader = Root()->AddChild(MakeObject<Loader>());
    loader->SetSize(100, 100);
    // Gives the loader a picture first, so the call with no target must also clear what was shown
    // before.
    loader->SetUrl("pkg://Draw/tinted");
    loader->ShowCameraTarget(nullptr, "MainCamera", 64, 64);
    EXPECT_TRUE(log.Contains("no camera target"));
    EXPECT_EQ(loader->GetTexture(), nullptr);
    const DrawList list = Build();
    EXPECT_TRUE(CameraBatches(list).empty());
    EXPECT_TRUE(ColourRuns(list).empty());
}

TEST_F(DrawListTest, TextsAreGlyphQuadsOnTheAtlasInTheFieldsColour) {
    // GTEST_SKIP returns from the function it stands in, so this has to be in the test body
    // itself.
    SKIP_WITHOUT_FONTS();
    auto* text = Root()->AddChild(MakeObject<TextField>());
    text->SetXY(100, 200);
    text->SetSize(300, 40);
    text->SetFontSize(30);
    text->SetColor({1, 0, 0, 1});
    text->SetText("赛车 Go");
    Stage::SetScreenSize(1500, 2668);
    Root()->SetUiScale(750, 1334);

    const DrawList list = Build(1500, 2668);
    // One batch means that the Latin and the Chinese glyphs share an atlas page.
    ASSERT_EQ(list.batches.size(), 1u);
    const DrawBatch& batch = list.batches[0];
    EXPECT_EQ(batch.texture.kind, DrawTexture::Kind::GlyphPage);
    ASSERT_LT(batch.texture.page, static_cast<int>(GlyphPages().size()));
    // Four glyphs of two triangles each: the space adds no quad.
    EXPECT_EQ(batch.triangles.size(), 4u * 6u);
    const GlyphPage& page = GlyphPages()[static_cast<std::size_t>(batch.texture.page)];
    // The field covers 100 to 400 across and 200 to 240 down in design units, and the scale factor
    // of 2 doubles these limits.
    for (const DrawVertex& v : batch.triangles) {
        EXPECT_EQ(v.rgba, kRedRgba);
        EXPECT_GE(v.x, 200);
        EXPECT_LE(v.x, 800);
        EXPECT_GE(v.y, 400);
        EXPECT_LE(v.y, 480);
        EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
    }
    // The quads sample ink: the first glyph's corner texel row holds coverage somewhere.
    const DrawVertex& corner = batch.triangles[0];
    // Vertex 2 is the corner opposite vertex 0, so the two give the glyph's rectangle on the page.
    // Coverage is stored row by row, which is why the sum below indexes with y * width + x.
    const int row = static_cast<int>(batch.triangles[2].v * static_cast<float>(page.height)) - 1;
    const int x0 = static_cast<int>(corner.u * static_cast<float>(page.width));
    const int x1 = static_cast<int>(batch.triangles[2].u * static_cast<float>(page.width));
    int ink = 0;
    for (int y = static_cast<int>(corner.v * static_cast<float>(page.height)); y <= row; ++y)
        for (int x = x0; x < x1; ++x) ink += page.coverage[static_cast<std::size_t>(y * page.width + x)];
    EXPECT_GT(ink, 0);
}

TEST_F(DrawListTest, WithoutFontFilesTextsDrawNothingAndSayWhyOnce) {
    UiSettings::textFontPath = "/nonexistent/latin.ttf";
    UiSettings::fallbackFontPath = "/nonexistent/chinese.ttc";
    auto* text = Root()->AddChild(MakeObject<TextField>());
    text->SetSize(300, 40);
    text->SetText("Go");
    AddRect(kGreen, 0, 0, 10, 10);
    // Drops anything logged during set-up, so the count at the end covers only the three builds
    // below.
    log.Clear();
    Build();
    EXPECT_EQ(ColourRuns(Build()), (std::vector<std::uint32_t>{kGreenRgba}));
    EXPECT_EQ(Build().batches.size(), 1u);
    EXPECT_EQ(log.Records().size(), 2u);  // one line a missing file, however often it draws
}

TEST_F(DrawListTest, TheGamesMainMenuShowsItsBarsAndTabsAsTheirDrawnPictures) {
    ASSERT_NE(Package::AddPackage("UI/Main"), nullptr);
    ASSERT_NE(Root()->AddChild(Package::CreateObject("Main", "MainWindow")), nullptr);
    const DrawList list = Build();
    // Only file names are kept, so the check does not depend on the folder the pictures are in,
    // and a picture drawn several times counts once. A page number outside Pictures() makes at()
    // throw, which fails the test.
    std::set<std::string> shown;
    for (const DrawBatch& batch : list.batches)
        if (batch.texture.kind == DrawTexture::Kind::Picture)
            shown.insert(
                std::filesystem::path(Pictures().at(static_cast<std::size_t>(batch.texture.page)).path)
                    .filename()
                    .string());
    for (const char* file : {"top_bar.png", "bottom_bar.png", "tab_bg.png", "bar_bg.png", "coin_icon.png"})
        EXPECT_TRUE(shown.count(file)) << file;
    EXPECT_FALSE(log.Contains("drawn flat"));
    EXPECT_GT(list.batches.size(), 10u);
}
