/*
 * Checks the TransformExtension helpers against placements worked out by hand. The fixture puts t
 * under a parent that is moved and scaled, so a helper that confuses world with local space gives
 * visibly different numbers. Within a test the steps build on each other: each edit starts from
 * the placement the one before it left, so their order matters.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "foundation/util/TransformExtension.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using TE = TransformExtension;

namespace {

// Compares component by component, so equal rotations written with different angles count as
// different: 360 does not match 0.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class TransformExtensionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        parent = SceneObject::Create("parent")->GetTransform();
        // With this offset and the scale below, a child's world x is 10 + 2 * local x, and its
        // world y and z are twice the local ones.
        parent->SetPosition(Vector3(10, 0, 0));
        parent->SetLocalScale(Vector3(2, 2, 2));
        t = SceneObject::Create("t", parent)->GetTransform();
    }
    Transform* parent = nullptr;
    Transform* t = nullptr;
};

TEST_F(TransformExtensionTest, PositionEditsReplaceOrAddOnlyTheNamedCoordinates) {
    t->SetPosition(Vector3(1, 2, 3));
    TE::setXZ(t, 7, 9);
    ExpectNear(t->GetPosition(), Vector3(7, 2, 9));
    TE::translateY(t, 1);
    ExpectNear(t->GetPosition(), Vector3(7, 3, 9));
    TE::setLocalX(t, 0);
    // World (7, 3, 9) is local (-1.5, 1.5, 4.5) under this parent; only x was then replaced.
    ExpectNear(t->GetLocalPosition(), Vector3(0, 1.5f, 4.5f));
    TE::translateLocal(t, Vector3(1, 1, 1));
    ExpectNear(t->GetLocalPosition(), Vector3(1, 2.5f, 5.5f));
    // Clears the world position, not the local one: zeroing the local position would leave t at
    // the parent's (10, 0, 0).
    TE::resetPosition(t);
    ExpectNear(t->GetPosition(), Vector3(0, 0, 0));
}

TEST_F(TransformExtensionTest, ScaleEdits) {
    TE::setScaleXYZ(t, 2, 3, 4);
    TE::scaleXZ(t, 0.5f, 2);
    ExpectNear(t->GetLocalScale(), Vector3(1, 3, 8));
    TE::flipXY(t);
    ExpectNear(t->GetLocalScale(), Vector3(-1, -3, 8));
    // Drops the signs but keeps the sizes, whereas resetScale below returns to 1 on each axis.
    TE::resetFilpXYZ(t);
    ExpectNear(t->GetLocalScale(), Vector3(1, 3, 8));
    TE::resetScale(t);
    ExpectNear(t->GetLocalScale(), Vector3(1, 1, 1));
}

TEST_F(TransformExtensionTest, OneAngleRotationZeroesTheOtherAngles) {
    // Three non-zero angles to start with, so an x of 10 or a z of 30 that survived the next call
    // would show.
    t->SetEulerAngles(Vector3(10, 20, 30));
    TE::setRotationY(t, 90);
    ExpectNear(t->GetEulerAngles(), Vector3(0, 90, 0));
    TE::setLocalRotation(t, 0, 0, 45);
    ExpectNear(t->GetLocalEulerAngles(), Vector3(0, 0, 45));
}

TEST_F(TransformExtensionTest, RotateTurnsAboutTheTransformsOwnAxis) {
    t->SetLocalRotation(engine::Quat::Euler(0, 0, 90));  // own y axis now points along world -x
    TE::rotateY(t, 90);
    ExpectNear(t->Forward(), Vector3(0, 1, 0));  // about world y it would point along +x
    TE::setLocalRotation(t, 0, 0, 0);
    TE::rotateY(t, 90);
    ExpectNear(t->Forward(), Vector3(1, 0, 0));
}

TEST_F(TransformExtensionTest, ResetParentWithoutParentOnlyResetsThePlacement) {
    t->SetLocalPosition(Vector3(1, 2, 3));
    t->SetLocalScale(Vector3(5, 5, 5));
    t->SetLocalEulerAngles(Vector3(0, 30, 0));
    // A null target leaves t under its present parent and clears only the local position, scale
    // and rotation.
    TE::ResetParent(t, nullptr);
    EXPECT_EQ(t->GetParent(), parent);
    ExpectNear(t->GetLocalPosition(), Vector3(0, 0, 0));
    ExpectNear(t->GetLocalScale(), Vector3(1, 1, 1));
    ExpectNear(t->GetLocalEulerAngles(), Vector3(0, 0, 0));

    Transform* other = SceneObject::Create("other")->GetTransform();
    // The optional offset becomes the local position under the new parent, in place of zero.
    TE::ResetParent(t, other, Vector3(0, 1, 0));
    EXPECT_EQ(t->GetParent(), other);
    ExpectNear(t->GetLocalPosition(), Vector3(0, 1, 0));
}

TEST_F(TransformExtensionTest, ResetGlobalClearsTheWorldPlacement) {
    t->SetPosition(Vector3(3, 3, 3));
    t->SetEulerAngles(Vector3(0, 45, 0));
    TE::resetGlobal(t);
    ExpectNear(t->GetPosition(), Vector3(0, 0, 0));
    ExpectNear(t->Forward(), Vector3(0, 0, 1));
    ExpectNear(t->GetLocalScale(), Vector3(1, 1, 1));
}

TEST_F(TransformExtensionTest, GetChildsSkipsInactiveBranches) {
    Transform* a = SceneObject::Create("a", t)->GetTransform();
    Transform* a1 = SceneObject::Create("a1", a)->GetTransform();
    Transform* b = SceneObject::Create("b", t)->GetTransform();
    SceneObject::Create("b1", b);
    // Switching b off must drop b1 as well, though b1 itself was never switched off. The expected
    // list starts with t itself and names each parent before its child.
    b->GetSceneObject()->SetActive(false);
    EXPECT_EQ(TE::getChilds(t), (std::vector<Transform*>{t, a, a1}));
}

}  // namespace
