/*
 * Plays audio sources in a running engine and checks both their own state and what the recording
 * output noted down. The clips have a name and a length but no samples, so a sound's end comes
 * from game time alone. Frames and Seconds move that time on, and the time scale and the
 * listener's pause change how far a sound gets.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using Kind = NullAudioOutput::EventKind;

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    // Object and clip share a name, so source "music" plays "music-clip" and the records can be
    // told apart.
    AudioSource* MakeSource(const std::string& name, float clipLength, bool loop = false) {
        SceneObject* go = SceneObject::Create(name);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>(name + "-clip", clipLength));
        source->SetLoop(loop);
        return source;
    }
    // Needs the recording output to be the one in use, since the pointer is dereferenced here.
    NullAudioOutput& Out() { return *AudioSystem::Get().Recorder(); }
};

TEST_F(AudioSourceTest, ANonLoopingSourceStopsOnceItsClipHasPlayedInGameTime) {
    AudioSource* s = MakeSource("boom", 0.5f);
    s->Play();
    const float started = Time::GetTime();
    while (s->IsPlaying()) Frames(1);
    // Stopped in the first frame whose game time reaches the clip's end.
    EXPECT_GE(Time::GetTime() - started + 1e-4f, 0.5f);
    // Time moves in whole frames, so the stop may come up to one frame late but not more. The
    // small slack in the check above allows for rounding in the summed frame times.
    EXPECT_LT(Time::GetTime() - started, 0.5f + engine->Settings().frameTime);
    ASSERT_EQ(Out().Events().size(), 2u);
    // A clip that runs out is recorded as End, while a call to Stop is recorded as Stop, as the
    // looping test shows.
    EXPECT_EQ(Out().Events()[1].kind, Kind::End);
    EXPECT_TRUE(Out().Playing().empty());
}

TEST_F(AudioSourceTest, SlowMotionStretchesTheSoundAndPauseHoldsIt) {
    AudioSource* s = MakeSource("boom", 0.5f);
    Time::SetTimeScale(0.5f);
    s->Play();
    Seconds(0.9f);
    EXPECT_TRUE(s->IsPlaying());  // 0.45 s of game time
    AudioListener::SetPause(true);
    Seconds(1.0f);
    EXPECT_TRUE(s->IsPlaying());
    AudioListener::SetPause(false);
    // Adds 0.1 s of game time to the 0.45 s before the pause, which passes the clip's 0.5 s. Had
    // the paused second counted, the sound would have ended already.
    Seconds(0.2f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceStartsOverUntilStopped) {
    AudioSource* s = MakeSource("engine", 0.25f, /*loop=*/true);
    s->Play();
    // Long enough for four full passes of 0.25 s, so the position has to have started over and
    // stays below the clip's length.
    Seconds(1.1f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_LT(s->GetTime(), 0.25f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Out().Events().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, TheOutputRecordsWhatPlaysWithItsLatestVolume) {
    AudioSource* s = MakeSource("music", 10.0f, /*loop=*/true);
    s->Play();
    s->SetVolume(0.4f);  // set after play, as the sound pool does
    s->SetVolume(7.0f);  // out of range: kept at 1
    ASSERT_EQ(Out().Playing().size(), 1u);
    const AudioVoice& v = Out().Playing()[0];
    EXPECT_EQ(v.clipName, "music-clip");
    EXPECT_EQ(v.objectName, "music");
    EXPECT_TRUE(v.loop);
    EXPECT_FLOAT_EQ(v.volume, 1.0f);
    EXPECT_EQ(Out().StartCount("music-clip"), 1);

    s->Play();  // a replay stops the first and starts again
    EXPECT_EQ(Out().StartCount("music-clip"), 2);
    // Starts are counted over the whole run, while the playing list holds only the current voice:
    // 2 starts, 1 voice.
    EXPECT_EQ(Out().Playing().size(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndAnInactiveSourceCannotPlay) {
    AudioSource* a = MakeSource("a", 5.0f);
    AudioSource* b = MakeSource("b", 5.0f);
    a->Play();
    b->Play();
    a->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    // Takes effect within the call, so the output can be checked without running a frame.
    Object::DestroyAtOnce(b->GetSceneObject());
    EXPECT_TRUE(Out().Playing().empty());

    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play while disabled"));
    Frames(2);  // nothing left to advance
}

TEST_F(AudioSourceTest, PlayOnWakeStartsAClipWhenEnabledAndAMissingClipLogs) {
    SceneObject* go = SceneObject::Create("auto");
    // Made inactive before the component is added, so the clip can be set before the source is
    // first enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(std::make_shared<AudioClip>("hum", 1.0f));
    go->SetActive(true);
    EXPECT_FALSE(s->IsPlaying());  // off by default
    go->SetActive(false);
    // The flag is set while the object is inactive and acts when it is next activated.
    s->SetPlayOnWake(true);
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());

    auto* empty = SceneObject::Create("empty")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(log.Contains("no clip to play"));
}

}  // namespace
