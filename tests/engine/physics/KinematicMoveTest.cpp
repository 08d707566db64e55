#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class KinematicMoveTest : public PhysicsFixture {};

// A kinematic body moved through its transform (or gliding) gets its box once where it moved, not
// again in the step; casts and the step's pairs must meet it at its new place and nowhere else,
// however far each move takes it.
TEST_F(KinematicMoveTest, MovedKinematicBodyIsMetOnlyWhereItNowIs) {
    enum class How { Transform, Glide };
    struct Case {
        const char* name;
        bool trigger;
        How how;
        std::vector<float> moves;  // x of the mover, one move before each step
    };
    const Case cases[] = {
        {"trigger put there at once", true, How::Transform, {10}},
        {"trigger put there step by step", true, How::Transform, {4, 7, 10}},
        {"solid put there at once", false, How::Transform, {10}},
        {"solid gliding there step by step", false, How::Glide, {4, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        SceneObject* mover = Box({0, 0, 0});
        mover->SetName("Mover");
        mover->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        auto* body = mover->GetComponent<RigidBody>();
        body->SetKinematic(true);
        // A free box the mover ends up overlapping on one side.
        SceneObject* target = Box({10, 0, 0.8f});
        target->GetComponent<RigidBody>()->SetUseGravity(false);
        auto* seen = target->AddComponent<Recorder>();
        Steps(2);

        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const Vector3 to{c.moves[i], 0, 0};
            if (c.how == How::Glide)
                body->GlideTo(to);
            else
                mover->GetTransform()->SetPosition(to);
            Steps(1);
            const bool arrived = i + 1 == c.moves.size();
            EXPECT_EQ(seen->Count(c.trigger ? "TriggerEnter" : "CollisionEnter"), arrived ? 1 : 0)
                << "after move " << i;
        }
        // Right after the step that moved it, before any later step could refresh it.
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({10, 5, -0.3f}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Mover");
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        EXPECT_FALSE(Physics::Raycast({0, 5, -0.3f}, {0, -1, 0}, 10));
    }
}

}  // namespace
}  // namespace physics_test
