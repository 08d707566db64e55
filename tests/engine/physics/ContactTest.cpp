/*
 * Builds small scenes, runs whole fixed steps and compares the collision and trigger callbacks
 * that arrive with what the geometry must produce. A Recorder on an object keeps its callbacks in
 * arrival order; the tests read them back with Count where the number matters and with Sequence
 * where the number of stays depends on timing. Moves and switches made between two Steps calls
 * show up as callbacks only in the steps that follow, so each check comes after the steps it
 * relies on. Destroyer and ColliderRemover act from inside a callback instead, changing the world
 * while a step is still handing out its events.
 */
#include <cmath>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;
using ::testing::ElementsAre;

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, CollisionEnterStayExitWithContactsAndRelativeVelocity) {
    SceneObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    SceneObject* ball = Ball({0, 2.5f, 0});
    auto* ballLog = ball->AddComponent<Recorder>();
    // The ball's underside starts at y = 2, so the fall takes about 0.64 s, or 32 steps of 0.02 s.
    // The other steps of the 60 leave time for stays.
    Steps(60);
    ASSERT_GE(ballLog->Count("CollisionEnter"), 1);
    const Received& enter = ballLog->received.front();
    EXPECT_EQ(enter.kind, "CollisionEnter");
    EXPECT_EQ(enter.other, "Ground");
    EXPECT_FALSE(enter.collision.rigidBody);  // the ground is static
    // Fell 2 m: about sqrt(2 g h) = 6.3 m/s; the ground moves up relative to the ball.
    EXPECT_NEAR(enter.collision.relativeVelocity.y, 6.3f, 0.4f);
    ASSERT_GE(enter.collision.ContactCount(), 1);
    // The reference points into the record kept in ballLog. Further steps add records and may move
    // them in memory, so cp and enter are read only before the next Steps call.
    const ContactPoint& cp = enter.collision.GetContact(0);
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);  // toward the receiver
    EXPECT_NEAR(cp.point.y, 0.0f, 0.1f);
    EXPECT_EQ(cp.thisCollider.Get(), ball->GetComponent<Collider>());
    EXPECT_EQ(cp.otherCollider.Get(), ground->GetComponent<Collider>());
    EXPECT_GT(enter.collision.impulse.y, 0.0f);

    // The ground hears the same contact from its side.
    ASSERT_GE(groundLog->Count("CollisionEnter"), 1);
    const Received& mirrored = groundLog->received.front();
    EXPECT_EQ(mirrored.other, "Ball");
    EXPECT_EQ(mirrored.collision.rigidBody.Get(), ball->GetComponent<RigidBody>());
    // The velocity is that of the other side minus that of the receiver: 0 - (-6.3) = 6.3 for the
    // ball and -6.3 - 0 = -6.3 for the ground.
    EXPECT_NEAR(mirrored.collision.relativeVelocity.y, -enter.collision.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(mirrored.collision.GetContact(0).normal.y, -1.0f, 1e-3f);

    // At y = 10 two steps of falling cannot bring the ball back to the ground, so the pair ends
    // and no second enter can follow.
    ball->GetComponent<RigidBody>()->SetPosition({0, 10, 0});
    Steps(2);
    EXPECT_THAT(ballLog->Sequence(), ElementsAre("CollisionEnter", "CollisionStay", "CollisionExit"));
    EXPECT_THAT(groundLog->Sequence(), ElementsAre("CollisionEnter", "CollisionStay", "CollisionExit"));
    // Sequence folds repeats of a kind into one entry, so a doubled exit would pass the check
    // above. Only the count rules it out.
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(ballLog->received.back().collision.ContactCount(), 0);
}

TEST_F(ContactTest, TriggerSeesABodyMovedOnlyByItsTransform) {
    SceneObject* zone = SceneObject::Create("Zone");
    zone->GetTransform()->SetPosition({10, 0, 0});
    // The zone has no RigidBody. The events below depend on the car having one, and being
    // kinematic the car stays where its transform puts it.
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* zoneLog = zone->AddComponent<Recorder>();

    SceneObject* car = Box({0, 0, 0});
    car->GetComponent<RigidBody>()->SetKinematic(true);
    auto* carLog = car->AddComponent<Recorder>();
    // A collider without a rigidBody never makes a trigger speak.
    SceneObject* post = SceneObject::Create("Post");
    post->AddComponent<BoxCollider>();
    post->GetTransform()->SetPosition({0, 0, 5});

    // The zone spans x = 9 to 11 and the car -0.5 to 0.5, so silence is expected before the move.
    Steps(3);
    EXPECT_TRUE(zoneLog->received.empty());
    car->GetTransform()->SetPosition({10, 0.5f, 0});
    // The post goes into the zone together with the car, its top face at y = 0 just under the
    // car's bottom. If it were reported, a record named "Post" would fail the name check below.
    post->GetTransform()->SetPosition({10, -0.5f, 0});
    Steps(3);
    car->GetTransform()->SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_THAT(zoneLog->Sequence(), ElementsAre("TriggerEnter", "TriggerStay", "TriggerExit"));
    EXPECT_THAT(carLog->Sequence(), ElementsAre("TriggerEnter", "TriggerStay", "TriggerExit"));
    for (const Received& r : zoneLog->received) EXPECT_EQ(r.other, "Box");
    ASSERT_FALSE(carLog->received.empty());
    EXPECT_EQ(carLog->received.front().other, "Zone");

    // The trigger itself moved onto a resting body by its transform is seen too.
    zoneLog->received.clear();
    zone->GetTransform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_THAT(zoneLog->Sequence(), ElementsAre("TriggerEnter"));
}

TEST_F(ContactTest, TriggerOnAChildReportsToTheBodyObjectToo) {
    SceneObject* car = Box({0, 0, 0});
    car->GetComponent<RigidBody>()->SetUseGravity(false);
    auto* carLog = car->AddComponent<Recorder>();
    // The blade has no RigidBody of its own. It belongs to the body of its parent, which is why
    // both the blade and the car receive its trigger events.
    SceneObject* blade = SceneObject::Create("Blade", car->GetTransform());
    blade->GetTransform()->SetLocalPosition({0, 0, 2});
    blade->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* bladeLog = blade->AddComponent<Recorder>();
    SceneObject* target = Box({0, 0, 6});
    target->GetComponent<RigidBody>()->SetUseGravity(false);
    target->SetName("Target");

    // At 5 m/s the blade's front goes from z = 2.5 to the target's face at 5.5 in 0.6 s, or 30
    // steps. The car's own front at 0.5 needs 5 m, or 50 steps, so 60 steps cover both meetings.
    car->GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    Steps(60);  // the blade rides with the moving body into the target
    ASSERT_GE(bladeLog->Count("TriggerEnter"), 1);
    EXPECT_GE(carLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(bladeLog->received.front().other, "Target");
    // The body's own solid collider hit the target as well.
    EXPECT_GE(carLog->Count("CollisionEnter"), 1);
}

TEST_F(ContactTest, ListenerAddedWhileTouchingHearsStaysAndOneRemovedHearsNothing) {
    Ground();
    SceneObject* box = Box({-2, 0.5f, 0});
    // A body whose collider sits on a child, heard through the body's object.
    SceneObject* cart = SceneObject::Create("Cart");
    cart->GetTransform()->SetPosition({2, 0.5f, 0});
    cart->AddComponent<RigidBody>();
    SceneObject* hull = SceneObject::Create("Hull", cart->GetTransform());
    hull->AddComponent<BoxCollider>();
    // The pairs begin during these steps while no listener exists, so their enter events pass
    // unheard.
    Steps(10);  // resting on the ground, nobody listening yet

    auto* boxLog = box->AddComponent<Recorder>();
    auto* cartLog = cart->AddComponent<Recorder>();
    Steps(3);
    // A listener that comes late gets no enter made up for it: the pair is already going on, so
    // its first event is a stay.
    EXPECT_THAT(boxLog->Sequence(), ElementsAre("CollisionStay"));
    EXPECT_THAT(cartLog->Sequence(), ElementsAre("CollisionStay"));
    // The cart's object receives the event, but the contact names the collider on the child that
    // really touched.
    EXPECT_EQ(cartLog->received.front().collision.GetContact(0).thisCollider.Get(),
              hull->GetComponent<Collider>());

    // Taken away while touching: nothing more arrives, and a new listener hears stays again.
    Object::DestroyAtOnce(boxLog);
    // boxLog points to a destroyed component until the next line gives it a new one. These steps
    // run the touching pair with no listener on the box.
    Steps(2);
    boxLog = box->AddComponent<Recorder>();
    Steps(1);
    EXPECT_THAT(boxLog->Sequence(), ElementsAre("CollisionStay"));
    box->GetComponent<RigidBody>()->SetPosition({-2, 5, 0});
    Steps(1);
    EXPECT_THAT(boxLog->Sequence(), ElementsAre("CollisionStay", "CollisionExit"));
}

TEST_F(ContactTest, LayerMatrixAndPairIgnoreFilterContacts) {
    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool collides;
    };
    // The three cases share one engine, so each pass builds its own objects and must clean up both
    // these and the layer matrix.
    for (const Case c : {Case{"plain", false, false, true}, Case{"layers", true, false, false},
                         Case{"pair", false, true, false}}) {
        SceneObject* ground = Ground();
        ground->SetLayer(9);
        SceneObject* ball = Ball({0, 1, 0});
        ball->SetLayer(8);
        auto* logBall = ball->AddComponent<Recorder>();
        Physics::IgnoreLayerPair(8, 9, c.ignoreLayers);
        Physics::IgnorePair(ball->GetComponent<Collider>(), ground->GetComponent<Collider>(), c.ignorePair);
        // The pair was set as (8, 9) and is asked for as (9, 8): the order of the two layers must
        // not matter.
        EXPECT_EQ(Physics::LayerPairIgnored(9, 8), c.ignoreLayers) << c.name;
        Steps(50);
        // The ball falls 0.5 m and then rests at y = 0.5. With contacts filtered out it falls for
        // the whole second, to about y = -4, so 0.4 divides the two outcomes clearly.
        EXPECT_EQ(ball->GetTransform()->GetPosition().y > 0.4f, c.collides) << c.name;
        EXPECT_EQ(logBall->Count("CollisionEnter") > 0, c.collides) << c.name;
        Object::DestroyAtOnce(ground);
        Object::DestroyAtOnce(ball);
        // The matrix outlives the destroyed objects. Without this reset the "pair" case would
        // start with the layers still ignored.
        Physics::IgnoreLayerPair(8, 9, false);
    }
}

TEST_F(ContactTest, ChangingTheMatrixOrLayerWhileTouchingTakesEffect) {
    SceneObject* ground = Ground();
    SceneObject* box = Box({0, 0.5f, 0});
    Steps(20);
    const float rest = box->GetTransform()->GetPosition().y;
    EXPECT_NEAR(rest, 0.5f, 0.03f);
    Physics::IgnoreLayerPair(0, 0, true);
    // Half a second of free fall is about 1.2 m, well past the 0.5 m asked for. A pair kept alive
    // from before the change would hold the box up.
    Steps(25);
    EXPECT_LT(box->GetTransform()->GetPosition().y, rest - 0.5f);
    // Moving the falling box onto another layer makes the ground solid for it again.
    Physics::IgnoreLayerPair(0, 0, false);
    // The box is still partly inside the 1 m thick ground at this point. With the layers colliding
    // again, a ground left in place would get in the way of the fall.
    Object::DestroyAtOnce(ground);
    SceneObject* floor = Ground(-5);
    floor->SetLayer(3);
    Physics::IgnoreLayerPair(0, 3, true);
    // Runs the pair as ignored for a while first, so that SetLayer below is a change made in
    // mid-fall. The box is still more than 3 m above the floor.
    Steps(5);
    box->SetLayer(4);
    Steps(100);
    // The floor's top is at -5 and the box is 0.5 m from centre to face, so it rests at -4.5.
    EXPECT_NEAR(box->GetTransform()->GetPosition().y, -4.5f, 0.05f);
}

TEST_F(ContactTest, CompoundBodyTellsWhichOfItsCollidersTouched) {
    Ground();
    SceneObject* body = SceneObject::Create("Cart");
    body->GetTransform()->SetPosition({0, 0.52f, 0});
    body->AddComponent<RigidBody>();
    auto* cartLog = body->AddComponent<Recorder>();
    SceneObject* left = SceneObject::Create("Left", body->GetTransform());
    left->GetTransform()->SetLocalPosition({-2, 0, 0});
    left->AddComponent<SphereCollider>();
    SceneObject* right = SceneObject::Create("Right", body->GetTransform());
    right->GetTransform()->SetLocalPosition({2, 0.5f, 0});
    right->AddComponent<SphereCollider>();
    auto* rightLog = right->AddComponent<Recorder>();
    // The left sphere's underside starts 0.02 m above the ground and lands on about the fourth
    // step. The right one starts at 0.52 m and comes down only as the body tips over.
    Steps(5);
    // Only the lower, left sphere has touched so far.
    ASSERT_EQ(cartLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(cartLog->received.front().collision.GetContact(0).thisCollider.Get(),
              left->GetComponent<Collider>());
    EXPECT_TRUE(rightLog->received.empty());
    Steps(100);
    // Both have touched by now; the body's object heard both, the right sphere only its own.
    std::set<Collider*> touched;
    // Exit records carry no contacts and add nothing here, so the set holds just the colliders
    // named by enters and stays.
    for (const Received& r : cartLog->received)
        for (const ContactPoint& cp : r.collision.contacts) touched.insert(cp.thisCollider.Get());
    EXPECT_EQ(touched,
              (std::set<Collider*>{left->GetComponent<Collider>(), right->GetComponent<Collider>()}));
    ASSERT_GE(rightLog->Count("CollisionEnter"), 1);
    for (const Received& r : rightLog->received)
        for (const ContactPoint& cp : r.collision.contacts)
            EXPECT_EQ(cp.thisCollider.Get(), right->GetComponent<Collider>());
    // The two spheres move as one body.
    EXPECT_NEAR(right->GetTransform()->GetPosition().x - left->GetTransform()->GetPosition().x, 4.0f, 0.1f);
}

// Destroys the other object at once from inside the callback.
class Destroyer : public Behaviour, public ICollisionListener {
public:
    // A ball can be due for both this call and OnZoneEnter in one step, since the ground and the
    // zone each have a Destroyer. The object is therefore tested before it is destroyed.
    void OnContactBegin(const Collision& c) override {
        ++calls;
        if (c.sceneObject) Object::DestroyAtOnce(c.sceneObject.Get());
    }
    void OnZoneEnter(Collider* other) override {
        ++calls;
        Object::DestroyAtOnce(other->GetSceneObject());
    }
    int calls = 0;
};

TEST_F(ContactTest, ObjectsDestroyedInsideCallbacksAreSafe) {
    SceneObject* ground = Ground();
    ground->AddComponent<Destroyer>();
    std::vector<Recorder*> logs;
    for (int i = 0; i < 4; ++i) {
        // With a radius of 0.5 and 1.5 m between centres the balls do not touch each other. At y =
        // 0.45 each starts 0.05 m inside the ground, so contact comes without a fall.
        SceneObject* ball = Ball({static_cast<float>(i) * 1.5f, 0.45f, 0});
        logs.push_back(ball->AddComponent<Recorder>());
    }
    SceneObject* zone = SceneObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    // Placed at y = 0.25 this covers y = 0 to 0.5 over all four balls, so they meet the zone and
    // the ground together.
    zone->GetComponent<BoxCollider>()->SetSize({20, 0.5f, 20});
    zone->GetTransform()->SetPosition({0, 0.25f, 0});
    zone->AddComponent<Destroyer>();
    Steps(3);
    // The balls own the only bodies in the scene. The ground and the zone have none, and their two
    // colliders are what the last check counts.
    EXPECT_EQ(World().BodyCount(), 0);
    Steps(3);
    EXPECT_EQ(World().ColliderCount(), 2);
}

// Removes, from inside the callback, the collider of the other body that touched.
class ColliderRemover : public Behaviour, public ICollisionListener {
public:
    void OnContactBegin(const Collision& c) override {
        // Takes the collider alone and leaves its object and body alive, so the body loses one
        // shape while the step is still handing out events.
        if (!c.contacts.empty()) Object::DestroyAtOnce(c.contacts.front().otherCollider.Get());
        Physics::Raycast({0, 5, 0}, {0, -1, 0});  // the world must be sound for queries right away
    }
};

TEST_F(ContactTest, ColliderOfACompoundRemovedInsideACallbackIsSafe) {
    SceneObject* ground = Ground();
    ground->AddComponent<ColliderRemover>();
    SceneObject* cart = SceneObject::Create("Cart");
    cart->GetTransform()->SetPosition({0, 0.52f, 0});
    cart->AddComponent<RigidBody>();
    for (const float x : {-1.0f, 1.0f}) {
        SceneObject* part = SceneObject::Create("Part", cart->GetTransform());
        part->GetTransform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>();
    }
    // Both spheres start 0.02 m above the ground and touch within the first few steps. The
    // remaining half second lets the body, now without shapes, drop below y = 0.
    Steps(30);
    EXPECT_TRUE(cart->CollectInTree<Collider>().empty());
    EXPECT_LT(cart->GetTransform()->GetPosition().y, 0.0f);  // nothing holds it up any more
}

TEST_F(ContactTest, DeactivatedColliderEndsItsPairsQuietlyAndReentersOnReturn) {
    Ground();
    SceneObject* box = Box({0, 0.5f, 0});
    auto* boxLog = box->AddComponent<Recorder>();
    Steps(5);
    EXPECT_EQ(boxLog->Count("CollisionEnter"), 1);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(boxLog->Count("CollisionExit"), 0);
    // With its collider off the body falls freely for two steps. Place and speed are put back so
    // that the box returns to the same touching position as before.
    box->GetComponent<RigidBody>()->SetPosition({0, 0.5f, 0});
    box->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(2);
    // The second enter shows that switching off really ended the old pair. Had it merely been
    // paused, the box would hear stays.
    EXPECT_EQ(boxLog->Count("CollisionEnter"), 2);
}

}  // namespace
}  // namespace physics_test
