/*
 * Shows one week of sign-in rewards and grants today's, singly or doubled after a video. The saved
 * count of signed days picks both the week's first table row and today's cell, and filling that
 * cell remembers its configuration for the claim. Both buttons end in Claim, which pays once per
 * opening, records the sign-in, advances the day count and closes the window. The days must
 * therefore be filled before anything can be claimed.
 */
#include "ui/screens/daily/SignWindow.h"

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainSignWindowCollect.h"
#include "ui/screens/daily/DailyWindowSupport.h"

namespace {

constexpr const char* kPageHave = "have";
constexpr const char* kPageCanGet = "canGet";
constexpr const char* kPageFuture = "future";
constexpr const char* kTodayGot = "get";
constexpr int kDayTextId = 1602;

}  // namespace

SignWindow::SignWindow() : BoundWindow("SignWindow") {}

SignWindow::~SignWindow() = default;

int SignWindow::FirstRowOfWeek(int signedDays, int rowCount) {
    // Integer division rounds down to a whole week: 9 signed days give 9 / 7 * 7 = 7, so the
    // second week starts at row 7.
    const int weekStart = signedDays / kWeekDays * kWeekDays;
    // Past the table the last full week repeats, starting eight rows from the end.
    return weekStart < rowCount - kWeekDays ? weekStart : rowCount - 8;
}

void SignWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    uis->getBtn->clicked.Set([this] { OnGet(); });
    uis->doubleBtn->clicked.Set([this] { OnDouble(); });
    FillDays();
}

void SignWindow::FillDays() {
    const int rowCount = static_cast<int>(ConfigsManager::Instance().signinSet.Count());
    const int signedDays = Archive::GetSignDayCount();
    const int first = FirstRowOfWeek(signedDays, rowCount);
    // The count covers days already signed, so its remainder is the zero-based cell of the next
    // one: 9 signed days give 2, the third cell.
    const int today = signedDays % kWeekDays;
    engine::ui::ListView* list = uis->itemList.Get();
    if (list->NumChildren() < kWeekDays)
        engine::Log::Error("签到列表少于7个格子: " + std::to_string(list->NumChildren()));
    // A list with too few cells is only logged; the days that have a cell are still filled.
    for (int day = 0; day < kWeekDays && day < list->NumChildren(); ++day)
        FillDay(ListCell::AsPanel(list->GetChildAt(day), "SignWindow.itemList"), day, first + day, today);
    uis->todayGetStateCtr->SetSelectedPage(Archive::CanSign() ? kPageCanGet : kTodayGot);
}

// Fills one day's cell. The day is its place in the week and the row its place in the table; the
// two differ by the week's first row.
void SignWindow::FillDay(engine::ui::Panel* cell, int day, int row, int today) {
    if (!cell) return;
    const auto& rows = ConfigsManager::Instance().signinSet.getList();
    PanelParts::SetChildText(cell, "dayTxt", TableExtension::GetLanguageTextFormat(kDayTextId, day + 1));
    // Without a configuration row the cell keeps only its day text, and if it is today's, nothing
    // is remembered and Claim will refuse.
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        engine::Log::Error("签到配置不足, 第" + std::to_string(day + 1) +
                           "天没有配置行: " + std::to_string(row));
        return;
    }
    const signinItem* cfg = rows[static_cast<std::size_t>(row)];
    // Today's row stays claimable even when its cell cannot show its reward.
    if (day == today) {
        curCanGetItem = engine::Handle<engine::ui::Panel>(cell);
        curCfg = cfg;
    }
    // The first six days show a single reward, the first of their row; the seventh cell has a list
    // for all of its rewards.
    if (day < kWeekDays - 1) {
        const RewardItemItem* reward =
            cfg->rewardIds().empty()
                ? nullptr
                : ConfigsManager::Instance().RewardItemSet.GetItem(cfg->rewardIds().front());
        // The reward can still be null here, when the row names none or the id is not in the
        // table. The early return below keeps the count line from dereferencing it.
        const itemItem* item = RewardRows::ItemOf(reward);
        if (!item) {
            engine::Log::Error("签到奖励物品不存在, 签到行: " + std::to_string(cfg->id()));
            return;
        }
        if (auto* icon = cell->GetChild<engine::ui::Loader>("iconLoader"))
            icon->SetUrl(UIManager::GetItemUrl("Main", item->icon()));
        if (auto* bg = cell->GetChild<engine::ui::Loader>("bgLoader"))
            bg->SetUrl(UIManager::GetItemUrl("Main", item->bgIcon()));
        PanelParts::SetChildText(cell, "countTxt", std::to_string(RewardRows::DrawDisplayCount(*reward)));
    } else if (auto* rewards = cell->GetChild<engine::ui::ListView>("itemList")) {
        rewards->RecycleAll();
        for (const RewardItemItem* reward : RewardRows::Lookup(cfg->rewardIds(), true))
            if (auto* item = ListCell::AsPanel(rewards->AddPooledRow(), "SignItemBig.itemList"))
                RewardRows::FillItemCell(item, *reward, *RewardRows::ItemOf(reward));
    } else {
        engine::Log::Error("签到第7天格子缺少列表 itemList");
    }
    // Once today is claimed the count has moved on: after the third claim today is 3, so cells 0
    // to 2 show as taken and cell 3 stays future because CanSign is false.
    const char* page = kPageFuture;
    if (day < today)
        page = kPageHave;
    else if (day == today && Archive::CanSign())
        page = kPageCanGet;
    PanelParts::SelectPage(cell, "get", page);
}

void SignWindow::OnGet() {
    if (!Archive::CanSign()) return;
    Claim(1, uis->getBtn.Get());
}

void SignWindow::OnDouble() {
    // Asked before the video starts, so nobody watches one for a day already signed.
    if (!Archive::CanSign()) return;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The window may close while the video plays; the handle lets the callback notice that.
    engine::Handle<SignWindow> self(this);
    // The success action does not ask CanSign again: the video was started for today's claim. It
    // pays only while this opening has not claimed yet and the window is still live.
    ads->ShowVideo(AdSceneId::signIn, [self] {
        if (SignWindow* window = self.Get(); WindowLiveness::IsLive(window) && window->uis)
            window->Claim(2, window->uis->doubleBtn.Get());
    });
}

// Pays the day's rewards the given number of times. The flag covers the case where the single
// claim and a video, or two videos, finish in the same opening.
void SignWindow::Claim(int times, const engine::ui::Widget* from) {
    if (claimed) return;
    if (!curCfg) {
        engine::Log::Error("今天没有签到配置, 无法领取");
        return;
    }
    UIManagerExtension::ConfiguredRewards rows;
    // Two rewards A and B claimed twice become A, B, A, B rather than two rows with doubled
    // counts.
    const UIManagerExtension::ConfiguredRewards once = RewardRows::Lookup(curCfg->rewardIds(), false);
    // Each copy of a row is drawn and granted on its own.
    for (int i = 0; i < times; ++i) rows.insert(rows.end(), once.begin(), once.end());
    // Set only after the configuration check, so a refused claim does not use up this opening.
    claimed = true;
    if (engine::ui::Panel* cell = curCanGetItem.Get()) PanelParts::SelectPage(cell, "get", kPageHave);
    // These two belong together: the first closes today, the second moves the next sign-in to the
    // following cell and row.
    Archive::SetSign();
    Archive::AddSignDayCount();
    UIManager& uimgr = UIManager::Singleton();
    UIManagerExtension::ShowRewards(uimgr, rows, from, "signIn");
    uis->todayGetStateCtr->SetSelectedPage(kTodayGot);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportResConsume("每日签到资源获取", rows, 1, 1);
    // Closing comes last because the steps before it still use the window's page and cells.
    CloseSelf();
}

void SignWindow::OnShown() {
    // Passing true lets the run's first showing go by without an interstitial.
    DailyWindowSupport::AdsOnShown(AdSdkManager::SceneName::sign, true);
}

void SignWindow::OnHide() {
    DailyWindowSupport::AdsOnHidden();
}

void SignWindow::HandleMessage(std::int32_t, const std::any&) {}

void SignWindow::OnSystemBackKey() {
    CloseSelf();
}
