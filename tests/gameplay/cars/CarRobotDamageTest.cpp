/*
 * Checks how a car takes damage, changes into a robot and back, and dies into debris. The tests
 * push a car into a state through its energy, SubHP, TransformToRobotDirect or Death, then read
 * flags, active bodies, events and the runtime's statistics. Listeners are added before the
 * action, since the order of events is part of what is checked. Several waits sit just before and
 * just after an expected moment, so a changed clip or duration means adjusting both.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/events/Payload.h"
#include "gameplay/actors/Actor.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

class CarRobotDamageTest : public CarFixture {
protected:
    // A null handle counts as inactive, and so does a body under an inactive parent.
    bool Active(const engine::Handle<engine::Transform>& t) const {
        return t && t->GetSceneObject()->IsActiveInTree();
    }
};

TEST_F(CarRobotDamageTest, AFullBarTurnsTheCarIntoARobotThatDrainsBackOverItsRobotTime) {
    Road();
    CarPlayer* host = Host();
    Record({EventID::HostStartTransfotmToRobot, EventID::HostEndTransfotmToRobot});
    host->Play();
    Run(1);
    const float robotTime = host->attribute()->robotTime();
    // Filling the bar is itself the trigger; no separate call starts the change.
    host->energy(static_cast<float>(host->attribute()->transformEnergy()));
    // The form flips at once; the robot body shows after the driving fade clip (0.6 s).
    EXPECT_TRUE(host->isRobot);
    EXPECT_FALSE(Active(host->carTruck));
    EXPECT_EQ(events, (std::vector<int>{EventID::HostStartTransfotmToRobot}));
    EXPECT_TRUE(host->bianshenFadeObj->ActiveFlag());
    // 0.55 s falls short of the 0.6 s clip and 0.1 s more makes 0.65 s, so the two waits bracket
    // the swap of bodies.
    Run(0.55f);
    EXPECT_FALSE(Active(host->robotTruck));
    Run(0.1f);
    EXPECT_TRUE(Active(host->robotTruck));
    EXPECT_FALSE(host->bianshenFadeObj->ActiveFlag());
    EXPECT_EQ(events.back(), EventID::HostEndTransfotmToRobot);
    EXPECT_EQ(host->robotAnimator->CurrentState(0).name, "bianshen_in");

    // A standing robot keeps its energy.
    const float kept = host->energy();
    host->drive = false;
    Run(1);
    EXPECT_FLOAT_EQ(host->energy(), kept);
    host->drive = true;
    // The figures fit a drain that begins when the robot body shows, about 0.05 s before the
    // standing pause: robotTime - 0.25 s has drained after this wait, and the next 0.5 s passes
    // robotTime by 0.25 s.
    Run(robotTime - 0.3f);
    EXPECT_TRUE(host->isRobot);
    Run(0.5f);
    EXPECT_FALSE(host->isRobot);  // drained: back to the car wheels at once
    EXPECT_FLOAT_EQ(host->energy(), 0);
    // The car body returns once the robot's state and the backward fade have played.
    EXPECT_FALSE(Active(host->carTruck));
    Run(2);
    EXPECT_TRUE(Active(host->carTruck));
    EXPECT_FALSE(Active(host->robotTruck));
    EXPECT_EQ(events.size(), 2u);  // no event for the way back
}

TEST_F(CarRobotDamageTest, TheDirectTransformationShowsTheRobotAtOnce) {
    Road();
    CarPlayer* host = Host();
    Record({EventID::HostStartTransfotmToRobot, EventID::HostEndTransfotmToRobot});
    host->TransformToRobotDirect();
    EXPECT_TRUE(host->isRobot);
    EXPECT_TRUE(Active(host->robotTruck));
    EXPECT_EQ(host->robotAnimator->CurrentState(0).name, "run");
    EXPECT_EQ(events,
              (std::vector<int>{EventID::HostStartTransfotmToRobot, EventID::HostEndTransfotmToRobot}));
    EXPECT_TRUE(host->rigbody->TurnLocked());
}

TEST_F(CarRobotDamageTest, HitsCountOnlyWhileDrivingAndSmokeShowsAtAQuarter) {
    Road();
    CarPlayer* host = Host();
    int hurts = 0;
    host->onGetHurt.Add(HandlerList<float>::Handler(this, [&hurts](float) { ++hurts; }));
    const float full = host->hp();
    host->SubHP(100);  // not yet playing
    EXPECT_FLOAT_EQ(host->hp(), full);
    host->Play();
    host->SubHP(100);
    EXPECT_FLOAT_EQ(host->hp(), full - 100);
    EXPECT_EQ(hurts, 1);
    // The effect may not exist yet, or may exist switched off; both count as no smoke.
    EXPECT_FALSE(host->hurtEffectObj && host->hurtEffectObj->GetSceneObject()->ActiveFlag());
    // Together with the first 100 this takes 80%: from 1000, losing 100 and then 700 leaves 200,
    // below the quarter at 250.
    host->SubHP(full * 0.8f - 100);
    ASSERT_TRUE(host->hurtEffectObj);
    EXPECT_TRUE(host->hurtEffectObj->GetSceneObject()->ActiveFlag());
    EXPECT_EQ(host->hurtEffectObj->GetParent(), host->carHurtEftNode.Get());
    host->TransformToRobotDirect();
    EXPECT_EQ(host->hurtEffectObj->GetParent(), host->robotHurtEftNode.Get());
    // An ended level ignores damage, so the last check still finds 20%.
    runtime->isEnd = true;
    host->SubHP(1);
    EXPECT_FLOAT_EQ(host->hp(), full * 0.2f);
}

TEST_F(CarRobotDamageTest, TheHostDiesIntoCarDebrisWithItsEventsInOrder) {
    Road();
    CarPlayer* host = Host();
    std::vector<std::string> order;
    host->onCarDead.Add(HandlerList<>::Handler(this, [&order] { order.push_back("dead"); }));
    EventDispatcher::Singleton().AddListener(EventID::HostHPChange, this,
                                             [&order] { order.push_back("hp"); });
    engine::Transform* payload = nullptr;
    EventDispatcher::Singleton().AddListener(EventID::HostDead, this, [&](int, const std::any& arg) {
        order.push_back("HostDead");
        payload = PayloadAs<engine::Transform*>(arg).value_or(nullptr);
    });
    host->Play();
    Run(1);
    host->SubHP(host->hp() - 0.001f);  // exactly 0.001 left kills
    EXPECT_TRUE(host->IsDead());
    // The first "hp" belongs to the damage. The second falls between the car's own dead callback
    // and HostDead, so listeners hear of the health change before the death event.
    EXPECT_EQ(order, (std::vector<std::string>{"hp", "dead", "hp", "HostDead"}));
    EXPECT_EQ(runtime->statistics->hostDeadReason, ActorDeathReason::HitPointsUsedUp);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->GetSceneObject()->GetName(), "mainBody");
    engine::Transform* debris = runtime->deadModelRoot.Get();
    EXPECT_EQ(payload->GetParent(), debris);
    int pieces = 0;
    for (int i = 0; i < debris->ChildCount(); ++i) {
        engine::SceneObject* piece = debris->GetChild(i)->GetSceneObject();
        // Children without a rigid body are not loose pieces and would spoil the count.
        if (!piece->GetComponent<engine::RigidBody>()) continue;
        ++pieces;
        EXPECT_EQ(engine::LayerMask::NameOf(piece->GetLayer()), "Dead");
    }
    EXPECT_GE(pieces, 5 + 4);  // body parts and the four flying wheels
    host->Death(1);            // a second death does nothing
    // A few frames must pass before the host handle and the car list are checked, as the test does
    // not expect them to clear inside Death itself.
    Run(0.1f);
    EXPECT_FALSE(runtime->host);
    EXPECT_TRUE(runtime->cars.empty());
    // 7 s outlasts the 6 s after which computer debris goes.
    Run(7);
    EXPECT_EQ(payload->GetParent(), debris);  // the player's body parts stay
}

TEST_F(CarRobotDamageTest, ARobotFallsApartAsARobotUnlessItsRowDiesAsACar) {
    Road();
    CarAI* robot = Build<CarAI>(1001, 1, 1, {-3, 0, 0});   // dies as a robot
    CarAI* carLike = Build<CarAI>(1003, 1, 1, {3, 0, 0});  // its row says die as a car
    ASSERT_TRUE(robot && carLike);
    ASSERT_TRUE(carLike->cfg()->deathUseCar());
    // Taken before death, because the parts then move from the car to the debris root. A handle
    // turns false once its object is destroyed, which the end of the test uses.
    engine::Handle<engine::Transform> robotBody = robot->robotTruck;
    engine::Handle<engine::Transform> carParts = carLike->carTruck->Find("carBody/mainBody");
    for (CarAI* car : {robot, carLike}) {
        car->Play();
        car->TransformToRobotDirect();
    }
    Run(0.5f);
    robot->Death(ActorDeathReason::DeadlyProp);
    carLike->Death(ActorDeathReason::DeadlyProp);
    ASSERT_TRUE(robotBody && carParts);
    EXPECT_EQ(robotBody->GetParent(), runtime->deadModelRoot.Get());
    EXPECT_FALSE(robotBody->GetSceneObject()->GetComponent<engine::Animator>()->IsEnabled());
    EXPECT_EQ(carParts->GetParent(), runtime->deadModelRoot.Get());
    // 0.5 s beyond the 6 s lifetime leaves room for the removal to happen.
    Run(6.5f);
    EXPECT_FALSE(robotBody);  // computer debris goes after 6 s
    EXPECT_FALSE(carParts);
    EXPECT_EQ(runtime->statistics->killAICount, 2);
}

}  // namespace
}  // namespace cars_test
