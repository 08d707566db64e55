// Box casts with their shortcuts (nearest candidates first, answers kept between changes of the
// world) answer exactly as the library's whole sweep does.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

constexpr int kCarLayer = 10;
constexpr int kWallLayer = 9;

struct Cast {
    Vector3 center;
    Vector3 halfExtents;
    Vector3 direction;
    Quaternion orientation;
    float distance;
    int mask;
    TriggerRule triggers;
    const RigidBody* skip;
};

std::vector<RayHit> All(const Cast& c) {
    return Physics::BoxCastAll(c.center, c.halfExtents, c.direction, c.orientation, c.distance, c.mask,
                               c.skip, c.triggers);
}

std::vector<RayHit> Nearest(const Cast& c) {
    RayHit hit;
    if (!Physics::BoxCast(c.center, c.halfExtents, c.direction, c.orientation, c.distance, c.mask, c.skip,
                          hit, c.triggers))
        return {};
    return {hit};
}

struct Ray {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float distance;
    int mask;
};

std::vector<RayHit> Closest(const Ray& r) {
    RayHit hit;
    if (!Physics::Raycast(r.origin, r.direction, hit, r.distance, r.mask)) return {};
    return {hit};
}

// The colliders a box cast's broad test gives, in a fixed order.
std::vector<Collider*> Candidates(const Cast& c) {
    std::vector<Collider*> out;
    Physics::BoxCastCandidates(c.center, c.halfExtents, c.direction, c.orientation, c.distance, c.mask,
                               c.skip, out, c.triggers);
    std::sort(out.begin(), out.end());
    return out;
}

// Bit for bit: the same colliders in the same order at the same distances, points and normals.
void ExpectSame(const std::vector<RayHit>& actual, const std::vector<RayHit>& expected,
                const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].collider.Get(), expected[i].collider.Get()) << what << " #" << i;
        EXPECT_EQ(actual[i].rigidBody.Get(), expected[i].rigidBody.Get()) << what << " #" << i;
        EXPECT_EQ(actual[i].distance, expected[i].distance) << what << " #" << i;
        EXPECT_EQ(actual[i].point, expected[i].point) << what << " #" << i;
        EXPECT_EQ(actual[i].normal, expected[i].normal) << what << " #" << i;
    }
}

class BoxCastShortcutTest : public PhysicsFixture {
protected:
    // The answers with the shortcuts on (asked twice, the second time kept) and off, all alike.
    void ExpectAsLibrary(const Cast& c, const std::string& what, std::size_t hits) {
        World().SetQueryShortcuts(false);
        const std::vector<RayHit> all = All(c);
        World().SetQueryShortcuts(true);
        EXPECT_EQ(all.size(), hits) << what;
        ExpectSame(All(c), all, what + ", every hit");
        ExpectSame(All(c), all, what + ", every hit, asked again");
        const std::vector<RayHit> first(all.begin(), all.begin() + (all.empty() ? 0 : 1));
        ExpectSame(Nearest(c), first, what + ", nearest");
        ExpectSame(Nearest(c), first, what + ", nearest, asked again");

        // Several masks from one cast: each mask's answer is its own cast's first hit, with the
        // shortcuts and without.
        const int masks[] = {c.mask, 1 << kCarLayer, 1 << kWallLayer, c.mask & ~(1 << kCarLayer), 0};
        RayHit hits[2][std::size(masks)];
        bool found[2][std::size(masks)];
        for (int whole = 0; whole < 2; ++whole) {
            World().SetQueryShortcuts(whole == 0);
            Physics::BoxCastNearest(c.center, c.halfExtents, c.direction, c.orientation, c.distance, masks,
                                    c.skip, hits[whole], found[whole], c.triggers);
        }
        ExpectSame(Nearest(c), first, what + ", nearest, whole sweep");
        for (std::size_t i = 0; i < std::size(masks); ++i) {
            Cast alone = c;
            alone.mask = masks[i];
            const std::vector<RayHit> own = All(alone);
            const std::vector<RayHit> nearest(own.begin(), own.begin() + (own.empty() ? 0 : 1));
            for (int whole = 0; whole < 2; ++whole)
                ExpectSame(
                    found[whole][i] ? std::vector<RayHit>{hits[whole][i]} : std::vector<RayHit>{}, nearest,
                    what + ", mask " + std::to_string(i) + " of several" + (whole ? ", whole sweep" : ""));
        }
        World().SetQueryShortcuts(true);
    }

    // Rays and a box cast's broad test answer alike with the shortcuts on and off.
    void ExpectRaysAsTree(const Ray& r, std::size_t hits) {
        World().SetQueryShortcuts(false);
        const std::vector<RayHit> all = Physics::RaycastAll(r.origin, r.direction, r.distance, r.mask);
        const std::vector<RayHit> closest = Closest(r);
        World().SetQueryShortcuts(true);
        EXPECT_EQ(all.size(), hits) << r.name;
        ExpectSame(Physics::RaycastAll(r.origin, r.direction, r.distance, r.mask), all,
                   std::string(r.name) + ", every hit");
        ExpectSame(Closest(r), closest, std::string(r.name) + ", nearest");
    }
    void ExpectCandidatesAsTree(const Cast& c, const std::string& what) {
        World().SetQueryShortcuts(false);
        const std::vector<Collider*> tree = Candidates(c);
        World().SetQueryShortcuts(true);
        EXPECT_EQ(Candidates(c), tree) << what;
    }

    RigidBody* Body(SceneObject* g) { return g->GetComponent<RigidBody>(); }
};

TEST_F(BoxCastShortcutTest, AnswersAsTheWholeSweepOnATableOfScenes) {
    Ground(-1);
    SceneObject* self = Box({0, 0.5f, 0}, {2, 1, 4}, 1000);
    SceneObject* near = Box({0.5f, 0.5f, 8}, {2, 1, 2}, 1000);
    near->SetLayer(kCarLayer);
    SceneObject* far = Box({-0.5f, 0.5f, 16}, {2, 1, 4}, 1000);
    far->SetLayer(kCarLayer);
    // Two parts of one body side by side, the nearer one second.
    SceneObject* twin = Box({0, 0.5f, 30}, {1, 1, 1}, 1000);
    SceneObject* part = SceneObject::Create("Part");
    part->GetTransform()->SetParent(twin->GetTransform(), false);
    part->GetTransform()->SetLocalPosition({0, 0, -2});
    part->AddComponent<BoxCollider>();
    SceneObject* wall = SceneObject::Create("Wall");
    wall->SetLayer(kWallLayer);
    wall->GetTransform()->SetPosition({5, 0.5f, 10});
    wall->AddComponent<BoxCollider>()->SetSize({1, 3, 40});
    SceneObject* zone = SceneObject::Create("Zone");
    zone->GetTransform()->SetPosition({0, 0.5f, 4});
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    SceneObject* ramp = SceneObject::Create("Ramp");
    ramp->GetTransform()->SetPosition({-6, 0, 10});
    ramp->GetTransform()->SetRotation(Quat::Euler(0, 30, 0));
    ramp->AddComponent<MeshCollider>()->SetMesh({{-1, -1, -3}, {-1, 1, 3}, {1, 1, 3}, {1, -1, -3}},
                                                {0, 1, 2, 0, 2, 3});
    // On a lane of their own: a turned beam whose bounds begin well before the small block that
    // stands in front of it.
    SceneObject* beam = SceneObject::Create("Beam");
    beam->GetTransform()->SetPosition({20, 0.5f, 14});
    beam->GetTransform()->SetRotation(Quat::Euler(0, 45, 0));
    beam->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 14});
    SceneObject* block = SceneObject::Create("Block");
    block->GetTransform()->SetPosition({20, 0.5f, 11});
    block->AddComponent<BoxCollider>();
    // A turned beam whose bounds the next lane's diagonal path crosses while the beam itself stays
    // clear of it, and a block at the end of that path.
    SceneObject* slant = SceneObject::Create("Slant");
    slant->GetTransform()->SetPosition({33, 0.5f, 14});
    slant->GetTransform()->SetRotation(Quat::Euler(0, 45, 0));
    slant->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 8});
    SceneObject* stop = SceneObject::Create("Stop");
    stop->GetTransform()->SetPosition({35.8f, 0.5f, 19.6f});
    stop->AddComponent<BoxCollider>();
    // A block that the probe starts a hair short of, closer than any room kept for rounding.
    SceneObject* touch = SceneObject::Create("Touch");
    touch->GetTransform()->SetPosition({-20, 0.5f, 0});
    touch->AddComponent<BoxCollider>();
    // A block that a sideways probe only just reaches along the road with one corner.
    SceneObject* corner = SceneObject::Create("Corner");
    corner->GetTransform()->SetPosition({45, 0.5f, -0.8f});
    corner->AddComponent<BoxCollider>();
    Steps(1);

    const Vector3 probe{0.5f, 0.4f, 0.5f};
    const Quaternion none = Quat::identity;
    struct Case {
        const char* name;
        Cast cast;
        std::size_t hits;
    };
    const Case cases[] = {
        {"ahead: the start body, the zone, two cars, both parts of the twin",
         {{0, 0.5f, 0}, probe, {0, 0, 1}, none, 40, Physics::AllLayers, TriggerRule::Include, nullptr},
         5},
        {"ahead, triggers left out",
         {{0, 0.5f, 0}, probe, {0, 0, 1}, none, 40, ~0, TriggerRule::Skip, nullptr},
         4},
        {"ahead, the near car's body skipped",
         {{0, 0.5f, 0}, probe, {0, 0, 1}, none, 40, ~0, TriggerRule::Skip, Body(near)},
         3},
        {"ahead, cars only",
         {{0, 0.5f, 0}, probe, {0, 0, 1}, none, 40, 1 << kCarLayer, TriggerRule::Skip, nullptr},
         2},
        {"short of everything",
         {{0, 0.5f, 0}, probe, {0, 0, 1}, none, 1, ~0, TriggerRule::Skip, Body(self)},
         0},
        {"a miss into the sky",
         {{0, 0.5f, 0}, probe, {0, 1, 0}, none, 30, ~0, TriggerRule::Skip, Body(self)},
         0},
        {"sideways onto the wall past the car it starts in",
         {{0.5f, 0.5f, 8}, probe, {1, 0, 0}, none, 20, ~0, TriggerRule::Skip, nullptr},
         1},
        {"sideways onto the ramp's mesh",
         {{0, 0.5f, 10}, probe, {-1, 0, 0}, none, 20, ~0, TriggerRule::Skip, nullptr},
         1},
        {"a turned probe down onto the ground",
         {{0, 5, 24}, probe, {0, -1, 0}, Quat::Euler(0, 45, 10), 20, ~0, TriggerRule::Skip, nullptr},
         1},
        {"along the lane: the block before the beam",
         {{20, 0.5f, 0}, probe, {0, 0, 1}, none, 40, ~0, TriggerRule::Skip, nullptr},
         2},
        {"diagonally beside the turned beam onto the block beyond it",
         {{24.52f, 0.5f, 8.34f}, probe, {1, 0, 1}, none, 20, ~0, TriggerRule::Skip, nullptr},
         1},
        {"from a hair short of a block into it",
         {{-20, 0.5f, -1.005f}, probe, {0, 0, 1}, none, 5, ~0, TriggerRule::Skip, nullptr},
         1},
        {"sideways onto a block that overlaps the probe's path by a hand's breadth",
         {{40, 0.5f, 0}, probe, {1, 0, 0}, none, 10, ~0, TriggerRule::Skip, nullptr},
         1},
        {"from inside one part of the twin onto its other part",
         {{0, 0.5f, 30}, probe, {0, 0, -1}, none, 10, ~0, TriggerRule::Skip, nullptr},
         1},
        {"from inside the far car out through its back",
         {{-0.5f, 0.5f, 16}, probe, {0, 0, -1}, none, 5, 1 << kCarLayer, TriggerRule::Skip, nullptr},
         0},
        {"diagonally through the row",
         {{-2, 0.5f, 2}, probe, {0.2f, 0, 1}, none, 40, 1 << kCarLayer, TriggerRule::Skip, nullptr},
         2},
    };
    for (const Case& c : cases) {
        ExpectAsLibrary(c.cast, c.name, c.hits);
        ExpectCandidatesAsTree(c.cast, c.name);
    }

    struct RayCase {
        Ray ray;
        std::size_t hits;
    };
    const RayCase rays[] = {
        {{"down onto the ground", {3, 5, 3}, {0, -1, 0}, 20, ~0}, 1},
        {{"ahead through the zone, the cars and the twin", {0, 0.5f, -5}, {0, 0, 1}, 60, ~0}, 6},
        {{"ahead, cars only", {0, 0.5f, -5}, {0, 0, 1}, 60, 1 << kCarLayer}, 2},
        {{"down onto the ramp's mesh and the ground below it", {-6, 5, 10}, {0, -1, 0}, 20, ~0}, 2},
        {{"along the lane onto the block and the beam", {20, 0.5f, 0}, {0, 0, 1}, 40, ~0}, 2},
        {{"beside the turned beam onto the block beyond it", {24.52f, 0.5f, 8.34f}, {1, 0, 1}, 20, ~0}, 1},
        {{"sideways onto the corner block's near edge", {40, 0.5f, -0.35f}, {1, 0, 0}, 10, ~0}, 1},
        {{"short of everything", {0, 0.5f, -5}, {0, 0, 1}, 1, ~0}, 0},
    };
    for (const RayCase& r : rays) ExpectRaysAsTree(r.ray, r.hits);
}

TEST_F(BoxCastShortcutTest, FollowsStaticCollidersAddedMovedAndRemovedBetweenSteps) {
    Ground(-1);
    SceneObject* car = Box({0, 0.5f, 30}, {2, 1, 4}, 1000);
    car->SetLayer(kCarLayer);
    Steps(1);
    const Cast ahead{{0, 0.5f, 0}, {0.5f, 0.4f, 0.5f}, {0, 0, 1}, Quat::identity, 40,
                     ~0,           TriggerRule::Skip,  nullptr};
    const Ray ray{"ahead", {0, 0.5f, 0}, {0, 0, 1}, 40, ~0};
    ExpectAsLibrary(ahead, "the car alone", 1);
    ExpectRaysAsTree(ray, 1);

    // A road block laid across the lane mid-race, with no step between.
    SceneObject* block = SceneObject::Create("Block");
    block->GetTransform()->SetPosition({0, 0.5f, 12});
    block->AddComponent<BoxCollider>()->SetSize({6, 1, 1});
    ExpectAsLibrary(ahead, "a block laid in front of the car", 2);
    ExpectCandidatesAsTree(ahead, "a block laid in front of the car");
    ExpectRaysAsTree(ray, 2);
    EXPECT_EQ(Closest(ray).at(0).collider->GetSceneObject(), block);

    // Moved out of the lane, then far along the road past the car, each time pushed to the world
    // between two steps.
    block->GetTransform()->SetPosition({10, 0.5f, 12});
    Physics::PushPoses();
    ExpectAsLibrary(ahead, "the block moved aside", 1);
    ExpectCandidatesAsTree(ahead, "the block moved aside");
    ExpectRaysAsTree(ray, 1);
    block->GetTransform()->SetPosition({0, 0.5f, 38});
    Physics::PushPoses();
    ExpectAsLibrary(ahead, "the block moved behind the car", 2);
    ExpectRaysAsTree(ray, 2);
    EXPECT_EQ(Closest(ray).at(0).collider->GetSceneObject(), car);

    // A long rail down the middle of the whole road, which the search along the road keeps apart; the
    // probe and the ray start inside it, so it is no hit.
    SceneObject* rail = SceneObject::Create("Rail");
    rail->GetTransform()->SetPosition({0.2f, 0.5f, 100});
    rail->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
    rail->AddComponent<BoxCollider>()->SetSize({300, 0.2f, 0.2f});
    ExpectAsLibrary(ahead, "a rail along the lane", 2);
    ExpectCandidatesAsTree(ahead, "a rail along the lane");
    ExpectRaysAsTree(ray, 2);

    // Put away and back with no step between: it comes back with a new place in the simulation.
    rail->SetActive(false);
    rail->SetActive(true);
    ExpectAsLibrary(ahead, "the rail put away and back", 2);
    ExpectRaysAsTree(ray, 2);

    // Taken away again.
    rail->SetActive(false);
    block->SetActive(false);
    ExpectAsLibrary(ahead, "block and rail gone", 1);
    ExpectCandidatesAsTree(ahead, "block and rail gone");
    ExpectRaysAsTree(ray, 1);
    Steps(1);
    ExpectAsLibrary(ahead, "after a step", 1);
    ExpectRaysAsTree(ray, 1);
}

TEST_F(BoxCastShortcutTest, SeveralMasksWithoutRoomForTheirAnswersAreLoggedAndFindNothing) {
    Ground(-1);
    Steps(1);
    const int masks[] = {~0, ~0};
    RayHit hits[1];
    bool found[2] = {true, true};
    Physics::BoxCastNearest({0, 5, 0}, {1, 1, 1}, {0, -1, 0}, Quat::identity, 20, masks, nullptr, hits,
                            found);
    EXPECT_FALSE(found[0]);
    EXPECT_FALSE(found[1]);
    EXPECT_TRUE(log.Contains("BoxCastNearest"));
}

TEST_F(BoxCastShortcutTest, AKeptAnswerIsDroppedWhenTheWorldChanges) {
    Ground(-1);
    SceneObject* car = Box({0, 0.5f, 10}, {2, 1, 4}, 1000);
    car->SetLayer(kCarLayer);
    Steps(1);
    const Cast ahead{{0, 0.5f, 0}, {0.5f, 0.4f, 0.5f}, {0, 0, 1},         Quat::identity,
                     40,           1 << kCarLayer,     TriggerRule::Skip, nullptr};
    const std::vector<RayHit> before = Nearest(ahead);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].collider->GetSceneObject(), car);

    // Moved between two steps: the new answer, not the kept one.
    Body(car)->SetKinematic(true);
    car->GetTransform()->SetPosition({0, 0.5f, 20});
    Steps(1);
    ExpectAsLibrary(ahead, "moved further", 1);
    EXPECT_GT(Nearest(ahead)[0].distance, before[0].distance + 9);

    // A layer changed with no step between: the world hears nothing, the answer still follows.
    car->SetLayer(kWallLayer);
    ExpectAsLibrary(ahead, "off the car layer", 0);
    car->SetLayer(kCarLayer);
    ExpectAsLibrary(ahead, "back on the car layer", 1);

    // Taken onto the probing body with no step between: it now counts as that body's part.
    SceneObject* self = Box({0, 0.5f, -3}, {1, 1, 1}, 1000);
    SceneObject* part = SceneObject::Create("Part");
    part->SetLayer(kCarLayer);
    part->GetTransform()->SetPosition({0, 0.5f, 5});
    part->AddComponent<BoxCollider>();
    Steps(1);
    Cast fromSelf = ahead;
    fromSelf.skip = Body(self);
    ExpectAsLibrary(fromSelf, "a loose part ahead", 2);
    part->GetTransform()->SetParent(self->GetTransform());
    ExpectAsLibrary(fromSelf, "the part taken onto the probing body", 1);

    // Gone with no step between.
    car->SetActive(false);
    ExpectAsLibrary(fromSelf, "put away", 0);

    // A part on a layer the cast leaves out, taken onto the probing body and then put on the car
    // layer, and taken off again onto the car layer, each with no step between.
    SceneObject* loose = SceneObject::Create("Loose");
    loose->SetLayer(kWallLayer);
    loose->GetTransform()->SetPosition({0, 0.5f, 7});
    loose->AddComponent<BoxCollider>();
    Steps(1);
    ExpectAsLibrary(fromSelf, "a loose part on a layer left out", 0);
    loose->GetTransform()->SetParent(self->GetTransform());
    ExpectAsLibrary(fromSelf, "the part on a layer left out taken onto the probing body", 0);
    loose->SetLayer(kCarLayer);
    ExpectAsLibrary(fromSelf, "that part put on the car layer", 0);
    loose->GetTransform()->SetParent(nullptr);
    ExpectAsLibrary(fromSelf, "that part taken off the probing body", 1);
}

}  // namespace
}  // namespace physics_test
