/*
 * Assembles WAV data in memory for the audio tests. The builder calls append to one public vector
 * and return the same object, so a chain writes its chunks in the order of the calls. Nothing
 * checks that order or the stated sizes, which is what lets a test build a broken file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

// Builds WAV files byte by byte, so each test can break exactly one thing.
class WavBytes {
public:
    WavBytes& Raw(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    WavBytes& U16(std::uint16_t v) {
        // Low byte first, as WAV requires: 0xFFFE becomes FE FF.
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    WavBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    WavBytes& Zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // The overall size stays 0, so these files only suit a reader that does not depend on it.
    WavBytes& Header() { return Raw("RIFF").U32(0).Raw("WAVE"); }
    WavBytes& Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        // Bytes per sample frame: 2 channels of 16 bits give 4.
        const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
        return Raw("fmt ").U32(16).U16(format).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    }
    // No padding byte follows an odd size.
    WavBytes& Data(std::uint32_t size) { return Raw("data").U32(size).Zeros(size); }
    // A data chunk holding exactly these bytes.
    WavBytes& DataBytes(const std::vector<std::uint8_t>& body) {
        Raw("data").U32(static_cast<std::uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    // A whole PCM file with that many sample frames.
    static std::vector<std::uint8_t> Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                         std::uint32_t frames) {
        return WavBytes().Header().Fmt(1, channels, rate, bits).Data(frames * channels * bits / 8).bytes;
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace audio_test
