// Archive time under an injected clock, the day-change test with its daily reset, and the timers.
#include <cstdlib>
#include <ctime>

#include "engine/prefs/Prefs.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using archive_test::EventRecorder;
using archive_test::March5;
using engine::Prefs;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// 954 whole days lie between the two dates. Elapsed seconds are therefore built on 954 * 86400,
// while the day number is one higher because the first day counts as 1.
constexpr int kDayOfMarch5 = 955;  // 2024-03-05 is the 955th day from 2021-07-25

const WallClock::Instant kReference = WallClock::UtcInstant(2021, 7, 25);

// One row of the table test: the moment to set, then the seconds, minutes and day number expected
// for it. The text is appended to a failure so the row can be told.
struct TimeCase {
    const char* what;
    WallClock::Instant at;
    int seconds, minutes, day;
};

// Day numbers round up: the reference itself is day 0, and half a second later is already day 1.
// Seconds and minutes drop their fraction towards zero, so 90 seconds before the reference gives
// -1 minute, not -2.
TEST_F(ArchiveFixture, ArchiveTimeCountsFromTheReferenceDate) {
    const TimeCase cases[] = {
        {"the reference itself", kReference, 0, 0, 0},
        {"half a second later", kReference + milliseconds(500), 0, 0, 1},
        {"one second later", kReference + seconds(1), 1, 0, 1},
        {"last second of day 1", kReference + hours(24) - seconds(1), 86399, 1439, 1},
        {"a minute into day 2", kReference + hours(24) + minutes(1), 86460, 1441, 2},
        {"before the reference", kReference - seconds(90), -90, -1, 0},
        {"23:59:59 UTC", March5(23, 59, 59), 954 * 86400 + 86399, 954 * 1440 + 1439, kDayOfMarch5},
        {"a minute after midnight UTC", March5(24, 1), 955 * 86400 + 60, 955 * 1440 + 1, kDayOfMarch5 + 1},
    };
    for (const TimeCase& c : cases) {
        // Set is absolute, so no row depends on the one before it, and the clock may go backwards
        // between rows.
        clock->Set(c.at);
        EXPECT_EQ(Archive::NowArchiveSeconds(), c.seconds) << c.what;
        EXPECT_EQ(Archive::NowArchiveMinutes(), c.minutes) << c.what;
        EXPECT_EQ(Archive::NowDayNumber(), c.day) << c.what;
    }
}

// Archive time compares the local time now with the local time at the reference, so an offset that
// is the same at both cancels out. The offset within the local day does move: 06:00 UTC at +8 is
// 14:00.
TEST_F(ArchiveFixture, SteadyOffsetLeavesArchiveTimeAloneButGivesLocalDayOffset) {
    clock->Set(March5(6));
    const int utcSeconds = Archive::NowArchiveSeconds();
    clock->SetOffset(hours(8));
    EXPECT_EQ(Archive::NowArchiveSeconds(), utcSeconds);
    EXPECT_EQ(Archive::NowDayNumber(), kDayOfMarch5);
    EXPECT_EQ(Archive::LocalDayOffsetSeconds(March5(6)), 14 * 3600);
    clock->SetOffset(hours(-8));
    // 06:30:15 less eight hours falls on the previous local day, so the result wraps to 22:30:15
    // instead of going negative.
    EXPECT_EQ(Archive::LocalDayOffsetSeconds(March5(6, 30, 15)), 22 * 3600 + 30 * 60 + 15);
}

// Summer time (+2) on the reference date, winter time (+1) in March: everything shifts by an hour.
ManualWallClock::OffsetRule CentralEurope() {
    const WallClock::Instant summerStart = WallClock::UtcInstant(2024, 3, 31, 1);
    return [summerStart](WallClock::Instant at) {
        // The winter hour applies strictly between the two changeover instants. Any other time,
        // July 2021 included, reads as +2, so the rule fits just the dates used here.
        return at < summerStart && at > WallClock::UtcInstant(2023, 10, 29, 1) ? hours(1) : hours(2);
    };
}

TEST_F(ArchiveFixture, DaylightSavingDifferenceShiftsTheDayTurn) {
    clock->SetOffsetRule(CentralEurope());
    clock->Set(March5(6));
    // 06:00 UTC is 07:00 local, and the reference is 02:00 local, which leaves 954 days and 5
    // hours rather than 6.
    EXPECT_EQ(Archive::NowArchiveSeconds(), 954 * 86400 + 5 * 3600);
    // 00:30 UTC on 6 March less the lost hour is 23:30 of day 955. At 01:01 UTC, below, it is
    // 00:01 of day 956.
    clock->Set(March5(24, 30));
    EXPECT_EQ(Archive::NowDayNumber(), kDayOfMarch5) << "the day turns at 01:00 UTC in winter";
    clock->Set(March5(25, 1));
    EXPECT_EQ(Archive::NowDayNumber(), kDayOfMarch5 + 1);
}

// TZ belongs to the whole process, so it is put back before the test ends. The offset checks use
// EXPECT, which carries on after a failure; an ASSERT there would return early and leave the
// changed zone to later tests.
TEST_F(ArchiveFixture, SystemClockKnowsTheZonesDaylightSaving) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. The pointer itself is
    // later tested for null alone, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    // A POSIX rule string spells out the changeover dates, so no zone database is needed. Its sign
    // is reversed: CET-1 means one hour ahead of UTC.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const SystemWallClock system;
    EXPECT_EQ(system.UtcOffset(kReference), hours(2));
    EXPECT_EQ(system.UtcOffset(March5(6)), hours(1));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const auto now = system.UtcNow();
    EXPECT_GT(now, WallClock::UtcInstant(2024, 1, 1));
}

// ---- Day change ---------------------------------------------------------------------------------

class DayChange : public ArchiveFixture {
protected:
    void SetUp() override {
        // The base must come first, because it empties the tables that are filled next.
        ArchiveFixture::SetUp();
        archive_test::LoadTables({
            {"dayFreeSet", {{{"id", 1001}}, {{"id", 1003}}}},
            {"watchAdRewardSet", {{{"id", 1}}, {{"id", 2}}, {{"id", 3}}}},
        });
    }
    // A member, so it is already listening when SetUp runs.
    EventRecorder events{{EventID::RedDotDataChange, EventID::CorsssDay}};
};

// The counters are raised before the first day test, so the zeros read afterwards come from the
// reset and not from an untouched store.
TEST_F(DayChange, FirstTestOnAFreshStoreIsADayChange) {
    Archive::AddDayFreeAdCount(1003);
    Archive::GetWatchAdReward(2);
    Archive::SetDayRefreshLimitCount(3);
    Archive::AddDayAdCount();
    Archive::AddTotalAdCount();
    Archive::AddLimitTimeRewardAdCount(5);
    Archive::AddTaichitCPAOnedayAdRevenueCache(1.5f);

    EXPECT_TRUE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLastDayNum(), kDayOfMarch5);
    EXPECT_EQ(Archive::GetLoginDay(), 1);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 0);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 0);
    // Keys are numbered by row position from 0, although the table's ids start at 1. FileInt falls
    // back to -999, so reading 0 proves that the key was written to the file.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FileInt("WatchAdRewardGet" + std::to_string(i)), 0) << i;
    EXPECT_EQ(Archive::GetDayRefreshLimitCount(), 0);
    EXPECT_EQ(Archive::GetDayAdCount(), 0);
    EXPECT_EQ(Archive::GetTaichitCPAOnedayAdRevenueCache(), 0.0f);
    // Totals and the limited-time counts are not daily.
    EXPECT_EQ(Archive::GetTotalAdCount(), 1);
    EXPECT_EQ(Archive::GetLimitTimeRewardAdCount(5), 1);
    EXPECT_EQ(events.Seen(), (std::vector<int>{EventID::RedDotDataChange, EventID::CorsssDay}));
    EXPECT_TRUE(log.Contains("检查是否跨天"));
    EXPECT_TRUE(log.Contains("跨天"));

    events.Clear();
    // 06:00 plus 17 hours is 23:00 on the same day, so there is no second reset, login day or
    // event.
    clock->Advance(hours(17));
    EXPECT_FALSE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLoginDay(), 1);
    EXPECT_TRUE(events.Seen().empty());
}

TEST_F(DayChange, TurnsAtMidnightUtc) {
    clock->Set(March5(0, 1));
    ASSERT_TRUE(Archive::CheckCrossDay());
    clock->Set(March5(23, 59, 59));
    EXPECT_FALSE(Archive::CheckCrossDay());
    clock->Set(March5(24, 1));
    EXPECT_TRUE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLastDayNum(), kDayOfMarch5 + 1);
    EXPECT_EQ(Archive::GetLoginDay(), 2);
}

// The first test stores day 960. Back on day 955 nothing turns and 960 stays stored, so the later
// hours of day 960 do not turn either. Day 961 is the next to count, which makes two login days.
TEST_F(DayChange, ClockSetBackNeverTurnsTheDay) {
    clock->Set(March5(12) + hours(24 * 5));
    ASSERT_TRUE(Archive::CheckCrossDay());
    clock->Set(March5(12));
    EXPECT_FALSE(Archive::CheckCrossDay());
    clock->Set(March5(23) + hours(24 * 5));
    EXPECT_FALSE(Archive::CheckCrossDay()) << "the stored day is not counted again";
    clock->Set(March5(1) + hours(24 * 6));
    EXPECT_TRUE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLoginDay(), 2);
}

// The stored day goes straight from 955 to 960 and the login count rises by one. The second test
// in a row is false, so missed days are not worked off one by one.
TEST_F(DayChange, JumpOfSeveralDaysCountsOneDay) {
    ASSERT_TRUE(Archive::CheckCrossDay());
    clock->Advance(hours(24 * 5));
    EXPECT_TRUE(Archive::CheckCrossDay());
    EXPECT_FALSE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLastDayNum(), kDayOfMarch5 + 5);
    EXPECT_EQ(Archive::GetLoginDay(), 2);
}

TEST_F(DayChange, DaylightSavingDifferenceMovesTheTurnToOneUtc) {
    clock->SetOffsetRule(CentralEurope());
    clock->Set(March5(12));
    ASSERT_TRUE(Archive::CheckCrossDay());
    clock->Set(March5(24, 30));
    EXPECT_FALSE(Archive::CheckCrossDay());
    clock->Set(March5(25, 1));
    EXPECT_TRUE(Archive::CheckCrossDay());
}

// An hour before the reference gives no day above 0, so even a fresh store sees no turn.
TEST_F(DayChange, BeforeTheReferenceThereIsNoDay) {
    clock->Set(kReference - hours(1));
    EXPECT_FALSE(Archive::CheckCrossDay());
    EXPECT_EQ(Archive::GetLoginDay(), 0);
}

// Signing in is keyed by the day CheckCrossDay last stored, not by the clock, so that call must
// come first after midnight. The count of signed days survives the turn.
TEST_F(DayChange, SignInAnswersForTheStoredDay) {
    ASSERT_TRUE(Archive::CheckCrossDay());
    EXPECT_TRUE(Archive::CanSign());
    Archive::SetSign();
    Archive::AddSignDayCount();
    EXPECT_TRUE(FileHasKey("SignDay955"));
    clock->Set(March5(24, 5));
    EXPECT_FALSE(Archive::CanSign()) << "still the previous day until the next test";
    ASSERT_TRUE(Archive::CheckCrossDay());
    EXPECT_TRUE(Archive::CanSign());
    EXPECT_EQ(Archive::GetSignDayCount(), 1);
}

TEST_F(DayChange, EmptyWatchAdTableSkipsItsStepOnly) {
    // Replaces the tables from SetUp, which leaves watchAdRewardSet without rows. The ad count and
    // login day below show that the remaining steps still run.
    archive_test::LoadTables({{"dayFreeSet", {{{"id", 1001}}}}});
    Archive::AddDayAdCount();
    ASSERT_TRUE(Archive::CheckCrossDay());
    EXPECT_FALSE(FileHasKey("WatchAdRewardGet0"));
    EXPECT_EQ(Archive::GetDayAdCount(), 0);
    EXPECT_EQ(Archive::GetLoginDay(), 1);
}

// ---- First entry, offline time and countdowns ------------------------------------------------

TEST_F(ArchiveFixture, FirstEntryIsRecordedOnceWithItsDice) {
    archive_test::LoadTables({{"AnythingSet", {{{"id", 42}, {"intValue", 10}}}}});
    // One id is general and the other belongs to item 3; a single grant is expected to dispatch
    // both.
    EventRecorder events{{EventID::HaveItemCountChange, EventID::ItemCountChangeId(3)}};
    clock->SetOffset(hours(8));
    clock->Set(March5(6, 30, 5));  // 14:30:05 local
    Archive::LogFirstEntryTime();
    // The entry time is kept in archive seconds, which the +8 offset does not move, while the day
    // offset is local: 06:30:05 becomes 14:30:05.
    EXPECT_EQ(Archive::GetFirstEntryTime(), 954 * 86400 + 6 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(Archive::Get("first_entry_dayoffset_sec", 0), 14 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(Archive::GetItemCount(3), 10);
    EXPECT_EQ(events.Seen().size(), 2u);

    // The second call must neither grant again, which would make 20, nor move the entry time. The
    // elapsed time is thus the full 30 hours, in seconds.
    clock->Advance(hours(30));
    Archive::LogFirstEntryTime();
    EXPECT_EQ(Archive::GetItemCount(3), 10);
    EXPECT_EQ(Archive::GetFirstEntryTime(), 954 * 86400 + 6 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(Archive::GetCurTimeWithFiratEntryTime(), 30 * 3600);
}

TEST_F(ArchiveFixture, OfflineMinutesAreNegativeUntilFocusWasLost) {
    EXPECT_LT(Archive::GetOfflineMinutes(), 0);
    Archive::SetOfflineTime();
    // 7 minutes 59 seconds counts as 7, as unfinished minutes are dropped.
    clock->Advance(minutes(7) + seconds(59));
    EXPECT_EQ(Archive::GetOfflineMinutes(), 7);
}

TEST_F(ArchiveFixture, CountdownsNeverGoBelowZero) {
    // The table value is in minutes and the countdown in seconds, so 30 reads back as 1800 after
    // the reset.
    archive_test::LoadTables({{"AnythingSet", {{{"id", 21}, {"intValue", 30}}}}});
    EXPECT_EQ(Archive::GetBaoXiangLastTime(), 0);
    EXPECT_TRUE(FileHasKey("BaoXiangLastTime")) << "a read of 0 stores the key";
    EXPECT_TRUE(Archive::IsBaoXiangTimeEnd());

    Archive::ResetBaoXiangEndTime();
    EXPECT_EQ(Archive::GetBaoXiangLastTime(), 1800);
    // The last two pairs would go below zero: 5 - 9 is -4 and must read as 0.
    const std::pair<int, int> subtractions[] = {{1800, 1}, {1, 1}, {0, 1}, {5, 9}};
    for (const auto& [from, by] : subtractions) {
        Archive::SetBaoXiangEndTime(from);
        Archive::SubBaoXiangEndTime(by);
        EXPECT_EQ(Archive::GetBaoXiangLastTime(), std::max(from - by, 0)) << from << " - " << by;
    }
    Archive::SetDailyDiamondBoxLastTime(-4);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    // Resetting and running down the countdown did not count as a use; UseBaoXiang is what ends
    // the first one.
    EXPECT_TRUE(Archive::FirstUseBaoXiang());
    Archive::UseBaoXiang();
    EXPECT_FALSE(Archive::FirstUseBaoXiang());
}

}  // namespace
