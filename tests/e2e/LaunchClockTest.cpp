#include <any>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/StartupHooks.h"
#include "tests/game_support/GameFixture.h"

namespace {

// The launch component's once-a-second clock in the booted game.
class LaunchClockTest : public testing_support::GameFixture {
public:
    void OnRedDot(int, const std::any&) { ++redDots; }

protected:
    struct Popup {
        std::string window;
        std::int32_t priority;
        std::int32_t msgId;
        std::any payload;
    };

    // Records the cloud snapshots and the popups start-up hands on, still passing them along.
    void BeforeSplash() override {
        const auto sink = Archive::cloudSnapshotSink;
        Archive::cloudSnapshotSink = [this, sink](const std::string& key, std::int64_t version,
                                                  const std::string& content) {
            ++snapshots;
            if (sink) sink(key, version, content);
        };
        const auto popup = StartupHooks::uiRegisterPopup;
        StartupHooks::uiRegisterPopup = [this, popup](const std::string& window, std::int32_t priority,
                                                      std::int32_t msgId, const std::any& payload) {
            popups.push_back({window, priority, msgId, payload});
            if (popup) popup(window, priority, msgId, payload);
        };
    }

    void BootOrFail() {
        launch = Boot();
        ASSERT_NE(launch, nullptr);
    }

    // Runs frames up to the next tick (the counter always moves: it climbs or goes back to 0).
    void NextTick() {
        const std::uint32_t before = launch->TickCount();
        for (int i = 0; i < 200 && launch->TickCount() == before; ++i) Frames(1);
        ASSERT_NE(launch->TickCount(), before) << "no tick within 200 frames";
    }

    Launch* launch = nullptr;
    int snapshots = 0;
    int redDots = 0;
    std::vector<Popup> popups;
};

TEST_F(LaunchClockTest, ChestAndDiamondBoxCountDownAndTheBoxSignalsOnceAtZero) {
    BootOrFail();
    EventDispatcher::Singleton().AddListener(EventID::RedDotDataChange, this, &LaunchClockTest::OnRedDot);
    Archive::SetBaoXiangEndTime(3);
    Archive::SetDailyDiamondBoxLastTime(1);

    NextTick();
    EXPECT_EQ(Archive::GetBaoXiangLastTime(), 2);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    EXPECT_EQ(redDots, 1);

    // A box standing at 0 says nothing more; the chest runs on to 0 and stays there.
    for (int i = 0; i < 3; ++i) NextTick();
    EXPECT_EQ(Archive::GetBaoXiangLastTime(), 0);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    EXPECT_EQ(redDots, 1);
}

TEST_F(LaunchClockTest, TheThirtiethTickTakesTheSnapshotThenTestsTheDay) {
    BootOrFail();
    // The first tick ran inside the start step; climb to the 29th since then.
    while (launch->TickCount() < 29) NextTick();
    const int before = snapshots;
    const int day = Archive::GetLastDayNum();
    clock->Advance(std::chrono::hours(24));
    EXPECT_EQ(Archive::GetLastDayNum(), day);  // nobody looked at the day yet

    NextTick();
    EXPECT_EQ(launch->TickCount(), 0u);
    EXPECT_EQ(snapshots, before + 1);
    EXPECT_EQ(Archive::GetLastDayNum(), day + 1);

    // Then every 30 ticks, not before.
    for (int i = 0; i < 29; ++i) NextTick();
    EXPECT_EQ(snapshots, before + 1);
    NextTick();
    EXPECT_EQ(snapshots, before + 2);
}

TEST_F(LaunchClockTest, ComingBackAfterLongEnoughQueuesTheOfflineRewardPopup) {
    BootOrFail();
    const int needed =
        ConfigsManager::Instance()
            .AnythingSet.GetItem(static_cast<std::int32_t>(AnythingId::OfflineRewardMinLevels))
            ->intValue();
    Archive::SetTotalPassLevelCount(needed);
    engine->SetFocus(false);
    clock->Advance(std::chrono::minutes(7));
    engine->SetFocus(true);

    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].window, "OfflineRewardWindow");
    EXPECT_EQ(popups[0].priority, 0);
    EXPECT_EQ(popups[0].msgId, 1);
    const int* minutes = std::any_cast<int>(&popups[0].payload);
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(*minutes, 7);
}

}  // namespace
