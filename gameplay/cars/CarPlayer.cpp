/*
 * Resolves contacts between the player's car and computer cars, and counts changes into robot
 * form. FixedStep remembers the velocity after each base step, and the contact handlers use it to
 * tell a bounce from a climb already under way. OnContactBegin gives the single shove with sound
 * and spark, while OnContactHold repeats weaker effects as the contact lasts. Objects without a
 * CarAI are ignored.
 */
#include "gameplay/cars/CarPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarSounds.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

CarAI* ComputerCar(const engine::Collision& collision) {
    return collision.sceneObject ? collision.sceneObject->GetComponent<CarAI>() : nullptr;
}

}  // namespace

void CarPlayer::Play() {
    CarBase::Play();
}

void CarPlayer::Stop(bool keepVel) {
    CarBase::Stop(keepVel);
}

void CarPlayer::FixedStep() {
    CarBase::FixedStep();
    if (rigbody) cacheCurRigVel = rigbody->GetVelocity();
}

void CarPlayer::TransformToRobot(bool adjustTrans) {
    CarBase::TransformToRobot(adjustTrans);
    if (LevelRuntime* runtime = LevelRuntime::Singleton(); runtime && runtime->statistics)
        runtime->statistics->transformRobotCount += 1;
}

void CarPlayer::AdjustCarCollisionVelY(CarAI* carAI) {
    engine::RigidBody* rb = rigbody.Get();
    if (!rb || !carAI) return;
    // When both cars are in the air, the vertical speed is left alone.
    if (wheels() && wheels()->IsFly() && carAI->wheels() && carAI->wheels()->IsFly()) return;
    engine::Vector3 v = rb->GetVelocity();
    // Damps only upward speed gained since the last step: with 1 cached, a jump to 5 is cut to 1,
    // but with 6 cached a speed of 5 stays.
    if (v.y > 0 && v.y > cacheCurRigVel.y) {
        v.y *= 0.2f;
        rb->SetVelocity(v);
    }
}

void CarPlayer::OnContactBegin(const engine::Collision& collision) {
    if (dead) return;
    CarAI* ai = ComputerCar(collision);
    if (!ai || !ai->rigbody) return;
    const engine::Vector3 rel = collision.relativeVelocity;
    const float a = engine::Vec3::LengthSquared(rel);
    // The squared speed is used, so a relative speed of 10 gives 100 and passes 2.
    ai->OnOutControlEnter(a * 0.02f);
    float side = std::clamp(rel.x * 0.5f, -1.0f, 1.0f);
    const float push = std::clamp(rel.z * 0.5f, -8.0f, 8.0f);
    engine::RigidBody* other = ai->rigbody.Get();
    const engine::Vector3 p = GetTransform()->PointToLocal(ai->GetTransform()->GetPosition());
    engine::Vector3 v = other->GetVelocity();
    // Less than 0.5 sideways in the player's local space counts as in line: no sideways shove, and
    // a car in front gains 3% forward speed, at most 2.
    if (std::fabs(p.x) < 0.5f) {
        side = 0;
        if (p.z > 0) v.z += std::clamp(v.z * 0.03f, -2.0f, 2.0f);
    }
    other->SetVelocity({std::clamp(v.x - side, -10.0f, 10.0f), v.y, v.z - push});
    AdjustCarCollisionVelY(ai);
    // Also a squared speed, so the limit is about 4.5. Since side lies within 1 either way,
    // targetX moves by 0.2 at most, and not at all for cars in line.
    if (a > 20) {
        targetX(targetX() + std::clamp(side * 0.2f, -0.5f, 0.5f));
        ResHelper::PlaySound(CarSounds::Collide);
    }
    if (a > 5 && collision.ContactCount() > 0) {
        const engine::ContactPoint& contact = collision.GetContact(0);
        if (engine::SceneObject* spark =
                ResHelper::PlayEffect("Effect/Ebb/pengzhuang", ai->GetTransform(), 1.5f))
            spark->GetTransform()->SetPose(contact.point, engine::Quat::Facing(-contact.normal));
    }
    if (!isDelayStop) ResHelper::Haptic(5);
}

void CarPlayer::OnContactHold(const engine::Collision& collision) {
    if (dead) return;
    CarAI* ai = ComputerCar(collision);
    if (!ai || !ai->rigbody) return;
    engine::RigidBody* other = ai->rigbody.Get();
    const engine::Vector3 p = GetTransform()->PointToLocal(ai->GetTransform()->GetPosition());
    if (p.z > 0 && std::fabs(p.x) < 0.5f) {
        engine::Vector3 v = other->GetVelocity();
        v.z += std::clamp(v.z * 0.01f, -0.2f, 0.2f);
        other->SetVelocity(v);
    }
    AdjustCarCollisionVelY(ai);
    ai->OnOutControlEnter(engine::Vec3::LengthSquared(collision.relativeVelocity) * 0.02f);
}
