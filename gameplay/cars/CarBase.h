#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayHit.h"
#include "foundation/design_tables/DesignTables.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/actors/AnimatorIKHolder.h"
#include "gameplay/cars/CarState.h"
#include "gameplay/cars/CarWheels.h"
#include "gameplay/cars/RobotWheels.h"

class Weapon;

// An actor that drives along the road and turns into a fighting robot when its energy bar fills.
// Built from its object template and three design rows (car, attribute by car level, remould by
// remould level); its speed and torque limits add weapon and remould bonuses. Limits are in wheel
// RPM units: a limit L stands for L x 0.05 m/s forward.
class CarBase : public Actor {
public:
    static constexpr float roadWidth = 5.3f;  // half the drivable width; the centre line is x = 0

    CarBase();
    ~CarBase() override;

    bool idlingDrive = false;                               // wheels aim at idleRPM with 30 % torque
    engine::Handle<engine::Transform> weaponVirtualTarget;  // display cars' weapons aim at it
    engine::Handle<AnimatorIKHolder> robotIkHolder;
    engine::Handle<engine::Transform> particleTraceNode;  // simulation space of projectile trails
    bool isShowCase = false;                              // display car
    engine::Handle<engine::Transform> carTruck;           // the car-form body "trunk"
    engine::Handle<engine::Transform> robotTruck;         // the robot-form body
    engine::Handle<engine::Collider> robotCollider;
    float weaponAddRpm = 0;    // speed-boost weapons, on both speed limits
    float weaponAddMotor = 0;  // power-boost weapons, on both torque limits
    engine::Handle<engine::Animator> robotAnimator;
    bool drive = false;  // motor engaged; while false the wheels brake and damage is ignored
    engine::Handle<engine::Transform> carHurtEftNode;
    engine::Handle<engine::Transform> robotHurtEftNode;
    engine::Handle<engine::Transform> hurtEffectObj;
    std::vector<engine::Handle<engine::ParticleSystem>> hurtEffectPartics;
    std::unique_ptr<RobotWheels> robotWheels;
    std::unique_ptr<CarWheels> carWheels;
    int weaponHpAdd = 0;  // defense weapons' hit-point bonus

protected:
    float _targetX = 0;

public:
    float idleRPM = 1;

protected:
    float _accelerateMaxRPM = 1;
    float _maxRPM = 1;
    float _maxMotorTorque = 1;
    float _accelerateMaxMotorTorque = 1;

public:
    float maxBrakeTorque = 1;
    bool playAccelerate = false;  // the next Play starts a boost

protected:
    CarState _state = CarState::Normal;

public:
    float outOfControlTime = 0.5f;
    float stateHoldTime = 0;  // seconds in the current state

protected:
    const CarItem* _cfg = nullptr;
    const CarAttributeItem* _attribute = nullptr;
    const CarRemouldItem* _gaiLiangAttribute = nullptr;  // none: no remould bonus

public:
    bool isPlaying = false;  // between Play and Stop; the frame work runs only then
    int accelerationMask = 0;
    int roadMask = 0;
    float minHorizontalOffsetFactor = 0;  // ramp of the lateral speed factor
    float accelerateTimeRemaining = 0;
    float accelerateTime = -0.001f;  // since the last boost kick
    bool isAccelerating = false;
    std::vector<engine::Handle<engine::ParticleSystem>> carAccelerateEffects;
    std::vector<engine::Handle<engine::ParticleSystem>> robotAccelerateEffects;

protected:
    float _hp = 0;
    float _maxHP = 1;
    float _energy = 0;

public:
    engine::Handle<engine::Transform> headerCheckPos;  // front height probe
    engine::Handle<engine::Transform> rearCheckPos;    // rear height probe
    engine::Handle<engine::Transform> accelerateTransform;
    engine::Vector3 boxCastSize{1, 10, 2};  // half extents of the box probe
    engine::Handle<engine::Transform> boxCastSizeTrans;
    int robotAniSpeedValueId = 0, robotAniTurnValueId = 0, robotAniIsRunId = 0, robotMirrorId = 0,
        robotJumpStateId = 0;
    engine::Handle<engine::SceneObject> bianshenFadeObj;  // the transformation animation
    std::map<int, std::vector<engine::Handle<Weapon>>> carWeapons;
    std::map<int, engine::Handle<Weapon>> robotWeapons;
    engine::Vector3 saveKeepVel{0, 0, 0};  // kept by Stop, restored by Play
    int initLevel = 1;                     // negative: the highest level
    bool isDelayStop = false;              // a coasting stop runs
    float delayStopDistance = 0;
    float delayStopStartZ = 0;

    // --- derived values ---
    IWheels* wheels() const;
    float targetX() const { return _targetX; }
    void targetX(float value) { _targetX = value; }
    float maxRPM() const;
    void maxRPM(float value) { _maxRPM = value; }
    float accelerateMaxRPM() const;
    void accelerateMaxRPM(float value) { _accelerateMaxRPM = value; }
    float maxMotorTorque() const;
    void maxMotorTorque(float value) { _maxMotorTorque = value; }
    float accelerateMaxMotorTorque() const;
    void accelerateMaxMotorTorque(float value) { _accelerateMaxMotorTorque = value; }
    CarState state() const { return _state; }
    void state(CarState value);
    const CarItem* cfg() const { return _cfg; }
    void cfg(const CarItem* value) { _cfg = value; }
    const CarAttributeItem* attribute() const { return _attribute; }
    void attribute(const CarAttributeItem* value) { _attribute = value; }
    const CarRemouldItem* gaiLiangAttribute() const { return _gaiLiangAttribute; }
    void gaiLiangAttribute(const CarRemouldItem* value) { _gaiLiangAttribute = value; }
    float meleeHurtBaseValue() const;
    float longRangeHurtBaseValue() const;
    float robotAniSpeedValue() const;
    void robotAniSpeedValue(float value);
    void robotAniTurnValue(float value);
    void robotAniIsRunValue(bool value);
    bool robotMirrorValue() const;
    void robotMirrorValue(bool value);

    // --- actor operations ---
    float hp() const override;
    void hp(float value) override;
    float maxHP() const override;
    void maxHP(float value) override;
    float energy() const override { return _energy; }
    // Clamped to the row's transform energy; a full bar turns a car-form car into a robot.
    void energy(float value) override;
    bool IsDead() const override { return dead; }
    void SubHP(float value) override;
    void Death(int reason) override;
    void Play() override;
    void Stop(bool keepVel) override;

    // --- build and attributes ---
    // Fails (logged, false) when the template lacks a part the car cannot do without.
    virtual bool Init();
    virtual int GetWeaponLevel(int weaponId);
    // 1-based car level; negative for the highest.
    virtual void SetAttribute(int level);
    virtual void SetAttribute(const CarAttributeItem* row);
    virtual void SetClientBaseRPM(float rpm, float accMaxRPM);
    virtual void SetGaiLiangAttribute(int level);
    void AddMaxHP(int value);
    int GetCarLevel() const;
    double GetPowerValue();
    void AddWeapon(int cfgId, int level);
    void DisableRagdoll();

    // --- driving ---
    // The per-physics-step and per-frame work; public so a benchmark can time them alone.
    void FixedStep() override;
    void Update() override;
    virtual void UpdateState();
    virtual void TransformToRobot(bool adjustTrans);
    virtual void MirrorRobotAllWeapon(bool right);
    virtual void DelayStopDrive(float distance, float refZ);
    void StartAccelerate(float duration, const engine::Vector3& normal);
    void StopAccelerate();
    void UpdateAccelerate(float frameTime);
    void SyncAccelerateEffect();
    void OnOutControlEnter(float time);
    void OnOutControlUpdate();
    // The probe's hits, nearest first, without the car's own parts.
    std::vector<engine::RayHit> BoxCastHits(const engine::Vector3& direction,
                                            const engine::Vector3& halfExtents, float distance,
                                            int layerMask) const;
    bool BoxCast(const engine::Vector3& direction, const engine::Vector3& halfExtents, engine::RayHit& hit,
                 float distance, int layerMask) const;
    // False only when the same probe surely meets no collider that `wanted` takes: a broad test
    // of bounds, far cheaper than the cast itself.
    bool BoxCastMayHit(const engine::Vector3& direction, const engine::Vector3& halfExtents, float distance,
                       int layerMask, bool (*wanted)(const engine::Collider*)) const;
    bool BoxCast(const engine::Vector3& direction, engine::RayHit& hit, float distance, int layerMask) const;
    float ClampTargetX();
    float RayCastAccelerationPoint(const engine::Vector3& direction) const;
    void HorizontalMove(float deltaTime);
    float AdjustY();

    // --- robot form, damage and death ---
    void TransformToRobotDirect();
    void TransformToCar(bool adjustTrans);
    void TransformFadeIn();
    void TransformFadeOut();
    void SyncHurtSmokeEffect();

protected:
    void OnTornDown() override;
    // The common per-physics-step limits (pitch, roll, yaw reset, vertical speed).
    void StepAttitude(float stepTime);
    // The air attitude control of the frame work (car form, not every wheel grounded).
    void AirAttitude(float frameTime, bool fly);
    // The robot animator's driving values of the frame work.
    void UpdateRobotAnimation(float frameTime, float height);
    void StartEnergyDrain();
    // Wait for one half of the fade: the fade animator's clip for driving or standing.
    float PlayFade(bool fromEnd);
    void SetRotationIdentity();
    void MakeCarDebris(const engine::Vector3& velocity, engine::Transform*& payload);
    void MakeRobotDebris(const engine::Vector3& velocity, engine::Transform*& payload);
    void DestroyWeapons();
    float FrameTime() const;
    engine::Vector3 BoxCastOrigin() const;

private:
    // A stopped copy of the flame template at `node`, following it; its particles join `effects`.
    void AttachAccelerateFlame(engine::Transform* node, const std::string& templatePath,
                               std::vector<engine::Handle<engine::ParticleSystem>>& effects);

    mutable std::vector<engine::Collider*> castCandidates;  // reused by BoxCastMayHit
};
