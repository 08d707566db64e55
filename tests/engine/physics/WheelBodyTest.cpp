#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class WheelBodyTest : public PhysicsFixture {};

// Wheels find the body they push again only when a body comes or goes on their object or above
// it: other bodies (bullets, crates) come and go all race without making them look. Whichever way
// the car's own body comes and goes, its wheels push it while it is there and nothing after.
TEST_F(WheelBodyTest, WheelsPushTheBodyAboveThemAsBodiesComeAndGo) {
    enum class Event { None, OthersComeAndGo, BodyAddedLate, BodyRemoved };
    struct Case {
        const char* name;
        Event event;
    };
    // The car ends on its wheels, its root 0.5 above the ground; without pushing wheels it would
    // lie on its shell. A removed body leaves it where it stood on them.
    const Case cases[] = {
        {"nothing else happens", Event::None},
        {"other bodies come and go every step", Event::OthersComeAndGo},
        {"the car's body added after its wheels", Event::BodyAddedLate},
        {"the car's body removed", Event::BodyRemoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        Ground(0, {20, 1, 20});
        SceneObject* car = SceneObject::Create("Car");
        car->GetTransform()->SetPosition({0, 0.8f, 0});
        auto* shell = car->AddComponent<BoxCollider>();
        shell->SetSize({1.8f, 0.5f, 4});
        shell->SetCenter({0, 0.3f, 0});
        std::vector<WheelCollider*> wheels;
        for (const Vector3& spot : {Vector3(-0.8f, 0, 1.4f), Vector3(0.8f, 0, 1.4f), Vector3(-0.8f, 0, -1.4f),
                                    Vector3(0.8f, 0, -1.4f)}) {
            SceneObject* w = SceneObject::Create("Wheel", car->GetTransform());
            w->GetTransform()->SetLocalPosition(spot);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            wheel->SetTravel(0.3f);
            wheels.push_back(wheel);
        }
        if (c.event == Event::BodyAddedLate) Steps(10);  // the wheels have looked and found none
        auto* body = car->AddComponent<RigidBody>();
        body->SetMass(1000);
        body->SetCenterOfMass({0, 0, 0});
        SceneObject* other = nullptr;
        for (int i = 0; i < 150; ++i) {
            if (c.event == Event::OthersComeAndGo) {
                if (other) Object::DestroyAtOnce(other);
                other = Box({8, 2, 0});
            }
            Steps(1);
        }
        if (c.event == Event::BodyRemoved) {
            Object::DestroyAtOnce(body);
            Steps(30);
        }
        EXPECT_NEAR(car->GetTransform()->GetPosition().y, 0.5f, 0.01f);
        for (WheelCollider* w : wheels) EXPECT_TRUE(w->IsGrounded());
    }
}

}  // namespace
}  // namespace physics_test
