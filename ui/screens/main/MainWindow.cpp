/*
 * Drives the lobby window: three pages selected by one controller, the top counters and red dots,
 * a queue of popups, and the timed special offers. OnPageBuilt creates the pages and binds the
 * events; from then on each page switch goes through the controller into OnPageChanged, which
 * hides the old page, enters the scene of the new one and shows it. OnShown starts the one-second
 * offer loop and the red dot subscriptions, and OnHide ends both. Popups and guides appear only
 * while the battle page is selected. Many methods test uis first, because they may be called while
 * the page binding does not exist.
 */
#include "ui/screens/main/MainWindow.h"

#include <algorithm>

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/MoreGame.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/events/Payload.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/ListExtension.h"
#include "gameplay/modes/MainScene.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/common/GuideManger.h"
#include "ui/screens/common/RedPointDataFilter.h"
#include "ui/screens/garage/CarsPage.h"
#include "ui/screens/main/MainBattlePage.h"
#include "ui/screens/shop/ShopPage.h"

namespace {

// These names must match the pages of pageCtr; OnPageChanged and ShowSelectedPage compare against
// them.
constexpr const char* kBattle = "battle";
constexpr const char* kCar = "car";
constexpr const char* kShop = "shop";
constexpr int kLobbyMusic = 2001;
constexpr int kFreeDiamondBox = 1001;
constexpr int kPrimaryPack = 1003;
// An offer pair lasts this long; none exist until the next draw.
constexpr int kOfferLastsSeconds = 3600;
// The gap to the lifetime above is 300 seconds: from 3601 to 3900 seconds the old offers are gone
// and no new ones are drawn.
constexpr int kOfferRedrawSeconds = 3900;
constexpr int kOffersDrawn = 2;

// Tests for an SDK instance first, so the video flag is only read when there is one; without an
// SDK the answer is false.
bool VideoReady() {
    return TolvoSdk::HasInstance() && TolvoSdk::Instance()->GetVideoFlag();
}

// Tolerates a missing owner or child, so a red dot absent from the layout is skipped.
void SetChildVisible(engine::ui::Panel* owner, const char* child, bool visible) {
    if (!owner) return;
    if (engine::ui::Widget* w = owner->GetChild(child)) w->SetVisible(visible);
}

// Returns null for a missing row without logging; callers treat that as a closed gate.
const AnythingItem* Tuning(AnythingId id) {
    return ConfigsManager::Instance().AnythingSet.GetItem(id);
}

// The free diamond box has something to give: its cooldown is over and today's claims are not used up.
bool FreeDiamondBoxReady() {
    if (Archive::GetDailyDiamondBoxLastTime() > 0) return false;
    const dayFreeItem* row = ConfigsManager::Instance().dayFreeSet.GetItem(kFreeDiamondBox);
    return row && !ShopPage::DayLimitReached(*row);
}

// May be null, so each use is guarded.
AdSdkManager* Ads() {
    return AdSdkManager::Instance();
}

}  // namespace

MainWindow::MainWindow() : BoundWindow("MainWindow") {}

MainWindow::~MainWindow() = default;

// Turns a quality letter into a comparable number, "D" being 1 and "S" 5. Unknown or empty text
// gives 0, which sorts below every real quality.
int MainWindow::QualityRank(const std::string& quality) {
    static constexpr const char* kLetters[] = {"D", "C", "B", "A", "S"};
    for (int i = 0; i < 5; ++i)
        if (quality == kLetters[i]) return i + 1;
    return 0;
}

// Empty while there is no page binding, so comparisons with a page name fail without a separate
// check.
std::string MainWindow::SelectedPage() const {
    return uis ? uis->pageCtr->GetSelectedPage() : std::string();
}

void MainWindow::SelectPage(const std::string& page) {
    if (uis) uis->pageCtr->SetSelectedPage(page);
}

// Builds the three page objects over their parts of the binding, then wires controls and events.
// The pages must exist before changed is bound, because OnPageChanged calls straight into them.
void MainWindow::OnPageBuilt() {
    battlePage = std::make_unique<MainBattlePage>(uis->BattlePage);
    carsPage = std::make_unique<CarsPage>(uis->CarsPage);
    shopPage = std::make_unique<ShopPage>(uis->ShopPage.page);
    // The starting page is set before the changed handler exists, so it does not run
    // OnPageChanged; ShowSelectedPage shows the page when the window is shown.
    uis->pageCtr->SetSelectedPageSilently(kBattle);
    if (AdSdkManager* ads = Ads()) ads->SetCurrentScene(AdSdkManager::SceneName::main);

    uis->setBtn->clicked.Set([] { UIManager::Singleton().Open("SettingWindow", UILayer::HUD1); });
    uis->pageCtr->changed.Set([this] { OnPageChanged(); });
    // The page buttons select their page through the controller the package gives them.
    for (engine::ui::Button* tab : {uis->carBtn.Get(), uis->battleBtn.Get(), uis->shopBtn.Get()})
        tab->clicked.Set([] {});
    battlePage->OnInit();
    carsPage->OnInit();
    shopPage->OnInit();

    EventDispatcher& bus = EventDispatcher::Singleton();
    for (int id : {EventID::CoinChange, EventID::DiamondChange, EventID::IPASuccess})
        bus.AddListener(id, this, &MainWindow::refresh);
    // Whenever the top window changes, the popup queue is looked at again; this is how the next
    // popup follows once the one before it has closed.
    bus.AddListener(EventID::TopWindowUpdate, this, &MainWindow::DelayCheckPopup);
}

// Leaves the previous page before entering the new one, so its timers and buttons stop first. The
// scene is entered before the page's OnShow, which can then rely on the new scene having been
// requested.
void MainWindow::OnPageChanged() {
    if (AdSdkManager* ads = Ads()) ads->ShowInter();
    const std::string previous = uis->pageCtr->GetPreviousPage();
    if (previous == kCar)
        carsPage->OnHide();
    else if (previous == kBattle)
        battlePage->OnHide();
    else if (previous == kShop)
        shopPage->OnHide();
    const std::string page = uis->pageCtr->GetSelectedPage();
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    AdSdkManager* ads = Ads();
    if (page == kCar) {
        if (ads) ads->SetCurrentScene(AdSdkManager::SceneName::car);
        scenes.EnterScene("CarsScene");
        carsPage->OnShow();
    } else if (page == kBattle) {
        if (ads) ads->SetCurrentScene(AdSdkManager::SceneName::main);
        scenes.EnterScene("MainScene");
        battlePage->OnShow();
    } else if (page == kShop) {
        if (ads) ads->SetCurrentScene(AdSdkManager::SceneName::shop);
        scenes.EnterScene("ShopScene");
        shopPage->OnShow();
    } else {
        // An unknown page name shows nothing and sends no page change event.
        return;
    }
    EventDispatcher::Singleton().DispatchEvent(EventID::MainWindowPageChange, page);
}

// Lets other code steer the window by number: 1 opens the shop, 2 the cars, 4 the battle page, and
// 3 queues a popup. Message 3 must carry a PopupWindowInfo; any other payload is logged and
// dropped.
void MainWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (!uis) return;
    switch (msgId) {
        case 1:
            SelectPage(kShop);
            break;
        case 2:
            SelectPage(kCar);
            break;
        case 3:
            if (const auto info = PayloadAs<PopupWindowInfo>(para))
                AddPopupInfo(*info);
            else
                engine::Log::Error("MainWindow: message 3 without a popup record");
            break;
        case 4:
            SelectPage(kBattle);
            break;
        default:
            break;
    }
}

// Queues a popup unless its window is already open. An entry with the same window and message id
// is not added twice; it takes over the newer para but keeps its old priority.
void MainWindow::AddPopupInfo(const PopupWindowInfo& info) {
    if (UIManager::Singleton().IsOpen(info.winName)) return;
    bool matched = false;
    for (PopupWindowInfo& queued : needPopupWins)
        if (queued.winName == info.winName && queued.msgId == info.msgId) {
            queued.para = info.para;
            matched = true;
        }
    if (!matched) needPopupWins.push_back(info);
    // The lowest number goes first: priorities 30, 10, 20 are shown as 10, 20, 30. Entries with
    // equal numbers have no promised order.
    std::sort(needPopupWins.begin(), needPopupWins.end(),
              [](const PopupWindowInfo& a, const PopupWindowInfo& b) { return a.priority < b.priority; });
    DelayCheckPopup();
}

// Puts the check off to the next frame, so it looks at the window stack after the current change
// has finished rather than in the middle of it.
void MainWindow::DelayCheckPopup() {
    if (!uis) return;
    TweenTimers::waitForNextFrameCall(uis->root.Get(), [this] { CheckPopup(); });
}

// Opens at most one popup, and only while the battle page is selected and this window is on top.
// Otherwise the queue is kept for a later check.
void MainWindow::CheckPopup() {
    UIManager& uimgr = UIManager::Singleton();
    if (SelectedPage() != kBattle || uimgr.GetTopWindow() != GetName() || needPopupWins.empty()) return;
    // Copied because the erase below destroys the queued entry. It is removed before the window
    // opens, so a check caused by that opening cannot pick it again.
    const PopupWindowInfo next = needPopupWins.front();
    needPopupWins.erase(needPopupWins.begin());
    // Message id 0 stands for no message: the window is opened plainly and para is not passed.
    if (next.msgId != 0)
        uimgr.OpenWithMsg(next.winName, UILayer::HUD1, next.msgId, next.para);
    else
        uimgr.Open(next.winName, UILayer::HUD1);
}

void MainWindow::refresh() {
    if (!uis) return;
    uis->coinBtn->SetTitle(std::to_string(Archive::GetCoin()));
    uis->diamondBtn->SetTitle(std::to_string(Archive::GetDiamond()));
    RefreshRedPoints();
    uis->BattlePage.EnableIAPCtr->SetSelectedPage("true");
    uis->ShopPage.page.enableIapCtr->SetSelectedPage("true");
    uis->BattlePage.dafuwenBtn->SetVisible(VideoReady());
    uis->BattlePage.bossBtn->SetVisible(true);
}

// Recomputes the red dots and the visibility of the gated buttons from the save and tables. Also
// runs alone on the red dot and item count events, without the counters that refresh updates.
void MainWindow::RefreshRedPoints() {
    if (!uis) return;
    const int passed = Archive::TotalPassLevelCount();
    const auto& page = uis->BattlePage;
    SetChildVisible(uis->shopBtn.Get(), "redPot",
                    Archive::GetDayFreeAdCount(kPrimaryPack) == 0 || FreeDiamondBoxReady());
    SetChildVisible(uis->carBtn.Get(), "redPot", RedPointDataFilter::HaveAllCarRedPoint());
    const AnythingItem* rankGate = Tuning(AnythingId::RankButtonMinLevels);
    // The rank button needs both the tuning row and enough passed levels; without the row it stays
    // hidden.
    page.duanweiBtn->SetVisible(rankGate && passed >= rankGate->intValue());
    page.watchAdRewardBtn->SetVisible(VideoReady());
    SetChildVisible(page.watchAdRewardBtn.Get(), "RedPot", RedPointDataFilter::HaveWatchAdReward());
    SetChildVisible(page.signBtn.Get(), "RedPot", Archive::CanSign());
    // The dot needs a day from 1 to 3 whose count has caught up with it: on day 2 a count of 1
    // shows nothing and a count of 2 lights it. Day 0 shows the model instead.
    const int firstIapDay = Archive::GetFirstIAPDay();
    SetChildVisible(page.firstIapBtn.Get(), "RedPot",
                    firstIapDay >= 1 && firstIapDay <= 3 && Archive::GetFirstIAPDayCount() >= firstIapDay);
    SetChildVisible(page.firstIapBtn.Get(), "modelloader", firstIapDay == 0);
    SetChildVisible(page.shengdanBtn.Get(), "RedPot", RedPointDataFilter::HaveShengDanReward());
    const AnythingItem* freeCar = Tuning(AnythingId::FreeCarGift);
    SetChildVisible(page.giveCarBtn.Get(), "RedPot",
                    freeCar && !freeCar->intArray().empty() && passed >= freeCar->intArray().front());
}

// Runs every second while the window is shown and moves the special offers through three spans of
// passed time: up to 3600 seconds they stay, up to 3900 there are none, and beyond that a new pair
// is drawn.
void MainWindow::updateTeJiaLiBaoRefresh() {
    if (!uis) return;
    const AnythingItem* gate = Tuning(AnythingId::SpecialOfferMinLevels);
    // Below the required number of levels, or without the tuning row, stored offers are cleared on
    // each tick and none are drawn.
    if (!gate || Archive::TotalPassLevelCount() < gate->intValue()) {
        Archive::SetTeJiaLiBaoItemIds({});
        return;
    }
    const long long passed = Archive::GetTeJiaLiBaoRefreshPassTime();
    engine::ui::Widget* dot = uis->BattlePage.iapBuyBtn->GetChild("RedPot");
    auto showDot = [dot](bool on) {
        if (dot) dot->SetVisible(on);
    };
    // Starting value from the save; the branches below may override it, and an empty offer list
    // ends with the dot off.
    showDot(Archive::IsTeJiaLiBaoNeedRefresh());
    if (passed > kOfferRedrawSeconds) {
        // Updates the refresh time before drawing, so a draw that keeps no offer is also dated.
        Archive::UpdateTeJiaLiBaoRefreshTime();
        showDot(true);
        Archive::SetTeJiaLiBaoNeedRefresh(true);
        ConfigsManager& tables = ConfigsManager::Instance();
        auto& offers = tables.teJiaLiBaoSet.MutableList();
        // Shuffles the table's own list, not a copy, so no code may rely on the row order of this
        // table.
        ListExtension::Shuffle(offers);
        const int best = QualityRank(Archive::GetCarMaxQuality());
        const int start = engine::Random::Between(0, 10000);
        const int rows = static_cast<int>(offers.size());
        std::vector<int> kept;
        for (int i = 0; i < rows && static_cast<int>(kept.size()) < kOffersDrawn; ++i) {
            // Walks the list once from a random place and wraps around: with 7 rows and start 9998
            // the order is 2, 3, 4, 5, 6, 0, 1. An empty list never enters the loop, so there is
            // no division by zero.
            const teJiaLiBaoItem* offer = offers[static_cast<std::size_t>((start + i) % rows)];
            const CarItem* car = tables.CarSet.GetItem(offer->carId());
            // Keeps offers for cars at least as good as the player's best. With a best of "B",
            // rank 3, only B, A and S cars pass, so fewer than two offers may be kept, or none.
            if (car && QualityRank(car->quality()) >= best) kept.push_back(offer->id());
        }
        Archive::SetTeJiaLiBaoItemIds(kept);
        if (kept.empty()) showDot(false);
    } else if (passed > kOfferLastsSeconds) {
        Archive::SetTeJiaLiBaoNeedRefresh(true);
        Archive::SetTeJiaLiBaoItemIds({});
        showDot(false);
    } else if (Archive::GetTeJiaLiBaoItemIds().empty()) {
        showDot(false);
    }
}

// Shows at most one hint per call, in fixed order: one-life pass guide, boss guide, then the
// current level's function tip. A guide that does not open lets the next one try.
void MainWindow::CheckGuide() {
    if (!uis || SelectedPage() != kBattle) return;
    GuideManger& guide = GuideManger::Singleton();
    const auto& page = uis->BattlePage;
    if (Archive::IsOneLifePassCanShow() && guide.OpenGuide(page.oneLifePassBtn.Get(), "onelifepass")) return;
    if (Archive::IsBossOpen() && guide.OpenGuide(page.bossBtn.Get(), "bossopen")) return;
    const MainScene* scene = LogicSceneManager::Singleton().GetCurScene<MainScene>();
    if (!scene || scene->sceneName != "MainScene") return;
    const LevelItem* level = scene->levelCfg;
    // Value 0 means the level has no tip, and a level whose tip was already recorded is skipped.
    if (!level || level->functionTips() == 0 || Archive::ShowFunctionTip(level->id())) return;
    UIManager& uimgr = UIManager::Singleton();
    if (level->functionTips() == 2)
        uimgr.Open("NewBossUnlockWindow", UILayer::HUD3);
    else if (level->functionTips() == 1)
        uimgr.Open("OneLifePassFunctionTipWindow", UILayer::HUD3);
    // Recorded per level id, so later calls from OnShown or OnBecomeTop do not open the same tip
    // again.
    Archive::SetShowFunctionTip(level->id());
}

// Both directions share one event list, so each listener added by OnShown is removed by OnHide.
void MainWindow::SubscribeRedPoints(bool on) {
    EventDispatcher& bus = EventDispatcher::Singleton();
    for (int id : {EventID::RedDotDataChange, EventID::HaveItemCountChange}) {
        if (on)
            bus.AddListener(id, this, &MainWindow::RefreshRedPoints);
        else
            bus.RemoveListener(id, this, &MainWindow::RefreshRedPoints);
    }
}

void MainWindow::OnShown() {
    engine::Log::Info("mainwin show");
    if (AdSdkManager* ads = Ads()) {
        ads->ShowGameClubButton();
        ads->ShowNativeIcon(true, 0.8f, 0.15f, "icon", PivotType::MiddleLeft);
        ads->ShowBanner(true);
    }
    if (MoreGame* more = MoreGame::Instance()) more->ShowMoreGame();
    SetBatching(false);
    ResHelper::PlayBGM(kLobbyMusic);
    refresh();
    if (uis) ShowSelectedPage();
    SubscribeRedPoints(true);
    if (!uis) return;
    engine::ui::Panel* root = uis->root.Get();
    // Clears an earlier loop on this root, so showing the window again does not run the offer
    // update twice a second.
    TweenTimers::cancel(root);
    TweenTimers::loopCall(
        root, 1.0f,
        [this] {
            updateTeJiaLiBaoRefresh();
            return true;
        },
        true);
    CheckGuide();
}

// Shows the selected page without the scene change and page event of OnPageChanged; used when the
// window itself appears and no switch took place.
void MainWindow::ShowSelectedPage() {
    const std::string page = SelectedPage();
    if (page == kBattle)
        battlePage->OnShow();
    else if (page == kCar)
        carsPage->OnShow();
    else if (page == kShop)
        shopPage->OnShow();
}

// Values may have changed in the window that covered this one, so counters and dots are read again
// before a guide is tried.
void MainWindow::OnBecomeTop() {
    refresh();
    CheckGuide();
}

void MainWindow::OnHide() {
    if (MoreGame* more = MoreGame::Instance()) more->HideMoreGame();
    if (AdSdkManager* ads = Ads()) ads->HideGameClubButton();
    if (uis) TweenTimers::cancel(uis->root.Get());
    SubscribeRedPoints(false);
}

// Removes the listeners added in OnPageBuilt. The page pointers are tested because they are only
// filled there.
void MainWindow::OnClose() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.RemoveListener(EventID::TopWindowUpdate, this, &MainWindow::DelayCheckPopup);
    for (int id : {EventID::CoinChange, EventID::DiamondChange, EventID::IPASuccess})
        bus.RemoveListener(id, this, &MainWindow::refresh);
    if (battlePage) battlePage->OnClose();
    if (carsPage) carsPage->OnClose();
}

// From the car or shop page the back key returns to the battle page through the controller; on the
// battle page it does nothing.
void MainWindow::OnSystemBackKey() {
    if (uis && SelectedPage() != kBattle) SelectPage(kBattle);
}
