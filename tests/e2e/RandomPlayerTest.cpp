#include <iostream>

#include <gtest/gtest.h>

#include "app/InputStageFeed.h"
#include "tests/game_support/GameFixture.h"
#include "tests/game_support/RandomPlayer.h"

namespace {

using testing_support::RandomPlayer;

// Error lines the game writes by design while a player does ordinary things.
const std::vector<RandomPlayer::KnownError> kKnownErrors = {};

// The game as a new install opens it, played at random through the input source.
class RandomPlayerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        InputStageFeed::Install();
        Frames(2);
    }

    void PlayAtRandom(std::uint64_t defaultSeed, int defaultSteps) {
        RandomPlayer player(
            RandomPlayer::SeedFromEnvironment(defaultSeed), log, [this](int n) { Frames(n); }, kKnownErrors,
            GuideHandsOn);
        const int steps = RandomPlayer::StepsFromEnvironment(defaultSteps);
        // Printed first, so a crash still leaves the seed behind.
        std::cout << player.Report() << std::endl;
        EXPECT_TRUE(player.Play(steps)) << player.Report();
        std::cout << player.Report() << std::endl;
        // A run that never pressed anything would pass while testing nothing.
        EXPECT_GT(player.KindCounts()[0], 0) << player.Report();
    }
};

TEST_F(RandomPlayerTest, NormalModeHoldsUnderRandomPlay) {
    PlayAtRandom(20261228, 150);
}

}  // namespace
