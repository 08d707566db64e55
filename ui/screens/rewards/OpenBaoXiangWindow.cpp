/*
 * Plays a chest opening and then pops the rewards out of it. Message 1 drives it all:
 * HandleMessage sets up the buttons through OfferAgain and starts the chest, and after
 * kOpenSeconds StartPops adds the placeholder rows and schedules one Pop for each reward. These
 * timers are registered under the window itself, so one cancel in Finish or OnHide stops whatever
 * has not run yet.
 */
#include "ui/screens/rewards/OpenBaoXiangWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/screens/rewards/RewardDisplay.h"

using engine::Vector2;
using engine::ui::Panel;

namespace {

constexpr int kChestSortingOrder = 10;
constexpr float kPopRise = 40;
constexpr float kPopMoveSeconds = 0.7f;
constexpr float kPopGrowScale = 1.7f;
constexpr float kPopGrowSeconds = 0.4f;
constexpr float kPopSettleSeconds = 0.2f;

// A missing chest or transition is skipped, and the pops go on without the animation.
void PlayChest(Panel* chest, const char* transition) {
    if (engine::ui::Transition* t = chest ? chest->GetTransition(transition) : nullptr) t->Play();
}

}  // namespace

OpenBaoXiangWindow::OpenBaoXiangWindow() : BoundWindow("OpenBaoXiangWindow") {}

void OpenBaoXiangWindow::OnPageBuilt() {
    uis->okBtn->clicked.Set([this] { Finish(); });
    uis->closeBtn->clicked.Set([this] { Finish(); });
}

// The pop sequence ends with the window, also while its close animation still plays.
void OpenBaoXiangWindow::OnHide() {
    TweenTimers::cancel(this);
}

void OpenBaoXiangWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1 || !uis) return;
    const auto* payload = std::any_cast<UIManagerExtension::BaoXiangPayload>(&para);
    // A payload of another type counts as no rewards and no again action, so the window still
    // opens with its "continue" page.
    std::vector<RewardItem> rewards = payload ? payload->first : std::vector<RewardItem>{};
    OfferAgain(payload ? payload->second : nullptr);

    Panel* chest = uis->baoxiang.root.Get();
    if (chest) chest->SetSortingOrder(kChestSortingOrder);
    PlayChest(chest, "open");
    // The closure owns the list, since the message's payload need not outlive this call.
    TweenTimers::delayedCall(this, kOpenSeconds,
                             [this, rewards = std::move(rewards)] { StartPops(rewards); });
}

void OpenBaoXiangWindow::OfferAgain(std::function<void()> again) {
    if (!again) {
        uis->stateCtr->SetSelectedPage("continue");
        return;
    }
    uis->stateCtr->SetSelectedPage("again");
    uis->againBtn->clicked.Set([name = GetName(), again = std::move(again)] {
        // Closing may free this handler; the action runs from a copy.
        const std::function<void()> action = again;
        AdSdkManager* ads = AdSdkManager::Instance();
        // The window closes first only when a video is ready; otherwise it stays open while the
        // action runs.
        if (ads && ads->HasVideo()) UIManager::Singleton().Close(name);
        action();
    });
}

void OpenBaoXiangWindow::StartPops(const std::vector<RewardItem>& rewards) {
    engine::ui::ListView* list = uis->itemList.Get();
    if (!list) return;
    // All placeholders are added before the first pop, so each Pop finds its own place by index in
    // a list that no longer grows.
    for (std::size_t i = 0; i < rewards.size(); ++i) list->AddPooledRow();
    // The first reward pops without delay and the third, at index 2, 0.8 s later, which is 2.55 s
    // after the message.
    for (std::size_t i = 0; i < rewards.size(); ++i)
        TweenTimers::delayedCall(this, static_cast<float>(i) * kPopInterval,
                                 [this, i, reward = rewards[i]] { Pop(static_cast<int>(i), reward); });
}

void OpenBaoXiangWindow::Pop(int index, const RewardItem& reward) {
    // Nothing pops for an item without a row; its placeholder stays empty.
    const itemItem* row = RewardDisplay::ItemRow(reward.itemId);
    Panel* pane = GetContentPane();
    Panel* chest = uis->baoxiang.root.Get();
    if (!row || !pane || !chest) return;
    PlayChest(chest, "popReward");

    engine::ui::WidgetPtr<Panel> made = RewardDisplay::CreateComponent("CommonReward3");
    if (!made) return;
    UIManagerExtension::SetItemInfo(made.get(), *row, reward.count);
    Panel* cell = static_cast<Panel*>(pane->AddChild(std::move(made)));
    // Starts the cell half its width left of the chest's x: with the chest at (300, 400) and a
    // cell 100 wide, it starts at (250, 440).
    cell->SetXY(chest->GetXY() + Vector2{-cell->GetWidth() / 2, kPopRise});
    cell->SetScale(0, 0);

    const engine::ui::Widget* place = uis->itemList->GetChildAt(index);
    // The placeholder's position is relative to its list, so its origin is converted to the pane,
    // where the cell lives. Without a placeholder the cell stays where it popped.
    const Vector2 target = place ? place->PointToWorld({0, 0}, pane) : cell->GetXY();
    cell->AnimateMove(target, kPopMoveSeconds);
    const engine::Handle<Panel> handle(cell);
    // The cell grows from 0 to 1.7 in 0.4 s and settles to 1 in another 0.2 s, so it has its final
    // size just before the 0.7 s move ends.
    cell->AnimateScale({kPopGrowScale, kPopGrowScale}, kPopGrowSeconds)
        .SetEase(engine::ui::EaseType::Linear)
        .OnComplete([handle] {
            if (Panel* c = handle.Get()) c->AnimateScale({1, 1}, kPopSettleSeconds);
        });
}

void OpenBaoXiangWindow::Finish() {
    // Stops the pops still waiting, so none of them runs on a closing window.
    TweenTimers::cancel(this);
    CloseSelf();
}
