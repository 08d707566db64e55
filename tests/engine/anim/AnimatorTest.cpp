/*
 * Checks the animator's state machine against a controller file named robot, and against one
 * written inline in JSON. The fixture loads the robot controller afresh for each test, which then
 * sets parameters or asks for states, lets time pass, and reads the current and next state back.
 * Time moves either with engine frames or through a direct Update call, so exact positions can be
 * checked without depending on frame lengths. The IK tests add a receiver component beside the
 * animator and watch when it is called and what it leaves behind.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class AnimatorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The path must be set before ReadFields below, which looks the controller up by name
        // under it.
        Application::SetAssetPath(ANIM_TEST_DATA_DIR);
        SceneObject* go = SceneObject::Create("robot");
        animator = go->AddComponent<Animator>();
        animator->ReadFields(FieldReader(nlohmann::json{{"controller", "robot"}}));
    }
    // While a blend runs this still gives the state being left; NextState gives the one being
    // entered.
    std::string Current() const { return animator->CurrentState(0).name; }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LoadsItsControllerAndDropsWhatCannotWork) {
    ASSERT_TRUE(animator->GetController());
    // The bad transition is dropped by itself: the rest of the controller still loads and works.
    EXPECT_TRUE(log.Contains("dropping a transition from 'run' to 'missing'"));
    ASSERT_EQ(animator->AnimationClips().size(), 4u);
    EXPECT_EQ(animator->AnimationClips()[1].name, "bianshen_in");
    EXPECT_FLOAT_EQ(animator->AnimationClips()[1].length, 1.2f);
    EXPECT_EQ(Current(), "bianshen_in");
    EXPECT_TRUE(animator->GetBool("Run"));  // the default
}

TEST_F(AnimatorTest, AnExitTimeTransitionCrossFadesOverAShareOfTheSourceState) {
    // This is 0.05 s past the clip's end, so the blend has begun but is far from done.
    Seconds(1.25f);  // bianshen_in (1.2 s) has played through
    EXPECT_TRUE(animator->IsBlending(0));
    EXPECT_EQ(Current(), "bianshen_in");  // during a blend the current state is the source
    EXPECT_EQ(animator->NextState(0).name, "run");
    // The blend takes 0.25 x 1.2 = 0.3 s, from about 1.2 s to 1.5 s, and the clock is now at 1.54
    // s.
    Seconds(0.29f);  // the blend lasts 0.25 of 1.2 s
    EXPECT_FALSE(animator->IsBlending(0));
    EXPECT_EQ(Current(), "run");
    const StateView info = animator->CurrentState(0);
    EXPECT_TRUE(info.Is("run"));
    EXPECT_EQ(info.nameId, Animator::NameId("run"));
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    // Run has been advancing since the blend began, about 0.34 s of its 0.8 s, or 0.42. Had it
    // started only when the blend ended, it would be near 0.05.
    EXPECT_GT(info.normalizedTime, 0.3f);  // the blend time counted in the destination
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsUsedUp) {
    animator->Play("run");
    // The signal is only stored here; the transition is chosen in the next frame's update, which
    // also clears it.
    animator->RaiseSignal("Hit");
    Frames(1);
    EXPECT_EQ(animator->NextState(0).name, "attack");
    EXPECT_FALSE(animator->GetBool("Hit"));  // used up
    Seconds(0.12f);                          // 0.1 s fixed blend
    EXPECT_EQ(Current(), "attack");
    EXPECT_FLOAT_EQ(animator->CurrentState(0).speed, 2);
    // At speed 2 the 1 s clip needs 0.5 s. Attack has been advancing since its blend began, about
    // 0.62 s ago, so the way back has started.
    Seconds(0.5f);  // a 1 s clip at speed 2 is through; back to run
    EXPECT_EQ(animator->NextState(0).name, "run");
    Seconds(0.3f);
    EXPECT_EQ(Current(), "run");
    // Run is given time to loop past its end, to show that the used-up signal does not start
    // another attack.
    Seconds(1.0f);
    EXPECT_EQ(Current(), "run");  // no trigger, no attack
}

TEST_F(AnimatorTest, ABoolFromAnyStateSwitchesAtOnceAndPlayAndCrossFadeTakeEffectNow) {
    animator->SetBool("BianShenOut", true);
    // A parameter change needs a frame to act, while Play, CrossFade and BlendToSeconds below show
    // their result without one.
    Frames(1);
    EXPECT_EQ(Current(), "bianshen_out");
    EXPECT_FLOAT_EQ(animator->CurrentState(0).length, 0.6f);
    // Cleared so that the transition from any state cannot fire again and disturb the steps below.
    animator->SetBool("BianShenOut", false);

    // The third argument is a share of the state's length, not seconds: 1.0 is the end.
    animator->Play("attack", 0, 1.0f);  // from its end
    EXPECT_EQ(Current(), "attack");
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, 1.0f);
    animator->Play("attack");  // already there: nothing changes
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, 1.0f);

    // CrossFade measures its blend as a share of the destination's length, here 0.5 x 0.8 = 0.4 s,
    // while BlendToSeconds takes plain seconds.
    animator->CrossFade("run", 0.5f);  // half of run's 0.8 s
    EXPECT_TRUE(animator->IsBlending(0));
    animator->BlendToSeconds("bianshen_in", 0.0f);  // finishes the running blend, then switches
    EXPECT_FALSE(animator->IsBlending(0));
    EXPECT_EQ(Current(), "bianshen_in");
}

TEST_F(AnimatorTest, SpeedStopsOrReversesTimeAndManualUpdatesWorkWhileDisabled) {
    animator->Play("run");
    animator->SetSpeed(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, 0);
    animator->SetSpeed(1);
    animator->SetEnabled(false);
    // 0.4 s of run's 0.8 s gives a normalized time of 0.5. Disabling stops the engine's updates,
    // not direct ones.
    animator->Update(0.4f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.5f, 1e-5f);
    Seconds(1);  // disabled: the engine leaves it alone
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.5f, 1e-5f);
    animator->SetSpeed(-1);
    // Going back 1 s is 1.25 lengths, which from 0.5 would reach -0.75; the time is held at 0
    // instead.
    animator->Update(1.0f);
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, 0);  // not below 0
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedOnceAndIgnored) {
    // The same mistakes are made three times over, as a script would make them every frame, yet
    // each message must appear once.
    for (int i = 0; i < 3; ++i) {
        animator->SetFloat("TurnValue", 0.5f);
        // The parameter exists but holds an integer, so the call is refused and the value stays 0
        // instead of being converted.
        animator->SetFloat("JumpState", 1.0f);  // an int
        animator->Play("nowhere");
    }
    EXPECT_EQ(log.Count("SetFloat: no parameter 'TurnValue'"), 1);
    EXPECT_EQ(log.Count("is of another kind"), 1);
    EXPECT_EQ(log.Count("no state 'nowhere'"), 1);
    EXPECT_EQ(animator->GetInteger("JumpState"), 0);
    EXPECT_FALSE(animator->HasParameter("TurnValue"));
    EXPECT_EQ(Current(), "bianshen_in");
}

// Aims at a point during the IK pass, as a ranged weapon would.
class Aimer final : public Component, public AnimatorIkReceiver {
public:
    // One entry for each call, so its size tells how many passes ran and its values tell for which
    // layers.
    std::vector<int> layers;
    bool aim = true;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        // The call is recorded before this return, so a pass that sets nothing still counts as a
        // call.
        if (!aim) return;
        Animator* a = GetComponent<Animator>();
        a->SetGazePoint({1, 2, 3});
        a->SetGazeWeights(1, 0, 1);
        a->SetLimbTarget(Limb::RightHand, {1, 2, 3});
        a->SetLimbTargetWeight(Limb::RightHand, 1);
    }
};

TEST_F(AnimatorTest, TheIkPassCallsReceiversOnTheObjectAndStartsEachPassFromNothing) {
    auto* aimer = animator->GetSceneObject()->AddComponent<Aimer>();
    Frames(2);
    // One call a frame for layer 0, and none for another layer.
    EXPECT_EQ(aimer->layers, (std::vector<int>{0, 0}));
    // The result of the last pass stays readable between frames, so it can be checked after Frames
    // returns.
    const Animator::IkState& ik = animator->Ik();
    EXPECT_EQ(ik.lookAtPosition, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(ik.headWeight, 1);
    EXPECT_FLOAT_EQ(ik.bodyWeight, 0);
    EXPECT_FLOAT_EQ(ik.Goal(Limb::RightHand).positionWeight, 1);
    EXPECT_FLOAT_EQ(ik.Goal(Limb::LeftHand).positionWeight, 0);
    // The receiver is still called but sets nothing. Weights left over from the frame before would
    // show up here as 1.
    aimer->aim = false;
    Frames(1);
    EXPECT_FLOAT_EQ(animator->Ik().lookAtWeight, 0);
    EXPECT_FLOAT_EQ(animator->GetLimbTargetWeight(Limb::RightHand), 0);
}

// The receivers are asked afresh each frame: one added later is called, one destroyed is not.
TEST_F(AnimatorTest, TheIkPassFollowsReceiversAddedAndDestroyedBetweenFrames) {
    SceneObject* owner = animator->GetSceneObject();
    auto* first = owner->AddComponent<Aimer>();
    Frames(1);
    auto* second = owner->AddComponent<Aimer>();
    Frames(1);
    EXPECT_EQ(first->layers, (std::vector<int>{0, 0}));
    // Destroyed after two passes. The second receiver has seen one pass beside it and now gets one
    // alone, so it too ends with two.
    Object::DestroyAtOnce(first);
    Frames(1);
    EXPECT_EQ(second->layers, (std::vector<int>{0, 0}));
}

TEST_F(AnimatorTest, AnInlineControllerWithOneLayerAndAMissingFile) {
    auto* fade = SceneObject::Create("fade")->AddComponent<Animator>();
    fade->ReadFields(FieldReader(nlohmann::json::parse(R"({
        "clips": [{"name": "bianshen", "length": 0.9}, {"name": "bianshen_idle", "length": 0}],
        "parameters": [{"name": "MultSpeed", "type": "Float", "default": 1}],
        "states": [{"name": "bianshen", "clip": "bianshen", "speedParameter": "MultSpeed"},
                   {"name": "bianshen_idle", "clip": "bianshen_idle"}]})")));
    ASSERT_EQ(fade->LayerCount(), 1);
    EXPECT_TRUE(log.Contains("clip 'bianshen_idle' needs a length above 0"));
    // Starts at the end, since a state played backwards from 0 would have nowhere to go.
    fade->Play("bianshen", 0, 1.0f);
    fade->SetFloat("MultSpeed", -1);  // played backwards from its end
    // The state's speed comes from the parameter, so 0.45 s of the 0.9 s clip moves the time from
    // 1.0 back to 0.5.
    fade->Update(0.45f);
    EXPECT_NEAR(fade->CurrentState(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fade->CurrentState(0).speed, -1);

    auto* none = SceneObject::Create("none")->AddComponent<Animator>();
    // A path that climbs out of the asset folder gives no controller. The animator stays usable:
    // calls on it are logged and its current state has an empty name.
    none->ReadFields(FieldReader(nlohmann::json{{"controller", "../robot"}}));
    EXPECT_FALSE(none->GetController());
    none->Play("run");  // no controller: logged, nothing happens
    EXPECT_TRUE(log.Contains("Play 'run' without a controller"));
    EXPECT_EQ(none->CurrentState(0).name, "");
    RegisterAnimComponents();
}

}  // namespace
