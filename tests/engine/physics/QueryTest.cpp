/*
 * Checks rays, box casts, overlap searches and closest points against distances worked out by hand
 * from the placed shapes. Most tests run no step, because a new collider can be queried as soon as
 * it exists, while a later move of its transform waits for a step or a push of poses. Where
 * several cases share one engine, each case destroys its object so that the next query meets only
 * its own. Hits are compared by distance, point, normal and the collider they name, and masks,
 * trigger rules and a skipped body are then used to narrow the same scenes.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class QueryTest : public PhysicsFixture {};

// Compares axis by axis and does not stop at the first difference, so a failure shows each wrong
// component together with the case it came from.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A quad facing up (+y) of 10 x 10 at y = 0, as two clockwise triangles.
void SetFloorQuad(MeshCollider* mesh) {
    // The order of the indices decides which way a triangle faces. Swapping two of them would turn
    // it downwards, and a ray from above would pass through it.
    mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
}

TEST_F(QueryTest, RaycastHitsEachShapeAtItsSurface) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> make;
        // The distance is 10 minus how far the shape reaches towards the ray. The box of depth 4
        // reaches 2 m, giving 8, and the sphere of radius 1.5 gives 8.5.
        float distance;  // from an origin 10 m in front of the object's centre, straight at it
        Vector3 normal;
    };
    const std::vector<Case> cases = {
        {"box",
         [](SceneObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({2, 2, 4});
         },
         8,
         {0, 0, -1}},
        {"scaled box",
         [](SceneObject* g) {
             // The scale stretches the default 1 m box to 3 m along z, so its front lies at z =
             // -1.5.
             g->GetTransform()->SetLocalScale({1, 1, 3});
             g->AddComponent<BoxCollider>();
         },
         8.5f,
         {0, 0, -1}},
        {"sphere",
         [](SceneObject* g) { g->AddComponent<SphereCollider>()->SetRadius(1.5f); },
         8.5f,
         {0, 0, -1}},
        {"capsule on z",
         [](SceneObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             // The height includes both round caps: 4 m along z reaches to z = -2, not to -2.5 as
             // it would if the radius came on top.
             c->SetHeight(4);
             c->SetRadius(0.5f);
         },
         8,
         {0, 0, -1}},
        {"offset centre",
         [](SceneObject* g) {
             // The centre is an offset from the object. The box covers z = -3.5 to -2.5 and the
             // ray meets it after 6.5 m.
             g->AddComponent<BoxCollider>()->SetCenter({0, 0, -3});
         },
         6.5f,
         {0, 0, -1}},
        {"convex mesh",
         [](SceneObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->SetMesh({{-1, -1, -1},
                         {1, -1, -1},
                         {1, 1, -1},
                         {-1, 1, -1},
                         {-1, -1, 1},
                         {1, -1, 1},
                         {1, 1, 1},
                         {-1, 1, 1}},
                        {0, 1, 2});
             // The index list names a single triangle, but the convex shape is the hull of all
             // eight points: a 2 m cube whose front face is at z = -1.
             m->SetConvex(true);
         },
         9,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SceneObject* target = SceneObject::Create(c.name);
        c.make(target);
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.name;
        ExpectNear(hit.point, {0, 0, -10 + c.distance}, 0.02f, c.name);
        ExpectNear(hit.normal, c.normal, 1e-3f, c.name);
        EXPECT_EQ(hit.collider.Get(), target->GetComponent<Collider>()) << c.name;
        EXPECT_EQ(hit.transform.Get(), target->GetTransform()) << c.name;
        // Too short, pointing away, or starting inside: no hit.
        EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, c.distance - 0.1f)) << c.name;
        EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, -1})) << c.name;
        // In the offset case the box lies wholly behind this origin, so the ray misses by pointing
        // away. In the other cases it starts inside the shape.
        EXPECT_FALSE(Physics::Raycast({0, 0.1f, 0}, {0, 0, 1})) << c.name;
        Object::DestroyAtOnce(target);
    }
}

TEST_F(QueryTest, MeshRaysHitFrontFacesOnly) {
    SceneObject* floor = SceneObject::Create("Floor");
    SetFloorQuad(floor->AddComponent<MeshCollider>());
    RayHit hit;
    // At x = 1, z = 1 the ray comes down on the diagonal that the two triangles share. It must
    // neither slip through between them nor miss.
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f, "floor normal");
    // The same place from below meets only the back of the triangles.
    EXPECT_FALSE(Physics::Raycast({1, -5, 1}, {0, 1, 0}));
    // A body rests on it.
    SceneObject* box = Box({0, 2, 0});
    // The box falls 1.5 m in a little over half a second; the rest of the 3 s lets it settle.
    Steps(150);
    EXPECT_NEAR(box->GetTransform()->GetPosition().y, 0.5f, 0.05f);
}

TEST_F(QueryTest, RaycastAllListsHitsNearestFirstAndHonoursMasksAndTriggers) {
    for (int i = 0; i < 3; ++i) {
        SceneObject* g = SceneObject::Create("Wall" + std::to_string(i));
        // Wall0 stands at z = 10, Wall1 at 7 and Wall2 at 4. Creation order is the reverse of the
        // order along the ray, so an unsorted result would show.
        g->GetTransform()->SetPosition({0, 0, 10.0f - static_cast<float>(i) * 3});  // created far to near
        g->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
        g->SetLayer(i + 5);  // layers 5 to 7
    }
    SceneObject* trigger = SceneObject::Create("Zone");
    trigger->GetTransform()->SetPosition({0, 0, 2});
    trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);

    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider->GetSceneObject()->GetName(), "Zone");
    EXPECT_EQ(hits[1].collider->GetSceneObject()->GetName(), "Wall2");
    EXPECT_EQ(hits[3].collider->GetSceneObject()->GetName(), "Wall0");
    // Wall2 is 1 m thick around z = 4, so its near face is at 3.5.
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-3f);

    hits =
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers, TriggerRule::Skip);
    EXPECT_EQ(hits.size(), 3u);
    // This changes what a query does when it names no trigger rule. The next two checks show that
    // the default now leaves the zone out while an explicit Include still finds it.
    Physics::SetQueriesSeeTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, TriggerRule::Include).size(),
              4u);

    RayHit hit;
    // Wall2 on layer 7 is nearer but not in the mask. Of the two walls that are, Wall1 comes
    // first.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, (1 << 5) | (1 << 6)));
    EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Wall1");
    // No object is on layer 9, so the ray passes through all three walls.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9));
    // The layer matrix is for contacts and wheels; a query's mask alone decides what it sees.
    Physics::IgnoreLayerPair(0, 7, true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 7));
    // The default mask sees every layer.
    SceneObject::Find("Wall2")->SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, TriggerRule::Skip));
    EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Wall2");
}

TEST_F(QueryTest, BoxCastSkipsCollidersOverlappingAtTheStart) {
    SceneObject* inside = SceneObject::Create("Inside");
    // Reaches 1.5 m from the origin on each side, so the probe of half size 0.5 starts entirely
    // within it.
    inside->AddComponent<BoxCollider>()->SetSize({3, 3, 3});
    SceneObject* ahead = SceneObject::Create("Ahead");
    ahead->GetTransform()->SetPosition({0, 0, 10});
    ahead->AddComponent<BoxCollider>()->SetSize({4, 4, 2});
    SceneObject* beyond = SceneObject::Create("Beyond");
    beyond->GetTransform()->SetPosition({0, 0, 20});
    beyond->AddComponent<BoxCollider>()->SetSize({4, 4, 2});

    RayHit hit;
    // The second argument holds half sizes, and the distance is how far the box travels, not how
    // far its centre is from the surface.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Ahead");
    EXPECT_NEAR(hit.distance, 8.5f, 0.02f);  // box front at 0.5 meets the face at 9
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 0.02f);

    const auto all = Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetSceneObject()->GetName(), "Ahead");
    EXPECT_EQ(all[1].collider->GetSceneObject()->GetName(), "Beyond");
    // The far box begins at z = 19, and the probe's front starts at 0.5.
    EXPECT_NEAR(all[1].distance, 18.5f, 0.02f);

    // Rotated box: a 45-degree turn makes its corner lead.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quat::Euler(0, 45, 0)));
    // Half the diagonal of a 1 m square is the root of 0.5, about 0.707, so the corner meets the
    // face at 9 after about 8.29 m.
    EXPECT_NEAR(hit.distance, 9 - std::sqrt(0.5f), 0.02f);
    // A length of 5 stops short of the 8.5 m needed.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quat::identity, 5));
    EXPECT_FALSE(
        Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quat::identity, 100, 1 << 4));
}

TEST_F(QueryTest, BoxCastFindsCollidersOfMovingBodiesAndStripsOnTheRoad) {
    Ground();
    SceneObject* car = Box({0, 0.5f, 6}, {2, 1, 4}, 1000);
    car->SetLayer(10);
    Steps(2);
    RayHit hit;
    // The probe's underside is at y = 0.2, above the ground, and the mask leaves the ground out as
    // well. The car's rear face at z = 4 is 3.5 m from the probe's front.
    ASSERT_TRUE(
        Physics::BoxCast({0, 0.5f, 0}, {0.5f, 0.3f, 0.5f}, {0, 0, 1}, hit, Quat::identity, 30, 1 << 10));
    EXPECT_EQ(hit.rigidBody.Get(), car->GetComponent<RigidBody>());
    EXPECT_EQ(hit.transform.Get(), car->GetTransform());
    EXPECT_NEAR(hit.distance, 3.5f, 0.05f);
}

TEST_F(QueryTest, BoxCastCanLeaveOutOneBodyAndItsCandidatesHoldEveryHit) {
    // The ground lies 2 m under the boxes, so it stays out of the probes' way and the boxes are
    // still near y = 0.5 after the single step.
    Ground(-2);
    SceneObject* self = Box({0, 0.5f, 0}, {2, 1, 4}, 1000);
    SceneObject* blocker = Box({0, 0.5f, 6}, {2, 1, 2}, 1000);
    // The car stands 1 m to the side and covers x = 0 to 2. The narrow probe reaches x = 0.5, so
    // it still catches the car's edge after passing the blocker.
    SceneObject* car = Box({1, 0.5f, 14}, {2, 1, 4}, 1000);
    car->SetLayer(10);
    SceneObject* wall = SceneObject::Create("Wall");
    wall->GetTransform()->SetPosition({4, 0.5f, 0});
    // The wall's near side is at x = 3.5, clear of the casts along z; only the cast to the side
    // runs into it.
    wall->AddComponent<BoxCollider>()->SetSize({1, 3, 30});
    SceneObject* far = Box({-30, 0.5f, 10}, {2, 1, 4}, 1000);
    blocker->SetName("Blocker");
    car->SetName("Car");
    Steps(1);
    const RigidBody* selfBody = self->GetComponent<RigidBody>();
    const RigidBody* blockerBody = blocker->GetComponent<RigidBody>();

    auto names = [](const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const RayHit& h : hits) out.push_back(h.collider->GetSceneObject()->GetName());
        return out;
    };
    const Vector3 probe{0.5f, 0.5f, 0.5f};
    const auto all = Physics::BoxCastAll({0, 0.5f, 0}, probe, {0, 0, 1}, Quat::identity, 40);
    const auto skipped = Physics::BoxCastAll({0, 0.5f, 0}, probe, {0, 0, 1}, Quat::identity, 40,
                                             Physics::AllLayers, blockerBody);
    // The body the probe starts in is no hit either way; the skipped one drops out like it.
    EXPECT_EQ(names(all), (std::vector<std::string>{"Blocker", "Car"}));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].collider->GetSceneObject(), car);
    // Compared exactly, without a tolerance: leaving one body out must not change the result for
    // another.
    EXPECT_EQ(skipped[0].distance, all[1].distance);
    EXPECT_EQ(skipped[0].point, all[1].point);

    struct Case {
        const char* name;
        Vector3 direction;
        float distance;
        int mask;
        const RigidBody* skip;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 1}, 40, Physics::AllLayers, selfBody},
        {"ahead, car layer only", {0, 0, 1}, 40, 1 << 10, selfBody},
        {"ahead, blocker skipped", {0, 0, 1}, 40, Physics::AllLayers, blockerBody},
        {"to the side", {1, 0, 0}, 10, Physics::AllLayers, selfBody},
        {"short", {0, 0, 1}, 2, Physics::AllLayers, nullptr},
    };
    // The same vector is passed to call after call, so the checks also depend on each call
    // replacing the earlier contents.
    std::vector<Collider*> candidates;
    // The rule runs one way. A candidate need not be a hit, but a hit missing from the candidates
    // would be lost to a caller that tests only those. In the "short" case the probe's front gets
    // from z = 1 to 3, short of the blocker at 5.
    for (const Case& c : cases) {
        Physics::BoxCastCandidates({0, 0.5f, 0}, {1, 0.5f, 1}, c.direction, Quat::identity, c.distance,
                                   c.mask, c.skip, candidates);
        for (const RayHit& h : Physics::BoxCastAll({0, 0.5f, 0}, {1, 0.5f, 1}, c.direction, Quat::identity,
                                                   c.distance, c.mask, c.skip))
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), h.collider.Get()), candidates.end())
                << c.name << ": " << h.collider->GetSceneObject()->GetName();
        auto has = [&](SceneObject* g) {
            return std::find(candidates.begin(), candidates.end(), g->GetComponent<Collider>()) !=
                   candidates.end();
        };
        // The far box stands about 28 m to the side of the probe, so finding it would mean that
        // the candidates are not narrowed down to the path of the cast.
        EXPECT_FALSE(has(far)) << c.name;
        if (c.skip) {
            EXPECT_FALSE(has(c.skip->GetSceneObject())) << c.name;
        }
        if (c.mask == 1 << 10) {
            EXPECT_FALSE(has(wall)) << c.name;
        }
    }
    // No body is skipped here, so the mask alone must reduce the list to the car. The blocker
    // found in the first case would still be in it if calls added to the vector.
    Physics::BoxCastCandidates({0, 0.5f, 0}, {1, 0.5f, 1}, {0, 0, 1}, Quat::identity, 40, 1 << 10, nullptr,
                               candidates);
    EXPECT_EQ(candidates, (std::vector<Collider*>{car->GetComponent<Collider>()}));
}

TEST_F(QueryTest, OverlapsReportTouchingColliders) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<BoxCollider>();
    SceneObject* b = Ball({3, 0, 0});
    b->GetComponent<RigidBody>()->SetKinematic(true);
    SceneObject* c = SceneObject::Create("C");
    c->GetTransform()->SetPosition({0, 0, 5});
    c->AddComponent<SphereCollider>()->SetIsTrigger(true);

    // The sphere covers x = 0.3 to 2.7. The box ends at 0.5 and the ball begins at 2.5, so it
    // reaches both by 0.2 m. With a radius of 0.5 it covers 1 to 2 and touches neither.
    auto found = Physics::FindInSphere({1.5f, 0, 0}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a->GetComponent<Collider>());
    EXPECT_EQ(found[1], b->GetComponent<Collider>());
    EXPECT_TRUE(Physics::FindInSphere({1.5f, 0, 0}, 0.5f).empty());
    // This thin box runs from z = 0.1 to 4.9, from inside A to inside the trigger sphere, which
    // begins at 4.5. The ball at x = 3 is out of its reach.
    EXPECT_EQ(Physics::FindInBox({0, 0, 2.5f}, {0.2f, 0.2f, 2.4f}).size(), 2u);
    EXPECT_EQ(Physics::FindInBox({0, 0, 2.5f}, {0.2f, 0.2f, 2.4f}, Quat::identity, Physics::AllLayers,
                                 TriggerRule::Skip)
                  .size(),
              1u);
}

TEST_F(QueryTest, ClosestPointOnEachShape) {
    struct Case {
        const char* name;
        std::function<Collider*(SceneObject*)> make;
        Vector3 query;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {"box outside",
         [](SceneObject* g) { return g->AddComponent<BoxCollider>(); },
         {3, 0.2f, 0},
         {0.5f, 0.2f, 0}},
        {"box inside",
         [](SceneObject* g) { return g->AddComponent<BoxCollider>(); },
         {0.1f, 0.2f, 0},
         {0.1f, 0.2f, 0}},
        {"sphere", [](SceneObject* g) { return g->AddComponent<SphereCollider>(); }, {0, 4, 0}, {0, 0.5f, 0}},
        {"capsule side",
         [](SceneObject* g) { return g->AddComponent<CapsuleCollider>(); },
         {2, 0.3f, 0},
         {0.5f, 0.3f, 0}},
        {"capsule cap",
         [](SceneObject* g) { return g->AddComponent<CapsuleCollider>(); },
         {0, 5, 0},
         {0, 1, 0}},
        {"mesh",
         [](SceneObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             SetFloorQuad(m);
             return m;
         },
         {7, 2, 0},
         {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* g = SceneObject::Create(c.name);
        // The pose is set before the collider is made, so the collider starts out in place and no
        // step is needed before the query.
        g->GetTransform()->SetPosition({10, 0, 0});
        g->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
        Collider* collider = c.make(g);
        // Rotated 90 degrees about y: local +x points to world -z, so test in the local frame.
        const Vector3 query = g->GetTransform()->PointToWorld(c.query);
        ExpectNear(collider->ClosestPoint(query), g->GetTransform()->PointToWorld(c.expected), 1e-4f, c.name);
        // The pose passed in is used instead of the object's own. With zero offset and no turn,
        // local and world points are the same, and the answer must match the local one although
        // the object stands at x = 10.
        ExpectNear(Physics::ClosestPoint(c.query, collider, Vec3::zero, Quat::identity), c.expected, 1e-4f,
                   c.name);
        Object::DestroyAtOnce(g);
    }
}

TEST_F(QueryTest, QueriesSeeMovedTransformsAfterTheStepOrWhenSynced) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));  // new colliders are seen at once
    wall->GetTransform()->SetPosition({0, 10, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));  // the move waits for the next step
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    wall->GetTransform()->SetPosition({0, 0, 0});
    // Hands the moved transform to the physics world without running a step.
    Physics::PushPoses();
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    // From here on a query takes in pending moves by itself, so the ray misses straight after the
    // move, with neither a step nor a push.
    Physics::SetAutoPushPoses(true);
    wall->GetTransform()->SetPosition({0, 10, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

TEST_F(QueryTest, BadQueriesAndMeshesAreLoggedAndAnswerNothing) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    // The wall is in line with these rays, so a bad direction or origin must be what makes them
    // fail.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, -5}, {0, 0, 1}));
    EXPECT_TRUE(Physics::BoxCastAll({0, 0, -5}, {1, 1, 1}, {0, 0, 0}).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "zero direction"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a finite number"));

    SceneObject* broken = SceneObject::Create("Broken");
    broken->GetTransform()->SetPosition({0, 0, 20});
    auto* mesh = broken->AddComponent<MeshCollider>();
    // There are two vertices, so the valid indices are 0 and 1. The 5 makes the whole mesh be
    // refused: no asset is kept and the collider has nothing to hit.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "an index is out of range"));
    EXPECT_FALSE(mesh->GetMeshAsset());
    // The ray starts at z = 15, past the wall at the origin, so only the broken object could
    // answer it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 15}, {0, 0, 1}));
    // A collider left without a mesh must not keep the world from stepping.
    Steps(1);
}

}  // namespace
}  // namespace physics_test
