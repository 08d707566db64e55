/*
 * Builds the milestone rows once, when the page is built, and pays a row out when its button is
 * pressed. The login day picks the table rows through RowOfSlot, FillSlot binds and fills one row,
 * and Claim later works from what FillSlot left in `slots`. The video count is read once into
 * `dayAdCount`, so the progress text, the row's page and the claim check agree. The claimed flags
 * stay in the save, keyed by slot position and not by table row.
 */
#include "ui/screens/daily/WatchAdRewardWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainWatchAdRewardItemCollect.h"
#include "ui/framework/bindings/MainWatchAdRewardWindowCollect.h"
#include "ui/screens/daily/DailyWindowSupport.h"

namespace {

constexpr int kProgressTextId = 1803;

// Shows or hides the claimed mark of every reward cell of a milestone row.
void MarkClaimed(engine::ui::ListView* rewards, bool claimed) {
    for (int i = 0; i < rewards->NumChildren(); ++i)
        if (auto* cell = rewards->GetChildAt(i)->As<engine::ui::Panel>())
            if (engine::ui::Widget* mark = cell->GetChild("getImage")) mark->SetVisible(claimed);
}

}  // namespace

WatchAdRewardWindow::WatchAdRewardWindow() : BoundWindow("WatchAdRewardWindow") {}

// Defined here because the header only forward-declares the binding classes, and the unique_ptr in
// Slot needs the complete type to delete it.
WatchAdRewardWindow::~WatchAdRewardWindow() = default;

// Each login day moves on by three rows and wraps at the table's end: with 5 rows, day 4 slot 1
// gives 13 % 5 = 3. The product is taken in 64 bits so that a large day cannot overflow. `%` keeps
// the sign, so a negative index is lifted back into range (-3 becomes 2). An empty table gives -1.
int WatchAdRewardWindow::RowOfSlot(int loginDay, int slot, int rowCount) {
    if (rowCount <= 0) return -1;
    const long long index = (static_cast<long long>(loginDay) * kSlots + slot) % rowCount;
    return static_cast<int>(index < 0 ? index + rowCount : index);
}

void WatchAdRewardWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });

    uis->itemList->RecycleAll();
    const auto& rows = ConfigsManager::Instance().watchAdRewardSet.getList();
    dayAdCount = Archive::GetDayAdCount();
    if (rows.empty()) {
        engine::Log::Error("WatchAdRewardWindow: watchAdRewardSet has no rows");
        return;
    }
    const int loginDay = Archive::GetLoginDay();
    // The empty table has been turned away above, so RowOfSlot cannot answer -1 here. With fewer
    // than three rows, slots repeat a row.
    for (int s = 0; s < kSlots; ++s)
        FillSlot(s, *rows[static_cast<std::size_t>(RowOfSlot(loginDay, s, static_cast<int>(rows.size())))]);
}

void WatchAdRewardWindow::FillSlot(int s, const watchAdRewardItem& cfg) {
    engine::ui::Panel* cell =
        ListCell::AsPanel(uis->itemList->AddPooledRow(), "WatchAdRewardWindow.itemList");
    // The slot then keeps its null `cfg` and `uis`, which Claim and SetText check for.
    if (!cell) return;
    Slot& slot = slots[static_cast<std::size_t>(s)];
    slot.cfg = &cfg;
    slot.uis = std::make_unique<MainWatchAdRewardItemCollect>(cell);
    slot.uis->SetText(UIManager::Singleton().curLanguage);
    slot.uis->descTxt->SetText(
        TableExtension::GetLanguageTextFormat(kProgressTextId, dayAdCount, cfg.adCount()));

    engine::ui::ListView* rewards = slot.uis->itemList.Get();
    rewards->RemoveChildren();
    const bool claimed = Archive::IsWatchAdRewardGet(s);
    slot.rewards = RewardRows::Lookup(cfg.rewardIds(), true);
    for (const RewardItemItem* reward : slot.rewards)
        if (auto* item = ListCell::AsPanel(rewards->AddPooledRow(), "WatchAdRewardItem.itemList"))
            RewardRows::FillItemCell(item, *reward, *RewardRows::ItemOf(reward));
    MarkClaimed(rewards, claimed);

    // The claimed flag is tested first and wins over the count. Reaching the count exactly is
    // enough, and only the "canGet" page gets a click handler.
    if (claimed) {
        slot.uis->getCtr->SetSelectedPage("have");
    } else if (dayAdCount < cfg.adCount()) {
        slot.uis->getCtr->SetSelectedPage("future");
    } else {
        slot.uis->getCtr->SetSelectedPage("canGet");
        slot.uis->getBtn->clicked.Set([this, s] { Claim(s); });
    }
}

void WatchAdRewardWindow::Claim(int s) {
    Slot& slot = slots[static_cast<std::size_t>(s)];
    // The flag is read again from the save, so a repeated call for a paid slot ends here.
    if (!slot.cfg || !slot.uis || Archive::IsWatchAdRewardGet(s) || dayAdCount < slot.cfg->adCount()) return;
    engine::ui::Button* getBtn = slot.uis->getBtn.Get();
    getBtn->clicked.Clear();
    Archive::GetWatchAdReward(s);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), slot.rewards, getBtn, "home_videoReward");
    MarkClaimed(slot.uis->itemList.Get(), true);
    slot.uis->getCtr->SetSelectedPage("have");
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("观影回馈资源获取", slot.rewards, 1, 1);
}

void WatchAdRewardWindow::SetText(const std::string& lang) {
    BoundWindow::SetText(lang);
    for (const Slot& slot : slots)
        if (slot.uis) slot.uis->SetText(lang);
}

void WatchAdRewardWindow::OnShown() {
    DailyWindowSupport::AdsOnShown(AdSdkManager::SceneName::watchAdreward);
}

void WatchAdRewardWindow::OnHide() {
    DailyWindowSupport::AdsOnHidden(true);
}

void WatchAdRewardWindow::HandleMessage(std::int32_t, const std::any&) {}

void WatchAdRewardWindow::OnSystemBackKey() {
    CloseSelf();
}
