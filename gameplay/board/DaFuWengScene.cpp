/*
 * Runs the dice board from save data. loadLevel builds the ring one cell at a time, and the last
 * cell brings in the player's robot and opens play. HostMoveGrid hops cell by cell and hands the
 * landing cell to TriggerEvent, which pays, opens a window, fights or teleports. An event is over
 * once TriggerEventEnd saves the position and sets the state back to Play, which throws require.
 * Cell numbers are 1-based in the save and in GridTransform, while hostCurGridIndex and StandPoint
 * count from 0.
 */
#include "gameplay/board/DaFuWengScene.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "channel/ads/AdSdkManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/board/ShaiZi.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

namespace {

constexpr const char* kMainWindow = "MainWindow";
constexpr const char* kBoardWindow = "DaFuWengMainWindow";
constexpr const char* kHostMarker = "Effect/Ebb/Role_zhishijiantou";
constexpr const char* kDuelEffect = "Effect/Ebb/dadou";
constexpr const char* kGridReason = "dafuwong_dikuai";
constexpr const char* kResReason = "探险资源获取";

engine::Animator* AnimatorAt(engine::Transform* root, const char* path) {
    engine::Transform* at = root ? root->Find(path) : nullptr;
    return at ? at->GetSceneObject()->GetComponent<engine::Animator>() : nullptr;
}

// Dropping y keeps the robot upright. A direction that is almost zero has no heading, so the
// current one stays.
void FaceHorizontally(engine::Transform* t, engine::Vector3 direction) {
    direction.y = 0;
    if (engine::Vec3::Magnitude(direction) > 1e-5f) t->SetForward(direction);
}

}  // namespace

DaFuWengScene::DaFuWengScene() {
    ExitDestory = true;
}

DaFuWengScene::~DaFuWengScene() {
    // Clears the pointer only when it is this scene's own, so that a late destruction cannot drop
    // a newer board.
    if (_instance == this) _instance = nullptr;
}

// Pads the number to two digits: 7 ends in "_07", 12 in "_12".
std::string DaFuWengScene::BoardTemplate(int levelId) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", levelId);
    return std::string("Entities/DaFuWong/DaFuWong_") + digits;
}

void DaFuWengScene::Init() {
    _instance = this;
    ExitDestory = true;
    // These values are shared between shaders, so a bend left by the race would carry over to the
    // board unless zeroed here.
    for (const char* axis : {"_Global_WorldCurved_X", "_Global_WorldCurved_Y", "_Global_WorldCurved_Z"})
        engine::Shader::SetSharedFloat(axis, 0);
    loadLevel();
    UIManager& ui = UIManager::Singleton();
    ui.Close(kMainWindow);
    ui.Open(kBoardWindow, UILayer::MainUI);
}

void DaFuWengScene::Show() {
    UIManager::Singleton().Hide(kMainWindow);
}

void DaFuWengScene::Hide() {
    UIManager::Singleton().Open(kMainWindow, UILayer::MainUI);
}

void DaFuWengScene::Destroy() {
    if (engine::Transform* root = sceneRoot.Get()) engine::Object::Destroy(root->GetSceneObject());
    sceneRoot = {};
    // The windows and a die still settling must not reach a board that is gone.
    if (_instance == this) _instance = nullptr;
}

// The list grows as cells are placed, so during the build a later cell gives null: after five
// cells, grid 6 is out of range.
engine::Transform* DaFuWengScene::GridTransform(int grid) const {
    if (grid < 1 || grid > static_cast<int>(gridTransforms.size())) return nullptr;
    return gridTransforms[grid - 1].Get();
}

engine::Vector3 DaFuWengScene::StandPoint(int index) const {
    engine::Transform* cell = GridTransform(index + 1);
    return (cell ? cell->GetPosition() : engine::Vector3{0, 0, 0}) + hostHighOffset;
}

// Enemies are found by object name, which CreateAICar sets to the cell number; renaming one hides
// it from this lookup.
CarDaFuWeng* DaFuWengScene::EnemyOn(int grid) const {
    engine::Transform* root = gridDatasRoot.Get();
    engine::Transform* enemy = root ? root->Find(std::to_string(grid)) : nullptr;
    return enemy ? enemy->GetSceneObject()->GetComponent<CarDaFuWeng>() : nullptr;
}

void DaFuWengScene::loadLevel() {
    state = DaFuWengState::Init;
    int levelId = Archive::GetDaFuWengLevelId();
    // A saved level of 0 means that there is no board yet, so new grid data is rolled. Any other
    // value rebuilds the saved board.
    if (levelId == 0) {
        Archive::RandomDaDuWengData();
        levelId = 1;
        Archive::SetDaFuWengLevelId(levelId);
    }
    // The old board goes at once, with the cars parented under it. The list must be empty because
    // PlaceGrid appends to it, and host must be empty because CreateHost returns early when one
    // exists.
    if (engine::Transform* old = sceneRoot.Get()) engine::Object::DestroyAtOnce(old->GetSceneObject());
    sceneRoot = {};
    gridTransforms.clear();
    baoXiangTrans = {};
    host = {};

    engine::SceneObject* board = ResHelper::Instantiate(BoardTemplate(levelId));
    if (!board) {
        engine::Log::Error("DaFuWengScene: 棋盘模板不存在: " + BoardTemplate(levelId));
        return;
    }
    sceneRoot = board->GetTransform();
    board->GetTransform()->SetPosition({0, -1000, -1000});
    gridDatasRoot = board->GetTransform()->Find("GridDatas");
    if (!gridDatasRoot || !board->GetTransform()->Find("Nodes"))
        engine::Log::Error("DaFuWengScene: 棋盘缺少 Nodes 或 GridDatas");
    // Spreads the building over time: cell 1 is due at 0 s and cell 28 at 27 * 0.06 = 1.62 s. The
    // state stays Init until then, so throws are refused. The ascending order matters, since a
    // cell's place in gridTransforms is its number minus one.
    for (int grid = 1; grid <= GridCount; ++grid)
        TweenTimers::delayedCall(board, (grid - 1) * GridStepDelay, [this, grid] { PlaceGrid(grid); });

    // The dice scene is a child of the board, so it is destroyed with it.
    if (engine::SceneObject* dice = ResHelper::Instantiate(ShaiZiSceneTemplate, board->GetTransform())) {
        saiziSceneRoot = dice->GetTransform();
        engine::Transform* cameraObject = dice->GetTransform()->Find("ShaiZiCamera");
        saiziSceneCamera =
            cameraObject ? cameraObject->GetSceneObject()->GetComponent<engine::Camera>() : nullptr;
        // Away from the race track, whose level stays loaded at the origin behind the board: a die
        // thrown among the idling cars never comes to rest.
        dice->GetTransform()->SetPosition(DiceScenePosition);
    }
}

void DaFuWengScene::PlaceGrid(int grid) {
    engine::Transform* root = sceneRoot.Get();
    engine::Transform* nodes = root ? root->Find("Nodes") : nullptr;
    engine::Transform* placeholder = nodes ? nodes->Find(std::to_string(grid)) : nullptr;
    const dafuwenGridItem* row = Archive::GetDaFuWengGridData(grid);
    engine::SceneObject* cell = row ? ResHelper::Instantiate(row->templatePath(), root) : nullptr;
    if (!cell) cell = engine::SceneObject::Create("grid", root);  // keeps the ring's numbering whole
    // The placeholder only marks the spot: it is switched off and the real cell takes its scale
    // and world pose.
    if (placeholder) {
        placeholder->GetSceneObject()->SetActive(false);
        cell->GetTransform()->SetLocalScale(placeholder->GetLocalScale());
        cell->GetTransform()->SetPose(placeholder->GetPosition(), placeholder->GetRotation());
    }
    // Must come before CreateAICar and CreateHost, which place their robots through StandPoint and
    // so need this cell in the list.
    gridTransforms.emplace_back(cell->GetTransform());
    if (row && row->type() == DaFuWengGridType::Enemy) CreateAICar(grid, false);
    // The player's robot waits for the last cell because its saved position may be any cell of the
    // ring.
    if (grid == GridCount) {
        CreateHost();
        state = DaFuWengState::Play;
    }
    if (grid == BigBaoXiangGrid) {
        baoXiangTrans = cell->GetTransform();
        UpdateBaoXiangMul();
    }
    if (row) cell->SetName(std::to_string(row->id()));
}

void DaFuWengScene::resetLevel() {
    Archive::SetDaFuWengLevelId(0);
    loadLevel();
}

// Configures the car before Init: table row, host flag, level and remould level. A car whose Init
// fails is destroyed at once, so callers get either an initialised car or null. Only the player's
// car is added to the level runtime.
CarDaFuWeng* DaFuWengScene::BuildCar(int carId, bool isHost, int level, int remould) {
    const CarItem* row = ConfigsManager::Instance().CarSet.GetItem(carId);
    engine::SceneObject* copy = row ? ResHelper::Instantiate(row->templatePath(), sceneRoot.Get()) : nullptr;
    if (!copy) {
        engine::Log::Error("DaFuWengScene: 不能创建棋盘车 " + std::to_string(carId));
        return nullptr;
    }
    auto* car = copy->AddComponent<CarDaFuWeng>();
    car->cfg(row);
    car->isHost = isHost;
    if (isHost)
        if (LevelRuntime* runtime = LevelRuntime::Singleton()) runtime->AddCar(car);
    car->SetAttribute(level);
    car->SetGaiLiangAttribute(remould);
    if (!car->Init()) {
        engine::Object::DestroyAtOnce(copy);
        return nullptr;
    }
    return car;
}

// Does nothing while a robot exists, so callers that want a new one must clear host first. Saved
// levels are passed one higher: a saved 0 gives 1, the value enemies are built with.
void DaFuWengScene::CreateHost() {
    if (host) return;
    const int carId = Archive::GetCurSelectCarId();
    CarDaFuWeng* car =
        BuildCar(carId, true, Archive::GetCarLevel(carId) + 1, Archive::GetCarGaiLiangLevel(carId) + 1);
    if (!car) return;
    host = car;
    // The save counts from 1: a saved 15 gives index 14, while a saved 0 or 40 falls back to index
    // 0.
    hostCurGridIndex = Archive::GetDaFuWengHostLastGridIndex() - 1;
    if (hostCurGridIndex < 0 || hostCurGridIndex >= GridCount) hostCurGridIndex = 0;  // a broken save value
    car->GetTransform()->SetPosition(StandPoint(hostCurGridIndex));
    if (engine::SceneObject* marker = ResHelper::Instantiate(kHostMarker, car->GetTransform())) {
        marker->GetTransform()->SetLocalPosition(engine::Vec3::up * 6.9f);
        marker->GetTransform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    }
    AdjustHostPos();
}

// Shifts the robot off the centre of an enemy or chest cell, which something else occupies. The
// offset is taken from StandPoint rather than from the current position, so repeated calls do not
// add up.
void DaFuWengScene::AdjustHostPos() {
    CarDaFuWeng* car = host.Get();
    if (!car) return;
    const engine::Vector3 p = StandPoint(hostCurGridIndex);
    const dafuwenGridItem* row = Archive::GetDaFuWengGridData(hostCurGridIndex + 1);
    if (!row) return;
    if (row->type() == DaFuWengGridType::Enemy)
        car->GetTransform()->SetPosition(p + engine::Vector3(0.2f, 0, -0.25f));
    else if (row->type() == DaFuWengGridType::BaoXiang)
        car->GetTransform()->SetPosition(p + engine::Vector3(0, 0, -0.4f));
}

// Builds the enemy of a cell. With reRandom, the enemy first moves to an empty cell, searched from
// a random start and wrapping round the ring: a start of 26 tries cells 27, 28, 1 and so on, each
// once. When no cell is empty, the enemy is rebuilt where it was.
void DaFuWengScene::CreateAICar(int gridIndex, bool reRandom) {
    int grid = gridIndex;
    if (reRandom) {
        const int start = engine::Random::Between(0, GridCount);
        for (int step = 1; step <= GridCount; ++step) {
            const int candidate = (start + step - 1) % GridCount + 1;
            const dafuwenGridItem* row = Archive::GetDaFuWengGridData(candidate);
            if (!row || row->type() != DaFuWengGridType::Empty) continue;
            // The old cell is emptied only after another has been found, so the search cannot pick
            // the cell being left and a failed search loses no enemy data.
            Archive::SetDaFuWengGridToEmptyGrid(grid);
            Archive::RandomAndSaveDaDuWengAiCarData(candidate, false);
            grid = candidate;
            break;
        }
    }
    const dafuwenGridItem* row = Archive::GetDaFuWengGridData(grid);
    // The saved number is an index into the row's paras, which hold the car ids; the check below
    // rejects an index outside that list.
    const int index = Archive::GetDaFuWengGridIntPara(grid);
    if (!row || index < 0 || index >= static_cast<int>(row->paras().size())) {
        engine::Log::Error("DaFuWengScene: 第 " + std::to_string(grid) + " 格没有可用的敌人");
        return;
    }
    CarDaFuWeng* car = BuildCar(row->paras()[index], false, 1, 1);
    if (!car) return;
    // This parent and the cell number as name are what EnemyOn searches by. The position is set
    // after parenting, in world space.
    car->GetTransform()->SetParent(gridDatasRoot.Get());
    car->GetSceneObject()->SetName(std::to_string(grid));
    car->GetTransform()->SetPosition(StandPoint(grid - 1));
    car->SetZhanLi(Archive::GetDaFuWengGridAiCarZhanLi(grid));
}

// Multiplier 1 hides all three marks, 2 shows "X" and "2", and 3 shows "X" and "3"; above 3 the
// marks stay as they are. Returns early while the chest cell is not placed.
void DaFuWengScene::UpdateBaoXiangMul() {
    engine::Transform* chest = baoXiangTrans.Get();
    if (!chest) return;
    const int m = Archive::DaFuWengBigBaoXiangMultiple();
    if (m > 3) return;
    auto set = [chest](const char* path, bool on) {
        if (engine::Transform* mark = chest->Find(path)) mark->GetSceneObject()->SetActive(on);
    };
    set("RayLight_Start/X", m >= 2);
    set("RayLight_Start/2", m == 2);
    set("RayLight_Start/3", m == 3);
}

void DaFuWengScene::UseShaiZi() {
    Throw(RandomShaiZi);
}

void DaFuWengScene::ZhiDingShaiZi(int count) {
    // The range also keeps out 7, because the prefix with 7 appended names the random die's
    // template. A count of 4 gives "df_shaizi04".
    if (count < 1 || count > 6) {
        engine::Log::Error("DaFuWengScene: 指定骰子点数无效: " + std::to_string(count));
        return;
    }
    Throw(ChosenShaiZiPrefix + std::to_string(count));
}

// Shared guard of both throws. Throws are refused while the board is being built, the robot moves
// or an event runs, and also after a lost duel, which leaves host empty until a new robot is
// created.
void DaFuWengScene::Throw(const std::string& dieTemplate) {
    CarDaFuWeng* car = host.Get();
    if (!car || car->IsDead() || state != DaFuWengState::Play) return;
    engine::SceneObject* die = ResHelper::Instantiate(dieTemplate, saiziSceneRoot.Get());
    if (!die) return;
    die->AddComponent<ShaiZi>()->Use();
}

// Makes one hop per call and calls itself from the tween's end with one hop fewer; the call with 0
// stops the run animation and starts the cell's event. From index 26 with count 3 the robot visits
// 27, 0 and 1, so it lands on cell 2.
void DaFuWengScene::HostMoveGrid(int count) {
    state = DaFuWengState::Move;
    CarDaFuWeng* car = host.Get();
    if (!car) return;
    if (count > 0) {
        hostCurGridIndex = (hostCurGridIndex + 1) % GridCount;
        car->robotAniIsRunValue(true);
        engine::Transform* t = car->GetTransform();
        const engine::Vector3 to = StandPoint(hostCurGridIndex);
        FaceHorizontally(t, to - t->GetPosition());
        engine::Tweens::Move(t, to, HopTime).SetEase(engine::Ease::Linear).OnComplete([this, count] {
            HostMoveGrid(count - 1);
        });
        return;
    }
    car->robotAniIsRunValue(false);
    AdjustHostPos();
    if (const dafuwenGridItem* row = Archive::GetDaFuWengGridData(hostCurGridIndex + 1)) TriggerEvent(*row);
}

// The amount is the row's first parameter, or 0 when it has none. itemId selects the reward shown,
// while resType goes only into the ad report.
void DaFuWengScene::PayGrid(const dafuwenGridItem& bean, int itemId, int resType) {
    const int amount = bean.paras().empty() ? 0 : bean.paras()[0];
    engine::Transform* cell = GridTransform(hostCurGridIndex + 1);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), UIManagerExtension::RewardList{{itemId, amount}},
                                    cell ? cell->GetPosition() : engine::Vector3{0, 0, 0}, kGridReason,
                                    false);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportResConsume(kResReason, amount, resType, 1);
}

// Payments, candy, the random-event window and plain cells end the event within this call. Chest,
// duel and teleport return while still running, and the state stays TriggerEvent until their own
// later step ends it.
void DaFuWengScene::TriggerEvent(const dafuwenGridItem& bean) {
    state = DaFuWengState::TriggerEvent;
    switch (bean.type()) {
        case DaFuWengGridType::Coin:
            PayGrid(bean, 2, 2);
            TriggerEventEnd();
            break;
        case DaFuWengGridType::Diamond:
            PayGrid(bean, 1, 1);
            TriggerEventEnd();
            break;
        case DaFuWengGridType::RandomEvent:
            UIManager::Singleton().Open("DaFuWengRandomEventRewardWindow", UILayer::HUD3);
            TriggerEventEnd();
            break;
        case DaFuWengGridType::BaoXiang:
            BaoXiang();
            break;
        case DaFuWengGridType::Enemy:
            Duel();
            break;
        case DaFuWengGridType::Teleport:
            Teleport();
            break;
        case DaFuWengGridType::TangGuo: {
            const int candy = bean.paras().empty() ? 0 : bean.paras()[0];
            engine::Transform* cell = GridTransform(hostCurGridIndex + 1);
            engine::Camera* camera = engine::Camera::Main();
            // The board window gets the cell's pixel position along with the candy amount; without
            // a camera or a cell it gets zero.
            const engine::Vector3 at =
                camera && cell ? camera->WorldToPixel(cell->GetPosition()) : engine::Vector3{0, 0, 0};
            UIManager::Singleton().SendMessage(kBoardWindow, 1, std::pair<int, engine::Vector3>(candy, at));
            TriggerEventEnd();
            break;
        }
        default:  // Empty, Start
            TriggerEventEnd();
            break;
    }
}

// Saves the 0-based index as a cell number, so index 14 is stored as 15. Hops do not save, so a
// board left in mid-move resumes from the last saved cell.
void DaFuWengScene::TriggerEventEnd() {
    state = DaFuWengState::Play;
    Archive::SetDaFuWengHostLastGridIndex(hostCurGridIndex + 1);
}

// Draws rewards without repeats after a delay, then leaves the event open until BaoXiangRewardCmp.
// The pool and the multiplier are captured by value, so the payout uses what was valid on landing:
// a count of 50 at multiplier 2 pays 100.
void DaFuWengScene::BaoXiang() {
    const int multiple = Archive::DaFuWengBigBaoXiangMultiple();
    const dafuwenGridItem* row = Archive::GetDaFuWengGridData(hostCurGridIndex + 1);
    engine::Transform* root = sceneRoot.Get();
    if (!row || !root) return;
    const std::vector<std::int32_t> pool0 = row->paras();
    const int draws = row->paras2().empty() ? 0 : row->paras2()[0];
    TweenTimers::delayedCall(root->GetSceneObject(), BaoXiangDelay, [this, pool0, draws, multiple] {
        std::vector<std::int32_t> pool = pool0;
        UIManagerExtension::RewardList rewards;
        for (int i = 0; i < draws && !pool.empty(); ++i) {
            const int pick = engine::Random::Between(0, static_cast<int>(pool.size()));
            if (const RewardItemItem* item = ConfigsManager::Instance().RewardItemSet.GetItem(pool[pick])) {
                const int count = item->count().empty() ? 0 : item->count()[0];
                rewards.push_back({item->itemId(), count * multiple});
            }
            // Erased even when the reward row is missing, so an unknown id uses up a draw. A pool
            // of 2 with 3 draws ends after 2.
            pool.erase(pool.begin() + pick);
        }
        UIManagerExtension::ShowDaFuWengRewardsBaoXiang(UIManager::Singleton(), rewards, kGridReason,
                                                        nullptr);
        Archive::AddDaFuWengBigBaoXiangMultiple();
        UpdateBaoXiangMul();
    });
}

// The event ends first because loadLevel sets the state to Init; the other way round, Play would
// be set while the new board is still being built. The position saved here is also where the new
// robot starts.
void DaFuWengScene::BaoXiangRewardCmp() {
    TriggerEventEnd();
    resetLevel();
}

void DaFuWengScene::Duel() {
    const int grid = hostCurGridIndex + 1;
    engine::Transform* cell = GridTransform(grid);
    if (cell) ResHelper::PlayEffect(kDuelEffect, cell, 3.0f);
    CarDaFuWeng* enemy = EnemyOn(grid);
    CarDaFuWeng* player = host.Get();
    if (!enemy || !player || !cell) {
        // A duel cell whose enemy could not be built: nothing to fight, the event ends.
        engine::Log::Error("DaFuWengScene: 第 " + std::to_string(grid) + " 格没有敌人, 跳过战斗");
        TriggerEventEnd();
        return;
    }
    for (CarDaFuWeng* car : {player, enemy})
        if (engine::Animator* animator = car->robotAnimator.Get()) animator->Play("attack01");
    // The enemy may be gone when the delay ends, so it is held by handle; a missing one then
    // counts as power 0.
    engine::Handle<CarDaFuWeng> enemyHandle(enemy);
    TweenTimers::delayedCall(cell->GetSceneObject(), DuelTime, [this, enemyHandle, grid] {
        CarDaFuWeng* player = host.Get();
        CarDaFuWeng* enemy = enemyHandle.Get();
        if (!player) return;
        const int mine = player->zhanliValue;
        const int theirs = enemy ? enemy->zhanliValue : 0;
        const std::pair<int, int> powers(mine, theirs);
        // The win must be strict: 120 against 120 is a loss.
        if (mine > theirs) {
            UIManager::Singleton().OpenWithMsg("DaFuWengAIBattleSuccessWindow", UILayer::HUD3, 1, powers);
            if (enemy) {
                enemy->GetSceneObject()->SetName("dead");  // the new enemy may take this cell's name
                enemy->Death(1);
            }
            // Gives the beaten enemy's place on the board to a new one, on another cell if one is
            // empty.
            CreateAICar(grid, true);
            TriggerEventEnd();
        } else {
            player->Death(1);
            // Clearing host lets CreateHost build a new robot. TriggerEventEnd is not called here,
            // so throws stay blocked and the position unsaved until Rebirth or ReStart.
            host = {};
            UIManager::Singleton().OpenWithMsg("DaFuWengAIBattleFailWindow", UILayer::HUD3, 1, powers);
        }
    });
}

void DaFuWengScene::Teleport() {
    engine::Transform* cell = GridTransform(hostCurGridIndex + 1);
    if (engine::Animator* spring = AnimatorAt(cell, "ring01/tanhuang")) spring->Play("attack01");
    CarDaFuWeng* car = host.Get();
    if (!car) return;
    const int steps = engine::Random::Between(1, GridCount);
    // Wraps round the ring: index 20 with 10 steps gives 30 % 28 = 2, which is cell 3.
    const int target = (hostCurGridIndex + steps) % GridCount;
    engine::Transform* t = car->GetTransform();
    const engine::Vector3 s = t->GetPosition();
    const engine::Vector3 e = StandPoint(target);
    const engine::Vector3 d = e - s;
    const float length = engine::Vec3::Magnitude(d);
    // The arc and its duration grow with the distance: a jump of length 10 peaks 8.2 above the
    // midpoint and takes 2 s.
    const engine::Vector3 apex = s + d * 0.5f + engine::Vector3(0, length * 0.82f, 0);
    car->robotAniIsRunValue(true);
    FaceHorizontally(t, d);
    engine::Tweens::Path(t, {apex, e}, length * 0.2f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, target] {
            if (CarDaFuWeng* robot = host.Get()) robot->robotAniIsRunValue(false);
            // The index changes only on landing, and it must do so before TriggerEventEnd saves
            // it. The landing cell's own event then runs, so one teleport can lead to another.
            hostCurGridIndex = target;
            TriggerEventEnd();
            if (const dafuwenGridItem* row = Archive::GetDaFuWengGridData(hostCurGridIndex + 1))
                TriggerEvent(*row);
        });
}

void DaFuWengScene::Rebirth() {
    // Saves the duel's cell before CreateHost reads the position back; in the other order the
    // robot would return to the cell saved before the throw.
    TriggerEventEnd();
    CreateHost();
}

void DaFuWengScene::ReStart() {
    // Must be written before CreateHost, which reads it.
    Archive::SetDaFuWengHostLastGridIndex(1);
    Archive::ResetDaFuWengBigBaoXiangMultiple();
    Archive::SetItemCount(4, 0);
    if (CarDaFuWeng* car = host.Get()) engine::Object::DestroyAtOnce(car->GetSceneObject());
    host = {};
    CreateHost();
    // Comes after CreateHost has reset hostCurGridIndex from the save; called earlier, it would
    // overwrite the saved cell 1 with the old position.
    TriggerEventEnd();
    UpdateBaoXiangMul();
}
