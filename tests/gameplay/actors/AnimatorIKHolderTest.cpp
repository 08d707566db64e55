/*
 * Checks that AnimatorIKHolder passes its animator's IK passes on to the handlers in onIkCall,
 * with the layer index as argument. The fixture puts an animator with three layers and a holder on
 * one object. Running frames drives the animator, whose passes reach the holder and then an
 * ArmAimer that notes the indexes.
 */
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "gameplay/actors/AnimatorIKHolder.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;

// Stands in for a robot weapon that aims the arms.
class ArmAimer final : public engine::Component {
public:
    // Grows over the whole test and is never cleared, so an unchanged list after another frame
    // means that no call came.
    std::vector<int> layers;
    void OnIk(int layer) { layers.push_back(layer); }
};

class AnimatorIKHolderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        robot = SceneObject::Create("robot");
        auto* animator = robot->AddComponent<engine::Animator>();
        // Three layers; the middle one runs no IK pass.
        const auto layer = [](const char* name, bool ik) {
            // The extra braces around the state matter: nlohmann::json turns a list of
            // string-keyed pairs into an object, and the outer pair makes "states" an array
            // holding that one object.
            return nlohmann::json{
                {"name", name}, {"ikPass", ik}, {"states", {{{"name", "run"}, {"length", 1}}}}};
        };
        animator->ReadFields(engine::FieldReader(
            nlohmann::json{{"layers", {layer("Base", true), layer("Arms", false), layer("Head", true)}}}));
        holder = robot->AddComponent<AnimatorIKHolder>();
    }
    SceneObject* robot = nullptr;
    AnimatorIKHolder* holder = nullptr;
};

TEST_F(AnimatorIKHolderTest, WithoutAHandlerThePassIsIgnored) {
    // Unlike the actor's lists, this one starts with no handler at all, so the frames below run
    // the passes against an empty list.
    EXPECT_TRUE(holder->onIkCall.Empty());
    Frames(2);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(AnimatorIKHolderTest, RelaysEachIkLayerOfItsOwnObjectsAnimator) {
    auto* aimer = SceneObject::Create("weapon")->AddComponent<ArmAimer>();
    const HandlerList<int>::Handler relay(aimer, &ArmAimer::OnIk);
    holder->onIkCall.Remove(relay);  // a weapon takes itself out first so it is never there twice
    holder->onIkCall.Add(relay);
    Frames(1);
    // One frame gives one call per IK layer in layer order. The skipped middle layer keeps its
    // number, so the head arrives as 2, not 1.
    EXPECT_EQ(aimer->layers, (std::vector<int>{0, 2}));

    holder->onIkCall.Remove(relay);
    Frames(1);
    EXPECT_EQ(aimer->layers, (std::vector<int>{0, 2}));
}

TEST_F(AnimatorIKHolderTest, AnotherObjectsAnimatorDoesNotReachTheHolder) {
    SceneObject* other = SceneObject::Create("car");
    // This animator is described by its states alone, without a layer list, and acts as a single
    // layer 0 with an IK pass.
    other->AddComponent<engine::Animator>()->ReadFields(
        engine::FieldReader(nlohmann::json{{"states", {{{"name", "idle"}, {"length", 1}}}}}));
    auto* elsewhere = other->AddComponent<AnimatorIKHolder>();
    auto* robotArms = SceneObject::Create("weapon")->AddComponent<ArmAimer>();
    auto* carArms = SceneObject::Create("weapon")->AddComponent<ArmAimer>();
    holder->onIkCall.Add({robotArms, &ArmAimer::OnIk});
    elsewhere->onIkCall.Add({carArms, &ArmAimer::OnIk});
    Frames(1);
    // The two animators differ in layers on purpose: a call leaking between the holders would add
    // an extra 0 to the robot's list or a 0 and a 2 to the car's.
    EXPECT_EQ(robotArms->layers, (std::vector<int>{0, 2}));
    EXPECT_EQ(carArms->layers, (std::vector<int>{0}));
}

}  // namespace
