/*
 * Manages the wheels of one car, from the physics colliders to the visible models. The constructor
 * finds both by name and picks the rear colliders that drive. AdjustRPM, Brake and ZeroTorque then
 * set torque and grip, SyncWheelModel poses the models after the colliders, and PlayTireTrace lays
 * skid marks. Death finally throws the models off as debris. A wheel the car lacks stays an empty
 * handle, which the loops skip.
 */
#include "gameplay/cars/CarWheels.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/LineRenderer.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/WheelSupport.h"
#include "gameplay/level/GameUtils.h"

namespace {

// The order carries meaning: indices 0 and 1 are the front pair, 2 and up are rear, even is left
// and odd is right. Both tables must match, because a collider and its model share an index.
constexpr const char* kColliderNames[CarWheels::maxWheelCount] = {
    "front_left_collider", "front_right_collider", "rear_left_collider",
    "rear_right_collider", "rear_left_collider_1", "rear_right_collider_1"};
constexpr const char* kModelNames[CarWheels::maxWheelCount] = {"front_left_model",  "front_right_model",
                                                               "rear_left_model",   "rear_right_model",
                                                               "rear_left_model_1", "rear_right_model_1"};

}  // namespace

// carTruck must be set on the owner beforehand: it becomes the parent of the wheel models and
// supplies their z offset. Without it the models stay where they are and the offset is 0.
CarWheels::CarWheels(CarBase* owner) : car(owner) {
    engine::SceneObject* root = car->GetSceneObject();
    for (int i = 0; i < maxWheelCount; ++i) {
        if (engine::SceneObject* go = ResHelper::FindObjectByNameInAllChildren(root, kColliderNames[i]))
            wheelColliderArray[i] = go->GetComponent<engine::WheelCollider>();
        if (engine::SceneObject* go = ResHelper::FindObjectByNameInAllChildren(root, kModelNames[i]))
            wheelModelTransArray[i] = go->GetTransform();
    }
    zeroFrictionCurve = WheelSupport::ZeroCurve();
    engine::Transform* body = car->carTruck.Get();
    wheelModelZOffset = body ? body->GetLocalPosition().z : 0.0f;
    for (int i = 0; i < maxWheelCount; ++i) {
        if (engine::WheelCollider* w = wheelColliderArray[i].Get())
            w->GetSceneObject()->SetLayer(GameUtils::LayerWheel);
        if (engine::Transform* model = wheelModelTransArray[i].Get(); model && body)
            model->SetParent(body, true);
    }
    int drives = 0;
    // Walking from the back makes the last two existing wheels the driving ones: 5 and 4 on a
    // six-wheeler, 3 and 2 on a four-wheeler.
    for (int i = maxWheelCount - 1; i >= 0; --i) {
        engine::WheelCollider* w = wheelColliderArray[i].Get();
        if (!w) continue;
        srcFrowardFrictionCurve = w->GetForwardGrip();
        srcSidewaysFrictionCurve = w->GetSideGrip();
        if (drives < 2) {
            driveColliderArray[drives++] = w;
        } else {
            // Free-rolling wheels carry the body; only the rearmost pair pushes it.
            w->SetMotorTorque(0);
            w->SetBrakeTorque(0);
            w->SetSpinDamping(0.0001f);
        }
    }
    // The loop leaves the forward curve of the lowest-numbered wheel here; only its stiffness is
    // replaced, while the sideways curve is replaced entirely.
    srcFrowardFrictionCurve.stiffness = 6;
    srcSidewaysFrictionCurve = WheelSupport::ZeroCurve();
    driveAverageFactor = 0.5f;
}

CarWheels::~CarWheels() = default;

// With steer set, the front models turn towards world forward as the body yaws, by 30 degrees at
// most; otherwise they ease back to straight.
void CarWheels::SyncWheelModel(float frameTime, bool steer) {
    engine::Transform* body = car->carTruck.Get();
    if (!body) return;
    float a = 0;
    if (steer) {
        engine::Vector3 fwd = body->Forward();
        fwd.y = 0;
        a = std::clamp(engine::Vec3::SignedAngle(fwd, engine::Vec3::forward, engine::Vec3::up), -30.0f,
                       30.0f);
    }
    // Takes the shorter way round: from 20 to -10 the difference of -30 wraps to 330 and becomes
    // -30 again.
    float delta = engine::Maths::Wrap(a - wheelOffsetAngle[0], 360.0f);
    if (delta > 180) delta -= 360;
    // Covers a share of the remaining angle: 10% in a frame of 0.02 seconds, all of it from 0.2
    // seconds on.
    wheelOffsetAngle[0] += delta * engine::Maths::ClampUnit(5 * frameTime);
    wheelOffsetAngle[1] = wheelOffsetAngle[0];
    const float lean = (body->GetLocalRotation() * engine::Vec3::up).x;
    // Worked out once for all wheels: placing the wheel models never moves the car itself.
    const engine::Matrix4 toCar = car->GetTransform()->WorldToLocalMatrix();
    for (int i = 0; i < maxWheelCount; ++i) {
        engine::WheelCollider* w = wheelColliderArray[i].Get();
        engine::Transform* model = wheelModelTransArray[i].Get();
        if (!w || !model) continue;
        engine::Vector3 pos;
        engine::Quaternion rot;
        w->GetPose(pos, rot);
        engine::Vector3 p(toCar * engine::Vector4(pos, 1.0f));
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // A body tilted towards +x sinks on that side, so grounded right models are raised and
        // left ones lowered. A lean of 0.1 moves them by 0.1 in opposite directions.
        if (w->IsGrounded()) p.y += lean * side;
        // Changes from car space to body space along z: with the body at 0.4, a wheel at 1.5 is
        // placed at 1.1.
        p.z -= wheelModelZOffset;
        model->SetLocalPosition(p);
        float spin = engine::Quat::EulerX(rot);
        if (spin < 0) spin += 360;
        model->SetLocalEulerAngles({spin, wheelOffsetAngle[i], 0});
    }
}

void CarWheels::PlayTireTrace(bool force) {
    engine::Transform* body = car->carTruck.Get();
    if (!car->isHost || !body || !body->GetSceneObject()->IsActiveInTree() || !car->cfg() ||
        car->cfg()->tireTrace().empty())
        return;
    const engine::RigidBody* rb = car->rigbody.Get();
    const float vx = rb ? rb->GetVelocity().x : 0.0f;
    int handled = 0;
    // Marks come from at most two rear wheels, the hindmost first. A wheel counts as handled even
    // when it isn't drawing, so a wheel further forward never takes its place.
    for (int i = maxWheelCount - 1; i >= 2 && handled < 2; --i) {
        engine::WheelCollider* w = wheelColliderArray[i].Get();
        engine::Transform* model = wheelModelTransArray[i].Get();
        if (!w || !model) continue;
        ++handled;
        const bool draw = force || (std::fabs(vx) > 1.8f && w->IsGrounded());
        if (!draw) {
            if (engine::LineRenderer* line = mTireTraces[i].Get()) {
                // The finished mark stays for 3 seconds, and emptying the handle makes the next
                // skid start a new line instead of joining the old one.
                engine::Object::Destroy(line->GetSceneObject(), 3);
                mTireTraces[i].Reset();
            }
            continue;
        }
        engine::LineRenderer* line = mTireTraces[i].Get();
        if (!line) {
            engine::SceneObject* copy = ResHelper::Instantiate(car->cfg()->tireTrace());
            if (!copy) continue;
            line = copy->FindInTree<engine::LineRenderer>(true);
            if (!line) {
                engine::Object::Destroy(copy);
                continue;
            }
            // Kept out of the car's own tree, so the mark doesn't travel with the car.
            copy->GetTransform()->SetParent(WheelSupport::RuntimeTransform(), true);
            mTireTraces[i] = line;
        }
        const engine::Vector3 P = model->GetPosition();
        // Drops from the wheel's centre by the scaled radius less 0.15: with the centre at 0.5,
        // scale 1 and radius 0.4, the point lies at 0.25.
        const engine::Vector3 point{P.x, P.y - (model->GetLocalScale().y * w->GetRadius() - 0.15f),
                                    P.z + 0.1f};
        const int count = line->GetPositionCount();
        // Adds a point only after more than 0.6 of progress along z, which limits the line's
        // length; standing still or rolling back adds none.
        if (count == 0 || line->GetPosition(count - 1).z < point.z - 0.6f) {
            line->SetPositionCount(count + 1);
            line->SetPosition(count, point);
        }
    }
}

// A missing front wheel counts as not grounded, so needAll then gives false.
bool CarWheels::IsFrontGrounded(bool needAll) const {
    const bool left = wheelColliderArray[0] && wheelColliderArray[0]->IsGrounded();
    const bool right = wheelColliderArray[1] && wheelColliderArray[1]->IsGrounded();
    return needAll ? left && right : left || right;
}

// Needs both no wheel on the ground and a world height above 3, so a small hop near height 0 isn't
// flying.
bool CarWheels::IsFly() const {
    for (const auto& w : wheelColliderArray)
        if (w && w->IsGrounded()) return false;
    return car->GetTransform()->GetPosition().y > 3;
}

bool CarWheels::IsInAcceleratorProps(MapPropsAccelerator*& strip, engine::Vector3& normal) const {
    // Both outputs are reset before the search, which runs from the rear and stops at the first
    // wheel on a strip.
    strip = nullptr;
    normal = engine::Vec3::up;
    for (int i = maxWheelCount - 1; i >= 0; --i)
        if (WheelSupport::OnAccelerator(wheelColliderArray[i].Get(), strip, normal)) return true;
    return false;
}

// Releases every wheel, whereas Brake acts on the driving pair alone.
void CarWheels::ZeroTorque() {
    for (const auto& handle : wheelColliderArray)
        if (engine::WheelCollider* w = handle.Get()) WheelSupport::Release(w, zeroFrictionCurve);
}

void CarWheels::Brake() {
    for (const auto& handle : driveColliderArray)
        if (engine::WheelCollider* w = handle.Get()) {
            w->SetBrakeTorque(car->maxBrakeTorque);
            w->SetMotorTorque(0);
        }
}

void CarWheels::AdjustRPM() {
    for (const auto& handle : driveColliderArray)
        if (engine::WheelCollider* w = handle.Get()) {
            // Setting the grip on each call gives the driving wheels their curves back after
            // ZeroTorque, which passes the zero curve to Release.
            w->SetForwardGrip(srcFrowardFrictionCurve);
            w->SetSideGrip(srcSidewaysFrictionCurve);
        }
    if (car->drive) {
        const WheelSupport::Torque t = WheelSupport::DriveTorque(*car, driveAverageFactor);
        for (const auto& handle : driveColliderArray)
            if (engine::WheelCollider* w = handle.Get()) {
                w->SetSpinDamping(1);
                w->SetMotorTorque(t.motor);
                w->SetBrakeTorque(t.brake);
            }
        return;
    }
    for (const auto& handle : driveColliderArray)
        if (engine::WheelCollider* w = handle.Get()) {
            // Without drive the car is held at half the torque that Brake uses.
            w->SetBrakeTorque(car->maxBrakeTorque * 0.5f);
            w->SetMotorTorque(0);
        }
    // The idle car jiggles on its front wheels now and then.
    engine::RigidBody* rb = car->rigbody.Get();
    for (int i = 0; i < 2 && rb; ++i) {
        engine::WheelCollider* w = wheelColliderArray[i].Get();
        // Each front wheel passes this roughly once in twenty calls. The small upward kick acts at
        // the wheel, not the car's centre, so it also tilts the body.
        if (!w || engine::Random::Between(-10, 10) != 9 || !w->IsGrounded()) continue;
        rb->AddForceAt({0, engine::Random::Between(0.0f, 0.1f), 0}, w->GetTransform()->GetPosition(),
                       engine::PushKind::SpeedKick);
    }
}

void CarWheels::SetActive(bool active) {
    for (const auto& w : wheelColliderArray)
        if (w) w->GetSceneObject()->SetActive(active);
}

void CarWheels::Death() {
    engine::Transform* debrisRoot = WheelSupport::DebrisRoot();
    // The blast starts slightly above and 2 units behind the car along world z, which throws the
    // wheels forward.
    const engine::Vector3 centre = car->GetTransform()->GetPosition() + engine::Vector3(0, 0.5f, -2);
    for (const auto& handle : wheelModelTransArray) {
        engine::Transform* model = handle.Get();
        if (!model) continue;
        engine::SceneObject* go = model->GetSceneObject();
        go->SetActive(true);
        go->AddComponent<engine::BoxCollider>();
        // Leaving the car's tree lets the wheels outlast the car until their own removal after 6
        // seconds.
        model->SetParent(debrisRoot, true);
        SceneObjectExtension::SetLayer(go, "Dead", false);
        auto* rb = SceneObjectExtension::GetOrAddComponent<engine::RigidBody>(go);
        rb->SetMass(40);
        rb->SetDrag(0.4f);
        rb->SetInterpolation(engine::PoseSmoothing::Blend);
        rb->AddBlast(30, centre, 10, 0, engine::PushKind::SpeedKick);
        rb->SetAngularVelocity({engine::Random::Between(-100.0f, 100.0f),
                                engine::Random::Between(-2200.0f, 2100.0f),
                                engine::Random::Between(-1200.0f, 2100.0f)});
        engine::Object::Destroy(go, 6);
    }
}

// Missing wheels don't count against the result, unlike in IsFrontGrounded; a car with no
// colliders gives true.
bool CarWheels::AllGround() const {
    for (const auto& w : wheelColliderArray)
        if (w && !w->IsGrounded()) return false;
    return true;
}
