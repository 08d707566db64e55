/*
 * Runs the engine frame by frame and checks which callbacks a behaviour gets, in what order, and
 * when objects really go away. Probe writes tagged entries into the test's calls list, so a test
 * can clear the list, make one change and compare what follows with the exact sequence. Waking,
 * switching on or off and destroying at once call back inside the request itself, while Start,
 * updates and deferred destroys need a frame to pass. Meddler and DestroysOthers do work of their
 * own inside teardown callbacks, changing the objects while the engine is still taking them down.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records every callback it gets, with the frame it got it in.
class Probe : public Behaviour {
public:
    // Only the pointer is kept, so the vector must outlive the callbacks. With null nothing is
    // noted, but the counters still run.
    explicit Probe(std::vector<std::string>* out, std::string tag = "p") : out(out), tag(std::move(tag)) {}
    int fixedSteps = 0;
    int frames = 0;

protected:
    void Wake() override { Note("Wake"); }
    void OnActivated() override { Note("OnActivated"); }
    void Start() override { Note("Start"); }
    // Counted but not noted: a frame can pass without a fixed step, so entries for them would make
    // the exact call lists depend on frame length.
    void FixedStep() override { ++fixedSteps; }
    void Update() override {
        ++frames;
        Note("Update");
    }
    void LateFrame() override { Note("LateFrame"); }
    void OnDeactivated() override { Note("OnDeactivated"); }
    void OnTornDown() override { Note("OnTornDown"); }
    void OnFocusChanged(bool f) override { Note(f ? "Focus" : "Blur"); }

private:
    void Note(const char* what) {
        if (out) out->push_back(tag + ":" + what);
    }
    std::vector<std::string>* out;
    std::string tag;
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, WakeAndEnableRunInsideAddComponentStartBeforeFirstFrame) {
    SceneObject* go = SceneObject::Create("a");
    go->AddComponent<Probe>(&calls);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Wake", "p:OnActivated"}));
    Frames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p:Wake", "p:OnActivated", "p:Start", "p:Update", "p:LateFrame"}));
    // Start came once, in the first frame, so this one adds just two entries: 5 + 2 = 7.
    Frames(1);
    EXPECT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[5], "p:Update");
    EXPECT_EQ(calls[6], "p:LateFrame");
}

TEST_F(LifecycleTest, InactiveObjectDefersWakeUntilActivated) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->GetTransform());
    // The child's own flag stays on; the parent alone holds back its callbacks.
    parent->SetActive(false);
    child->AddComponent<Probe>(&calls);
    Frames(2);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // Both arrive inside SetActive, before another frame runs. Start still waits for the next
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Wake", "p:OnActivated"}));
    Frames(1);
    EXPECT_EQ(calls[2], "p:Start");
}

TEST_F(LifecycleTest, SetActivePropagatesDisableAndEnableThroughTheHierarchy) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", mid->GetTransform());
    auto* a = root->AddComponent<Probe>(&calls, "root");
    auto* b = leaf->AddComponent<Probe>(&calls, "leaf");
    Frames(1);
    calls.clear();
    // Parents are told before their children, and mid, which has no probe, passes the change on.
    // The leaf's own flag is untouched, so it can come back later.
    root->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"root:OnDeactivated", "leaf:OnDeactivated"}));
    EXPECT_FALSE(leaf->IsActiveInTree());
    EXPECT_TRUE(leaf->ActiveFlag());
    calls.clear();
    Frames(2);
    EXPECT_TRUE(calls.empty());
    // A child switched off by itself stays off when the root comes back.
    mid->SetActive(false);
    // The leaf was already inactive when mid went off, so that made no call. Now mid's flag keeps
    // the leaf out of root's return until mid is switched on as well.
    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"root:OnActivated"}));
    mid->SetActive(true);
    EXPECT_EQ(calls.back(), "leaf:OnActivated");
    // Both saw only the one frame that ran before root was first switched off.
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(b->frames, 1);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto* p = SceneObject::Create("a")->AddComponent<Probe>(&calls);
    engine->RunFor(1.0f, 0.01f);  // 100 frames of 0.01 s
    // 50 steps in one second make a step 0.02 s of scaled time. At half scale the next second
    // holds 0.5 s of it, so 25 more steps bring the count to 75.
    EXPECT_EQ(p->fixedSteps, 50);
    Time::SetTimeScale(0.5f);
    engine->RunFor(1.0f, 0.01f);
    EXPECT_EQ(p->fixedSteps, 75);
    Time::SetTimeScale(0.0f);
    const int framesBefore = p->frames;
    engine->RunFor(1.0f, 0.01f);
    EXPECT_EQ(p->fixedSteps, 75);
    EXPECT_EQ(p->frames, framesBefore + 100);  // frames still run
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::RealDeltaTime(), 0.01f);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNone) {
    SceneObject* go = SceneObject::Create("a");
    SceneObject* child = SceneObject::Create("child", go->GetTransform());
    auto* p = go->AddComponent<Probe>(&calls);
    // One handle each for the object, its child and its component: destroying the object must
    // empty all three.
    Handle<SceneObject> h(go), hc(child);
    Handle<Probe> hp(p);
    Frames(1);
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(h);  // still there until the frame ends
    EXPECT_TRUE(go->IsDestroyRequested());
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    // The doomed object still gets its update and late callbacks in this frame; teardown follows
    // them.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p:Update", "p:LateFrame", "p:OnDeactivated", "p:OnTornDown"}));
}

TEST_F(LifecycleTest, ImmediateAndDelayedDestroy) {
    SceneObject* a = SceneObject::Create("a");
    Handle<SceneObject> ha(a);
    Object::DestroyAtOnce(a);
    EXPECT_FALSE(ha);

    SceneObject* b = SceneObject::Create("b");
    Handle<SceneObject> hb(b);
    // The two waits add up to 0.4 s and then 0.6 s, one on each side of the delay.
    Object::Destroy(b, 0.5f);
    Seconds(0.4f);
    EXPECT_TRUE(hb);
    Seconds(0.2f);
    EXPECT_FALSE(hb);
}

// Tears down two more objects when it goes: one at once, one a little later.
class DestroysOthers final : public Component {
public:
    SceneObject* now = nullptr;
    SceneObject* later = nullptr;
    void OnTornDown() override {
        Object::Destroy(now);
        // This delay counts from the teardown, not from when the owner's destroy was asked for.
        // With the owner gone at about 0.117 s, later must still be alive at 0.25 s.
        Object::Destroy(later, 0.15f);
    }
};

// Destroys due at different times leave the rest waiting, whatever order they were asked in, and a
// destroy asked for while others run waits for its own time. Delays fall between frames.
TEST_F(LifecycleTest, DelayedDestroysEachEndAtTheirOwnTime) {
    struct Wait {
        const char* name;
        float delay;
        Handle<SceneObject> object;
    };
    // The delays are unsorted and some are equal, so those due first, b and d, lie between others
    // that must go on waiting.
    std::vector<Wait> waits = {
        {"a", 0.31f, {}}, {"b", 0.11f, {}}, {"c", 0.51f, {}}, {"d", 0.11f, {}}, {"e", 0.31f, {}}};
    for (Wait& w : waits) w.object = SceneObject::Create(w.name);
    SceneObject* now = SceneObject::Create("now");
    SceneObject* later = SceneObject::Create("later");
    // This is "b", which shares its delay with "d", so its callback asks for new destroys while
    // another one is due in the same frame.
    auto* tearer = waits[1].object->AddComponent<DestroysOthers>();
    tearer->now = now;
    tearer->later = later;
    const Handle<SceneObject> hNow(now), hLater(later);
    for (const Wait& w : waits) Object::Destroy(w.object.Get(), w.delay);
    struct Check {
        float seconds;
        bool nowAlive, laterAlive;
    };
    // "b" goes at 0.117 s, taking "now" at once and "later" at about 0.267 s.
    for (const Check& c : {Check{0.05f, true, true}, Check{0.1f, false, true}, Check{0.1f, false, true},
                           Check{0.1f, false, false}, Check{0.1f, false, false}, Check{0.1f, false, false}}) {
        // The waits add up to about 0.05, 0.15, 0.25, 0.35, 0.45 and 0.55 s. b and d are gone by
        // the second check, a and e by the fourth and c by the last.
        Seconds(c.seconds);
        const float at = Time::GetTime();
        SCOPED_TRACE(at);
        for (const Wait& w : waits) EXPECT_EQ(static_cast<bool>(w.object), at < w.delay) << w.name;
        EXPECT_EQ(static_cast<bool>(hNow), c.nowAlive);
        EXPECT_EQ(static_cast<bool>(hLater), c.laterAlive);
    }
}

// Switching a tree off and on and tearing it down reach every component and child in order, for
// objects with a few of each and with many.
TEST_F(LifecycleTest, ActivationAndTeardownReachEveryComponentAndChild) {
    for (int n : {2, 8, 9, 20}) {
        SCOPED_TRACE(n);
        calls.clear();
        SceneObject* top = SceneObject::Create("top");
        // Tags in the expected order: the object's own components as added, then its children as
        // created.
        std::vector<std::string> order;
        for (int i = 0; i < n; ++i) {
            top->AddComponent<Probe>(&calls, "c" + std::to_string(i));
            order.push_back("c" + std::to_string(i));
        }
        for (int i = 0; i < n; ++i) {
            SceneObject::Create("kid", top->GetTransform())
                ->AddComponent<Probe>(&calls, "k" + std::to_string(i));
            order.push_back("k" + std::to_string(i));
        }
        const auto expect = [&](const char* what) {
            std::vector<std::string> want;
            for (const std::string& tag : order) want.push_back(tag + ":" + what);
            return want;
        };
        calls.clear();
        top->SetActive(false);
        EXPECT_EQ(calls, expect("OnDeactivated"));
        calls.clear();
        top->SetActive(true);
        EXPECT_EQ(calls, expect("OnActivated"));
        calls.clear();
        Object::DestroyAtOnce(top);
        // Teardown is not one pass over the whole tree. The top object's components are all
        // deactivated, then all torn down, and only then does each child go through both. For n =
        // 2 that is c0 and c1 off, c0 and c1 torn down, k0 off and torn down, then k1.
        std::vector<std::string> torn = expect("OnDeactivated");
        std::erase_if(torn, [](const std::string& c) { return c[0] == 'k'; });
        for (const std::string& c : expect("OnTornDown"))
            if (c[0] == 'c') torn.push_back(c);
        for (int i = 0; i < n; ++i) {
            torn.push_back("k" + std::to_string(i) + ":OnDeactivated");
            torn.push_back("k" + std::to_string(i) + ":OnTornDown");
        }
        EXPECT_EQ(calls, torn);
    }
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    SceneObject* go = SceneObject::Create("a");
    auto* p = go->AddComponent<Probe>(&calls);
    Object::DestroyAtOnce(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(calls.back(), "p:OnTornDown");
    // The object lives on with its Transform, which this count leaves out.
    EXPECT_EQ(engine->BehaviourCount(), 0);
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenEnabled) {
    auto* p = SceneObject::Create("a")->AddComponent<Probe>(&calls);
    p->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(p->frames, 0);
    EXPECT_FALSE(p->HasStarted());
    p->SetEnabled(true);
    // Start was held back while the probe was disabled, so this frame runs both Start and the
    // first Update.
    Frames(1);
    EXPECT_TRUE(p->HasStarted());
    EXPECT_EQ(p->frames, 1);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneUnload) {
    Scene* first = engine->GetActiveScene();
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* dropped = SceneObject::Create("dropped");
    // This moves the object into the persistent scene, out of reach of the unload below.
    engine->KeepAcrossLoads(kept);
    Handle<SceneObject> hk(kept), hd(dropped);
    Scene* second = engine->CreateScene("second");
    // The new scene becomes active before the old one goes, so the engine is not left with an
    // unloaded active scene.
    engine->SetActiveScene(second);
    engine->UnloadSceneNow(first);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hd);
    EXPECT_EQ(kept->GetScene(), engine->PersistentScene());
    // The search by name covers the persistent scene although another scene is active.
    EXPECT_EQ(SceneObject::Find("kept"), kept);
}

TEST_F(LifecycleTest, FocusReachesActiveBehaviours) {
    SceneObject::Create("a")->AddComponent<Probe>(&calls);
    SceneObject* off = SceneObject::Create("b");
    off->AddComponent<Probe>(&calls, "off");
    off->SetActive(false);
    // Adding both probes and switching one off has filled the list; clearing it leaves only what
    // the focus change brings.
    calls.clear();
    engine->SetFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Blur"}));
}

// Runs a hook's extra work from its disable or destroy callback.
class Meddler : public Behaviour {
public:
    // An empty hook is skipped, so a test sets only the ones it needs. GetSceneObject is made
    // public below for the lambdas, which are not members.
    std::function<void(Meddler&)> onDisable, onDestroy;
    using Behaviour::GetSceneObject;

protected:
    void OnDeactivated() override {
        if (onDisable) onDisable(*this);
    }
    void OnTornDown() override {
        if (onDestroy) onDestroy(*this);
    }
};

// The destroy walk must not follow the live component list: callbacks grow it and shrink it.
TEST_F(LifecycleTest, DestroyCallbacksThatAddOrDestroyComponentsAreSafe) {
    struct Case {
        const char* name;
        bool immediate;
        bool inDisable;  // the sibling goes from the disable callback, else from the destroy callback
    };
    for (const Case& c : {Case{"deferred, disable", false, true}, Case{"deferred, destroy", false, false},
                          Case{"immediate, disable", true, true}, Case{"immediate, destroy", true, false}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        SceneObject* go = SceneObject::Create("a");
        // The order matters: the grower comes first, so its additions land before the teardown
        // walk gets to the killer and the sibling.
        auto* grower = go->AddComponent<Meddler>();
        auto* killer = go->AddComponent<Meddler>();
        auto* sibling = go->AddComponent<Probe>(&calls, "sibling");
        Handle<Probe> hs(sibling);
        // Enough additions that the list must move its storage.
        grower->onDestroy = [](Meddler& m) {
            // These probes get null and so leave no trace in calls.
            for (int i = 0; i < 16; ++i) m.GetSceneObject()->AddComponent<Probe>(nullptr);
        };
        // The handle is held by value and tested first, so the hook does nothing if the sibling
        // has already gone.
        auto kill = [hs](Meddler&) {
            if (hs) Object::DestroyAtOnce(hs.Get());
        };
        (c.inDisable ? killer->onDisable : killer->onDestroy) = kill;
        Frames(1);
        Handle<SceneObject> h(go);
        if (c.immediate) {
            Object::DestroyAtOnce(go);
        } else {
            Object::Destroy(go);
            Frames(1);
        }
        EXPECT_FALSE(h);
        EXPECT_FALSE(hs);
        // The sibling went through its own teardown once, inside the killer's callback.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling:OnTornDown"), 1);
        // In the destroy cases the sibling was switched off before the killer's hook ran, and
        // tearing it down must not switch it off again.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling:OnDeactivated"), 1);
    }
    // The 16 probes added to a dying object in each of the four cases, 64 in all, must have gone
    // with it.
    EXPECT_EQ(engine->BehaviourCount(), 0);
}

#ifndef NDEBUG
// EXPECT_DEATH runs its statement in a child process and looks for the text in what that prints to
// stderr, so the test itself goes on. The check on -> exists only where NDEBUG is not defined,
// hence the guard.
TEST_F(LifecycleTest, ReachingThroughADeadHandleStopsDebugBuilds) {
    SceneObject* go = SceneObject::Create("a");
    Handle<SceneObject> h(go);
    EXPECT_EQ(h->GetName(), "a");
    Object::DestroyAtOnce(go);
    EXPECT_EQ(h.Get(), nullptr);  // reading it stays allowed
    EXPECT_DEATH((void)h->GetName(), "destroyed object");
}
#endif

}  // namespace
