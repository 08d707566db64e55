/*
 * Feeds WAV bytes built in memory, or written to a temp file, to AudioClip and checks the length,
 * format, name and decoded samples that come out. Broken input has to yield no clip and an error
 * in the log. The inputs are put together with WavBytes, and the tests are tables of cases run
 * through one loop, so a new case is usually just a new row.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/EngineFixture.h"

namespace {

using audio_test::WavBytes;
using engine::AudioClip;

// A well-formed file and what has to be read from it; the length is in seconds, sample frames
// divided by rate.
struct GoodWav {
    const char* what;
    std::vector<std::uint8_t> bytes;
    float length;
    int channels;
    int frequency;
};

TEST(AudioClipTest, ReadsTheLengthFromTheHeader) {
    // The length follows from the data size: 4000 bytes of 4-byte floats are 1000 frames, at 4000
    // per second 0.25 s. The extra chunk states 3 bytes but takes 4, so a reader that skips only 3
    // misses the data chunk. In the last row 200 bytes are 100 frames, 0.1 s, whatever follows
    // them.
    const std::vector<GoodWav> cases = {
        {"mono 16-bit", WavBytes::Pcm(1, 8000, 16, 8000), 1.0f, 1, 8000},
        {"stereo 8-bit", WavBytes::Pcm(2, 11025, 8, 5512), 0.5f, 2, 11025},
        {"float samples", WavBytes().Header().Fmt(3, 1, 4000, 32).Data(4000).bytes, 0.25f, 1, 4000},
        // An odd-sized chunk before the data is padded to an even size.
        {"padded extra chunk",
         WavBytes().Header().Fmt(1, 1, 1000, 8).Raw("LIST").U32(3).Zeros(4).Data(250).bytes, 0.25f, 1, 1000},
        // Bytes after the data chunk are not part of the sound.
        {"trailing chunk",
         WavBytes().Header().Fmt(1, 1, 1000, 16).Data(200).Raw("junk").U32(2).Zeros(2).bytes, 0.1f, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWavBytes(c.bytes, "clip");
        ASSERT_TRUE(clip);
        // The tolerance is needed for the stereo row: 5512 frames at 11025 per second are about
        // 0.49995 s, not quite 0.5.
        EXPECT_NEAR(clip->Length(), c.length, 1e-4f);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->GetName(), "clip");
    }
}

TEST(AudioClipTest, ABrokenFileLogsAndYieldsNone) {
    std::vector<std::uint8_t> truncated = WavBytes::Pcm(1, 8000, 16, 800);
    // The data chunk still states 1600 bytes, but only 1590 follow.
    truncated.resize(truncated.size() - 10);
    // 0xFFFE says that the real format stands in the sub-format field of the 40-byte chunk, so a
    // reader has to look there before it accepts or refuses the file.
    std::vector<std::uint8_t> extensibleAdpcm = WavBytes()
                                                    .Header()
                                                    .Raw("fmt ")
                                                    .U32(40)
                                                    .U16(0xFFFE)
                                                    .U16(1)
                                                    .U32(8000)
                                                    .U32(16000)
                                                    .U16(2)
                                                    .U16(16)
                                                    .U16(22)
                                                    .U16(16)
                                                    .U32(0)
                                                    .U16(2)  // sub-format: ADPCM
                                                    .Zeros(14)
                                                    .Data(16)
                                                    .bytes;
    // In the last row, adding the chunk size to its offset in 32 bits would wrap: 20 + 0xFFFFFFF0
    // gives 4, which looks like a place inside the file.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"no RIFF", WavBytes().Raw("RIFX").U32(0).Raw("WAVE").Fmt(1, 1, 8000, 16).Data(2).bytes},
        {"not PCM", WavBytes().Header().Fmt(2, 1, 8000, 4).Data(8).bytes},
        {"extensible but not PCM", extensibleAdpcm},
        {"data before format", WavBytes().Header().Data(4).Fmt(1, 1, 8000, 16).bytes},
        {"no data", WavBytes().Header().Fmt(1, 1, 8000, 16).bytes},
        {"zero channels", WavBytes().Header().Fmt(1, 0, 8000, 16).Data(4).bytes},
        {"zero rate", WavBytes().Header().Fmt(1, 1, 0, 16).Data(4).bytes},
        {"data runs past the end", truncated},
        {"chunk size overflows", WavBytes().Header().Raw("fmt ").U32(0xFFFFFFF0u).bytes},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A new capture for each case, so an error logged by an earlier row cannot satisfy this
        // one.
        engine::LogCapture log;
        EXPECT_FALSE(AudioClip::FromWavBytes(bytes, "bad"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioClip 'bad': broken WAV file"));
    }
}

TEST(AudioClipTest, ReadsFilesAndNamesThemAfterTheFile) {
    const auto dir = testing_support::MakeTempDir("wav");
    {
        const auto bytes = WavBytes::Pcm(1, 1000, 16, 1500);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the clip is read from it.
        std::ofstream(dir / "boom.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    auto clip = AudioClip::FromWavFile(dir / "boom.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "boom");
    EXPECT_NEAR(clip->Length(), 1.5f, 1e-5f);

    engine::LogCapture log;
    EXPECT_FALSE(AudioClip::FromWavFile(dir / "missing.wav"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open"));
}

}  // namespace

TEST(AudioClipDataTest, DecodesEverySampleFormatIntoTheUnitRange) {
    struct Case {
        const char* what;
        std::uint16_t format, bits;
        std::vector<std::uint8_t> data;
        std::vector<float> samples;
    };
    // Samples are little-endian and scaled by their format's full range. For 8 bits the middle is
    // 128: 0xC0 is 192, and (192 - 128) / 128 = 0.5. For 16 bits, 00 40 is 16384 / 32768 = 0.5.
    // For 24 bits, 00 00 C0 is -4194304 / 8388608 = -0.5. The second float is -2 and is cut to -1.
    const std::vector<Case> cases = {
        {"8-bit, unsigned", 1, 8, {0x00, 0x80, 0xC0}, {-1.0f, 0.0f, 0.5f}},
        {"16-bit", 1, 16, {0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF}, {-1.0f, 0.5f, -1.0f / 32768}},
        {"24-bit", 1, 24, {0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x3F}, {-0.5f, 0.5f - 1.0f / 8388608}},
        {"32-bit float, loud values cut",
         3,
         32,
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xC0},
         {0.5f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWavBytes(
            WavBytes().Header().Fmt(c.format, 1, 8000, c.bits).DataBytes(c.data).bytes, "clip");
        ASSERT_TRUE(clip);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected count.
        ASSERT_EQ(clip->SampleData().size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->SampleData()[i], c.samples[i], 1e-6f);
    }
    // A clip made without a file has a length and nothing to play.
    EXPECT_TRUE(AudioClip("made", 1.0f).SampleData().empty());
}
