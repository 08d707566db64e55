/*
 * Checks that a new level statistics record starts with defined values in the fields tested,
 * whatever its memory held before.
 */
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "gameplay/level/LevelStatistics.h"

namespace {

TEST(LevelStatisticsTest, AFreshRecordHasTheStartingValues) {
    // Built over junk so a field without a starting value shows.
    alignas(LevelStatistics) unsigned char storage[sizeof(LevelStatistics)];
    std::memset(storage, 0xA5, sizeof storage);
    // Without parentheses or braces after the type, the new expression does not zero plain members
    // first, so a field lacking its own initializer would keep the 0xA5 bytes and fail its check.
    const LevelStatistics& s = *::new (storage) LevelStatistics;
    EXPECT_EQ(s.killAICount, 0);
    EXPECT_EQ(s.passUseTime, 0);
    EXPECT_EQ(s.hostEnergyBeforeDead, 0);
    EXPECT_EQ(s.lastHostPos, engine::Vector3(0, 0, 0));
    EXPECT_FALSE(s.lastHostIsRobot);
    EXPECT_EQ(s.totalCarCount, 0);
    EXPECT_EQ(s.hostMileage, 0);
    EXPECT_EQ(s.curLevelGetDiamond, 0);
    EXPECT_EQ(s.rebirthCount, 0);
    EXPECT_EQ(s.hostDeadReason, 0);
    EXPECT_EQ(s.hostRank, 1);
    EXPECT_EQ(s.hostId, 0);
    EXPECT_EQ(s.hostLevel, 0);
    EXPECT_EQ(s.hostWeaponLevels, (std::array<int, 10>{}));
    EXPECT_EQ(s.carPower, 0);
    EXPECT_EQ(s.transformRobotCount, 0);
    std::destroy_at(&s);
}

}  // namespace
