/*
 * Carries what the player's car and its opponents share: building the car and robot forms, the
 * attributes with their bonuses, and the driving frame. The row in _cfg must be set first, then
 * SetAttribute, then Init, which fills the hit points from the attributes and leaves the car
 * stopped until Play. Update turns _targetX into sideways velocity, handles boost strips, wheels
 * and state, then measures the height above the road for robot animation and landing sound.
 * FixedStep separately limits tilt and vertical speed. Both work on the same rigid body velocity,
 * so later steps see what earlier ones wrote.
 */
#include "gameplay/cars/CarBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarSounds.h"
#include "gameplay/cars/WheelSupport.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/props/MapPropsMarkers.h"

namespace {

using engine::Vector3;

// Brings an angle to the range around zero, so that it can be compared and eased by sign: 350
// becomes -10, while 180 stays 180.
float Wrap180(float degrees) {
    float a = engine::Maths::Wrap(degrees, 360.0f);
    return a > 180 ? a - 360 : a;
}

// The weight is held to 0..1, so a long frame lands on b instead of passing it.
float LerpClamped(float a, float b, float t) {
    return a + (b - a) * engine::Maths::ClampUnit(t);
}

void Dispatch(int id) {
    EventDispatcher::Singleton().DispatchEvent(id);
}

// The car row's fixed tuning reads come from the same manager every car uses.
const ConfigsManager& Tables() {
    return ConfigsManager::Instance();
}

// Runs a camera effect when there is a camera, and does nothing without one.
void Feedback(void (FollowCamera::*effect)()) {
    if (FollowCamera* camera = FollowCamera::Singleton()) (camera->*effect)();
}

}  // namespace

CarBase::CarBase() = default;
CarBase::~CarBase() = default;

// ---------------------------------------------------------------- derived values

IWheels* CarBase::wheels() const {
    // Null until Init has built the wheels, which is why callers check it.
    return isRobot ? static_cast<IWheels*>(robotWheels.get()) : static_cast<IWheels*>(carWheels.get());
}

// The four getters here add the weapon and tuning bonuses to a base field on each call.
// SetAttribute can therefore replace the base values without losing a bonus.
float CarBase::maxRPM() const {
    return _maxRPM + weaponAddRpm + (_gaiLiangAttribute ? _gaiLiangAttribute->speed() : 0);
}
float CarBase::accelerateMaxRPM() const {
    return _accelerateMaxRPM + weaponAddRpm + (_gaiLiangAttribute ? _gaiLiangAttribute->speed() : 0);
}
float CarBase::maxMotorTorque() const {
    return _maxMotorTorque + weaponAddMotor + (_gaiLiangAttribute ? _gaiLiangAttribute->acceleration() : 0);
}
float CarBase::accelerateMaxMotorTorque() const {
    return _accelerateMaxMotorTorque + weaponAddMotor +
           (_gaiLiangAttribute ? _gaiLiangAttribute->acceleration() : 0);
}

// Setting the state the car is already in still restarts its hold time, so a repeated hit begins a
// new loss of control.
void CarBase::state(CarState value) {
    _state = value;
    stateHoldTime = 0;
}

float CarBase::meleeHurtBaseValue() const {
    return (_attribute ? _attribute->KnockDamage() : 0) +
           (_gaiLiangAttribute ? _gaiLiangAttribute->knockDamage() : 0);
}
float CarBase::longRangeHurtBaseValue() const {
    return (_attribute ? _attribute->romoteDamage() : 0) +
           (_gaiLiangAttribute ? _gaiLiangAttribute->romoteDamage() : 0);
}

float CarBase::robotAniSpeedValue() const {
    return robotAnimator ? robotAnimator->GetFloat(robotAniSpeedValueId) : 0;
}
void CarBase::robotAniSpeedValue(float value) {
    if (robotAnimator) robotAnimator->SetFloat(robotAniSpeedValueId, value);
}
void CarBase::robotAniTurnValue(float value) {
    if (robotAnimator) robotAnimator->SetFloat(robotAniTurnValueId, value);
}
void CarBase::robotAniIsRunValue(bool value) {
    if (robotAnimator) robotAnimator->SetBool(robotAniIsRunId, value);
}
bool CarBase::robotMirrorValue() const {
    return robotAnimator && robotAnimator->GetBool(robotMirrorId);
}
void CarBase::robotMirrorValue(bool value) {
    if (robotAnimator) robotAnimator->SetBool(robotMirrorId, value);
}

float CarBase::hp() const {
    return _hp + weaponHpAdd + (_gaiLiangAttribute ? _gaiLiangAttribute->hp() : 0);
}
// Takes the total that hp() should return and stores it without the bonuses. With bonuses of 50,
// hp(140) stores 90, and hp(30) stores -20, so _hp alone does not tell whether the car lives.
void CarBase::hp(float value) {
    _hp = value - (weaponHpAdd + (_gaiLiangAttribute ? _gaiLiangAttribute->hp() : 0));
    if (isHost) Dispatch(EventID::HostHPChange);
}
float CarBase::maxHP() const {
    return _maxHP + weaponHpAdd + (_gaiLiangAttribute ? _gaiLiangAttribute->hp() : 0);
}
// Same conversion as hp(value): the argument is the total including bonuses.
void CarBase::maxHP(float value) {
    _maxHP = value - (weaponHpAdd + (_gaiLiangAttribute ? _gaiLiangAttribute->hp() : 0));
    if (isHost) Dispatch(EventID::HostHPChange);
}

// Clamps to the full charge, and reaching it turns a car into a robot within this call. With no
// charge defined, energy stays 0 and nothing is triggered.
void CarBase::energy(float value) {
    const int full = _attribute ? _attribute->transformEnergy() : 0;
    _energy = std::clamp(value, 0.0f, static_cast<float>(std::max(full, 0)));
    if (isHost) Dispatch(EventID::HostEnergyChange);
    if (!isRobot && full > 0 && _energy >= static_cast<float>(full)) TransformToRobot(true);
}

// ---------------------------------------------------------------- build and attributes

void CarBase::SetAttribute(int level) {
    // The level is kept as passed, before it is resolved below: GetCarLevel and GetWeaponLevel
    // read a negative value as the highest level.
    initLevel = level;
    if (!_cfg) {
        engine::Log::Error("CarBase: SetAttribute before the car row is set");
        return;
    }
    const int n = static_cast<int>(_cfg->attribute().size());
    if (level < 0) level = n;
    // Levels count from 1 and rows from 0. With 10 rows, level 3 gives row 2, -1 gives row 9, and
    // both 0 and 15 are pulled into range, to rows 0 and 9.
    const int index = std::clamp(level - 1, 0, std::max(n - 1, 0));
    if (const CarAttributeItem* row = TableExtension::GetCarAttribute(Tables(), *_cfg, index))
        SetAttribute(row);
}

// Replaces the base values and fills the hit points, so a damaged car is fully repaired by this
// call. A null row changes nothing.
void CarBase::SetAttribute(const CarAttributeItem* row) {
    if (!row) return;
    _attribute = row;
    _maxHP = _hp = row->HP();
    idleRPM = row->idleRPM();
    _accelerateMaxRPM = row->accelerateMaxRPM();
    _maxRPM = row->maxRPM();
    _maxMotorTorque = row->maxMotorTorque();
    _accelerateMaxMotorTorque = row->accelerateMaxMotorTorque();
    maxBrakeTorque = row->maxBrakeTorque();
}

// Overrides two base limits of the attribute row, and lasts until the next SetAttribute.
void CarBase::SetClientBaseRPM(float rpm, float accMaxRPM) {
    _maxRPM = rpm;
    _accelerateMaxRPM = accMaxRPM;
}

// Level 1 is the first tuning row. The lookup may leave the row null, in which case the getters
// add nothing.
void CarBase::SetGaiLiangAttribute(int level) {
    if (!_cfg) return;
    _gaiLiangAttribute = TableExtension::GetCarGaiLiangAttribute(Tables(), *_cfg, level - 1);
}

// Raises the present hit points along with the maximum, since hp() and maxHP() both add this
// bonus.
void CarBase::AddMaxHP(int value) {
    weaponHpAdd += value;
    if (isHost) Dispatch(EventID::HostHPChange);
}

int CarBase::GetCarLevel() const {
    if (initLevel < 0) return _cfg ? static_cast<int>(_cfg->attribute().size()) : 0;
    return initLevel;
}

// Saved weapon levels count from 0, so a saved 2 is level 3. A car set to the highest level takes
// the weapon's last level without reading the save, and an unknown weapon counts as level 1.
int CarBase::GetWeaponLevel(int weaponId) {
    const WeaponItem* weapon = Tables().WeaponSet.GetItem(weaponId);
    if (!weapon) return 1;
    if (initLevel < 0) return static_cast<int>(weapon->levelIds().size());
    return Archive::GetPlayerWeaponLevel(_cfg ? _cfg->id() : 0, weaponId) + 1;
}

// Adds weighted weapon effects to the weighted attributes: an attribute share of 100 and a weapon
// of weight 2 and effect 15 give 130. Missing weapons or levels are skipped, and fewer than five
// weights give 0. GetWeaponLevel is virtual, so an opponent is rated by its profile's weapon
// level.
double CarBase::GetPowerValue() {
    const AnythingItem* tuning = Tables().AnythingSet.GetItem(31);
    if (!tuning || tuning->floatArray().size() < 5) return 0;
    const std::vector<float>& w = tuning->floatArray();
    double power = _attribute ? TableExtension::AttributePower(*_attribute, w) : 0.0f;
    if (!_cfg) return power;
    for (const std::int32_t id : _cfg->weaponIds()) {
        const WeaponItem* weapon = Tables().WeaponSet.GetItem(id);
        if (!weapon) continue;
        const WeaponLevelItem* level =
            TableExtension::GetWeaponLevelItem(Tables(), id, GetWeaponLevel(id) - 1);
        if (!level) continue;
        const float product = TableExtension::PowerWeight(weapon->type(), w) * level->effectValue();
        power += product;
    }
    return power;
}

// Finds the template's parts, sets up the car form and then the robot form, and adds weapons once
// both exist. It returns false when the row, a required part or the robot is missing, and callers
// must not drive the car then.
bool CarBase::Init() {
    engine::SceneObject* go = GetSceneObject();
    LevelRuntime* runtime = LevelRuntime::Singleton();
    engine::Transform* own = GetTransform();
    if (!_cfg) {
        engine::Log::Error("CarBase: Init without a car row on " + go->GetName());
        return false;
    }
    engine::Transform* trunk = own->Find("trunk");
    engine::Transform* header = own->Find("headerCheckPos");
    engine::Transform* rear = own->Find("rearCheckPos");
    engine::Transform* bodyCollider = trunk ? trunk->Find("bodyCollider") : nullptr;
    engine::Transform* accelerate = trunk ? trunk->Find("accelerate") : nullptr;
    engine::Transform* carBody = trunk ? trunk->Find("carBody") : nullptr;
    engine::Transform* probe = trunk ? trunk->Find("boxCastSize") : nullptr;
    auto* probeBox = probe ? probe->GetSceneObject()->GetComponent<engine::BoxCollider>() : nullptr;
    auto* body = go->GetComponent<engine::RigidBody>();
    // All required parts are checked before anything is created or changed, so the code below can
    // use them without further tests.
    if (!trunk || !header || !rear || !bodyCollider || !accelerate || !carBody || !probeBox || !body) {
        engine::Log::Error("CarBase: the template of car " + std::to_string(_cfg->id()) +
                           " lacks trunk, its probes, its body parts or its rigid body");
        return false;
    }

    // Kept outside the car's own hierarchy, so it does not turn or tilt with the car. Update moves
    // it along the road.
    engine::SceneObject* trace = engine::SceneObject::Create("particleTraceNode");
    particleTraceNode = trace->GetTransform();
    if (!isShowCase && runtime) trace->GetTransform()->SetParent(runtime->GetTransform(), false);
    // Takes the maximum set by SetAttribute, which therefore has to run before Init.
    _hp = _maxHP;
    roadMask = engine::LayerMask::MaskOf({"Road", "Acceleration"});
    accelerationMask = engine::LayerMask::MaskOf({"Acceleration"});

    rigbody = body;
    body->SetCenterOfMass({0, 0, 0});
    // The rigid body does not turn sideways. The visible yaw in a curve is given to the trunk by
    // HorizontalMove, which leaves the body facing down the road.
    body->SetConstraints(engine::AxisLocks::LockTurnY);
    body->SetInterpolation(engine::PoseSmoothing::Blend);

    carTruck = trunk;
    headerCheckPos = header;
    rearCheckPos = rear;
    carWheels = std::make_unique<CarWheels>(this);
    bodyCollider->GetSceneObject()->SetLayer(GameUtils::LayerCarBody);
    go->SetLayer(GameUtils::LayerCarBody);

    accelerateTransform = accelerate;
    for (int i = 0; i < accelerate->ChildCount(); ++i)
        AttachAccelerateFlame(accelerate->GetChild(i), _cfg->accelerateEffect(), carAccelerateEffects);
    if (engine::SceneObject* smoke =
            ResHelper::FindObjectByNameInAllChildren(trunk->GetSceneObject(), "smokePoint"))
        carHurtEftNode = smoke->GetTransform();
    // The separate bodyCollider stands for the car in physics, so the colliders on the direct
    // children of the visible body are switched off.
    for (int i = carBody->ChildCount() - 1; i >= 0; --i)
        if (auto* c = carBody->GetChild(i)->GetSceneObject()->GetComponent<engine::Collider>())
            c->SetEnabled(false);
    probeBox->SetEnabled(false);
    // The box serves as a measure and is disabled above. Casts take half extents, so a box 2 wide
    // is stored as 1.
    boxCastSize = probeBox->GetSize() * 0.5f;
    boxCastSizeTrans = probe;

    engine::SceneObject* robot = ResHelper::Instantiate(_cfg->robotTemplatePath());
    auto* animator = robot ? robot->GetComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::Log::Error("CarBase: the robot template of car " + std::to_string(_cfg->id()) +
                           " is missing or has no animator");
        // The half-prepared robot is destroyed here, as nothing else holds it yet.
        if (robot) engine::Object::DestroyAtOnce(robot);
        return false;
    }
    robotTruck = robot->GetTransform();
    robotIkHolder = robot->AddComponent<AnimatorIKHolder>();
    robot->SetLayer(GameUtils::LayerCarBody);
    robot->GetTransform()->SetParent(own, false);
    robot->GetTransform()->SetPosition(own->GetPosition());
    robot->GetTransform()->SetLocalRotation(engine::Quat::identity);
    // Hidden until the car transforms, yet set up fully now, so the change needs no loading.
    robot->SetActive(false);
    robotCollider = robot->GetComponent<engine::Collider>();
    robotWheels = std::make_unique<RobotWheels>(this);
    robotAnimator = animator;
    robotAniSpeedValueId = engine::Animator::NameId("SpeedValue");
    robotAniTurnValueId = engine::Animator::NameId("TurnValue");
    robotAniIsRunId = engine::Animator::NameId("Run");
    robotMirrorId = engine::Animator::NameId("Mirror");
    robotJumpStateId = engine::Animator::NameId("JumpState");
    // Needs robotTruck and robotAnimator, both filled above.
    DisableRagdoll();
    // Numbering must start at 1 without gaps: the search ends at the first number not found, so
    // accelerate_3 is ignored when accelerate_2 is absent.
    for (int n = 1; n < 10; ++n) {
        engine::SceneObject* node =
            ResHelper::FindObjectByNameInAllChildren(robot, "accelerate_" + std::to_string(n));
        if (!node) break;
        AttachAccelerateFlame(node->GetTransform(), _cfg->robotAccelerateEffect(), robotAccelerateEffects);
    }
    if (engine::SceneObject* smoke = ResHelper::FindObjectByNameInAllChildren(robot, "smokePoint"))
        robotHurtEftNode = smoke->GetTransform();
    if (engine::Transform* fade = own->Find("bianshen_fade")) {
        bianshenFadeObj = fade->GetSceneObject();
        fade->GetSceneObject()->SetActive(false);
        SceneObjectExtension::SetLayer(fade->GetSceneObject(), "CarBody", false);
    }
    for (const std::int32_t id : _cfg->weaponIds()) AddWeapon(id, GetWeaponLevel(id));
    // Leaves the body kinematic and the robot's animation frozen until Play. The wheels must exist
    // by now, because stopping applies their brake.
    Stop(false);
    onCarInit();
    if (isShowCase) {
        engine::SceneObject* aim = engine::SceneObject::Create("weaponVirtualTarget", own);
        // Gives weapons on a display car a point to aim at, 10 ahead and 2 up, moving with the
        // car.
        aim->GetTransform()->SetLocalPosition({0, 2, 10});
        weaponVirtualTarget = aim->GetTransform();
    }
    return true;
}

// Attaches a stopped flame to a nozzle node. The pose is set in world space before parenting,
// which then keeps it. A flame without a particle system is still attached but not listed, so the
// boost does not switch it.
void CarBase::AttachAccelerateFlame(engine::Transform* node, const std::string& templatePath,
                                    std::vector<engine::Handle<engine::ParticleSystem>>& effects) {
    engine::SceneObject* flame = ResHelper::Instantiate(templatePath);
    if (!flame) return;
    auto* ps = flame->GetComponent<engine::ParticleSystem>();
    if (ps) ps->Stop();
    flame->GetTransform()->SetPose(node->GetPosition(), node->GetRotation());
    flame->GetTransform()->SetParent(node, true);
    if (ps) effects.push_back(ps);
}

// Hands the limbs to the animator: their rigid bodies become kinematic and stop colliding, so
// physics does not pull against the animated pose.
void CarBase::DisableRagdoll() {
    engine::SceneObject* robot = robotTruck ? robotTruck->GetSceneObject() : nullptr;
    if (!robot) return;
    for (auto* rb : robot->CollectInTree<engine::RigidBody>(true)) {
        rb->SetKinematic(true);
        if (auto* c = rb->GetSceneObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
        rb->SetInterpolation(engine::PoseSmoothing::Blend);
        rb->SetCollides(false);
    }
    if (robotAnimator) {
        robotAnimator->SetEnabled(true);
        // The player's robot is animated even when off screen, and one small step puts it into an
        // animated pose right away.
        if (isHost) {
            robotAnimator->SetOffscreenRule(engine::OffscreenRule::Always);
            robotAnimator->Update(0.01f);
        }
    }
}

// The runtime keeps a list of cars, so a destroyed one has to be taken out.
void CarBase::OnTornDown() {
    if (LevelRuntime* runtime = LevelRuntime::Singleton()) runtime->RemoveCar(this);
}

// ---------------------------------------------------------------- driving

float CarBase::FrameTime() const {
    return engine::Time::DeltaTime();
}

// Resumes from Stop, with the velocity saved there when it was asked to keep it.
void CarBase::Play() {
    isPlaying = true;
    drive = true;
    if (rigbody) rigbody->SetKinematic(false);
    if (robotAnimator) {
        robotAnimator->SetEnabled(true);
        robotAnimator->SetBool(robotAniIsRunId, true);
        robotAnimator->SetSpeed(1);
    }
    // Must follow SetKinematic(false), since a kinematic body does not take on a velocity to drive
    // with.
    if (rigbody) rigbody->SetVelocity(saveKeepVel);
    // A boost requested beforehand starts now and is used up. The upward normal stands for flat
    // road, which makes the push go straight ahead without lift.
    if (playAccelerate) {
        playAccelerate = false;
        StartAccelerate(_attribute ? _attribute->accelerateDuration() : 0, engine::Vec3::up);
    }
}

// Also cancels timers tied to the car's object. Without keepVel the saved velocity is zero, so the
// next Play starts from rest.
void CarBase::Stop(bool keepVel) {
    TweenTimers::cancel(GetSceneObject());
    drive = false;
    // Read before the body turns kinematic, while it still holds its driving velocity.
    saveKeepVel = keepVel && rigbody ? rigbody->GetVelocity() : Vector3(0, 0, 0);
    if (rigbody) rigbody->SetKinematic(true);
    isPlaying = false;
    if (robotAnimator) robotAnimator->SetSpeed(0);
    if (IWheels* w = wheels()) w->Brake();
}

// Starts slowing on the next Update and stops the car after the distance from refZ: with 50 and
// 1000, the drive is cut from z = 1050.
void CarBase::DelayStopDrive(float distance, float refZ) {
    isDelayStop = true;
    delayStopDistance = distance;
    delayStopStartZ = refZ;
}

void CarBase::Update() {
    if (!isPlaying) return;
    const float dt = FrameTime();
    engine::RigidBody* rb = rigbody.Get();
    IWheels* set = wheels();
    if (!rb || !set) return;
    UpdateAccelerate(dt);
    if (isDelayStop) {
        // The player's car is eased toward x = 2 while it rolls out.
        if (isHost) _targetX = LerpClamped(_targetX, 2, 2 * dt);
        Vector3 v = rb->GetVelocity();
        if (GetTransform()->GetPosition().z - delayStopStartZ >= delayStopDistance) {
            // The factor is the share of speed kept, about 8 percent per frame at 60 frames a
            // second, so the car halts almost at once. Before this point it loses 15 per second
            // until its speed is down to 15.
            v.z *= engine::Maths::ClampUnit(5 * dt);
            drive = false;
        } else if (v.z > 15) {
            v.z = std::max(v.z - 15 * dt, 0.0f);
        }
        rb->SetVelocity(v);
    }
    // Runs after the delayed stop because it derives the sideways speed from the forward speed
    // just written.
    HorizontalMove(dt);
    if (particleTraceNode) particleTraceNode->SetPosition({0, 0, GetTransform()->GetPosition().z});
    MapPropsAccelerator* strip = nullptr;
    Vector3 normal;
    if (set->IsInAcceleratorProps(strip, normal))
        StartAccelerate(_attribute ? _attribute->accelerateDuration() : 0, normal);
    const bool fly = set->IsFly();
    // Applies as soon as one wheel has left the ground, while `fly` is the wheels' own judgement
    // and adds a forward lean.
    if (!isRobot && carWheels && !carWheels->AllGround()) AirAttitude(dt, fly);
    // OnOutControlEnter has zeroed the torque, and adjusting the wheels now would bring it back.
    if (_state != CarState::OutOfControl) set->AdjustRPM();
    set->PlayTireTrace(isHost && isDelayStop);
    UpdateState();
    // An overriding UpdateState may destroy the car, so nothing of it is touched before this
    // check.
    if (!Object::IsAlive(this)) return;
    const float h = AdjustY();
    set->SyncWheelModel(dt, true);
    if (isRobot) UpdateRobotAnimation(dt, h);
    // Plays when the car is close to the road and still falling fast. The 999 that AdjustY returns
    // for no usable height keeps the sound silent.
    if (isHost && h < 0.3f && rb->GetVelocity().y < -5) ResHelper::PlaySound(CarSounds::Land);
}

void CarBase::UpdateState() {
    stateHoldTime += FrameTime();
    if (_state == CarState::OutOfControl) OnOutControlUpdate();
}

// Replaces the sideways velocity outright with a share of the forward speed, then leans the trunk
// into it. When control is lost it leaves the velocity alone, so the push from a collision can
// act.
void CarBase::HorizontalMove(float dt) {
    if (_state == CarState::OutOfControl) return;
    engine::RigidBody* rb = rigbody.Get();
    if (!rb) return;
    const Vector3 v = rb->GetVelocity();
    // A minimum speed for steering that rises toward 16 while driving, so a slow car can still
    // change lanes. From 0 it reaches about 10 after one second, and it sinks again when the drive
    // is off.
    minHorizontalOffsetFactor = LerpClamped(minHorizontalOffsetFactor, drive ? 16.0f : 0.0f, dt);
    const float speed = drive ? std::max(v.z, minHorizontalOffsetFactor) : v.z;
    // The steering value lies in -1..1, so the car moves sideways no faster than this speed: 40
    // with a value of 0.25 gives 10.
    float lateral = speed * ClampTargetX();
    if (std::fabs(lateral) < 0.01f) lateral = 0;
    rb->SetVelocity({lateral, v.y, v.z});
    if (engine::Transform* body = carTruck.Get()) {
        const float yaw = _attribute ? _attribute->yawSensitivity() : 0;
        // Sideways speed is used directly as degrees of yaw. At 10 with a sensitivity of 1 the
        // trunk turns 10 degrees and rolls -1.2; the sensitivity scales just the roll.
        const engine::Quaternion aim = engine::Quat::Euler(0, lateral, lateral * -0.12f * yaw);
        body->SetLocalRotation(
            engine::Quat::Slerp(body->GetLocalRotation(), aim, engine::Maths::ClampUnit(dt * 25)));
        if (bianshenFadeObj) bianshenFadeObj->GetTransform()->SetLocalRotation(body->GetLocalRotation());
    }
}

// Turns the target x into a steering value. The player's target is cut to the road at once and
// then held between the sides of nearby boost strips; other cars are eased back onto the road.
float CarBase::ClampTargetX() {
    const float a = std::clamp(_targetX, -roadWidth, roadWidth);
    float x;
    if (isHost) {
        _targetX = a;
        const float left = RayCastAccelerationPoint(engine::Vec3::left);
        const float right = RayCastAccelerationPoint(engine::Vec3::right);
        // The strip limits shape this frame's aim but are not stored in _targetX, so the player's
        // target takes effect again once the strip is passed.
        x = a < left ? left : std::min(a, right);
    } else {
        _targetX = LerpClamped(_targetX, a, 15 * FrameTime());
        x = _targetX;
    }
    const float gain = _attribute ? _attribute->horizontalSensitivity() : 0;
    // Full steering far from the target, fading near it: with a gain of 0.5, a gap of 1 gives 0.5
    // and a gap of 2 or more gives 1.
    return std::clamp((x - GetTransform()->GetPosition().x) * gain, -1.0f, 1.0f);
}

// Returns how far the car's middle may go to one side. A strip hit at x = -3 on the left, with a
// half width of 1, gives -2, so the flank stops at the strip. Without a hit within 10, the road
// edge is the limit.
float CarBase::RayCastAccelerationPoint(const Vector3& direction) const {
    engine::RayHit hit;
    if (BoxCast(direction, {0.1f, boxCastSize.y * 0.5f, boxCastSize.z * 0.5f}, hit, 10, accelerationMask))
        return hit.point.x - direction.x * boxCastSize.x;
    return direction.x < 0 ? -roadWidth : roadWidth;
}

std::vector<engine::RayHit> CarBase::BoxCastHits(const Vector3& direction, const Vector3& halfExtents,
                                                 float distance, int layerMask) const {
    // The probe starts inside the car's own body: the query leaves out the body and every part
    // that counts as the car's.
    return engine::Physics::BoxCastAll(BoxCastOrigin(), halfExtents, direction, engine::Quat::identity,
                                       distance, layerMask, rigbody.Get());
}

bool CarBase::BoxCast(const Vector3& direction, const Vector3& halfExtents, engine::RayHit& hit,
                      float distance, int layerMask) const {
    return engine::Physics::BoxCast(BoxCastOrigin(), halfExtents, direction, engine::Quat::identity, distance,
                                    layerMask, rigbody.Get(), hit);
}

// A cheap test before a real cast: false rules out a hit, while true still has to be confirmed
// with BoxCast. The candidates go into a buffer shared by all calls on this car, so `wanted` must
// not call this method again.
bool CarBase::BoxCastMayHit(const Vector3& direction, const Vector3& halfExtents, float distance,
                            int layerMask, bool (*wanted)(const engine::Collider*)) const {
    engine::Physics::BoxCastCandidates(BoxCastOrigin(), halfExtents, direction, engine::Quat::identity,
                                       distance, layerMask, rigbody.Get(), castCandidates);
    return std::any_of(castCandidates.begin(), castCandidates.end(), wanted);
}

Vector3 CarBase::BoxCastOrigin() const {
    // Before Init has found the probe, the car's own position serves instead.
    const engine::Transform* from = boxCastSizeTrans ? boxCastSizeTrans.Get() : GetTransform();
    return from->GetPosition();
}

bool CarBase::BoxCast(const Vector3& direction, engine::RayHit& hit, float distance, int layerMask) const {
    return BoxCast(direction, boxCastSize, hit, distance, layerMask);
}

// Returns the height above the road, or 999 when there is no road below or the probe has sunk into
// it. Callers take 999 as high in the air.
float CarBase::AdjustY() {
    Vector3 probe;
    if (isRobot) {
        probe = GetTransform()->GetPosition() + Vector3(0, 0.5f, 0);
    } else {
        const float pitch = Wrap180(engine::Quat::EulerX(GetTransform()->GetRotation()));
        // Negative pitch means the nose is up, so the rear is the lower end and is measured.
        const engine::Transform* at = pitch < 0 ? rearCheckPos.Get() : headerCheckPos.Get();
        probe = at ? at->GetPosition() : GetTransform()->GetPosition();
    }
    engine::RayHit hit;
    // The ray starts 20 above the probe, so the road is found even when the probe is already
    // beneath its surface.
    if (!engine::Physics::Raycast(probe + Vector3(0, 20, 0), engine::Vec3::down, hit, 100, roadMask))
        return 999;
    if (hit.point.y > probe.y) {
        // Sunk into the road: lift out of a fast fall.
        if (engine::RigidBody* rb = rigbody.Get()) {
            Vector3 v = rb->GetVelocity();
            // A fall of -12 becomes -7 in one frame. Slower sinking is left to the physics.
            if (v.y < -1) {
                v.y += 5;
                rb->SetVelocity(v);
            }
        }
        return 999;
    }
    // Road below zero counts as zero, and 0.3 is taken off for the probe's own height: a probe at
    // 2 over road at 0.5 gives 1.2.
    return probe.y - std::max(hit.point.y, 0.0f) - 0.3f;
}

void CarBase::FixedStep() {
    StepAttitude(engine::Time::FixedDeltaTime());
}

// Keeps the body from tipping over. A robot is held within 20 degrees and eased upright, by a
// tenth per step of 0.02 seconds. A car may tilt up to 70 degrees, with a weak pull back once its
// roll passes 31.
void CarBase::StepAttitude(float stepTime) {
    engine::RigidBody* rb = rigbody.Get();
    // A stopped car is kinematic and keeps its pose.
    if (!rb || rb->IsKinematic()) return;
    const Vector3 euler = engine::Quat::EulerAngles(rb->GetRotation());
    float pitch = Wrap180(euler.x);
    float roll = Wrap180(euler.z);
    if (isRobot) {
        pitch = LerpClamped(std::clamp(pitch, -20.0f, 20.0f), 0, 5 * stepTime);
        roll = LerpClamped(std::clamp(roll, -20.0f, 20.0f), 0, 5 * stepTime);
    } else {
        roll = std::clamp(roll, -70.0f, 70.0f);
        if (std::fabs(roll) > 31) roll = LerpClamped(roll, 0, 0.1f * stepTime);
        pitch = std::clamp(pitch, -70.0f, 70.0f);
    }
    // Yaw is written as 0, in line with the turn lock set in Init.
    rb->SetRotation(engine::Quat::Euler(pitch, 0, roll));
    Vector3 v = rb->GetVelocity();
    v.y = std::clamp(v.y, -30.0f, 30.0f);
    rb->SetVelocity(v);
}

// Turns a car with a wheel off the ground back toward level by small kicks to its spin, and damps
// spin that works against this.
void CarBase::AirAttitude(float dt, bool fly) {
    engine::RigidBody* rb = rigbody.Get();
    const engine::Transform* t = GetTransform();
    const Vector3 u = t->DirToLocal(engine::Vec3::up);
    // The angle still to turn, opposite in sign to the tilt: a roll of 10 degrees gives -10. Under
    // 3 degrees the car counts as level.
    float roll = std::atan2(-u.x, u.y) * engine::Maths::kDegPerRad;
    if (std::fabs(roll) < 3) roll = 0;
    const Vector3 W = rb->GetAngularVelocity();
    Vector3 w = t->DirToLocal(W);
    // Spin already going the right way is left alone, with no further push beyond 10. Spin the
    // other way, or at level, is removed.
    if (roll * w.z > 0) {
        if (std::fabs(w.z) > 10) roll = 0;
    } else {
        w.z = 0;
    }
    const Vector3 m = t->DirToLocal(engine::Vec3::forward);
    // The 4 degrees added in flight make the car settle with its nose slightly down.
    float pitch = std::atan2(-m.y, m.z) * engine::Maths::kDegPerRad + (fly ? 4.0f : 0.0f);
    if (pitch * W.x > 0) {
        if (std::fabs(w.x) > 0.5f) pitch = 0;
    } else if (std::fabs(w.x) > 1) {
        w.x *= std::min(dt, 0.9f);
    }
    // At low forward speed the pitch is not corrected, so a car that barely moves is not tipped by
    // this.
    if (rb->GetVelocity().z < 3) pitch = 0;
    rb->SetAngularVelocity(t->DirToWorld(w));
    rb->AddLocalTorque({std::clamp(pitch, -6.0f, 6.0f) * dt * 0.23f, 0, roll * dt * 0.1f},
                       engine::PushKind::SpeedKick);
}

// Feeds the animator from the driving state; h is the height that AdjustY returned in this frame.
void CarBase::UpdateRobotAnimation(float dt, float h) {
    if (!robotAnimator) return;
    // HorizontalMove tilts the trunk in robot form too, and that roll becomes the turn value: 5
    // degrees give 0.5, and 10 or more give the full 1.
    const float turn = carTruck ? Wrap180(carTruck->GetLocalEulerAngles().z) * 0.1f : 0.0f;
    robotAniTurnValue(std::clamp(turn, -1.0f, 1.0f));
    float aim = 0, rate = 10;
    if (isAccelerating) {
        aim = 1;
        rate = 6;
    } else if (drive && !idlingDrive) {
        aim = 0.3f;
    }
    robotAniSpeedValue(LerpClamped(robotAniSpeedValue(), aim, dt * rate));
    const float vy = rigbody->GetVelocity().y;
    // 1 is rising above a height of 1, 2 is higher than 2.5 without rising, and 0 is on or near
    // the ground. Rising is tested first, so a high jump stays at 1 until its peak.
    robotAnimator->SetInteger(robotJumpStateId, h > 1 && vy > 0 ? 1 : (h > 2.5f ? 2 : 0));
    // The robot stops running when the drive is off and it has also come to rest, so it keeps
    // running while it rolls out.
    robotAniIsRunValue(!(!drive && rigbody->GetVelocity().z <= 0.1f));
}

// Starts or extends a boost along the surface with the given normal. Durations do not add up: the
// longer of the remaining and the new time counts.
void CarBase::StartAccelerate(float duration, const Vector3& normal) {
    const Vector3 n =
        engine::Vec3::Magnitude(normal) > 1e-5f ? engine::Vec3::Normalized(normal) : Vector3(0, 0, 0);
    // Turns away a zero normal and surfaces within about 3 degrees of vertical, such as the side
    // of a strip.
    if (std::fabs(engine::Vec3::Dot(n, engine::Vec3::up)) < 0.05f) return;
    engine::RigidBody* rb = rigbody.Get();
    if (!rb) return;
    accelerateTimeRemaining = std::max(accelerateTimeRemaining, duration);
    // Gives the forward direction along the surface. Flat road with normal (0, 1, 0) gives (0, 0,
    // 1), and a ramp with (0, 0.8, -0.6) gives (0, 0.6, 0.8).
    const Vector3 c = engine::Vec3::Cross(normal, engine::Vec3::left);
    const Vector3 d = engine::Vec3::Magnitude(c) > 1e-5f ? engine::Vec3::Normalized(c) : Vector3(0, 0, 0);
    Vector3 v = rb->GetVelocity();
    const AnythingItem* liftRow = Tables().AnythingSet.GetItem(1);
    const float lift = d.y > 0.01f ? d.y * (liftRow ? liftRow->floatValue() : 0) : 0.0f;
    // Update calls this in every frame spent on a strip. The push is given at the start and again
    // once 0.25 seconds have passed, so frames in between extend the boost without stacking speed.
    if (!isAccelerating || accelerateTime >= 0.25f) {
        isAccelerating = true;
        SyncAccelerateEffect();
        accelerateTime = 0;
        // The player's speed is first brought to between 15 and a twentieth of the boost limit, 50
        // for a limit of 1000. The sprint force then comes on top.
        if (isHost) v.z = v.z < 15 ? 15 : std::min(v.z, accelerateMaxRPM() * 0.05f);
        const float s = _attribute ? _attribute->accelerateSprintForce() : 0;
        v.x += d.x * s;
        v.y += lift * s;
        v.z += d.z * s;
        if (isHost) {
            Feedback(&FollowCamera::StartAccEft);
            ResHelper::Haptic(5);
            ResHelper::PlaySound(CarSounds::Boost);
        }
    }
    isAccelerating = true;
    // Sets the upward speed instead of adding to it, so the launch does not depend on how many
    // frames the car spends on the ramp. A slope of 0.6 and a table value of 20 give 12.
    if (lift > 0.3f) v.y = std::min(lift, 30.0f);
    rb->SetVelocity(v);
}

void CarBase::UpdateAccelerate(float dt) {
    if (!isAccelerating) return;
    accelerateTime += dt;
    accelerateTimeRemaining -= dt;
    if (accelerateTimeRemaining <= 0) StopAccelerate();
}

// Clears both timers, so the next StartAccelerate counts as a new boost with its full push.
void CarBase::StopAccelerate() {
    if (isHost) Feedback(&FollowCamera::StopAccEft);
    accelerateTime = 0;
    accelerateTimeRemaining = 0;
    if (accelerateTransform) TweenTimers::cancel(accelerateTransform->GetSceneObject());
    isAccelerating = false;
    SyncAccelerateEffect();
}

// Brings the flames of both forms in line with isAccelerating, so that flag has to be set before
// the call.
void CarBase::SyncAccelerateEffect() {
    for (auto* list : {&carAccelerateEffects, &robotAccelerateEffects})
        for (const auto& flame : *list) {
            if (!flame) continue;
            if (isAccelerating)
                flame->Play();
            else
                flame->Stop();
        }
}

// Takes steering away for a short time, held between 0.08 and 0.4 seconds: a hit asking for 1 gets
// 0.4. Zeroing the torque stops the wheels from driving against the impact.
void CarBase::OnOutControlEnter(float time) {
    state(CarState::OutOfControl);
    outOfControlTime = std::clamp(std::max(outOfControlTime, time), 0.08f, 0.4f);
    if (IWheels* w = wheels()) w->ZeroTorque();
}

void CarBase::OnOutControlUpdate() {
    const float dt = FrameTime();
    // The trunk straightens here because HorizontalMove, which normally turns it, is skipped in
    // this state.
    if (engine::Transform* body = carTruck.Get())
        body->SetLocalRotation(engine::Quat::Slerp(body->GetLocalRotation(), engine::Quat::identity,
                                                   engine::Maths::ClampUnit(10 * dt)));
    engine::RigidBody* rb = rigbody.Get();
    const float x = GetTransform()->GetPosition().x;
    if (rb) {
        Vector3 v = rb->GetVelocity();
        // Within 0.5 of the road edge, speed directed outward fades, while speed back toward the
        // middle is kept.
        if (std::fabs(x) + 0.5f >= roadWidth && v.x * x > 0) v.x = LerpClamped(v.x, 0, 5 * dt);
        // Keeps a third of the vertical speed per frame at 60 frames a second, so a collision
        // hardly throws the car up.
        v.y *= std::min(20 * dt, 0.98f);
        rb->SetVelocity(v);
    }
    if (stateHoldTime > outOfControlTime) {
        // The car resumes from where the impact left it; with the old target it would dart back
        // sideways.
        _targetX = x;
        state(CarState::Normal);
    }
}
