#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "gameplay/level/GameUtils.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

using engine::Vector3;

// Sits beside a car's own handlers and keeps every contact that began, as they saw it.
class ContactProbe final : public engine::Behaviour, public engine::ICollisionListener {
public:
    std::vector<engine::Collision> begun;
    void OnContactBegin(const engine::Collision& collision) override { begun.push_back(collision); }
};

class CarContactTest : public CarFixture {
protected:
    static constexpr int kProfile = 5010;

    void SetUp() override {
        CarFixture::SetUp();
        ResHelper::Init();
        Road();
    }
    Vector3 Pos(const CarBase* car) const { return car->GetTransform()->GetPosition(); }
    Vector3 Vel(const CarBase* car) const { return car->rigbody->GetVelocity(); }
    int Collides() const { return engine::AudioSystem::Get().Recorder()->StartCount("collide"); }
    std::size_t Pulses() const { return engine::Haptics::Recorder()->Played().size(); }
    // Sparks of contacts placed under a car.
    static int Sparks(const CarBase* car) {
        int n = 0;
        for (const auto& child : car->GetSceneObject()->Children())
            if (!child->IsDestroyRequested() && child->GetName().find("pengzhuang") != std::string::npos) ++n;
        return n;
    }
    // The contact `with` hands to a handler: other's velocity minus the receiver's is `rel`, one
    // point between the two cars.
    static engine::Collision ContactFrom(CarBase* with, const Vector3& rel, const Vector3& at) {
        engine::Collision c;
        c.sceneObject = with->GetSceneObject();
        c.transform = with->GetTransform();
        c.rigidBody = with->rigbody;
        c.relativeVelocity = rel;
        engine::ContactPoint p;
        p.point = at;
        p.normal = {1, 0, 0};
        c.contacts.push_back(p);
        return c;
    }
    // A host and a computer car, both driving for a moment.
    void Pair(const Vector3& aiAt, CarPlayer*& host, CarAI*& ai, float hostHeight = 0) {
        host = Host(1001, {0, hostHeight, 0});
        ai = Computer(kProfile, aiAt);
        ASSERT_TRUE(host && ai);
        host->Play();
        ai->Play();
        Frames(3);
    }
    // Two computer cars side by side, `gap` apart between their centres, with the host far behind.
    void Neighbours(float gap, CarPlayer*& host, CarAI*& one, CarAI*& two) {
        host = Host(1001, {0, 0, -30});
        one = Computer(kProfile, {-gap / 2, 0, 0});
        two = Computer(kProfile, {gap / 2, 0, 0});
        ASSERT_TRUE(host && one && two);
        for (CarBase* car :
             {static_cast<CarBase*>(host), static_cast<CarBase*>(one), static_cast<CarBase*>(two)})
            car->Play();
        Frames(2);
    }
    static void Remove(std::initializer_list<CarBase*> cars) {
        for (CarBase* car : cars) engine::Object::DestroyAtOnce(car->GetSceneObject());
    }
};

// Squared relative speed decides what a contact shows: the target nudge and sound above 20, the
// spark above 5, the haptic pulse always.
TEST_F(CarContactTest, TheHostsContactAnswersInBandsOfSquaredRelativeSpeed) {
    struct Case {
        float relX;  // a glancing contact: relative speed all sideways
        bool nudge, sparks;
    };
    const Case cases[] = {
        {std::sqrt(21.0f), true, true},
        {std::sqrt(19.0f), false, true},
        {std::sqrt(6.0f), false, true},
        {std::sqrt(4.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relX * c.relX);
        CarPlayer* host = nullptr;
        CarAI* ai = nullptr;
        Pair({2.5f, 0, 1}, host, ai);
        const int sounds = Collides();
        const std::size_t pulses = Pulses();
        const float target = host->targetX();
        const Vector3 v = Vel(ai);
        host->OnContactBegin(ContactFrom(ai, {c.relX, 0, 0}, Pos(ai)));

        const float side = std::clamp(c.relX * 0.5f, -1.0f, 1.0f);
        EXPECT_NEAR(Vel(ai).x, v.x - side, 1e-4f);  // shoved away from the host
        EXPECT_EQ(ai->state(), CarState::OutOfControl);
        EXPECT_FLOAT_EQ(ai->outOfControlTime, 0.4f);  // a spell never lasts less
        EXPECT_FLOAT_EQ(host->targetX(), c.nudge ? target + side * 0.2f : target);
        EXPECT_EQ(Collides(), sounds + (c.nudge ? 1 : 0));
        EXPECT_EQ(Sparks(ai), c.sparks ? 1 : 0);
        EXPECT_EQ(Pulses(), pulses + 1);
        Remove({host, ai});
    }
}

// The shove and push of a contact are clamped: 10 sideways, 8 along z, and a car straight ahead
// is pushed forward by its own speed x 0.03, at most 2 m/s, with no sideways shove.
TEST_F(CarContactTest, TheShoveAndPushAreClampedAndACarStraightAheadIsPushedForward) {
    struct Case {
        const char* what;
        Vector3 aiAt;
        Vector3 aiVel;  // set just before the contact
        Vector3 rel;
        Vector3 expected;
    };
    const Case cases[] = {
        {"beside, shove of at most 1", {2.5f, 0, 1}, {-2, 0, 10}, {-6, 0, 0}, {-1, 0, 10}},
        {"beside, shoved past -10", {2.5f, 0, 1}, {-9.5f, 0, 10}, {6, 0, 0}, {-10, 0, 10}},
        {"beside, shoved past 10", {-2.5f, 0, 1}, {9.5f, 0, 10}, {-6, 0, 0}, {10, 0, 10}},
        {"beside, push clamp", {2.5f, 0, 1}, {0, 0, 10}, {0, 0, -30}, {0, 0, 18}},
        {"ahead, small forward push", {0.2f, 0, 6}, {0, 0, 20}, {3, 0, -2}, {0, 0, 20 + 0.6f + 1}},
        {"ahead, forward push capped", {0.2f, 0, 6}, {0, 0, 90}, {3, 0, 0}, {0, 0, 92}},
        {"behind, no forward push", {0.2f, 0, -6}, {0, 0, 20}, {3, 0, 0}, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarPlayer* host = nullptr;
        CarAI* ai = nullptr;
        Pair(c.aiAt, host, ai);
        ai->GetTransform()->SetPosition(c.aiAt);
        ai->rigbody->SetPosition(c.aiAt);
        host->GetTransform()->SetPosition({0, 0, 0});
        host->rigbody->SetPosition({0, 0, 0});
        ai->rigbody->SetVelocity(c.aiVel);
        const float target = host->targetX();
        host->OnContactBegin(ContactFrom(ai, c.rel, c.aiAt));
        const Vector3 v = Vel(ai);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        if (std::fabs(c.aiAt.x) < 0.5f) {
            EXPECT_FLOAT_EQ(host->targetX(), target);  // head-on: no nudge
        }
        Remove({host, ai});
    }
}

// During the coasting stop at the level end, contacts still shove but give no haptic pulse.
TEST_F(CarContactTest, ContactsDuringTheCoastingStopGiveNoHapticPulse) {
    CarPlayer* host = nullptr;
    CarAI* ai = nullptr;
    Pair({2.5f, 0, 1}, host, ai);
    host->DelayStopDrive(30, Pos(host).z);
    ASSERT_TRUE(host->isDelayStop);
    const std::size_t pulses = Pulses();
    host->OnContactBegin(ContactFrom(ai, {5, 0, 0}, Pos(ai)));
    EXPECT_EQ(ai->state(), CarState::OutOfControl);
    EXPECT_EQ(Pulses(), pulses);
}

// A contact may not launch the host upward: a climb faster than after the last step keeps a fifth,
// unless both cars are in the air.
TEST_F(CarContactTest, AnUpwardBounceIsCutToAFifthUnlessBothCarsFly) {
    struct Case {
        const char* what;
        float height;  // of both cars, with the road gone when above 3
        float climb;   // the host's vertical speed at the contact
        float expected;
    };
    const Case cases[] = {
        {"on the road, bounced up", 0, 5, 1},
        {"on the road, falling", 0, -3, -3},
        {"both flying", 8, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarPlayer* host = nullptr;
        CarAI* ai = nullptr;
        Pair({2.5f, c.height, 1}, host, ai, c.height);
        ASSERT_EQ(host->carWheels->IsFly(), c.height > 3);
        Vector3 v = Vel(host);
        v.y = c.climb;
        host->rigbody->SetVelocity(v);
        host->OnContactBegin(ContactFrom(ai, {3, 0, 0}, Pos(ai)));
        EXPECT_NEAR(Vel(host).y, c.expected, 1e-4f);
        Remove({host, ai});
    }
}

// A real glancing contact through the physics step: the computer car loses control and every
// contact that begins gives one pulse.
TEST_F(CarContactTest, DrivingIntoAComputerCarTakesItsControl) {
    CarPlayer* host = nullptr;
    CarAI* ai = nullptr;
    Pair({2.4f, 0, 0}, host, ai);
    auto* probe = host->GetSceneObject()->AddComponent<ContactProbe>();
    host->targetX(2.6f);  // steer into it
    const std::size_t pulses = Pulses();
    for (int i = 0; i < 100 && probe->begun.empty(); ++i) Frames(1);
    ASSERT_FALSE(probe->begun.empty());
    EXPECT_EQ(ai->state(), CarState::OutOfControl);
    EXPECT_EQ(Pulses() - pulses, probe->begun.size());
}

// Computer cars meeting each other: the other goes out of control for a x 0.02 s, the target
// nudge above 10, the spark above 5.
TEST_F(CarContactTest, ComputerCarsColliding) {
    struct Case {
        float relX;
        bool nudge, spark;
    };
    const Case cases[] = {
        {std::sqrt(11.0f), true, true},
        {std::sqrt(9.0f), false, true},
        {-std::sqrt(11.0f), true, true},
        {std::sqrt(4.5f), false, false},
    };
    for (const Case& c : cases) {
        const float a = c.relX * c.relX;
        SCOPED_TRACE(a);
        CarPlayer* host = nullptr;
        CarAI *one = nullptr, *two = nullptr;
        Neighbours(3, host, one, two);
        const float target = one->targetX();
        one->OnContactBegin(ContactFrom(two, {c.relX, 0, 0}, {0, 0.5f, 0}));
        EXPECT_EQ(two->state(), CarState::OutOfControl);
        EXPECT_NE(one->state(), CarState::OutOfControl);  // only the other car
        EXPECT_FLOAT_EQ(two->outOfControlTime, 0.4f);
        EXPECT_NEAR(one->targetX(), c.nudge ? target + std::clamp(c.relX * 0.5f, -1.0f, 1.0f) * 0.2f : target,
                    1e-5f);
        EXPECT_EQ(Sparks(two), c.spark ? 1 : 0);
        EXPECT_EQ(Sparks(one), 0);
        Remove({host, one, two});
    }
}

// Two computer cars driven into each other through the physics step both lose control.
TEST_F(CarContactTest, TwoComputerCarsDrivenTogetherBothLoseControl) {
    CarPlayer* host = nullptr;
    CarAI *one = nullptr, *two = nullptr;
    Neighbours(2.6f, host, one, two);
    bool oneLost = false, twoLost = false;
    for (int i = 0; i < 60 && !(oneLost && twoLost); ++i) {
        if (!oneLost && !twoLost) {  // drawn toward each other until they touch
            one->rigbody->SetVelocity({4, 0, Vel(one).z});
            two->rigbody->SetVelocity({-4, 0, Vel(two).z});
        }
        Frames(1);
        oneLost = oneLost || one->state() == CarState::OutOfControl;
        twoLost = twoLost || two->state() == CarState::OutOfControl;
    }
    EXPECT_TRUE(oneLost);
    EXPECT_TRUE(twoLost);
}

// Something ahead makes a computer car swerve, but not while another car is within 10 beside it.
TEST_F(CarContactTest, AComputerCarDoesNotTurnWhileAnotherCarIsBesideIt) {
    struct Case {
        const char* what;
        float neighbourX;  // 0: no neighbour
        bool turns;
    };
    const Case cases[] = {
        {"alone", 0, true},
        {"a car 6 to its left", -6, false},
        {"a car 6 to its right", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarPlayer* host = Host(1001, {0, 0, -40});
        CarAI* ai = Computer(kProfile, {0, 0, 0});
        CarAI* neighbour = c.neighbourX != 0 ? Computer(kProfile, {c.neighbourX, 0, 0}) : nullptr;
        // A standing obstacle straight ahead, inside the radar.
        engine::SceneObject* block = engine::SceneObject::Create("Block");
        block->SetLayer(GameUtils::LayerObstacle);
        block->GetTransform()->SetPosition({0, 1, 12});
        block->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 2, 1});
        host->Play();
        ai->Play();
        if (neighbour) neighbour->Play();
        bool turned = false;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            turned = turned || ai->state() == CarState::Turning;
        }
        EXPECT_EQ(turned, c.turns);
        engine::Object::DestroyAtOnce(block);
        Remove({host, ai});
        if (neighbour) Remove({neighbour});
    }
}

}  // namespace
}  // namespace cars_test
