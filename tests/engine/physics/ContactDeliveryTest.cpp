#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

// The listeners of a collider are found once and kept; these check that what a step hands out
// still follows the listeners and contacts of that moment.
class ContactDeliveryTest : public PhysicsFixture {
protected:
    // Ground, then two boxes resting on it, so both pairs begin in the same step, Left's first.
    SceneObject* Scene() {
        SceneObject* ground = Ground();
        for (const float x : {-2.0f, 2.0f}) Box({x, 0.5f, 0})->SetName(x < 0 ? "Left" : "Right");
        return ground;
    }
};

// On its first contact, adds a recorder to its own object, or turns its own collider off.
class FirstContactHook : public Behaviour, public ICollisionListener {
public:
    void OnContactBegin(const Collision& c) override {
        heard.push_back(c.sceneObject->GetName());
        if (heard.size() > 1) return;
        if (addRecorder)
            added = GetSceneObject()->AddComponent<Recorder>();
        else
            GetSceneObject()->GetComponent<BoxCollider>()->SetEnabled(false);
    }
    bool addRecorder = true;
    Recorder* added = nullptr;
    std::vector<std::string> heard;
};

TEST_F(ContactDeliveryTest, ListenerAddedInsideACallbackHearsTheRestOfThatStep) {
    auto* hook = Scene()->AddComponent<FirstContactHook>();
    Steps(1);
    ASSERT_EQ(hook->heard, (std::vector<std::string>{"Left", "Right"}));
    ASSERT_NE(hook->added, nullptr);
    ASSERT_EQ(hook->added->received.size(), 1u);
    EXPECT_EQ(hook->added->received[0].kind, "CollisionEnter");
    EXPECT_EQ(hook->added->received[0].other, "Right");
    Steps(1);
    EXPECT_EQ(hook->added->Count("CollisionStay"), 2);
}

TEST_F(ContactDeliveryTest, ColliderTurnedOffInsideACallbackStillHearsTheEventsUnderWay) {
    auto* hook = Scene()->AddComponent<FirstContactHook>();
    hook->addRecorder = false;
    Steps(1);
    EXPECT_EQ(hook->heard, (std::vector<std::string>{"Left", "Right"}));
    Steps(2);  // out of the world: its pairs end quietly
    EXPECT_EQ(hook->heard.size(), 2u);
}

TEST_F(ContactDeliveryTest, EachCallCarriesOnlyItsOwnPairsContacts) {
    SceneObject* ground = Scene();
    auto* log = ground->AddComponent<Recorder>();
    Steps(2);
    ASSERT_EQ(log->Count("CollisionEnter"), 2);
    ASSERT_EQ(log->Count("CollisionStay"), 2);
    for (const Received& r : log->received) {
        SCOPED_TRACE(r.kind + " " + r.other);
        ASSERT_GE(r.collision.ContactCount(), 1);
        EXPECT_LE(r.collision.ContactCount(), 4);
        for (const ContactPoint& p : r.collision.contacts) {
            EXPECT_EQ(p.thisCollider.Get(), ground->GetComponent<Collider>());
            EXPECT_EQ(p.otherCollider->GetSceneObject()->GetName(), r.other);
            EXPECT_EQ(p.point.x < 0, r.other == "Left");
        }
    }
    log->received.clear();
    for (Collider* c : {SceneObject::Find("Left")->GetComponent<Collider>(),
                        SceneObject::Find("Right")->GetComponent<Collider>()})
        c->GetAttachedRigidBody()->SetPosition(c->GetTransform()->GetPosition() + Vector3(0, 5, 0));
    Steps(1);
    ASSERT_EQ(log->Count("CollisionExit"), 2);
    for (const Received& r : log->received) EXPECT_EQ(r.collision.ContactCount(), 0) << r.other;
}

}  // namespace
}  // namespace physics_test
