// The level's own sun reaches the window's frame, and the tween at the level's end turns it there.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/window/SceneWalk.h"
#include "tests/gameplay/level/LevelRaceFixture.h"

namespace {

using namespace engine;

class LevelSunTest : public testing_support::LevelRaceFixture {};

TEST_F(LevelSunTest, TheLevelsSunLightsTheFrameAndTurnsWithTheEndOfTheLevel) {
    LevelRuntime* level = Load(1001);
    Start(level);
    Seconds(1);
    const SceneFrame before = SceneWalk::Collect();
    ASSERT_TRUE(before.light.present);
    // The level root turns its light by (50, -30, 0): high, from behind the start on the right.
    const Vector3 levelSun = -(Quat::Euler({50, -30, 0}) * Vec3::forward);
    EXPECT_LT(Vec3::Angle(before.light.towardsLight, levelSun), 0.1f);
    EXPECT_GT(before.light.radiance.x, 0.0f);

    level->GameEnd(true, false);
    Seconds(1);
    const SceneFrame after = SceneWalk::Collect();
    ASSERT_TRUE(after.light.present);
    const Vector3 endSun = -(Quat::Euler({58.884f, 27.34f, 209.244f}) * Vec3::forward);
    EXPECT_LT(Vec3::Angle(after.light.towardsLight, endSun), 0.5f);
    EXPECT_GT(Vec3::Angle(before.light.towardsLight, after.light.towardsLight), 10.0f);

    // The garage or shop page disables the level and puts its sun out with it.
    level->SetEnabled(false);
    EXPECT_FALSE(SceneWalk::Collect().light.present);
}

}  // namespace
