/*
 * Drives the static ResHelper calls on a running engine and checks the results through a recording
 * audio output, the captured log, the stored preferences and the scene tree. A test triggers a
 * call, moves engine time on with Seconds or Frames, then reads back what started, what still
 * exists and what was logged. ResHelper and the ConfigsManager instance are shared by the whole
 * process, so the fixture fills both again before a test body runs. The order there is engine,
 * anim components, design tables, asset table, then ResHelper::Init. Sound numbers such as 1001
 * are rows of the loaded design tables, so the expected clip names, volumes and delays depend on
 * that data.
 */
#include "foundation/assets/ResHelper.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetTable.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;

class ResHelperTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterAnimComponents();
        // The tables go with each test's process state, so each test reads them.
        const bool designLoaded =
            ConfigsManager::Instance().loadAllFromFile(testing_support::AssetDir() / "design.bytes");
        // A fatal failure in SetUp keeps googletest from running the test body, so a test does not
        // go on with half-filled tables.
        ASSERT_TRUE(designLoaded);
        auto table = engine::AssetTable::Load("AllAssets.json");
        ASSERT_TRUE(table);
        // Load can hand back a table in which single entries failed, so the count is checked apart
        // from the pointer.
        ASSERT_EQ(table->FailedCount(), 0);
        ResHelper::SetAllAssets(table);
        ResHelper::Init();
    }
    engine::NullAudioOutput& Out() { return *engine::AudioSystem::Get().Recorder(); }
    int Starts(const std::string& clip) { return Out().StartCount(clip); }
    // Counts playing and idle sound objects alike, because both stay children of the holder. An
    // object whose destruction was requested may still be in the child list, so it is left out;
    // the name check leaves out other children.
    int SoundObjects() {
        int n = 0;
        for (const auto& c : ResHelper::audioHolder()->Children())
            if (!c->IsDestroyRequested() && c->GetName() == "audio") ++n;
        return n;
    }
};

// The stored number is the reverse of the switch: 0 means on and 1 means off.
TEST_F(ResHelperTest, SwitchesAreStoredInvertedAndDefaultOn) {
    struct Case {
        const char* key;
        bool (*read)();
        void (*write)(bool);
    };
    // Getter and setter share one name, and the pointer types in Case pick the right overload of
    // the two.
    const Case cases[] = {{"MusicFlag", &ResHelper::MusicFlag, &ResHelper::MusicFlag},
                          {"SoundFlag", &ResHelper::SoundFlag, &ResHelper::SoundFlag},
                          {"VibrationFlag", &ResHelper::VibrationFlag, &ResHelper::VibrationFlag}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.read());
        c.write(false);
        // The default of -1 differs from both stored values, so a key that was not written would
        // show up here.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, -1), 1);
        EXPECT_FALSE(c.read());
        c.write(true);
        EXPECT_EQ(engine::Prefs::GetInt(c.key, -1), 0);
        EXPECT_TRUE(c.read());
        engine::Prefs::SetInt(c.key, 7);  // any non-zero value means off
        EXPECT_FALSE(c.read());
    }
}

TEST_F(ResHelperTest, SoundRowPlaysItsClipAndReturnsToThePool) {
    // Follows one object through a whole cycle: created for 1001, idle in the pool once its clip
    // ends, then taken out again for 1003. PoolCount goes 0, 1, 0 while the number of objects
    // stays at 1.
    ResHelper::PlaySound(1001);
    EXPECT_EQ(Starts("collide"), 1);
    ASSERT_EQ(SoundObjects(), 1);
    EXPECT_EQ(ResHelper::PoolCount(), 0);
    ASSERT_EQ(Out().Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Out().Playing()[0].volume, 0.8f);
    EXPECT_EQ(Out().Playing()[0].objectName, "audio");

    Seconds(0.5f);  // the clip is 0.4 s long
    EXPECT_EQ(ResHelper::PoolCount(), 1);
    ResHelper::PlaySound(1003);
    EXPECT_EQ(ResHelper::PoolCount(), 0);
    EXPECT_EQ(SoundObjects(), 1) << "the idle object is reused";
    EXPECT_EQ(Starts("hit_bullet"), 1);
}

TEST_F(ResHelperTest, SoundSwitchOffSilencesNowAndPendingDelayedSounds) {
    ResHelper::PlaySound(1011);  // delay 0.2 s
    EXPECT_EQ(Starts("level_end"), 0);
    ResHelper::SoundFlag(false);
    ResHelper::PlaySound(1001);
    // Waits well past the 0.2 s delay, so a sound that was still pending would have started by
    // now. The sound asked for while the switch was off must not turn up late either.
    Seconds(0.5f);
    EXPECT_EQ(Starts("level_end"), 0);
    EXPECT_EQ(Starts("collide"), 0);

    ResHelper::SoundFlag(true);
    ResHelper::PlaySound(1011);
    // 0.1 s is still inside the 0.2 s delay. The next step brings the total to 0.3 s, which is
    // past it, so exactly one start is expected.
    Seconds(0.1f);
    EXPECT_EQ(Starts("level_end"), 0);
    Seconds(0.2f);
    EXPECT_EQ(Starts("level_end"), 1);
}

TEST_F(ResHelperTest, SoundSwitchSetsTheInterfaceClickSound) {
    std::vector<std::string> calls;
    // The handler runs once for each write of the switch, in the order of the writes, and receives
    // the clip name to use from then on.
    ResHelper::SetButtonAudioHandler([&](const std::string& clip) { calls.push_back(clip); });
    ResHelper::SoundFlag(false);
    ResHelper::SoundFlag(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"", "click"}));
    ASSERT_TRUE(ResHelper::GetSoundClip(1008));
    // A number without a sound row yields an empty result, not a failure.
    EXPECT_FALSE(ResHelper::GetSoundClip(424242));
}

TEST_F(ResHelperTest, MusicOffStoresTheClipAndSwitchingOnStartsIt) {
    // With music off, PlayBGM still puts the clip on the music source but does not start it. That
    // is why switching on later can start the right music without a second PlayBGM call.
    ResHelper::MusicFlag(false);
    ResHelper::PlayBGM(2001);
    engine::AudioSource* music = ResHelper::bgAudioSource();
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->GetClip());
    EXPECT_EQ(music->GetClip()->GetName(), "music_lobby");
    EXPECT_FALSE(music->IsPlaying());
    ResHelper::MusicFlag(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->GetLoop());
    ResHelper::StopBGM();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(ResHelperTest, MusicCancelsAPendingDelayedSound) {
    ResHelper::PlaySound(1011);
    // Starting music drops the sound that is still waiting. The 0.5 s wait is longer than its 0.2
    // s delay, so zero starts means it was cancelled, not merely late.
    ResHelper::PlayBGM(2002);
    Seconds(0.5f);
    EXPECT_EQ(Starts("level_end"), 0);
    EXPECT_EQ(Starts("music_race"), 1);
}

TEST_F(ResHelperTest, StopAllSoundDestroysPlayingObjectsAndKeepsIdleOnes) {
    // By the time 1002 is asked for, this sound has ended and its object is idle. 1002 takes that
    // object and 1003 finds the pool empty, so a second one is made. The delayed 1011 has no
    // object yet, which gives the 2 asserted below.
    ResHelper::PlaySound(1001);
    Seconds(0.5f);
    ResHelper::PlaySound(1002);
    ResHelper::PlaySound(1003);
    ResHelper::PlaySound(1011);  // pending
    ASSERT_EQ(SoundObjects(), 2);
    ResHelper::StopAllSound();
    // One frame lets the engine carry out the requested destruction. The half second after it
    // would be enough for the pending 1011 to start if StopAllSound had left it waiting.
    Frames(1);
    Seconds(0.5f);
    EXPECT_EQ(Starts("level_end"), 0);
    EXPECT_EQ(ResHelper::PoolCount(), 0) << "both idle objects were popped to play";
    EXPECT_EQ(SoundObjects(), 0);
    // The music source is a component on the holder itself, not on a child, so removing the sound
    // objects must not touch it.
    EXPECT_TRUE(ResHelper::audioHolder()->GetComponent<engine::AudioSource>()) << "the music source stays";
}

TEST_F(ResHelperTest, PoolKeepsAtMostAHundredIdleObjects) {
    // One sound more than the pool may hold, all started before any can end, so no object is
    // reused. When they finish, the pool fills up to its limit and the one left over is destroyed.
    for (int i = 0; i < ResHelper::MaxPooledSounds + 1; ++i) ResHelper::PlaySound(1001);
    EXPECT_EQ(SoundObjects(), ResHelper::MaxPooledSounds + 1);
    Seconds(0.5f);
    Frames(1);
    EXPECT_EQ(ResHelper::PoolCount(), ResHelper::MaxPooledSounds);
    EXPECT_EQ(SoundObjects(), ResHelper::MaxPooledSounds);
}

TEST_F(ResHelperTest, WrongOrMissingEntriesLogAndYieldNothing) {
    // These paths ask for an entry as something it is not, for instance a click sound as an object
    // to instantiate. The result is null plus a log line; the Chinese texts say that the resource,
    // or the effect, cannot be found.
    ResHelper::PlaySound("design", 1, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Load design error"));
    EXPECT_EQ(ResHelper::Instantiate("Sounds/click"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能找到资源:Sounds/click"));
    EXPECT_EQ(ResHelper::PlayEffect("Sounds/click", engine::Vector3(0, 0, 0), 1.0f), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能发现特效:Sounds/click"));
    EXPECT_EQ(ResHelper::PlayEffect("", engine::Vector3(0, 0, 0), 1.0f), nullptr);

    // The log is emptied so that the counts below cover only the two missing paths. A count of 1
    // means that the failed lookup is reported once and not a second time by the caller.
    log.Clear();
    EXPECT_EQ(ResHelper::Instantiate("Entities/Nowhere"), nullptr);
    ResHelper::PlaySound("Sounds/nowhere", 1, false);
    EXPECT_EQ(log.Count("Entities/Nowhere"), 1);
    EXPECT_EQ(log.Count("Sounds/nowhere"), 1);
    EXPECT_TRUE(Out().Playing().empty());
}

TEST_F(ResHelperTest, EffectsArePlacedAndRemovedAfterTheirTime) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition(engine::Vector3(1, 2, 3));
    // Handles are used because they turn false once their object is destroyed, which is what the
    // checks after the waits rely on. A raw pointer would dangle there.
    engine::Handle<SceneObject> underParent =
        ResHelper::PlayEffect("Effect/Ebb/baozha", parent->GetTransform(), 0.5f);
    engine::Handle<SceneObject> atPoint =
        ResHelper::PlayEffect("Effect/Explode/Explode", engine::Vector3(5, 0, 9), 1.0f);
    engine::Handle<SceneObject> inParentAt =
        ResHelper::PlayEffect("Effect/Ebb/levelup", parent->GetTransform(), engine::Vector3(0, 7, 0), 1.0f);
    ASSERT_TRUE(underParent && atPoint && inParentAt);
    EXPECT_EQ(underParent->GetTransform()->GetParent(), parent->GetTransform());
    // Without a position of its own the effect sits exactly at its parent, here (1, 2, 3).
    EXPECT_NEAR(glm::distance(underParent->GetTransform()->GetPosition(), engine::Vector3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(atPoint->GetTransform()->GetPosition(), engine::Vector3(5, 0, 9)), 0, 1e-5);
    // The given point is a world position even though the effect has a parent. Taken as an offset
    // from the parent at (1, 2, 3) it would end up at (1, 9, 3).
    EXPECT_NEAR(glm::distance(inParentAt->GetTransform()->GetPosition(), engine::Vector3(0, 7, 0)), 0, 1e-5);
    EXPECT_EQ(inParentAt->GetTransform()->GetParent(), parent->GetTransform());
    // 0.7 s is past the first effect's 0.5 s but short of the 1.0 s of the other two. The next
    // wait brings the total to 1.2 s and ends those as well.
    Seconds(0.7f);
    EXPECT_FALSE(underParent);
    EXPECT_TRUE(atPoint);
    Seconds(0.5f);
    EXPECT_FALSE(atPoint);
    EXPECT_FALSE(inParentAt);
}

TEST_F(ResHelperTest, HapticPatternsFollowTheVibrationSwitch) {
    auto* rec = engine::Haptics::Recorder();
    ASSERT_TRUE(rec);
    ResHelper::Haptic(4);
    ResHelper::Haptic(6);
    ResHelper::VibrationFlag(false);
    ResHelper::Haptic(5);
    // Pattern 4 is recorded as LightImpact and 6 as HeavyImpact. Pattern 5 came after the switch
    // went off, so it leaves no entry.
    EXPECT_EQ(rec->Played(), (std::vector<engine::HapticTypes>{engine::HapticTypes::LightImpact,
                                                               engine::HapticTypes::HeavyImpact}));
}

TEST_F(ResHelperTest, ChildLookupsCheckEachLevelBeforeGoingDeeper) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = SceneObject::Create("first", root->GetTransform());
    SceneObject* deep = SceneObject::Create("x", first->GetTransform());
    // FindObjectByName looks at direct children only, so the "x" one level further down is not
    // found.
    EXPECT_EQ(ResHelper::FindObjectByName(root, "x"), nullptr);
    EXPECT_EQ(ResHelper::FindObjectByNameInAllChildren(root, "x"), deep);
    SceneObject* direct = SceneObject::Create("x", root->GetTransform());
    EXPECT_EQ(ResHelper::FindObjectByName(root, "x"), direct);
    // The direct "x" was added after "first", so a search that went down into "first" straight
    // away would return the deep one. Getting the direct one shows that a whole level is compared
    // before the search descends.
    EXPECT_EQ(ResHelper::FindObjectByNameInAllChildren(root, "x"), direct);
    EXPECT_EQ(ResHelper::FindObjectByNameInAllChildren(nullptr, "x"), nullptr);

    SceneObject* moved = SceneObject::Create("moved");
    moved->GetTransform()->SetPosition(engine::Vector3(9, 9, 9));
    ResHelper::AddChild(moved, first);
    EXPECT_EQ(moved->GetParent(), first);
    // AddChild moves the object onto its new parent: the earlier position (9, 9, 9) is dropped and
    // the local position becomes zero.
    EXPECT_NEAR(glm::length(moved->GetTransform()->GetLocalPosition()), 0, 1e-6);
}

TEST_F(ResHelperTest, WorldParticlesSwitchToTheCustomSpace) {
    SceneObject* root = SceneObject::Create("fx");
    auto* world = SceneObject::Create("w", root->GetTransform())->AddComponent<engine::ParticleSystem>();
    world->SetEmitSpace(engine::EmitSpace::World);
    auto* local = root->AddComponent<engine::ParticleSystem>();
    SceneObject* space = SceneObject::Create("space");
    // Systems that emit in world space are changed to the custom space and get the given transform
    // as its owner. The one that emits in local space keeps its setting, as the last check shows.
    ResHelper::ParticlesSimulationToCustom(root, space->GetTransform());
    EXPECT_EQ(world->GetEmitSpace(), engine::EmitSpace::Custom);
    EXPECT_EQ(world->GetSpaceOwner(), space->GetTransform());
    EXPECT_EQ(local->GetEmitSpace(), engine::EmitSpace::Local);
}

}  // namespace
