/*
 * Draws the rank ladder as a virtual list of groups and pays out tier rewards. The layout comes
 * from the shared DuanWeiLadder, built on the first opening, while the player's tier, stars and
 * claimed flags are read from the archive whenever they are needed. DrawGroup fills a group and
 * wires a tap to Claim only on tiers that can be claimed. UpdateBar sizes the progress bar when
 * the page is built and on every scroll. Tiers are positions counted from 0 and row ids are
 * counted from 1, so the code relies on id = position + 1.
 */
#include "ui/screens/main/DuanWeiWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/RemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "gameplay/camera/FollowCamera.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainBigSegmentItemCollect.h"
#include "ui/framework/bindings/MainDuanWeiWindowCollect.h"
#include "ui/framework/bindings/MainSmallSegmentItemCollect.h"
#include "ui/screens/main/DuanWeiLadder.h"

namespace {

const rankItem* RankRow(std::int32_t id) {
    return ConfigsManager::Instance().rankSet.GetItem(id);
}

int RowCount() {
    return static_cast<int>(ConfigsManager::Instance().rankSet.getList().size());
}

// Marks every reward cell of a tier as taken.
void MarkTaken(engine::ui::ListView* rewards) {
    for (int i = 0; i < rewards->NumChildren(); ++i) {
        auto* cell = dynamic_cast<engine::ui::Panel*>(rewards->GetChildAt(i));
        if (!cell) continue;
        // These are the settings DrawGroup gives a claimed tier, so the cell looks the same
        // without the group being redrawn.
        PanelParts::SelectPage(cell, "canGet", "false");
        cell->SetScale(1, 1);
        if (engine::ui::Widget* got = cell->GetChild("get")) got->SetVisible(true);
    }
}

}  // namespace

DuanWeiWindow::DuanWeiWindow() : BoundWindow("DuanWeiWindow") {}

// Defined here because the header only forward-declares the binding class, which is complete in
// this file.
DuanWeiWindow::~DuanWeiWindow() = default;

// Takes the tier's own height and adds the share of the way to the next tier that the stars cover.
// With heights 288 and 456 and 2 of 4 stars, the result is 288 + 0.5 * 168 = 372. A tier without a
// height gives -1, which UpdateBar takes as a sign to leave the fill alone.
int DuanWeiWindow::BarHeight(int tier, int stars) {
    const auto& heights = DuanWeiLadder::Singleton().smallItemPosYs;
    const auto here = heights.find(tier);
    if (here == heights.end()) return -1;
    int height = here->second;
    const auto next = heights.find(tier + 1);
    // The tier's own row (id tier + 1) says how many stars lead to the next.
    const rankItem* row = RankRow(tier + 1);
    // The top tier has no next one to climb to, and a star need of 0 would divide by zero; in both
    // cases the bar stops at the tier's own height.
    if (tier < RowCount() - 1 && row && next != heights.end() && row->toNextNeedStar() != 0)
        height += static_cast<int>(static_cast<double>(stars) / row->toNextNeedStar() *
                                   (next->second - here->second));
    return height;
}

// Starts from the player's tier and moves to a reached tier whose reward is unclaimed. Each match
// overwrites the one before, so the last match in table order wins: at tier 6, with only rows 3
// and 6 unclaimed, the target is position 5. Row 1 does not count as a match.
int DuanWeiWindow::OpeningTarget(int tier) {
    int target = tier;
    for (const rankItem* row : ConfigsManager::Instance().rankSet.getList())
        if (row->id() <= tier + 1 && row->id() != 1 && !Archive::DuanWeiLevelGetRewardState(row->id()))
            target = row->id() - 1;
    // The guide tier overrides whatever the loop found. Row 5 is at position 4, so it is favoured
    // once the player's tier is 4 or more and for as long as its reward is unclaimed.
    if (!Archive::DuanWeiLevelGetRewardState(guideLevel) && tier + 1 >= guideLevel) target = guideLevel - 1;
    return target;
}

void DuanWeiWindow::OnPageBuilt() {
    uis->backBtn->clicked.Set([this] { CloseSelf(); });
    engine::ui::ListView* list = uis->content.allList.Get();
    DuanWeiLadder& ladder = DuanWeiLadder::Singleton();
    // The line gap is known only from the list itself, so the layout cannot be worked out before a
    // page exists. Later openings reuse the result.
    if (!ladder.IsBuilt()) ladder.Build(list->GetLineGap());
    list->MakeVirtual();
    // The fill callback and the layout are both in place before the row count is set, because a
    // virtual list asks for its rows through that callback.
    list->fillRow = [this](int index, engine::ui::Widget* item) { DrawGroup(index, item); };
    list->SetRowCount(static_cast<int>(ladder.allCfgs.size()));
    // A group gets its real height only when DrawGroup runs, so the content height can change
    // while scrolling and the bar has to be measured again.
    if (engine::ui::ScrollArea* scroll = list->GetScrollArea()) scroll->scrolled.Add([this] { UpdateBar(); });
    RemoteConfig::Singleton().CheckInterstitial("duanwei");
    UpdateBar();
}

void DuanWeiWindow::DrawGroup(int index, engine::ui::Widget* item) {
    auto* panel = ListCell::AsPanel(item, "DuanWeiWindow.allList");
    const auto& groups = DuanWeiLadder::Singleton().allCfgs;
    if (!panel || index < 0 || index >= static_cast<int>(groups.size())) return;
    const MainBigSegmentItemCollect big(panel);
    engine::ui::ListView* tiers = big.itemList.Get();
    // The list reuses its group cells, so tiers left from the group shown before have to go first.
    tiers->RecycleAll();
    const int groupCount = static_cast<int>(groups.size());
    if (const AnythingItem* names =
            ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::BigRankNames)) {
        // The groups run from highest to lowest and the names the other way. With 6 groups, index
        // 0 takes name 5 and index 5 takes name 0. An index outside the name array leaves the
        // title as it was.
        const int at = groupCount - 1 - index;
        if (at >= 0 && at < static_cast<int>(names->intArray().size()))
            big.titleBtn->SetTitle(
                TableExtension::GetLanguageText(names->intArray()[static_cast<std::size_t>(at)]));
    }
    const int tier = Archive::GetDuanWeiLevel();
    const auto& group = groups[static_cast<std::size_t>(index)];
    for (std::int32_t id : group) {
        const rankItem* row = RankRow(id);
        auto* cellPanel = ListCell::AsPanel(tiers->AddPooledRow(), "BigSegmentItem.itemList");
        if (!row || !cellPanel) continue;
        const MainSmallSegmentItemCollect cell(cellPanel);
        const bool claimed = Archive::DuanWeiLevelGetRewardState(id);
        // The tier is a position and id counts from 1, so a player at tier 3 has reached rows 1 to
        // 4.
        const bool reached = tier + 1 >= id;
        engine::ui::ListView* rewards = cell.rewardList.Get();
        rewards->RecycleAll();
        for (std::int32_t rewardId : row->rewardIds()) {
            const RewardItemItem* reward = ConfigsManager::Instance().RewardItemSet.GetItem(rewardId);
            const itemItem* itemRow = RewardRows::ItemOf(reward);
            if (!itemRow) {
                // A reward whose item is missing is logged and left out; the tier's other rewards
                // are still shown.
                engine::Log::Error("段位奖励物品不存在, 段位: " + std::to_string(id));
                continue;
            }
            auto* rewardCell = ListCell::AsPanel(rewards->AddPooledRow(), "SmallSegmentItem.rewardList");
            if (!rewardCell) continue;
            if (auto* bg = rewardCell->GetChild<engine::ui::Loader>("bgLoader"))
                bg->SetUrl(UIManager::GetItemUrl("Main", itemRow->bgIcon()));
            if (auto* icon = rewardCell->GetChild<engine::ui::Loader>("icon"))
                icon->SetUrl(UIManager::GetItemUrl("Main", itemRow->icon()));
            PanelParts::SetChildText(rewardCell, "title",
                                     std::to_string(RewardRows::DrawDisplayCount(*reward)));
            if (engine::ui::Widget* got = rewardCell->GetChild("get")) got->SetVisible(claimed);
            if (claimed || !reached) {
                PanelParts::SelectPage(rewardCell, "canGet", "false");
                // A reused cell can come back with another scale, so cells that cannot be claimed
                // are set to normal size.
                rewardCell->SetScale(1, 1);
            } else {
                PanelParts::SelectPage(rewardCell, "canGet", "true");
            }
        }
        cellPanel->SetCustomData(std::to_string(id));
        cellPanel->SetEnabled(reached);
        cell.icon.duanweiLevelTxt->SetText(std::to_string(id));
        cell.icon.duanweiLoader->SetUrl(
            UIManager::GetItemUrl("Main", "ranking_icon" + std::to_string(row->bigRank())));
        // A tier whose rewards all failed to resolve gets no tap handler, so it cannot be marked
        // as claimed with nothing to show.
        if (!claimed && reached && rewards->NumChildren() > 0) {
            // The handler holds a handle instead of a raw pointer, so a cell destroyed in the
            // meantime reads as null and the tap does nothing.
            engine::Handle<engine::ui::Panel> tapped(cellPanel);
            cellPanel->clicked.Set([this, id, tapped] {
                if (engine::ui::Panel* c = tapped.Get()) Claim(id, c);
            });
        } else {
            // A pooled cell may still carry the handler of the tier it showed before, which would
            // claim the wrong row.
            cellPanel->clicked.Clear();
        }
    }
    // The tier list is made tall enough for all its cells: 5 tiers with a line gap of 26 take 5 *
    // (26 + 142) = 840.
    tiers->SetHeight(static_cast<float>(static_cast<int>(group.size()) *
                                        (tiers->GetLineGap() + DuanWeiLadder::kTierCellHeight)));
    // The group takes its tiers and its title band, so the next group starts below them.
    panel->SetHeight(tiers->GetY() + tiers->GetHeight() + DuanWeiLadder::kBigRankBand);
}

// Whether the tier has been reached is not checked here; DrawGroup sees to that by wiring only
// reached tiers. The cell may be null, in which case the claim still goes through and only the
// redraw is skipped.
void DuanWeiWindow::Claim(std::int32_t rowId, engine::ui::Panel* cell) {
    if (Archive::DuanWeiLevelGetRewardState(rowId)) return;
    const rankItem* row = RankRow(rowId);
    if (!row) return;
    // The claimed flag is set before anything is shown. The cell keeps its tap handler after the
    // claim, so this flag is what turns a second tap into a no-op.
    Archive::SetDuanWeiLevelGetRewardState(rowId, true);
    const UIManagerExtension::ConfiguredRewards rows = RewardRows::Lookup(row->rewardIds(), false);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), rows, cell, "home_rank");
    if (cell)
        if (auto* rewards = cell->GetChild<engine::ui::ListView>("rewardList")) MarkTaken(rewards);
    // Sent after the flag is set, so a listener that reads the archive already sees the tier as
    // claimed.
    EventDispatcher::Singleton().DispatchEvent(EventID::GetDuanWeiReward);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportResConsume("段位奖励资源获取", rows, 1, 1);
}

void DuanWeiWindow::UpdateBar() {
    if (!uis) return;
    engine::ui::ListView* list = uis->content.allList.Get();
    engine::ui::ScrollArea* scroll = list->GetScrollArea();
    // Without a scroll area nothing scrolls, and the list's own height is the content height.
    const float contentHeight = scroll ? scroll->GetContentHeight() : list->GetHeight();
    engine::ui::Panel* bar = uis->content.bar.root.Get();
    bar->SetHeight(contentHeight);
    // The bar stands where the scrolled content ends; the package sets the list 26 down the page,
    // so that is the ladder's foot.
    bar->SetY(contentHeight + list->ContainerOffset().y + 26);
    // Read afresh from the archive on each call, so the fill follows a change of tier or stars at
    // the next scroll.
    const int height = BarHeight(Archive::GetDuanWeiLevel(), Archive::GetStar());
    if (height >= 0) uis->content.bar.barImage->SetHeight(static_cast<float>(height));
}

// Jumps to the last group, the foot of the ladder, then sets the scroll fraction that brings the
// target tier into view. If a height is missing, the first jump is where the list stays.
void DuanWeiWindow::OpeningScroll() {
    engine::ui::ListView* list = uis->content.allList.Get();
    const int groups = list->GetRowCount();
    if (groups > 0) list->ScrollToView(groups - 1, false, true);
    const auto& heights = DuanWeiLadder::Singleton().smallItemPosYs;
    const int rows = RowCount();
    const auto top = heights.find(rows - 1);
    // Heights count up from the foot while the list runs from the top down, so the mirrored
    // position is looked up. With 20 rows, target 0 looks up position 19, the top height, and
    // gives fraction 1; target 19 looks up position 0 and gives the smallest fraction.
    const auto aim = heights.find(rows - 1 - OpeningTarget(Archive::GetDuanWeiLevel()));
    engine::ui::ScrollArea* scroll = list->GetScrollArea();
    if (!scroll || top == heights.end() || aim == heights.end() || top->second == 0) return;
    scroll->SetFractionY(static_cast<float>(aim->second) / static_cast<float>(top->second), true);
}

void DuanWeiWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        // The scene is set before the interstitial is requested, so the request is made under this
        // window's scene. OnHide does the same with the main scene.
        ads->SetCurrentScene(AdSdkManager::SceneName::rankGift);
        ads->ShowInter();
    }
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->HideCamera();
    if (uis) OpeningScroll();
}

void DuanWeiWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->SetCurrentScene(AdSdkManager::SceneName::main);
        ads->ShowInter();
    }
    // Undoes the HideCamera of OnShown; the two have to stay paired or the race camera remains
    // hidden after the window closes.
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ShowCamera();
}

void DuanWeiWindow::HandleMessage(std::int32_t, const std::any&) {}

void DuanWeiWindow::OnSystemBackKey() {
    CloseSelf();
}
