/*
 * Checks the seven-day sign-in window: which table rows a week shows, what a claim pays and saves,
 * and when an interstitial is requested. The saved count of signed days drives the display, so
 * tests set it before opening and compare the cells with values worked out from the same tables. A
 * claim raises that count and blocks further claims until the clock reaches another day and
 * CheckCrossDay has run. Balances are compared before and after a click, since the archive is
 * shared with the rest of the game.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/daily/DailyFixture.h"
#include "ui/framework/bindings/MainSignWindowCollect.h"
#include "ui/screens/daily/SignWindow.h"

namespace {

using testing_support::ScriptedSdk;

// What a day cell shows.
struct DayCell {
    // The strings stay empty and rewardCells stays 0 where a cell has no such child, so ordinary
    // days and the last day of the week can be compared field by field.
    std::string icon;
    std::string count;
    std::string state;
    int rewardCells = 0;
};

class SignWindowTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        // Clears away what booting left open, so the checks on open windows speak of the one the
        // test itself opened.
        CloseBootWindows();
    }

    // Ordinary days have a picture and a count, the last day has a list of rewards. Each child is
    // looked up and passed over when absent, so one reader serves both layouts.
    static DayCell CellOf(const SignWindow& window, int day) {
        auto* cell = window.uis->itemList->GetChildAt(day)->As<engine::ui::Panel>();
        DayCell shown;
        shown.state = cell->GetController("get")->GetSelectedPage();
        if (auto* icon = cell->GetChild<engine::ui::Loader>("iconLoader")) shown.icon = icon->GetUrl();
        if (auto* count = cell->GetChild("countTxt")) shown.count = count->GetText();
        if (auto* list = cell->GetChild<engine::ui::ListView>("itemList"))
            shown.rewardCells = list->NumChildren();
        return shown;
    }
    // What the cell of `day` shows for sign-in row `row` (rewards of fixed counts).
    static DayCell Expected(int day, int row, const std::string& state) {
        const ConfigsManager& tables = ConfigsManager::Instance();
        const signinItem& cfg = *tables.signinSet.getList().at(static_cast<std::size_t>(row));
        DayCell cell;
        cell.state = state;
        // The last day can hold several rewards, so their number is compared instead of a picture
        // and a count. A reward whose row or item is not in the tables gets no cell and is not
        // counted.
        if (day == SignWindow::kWeekDays - 1) {
            for (std::int32_t id : cfg.rewardIds())
                if (const RewardItemItem* reward = tables.RewardItemSet.GetItem(id))
                    cell.rewardCells += tables.itemSet.GetItem(reward->itemId()) ? 1 : 0;
            return cell;
        }
        // An ordinary day shows its first reward. This needs a reward row and an item that both
        // exist, so it cannot describe a day with an unknown id such as 999999.
        const RewardItemItem& reward = *tables.RewardItemSet.GetItem(cfg.rewardIds().front());
        cell.icon = UIManager::GetItemUrl("Main", tables.itemSet.GetItem(reward.itemId())->icon());
        cell.count = std::to_string(reward.count().front());
        return cell;
    }
    // With today at 3, days 0 to 2 are "have", day 3 is "canGet" and days 4 to 6 are "future".
    // This holds while today is unclaimed; after a claim today's cell reads "have" as well.
    static std::string StateOf(int day, int today) {
        return day < today ? "have" : day == today ? "canGet" : "future";
    }
    // The firstRow argument is the table row behind day 0, so with 6 the last cell is compared
    // with row 12.
    void ExpectWeek(const SignWindow& window, int firstRow, int today) {
        for (int day = 0; day < SignWindow::kWeekDays; ++day) {
            SCOPED_TRACE(day);
            const DayCell shown = CellOf(window, day);
            const DayCell expected = Expected(day, firstRow + day, StateOf(day, today));
            EXPECT_EQ(shown.state, expected.state);
            EXPECT_EQ(shown.icon, expected.icon);
            EXPECT_EQ(shown.count, expected.count);
            EXPECT_EQ(shown.rewardCells, expected.rewardCells);
        }
    }
    // Sets the day count but not whether today was already claimed. After a claim, tests call Open
    // directly so that the saved count is kept.
    SignWindow* OpenAfter(int signedDays) {
        Archive::Set("SignDayCount", signedDays);
        return Open<SignWindow>();
    }
    // A sign-in table of `rows` rows, each with one reward of a fixed count, no two neighbours alike.
    static void LoadSignRows(int rows, const std::vector<std::int32_t>& firstRowRewards = {}) {
        // The 18 ids are used in turn, so row 18 starts again at 101. Because neighbouring rows
        // differ, a week shifted by one row fails the comparison of pictures and counts. A list
        // given by the caller replaces the reward of row 0 alone.
        static const std::int32_t fixed[] = {101, 102, 103, 104, 105, 106, 111, 112, 113,
                                             114, 115, 116, 121, 122, 123, 131, 132, 133};
        BlobWriter blob;
        blob.BeginSection(signinSet::kTableId, rows);
        for (int r = 0; r < rows; ++r) {
            blob.WriteInt(r + 1);
            blob.WriteListInt(r == 0 && !firstRowRewards.empty() ? firstRowRewards
                                                                 : std::vector<std::int32_t>{fixed[r % 18]});
        }
        blob.EndSection();
        LoadTables(blob);
    }
};

TEST_F(SignWindowTest, FourteenRowsShowTheFirstWeekThenTheRowsFromSixOn) {
    ASSERT_EQ(ConfigsManager::Instance().signinSet.Count(), 14u);
    struct Case {
        int signedDays, firstRow, today;
    };
    // Today's cell is the signed days modulo 7: 8 gives 1, 20 gives 6 and 21 starts again at 0.
    // From 7 days on the first row stays at 6, so players who run past the table see the same rows
    // again.
    for (const Case c : {Case{0, 0, 0}, Case{3, 0, 3}, Case{6, 0, 6}, Case{7, 6, 0}, Case{8, 6, 1},
                         Case{13, 6, 6}, Case{20, 6, 6}, Case{21, 6, 0}}) {
        SCOPED_TRACE(c.signedDays);
        SignWindow* window = OpenAfter(c.signedDays);
        ASSERT_NE(window, nullptr);
        ExpectWeek(*window, c.firstRow, c.today);
        EXPECT_EQ(window->uis->todayGetStateCtr->GetSelectedPage(), "canGet");
        // curCfg is the row a claim would pay: after 8 signed days it is row 6 + 1 = 7.
        EXPECT_EQ(window->curCfg, ConfigsManager::Instance().signinSet.getList()[c.firstRow + c.today]);
        Ui().Close("SignWindow");
        Seconds(1.0f);
    }
}

TEST_F(SignWindowTest, TwentyEightRowsAndFifteenDaysShowTheThirdWeekAtItsSecondDay) {
    LoadSignRows(28);
    SignWindow* window = OpenAfter(15);
    ASSERT_NE(window, nullptr);
    // 15 is two full weeks and one day, so the week starts at row 2 * 7 = 14 and its second cell
    // is today's. With 28 rows this week is not yet the last, and its start is a plain multiple of
    // seven.
    ExpectWeek(*window, 14, 1);
}

TEST_F(SignWindowTest, AClaimPaysTodayOnceAndTheNextDayOffersTheNextCell) {
    SignWindow* window = OpenAfter(0);
    ASSERT_NE(window, nullptr);
    const int coins = Archive::GetCoin();
    const engine::Vector2 from = UIManagerExtension::FlyStartOf(window->uis->getBtn.Get()).first;
    Click(window->uis->getBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins + 500);
    EXPECT_EQ(LastFlightStart(), from);
    EXPECT_EQ(LastResourceReason(), "每日签到资源获取");
    EXPECT_EQ(LastResourceAmount(), 500);
    EXPECT_EQ(Archive::GetSignDayCount(), 1);
    EXPECT_FALSE(Archive::CanSign());
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
    Seconds(1.0f);

    // The same day: today is taken, and neither button pays again.
    window = Open<SignWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CellOf(*window, 0).state, "have");
    EXPECT_EQ(CellOf(*window, 1).state, "future");
    EXPECT_EQ(window->uis->todayGetStateCtr->GetSelectedPage(), "get");
    Click(window->uis->getBtn.Get());
    Click(window->uis->doubleBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins + 500);
    // The double button gives up before a video is requested, so nobody watches one for a reward
    // that is already taken.
    EXPECT_TRUE(Channel().videoPlacements.empty());
    EXPECT_TRUE(Ui().IsOpen("SignWindow"));
    Ui().Close("SignWindow");
    Seconds(1.0f);

    // CheckCrossDay has to run after the clock moves; its true result confirms that it saw the day
    // change. The count is still 1 from the claim, so the week starts at row 0 with cell 1 as
    // today.
    clock->Advance(std::chrono::hours(24));
    ASSERT_TRUE(Archive::CheckCrossDay());
    window = Open<SignWindow>();
    ASSERT_NE(window, nullptr);
    ExpectWeek(*window, 0, 1);
}

TEST_F(SignWindowTest, TheDoubleClaimRollsAndPaysEachRewardTwiceAfterAFinishedVideo) {
    // Coins drawn from 100 up to 300.
    LoadSignRows(14, {141});
    SignWindow* window = OpenAfter(0);
    ASSERT_NE(window, nullptr);
    const int coins = Archive::GetCoin();

    Channel().videoOutcome = ScriptedSdk::VideoOutcome::Fail;
    Click(window->uis->doubleBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins);
    // A failed video leaves today unclaimed and the window open, so the same button can be tried
    // again, as happens next.
    EXPECT_TRUE(Archive::CanSign());
    EXPECT_TRUE(Ui().IsOpen("SignWindow"));

    Channel().videoOutcome = ScriptedSdk::VideoOutcome::Reward;
    const engine::Vector2 from = UIManagerExtension::FlyStartOf(window->uis->doubleBtn.Get()).first;
    Click(window->uis->doubleBtn.Get());
    EXPECT_EQ(Channel().videoPlacements, (std::vector<std::string>{"SignIn", "SignIn"}));
    const UIManagerExtension::RewardList paid = LastShownRewards();
    // One reward id gives two entries in the list, and the payment is their sum: draws of 120 and
    // 260 would pay 380. The upper check uses 301 because a draw of 300 is allowed.
    ASSERT_EQ(paid.size(), 2u);
    for (const RewardItem& reward : paid) {
        EXPECT_EQ(reward.itemId, 2);
        EXPECT_GE(reward.count, 100);
        EXPECT_LT(reward.count, 301);
    }
    EXPECT_EQ(Archive::GetCoin(), coins + paid[0].count + paid[1].count);
    EXPECT_EQ(LastFlightStart(), from);
    EXPECT_EQ(Archive::GetSignDayCount(), 1);
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
}

TEST_F(SignWindowTest, ADayWhoseRewardNamesNoItemCanStillBeClaimed) {
    // A reward id without a row leaves the first cell without a picture; the day still counts.
    LoadSignRows(14, {999999});
    SignWindow* window = OpenAfter(0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(CellOf(*window, 0).icon.empty());
    // The sign-in row itself exists and only its reward is unknown, so there is still a current
    // row to claim and the click counts the day.
    ASSERT_NE(window->curCfg, nullptr);
    Click(window->uis->getBtn.Get());
    EXPECT_EQ(Archive::GetSignDayCount(), 1);
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
}

TEST_F(SignWindowTest, TooFewRowsLeaveTheMissingDaysEmpty) {
    LoadSignRows(7);
    SignWindow* window = OpenAfter(0);
    ASSERT_NE(window, nullptr);
    // Seven rows start the week one row before the table: the first day has no row and none is today's.
    EXPECT_TRUE(log.Contains("签到配置不足"));
    EXPECT_EQ(window->curCfg, nullptr);
    // Without a current row the click has nothing to claim, so the count must stay where it was,
    // unlike a row whose reward is merely unknown.
    const int days = Archive::GetSignDayCount();
    Click(window->uis->getBtn.Get());
    EXPECT_EQ(Archive::GetSignDayCount(), days);
}

TEST_F(SignWindowTest, TheBackKeyAndTheCloseButtonCloseWithoutAClaim) {
    // Both ways out run in one test because neither may use up the day: had the first pass
    // claimed, CanSign would fail.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back);
        SignWindow* window = OpenAfter(0);
        ASSERT_NE(window, nullptr);
        if (back)
            BackKey();
        else
            Click(window->uis->closeBtn.Get());
        EXPECT_FALSE(Ui().IsOpen("SignWindow"));
        EXPECT_TRUE(Archive::CanSign());
        Seconds(1.0f);
    }
}

TEST_F(SignWindowTest, TheRunsFirstShowingOffersNoInterstitial) {
    Channel().intersReady = true;
    AdSdkManager& ads = *AdSdkManager::Instance();
    // Set by hand so that the next showing counts as the run's first. The window clears it while
    // opening and skips the request it would otherwise make.
    ads.firstLoad = true;
    // Gives the reason of the latest request, or an empty string when none was tracked or it
    // carries no reason.
    const auto interReason = [this] {
        const auto* event = Channel().Last("key_interad_req");
        return event ? event->items.ToJsonValue().value("reason", std::string()) : std::string();
    };
    const int inters = Channel().Count("key_interad_req");
    ASSERT_NE(OpenAfter(0), nullptr);
    EXPECT_FALSE(ads.firstLoad);
    EXPECT_EQ(ads.CurrentScene(), AdSdkManager::SceneName::sign);
    EXPECT_EQ(Channel().Count("key_interad_req"), inters);
    Ui().Close("SignWindow");
    EXPECT_EQ(ads.CurrentScene(), AdSdkManager::SceneName::main);
    // The first showing holds back the opening request but not the closing one. Closing returns to
    // the main scene before asking, so the reason is "main" and not "sign".
    EXPECT_EQ(Channel().Count("key_interad_req"), inters + 1);
    EXPECT_EQ(interReason(), "main");
    Seconds(1.0f);

    ASSERT_NE(Open<SignWindow>(), nullptr);
    // firstLoad is now false, so opening asks as well: one request from the earlier close and one
    // from this opening make two.
    EXPECT_EQ(Channel().Count("key_interad_req"), inters + 2);
    EXPECT_EQ(interReason(), "sign");
}

}  // namespace
