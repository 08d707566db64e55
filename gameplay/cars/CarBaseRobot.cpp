// The robot transformation, damage and death of every car.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/CarSounds.h"
#include "gameplay/cars/WheelSupport.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

using engine::Vector3;

float R(float a, float b) {
    return engine::Random::Between(a, b);
}

void Shake() {
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->Shake();
}

// The first clip of the fade animator whose name has (or lacks) "idle"; the first clip's length
// when there is none.
float FadeWait(const engine::Animator& animator, bool idle) {
    const auto& clips = animator.AnimationClips();
    // With no clips the wait is zero, so callers go on to the next step without a clip to time it
    // by.
    if (clips.empty()) return 0;
    for (const auto& clip : clips)
        if ((clip.name.find("idle") != std::string::npos) == idle) return clip.length;
    return clips.front().length;
}

}  // namespace

// Turns the car to face straight along the road and locks its rotation with LockTurn.
// TransformToCar later replaces that lock with LockTurnY.
void CarBase::SetRotationIdentity() {
    engine::RigidBody* rb = rigbody.Get();
    rb->SetConstraints(engine::AxisLocks::LockTurn);
    // The transform and the body both get the rotation, so neither brings the old heading back.
    GetTransform()->SetRotation(engine::Quat::identity);
    rb->SetRotation(engine::Quat::identity);
}

// Driving switches to the robot at once: wheels, isRobot and velocity change in this call. The
// look follows later, because the car body is hidden here but the robot body appears when the
// delayed call in TransformFadeIn runs.
void CarBase::TransformToRobot(bool adjustTrans) {
    engine::RigidBody* rb = rigbody.Get();
    if (!bianshenFadeObj || !rb || !robotTruck) return;  // no fade, no transformation
    // Fade steps are timed on the fade object, so this drops a pending step of an earlier change
    // back to car form, which would otherwise hide the robot and show the car again.
    TweenTimers::cancel(bianshenFadeObj.Get());
    if (isHost) {
        if (drive) ResHelper::PlaySound(CarSounds::Transform);
        EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
    }
    // Read before the wheel sets are swapped and written back after AdjustRPM, so the car keeps
    // its speed whatever the swap does to the body.
    const Vector3 v = rb->GetVelocity();
    if (carTruck) carTruck->GetSceneObject()->SetActive(false);
    carWheels->SetActive(false);
    robotWheels->SetActive(true);
    rb->SetAngularVelocity({0, 0, 0});
    if (adjustTrans) SetRotationIdentity();
    // Set before SyncHurtSmokeEffect, which picks the smoke's node by this flag.
    isRobot = true;
    robotWheels->AdjustRPM();
    rb->SetVelocity(v);
    TransformFadeIn();
    SyncHurtSmokeEffect();
}

void CarBase::TransformFadeIn() {
    engine::SceneObject* fade = bianshenFadeObj.Get();
    if (!fade) return;
    fade->SetActive(true);
    float wait = 0;
    if (auto* animator = fade->GetComponent<engine::Animator>()) {
        // The wait is the length of the clip that fits the drive flag now. The callback reads the
        // flag again, so a car that starts or stops during the fade still ends in the matching
        // robot animation.
        wait = FadeWait(*animator, !drive);
        animator->Play(drive ? "bianshen" : "bianshen_idle");
        animator->SetFloat("MultSpeed", 1);
    }
    // The callback holds a handle rather than a bare pointer, so it can tell when the car is gone
    // by the time the wait ends.
    const engine::Handle<CarBase> self(this);
    TweenTimers::delayedCall(fade, wait, [self] {
        CarBase* car = self.Get();
        if (!car) return;
        if (car->robotTruck) car->robotTruck->GetSceneObject()->SetActive(true);
        if (car->bianshenFadeObj) car->bianshenFadeObj->SetActive(false);
        if (car->robotAnimator) {
            car->robotAnimator->SetBool("BianShenOut", false);
            car->robotAnimator->Play(car->drive ? "bianshen_in" : "bianshen_in_idle");
        }
        car->robotAniIsRunValue(car->drive);
        car->SyncAccelerateEffect();
        if (car->isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
        // A robot with an empty bar starts no drain, so no drain will turn it back into a car.
        if (car->energy() > 0.01f) car->StartEnergyDrain();
    });
}

// Empties the energy bar over the row's robotTime, then changes back to car form. The variable
// delay is the time one energy unit lasts. With transformEnergy 100 and robotTime 10 it is 0.1, so
// each 0.05 tick takes 0.5 units and a full bar lasts 200 ticks, or 10 seconds of driving.
void CarBase::StartEnergyDrain() {
    // Without an attribute row the full value is 0; the max below keeps the divisor at 1 or more.
    const int full = _attribute ? _attribute->transformEnergy() : 0;
    const float delay = (_attribute ? _attribute->robotTime() : 0) / static_cast<float>(std::max(full, 1));
    const engine::Handle<CarBase> self(this);
    TweenTimers::loopCall(
        GetSceneObject(), 0.05f,
        [self, delay] {
            CarBase* car = self.Get();
            if (!car) return false;
            // Returning true keeps the loop alive, so the drain resumes when the robot drives
            // again.
            if (!car->drive) return true;  // a standing robot keeps its energy
            car->energy(car->energy() - 0.05f / delay);
            if (car->energy() <= 0) {
                car->TransformToCar(true);
                return false;
            }
            return true;
        },
        false);
}

// Does the work of TransformToRobot and the end of its fade in one call, so it also works without
// a fade object. The host's start and end events both go out before it returns.
void CarBase::TransformToRobotDirect() {
    engine::RigidBody* rb = rigbody.Get();
    if (!rb || !robotTruck) return;
    if (bianshenFadeObj) TweenTimers::cancel(bianshenFadeObj.Get());
    if (isHost) {
        if (drive) ResHelper::PlaySound(CarSounds::Transform);
        EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
    }
    if (carTruck) carTruck->GetSceneObject()->SetActive(false);
    carWheels->SetActive(false);
    robotWheels->SetActive(true);
    rb->SetAngularVelocity({0, 0, 0});
    SetRotationIdentity();
    isRobot = true;
    robotWheels->AdjustRPM();
    // Takes the velocity kept in saveKeepVel, not the body's current one as TransformToRobot does.
    rb->SetVelocity(saveKeepVel);
    SyncHurtSmokeEffect();
    robotTruck->GetSceneObject()->SetActive(true);
    if (bianshenFadeObj) bianshenFadeObj->SetActive(false);
    if (robotAnimator) robotAnimator->Play("run");
    robotAniIsRunValue(drive);
    SyncAccelerateEffect();
    if (isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
    if (energy() > 0.01f) StartEnergyDrain();
}

// Reverses TransformToRobot: the physics becomes a car at once, while the robot body stays visible
// until TransformFadeOut swaps the bodies.
void CarBase::TransformToCar(bool adjustTrans) {
    engine::RigidBody* rb = rigbody.Get();
    if (!rb) return;
    if (isHost && drive) ResHelper::PlaySound(CarSounds::Transform);
    // A fade-in still waiting would show the robot body and could start another energy drain after
    // the car is back.
    if (bianshenFadeObj) TweenTimers::cancel(bianshenFadeObj.Get());
    const Vector3 v = rb->GetVelocity();
    if (adjustTrans) rb->SetConstraints(engine::AxisLocks::LockTurnY);
    isRobot = false;
    carWheels->SetActive(true);
    robotWheels->SetActive(false);
    carWheels->AdjustRPM();
    rb->SetVelocity(v);
    TransformFadeOut();
    SyncHurtSmokeEffect();
}

float CarBase::PlayFade(bool fromEnd) {
    engine::SceneObject* fade = bianshenFadeObj.Get();
    auto* animator = fade ? fade->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return 0;
    const float wait = FadeWait(*animator, !drive);
    // Going back to car form uses the same clip as the fade-in, started at its end and run at
    // speed -1.
    animator->Play(drive ? "bianshen" : "bianshen_idle", 0, fromEnd ? 1.0f : 0.0f);
    animator->SetFloat("MultSpeed", fromEnd ? -1.0f : 1.0f);
    return wait;
}

// Chains two waits: the robot's current animation state, then the fade clip in reverse. With
// lengths 0.5 and 0.8, the robot body disappears at 0.5 and the car body appears at 1.3.
void CarBase::TransformFadeOut() {
    float wait = 0;
    if (robotAnimator) {
        robotAnimator->SetBool("BianShenOut", true);
        wait = robotAnimator->CurrentState(0).length;
    }
    engine::SceneObject* fade = bianshenFadeObj.Get();
    if (!fade) {
        // Without the fade object the bodies swap at once.
        if (robotTruck) robotTruck->GetSceneObject()->SetActive(false);
        if (carTruck) carTruck->GetSceneObject()->SetActive(true);
        SyncAccelerateEffect();
        return;
    }
    const engine::Handle<CarBase> self(this);
    TweenTimers::delayedCall(fade, wait, [self] {
        CarBase* car = self.Get();
        if (!car || !car->bianshenFadeObj) return;
        if (car->robotTruck) car->robotTruck->GetSceneObject()->SetActive(false);
        car->bianshenFadeObj->SetActive(true);
        const float second = car->PlayFade(true);
        // This second wait is also timed on the fade object, so one cancel there stops the change
        // in either half.
        TweenTimers::delayedCall(car->bianshenFadeObj.Get(), second, [self] {
            CarBase* c = self.Get();
            if (!c) return;
            if (c->bianshenFadeObj) c->bianshenFadeObj->SetActive(false);
            if (c->carTruck) c->carTruck->GetSceneObject()->SetActive(true);
            c->SyncAccelerateEffect();
        });
    });
}

// Damage counts only while the car drives and the level has not ended. onGetHurt runs after the
// hit points drop but before the death check.
void CarBase::SubHP(float value) {
    if (!drive) return;
    if (LevelRuntime* runtime = LevelRuntime::Singleton(); runtime && runtime->isEnd) return;
    hp(hp() - value);
    onGetHurt(value);
    SyncHurtSmokeEffect();
    // The small margin treats a rounding remainder, such as 0.0005 hit points, as dead.
    if (hp() <= 0.001f) Death(ActorDeathReason::HitPointsUsedUp);
    if (isHost) Shake();
}

// One smoke object, created on first need, serves both forms and moves to the node of the current
// one. It must run again after each change of form or of hit points, as the callers here do.
void CarBase::SyncHurtSmokeEffect() {
    if (!carHurtEftNode || !robotHurtEftNode) return;
    if (!hurtEffectObj) {
        engine::SceneObject* smoke = ResHelper::Instantiate("Effect/Ebb/hurtsmoke");
        if (!smoke) return;
        hurtEffectObj = smoke->GetTransform();
        for (auto* ps : smoke->CollectInTree<engine::ParticleSystem>(true)) hurtEffectPartics.push_back(ps);
    }
    engine::Transform* node = isRobot ? robotHurtEftNode.Get() : carHurtEftNode.Get();
    hurtEffectObj->SetParent(node, false);
    hurtEffectObj->SetLocalPosition({0, 0, 0});
    const float full = maxHP();
    // Smoke shows at a quarter of the hit points or less: with a maximum of 400, 101 left stops it
    // and 100 starts it. A maximum of 0 skips the division and shows smoke.
    if (full != 0 && hp() / full > 0.25f) {
        for (const auto& ps : hurtEffectPartics)
            if (ps) ps->Stop();
        hurtEffectObj->GetSceneObject()->SetActive(false);
    } else {
        hurtEffectObj->GetSceneObject()->SetActive(true);
        for (const auto& ps : hurtEffectPartics)
            if (ps) ps->Play();
    }
}

void CarBase::Death(int reason) {
    if (dead) return;
    LevelRuntime* runtime = LevelRuntime::Singleton();
    if (isHost) {
        Shake();
        ResHelper::Haptic(6);
        if (runtime && runtime->statistics) runtime->statistics->hostDeadReason = reason;
    }
    // Set before onCarDead, so a listener that calls Death again returns at the first check.
    dead = true;
    const engine::Handle<CarBase> self(this);
    onCarDead();
    // A listener may have destroyed the car, so no member is touched until the handle confirms it
    // is still there.
    if (!self) return;
    hp(0);
    engine::Transform* own = GetTransform();
    // The explosion is parented to the level, not the car, so it outlives the car's destruction
    // below.
    ResHelper::PlayEffect("Effect/Ebb/baozha", runtime ? runtime->GetTransform() : nullptr,
                          own->GetPosition(), 4);
    const Vector3 v = rigbody ? rigbody->GetVelocity() : Vector3(0, 0, 0);
    engine::Transform* payload = nullptr;
    // A robot also breaks up as a car when its row sets deathUseCar. Debris must be made before
    // the Destroy below, because the pieces are moved out of the car's tree and would otherwise go
    // with it.
    if (!isRobot || (_cfg && _cfg->deathUseCar()))
        MakeCarDebris(v, payload);
    else
        MakeRobotDebris(v, payload);
    if (IWheels* w = wheels()) w->Death();
    DestroyWeapons();
    engine::Object::Destroy(GetSceneObject());
    if (isHost) {
        // The payload is null when no debris piece was found, so listeners must accept that.
        EventDispatcher::Singleton().DispatchEvent(EventID::HostDead, payload);
        ResHelper::PlaySound(isRobot ? CarSounds::RobotDeath : CarSounds::CarDeath);
    }
}

void CarBase::MakeCarDebris(const Vector3& v, engine::Transform*& payload) {
    engine::Transform* carBody = carTruck ? carTruck->Find("carBody") : nullptr;
    if (!carBody) return;
    // Looked up first, because the loop below moves the children out of carBody.
    payload = carBody->Find("mainBody");
    engine::Transform* root = WheelSupport::DebrisRoot();
    // The children are listed before any is moved, since SetParent changes the child list being
    // walked.
    std::vector<engine::Transform*> pieces;
    for (int i = carBody->ChildCount() - 1; i >= 0; --i) pieces.push_back(carBody->GetChild(i));
    for (engine::Transform* piece : pieces) {
        engine::SceneObject* go = piece->GetSceneObject();
        if (auto* c = go->GetComponent<engine::Collider>()) c->SetEnabled(true);
        piece->SetParent(root, true);
        SceneObjectExtension::SetLayer(go, "Dead", false);
        auto* rb = SceneObjectExtension::GetOrAddComponent<engine::RigidBody>(go);
        rb->SetMass(40);
        rb->SetDrag(0.2f);
        rb->SetAngularDrag(0.1f);
        rb->SetInterpolation(engine::PoseSmoothing::Blend);
        // Pieces keep the car's velocity and get their own random push, mostly up and forward. At
        // 30 forward, a piece leaves at 32 to 50.
        rb->SetVelocity(v + Vector3(R(-2, 2), R(2, 20), R(2, 20)));
        rb->SetAngularVelocity({R(-111100, 111100), R(-111100, 111100), R(-111100, 111100)});
        // The host's pieces get no timed removal, as one of them may be the payload sent with
        // HostDead.
        if (!isHost) engine::Object::Destroy(go, 6);
    }
}

// Moves the whole robot out of the car as one tree and hands its existing rigid bodies over to
// physics, instead of splitting it into separate pieces like MakeCarDebris.
void CarBase::MakeRobotDebris(const Vector3& v, engine::Transform*& payload) {
    engine::Transform* robot = robotTruck.Get();
    if (!robot) return;
    engine::SceneObject* go = robot->GetSceneObject();
    robot->SetParent(WheelSupport::DebrisRoot(), true);
    if (robotCollider) robotCollider->SetEnabled(false);
    // A robot that dies during the fade-in still has its body hidden.
    go->SetActive(true);
    // A running animator would keep posing the limbs that physics should now move.
    if (robotAnimator) robotAnimator->SetEnabled(false);
    // Drawn once for all limbs, so they share one linear velocity and the robot flies off
    // together; only the spin differs from limb to limb.
    const float r1 = R(2, 20), r2 = R(2, 20);
    for (auto* rb : go->CollectInTree<engine::RigidBody>(true)) {
        SceneObjectExtension::SetLayer(rb->GetSceneObject(), "Dead", false);
        rb->SetCollides(true);
        rb->SetKinematic(false);
        if (auto* c = rb->GetSceneObject()->GetComponent<engine::Collider>()) c->SetEnabled(true);
        rb->SetInterpolation(engine::PoseSmoothing::Blend);
        rb->SetAngularVelocity({R(-100, 100), R(-2200, 2100), R(-1200, 2100)});
        rb->SetVelocity({v.x, v.y + r1, v.z + r2});
        rb->SetAngularDrag(0.1f);
        rb->SetDrag(0.2f);
        // The first body found becomes the payload.
        if (!payload) payload = rb->GetTransform();
    }
    if (!isHost) engine::Object::Destroy(go, 6);
}
