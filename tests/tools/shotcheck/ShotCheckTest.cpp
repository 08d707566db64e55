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
            std::uint8_t* p = image.pixels.data() + (y * 10 + x) * 4;
            p[0] = y < 5 ? 230 : 10;
            p[1] = 10;
            p[2] = y < 5 ? 10 : 120;
            p[3] = 255;
        }
    return image;
}

TEST(ShotCheckTest, RegionsPassOnlyWhereEnoughPixelsAreNearTheColour) {
    struct Case {
        const char* what;
        ShotRegion region;
        float share;
        bool passed;
    };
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
    const Case cases[] = {
        {"not json", "is not a JSON object"},
        {R"({"regions": []})", "lists no regions"},
        {R"({"regions": [{"rect": [0, 0, 1, 1], "color": [1, 2, 3]}]})", "has no name"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 2, 1], "color": [1, 2, 3]}]})", "needs \"rect\""},
        {R"({"regions": [{"name": "a", "rect": [0.5, 0, 0.5, 1], "color": [1, 2, 3]}]})", "x0 < x1"},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "color": [1, 2, 300]}]})", "needs \"color\""},
        {R"({"regions": [{"name": "a", "rect": [0, 0, 1, 1], "color": [1, 2, 3], "share": 0}]})", "share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = (dir / "regions.json").string();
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

}  // namespace
