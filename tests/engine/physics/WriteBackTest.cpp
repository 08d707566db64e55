#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::BoxCollider;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;

class WriteBackTest : public physics_test::PhysicsFixture {};

// Bodies nested in one another's objects, each flying on its own: the step writes every body's
// pose into its transform parents first, so a parent's write never drags a child body it already
// placed, whichever body joined the world first.
TEST_F(WriteBackTest, NestedBodiesEachEndWhereTheirOwnMotionTookThem) {
    struct Case {
        const char* name;
        std::vector<int> joinOrder;  // 0 the outermost object, each next one a child of the one before
    };
    const Case cases[] = {
        {"outer first", {0, 1}},
        {"inner first", {1, 0}},
        {"innermost first, three deep", {2, 1, 0}},
        {"middle first, three deep", {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        const std::size_t depth = c.joinOrder.size();
        std::vector<SceneObject*> objects;
        for (std::size_t i = 0; i < depth; ++i) {
            SceneObject* o = SceneObject::Create("level", i ? objects.back()->GetTransform() : nullptr);
            // Far apart, so they never touch.
            o->GetTransform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
            o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            objects.push_back(o);
        }
        std::vector<Vector3> velocity(depth);
        for (int i : c.joinOrder) {
            auto* body = objects[static_cast<std::size_t>(i)]->AddComponent<RigidBody>();
            body->SetUseGravity(false);
            velocity[static_cast<std::size_t>(i)] = {0, 1.0f + static_cast<float>(i),
                                                     2.0f * static_cast<float>(i)};
            body->SetVelocity(velocity[static_cast<std::size_t>(i)]);
        }
        const int steps = 25;
        Steps(steps);
        const float seconds = 0.02f * steps;
        for (std::size_t i = 0; i < depth; ++i) {
            const Vector3 expected = Vector3(10.0f * static_cast<float>(i), 0, 0) + velocity[i] * seconds;
            const Vector3 at = objects[i]->GetTransform()->GetPosition();
            EXPECT_NEAR(at.x, expected.x, 1e-3f) << "level " << i;
            EXPECT_NEAR(at.y, expected.y, 1e-3f) << "level " << i;
            EXPECT_NEAR(at.z, expected.z, 1e-3f) << "level " << i;
        }
    }
}

}  // namespace
