#include <gtest/gtest.h>

#include "app/InputStageFeed.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/ui/Button.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/garage/DrawnLayout.h"
#include "tests/ui/screens/main/LobbyScreenFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/framework/bindings/MaindayFreeItemCollect.h"
#include "ui/screens/main/MainWindow.h"
#include "ui/screens/shop/ShopPage.h"

namespace {

constexpr int kFreeDiamondBox = 1001;
constexpr int kPrimaryPack = 1003;

// The lobby's shop tab, whose red dot tells the player the shop has something free to give.
class LobbyShopDotTest : public LobbyScreenFixture {
protected:
    void SetUp() override {
        LobbyScreenFixture::SetUp();
        InputStageFeed::Install();
        Frames(2);
    }
    bool ShopDot() const {
        auto* tab = lobby->uis->shopBtn.Get();
        const engine::ui::Widget* dot = tab ? tab->GetChild("redPot") : nullptr;
        return dot && dot->IsVisible();
    }
    // Opens the shop page by its tab and returns the free diamond box's cell.
    MaindayFreeItemCollect* OpenShop() {
        lobby = OpenLobby();
        if (!lobby || !lobby->uis) return nullptr;
        TapInput(lobby->uis->shopBtn.Get());
        if (lobby->SelectedPage() != "shop" || !lobby->shopPage) return nullptr;
        return lobby->shopPage->dailyFreeDiamond;
    }
    // The diamond box claimed for a video through its button, its chest closed.
    void ClaimDiamondBox(MaindayFreeItemCollect& box) {
        TolvoTestSdk::Video() = {TolvoTestSdk::VideoSettings::Answer::AfterFrames, 5};
        drawn_layout::ScrollShopTo(*lobby, box.adBtn.Get());
        Frames(1);
        TapInput(box.adBtn.Get());
        Frames(10);
        for (const char* name : {"OpenBaoXiangWindow", "RewardWindow", "ItemFlyWindow"})
            if (Ui().IsOpen(name)) Ui().Close(name);
        Frames(3);
    }
    // The cooldown runs out on the game's clock, which tells the red dots.
    void CooldownEnds() {
        Archive::SetDailyDiamondBoxLastTime(1);
        Seconds(1.5f);
        ASSERT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    }

    MainWindow* lobby = nullptr;
};

}  // namespace

TEST_F(LobbyShopDotTest, AfterTheDaysLastDiamondBoxClaimTheDotStaysOffWhenTheCooldownEnds) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(kFreeDiamondBox);
    ASSERT_TRUE(row && row->dayLimitCount() > 1);
    // The primary pack's free claim is used; the diamond box has one claim left today.
    Archive::AddDayFreeAdCount(kPrimaryPack);
    for (int i = 0; i + 1 < row->dayLimitCount(); ++i) Archive::AddDayFreeAdCount(kFreeDiamondBox);
    MaindayFreeItemCollect* box = OpenShop();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(ShopDot());

    ClaimDiamondBox(*box);
    ASSERT_EQ(Archive::GetDayFreeAdCount(kFreeDiamondBox), row->dayLimitCount());
    EXPECT_FALSE(ShopDot());
    ASSERT_NO_FATAL_FAILURE(CooldownEnds());
    EXPECT_FALSE(ShopDot()) << "the box has nothing left to give today";
    EXPECT_FALSE(box->redDot->IsVisible());
}

TEST_F(LobbyShopDotTest, TheDotFollowsWhatTheFreeBoxesCanGive) {
    const dayFreeItem* row = Tables().dayFreeSet.GetItem(kFreeDiamondBox);
    ASSERT_TRUE(row && row->dayLimitCount() > 1);
    struct Case {
        const char* what;
        int diamondClaims;
        int packClaims;
        bool cooling;
        bool dot;
    };
    const int limit = row->dayLimitCount();
    // Claims only grow within a day, so the cases run in that order.
    const Case cases[] = {
        {"a new day", 0, 0, false, true},
        {"the free pack left, the diamond box cooling", 1, 0, true, true},
        {"the diamond box cooling", 1, 1, true, false},
        {"the diamond box ready", limit - 1, 1, false, true},
        {"the diamond box used up", limit, 1, false, false},
    };
    ASSERT_NE(OpenShop(), nullptr);
    const auto claimUpTo = [](int box, int claims) {
        while (Archive::GetDayFreeAdCount(box) < claims) Archive::AddDayFreeAdCount(box);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        claimUpTo(kFreeDiamondBox, c.diamondClaims);
        claimUpTo(kPrimaryPack, c.packClaims);
        Archive::SetDailyDiamondBoxLastTime(c.cooling ? 60 : 0);
        lobby->RefreshRedPoints();
        EXPECT_EQ(ShopDot(), c.dot);
    }
}
