#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

class GameTimeTest : public testing_support::EngineFixture {};

// A long run keeps its clock: summed in float, 3,000,000 frames of 1/60 s read thousands of seconds
// off the 50,000 they are.
TEST_F(GameTimeTest, LongRunsKeepExactTime) {
    engine->RunFrames(3'000'000, 1.0f / 60.0f);
    EXPECT_NEAR(engine->GetClock().time, 50'000.0, 0.01);
    EXPECT_NEAR(engine::Time::GetTime(), 50'000.0f, 0.01f);
    EXPECT_NEAR(engine::Time::RealTime(), 50'000.0f, 0.01f);
    EXPECT_NEAR(engine::Time::FixedTime(), 50'000.0f, 0.03f);
}

}  // namespace
