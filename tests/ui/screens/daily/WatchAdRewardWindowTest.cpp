/*
 * Checks the window with three reward slots that unlock by the number of videos watched today. The
 * login day picks three table rows in a row, and the day's video count decides which of them can
 * be claimed. Both are written to the archive before opening, because an open window keeps the
 * slot states it started with. Claims are saved by slot and not by table row, so the same three
 * flags serve again on the next day.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/daily/DailyFixture.h"
#include "ui/framework/bindings/MainWatchAdRewardItemCollect.h"
#include "ui/framework/bindings/MainWatchAdRewardWindowCollect.h"
#include "ui/screens/daily/WatchAdRewardWindow.h"

namespace {

class WatchAdRewardWindowTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }
    // Writes the two saved values directly, without a real change of day, so claim flags set
    // earlier stay as they are.
    static void SetDay(int loginDay, int videosToday) {
        Archive::Set("loginDay", loginDay);
        Archive::Set("day_total_ad_count", videosToday);
    }
    static const watchAdRewardItem* Row(int index) {
        return ConfigsManager::Instance().watchAdRewardSet.getList().at(static_cast<std::size_t>(index));
    }
    // The page is "future" below the video target, "canGet" once it is reached and "have" after
    // the claim.
    static std::string Page(const WatchAdRewardWindow::Slot& slot) {
        return slot.uis->getCtr->GetSelectedPage();
    }
    // Counts the reward cells whose getImage is visible: none before a claim, and as many as the
    // slot shows rewards after it.
    static int MarkedCells(const WatchAdRewardWindow::Slot& slot) {
        int marked = 0;
        engine::ui::ListView* list = slot.uis->itemList.Get();
        for (int i = 0; i < list->NumChildren(); ++i)
            marked += list->GetChildAt(i)->As<engine::ui::Panel>()->GetChild("getImage")->IsVisible() ? 1 : 0;
        return marked;
    }
    // Closes the window and lets a second pass; the caller does the opening. Window pointers and
    // slot references from before must not be used afterwards.
    void Reopen() {
        Ui().Close("WatchAdRewardWindow");
        Seconds(1.0f);
    }
};

TEST_F(WatchAdRewardWindowTest, TheSlotsMoveThreeRowsALoginDay) {
    ASSERT_EQ(ConfigsManager::Instance().watchAdRewardSet.Count(), 9u);
    struct Case {
        int loginDay, firstRow;
    };
    // The first row is three times the login day, wrapped at nine rows: day 2 gives 6, day 3 gives
    // 9 and so returns to 0, and day 4 gives 3.
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{2, 6}, Case{3, 0}, Case{4, 3}}) {
        SCOPED_TRACE(c.loginDay);
        SetDay(c.loginDay, 2);
        WatchAdRewardWindow* window = Open<WatchAdRewardWindow>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->uis->itemList->NumChildren(), 3);
        for (int s = 0; s < 3; ++s) {
            const WatchAdRewardWindow::Slot& slot = window->slots[static_cast<std::size_t>(s)];
            EXPECT_EQ(slot.cfg, Row(c.firstRow + s));
            EXPECT_EQ(slot.uis->descTxt->GetText(),
                      TableExtension::GetLanguageTextFormat(1803, 2, Row(c.firstRow + s)->adCount()));
            EXPECT_EQ(slot.uis->itemList->NumChildren(),
                      static_cast<int>(Row(c.firstRow + s)->rewardIds().size()));
        }
        Reopen();
    }
}

TEST_F(WatchAdRewardWindowTest, ARowIsClaimableFromItsVideoCountOnceADay) {
    // Day 0 shows rows needing 1, 3 and 5 videos.
    SetDay(0, 3);
    WatchAdRewardWindow* window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    auto& slots = window->slots;
    // Three videos are more than the first target of 1, exactly the second target of 3 and two
    // short of the third target of 5.
    EXPECT_EQ(Page(slots[0]), "canGet");
    EXPECT_EQ(Page(slots[1]), "canGet");
    EXPECT_EQ(Page(slots[2]), "future");

    // Not enough videos: the click does nothing.
    const int blueprints = Archive::GetItemCount(102);
    Click(slots[2].uis->getBtn.Get());
    EXPECT_EQ(Archive::GetItemCount(102), blueprints);
    EXPECT_FALSE(Archive::IsWatchAdRewardGet(2));

    const int diamonds = Archive::GetDiamond();
    const engine::Vector2 from = UIManagerExtension::FlyStartOf(slots[1].uis->getBtn.Get()).first;
    Click(slots[1].uis->getBtn.Get());
    EXPECT_EQ(Archive::GetDiamond(), diamonds + 20);
    EXPECT_EQ(LastFlightStart(), from);
    EXPECT_TRUE(Archive::IsWatchAdRewardGet(1));
    // A claim changes the slot in the open window at once, whereas a higher video count waits for
    // the next opening.
    EXPECT_EQ(Page(slots[1]), "have");
    EXPECT_EQ(MarkedCells(slots[1]), 1);
    EXPECT_EQ(LastResourceReason(), "观影回馈资源获取");
    EXPECT_EQ(LastResourceAmount(), 20);
    Click(slots[1].uis->getBtn.Get());
    EXPECT_EQ(Archive::GetDiamond(), diamonds + 20);
    Reopen();

    // A claimed slot stays claimed for the day, with every reward marked.
    window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Page(window->slots[1]), "have");
    EXPECT_EQ(MarkedCells(window->slots[1]), 1);
    EXPECT_EQ(MarkedCells(window->slots[0]), 0);
    Click(window->slots[1].uis->getBtn.Get());
    EXPECT_EQ(Archive::GetDiamond(), diamonds + 20);
}

TEST_F(WatchAdRewardWindowTest, VideosWatchedWhileOpenShowOnTheNextOpening) {
    SetDay(0, 0);
    WatchAdRewardWindow* window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Page(window->slots[0]), "future");
    Archive::Set("day_total_ad_count", 1);
    const int coins = Archive::GetCoin();
    // The saved count now meets the target of 1, but the slot still holds the state it got at
    // opening, so the click pays nothing.
    Click(window->slots[0].uis->getBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins);
    Reopen();
    window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Page(window->slots[0]), "canGet");
}

TEST_F(WatchAdRewardWindowTest, TheNextDayFreesTheSlotForItsNewRow) {
    SetDay(0, 5);
    WatchAdRewardWindow* window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    Click(window->slots[0].uis->getBtn.Get());
    ASSERT_TRUE(Archive::IsWatchAdRewardGet(0));
    Reopen();

    clock->Advance(std::chrono::hours(24));
    // The day change does two things checked below: the login day goes from 0 to 1, which moves
    // slot 0 from row 0 to row 3, and yesterday's claim flag for slot 0 no longer counts.
    ASSERT_TRUE(Archive::CheckCrossDay());
    // Written after the day change, so that the change cannot replace the count the new row is
    // measured against.
    Archive::Set("day_total_ad_count", 5);
    window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->slots[0].cfg, Row(3));
    EXPECT_EQ(Page(window->slots[0]), "canGet");
}

TEST_F(WatchAdRewardWindowTest, RewardsWithoutAnItemAreNeitherShownNorPaid) {
    // One row: every slot shows it, and each slot is claimed on its own.
    BlobWriter blob;
    // The row holds id 1, a target of 0 videos and two rewards, of which 999999 has no row of its
    // own. The zero target makes the slots claimable without a single video.
    blob.BeginSection(watchAdRewardSet::kTableId, 1);
    blob.WriteInt(1);
    blob.WriteInt(0);
    blob.WriteListInt({103, 999999});
    blob.EndSection();
    LoadTables(blob);
    // Day 4 would start at row 12, far beyond this table; wrapped at one row, 12, 13 and 14 all
    // come back to row 0.
    SetDay(4, 0);
    WatchAdRewardWindow* window = Open<WatchAdRewardWindow>();
    ASSERT_NE(window, nullptr);
    const int coins = Archive::GetCoin();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const WatchAdRewardWindow::Slot& slot = window->slots[static_cast<std::size_t>(s)];
        EXPECT_EQ(slot.uis->itemList->NumChildren(), 1);
        Click(slot.uis->getBtn.Get());
        // Each slot adds 500 coins, giving 500, 1000 and 1500 above the start. If claims were kept
        // by row, the second and third slot would pay nothing.
        EXPECT_EQ(Archive::GetCoin(), coins + 500 * (s + 1));
    }
}

TEST_F(WatchAdRewardWindowTest, TheWindowTellsTheAdManagerWhereThePlayerIs) {
    Channel().intersReady = true;
    ASSERT_NE(Open<WatchAdRewardWindow>(), nullptr);
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::watchAdreward);
    // Counted after opening, so the difference below is the request made by closing. That request
    // goes out before the scene returns to main, the reverse of the order in the sign-in window.
    const int inters = Channel().Count("key_interad_req");
    Ui().Close("WatchAdRewardWindow");
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::main);
    // The closing interstitial is still asked from the milestones scene.
    ASSERT_EQ(Channel().Count("key_interad_req"), inters + 1);
    EXPECT_EQ(Channel().Last("key_interad_req")->items.ToJsonValue().value("reason", std::string()),
              "watchAdreward");
}

}  // namespace
