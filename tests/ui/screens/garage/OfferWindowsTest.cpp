/*
 * These tests open the gift pack, first purchase and ad removal windows and compare what their
 * widgets show with the save in Archive and the design tables. A special offer travels through the
 * save: DrawOffers writes ids, a refresh time and a flag, and the open window's one-second tick
 * takes the flag and fills the list. The static helpers read widgets out of an open pane, so a
 * window has to be opened before they are called. Two times are at work: Seconds runs frames and
 * ticks, while clock moves the time that the countdown is measured against.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/garage/GarageFixture.h"
#include "ui/framework/bindings/MainFirstIAPWindowCollect.h"
#include "ui/framework/bindings/MainIAPBuyPageCollect.h"
#include "ui/framework/bindings/MainpuTongLiBaoItemCollect.h"

namespace {

using engine::ui::ListView;
using engine::ui::Panel;

class OfferWindowsTest : public GarageFixture {
protected:
    // Binds the page anew on each call, so a test that hides or reopens the window keeps no old
    // binding. The window has to exist by then, as its pane is dereferenced at once.
    static MainIAPBuyPageCollect Page() {
        return MainIAPBuyPageCollect(Pane("IAPBuyWindow")->GetChildByPath("page.page")->As<Panel>());
    }
    static Panel* Offer(int index) { return Page().tejiaLiBaoList->GetChildAt(index)->As<Panel>(); }
    static std::string OfferText(int index, const char* child) {
        return Offer(index)->GetChild(child)->GetText();
    }
    // The flag is what makes a window redraw; ids written without it would stay unseen by the
    // tick. The refresh time restarts the countdown, so each draw begins with the full two hours.
    void DrawOffers(const std::vector<int>& ids) {
        Archive::SetTeJiaLiBaoItemIds(ids);
        Archive::UpdateTeJiaLiBaoRefreshTime();
        Archive::SetTeJiaLiBaoNeedRefresh(true);
    }
    // Walks the tree with an explicit stack, because the buttons sit at different depths: directly
    // in a pane or inside list cells. Siblings come out in no useful order, so callers should rely
    // only on the set of buttons found.
    static std::vector<engine::ui::Button*> BuyButtons(Panel* root) {
        std::vector<engine::ui::Button*> buttons;
        std::vector<Panel*> open{root};
        while (!open.empty()) {
            Panel* c = open.back();
            open.pop_back();
            for (int i = 0; i < c->NumChildren(); ++i) {
                engine::ui::Widget* child = c->GetChildAt(i);
                if (child->GetName() == "buyBtn") buttons.push_back(child->As<engine::ui::Button>());
                // A match does not end the descent; any child that is a panel is searched too.
                if (auto* nested = child->As<Panel>()) open.push_back(nested);
            }
        }
        return buttons;
    }
};

TEST_F(OfferWindowsTest, GiftPacksShowTheirPicturesTextsAndPrices) {
    ASSERT_NE(OpenWindow<BaseWindow>("IAPBuyWindow"), nullptr);
    ListView* packs = Page().libaoList.Get();
    // One cell for each row of the table, so adding a row needs no change here.
    ASSERT_EQ(packs->NumChildren(), static_cast<int>(Tables().putongLiBaoSet.Count()));
    const MainpuTongLiBaoItemCollect first(packs->GetChildAt(0)->As<Panel>());
    EXPECT_EQ(first.titleTxt->GetText(), "Starter pack");
    EXPECT_EQ(first.descTxt->GetText(), "Coins and diamonds to get going.");
    EXPECT_EQ(first.bgLoader->GetUrl(), UIManager::GetItemUrl("Main", "libao_bg_1"));
    EXPECT_EQ(first.iconLoader->GetUrl(), UIManager::GetItemUrl("Main", "libao_icon_1"));
    EXPECT_EQ(first.buyBtn->GetText(), "$1.99");
    EXPECT_FALSE(first.buyBtn->clicked.IsEmpty());
}

TEST_F(OfferWindowsTest, SpecialOffersAppearTheSecondAfterADrawAndCountDown) {
    OpenWindow<BaseWindow>("IAPBuyWindow");
    EXPECT_EQ(Page().haveTeJiaLiBaoCtr->GetSelectedPage(), "false");
    EXPECT_EQ(Page().tejiaLiBaoList->NumChildren(), 0);
    EXPECT_FALSE(Archive::IsTeJiaLiBaoNeedRefresh());  // the first tick took the flag

    DrawOffers({1, 4});
    // Slightly more than a second, so that one whole tick surely falls inside the wait.
    Seconds(1.05f);
    ASSERT_EQ(Page().tejiaLiBaoList->NumChildren(), 2);
    EXPECT_EQ(Page().haveTeJiaLiBaoCtr->GetSelectedPage(), "true");
    EXPECT_FALSE(Archive::IsTeJiaLiBaoNeedRefresh());
    EXPECT_EQ(OfferText(0, "buyBtn"), "$2.99");
    EXPECT_EQ(OfferText(1, "buyBtn"), "$4.99");
    EXPECT_EQ(OfferText(0, "descTxt"), "Unlock this car at a great price!");
    EXPECT_EQ(OfferText(0, "desc2Txt"), "Limited time only");
    EXPECT_EQ(OfferText(0, "timeTxt"), "02:00:00");
    EXPECT_EQ(Offer(1)->GetChild<engine::ui::Loader>("bgLoader")->GetUrl(),
              UIManager::GetItemUrl("Main", "tejia_bg_A"));
    EXPECT_NE(Offer(0)->GetChild<engine::ui::ModelLoader>("eft3DLoader")->GetModel(), nullptr);

    // The countdown starts at 7200 s. Seconds leaves this clock alone, so only the 61 s count:
    // 7200 - 61 = 7139 s, which is 01:58:59.
    clock->Advance(std::chrono::seconds(61));
    Seconds(1.0f);
    EXPECT_EQ(OfferText(1, "timeTxt"), "01:58:59");
    // Now 61 + 7300 = 7361 s have passed, 161 more than the offer lasts. The text stops at zero
    // instead of going negative, and the cell is still in the list.
    clock->Advance(std::chrono::seconds(7300));
    Seconds(1.0f);
    EXPECT_EQ(OfferText(0, "timeTxt"), "00:00:00");
}

TEST_F(OfferWindowsTest, AHiddenGiftWindowStopsItsTickAndPicksUpTheDrawWhenShownAgain) {
    OpenWindow<BaseWindow>("IAPBuyWindow");
    Ui().Hide("IAPBuyWindow");
    DrawOffers({2});
    Seconds(3);
    // The flag outlasts three seconds without being taken, which shows that no tick ran while the
    // window was hidden.
    EXPECT_TRUE(Archive::IsTeJiaLiBaoNeedRefresh());
    EXPECT_EQ(Page().tejiaLiBaoList->NumChildren(), 0);

    Ui().Open("IAPBuyWindow", UILayer::HUD1);
    // No time passes between Open and this line, so showing the window takes the waiting draw
    // itself, without a tick.
    EXPECT_EQ(Page().tejiaLiBaoList->NumChildren(), 1);
    // Saved ids without a row are skipped, logged once.
    DrawOffers({2, 999});
    // Long enough for three ticks. The first takes the flag, so the later ones do not rebuild the
    // list and the missing row 999 is logged once, not three times.
    Seconds(3.05f);
    EXPECT_EQ(Page().tejiaLiBaoList->NumChildren(), 1);
    EXPECT_EQ(log.Count("特惠礼包配置不存在: 999"), 1);
}

TEST_F(OfferWindowsTest, FirstPurchaseShowsTheLaterDaysAndClaimsOnlyAfterAPurchase) {
    ASSERT_NE(OpenWindow<BaseWindow>("FirstIAPWindow"), nullptr);
    const MainFirstIAPWindowCollect uis(Pane("FirstIAPWindow"));
    ASSERT_EQ(uis.day2RewardList->NumChildren(), 2);
    auto* diamonds = uis.day2RewardList->GetChildAt(0)->As<Panel>();
    EXPECT_EQ(diamonds->GetChild("title")->GetText(), "50");
    EXPECT_EQ(uis.day3RewardList->GetChildAt(1)->As<Panel>()->GetChild("title")->GetText(), "20");
    EXPECT_EQ(uis.buyBtn->GetText(), "$0.99");
    EXPECT_EQ(uis.firstBuyDayCtr->GetSelectedPage(), "0");
    // The button is enabled even on day 0, so the click below does reach its handler, and it is
    // the handler that must refuse.
    EXPECT_TRUE(uis.getBtn->IsEnabled());

    // Nothing is bought, so nothing can be claimed.
    const int coins = Archive::GetCoin();
    Click(uis.getBtn.Get());
    EXPECT_EQ(Archive::GetFirstIAPDay(), 0);
    EXPECT_EQ(Archive::GetCoin(), coins);

    // Once a purchase counts day 1, the claim grants the day-1 gift (1000 coins, 20 diamonds).
    const int diamondsBefore = Archive::GetDiamond();
    // This changes only the save; the event that follows makes the open window read the day again.
    Archive::AddFirstIAPDay();
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(EventID::IPASuccess);
    EXPECT_EQ(uis.firstBuyDayCtr->GetSelectedPage(), "1");
    Click(uis.getBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins + 1000);
    EXPECT_EQ(Archive::GetDiamond(), diamondsBefore + 20);
    // Claiming moves the saved day from 1 to 2, and the window follows without another event.
    EXPECT_EQ(Archive::GetFirstIAPDay(), 2);
    EXPECT_EQ(uis.firstBuyDayCtr->GetSelectedPage(), "2");
    EXPECT_FALSE(uis.getBtn->IsEnabled());  // day 2 has not come

    Ui().Close("FirstIAPWindow");
    Frames(40);
    // Sent once the close animation is over, so a listener left behind by the closed window would
    // be called here.
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(EventID::IPASuccess);
}

TEST_F(OfferWindowsTest, PressingAnyBuyButtonChangesNothing) {
    // Drawn before the window opens, so both offers are listed from the start and their buttons
    // are counted below.
    DrawOffers({1, 6});
    for (const char* name : {"IAPBuyWindow", "FirstIAPWindow", "RemoveAdWindow"})
        OpenWindow<BaseWindow>(name);
    EXPECT_EQ(Pane("RemoveAdWindow")->GetChild("buyBtn")->GetText(), "$2.99");

    const std::string before = Archive::CloudSnapshotText();
    int pressed = 0;
    for (const char* name : {"IAPBuyWindow", "FirstIAPWindow", "RemoveAdWindow"})
        for (engine::ui::Button* button : BuyButtons(Pane(name))) {
            // Calls the handlers directly instead of clicking at a position, so buttons covered by
            // another of the three open windows are pressed as well.
            button->clicked.Call();
            ++pressed;
        }
    // Four gift packs, the two drawn offers, and one button each in FirstIAPWindow and
    // RemoveAdWindow. Without this count, a walk that found no buttons would pass the snapshot
    // check.
    EXPECT_EQ(pressed, 4 + 2 + 1 + 1);
    EXPECT_EQ(Archive::CloudSnapshotText(), before);
    for (const char* name : {"IAPBuyWindow", "FirstIAPWindow", "RemoveAdWindow"})
        EXPECT_TRUE(Ui().IsOpen(name));
}

}  // namespace
