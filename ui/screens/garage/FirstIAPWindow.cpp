/*
 * Fills the reward lists of days two and three, binds the purchase button and lets the player
 * claim one day's gift at a time. The saved day number drives everything: Refresh turns it into a
 * controller page and the state of the claim button, and Claim uses it to find the reward row. A
 * purchase event on the bus and each completed claim lead back to Refresh. The listener added when
 * the page is built is removed on close.
 */
#include "ui/screens/garage/FirstIAPWindow.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/screens/garage/PurchaseButton.h"

namespace {

EventDispatcher& Bus() {
    return SingletonBase<EventDispatcher>::Singleton();
}

const std::vector<std::int32_t>& DayRewardIds(AnythingId dayRow) {
    // The function returns a reference, so the empty result needs static storage to outlive the
    // call.
    static const std::vector<std::int32_t> none;
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(dayRow);
    return row ? row->intArray() : none;
}

}  // namespace

void FirstIAPWindow::OnPageBuilt() {
    PanelWindow::OnPageBuilt();
    FillRewardList(uis->day2RewardList.Get(), AnythingId::FirstPurchaseDay2);
    FillRewardList(uis->day3RewardList.Get(), AnythingId::FirstPurchaseDay3);
    const AnythingItem* product =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::FirstPurchaseProduct);
    PurchaseButton::Bind(uis->buyBtn.Get(), product ? product->intValue() : 0);
    if (auto* get = uis->getBtn.Get()) get->clicked.Set([this] { Claim(); });
    Refresh();
    Bus().AddListener(EventID::IPASuccess, this, &FirstIAPWindow::Refresh);
}

void FirstIAPWindow::OnClose() {
    Bus().RemoveListener(EventID::IPASuccess, this, &FirstIAPWindow::Refresh);
}

void FirstIAPWindow::FillRewardList(engine::ui::ListView* list, AnythingId dayRow) {
    if (!list) return;
    // Rows from an earlier fill are recycled first, otherwise the new ones would be appended to
    // them.
    list->RecycleAll();
    for (const std::int32_t rewardId : DayRewardIds(dayRow))
        UIManagerExtension::SetItemInfoByRewardId(dynamic_cast<engine::ui::Panel*>(list->AddPooledRow()),
                                                  rewardId);
}

void FirstIAPWindow::Refresh() {
    if (!uis) return;
    const int claimed = Archive::GetFirstIAPDay();
    // The clamp keeps the name within pages "0" to "4": a saved 7 selects "4".
    if (uis->firstBuyDayCtr) uis->firstBuyDayCtr->SetSelectedPage(std::to_string(std::clamp(claimed, 0, 4)));
    // On day 2, a day count of 1 disables the button and 2 enables it.
    if (auto* get = uis->getBtn.Get()) get->SetEnabled(Archive::GetFirstIAPDayCount() >= claimed);
}

void FirstIAPWindow::Claim() {
    const int day = Archive::GetFirstIAPDay();
    // Only days 1 to 3 have a gift; 0 and 4 leave without granting.
    if (day < 1 || day > 3) return;
    const ConfigsManager& tables = ConfigsManager::Instance();
    UIManagerExtension::ConfiguredRewards rewards;
    for (const std::int32_t rewardId :
         DayRewardIds(static_cast<AnythingId>(static_cast<int>(AnythingId::FirstPurchaseProduct) + day)))
        if (const RewardItemItem* row = tables.RewardItemSet.GetItem(rewardId)) rewards.push_back(row);
    UIManagerExtension::ShowRewards(Ui(), rewards, nullptr, "fufeishangpin");
    // Runs after the rewards are collected, since they depend on the day read before this change.
    Archive::AddFirstIAPDay();
    Refresh();
}
