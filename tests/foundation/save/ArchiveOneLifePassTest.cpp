// The one-life pass: window schedule, run reset on a new window, and the timed refill of tries.
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using archive_test::March5;
using engine::Json;
using std::chrono::hours;
using std::chrono::seconds;

// Drives the pass through a clock set by hand: a first launch fixes when the first window is due,
// the first update from then on stores the anchor, and later windows are reckoned from that
// anchor. Progress and tries are stored under keys ending in the window index, so a new window
// starts with fresh keys while the old ones are reset. Spent tries come back by elapsed time, but
// only when the update method is called.
class OneLifePass : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        Json stages = Json::array(), rewards = Json::array();
        // 27 stages make three groups of nine, one group for a window. Stage i pays reward 900 +
        // i, so a reward id reveals which stage was picked.
        for (int i = 0; i < 27; ++i) {
            stages.push_back({{"id", 500 + i}, {"rewardIds", {900 + i, 1}}});
            rewards.push_back({{"id", 900 + i}, {"itemId", 2}});
        }
        // Rows 24 to 26 hold the same 1, 3600 and 7200 that Schedule passes by hand, so windows
        // opened through either way agree.
        archive_test::LoadTables({{"AnythingSet",
                                   {{{"id", 24}, {"intValue", 1}},
                                    {{"id", 25}, {"intValue", 3600}},
                                    {{"id", 26}, {"intValue", 7200}},
                                    {{"id", 27}, {"intValue", 3}},
                                    {{"id", 28}, {"intValue", 600}},
                                    {{"id", 32}, {"intValue", 5}},
                                    {{"id", 42}, {"intValue", 2}}}},
                                  {"challengeSet", stages},
                                  {"RewardItemSet", rewards}});
        // First launch at 15:00 local time (UTC+8).
        clock->SetOffset(hours(8));
        // The clock has to be set before the first entry is logged, since the due time is counted
        // from it: 15:00 local on day one plus one day's delay leads to the coming local midnight.
        clock->Set(March5(7));
        Archive::LogFirstEntryTime();
    }

    static int Schedule(int& window) { return Archive::ActiveOpenTime("onelifepass", 1, 3600, 7200, window); }
    // Opens the first window at the next local midnight (16:00 UTC).
    void OpenFirstWindow() {
        clock->Set(March5(16));
        // Starts at -1, which is no window index, so an output left unset would show.
        int window = -1;
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(Schedule(window), 0);
    }
};

TEST_F(OneLifePass, FirstWindowIsDueAtTheLocalMidnightAfterTheDelay) {
    int window = -1;
    clock->Set(March5(15));  // 23:00 local
    // A positive result is the number of seconds until the next opening: 23:00 to midnight is
    // 3600.
    EXPECT_EQ(Schedule(window), 3600);
    EXPECT_EQ(window, 0);
    EXPECT_FALSE(FileHasKey("onelifepass_firstOpen")) << "nothing is stored while the window is not due";

    clock->Set(March5(16, 0, 7));
    EXPECT_EQ(Schedule(window), 0) << "the first update at or after the due time opens it";
    EXPECT_FALSE(Archive::Get("onelifepass_firstOpen", true));
    // The anchor is the moment of the update, seven seconds past midnight, not the due time
    // itself.
    EXPECT_EQ(Archive::Get("onelifepass_open", 0), Archive::NowArchiveSeconds());
    EXPECT_EQ(window, 0);
}

TEST_F(OneLifePass, WindowsRepeatFromTheAnchor) {
    OpenFirstWindow();
    struct Case {
        int after, result, window;
    };
    // One round is 3600 + 7200 = 10800 seconds. An open window gives the seconds left as a
    // negative number, 10 - 3600 = -3590; a closed one gives the seconds to the next, 10800 - 4000
    // = 6800, and keeps the index of the window just ended. After 30000 seconds two rounds are
    // over: 30000 - 21600 = 8400, and 10800 - 8400 = 2400.
    const Case cases[] = {
        {10, -3590, 0}, {3599, -1, 0}, {3600, 7200, 0}, {4000, 6800, 0}, {10800, -3600, 1}, {30000, 2400, 2},
    };
    for (const Case& c : cases) {
        // Set from the anchor rather than advanced, so the cases don't depend on their order.
        clock->Set(March5(16) + seconds(c.after));
        int window = -1;
        EXPECT_EQ(Schedule(window), c.result) << c.after;
        EXPECT_EQ(window, c.window) << c.after;
    }
}

TEST_F(OneLifePass, NothingIsOfferedOrStoredBeforeEnoughLevels) {
    int openLastTime = 0, index = -1;
    // Two hours past the due time, so only the missing levels hold the pass back.
    clock->Set(March5(18));
    EXPECT_FALSE(Archive::UpdateOneLifePassActiveState(openLastTime, index));
    // The largest int stands for no opening in sight.
    EXPECT_EQ(openLastTime, 2147483647);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FileHasKey("onelifepass_firstOpen"));

    // Offered long after its due time: the first update opens the first window at once.
    Archive::SetTotalPassLevelCount(5);
    clock->Set(March5(18) + hours(24 * 3));
    EXPECT_TRUE(Archive::UpdateOneLifePassActiveState(openLastTime, index));
    EXPECT_EQ(openLastTime, 0);
    EXPECT_EQ(index, 0);
}

TEST_F(OneLifePass, NewWindowResetsTheOldRunAndStartsFresh) {
    Archive::SetTotalPassLevelCount(5);
    OpenFirstWindow();
    Archive::AddOneLifePassCmpLevelCount();
    Archive::AddOneLifePassCmpLevelCount();
    Archive::SetOneLifePassCurIndexStart();
    Archive::SubOneLifePassTiaoZhanCount();
    Archive::SubOneLifePassTiaoZhanCount();
    Archive::SubOneLifePassRebirthAdCount();

    int openLastTime = 0, index = -1;
    // 5000 seconds lie in the closed stretch, yet the update still returns true and the run of
    // window 0 stays.
    clock->Set(March5(16) + seconds(5000));
    ASSERT_TRUE(Archive::UpdateOneLifePassActiveState(openLastTime, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 2) << "the same window keeps its run";

    clock->Set(March5(16) + seconds(10800 + 60));
    ASSERT_TRUE(Archive::UpdateOneLifePassActiveState(openLastTime, index));
    // Window 1 has been open for 60 seconds, which leaves 3600 - 60 = 3540.
    EXPECT_EQ(openLastTime, -3540);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Archive::GetOneLifePassActiveIndex(), 1);
    // The keys of window 0 are checked in the file, because the getters now read those of window
    // 1.
    EXPECT_EQ(FileInt("onelifepasscmp_0"), 0);
    EXPECT_EQ(FileInt("OneLifePassCurIndexStart0"), 0);
    EXPECT_EQ(FileInt("onelifepasslifecount_0"), 3);
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 3);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
    EXPECT_FALSE(Archive::IsOneLifePassCurIndexStart());
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 3);
    // The total of tries spent runs across windows, so the reset leaves it at 2.
    EXPECT_EQ(Archive::GetOneLifePassTotalTiaoZhanCount(), 2);
}

TEST_F(OneLifePass, TriesRefillOnePerIntervalKeepingThePartWaited) {
    EXPECT_EQ(Archive::UpdateOneLifePassAutoAddTiaoZhanCount(), -1) << "full";
    Archive::SubOneLifePassTiaoZhanCount();
    const int spentAt = Archive::NowArchiveSeconds();
    // The second spend falls 50 seconds into the 600-second wait and must not restart it; 550
    // remain.
    clock->Advance(seconds(50));
    Archive::SubOneLifePassTiaoZhanCount();
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 1);
    EXPECT_EQ(Archive::Get("onelifepassautoaddtzcscount_0", 0), spentAt)
        << "the clock starts at the first spend";

    EXPECT_EQ(Archive::UpdateOneLifePassAutoAddTiaoZhanCount(), 550);
    clock->Set(March5(7) + seconds(700));
    // After 700 seconds one try is back and the start moves on by 600, not to the present, so the
    // 100 seconds already waited count and 500 remain.
    EXPECT_EQ(Archive::UpdateOneLifePassAutoAddTiaoZhanCount(), 500);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 2);
    EXPECT_EQ(Archive::Get("onelifepassautoaddtzcscount_0", 0), Archive::NowArchiveSeconds() - 100);

    clock->Set(March5(7) + seconds(1300));
    // 700 seconds since the moved start cover the second try. Full again, the method returns -1.
    EXPECT_EQ(Archive::UpdateOneLifePassAutoAddTiaoZhanCount(), -1);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 3);
}

TEST_F(OneLifePass, TwoIntervalsAtOnceFillUp) {
    Archive::SubOneLifePassTiaoZhanCount();
    Archive::SubOneLifePassTiaoZhanCount();
    // 1300 seconds cover two intervals of 600. The 100 left over are dropped, as full tries have
    // nothing to wait for.
    clock->Advance(seconds(1300));
    EXPECT_EQ(Archive::UpdateOneLifePassAutoAddTiaoZhanCount(), -1);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 3);
    EXPECT_EQ(Archive::Get("onelifepassautoaddtzcscount_0", 0), Archive::NowArchiveSeconds())
        << "restarted when full";
}

TEST_F(OneLifePass, CountsStayInTheirRanges) {
    // Returns the count after limiting, not the amount asked for.
    EXPECT_EQ(Archive::AddOneLifePassTiaoZhanCount(9999), 3);
    for (int i = 0; i < 5; ++i) Archive::SubOneLifePassTiaoZhanCount();
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 0);
    for (int i = 0; i < 5; ++i) Archive::SubOneLifePassRebirthAdCount();
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 0);
    Archive::ResetOneLifePass();
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 3);
    Archive::SetOneLifePassActiveIndex(-4);
    EXPECT_EQ(Archive::GetOneLifePassActiveIndex(), 0);
}

TEST_F(OneLifePass, StageRewardComesFromTheWindowsGroup) {
    Archive::SetOneLifePassActiveIndex(4);
    Archive::AddOneLifePassCmpLevelCount();
    Archive::AddOneLifePassCmpLevelCount();
    const RewardItemItem* reward = Archive::GetOneLifeCurLevelRewardCfg();
    ASSERT_NE(reward, nullptr);
    // The third group of nine is followed by the first again, so window 4 uses group 1; two
    // cleared stages give row 11 and reward 911.
    EXPECT_EQ(reward->id(), 911) << "position 2 + 9 × (4 mod 3)";

    archive_test::LoadTables({{"challengeSet", {{{"id", 1}}}}});
    EXPECT_EQ(Archive::GetOneLifeCurLevelRewardCfg(), nullptr);
    EXPECT_TRUE(log.Contains("fewer than 9 rows"));
}

}  // namespace
