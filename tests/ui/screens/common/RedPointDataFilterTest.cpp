/*
 * Checks when the reminder dots for rank rewards, cars, watched ads and new-user tasks show. Each
 * test loads small design tables, writes the player's progress into Archive and asks
 * RedPointDataFilter for a yes or no. Rank, car and ad rules run as parameter tables, where one
 * body applies a row's state and compares the answers with the row's expectations. The remaining
 * tests change tables or progress step by step, so that each change of answer has a single cause.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/JsonText.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"
#include "ui/screens/common/RedPointDataFilter.h"

namespace {

using engine::Json;

class RedPointTest : public archive_test::ArchiveFixture {};

// ---- Rank tiers ---------------------------------------------------------------------------------

struct RankCase {
    const char* name;
    // Counts from 0 while the row ids count from 1, so tier 1 means that the rows with ids 1 and 2
    // are reached.
    int tier;
    // Row ids, not tiers: claiming the reward of tier 1 is written as 2.
    std::vector<int> claimed;
    bool expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.name;
}

class RankRedPointTest : public RedPointTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankRedPointTest, OnlyReachedTiersAboveTheFirstWithTheirRewardUnclaimed) {
    const RankCase& c = GetParam();
    archive_test::LoadTables(
        Json{{"rankSet", Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}})}});
    // Written as a plain saved value, which lets a case store a tier that the table does not have.
    Archive::Set("duanwei_level", c.tier);
    for (const int id : c.claimed) Archive::SetDuanWeiLevelGetRewardState(id, true);
    EXPECT_EQ(RedPointDataFilter::NeepTipDuanWeiReward(), c.expected);
}

// In LowerTierStillOpen, tier 3 reaches ids 2, 3 and 4 above the first; 2 and 4 are claimed, so 3
// raises the dot. Tier 99 is treated as the last row, id 4, which is still unclaimed there.
INSTANTIATE_TEST_SUITE_P(Tiers, RankRedPointTest,
                         ::testing::Values(RankCase{"StartingTierNeverCounts", 0, {}, false},
                                           RankCase{"SecondTierUnclaimed", 1, {}, true},
                                           RankCase{"SecondTierClaimed", 1, {2}, false},
                                           RankCase{"LowerTierStillOpen", 3, {2, 4}, true},
                                           RankCase{"AllReachedClaimed", 3, {2, 3, 4}, false},
                                           RankCase{"TiersAboveThePlayerAreNotLookedAt", 1, {2}, false},
                                           RankCase{
                                               "TierBeyondTheTableIsClampedToTheLast", 99, {2, 3}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Cars ---------------------------------------------------------------------------------------

// Car 1: fragments item 101, 10 to unlock; remould levels cost 5, 7, 9 fragments; levels 1 and 2 are
// ordinary services of 100 and 200 coins, level 3 a big service. Car 2 is like it with item 102.
Json CarTables() {
    // The position in each id list matters. A remould from level n is priced by entry n of
    // gailiangIds, while a service from level n looks at entry n + 1 of attribute: at level 0
    // these are the remould cost of 5 and the service cost of 100.
    auto car = [](int id, int fragment) {
        return Json{{"id", id},
                    {"suiPianId", fragment},
                    {"unlockSuiPianCount", 10},
                    {"gailiangIds", {1, 2, 3}},
                    {"attribute", {1, 2, 3, 4}}};
    };
    // Row 7 of AnythingSet lists the cars that the garage-wide checks walk, here 1 and 2.
    return Json{
        {"CarSet", Json::array({car(1, 101), car(2, 102)})},
        {"CarRemouldSet",
         Json::array({{{"id", 1}, {"remouldCostNum", 5}}, {{"id", 2}, {"remouldCostNum", 7}}, {{"id", 3}}})},
        {"CarAttributeSet", Json::array({{{"id", 1}},
                                         {{"id", 2}, {"upgradeCoinCost", 100}},
                                         {{"id", 3}, {"upgradeCoinCost", 200}},
                                         {{"id", 4}, {"bigBaoYang", true}, {"upgradeCoinCost", 1}}})},
        {"AnythingSet", Json::array({{{"id", 7}, {"intArray", {1, 2}}}})},
    };
}

// Levels are saved per car under a key ending in its id, such as "car_level_1".
void SetCarLevel(int carId, int level) {
    Archive::Set("car_level_" + std::to_string(carId), level);
}
void SetRemouldLevel(int carId, int level) {
    Archive::Set("car_gl_level_" + std::to_string(carId), level);
}

struct CarCase {
    const char* name;
    // Separates the two halves of the rules: merging is for cars not yet owned, remould and
    // service for owned ones.
    bool owned;
    int fragments;
    int coins;
    int level;
    int remouldLevel;
    bool merge, gaiLiang, baoYang;
};

void PrintTo(const CarCase& c, std::ostream* os) {
    *os << c.name;
}

class CarRedPointTest : public RedPointTest, public ::testing::WithParamInterface<CarCase> {};

TEST_P(CarRedPointTest, MergeRemouldAndServiceDots) {
    const CarCase& c = GetParam();
    archive_test::LoadTables(CarTables());
    // Here the call is made for its effect: it gives the player the car.
    if (c.owned) Archive::GetCar(1);
    Archive::SetItemCount(101, c.fragments);
    // Item 2 is the coin balance that services are paid from.
    Archive::SetItemCount(2, c.coins);
    SetCarLevel(1, c.level);
    SetRemouldLevel(1, c.remouldLevel);

    EXPECT_EQ(RedPointDataFilter::IsCarCanMerge(1), c.merge);
    EXPECT_EQ(RedPointDataFilter::IsCarCanGaiLiang(1), c.gaiLiang);
    EXPECT_EQ(RedPointDataFilter::IsCarCanBaoYang(1), c.baoYang);
    EXPECT_EQ(RedPointDataFilter::HaveCarRedPoint(1), c.merge || c.gaiLiang || c.baoYang);
    // Car 2 is not owned and has no fragments in these cases, so the garage-wide answers depend on
    // car 1 alone.
    EXPECT_EQ(RedPointDataFilter::HaveAllCarRedPoint(), c.merge || c.gaiLiang || c.baoYang);
    EXPECT_EQ(RedPointDataFilter::HaveCarMergerBySuiPian(), c.merge);
}

// The limits are tested from both sides: 10 fragments merge and 9 do not, 5 pay the first remould
// and 4 do not. With remould level 1 the price is 7, so 6 fragments are too few. At service level
// 2 the next entry is the big service, and even 1000 coins against its cost of 1 raise no dot.
INSTANTIATE_TEST_SUITE_P(
    Cars, CarRedPointTest,
    ::testing::Values(
        // name, owned, fragments, coins, level, remould, merge, remould dot, service dot
        CarCase{"UnownedShortOfFragments", false, 9, 1000, 0, 0, false, false, false},
        CarCase{"UnownedWithExactlyEnoughFragments", false, 10, 1000, 0, 0, true, false, false},
        CarCase{"OwnedNeverMerges", true, 100, 0, 0, 0, false, true, false},
        CarCase{"RemouldAtExactCost", true, 5, 0, 0, 0, false, true, false},
        CarCase{"RemouldShortByOne", true, 4, 0, 0, 0, false, false, false},
        CarCase{"SecondRemouldCostsMore", true, 6, 0, 0, 1, false, false, false},
        CarCase{"LastRemouldLevelNeverShows", true, 1000, 0, 0, 2, false, false, false},
        CarCase{"ServiceAtExactCost", true, 0, 100, 0, 0, false, false, true},
        CarCase{"ServiceShortByOne", true, 0, 99, 0, 0, false, false, false},
        CarCase{"NextLevelBigServiceNeedsNoCoinsDot", true, 0, 1000, 2, 0, false, false, false},
        CarCase{"LastLevelNeverShows", true, 0, 1000, 3, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedPointTest, GarageDotsWalkTheGarageListAndIgnoreUnknownCars) {
    archive_test::LoadTables(CarTables());
    EXPECT_FALSE(RedPointDataFilter::HaveAllCarRedPoint());
    // The second car of the list raises the garage dot.
    Archive::SetItemCount(102, 10);
    EXPECT_TRUE(RedPointDataFilter::HaveAllCarRedPoint());
    EXPECT_TRUE(RedPointDataFilter::HaveCarMergerBySuiPian());
    // Confirms that the garage dot comes from car 2 and not from the first car in the list.
    EXPECT_FALSE(RedPointDataFilter::HaveCarRedPoint(1));

    // A car without a row has no dot.
    EXPECT_FALSE(RedPointDataFilter::HaveCarRedPoint(77));

    // Without the garage list there is no garage dot at all.
    Json tables = CarTables();
    tables.erase("AnythingSet");
    archive_test::LoadTables(tables);
    EXPECT_FALSE(RedPointDataFilter::HaveAllCarRedPoint());
    EXPECT_FALSE(RedPointDataFilter::HaveCarMergerBySuiPian());
    // The single-car check does not use the garage list, and the 10 fragments saved earlier
    // outlast the change of tables.
    EXPECT_TRUE(RedPointDataFilter::IsCarCanMerge(2));
}

// ---- Watch-ads milestones -----------------------------------------------------------------------

// Nine rows; the row at position p needs p + 1 ads.
void LoadNineAdRows() {
    Json rows = Json::array();
    // Ids start at 100 so that they cannot be mistaken for positions: position 0 is id 100 and
    // needs 1 ad.
    for (int p = 0; p < 9; ++p) rows.push_back({{"id", 100 + p}, {"adCount", p + 1}});
    archive_test::LoadTables(Json{{"watchAdRewardSet", rows}});
}

struct AdCase {
    const char* name;
    int loginDay;
    int adsToday;
    // Slots 0 to 2 within the day's three rows, not row ids or table positions.
    std::vector<int> claimedSlots;
    bool expected;
};

void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class WatchAdRedPointTest : public RedPointTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(WatchAdRedPointTest, TodaysThreeRowsRotateByThreeAndClaimsGoBySlot) {
    const AdCase& c = GetParam();
    LoadNineAdRows();
    Archive::Set("loginDay", c.loginDay);
    Archive::Set("day_total_ad_count", c.adsToday);
    // Despite reading like a getter, this call records the slot as claimed.
    for (const int slot : c.claimedSlots) Archive::GetWatchAdReward(slot);
    EXPECT_EQ(RedPointDataFilter::HaveWatchAdReward(), c.expected);
}

// Day 5 uses positions 6, 7 and 8, which need 7, 8 and 9 ads, so 6 ads are too few and 7 reach the
// first of them. Seven ads are enough for at least one row in any of the three groups, so the
// negative day passes whichever group it lands on.
INSTANTIATE_TEST_SUITE_P(
    Days, WatchAdRedPointTest,
    ::testing::Values(
        // Day 3: positions 0, 1, 2 (1, 2, 3 ads); day 4: positions 3, 4, 5 (4, 5, 6 ads).
        AdCase{"DayThreeFirstRowReached", 3, 1, {}, true},
        AdCase{"DayThreeFirstSlotClaimed", 3, 1, {0}, false},
        AdCase{"DayThreeThirdSlotStillOpen", 3, 3, {0, 1}, true},
        AdCase{"DayThreeAllClaimed", 3, 3, {0, 1, 2}, false}, AdCase{"DayFourNeedsFourAds", 4, 3, {}, false},
        AdCase{"DayFourReached", 4, 4, {}, true}, AdCase{"DayFourFirstSlotClaimed", 4, 4, {0}, false},
        AdCase{"DayFiveWrapsToTheLastRows", 5, 6, {}, false},
        AdCase{"DayFiveLastRowsReached", 5, 7, {}, true},
        AdCase{"BrokenNegativeDayStaysInTheTable", -1, 7, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedPointTest, NoWatchAdRowsMeansNoDot) {
    // Enough ads for any row of the nine-row table, so only the lack of rows can explain the
    // missing dot.
    Archive::Set("day_total_ad_count", 50);
    EXPECT_FALSE(RedPointDataFilter::HaveWatchAdReward());
}

// ---- New-user tasks -----------------------------------------------------------------------------

TEST_F(RedPointTest, NewUserTasksCountLevelsAdsAndLoginDaysButNeverPurchases) {
    // Task types: 0 levels passed, 1 coin purchase, 2 diamond purchase, 3 ads in total, 4 login days.
    auto task = [](int id, int type, int count) {
        return Json{{"id", id}, {"taskType", type}, {"count", count}};
    };
    // Both purchase tasks ask for a count of 0, which a plain comparison would already meet; the
    // answer stays false because their types never count.
    archive_test::LoadTables(Json{{"shengdanSet", Json::array({task(1, 1, 0), task(2, 2, 0)})}});
    EXPECT_FALSE(RedPointDataFilter::HaveShengDanReward());

    archive_test::LoadTables(
        Json{{"shengdanSet", Json::array({task(1, 0, 3), task(2, 3, 4), task(3, 4, 2), task(4, 1, 0)})}});
    EXPECT_FALSE(RedPointDataFilter::HaveShengDanReward());

    // Each counter is raised just to its task's count, and the task is claimed before the next
    // counter moves, so each true answer comes from one task.
    Archive::Set("TotalPassLevelCount", 3);
    EXPECT_TRUE(RedPointDataFilter::HaveShengDanReward());
    // Claims go by table position.
    Archive::SetShengDanItemCmp(0);
    EXPECT_FALSE(RedPointDataFilter::HaveShengDanReward());

    Archive::Set("total_ad_count", 4);
    EXPECT_TRUE(RedPointDataFilter::HaveShengDanReward());
    Archive::SetShengDanItemCmp(1);
    EXPECT_FALSE(RedPointDataFilter::HaveShengDanReward());

    Archive::Set("loginDay", 2);
    EXPECT_TRUE(RedPointDataFilter::HaveShengDanReward());
    Archive::SetShengDanItemCmp(2);
    // The purchase task at position 3 is still unclaimed here and must not raise the dot.
    EXPECT_FALSE(RedPointDataFilter::HaveShengDanReward());
}

}  // namespace
