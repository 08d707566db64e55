/*
 * Runs the shop page's two sections: daily boxes, claimed by video, price or for free, and
 * limited-time offers, drawn at random and bought with coins or diamonds. Claim counts, cooldown,
 * drawn offers and the wallet live in Archive; the cells only display them and are rebuilt from
 * there. While the page is shown, a one-second loop updates the countdowns and draws new offers
 * when the interval has passed, and a day change rebuilds the daily boxes. Videos answer later, so
 * their callbacks first check that the page still lives and that the saved count has not moved.
 */
#include "ui/screens/shop/ShopPage.h"

#include <algorithm>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/ListExtension.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainShopPageCollect.h"
#include "ui/framework/bindings/MaindayFreeItemCollect.h"
#include "ui/framework/bindings/MainlimitTimeRefreshItemCollect.h"
#include "ui/screens/garage/GaragePageKit.h"

namespace {

constexpr std::int32_t kFreeDiamondBox = 1001;
constexpr std::int32_t kPrimaryPack = 1003;
constexpr int kDiamondBoxCooldown = 180;
constexpr int kOffersDrawn = 4;
constexpr int kVideoRedrawsPerDay = 5;
constexpr int kClaimsLeftTextId = 701;
constexpr int kRefreshTextId = 757;
constexpr int kCoolingTip = 1204;
constexpr int kTooFewCoinsTip = 1201;
constexpr int kTooFewDiamondsTip = 1203;
constexpr const char* kTomorrowText = "明天刷新";

UIManager& Ui() {
    return UIManager::Singleton();
}

const ConfigsManager& Tables() {
    return GaragePageKit::Tables();
}

// The rewards of an offer that can be granted; each one that cannot is logged.
UIManagerExtension::ConfiguredRewards GrantableRewards(const limitTimeRefreshRewardItem& offer) {
    UIManagerExtension::ConfiguredRewards rows;
    // Only the rows that resolve to an item are kept. An empty result tells the offer list to
    // leave the offer out.
    for (const RewardItemItem* row : RewardRows::Lookup(offer.rewardIds(), false)) {
        if (RewardRows::ItemOf(row))
            rows.push_back(row);
        else
            engine::Log::Error("商城: 限时礼箱 " + std::to_string(offer.id()) +
                               " 的奖励道具不存在: " + std::to_string(row->itemId()));
    }
    return rows;
}

// A claim past the day limit gives nothing, however its button was reached.
bool RefusedByDayLimit(const dayFreeItem& row) {
    if (!ShopPage::DayLimitReached(row)) return false;
    engine::Log::Info("商城: 每日宝箱 " + std::to_string(row.id()) + " 今日次数已用完, 不再发放");
    return true;
}

}  // namespace

// A limit of -1 means unlimited. With a limit of 3, two claims still allow another and three do
// not.
bool ShopPage::DayLimitReached(const dayFreeItem& row) {
    const int limit = row.dayLimitCount();
    return limit != -1 && Archive::GetDayFreeAdCount(row.id()) >= limit;
}

ShopPage::ShopPage(MainShopPageCollect& uis) : uis(uis) {}

ShopPage::~ShopPage() {
    // Video callbacks hold a weak pointer to life and also test this flag, so a late answer
    // returns without touching the destroyed page.
    life->alive = false;
    // The lobby may close on this page without hiding it first; a day change must not find us then.
    EventDispatcher::Singleton().RemoveListener(EventID::CorsssDay, this, &ShopPage::initDayFreeReward);
}

void ShopPage::OnInit() {
    initDayFreeReward();
    uis.haveLimitTimeCtr->SetSelectedPage("false");
    initLimitTimeRefreshReward();
}

void ShopPage::OnShow() {
    // Brings the countdowns and offers up to date at once.
    updateLimitTimeRefresh();
    engine::ui::ListView* list = uis.limitTimeRefreshList.Get();
    // The loop is keyed to the list. Cancelling first keeps a second show without a hide between
    // from running two loops.
    TweenTimers::cancel(list);
    TweenTimers::loopCall(
        list, 1.0f,
        [this] {
            updateLimitTimeRefresh();
            return true;
        },
        true);
    EventDispatcher::Singleton().AddListener(EventID::CorsssDay, this, &ShopPage::initDayFreeReward);
}

void ShopPage::OnHide() {
    TweenTimers::cancel(uis.limitTimeRefreshList.Get());
    EventDispatcher::Singleton().RemoveListener(EventID::CorsssDay, this, &ShopPage::initDayFreeReward);
}

// Gives null when the row has no bound cell. The pointer is good only until initDayFreeReward
// clears the cells, so look it up again rather than keeping it.
MaindayFreeItemCollect* ShopPage::CellOf(std::int32_t rowId) {
    for (auto& [id, cell] : dayFreeCells)
        if (id == rowId) return cell.get();
    return nullptr;
}

void ShopPage::initDayFreeReward() {
    // Both pointers refer to cells owned by dayFreeCells, so they are reset before those cells are
    // destroyed. They stay null if their rows are not built, and UpdateDailyPack then skips them.
    dailyFreeDiamond = nullptr;
    dailyPrimaryPack = nullptr;
    dayFreeCells.clear();
    engine::ui::ListView* list = uis.dayFreeList.Get();
    list->RecycleAll();
    for (const dayFreeItem* row : Tables().dayFreeSet.getList()) BuildDayFreeCell(*row);
    list->ResizeToFit();
}

void ShopPage::BuildDayFreeCell(const dayFreeItem& row) {
    auto* panel = ListCell::AsPanel(uis.dayFreeList->AddPooledRow(), "ShopPage.dayFreeList");
    if (!panel) return;
    std::unique_ptr<MaindayFreeItemCollect> cell;
    // The binding's constructor throws when a part of the cell is missing. Catching it per row
    // lets the remaining boxes still be built.
    try {
        cell = std::make_unique<MaindayFreeItemCollect>(panel);
    } catch (const std::exception&) {
        return;  // the binding has logged what the cell lacks
    }
    const std::int32_t id = row.id();
    const int claims = Archive::GetDayFreeAdCount(id);
    const int limit = row.dayLimitCount();
    const bool limited = limit != -1;
    cell->redDot->SetVisible(false);
    // Price and currency choose how a box is claimed: price 0 by video, otherwise currency 1 by
    // diamonds and any other currency by coins.
    if (row.price() == 0) {
        cell->adBtn->SetVisible(!limited || claims < limit);
        // Moving the unique_ptr into dayFreeCells at the end leaves the object where it is, so
        // this raw pointer stays valid.
        if (id == kFreeDiamondBox) dailyFreeDiamond = cell.get();
    } else if (row.currencyType() == 1) {
        cell->diamondBtn->SetTitle(std::to_string(row.price()));
        cell->diamondBtn->SetVisible(!limited || claims < limit);
    } else {
        cell->coinBtn->SetTitle(std::to_string(row.price()));
        // Without a day limit, the pack shows freeBtn while today's count is 0 and coinBtn from
        // the first claim on.
        if (id == kPrimaryPack) {
            dailyPrimaryPack = cell.get();
            cell->coinBtn->SetVisible(claims > 0);
            cell->freeBtn->SetVisible(claims == 0);
        }
        if (limited) cell->coinBtn->SetVisible(claims < limit);
    }
    // On limited rows freeBtn doubles as a disabled label for tomorrow, which appears once the
    // claims reach the limit, just when the paying button disappears.
    if (limited) {
        cell->freeCountTxt->SetVisible(true);
        cell->freeBtn->SetTitle(kTomorrowText);
        cell->freeBtn->SetEnabled(false);
        cell->freeBtn->SetVisible(claims >= limit);
    }
    cell->SetText(Ui().curLanguage);
    cell->bgLoader->SetUrl(UIManager::GetItemUrl("Main", row.bgIcon()));
    cell->iconLoader->SetUrl(UIManager::GetItemUrl("Main", row.Icon()));
    cell->titleTxt->SetText(TableExtension::GetLanguageText(row.name()));
    // With a limit of 5 and 2 claims made, the text receives 3 and 5.
    cell->freeCountTxt->SetText(
        TableExtension::GetLanguageTextFormat(kClaimsLeftTextId, limit - claims, limit));
    cell->descTxt->SetText(TableExtension::GetLanguageText(row.descId()));
    // The handlers capture the row id instead of the row or the cell, so each click looks up
    // current data. All four are wired, and visibility decides which can be pressed.
    cell->adBtn->clicked.Set([this, id] { VideoClaim(id); });
    cell->diamondBtn->clicked.Set([this, id] { PriceClaim(id, ClaimKind::Diamond); });
    cell->coinBtn->clicked.Set([this, id] { PriceClaim(id, ClaimKind::Coin); });
    cell->freeBtn->clicked.Set([this, id] { FreeClaim(id); });
    dayFreeCells.emplace_back(id, std::move(cell));
}

// Grants one claim. Callers must already have checked the day limit and taken the price or played
// the video, as nothing is checked here again.
void ShopPage::Claim(std::int32_t rowId, ClaimKind kind) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(rowId);
    if (!row) return;
    // The count goes up before the label and buttons are worked out below, so they include this
    // claim.
    Archive::AddDayFreeAdCount(rowId);
    UIManagerExtension::ConfiguredRewards rewards;
    // Draws up to randomCount different reward ids from the row's pool. An id without
    // configuration is logged and dropped, and the claim still counts.
    for (std::int32_t id : ListExtension::DrawWithoutRepeat(row->rewardPoolIds(), row->randomCount())) {
        if (const RewardItemItem* reward = Tables().RewardItemSet.GetItem(id))
            rewards.push_back(reward);
        else
            engine::Log::Error("商城: 每日宝箱 " + std::to_string(rowId) +
                               " 的奖励不存在: " + std::to_string(id));
    }
    engine::Log::Info(engine::TextFormat::Format("GetReward type: {0} num: {1}", static_cast<int>(kind),
                                                 static_cast<int>(rewards.size())));
    UIManagerExtension::ShowRewardsUseBaoXiang(Ui(), rewards, "shop_dailyBox", nullptr);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("商城每日免费资源获取", rewards, 1, 1);

    MaindayFreeItemCollect* cell = CellOf(rowId);
    // The rewards are already granted at this point; without a cell only the display update is
    // skipped.
    if (!cell) return;
    const int claims = Archive::GetDayFreeAdCount(rowId);
    const int limit = row->dayLimitCount();
    cell->freeCountTxt->SetText(
        TableExtension::GetLanguageTextFormat(kClaimsLeftTextId, limit - claims, limit));
    // FreeClaim swaps the buttons itself, and an unlimited box keeps its paying button.
    if (kind == ClaimKind::Free || limit == -1) return;
    engine::ui::Button* paying = kind == ClaimKind::Video     ? cell->adBtn.Get()
                                 : kind == ClaimKind::Diamond ? cell->diamondBtn.Get()
                                                              : cell->coinBtn.Get();
    // With a limit of 3, the third claim makes claims 3: the paying button goes and the label for
    // tomorrow takes its place.
    paying->SetVisible(claims < limit);
    cell->freeBtn->SetVisible(claims >= limit);
}

void ShopPage::VideoClaim(std::int32_t rowId) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(rowId);
    if (!row || RefusedByDayLimit(*row)) return;
    // A saved value above 0 means the diamond box is still cooling down.
    if (rowId == kFreeDiamondBox && Archive::GetDailyDiamondBoxLastTime() > 0) {
        UIManagerExtension::ShowTip(Ui(), kCoolingTip);
        return;
    }
    if (!GaragePageKit::VideoReadyOrTip(Ui())) return;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The count is remembered before the video starts. The callback goes on only if it is
    // unchanged, which also means the day limit checked above has not been used up by other claims
    // meanwhile.
    const int claimsAsked = Archive::GetDayFreeAdCount(rowId);
    const std::weak_ptr<engine::ObjectLife> alive = life;
    ads->ShowVideo(row->adScene(), [this, alive, rowId, claimsAsked] {
        const auto page = alive.lock();
        if (!page || !page->alive) return;
        // One video claims once: a second answer for the same press finds the claims moved on (or
        // the diamond box cooling down).
        if (Archive::GetDayFreeAdCount(rowId) != claimsAsked ||
            (rowId == kFreeDiamondBox && Archive::GetDailyDiamondBoxLastTime() > 0)) {
            engine::Log::Info("商城: 每日宝箱视频应答时已领取, 不再发放");
            return;
        }
        // Starts the cooldown before granting. UpdateDailyPack shows the saved value as the time
        // left.
        if (rowId == kFreeDiamondBox) Archive::SetDailyDiamondBoxLastTime(kDiamondBoxCooldown);
        Claim(rowId, ClaimKind::Video);
    });
}

void ShopPage::PriceClaim(std::int32_t rowId, ClaimKind kind) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(rowId);
    if (!row || RefusedByDayLimit(*row)) return;
    const int price = row->price();
    if (kind == ClaimKind::Diamond) {
        // Having exactly the price is enough: at a price of 100, a balance of 100 pays and 99 only
        // brings the tip.
        if (Archive::GetDiamond() < price) {
            UIManagerExtension::ShowTip(Ui(), kTooFewDiamondsTip);
            return;
        }
        Archive::SubDiamond(price);
    } else {
        if (Archive::GetCoin() < price) {
            UIManagerExtension::ShowTip(Ui(), kTooFewCoinsTip);
            return;
        }
        Archive::SubCoin(price);
    }
    // Reached only after the price has been taken, so a claim that cannot be paid never raises the
    // day count.
    Claim(rowId, kind);
}

void ShopPage::FreeClaim(std::int32_t rowId) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(rowId);
    if (!row || RefusedByDayLimit(*row)) return;
    Claim(rowId, ClaimKind::Free);
    // Claim leaves the buttons alone for a free claim, so the change to the paying button of the
    // row's currency is made here.
    if (MaindayFreeItemCollect* cell = CellOf(rowId)) {
        cell->freeBtn->SetVisible(false);
        (row->currencyType() == 1 ? cell->diamondBtn : cell->coinBtn)->SetVisible(true);
    }
}

void ShopPage::updateLimitTimeRefresh() {
    const int passed = Archive::GetLimitTimeRefreshLastPassTime();
    const AnythingItem* intervalRow = GaragePageKit::Tuning(AnythingId::ShopRefreshSeconds);
    const int interval = intervalRow ? intervalRow->intValue() : 0;
    uis.limitTimeRefreshBtn->SetTitle(TableExtension::GetLanguageTextFormat(
        kRefreshTextId, UIManagerExtension::FormatTime(interval - passed)));
    // Without the tuning row the interval is 0 and the time test would pass on every tick, so the
    // row itself is required too.
    if (intervalRow && passed >= interval) {
        // Restarting the clock along with the draw keeps the next tick from drawing again. The new
        // ids are saved before the list is rebuilt, because the rebuild reads them from the save.
        Archive::UpdateLimitTimeRefreshLastTime();
        Archive::SetLimitTimeLiBaoItemIds(randomLimitTimeRefresh());
        initLimitTimeRefreshReward();
    }
    UpdateDailyPack();
}

void ShopPage::UpdateDailyPack() {
    // The box has three states. With claims left and 90 still to wait, freeBtn shows the
    // countdown; at 0, adBtn and the red dot appear; once the claims are used up, only the label
    // for tomorrow remains, whatever the cooldown says.
    if (MaindayFreeItemCollect* cell = dailyFreeDiamond) {
        const dayFreeItem* row = Tables().dayFreeSet.GetItem(kFreeDiamondBox);
        const bool usedUp = row && DayLimitReached(*row);
        const int left = Archive::GetDailyDiamondBoxLastTime();
        // Once today's claims are used up the box waits for tomorrow, not for its cooldown.
        cell->freeBtn->SetTitle(usedUp ? kTomorrowText : UIManagerExtension::FormatTime(left));
        cell->freeBtn->SetEnabled(false);
        cell->freeBtn->SetVisible(usedUp || left > 0);
        cell->adBtn->SetVisible(!usedUp && left <= 0);
        cell->redDot->SetVisible(!usedUp && left <= 0);
    }
    if (MaindayFreeItemCollect* cell = dailyPrimaryPack)
        cell->redDot->SetVisible(Archive::GetDayFreeAdCount(kPrimaryPack) == 0);
}

// Draws up to four different offers, each with a chance in proportion to its weight among those
// still in the pool. With weights 10, 30 and 60, r = 35 skips the first, becomes 25 and picks the
// second; the next draw is then out of 70.
std::vector<int> ShopPage::randomLimitTimeRefresh() {
    // This is a copy of the list, so erasing drawn rows does not change the tables.
    std::vector<const limitTimeRefreshRewardItem*> pool = Tables().limitTimeRefreshRewardSet.getList();
    std::vector<int> kept;
    for (int draw = 0; draw < kOffersDrawn; ++draw) {
        int total = 0;
        for (const limitTimeRefreshRewardItem* row : pool) total += row->weights();
        // Covers an emptied pool and one with no weight left; the result then holds fewer than
        // four ids.
        if (total <= 0) break;
        // The pick relies on r staying below total; r equal to total would pass every row and
        // choose none.
        int r = engine::Random::Between(0, total);
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (r < (*it)->weights()) {
                kept.push_back((*it)->id());
                // Erasing invalidates the iterator, so the id is taken first and the loop is left
                // at once.
                pool.erase(it);
                break;
            }
            r -= (*it)->weights();
        }
    }
    return kept;
}

void ShopPage::initLimitTimeRefreshReward() {
    engine::ui::Button* redraw = uis.limitTimeRefreshAdBtn.Get();
    const int redraws = Archive::GetDayRefreshLimitCount();
    // Readiness is sampled when the list is built, so the button does not follow a video that
    // becomes ready later until the next rebuild.
    redraw->SetVisible(redraws < kVideoRedrawsPerDay && GaragePageKit::VideoReady());
    // After 2 redraws the title shows 3/5. The 5 in the text is fixed, so it must change together
    // with kVideoRedrawsPerDay.
    redraw->SetTitle(engine::TextFormat::Format("立即刷新（{0}/5）", kVideoRedrawsPerDay - redraws));
    redraw->clicked.Set([this] { VideoRedraw(); });

    engine::ui::ListView* list = uis.limitTimeRefreshList.Get();
    list->RecycleAll();
    // The saved ids may name offers the tables no longer hold; these are logged and skipped, and
    // stay in the save.
    for (int offerId : Archive::GetLimitTimeLiBaoItemIds()) {
        const limitTimeRefreshRewardItem* offer = Tables().limitTimeRefreshRewardSet.GetItem(offerId);
        if (!offer) {
            engine::Log::Error("商城: 已抽取的限时礼箱没有配置: " + std::to_string(offerId));
            continue;
        }
        if (GrantableRewards(*offer).empty()) continue;  // nothing to sell; logged above
        auto* panel = ListCell::AsPanel(list->AddPooledRow(), "ShopPage.limitTimeRefreshList");
        if (!panel) continue;
        std::unique_ptr<MainlimitTimeRefreshItemCollect> cell;
        try {
            cell = std::make_unique<MainlimitTimeRefreshItemCollect>(panel);
        } catch (const std::exception&) {
            continue;  // the binding has logged what the cell lacks
        }
        panel->data = offerId;
        cell->SetText(Ui().curLanguage);
        cell->bgLoader->SetUrl(UIManager::GetItemUrl("Main", offer->bgIcon()));
        cell->iconLoader->SetUrl(UIManager::GetItemUrl("Main", offer->icon()));
        cell->titleTxt->SetText(TableExtension::GetLanguageText(offer->name()));
        cell->descTxt->SetText(TableExtension::GetLanguageText(offer->desc()));
        cell->coinBtn->SetTitle(std::to_string(offer->costCount()));
        cell->diamondBtn->SetTitle(std::to_string(offer->costCount()));
        // Both buttons carry the same price and handler, and the controller's page picks the
        // currency shown. The test for type 1 must match the one in BuyOffer, which decides what
        // is charged.
        cell->buyCoinTypeCtr->SetSelectedPage(offer->itemType() == 1 ? "coin" : "diamond");
        // The binding object is destroyed at the end of this pass, so the handlers must not
        // capture it.
        cell->coinBtn->clicked.Set([this, offerId] { BuyOffer(offerId); });
        cell->diamondBtn->clicked.Set([this, offerId] { BuyOffer(offerId); });
    }
    list->ResizeToFit();
}

void ShopPage::BuyOffer(std::int32_t offerId) {
    const limitTimeRefreshRewardItem* offer = Tables().limitTimeRefreshRewardSet.GetItem(offerId);
    if (!offer) return;
    const std::vector<int> drawn = Archive::GetLimitTimeLiBaoItemIds();
    // The saved list is the record of what is still for sale. A repeated click finds the id
    // removed and is not charged again.
    if (std::find(drawn.begin(), drawn.end(), offerId) == drawn.end()) return;  // already bought
    const bool coins = offer->itemType() == 1;
    const int cost = offer->costCount();
    if ((coins ? Archive::GetCoin() : Archive::GetDiamond()) < cost) {
        UIManagerExtension::ShowTip(Ui(), coins ? kTooFewCoinsTip : kTooFewDiamondsTip);
        return;
    }
    if (coins)
        Archive::SubCoin(cost);
    else
        Archive::SubDiamond(cost);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("商城购买限时礼箱资源消耗", cost, coins ? 2 : 1, -1);
    UIManagerExtension::ShowRewardsUseBaoXiang(Ui(), GrantableRewards(*offer), "limitTimeRefreshBuy",
                                               nullptr);
    // Removed before the rebuild, which would otherwise list the offer again.
    Archive::RemoveLimitTimeLiBaoItemId(offerId);
    initLimitTimeRefreshReward();
}

void ShopPage::VideoRedraw() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // As in VideoClaim, the count at the time of the press is kept so the answer can be matched
    // against it.
    const int redrawsAsked = Archive::GetDayRefreshLimitCount();
    if (redrawsAsked >= kVideoRedrawsPerDay) return;
    const std::weak_ptr<engine::ObjectLife> alive = life;
    ads->ShowVideo("", [this, alive, redrawsAsked] {
        const auto page = alive.lock();
        if (!page || !page->alive) return;
        // One video redraws once: a second answer for the same press finds the count moved on.
        if (Archive::GetDayRefreshLimitCount() != redrawsAsked) {
            engine::Log::Info("商城: 刷新视频应答时已刷新, 不再刷新");
            return;
        }
        // Raising the count, say from 2 to 3, is what makes a second answer to the same press fail
        // the check above.
        Archive::SetDayRefreshLimitCount(redrawsAsked + 1);
        // A video redraw also restarts the interval, so the new offers get their full time before
        // the next timed draw.
        Archive::UpdateLimitTimeRefreshLastTime();
        Archive::SetLimitTimeLiBaoItemIds(randomLimitTimeRefresh());
        initLimitTimeRefreshReward();
    });
}
