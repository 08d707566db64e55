/*
 * Checks the picture checker against small images painted in memory, so that each expected share,
 * colour count and fill can be worked out by hand. The painters build a plain ground with a known
 * figure on it, and the tests lay regions over it as fractions of the width and height. Further
 * tests write region files to a temporary folder and read them back, once for the refusals and
 * once for the fields of each kind.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tools/shotcheck/ShotCheck.h"

namespace {

// A 10x10 picture: the top half red, the bottom half a dark blue.
engine::RgbaImage Halves() {
    engine::RgbaImage image{10, 10, std::vector<std::uint8_t>(400)};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Four bytes a pixel, row by row: the first blue pixel (x 0, y 5) starts at (5 * 10 +
            // 0) * 4 = 200, half of the 400 bytes.
            std::uint8_t* p = image.pixels.data() + (y * 10 + x) * 4;
            p[0] = y < 5 ? 230 : 10;
            p[1] = 10;
            p[2] = y < 5 ? 10 : 120;
            p[3] = 255;
        }
    return image;
}

// A 40x40 picture on a grey ground, painted by `paint(x, y, pixel)`.
template <class F>
engine::RgbaImage Painted(F paint) {
    engine::RgbaImage image{40, 40, std::vector<std::uint8_t>(40 * 40 * 4)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = image.pixels.data() + (y * 40 + x) * 4;
            // The ground and the full alpha are laid down first, so a painter may leave a pixel
            // untouched, and Set need not write alpha.
            p[0] = p[1] = p[2] = 90;
            p[3] = 255;
            paint(x, y, p);
        }
    return image;
}

void Set(std::uint8_t* p, int r, int g, int b) {
    p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g),
    p[2] = static_cast<std::uint8_t>(b);
}

// The old look: a flat square of one colour (x and y 10..29) on the ground.
engine::RgbaImage FlatSquare() {
    return Painted([](int x, int y, std::uint8_t* p) {
        // 20 by 20 pixels, so 400 of the 1600, a share of 0.25 of the whole picture.
        if (x >= 10 && x < 30 && y >= 10 && y < 30) Set(p, 200, 40, 30);
    });
}

// The flat square with a few sparks of its colour strewn about the ground.
engine::RgbaImage SquareWithSparks() {
    return Painted([](int x, int y, std::uint8_t* p) {
        // Four single pixels near the corners. A box drawn round every matching pixel would grow
        // to 38 by 38, and 404 of 1444 is a fill of only 0.28, which would let the plain square
        // pass as a shape.
        const bool spark = (x == 1 || x == 38) && (y == 1 || y == 38);
        if (spark || (x >= 10 && x < 30 && y >= 10 && y < 30)) Set(p, 200, 40, 30);
    });
}

// A drawn coin: a disc shaded from a light top to a dark foot, a darker rim and a bright glint.
engine::RgbaImage Coin() {
    return Painted([](int x, int y, std::uint8_t* p) {
        const int dx = x - 20, dy = y - 20, d2 = dx * dx + dy * dy;
        if (d2 > 16 * 16) return;
        // The order of the tests matters: ground outside radius 16, then the rim, then the glint,
        // and the shading for what is left.
        if (d2 > 13 * 13) return Set(p, 150, 100, 20);                                    // the rim
        if ((x - 15) * (x - 15) + (y - 14) * (y - 14) < 9) return Set(p, 255, 250, 220);  // the glint
        // Rows 7 to 33 get here, so red runs from 241 down to 163 and green from 191 to 113. Each
        // row has its own colour and none leaves the byte range.
        Set(p, 250 - 3 * (y - 4), 200 - 3 * (y - 4), 40);
    });
}

// A car seen from its side: a long body with a cabin on top, and two round tyres below it.
engine::RgbaImage CarSide() {
    return Painted([](int x, int y, std::uint8_t* p) {
        const bool body = x >= 4 && x < 36 && y >= 18 && y < 26;
        // The last condition cuts six pixels off the upper left corner: the top row starts at x 15
        // instead of 12.
        const bool cabin = x >= 12 && x < 28 && y >= 11 && y < 18 && (x - 12) + (y - 11) >= 3;
        const auto Tyre = [&](int cx) { return (x - cx) * (x - cx) + (y - 27) * (y - 27) <= 16; };
        // Tyres come before the body because they overlap its rows 23 to 25, and their near black
        // has to win there. That takes 13 pixels of body colour away at each tyre.
        if (Tyre(10) || Tyre(30)) return Set(p, 15, 15, 15);
        if (body || cabin) Set(p, 200, 40, 30);
    });
}

TEST(ShotCheckTest, RegionsPassOnlyWhereEnoughPixelsAreNearTheColour) {
    struct Case {
        const char* what;
        ShotRegion region;
        float share;
        bool passed;
    };
    // The pixels' red (230, 10, 10) is 25 off in its first channel, which a tolerance of 40 admits
    // and one of 10 does not. The band covers rows 3 to 6, two red and two blue, and its share of
    // 0.5 passes a demand of 0.5, so the limit is inclusive. The sliver has no width or height,
    // yet is judged by one pixel.
    const Case cases[] = {
        {"red on top", {"top", 0, 0, 1, 0.5f, {255, 0, 0}, 40, 0.9f}, 1.0f, true},
        {"red not at the bottom", {"bottom", 0, 0.5f, 1, 1, {255, 0, 0}, 40, 0.1f}, 0.0f, false},
        {"half of the straddling band", {"band", 0, 0.3f, 1, 0.7f, {255, 0, 0}, 40, 0.5f}, 0.5f, true},
        {"too strict a tolerance", {"strict", 0, 0, 1, 0.5f, {255, 0, 0}, 10, 0.5f}, 0.0f, false},
        {"a sliver still counts one pixel",
         {"sliver", 0.5f, 0.9f, 0.5f, 0.9f, {10, 10, 120}, 5, 1.0f},
         1.0f,
         true},
    };
    const engine::RgbaImage image = Halves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShotVerdict v = ShotCheck::Check(image, c.region);
        EXPECT_NEAR(v.share, c.share, 1e-6f);
        EXPECT_EQ(v.passed, c.passed);
    }
    EXPECT_FALSE(ShotCheck::Check(engine::RgbaImage{}, cases[0].region).passed)
        << "no picture passes nothing";
}

TEST(ShotCheckTest, MalformedRegionFilesAreRefusedWithTheReason) {
    const auto dir = testing_support::MakeTempDir("shotcheck");
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text breaks one rule, and the expected words show which rule refused it. The reader is
    // stricter than Check: a rectangle with x0 equal to x1 is refused here, while Check judges the
    // zero-sized sliver above by one pixel.
    const Case cases[] = {
        {"not json", "is not a JSON object"},
        {R"({"regions": []})", "lists no regions"},
        {R"({"regions": [{"rect": [0, 0, 1, 1], "color": [1, 2, 3]}]})", "has no name"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 2, 1], "color": [1, 2, 3]}]})", "needs \"rect\""},
        {R"({"regions": [{"name": "a", "rect": [0.5, 0, 0.5, 1], "color": [1, 2, 3]}]})", "x0 < x1"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "color": [1, 2, 300]}]})", "needs \"color\""},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "color": [1, 2, 3], "share": 0}]})", "share"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "kind": "round"}]})", "unknown kind"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "kind": "varied", "colors": 1}]})",
         "\"colors\""},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "kind": "shape"}]})", "needs \"color\""},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "kind": "shape", "color": [1, 2, 3], "share": 0.5, "most": 0.4}]})",
         "\"most\""},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "kind": "shape", "color": [1, 2, 3], "fill": 1}]})",
         "\"fill\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = (dir / "regions.json").string();
        // Every case rewrites the same file. The temporary stream is closed by the end of the
        // line, before ReadRegions opens the path.
        std::ofstream(path, std::ios::trunc) << c.text;
        std::vector<ShotRegion> regions;
        std::string problem;
        EXPECT_FALSE(ShotCheck::ReadRegions(path, regions, problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    std::vector<ShotRegion> regions;
    std::string problem;
    EXPECT_FALSE(ShotCheck::ReadRegions((dir / "missing.json").string(), regions, problem));
    EXPECT_NE(problem.find("cannot open"), std::string::npos);
}

TEST(ShotCheckTest, OnlyADrawnPictureIsVaried) {
    struct Case {
        const char* what;
        engine::RgbaImage image;
        ShotRegion region;
        bool passed;
    };
    // A quarter to three quarters of 40 pixels is 10 to 30, exactly the painted square, so nothing
    // of the ground shows in this region.
    ShotRegion varied{"icon", 0.25f, 0.25f, 0.75f, 0.75f};
    varied.kind = ShotRegion::Kind::Varied;
    varied.colors = 6;
    ShotRegion whole = varied;
    whole.x0 = whole.y0 = 0, whole.x1 = whole.y1 = 1;
    // The same region and picture with the demand lowered from 6 to 2. It passes with exactly two
    // colours, so reaching the number is enough.
    ShotRegion two = whole;
    two.colors = 2;
    const Case cases[] = {
        {"inside the flat square", FlatSquare(), varied, false},
        {"the flat square and its ground", FlatSquare(), whole, false},
        {"but those are two colours", FlatSquare(), two, true},
        {"inside the drawn coin", Coin(), varied, true},
        {"the coin and its ground", Coin(), whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShotVerdict v = ShotCheck::Check(c.image, c.region);
        EXPECT_EQ(v.passed, c.passed) << v.says;
    }
    EXPECT_EQ(ShotCheck::Check(FlatSquare(), varied).colors, 1);
    EXPECT_EQ(ShotCheck::Check(FlatSquare(), whole).colors, 2);
}

TEST(ShotCheckTest, AShapePassesWhereABoxOfTheSameColourDoesNot) {
    struct Case {
        const char* what;
        engine::RgbaImage image;
        float x0, y0, x1, y1;
        bool passed;
    };
    // Each refused case trips a different limit. Seen loosely, the square has a share of 0.25,
    // which is allowed, but a fill of 1.0; seen tightly, its share of 1.0 is above the most. The
    // car has 336 coloured pixels in a box of 32 by 15, a fill of 0.7, and about 0.31 of its
    // region. The strip above the car holds no pixel of its colour.
    const Case cases[] = {
        {"a box seen loosely", FlatSquare(), 0, 0, 1, 1, false},                  // fills its own box
        {"a box seen tightly", FlatSquare(), 0.25f, 0.25f, 0.75f, 0.75f, false},  // all of the region
        {"a box among sparks", SquareWithSparks(), 0, 0, 1, 1, false},            // strays do not widen it
        {"a car's outline", CarSide(), 0, 0.2f, 1, 0.85f, true},
        {"no car at all", CarSide(), 0, 0, 1, 0.2f, false},  // none of the region
    };
    // The last two numbers are the colour tolerance and the smallest share. A shape must also stay
    // within `most` of the region and within `fill` of its own bounding box.
    ShotRegion shape{"car", 0, 0, 1, 1, {200, 40, 30}, 30, 0.15f};
    shape.kind = ShotRegion::Kind::Shape;
    shape.most = 0.9f;
    shape.fill = 0.85f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotRegion region = shape;
        region.x0 = c.x0, region.y0 = c.y0, region.x1 = c.x1, region.y1 = c.y1;
        const ShotVerdict v = ShotCheck::Check(c.image, region);
        EXPECT_EQ(v.passed, c.passed) << v.says;
    }
    EXPECT_FLOAT_EQ(ShotCheck::Check(FlatSquare(), shape).fill, 1.0f);
}

TEST(ShotCheckTest, RegionKindsAreReadWithTheirOwnFields) {
    const auto dir = testing_support::MakeTempDir("shotkinds");
    const auto path = (dir / "regions.json").string();
    std::ofstream(path) << R"({"regions": [
        {"name": "icon", "rect": [0, 0, 1, 1], "kind": "varied", "colors": 12},
        {"name": "car", "rect": [0, 0, 1, 1], "kind": "shape", "color": [1, 2, 3], "share": 0.2,
         "most": 0.7, "fill": 0.6},
        {"name": "sky", "rect": [0, 0, 1, 1], "color": [4, 5, 6]}]})";
    std::vector<ShotRegion> regions;
    std::string problem;
    ASSERT_TRUE(ShotCheck::ReadRegions(path, regions, problem)) << problem;
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].kind, ShotRegion::Kind::Varied);
    EXPECT_EQ(regions[0].colors, 12);
    EXPECT_EQ(regions[1].kind, ShotRegion::Kind::Shape);
    EXPECT_FLOAT_EQ(regions[1].most, 0.7f);
    EXPECT_FLOAT_EQ(regions[1].fill, 0.6f);
    // The third entry names no kind, so it is read as a plain colour region.
    EXPECT_EQ(regions[2].kind, ShotRegion::Kind::Colour);
}

}  // namespace
