/*
 * Opens the real device output on an SDL driver chosen through the environment, and checks that it
 * takes a voice's whole life without logging, or gives null and one warning when no device opens.
 */
#include "engine/audio/DeviceAudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

namespace {

// SDL reads the driver when its audio starts.
void UseDriver(const char* name) {
    // The 1 replaces a value that is already set. Call this before opening an output.
    setenv("SDL_AUDIODRIVER", name, 1);
}

}  // namespace

TEST(DeviceAudioOutputTest, ADeviceThatOpensPlaysVoicesWithoutComplaint) {
    UseDriver("dummy");
    engine::LogCapture log;
    auto output = engine::OpenDeviceAudioOutput();
    if (!output) GTEST_SKIP() << "this SDL has no dummy audio driver";
    engine::AudioVoice voice;
    voice.sourceId = 1;
    voice.clip = engine::AudioClip::FromWavBytes(audio_test::WavBytes::Pcm(1, 8000, 16, 800), "tone");
    voice.loop = true;
    output->Started(voice);
    output->Paused(voice);
    output->Resumed(voice);
    voice.volume = 0;
    output->VolumeChanged(voice);
    output->Stopped(voice, false);
    // Closed before the log is read, so complaints made while shutting down count as well.
    output.reset();
    EXPECT_TRUE(log.Records().empty());
}

TEST(DeviceAudioOutputTest, NoDeviceIsNoneWithOneLine) {
    UseDriver("no-such-driver");
    engine::LogCapture log;
    EXPECT_EQ(engine::OpenDeviceAudioOutput(), nullptr);
    EXPECT_EQ(log.Records().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "silent"));
    // The variable belongs to the whole process, so a usable driver is put back for tests that run
    // later.
    UseDriver("dummy");
}
