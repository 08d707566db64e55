/*
 * Builds small object trees and checks what a Transform works out from its parents: world
 * position, rotation, inverse, change stamp and active state. The main tests read a leaf, change
 * something above it and read it again, so a kept value that missed the change shows up as a wrong
 * number. Expected positions come from scaling, then turning, then moving at each link, where a
 * yaw of 90 turns +Z onto +X. Steps within a test build on the pose the last one left, so their
 * order matters. Shorter tests cover lookups, refused cycles, layer names and seeded random
 * numbers.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class HierarchyTest : public testing_support::EngineFixture {};

// The absolute slack of 1e-4 takes up the float error of chained rotations. The checks are not
// fatal, so one call can report all three axes. A failure points at a line in here, which is why
// looping callers name their case with SCOPED_TRACE.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, WorldPoseComposesThroughParents) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved
    // by 10 in x.
    ExpectNear(child->GetTransform()->GetPosition(), {12, 0, 0});
    ExpectNear(child->GetTransform()->Forward(), {1, 0, 0});
    // Writing a world position runs those steps backwards: the offset (0, 0, 4) from the parent
    // turns back to (-4, 0, 0), and the scale halves it to (-2, 0, 0).
    child->GetTransform()->SetPosition({10, 0, 4});
    ExpectNear(child->GetTransform()->GetLocalPosition(), {-2, 0, 0});
}

// By default SetParent keeps the world pose and works out a new local one, so b's local x becomes
// 1 - 5 = -4. With false it keeps the local pose instead, and c lands at 5 + 1 = 6.
TEST_F(HierarchyTest, SetParentKeepsWorldPoseOrLocalPose) {
    SceneObject* a = SceneObject::Create("a");
    a->GetTransform()->SetPosition({5, 0, 0});
    SceneObject* b = SceneObject::Create("b");
    b->GetTransform()->SetPosition({1, 2, 3});
    b->GetTransform()->SetParent(a->GetTransform());
    ExpectNear(b->GetTransform()->GetPosition(), {1, 2, 3});
    ExpectNear(b->GetTransform()->GetLocalPosition(), {-4, 2, 3});
    SceneObject* c = SceneObject::Create("c");
    c->GetTransform()->SetPosition({1, 0, 0});
    c->GetTransform()->SetParent(a->GetTransform(), false);
    ExpectNear(c->GetTransform()->GetPosition(), {6, 0, 0});
    // Children stand in the order they were attached, b at 0 and c at 1, until c is moved ahead.
    EXPECT_EQ(a->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(a->GetTransform()->GetChild(1), c->GetTransform());
    c->GetTransform()->MoveToFirst();
    EXPECT_EQ(a->GetTransform()->GetChild(0), c->GetTransform());
}

// World poses are read again and again between moves: each read must see every change made up the
// chain since the last one, whichever ancestor moved and however the chain was rebuilt.
TEST_F(HierarchyTest, WorldPoseFollowsEveryChangeUpTheChainBetweenReads) {
    Transform* top = SceneObject::Create("top")->GetTransform();
    Transform* mid = SceneObject::Create("mid", top)->GetTransform();
    Transform* leaf = SceneObject::Create("leaf", mid)->GetTransform();
    Transform* other = SceneObject::Create("other")->GetTransform();
    other->SetPosition({0, 100, 0});
    leaf->SetLocalPosition({0, 0, 1});
    // This read comes before any move on purpose: without an earlier result to go stale, the reads
    // below would prove little.
    ExpectNear(leaf->GetPosition(), {0, 0, 1});

    top->SetPosition({10, 0, 0});
    ExpectNear(leaf->GetPosition(), {10, 0, 1});
    // The yaw swings the leaf's offset from +Z to +X, giving 10 + 1 = 11. The scale set on top
    // next stretches that offset but not top's own position: 10 + 3 = 13.
    mid->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(leaf->GetPosition(), {11, 0, 0});
    top->SetLocalScale({3, 3, 3});
    ExpectNear(leaf->GetPosition(), {13, 0, 0});
    // The middle link moves under a parent that has not changed for a long time.
    mid->SetParent(other, false);
    // mid kept its local yaw and zero offset, so the leaf sits one unit along +X from other, and
    // top's scale of 3 no longer counts.
    ExpectNear(leaf->GetPosition(), {1, 100, 0});
    // The leaf's own matrix was read last before the old parent moved again.
    top->SetPosition({-5, 0, 0});
    // top moved while the leaf was not below it, so rejoining has to pick up that move along with
    // the scale: -5 + 3 = -2.
    mid->SetParent(top, false);
    ExpectNear(leaf->GetPosition(), {-2, 0, 0});
    ExpectNear(leaf->PointToLocal({-2, 0, 0}), {0, 0, 0});
}

// Rotations and the world-to-local direction are kept between reads like the matrix: each must
// follow a grandparent's turn, a move of the parent and a reparent.
TEST_F(HierarchyTest, WorldRotationAndInverseFollowChangesUpTheChain) {
    Transform* top = SceneObject::Create("top")->GetTransform();
    Transform* mid = SceneObject::Create("mid", top)->GetTransform();
    Transform* leaf = SceneObject::Create("leaf", mid)->GetTransform();
    Transform* other = SceneObject::Create("other")->GetTransform();
    other->SetEulerAngles({0, 0, 90});
    leaf->SetLocalPosition({0, 0, 1});
    ExpectNear(leaf->Forward(), {0, 0, 1});
    ExpectNear(leaf->PointToLocal({0, 0, 1}), {0, 0, 0});

    top->SetEulerAngles({0, 90, 0});
    ExpectNear(leaf->Forward(), {1, 0, 0});
    ExpectNear(leaf->GetPosition(), {1, 0, 0});
    ExpectNear(leaf->PointToLocal({1, 0, 0}), {0, 0, 0});
    // Only a position changes here. The leaf's rotation stays right, but its inverse is out of
    // date, because the leaf now stands at (1, 5, 0).
    mid->SetLocalPosition({0, 5, 0});
    ExpectNear(leaf->PointToLocal({1, 5, 0}), {0, 0, 0});
    ExpectNear(leaf->DirToLocal({1, 0, 0}), {0, 0, 1});
    // The roll of 90 on other turns +Y onto -X, so mid's local (0, 5, 0) becomes (-5, 0, 0) and
    // the leaf's up becomes (-1, 0, 0). The leaf's own offset lies along the roll axis and stays
    // (0, 0, 1).
    mid->SetParent(other, false);
    ExpectNear(leaf->Up(), {-1, 0, 0});
    ExpectNear(leaf->GetPosition(), {-5, 0, 1});
    ExpectNear(leaf->PointToLocal({-5, 0, 1}), {0, 0, 0});
    // Setting a world rotation under a turned parent reads the parent's kept rotation back.
    leaf->SetRotation(Quat::Euler({0, 180, 0}));
    ExpectNear(leaf->Forward(), {0, 0, -1});
}

// A pose read partway down a chain between moves must not hide a later move from the objects below
// it, nor a rotation read hide a later move from the matrix, whichever of them is read first.
TEST_F(HierarchyTest, ReadsPartwayDownTheChainKeepEveryLaterMoveVisibleBelow) {
    Transform* top = SceneObject::Create("top")->GetTransform();
    Transform* mid = SceneObject::Create("mid", top)->GetTransform();
    Transform* leaf = SceneObject::Create("leaf", mid)->GetTransform();
    leaf->SetLocalPosition({0, 0, 1});
    struct Case {
        const char* what;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"the middle's position", [&] { (void)mid->GetPosition(); }},
        {"the middle's rotation", [&] { (void)mid->GetRotation(); }},
        {"the leaf's rotation", [&] { (void)leaf->GetRotation(); }},
        {"the leaf's change stamp", [&] { (void)leaf->ChangeVersion(); }},
        {"the leaf's position", [&] { (void)leaf->GetPosition(); }},
        {"the leaf's matrix",
         [&] {
             (void)leaf->PointToWorld({0, 1, 0});
         }},
    };
    // A fresh x for each case keeps a position left over from the case before from passing as the
    // right one.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 1;
        top->SetPosition({x, 0, 0});
        // The same read runs once between top's move and mid's turn, and again between that turn
        // and top's next move. It may bring just part of the chain up to date, and the checks
        // below need the rest to be noticed as well.
        c.read();
        const std::uint64_t stamp = leaf->ChangeVersion();
        mid->SetLocalEulerAngles({0, 90, 0});
        c.read();
        top->SetPosition({x, 2, 0});
        // mid's yaw puts the leaf at x + 1 and top lifts it to y = 2. Position is read before
        // rotation here, while after mid turns back the rotation comes first, so both orders are
        // tried.
        ExpectNear(leaf->GetPosition(), {x + 1, 2, 0});
        ExpectNear(leaf->PointToWorld({0, 1, 0}), {x + 1, 3, 0});
        ExpectNear(leaf->Forward(), {1, 0, 0});
        EXPECT_GT(leaf->ChangeVersion(), stamp);
        mid->SetLocalEulerAngles({0, 0, 0});
        ExpectNear(leaf->Forward(), {0, 0, 1});
        ExpectNear(leaf->PointToWorld({0, 1, 0}), {x, 3, 1});
        ExpectNear(leaf->GetPosition(), {x, 2, 1});
    }
}

// The X angle read alone is the very number the full Euler read gives, gimbal lock included.
TEST_F(HierarchyTest, TheXAngleAloneMatchesTheFullEulerRead) {
    Transform* t = SceneObject::Create("t")->GetTransform();
    // The turns include both poles, one just short of a pole, a negative zero and some beyond a
    // quarter turn.
    const Vector3 turns[] = {{0, 0, 0},    {30, 0, 0},     {-30, 45, 10}, {89.9f, 10, 20}, {90, 0, 0},
                             {-90, 30, 0}, {270, 200, 15}, {0, 180, 0},   {-0.0f, 0, 0},   {120, -60, 33}};
    for (const Vector3& e : turns) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        t->SetEulerAngles(e);
        const float alone = Quat::EulerX(t->GetRotation());
        const float full = t->GetEulerAngles().x;
        // Bits are compared because == on floats would let 0.0f pass for -0.0f.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(alone), std::bit_cast<std::uint32_t>(full));
        // Past a quarter turn the same rotation reads with another x; near one, gimbal lock rounds it.
        if (std::fabs(e.x) <= 90) {
            // An angle may read back a full turn away. If -30 comes back as 330, the difference is
            // 360, and the remainder makes that 0.
            EXPECT_NEAR(std::remainder(alone - e.x, 360.0f), 0, 0.2f);
        }
    }
}

// Physics tells a teleport from ChangeVersion: it must grow with any change up the chain, and hold
// while only objects elsewhere move.
TEST_F(HierarchyTest, ChangeVersionGrowsWithTheChainOnly) {
    Transform* top = SceneObject::Create("top")->GetTransform();
    Transform* mid = SceneObject::Create("mid", top)->GetTransform();
    Transform* leaf = SceneObject::Create("leaf", mid)->GetTransform();
    Transform* other = SceneObject::Create("other")->GetTransform();
    // The last change keeps the leaf's world pose, as SetParent does by default, and the stamp
    // must still grow: it follows changes in the chain, not a difference in the resulting pose.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"own move",
         [&] {
             leaf->SetLocalPosition({1, 0, 0});
         }},
        {"grandparent move",
         [&] {
             top->SetPosition({0, 3, 0});
         }},
        {"parent turn",
         [&] {
             mid->SetLocalEulerAngles({0, 30, 0});
         }},
        {"reparent of the parent", [&] { mid->SetParent(other); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Taken anew on each pass, since the changes pile up on the same chain.
        const std::uint64_t before = leaf->ChangeVersion();
        SceneObject::Create("elsewhere")->GetTransform()->SetPosition({9, 9, 9});
        EXPECT_EQ(leaf->ChangeVersion(), before);
        change();
        EXPECT_GT(leaf->ChangeVersion(), before);
    }
}

// Whether an object is active is kept, not walked: it must follow a flag anywhere up the chain and
// every change of parent, and an object switched off itself stays off when its parents come back.
TEST_F(HierarchyTest, ActivityFollowsFlagsUpTheChainAndReparents) {
    SceneObject* grand = SceneObject::Create("grand");
    SceneObject* parent = SceneObject::Create("parent", grand->GetTransform());
    SceneObject* child = SceneObject::Create("child", parent->GetTransform());
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool parentActive, childActive;
    };
    // Each step starts from the state the last one left, so they can't be reordered. Switching the
    // child off under an off grandparent changes neither answer; the step after it shows the flag
    // was remembered, with the parent back on and the child still off.
    const std::vector<Step> steps = {
        {"all on", [] {}, true, true},
        {"grandparent off", [&] { grand->SetActive(false); }, false, false},
        {"child off under an off grandparent", [&] { child->SetActive(false); }, false, false},
        {"grandparent on, child still off", [&] { grand->SetActive(true); }, true, false},
        {"child on", [&] { child->SetActive(true); }, true, true},
        {"child under an off object", [&] { child->GetTransform()->SetParent(off->GetTransform()); }, true,
         false},
        {"child back to the root", [&] { child->GetTransform()->SetParent(nullptr); }, true, true},
        {"child under parent again", [&] { child->GetTransform()->SetParent(parent->GetTransform()); }, true,
         true},
        {"parent, with child, under an off object",
         [&] { parent->GetTransform()->SetParent(off->GetTransform()); }, false, false},
        {"the off object comes on", [&] { off->SetActive(true); }, true, true},
        {"reordered among siblings", [&] { parent->GetTransform()->MoveToFirst(); }, true, true},
        {"grandparent of the new chain off", [&] { off->SetActive(false); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(parent->IsActiveInTree(), step.parentActive);
        EXPECT_EQ(child->IsActiveInTree(), step.childActive);
        EXPECT_EQ(child->GetTransform()->IsLive(), step.childActive);
    }
}

TEST_F(HierarchyTest, FindByNameAndPath) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* body = SceneObject::Create("Body", root->GetTransform());
    SceneObject* wheel = SceneObject::Create("Wheel", body->GetTransform());
    // A path goes down one child per name, starting below the transform it is asked on. Wheel
    // alone fails because it is a grandchild.
    EXPECT_EQ(root->GetTransform()->Find("Body/Wheel"), wheel->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Wheel"), nullptr);
    // The static Find takes a path from a root object or a bare name at some depth. It passes over
    // objects that are inactive in the tree, so switching Body off hides Wheel too, although
    // Wheel's own flag is still on.
    EXPECT_EQ(SceneObject::Find("Root/Body/Wheel"), wheel);
    EXPECT_EQ(SceneObject::Find("Wheel"), wheel);
    body->SetActive(false);
    EXPECT_EQ(SceneObject::Find("Wheel"), nullptr);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisables) {
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    SceneObject* g = SceneObject::Create("g");
    // No one clears g's own flag; its new parent alone makes it inactive.
    g->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(g->IsActiveInTree());
    EXPECT_EQ(g->GetScene(), off->GetScene());
}

TEST_F(HierarchyTest, CycleIsRefused) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", a->GetTransform());
    // b already hangs below a, so this would close a loop that a walk up the parents could never
    // leave. The call leaves a at the root and logs an error.
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetParent"));
}

TEST_F(HierarchyTest, ComponentLookupByTypeAndName) {
    SceneObject* a = SceneObject::Create("a");
    // Nothing was added here: Create gives an object its Transform. An unknown type name reads as
    // null.
    EXPECT_NE(a->GetComponent<Transform>(), nullptr);
    EXPECT_EQ(a->GetComponentByTypeName("Transform"), a->GetTransform());
    EXPECT_EQ(a->GetComponentByTypeName("Nope"), nullptr);
}

TEST(Layers, NamesAndMasks) {
    LayerMask::SetLayerName(10, "CarBody");
    EXPECT_EQ(LayerMask::IndexOf("CarBody"), 10);
    EXPECT_EQ(LayerMask::IndexOf("Default"), 0);
    EXPECT_EQ(LayerMask::IndexOf("Missing"), -1);
    // Each name sets the bit of its index, so 0 and 10 give 1 + 1024 = 1025.
    EXPECT_EQ(LayerMask::MaskOf({"Default", "CarBody"}), 1 | (1 << 10));
}

// Whole numbers leave out the upper bound and floats may reach it. Both runs must draw the same
// count with the same bounds straight after seeding, or the sequences could not be compared.
TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Between(0, 10));
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Between(0, 10), a[i]);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
    // With equal bounds the half-open range is empty, and the bound itself comes back.
    EXPECT_EQ(Random::Between(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = Random::Between(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
