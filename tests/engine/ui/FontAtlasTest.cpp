/*
 * Exercises the glyph atlas, which picks a font from an ordered list, draws a glyph onto a page
 * the first time it is asked for and returns the same place afterwards. The checks compare places,
 * page versions and the presence of ink instead of exact pixels, because the glyphs come from
 * fonts installed on the system. Where those fonts are absent the tests that need them skip, while
 * the test for missing files uses paths of its own.
 */
#include "engine/ui/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/ui/FontFiles.h"

using engine::ui::FontAtlas;
using engine::ui::UiSettings;

namespace {

const std::string kLatin = UiSettings::kDefaultTextFontPath;
const std::string kChinese = UiSettings::kDefaultFallbackFontPath;

// Some ink inside the glyph's place on its page.
bool HasInk(const FontAtlas& atlas, const FontAtlas::Glyph& g) {
    // The glyph must have a page: the -1 of a space would become a huge index through this cast.
    const auto& page = atlas.Pages()[static_cast<std::size_t>(g.page)];
    // Coverage is stored row by row, one entry per pixel: on a page 64 wide, the pixel at x 3, y 2
    // is entry 2 * 64 + 3 = 131.
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x)
            if (page.coverage[static_cast<std::size_t>(y * page.width + x)] != 0) return true;
    return false;
}

}  // namespace

TEST(FontAtlasTest, ChineseComesFromTheFallbackFontAndLatinFromTheFirst) {
    // The macro skips by returning from the function it stands in, so it has to be written in the
    // test body itself, ahead of the atlas.
    SKIP_WITHOUT_FONTS();
    FontAtlas atlas({kLatin, kChinese});
    const FontAtlas::Glyph latin = atlas.GetGlyph(U'A', 32, false);
    const FontAtlas::Glyph chinese = atlas.GetGlyph(U'中', 32, false);
    EXPECT_EQ(latin.font, 0);
    EXPECT_EQ(chinese.font, 1);
    EXPECT_NEAR(chinese.advance, 32, 4);  // a full-width character
    ASSERT_GE(chinese.page, 0);
    EXPECT_TRUE(HasInk(atlas, chinese));

    // Without the fallback, every Chinese character is the same missing-glyph box.
    FontAtlas latinOnly({kLatin});
    const FontAtlas::Glyph a = latinOnly.GetGlyph(U'中', 32, false), b = latinOnly.GetGlyph(U'国', 32, false);
    EXPECT_EQ(a.font, 0);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.width, b.width);
}

TEST(FontAtlasTest, GlyphsAreRasterisedOnceAndNewOnesGrowThePageVersion) {
    SKIP_WITHOUT_FONTS();
    FontAtlas atlas({kLatin, kChinese});
    const FontAtlas::Glyph first = atlas.GetGlyph(U'A', 24, false);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    // A copy of the number, not a reference, so it can be compared after the page has changed.
    const std::uint64_t version = atlas.Pages()[0].version;
    const FontAtlas::Glyph again = atlas.GetGlyph(U'A', 24, false);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    EXPECT_EQ(atlas.Pages()[0].version, version);

    // Another size, weight or letter is a new glyph in another place.
    for (const FontAtlas::Glyph& g :
         {atlas.GetGlyph(U'A', 48, false), atlas.GetGlyph(U'A', 24, true), atlas.GetGlyph(U'B', 24, false)}) {
        EXPECT_TRUE(g.x != first.x || g.y != first.y);
        EXPECT_TRUE(HasInk(atlas, g));
    }
    EXPECT_GT(atlas.Pages()[0].version, version);
    // A space takes room on the line but none on the page.
    const FontAtlas::Glyph space = atlas.GetGlyph(U' ', 24, false);
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advance, 0);
}

TEST(FontAtlasTest, AFullPageOpensAnotherAndGlyphsNeverOverlap) {
    SKIP_WITHOUT_FONTS();
    // With pages 64 pixels wide and high, 26 letters at size 30 cannot share one page.
    FontAtlas atlas({kLatin, kChinese}, 64);
    std::vector<FontAtlas::Glyph> placed;
    for (char32_t c = U'A'; c <= U'Z'; ++c) placed.push_back(atlas.GetGlyph(c, 30, false));
    ASSERT_GT(atlas.Pages().size(), 1u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const FontAtlas::Glyph& a = placed[i];
        ASSERT_GE(a.page, 0);
        EXPECT_LE(a.x + a.width, 64);
        EXPECT_LE(a.y + a.height, 64);
        // Starting at i + 1 compares each pair once: 26 letters give 325 pairs.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const FontAtlas::Glyph& b = placed[j];
            // Glyphs on different pages cannot collide. On one page it is enough that one ends
            // where the other starts on either axis, and touching is allowed: a at x 0 with width
            // 20 and b at x 20 pass, as 20 <= 20.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << static_cast<char>('A' + i) << " and " << static_cast<char>('A' + j);
        }
    }
}

TEST(FontAtlasTest, MissingFontFilesAreLoggedOnceAndDrawNothing) {
    // Capturing starts before the atlas exists, so messages are caught whether the files are
    // opened in the constructor or on the first glyph.
    engine::LogCapture log;
    FontAtlas atlas({"/nonexistent/latin.ttf", "/nonexistent/chinese.ttc"});
    EXPECT_FALSE(atlas.HasFont());
    const FontAtlas::Glyph g = atlas.GetGlyph(U'A', 24, false);
    EXPECT_EQ(g.page, -1);
    atlas.GetGlyph(U'B', 24, false);
    EXPECT_TRUE(atlas.Pages().empty());
    // Two files give two records; asking for the second letter must not add more.
    EXPECT_EQ(log.Records().size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/latin.ttf"));
}
