// Boss progress, the one-time markers, offer id lists and the first-purchase days.
#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using archive_test::March5;
using engine::Json;
using engine::Prefs;

// Two groups of three and two bosses, short enough for a test to run past the end. AnythingSet row
// 47 holds the tier at which bosses open.
class Boss : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        archive_test::LoadTables(
            {{"bossSelectSet", {{{"id", 1}, {"bossIds", {11, 12, 13}}}, {{"id", 2}, {"bossIds", {21, 22}}}}},
             {"bossSet", {{{"id", 11}}, {{"id", 12}}, {{"id", 13}}, {{"id", 21}}, {{"id", 22}}}},
             {"rankSet", {{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}}},
             {"AnythingSet", {{{"id", 47}, {"intValue", 3}}}}});
    }
};

TEST_F(Boss, GroupOneUsesTheBareKey) {
    EXPECT_EQ(Archive::GetBossCfg()->id(), 11);
    // Reading a key that was never stored still leaves an entry in the mirror, which reveals the
    // key name used.
    EXPECT_NE(Archive::AllArchieveData.Find("bosslevel"), nullptr);
    Archive::AddBossLevel();
    EXPECT_EQ(FileInt("bosslevel"), 1);
    EXPECT_EQ(Archive::GetBossCfg()->id(), 12);
}

TEST_F(Boss, OtherGroupsNumberTheirKey) {
    Archive::SetSelectBoss(2);
    Archive::AddBossLevel();
    EXPECT_EQ(FileInt("bosslevel2"), 1);
    // Each group keeps its own position, so a win in group 2 must not touch group 1's key.
    EXPECT_FALSE(FileHasKey("bosslevel"));
    EXPECT_EQ(Archive::GetBossCfg()->id(), 22);
}

TEST_F(Boss, LastBossKeepsThePositionAndStillCountsTheWin) {
    // Positions count from 0, so 2 is the last of the three bosses. The win cannot move it further
    // but still adds to the total.
    Archive::Set("bosslevel", 2);
    Archive::AddBossLevel();
    EXPECT_EQ(Archive::GetBossLevel(), 2);
    EXPECT_EQ(Archive::GetBossTotalPassCount(), 1);

    // A position past the end is returned as stored; only the row lookup falls back to the last
    // boss, 13.
    Archive::Set("bosslevel", 9);
    EXPECT_EQ(Archive::GetBossLevel(), 9);
    EXPECT_EQ(Archive::GetBossCfg()->id(), 13);
}

TEST_F(Boss, MissingGroupGivesNoBossButCountsTheWin) {
    Archive::SetSelectBoss(5);
    EXPECT_EQ(Archive::GetBossCfg(), nullptr);
    Archive::AddBossLevel();
    EXPECT_EQ(Archive::GetBossTotalPassCount(), 1);
    EXPECT_FALSE(FileHasKey("bosslevel5"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boss group 5"));
}

TEST_F(Boss, OpensAtTheTunedTier) {
    EXPECT_FALSE(Archive::IsBossOpen());
    // Reaching the tier in row 47 exactly is enough, so the limit is inclusive.
    Archive::Set("duanwei_level", 3);
    EXPECT_TRUE(Archive::IsBossOpen());
}

TEST_F(ArchiveFixture, MarkersFlipOnce) {
    EXPECT_FALSE(Archive::IsGuideStepCmp("hechengcar"));
    Archive::SetGuideStepCmp("hechengcar");
    EXPECT_TRUE(Archive::IsGuideStepCmp("hechengcar"));
    // This marker runs the other way round: it starts true and is switched off.
    EXPECT_TRUE(Archive::NeedTipsIDFA());
    Archive::SetNoNeedTipsIDFA();
    EXPECT_FALSE(Archive::NeedTipsIDFA());
    EXPECT_FALSE(Archive::RateLike());
    Archive::SetRateLike();
    EXPECT_TRUE(Archive::RateLike());
}

struct ListCase {
    const char* stored;
    std::vector<int> ids;
};

TEST_F(ArchiveFixture, IdListsParseSkippingEmptyParts) {
    // A part counts only if all of it is an integer. In "1_2a" the 2a is dropped, not read as 2,
    // and in "4_x_6" the 6 after the bad part is kept.
    const ListCase cases[] = {{"5_9", {5, 9}},   {"", {}},       {"7", {7}},   {"__3__4_", {3, 4}},
                              {"-2_8", {-2, 8}}, {"4_x_6", {4}}, {"1_2a", {1}}};
    for (const ListCase& c : cases) {
        // Written past the archive, so the getter has to pick up the new text each time round.
        Prefs::SetString("tejiajianglicaiids", c.stored);
        EXPECT_EQ(Archive::GetTeJiaLiBaoItemIds(), c.ids) << c.stored;
    }
    // Only "x" and "2a" are reported; empty parts are skipped silently.
    EXPECT_EQ(log.Count("which is no id"), 2);
}

TEST_F(ArchiveFixture, ClearingTheOfferListDeletesItButTheSnapshotKeepsTheLastIds) {
    Archive::SetTeJiaLiBaoItemIds({5, 9});
    EXPECT_EQ(Archive::GetTeJiaLiBaoItemIds(), (std::vector<int>{5, 9}));
    Archive::SetTeJiaLiBaoItemIds({});
    EXPECT_FALSE(Prefs::HasKey("tejiajianglicaiids"));
    EXPECT_TRUE(FileHasKey("tejiajianglicaiids")) << "the deletion waits for the next flush";
    // The snapshot is built from the mirror, which the deletion does not touch, so it still shows
    // the old ids.
    EXPECT_EQ(Archive::CloudSnapshotText(), R"({"tejiajianglicaiids":"5_9"})");
    // Any later archive save flushes the store, and that carries the waiting deletion to disk.
    Archive::SetTeJiaLiBaoNeedRefresh(true);
    EXPECT_FALSE(FileHasKey("tejiajianglicaiids"));
    EXPECT_TRUE(Archive::GetTeJiaLiBaoItemIds().empty());
}

TEST_F(ArchiveFixture, LimitedTimeListRemovesTheFirstOccurrence) {
    Prefs::SetString("LimitTimeLiBaoItemIds", "7_3_7");
    Archive::RemoveLimitTimeLiBaoItemId(7);
    // Only the first 7 goes: "7_3_7" becomes "3_7". Removing the absent 4 changes nothing and logs
    // an error that quotes the list.
    EXPECT_EQ(Prefs::GetString("LimitTimeLiBaoItemIds"), "3_7");
    Archive::RemoveLimitTimeLiBaoItemId(4);
    EXPECT_EQ(Prefs::GetString("LimitTimeLiBaoItemIds"), "3_7");
    Archive::SetLimitTimeLiBaoItemIds({});
    EXPECT_TRUE(FileHasKey("LimitTimeLiBaoItemIds")) << "an empty list keeps the key";
    // A missing key would return the default "x", so an empty result proves that the key is
    // stored.
    EXPECT_EQ(Prefs::GetString("LimitTimeLiBaoItemIds", "x"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "3_7"));
}

TEST_F(ArchiveFixture, RefreshTimesCountFromTheLastDraw) {
    // With no draw stored the last one counts as second 0, so the time passed equals the whole
    // current time.
    EXPECT_EQ(Archive::GetTeJiaLiBaoRefreshPassTime(), Archive::NowArchiveSeconds())
        << "a draw is due at once";
    Archive::UpdateTeJiaLiBaoRefreshTime();
    Archive::UpdateLimitTimeRefreshLastTime();
    clock->Advance(std::chrono::seconds(95));
    EXPECT_EQ(Archive::GetTeJiaLiBaoRefreshPassTime(), 95);
    EXPECT_EQ(Archive::GetLimitTimeRefreshLastPassTime(), 95);
}

TEST_F(ArchiveFixture, FirstPurchaseDaysCountLocalDays) {
    clock->SetOffset(std::chrono::hours(8));
    clock->Set(March5(2, 30, 15));  // 10:30:15 local
    EXPECT_EQ(Archive::GetFirstIAPDayCount(), 1);
    // Day 0 means no purchase yet, so it must not store a start time.
    Archive::SetFirstIAPDay(0);
    EXPECT_EQ(Archive::GetFirstIAPDay(), 0);
    EXPECT_FALSE(FileHasKey("first_iap_time"));

    Archive::SetFirstIAPDay(1);
    // The stored start is the purchase time cut back to local midnight, here 37815 seconds before
    // 10:30:15.
    const int localMidnight = Archive::NowArchiveSeconds() - (10 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(Archive::Get("first_iap_time", 0), localMidnight);
    clock->Advance(std::chrono::hours(5));
    Archive::SetFirstIAPDay(2);
    // Day 2 is set five hours later, and the start must stay where day 1 put it.
    EXPECT_EQ(Archive::Get("first_iap_time", 0), localMidnight);
    EXPECT_EQ(Archive::GetFirstIAPDay(), 2);

    // The day changes at local midnight, not 24 hours after the purchase: one second before
    // midnight is still day 1, and midnight itself is day 2.
    clock->Set(March5(15, 59, 59));  // 23:59:59 local
    EXPECT_EQ(Archive::GetFirstIAPDayCount(), 1);
    clock->Set(March5(16));  // the next local midnight
    EXPECT_EQ(Archive::GetFirstIAPDayCount(), 2);
    Archive::AddFirstIAPDay();
    EXPECT_EQ(Archive::GetFirstIAPDay(), 3);
}

TEST_F(ArchiveFixture, PurchaseState) {
    EXPECT_FALSE(Archive::IsRemoveAD());
    Archive::RemoveAD();
    EXPECT_TRUE(Archive::IsRemoveAD());
    Archive::SetNonConsumableBuy("com.game.noads");
    EXPECT_TRUE(Archive::GetNonConsumableBuyState("com.game.noads"));
    // The product id is joined to the key without a separator.
    EXPECT_TRUE(FileHasKey("NonConsumableBuyStatecom.game.noads"));
}

}  // namespace
