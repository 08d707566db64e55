/*
 * Tests the helpers that grant rewards and pass them to windows, along with popups, tips, links,
 * item cells and time text. Recording windows are registered under the names the helpers use; a
 * test calls a helper and unpacks the std::any payload that the window received. Watch also stores
 * the saved amounts at the moment of the message, so a helper that showed rewards before granting
 * them would fail. The design tables have to be loaded before the helpers are called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/DataStream.h"
#include "foundation/save/Archive.h"
#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/UIManagerExtension.h"

using Rewards = std::vector<RewardItem>;
using engine::Vector2;
using engine::Vector3;

namespace {

// A configured reward row as the design blob would hold it.
std::unique_ptr<RewardItemItem> MakeRewardRow(std::int32_t id, std::int32_t itemId,
                                              std::vector<std::int32_t> count) {
    // The row is filled through Load, so its bytes are written by hand: id, item id, a two-byte
    // length, then the counts. Id 1, item 2 and {5, 5} make 4 + 4 + 2 + 8 = 18 bytes.
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::int32_t v) {
        // The high byte goes first: shifts 24, 16, 8 and 0 turn 258 into 0, 0, 1, 2.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(id);
    put32(itemId);
    // Only the low 16 bits of the length are written, so a list must have at most 65535 counts.
    bytes.push_back(static_cast<std::uint8_t>(count.size() >> 8));
    bytes.push_back(static_cast<std::uint8_t>(count.size()));
    for (std::int32_t c : count) put32(c);
    DataStream stream(bytes);
    auto row = std::make_unique<RewardItemItem>();
    row->Load(stream);
    return row;
}

class ExtensionTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without
        // its tables.
        ASSERT_TRUE(ConfigsManager::Instance().loadAllFromFile(DESIGN_BLOB));
        ui->Init();
        for (const char* name : {"TipsWindow", "RewardWindow", "OpenBaoXiangWindow", "DaFuWengBaoXiangWindow",
                                 "OpenUrlWindow", "MainWindow"})
            Register(name);
        Register("ItemFlyWindow", "PlainWindow", true, true);
        Take();
    }

    // The one message the window got, with the saved coins and diamonds at that moment.
    struct Shown {
        std::any payload;
        // -1 cannot be mistaken for a real amount of 0. dice holds the saved count of item 3.
        int coins = -1, diamonds = -1, dice = -1;
    };
    // Records what `windowName` is handed from now on.
    std::shared_ptr<std::vector<Shown>> Watch(const std::string& windowName, UILayer layer) {
        // Shared between the caller and the window's hook, because the hook lives on in the window
        // after Watch has returned.
        auto shown = std::make_shared<std::vector<Shown>>();
        // The hook needs a live window, so Watch opens it. What the window gets while opening is
        // not recorded in the list.
        RecordingWindow* window = Open(windowName, layer);
        window->onMessage = [shown](int, const std::any& para) {
            // The save is read inside the callback; reading it after the helper returned could not
            // tell whether granting came first.
            shown->push_back({para, Archive::GetCoin(), Archive::GetDiamond(), Archive::GetItemCount(3)});
        };
        return shown;
    }
};

// The rows show item 2 arriving as coins, 1 as diamonds and 3 as dice. Coins and diamonds alone
// fly; one known item of another kind sends the whole list, coins included, to RewardWindow. The
// unknown item 999 does not cause that switch and stays in the payload.
TEST_F(ExtensionTest, RewardsReachTheSaveBeforeTheyAreShownFlyingOrListed) {
    const struct {
        const char* label;
        Rewards datas;
        bool forceNoFly;
        bool listed;  // RewardWindow, else ItemFlyWindow
        int coins, diamonds, dice;
    } cases[] = {
        {"coins and diamonds fly", {{2, 100}, {1, 5}}, false, false, 100, 5, 0},
        {"one other item lists all", {{2, 100}, {3, 2}, {1, 5}}, false, true, 100, 5, 2},
        {"forced list", {{2, 50}}, true, true, 50, 0, 0},
        {"empty flies", {}, false, false, 0, 0, 0},
        {"unknown items are kept but not granted", {{999, 7}, {2, 1}}, false, false, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // The rows expect absolute totals. Without this, the 100 coins of the first row would be
        // added to those of the second.
        engine::Prefs::DeleteAll();
        auto listed = Watch("RewardWindow", UILayer::HUD3);
        auto flown = Watch("ItemFlyWindow", UILayer::Notice);
        UIManagerExtension::ShowRewards(*ui, c.datas, Vector2{10, 20}, Vector2{30, 40}, "test", c.forceNoFly);
        // Both sizes are settled before front is called below, which is undefined on an empty
        // vector.
        ASSERT_EQ(listed->size(), c.listed ? 1u : 0u) << c.label;
        ASSERT_EQ(flown->size(), c.listed ? 0u : 1u) << c.label;
        const Shown& shown = c.listed ? listed->front() : flown->front();
        EXPECT_EQ(shown.coins, c.coins) << c.label;
        EXPECT_EQ(shown.diamonds, c.diamonds) << c.label;
        EXPECT_EQ(shown.dice, c.dice) << c.label;
        if (c.listed) {
            EXPECT_EQ(PayloadAs<Rewards>(shown.payload), c.datas) << c.label;
        } else {
            const auto payload = PayloadAs<UIManagerExtension::FlyPayload>(shown.payload);
            ASSERT_TRUE(payload) << c.label;
            // The two points come through as 3D vectors with z set to 0, start first.
            EXPECT_EQ(payload->first, (std::vector<Vector3>{{10, 20, 0}, {30, 40, 0}}));
            EXPECT_EQ(payload->second, c.datas) << c.label;
        }
        ui->CloseAllWindow(true);
    }
}

TEST_F(ExtensionTest, FlightsStartFromTheObjectsCentre) {
    Register("P");
    RecordingWindow* p = Open("P");
    auto* button = ui->GetUIObjectByPath("P/panel/okBtn")->As<engine::ui::Button>();
    engine::ui::Widget* panel = ui->GetUIObjectByPath("P/panel");
    ASSERT_TRUE(button && panel);
    const auto [noStart, noSize] = UIManagerExtension::FlyStartOf(nullptr);
    // Without an object there is still a usable result: a fixed start point and a size of 100 by
    // 100.
    EXPECT_EQ(noStart, Vector2(384, 831.5f));
    EXPECT_EQ(noSize, Vector2(100, 100));
    const auto [buttonStart, buttonSize] = UIManagerExtension::FlyStartOf(button);
    // The last term on each axis is half the button's 200 by 80 size, added to the offsets before
    // it: (250, 340).
    EXPECT_EQ(buttonStart, Vector2(100 + 50 + 100, 200 + 100 + 40));
    // A button flies at 0.6 of its own size, here 120 by 48. The panel below gets the same fixed
    // 100 by 100 as a null object.
    EXPECT_EQ(buttonSize, Vector2(200, 80) * 0.6f);
    const auto [panelStart, panelSize] = UIManagerExtension::FlyStartOf(panel);
    EXPECT_EQ(panelStart, Vector2(250, 350));
    EXPECT_EQ(panelSize, Vector2(100, 100));

    auto flown = Watch("ItemFlyWindow", UILayer::Notice);
    // This overload takes one item id and count plus the source object, whose centre becomes the
    // first point of the flight.
    UIManagerExtension::ShowRewards(*ui, 2, 30, button, "home_box");
    ASSERT_EQ(flown->size(), 1u);
    const auto payload = PayloadAs<UIManagerExtension::FlyPayload>(flown->front().payload);
    EXPECT_EQ(payload->first.front(), Vector3(250, 340, 0));
    EXPECT_EQ(payload->second, (Rewards{{2, 30}}));
    (void)p;
}

// Five rows go in and three rewards come out, in row order. The unknown item and the row without
// counts are left out, and the latter is logged with its row id 5.
TEST_F(ExtensionTest, ConfiguredRewardsDrawTheirCountsAndSkipUnknownItems) {
    const auto fixed = MakeRewardRow(1, 2, {5, 5});
    const auto ranged = MakeRewardRow(2, 1, {5, 8});
    const auto unknown = MakeRewardRow(3, 999, {1, 2});
    const auto single = MakeRewardRow(4, 3, {4});
    const auto empty = MakeRewardRow(5, 3, {});
    std::set<int> drawn;
    // If the three possible counts are equally likely, 200 draws miss one of them with a chance
    // below 1e-34, so the exact set can be compared.
    for (int i = 0; i < 200; ++i) {
        const Rewards rewards = UIManagerExtension::DrawRewards(
            {fixed.get(), ranged.get(), unknown.get(), single.get(), empty.get()});
        ASSERT_EQ(rewards.size(), 3u);
        EXPECT_EQ(rewards[0], (RewardItem{2, 5}));
        EXPECT_EQ(rewards[1].itemId, 1);
        drawn.insert(rewards[1].count);
        EXPECT_EQ(rewards[2], (RewardItem{3, 4}));
    }
    // The upper bound is exclusive: {5, 8} gives 5, 6 or 7. Equal bounds such as {5, 5} give that
    // number, and a single count is taken as it is.
    EXPECT_EQ(drawn, (std::set<int>{5, 6, 7}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "奖励配置没有数量: 5"));

    auto flown = Watch("ItemFlyWindow", UILayer::Notice);
    // A row that yields nothing still sends its message to the flight window, with an empty list.
    UIManagerExtension::ShowRewards(*ui, *unknown, nullptr, "x");
    ASSERT_EQ(flown->size(), 1u);
    EXPECT_TRUE(PayloadAs<UIManagerExtension::FlyPayload>(flown->front().payload)->second.empty());
}

// Nine entries are shown one by one, while ten are merged into one entry for each of the three
// item ids.
TEST_F(ExtensionTest, ChestListsMergeByItemOnlyBeyondNineEntries) {
    const struct {
        int entries;
        std::size_t shown;
    } cases[] = {{9, 9}, {10, 3}};
    for (const auto& c : cases) {
        engine::Prefs::DeleteAll();
        Rewards datas;
        // The ids run 1, 2, 3, 1 and so on with 10 of each, so item 1 comes three times in nine
        // entries and four times in ten.
        for (int i = 0; i < c.entries; ++i) datas.push_back({1 + i % 3, 10});
        auto chest = Watch("OpenBaoXiangWindow", UILayer::HUD3);
        bool again = false;
        UIManagerExtension::ShowRewardsUseBaoXiang(*ui, datas, "box", [&] { again = true; });
        ASSERT_EQ(chest->size(), 1u);
        const auto payload = PayloadAs<UIManagerExtension::BaoXiangPayload>(chest->front().payload);
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->first.size(), c.shown) << c.entries;
        // The second half of the payload is the caller's callback. Calling it here proves that it
        // reached the window.
        payload->second();
        EXPECT_TRUE(again);
        // Rounds up to the number of entries with item 1: (9 + 2) / 3 = 3 gives 30 diamonds, (10 +
        // 2) / 3 = 4 gives 40. Merging must not change the amount granted.
        const int diamonds = 10 * ((c.entries + 2) / 3);
        EXPECT_EQ(chest->front().diamonds, diamonds) << c.entries;
        // Same amount as before the callback ran, so the reward is granted once.
        EXPECT_EQ(Archive::GetDiamond(), diamonds);
        ui->CloseAllWindow(true);
    }

    auto board = Watch("DaFuWengBaoXiangWindow", UILayer::HUD3);
    // This helper accepts a null callback, and its payload is the bare list and not a pair.
    UIManagerExtension::ShowDaFuWengRewardsBaoXiang(*ui, {{4, 3}}, "board", nullptr);
    ASSERT_EQ(board->size(), 1u);
    EXPECT_EQ(PayloadAs<Rewards>(board->front().payload), (Rewards{{4, 3}}));
    EXPECT_EQ(Archive::GetItemCount(4), 3);
}

TEST_F(ExtensionTest, PopupsGoToALiveMainMenuOnly) {
    // MainWindow is not open yet, so this call must leave no event; in particular it must not open
    // the window.
    UIManagerExtension::RegisterPopup(*ui, "SignWindow", 2, 1, 5);
    EXPECT_TRUE(Take().empty());
    auto lobby = Watch("MainWindow", UILayer::MainUI);
    UIManagerExtension::RegisterPopup(*ui, "OfflineRewardWindow", 0, 1, 42);
    ASSERT_EQ(lobby->size(), 1u);
    const auto info = PayloadAs<PopupWindowInfo>(lobby->front().payload);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->winName, "OfflineRewardWindow");
    EXPECT_EQ(info->priority, 0);
    EXPECT_EQ(info->msgId, 1);
    EXPECT_EQ(PayloadAs<int>(info->para), 42);
    // 3 is the id of the message to the main window; the 1 checked above travels inside the
    // payload and belongs to the popup.
    EXPECT_EQ(Window("MainWindow")->messages.at(0).first, 3);
}

TEST_F(ExtensionTest, TipsAndLinksOpenTheirWindowsWithTheText) {
    // The tip with number 1201 is looked up as text, so the language is fixed first. The overload
    // that takes a string passes it on unchanged.
    ui->curLanguage = "chinese";
    UIManagerExtension::ShowTip(*ui, 1201);
    UIManagerExtension::ShowTip(*ui, std::string("尚未准备广告"));
    UIManagerExtension::OpenUrl(*ui, "https://example.invalid/privacy");
    const auto& tips = Window("TipsWindow")->messages;
    // Both tips go to the same window, which gets them as two messages in call order.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(PayloadAs<std::string>(tips[0].second), "金币不足");
    EXPECT_EQ(PayloadAs<std::string>(tips[1].second), "尚未准备广告");
    EXPECT_EQ(Window("TipsWindow")->GetParent(), ui->GetLayerRoot(UILayer::Notice));
    EXPECT_EQ(PayloadAs<std::string>(Window("OpenUrlWindow")->messages.at(0).second),
              "https://example.invalid/privacy");
    EXPECT_EQ(Window("OpenUrlWindow")->GetParent(), ui->GetLayerRoot(UILayer::HUD1));
}

TEST_F(ExtensionTest, ItemCellsShowTheItemsPicturesAndCount) {
    auto cell = UIManager::CreateUIPage("Main", "ItemCell", false);
    UIManagerExtension::SetItemInfo(cell.get(), 2, 150);
    EXPECT_EQ(cell->GetChild<engine::ui::Loader>("iconLoader")->GetUrl(),
              UIManager::GetItemUrl("Main", "item_coin"));
    EXPECT_EQ(cell->GetChild<engine::ui::Loader>("bgLoader")->GetUrl(),
              UIManager::GetItemUrl("Main", "item_bg_yellow"));
    EXPECT_EQ(cell->GetChild("title")->GetText(), "150");
    // A cell shows the first number of the configured range and does not draw one, so the title is
    // predictable.
    UIManagerExtension::SetItemInfoByRewardId(cell.get(), 141);  // 100 .. 301 coins
    EXPECT_EQ(cell->GetChild("title")->GetText(), "100");

    // An unknown item is logged with its id and leaves the cell as it was, hence the title is
    // still the 100 of the previous call.
    UIManagerExtension::SetItemInfo(cell.get(), 999, 1);
    EXPECT_EQ(cell->GetChild("title")->GetText(), "100");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "999"));
    auto bare = UIManager::CreateUIPage("Main", "Cell", false);
    UIManagerExtension::SetItemInfo(bare.get(), 2, 3);
    EXPECT_EQ(bare->GetChild("title")->GetText(), "3");
    // The extension's version takes no package name and answers as the manager does for Main.
    EXPECT_EQ(UIManagerExtension::GetItemUrl(*ui, "item_coin"), UIManager::GetItemUrl("Main", "item_coin"));
}

// Hours are neither wrapped into days nor cut to two digits: 360000 / 3600 = 100. Negative input
// is shown as zero, and 3661 splits into 3600 + 60 + 1. No window is involved, so this is a plain
// TEST without the fixture.
TEST(FormatTimeTest, HoursMinutesAndSecondsWithTwoDigitsAtLeast) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {3661, "01:01:01"}, {-5, "00:00:00"}, {360000, "100:00:00"}, {59, "00:00:59"}, {0, "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(UIManagerExtension::FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
