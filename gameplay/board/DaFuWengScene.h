#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "foundation/scenes/LogicSceneBase.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
class CarDaFuWeng;
class dafuwenGridItem;

// Where the board stands in one throw: throws are taken only in Play.
enum class DaFuWengState { Init = 0, Play = 1, UseShaiZi = 2, Move = 3, TriggerEvent = 4 };

// The dice board mode: a ring of 28 cells kept in the save, the player's robot hopping from cell to
// cell by the thrown count, enemy robots on their cells, and the event of the cell landed on. The
// board windows and the die reach it through Singleton. Destroyed when left.
class DaFuWengScene final : public LogicSceneBase {
public:
    static constexpr int GridCount = 28;
    static constexpr int BigBaoXiangGrid = 15;
    static constexpr const char* ShaiZiSceneTemplate = "Entities/DaFuWong/DaFuWong_ShaiZi";
    static constexpr const char* RandomShaiZi = "Entities/DaFuWong/Element/df_shaizi07";
    static constexpr const char* ChosenShaiZiPrefix = "Entities/DaFuWong/Element/df_shaizi0";
    static constexpr float GridStepDelay = 0.06f;
    static constexpr float HopTime = 0.3f;
    static constexpr float DuelTime = 2.5f;
    static constexpr float BaoXiangDelay = 1.0f;
    // The dice scene's world position: clear of the race track at the origin and of the board.
    static constexpr engine::Vector3 DiceScenePosition{0, 1000, 0};

    DaFuWengScene();
    ~DaFuWengScene() override;

    // The running board; none while the mode is not entered.
    static DaFuWengScene* Singleton() { return _instance; }

    void Init() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    DaFuWengState GetState() const { return state; }
    void SetState(DaFuWengState s) { state = s; }
    // Throws the random die; only in Play with a living robot.
    void UseShaiZi();
    // Throws the die that reads `count` whatever face lands on top; same guard.
    void ZhiDingShaiZi(int count);
    // Hops the robot `count` cells on, then runs the event of the cell it lands on.
    void HostMoveGrid(int count);
    void TriggerEvent(const dafuwenGridItem& bean);
    void TriggerEventEnd();
    // The chest window closed: the event ends and a new board is built.
    void BaoXiangRewardCmp();
    // A revive after a lost duel: the robot comes back on the duel's cell.
    void Rebirth();
    // Giving the run up: back to cell 1, multiplier 1, no candy.
    void ReStart();

    void CreateAICar(int gridIndex, bool reRandom);
    void CreateHost();
    void AdjustHostPos();
    void UpdateBaoXiangMul();
    void loadLevel();
    void resetLevel();

    // The template of a board layout: level 1 is "Entities/DaFuWong/DaFuWong_01".
    static std::string BoardTemplate(int levelId);
    // The object of a cell (1-based), none before it is placed.
    engine::Transform* GridTransform(int grid) const;
    // The enemy robot standing on a cell (1-based), none when there is none.
    CarDaFuWeng* EnemyOn(int grid) const;
    // Where a robot stands on a cell (0-based index): the cell's position raised by hostHighOffset.
    engine::Vector3 StandPoint(int index) const;

    engine::Handle<engine::Transform> sceneRoot;
    engine::Handle<engine::Transform> saiziSceneRoot;
    engine::Handle<engine::Camera> saiziSceneCamera;
    engine::Handle<engine::Transform> gridDatasRoot;
    std::vector<engine::Handle<engine::Transform>> gridTransforms;
    engine::Handle<CarDaFuWeng> host;
    DaFuWengState state = DaFuWengState::Play;
    int hostCurGridIndex = 0;
    engine::Vector3 hostHighOffset{0, 0.5f, 0};
    engine::Handle<engine::Transform> baoXiangTrans;

private:
    void PlaceGrid(int grid);
    void Throw(const std::string& dieTemplate);
    void Duel();
    void BaoXiang();
    void Teleport();
    void PayGrid(const dafuwenGridItem& bean, int itemId, int resType);
    CarDaFuWeng* BuildCar(int carId, bool isHost, int level, int remould);

    static inline DaFuWengScene* _instance = nullptr;
    static inline const bool resetRegistered = engine::ProcessState::OnReset([] { _instance = nullptr; });
};
