#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/sdk/TolvoTestSdk.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/DataStream.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/cars/CarShow.h"
#include "tests/e2e/LobbyFixture.h"
#include "tests/ui/screens/garage/DrawnLayout.h"
#include "tools/designc/BlobWriter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/framework/bindings/MainTipsWindowCollect.h"
#include "ui/framework/bindings/MaindayFreeItemCollect.h"
#include "ui/screens/garage/CarsPage.h"
#include "ui/screens/main/MainWindow.h"
#include "ui/screens/rewards/TipsWindow.h"
#include "ui/screens/shop/ShopPage.h"

namespace {

using drawn_layout::FieldRect;
using drawn_layout::Shown;
using drawn_layout::TextChild;
using Answer = TolvoTestSdk::VideoSettings::Answer;

constexpr int kStarterCar = 1001;
constexpr int kMergeCar = 1002;  // 30 fragments
constexpr int kVideoCar = 1004;  // way 1: five videos

// The real game from a new install with its lobby open, driven by taps on the interface's stage.
class GarageShopTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        UIManager::Singleton().curLanguage = "english";
    }

    // A player past the first garage visit, which merges the starter car for no fragments.
    static void ReturningPlayer() {
        Archive::GetCar(kStarterCar);
        Archive::SetHaveMerge();
    }
    MainCarsPageCollect& Cars() { return lobby->uis->CarsPage; }
    MainShopPageCollect& Shop() { return lobby->uis->ShopPage.page; }
    const CarItem* Selected() const { return lobby->carsPage->SelectedCar(); }

    // A tap on the middle of a widget, through the interface's stage, then a few frames. The shop
    // page scrolls under the lobby, so it is first scrolled to show the widget.
    void Tap(engine::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        ScrollShopTo(widget);
        TapStage(widget);
    }
    void ScrollShopTo(const engine::ui::Widget* widget) {
        if (!lobby || lobby->SelectedPage() != "shop") return;
        drawn_layout::ScrollShopTo(*lobby, widget);
        Frames(1);
    }
    // Closes the chest and reward displays a claim opened.
    void DismissRewards() {
        for (const char* name : {"OpenBaoXiangWindow", "RewardWindow", "ItemFlyWindow"})
            if (Ui().IsOpen(name)) Ui().Close(name);
        Frames(3);
    }
    void TapCarCell(int carId) {
        engine::ui::ListView* list = Cars().carList.Get();
        for (int i = 0; i < list->NumChildren(); ++i)
            if (const auto* id = std::any_cast<std::int32_t>(&list->GetChildAt(i)->data);
                id && *id == carId) {
                list->ScrollToView(i);
                Tap(list->GetChildAt(i));
                return;
            }
        ADD_FAILURE() << "no cell of car " << carId;
    }
    engine::ui::Widget* CarCell(int carId) {
        engine::ui::ListView* list = Cars().carList.Get();
        for (int i = 0; i < list->NumChildren(); ++i)
            if (const auto* id = std::any_cast<std::int32_t>(&list->GetChildAt(i)->data); id && *id == carId)
                return list->GetChildAt(i);
        return nullptr;
    }
    static bool ChildVisible(engine::ui::Widget* owner, const char* child) {
        auto* panel = dynamic_cast<engine::ui::Panel*>(owner);
        engine::ui::Widget* w = panel ? panel->GetChild(child) : nullptr;
        return w && w->IsVisible();
    }
    static std::string ChildText(engine::ui::Widget* owner, const char* child) {
        auto* panel = dynamic_cast<engine::ui::Panel*>(owner);
        engine::ui::Widget* w = panel ? panel->GetChild(child) : nullptr;
        return w ? w->GetText() : std::string();
    }
    static std::string Page(engine::ui::Controller* controller) {
        return controller ? controller->GetSelectedPage() : std::string();
    }
    static std::string LastTip() {
        auto* tips = dynamic_cast<TipsWindow*>(Ui().GetWindow("TipsWindow"));
        return tips && tips->uis ? tips->uis->tipTxt->GetText() : std::string();
    }
    static std::string English(int id) { return TableExtension::GetLanguageText("english", id); }
    static void SetCoins(int n) {
        Archive::SubCoin(Archive::GetCoin());
        Archive::AddCoin(n);
    }
    static void SetDiamonds(int n) {
        Archive::SubDiamond(Archive::GetDiamond());
        Archive::AddDiamond(n);
    }
    // The show cars standing on the showroom turntable.
    static std::vector<engine::SceneObject*> ShowCarObjects() {
        const LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene();
        engine::Transform* root = scene ? const_cast<LogicSceneBase*>(scene)->GetSceneRoot() : nullptr;
        engine::SceneObject* carRoot =
            root ? ResHelper::FindObjectByNameInAllChildren(root->GetSceneObject(), "CarRoot") : nullptr;
        std::vector<engine::SceneObject*> cars;
        for (int i = 0; carRoot && i < carRoot->GetTransform()->ChildCount(); ++i)
            if (engine::SceneObject* o = carRoot->GetTransform()->GetChild(i)->GetSceneObject();
                o->GetComponent<CarShow>())
                cars.push_back(o);
        return cars;
    }
    static int ShowCars() { return static_cast<int>(ShowCarObjects().size()); }
    // The first show car, as a handle that reads as none once that model is destroyed.
    static engine::Handle<engine::SceneObject> ShowCar() {
        const std::vector<engine::SceneObject*> cars = ShowCarObjects();
        return engine::Handle<engine::SceneObject>(cars.empty() ? nullptr : cars.front());
    }
};

TEST_F(GarageShopTest, TheFirstVisitSelectsTheStarterCarTheMainSceneGranted) {
    ASSERT_NE(OpenLobby(), nullptr);
    // The normal-level scene grants the starter car at boot, so the garage opens on it owned.
    EXPECT_TRUE(Archive::HaveCar(kStarterCar));
    Tap(lobby->uis->carBtn.Get());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->id(), kStarterCar);
    EXPECT_EQ(Page(Cars().haveCtr.Get()), "true");
    EXPECT_FALSE(Ui().IsOpen("GuideWindow"));
    // Shown again, the garage opens on the same car.
    Tap(lobby->uis->battleBtn.Get());
    Frames(30);
    Tap(lobby->uis->carBtn.Get());
    EXPECT_EQ(Selected()->id(), kStarterCar);
    EXPECT_EQ(Archive::GetCurSelectCarId(), kStarterCar);
}

TEST_F(GarageShopTest, ACoinLevelUpAndARemouldRaiseTheCarAndFollowTheRedDots) {
    ReturningPlayer();
    SetCoins(0);
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->carBtn.Get());
    ASSERT_EQ(lobby->SelectedPage(), "car");
    ASSERT_NE(Selected(), nullptr);
    const CarItem& car = *Selected();
    EXPECT_EQ(car.id(), kStarterCar);
    EXPECT_EQ(ShowCars(), 1);
    const engine::Handle<engine::SceneObject> firstModel = ShowCar();
    ASSERT_TRUE(firstModel);
    EXPECT_EQ(Page(Cars().haveCtr.Get()), "true");
    EXPECT_EQ(Page(Cars().baoyangStateCtr.Get()), "normal");
    const int cost = TableExtension::GetCarAttribute(Tables(), car, 1)->upgradeCoinCost();
    EXPECT_EQ(ChildText(Cars().baoyangBtn.Get(), "coinCount"), std::to_string(cost));
    EXPECT_FALSE(Cars().baoyangRedPot.root->IsVisible());

    // Too few coins: a tip and no level.
    // The handler itself: the maintenance button is hidden at "max", and its handler spends nothing.
    Cars().baoyangBtn->clicked.Call();
    EXPECT_EQ(LastTip(), English(1201));
    EXPECT_EQ(Archive::GetCarLevel(car.id()), 0);

    // Exactly the price: the dots come on with the coins, and the level-up spends them all.
    SetCoins(cost);
    EXPECT_TRUE(Cars().baoyangRedPot.root->IsVisible());
    EXPECT_TRUE(ChildVisible(CarCell(car.id()), "redDot"));
    EXPECT_TRUE(ChildVisible(lobby->uis->carBtn.Get(), "redPot"));
    const int power = TableExtension::GetCurZhanLi(car);
    // The handler itself: the maintenance button is hidden at "max", and its handler spends nothing.
    Cars().baoyangBtn->clicked.Call();
    EXPECT_EQ(Archive::GetCarLevel(car.id()), 1);
    EXPECT_EQ(Archive::GetCoin(), 0);
    EXPECT_GT(TableExtension::GetCurZhanLi(car), power);
    EXPECT_EQ(Cars().carLevelTxt->GetText(), "Lv.2");
    EXPECT_NE(
        ChildText(Cars().attributeBtn.Get(), "value").find(std::to_string(TableExtension::GetCurZhanLi(car))),
        std::string::npos);
    EXPECT_FALSE(Cars().baoyangRedPot.root->IsVisible());
    EXPECT_FALSE(ChildVisible(CarCell(car.id()), "redDot"));
    // A coin change keeps the model standing.
    EXPECT_EQ(ShowCars(), 1);
    EXPECT_TRUE(firstModel);
    EXPECT_EQ(ShowCar(), firstModel);

    // Remould with the fragments it needs; shown again by a tap on the car's cell.
    const CarRemouldItem* step = TableExtension::GetCarGaiLiangAttribute(Tables(), car, 0);
    ASSERT_NE(step, nullptr);
    Archive::AddItemCount(car.suiPianId(), step->remouldCostNum() - Archive::GetItemCount(car.suiPianId()));
    TapCarCell(car.id());
    // The old model went, a new one stands.
    EXPECT_FALSE(firstModel);
    EXPECT_EQ(ShowCars(), 1);
    EXPECT_TRUE(ShowCar());
    EXPECT_TRUE(Cars().gailiangRedPot.root->IsVisible());
    EXPECT_EQ(ChildText(Cars().gailiangBtn.Get(), "title2"),
              std::to_string(step->remouldCostNum()) + "/" + std::to_string(step->remouldCostNum()));
    Tap(Cars().gailiangBtn.Get());
    EXPECT_EQ(Archive::GetCarGaiLiangLevel(car.id()), 1);
    EXPECT_EQ(Archive::GetItemCount(car.suiPianId()), 0);
    EXPECT_FALSE(Cars().gailiangRedPot.root->IsVisible());
    Tap(Cars().gailiangBtn.Get());
    EXPECT_EQ(LastTip(), English(1200));
    EXPECT_EQ(Archive::GetCarGaiLiangLevel(car.id()), 1);

    // Leaving the garage keeps the owned car as the current one.
    Tap(lobby->uis->battleBtn.Get());
    EXPECT_EQ(Archive::GetCurSelectCarId(), car.id());
}

TEST_F(GarageShopTest, ACarMergedFromFragmentsAndOneUnlockedByDelayedVideosThatPayOnce) {
    ReturningPlayer();
    const CarItem* merge = Tables().CarSet.GetItem(kMergeCar);
    ASSERT_NE(merge, nullptr);
    Archive::AddItemCount(merge->suiPianId(), merge->unlockSuiPianCount());
    ASSERT_NE(OpenLobby(), nullptr);
    EXPECT_TRUE(ChildVisible(lobby->uis->carBtn.Get(), "redPot"));
    Tap(lobby->uis->carBtn.Get());
    // The car that can be merged is selected first.
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->id(), kMergeCar);
    EXPECT_EQ(Page(Cars().haveCtr.Get()), "false");
    EXPECT_EQ(Page(Cars().suiPianStateCtr.Get()), "full");
    EXPECT_TRUE(Cars().hechengRedPot.root->IsVisible());
    EXPECT_TRUE(ChildVisible(CarCell(kMergeCar), "redDot"));
    Tap(Cars().hechengBtn.Get());
    EXPECT_TRUE(Archive::HaveCar(kMergeCar));
    EXPECT_EQ(Archive::GetItemCount(merge->suiPianId()), 0);
    EXPECT_EQ(Page(Cars().haveCtr.Get()), "true");
    EXPECT_FALSE(Cars().hechengRedPot.root->IsVisible());
    EXPECT_FALSE(ChildVisible(CarCell(kMergeCar), "redDot"));

    // Four videos watched; the fifth, pressed twice while it plays, counts once and grants the car.
    const CarItem* videoCar = Tables().CarSet.GetItem(kVideoCar);
    ASSERT_NE(videoCar, nullptr);
    ASSERT_EQ(videoCar->unlockWay1(), CarUnlockWay::WatchAd);
    for (int i = 0; i < videoCar->way1Value() - 1; ++i) Archive::AddCarUnlockAdCount(kVideoCar);
    TapCarCell(kVideoCar);
    ASSERT_EQ(Selected()->id(), kVideoCar);
    EXPECT_EQ(Page(Cars().unlockWay1Ctr.Get()), "AD");
    const std::string need = std::to_string(videoCar->way1Value());
    EXPECT_EQ(Cars().way1AdBtn->GetTitle(), std::to_string(videoCar->way1Value() - 1) + "/" + need);

    Video(Answer::Failed);
    Tap(Cars().way1AdBtn.Get());
    EXPECT_EQ(Archive::GetCarUnlockAdCount(kVideoCar), videoCar->way1Value() - 1);
    EXPECT_FALSE(Archive::HaveCar(kVideoCar));

    Video(Answer::AfterFrames, 20);
    Tap(Cars().way1AdBtn.Get());
    Tap(Cars().way1AdBtn.Get());
    EXPECT_FALSE(Archive::HaveCar(kVideoCar));
    Frames(30);
    EXPECT_EQ(Archive::GetCarUnlockAdCount(kVideoCar), videoCar->way1Value());
    EXPECT_TRUE(Archive::HaveCar(kVideoCar));
    EXPECT_EQ(Page(Cars().haveCtr.Get()), "true");
}

TEST_F(GarageShopTest, ABigMaintenanceLevelsTheCarFreeWhenItsTimerRunsOut) {
    ReturningPlayer();
    const CarItem* car = Tables().CarSet.GetItem(kStarterCar);
    ASSERT_NE(car, nullptr);
    // The first level whose next row is a big maintenance.
    int saved = 0;
    while (saved + 1 < static_cast<int>(car->attribute().size()) &&
           !TableExtension::GetCarAttribute(Tables(), *car, saved + 1)->bigBaoYang())
        ++saved;
    ASSERT_LT(saved + 1, static_cast<int>(car->attribute().size()));
    for (int i = 0; i < saved; ++i) Archive::AddCarLevel(kStarterCar);
    const int minutes = TableExtension::GetCarAttribute(Tables(), *car, saved + 1)->bigBaoYangAutoTime();

    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->carBtn.Get());
    EXPECT_EQ(Page(Cars().baoyangStateCtr.Get()), "big");
    EXPECT_EQ(ChildText(Cars().bigBaoyangBtn.Get(), "timeTxt"), UIManagerExtension::FormatTime(minutes * 60));
    clock->Advance(std::chrono::minutes(minutes) + std::chrono::seconds(1));
    Seconds(1.5f);
    EXPECT_EQ(Archive::GetCarLevel(kStarterCar), saved + 1);
    EXPECT_NE(Page(Cars().baoyangStateCtr.Get()), "big");
}

TEST_F(GarageShopTest, DailyBoxesClaimRefuseDuringTheCooldownAndComeBackWithTheDay) {
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->shopBtn.Get());
    ASSERT_EQ(lobby->SelectedPage(), "shop");
    ShopPage& shop = *lobby->shopPage;
    ASSERT_NE(shop.dailyFreeDiamond, nullptr);
    ASSERT_NE(shop.dailyPrimaryPack, nullptr);
    EXPECT_TRUE(ChildVisible(lobby->uis->shopBtn.Get(), "redPot"));
    EXPECT_TRUE(shop.dailyFreeDiamond->adBtn->IsVisible());
    EXPECT_TRUE(shop.dailyFreeDiamond->redDot->IsVisible());

    // The free diamond box for a video pressed twice while it plays: one claim, then its cooldown.
    Video(Answer::AfterFrames, 20);
    Tap(shop.dailyFreeDiamond->adBtn.Get());
    Tap(shop.dailyFreeDiamond->adBtn.Get());
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 0);
    Frames(30);
    DismissRewards();
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 1);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 180);
    Seconds(1.1f);
    EXPECT_TRUE(shop.dailyFreeDiamond->freeBtn->IsVisible());
    EXPECT_FALSE(shop.dailyFreeDiamond->freeBtn->IsEnabled());
    EXPECT_FALSE(shop.dailyFreeDiamond->adBtn->IsVisible());
    EXPECT_FALSE(shop.dailyFreeDiamond->redDot->IsVisible());
    // The hidden video button's handler refuses while the box cools down.
    shop.dailyFreeDiamond->adBtn->clicked.Call();
    EXPECT_EQ(LastTip(), English(1204));
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 1);

    // The primary pack: free once, then for coins (exactly the price is enough).
    MaindayFreeItemCollect& pack = *shop.dailyPrimaryPack;
    EXPECT_TRUE(pack.freeBtn->IsVisible());
    EXPECT_FALSE(pack.coinBtn->IsVisible());
    Tap(pack.freeBtn.Get());
    DismissRewards();
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 1);
    EXPECT_FALSE(pack.freeBtn->IsVisible());
    EXPECT_TRUE(pack.coinBtn->IsVisible());
    Seconds(1.1f);
    EXPECT_FALSE(pack.redDot->IsVisible());
    EXPECT_FALSE(ChildVisible(lobby->uis->shopBtn.Get(), "redPot"));
    const int price = Tables().dayFreeSet.GetItem(1003)->price();
    SetCoins(price - 1);
    Tap(pack.coinBtn.Get());
    EXPECT_EQ(LastTip(), English(1201));
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 1);
    SetCoins(price);
    Tap(pack.coinBtn.Get());
    DismissRewards();
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 2);

    // The cooldown runs out on the game's clock.
    Seconds(181.0f);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    EXPECT_TRUE(shop.dailyFreeDiamond->adBtn->IsVisible());
    EXPECT_TRUE(shop.dailyFreeDiamond->redDot->IsVisible());
    EXPECT_TRUE(ChildVisible(lobby->uis->shopBtn.Get(), "redPot"));

    // The next day the claims start again and the pack is free once more.
    clock->Advance(std::chrono::hours(24));
    Seconds(31.0f);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 0);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 0);
    ASSERT_NE(shop.dailyPrimaryPack, nullptr);
    EXPECT_TRUE(shop.dailyPrimaryPack->freeBtn->IsVisible());
    EXPECT_FALSE(shop.dailyPrimaryPack->coinBtn->IsVisible());
    EXPECT_TRUE(shop.dailyPrimaryPack->redDot->IsVisible());
}

TEST_F(GarageShopTest, OffersAreDrawnSeededRedrawnOncePerVideoAndBought) {
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->shopBtn.Get());
    // No draw time yet: the first show draws four distinct offers.
    std::vector<int> drawn = Archive::GetLimitTimeLiBaoItemIds();
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size());
    EXPECT_EQ(Shop().limitTimeRefreshList->NumChildren(), 4);

    // The redraw follows the seeded random source.
    engine::Random::Seed(77);
    const std::vector<int> expected = ShopPage::randomLimitTimeRefresh();
    engine::Random::Seed(77);
    EXPECT_EQ(ShopPage::randomLimitTimeRefresh(), expected);
    engine::Random::Seed(77);
    Tap(Shop().limitTimeRefreshAdBtn.Get());
    EXPECT_EQ(Archive::GetLimitTimeLiBaoItemIds(), expected);
    EXPECT_EQ(Archive::GetDayRefreshLimitCount(), 1);
    EXPECT_EQ(Shop().limitTimeRefreshAdBtn->GetTitle(), "立即刷新（4/5）");

    // Two presses while a delayed video plays redraw once.
    Video(Answer::AfterFrames, 20);
    Tap(Shop().limitTimeRefreshAdBtn.Get());
    Tap(Shop().limitTimeRefreshAdBtn.Get());
    Frames(30);
    EXPECT_EQ(Archive::GetDayRefreshLimitCount(), 2);
    // A skipped video redraws nothing.
    Video(Answer::Skipped);
    Tap(Shop().limitTimeRefreshAdBtn.Get());
    Frames(30);
    EXPECT_EQ(Archive::GetDayRefreshLimitCount(), 2);

    // Buying the first offer with exactly its price removes it alone.
    drawn = Archive::GetLimitTimeLiBaoItemIds();
    ASSERT_FALSE(drawn.empty());
    const limitTimeRefreshRewardItem* offer = Tables().limitTimeRefreshRewardSet.GetItem(drawn.front());
    ASSERT_NE(offer, nullptr);
    const bool coins = offer->itemType() == 1;
    auto* cell = dynamic_cast<engine::ui::Panel*>(Shop().limitTimeRefreshList->GetChildAt(0));
    ASSERT_NE(cell, nullptr);
    const RewardItemItem* reward = Tables().RewardItemSet.GetItem(offer->rewardIds().front());
    ASSERT_NE(reward, nullptr);
    if (coins)
        SetCoins(offer->costCount());
    else
        SetDiamonds(offer->costCount());
    const int item = reward->itemId();
    const int before = Archive::GetItemCount(item) - (item == (coins ? 2 : 1) ? offer->costCount() : 0);
    Tap(cell->GetChild(coins ? "coinBtn" : "diamondBtn"));
    DismissRewards();
    EXPECT_GT(Archive::GetItemCount(item), before);
    const std::vector<int> left = Archive::GetLimitTimeLiBaoItemIds();
    EXPECT_EQ(left, std::vector<int>(drawn.begin() + 1, drawn.end()));
    EXPECT_EQ(Shop().limitTimeRefreshList->NumChildren(), static_cast<int>(left.size()));
    DismissRewards();

    // A video that answers after the lobby closed redraws nothing.
    Video(Answer::AfterFrames, 20);
    Tap(Shop().limitTimeRefreshAdBtn.Get());
    Ui().Close("MainWindow");
    Frames(30);
    EXPECT_EQ(Archive::GetDayRefreshLimitCount(), 2);
    EXPECT_EQ(Archive::GetLimitTimeLiBaoItemIds(), left);
}

TEST_F(GarageShopTest, MissingLevelRowsAndOfferItemsLeaveThePagesUsable) {
    ReturningPlayer();
    // No car has level rows, and every reward names an item the game does not know.
    ConfigsManager& tables = ConfigsManager::Instance();
    DataStream none(std::span<const std::uint8_t>{});
    tables.CarAttributeSet.Load(none, 0);
    BlobWriter rewards;
    rewards.BeginSection(RewardItemSet::kTableId, static_cast<std::int32_t>(tables.RewardItemSet.Count()));
    for (const RewardItemItem* row : tables.RewardItemSet.getList()) {
        rewards.WriteInt(row->id());
        rewards.WriteInt(999999);
        rewards.WriteListInt(row->count());
    }
    rewards.EndSection();
    ASSERT_TRUE(tables.loadAll(rewards.Bytes()));

    log.Clear();
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->carBtn.Get());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Page(Cars().baoyangStateCtr.Get()), "max");
    EXPECT_TRUE(log.Contains("缺少等级配置"));
    const int coins = Archive::GetCoin();
    // The handler itself: the maintenance button is hidden at "max", and its handler spends nothing.
    Cars().baoyangBtn->clicked.Call();
    EXPECT_EQ(Archive::GetCarLevel(Selected()->id()), 0);
    EXPECT_EQ(Archive::GetCoin(), coins);

    Tap(lobby->uis->shopBtn.Get());
    EXPECT_EQ(lobby->SelectedPage(), "shop");
    EXPECT_TRUE(log.Contains("的奖励道具不存在"));
    EXPECT_EQ(Shop().limitTimeRefreshList->NumChildren(), 0);
    // The boxes still claim: nothing to grant, and the page goes on.
    ASSERT_NE(lobby->shopPage->dailyPrimaryPack, nullptr);
    Tap(lobby->shopPage->dailyPrimaryPack->freeBtn.Get());
    DismissRewards();
    EXPECT_EQ(Archive::GetDayFreeAdCount(1003), 1);
    Tap(lobby->uis->carBtn.Get());
    EXPECT_EQ(lobby->SelectedPage(), "car");
}

TEST_F(GarageShopTest, EachCarPageShowsTheControlsOfThatCarAndBindsThemToIt) {
    ReturningPlayer();
    SetDiamonds(100);
    constexpr int kOneLifeCar = 1005;  // fragments for diamonds on way 2; mergeable below
    constexpr int kChestCar = 1003;    // chests on way 1, fragments for diamonds on way 2
    const CarItem* oneLife = Tables().CarSet.GetItem(kOneLifeCar);
    const CarItem* chest = Tables().CarSet.GetItem(kChestCar);
    ASSERT_NE(oneLife, nullptr);
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(oneLife->unlockWay2(), CarUnlockWay::Diamond);
    ASSERT_EQ(chest->unlockWay1(), CarUnlockWay::BaoXiang);
    ASSERT_EQ(chest->unlockWay2(), CarUnlockWay::Diamond);
    Archive::AddItemCount(oneLife->suiPianId(), oneLife->unlockSuiPianCount());
    auto price = [](const CarItem& car) { return Tables().itemSet.GetItem(car.suiPianId())->normalPrice(); };
    auto fragments = [](const CarItem& car) { return Archive::GetItemCount(car.suiPianId()); };

    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->carBtn.Get());
    MainCarsPageCollect& page = Cars();
    const std::vector<engine::ui::Widget*> maintenance = {page.baoyangBtn.Get(), page.bigBaoyangBtn.Get(),
                                                          page.baoyangMaxBtn.Get()};
    const std::vector<engine::ui::Widget*> unlocks = {
        page.hechengBtn.Get(),      page.way1AdBtn.Get(),       page.OpenBox1Btn.Get(),
        page.way1DiamondBtn.Get(),  page.OneLifePass1Btn.Get(), page.DaFuWeng1Btn.Get(),
        page.way2AdBtn.Get(),       page.OpenBox2Btn.Get(),     page.way2DiamondBtn.Get(),
        page.OneLifePass2Btn.Get(), page.DaFuWeng2Btn.Get()};

    // Unowned cars: their own unlock ways and no maintenance; a purchase buys the shown car's fragment.
    struct Unowned {
        const CarItem* car;
        std::vector<engine::ui::Widget*> ways;
    };
    for (const Unowned& c :
         {Unowned{oneLife, {page.hechengBtn.Get(), page.OneLifePass1Btn.Get(), page.way2DiamondBtn.Get()}},
          Unowned{chest, {page.OpenBox1Btn.Get(), page.way2DiamondBtn.Get()}}}) {
        if (Selected() != c.car) TapCarCell(c.car->id());
        ASSERT_EQ(Selected(), c.car);
        EXPECT_EQ(Page(page.haveCtr.Get()), "false");
        for (engine::ui::Widget* w : unlocks) {
            const bool expected = std::find(c.ways.begin(), c.ways.end(), w) != c.ways.end();
            EXPECT_EQ(Shown(w), expected) << "car " << c.car->id() << ": " << w->GetName();
        }
        for (engine::ui::Widget* w : maintenance)
            EXPECT_FALSE(Shown(w)) << "car " << c.car->id() << ": " << w->GetName();
        const int diamonds = Archive::GetDiamond();
        const int own = fragments(*c.car), other = fragments(*(c.car == oneLife ? chest : oneLife));
        Tap(page.way2DiamondBtn.Get());
        EXPECT_EQ(Archive::GetDiamond(), diamonds - price(*c.car)) << "car " << c.car->id();
        EXPECT_EQ(fragments(*c.car), own + 1);
        EXPECT_EQ(fragments(*(c.car == oneLife ? chest : oneLife)), other);
    }

    // The owned car after them: maintenance with its price, and nothing of the unlock section left
    // to see, to hit or to spend through.
    TapCarCell(kStarterCar);
    ASSERT_EQ(Selected()->id(), kStarterCar);
    EXPECT_EQ(Page(page.haveCtr.Get()), "true");
    ASSERT_EQ(Page(page.baoyangStateCtr.Get()), "normal");
    EXPECT_TRUE(Shown(page.baoyangBtn.Get()));
    const int cost = TableExtension::GetCarAttribute(Tables(), *Selected(), 1)->upgradeCoinCost();
    EXPECT_EQ(ChildText(page.baoyangBtn.Get(), "coinCount"), std::to_string(cost));
    EXPECT_TRUE(Shown(TextChild(page.baoyangBtn.Get(), "coinCount")));
    const int diamonds = Archive::GetDiamond();
    const int oneLifeFragments = fragments(*oneLife), chestFragments = fragments(*chest);
    for (engine::ui::Widget* w : unlocks) {
        EXPECT_FALSE(Shown(w)) << w->GetName();
        const engine::ui::Rect r = FieldRect(w);
        for (engine::ui::Widget* hit = engine::ui::Stage::HitTest({r.x + r.width / 2, r.y + r.height / 2});
             hit; hit = hit->GetParent())
            EXPECT_NE(hit, w) << w->GetName() << " still takes taps";
        // The handler itself: a hidden unlock that is still reached spends nothing.
        w->clicked.Call();
        Frames(1);
    }
    EXPECT_EQ(Archive::GetDiamond(), diamonds);
    EXPECT_EQ(fragments(*oneLife), oneLifeFragments);
    EXPECT_EQ(fragments(*chest), chestFragments);
    EXPECT_FALSE(Archive::HaveCar(kOneLifeCar));
}

TEST_F(GarageShopTest, TheLobbyClosedOnTheShopPageLeavesNothingForTheNextDayToCall) {
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->shopBtn.Get());
    ASSERT_EQ(lobby->SelectedPage(), "shop");
    // Taken while the page lives: the day-change handler the page registered.
    const EventNoParaAction dayChange(lobby->shopPage.get(), &ShopPage::initDayFreeReward);
    ASSERT_TRUE(EventDispatcher::Singleton().HasListener(EventID::CorsssDay, dayChange));

    Ui().CloseAllWindow(true);
    Frames(3);
    lobby = nullptr;
    ASSERT_EQ(Ui().GetWindow("MainWindow"), nullptr);
    EXPECT_FALSE(EventDispatcher::Singleton().HasListener(EventID::CorsssDay, dayChange));

    // The day turns with no lobby, then the lobby comes back on the new day's boxes.
    clock->Advance(std::chrono::hours(24));
    Seconds(31.0f);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 0);
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->shopBtn.Get());
    ASSERT_NE(lobby->shopPage->dailyFreeDiamond, nullptr);
    EXPECT_TRUE(Shown(lobby->shopPage->dailyFreeDiamond->adBtn.Get()));
}

TEST_F(GarageShopTest, TheFreeDiamondBoxGivesItsDailyClaimsAndNoMoreUntilTheNextDay) {
    ASSERT_NE(OpenLobby(), nullptr);
    Tap(lobby->uis->shopBtn.Get());
    ShopPage& shop = *lobby->shopPage;
    ASSERT_NE(shop.dailyFreeDiamond, nullptr);
    MaindayFreeItemCollect& box = *shop.dailyFreeDiamond;
    const int limit = Tables().dayFreeSet.GetItem(1001)->dayLimitCount();
    ASSERT_GT(limit, 0);
    const std::string none = TableExtension::GetLanguageTextFormat(701, 0, limit);

    // Claims the box through its video button once the cooldown is over.
    auto claimWhenReady = [&] {
        Archive::SetDailyDiamondBoxLastTime(1);
        Seconds(2.1f);
        ASSERT_TRUE(Shown(box.adBtn.Get()));
        Tap(box.adBtn.Get());
        DismissRewards();
    };
    for (int i = 1; i <= limit; ++i) {
        claimWhenReady();
        ASSERT_EQ(Archive::GetDayFreeAdCount(1001), i);
    }
    EXPECT_EQ(box.freeCountTxt->GetText(), none);

    // The cooldown runs out with nothing left today: no video button, no dot, and a claim gives nothing.
    Archive::SetDailyDiamondBoxLastTime(1);
    Seconds(2.1f);
    EXPECT_EQ(Archive::GetDailyDiamondBoxLastTime(), 0);
    EXPECT_FALSE(Shown(box.adBtn.Get()));
    EXPECT_FALSE(Shown(box.redDot.Get()));
    EXPECT_TRUE(Shown(box.freeBtn.Get()));
    EXPECT_FALSE(box.freeBtn->IsEnabled());
    const int diamonds = Archive::GetDiamond();
    // The handler itself: the hidden video button, however reached, gives nothing past the limit.
    box.adBtn->clicked.Call();
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen("OpenBaoXiangWindow"));
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), limit);
    EXPECT_EQ(Archive::GetDiamond(), diamonds);
    EXPECT_EQ(box.freeCountTxt->GetText(), none);

    // A new day gives the claims back.
    clock->Advance(std::chrono::hours(24));
    Seconds(31.0f);
    ASSERT_NE(shop.dailyFreeDiamond, nullptr);
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 0);
    EXPECT_TRUE(Shown(shop.dailyFreeDiamond->adBtn.Get()));
    Tap(shop.dailyFreeDiamond->adBtn.Get());
    DismissRewards();
    EXPECT_EQ(Archive::GetDayFreeAdCount(1001), 1);
    EXPECT_GT(Archive::GetDiamond(), diamonds);
}

}  // namespace
