#include <gmock/gmock.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class HierarchyTest : public testing_support::EngineFixture {};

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
    ExpectNear(child->GetTransform()->GetPosition(), {12, 0, 0});
    ExpectNear(child->GetTransform()->Forward(), {1, 0, 0});
    child->GetTransform()->SetPosition({10, 0, 4});
    ExpectNear(child->GetTransform()->GetLocalPosition(), {-2, 0, 0});
}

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
    ExpectNear(leaf->GetPosition(), {0, 0, 1});

    top->SetPosition({10, 0, 0});
    ExpectNear(leaf->GetPosition(), {10, 0, 1});
    mid->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(leaf->GetPosition(), {11, 0, 0});
    top->SetLocalScale({3, 3, 3});
    ExpectNear(leaf->GetPosition(), {13, 0, 0});
    // The middle link moves under a parent that has not changed for a long time.
    mid->SetParent(other, false);
    ExpectNear(leaf->GetPosition(), {1, 100, 0});
    // The leaf's own matrix was read last before the old parent moved again.
    top->SetPosition({-5, 0, 0});
    mid->SetParent(top, false);
    ExpectNear(leaf->GetPosition(), {-2, 0, 0});
    ExpectNear(leaf->PointToLocal({-2, 0, 0}), {0, 0, 0});
}

TEST_F(HierarchyTest, FindByNameAndPath) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* body = SceneObject::Create("Body", root->GetTransform());
    SceneObject* wheel = SceneObject::Create("Wheel", body->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Body/Wheel"), wheel->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Wheel"), nullptr);
    EXPECT_EQ(SceneObject::Find("Root/Body/Wheel"), wheel);
    EXPECT_EQ(SceneObject::Find("Wheel"), wheel);
    body->SetActive(false);
    EXPECT_EQ(SceneObject::Find("Wheel"), nullptr);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisables) {
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    SceneObject* g = SceneObject::Create("g");
    g->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(g->IsActiveInTree());
    EXPECT_EQ(g->GetScene(), off->GetScene());
}

TEST_F(HierarchyTest, CycleIsRefused) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", a->GetTransform());
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetParent"));
}

TEST_F(HierarchyTest, ComponentLookupByTypeAndName) {
    SceneObject* a = SceneObject::Create("a");
    EXPECT_NE(a->GetComponent<Transform>(), nullptr);
    EXPECT_EQ(a->GetComponentByTypeName("Transform"), a->GetTransform());
    EXPECT_EQ(a->GetComponentByTypeName("Nope"), nullptr);
}

TEST(Layers, NamesAndMasks) {
    LayerMask::SetLayerName(10, "CarBody");
    EXPECT_EQ(LayerMask::IndexOf("CarBody"), 10);
    EXPECT_EQ(LayerMask::IndexOf("Default"), 0);
    EXPECT_EQ(LayerMask::IndexOf("Missing"), -1);
    EXPECT_EQ(LayerMask::MaskOf({"Default", "CarBody"}), 1 | (1 << 10));
}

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
    EXPECT_EQ(Random::Between(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = Random::Between(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
