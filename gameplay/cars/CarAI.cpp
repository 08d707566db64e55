/*
 * Drives an opponent in two parts: a state machine that picks a sideways target from box-cast
 * distances, and a rubber band that sets the speed limit from the player's car. CarBase::Update
 * calls UpdateState after it has moved the car and set the wheels, so both the new target and the
 * new limit act from the next frame. The Normal state chooses a manoeuvre, and the other steering
 * states fall back to Normal when their reason ends. The profile in aiCfg must be set before Init,
 * which takes the forward mask from it.
 */
#include "gameplay/cars/CarAI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/util/Utils.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

float LerpClamped(float a, float b, float t) {
    return a + (b - a) * engine::Maths::ClampUnit(t);
}

CarPlayer* Host() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    return runtime ? runtime->host.Get() : nullptr;
}

bool IsPlayerCarPart(const engine::Collider* collider) {
    return collider && collider->GetSceneObject()->FindUpward<CarPlayer>() != nullptr;
}

}  // namespace

bool CarAI::Init() {
    if (aiCfg) castForwardMask = Utils::NameToLayer(aiCfg->hideLayer());
    castXMask = Utils::NameToLayer({"CarBody", "Boundary", "Acceleration"});
    castXBoundaryMask = Utils::NameToLayer({"CarBody"});
    castApproachMask = engine::LayerMask::MaskOf({"CarBody"});
    // Starts with the car's own x as its target, so it holds its lane instead of steering away at
    // the start.
    targetX(GetTransform()->GetPosition().x);
    return CarBase::Init();
}

void CarAI::SetAttribute(int level) {
    CarBase::SetAttribute(level);
    LevelRuntime* runtime = LevelRuntime::Singleton();
    // On a track of 2000 the band works until the player reaches 1800. The runtime must know its
    // total length before this call.
    maxPursuitPos = 0.9f * (runtime ? runtime->totalLength : 0.0f);
}

// The lead the car has at the start is added to the permitted one: a car placed 30 ahead may run
// 30 further ahead than its profile says. An offset of 1 or more is kept by later calls, so
// resuming after a stop does not measure it again.
void CarAI::Play() {
    CarBase::Play();
    if (waitDistanceOffset < 1)
        if (CarPlayer* host = Host())
            waitDistanceOffset = GetTransform()->GetPosition().z - host->GetTransform()->GetPosition().z;
}

int CarAI::GetWeaponLevel(int) {
    return aiCfg ? aiCfg->weaponLevel() : 1;
}

void CarAI::Update() {
    if (!isPlaying) return;
    CarBase::Update();
    // The base step can end with this car dead or destroyed, so this is checked before any member
    // is used again.
    if (!Object::IsAlive(this) || dead) return;
    RubberBand();
}

// Too far ahead, the car stops driving and lets the player catch up. Otherwise its limit is a
// scale of the player's own, bonuses included: the slow or fast pursuit scale when near, the
// sprint scale when further behind, and the flat profile scale everywhere else.
void CarAI::RubberBand() {
    CarPlayer* host = Host();
    if (!host || !aiCfg) return;
    const engine::Vector3 me = GetTransform()->GetPosition();
    const engine::Vector3 him = host->GetTransform()->GetPosition();
    const float dz = me.z - him.z;
    const float dx = me.x - him.x;
    const float H = host->maxRPM();
    if (dz > aiCfg->waitingDistance() + waitDistanceOffset) {
        drive = false;
        return;
    }
    drive = true;
    if (him.z < maxPursuitPos) {
        if (std::fabs(dz) < aiCfg->nearPursuitDistance() && std::fabs(dx) < aiCfg->pursuitWidth()) {
            // A car that is ahead gets one unit of grace before it slows. The factor 1.33 brings
            // full strength at about three quarters of the distance. With a near distance of 20, a
            // lead of 10 gives t = 9 * 1.33 / 20, about 0.6, so an idling scale of 0.8 sets the
            // limit to 0.88 of the player's.
            const float k = dz >= 0 ? 1.0f : 0.0f;
            const float t = std::clamp(std::min(std::max(std::fabs(dz) - k, 0.0f), 9999999.0f) * 1.33f /
                                           aiCfg->nearPursuitDistance(),
                                       0.0f, 1.0f);
            const float scale = dz > 0 ? aiCfg->idlingScale() : aiCfg->sprintScale();
            maxRPM(H * (1 + t * (scale - 1)));
            return;
        }
        // Catches cars behind the player that are too far back or too far to the side for the near
        // case. Beyond the back distance the car is left at its flat scale.
        if (dz < 0 && aiCfg->backPursuitDistance() > -dz) {
            const float t = std::clamp(std::fabs(dz) * 1.33f / aiCfg->backPursuitDistance(), 0.0f, 1.0f);
            maxRPM(H * (1 + t * (aiCfg->sprintScale() - 1)));
            return;
        }
    }
    maxRPM(H * aiCfg->speedScale());
}

void CarAI::ToApproaching() {
    state(CarState::Approaching);
}
void CarAI::ToTurning() {
    state(CarState::Turning);
}
void CarAI::ToAligning() {
    state(CarState::Aligning);
}
void CarAI::ToRunning() {
    state(CarState::Normal);
}

void CarAI::UpdateState() {
    // The base call comes first: it advances the hold time and may end a loss of control, in which
    // case the Normal step below already runs in this frame. While control is lost no radar is
    // read.
    CarBase::UpdateState();
    switch (state()) {
        case CarState::Normal:
            UpdateNormal();
            break;
        case CarState::Approaching:
            UpdateApproaching();
            break;
        case CarState::Aligning:
            UpdateAligning();
            break;
        case CarState::Turning:
            UpdateTurning();
            break;
        default:
            break;
    }
}

// The probe extends 10 units forward and back, so the player is noticed beside the car and also
// somewhat ahead or behind.
float CarAI::ApproachDistance(float side) const {
    if (!aiCfg) return noHit;
    const engine::Vector3 probe{0.3f, 3, 10};
    // Only the player's car counts, and it is mostly nowhere near this side of this car: the broad
    // test then settles it without the cast.
    if (!BoxCastMayHit({side, 0, 0}, probe, aiCfg->radarCastDistance(), castApproachMask, IsPlayerCarPart))
        return noHit;
    engine::RayHit hit;
    if (!BoxCast({side, 0, 0}, probe, hit, aiCfg->radarCastDistance(), castApproachMask)) return noHit;
    // Another car returned by the cast hides the player's car behind it, and the answer is then
    // noHit.
    if (!IsPlayerCarPart(hit.collider.Get())) return noHit;
    const float x = GetTransform()->GetPosition().x;
    // Measured from the middle of this car, so half its own width is included: at x = 2, a hit at
    // -1 on the left gives 3.
    return side < 0 ? x - hit.point.x : hit.point.x - x;
}

float CarAI::SideDistance(float side, int mask) const {
    float found = noHit;
    SideDistances(side, {&mask, 1}, {&found, 1});
    return found;
}

// The caller's `found` must be at least as long as `masks`. Masks go in groups of four, so five of
// them take two casts.
void CarAI::SideDistances(float side, std::span<const int> masks, std::span<float> found) const {
    std::fill(found.begin(), found.end(), noHit);
    if (!aiCfg) return;
    // One cast for every mask, each mask's nearest hit its own; few masks, so no allocation.
    constexpr std::size_t kMost = 4;
    std::array<engine::RayHit, kMost> hits;
    std::array<bool, kMost> met{};
    const float x = GetTransform()->GetPosition().x;
    for (std::size_t first = 0; first < masks.size(); first += kMost) {
        const std::size_t n = std::min(kMost, masks.size() - first);
        engine::Physics::BoxCastNearest(BoxCastOrigin(), boxCastSize, {side, 0, 0}, engine::Quat::identity,
                                        aiCfg->radarCastDistance(), masks.subspan(first, n), rigbody.Get(),
                                        std::span(hits).first(n), std::span(met).first(n));
        for (std::size_t i = 0; i < n; ++i)
            if (met[i]) found[first + i] = side < 0 ? x - hits[i].point.x : hits[i].point.x - x;
    }
}

float CarAI::leftApproachDistance() const {
    return ApproachDistance(-1);
}
float CarAI::rightApproachDistance() const {
    return ApproachDistance(1);
}
float CarAI::leftTurnDistance() const {
    return SideDistance(-1, castXMask);
}
float CarAI::rightTurnDistance() const {
    return SideDistance(1, castXMask);
}
float CarAI::leftCarBoundaryDistance() const {
    return SideDistance(-1, castXBoundaryMask);
}
float CarAI::rightCarBoundaryDistance() const {
    return SideDistance(1, castXBoundaryMask);
}

// Measured along z from the car's position. noHit is far beyond a usual radar range, so callers
// can test for a clear road with one comparison.
float CarAI::forwardHitDistance() const {
    if (!aiCfg) return noHit;
    engine::RayHit hit;
    if (!BoxCast(engine::Vec3::forward, hit, aiCfg->radarCastDistance(), castForwardMask)) return noHit;
    return hit.point.z - GetTransform()->GetPosition().z;
}

// Reasons to leave this state are tried in order: the player beside the car, something ahead, then
// the road edge.
void CarAI::UpdateNormal() {
    if (!aiCfg) return;
    const float x = GetTransform()->GetPosition().x;
    const float hold = stateHoldTime;
    const float approach = aiCfg->approachDistance();
    const float radar = aiCfg->radarCastDistance();
    // The pull toward the car's own x grows with the time spent here and is complete after one
    // second, so the remains of the last manoeuvre fade and the car runs straight.
    targetX(LerpClamped(targetX(), x, hold));
    // The hold is free to read; the approach casts are not, and have no effect besides their answer.
    if (hold > 0.5f && leftApproachDistance() < approach) {
        isApproachLeft = true;
        ToApproaching();
    } else if (hold > 0.5f && rightApproachDistance() < approach) {
        isApproachLeft = false;
        ToApproaching();
    } else if (forwardHitDistance() < radar) {
        // Both masks are measured together: the first tells how much room there is, the second
        // whether a car is near.
        const int masks[] = {castXMask, castXBoundaryMask};
        float left[2], right[2];
        SideDistances(-1, masks, left);
        SideDistances(1, masks, right);
        const float lt = left[0], rt = right[0], lb = left[1], rb = right[1];
        // A swerve needs more than 1 of room on one side and no car within 10 on either. With 4
        // free on the left and 7 on the right the car turns right; equal room also goes right.
        if ((lt > 1 || rt > 1) && lb > 10 && rb > 10) {
            isTurnLeft = lt > rt;
            ToTurning();
        }
    } else if (std::fabs(x) > 3.5f) {
        isTurnLeft = x > 0;
        if ((x > 0 ? leftTurnDistance() : rightTurnDistance()) > 1.5f) ToAligning();
    }
}

// The profile is used unchecked here and in the next two methods. UpdateNormal enters these states
// only with a profile, and other callers of the To methods must keep to that.
void CarAI::UpdateApproaching() {
    const float approach = aiCfg->approachDistance();
    const float d = isApproachLeft ? leftApproachDistance() : rightApproachDistance();
    if (!(d < approach)) {
        ToRunning();
        return;
    }
    // The pull grows as the gap closes and fades in over half a second. With an approach distance
    // of 5, a gap of 3 and 0.25 seconds held, s is 2 * 0.5 / 5 = 0.2, which approachSpeed turns
    // into a sideways offset.
    const float s = std::max(approach - d, 0.3f) * std::clamp(2 * stateHoldTime, 0.0f, 1.0f) / approach;
    // Close enough counts as done. Returning to Normal zeroes the hold time, so half a second
    // passes before the next attempt.
    if (d < 1) {  // nothing has moved since d was measured
        ToRunning();
        return;
    }
    const float x = GetTransform()->GetPosition().x;
    const float aim = isApproachLeft ? x - s * aiCfg->approachSpeed() : x + s * aiCfg->approachSpeed();
    targetX(LerpClamped(targetX(), aim, 8 * engine::Time::DeltaTime()));
}

void CarAI::UpdateAligning() {
    const float x = GetTransform()->GetPosition().x;
    // Aligning starts beyond 3.5 and ends at 3, a gap that keeps the car from switching back and
    // forth at one border. An obstacle ahead also ends it, leaving the choice to UpdateNormal.
    if (std::fabs(x) > 3 && forwardHitDistance() > aiCfg->radarCastDistance()) {
        targetX(LerpClamped(targetX(), isTurnLeft ? 3.0f : -3.0f, 5 * engine::Time::DeltaTime()));
        if ((isTurnLeft ? leftTurnDistance() : rightTurnDistance()) < 1) ToRunning();
        return;
    }
    ToRunning();
}

void CarAI::UpdateTurning() {
    const float radar = aiCfg->radarCastDistance();
    const float F = forwardHitDistance();
    if (!(F < radar)) {
        ToRunning();
        return;
    }
    // With a radar range of 30 and an obstacle at 20, s reaches 10 / 30 after half a second, which
    // places the target 1.67 to the side. It is set from the present x each frame, so the car
    // keeps sliding over until the way ahead is clear or the side has less than 1 of room.
    const float s = std::max(radar - F, 0.3f) * std::clamp(2 * stateHoldTime, 0.0f, 1.0f) / radar;
    const float x = GetTransform()->GetPosition().x;
    if (isTurnLeft) {
        if (leftTurnDistance() < 1)
            ToRunning();
        else
            targetX(x - 5 * s);
    } else {
        if (rightTurnDistance() < 1)
            ToRunning();
        else
            targetX(x + 5 * s);
    }
}

// Handles contact between two opponents; an object without a CarAI of its own is ignored.
void CarAI::OnContactBegin(const engine::Collision& collision) {
    if (dead || !collision.sceneObject) return;
    CarAI* other = collision.sceneObject->GetComponent<CarAI>();
    if (!other) return;
    const engine::Vector3 rel = collision.relativeVelocity;
    const float a = engine::Vec3::LengthSquared(rel);
    // The square of the impact speed sets how long the other car loses control. A speed of 3 gives
    // 9 * 0.02 = 0.18 seconds, and OnOutControlEnter caps the time at 0.4, reached at a speed of
    // about 4.5.
    other->OnOutControlEnter(a * 0.02f);
    // This car is merely nudged: its target moves by 0.2 at most.
    if (a > 10) targetX(targetX() + std::clamp(rel.x * 0.5f, -1.0f, 1.0f) * 0.2f);
    if (a > 5 && collision.ContactCount() > 0) {
        const engine::ContactPoint& contact = collision.GetContact(0);
        if (engine::SceneObject* spark =
                ResHelper::PlayEffect("Effect/Ebb/pengzhuang", other->GetTransform(), 1.5f))
            spark->GetTransform()->SetPose(contact.point, engine::Quat::Facing(-contact.normal));
    }
}
