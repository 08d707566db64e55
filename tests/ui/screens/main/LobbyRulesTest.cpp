/*
 * Checks the lobby's rules against a booted game: the popup queue, the timed special offers, the
 * rank ladder, the blueprint cards and the free chest. A test first puts the state it needs into
 * the saved archive, the design tables or the popup queue, then steps frames, presses a button or
 * calls the rule directly, and reads the result back from the window, the archive or the return
 * value. Archive and tables are shared by the whole process, so state has to be set before the
 * call that reads it. Time limits are tested by moving a saved time back, not by waiting.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/main/LobbyScreenFixture.h"
#include "tools/designc/BlobWriter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/main/DuanWeiLadder.h"
#include "ui/screens/main/DuanWeiWindow.h"
#include "ui/screens/main/LanTuShopWindow.h"
#include "ui/screens/main/MainBattlePage.h"
#include "ui/screens/main/MainWindow.h"

namespace {

// The real game booted as a new install, with the lobby open on its layer.
class LobbyRulesTest : public LobbyScreenFixture {
protected:
    // Rank rows (id, big rank, stars to the next), one reward each.
    static void LoadRanks(const std::vector<std::array<int, 3>>& rows) {
        // The rows borrow the id of the first loaded reward set, so their reward lists point at an
        // existing row. This needs the real tables to be loaded already.
        const std::int32_t reward = Tables().RewardItemSet.getList().front()->id();
        BlobWriter blob;
        blob.BeginSection(rankSet::kTableId, static_cast<int>(rows.size()));
        // The write order is the row's layout: id, big rank, reward list, stars. The list goes in
        // before r[2], so the order differs from that of the array.
        for (const auto& r : rows) {
            blob.WriteInt(r[0]);
            blob.WriteInt(r[1]);
            blob.WriteListInt({reward});
            blob.WriteInt(r[2]);
        }
        blob.EndSection();
        // A fatal assertion in a helper returns from the helper only; the calling test would carry
        // on with the ranks it had before.
        ASSERT_TRUE(Tables().loadAll(blob.Bytes()));
    }
};

TEST_F(LobbyRulesTest, TheQueueKeepsOneEntryPerWindowAndMessageAndOrdersByPriority) {
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    // Held back by a window on top.
    Ui().Open("SettingWindow", UILayer::HUD1);
    Frames(3);
    // The numbers are priority, message and payload. The second call matches the first in window
    // and message, so its 9 replaces the 7; the third has another message and gets its own entry.
    // The offline reward is registered last but goes first, since 0 sorts before 100.
    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, 7);
    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, 9);
    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 2, 9);
    UIManagerExtension::RegisterPopup(Ui(), "OfflineRewardWindow", 0, 1, 12);
    // A window that is open already is not queued again.
    UIManagerExtension::RegisterPopup(Ui(), "SettingWindow", 1, 0);
    Frames(3);
    const auto& queue = lobby->PopupQueue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].winName, "OfflineRewardWindow");
    // Both try-out entries have priority 100, so the order between them is left open and they are
    // compared as a set.
    std::set<std::pair<int, int>> tryOuts;
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(queue[i].winName, "TryOutWindow");
        tryOuts.insert({queue[i].msgId, std::any_cast<int>(queue[i].para)});
    }
    EXPECT_EQ(tryOuts, (std::set<std::pair<int, int>>{{1, 9}, {2, 9}}));
}

TEST_F(LobbyRulesTest, OnlyTheBattlePageOpensPopups) {
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->uis->pageCtr->SetSelectedPage("shop");
    UIManagerExtension::RegisterPopup(Ui(), "SignWindow", 2, 0);
    Frames(3);
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
    // Back on the battle page nothing opens until the next top-window event.
    lobby->uis->pageCtr->SetSelectedPage("battle");
    Frames(3);
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
    // Opening and closing another window supplies the top-window event. The popup has stayed
    // queued since the shop page was selected and opens now that the lobby is on top again.
    Ui().Open("SettingWindow", UILayer::HUD1);
    Frames(2);
    Ui().Close("SettingWindow");
    Frames(3);
    EXPECT_TRUE(Ui().IsOpen("SignWindow"));
}

TEST_F(LobbyRulesTest, SpecialOffersLastAnHourVanishForFiveMinutesThenAreDrawnAgain) {
    // The level count is put exactly on the gate before the lobby opens, so the lobby's first
    // check already finds it reached.
    Archive::SetTotalPassLevelCount(
        Tables().AnythingSet.GetItem(AnythingId::SpecialOfferMinLevels)->intValue());
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    engine::ui::Widget* dot = lobby->uis->BattlePage.iapBuyBtn->GetChild("RedPot");
    // The first check after the gate draws at once: two offers at or above the best car's quality.
    const std::vector<int> drawn = Archive::GetTeJiaLiBaoItemIds();
    ASSERT_EQ(drawn.size(), 2u);
    const int best = MainWindow::QualityRank(Archive::GetCarMaxQuality());
    for (int id : drawn)
        EXPECT_GE(MainWindow::QualityRank(
                      Tables().CarSet.GetItem(Tables().teJiaLiBaoSet.GetItem(id)->carId())->quality()),
                  best);
    EXPECT_TRUE(dot->IsVisible());

    struct Case {
        int elapsed;
        bool offers, shown;
    };
    // Offers live 3600 s and stay away for another 300 s. At 3700 s they are gone and the dot is
    // off; 3901 s is just past 3900, so new ones are drawn. The first case leaves the list empty,
    // which proves that the second one draws.
    for (const Case c : {Case{3700, false, false}, Case{3901, true, true}}) {
        SCOPED_TRACE(c.elapsed);
        // The flag is lowered first, so finding it raised below shows that the update raised it.
        Archive::SetTeJiaLiBaoNeedRefresh(false);
        Archive::Set("tjlblrt", Archive::NowArchiveSeconds() - c.elapsed);
        lobby->updateTeJiaLiBaoRefresh();
        EXPECT_EQ(!Archive::GetTeJiaLiBaoItemIds().empty(), c.offers);
        EXPECT_EQ(dot->IsVisible(), c.shown);
        EXPECT_TRUE(Archive::IsTeJiaLiBaoNeedRefresh());
    }
    // Below the gate the offers are cleared.
    Archive::SetTotalPassLevelCount(0);
    // The last case left offers in the archive, so an empty list here comes from this call.
    lobby->updateTeJiaLiBaoRefresh();
    EXPECT_TRUE(Archive::GetTeJiaLiBaoItemIds().empty());
}

TEST_F(LobbyRulesTest, TheLadderGroupsByBigRankAndMeasuresTheBar) {
    LoadRanks({{1, 1, 4}, {2, 1, 4}, {3, 2, 4}, {4, 2, 4}});
    DuanWeiLadder ladder;
    ladder.Build(0);
    // Both levels run downwards: the highest big rank comes first, and the highest id first within
    // it.
    EXPECT_EQ(ladder.allCfgs, (std::vector<std::vector<std::int32_t>>{{4, 3}, {2, 1}}));
    // The keys count tiers from the bottom, starting at 0. A step inside a big rank is 168 (288 to
    // 456), and a step into the next big rank is 288 (456 to 744).
    EXPECT_EQ(ladder.smallItemPosYs, (std::map<int, int>{{0, 288}, {1, 456}, {2, 744}, {3, 912}}));

    // BarHeight is given no ladder and measures on the shared one, so that one has to be built
    // from the same rows too.
    DuanWeiLadder::Singleton().Build(0);
    EXPECT_EQ(DuanWeiWindow::BarHeight(0, 0), 288);
    // Two of the four stars put the bar halfway between tiers 0 and 1: 288 + 84 = 372.
    EXPECT_EQ(DuanWeiWindow::BarHeight(0, 2), 288 + (456 - 288) / 2);
    EXPECT_EQ(DuanWeiWindow::BarHeight(3, 2), 912);  // the last tier climbs no further
}

TEST_F(LobbyRulesTest, TheOpeningScrollAimsAtTheLastUnclaimedReachedTier) {
    LoadRanks({{1, 1, 4}, {2, 1, 4}, {3, 1, 4}, {4, 2, 4}, {5, 2, 4}, {6, 2, 4}, {7, 3, 4}});
    for (int id = 1; id <= 7; ++id) Archive::SetDuanWeiLevelGetRewardState(id, id != 3 && id != 5);
    // Targets are indexes from 0, while the archive uses ids from 1. Ids 3 and 5 are unclaimed;
    // from index 6 the last of them is id 5, index 4.
    EXPECT_EQ(DuanWeiWindow::OpeningTarget(6), 4);
    EXPECT_EQ(DuanWeiWindow::OpeningTarget(2), 2);
    Archive::SetDuanWeiLevelGetRewardState(3, true);
    // Ids 1 and 2 are claimed, so nothing waits up to index 1 and the target is the current tier
    // itself.
    EXPECT_EQ(DuanWeiWindow::OpeningTarget(1), 1);
}

TEST_F(LobbyRulesTest, TheBlueprintCardsAndTheLeftCar) {
    struct Case {
        int have, need;
        const char* state;
    };
    // Exactly half the fragments is still "wait", and one more gives "will". Holding more than
    // needed counts the same as holding just enough.
    for (const Case c :
         {Case{5, 10, "wait"}, Case{6, 10, "will"}, Case{10, 10, "canMerge"}, Case{12, 10, "canMerge"}})
        EXPECT_STREQ(LanTuShopWindow::CardState(c.have, c.need), c.state) << c.have;

    // Among locked cars the one missing the fewest fragments wins, the earlier on a tie; a car
    // missing none is never chosen that way.
    std::vector<const CarItem*> locked;
    for (std::int32_t id : Tables().AnythingSet.GetItem(AnythingId::GarageCars)->intArray())
        if (const CarItem* car = Tables().CarSet.GetItem(id);
            !Archive::HaveCar(id) && car->unlockSuiPianCount() > 3)
            locked.push_back(car);
    ASSERT_GE(locked.size(), 3u);
    // Adds the difference between the wanted and the held count, which may be negative. With 10
    // needed, 3 to be missing and 2 held, it adds 5 to reach 7.
    auto setMissing = [](const CarItem* car, int missing) {
        Archive::AddItemCount(car->suiPianId(),
                              car->unlockSuiPianCount() - missing - Archive::GetItemCount(car->suiPianId()));
    };
    // Cars needing no fragments at all can never be the left card by this rule.
    for (std::int32_t id : Tables().AnythingSet.GetItem(AnythingId::GarageCars)->intArray())
        if (const CarItem* car = Tables().CarSet.GetItem(id); car->unlockSuiPianCount() > 3)
            setMissing(car, car->unlockSuiPianCount());
    // This car would win if missing none counted. The next two tie at 3, below every car emptied
    // above, because those need more than 3 fragments.
    setMissing(locked[2], 0);
    setMissing(locked[0], 3);
    setMissing(locked[1], 3);
    EXPECT_EQ(LanTuShopWindow::ChooseLeftCar(locked[1]->id()), locked[0]->id());
}

TEST_F(LobbyRulesTest, TheFirstChestComesFromItsOwnPoolThenCoolsDown) {
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(MainBattlePage::LevelBarWidth(7), 144);
    const std::vector<std::int32_t> drawn = MainBattlePage::DrawChestIds({1, 2, 3, 4, 5}, 4);
    // A set drops duplicates, so a size of 4 means that four different ids were drawn.
    EXPECT_EQ(std::set<std::int32_t>(drawn.begin(), drawn.end()).size(), 4u);
    // A pool smaller than the requested count yields just its own two ids, with no repeats to fill
    // up.
    EXPECT_EQ(MainBattlePage::DrawChestIds({1, 2}, 4).size(), 2u);

    engine::ui::Button* chest = lobby->uis->BattlePage.baoxiangBtn.Get();
    EXPECT_EQ(chest->GetController("state")->GetSelectedPage(), "free");
    // The flag is still up on a new install. The press itself lowers it, before any frame runs,
    // while the chest window is looked for only 70 frames later.
    ASSERT_TRUE(Archive::FirstUseBaoXiang());
    chest->clicked.Call();
    EXPECT_FALSE(Archive::FirstUseBaoXiang());
    Frames(70);
    EXPECT_TRUE(Ui().IsOpen("OpenBaoXiangWindow"));
    EXPECT_EQ(chest->GetController("state")->GetSelectedPage(), "coolDown");
    // A press while it cools down only tells so.
    chest->clicked.Call();
    EXPECT_TRUE(Ui().IsOpen("TipsWindow"));
}

}  // namespace
