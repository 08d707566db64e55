/*
 * Runs three small board windows: one trades diamonds or a video for dice, one turns a video into
 * a throw of a chosen face, one lists the candy levels. Each wires its buttons when the page is
 * built and keeps no state of its own: balances and levels come from Archive, amounts from the
 * design tables. A video answers through a callback that may find the window gone, so both video
 * paths capture a handle and resolve it with Live before touching the window.
 */
#include "ui/screens/board/DaFuWengSideWindows.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/board/DaFuWengScene.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainDaFuWengBuyShaiZiCountWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengTangGuoLevelInfosWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengTangGuoLevelItemCollect.h"
#include "ui/framework/bindings/MainDaFuWengZhiDingShaiZiWindowCollect.h"

namespace {

constexpr int kDice = 3;
constexpr int kTooFewDiamonds = 1203;

// A missing row reads as 0 instead of failing, so the labels then show 0 or +0.
int Tuning(AnythingId id) {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(id);
    return row ? row->intValue() : 0;
}

// A window handle that reads none once the window is closed or replaced.
template <class W>
W* Live(const engine::Handle<W>& handle) {
    // The null test comes first because the other two read the window. The name lookup catches a
    // newer window of the same name having taken this one's place in the manager.
    W* window = handle.Get();
    return window && !window->IsClose() && UIManager::Singleton().GetWindow(window->GetName()) == window
               ? window
               : nullptr;
}

}  // namespace

DaFuWengBuyShaiZiCountWindow::DaFuWengBuyShaiZiCountWindow() : BoundWindow("DaFuWengBuyShaiZiCountWindow") {}
DaFuWengBuyShaiZiCountWindow::~DaFuWengBuyShaiZiCountWindow() = default;

void DaFuWengBuyShaiZiCountWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    // Labels and purchases read the same table rows, so the price shown is the price charged.
    uis->diamondBtn->SetTitle(std::to_string(Tuning(AnythingId::DicePurchaseDiamonds)));
    uis->diamondBuyCountTxt->SetText("+" + std::to_string(Tuning(AnythingId::DicePerPurchase)));
    uis->adBuyCountTxt->SetText("+" + std::to_string(Tuning(AnythingId::DicePerVideo)));
    uis->diamondBtn->clicked.Set([this] { BuyWithDiamonds(); });
    uis->adBtn->clicked.Set([this] { BuyWithVideo(); });
}

void DaFuWengBuyShaiZiCountWindow::BuyWithDiamonds() {
    const int price = Tuning(AnythingId::DicePurchaseDiamonds);
    // An exact balance is enough: at a price of 50, 50 diamonds buy and leave 0, while 49 only
    // bring up the tip.
    if (Archive::GetDiamond() < price) {
        UIManagerExtension::ShowTip(UIManager::Singleton(), kTooFewDiamonds);
        return;
    }
    Archive::SubDiamond(price);
    // The button is only the start point of the flying dice; the number granted does not depend on
    // it.
    Grant(Tuning(AnythingId::DicePerPurchase), uis ? uis->diamondBtn.Get() : nullptr);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("探险购买骰子资源消耗", price, 1, 2);
}

void DaFuWengBuyShaiZiCountWindow::BuyWithVideo() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<DaFuWengBuyShaiZiCountWindow> self(this);
    ads->ShowVideo(AdSceneId::DaFuWengShaiZi, [self] {
        // A live window grants with the flying dice. If it was closed during the video, the dice
        // go straight into the archive, so the video still pays.
        DaFuWengBuyShaiZiCountWindow* window = Live(self);
        window ? window->Grant(Tuning(AnythingId::DicePerVideo),
                               window->uis ? window->uis->adBtn.Get() : nullptr)
               : Archive::AddItemCount(kDice, Tuning(AnythingId::DicePerVideo));
    });
}

void DaFuWengBuyShaiZiCountWindow::Grant(int count, const engine::ui::Widget* from) {
    // The archive is updated before the animation opens, so the dice are owned whatever happens to
    // ItemFlyWindow.
    Archive::AddItemCount(kDice, count);
    // The fly start already spreads the dice over 0.6 of the button.
    const auto [centre, size] = UIManagerExtension::FlyStartOf(from);
    // Two vectors in fixed order, centre then size, and the count: centre (100, 200), size (48,
    // 24) and 3 dice give {(100, 200, 0), (48, 24, 0)} and 3.
    std::pair<std::vector<engine::Vector3>, std::int32_t> payload{
        {engine::Vector3(centre.x, centre.y, 0), engine::Vector3(size.x, size.y, 0)}, count};
    UIManager::Singleton().OpenWithMsg("ItemFlyWindow", UILayer::Notice, 2, std::move(payload));
}

DaFuWengZhiDingShaiZiWindow::DaFuWengZhiDingShaiZiWindow() : BoundWindow("DaFuWengZhiDingShaiZiWindow") {}
DaFuWengZhiDingShaiZiWindow::~DaFuWengZhiDingShaiZiWindow() = default;

void DaFuWengZhiDingShaiZiWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    uis->itemList->rowClicked.Set([this](engine::ui::UiEvent& context) {
        auto** item = context.DataAs<engine::ui::Widget*>();
        // The cell's position in the list decides the face, so the cells must stand in face order.
        if (item && *item && uis) Choose(uis->itemList->GetChildIndex(*item));
    });
}

void DaFuWengZhiDingShaiZiWindow::Choose(int k) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads || k < 0) return;
    engine::Handle<DaFuWengZhiDingShaiZiWindow> self(this);
    ads->ShowVideo(AdSceneId::DaFuWengZhiDingShaiZi, [self, k] {
        // Closing and throwing are independent: the throw still happens if the player closed the
        // window during the video. The scene is looked up only now because it may have ended
        // meanwhile. Index 2 throws face 3.
        if (DaFuWengZhiDingShaiZiWindow* window = Live(self)) window->CloseSelf();
        if (DaFuWengScene* scene = DaFuWengScene::Singleton()) scene->ZhiDingShaiZi(k + 1);
    });
}

DaFuWengTangGuoLevelInfosWindow::DaFuWengTangGuoLevelInfosWindow()
    : BoundWindow("DaFuWengTangGuoLevelInfosWindow") {}
DaFuWengTangGuoLevelInfosWindow::~DaFuWengTangGuoLevelInfosWindow() = default;

void DaFuWengTangGuoLevelInfosWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    const auto& rows = ConfigsManager::Instance().dafuwenTangGuoLevelRewardSet.getList();
    const int claimed = Archive::GetDaFuWengTangGuoLevel();
    const int count = static_cast<int>(rows.size());
    // Rows are added from the last level down, which puts the highest on top; level r is rows[r -
    // 1].
    for (int r = count; r >= 1; --r) {
        auto* cell = dynamic_cast<engine::ui::Panel*>(uis->itemList->AddPooledRow());
        if (!cell) continue;
        // The try sits inside the loop so that one mismatched cell does not stop the remaining
        // levels.
        try {
            MainDaFuWengTangGuoLevelItemCollect item(cell);
            item.levelTxt->SetText(std::to_string(r));
            item.haveTopCtr->SetSelectedPage(r == count ? "false" : "true");
            UIManagerExtension::SetItemInfo(item.rewardBtn.root.Get(), rows[r - 1]->rewardItemId(),
                                            rows[r - 1]->rewardCount());
            // The saved level counts the levels claimed: with 2 saved, levels 1 and 2 show "yes"
            // and level 3 shows "no".
            item.getCtr->SetSelectedPage(r - 1 < claimed ? "yes" : "no");
        } catch (const BindingError&) {
            // The row component does not match its binding; logged by the binding, the row stays blank.
        }
    }
    // Level r sits at index count - r, so this scrolls to the last level claimed: with 10 rows and
    // 3 claimed, index 7 is level 3. With none claimed, 10 is clamped to 9, level 1. An empty list
    // is skipped because clamp needs a low bound not above the high one.
    if (count > 0) uis->itemList->ScrollToView(std::clamp(count - claimed, 0, count - 1), true, true);
}
