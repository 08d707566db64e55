/*
 * Checks the Actor component as other code uses it: rank changes, the aim point, the notification
 * lists, death, and overrides called through a base pointer. The fixture gives each test one fresh
 * actor and listens for HostRankChange on the global dispatcher. That listener and the Recorder
 * components append words to one shared record, so comparing a single vector shows both what ran
 * and in which order. Tests that need other starting conditions create further actors or load them
 * from templates written to a temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/actors/ActorComponents.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::Transform;

// A subscriber component that writes what reaches it into a shared record.
class Recorder final : public engine::Component {
public:
    // Must be set before any handler runs, since none of them checks for null; AddRecorder does
    // this. It points into the fixture, which owns the vector.
    std::vector<std::string>* record = nullptr;
    void OnRank() { record->push_back("rank"); }
    // The damage is cut to a whole number, so 7.0f is recorded as "hurt 7" rather than with six
    // decimals.
    void OnHurt(float damage) { record->push_back("hurt " + std::to_string(static_cast<int>(damage))); }
    void OnInit() { record->push_back("init"); }
    void OnDead() { record->push_back("dead"); }
};

class ActorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        actor = SceneObject::Create("car")->AddComponent<Actor>();
        EventDispatcher::Singleton().AddListener(EventID::HostRankChange, this, &ActorTest::OnRankEvent);
    }
    void TearDown() override {
        // The dispatcher is a singleton and was given a pointer to this fixture. Left registered,
        // the listener could be called by a later test's rank change after this fixture is gone.
        EventDispatcher::Singleton().RemoveListener(EventID::HostRankChange, this, &ActorTest::OnRankEvent);
        EngineFixture::TearDown();
    }
    // The expectations here run on every delivery, so a test that changes the host's rank also
    // checks that the event carries its own id and no payload.
    void OnRankEvent(int id, const std::any& payload) {
        EXPECT_EQ(id, EventID::HostRankChange);
        EXPECT_FALSE(payload.has_value());
        record.push_back("event");
    }
    // Handlers added with the returned component belong to the object it sits on, so the choice of
    // object decides when they go quiet.
    Recorder* AddRecorder(SceneObject* on) {
        auto* r = on->AddComponent<Recorder>();
        r->record = &record;
        return r;
    }

    Actor* actor = nullptr;
    std::vector<std::string> record;
};

TEST_F(ActorTest, EveryRankAssignmentNotifiesAndOnlyAHostChangeReachesTheBus) {
    struct Case {
        const char* name;
        bool isHost;
        int assigned;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"host, same rank", true, 1, {"rank"}},
        {"host, new rank", true, 3, {"rank", "event"}},
        {"computer car, new rank", false, 3, {"rank"}},
        {"computer car, same rank", false, 1, {"rank"}},
    };
    // A new actor per case is needed because the start rank of 1 decides what counts as a change:
    // for a host, assigning 1 gives only "rank", while assigning 3 gives "rank" and then "event".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* a = SceneObject::Create(c.name)->AddComponent<Actor>();
        a->isHost = c.isHost;
        a->onRank.Add({AddRecorder(a->GetSceneObject()), &Recorder::OnRank});
        // The record is shared by all cases; without clearing it, the words of the previous case
        // would fail the next comparison.
        record.clear();
        ASSERT_EQ(a->rank(), 1);  // every actor starts first
        a->rank(c.assigned);
        EXPECT_EQ(a->rank(), c.assigned);
        EXPECT_EQ(record, c.want);
    }
}

TEST_F(ActorTest, ASubscriberThatDestroysTheHostStopsTheRankEvent) {
    actor->isHost = true;
    // The rank handler destroys the very actor whose setter is still running. Going from 1 to 2 on
    // a host would otherwise add "event", so the empty record shows that the setter stops once its
    // actor is gone.
    actor->onRank.Add({actor, [this] { engine::Object::DestroyAtOnce(actor->GetSceneObject()); }});
    // Taken while the actor is alive. After the assignment the raw pointer dangles, so only this
    // handle and the record may be read.
    engine::Handle<Actor> watch(actor);
    actor->rank(2);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(record.empty());
}

TEST_F(ActorTest, BulletHitPointFallsBackToTheActorsOwnTransform) {
    EXPECT_EQ(actor->bulletHitPoint(), actor->GetTransform());
    SceneObject* aim = SceneObject::Create("aim", actor->GetTransform());
    actor->bulletHitPoint(aim->GetTransform());
    EXPECT_EQ(actor->bulletHitPoint(), aim->GetTransform());
    // The aim point is destroyed without being unset on the actor. The getter must notice this and
    // return the actor's own transform again instead of a dead one.
    engine::Object::DestroyAtOnce(aim);
    EXPECT_EQ(actor->bulletHitPoint(), actor->GetTransform());
}

TEST_F(ActorTest, TemplatesPlaceActorsWithOrWithoutTheirAimPoint) {
    // Templates name their components by string, so the types must be registered before the first
    // Copy.
    RegisterActorComponents();
    EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("AnimatorIKHolder"));
    const auto dir = tempDir / "assets";
    std::filesystem::create_directories(dir / "templates");
    engine::Application::SetAssetPath(dir.string());
    // The path in _bulletHitPoint starts below the template's root, just as in the Find call that
    // checks it. The temporary stream closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "templates" / "Aimed.json") << R"({"components": [
        {"type": "Actor", "fields": {"_bulletHitPoint": "Body/Aim"}}],
        "children": [{"name": "Body", "children": [{"name": "Aim", "position": [0, 1.5, 0]}]}]})";
    std::ofstream(dir / "templates" / "Plain.json") << R"({"components": [{"type": "Actor"}]})";

    SceneObject* aimed = engine::Templates::Copy("Aimed");
    SceneObject* plain = engine::Templates::Copy("Plain");
    ASSERT_TRUE(aimed && plain);
    Actor* a = aimed->GetComponent<Actor>();
    Actor* p = plain->GetComponent<Actor>();
    ASSERT_TRUE(a && p);
    EXPECT_EQ(a->bulletHitPoint(), aimed->GetTransform()->Find("Body/Aim"));
    EXPECT_EQ(p->bulletHitPoint(), plain->GetTransform());
}

TEST_F(ActorTest, FreshNotificationsHoldOnlyTheIdleHandlerAndInvokeSafely) {
    // A count of one, not zero, is the fresh state of these lists; expected counts elsewhere must
    // include that handler.
    EXPECT_EQ(actor->onRank.Count(), 1u);
    EXPECT_EQ(actor->onCarInit.Count(), 1u);
    EXPECT_EQ(actor->onGetHurt.Count(), 1u);
    EXPECT_EQ(actor->onCarDead.Count(), 1u);
    actor->onRank();
    actor->onCarInit();
    actor->onGetHurt(12);
    actor->onCarDead();
    EXPECT_TRUE(record.empty());
}

TEST_F(ActorTest, SubscribersRunInOrderAndGoQuietWithTheirOwner) {
    Recorder* first = AddRecorder(actor->GetSceneObject());
    // The bar is a child of the actor, so it can be destroyed alone while the actor and its first
    // recorder live on.
    SceneObject* bar = SceneObject::Create("hpBar", actor->GetTransform());
    Recorder* second = AddRecorder(bar);
    actor->onGetHurt.Add({first, &Recorder::OnHurt});
    actor->onGetHurt.Add({second, &Recorder::OnHurt});
    actor->onCarInit.Add({second, &Recorder::OnInit});
    actor->onCarDead.Add({first, &Recorder::OnDead});

    actor->onGetHurt(7);
    actor->onCarInit();
    actor->onCarDead();
    EXPECT_EQ(record, (std::vector<std::string>{"hurt 7", "hurt 7", "init", "dead"}));

    record.clear();
    // Nothing is removed from the lists by hand. The second recorder dies with the bar, so the
    // next hurt call gives one "hurt 4" instead of two, and the init call gives nothing.
    engine::Object::DestroyAtOnce(bar);
    actor->onGetHurt(4);
    actor->onCarInit();
    EXPECT_EQ(record, (std::vector<std::string>{"hurt 4"}));
}

TEST_F(ActorTest, AListChangedDuringACallKeepsThatCallAsItWas) {
    Recorder* r = AddRecorder(actor->GetSceneObject());
    // Kept as a value because the same handler is added, removed and looked up; all three must
    // match on owner and method.
    const HandlerList<>::Handler dead(r, &Recorder::OnDead);
    // The closure removes a handler that is still waiting its turn and adds another. The running
    // call keeps the list it started with, so "dead" is still recorded and "init" is not.
    actor->onCarDead.Add({r, [&] {
                              record.push_back("first");
                              actor->onCarDead.Remove(dead);
                              actor->onCarDead.Add({r, &Recorder::OnInit});
                          }});
    actor->onCarDead.Add(dead);
    actor->onCarDead();
    EXPECT_EQ(record, (std::vector<std::string>{"first", "dead"}));
    EXPECT_FALSE(actor->onCarDead.Contains(dead));
    EXPECT_EQ(actor->onCarDead.Count(), 3u);  // idle, the closure, OnInit
}

TEST_F(ActorTest, DeathCancelsTheObjectsTimersAndMarksItDead) {
    int own = 0, other = 0;
    SceneObject* elsewhere = SceneObject::Create("other");
    // Both timers on the actor's object would fire within the second that is run below, the loop
    // first at 0.25 s, so a count of zero can only mean that death cancelled them.
    TweenTimers::delayedCall(actor->GetSceneObject(), 0.5f, [&] { ++own; });
    TweenTimers::loopCall(
        actor->GetSceneObject(), 0.25f, [&] { return ++own < 100; }, false);
    // The control: its single call proves that time did pass and that death spares the timers of
    // other objects.
    TweenTimers::delayedCall(elsewhere, 0.5f, [&] { ++other; });

    actor->Death(ActorDeathReason::DeadlyProp);
    EXPECT_TRUE(actor->dead);
    EXPECT_TRUE(actor->IsDead());
    actor->Death(ActorDeathReason::HitPointsUsedUp);  // no guard: a second death is harmless
    Seconds(1.0f);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(actor->IsDead());
}

// A kind that replaces every operation, reached only through the base.
class ShieldedActor final : public Actor {
public:
    // Setters only log here and store nothing, so the getters keep returning their fixed values
    // whatever was assigned.
    std::vector<std::string> calls;
    float hp() const override { return 99; }
    void hp(float value) override { calls.push_back("hp " + std::to_string(static_cast<int>(value))); }
    float maxHP() const override { return 100; }
    void maxHP(float value) override { calls.push_back("maxHP " + std::to_string(static_cast<int>(value))); }
    float energy() const override { return 7; }
    void energy(float value) override {
        calls.push_back("energy " + std::to_string(static_cast<int>(value)));
    }
    bool IsDead() const override { return true; }
    void SubHP(float value) override { calls.push_back("SubHP " + std::to_string(static_cast<int>(value))); }
    bool CanSubHp() const override { return false; }
    // Logs first and then hands over to the base, which sets the dead flag. IsDead is fixed to
    // true in this class, so only the flag itself can show that the base ran.
    void Death(int reason) override {
        calls.push_back("Death " + std::to_string(reason));
        Actor::Death(reason);
    }
    void Play() override { calls.push_back("Play"); }
    void Stop(bool keepVel) override { calls.push_back(keepVel ? "Stop keep" : "Stop"); }
};

TEST_F(ActorTest, AKindsOperationsAreReachedThroughTheBase) {
    auto* shielded = SceneObject::Create("boss")->AddComponent<ShieldedActor>();
    Actor* base = shielded;
    // Each call gets a different number, so a value that reached the wrong override would show in
    // the log.
    base->hp(1);
    base->maxHP(2);
    base->energy(3);
    base->SubHP(4);
    base->Death(ActorDeathReason::HitPointsUsedUp);
    base->Play();
    base->Stop(true);
    EXPECT_FLOAT_EQ(base->hp(), 99);
    EXPECT_FLOAT_EQ(base->maxHP(), 100);
    EXPECT_FLOAT_EQ(base->energy(), 7);
    EXPECT_TRUE(base->IsDead());
    EXPECT_FALSE(base->CanSubHp());
    EXPECT_TRUE(base->dead);  // the base death still ran
    EXPECT_EQ(shielded->calls, (std::vector<std::string>{"hp 1", "maxHP 2", "energy 3", "SubHP 4", "Death 1",
                                                         "Play", "Stop keep"}));
}

}  // namespace
