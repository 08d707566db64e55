/*
 * Checks that components take their settings from templates and JSON fields, and that a refused
 * value is logged and leaves the default in place. Two tests copy a template, flatten each setting
 * to a list of floats with V and hand the table to ExpectFields. Two more feed bad values, one
 * through ReadFields and one through the setters, then look at both the log and the component. The
 * last lets a copied car fall and come to rest. All of them rely on the fixture having set the
 * asset path and registered the component types first.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Templates.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

// One read setting: what the component holds against what the file says.
struct Field {
    // Goes into the failure trace, since one assertion in ExpectFields serves all rows.
    std::string name;
    // Floats whatever the setting's own type, so vectors, curves, enums and flags fit in one
    // table.
    std::vector<float> got;
    std::vector<float> want;
};

std::vector<float> V(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The order here is the order the expected lists must follow: {0.3, 1.2, 0.9, 0.6, 1.5} means
// peakSlip 0.3, peakGrip 1.2, tailSlip 0.9, tailGrip 0.6 and stiffness 1.5.
std::vector<float> V(const GripCurve& c) {
    return {c.peakSlip, c.peakGrip, c.tailSlip, c.tailGrip, c.stiffness};
}

// Takes enums and bools, so true compares as 1 and false as 0. Vector3 and GripCurve still reach
// their own overloads, because a plain function wins over a template when both match equally well.
template <class E>
std::vector<float> V(E e) {
    return {static_cast<float>(e)};
}

void ExpectFields(const std::vector<Field>& table) {
    for (const Field& f : table) {
        SCOPED_TRACE(f.name);
        // The loop below indexes want by got's size, so a length mismatch must stop here. It
        // leaves only this function: later rows go unchecked, but the calling test carries on.
        ASSERT_EQ(f.got.size(), f.want.size());
        // The tolerance is absolute. For a value like 30000, where neighbouring floats lie about
        // 0.002 apart, it amounts to an exact match.
        for (std::size_t i = 0; i < f.got.size(); ++i) EXPECT_NEAR(f.got[i], f.want[i], 1e-5f);
    }
}

class TemplateFieldsTest : public PhysicsFixture {
protected:
    // Both the asset path and the registration must be in place before a test copies a template or
    // looks a component up by its type name.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Application::SetAssetPath(PHYSICS_TEST_DATA_DIR);
        RegisterPhysicsComponents();
    }

    // A wheel whose name is not found is left out rather than reported, so callers assert a count
    // of 4 before using the list.
    static std::vector<WheelCollider*> Wheels(SceneObject* car) {
        std::vector<WheelCollider*> out;
        for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"})
            if (Transform* t = car->GetTransform()->Find(name))
                out.push_back(t->GetSceneObject()->GetComponent<WheelCollider>());
        return out;
    }
};

TEST_F(TemplateFieldsTest, CarTemplateReadsEveryBodyAndWheelField) {
    SceneObject* car = Templates::Copy("Car");
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<RigidBody>();
    auto* shell = car->GetComponent<BoxCollider>();
    ASSERT_TRUE(body && shell);
    const std::vector<WheelCollider*> wheels = Wheels(car);
    ASSERT_EQ(wheels.size(), 4u);

    // Plain floats are wrapped in braces directly; everything else goes through V. The expected
    // constraints are the two flags combined, so an extra or a missing lock fails the row.
    ExpectFields({
        {"mass", {body->GetMass()}, {1000}},
        {"drag", {body->GetDrag()}, {0.05f}},
        {"angularDrag", {body->GetAngularDrag()}, {0.3f}},
        {"maxAngularVelocity", {body->GetMaxAngularVelocity()}, {20}},
        {"constraints", V(body->GetConstraints()), V(AxisLocks::LockTurnX | AxisLocks::LockTurnZ)},
        {"centerOfMass", V(body->GetCenterOfMass()), {0, -0.1f, 0.2f}},
        {"sweepMode", V(body->GetSweepMode()), V(SweepMode::Moving)},
        {"interpolation", V(body->GetInterpolation()), V(PoseSmoothing::Blend)},
        {"useGravity kept", V(body->GetUseGravity()), {1}},
        {"isKinematic kept", V(body->IsKinematic()), {0}},
        {"box center", V(shell->GetCenter()), {0, 0.3f, 0}},
        {"box size", V(shell->GetSize()), {1.8f, 0.5f, 4}},
        {"box isTrigger kept", V(shell->IsTrigger()), {0}},
    });
    for (WheelCollider* w : wheels) {
        SCOPED_TRACE(w->GetSceneObject()->GetName());
        const SpringSetting spring = w->GetSuspension();
        ExpectFields({
            {"radius", {w->GetRadius()}, {0.35f}},
            {"travel", {w->GetTravel()}, {0.25f}},
            {"suspension", {spring.spring, spring.damper, spring.targetPosition}, {30000, 4000, 0.6f}},
            {"mass", {w->GetMass()}, {25}},
            {"spinDamping", {w->GetSpinDamping()}, {20}},
            {"center", V(w->GetCenter()), {0, 0.05f, 0}},
            {"forwardGrip", V(w->GetForwardGrip()), {0.3f, 1.2f, 0.9f, 0.6f, 1.5f}},
            {"sideGrip", V(w->GetSideGrip()), {0.25f, 1.1f, 0.6f, 0.7f, 0.8f}},
        });
        // The wheels sit on objects below the car while the body is on the car itself, so this
        // shows that each wheel found the body above it.
        EXPECT_EQ(w->GetAttachedRigidBody(), body);
    }
    // Relies on LogLevel rising with severity: a record at Warning or above fails the test and
    // prints its text.
    for (const LogRecord& r : log.Records()) EXPECT_LT(r.level, LogLevel::Warning) << r.text;
}

TEST_F(TemplateFieldsTest, GadgetTemplateReadsTheRemainingSettings) {
    SceneObject* gadget = Templates::Copy("Gadget");
    ASSERT_NE(gadget, nullptr);
    auto* body = gadget->GetComponent<RigidBody>();
    auto* sphere = gadget->GetComponent<SphereCollider>();
    auto* capsule = gadget->GetComponent<CapsuleCollider>();
    auto* mesh = gadget->GetComponent<MeshCollider>();
    ASSERT_TRUE(body && sphere && capsule && mesh);
    // The table below reads the vertices while it is being built, before ExpectFields runs, so a
    // null mesh has to stop the test here.
    ASSERT_NE(mesh->GetMeshAsset(), nullptr);

    ExpectFields({
        {"useGravity", V(body->GetUseGravity()), {0}},
        {"kinematic", V(body->IsKinematic()), {1}},
        {"collides", V(body->Collides()), {0}},
        // LockMove by name, then turnLocked adds the rest.
        {"constraints", V(body->GetConstraints()), V(AxisLocks::LockAll)},
        {"sphere isTrigger", V(sphere->IsTrigger()), {1}},
        {"sphere center", V(sphere->GetCenter()), {0, 1, 0}},
        {"sphere radius", {sphere->GetRadius()}, {0.25f}},
        {"capsule enabled", V(capsule->IsEnabled()), {0}},
        {"capsule center", V(capsule->GetCenter()), {0, 0, 1}},
        {"capsule radius", {capsule->GetRadius()}, {0.2f}},
        {"capsule height", {capsule->GetHeight()}, {1.5f}},
        {"capsule direction", {static_cast<float>(capsule->GetDirection())}, {2}},
        {"mesh convex", V(mesh->GetConvex()), {1}},
        {"mesh vertices", {static_cast<float>(mesh->GetMeshAsset()->vertices.size())}, {4}},
        {"mesh last vertex", V(mesh->GetMeshAsset()->vertices.back()), {0, 1, 0}},
        {"mesh indices", {static_cast<float>(mesh->GetMeshAsset()->indices.size())}, {12}},
    });
}

// A bad value for one field, the log line it gives, and a check that the default stayed.
struct BadField {
    // Used twice: to find the component on the object and as the name given to the FieldReader.
    const char* type;
    const char* fields;
    // Accepted at either Warning or Error level, so a case does not say which one it expects.
    const char* logged;
    std::function<bool(SceneObject*)> keptDefault;
};

TEST_F(TemplateFieldsTest, BadValuesAreLoggedAndKeepTheDefault) {
    const auto body = [](SceneObject* g) { return g->GetComponent<RigidBody>(); };
    const auto wheel = [](SceneObject* g) { return g->GetComponent<WheelCollider>(); };
    // Each check looks for the default, not just for the absence of the bad value. In the
    // suspension case the spring of 1 comes with a damper of -1, and the spring must stay at its
    // default too: the setting is refused as a whole. In the mesh case three vertices allow
    // indices 0 to 2, so 5 is out of range and no mesh is kept.
    const std::vector<BadField> cases = {
        {"RigidBody", R"({"sweepMode": "Sideways"})", "unknown value \"Sideways\"",
         [&](SceneObject* g) { return body(g)->GetSweepMode() == SweepMode::Off; }},
        {"RigidBody", R"({"interpolation": 7})", "interpolation: 7 is not a known value",
         [&](SceneObject* g) { return body(g)->GetInterpolation() == PoseSmoothing::None; }},
        {"RigidBody", R"({"constraints": "FreezeEverything"})", "unknown value \"FreezeEverything\"",
         [&](SceneObject* g) { return body(g)->GetConstraints() == AxisLocks::None; }},
        {"RigidBody", R"({"constraints": 3})", "constraints: 3 is not a known value",
         [&](SceneObject* g) { return body(g)->GetConstraints() == AxisLocks::None; }},
        {"RigidBody", R"({"mass": -5})", "mass must be a positive number",
         [&](SceneObject* g) { return body(g)->GetMass() == 1; }},
        // A broken centre of mass must not pin it at zero: it keeps following the raised box.
        {"RigidBody", R"({"centerOfMass": [1, 2]})", "centerOfMass: expected [x, y, z]",
         [&](SceneObject* g) { return body(g)->GetCenterOfMass().y > 0.1f; }},
        {"WheelCollider", R"({"radius": "big"})", "radius: expected a number",
         [&](SceneObject* g) { return wheel(g)->GetRadius() == 0.5f; }},
        {"WheelCollider", R"({"suspension": {"spring": 1, "damper": -1}})", "damper must be a number",
         [&](SceneObject* g) { return wheel(g)->GetSuspension().spring == SpringSetting{}.spring; }},
        {"CapsuleCollider", R"({"direction": 3})", "direction 3 is not 0, 1 or 2",
         [](SceneObject* g) { return g->GetComponent<CapsuleCollider>()->GetDirection() == 1; }},
        {"MeshCollider", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 5]})",
         "an index is out of range",
         [](SceneObject* g) { return g->GetComponent<MeshCollider>()->GetMeshAsset() == nullptr; }},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh object for each case, so nothing set by an earlier one can pass for a default.
        SceneObject* g = SceneObject::Create("Gadget");
        g->AddComponent<RigidBody>();
        // Raises the box so that a centre of mass worked out from the colliders lies above 0.1,
        // which tells it apart from one fixed at zero.
        g->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
        g->AddComponent<WheelCollider>();
        g->AddComponent<CapsuleCollider>();
        g->AddComponent<MeshCollider>();
        // Cleared after the components are added, so only lines logged by ReadFields can satisfy
        // the check.
        log.Clear();
        const nlohmann::json fields = nlohmann::json::parse(c.fields);
        ComponentRegistry::FindOn(g, c.type)->ReadFields(FieldReader(fields, c.type));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged) || log.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(c.keptDefault(g));
        Object::DestroyAtOnce(g);
    }
}

// JSON cannot carry these, but code can; a wheel fed them would cast NaN rays and forces.
TEST_F(TemplateFieldsTest, WheelRefusesCentreAndFrictionThatAreNotFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    auto* wheel = SceneObject::Create("Wheel")->AddComponent<WheelCollider>();
    wheel->SetCenter({0, inf, 0});
    GripCurve curve;
    curve.stiffness = std::numeric_limits<float>::quiet_NaN();
    wheel->SetForwardGrip(curve);
    // Puts the stiffness back to a finite value, leaving tailSlip as the only reason for the side
    // curve to be refused.
    curve.stiffness = 1;
    curve.tailSlip = inf;
    wheel->SetSideGrip(curve);

    EXPECT_EQ(wheel->GetCenter(), Vec3::zero);
    EXPECT_EQ(wheel->GetForwardGrip(), GripCurve{});
    EXPECT_EQ(wheel->GetSideGrip().tailSlip, 0.5f);
    for (const char* what : {"center is not a finite vector", "forward friction is not a finite number",
                             "sideways friction is not a finite number"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, what)) << what;
}

TEST_F(TemplateFieldsTest, CopiedCarFallsOntoTheGroundAndStandsOnItsWheels) {
    SceneObject* ground = Ground(0);
    SceneObject* car = Templates::Copy("Car", {0, 1.5f, 0}, Quat::identity);
    ASSERT_NE(car, nullptr);
    const std::vector<WheelCollider*> wheels = Wheels(car);
    ASSERT_EQ(wheels.size(), 4u);
    Steps(1);
    // Shows that the car starts in the air, so the contacts found later come from its fall.
    for (WheelCollider* w : wheels) EXPECT_FALSE(w->IsGrounded());

    Steps(200);
    for (WheelCollider* w : wheels) {
        SCOPED_TRACE(w->GetSceneObject()->GetName());
        EXPECT_TRUE(w->IsGrounded());
        WheelContact hit;
        // Must hold before hit is read, as the checks below use what this call fills in.
        ASSERT_TRUE(w->GroundContact(hit));
        EXPECT_EQ(hit.collider.Get(), ground->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    }
    // Resting on the springs, the shell clear of the ground.
    auto* body = car->GetComponent<RigidBody>();
    // The shell is 0.5 high and centred 0.3 above the root, so its underside is 0.05 above the
    // root. Lying on its shell, an upright car would have its root near -0.05; a root above 0.3
    // keeps the underside at least 0.35 off the ground. The upper bound catches a car that has not
    // settled down onto its springs.
    const float y = car->GetTransform()->GetPosition().y;
    EXPECT_GT(y, 0.3f);
    EXPECT_LT(y, 0.7f);
    EXPECT_LT(Vec3::Magnitude(body->GetVelocity()), 0.05f);
    EXPECT_LT(Quat::Angle(car->GetTransform()->GetRotation(), Quat::identity), 1.0f);
}

}  // namespace
}  // namespace physics_test
