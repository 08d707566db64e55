/*
 * Turns a message into a burst of icons that fly to a counter. Message 1 carries rewards and
 * message 2 dice; each handler unpacks its payload, reads the two points through ReadPoints and
 * passes a Flight to Launch, which makes one count label and then the icons. A label disposes
 * itself by a timer and an icon at the end of its second move, so flights need no shared
 * bookkeeping. The delayed steps hold handles, because the pane may have disposed the widget
 * before they run.
 */
#include "ui/screens/rewards/ItemFlyWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Panel.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/screens/rewards/RewardDisplay.h"

using engine::Vector2;
using engine::ui::Panel;

namespace {

constexpr std::int32_t kCoin = 2;
constexpr int kMinIcons = 5;
constexpr int kMaxIcons = 50;
constexpr int kLabelSortingOrder = 10;
constexpr float kLabelSeconds = 1.3f;
constexpr float kHomeMin = 0.5f;
constexpr float kHomeMax = 1.1f;

// Gives the origin when the button no longer exists, so the icons still have a target.
Vector2 PositionOf(const engine::Handle<engine::ui::Button>& button) {
    const engine::ui::Button* b = button.Get();
    return b ? b->GetXY() : Vector2{0, 0};
}

}  // namespace

ItemFlyWindow::ItemFlyWindow() : BoundWindow("ItemFlyWindow") {}

void ItemFlyWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (!uis) return;
    if (msgId == 1) FlyRewards(para);
    if (msgId == 2) FlyDice(para);
}

bool ItemFlyWindow::ReadPoints(const std::vector<engine::Vector3>& points, Vector2& start,
                               Vector2& spread) const {
    if (points.size() < 2) {
        engine::Log::Error("ItemFlyWindow: the flight needs a start and a spread, got " +
                           std::to_string(points.size()) + " points");
        return false;
    }
    const Panel* pane = GetContentPane();
    start = pane->UiToLocal({points[0].x, points[0].y});
    // The spread is a size and not a position, so it is taken as it is, while the start is
    // converted to the pane's coordinates.
    spread = {points[1].x, points[1].y};
    return true;
}

void ItemFlyWindow::FlyRewards(const std::any& para) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload is dropped here.
    const auto* payload = std::any_cast<UIManagerExtension::FlyPayload>(&para);
    Vector2 start, spread;
    if (!payload || !ReadPoints(payload->first, start, spread)) return;
    for (const RewardItem& reward : payload->second) {
        // Nothing was granted for an item without a row, so nothing flies for it.
        if (!RewardDisplay::ItemRow(reward.itemId)) continue;
        // Two kinds of icon are told apart: item 2 flies as a coin, and any other item with a row
        // flies as a diamond to the diamond counter.
        const bool coin = reward.itemId == kCoin;
        // One icon stands for ten units, within 5 to 50: 30 units give 5 icons, 200 give 20 and
        // 1000 give 50. The label still shows the full count.
        Launch({start, spread, PositionOf(coin ? uis->coinBtn : uis->diamondBtn), coin ? "coin" : "diamond",
                reward.count, std::clamp(reward.count / 10, kMinIcons, kMaxIcons), 0.3f, 0.6f});
    }
}

void ItemFlyWindow::FlyDice(const std::any& para) {
    const auto* payload = std::any_cast<DicePayload>(&para);
    Vector2 start, spread;
    if (!payload || !ReadPoints(payload->first, start, spread)) return;
    const std::int32_t dice = payload->second;
    // Dice fly one icon each within the same limits, so 3 dice show 5 icons and 12 show 12. Their
    // burst is shorter than that of the rewards.
    Launch({start, spread, PositionOf(uis->saiziBtn), "shaizi", dice, std::clamp(dice, kMinIcons, kMaxIcons),
            0.1f, 0.3f});
}

void ItemFlyWindow::Launch(const Flight& flight) {
    ShowCount(flight.start, flight.count);
    for (int i = 0; i < flight.icons; ++i) LaunchIcon(flight);
}

void ItemFlyWindow::ShowCount(Vector2 at, std::int32_t count) {
    engine::ui::WidgetPtr<Panel> made = RewardDisplay::CreateComponent("FlyCount");
    if (!made) return;
    if (engine::ui::Widget* text = made->GetChild("countTxt")) text->SetText("+" + std::to_string(count));
    made->SetTouchable(false);  // what flies over the screen never takes a tap meant for a button
    made->SetXY(at);
    made->SetSortingOrder(kLabelSortingOrder);
    // The pane takes over the component and leaves `made` empty, so the returned pointer is the
    // one to use from here on.
    Panel* label = static_cast<Panel*>(GetContentPane()->AddChild(std::move(made)));
    const engine::Handle<Panel> handle(label);
    TweenTimers::delayedCall(label, kLabelSeconds, [handle] {
        if (Panel* l = handle.Get()) l->Dispose();
    });
}

void ItemFlyWindow::LaunchIcon(const Flight& flight) {
    engine::ui::WidgetPtr<Panel> made = RewardDisplay::CreateComponent("FlyComponent");
    if (!made) return;
    if (engine::ui::Controller* icon = made->GetController("icon")) icon->SetSelectedPage(flight.page);
    made->SetTouchable(false);
    made->SetXY(flight.start);
    Panel* icon = static_cast<Panel*>(GetContentPane()->AddChild(std::move(made)));

    // Picks a random point in a box around the start: a start of (100, 200) with a spread of (50,
    // 20) lands between 50 and 150 across and 180 and 220 down.
    const Vector2 burst = flight.start + Vector2{engine::Random::Between(-flight.spread.x, flight.spread.x),
                                                 engine::Random::Between(-flight.spread.y, flight.spread.y)};
    const float burstTime = engine::Random::Between(flight.burstMin, flight.burstMax);
    const engine::Handle<Panel> handle(icon);
    // Copied out, because the flight is a reference that ends with this call while the second move
    // starts later.
    const Vector2 target = flight.target;
    // Both moves are owned by the icon, so a disposed window ends them silently.
    icon->AnimateMove(burst, burstTime).OnComplete([handle, target] {
        Panel* i = handle.Get();
        if (!i) return;
        // Each icon draws its own duration, so the icons of one burst reach the counter spread out
        // in time.
        i->AnimateMove(target, engine::Random::Between(kHomeMin, kHomeMax)).OnComplete([handle] {
            if (Panel* done = handle.Get()) done->Dispose();
        });
    });
}
