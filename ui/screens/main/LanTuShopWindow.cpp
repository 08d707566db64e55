/*
 * Offers blueprint fragments for two cars: one chosen from the garage list on the left and the
 * level's try-out car on the right. The right car gains fragments from a free button and a video,
 * the left one from a diamond purchase, and a second video pays diamonds. Each offer has a flag
 * that lets it pay once per window. After fragments are added to the archive, RefillCards redraws
 * both cards from it and flyIcon animates the gain. Both videos share OfferVideo, which pays only
 * if the window is still live when the answer comes.
 */
#include "ui/screens/main/LanTuShopWindow.h"

#include <limits>
#include <vector>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/util/ListExtension.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainLanTuShopWindowCollect.h"
#include "ui/screens/main/MainWindow.h"

namespace {

constexpr int kFewDiamondsTipId = 1203;
constexpr std::int32_t kDiamond = 1;

const CarItem* Car(int id) {
    return ConfigsManager::Instance().CarSet.GetItem(id);
}

// Accepts a null car, so callers can pass a failed lookup straight in and test only the fragment.
const itemItem* FragmentOf(const CarItem* car) {
    return car ? ConfigsManager::Instance().itemSet.GetItem(car->suiPianId()) : nullptr;
}

std::vector<std::int32_t> GarageCars() {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::GarageCars);
    return row ? row->intArray() : std::vector<std::int32_t>{};
}

void SetChildText(engine::ui::Widget* owner, const char* child, const std::string& text) {
    PanelParts::SetChildText(dynamic_cast<engine::ui::Panel*>(owner), child, text);
}

void SetChildIcon(engine::ui::Widget* owner, const char* child, const std::string& item) {
    // The cast of a null owner gives null, so a missing widget, a widget that is not a panel and a
    // missing child all end in no picture.
    auto* panel = dynamic_cast<engine::ui::Panel*>(owner);
    if (auto* loader = panel ? panel->GetChild<engine::ui::Loader>(child) : nullptr)
        loader->SetUrl(UIManager::GetItemUrl("Main", item));
}

}  // namespace

LanTuShopWindow::LanTuShopWindow() : BoundWindow("LanTuShopWindow") {}

LanTuShopWindow::~LanTuShopWindow() = default;

const char* LanTuShopWindow::CardState(int have, int need) {
    // A gap smaller than kDiamondFragments is one that a single diamond purchase would close. That
    // gives "will"; a larger or equal gap gives "wait", and no gap gives "canMerge".
    if (need - have >= kDiamondFragments) return "wait";
    return have < need ? "will" : "canMerge";
}

// Picks the unowned car closest to completion. Missing counts of 12, 3 and 0 choose the car
// missing 3, since a car with nothing missing is passed over. If no car qualifies, a random one of
// lower quality than the right car is taken, and failing that any car of the list. An empty list
// gives -1, which has no car row.
int LanTuShopWindow::ChooseLeftCar(int rightCarId) {
    const std::vector<std::int32_t> ids = GarageCars();
    int best = -1;
    int bestMissing = std::numeric_limits<int>::max();
    for (std::int32_t id : ids) {
        const CarItem* car = Car(id);
        if (!car || Archive::HaveCar(id)) continue;
        const int missing = car->unlockSuiPianCount() - Archive::GetItemCount(car->suiPianId());
        // The strict comparison keeps the earlier car in list order when two miss the same number.
        if (missing >= 1 && missing < bestMissing) {
            best = id;
            bestMissing = missing;
        }
    }
    if (best >= 0 || ids.empty()) return best;
    // The order is shuffled on a copy, so the first match in the loop below is a random one among
    // the cars that fit.
    std::vector<std::int32_t> shuffled = ids;
    ListExtension::Shuffle(shuffled);
    const CarItem* right = Car(rightCarId);
    const int rightRank = right ? MainWindow::QualityRank(right->quality()) : 0;
    for (std::int32_t id : shuffled) {
        const CarItem* car = Car(id);
        if (id != rightCarId && car && MainWindow::QualityRank(car->quality()) < rightRank) return id;
    }
    return shuffled[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(shuffled.size())))];
}

void LanTuShopWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    uis->directGetBtn->clicked.Set([this] { OnDirectGet(); });
    uis->adBtn->clicked.Set([this] { OnAdFragments(); });
    uis->diamondBuyBtn->clicked.Set([this] { OnDiamondBuy(); });
    uis->adGetDiamondBtn->clicked.Set([this] { OnAdDiamonds(); });

    const LevelRuntime* level = LevelRuntime::Singleton();
    // Without a running level the id is 0. A missing car is logged, and the window still opens
    // with its other parts working.
    rightCarId = level ? level->tryOutCarId : 0;
    if (!Car(rightCarId)) engine::Log::Error("LanTuShopWindow: 试用车不存在: " + std::to_string(rightCarId));
    // The left choice compares its quality with the right car's, so rightCarId has to be known
    // first.
    leftCarId = ChooseLeftCar(rightCarId);
    initCardInfo(uis->item1, leftCarId, false);
    initCardInfo(uis->item2, rightCarId, false);

    const itemItem* leftFragment = FragmentOf(Car(leftCarId));
    if (leftFragment) {
        uis->diamondBuyBtn->SetTitle(std::to_string(leftFragment->discountPrice()));
        SetChildIcon(uis->diamondBuyBtn.Get(), "iconLoader", leftFragment->icon());
    }
    // The amounts on the buttons are built from the same constants the payments use, so the label
    // and the payout cannot drift apart.
    SetChildText(uis->diamondBuyBtn.Get(), "n12", "+" + std::to_string(kDiamondFragments));
    if (const itemItem* rightFragment = FragmentOf(Car(rightCarId)))
        SetChildIcon(uis->adBtn.Get(), "iconLoader", rightFragment->icon());
    SetChildText(uis->adBtn.Get(), "n12", "+" + std::to_string(kVideoFragments));
    // The flag has to be read before the next line clears it, or the first-time page would never
    // be selected.
    uis->firstCtr->SetSelectedPage(Archive::FirstOpenLanTuShop() ? "yes" : "no");
    Archive::SetNotFirstOpenLanTuShop();
    const AnythingItem* gem =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::BlueprintVideoDiamonds);
    uis->adGetDiamondBtn->SetTitle("+" + std::to_string(gem ? gem->intValue() : 0));
}

// Redraws one card from the archive and returns whether the car has all its fragments. If the car
// or its fragment is missing, the card is left untouched and the result is false.
bool LanTuShopWindow::initCardInfo(MainHeChengStateCollect& card, int carId, bool animate) {
    const CarItem* car = Car(carId);
    const itemItem* fragment = FragmentOf(car);
    if (!car || !fragment) {
        engine::Log::Error("LanTuShopWindow: 车辆或其碎片不存在: " + std::to_string(carId));
        return false;
    }
    const int have = Archive::GetItemCount(car->suiPianId());
    const int need = car->unlockSuiPianCount();
    card.carQualityLoader->SetUrl(UIManager::GetItemUrl("Main", "garage_Grade" + car->quality()));
    card.countTxt->SetText(std::to_string(have) + "/" + std::to_string(need));
    card.stateCtr->SetSelectedPage(CardState(have, need));
    const std::string picture = UIManager::GetItemUrl("Main", fragment->packIcon());
    card.iconLoader->SetUrl(picture);
    card.shadowLoader->SetUrl(picture);
    // Having 6 of 20 fragments gives a fill of 0.3. A need of 0 counts as full and avoids dividing
    // by zero.
    const float fill = need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f;
    engine::ui::Loader* icon = card.iconLoader.Get();
    if (animate) {
        // The tween runs on for 0.3 seconds and may outlive the page, so its callback reaches the
        // icon through a handle that turns null when the icon is destroyed.
        engine::Handle<engine::ui::Loader> target(icon);
        engine::ui::WidgetTweens::To(icon->GetFillAmount(), fill, 0.3f)
            .SetTarget(icon)
            .OnUpdate([target](engine::ui::WidgetTween& t) {
                if (engine::ui::Loader* l = target.Get()) l->SetFillAmount(t.Value());
            });
    } else {
        icon->SetFillAmount(fill);
    }
    // Set replaces the earlier handler, so refilling a card does not stack merge calls.
    card.mergeBtn->clicked.Set([this] { OnMerge(); });
    return have >= need;
}

void LanTuShopWindow::RefillCards() {
    initCardInfo(uis->item1, leftCarId, true);
    initCardInfo(uis->item2, rightCarId, true);
}

// Moves the page's one spare icon from a button to a card over half a second, then hides it. It is
// decoration only: the fragments are already in the archive, and a missing fragment row or parent
// just means no flight.
void LanTuShopWindow::flyIcon(const engine::ui::Widget* from, const MainHeChengStateCollect& to, int carId) {
    engine::ui::Loader* icon = uis->iconLoader.Get();
    const itemItem* fragment = FragmentOf(Car(carId));
    engine::ui::Panel* parent = icon->GetParent();
    if (!fragment || !parent || !from) return;
    icon->SetVisible(true);
    icon->SetSortingOrder(10);
    icon->SetUrl(UIManager::GetItemUrl("Main", fragment->icon()));
    // The two widgets may sit under different parents, so each top-left corner is converted to UI
    // coordinates and then into the icon's parent, where SetXY and AnimateMove work.
    icon->SetXY(parent->UiToLocal(from->LocalToUi({0, 0})));
    const engine::Vector2 end = parent->UiToLocal(to.root->LocalToUi({0, 0}));
    engine::Handle<engine::ui::Loader> flying(icon);
    icon->AnimateMove(end, 0.5f).OnComplete([flying] {
        if (engine::ui::Loader* l = flying.Get()) l->SetVisible(false);
    });
}

void LanTuShopWindow::OnDirectGet() {
    const CarItem* car = Car(rightCarId);
    if (freeTaken || !car) return;
    // The flag goes up before the fragment is added, so another tap on the button pays nothing.
    freeTaken = true;
    Archive::AddItemCount(car->suiPianId(), 1);
    // The cards read their counts from the archive, so the refill has to come after AddItemCount.
    RefillCards();
    flyIcon(uis->adBtn.Get(), uis->item2, rightCarId);
    uis->directGetBtn->SetVisible(false);
}

// Shows a video for one offer and pays it on the answer. The offer is described by two member
// pointers, its taken flag and its pay method, so both video buttons share the same checks.
// Without an ad manager, or once the offer is taken, nothing happens.
void LanTuShopWindow::OfferVideo(const char* placement, bool LanTuShopWindow::*taken,
                                 void (LanTuShopWindow::*pay)()) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (this->*taken || !ads) return;
    // The answer can arrive long after the tap, so the callback holds a handle and not this.
    engine::Handle<LanTuShopWindow> self(this);
    ads->ShowVideo(placement, [self, placement, taken, pay] {
        LanTuShopWindow* window = self.Get();
        // One payment per offer, and none to a window that has closed meanwhile.
        if (!WindowLiveness::IsLive(window) || window->*taken) {
            engine::Log::Info(std::string("LanTuShopWindow: 视频应答时奖励已领取或窗口已关闭, 不再发放: ") +
                              placement);
            return;
        }
        // The flag is raised before paying, so a second answer for the same offer stops at the
        // check above.
        window->*taken = true;
        (window->*pay)();
    });
}

void LanTuShopWindow::OnAdFragments() {
    OfferVideo("LevelShopBlueprint", &LanTuShopWindow::videoFragmentsTaken,
               &LanTuShopWindow::PayVideoFragments);
}

// Runs only from the video answer, with videoFragmentsTaken already raised. It pays the right car,
// while the diamond purchase pays the left one.
void LanTuShopWindow::PayVideoFragments() {
    const CarItem* car = Car(rightCarId);
    if (!car) return;
    Archive::AddItemCount(car->suiPianId(), kVideoFragments);
    RefillCards();
    flyIcon(uis->adBtn.Get(), uis->item2, rightCarId);
    uis->adBtn->SetVisible(false);
}

void LanTuShopWindow::OnDiamondBuy() {
    const CarItem* car = Car(leftCarId);
    const itemItem* fragment = FragmentOf(car);
    if (diamondsBought || !fragment) return;
    // The price is for the whole bundle of kDiamondFragments, not for one fragment. With a price
    // of 50, a balance of 50 is enough and 49 brings the tip.
    const int price = fragment->discountPrice();
    if (Archive::GetDiamond() < price) {
        UIManagerExtension::ShowTip(UIManager::Singleton(), kFewDiamondsTipId);
        return;
    }
    // Raised only after the balance check, so a player who was short of diamonds can try again in
    // the same window.
    diamondsBought = true;
    // The price is taken and the fragments added before any redraw, so the cards show the finished
    // purchase.
    Archive::SubDiamond(price);
    Archive::AddItemCount(car->suiPianId(), kDiamondFragments);
    RefillCards();
    flyIcon(uis->diamondBuyBtn.Get(), uis->item1, leftCarId);
    uis->diamondBuyBtn->SetVisible(false);
}

void LanTuShopWindow::OnAdDiamonds() {
    OfferVideo("LevelShopGem", &LanTuShopWindow::videoDiamondsTaken, &LanTuShopWindow::PayVideoDiamonds);
}

// Hands the diamond item and the tuned amount to ShowRewards and writes nothing to the archive
// itself. The amount is 0 when the tuning row is missing, matching the "+0" on the button.
// Fragment counts do not change, so the cards are not refilled.
void LanTuShopWindow::PayVideoDiamonds() {
    const AnythingItem* gem =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::BlueprintVideoDiamonds);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), kDiamond, gem ? gem->intValue() : 0,
                                    uis->adGetDiamondBtn.Get(), "levelshop_ad_gem");
    uis->adGetDiamondBtn->SetVisible(false);
}

void LanTuShopWindow::OnMerge() {
    UIManager& uimgr = UIManager::Singleton();
    // The window closes before the other two are told, and no member is used after this line;
    // uimgr was fetched beforehand.
    CloseSelf();
    uimgr.SendMessage("EndWindow", 1);
    uimgr.SendMessage("MainWindow", 2);
}
