/*
 * Keeps the race display in step with the running level. While shown, it listens for changes of
 * rank, mileage, hit points and energy, and each event leads to a method that reads the current
 * value afresh from the level runtime or the host car. One-off effects such as damage numbers,
 * energy orbs, the guide and the tip come in through HandleMessage instead. Effects are temporary
 * children of the content pane that remove themselves when their time is up.
 */
#include "ui/screens/race/BattleWindow.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/events/Payload.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBattleWindowCollect.h"

namespace {

constexpr const char* kEnergyFlyTemplate = "Entities/Other/EnergyFly";

LevelRuntime* Runtime() {
    return LevelRuntime::Singleton();
}

// Null when no level is running or the level has no host car, so callers test the result before
// use.
CarPlayer* Host() {
    LevelRuntime* runtime = Runtime();
    return runtime ? runtime->host.Get() : nullptr;
}

}  // namespace

BattleWindow::BattleWindow() : BoundWindow("BattleWindow") {}

BattleWindow::~BattleWindow() = default;

// Rounds to the nearest whole percent, so 0.996 already reads "100%" before the distance is
// complete.
std::string BattleWindow::MileageText(float mileage) {
    return std::to_string(static_cast<int>(std::lround(mileage * 100))) + "%";
}

void BattleWindow::OnPageBuilt() {
    uis->pauseBtn->clicked.Set([] { UIManager::Singleton().OpenWithMsg("PauseWindow", UILayer::HUD1, 2); });
}

void BattleWindow::Subscribe(bool on) {
    EventDispatcher& bus = EventDispatcher::Singleton();
    // One table serves both adding and removing, so the two can't drift apart. A handler added
    // here is also taken off in OnHide.
    const std::pair<int, void (BattleWindow::*)()> handlers[] = {
        {EventID::HostRankChange, &BattleWindow::RefreshRank},
        {EventID::HostMileageChange, &BattleWindow::RefreshMileage},
        {EventID::HostHPChange, &BattleWindow::RefreshHP},
        {EventID::HostEnergyChange, &BattleWindow::RefreshEnergy},
    };
    for (const auto& [id, method] : handlers) {
        if (on)
            bus.AddListener(id, this, method);
        else
            bus.RemoveListener(id, this, method);
    }
}

void BattleWindow::OnShown() {
    Subscribe(true);
    // Events only report later changes, so each part is filled once by hand after subscribing.
    RefreshRank();
    RefreshMileage();
    RefreshHP();
    RefreshEnergy();
    ResHelper::PlayBGM(kRaceMusic);
    if (uis)
        if (LevelRuntime* runtime = Runtime())
            uis->levelTypeCtr->SetSelectedIndex(static_cast<int>(runtime->levelType));
}

void BattleWindow::OnHide() {
    Subscribe(false);
}

void BattleWindow::RefreshRank() {
    if (!uis) return;
    LevelRuntime* runtime = Runtime();
    const int total = runtime ? runtime->statistics->totalCarCount : 0;
    auto& rank = uis->selfRank;
    rank.totalCarTxt->SetText("/" + std::to_string(total));
    // The old label takes the current text before the new rank is written below. Swapped round,
    // both labels would show the new rank.
    rank.rankOldTxt->SetText(rank.rankTxt->GetText());
    if (const Actor* host = runtime ? runtime->HostActor() : nullptr)
        rank.rankTxt->SetText(std::to_string(host->rank()));
}

void BattleWindow::RefreshMileage() {
    if (!uis) return;
    LevelRuntime* runtime = Runtime();
    uis->selfMileage.rankTxt->SetText(MileageText(runtime ? runtime->statistics->hostMileage : 0));
    // The robot page has no event of its own among those subscribed to, so it is brought up to
    // date along with the mileage.
    if (const CarPlayer* host = Host())
        if (engine::ui::Controller* robot = uis->energyProgress->GetController("isRobot"))
            robot->SetSelectedPage(host->isRobot ? "true" : "false");
}

void BattleWindow::RefreshHP() {
    if (!uis) return;
    const CarPlayer* host = Host();
    if (!host) return;
    const float max = host->maxHP();
    // The fill is a fraction: 30 of 120 hit points gives 0.25. A maximum of zero gives an empty
    // heart instead of a division by zero.
    uis->hp.heartImage->SetFillAmount(max > 0 ? host->hp() / max : 0);
    uis->hp.hurtTransition->Play();
}

void BattleWindow::RefreshEnergy() {
    if (!uis) return;
    const CarPlayer* host = Host();
    if (!host) return;
    engine::ui::ProgressBar* bar = uis->energyProgress.Get();
    // Read before the animation starts, because the test for a gain below compares against it.
    const double before = bar->GetValue();
    const CarAttributeItem* attribute = host->attribute();
    const float full = attribute ? attribute->transformEnergy() : 0;
    // Scales energy to the bar's own range: 50 of 200 on a bar with a maximum of 100 gives 25.
    // Without an attribute row, or with a full value of zero, the target is 0.
    const double target = full > 0 ? host->energy() / full * bar->GetMax() : 0;
    bar->AnimateValue(target, kEnergyTweenSeconds);
    if (target > before)
        if (engine::ui::Transition* gain = bar->GetTransition("getEnergy")) {
            // Stopping first makes the effect start over when gains follow each other quickly. A
            // falling bar plays nothing.
            gain->Stop();
            gain->Play();
        }
}

void BattleWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (!uis) return;
    switch (msgId) {
        case 1:
            uis->guideCtr->SetSelectedPage("true");
            break;
        case 2:
            uis->guideCtr->SetSelectedPage("false");
            ShowTip();
            break;
        case 3:
            // The pointer form of any_cast gives null on a mismatch instead of throwing, so a
            // payload that isn't exactly this pair type is ignored.
            if (const auto* hit = std::any_cast<std::pair<Actor*, std::int32_t>>(&para))
                ShowHurt(hit->first, hit->second);
            break;
        case 4:
            if (const auto pos = PayloadAs<engine::Vector3>(para)) FlyEnergy(*pos);
            break;
        case 5:
            if (const auto page = PayloadAs<std::string>(para)) uis->levelTypeCtr->SetSelectedPage(*page);
            break;
        default:
            break;
    }
}

void BattleWindow::ShowTip() {
    LevelRuntime* runtime = Runtime();
    // Zero stands for no tip, and also covers a missing runtime or level row.
    const int tip = runtime && runtime->levelCfg ? runtime->levelCfg->tips() : 0;
    if (tip == 0) {
        uis->haveTipCtr->SetSelectedPage("false");
        return;
    }
    uis->haveTipCtr->SetSelectedPage("true");
    uis->tips.tipTxt->SetText(TableExtension::GetLanguageText(tip));
    if (engine::ui::Transition* start = uis->tips.root->GetTransition("start")) start->Play();
}

// Leaves out untouched when it returns false, so callers place their widget only on true.
bool BattleWindow::WorldToPane(const engine::Vector3& world, engine::Vector2& out) const {
    const engine::Camera* camera = engine::Camera::Main();
    engine::ui::Panel* pane = GetContentPane();
    if (!camera || !pane) return false;
    const engine::Vector3 screen = camera->WorldToPixel(world);
    // Flips the vertical axis, since the camera counts pixels from the bottom and the pane from
    // the top: on a screen 1920 high, 1500 becomes 420.
    out = pane->GlobalToLocal({screen.x, static_cast<float>(engine::Screen::Height()) - screen.y});
    return true;
}

void BattleWindow::ShowHurt(Actor* actor, std::int32_t damage) {
    engine::ui::Panel* pane = GetContentPane();
    if (!actor || !pane) return;
    auto made = UIManager::CreateObject("Main", "HurtShow");
    auto* hurt = dynamic_cast<engine::ui::Panel*>(made.get());
    if (!hurt) return;
    // Ownership passes to the pane here; hurt stays as a plain pointer for the rest of the setup.
    pane->AddChild(std::move(made));
    if (engine::ui::Controller* target = hurt->GetController("target"))
        target->SetSelectedPage(actor->isHost ? "self" : "other");
    engine::Handle<engine::ui::Panel> shown(hurt);
    // The number lives between 0.5 and 0.9 seconds. The handle is checked on expiry because the
    // panel may have gone before then.
    TweenTimers::delayedCall(pane, 0.7f + engine::Random::Between(-0.2f, 0.2f), [shown] {
        if (engine::ui::Panel* h = shown.Get())
            if (engine::ui::Panel* parent = h->GetParent()) parent->DisposeChild(h);
    });
    // Scatters the number by up to 1 unit sideways and 3 units down, so that several hits on one
    // car don't cover each other.
    const engine::Vector3 at =
        actor->GetTransform()->GetPosition() +
        engine::Vector3(engine::Random::Between(-1.0f, 1.0f), engine::Random::Between(-3.0f, 0.0f), 0);
    engine::Vector2 local;
    if (WorldToPane(at, local)) hurt->SetXY(local);
    if (engine::ui::Widget* value = hurt->GetChild("value")) value->SetText("-" + std::to_string(damage));
}

void BattleWindow::FlyEnergy(const engine::Vector3& world) {
    engine::ui::Panel* pane = GetContentPane();
    LevelRuntime* runtime = Runtime();
    if (!pane || !runtime) return;
    // Until the loader takes the model it belongs to this method, so both ways out without a
    // loader have to destroy it.
    engine::SceneObject* orbModel = ResHelper::Instantiate(kEnergyFlyTemplate, runtime->GetTransform());
    auto made = UIManager::CreateObject("Main", "ModelFly");
    auto* orb = dynamic_cast<engine::ui::Panel*>(made.get());
    if (!orb) {
        if (orbModel) engine::Object::Destroy(orbModel);
        return;
    }
    pane->AddChild(std::move(made));
    if (auto* loader = orb->GetChild<engine::ui::ModelLoader>("loader"); loader && orbModel)
        loader->SetModel(orbModel, true, 0.2f);
    else if (orbModel)
        engine::Object::Destroy(orbModel);
    engine::Vector2 start;
    // The position is converted to the curved one first, so the orb starts where the pickup is
    // drawn and not at its straight-track place.
    if (WorldToPane(runtime->ConvertToCurvePos(world), start)) orb->SetXY(start);
    const engine::Vector2 end = uis->energyProgress->GetXY();
    const engine::Vector2 from = orb->GetXY();
    // A thousandth of a second per unit of distance keeps the speed the same from anywhere: 300
    // across and 400 down is 500 units, hence 0.5 seconds.
    const float seconds = std::hypot(end.x - from.x, end.y - from.y) * 0.001f;
    engine::Handle<engine::ui::Panel> flying(orb);
    orb->AnimateMove(end, seconds).OnComplete([flying] {
        if (engine::ui::Panel* o = flying.Get())
            if (engine::ui::Panel* parent = o->GetParent()) parent->DisposeChild(o);
    });
}
