/*
 * Runs two singleton bases inside a live engine fixture. One registers a component during its wake
 * step and merely reports it when read; the other also finds or creates a component when it is
 * asked for. Runtime and Settings count their wake hooks, so a test can tell one registration from
 * two. Tests add components to scene objects, step frames where destruction has to finish, then
 * compare the accessor's answer with the component they expect.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/events/LazySingletonBehaviour.h"
#include "foundation/events/SingletonBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

class Runtime : public SingletonBehaviour<Runtime> {
public:
    int started = 0;

protected:
    void OnSingletonWake() override { ++started; }
};

// Reads the runtime singleton from its own wake step.
class RuntimeReader : public engine::Behaviour {
public:
    Runtime* seen = nullptr;

protected:
    void Wake() override { seen = Runtime::Singleton(); }
};

class Settings : public LazySingletonBehaviour<Settings> {
public:
    int started = 0;

protected:
    void OnSingletonWake() override { ++started; }
};

class SingletonBehaviourTest : public testing_support::EngineFixture {};

TEST_F(SingletonBehaviourTest, FirstComponentRegistersInItsWakeStep) {
    EXPECT_EQ(Runtime::Singleton(), nullptr);  // reading never creates or registers
    auto* holder = engine::SceneObject::Create("a");
    holder->SetActive(false);
    auto* first = holder->AddComponent<Runtime>();
    EXPECT_EQ(Runtime::Singleton(), nullptr);  // no wake while inactive
    // Added after Runtime on the same object, so its wake is expected to find the registration
    // already made.
    auto* reader = holder->AddComponent<RuntimeReader>();
    holder->SetActive(true);
    EXPECT_EQ(Runtime::Singleton(), first);
    EXPECT_EQ(reader->seen, first);  // a sibling's wake reads the singleton
    EXPECT_EQ(first->started, 1);
}

TEST_F(SingletonBehaviourTest, SecondLiveComponentDestroysItselfAndStops) {
    auto* first = engine::SceneObject::Create("a")->AddComponent<Runtime>();
    Frames(1);
    auto* holder = engine::SceneObject::Create("b");
    // A handle instead of a raw pointer: the component is gone after the frames below, and a
    // handle can still be tested then.
    engine::Handle<Runtime> second = holder->AddComponent<Runtime>();
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_TRUE(engine::Object::IsAlive(holder));  // the component goes, its object stays
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An instance of this singleton already exists."));
    EXPECT_EQ(Runtime::Singleton(), first);
    EXPECT_EQ(first->started, 1);
}

TEST_F(SingletonBehaviourTest, ADestroyedRegistrationCountsAsAbsent) {
    auto* first = engine::SceneObject::Create("a")->AddComponent<Runtime>();
    Frames(1);
    // Destroys without waiting for a frame, so the next line reads the accessor straight after the
    // loss.
    engine::Object::DestroyAtOnce(first->GetSceneObject());
    EXPECT_EQ(Runtime::Singleton(), nullptr);
    auto* next = engine::SceneObject::Create("b")->AddComponent<Runtime>();
    Frames(1);
    EXPECT_EQ(Runtime::Singleton(), next);
    EXPECT_FALSE(log.Contains("already exists"));
    // Clears the registration while next is still alive; the accessor then returns null and does
    // not look for next again.
    Runtime::SetSingleton(nullptr);
    EXPECT_EQ(Runtime::Singleton(), nullptr);
}

class LazySingletonTest : public testing_support::EngineFixture {};

TEST_F(LazySingletonTest, FirstAccessCreatesAnObjectNamedAfterTheType) {
    Settings* made = Settings::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Settingsis nothing"));
    EXPECT_EQ(made->GetSceneObject()->GetName(), "Settings");
    EXPECT_EQ(Settings::Instance(), made);
    // Still one entry after the second Instance call, so that call returned the stored component
    // without creating again.
    EXPECT_EQ(log.Count("is nothing"), 1);
    EXPECT_EQ(made->started, 1);
}

TEST_F(LazySingletonTest, FindsAnActiveComponentOfTheLoadedScenes) {
    // The inactive candidate is made first, so a lookup that accepted inactive objects could
    // return it instead of placed.
    auto* hidden = engine::SceneObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Settings>();
    auto* placed = engine::SceneObject::Create("placed")->AddComponent<Settings>();
    EXPECT_EQ(Settings::Instance(), placed);
    EXPECT_FALSE(log.Contains("is nothing"));
}

TEST_F(LazySingletonTest, ExtraInstancesDestroyThemselvesInTheirWakeStep) {
    auto* first = engine::SceneObject::Create("one")->AddComponent<Settings>();
    engine::Handle<Settings> extra = engine::SceneObject::Create("two")->AddComponent<Settings>();
    Frames(2);
    EXPECT_FALSE(extra);
    EXPECT_EQ(Settings::Instance(), first);
    EXPECT_EQ(first->started, 1);
}

}  // namespace
