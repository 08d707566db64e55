/*
 * Breaks a traffic vehicle apart when a car hits it. Each direct child becomes a free rigid body
 * thrown forward with the car's velocity, then the vehicle itself is destroyed and an explosion is
 * left in its place. Hits by computer cars break it as well, but only the host's hit shakes the
 * camera and triggers haptics.
 */
#include "gameplay/props/MapPropsVehicle.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/HapticTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/level/LevelRuntime.h"

void MapPropsVehicle::Wake() {
    if (!LevelRuntime::Singleton()) return;
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetKinematic(false);
}

void MapPropsVehicle::OnContactBegin(const engine::Collision& collision) {
    // A vehicle that has not been entered yet ignores contacts and stays whole.
    if (!_isRunning || !collision.sceneObject) return;
    Actor* actor = collision.sceneObject->GetComponent<Actor>();
    if (!actor) return;
    LevelRuntime* level = LevelRuntime::Singleton();
    if (actor->isHost) {
        if (FollowCamera* camera = FollowCamera::Singleton()) camera->Shake();
        ResHelper::Haptic(static_cast<int>(engine::HapticTypes::MediumImpact));
    }
    const engine::Vector3 baseVel = actor->rigbody ? actor->rigbody->GetVelocity() : engine::Vec3::zero;
    const int deadLayer = engine::LayerMask::IndexOf("Dead");
    engine::Transform* self = GetTransform();
    // Counts down because SetParent takes the part out of this child list. Counting up, moving
    // child 0 would shift child 1 into its place and the next step would skip it.
    for (int i = self->ChildCount() - 1; i >= 0; --i) {
        engine::SceneObject* part = self->GetChild(i)->GetSceneObject();
        if (auto* collider = part->GetComponent<engine::Collider>()) collider->SetEnabled(true);
        // Moving the part out also lets it outlive the vehicle destroyed below; without a
        // deadModelRoot it stays a child and goes with the vehicle.
        if (level && level->deadModelRoot) part->GetTransform()->SetParent(level->deadModelRoot.Get());
        part->SetLayer(deadLayer);
        auto* body = SceneObjectExtension::GetOrAddComponent<engine::RigidBody>(part);
        body->SetMass(40);
        body->SetDrag(0.2f);
        body->SetAngularDrag(0.1f);
        body->SetInterpolation(engine::PoseSmoothing::Blend);
        // The scatter is added to the car's own velocity: at 30 along z, parts leave at 35 to 50
        // along z, with up to 2 to either side and up to 4 upward.
        body->SetVelocity(baseVel + engine::Vector3(engine::Random::Between(-2.0f, 2.0f),
                                                    engine::Random::Between(0.0f, 4.0f),
                                                    engine::Random::Between(5.0f, 20.0f)));
        body->SetAngularVelocity({engine::Random::Between(-111100.0f, 111100.0f),
                                  engine::Random::Between(-111100.0f, 111100.0f),
                                  engine::Random::Between(-111100.0f, 111100.0f)});
        engine::Object::Destroy(part, 6);
    }
    engine::Transform* effectParent = level ? level->GetTransform() : nullptr;
    // Parented to the level because the vehicle is destroyed on the next line.
    ResHelper::PlayEffect("Effect/Ebb/baozha", effectParent, self->GetPosition(), 4);
    engine::Object::Destroy(GetSceneObject());
}
