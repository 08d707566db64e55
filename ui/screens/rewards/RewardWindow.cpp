/*
 * Shows a list of rewards for a short while. Message 3 brings the list, which Fill lays out in
 * cells, while the close button, the mask, the back key and a timer all end in CloseSelf. The
 * timer is registered under the window, started when it shows and cancelled when it hides or
 * closes.
 */
#include "ui/screens/rewards/RewardWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/bindings/BindingLookup.h"
#include "ui/framework/bindings/MainCommonRewardCollect.h"
#include "ui/screens/rewards/RewardDisplay.h"

RewardWindow::RewardWindow() : BoundWindow("RewardWindow") {}

void RewardWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
}

void RewardWindow::OnShown() {
    // Showing the window again restarts the wait instead of adding a second timer.
    TweenTimers::cancel(this);
    TweenTimers::delayedCall(this, kAutoCloseSeconds, [this] { CloseSelf(); });
}

// The timers go with the window, so a late one never closes the next reward list.
void RewardWindow::OnHide() {
    TweenTimers::cancel(this);
}

void RewardWindow::OnClose() {
    TweenTimers::cancel(this);
}

void RewardWindow::OnOpenAnimationCmp() {
    if (engine::ui::Graph* mask = GetBgMask()) mask->clicked.Set([this] { CloseSelf(); });
}

void RewardWindow::OnSystemBackKey() {
    CloseSelf();
}

void RewardWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 3 || !uis) return;
    const auto* rewards = std::any_cast<std::vector<RewardItem>>(&para);
    // A payload of another type fills the window with an empty list, which clears the cells of the
    // message before.
    Fill(rewards ? *rewards : std::vector<RewardItem>{});
}

void RewardWindow::Fill(const std::vector<RewardItem>& rewards) {
    engine::ui::ListView* list = uis->itemList.Get();
    if (!list) return;
    list->RecycleAll();
    // Rounds up to whole rows: 7 rewards give (7 + 2) / 3 = 3 rows and a height of 666, and no
    // rewards give 0. Rewards skipped below for want of a row are counted too.
    const auto rows = static_cast<int>((rewards.size() + kCellsPerRow - 1) / kCellsPerRow);
    list->SetHeight(static_cast<float>(rows) * kRowHeight);
    for (const RewardItem& reward : rewards) {
        const itemItem* row = RewardDisplay::ItemRow(reward.itemId);
        if (!row) continue;
        auto* cell = dynamic_cast<engine::ui::Panel*>(list->AddPooledRow());
        try {
            const MainCommonRewardCollect item(cell);
            item.iconLoader->SetUrl(UIManager::GetItemUrl("Main", row->icon()));
            item.bgLoader->SetUrl(UIManager::GetItemUrl("Main", row->bgIcon()));
            item.titleTxt->SetText(std::to_string(reward.count));
        } catch (const BindingError&) {
            // The list's cells are not reward cells: the binding has logged it; show what fits.
            return;
        }
    }
}
