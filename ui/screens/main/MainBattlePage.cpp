/*
 * Runs the battle page of the lobby: level progress of the current theme, rank badge, free chest,
 * one-life pass and entry buttons. OnInit subscribes to events, binds buttons and hides the test
 * controls; OnShow then redraws and starts a one-second loop on the root widget, which OnHide
 * stops, while OnClose drops the event subscriptions. Progress, rank and timers are read from
 * Archive at each redraw and the rest from the design tables, so the page keeps no copy of the
 * player's state. A missing table row is either logged or handled by leaving its part of the page
 * unfilled.
 */
#include "ui/screens/main/MainBattlePage.h"

#include <algorithm>
#include <array>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/MoreGame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/ListExtension.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainMainBattlePageCollect.h"
#include "ui/screens/common/RedPointDataFilter.h"

namespace {

// Tip shown when the chest is tapped before its cooldown has ended.
constexpr int kChestCoolingTipId = 1204;
// Row of dayFreeSet whose reward pool feeds the very first chest; later chests draw from the
// FreeChestPool tuning row.
constexpr int kFirstChestBoxId = 1006;
constexpr const char* kShareTitle = "听说不超过1%的玩家能拿第一";

// The share pictures of this build: (image id, image address). The button is hidden here.
constexpr std::array<std::array<const char*, 2>, 3> kShareImages{
    {{"share_1", ""}, {"share_2", ""}, {"share_3", ""}}};

UIManager& Ui() {
    return UIManager::Singleton();
}

// Logs a missing row and returns null, so each caller has to test the result before reading values
// from it.
const AnythingItem* Tuning(AnythingId id) {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(id);
    if (!row) engine::Log::Error("战斗页: 缺少配置行 AnythingSet " + std::to_string(static_cast<int>(id)));
    return row;
}

void OpenOnHud(const std::string& name) {
    Ui().Open(name, UILayer::HUD1);
}

// Accepts null, because the pickers are looked up by name and may be absent from the page.
void SetVisible(engine::ui::Widget* widget, bool visible) {
    if (widget) widget->SetVisible(visible);
}

void SelectPage(engine::ui::Panel* owner, const char* controller, const std::string& page) {
    PanelParts::SelectPage(owner, controller, page);
}

}  // namespace

MainBattlePage::MainBattlePage(MainMainBattlePageCollect& uis) : uis(uis) {}

MainBattlePage::~MainBattlePage() {
    // Marks the shared life object dead; holders of Life() can outlive the page and learn from
    // this flag that it is gone.
    life->alive = false;
}

// Takes the pool by value, so the draw can consume it without touching the table row it was copied
// from.
std::vector<std::int32_t> MainBattlePage::DrawChestIds(std::vector<std::int32_t> pool, int count) {
    return ListExtension::DrawWithoutRepeat(std::move(pool), count);
}

// Called before the first OnShow. Each listener added here has its matching removal in OnClose,
// and the two lists must stay in step.
void MainBattlePage::OnInit() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.AddListener(EventID::StarChange, this, &MainBattlePage::updateStar);
    bus.AddListener(EventID::GetDuanWeiReward, this, &MainBattlePage::updateStar);
    bus.AddListener(EventID::EnableCheating, this, &MainBattlePage::OnEnableCheating);
    BindButtons();

    engine::ui::Panel* root = uis.root.Get();
    themeComboBox = engine::Handle<engine::ui::Picker>(root->GetChild<engine::ui::Picker>("themeComboBox"));
    levelComboBox = engine::Handle<engine::ui::Picker>(root->GetChild<engine::ui::Picker>("levelComboBox"));
    if (engine::ui::Picker* themes = themeComboBox.Get()) {
        std::vector<std::string> items;
        for (std::int32_t id : TableExtension::GeThemeIds(ConfigsManager::Instance()))
            items.push_back(std::to_string(id));
        themes->SetItems(std::move(items));
        themes->SetSelectedIndex(0);
        // Bound after the first selection, so setting up the theme list does not depend on this
        // handler; the direct FillLevelComboBox call below does the initial fill.
        themes->changed.Set([this] { FillLevelComboBox(); });
    }
    FillLevelComboBox();

    // Test controls and the purchase and share buttons start hidden. OnEnableCheating later
    // toggles part of this list; the rest of it, such as iapBuyBtn and shareBtn, is not in its
    // toggle list.
    for (engine::ui::Widget* hidden : std::initializer_list<engine::ui::Widget*>{
             uis.unlocakAllBtn.Get(), uis.addCoinBtn.Get(), uis.addDiamondBtn.Get(), themeComboBox.Get(),
             levelComboBox.Get(), uis.addSuiPianBtn.Get(), uis.resetCmpLevelBtn.Get(),
             uis.resetCmpLevelInTxt.Get(), uis.toLevelBtn.Get(), uis.n46.Get(), uis.removeAdBtn.Get(),
             uis.iapBuyBtn.Get(), uis.firstIapBtn.Get(), uis.shareBtn.Get()})
        SetVisible(hidden, false);

    if (auto* model = uis.firstIapBtn->GetChild<engine::ui::ModelLoader>("modelloader")) {
        // The model is handed over only if the effect could be instantiated; otherwise the button
        // stays without one.
        if (engine::SceneObject* effect = ResHelper::Instantiate("Effect/UI/shouchong"))
            model->SetModel(effect, true, 1.0f);
    }
    Refresh();
}

// Handlers that only open a window or enter a scene capture nothing; the others capture this and
// go through a method because they first check or change state.
void MainBattlePage::BindButtons() {
    uis.duanweiBtn->clicked.Set([] { OpenOnHud("DuanWeiWindow"); });
    uis.signBtn->clicked.Set([] { OpenOnHud("SignWindow"); });
    uis.baoxiangBtn->clicked.Set([this] { OnBaoXiang(); });
    uis.oneLifePassBtn->clicked.Set([this] { OnOneLifePass(); });
    uis.shengdanBtn->clicked.Set([] { OpenOnHud("ShengDanWindow"); });
    uis.giveCarBtn->clicked.Set([this] { OnGiveCar(); });
    uis.watchAdRewardBtn->clicked.Set([] { OpenOnHud("WatchAdRewardWindow"); });
    uis.shareBtn->clicked.Set([this] { OnShare(); });
    uis.bossBtn->clicked.Set([] { OpenOnHud("BossSelectBossWindow"); });
    uis.dafuwenBtn->clicked.Set([] { LogicSceneManager::Singleton().EnterScene("DaFuWengScene"); });
    uis.firstIapBtn->clicked.Set([] { OpenOnHud("FirstIAPWindow"); });
    uis.iapBuyBtn->clicked.Set([] { OpenOnHud("IAPBuyWindow"); });
    uis.toLevelBtn->clicked.Set([this] { OnToLevel(); });
}

// Rebuilds the level picker from the theme picker's selection. Without a theme picker the index is
// -1, and a negative or too large index or a missing theme row gives an empty list.
void MainBattlePage::FillLevelComboBox() {
    engine::ui::Picker* levels = levelComboBox.Get();
    if (!levels) return;
    std::vector<std::string> items;
    const engine::ui::Picker* themes = themeComboBox.Get();
    const int index = themes ? themes->GetSelectedIndex() : -1;
    const auto& ids = TableExtension::GeThemeIds(ConfigsManager::Instance());
    if (index >= 0 && index < static_cast<int>(ids.size()))
        if (const ThemeItem* theme =
                ConfigsManager::Instance().ThemeSet.GetItem(ids[static_cast<std::size_t>(index)]))
            for (std::int32_t level : theme->levels()) items.push_back(std::to_string(level));
    levels->SetItems(std::move(items));
    levels->SetSelectedIndex(0);
}

// Rebuilds the level bar from nothing: pooled rows go back first, then one cell is added per
// level. The rank badge is redrawn on both exits.
void MainBattlePage::Refresh() {
    engine::ui::ListView* bar = uis.levelBar.barList.Get();
    bar->RecycleAll();
    const ThemeItem* cur = Archive::GetCurThemeItem();
    const ThemeItem* next = Archive::GetNextThemeItem();
    const int indexInTheme = Archive::Get(Archive::levelIndexInThemeKey, 0);
    // Without a theme there are no levels to draw, but the rank badge does not depend on the theme
    // and is still updated.
    if (!cur) {
        engine::Log::Error("战斗页: 当前主题不存在, 关卡进度不显示");
        updateStar();
        return;
    }
    const auto& levels = cur->levels();
    // Five levels give a width of 5 * 20 + 4 = 104.
    bar->SetWidth(LevelBarWidth(static_cast<int>(levels.size())));
    uis.levelBar.curSceneIconLoader->SetUrl(UIManager::GetItemUrl("Main", cur->icon()));
    if (next) uis.levelBar.nextSceneIconLoader->SetUrl(UIManager::GetItemUrl("Main", next->icon()));
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        auto* cell = ListCell::AsPanel(bar->AddPooledRow(), "MainBattlePage.barList");
        if (!cell) continue;
        // Compares positions within the theme, not level ids. With indexInTheme 2 in a theme of
        // five, cells 0 and 1 are "old", cell 2 is "current" and cells 3 and 4 are "will".
        const char* state = i == indexInTheme ? "current" : (i < indexInTheme ? "old" : "will");
        SelectPage(cell, "levelState", state);
        const LevelItem* level =
            ConfigsManager::Instance().LevelSet.GetItem(levels[static_cast<std::size_t>(i)]);
        // Any nonzero level type counts as a reward level; a level without a table row is shown as
        // a plain one.
        const bool reward = level && static_cast<int>(level->type()) != 0;
        SelectPage(cell, "rewardLevel", reward ? "yes" : "no");
    }
    updateStar();
}

// Redraws the rank badge and the preview of the next tier's reward. Runs from Refresh and on the
// StarChange and GetDuanWeiReward events, so it must work on its own without the level bar.
void MainBattlePage::updateStar() {
    engine::ui::Button* badge = uis.duanweiBtn.Get();
    const int tier = Archive::GetDuanWeiLevel();
    const auto& ranks = ConfigsManager::Instance().rankSet.getList();
    // The controller is given pages "0" to "5" only, so a star count of 7 is shown as "5" and a
    // negative one as "0".
    SelectPage(badge, "starCount", std::to_string(std::clamp(Archive::GetStar(), 0, 5)));
    // The tier is a zero-based index into the rank table, while the player sees it counted from
    // one: tier 0 reads "1".
    PanelParts::SetChildText(badge, "duanweiLevelTxt", std::to_string(tier + 1));
    // The tier comes from the save and may not fit the table, so it is checked before it indexes
    // ranks below.
    if (tier < 0 || tier >= static_cast<int>(ranks.size())) {
        engine::Log::Error("战斗页: 段位超出段位表: " + std::to_string(tier));
        return;
    }
    const rankItem& rank = *ranks[static_cast<std::size_t>(tier)];
    if (auto* icon = badge->GetChild<engine::ui::Loader>("duanweiIconLoader"))
        icon->SetUrl(UIManager::GetItemUrl("Main", "ranking_icon" + std::to_string(rank.bigRank())));
    if (const AnythingItem* names = Tuning(AnythingId::BigRankNames)) {
        // bigRank counts from one and the name array from zero: bigRank 3 reads entry 2. A value
        // outside the array leaves the title as it was.
        const int at = rank.bigRank() - 1;
        if (at >= 0 && at < static_cast<int>(names->intArray().size()))
            badge->SetTitle(TableExtension::GetLanguageText(names->intArray()[static_cast<std::size_t>(at)]));
    }
    SelectPage(badge, "haveReward", RedPointDataFilter::NeepTipDuanWeiReward() ? "true" : "false");
    auto* rewardCell = badge->GetChild<engine::ui::Panel>("rewardItem");
    if (!rewardCell) return;
    // The preview belongs to the tier after the current one. On the last row there is none, so the
    // cell is hidden; with 10 rows that happens at tier 9.
    if (tier + 1 >= static_cast<int>(ranks.size())) {
        rewardCell->SetVisible(false);
        return;
    }
    rewardCell->SetVisible(true);
    const rankItem& nextRank = *ranks[static_cast<std::size_t>(tier + 1)];
    // Only the first reward id of the next tier is previewed. An empty list passes null on to
    // ItemOf, and without an item the icons are not changed.
    const RewardItemItem* reward =
        nextRank.rewardIds().empty()
            ? nullptr
            : ConfigsManager::Instance().RewardItemSet.GetItem(nextRank.rewardIds().front());
    if (const itemItem* item = RewardRows::ItemOf(reward)) {
        if (auto* icon = rewardCell->GetChild<engine::ui::Loader>("iconLoader"))
            icon->SetUrl(UIManager::GetItemUrl("Main", item->icon()));
        if (auto* bg = rewardCell->GetChild<engine::ui::Loader>("bgLoader"))
            bg->SetUrl(UIManager::GetItemUrl("Main", item->bgIcon()));
    }
}

// May run again without an OnHide in between, since the main window calls it both when it is shown
// and when its tab is selected.
void MainBattlePage::OnShow() {
    if (MoreGame* more = MoreGame::Instance()) more->ShowMoreGame();
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowGameClubButton();
    Refresh();
    engine::ui::Panel* root = uis.root.Get();
    // Drops an earlier loop on the same root first; otherwise a repeated show would leave two
    // loops calling UpdateEverySecond.
    TweenTimers::cancel(root);
    TweenTimers::loopCall(
        root, 1.0f,
        [this] {
            UpdateEverySecond();
            return true;
        },
        true);
    uis.giveCarBtn->SetVisible(false);
}

void MainBattlePage::OnHide() {
    // Stops the loop that OnShow started, so the chest and pass are not refreshed while the page
    // is hidden.
    TweenTimers::cancel(uis.root.Get());
    if (MoreGame* more = MoreGame::Instance()) more->HideMoreGame();
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->HideGameClubButton();
}

void MainBattlePage::OnClose() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.RemoveListener(EventID::StarChange, this, &MainBattlePage::updateStar);
    bus.RemoveListener(EventID::GetDuanWeiReward, this, &MainBattlePage::updateStar);
    bus.RemoveListener(EventID::EnableCheating, this, &MainBattlePage::OnEnableCheating);
}

// Recomputes the chest and pass buttons from the save on each tick, setting every part again so
// that nothing from the previous state lingers.
void MainBattlePage::UpdateEverySecond() {
    engine::ui::Button* chest = uis.baoxiangBtn.Get();
    chest->SetVisible(true);
    chest->SetTitle("免费领取");
    const int left = Archive::GetBaoXiangLastTime();
    if (left <= 0) {
        // With the cooldown over, a chest that was never used shows "free" and later ones show
        // "canGet"; while time is left, the "coolDown" page shows the countdown.
        SelectPage(chest, "state", Archive::FirstUseBaoXiang() ? "free" : "canGet");
    } else {
        PanelParts::SetChildText(chest, "timeTxt", UIManagerExtension::FormatTime(left));
        SelectPage(chest, "state", "coolDown");
    }

    engine::ui::Button* pass = uis.oneLifePassBtn.Get();
    int openLastTime = 0, index = 0;
    // Fills openLastTime by reference; the code below treats zero or less as the pass being open.
    Archive::UpdateOneLifePassActiveState(openLastTime, index);
    pass->SetVisible(true);
    PanelParts::SetChildText(pass, "time", "");
    if (auto* icon = pass->GetChild("icon")) icon->SetGreyed(false);
    engine::ui::Widget* dot = pass->GetChild("RedPot");
    if (openLastTime <= 0) {
        // Tries are topped up before they are counted, so the dot reflects the new count. It
        // lights only at the maximum or above: with a maximum of 5, 4 tries show no dot. While the
        // pass is closed it stays off.
        Archive::UpdateOneLifePassAutoAddTiaoZhanCount();
        const AnythingItem* maxTries = Tuning(AnythingId::OneLifePassMaxTries);
        SetVisible(dot, maxTries && Archive::GetOneLifePassTiaoZhanCount() >= maxTries->intValue());
    } else {
        SetVisible(dot, false);
    }
}

// Opens the free chest: checks the cooldown, picks the pool, draws the rewards, shows and reports
// them, then restarts the cooldown. The early returns come before that restart, so a missing table
// row does not cost the player the waiting time.
void MainBattlePage::OnBaoXiang() {
    UIManager& uimgr = Ui();
    if (!Archive::IsBaoXiangTimeEnd()) {
        UIManagerExtension::ShowTip(uimgr, kChestCoolingTipId);
        return;
    }
    const AnythingItem* chestRow = Tuning(AnythingId::FreeChestPool);
    if (!chestRow) return;
    std::vector<std::int32_t> pool;
    if (Archive::FirstUseBaoXiang()) {
        const dayFreeItem* box = ConfigsManager::Instance().dayFreeSet.GetItem(kFirstChestBoxId);
        if (!box) {
            engine::Log::Error("战斗页: 首个宝箱的每日宝箱行 1006 不存在");
            return;
        }
        // The first use is recorded only after its box row was found; otherwise a missing row
        // would spend the special first chest for nothing.
        Archive::UseBaoXiang();
        pool = box->rewardPoolIds();
    } else {
        pool = chestRow->intArray();
    }
    // A short pool is logged but does not stop the chest: two ids with a draw count of three
    // simply yield two rewards. The count comes from the FreeChestPool row even for the first
    // chest.
    if (static_cast<int>(pool.size()) < chestRow->intValue())
        engine::Log::Error("战斗页: 宝箱奖励池少于抽取数量: " + std::to_string(pool.size()));
    UIManagerExtension::ConfiguredRewards rows;
    // Drawn ids without a reward row are skipped, so fewer rewards than drawn ids may be shown.
    for (std::int32_t id : DrawChestIds(std::move(pool), chestRow->intValue()))
        if (const RewardItemItem* row = ConfigsManager::Instance().RewardItemSet.GetItem(id))
            rows.push_back(row);
    UIManagerExtension::ShowRewardsUseBaoXiang(uimgr, rows, "home_box", nullptr);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportResConsume("免费宝箱资源获取", rows, 1, 1);
    Archive::ResetBaoXiangEndTime();
}

// The button opens a different window by state: the info window once the pass is open, the tip
// window while time is still left.
void MainBattlePage::OnOneLifePass() {
    int openLastTime = 0, index = 0;
    Archive::UpdateOneLifePassActiveState(openLastTime, index);
    OpenOnHud(openLastTime <= 0 ? "OneLifePassInfoWindow" : "OneLifePassTipWindow");
}

void MainBattlePage::OnGiveCar() {
    const AnythingItem* gift = Tuning(AnythingId::FreeCarGift);
    // Three values are required: the number of passed levels needed, then the two arguments handed
    // to ShowRewards. With 20, 3, 1 the gift needs 20 passed levels and 3 and 1 go to the reward
    // call.
    if (Archive::IsGetFreeCar() || !gift || gift->intArray().size() < 3) return;
    const auto& values = gift->intArray();
    if (Archive::TotalPassLevelCount() < values[0]) return;
    uis.giveCarBtn->SetVisible(false);
    // The claim is saved before the reward is shown, so a second click ends at the check above.
    Archive::SetGetFreeCar();
    UIManagerExtension::ShowRewards(Ui(), values[1], values[2], uis.giveCarBtn.Get(), "free");
}

void MainBattlePage::OnShare() {
    engine::Log::Info("分享游戏");
    const auto& image = kShareImages[static_cast<std::size_t>(engine::Random::Between(0, 3))];
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShareApp(kShareTitle, image[0], image[1]);
}

void MainBattlePage::OnToLevel() {
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    scenes.SendMessage("GameEnd");
    Ui().CloseAllWindow(true);
    // Saves the picker positions, not ids, so index 2 means the third entry; a missing picker
    // counts as 0. Both are written before LoadLevel is sent, so a receiver that reads them finds
    // the new choice.
    Archive::SetThemeIndex(themeComboBox ? themeComboBox->GetSelectedIndex() : 0);
    Archive::SetLevelIndex(levelComboBox ? levelComboBox->GetSelectedIndex() : 0);
    scenes.SendMessage("LoadLevel");
}

// Toggles the test controls and grants resources on every event, so a second event flips their
// visibility back but adds the items again.
void MainBattlePage::OnEnableCheating() {
    for (engine::ui::Widget* w : std::initializer_list<engine::ui::Widget*>{
             uis.unlocakAllBtn.Get(), uis.addCoinBtn.Get(), uis.addDiamondBtn.Get(), themeComboBox.Get(),
             levelComboBox.Get(), uis.addSuiPianBtn.Get(), uis.toLevelBtn.Get()})
        if (w) w->SetVisible(!w->IsVisible());
    Archive::Set("duanwei_level", 70);
    Archive::Set("TotalPassLevelCount", 100);
    Archive::AddItemCount(2, 10000);
    Archive::AddItemCount(1, 10000);
    if (const AnythingItem* cars = Tuning(AnythingId::GarageCars))
        for (std::int32_t id : cars->intArray()) {
            // Gives each garage car first, then 100 of its fragment item if the car has a table
            // row.
            Archive::GetCar(id);
            if (const CarItem* car = ConfigsManager::Instance().CarSet.GetItem(id))
                Archive::AddItemCount(car->suiPianId(), 100);
        }
}
