// The first levels as a new player meets them: autoplay on a fresh save, the starter car, no
// upgrades and no videos. The first three teach and are won at the first try; the road grows hard
// enough within ten levels that the same player does not win every one of them at the first try.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;

constexpr int kTaught = 3;   // levels a new player wins at the first try
constexpr int kLevels = 10;  // levels within which one is not won at the first try
const int kSeeds[] = {1, 2, 3};

// One finished level as autoplay prints it.
struct Played {
    int level = 0;
    bool won = false;
    int rank = 0;
    int passed = 0;  // levels the save counts as passed afterwards
};

std::vector<Played> ReadLines(const std::string& out) {
    std::vector<Played> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        Played p;
        char result[8] = {};
        if (std::sscanf(text.c_str(),
                        "level %d %7s rank %d time %*fs kills %*d coins %*d diamonds %*d passed %d", &p.level,
                        result, &p.rank, &p.passed) != 4)
            continue;
        p.won = std::string(result) == "won";
        lines.push_back(p);
    }
    return lines;
}

std::string Describe(const std::vector<Played>& lines) {
    std::string text;
    for (const Played& p : lines)
        text +=
            std::to_string(p.level) + (p.won ? " won" : " lost") + " rank " + std::to_string(p.rank) + "; ";
    return text;
}

TEST(FirstLevelsTest, ANewPlayerWinsTheFirstThreeAtTheFirstTryButNotAllOfTheFirstTen) {
    const fs::path dir = testing_support::MakeTempDir("first-levels");
    // One fresh save per seed, the runs side by side. A lost level is a line too, so ten lines
    // reach no further than the tenth level.
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const int seed : kSeeds)
        runs.push_back(std::make_unique<GameProcess>(
            std::vector<std::string>{"--content", testing_support::AssetDir().string(), "--save-dir",
                                     (dir / ("save-" + std::to_string(seed))).string(), "--autoplay",
                                     "--levels", std::to_string(kLevels), "--seed", std::to_string(seed)},
            dir));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
        GameProcess& run = *runs[i];
        ASSERT_EQ(run.Wait(), 0) << run.Err();
        const std::vector<Played> lines = ReadLines(run.Out());
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLevels)) << run.Out();
        const std::string seen = Describe(lines);
        for (int n = 0; n < kTaught; ++n) {
            // Won, and a new level each time: none of the first three needed a second try.
            EXPECT_TRUE(lines[n].won) << seen;
            EXPECT_EQ(lines[n].passed, n + 1) << seen;
            for (int m = 0; m < n; ++m) EXPECT_NE(lines[n].level, lines[m].level) << seen;
        }
        bool lostOne = false;
        for (const Played& p : lines) lostOne = lostOne || !p.won;
        EXPECT_TRUE(lostOne) << "every level of the first ten fell at the first try: " << seen;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
