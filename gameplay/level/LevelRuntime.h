#pragma once

#include <cfloat>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/events/SingletonBehaviour.h"
#include "gameplay/level/GameLevelType.h"
#include "gameplay/level/LevelSceneConfig.h"
#include "gameplay/level/LevelStatistics.h"

namespace engine {
class Texture2D;
}
class Actor;
class CarAI;
class CarBase;
class CarPlayer;
class MapProps;
class CarItem;
class LevelItem;

// The one runtime of the level being played: builds the track and props from the layout, creates
// the host and the computer cars, lays track ahead, enters props, ranks the cars and ends the level
// at the finish line. Lives on the "LevelRoot" template; a scene copies it once per level.
class LevelRuntime : public SingletonBehaviour<LevelRuntime> {
public:
    // One placed track block.
    struct MapBlock {
        float length = 0;
        engine::Handle<engine::Transform> transform;
    };

    engine::Handle<engine::Transform> sceneLightTrans;  // turned to the end angle at the finish
    float ActivateRange = 100;         // a prop is entered once it lies this close ahead of the host
    float DestroyRange = 25;           // a self-destroying prop goes once it lies this far behind
    float aiGenerateGridHeight = 4;    // z of the first fallback start of an initial computer car
    float aiGenerateOffsetZ = 4;       // z step between fallback starts
    float cycleMapViewDistance = 100;  // track is kept laid this far ahead of the host

    float mapLength = 0;  // end of the laid-out track
    float gameProgress = 0;
    float totalLength = FLT_MAX;  // z of the finish; the largest float without a finish line
    bool isEnd = false;
    bool isPlaying = false;
    int propsCount = 0;
    int mapPropsIndex = 0;                            // next prop to enter
    std::vector<engine::Handle<MapProps>> mapPropss;  // layout order; empty where a copy failed
    std::vector<engine::Handle<MapProps>> activateds;
    std::vector<engine::Handle<Actor>> cars;  // every combatant, in the order added
    engine::Handle<CarPlayer> host;
    std::vector<MapBlock> mapBlocks;
    int mapBlockIndex = 0;         // blocks recycled so far
    float cycleMapFillLength = 0;  // track is laid up to here
    std::shared_ptr<engine::Texture2D> curvedTex;
    int curvedXShaderId = 0;
    int curvedYShaderId = 0;
    int curvedZShaderId = 0;
    float sampleFactor = 0;
    engine::Handle<engine::Transform> mainCameraTransform;
    std::vector<engine::Vector3> aiInitPos;  // from the layout's start-point props
    engine::Vector3 curCurveValue{0, 0, 0};
    int curAiAutoEnergyCount = 0;                     // 5 % mileage steps already paid to the computer cars
    engine::Handle<engine::Transform> deadModelRoot;  // debris of destroyed cars and vehicles
    const LevelItem* levelCfg = nullptr;
    GameLevelType levelType = GameLevelType::Normal;
    std::unique_ptr<LevelStatistics> statistics = std::make_unique<LevelStatistics>();
    int tryOutCarId = 0;  // car of a trial run; 0 for none
    std::unique_ptr<LevelSceneConfig> sceneConfig;
    engine::Handle<engine::SceneObject> lightObj;
    int otherAiCarCount = 0;  // extra computer cars spawned during the run

    // The children that hold blocks and props, made on first use.
    engine::Transform* mapBlockRoot();
    engine::Transform* mapPropsRoot();

    // Builds the level; false (with an error line) when the level data is broken.
    bool Load(const LevelItem* levelCfg, GameLevelType levelType);
    virtual void Play();
    void Stop(bool keepVel);
    void StopDrive(bool immediatelyStop);
    void GameEnd(bool changeCamera, bool immediatelyStop);
    void CreateHost();
    CarPlayer* CreateHost(const CarItem* cfg, bool fullLevel);
    CarAI* CreateAICar(int cfgId, const engine::Vector3& initPos, bool joinRank);
    void CreateTryOutCar(int id);
    // Joins a combatant; the race's own player car becomes the host, the board's robot never does.
    void AddCar(Actor* car);
    // Drops a combatant; a computer car's loss counts as a kill, the player's cars' never.
    void RemoveCar(Actor* car);
    // The weapon target search: the nearest living computer car within distance and cone of +z.
    Actor* GetFrontNearAiCar(const engine::Vector3& pos, float distance, float angleRange) const;
    // Where the curved-world shaders draw a world position.
    engine::Vector3 ConvertToCurvePos(const engine::Vector3& pos) const;
    void ClearDeadModel();
    void UpdateRank();
    void UpdateHostCarData();
    void Rebirth();

    // The host seen as a combatant (none without one), for code that needs no car operations.
    Actor* HostActor() const { return hostActor.Get(); }

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void OnSingletonWake() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void LateFrame() override;

private:
    bool ExtraCarCheck();
    void ApplyRenderParams();
    void ClearRenderParams();
    void SetShadowGlobalsNone();
    void RemoveOnePropBehind(float hz);
    void EnterNextProp(float hz);
    void LayTrack(float hz);
    void SampleCurve();
    void PointCamera();
    void EndView();
    engine::Transform* CameraTransform() const;
    void RestoreRevivedHost();

    engine::Handle<Actor> hostActor;  // the same car as host
    engine::Handle<engine::Transform> _mapBlockNode;
    engine::Handle<engine::Transform> _mapPropsNode;
};
