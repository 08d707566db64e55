/*
 * Pays the random event and plays the chest opening. The random event draws one config row while
 * its page is built, and both buttons pay from that row: the plain count at once, or the ad count
 * when the video answers. The chest dialog waits for message 1 with its reward list, then uses
 * timers on its root to send one cell per reward flying to a list row. Confirming cancels those
 * timers, closes the dialog and hands control back to the board scene.
 */
#include "ui/screens/board/DaFuWengEventWindows.h"

#include <string>
#include <vector>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/board/DaFuWengScene.h"
#include "ui/framework/RewardItem.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainDaFuWengBaoXiangWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengRandomEventRewardWindowCollect.h"

namespace {

constexpr const char* kReason = "dafuwong_suijishijian";

}  // namespace

DaFuWengRandomEventRewardWindow::DaFuWengRandomEventRewardWindow()
    : BoundWindow("DaFuWengRandomEventRewardWindow") {}
DaFuWengRandomEventRewardWindow::~DaFuWengRandomEventRewardWindow() = default;

const char* DaFuWengRandomEventRewardWindow::Placement(int itemId) {
    switch (itemId) {
        case 1:
            return "DFWRandomGem";
        case 2:
            return "DFWRandomCoin";
        case 3:
            return "DFWRandomDice";
        default:
            return "DFWRandomBlueprint";
    }
}

void DaFuWengRandomEventRewardWindow::OnPageBuilt() {
    uis->getBtn->clicked.Set([this] { Get(); });
    uis->adGetBtn->clicked.Set([this] { AdGet(); });
    const auto& rows = ConfigsManager::Instance().dafuwenRandomEventSet.getList();
    // Without rows eventCfg stays null: Get then just closes the window, and AdGet and Pay return
    // early.
    if (rows.empty()) return;
    // The upper bound passed is the row count, so Between has to exclude it: with 5 rows the index
    // must stay within 0 to 4.
    eventCfg = rows[engine::Random::Between(0, static_cast<int>(rows.size()))];
    UIManagerExtension::SetItemInfo(uis->rewardItem.root.Get(), eventCfg->ImtemId(), eventCfg->count());
    UIManagerExtension::SetItemInfo(uis->adRewardItem.root.Get(), eventCfg->ImtemId(), eventCfg->adCount());
    uis->titleTxt->SetText(TableExtension::GetLanguageText(eventCfg->description()));
}

// The reward does not depend on the ad manager; only the report is skipped when there is none.
void DaFuWengRandomEventRewardWindow::Pay(int count) {
    if (!eventCfg) return;
    UIManagerExtension::ShowRewards(UIManager::Singleton(), eventCfg->ImtemId(), count, nullptr, kReason);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("探险资源获取", count, eventCfg->ImtemId(), 1);
}

void DaFuWengRandomEventRewardWindow::Get() {
    if (!eventCfg) return CloseSelf();
    Pay(eventCfg->count());
    CloseSelf();
}

void DaFuWengRandomEventRewardWindow::AdGet() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads || !eventCfg) return;
    engine::Handle<DaFuWengRandomEventRewardWindow> self(this);
    ads->ShowVideo(Placement(eventCfg->ImtemId()), [self] {
        DaFuWengRandomEventRewardWindow* window = self.Get();
        // The event pays once: a late answer after the window went pays nothing more.
        if (!window || window->IsClose() || !window->eventCfg) return;
        window->Pay(window->eventCfg->adCount());
        window->CloseSelf();
    });
}

DaFuWengBaoXiangWindow::DaFuWengBaoXiangWindow() : BoundWindow("DaFuWengBaoXiangWindow") {}
DaFuWengBaoXiangWindow::~DaFuWengBaoXiangWindow() = default;

void DaFuWengBaoXiangWindow::OnPageBuilt() {
    uis->okBtn->clicked.Set([this] { Confirm(); });
}

void DaFuWengBaoXiangWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1 || !uis) return;
    const auto* list = std::any_cast<UIManagerExtension::RewardList>(&para);
    if (!list) return;
    // Copied because the timers below run after this call has returned, when para may no longer
    // exist.
    const UIManagerExtension::RewardList rewards = *list;
    engine::ui::Panel* chest = uis->baoxiang.root.Get();
    chest->SetSortingOrder(10);
    if (engine::ui::Transition* open = chest->GetTransition("open")) open->Play();
    engine::Handle<DaFuWengBaoXiangWindow> self(this);
    // Nothing pops until OpenDelay has passed. The timers here and below are tied to the root,
    // which is what Confirm cancels them by.
    TweenTimers::delayedCall(uis->root.Get(), OpenDelay, [self, rewards] {
        DaFuWengBaoXiangWindow* window = self.Get();
        if (!window || !window->uis) return;
        // The rows are added before the first cell flies, because cell i looks up row i as its
        // landing place. This counts on the list starting empty.
        for (std::size_t i = 0; i < rewards.size(); ++i) window->uis->itemList->AddPooledRow();
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            const RewardItem reward = rewards[i];
            // Spaces the pops evenly: reward 0 comes at once, reward 1 after 0.4 s and reward 2
            // after 0.8 s, counted from the end of OpenDelay.
            TweenTimers::delayedCall(
                window->uis->root.Get(), static_cast<float>(i) * PopInterval, [self, reward, i] {
                    DaFuWengBaoXiangWindow* w = self.Get();
                    if (!w || !w->uis) return;
                    engine::ui::Panel* box = w->uis->baoxiang.root.Get();
                    if (engine::ui::Transition* pop = box->GetTransition("popReward")) pop->Play();
                    auto made = UIManager::CreateObject("Main", "CommonReward3");
                    auto* cell = dynamic_cast<engine::ui::Panel*>(made.get());
                    engine::ui::Widget* target = w->uis->itemList->GetChildAt(static_cast<int>(i));
                    if (!cell || !target) return;
                    UIManagerExtension::SetItemInfo(cell, reward.itemId, reward.count);
                    engine::ui::Panel* pane = w->GetContentPane();
                    engine::ui::Widget* flying = pane->AddChild(std::move(made));
                    // Half the cell's width is taken off the chest's x: a chest at (300, 500) and
                    // a cell 120 wide give (240, 540).
                    flying->SetXY(box->GetX() - flying->GetWidth() / 2, box->GetY() + 40);
                    flying->SetScale(0, 0);
                    // The row and the cell have different parents, so the row's origin goes
                    // through global coordinates into those of the pane.
                    flying->AnimateMove(pane->GlobalToLocal(target->LocalToGlobal({0, 0})), 0.7f);
                    engine::Handle<engine::ui::Widget> handle(flying);
                    // Growing takes 0.4 s and shrinking back 0.2 s, so the cell is at normal size
                    // 0.1 s before its 0.7 s move ends.
                    flying->AnimateScale({1.7f, 1.7f}, 0.4f).OnComplete([handle] {
                        if (engine::ui::Widget* f = handle.Get()) f->AnimateScale({1, 1}, 0.2f);
                    });
                });
        }
    });
}

void DaFuWengBaoXiangWindow::Confirm() {
    // Cancelled before closing, so rewards that have not popped yet are not shown once the player
    // confirms.
    if (uis) TweenTimers::cancel(uis->root.Get());
    CloseSelf();
    if (DaFuWengScene* scene = DaFuWengScene::Singleton()) scene->BaoXiangRewardCmp();
}
