/*
 * Runs tweens against real scene objects and checks where the transforms stand after a given
 * stretch of simulated time. The fixture supplies the engine; a test creates objects, starts
 * tweens through Tweens, and nothing moves until Step runs frames. Expected positions therefore
 * depend on the frame count times the frame length. The cases cover moves under a parent, paths,
 * the end of a tween whose transform is destroyed, and tweens that drive plain values through
 * callbacks.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/ExpectVector.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using tween_test::ExpectNear;

namespace {

class TransformTweenTest : public testing_support::EngineFixture {
protected:
    // With the default frame length, four frames make one second, the duration of many tweens
    // here.
    void Step(int frames, float dt = 0.25f) { engine->RunFrames(frames, dt); }
};

TEST_F(TransformTweenTest, MoveRotateAndScaleStartWhereTheTransformStandsWhenTheyStart) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    SceneObject* obj = SceneObject::Create("obj", parent->GetTransform());
    Transform* t = obj->GetTransform();

    Tweens::MoveLocal(t, {0, 0, 4}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tweens::Rotate(t, Vector3{0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(t, {3, 3, 3}, 1.0f).SetEase(Ease::Linear);
    Step(1);
    // Moved during the delay: the move starts from there, not from where it was made.
    t->SetLocalPosition({0, 0, 2});
    // One second has now passed. The delay used half of it, so the move is halfway from z 2 to z 4
    // and stands at 3, while the undelayed rotation and scale are finished.
    Step(3);
    ExpectNear(t->GetLocalPosition(), {0, 0, 3});
    ExpectNear(t->GetPosition(), {10, 0, 3});
    ExpectNear(t->GetLocalScale(), {3, 3, 3});
    EXPECT_LT(Quat::Angle(t->GetRotation(), Quat::Euler(0, 90, 0)), 0.01f);
    Step(2);
    ExpectNear(t->GetLocalPosition(), {0, 0, 4});

    // World moves and world rotations ignore the parent's placement.
    Tweens::Move(t, {1, 2, 3}, 0.5f);
    Tweens::Rotate(t, Vector3{58.884f, 27.34f, 209.244f}, 0.5f);
    Step(2);
    ExpectNear(t->GetPosition(), {1, 2, 3});
    // Rotations are compared by the angle between them, because different Euler angles can
    // describe the same orientation.
    EXPECT_LT(Quat::Angle(t->GetRotation(), Quat::Euler(58.884f, 27.34f, 209.244f)), 0.01f);
    Tweens::RotateLocal(t, Vector3{-12, 0, 0}, 1.0f).SetEase(Ease::OutQuad);
    Step(4);
    EXPECT_LT(Quat::Angle(t->GetLocalRotation(), Quat::Euler(-12, 0, 0)), 0.01f);
}

TEST_F(TransformTweenTest, LocalPathWithFacingEndsOnItsLastPointFacingAlongTheWay) {
    SceneObject* car = SceneObject::Create("car");
    car->GetTransform()->SetPosition({0, 0, 50});
    car->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
    SceneObject* gem = SceneObject::Create("gem", car->GetTransform());
    gem->GetTransform()->SetLocalPosition({4, 0, -6});
    const Vector3 end{0, 1.5f, 0};
    // The lerp gives (1.6, 0.9, -2.4), and the offset moves it to (3.6, 1.9, -2.4), which bends
    // the path away from the straight line.
    const Vector3 mid = Vec3::Lerp({4, 0, -6}, end, 0.6f) + Vector3{2, 1, 0};
    bool arrived = false;
    Tweens::Path(gem->GetTransform(), {mid, end, end}, 0.5f, {PathType::CatmullRom, true, true})
        .OnComplete([&] { arrived = true; });
    Vector3 lastLocal = gem->GetTransform()->GetLocalPosition();
    // Ten frames of 0.05 s cover the 0.5 s path; the arrival flag ends the loop early if
    // completion comes sooner.
    for (int i = 0; i < 10 && !arrived; ++i) {
        Step(1, 0.05f);
        const Vector3 now = gem->GetTransform()->GetLocalPosition();
        const Vector3 moved = now - lastLocal;
        // It faces the way it moves (in the parent's frame, as the path is local).
        if (Vec3::Magnitude(moved) > 0.05f) {
            // A dot product above 0.7 allows about 45 degrees between facing and travel. The slack
            // is needed because the movement is a chord over a whole frame, while the path keeps
            // curving within it.
            EXPECT_GT(
                Vec3::Dot(gem->GetTransform()->GetLocalRotation() * Vec3::forward, Vec3::Normalized(moved)),
                0.7f);
        }
        lastLocal = now;
    }
    EXPECT_TRUE(arrived);
    ExpectNear(gem->GetTransform()->GetLocalPosition(), end);
    // The car is both moved and turned, so this fails if the local path were applied in world
    // space.
    ExpectNear(gem->GetTransform()->GetPosition(), car->GetTransform()->PointToWorld(end));
}

TEST_F(TransformTweenTest, WorldPathHopRisesOverItsApexAndLandsAtConstantSpeed) {
    SceneObject* robot = SceneObject::Create("robot");
    const Vector3 S{0, 0, 0}, E{8, 0, 6};
    // The distance from S to E is 10, so the apex is (4, 8.2, 3).
    const Vector3 A = S + (E - S) * 0.5f + Vector3{0, Vec3::Magnitude(E - S) * 0.82f, 0};
    // Linear easing is essential here: another ease would change the speed along the path and make
    // the equal-step check below meaningless.
    Tweens::Path(robot->GetTransform(), {S, A, E, E}, 1.0f).SetEase(Ease::Linear);
    float highest = 0;
    std::vector<float> steps;
    Vector3 last = S;
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.1f);
        const Vector3 p = robot->GetTransform()->GetPosition();
        highest = std::max(highest, p.y);
        steps.push_back(Vec3::Distance(p, last));
        last = p;
    }
    ExpectNear(last, E);
    EXPECT_NEAR(highest, A.y, 0.2f);
    // Steps are straight distances between frames, slightly shorter than the arc where the path
    // bends, hence the five percent margin.
    for (float s : steps) EXPECT_NEAR(s, steps.front(), 0.05f * steps.front());
}

TEST_F(TransformTweenTest, DestroyedTransformEndsItsTweenQuietly) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->GetTransform());
    int updates = 0, completes = 0;
    // Owned by the parent, moving the child: the child's end still ends it.
    Tweens::Move(child->GetTransform(), {5, 0, 0}, 1.0f)
        .SetOwner(parent)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Step(1);
    EXPECT_EQ(updates, 1);
    // The parent that owns the tween is still alive, so only the loss of the moved transform can
    // stop it. The tween must vanish without another update and without reporting completion.
    Object::DestroyAtOnce(child);
    Step(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweenTest, GetterSetterHookDrivesAnyValueKind) {
    SceneObject* holder = SceneObject::Create("holder");
    struct Widget {
        float alpha = 1.0f;
        Color tint{1, 1, 1, 1};
    } widget;
    // The start value comes from the getter, here 1, and each step goes out through the setter.
    // Value below takes its start explicitly and needs only a setter.
    Tweens::To<float>(
        holder, [&] { return widget.alpha; }, [&](const float& v) { widget.alpha = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::Value<Color>(holder, Color{1, 0, 0, 1}, Color{0, 0, 1, 0}, 1.0f, [&](const Color& c) {
        widget.tint = c;
    }).SetEase(Ease::Linear);
    // The callbacks hold references to the local widget, so both tweens have to finish before the
    // test returns; the four frames stepped in total cover their full second.
    Step(2);
    EXPECT_FLOAT_EQ(widget.alpha, 0.5f);
    EXPECT_EQ(widget.tint, (Color{0.5f, 0, 0.5f, 0.5f}));
    Step(2);
    EXPECT_FLOAT_EQ(widget.alpha, 0.0f);
    EXPECT_EQ(widget.tint, (Color{0, 0, 1, 0}));
}

}  // namespace
