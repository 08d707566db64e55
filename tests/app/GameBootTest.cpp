// What the boot wires across the layers, seen from the lower layer that reads through the hook.
#include <variant>

#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "channel/sdk/KVItems.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/game_support/GameFixture.h"

namespace {

using testing_support::ScriptedSdk;

class GameBootTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ScriptedSdk::Install();
        ASSERT_NE(Boot(), nullptr);
    }
};

// The ad manager sits below the level; its "level_end" report reads the play time of the level the
// boot left running under the main menu.
TEST_F(GameBootTest, TheLevelEndReportCarriesTheRunningLevelsPlayTime) {
    LevelRuntime* level = LevelRuntime::Singleton();
    ASSERT_NE(level, nullptr);
    AdSdkManager* ads = AdSdkManager::Instance();
    ASSERT_NE(ads, nullptr);
    ScriptedSdk* channel = ScriptedSdk::Current();
    ASSERT_NE(channel, nullptr);

    for (const float played : {37.25f, 3.5f}) {
        level->statistics->passUseTime = played;
        ads->ReportLevelEnd(true);
        const ScriptedSdk::TrackedEvent* report = channel->Last("level_end");
        ASSERT_NE(report, nullptr);
        const KVValue* duration = report->items.Find("duration");
        ASSERT_NE(duration, nullptr);
        ASSERT_TRUE(std::holds_alternative<float>(*duration));
        EXPECT_EQ(std::get<float>(*duration), played);
    }
}

}  // namespace
