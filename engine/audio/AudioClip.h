#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound to play: its name, the facts of its samples and, read from a file, the samples themselves
// (headless output only needs the length; a sound device mixes the samples).
class AudioClip {
public:
    // A clip of that length without sample data (procedural clips, tests).
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 1,
              int bitsPerSample = 16);

    // Reads a RIFF/WAVE file with PCM or float samples. A missing, truncated or otherwise broken
    // file logs why and yields none. The name defaults to the file name without its extension.
    static std::shared_ptr<AudioClip> FromWavFile(const std::filesystem::path& path, std::string name = {});
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& GetName() const { return name; }
    float Length() const { return length; }  // seconds
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    int BitsPerSample() const { return bitsPerSample; }
    std::int64_t Samples() const { return samples; }  // per channel
    // The decoded samples in [-1, 1], channels interleaved; empty for a clip made without data.
    const std::vector<float>& SampleData() const { return sampleData; }

private:
    std::string name;
    float length = 0;
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::int64_t samples = 0;
    std::vector<float> sampleData;
};

}  // namespace engine
