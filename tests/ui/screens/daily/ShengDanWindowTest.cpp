/*
 * Checks the event window whose task rows are claimed when a target is met or bought with coins or
 * diamonds, and the scene it draws behind them. Tests put progress, balances and done flags into
 * the archive, sometimes swap in a small task table, and then open the window so that its rows are
 * built from those values. A table position ties everything together: it finds the row, its config
 * and its done flag. Tests that open the window twice close it and let a second pass in between.
 */
#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/daily/DailyFixture.h"
#include "ui/framework/bindings/MainShengDanItemCollect.h"
#include "ui/framework/bindings/MainShengDanWindowCollect.h"
#include "ui/screens/daily/ShengDanWindow.h"

namespace {

// One task row as the design table holds it.
struct Task {
    TaskType type;
    std::int32_t count;
    std::int32_t rewardId;
};

class ShengDanWindowTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }
    // Writes each row as id, type, count, reward id and language text id. The blob carries no
    // field names here, so this order has to match the order in which the table is read. Ids start
    // at 1, while done flags and the positions used in the tests start at 0. Call it before
    // opening the window.
    static void LoadTasks(const std::vector<Task>& tasks) {
        BlobWriter blob;
        blob.BeginSection(shengdanSet::kTableId, static_cast<std::int32_t>(tasks.size()));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            blob.WriteInt(static_cast<std::int32_t>(i + 1));
            blob.WriteInt(static_cast<std::int32_t>(tasks[i].type));
            blob.WriteInt(tasks[i].count);
            blob.WriteInt(tasks[i].rewardId);
            blob.WriteInt(18001);
        }
        blob.EndSection();
        LoadTables(blob);
    }
    // The page is "get" for a task with a target, "buy" for one with a price and "cmp" once it is
    // done. Whether a "get" row has reached its target is told separately by enoughCtr.
    static std::string Page(const ShengDanWindow::TaskRow& row) {
        return row.uis->getOrBuyCtr->GetSelectedPage();
    }
    // The table positions of the rows in list order.
    static std::vector<int> ListedPositions(const ShengDanWindow& window) {
        // Each row knows its table index and the list knows where the row's root sits, so this
        // turns the mapping round: a row with index 3 shown second ends up as positions[1] = 3. A
        // child index outside the row count makes at() throw instead of writing out of bounds.
        std::vector<int> positions(window.rows.size());
        for (const auto& row : window.rows)
            positions.at(static_cast<std::size_t>(
                window.uis->itemList->GetChildIndex(row->uis->root.Get()))) = row->index;
        return positions;
    }
    // The rows vector keeps table order however the list is sorted, so position is a table
    // position and not a place on screen.
    static const ShengDanWindow::TaskRow& Row(const ShengDanWindow& window, int position) {
        return *window.rows.at(static_cast<std::size_t>(position));
    }
};

TEST_F(ShengDanWindowTest, ReadyTasksComeFirstThenOpenOnesThenDoneOnesInReverse) {
    Archive::SetTotalPassLevelCount(5);
    // With five levels passed, position 0 is exactly at its target and position 2 is one level
    // short. Position 3 has a target of zero, so it is ready at once. Positions 1 and 4 would be
    // ready too, but they are flagged done below, before the window opens, and so move to the end
    // as 4, 1.
    LoadTasks({{TaskType::PassLevelCount, 5, 103},
               {TaskType::PassLevelCount, 1, 103},
               {TaskType::PassLevelCount, 6, 103},
               {TaskType::DailyLogin, 0, 103},
               {TaskType::AdCount, 0, 103}});
    Archive::SetShengDanItemCmp(1);
    Archive::SetShengDanItemCmp(4);
    ShengDanWindow* window = Open<ShengDanWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ListedPositions(*window), (std::vector<int>{0, 3, 2, 4, 1}));
    EXPECT_EQ(Page(Row(*window, 1)), "cmp");
    EXPECT_EQ(Page(Row(*window, 0)), "get");
    EXPECT_EQ(Row(*window, 2).uis->enoughCtr->GetSelectedPage(), "no");
    EXPECT_TRUE(Row(*window, 2).uis->getBtn->IsGreyed());
    EXPECT_EQ(Row(*window, 2).uis->descTxt->GetText(), TableExtension::GetLanguageTextFormat(18001, 5, 6));
    EXPECT_EQ(Row(*window, 0).uis->getBtn->GetTitle(), TableExtension::GetLanguageText(2507));
}

TEST_F(ShengDanWindowTest, ALevelsTaskPaysOnceAtItsTarget) {
    // Position 4 of the default table: pass 10 levels for 50 diamonds.
    const shengdanItem& cfg = *ConfigsManager::Instance().shengdanSet.getList().at(4);
    ASSERT_EQ(cfg.taskType(), TaskType::PassLevelCount);
    ASSERT_EQ(cfg.count(), 10);
    // 9 is one short of the target and 10 just meets it. The order matters: the first pass claims
    // nothing, so the second still finds the done flag clear.
    for (const int passed : {9, 10}) {
        SCOPED_TRACE(passed);
        Archive::SetTotalPassLevelCount(passed);
        ShengDanWindow* window = Open<ShengDanWindow>();
        ASSERT_NE(window, nullptr);
        const ShengDanWindow::TaskRow& row = Row(*window, 4);
        EXPECT_EQ(row.uis->getBtn->IsGreyed(), passed < 10);
        EXPECT_EQ(row.uis->enoughCtr->GetSelectedPage(), passed < 10 ? "no" : "yes");
        const int diamonds = Archive::GetDiamond();
        const engine::Vector2 from = UIManagerExtension::FlyStartOf(row.uis->getBtn.Get()).first;
        Click(row.uis->getBtn.Get());
        // The second click shows that a claim pays once: at 10 levels the diamonds rise by 50, not
        // 100.
        Click(row.uis->getBtn.Get());
        EXPECT_EQ(Archive::GetDiamond(), diamonds + (passed < 10 ? 0 : 50));
        EXPECT_EQ(Archive::IsShengDanItemCmp(4), passed >= 10);
        EXPECT_EQ(Page(row), passed < 10 ? "get" : "cmp");
        // Below the target nothing is paid, so that pass has no flight of its own to compare.
        if (passed >= 10) {
            EXPECT_EQ(LastFlightStart(), from);
        }
        Ui().Close("ShengDanWindow");
        Seconds(1.0f);
    }
}

TEST_F(ShengDanWindowTest, ExactlyThePriceBuysTheTaskAndOneLessShowsTheTip) {
    // The item is the currency's id (2 for coins, 1 for diamonds), tip is the language id shown
    // when the currency runs short, and tracked is the resources_type sent with the spending
    // event.
    struct Case {
        int position;
        std::int32_t item;
        int tip;
        const char* icon;
        const char* tracked;
    };
    // Positions 3 (500 coins) and 5 (100 diamonds) of the default table.
    for (const Case c :
         {Case{3, 2, 1201, "home_Token_Gold", "coin"}, Case{5, 1, 1203, "home_Token_Diamonds", "diamond"}}) {
        SCOPED_TRACE(c.position);
        const shengdanItem& cfg =
            *ConfigsManager::Instance().shengdanSet.getList().at(static_cast<std::size_t>(c.position));
        const RewardItemItem& reward = *ConfigsManager::Instance().RewardItemSet.GetItem(cfg.rewardId());
        const std::int32_t price = cfg.count();

        Archive::SetItemCount(c.item, price - 1);
        ShengDanWindow* window = Open<ShengDanWindow>();
        ASSERT_NE(window, nullptr);
        const ShengDanWindow::TaskRow* row = &Row(*window, c.position);
        EXPECT_EQ(Page(*row), "buy");
        EXPECT_EQ(row->uis->buyBtn->GetTitle(), std::to_string(price));
        EXPECT_EQ(row->uis->buyBtn->GetChild<engine::ui::Loader>("iconLoader")->GetUrl(),
                  UIManager::GetItemUrl("Main", c.icon));
        // The greyed button still runs its click listener, which answers with the tip and leaves
        // the balance and the done flag as they were.
        EXPECT_TRUE(row->uis->buyBtn->IsGreyed());
        Click(row->uis->buyBtn.Get());
        EXPECT_EQ(LastTip(), TableExtension::GetLanguageText(c.tip));
        EXPECT_EQ(Archive::GetItemCount(c.item), price - 1);
        EXPECT_FALSE(Archive::IsShengDanItemCmp(c.position));

        // The price is read again at the click.
        Archive::SetItemCount(c.item, price);
        // The reward has to be a different item from the currency that pays. Otherwise the two
        // checks below would contradict each other, as one expects a balance of 0 and the other
        // the owned amount plus the reward.
        const int owned = Archive::GetItemCount(reward.itemId());
        Click(row->uis->buyBtn.Get());
        // The first click spends the whole balance and marks the row done; the second must not
        // grant the reward again.
        Click(row->uis->buyBtn.Get());
        EXPECT_EQ(Archive::GetItemCount(c.item), 0);
        EXPECT_EQ(Archive::GetItemCount(reward.itemId()), owned + reward.count().front());
        EXPECT_TRUE(Archive::IsShengDanItemCmp(c.position));
        EXPECT_EQ(Page(*row), "cmp");
        EXPECT_EQ(LastResourceReason(), "新人活动资源消耗");
        EXPECT_EQ(LastResourceAmount(), price);
        EXPECT_EQ(
            Channel().Last("resources_change")->items.ToJsonValue().value("resources_type", std::string()),
            c.tracked);
        Ui().Close("ShengDanWindow");
        Seconds(1.0f);
    }
}

TEST_F(ShengDanWindowTest, TheDoneFlagBelongsToTheTablePositionNotTheTask) {
    // Rewards 103 and 112 tell the two tasks apart once they trade places. The flag at position 0
    // first marks the login task as done; after the swap it marks the level task, and the login
    // task can be claimed again. Reordering the table therefore moves existing done marks to other
    // tasks.
    LoadTasks({{TaskType::DailyLogin, 0, 103}, {TaskType::PassLevelCount, 0, 112}});
    Archive::SetShengDanItemCmp(0);
    ShengDanWindow* window = Open<ShengDanWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Page(Row(*window, 0)), "cmp");
    EXPECT_EQ(Page(Row(*window, 1)), "get");
    // The table is replaced while the window is closed, and the window pointer is fetched anew, so
    // no row built from the old table is read afterwards.
    Ui().Close("ShengDanWindow");
    Seconds(1.0f);

    LoadTasks({{TaskType::PassLevelCount, 0, 112}, {TaskType::DailyLogin, 0, 103}});
    window = Open<ShengDanWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Row(*window, 0).cfg->rewardId(), 112);
    EXPECT_EQ(Page(Row(*window, 0)), "cmp");
    EXPECT_EQ(Page(Row(*window, 1)), "get");
}

TEST_F(ShengDanWindowTest, TheStageIsDrawnIntoTheLoaderAndGoesWithTheWindow) {
    ShengDanWindow* window = Open<ShengDanWindow>();
    ASSERT_NE(window, nullptr);
    engine::SceneObject* stage = window->sceneRoot.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetTransform()->GetPosition(), engine::Vector3(-1000, -500, -500));
    const auto& picture = window->uis->sceneLoader->GetTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 640);  // the stage camera's target, made to the loader's shape
    EXPECT_EQ(window->rows.size(), ConfigsManager::Instance().shengdanSet.Count());
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::newUserEvent);
    // The handle turns false once the object is destroyed, so it can be tested after closing, when
    // the raw stage pointer must no longer be used.
    const engine::Handle<engine::SceneObject> gone(stage);
    BackKey();
    Frames(1);
    EXPECT_FALSE(Ui().IsOpen("ShengDanWindow"));
    EXPECT_FALSE(gone);
    // Closing has to hand the scene back to main, or the ad manager would go on placing the player
    // in this window.
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::main);
}

TEST_F(ShengDanWindowTest, WithoutItsSceneTemplateTheWindowStillWorksAndClosesCleanly) {
    // Taking the assets away before opening makes the template load fail. The window then logs the
    // template's name and leaves sceneRoot empty, but still builds a row for each task, and
    // closing has to cope with the empty handle.
    ResHelper::SetAllAssets(nullptr);
    ShengDanWindow* window = Open<ShengDanWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains(ShengDanWindow::kSceneTemplate));
    EXPECT_FALSE(window->sceneRoot);
    EXPECT_EQ(window->rows.size(), ConfigsManager::Instance().shengdanSet.Count());
    BackKey();
    EXPECT_FALSE(Ui().IsOpen("ShengDanWindow"));
}

}  // namespace
