/*
 * Mixes tiny clips with known samples and compares each output sample with a value worked out by
 * hand. Clip packs the samples into a WAV, Voice wraps the clip with an id, volume and loop flag,
 * and Mix pulls a number of frames from the mixer. Voices keep their position from one Mix to the
 * next, so the calls in a test form a sequence and cannot be reordered.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavBytes.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;

namespace {

// A 16-bit clip of these sample values (channels interleaved).
std::shared_ptr<const AudioClip> Clip(std::vector<std::int16_t> values, int channels = 1, int rate = 8000) {
    std::vector<std::uint8_t> body(values.size() * 2);
    // Copies the samples in the machine's own byte order, which is the WAV order on a
    // little-endian host.
    std::memcpy(body.data(), values.data(), body.size());
    auto clip = AudioClip::FromWavBytes(
        audio_test::WavBytes()
            .Header()
            .Fmt(1, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), 16)
            .DataBytes(body)
            .bytes,
        "clip");
    EXPECT_TRUE(clip);
    return clip;
}

AudioVoice Voice(std::uint64_t id, std::shared_ptr<const AudioClip> clip, float volume = 1,
                 bool loop = false) {
    AudioVoice v;
    v.sourceId = id;
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    return v;
}

std::vector<float> Mix(AudioMixer& mixer, std::size_t frames) {
    // The buffer starts at 99, a value no mix may give, so a sample the mixer fails to write shows
    // up. It holds one value per channel for each frame.
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.Channels()), 99.0f);
    mixer.Mix(out);
    return out;
}

// 16384 / 32768 = 0.5 and 8192 / 32768 = 0.25. Both are exact in binary, so the sums can be
// compared without a tolerance.
constexpr std::int16_t kHalf = 16384, kQuarter = 8192;

}  // namespace

TEST(AudioMixerTest, AddsVoicesAtTheirVolumesOnBothSides) {
    AudioMixer mixer(8000, 2);
    mixer.Start(Voice(1, Clip({kHalf, kHalf, kHalf})));
    mixer.Start(Voice(2, Clip({kHalf, kHalf, kHalf}), 0.5f));
    // 0.5 + 0.5 * 0.5 = 0.75, the same on both sides for a mono clip. This uses two of the three
    // samples, which leaves one for the muted mix below.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f}));
    mixer.SetVolume(2, 0);  // a muted source plays on silently
    EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0.5f, 0.5f}));
    // A stereo clip keeps its sides; a mono device hears their mean.
    AudioMixer mono(8000, 1);
    mono.Start(Voice(3, Clip({kHalf, 0, kHalf, 0}, 2)));
    EXPECT_EQ(Mix(mono, 2), (std::vector<float>{0.25f, 0.25f}));
    // Loud sums are cut, not wrapped.
    AudioMixer loud(8000, 1);
    for (std::uint64_t id = 1; id <= 3; ++id) loud.Start(Voice(id, Clip({kHalf})));
    // Three voices of 0.5 add up to 1.5, which is cut to 1.
    EXPECT_EQ(Mix(loud, 1), (std::vector<float>{1.0f}));
}

TEST(AudioMixerTest, AClipEndsOrLoopsWhereItRunsOut) {
    AudioMixer mixer(8000, 1);
    mixer.Start(Voice(1, Clip({kHalf, kQuarter})));
    mixer.Start(Voice(2, Clip({kQuarter, kHalf}), 1, true));
    // The one-shot adds 0.5 and 0.25 to the first two frames; the loop gives 0.25, 0.5, 0.25, 0.5,
    // 0.25 throughout.
    EXPECT_EQ(Mix(mixer, 5), (std::vector<float>{0.75f, 0.75f, 0.25f, 0.5f, 0.25f}));
    EXPECT_EQ(mixer.VoiceCount(), 1);  // the one-shot is gone, the loop plays on
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.5f, 0.25f}));
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlaceAndStoppedOrRestartedOnesLoseIt) {
    AudioMixer mixer(8000, 1);
    const auto clip = Clip({kQuarter, kHalf, kQuarter, kHalf});
    mixer.Start(Voice(1, clip));
    Mix(mixer, 1);
    mixer.SetPaused(1, true);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0, 0}));
    mixer.SetPaused(1, false);
    // The second sample comes next: the two silent frames used up none of the clip.
    EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0.5f}));
    mixer.Start(Voice(1, clip));  // the same source again: from the start, once
    EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0.25f}));
    EXPECT_EQ(mixer.VoiceCount(), 1);
    mixer.Stop(1);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0}));
    // Clips without samples (made in code) start nothing.
    mixer.Start(Voice(2, std::make_shared<AudioClip>("made", 1.0f)));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixerTest, ResamplesClipsOfAnotherRate) {
    AudioMixer mixer(16000, 1);
    mixer.Start(Voice(1, Clip({0, kHalf}, 1, 8000)));
    // Twice the frames, the ones between read half-way.
    EXPECT_EQ(Mix(mixer, 5), (std::vector<float>{0, 0.25f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}
