// Item counts with their events, cars, the big-service timer and weapon levels.
#include <climits>
#include <functional>

#include "engine/prefs/Prefs.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using archive_test::EventRecorder;
using engine::Prefs;

// One change to one item: the count it starts from, the call under test, and the count expected
// afterwards.
struct CountCase {
    const char* what;
    int start;
    std::function<void()> change;
    int id;
    int expected;
};

TEST_F(ArchiveFixture, ItemCountsStayBetweenZeroAndIntMaxAndAlwaysAnnounce) {
    // The edge cases sit at both ends of int. INT_MAX - 2 plus 5, or INT_MAX less -1, would
    // overflow in plain arithmetic and must stop at INT_MAX; 3 less 10 stops at 0. Coins are item
    // 2 and diamonds item 1.
    const CountCase cases[] = {
        {"add", 7, [] { Archive::AddItemCount(4, 5); }, 4, 12},
        {"add saturates", INT_MAX - 2, [] { Archive::AddItemCount(4, 5); }, 4, INT_MAX},
        {"add nothing", 3, [] { Archive::AddItemCount(4, 0); }, 4, 3},
        {"add a negative count lowers, floored", 3, [] { Archive::AddItemCount(4, -5); }, 4, 0},
        {"subtract floors at zero", 3, [] { Archive::SubItemCount(4, 10); }, 4, 0},
        {"subtract", 30, [] { Archive::SubItemCount(4, 10); }, 4, 20},
        {"subtract a negative count saturates", INT_MAX, [] { Archive::SubItemCount(4, -1); }, 4, INT_MAX},
        {"set floors at zero", 3, [] { Archive::SetItemCount(4, -1); }, 4, 0},
        {"coins", 1, [] { Archive::AddCoin(9); }, 2, 10},
        {"coins spent", 10, [] { Archive::SubCoin(4); }, 2, 6},
        {"diamonds", 1, [] { Archive::AddDiamond(2); }, 1, 3},
        {"diamonds spent", 3, [] { Archive::SubDiamond(2); }, 1, 1},
    };
    for (const CountCase& c : cases) {
        Archive::SetItemCount(c.id, c.start);
        // Created after the starting count is set, because that call announces events of its own.
        EventRecorder events{{EventID::HaveItemCountChange, EventID::ItemCountChangeId(c.id)}};
        c.change();
        EXPECT_EQ(Archive::GetItemCount(c.id), c.expected) << c.what;
        EXPECT_EQ(FileInt("item_" + std::to_string(c.id)), c.expected) << c.what;
        // The general event comes first, then the item's own. Both are sent even when the count
        // stays the same, as in "add nothing".
        EXPECT_EQ(events.Seen(),
                  (std::vector<int>{EventID::HaveItemCountChange, EventID::ItemCountChangeId(c.id)}))
            << c.what;
    }
    // Left over from the last coin and diamond cases, 10 - 4 and 3 - 2, which shows that the short
    // getters read items 2 and 1.
    EXPECT_EQ(Archive::GetCoin(), 6);
    EXPECT_EQ(Archive::GetDiamond(), 1);
}

TEST_F(ArchiveFixture, CoinAndDiamondEventsAreTheNamedIds) {
    EventRecorder events{{EventID::HaveItemCountChange, EventID::CoinChange, EventID::DiamondChange}};
    Archive::AddCoin(1);
    Archive::AddDiamond(1);
    EXPECT_EQ(events.Seen(), (std::vector<int>{EventID::HaveItemCountChange, EventID::CoinChange,
                                               EventID::HaveItemCountChange, EventID::DiamondChange}));
}

TEST_F(ArchiveFixture, BestQualityFollowsTheFirstLetterOfGrantedCars) {
    archive_test::LoadTables({{"CarSet",
                               {{{"id", 1}, {"quality", "B"}},
                                {{"id", 2}, {"quality", "A"}},
                                {{"id", 3}, {"quality", "D"}},
                                {{"id", 4}, {"quality", "S"}},
                                {{"id", 5}, {"quality", "C"}}}}});
    EXPECT_EQ(Archive::GetCarMaxQuality(), "A");
    // The letters compare by character order and the later one wins, so S beats D. Granting A
    // after B, or C after D, changes nothing.
    const std::pair<int, const char*> grants[] = {{1, "B"}, {2, "B"}, {3, "D"}, {5, "D"}, {4, "S"}};
    for (const auto& [car, best] : grants) {
        Archive::GetCar(car);
        EXPECT_TRUE(Archive::HaveCar(car));
        EXPECT_EQ(Archive::GetCarMaxQuality(), best) << "after car " << car;
    }
    EXPECT_EQ(FileInt("havacar_4"), 1);
}

TEST_F(ArchiveFixture, GrantedCarWithoutRowIsStillOwned) {
    Archive::GetCar(77);
    EXPECT_TRUE(Archive::HaveCar(77));
    // Without a row there is no quality to compare, so the best stays at its default "A".
    EXPECT_EQ(Archive::GetCarMaxQuality(), "A");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "car 77 has no CarSet row"));
}

TEST_F(ArchiveFixture, SelectedCarDefaultsToTheFirstGarageCarWithoutStoringIt) {
    archive_test::LoadTables({{"AnythingSet", {{{"id", 7}, {"intArray", {1003, 1001}}}}}});
    // The default is the first entry in the list, not the lowest id.
    EXPECT_EQ(Archive::GetCurSelectCarId(), 1003);
    EXPECT_FALSE(Prefs::HasKey("selectCar"));
    Archive::SetCurSelectCarId(1001);
    EXPECT_EQ(Archive::GetCurSelectCarId(), 1001);
    EXPECT_EQ(Archive::GetBossHostCarId(), 1001) << "the boss car follows the selected car";
    Archive::SetBossHostCarId(1003);
    Archive::SetCurSelectCarId(1002);
    // Once a boss car has been chosen it no longer follows the selected car.
    EXPECT_EQ(Archive::GetBossHostCarId(), 1003);
}

TEST_F(ArchiveFixture, BigServiceWaitStartsWhenFirstAsked) {
    // The first question stores the start time. The key joins car id and level, so 1001 and 5 give
    // 10015.
    EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(1001, 5, 600), 600);
    EXPECT_TRUE(FileHasKey("bigbaoyangtime10015"));
    clock->Advance(std::chrono::seconds(100));
    EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(1001, 5, 600), 500);
    clock->Advance(std::chrono::seconds(500));
    EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(1001, 5, 600), 0);
    clock->Advance(std::chrono::seconds(1));
    // The remaining time is not floored: after 601 of the 600 seconds it is -1, so a caller must
    // treat anything at or below 0 as finished.
    EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(1001, 5, 600), -1);
    EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(1001, 6, 600), 600) << "the next level waits anew";
}

TEST_F(ArchiveFixture, WeaponUpgradeRaisesItsKeyAndAnnouncesOnce) {
    EventRecorder events{{EventID::PlayerWeaponUpgrade}};
    Archive::SetPlayerWeaponUpgrade(1001, 3);
    EXPECT_EQ(FileInt("cw1001_3"), 1);
    EXPECT_EQ(Archive::GetPlayerWeaponLevel(1001, 3), 1);
    EXPECT_EQ(events.Seen(), std::vector<int>{EventID::PlayerWeaponUpgrade});
}

TEST_F(ArchiveFixture, CarCountersCountUp) {
    Archive::AddCarLevel(1001);
    Archive::AddCarLevel(1001);
    Archive::AddCarGaiLiangLevel(1001);
    Archive::AddCarUnlockAdCount(1002);
    Archive::AddTryOutCarCount(1003);
    Archive::AddTryOutCarCount(1003);
    EXPECT_EQ(Archive::GetCarLevel(1001), 2);
    EXPECT_EQ(Archive::GetCarGaiLiangLevel(1001), 1);
    EXPECT_EQ(Archive::GetCarUnlockAdCount(1002), 1);
    EXPECT_EQ(Archive::GetTryOutCarCount(1003), 2);
    Archive::SetTryOutCarCount(1003, 0);
    EXPECT_EQ(FileInt("try_out_car1003"), 0);
    // Written straight to the store to reach the limit; the next raise must hold at INT_MAX
    // instead of overflowing.
    Prefs::SetInt("car_level_9", INT_MAX);
    Archive::AddCarLevel(9);
    EXPECT_EQ(Archive::GetCarLevel(9), INT_MAX);
}

}  // namespace
