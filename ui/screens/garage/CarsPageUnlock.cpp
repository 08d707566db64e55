// The garage page's unlock section for a car not owned: the fragment bar with the merge, and the
// two unlock ways the design data picks per car.
#include <iterator>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainCarsPageCollect.h"
#include "ui/screens/garage/CarsPage.h"
#include "ui/screens/garage/GaragePageKit.h"

namespace {

constexpr int kModeClosedTip = 211;
constexpr int kTooFewDiamondsTip = 1203;

// The controller page of each unlock way, by its value.
constexpr const char* kWayPages[] = {"None", "AD", "OpenBox", "Diamond", "OneLifePass", "DaFuWeng"};

// The buttons that carry the unlock ways of one side.
struct WayButtons {
    engine::ui::Button* ad;
    engine::ui::Button* openBox;
    engine::ui::Button* diamond;
    engine::ui::Button* oneLifePass;
    engine::ui::Button* daFuWeng;
    engine::ui::Controller* controller;
};

// Gathers the buttons and controller of one side, so binding and clearing share the same code for
// both. The value 1 gives the first side and any other value the second. The pointers are borrowed
// from the page binding, not owned.
WayButtons Way(MainCarsPageCollect& uis, int way) {
    if (way == 1)
        return {uis.way1AdBtn.Get(),       uis.OpenBox1Btn.Get(),  uis.way1DiamondBtn.Get(),
                uis.OneLifePass1Btn.Get(), uis.DaFuWeng1Btn.Get(), uis.unlockWay1Ctr.Get()};
    return {uis.way2AdBtn.Get(),       uis.OpenBox2Btn.Get(),  uis.way2DiamondBtn.Get(),
            uis.OneLifePass2Btn.Get(), uis.DaFuWeng2Btn.Get(), uis.unlockWay2Ctr.Get()};
}

UIManager& Ui() {
    return UIManager::Singleton();
}

}  // namespace

// Reads the fragment count and fragment row from the selection, so both must be filled in for this
// car beforehand. With 12 fragments of 30 needed the page is "notfull" and the bar stands at 12 of
// 30; at exactly 30 it turns "full" and the merge is bound.
void CarsPage::BuildUnlockSection(const CarItem& car) {
    const int count = selection.suiPianCount;
    const int need = car.unlockSuiPianCount();
    // Cleared before the count is tested, because the "notfull" branch binds nothing and would
    // otherwise keep the merge handler of an earlier refresh.
    uis.hechengBtn->clicked.Clear();
    if (count < need) {
        uis.suiPianStateCtr->SetSelectedPage("notfull");
    } else {
        uis.suiPianStateCtr->SetSelectedPage("full");
        uis.hechengBtn->clicked.Set([this] { Merge(); });
    }

    engine::ui::ProgressBar* bar = uis.suipianProgress.Get();
    bar->SetMax(need);
    bar->AnimateValue(count, 0.1f);
    if (selection.suipianCfg)
        GaragePageKit::FillItemLoaders(bar->GetChild<engine::ui::Panel>("iconItem"), *selection.suipianCfg);

    // The previous car may have used other buttons for its ways, and their handlers hold that
    // car's id. They have to go before the two ways of this car are bound.
    ClearUnlockClicks();
    BindUnlockWay(car, 1);
    BindUnlockWay(car, 2);
}

void CarsPage::ClearUnlockClicks() {
    for (int way : {1, 2}) {
        const WayButtons buttons = Way(uis, way);
        for (engine::ui::Button* b : {buttons.openBox, buttons.ad, buttons.diamond, buttons.oneLifePass})
            b->clicked.Clear();
    }
}

void CarsPage::ClearUnlockSection() {
    uis.hechengBtn->clicked.Clear();
    uis.suiPianStateCtr->SetSelectedPage("notfull");
    ClearUnlockClicks();
    uis.unlockWay1Ctr->SetSelectedPage(kWayPages[0]);
    uis.unlockWay2Ctr->SetSelectedPage(kWayPages[0]);
}

// Picks the value and the required amount of one side, shows the matching controller page and
// binds the one button that page stands for.
void CarsPage::BindUnlockWay(const CarItem& car, int way) {
    const int value = static_cast<int>(way == 1 ? car.unlockWay1() : car.unlockWay2());
    const int needed = way == 1 ? car.way1Value() : car.way2Value();
    // This test has to precede both the index into kWayPages and the cast to the enum. With six
    // pages, 0 to 5 pass, while -1 or 6 is logged and leaves this side unbound.
    if (value < 0 || value >= static_cast<int>(std::size(kWayPages))) {
        engine::Log::Error("车库页: 汽车 " + std::to_string(car.id()) +
                           " 的解锁方式无效: " + std::to_string(value));
        return;
    }
    const WayButtons buttons = Way(uis, way);
    buttons.controller->SetSelectedPage(kWayPages[value]);
    const std::int32_t carId = car.id();
    switch (static_cast<CarUnlockWay>(value)) {
        case CarUnlockWay::WatchAd: {
            const int watched = Archive::GetCarUnlockAdCount(carId);
            buttons.ad->SetTitle(engine::TextFormat::Format("{0}/{1}", watched, needed));
            // The handler keeps the count as it was at binding, which lets VideoUnlock tell later
            // whether the saved count has moved. With 2 of 5 watched the title reads "2/5".
            buttons.ad->clicked.Set([this, carId, watched, needed] { VideoUnlock(carId, watched, needed); });
            break;
        }
        case CarUnlockWay::BaoXiang:
            buttons.openBox->clicked.Set([] { Ui().SendMessage("MainWindow", 1); });
            break;
        case CarUnlockWay::Diamond:
            if (const itemItem* fragment = selection.suipianCfg) {
                buttons.diamond->SetTitle(std::to_string(fragment->normalPrice()));
                if (auto* icon = buttons.diamond->GetChild<engine::ui::Loader>("iconLoader"))
                    icon->SetUrl(UIManager::GetItemUrl("Main", fragment->icon()));
            }
            // Bound even when the selection has no fragment row; BuyFragment looks the row up
            // again and stops there if it is missing.
            buttons.diamond->clicked.Set([this, carId] { BuyFragment(carId); });
            break;
        case CarUnlockWay::OneLifePass:
            buttons.oneLifePass->clicked.Set([this] { OneLifePassWay(); });
            break;
        case CarUnlockWay::DaFuWeng:
            buttons.daFuWeng->clicked.Set([this] { DaFuWengWay(); });
            break;
        case CarUnlockWay::None:
            break;
    }
}

// Works on the currently selected car and checks ownership and count again, since the save can
// change between binding and press. A repeated press therefore spends no more fragments once the
// car is owned. With 42 fragments and 30 needed, 12 remain.
void CarsPage::Merge() {
    if (!curCarCfg) return;
    const CarItem& car = *curCarCfg;
    const int need = car.unlockSuiPianCount();
    if (Archive::HaveCar(car.id()) || Archive::GetItemCount(car.suiPianId()) < need) return;
    Archive::SubItemCount(car.suiPianId(), need);
    Archive::GetCar(car.id());
    Archive::SetHaveMerge();
    AfterChange();
    PlayLevelUpEffect();
}

void CarsPage::VideoUnlock(std::int32_t carId, int keptCount, int needed) {
    // Nothing is left to watch once the count has reached the requirement, so a requirement of 0
    // never starts a video.
    if (keptCount >= needed) return;
    if (!GaragePageKit::VideoReadyOrTip(Ui())) return;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The callback holds a bare this pointer, which may dangle by the time the video answers. The
    // weak pointer to the life object is what tells it whether the page still exists, so it is
    // tested before any member is used.
    const std::weak_ptr<engine::ObjectLife> alive = life;
    ads->ShowVideo("CarPurchase", [this, alive, carId, keptCount, needed] {
        const auto page = alive.lock();
        if (!page || !page->alive) return;
        // Each video counts once: a second answer for the same press finds the count moved on.
        if (Archive::GetCarUnlockAdCount(carId) != keptCount || Archive::HaveCar(carId)) {
            engine::Log::Info("车库页: 解锁视频应答时次数已变, 不再计数");
            return;
        }
        Archive::AddCarUnlockAdCount(carId);
        // The count kept at binding is one behind the save by now, hence the + 1. With 3 needed
        // and 2 kept, this video makes 3 and the car is granted; with 1 kept only the count grows.
        if (keptCount + 1 >= needed) Archive::GetCar(carId);
        AfterChange();
    });
}

// Buys a single fragment per press. The car and its fragment are looked up by id rather than taken
// from the selection, and a missing car or fragment row ends in the same logged error before
// anything is spent.
void CarsPage::BuyFragment(std::int32_t carId) {
    const CarItem* car = GaragePageKit::Tables().CarSet.GetItem(carId);
    const itemItem* fragment = car ? GaragePageKit::Tables().itemSet.GetItem(car->suiPianId()) : nullptr;
    if (!fragment) {
        engine::Log::Error("车库页: 汽车 " + std::to_string(carId) + " 的碎片没有配置, 不能购买");
        return;
    }
    const int price = fragment->normalPrice();
    // Holding exactly the price is enough: at a price of 20, 19 diamonds give the tip and 20 go
    // through, leaving 0.
    if (Archive::GetDiamond() < price) {
        UIManagerExtension::ShowTip(Ui(), kTooFewDiamondsTip);
        return;
    }
    Archive::AddItemCount(fragment->id(), 1);
    Archive::SubDiamond(price);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("汽车界面碎片购买资源消耗", price, 1, -1);
}

void CarsPage::OneLifePassWay() {
    int openLastTime = 0, index = 0;
    const bool canShow = Archive::UpdateOneLifePassActiveState(openLastTime, index);
    // Both outputs come from the update call, so it has to run before the test. A remaining
    // openLastTime above 0 counts as closed even if the call returned true.
    if (!canShow || openLastTime > 0) {
        UIManagerExtension::ShowTip(Ui(), kModeClosedTip);
        return;
    }
    LogicSceneManager::Singleton().EnterScene("MainScene");
    Archive::SetOneLifePassActiveIndex(index);
    Ui().Open("OneLifePassInfoWindow", UILayer::HUD1);
}

void CarsPage::DaFuWengWay() {
    if (!Archive::IsDaFuWengOpen()) {
        UIManagerExtension::ShowTip(Ui(), kModeClosedTip);
        return;
    }
    LogicSceneManager::Singleton().EnterScene("DaFuWengScene");
}
