#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class StaticMoveTest : public PhysicsFixture {};

// A static collider moved by its transform is refreshed once where it moved, not again in the step;
// casts and bodies must meet it at its new place and nowhere else, however it moved.
TEST_F(StaticMoveTest, MovedStaticColliderIsMetOnlyWhereItNowIs) {
    struct Case {
        const char* name;
        std::vector<float> moves;  // x of the platform, one move before each step
        bool newLayer;             // put on another layer in the frame of its last move
    };
    const Case cases[] = {
        {"moved once", {10}, false},
        {"moved on steps running", {5, 10}, false},
        {"moved back and forth", {10, 0, 10}, false},
        {"moved and put on another layer", {10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        SceneObject* platform = Ground(0, {2, 1, 2});
        platform->SetName("Platform");
        SceneObject* resting = Box({0, 0.5f, 0});
        Steps(100);  // the box has come to rest on the platform and sleeps
        ASSERT_NEAR(resting->GetTransform()->GetPosition().y, 0.5f, 0.02f);

        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            platform->GetTransform()->SetPosition({c.moves[i], -0.5f, 0});
            if (c.newLayer && i + 1 == c.moves.size()) platform->SetLayer(3);
            Steps(1);
        }
        // Right after the step that moved it, before any later step could refresh it.
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({10, 5, -0.8f}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Platform");
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
        EXPECT_FALSE(Physics::Raycast({0, 5, 0.9f}, {0, -1, 0}, 10));

        SceneObject* dropped = Box({10, 1.5f, 0});
        Steps(60);
        // The box left behind falls; the one dropped onto the new place stays on it.
        EXPECT_LT(resting->GetTransform()->GetPosition().y, -1.0f);
        EXPECT_NEAR(dropped->GetTransform()->GetPosition().y, 0.5f, 0.02f);
    }
}

}  // namespace
}  // namespace physics_test
