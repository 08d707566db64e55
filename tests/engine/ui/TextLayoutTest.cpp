/*
 * Checks where TextLayout::Build puts glyphs by measuring the quads it returns instead of drawing
 * them. Tests set wrapping, fitting or alignment on a shared TextField; Lay then sizes that field
 * and lays out a text passed beside it, so the shared field's own text is never set. Left and
 * Right read the edges of the ink from the result. The last test makes a new field for each case
 * and compares the size the field gives itself with the layout.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/FontFiles.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class TextLayoutTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Stands before the atlas, which is built from font files.
        SKIP_WITHOUT_FONTS();
        atlas = std::make_unique<FontAtlas>(
            std::vector<std::string>{UiSettings::kDefaultTextFontPath, UiSettings::kDefaultFallbackFontPath});
        field = MakeObject<TextField>();
        field->SetFontSize(20);
    }

    // The height is fixed at 100, which the bottom alignment check relies on.
    TextLayout Lay(const std::string& text, float width, float pixelScale = 1) {
        field->SetSize(width, 100);
        return TextLayout::Build(*atlas, text, *field, pixelScale);
    }

    // Starts from 0, so a layout without quads reports 0.
    static float Right(const TextLayout& t) {
        float r = 0;
        for (const auto& q : t.quads) r = std::max(r, q.rect.XMax());
        return r;
    }
    // A layout without quads gives 1e9, as there is no edge to find.
    static float Left(const TextLayout& t) {
        float l = 1e9f;
        for (const auto& q : t.quads) l = std::min(l, q.rect.x);
        return l;
    }

    std::unique_ptr<FontAtlas> atlas;
    WidgetPtr<TextField> field;
};

TEST_F(TextLayoutTest, WrapsWordsAndChineseCharactersAtTheWidth) {
    struct Case {
        const char* text;
        float width;
        bool singleLine;
        TextFit autoSize;
        int lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 60, false, TextFit::None, 3},      {"aaa bbb ccc", 1000, false, TextFit::None, 1},
        {"aaa bbb ccc", 60, true, TextFit::None, 1},   // single-line never wraps
        {"aaa bbb ccc", 60, false, TextFit::Both, 1},  // nor does a field that grows with its text
        {"aaa\nbbb", 1000, false, TextFit::None, 2},       {"aaa\nbbb", 1000, true, TextFit::None, 1},
        {"一二三四五六", 50, false, TextFit::None, 3},      // two 20-unit characters a line
        {"aaaaaaaaaaaaaaaa", 50, false, TextFit::None, 4},  // a word longer than the line breaks
    };
    for (const Case& c : cases) {
        // Both settings are written for each case, since the field keeps those of the case before.
        field->SetSingleLine(c.singleLine);
        field->SetAutoSize(c.autoSize);
        const TextLayout t = Lay(c.text, c.width);
        EXPECT_EQ(t.lines, c.lines) << c.text << " in " << c.width;
        std::set<float> tops;
        // Counts the rows really drawn, apart from the number the layout reports. A row is 20 *
        // 1.2 = 24 high and these glyphs sit at about the same height in it, so one ending at 20
        // rounds to row 1 and one ending at 44 to row 2.
        for (const auto& q : t.quads) tops.insert(std::round(q.rect.YMax() / 24));
        EXPECT_EQ(static_cast<int>(tops.size()), c.lines) << c.text << " in " << c.width;
        // One-line cases are left out because unwrapped text may run past the width.
        if (c.lines > 1 && c.autoSize == TextFit::None && !c.singleLine) {
            EXPECT_LE(Right(t), c.width + 1) << c.text;
        }
    }
}

TEST_F(TextLayoutTest, ChineseTextIsDrawnFromTheFallbackFont) {
    const TextLayout t = Lay("赛车 go", 300);
    ASSERT_EQ(t.quads.size(), 4u);  // the space has no ink
    // The font number is the position in the list given to the atlas: 0 for the text font, 1 for
    // the fallback.
    EXPECT_EQ(atlas->GetGlyph(U'赛', 20, false).font, 1);
    EXPECT_EQ(atlas->GetGlyph(U'g', 20, false).font, 0);
    // Full-width characters: the Latin word starts about two font sizes in.
    EXPECT_GT(t.quads[2].rect.x, 40);
}

TEST_F(TextLayoutTest, AlignsEachLineAndTheBlockInTheBox) {
    field->SetAlign(HAlign::Left);
    const float width = Right(Lay("Go", 200)) - Left(Lay("Go", 200));
    field->SetAlign(HAlign::Center);
    // Ink 30 wide, for example, should start near (200 - 30) / 2 = 85. The slack of 2 allows for
    // the blank margins glyphs carry beside their ink.
    EXPECT_NEAR(Left(Lay("Go", 200)), (200 - width) / 2, 2);
    field->SetAlign(HAlign::Right);
    EXPECT_NEAR(Right(Lay("Go", 200)), 200, 2);

    field->SetVerticalAlign(VAlign::Bottom);
    float bottom = 0;
    for (const auto& q : Lay("Go", 200).quads) bottom = std::max(bottom, q.rect.YMax());
    EXPECT_GT(bottom, 100 - 24);
    EXPECT_LE(bottom, 100);
}

TEST_F(TextLayoutTest, RasterisesAtTheShownSizeWithoutChangingTheLayout) {
    const TextLayout one = Lay("Race", 300, 1), two = Lay("Race", 300, 2);
    ASSERT_EQ(one.quads.size(), two.quads.size());
    // Twice the pixels on the page, the same place in the field's units.
    EXPECT_NEAR(two.quads[0].vh, 2 * one.quads[0].vh, 2);
    EXPECT_NEAR(Right(two), Right(one), 1.5f);
}

TEST_F(TextLayoutTest, ShrinkingTextFitsItsBox) {
    field->SetSingleLine(true);
    field->SetAutoSize(TextFit::ShrinkToFit);
    const TextLayout t = Lay("A rather long title", 80);
    EXPECT_LT(t.fontSize, 20);
    EXPECT_LE(Right(t), 81);
    field->SetAutoSize(TextFit::None);
    // Shows that the title is too wide at size 20; without this the checks above could pass with
    // no shrinking needed. Single-line is still on, so it cannot wrap instead.
    EXPECT_GT(Right(Lay("A rather long title", 80)), 80);
}

TEST_F(TextLayoutTest, AFieldThatGrowsInHeightHoldsEveryWrappedLine) {
    struct Case {
        const char* text;
        float width;
        bool singleLine;
        int lines;
    };
    const Case cases[] = {
        {"一二三四五六", 50, false, 3},  // wrapped only: no line break in the text
        {"aaa bbb ccc", 60, false, 3},    {"一二三\n四", 50, false, 3},  // a break and a wrap
        {"一二三四五六", 1000, false, 1}, {"一二三四五六", 50, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto grown = MakeObject<TextField>();
        grown->SetFontSize(20);
        grown->SetSingleLine(c.singleLine);
        // A height of 10 is less than one line of 24, so the field has to grow in every case.
        grown->SetSize(c.width, 10);
        grown->SetAutoSize(TextFit::Height);
        grown->SetText(c.text);
        EXPECT_FLOAT_EQ(grown->GetWidth(), c.width);
        // Three lines give 3 * 20 * 1.2 = 72. In the text with a break, 50 units hold two
        // characters, so the lines are 一二, 三 and 四.
        EXPECT_FLOAT_EQ(grown->GetHeight(), c.lines * 20 * 1.2f);
        // The drawing lays the text out on as many lines as the field holds.
        EXPECT_EQ(TextLayout::Build(*atlas, c.text, *grown, 1).lines, c.lines);
    }
}
