/*
 * Checks a state machine by the order in which its callbacks run, and a component that turns its
 * object toward a point. The fixture adds two states whose callbacks append to one shared list, so
 * a test can compare the whole sequence. A requested state waits for the next Update, while a
 * request for "None" takes effect at once.
 */
#include "foundation/render/StateManager.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "foundation/render/LookAtPosition.h"
#include "tests/support/EngineFixture.h"

namespace {

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b"}) {
            // The callbacks run long after this loop ends, so each keeps its own copy of the name.
            const std::string n = name;
            m.Add(
                n, [this, n](State&) { calls.push_back("enter " + n); },
                [this, n](State&) { calls.push_back("update " + n); },
                [this, n](State&) { calls.push_back("exit " + n); });
        }
    }
    StateManager m;
    std::vector<std::string> calls;
};

TEST_F(StateManagerTest, TransitionsRunAtTheNextUpdateWithoutUpdatingTheNewState) {
    m.NextState("a");
    EXPECT_EQ(m.CurState(), nullptr);
    m.Update(0.1f);
    m.Update(0.1f);
    m.Update(0.2f);
    ASSERT_TRUE(m.CurState());
    // The first Update only enters "a" and its 0.1 is not counted. The next two are real updates:
    // two loops and 0.1 + 0.2 = 0.3 seconds.
    EXPECT_EQ(m.CurState()->LoopTimes, 2);
    EXPECT_FLOAT_EQ(m.CurState()->TickTime, 0.3f);
    m.NextState("b");
    m.Update(0.1f);
    EXPECT_EQ(m.CurState()->LastState, "a");
    EXPECT_EQ(m.CurState()->TickTime, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter a", "update a", "update a", "exit a", "enter b"}));
}

TEST_F(StateManagerTest, OwnNameCancelsAndNoneExitsAtOnce) {
    m.NextState("a");
    m.Update(0);
    m.NextState("b");
    m.NextState("a");  // back to the current one: the change is off
    // "None" is also what the getter returns when no change is waiting.
    EXPECT_EQ(m.NextState(), "None");
    m.Update(0);
    m.NextState("None");
    // No Update comes between the request and this check, so "exit a" must already have run inside
    // NextState.
    EXPECT_EQ(m.CurState(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter a", "update a", "exit a"}));
}

TEST_F(StateManagerTest, UnknownOrRepeatedNamesAreRefused) {
    engine::LogCapture log;
    // A name that is already taken gives null instead of replacing the state added in SetUp.
    EXPECT_EQ(m.Add("a", nullptr, nullptr, nullptr), nullptr);
    m.NextState("missing");
    m.Update(0);
    EXPECT_EQ(m.CurState(), nullptr);
    EXPECT_EQ(m.NextState(), "None");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing"));
}

class LookAtPositionTest : public testing_support::EngineFixture {};

TEST_F(LookAtPositionTest, FacesTheTargetEachFrame) {
    engine::SceneObject* go = engine::SceneObject::Create("eye");
    auto* look = go->AddComponent<LookAtPosition>();
    look->targetPos = engine::Vector3(10, 0, 0);
    Frames(1);
    // The target lies on the x axis, so the unit forward vector must be (1, 0, 0) whatever the
    // distance. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(glm::distance(go->GetTransform()->Forward(), engine::Vector3(1, 0, 0)), 0, 1e-5);
}

}  // namespace
