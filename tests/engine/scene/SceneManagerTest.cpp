/*
 * Checks scene loading through SceneManager: single and additive loads, asynchronous loads,
 * objects that survive a load, and loads that fail. A test asks for a scene, runs frames until the
 * request takes effect, then looks at the open scenes, the objects found by name and the shared
 * journal. The test components write their callbacks to that journal, so it shows the order of
 * waking, starting and tearing down. A load only replaces scenes at the end of a frame, so checks
 * made before running one still see the old scenes.
 */
#include "tests/engine/scene/SceneTestSupport.h"

namespace scene_test {
namespace {

class SceneManagerTest : public SceneFixture {
protected:
    // The engine's persistent scene, "KeepAcrossLoads", is in the list as well, after the ordinary
    // scenes.
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> out;
        for (Scene* s : engine->LoadedScenes()) out.push_back(s->GetName());
        return out;
    }
};

TEST_F(SceneManagerTest, SingleLoadTakesEffectAtFrameEndAndReplacesTheOpenScenes) {
    ASSERT_TRUE(SceneManager::LoadScene("Alpha"));
    // LoadScene returning true means that the request was accepted, not that the scene is open.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Untitled");
    EXPECT_EQ(SceneObject::Find("World"), nullptr);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Alpha");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Alpha", "KeepAcrossLoads"}));

    SceneObject* world = SceneObject::Find("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetScene(), SceneManager::GetActiveScene());
    // A reference from one root into another, filled before the first root woke.
    auto* probe = world->GetComponent<Probe>();
    // The slider belongs to another root, which wakes after World, yet its label was readable in
    // World's Wake. Fields and references of the whole scene are therefore filled before the first
    // wake.
    EXPECT_EQ(probe->peerAtWake, SceneObject::Find("Hud/Slider")->GetComponent<Probe>());
    EXPECT_EQ(probe->peerLabelAtWake, "slider");
    // A template placed in the scene, renamed, with its own references.
    SceneObject* wheel = SceneObject::Find("SceneWheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetComponent<Probe>()->targetAtWake, Child(wheel, "Hub"));

    // Every root wakes before any starts, and starts come on the next frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"World:Wake", "World:OnActivated", "Slider:Wake",
                                        "Slider:OnActivated", "SceneWheel:Wake", "SceneWheel:OnActivated"}));
    Frames(1);
    // JournalIndex gives -1 for a missing entry, so this also fails if Start was never called.
    EXPECT_GT(JournalIndex("World:Start"), JournalIndex("SceneWheel:OnActivated"));

    // The index search returns the first match, so entries from the Alpha load must go before the
    // order in the Beta load is compared.
    journal.clear();
    ASSERT_TRUE(SceneManager::LoadScene("Beta"));
    Frames(1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Beta", "KeepAcrossLoads"}));
    // Needed before the order check: a missing teardown would have index -1 and so count as
    // earlier than any wake.
    EXPECT_TRUE(Journaled("World:OnTornDown"));
    EXPECT_LT(JournalIndex("World:OnTornDown"), JournalIndex("BetaRoot:Wake"));
    EXPECT_EQ(SceneObject::Find("World"), nullptr);
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveASingleLoad) {
    ASSERT_TRUE(SceneManager::LoadScene("Keep"));
    Frames(1);
    // Handles become empty when their object is destroyed, so they can still be tested after the
    // load, where raw pointers would dangle.
    Handle<SceneObject> kept(SceneObject::Find("Kept"));
    Handle<SceneObject> temp(SceneObject::Find("Temp"));
    ASSERT_TRUE(kept && temp);
    EXPECT_EQ(kept->GetScene(), engine->PersistentScene());

    ASSERT_TRUE(SceneManager::LoadScene("Beta"));
    Frames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(temp);
    EXPECT_FALSE(Journaled("Kept:OnTornDown"));
    EXPECT_TRUE(Journaled("Temp:OnTornDown"));
}

// The callback sees both loads with their modes, while the active scene stays the one from the
// single load.
TEST_F(SceneManagerTest, AdditiveLoadAddsTheSceneAndKeepsTheActiveOne) {
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](Scene* s, SceneLoad mode) {
        loaded.push_back(s->GetName() + (mode == SceneLoad::Add ? " additive" : " single"));
    });
    ASSERT_TRUE(SceneManager::LoadScene("Alpha"));
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadScene("Beta", SceneLoad::Add));
    Frames(1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Alpha", "Beta", "KeepAcrossLoads"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Alpha");
    EXPECT_EQ(SceneObject::Find("BetaRoot")->GetScene()->GetName(), "Beta");
    EXPECT_NE(SceneObject::Find("World"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Alpha single", "Beta additive"}));
}

// LoadScene is called from the Update of an object that the load will remove. As the old scene
// stays until the frame ends, the component can still use its own members after the call, and its
// "asked" entry proves that it did.
TEST_F(SceneManagerTest, ABehaviourMayLoadASceneThatUnloadsItsOwn) {
    ASSERT_TRUE(SceneManager::LoadScene("Switcher"));
    Frames(1);
    ASSERT_NE(SceneObject::Find("Switch"), nullptr);
    Frames(1);  // the switcher asks for "Beta" in its first frame and returns normally
    EXPECT_TRUE(Journaled("Switch:asked Beta"));
    EXPECT_TRUE(Journaled("Switch:OnTornDown"));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Beta");
    EXPECT_EQ(SceneObject::Find("Switch"), nullptr);
    Frames(1);
    EXPECT_TRUE(Journaled("BetaRoot:Start"));
}

// The load takes two frames. After the first, progress stands at 0.9 and the scene's objects
// cannot be found yet; the second opens the scene, and progress becomes 1.
TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrameWithItsCallback) {
    std::vector<std::string> order;
    SceneManager::AddSceneLoaded([&](Scene* s, SceneLoad) { order.push_back("loaded " + s->GetName()); });
    int calls = 0;
    auto op = SceneManager::LoadSceneAsync("Beta", SceneLoad::Replace, [&](SceneLoadOperation& done) {
        ++calls;
        order.push_back(std::string("completed ") + (done.Succeeded() ? "ok" : "failed"));
        // The completion callback may already use the loaded objects.
        EXPECT_NE(SceneObject::Find("BetaRoot"), nullptr);
    });
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    Frames(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(SceneObject::Find("BetaRoot"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(op->Progress(), 1.0f);
    ASSERT_NE(op->GetScene(), nullptr);
    EXPECT_EQ(op->GetScene()->GetName(), "Beta");
    EXPECT_EQ(op->GetScene(), SceneManager::GetActiveScene());
    EXPECT_EQ(calls, 1);
    // Listeners for loaded scenes run before the operation's own callback.
    EXPECT_EQ(order, (std::vector<std::string>{"loaded Beta", "completed ok"}));

    bool late = false;
    // A callback added to a finished operation runs inside this call, with no frame needed.
    op->OnCompleted([&](SceneLoadOperation&) { late = true; });
    EXPECT_TRUE(late);
    Frames(3);
    EXPECT_EQ(calls, 1);

    ASSERT_TRUE(SceneManager::LoadScene("Alpha"));
    Frames(1);
    EXPECT_EQ(op->GetScene(), nullptr);  // unloaded since
}

// Later scenes may take the unloaded scene's address; the operation still knows its own is gone.
TEST_F(SceneManagerTest, AnOperationsSceneStaysGoneWhateverLoadsInItsPlace) {
    auto op = SceneManager::LoadSceneAsync("Beta");
    Frames(2);
    ASSERT_NE(op->GetScene(), nullptr);
    // The id is copied now because the scene object is gone after the first reload. The name
    // cannot tell the scenes apart, as each round loads "Beta" again.
    const std::uint64_t loadedId = op->GetScene()->GetId();
    // Several rounds give the allocator more chances to reuse the old address, which would fool a
    // check by pointer alone.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(SceneManager::LoadScene("Beta"));
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Beta");
        EXPECT_NE(SceneManager::GetActiveScene()->GetId(), loadedId);
        EXPECT_EQ(op->GetScene(), nullptr);
    }
}

TEST_F(SceneManagerTest, AMissingOrBrokenSceneLoadsNothing) {
    ASSERT_TRUE(SceneManager::LoadScene("Alpha"));
    Frames(1);
    const auto before = LoadedNames();
    // One name with no file, one with unusable content, and one that tries to leave the scene
    // folder.
    const char* names[] = {"Nowhere", "BrokenScene", "../templates/Robot"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(SceneManager::LoadScene(name));
        // The path is refused for its form, so the log has a fixed text; for the other two the
        // error must contain the scene's name.
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 name == std::string("../templates/Robot") ? "bad scene name" : name));

        log.Clear();
        bool called = false;
        auto op = SceneManager::LoadSceneAsync(name, SceneLoad::Replace, [&](SceneLoadOperation& done) {
            called = true;
            EXPECT_FALSE(done.Succeeded());
        });
        // The plain load reports failure by its return value, but the asynchronous one must not be
        // done yet. Its callback reports the failure within the next two frames, as it would a
        // success.
        EXPECT_FALSE(op->IsDone());
        Frames(2);
        EXPECT_TRUE(called);
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->GetScene(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scene"));
        // Although the load was to replace the open scenes, they stay open when it fails.
        EXPECT_EQ(LoadedNames(), before);
        EXPECT_NE(SceneObject::Find("World"), nullptr);
    }
}

TEST_F(SceneManagerTest, TheBuiltEmptySceneLoads) {
    // Replaces the test data folder that the fixture's SetUp chose, so the scene comes from the
    // engine's own assets.
    Application::SetAssetPath(testing_support::AssetDir().string());
    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Empty");
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

}  // namespace
}  // namespace scene_test
