/*
 * Fills the garage page for the selected car from the design tables and the save, and writes the
 * player's upgrades back to the save. OnInit builds the car cells and binds the fixed buttons;
 * OnShow must come after it, because it picks one of those cells and clicks it. The click leads to
 * OnUpdateSelect, which resets `selection` and lets the Fill methods store in it the rows that the
 * upgrade handlers later act on. Coin and diamond events and finished upgrades come back through
 * Refresh, which fills the page again but keeps the car model standing.
 */
#include "ui/screens/garage/CarsPage.h"

#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/cars/CarShow.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainCarsPageCollect.h"
#include "ui/screens/common/GuideManger.h"
#include "ui/screens/common/RedPointDataFilter.h"
#include "ui/screens/garage/GaragePageKit.h"

namespace {

constexpr const char* kTurnClip = "car_show_rotate";
constexpr const char* kLevelUpEffect = "Effect/Ebb/levelup";
constexpr float kEffectSeconds = 3.0f;
// How long the turntable stands still after a new model is placed, before ReloadModel's delayed
// call starts it again.
constexpr float kTurnDelay = 2.0f;
constexpr int kMaxLevelTextId = 620;
constexpr int kLevelTextId = 601;
constexpr int kRemouldNeedTextId = 608;
constexpr int kRemouldFullTextId = 609;
// The text is formatted with two values, the car's current power and then its maximum from
// GetMaxZhanLi.
constexpr int kPowerTextId = 627;
constexpr int kTooFewFragmentsTip = 1200;
constexpr int kTooFewCoinsTip = 1201;
constexpr const char* kSpendReason = "汽车界面升级资源消耗";

// Gives null when the object, its animation component or the clip is absent, so callers can pass a
// handle's content unchecked and test only the result.
engine::AnimationState* TurnState(engine::SceneObject* root) {
    engine::Animation* animation = root ? root->GetComponent<engine::Animation>() : nullptr;
    return animation ? animation->GetState(kTurnClip) : nullptr;
}

// The cast matches the exact type, so a cell's data must be stored as std::int32_t; empty data or
// another integer type reads as car 0.
std::int32_t CellCarId(const engine::ui::Widget* cell) {
    const auto* id = cell ? std::any_cast<std::int32_t>(&cell->data) : nullptr;
    return id ? *id : 0;
}

void SetDotVisible(engine::ui::Panel* dotRoot, bool visible) {
    if (dotRoot) dotRoot->SetVisible(visible);
}

const ConfigsManager& Tables() {
    return GaragePageKit::Tables();
}

void SelectPage(engine::ui::Panel* owner, const char* controller, const std::string& page) {
    PanelParts::SelectPage(owner, controller, page);
}

void SetChildText(engine::ui::Panel* parent, const char* child, const std::string& text) {
    PanelParts::SetChildText(parent, child, text);
}

}  // namespace

// The tuning row holds the power weights by position: speed, acceleration, hit points, knock
// damage, long-range damage. With only three values present, the last two weights become 0 and
// those attributes add nothing to the power shown.
CarsPage::CarsPage(MainCarsPageCollect& uis) : uis(uis) {
    const AnythingItem* weights = GaragePageKit::Tuning(AnythingId::PowerWeights);
    const std::vector<float> w = weights ? weights->floatArray() : std::vector<float>{};
    if (w.size() < 5) engine::Log::Error("车库页: 战力权重不足 5 个, 缺少的按 0 计");
    auto at = [&w](std::size_t i) { return i < w.size() ? w[i] : 0.0f; };
    zlSpeedMult = at(0);
    zlMotorMult = at(1);
    zlDefenseMult = at(2);
    zlMeleeMult = at(3);
    zlLongRangMult = at(4);
}

// A video answer may arrive after the page is gone. Its handler holds only a weak pointer to
// `life` and tests this flag before it touches the page.
CarsPage::~CarsPage() {
    life->alive = false;
}

int CarsPage::GetMaxZhanLi(const CarItem& car) const {
    float sum = zlSpeedMult * static_cast<float>(car.maxSpeed());
    sum += zlMotorMult * static_cast<float>(car.maxAcceleration());
    sum += zlDefenseMult * static_cast<float>(car.maxHp());
    sum += zlMeleeMult * static_cast<float>(car.maxKnockDamage());
    sum += zlLongRangMult * static_cast<float>(car.maxRomoteDamage());
    return static_cast<int>(sum);
}

// Only the buttons whose action is the same for every car are bound here. The remould button is
// bound anew by FillRemould at each refresh, because its action depends on the selected car.
void CarsPage::OnInit() {
    BuildCarList();
    uis.attributeBtn->clicked.Set([this] { OpenCarAttribute(); });
    uis.baoyangBtn->clicked.Set([this] { baoYang(); });
    uis.bigBaoyangBtn->clicked.Set([this] { bigBaoYangUseAd(); });
    uis.cangkuBtn->clicked.Set([this] { openPack(); });
    uis.SetText(UIManager::Singleton().curLanguage);
}

// Garage ids without a car row are skipped, so a cell's index can differ from its place in the
// garage list. Code that looks for a car must compare the id kept in the cell, as OnShow does.
void CarsPage::BuildCarList() {
    engine::ui::ListView* list = uis.carList.Get();
    list->RecycleAll();
    for (std::int32_t id : GaragePageKit::GarageCarIds()) {
        const CarItem* car = Tables().CarSet.GetItem(id);
        if (!car) {
            engine::Log::Error("车库页: 车库列表中的汽车没有配置: " + std::to_string(id));
            continue;
        }
        engine::ui::Widget* cell = list->AddPooledRow();
        auto* panel = cell ? cell->As<engine::ui::Panel>() : nullptr;
        if (!panel) continue;
        SelectPage(panel, "quality", car->quality());
        if (auto* icon = panel->GetChild<engine::ui::Loader>("carIconLoader"))
            icon->SetUrl(UIManager::GetItemUrl("Main", car->icon()));
        panel->data = id;
        // The handler keeps the id and looks the row up again at each click. This is the path that
        // loads a new model; Refresh takes the one without.
        panel->clicked.Set([this, id] {
            if (const CarItem* row = Tables().CarSet.GetItem(id)) {
                OnUpdateSelect(*row, true);
                RefreshRedPoints();
            }
        });
    }
}

// Selects a cell as a tap would. Setting the list index only marks the cell; the click that
// follows runs the handler from BuildCarList, which fills the page. An index outside the list is
// ignored.
void CarsPage::SelectCell(int index) {
    engine::ui::ListView* list = uis.carList.Get();
    if (index < 0 || index >= list->NumChildren()) return;
    list->SetSelectedIndex(index);
    if (auto* button = dynamic_cast<engine::ui::Button*>(list->GetChildAt(index)))
        button->SimulateClick(false, true);
    else
        list->GetChildAt(index)->clicked.Call();
}

void CarsPage::OnShow() {
    // The handles are emptied first, so that a show without a scene or without these objects does
    // not go on using those of an earlier show. ReloadModel and PlayLevelUpEffect do nothing on an
    // empty handle.
    sceneRoot = {};
    sceneCarRoot = {};
    LevelUpEftRoot = {};
    if (LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene())
        if (engine::Transform* root = scene->GetSceneRoot()) {
            engine::SceneObject* rootObject = root->GetSceneObject();
            sceneRoot = engine::Handle<engine::SceneObject>(rootObject);
            sceneCarRoot = engine::Handle<engine::SceneObject>(
                ResHelper::FindObjectByNameInAllChildren(rootObject, "CarRoot"));
            LevelUpEftRoot = engine::Handle<engine::SceneObject>(
                ResHelper::FindObjectByNameInAllChildren(rootObject, "LevelUpEftRoot"));
        }
    if (!sceneCarRoot) engine::Log::Error("车库页: 当前场景没有 CarRoot, 不展示汽车");

    EventDispatcher& bus = EventDispatcher::Singleton();
    // Subscribed before a car is chosen, because both loops below leave the method early.
    bus.AddListener(EventID::CoinChange, this, &CarsPage::Refresh);
    bus.AddListener(EventID::DiamondChange, this, &CarsPage::Refresh);

    // The list holds only the garage cars that have rows; walk it by the ids its cells keep.
    engine::ui::ListView* list = uis.carList.Get();
    // The first car in list order that can be merged wins over the saved selection. The guide to
    // the merge button opens only while the save has no merge recorded.
    for (int i = 0; i < list->NumChildren(); ++i) {
        if (!RedPointDataFilter::IsCarCanMerge(CellCarId(list->GetChildAt(i)))) continue;
        SelectCell(i);
        if (!Archive::HaveMerge()) GuideManger::Singleton().OpenGuide(uis.hechengBtn.Get(), "hechengcar");
        return;
    }
    const std::int32_t current = Archive::GetCurSelectCarId();
    for (int i = 0; i < list->NumChildren(); ++i)
        if (CellCarId(list->GetChildAt(i)) == current) {
            SelectCell(i);
            return;
        }
}

void CarsPage::OnHide() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.RemoveListener(EventID::CoinChange, this, &CarsPage::Refresh);
    bus.RemoveListener(EventID::DiamondChange, this, &CarsPage::Refresh);
    // Looking at a car the player does not own leaves the saved selection as it was, so the next
    // show returns to the last owned one.
    if (curCarCfg && Archive::HaveCar(curCarCfg->id())) Archive::SetCurSelectCarId(curCarCfg->id());
}

// Removes the same listeners as OnHide, so that a close without a hide before it leaves no
// subscription pointing at this page. It does not save the selection.
void CarsPage::OnClose() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.RemoveListener(EventID::CoinChange, this, &CarsPage::Refresh);
    bus.RemoveListener(EventID::DiamondChange, this, &CarsPage::Refresh);
}

void CarsPage::Refresh() {
    if (!curCarCfg) return;
    OnUpdateSelect(*curCarCfg, false);
    RefreshRedPoints();
}

void CarsPage::AfterChange() {
    Refresh();
}

// Handlers bound for one car use this to do nothing once another car is selected, since
// `selection` then holds the other car's rows.
bool CarsPage::StillSelected(std::int32_t carId) const {
    return curCarCfg && curCarCfg->id() == carId;
}

void CarsPage::OnUpdateSelect(const CarItem& car, bool reloadModel) {
    // The running countdown belongs to the selection being replaced. Left alive, it could level up
    // the newly selected car, because bigBaoYangDirect acts on `curCarCfg`. The last step of this
    // method starts a new one if needed.
    TweenTimers::cancel(uis.bigBaoyangBtn.Get());
    curCarCfg = &car;
    const bool owned = Archive::HaveCar(car.id());
    uis.haveCtr->SetSelectedPage(owned ? "true" : "false");
    // The Fill methods set the next maintenance and remould rows only when there is one, so the
    // reset is what makes a finished car read as null instead of keeping the previous car's rows.
    selection = {};
    selection.carId = car.id();
    // Saved levels count from 0 and the page shows them from 1. The same number is also the index
    // of the next level's attribute row: saved level 0 shows as 1, and its upgrade is described by
    // row 1.
    selection.carLevel = Archive::GetCarLevel(car.id()) + 1;
    selection.suipianCfg = Tables().itemSet.GetItem(car.suiPianId());
    if (!selection.suipianCfg)
        engine::Log::Error("车库页: 汽车 " + std::to_string(car.id()) +
                           " 的碎片道具没有配置: " + std::to_string(car.suiPianId()));

    if (reloadModel) ReloadModel(car);
    FillWeaponStrip(car);
    uis.carNameTxt->SetText(TableExtension::GetLanguageText(car.name()));
    uis.carLevelTxt->SetText(TableExtension::GetLanguageTextFormat(kLevelTextId, selection.carLevel));
    FillMaintenance(car);
    FillRemould(car);

    SelectPage(uis.attributeBtn.Get(), "quality", car.quality());
    SetChildText(uis.attributeBtn.Get(), "value",
                 TableExtension::GetLanguageTextFormat(kPowerTextId, TableExtension::GetCurZhanLi(car),
                                                       GetMaxZhanLi(car)));

    ShowOwnedControls(owned);
    if (owned)
        ClearUnlockSection();
    else
        BuildUnlockSection(car);

    // Goes over all cells, not just the selected one, so each shows ownership as the save has it
    // now.
    engine::ui::ListView* list = uis.carList.Get();
    for (int i = 0; i < list->NumChildren(); ++i) {
        engine::ui::Widget* cell = list->GetChildAt(i);
        SelectPage(cell->As<engine::ui::Panel>(), "have",
                   Archive::HaveCar(CellCarId(cell)) ? "true" : "false");
    }

    // Must stay the last step. When the time has already run out, this levels the car up and
    // enters OnUpdateSelect again from within, which replaces `selection`; code placed after it
    // would work with the outcome of that inner call. It also needs the state page set by
    // FillMaintenance.
    if (owned && selection.nextAttribute && uis.baoyangStateCtr->GetSelectedPage() == "big")
        StartBigBaoYangTimer(car);
}

void CarsPage::ShowOwnedControls(bool owned) {
    for (engine::ui::Button* b : {uis.baoyangBtn.Get(), uis.bigBaoyangBtn.Get(), uis.baoyangMaxBtn.Get()})
        b->SetVisible(owned);
}

// Puts a new model on the turntable, holds the turn for kTurnDelay and then lets it go. Without a
// stage or a CarRoot the rest of the page still works, just with no car shown.
void CarsPage::ReloadModel(const CarItem& car) {
    engine::SceneObject* root = sceneRoot.Get();
    engine::SceneObject* carRoot = sceneCarRoot.Get();
    if (!root || !carRoot) return;
    // Drops the delayed call of the previous model, which would otherwise start the turntable
    // early when cars are switched within the delay.
    TweenTimers::cancel(root);
    engine::Transform* carRootTransform = carRoot->GetTransform();
    for (int i = 0; i < carRootTransform->ChildCount(); ++i) {
        engine::SceneObject* child = carRootTransform->GetChild(i)->GetSceneObject();
        // Only the child carrying a CarBase is the old car; other children of the root stay. The
        // loop stops after destroying it, since the child count and indices no longer hold.
        if (child->GetComponent<CarBase>()) {
            engine::Object::DestroyAtOnce(child);
            break;
        }
    }
    if (engine::AnimationState* turn = TurnState(root)) turn->speed = 0;
    engine::SceneObject* model = ResHelper::Instantiate(car.templatePath(), carRootTransform);
    if (!model) {
        engine::Log::Error("车库页: 汽车模型无法创建: " + car.templatePath());
        return;
    }
    model->SetName(car.templatePath());
    CarShow* show = model->AddComponent<CarShow>();
    show->cfg(&car);
    show->SetAttribute(1);
    show->Init();
    model->GetTransform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // The delayed call keeps handles instead of raw pointers and tests both, because the stage or
    // this model may be destroyed before it runs.
    const engine::Handle<engine::SceneObject> stage(root);
    const engine::Handle<engine::SceneObject> shown(model);
    TweenTimers::delayedCall(root, kTurnDelay, [stage, shown] {
        if (engine::AnimationState* turn = TurnState(stage.Get())) turn->speed = 1;
        engine::SceneObject* m = shown.Get();
        // Movement along Y stays free while X, Z and turning are locked, and the locks come only
        // after the delay, so the body can move freely until then.
        if (auto* body = m ? m->GetComponent<engine::RigidBody>() : nullptr)
            body->SetConstraints(engine::AxisLocks::LockMoveX | engine::AxisLocks::LockMoveZ |
                                 engine::AxisLocks::LockTurn);
    });
}

// Shows the car's weapons with their levels and marks those whose next level the player can pay
// for. Ids without a weapon row are logged and left out.
void CarsPage::FillWeaponStrip(const CarItem& car) {
    const std::int32_t coins = Archive::GetCoin();
    engine::ui::ListView* list = uis.weaponList.Get();
    list->RecycleAll();
    for (std::int32_t weaponId : car.weaponIds()) {
        const WeaponItem* weapon = Tables().WeaponSet.GetItem(weaponId);
        if (!weapon) {
            engine::Log::Error("不能发现武器配置:" + std::to_string(weaponId));
            continue;
        }
        engine::ui::Widget* item = list->AddPooledRow();
        auto* cell = item ? item->As<engine::ui::Panel>() : nullptr;
        if (!cell) continue;
        cell->data = weaponId;
        if (auto* bg = cell->GetChild<engine::ui::Loader>("bgLoader"))
            bg->SetUrl(UIManager::GetItemUrl("Main", weapon->qualityIcon()));
        if (auto* icon = cell->GetChild<engine::ui::Loader>("icon"))
            icon->SetUrl(UIManager::GetItemUrl("Main", weapon->icon()));
        engine::ui::Widget* levelImage = cell->GetChild("levelImage");
        // Rows come from a pool and may have been hidden by an earlier fill, so the mark is
        // switched on first and then hidden where it does not apply.
        if (levelImage) levelImage->SetVisible(true);
        const int level = Archive::GetPlayerWeaponLevel(car.id(), weaponId);
        const int levels = static_cast<int>(weapon->levelIds().size());
        // Saved weapon levels count from 0, so the last one is the number of level ids minus 1.
        // With 5 ids, saved level 4 shows the maximum text, while saved level 3 shows "lv.4".
        if (levels <= 1 || level >= levels - 1) {
            if (levelImage) levelImage->SetVisible(false);
            SetChildText(cell, "title", TableExtension::GetLanguageText(kMaxLevelTextId));
        } else {
            SetChildText(cell, "title", "lv." + std::to_string(level + 1));
            // The price of the next step stands in the row of the current weapon level, unlike car
            // maintenance, where it stands in the next level's row. Coins equal to the price are
            // enough to keep the mark.
            const WeaponLevelItem* row = TableExtension::GetWeaponLevelItem(Tables(), weaponId, level);
            if (levelImage && (!row || coins < row->upgradeCoin())) levelImage->SetVisible(false);
        }
        // Each cell opens the same window for the whole car; the weapon tapped is not passed on.
        cell->clicked.Set([this] { OpenComUpgradeWindow(); });
    }
}

void CarsPage::FillMaintenance(const CarItem& car) {
    const int levels = static_cast<int>(car.attribute().size());
    // With 10 attribute rows, saved level 8 gives carLevel 9 and row 9 is the next step. Saved
    // level 9 gives 10, which is past the end, so no next row is set and the page shows "max".
    if (selection.carLevel < levels)
        selection.nextAttribute = TableExtension::GetCarAttribute(Tables(), car, selection.carLevel);
    if (selection.carLevel < levels && !selection.nextAttribute)
        engine::Log::Error("车库页: 汽车 " + std::to_string(car.id()) + " 缺少等级配置, 第 " +
                           std::to_string(selection.carLevel) + " 级起不能保养");
    // The state page chosen here decides which maintenance is allowed: baoYang, bigBaoYangUseAd
    // and the timer all read it back. A missing level row also ends on "max", so none of them
    // runs.
    if (const CarAttributeItem* next = selection.nextAttribute) {
        uis.baoyangStateCtr->SetSelectedPage(next->bigBaoYang() ? "big" : "normal");
        SetChildText(uis.baoyangBtn.Get(), "coinCount", std::to_string(next->upgradeCoinCost()));
    } else {
        uis.baoyangStateCtr->SetSelectedPage("max");
    }
}

void CarsPage::FillRemould(const CarItem& car) {
    selection.suiPianCount = Archive::GetItemCount(car.suiPianId());
    const int remould = Archive::GetCarGaiLiangLevel(car.id());
    engine::ui::Button* button = uis.gailiangBtn.Get();
    // Cleared before the state is known, so a fully remoulded car keeps no handler from an earlier
    // fill.
    button->clicked.Clear();
    // The last id has no step after it: with 4 remould ids, saved levels 0 to 2 offer a step and
    // level 3 shows the full page. A step whose row is not found is shown as full too.
    if (remould < static_cast<int>(car.gailiangIds().size()) - 1)
        selection.gaiLiangCfg = TableExtension::GetCarGaiLiangAttribute(Tables(), car, remould);
    if (const CarRemouldItem* step = selection.gaiLiangCfg) {
        SelectPage(button, "state", "normal");
        SetChildText(button, "title1",
                     TableExtension::GetLanguageTextFormat(kRemouldNeedTextId, step->needLevel()));
        SetChildText(button, "title2",
                     engine::TextFormat::Format("{0}/{1}", selection.suiPianCount, step->remouldCostNum()));
        if (selection.suipianCfg)
            GaragePageKit::FillItemLoaders(button->GetChild<engine::ui::Panel>("suipianItem"),
                                           *selection.suipianCfg);
        const std::int32_t carId = car.id();
        // GaiLiang takes its cost from `selection`, so the click counts only while the car it was
        // bound for is still selected.
        button->clicked.Set([this, carId] {
            if (StillSelected(carId)) GaiLiang();
        });
    } else {
        SetChildText(button, "title3", TableExtension::GetLanguageText(kRemouldFullTextId));
        SelectPage(button, "state", "full");
    }
}

void CarsPage::StartBigBaoYangTimer(const CarItem& car) {
    const std::int32_t carId = car.id();
    const int level = selection.carLevel;
    // The table value is multiplied by 60 to match the one-second countdown: 30 becomes 1800.
    const int total = selection.nextAttribute->bigBaoYangAutoTime() * 60;
    // The time may have run out while the car was not on show, and then the level-up happens at
    // once. That refreshes the page and can lead back here for the next level; the chain ends at a
    // level with time left, a normal one or the maximum.
    if (Archive::GetCarBigBaoYangLastTime(carId, level, total) < 1) {
        bigBaoYangDirect();
        return;
    }
    engine::ui::Button* button = uis.bigBaoyangBtn.Get();
    TweenTimers::loopCall(
        button, 1.0f,
        [this, carId, level, total, button] {
            // The time left is asked from the save at every tick instead of being counted down
            // here, so a late or missed tick does not shift it. Returning false after the level-up
            // ends this loop.
            const int left = Archive::GetCarBigBaoYangLastTime(carId, level, total);
            if (left <= 0) {
                bigBaoYangDirect();
                return false;
            }
            SetChildText(button, "timeTxt", UIManagerExtension::FormatTime(left));
            return true;
        },
        true);
}

void CarsPage::PlayLevelUpEffect() {
    if (engine::SceneObject* root = LevelUpEftRoot.Get())
        ResHelper::PlayEffect(kLevelUpEffect, root->GetTransform(), kEffectSeconds);
}

// Reads the level and its row afresh instead of using `selection`, so the price matches the level
// in the save at the moment of the click.
void CarsPage::baoYang() {
    // The package offers this button only on the "normal" page of an owned car.
    if (!curCarCfg || !Archive::HaveCar(curCarCfg->id()) ||
        uis.baoyangStateCtr->GetSelectedPage() != "normal")
        return;
    const CarItem& car = *curCarCfg;
    const CarAttributeItem* row =
        TableExtension::GetCarAttribute(Tables(), car, Archive::GetCarLevel(car.id()) + 1);
    if (!row) {
        engine::Log::Error("车库页: 汽车 " + std::to_string(car.id()) + " 缺少等级配置, 不能保养");
        return;
    }
    const std::int32_t cost = row->upgradeCoinCost();
    // The exact price is enough: at a cost of 500, 500 coins pass and 499 bring the tip.
    if (Archive::GetCoin() < cost) {
        UIManagerExtension::ShowTip(UIManager::Singleton(), kTooFewCoinsTip);
        return;
    }
    // The level is raised before the coins are taken, so a Refresh set off by CoinChange during
    // the payment already reads the new level. This handler does not call AfterChange itself.
    Archive::AddCarLevel(car.id());
    Archive::SubCoin(cost);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportResConsume(kSpendReason, cost, 2, -1);
    PlayLevelUpEffect();
}

// Asks for a video and levels the car up when the answer comes. The car and its level are noted at
// the time of asking, because the player may select another car while the video runs.
void CarsPage::bigBaoYangUseAd() {
    if (!curCarCfg || !Archive::HaveCar(curCarCfg->id()) || uis.baoyangStateCtr->GetSelectedPage() != "big")
        return;
    if (!GaragePageKit::VideoReadyOrTip(UIManager::Singleton())) return;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    const std::int32_t carId = curCarCfg->id();
    const int askedLevel = Archive::GetCarLevel(carId);
    const std::weak_ptr<engine::ObjectLife> alive = life;
    ads->ShowVideo("CarBigUpgrade", [this, alive, carId, askedLevel] {
        // `this` may be used only after this check, as the answer can outlive the page.
        const auto page = alive.lock();
        if (!page || !page->alive) return;
        // One video pays one big maintenance: a second answer, or the timer having done it meanwhile,
        // finds the car past the level it was asked for.
        if (Archive::GetCarLevel(carId) != askedLevel) {
            engine::Log::Info("车库页: 大保养视频应答时等级已变, 不再升级");
            return;
        }
        // Raises the car the video was asked for, while AfterChange redraws whichever car is
        // selected now.
        Archive::AddCarLevel(carId);
        PlayLevelUpEffect();
        AfterChange();
    });
}

// Acts on the selected car without asking whether it is owned or due. Its callers in
// StartBigBaoYangTimer are reached only for an owned car on the "big" page whose time is up.
void CarsPage::bigBaoYangDirect() {
    if (!curCarCfg) return;
    Archive::AddCarLevel(curCarCfg->id());
    PlayLevelUpEffect();
    AfterChange();
}

void CarsPage::GaiLiang() {
    if (!curCarCfg || !selection.gaiLiangCfg) return;
    const CarItem& car = *curCarCfg;
    const std::int32_t cost = selection.gaiLiangCfg->remouldCostNum();
    // Counts the fragments in the save again instead of trusting `selection.suiPianCount`, which
    // is only the number shown at the last refresh.
    if (Archive::GetItemCount(car.suiPianId()) < cost) {
        UIManagerExtension::ShowTip(UIManager::Singleton(), kTooFewFragmentsTip);
        return;
    }
    Archive::SubItemCount(car.suiPianId(), cost);
    Archive::AddCarGaiLiangLevel(car.id());
    PlayLevelUpEffect();
    // The page listens only for coin and diamond changes, so spending fragments needs this
    // explicit refresh to show the new count and step.
    AfterChange();
}

// Updates the dots on the selected car's buttons and on every list cell, then tells other
// listeners. Refresh ends here, so subscribing Refresh to RedDotDataChange would make it call
// itself without end.
void CarsPage::RefreshRedPoints() {
    if (curCarCfg) {
        const std::int32_t id = curCarCfg->id();
        SetDotVisible(uis.baoyangRedPot.root.Get(), RedPointDataFilter::IsCarCanBaoYang(id));
        SetDotVisible(uis.hechengRedPot.root.Get(), RedPointDataFilter::IsCarCanMerge(id));
        SetDotVisible(uis.gailiangRedPot.root.Get(), RedPointDataFilter::IsCarCanGaiLiang(id));
    }
    engine::ui::ListView* list = uis.carList.Get();
    for (int i = 0; i < list->NumChildren(); ++i) {
        auto* cell = list->GetChildAt(i)->As<engine::ui::Panel>();
        if (engine::ui::Widget* dot = cell ? cell->GetChild("redDot") : nullptr)
            dot->SetVisible(RedPointDataFilter::HaveCarRedPoint(CellCarId(cell)));
    }
    EventDispatcher::Singleton().DispatchEvent(EventID::RedDotDataChange);
}

void CarsPage::openPack() {
    UIManager::Singleton().Open("PackWindow", UILayer::HUD1);
}

void CarsPage::OpenCarAttribute() {
    // The row travels as a `const CarItem*`, one of the two pointer types that
    // PanelWindow::CarRowOf accepts; another payload type would reach the window as no car. With
    // nothing selected, no window opens.
    if (curCarCfg) UIManager::Singleton().OpenWithMsg("CarAttributeWindow", UILayer::HUD1, 1, curCarCfg);
}

void CarsPage::OpenComUpgradeWindow() {
    if (curCarCfg) UIManager::Singleton().OpenWithMsg("CarComponentWindow", UILayer::HUD1, 1, curCarCfg);
}
