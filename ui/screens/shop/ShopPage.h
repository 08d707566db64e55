#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class MainShopPageCollect;
class MaindayFreeItemCollect;
class dayFreeItem;
class limitTimeRefreshRewardItem;

// The shop page of the lobby: the daily boxes, claimed for a video, diamonds, coins or free, and
// the refreshing offers drawn by weight, redrawn on an interval or for a video, bought for coins
// or diamonds. A plain object the main menu builds once over its page binding and drives by hand.
class ShopPage {
public:
    // How a daily box is claimed.
    enum class ClaimKind { Video = 1, Diamond = 2, Coin = 3, Free = 4 };

    // Whether today's claims of a box with a day limit have used it up.
    static bool DayLimitReached(const dayFreeItem& row);

    explicit ShopPage(MainShopPageCollect& uis);
    ~ShopPage();
    ShopPage(const ShopPage&) = delete;
    ShopPage& operator=(const ShopPage&) = delete;

    void OnInit();
    void OnShow();
    void OnHide();
    void OnClose() {}

    // Builds every daily box cell from its row and today's claims.
    void initDayFreeReward();
    // The refresh countdown, the interval redraw and the daily box marks; once a second while shown.
    void updateLimitTimeRefresh();
    void initLimitTimeRefreshReward();
    // Draws up to four offer ids by weight, without repetition, and saves them in draw order.
    static std::vector<int> randomLimitTimeRefresh();

    MainShopPageCollect& uis;
    // The cells of the free diamond box and the daily primary pack, among dayFreeCells; none when
    // the design data has no such row.
    MaindayFreeItemCollect* dailyFreeDiamond = nullptr;
    MaindayFreeItemCollect* dailyPrimaryPack = nullptr;

private:
    void BuildDayFreeCell(const dayFreeItem& row);
    void Claim(std::int32_t rowId, ClaimKind kind);
    void VideoClaim(std::int32_t rowId);
    void PriceClaim(std::int32_t rowId, ClaimKind kind);
    void FreeClaim(std::int32_t rowId);
    void UpdateDailyPack();
    void BuyOffer(std::int32_t offerId);
    void VideoRedraw();
    // The cell binding of a daily box row, none when its cell is gone.
    MaindayFreeItemCollect* CellOf(std::int32_t rowId);

    // The daily cells' bindings, one per built row.
    std::vector<std::pair<std::int32_t, std::unique_ptr<MaindayFreeItemCollect>>> dayFreeCells;
    // Handlers bound to the page go quiet once it is gone (a video answer may come later).
    std::shared_ptr<engine::ObjectLife> life = std::make_shared<engine::ObjectLife>();
};
