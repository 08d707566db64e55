/*
 * Runs one trial-car offer from its message to the level. Building the page sets up the 3D stage
 * and decides whether this is the free offer; message 1 then brings the car id that fills the
 * stage, the texts and the button. A press ends in TryOutPaid, directly or after a video, which
 * counts the run, pays out at the target, closes the window and hands the car to the level.
 */
#include "ui/screens/main/TryOutWindow.h"

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Transition.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/Payload.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/cars/CarShow.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/CameraStage.h"
#include "ui/framework/RewardRows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainTryOutWindowCollect.h"

namespace {

const engine::Vector3 kStagePosition{1000, -500, -500};
constexpr const char* kTurnClip = "car_show_rotate";
constexpr float kTurnDelay = 2.0f;
constexpr int kTitleTextId = 1401;
constexpr int kDescTextId = 1402;

// A null stage, a missing Animation and a missing clip all end in the same log line and a null
// result, so callers test the state before setting its speed.
engine::AnimationState* TurnState(engine::SceneObject* stage) {
    engine::Animation* animation = stage ? stage->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = animation ? animation->GetState(kTurnClip) : nullptr;
    if (!state) engine::Log::Error("TryOutWindow: 试用车舞台缺少动画 car_show_rotate");
    return state;
}

}  // namespace

TryOutWindow::TryOutWindow() : BoundWindow("TryOutWindow") {}

TryOutWindow::~TryOutWindow() = default;

void TryOutWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    if (engine::SceneObject* stage =
            CameraStage::Build(kStageTemplate, kStagePosition, uis->sceneLoader.Get(), "TryOutWindow")) {
        sceneRoot = engine::Handle<engine::SceneObject>(stage);
        sceneCarRoot =
            engine::Handle<engine::SceneObject>(ResHelper::FindObjectByNameInAllChildren(stage, "CarRoot"));
    }
    // The key is read before it is written, otherwise isFirst would be false even on a new device.
    // Writing it here means that showing the offer uses up the free one, whether or not the car is
    // tried.
    isFirst = !engine::Prefs::HasKey(kFirstTryOutKey);
    engine::Prefs::SetInt(kFirstTryOutKey, 1);
    engine::Prefs::Save();
    if (isFirst) {
        // The first offer on the device cannot be declined and costs nothing.
        uis->closeBtn->SetVisible(false);
        if (engine::ui::Widget* adIcon = uis->adBtn->GetChild("adLoader")) {
            adIcon->SetVisible(false);
            adIcon->SetWidth(0);
        }
        if (engine::ui::Transition* t0 = uis->root->GetTransition("t0")) t0->Stop(false, false);
    }
}

void TryOutWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    // The message needs the bound widgets, so one that arrives while uis is null is dropped
    // without a log.
    if (msgId != 1 || !uis) return;
    const std::optional<std::int32_t> id = PayloadAs<std::int32_t>(para);
    if (!id) {
        engine::Log::Error("TryOutWindow: message 1 without a car id");
        return;
    }
    Offer(*id);
}

void TryOutWindow::Offer(int id) {
    const CarItem* car = ConfigsManager::Instance().CarSet.GetItem(id);
    if (!car) {
        engine::Log::Error("TryOutWindow: 试用车不存在: " + std::to_string(id));
        return;
    }
    // Set once the car row is known to exist; TryOutPaid and the run counter later work from this
    // id.
    carId = id;
    if (engine::SceneObject* carRoot = sceneCarRoot.Get()) {
        if (engine::SceneObject* model =
                ResHelper::Instantiate(car->templatePath(), carRoot->GetTransform())) {
            model->SetName(car->templatePath());
            CarShow* show = model->AddComponent<CarShow>();
            show->cfg(car);
            show->SetAttribute(1);
            show->Init();
            model->GetTransform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
            // The timer below holds handles instead of raw pointers, because OnClose can destroy
            // the stage and its car before the delay has passed.
            engine::Handle<engine::SceneObject> shown(model);
            if (engine::AnimationState* turn = TurnState(sceneRoot.Get())) turn->speed = 0;
            engine::Handle<engine::SceneObject> stage = sceneRoot;
            // The turn is held at speed 0 until the delay ends, then runs at 1. The body is locked
            // at the same moment in X, Z and rotation, which leaves vertical movement free.
            TweenTimers::delayedCall(sceneRoot.Get(), kTurnDelay, [stage, shown] {
                if (engine::AnimationState* turn = TurnState(stage.Get())) turn->speed = 1;
                engine::SceneObject* m = shown.Get();
                if (auto* body = m ? m->FindInTree<engine::RigidBody>(true) : nullptr)
                    body->SetConstraints(engine::AxisLocks::LockMoveX | engine::AxisLocks::LockMoveZ |
                                         engine::AxisLocks::LockTurn);
            });
        }
    }
    uis->titleTxt->SetText(
        TableExtension::GetLanguageTextFormat(kTitleTextId, TableExtension::GetLanguageText(car->name())));
    // The reward's item is looked up for its name alone here; with no item the description is
    // formatted with an empty string in that place.
    const RewardItemItem* reward = ConfigsManager::Instance().RewardItemSet.GetItem(car->trialReward());
    const itemItem* item = RewardRows::ItemOf(reward);
    uis->descTxt->SetText(TableExtension::GetLanguageTextFormat(
        kDescTextId, car->trialNum(),
        item ? TableExtension::GetLanguageText(item->nameId()) : std::string()));
    uis->quelityLoader->SetUrl(UIManager::GetItemUrl("Main", car->quality()));
    // With trialNum 3 and two runs counted, the bar stands at 2 of 3 and the next trial pays the
    // reward.
    uis->countProgress->SetMax(car->trialNum());
    uis->countProgress->SetValue(Archive::GetTryOutCarCount(carId));
    // Bound last, after the car was found, so carId is already valid when the button leads to
    // TryOut.
    uis->adBtn->clicked.Set([this] { TryOut(); });
}

void TryOutWindow::TryOut() {
    if (tried) return;
    if (isFirst) {
        TryOutPaid();
        return;
    }
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The video can answer after the window is gone, so the callback carries a handle and checks
    // it before touching the window.
    engine::Handle<TryOutWindow> self(this);
    ads->ShowVideo(AdSceneId::Trial, [self] {
        TryOutWindow* window = self.Get();
        // tried is tested again here because two videos may be requested before the first one
        // answers; the later answer is logged and counts nothing.
        if (!WindowLiveness::IsLive(window) || window->tried) {
            engine::Log::Info("TryOutWindow: 视频应答时已试用或窗口已关闭, 不再计数");
            return;
        }
        window->TryOutPaid();
    });
}

// Does the actual trial for both the free and the video route. The flag goes up before the count
// is saved, so a repeated call through TryOut stops at its first line.
void TryOutWindow::TryOutPaid() {
    const CarItem* car = ConfigsManager::Instance().CarSet.GetItem(carId);
    if (!car) return;
    tried = true;
    Archive::AddTryOutCarCount(carId);
    // The run is added first and then compared: with trialNum 3 and a stored 2, the count becomes
    // 3, is set back to 0 and the reward is shown. A stored 1 becomes 2 and pays nothing.
    if (Archive::GetTryOutCarCount(carId) >= car->trialNum()) {
        Archive::SetTryOutCarCount(carId, 0);
        if (const RewardItemItem* reward =
                ConfigsManager::Instance().RewardItemSet.GetItem(car->trialReward()))
            UIManagerExtension::ShowRewards(UIManager::Singleton(), *reward, uis->adBtn.Get(), "");
    }
    uis->sceneLoader->SetVisible(false);
    // The id is copied out first so that nothing of the window is read after CloseSelf.
    const int id = carId;
    CloseSelf();
    // Outside a level there is no player car to rebuild.
    if (LevelRuntime* level = LevelRuntime::Singleton()) level->CreateTryOutCar(id);
}

void TryOutWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->HideGameClubButton();
}

// Undoes the hiding done in OnShown, so the two must stay paired.
void TryOutWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowGameClubButton();
}

void TryOutWindow::OnClose() {
    // The car model hangs under the stage and goes with it. Clearing the handle afterwards leaves
    // nothing for a second close to destroy.
    if (engine::SceneObject* stage = sceneRoot.Get()) engine::Object::Destroy(stage);
    sceneRoot = {};
}
