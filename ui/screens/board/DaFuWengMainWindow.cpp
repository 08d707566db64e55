/*
 * Drives the board's main screen: the dice button, the item counters and the candy reward
 * progress. While the window is shown, item-change events call the refresh methods, which read the
 * save and ignore the event's arguments. The candy refresh also claims the levels reached, so it
 * can change the save and hand out rewards. Message 1 makes candies fly to the reward button, and
 * a candy is added to the save when it lands. Throwing takes one die from the save and leaves the
 * move itself to the board scene.
 */
#include "ui/screens/board/DaFuWengMainWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "channel/ads/AdSdkManager.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/board/DaFuWengScene.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainDaFuWengMainWindowCollect.h"
#include "ui/screens/common/GuideManger.h"

namespace {

constexpr int kCandy = 4;
constexpr int kDice = 3;
constexpr const char* kName = "DaFuWengMainWindow";

bool BoardInPlay() {
    DaFuWengScene* scene = DaFuWengScene::Singleton();
    return scene && scene->GetState() == DaFuWengState::Play;
}

const std::vector<const dafuwenTangGuoLevelRewardItem*>& TangGuoRows() {
    return ConfigsManager::Instance().dafuwenTangGuoLevelRewardSet.getList();
}

// Turns the table rows into plain values, which keeps ClaimTangGuoLevels free of the config tables
// and the save.
std::vector<DaFuWengMainWindow::TangGuoRow> TangGuoLevels() {
    std::vector<DaFuWengMainWindow::TangGuoRow> levels;
    for (const dafuwenTangGuoLevelRewardItem* row : TangGuoRows())
        if (row) levels.push_back({row->needCount(), row->rewardItemId(), row->rewardCount()});
    return levels;
}

}  // namespace

DaFuWengMainWindow::DaFuWengMainWindow() : BoundWindow(kName) {}

DaFuWengMainWindow::~DaFuWengMainWindow() = default;

// Works on its arguments alone and returns the new state for the caller to store. With needs of
// 10, 20 and 30, 35 candies and level 0, it pays 10 and then 20, stops because 5 is below 30, and
// returns 5 candies, level 2 and two rewards.
DaFuWengMainWindow::TangGuoClaim DaFuWengMainWindow::ClaimTangGuoLevels(int candy, int level,
                                                                        const std::vector<TangGuoRow>& rows) {
    TangGuoClaim claim{candy, level, {}};
    // A level at or past the row count skips the loop, so candy and level come back unchanged and
    // the reward list is empty.
    for (int i = std::max(level, 0); i < static_cast<int>(rows.size()); ++i) {
        // Levels are claimed in order: a row not reached holds back every row after it.
        if (claim.candy < rows[i].needCount) break;
        claim.rewards.push_back({rows[i].rewardItemId, rows[i].rewardCount});
        claim.candy -= rows[i].needCount;
        claim.level += 1;
    }
    return claim;
}

void DaFuWengMainWindow::OnPageBuilt() {
    uis->backBtn->clicked.Set([this] { Leave(); });
    uis->saiziBtn->clicked.Set([this] { Throw(); });
    // Read once per page build, so a flag that changes later does not show or hide this button
    // until the page is built again.
    uis->zhidingsaiziBtn->SetVisible(TolvoSdk::HasInstance() && TolvoSdk::Instance()->GetVideoFlag());
    uis->zhidingsaiziBtn->clicked.Set([this] { ChosenDie(); });
    // A starting maximum that RefreshTangGuo replaces with the next level's need; it remains if
    // the reward table is empty.
    if (auto* bar = uis->levelRewardBtn->GetChild<engine::ui::ProgressBar>("tangguoProgress")) bar->SetMax(1);
    uis->levelRewardBtn->clicked.Set(
        [] { UIManager::Singleton().Open("DaFuWengTangGuoLevelInfosWindow", UILayer::HUD3); });
}

void DaFuWengMainWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->ShowInter();
        ads->SetCurrentScene(AdSdkManager::SceneName::explore);
    }
    // OnHide removes these same listeners, so an item added to one list must be added to the
    // other, or its listener outlasts the showing.
    EventDispatcher& bus = EventDispatcher::Singleton();
    for (int item : {2, 1, kDice})
        bus.AddListener(EventID::ItemCountChangeId(item), this, &DaFuWengMainWindow::RefreshCounts);
    bus.AddListener(EventID::ItemCountChangeId(kCandy), this, &DaFuWengMainWindow::RefreshTangGuo);
    // Events report only later changes, so the first values are filled in here. The candy listener
    // is already in place, so a claim made by this first refresh triggers a second one.
    RefreshCounts(0, {});
    RefreshTangGuo(0, {});
    guideOffered = false;
    if (!uis) return;
    engine::Handle<DaFuWengMainWindow> self(this);
    // The tweened value itself is unused: for 4 seconds each update checks whether the board has
    // reached Play, and the first that finds it so opens the guide. If Play does not come in that
    // time, the guide waits for the next OnShown.
    TweenTimers::value(uis->saiziBtn.Get(), 0, 1, 4).OnUpdate([self] {
        DaFuWengMainWindow* window = self.Get();
        if (!window || window->guideOffered || !BoardInPlay() || !window->uis) return;
        window->guideOffered = true;
        GuideManger::Singleton().OpenGuide(window->uis->saiziBtn.Get(), "dafuwengshaizi");
    });
}

void DaFuWengMainWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->ShowInter();
        ads->SetCurrentScene(AdSdkManager::SceneName::main);
    }
    EventDispatcher& bus = EventDispatcher::Singleton();
    for (int item : {2, 1, kDice})
        bus.RemoveListener(EventID::ItemCountChangeId(item), this, &DaFuWengMainWindow::RefreshCounts);
    bus.RemoveListener(EventID::ItemCountChangeId(kCandy), this, &DaFuWengMainWindow::RefreshTangGuo);
}

void DaFuWengMainWindow::OnSystemBackKey() {
    Leave();
}

void DaFuWengMainWindow::RefreshCounts(int, const std::any&) {
    if (!uis) return;
    uis->saiziBtn->SetTitle(std::to_string(Archive::GetItemCount(kDice)));
    uis->coinBtn->SetTitle(std::to_string(Archive::GetCoin()));
    uis->diamondBtn->SetTitle(std::to_string(Archive::GetDiamond()));
}

void DaFuWengMainWindow::RefreshTangGuo(int, const std::any&) {
    if (!uis) return;
    const auto& rows = TangGuoRows();
    const TangGuoClaim claim = ClaimTangGuoLevels(Archive::GetItemCount(kCandy),
                                                  Archive::GetDaFuWengTangGuoLevel(), TangGuoLevels());
    engine::ui::Widget* rewardItem = uis->levelRewardBtn->GetChild("rewardItem");
    if (!claim.rewards.empty()) {
        // The level must be saved before the count. Saving the count runs this method again, and
        // with the old level still stored the remaining candies could pay for a level already
        // claimed.
        Archive::SetDaFuWengTangGuoLevel(claim.level);
        Archive::SetItemCount(kCandy, claim.candy);  // runs this refresh again, with nothing to claim
        // The refresh and other listeners have just run inside that call, so the page is checked
        // again before its widgets are used.
        if (!uis) return;
        UIManagerExtension::ShowRewards(UIManager::Singleton(), claim.rewards, rewardItem,
                                        "dafuwengTangGuoLevel", true);
        if (AdSdkManager* ads = AdSdkManager::Instance())
            ads->ReportResConsume("探险资源获取", claim.rewards, 1, 1);
    }
    if (rows.empty()) return;
    // Once the last level is claimed, level equals the row count, so the last row stays on show:
    // with 5 rows, level 5 gives index 4. The empty test above keeps the upper limit from falling
    // below 0, which std::clamp requires.
    const int shown = std::clamp(claim.level, 0, static_cast<int>(rows.size()) - 1);
    const dafuwenTangGuoLevelRewardItem* next = rows[shown];
    if (auto* bar = uis->levelRewardBtn->GetChild<engine::ui::ProgressBar>("tangguoProgress")) {
        bar->SetMax(next->needCount());
        bar->AnimateValue(claim.candy, 0.2f);
    }
    if (auto* cell = dynamic_cast<engine::ui::Panel*>(rewardItem))
        UIManagerExtension::SetItemInfo(cell, next->rewardItemId(), next->rewardCount());
}

void DaFuWengMainWindow::Throw() {
    DaFuWengScene* scene = DaFuWengScene::Singleton();
    // BoardInPlay is also false without a scene, so the scene pointer is not null past this line.
    if (!BoardInPlay()) return;
    if (Archive::GetItemCount(kDice) <= 0) {
        UIManager::Singleton().Open("DaFuWengBuyShaiZiCountWindow", UILayer::HUD1);
        return;
    }
    // The test above guarantees at least one die here, so the count cannot drop below zero.
    Archive::SubItemCount(kDice, 1);
    scene->UseShaiZi();
}

void DaFuWengMainWindow::ChosenDie() {
    if (BoardInPlay()) UIManager::Singleton().Open("DaFuWengZhiDingShaiZiWindow", UILayer::HUD1);
}

void DaFuWengMainWindow::Leave() {
    CloseSelf();
    LogicSceneManager::Singleton().EnterScene("MainScene");
}

void DaFuWengMainWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1) return;
    // The payload must be exactly this pair: how many candies to fly and the screen point they
    // start from, whose z is not used.
    const auto* payload = std::any_cast<std::pair<int, engine::Vector3>>(&para);
    if (!payload) return;
    FlyTangGuo(payload->first, {payload->second.x, payload->second.y});
}

void DaFuWengMainWindow::FlyTangGuo(int count, engine::Vector2 screenPoint) {
    engine::ui::Panel* pane = GetContentPane();
    engine::ui::Widget* target = uis ? uis->levelRewardBtn->GetChild("tangguoImage") : nullptr;
    if (!pane || !target || count <= 0) return;
    // Flips y, since the incoming point counts it from the opposite edge to the UI: on a screen
    // 1080 high, 200 becomes 880.
    const engine::Vector2 start =
        pane->GlobalToLocal({screenPoint.x, static_cast<float>(engine::Screen::Height()) - screenPoint.y});
    const engine::Vector2 end = pane->GlobalToLocal(target->LocalToGlobal({0, 0}));
    const itemItem* candy = ConfigsManager::Instance().itemSet.GetItem(kCandy);
    // If the item has no config row the address is empty, but the candies still fly and count.
    const std::string icon = candy ? UIManager::GetItemUrl("Main", candy->icon()) : std::string();
    engine::Handle<DaFuWengMainWindow> self(this);
    for (int i = 0; i < count; ++i) {
        auto fly = UIManager::CreateObject("Main", "FlyComponent");
        auto* panel = fly ? dynamic_cast<engine::ui::Panel*>(fly.get()) : nullptr;
        if (!panel) return;
        engine::ui::Widget* widget = pane->AddChild(std::move(fly));
        if (auto* loader = panel->GetChild<engine::ui::Loader>("iconLoader")) loader->SetUrl(icon);
        widget->SetXY(start);
        const engine::Vector2 spread{static_cast<float>(engine::Random::Between(-100, 100)),
                                     static_cast<float>(engine::Random::Between(-100, 100))};
        engine::Handle<engine::ui::Widget> flying(widget);
        // Flies in two legs: a scatter of up to 100 units on each axis in 0.1 to 0.3 s, then,
        // after a 0.2 s pause, 0.5 to 1.1 s to the button. The random times make the candies land
        // one after another, between about 0.8 and 1.6 s after the start.
        widget->AnimateMove(start + spread, engine::Random::Between(0.1f, 0.3f)).OnComplete([flying, end] {
            engine::ui::Widget* w = flying.Get();
            if (!w) return;
            w->AnimateMove(end, engine::Random::Between(0.5f, 1.1f)).SetDelay(0.2f).OnComplete([flying] {
                if (engine::ui::Widget* arrived = flying.Get()) arrived->Dispose();
                // Sits outside the widget and window tests, so a candy that finishes its second
                // leg counts even if the window has closed meanwhile.
                Archive::AddItemCount(kCandy, 1);
                // Looked up by name at landing time, because the window that started the flight
                // may be closed by then; the button plays its transition only if a window with a
                // built page is found.
                if (DaFuWengMainWindow* window =
                        dynamic_cast<DaFuWengMainWindow*>(UIManager::Singleton().GetWindow(kName)))
                    if (window->uis)
                        if (auto* t = window->uis->levelRewardBtn->GetTransition("getTangGuo")) t->Play();
            });
        });
    }
}
