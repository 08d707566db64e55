/*
 * Decodes WAV data into interleaved float samples. FromWavFile reads the whole file and hands it
 * to FromWavBytes, which walks the chunks, takes the format from ReadFormat and converts each
 * value with Sample. The format chunk must come before the data chunk, and the first data chunk
 * ends the walk. Any structural error logs a reason and yields no clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The caller must make sure four bytes exist at the offset, as the span is not range-checked.
// Assembling byte by byte works for any alignment and host byte order: 44 AC 00 00 gives 0xAC44,
// or 44100.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
    return true;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Why the file is broken, or the format it declares.
std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& why) {
    if (chunk.size() < 16) {
        why = "the format chunk is too short";
        return std::nullopt;
    }
    std::uint16_t tag = U16(chunk, 0);
    // An extensible chunk shorter than 40 bytes keeps its own tag and is refused below.
    if (tag == kExtensible && chunk.size() >= 40) tag = U16(chunk, 24);  // the sub-format's first two bytes
    if (tag != kPcm && tag != kFloat) {
        why = "the samples are not PCM (format " + std::to_string(tag) + ")";
        return std::nullopt;
    }
    // A rate too large for int turns negative in the cast and is refused by the next check.
    Format f{U16(chunk, 2), static_cast<int>(U32(chunk, 4)), U16(chunk, 12), U16(chunk, 14), tag == kFloat};
    // Stereo 16-bit needs a block of 2 * 16 / 8 = 4 bytes. This also guarantees a nonzero block
    // size for the division in FromWavBytes and keeps its sample reads inside the data chunk.
    if (f.channels <= 0 || f.sampleRate <= 0 || f.bitsPerSample <= 0 || f.bitsPerSample % 8 != 0 ||
        f.blockAlign != f.channels * f.bitsPerSample / 8) {
        why = "the format chunk is inconsistent";
        return std::nullopt;
    }
    return f;
}

// One little-endian sample as a value in [-1, 1]; widths no device plays read as silence.
float Sample(std::span<const std::uint8_t> b, std::size_t at, const Format& f) {
    const int bytes = f.bitsPerSample / 8;
    // Integers may take 1 to 4 bytes, floats 4 or 8.
    if (f.isFloat ? bytes != 4 && bytes != 8 : bytes > 4) return 0.0f;
    if (f.isFloat) {
        if (bytes == 4) {
            const std::uint32_t bits = U32(b, at);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // NaN must be caught separately, because clamp would let it through into the mix.
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        const std::uint64_t bits = U32(b, at) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
    }
    // 128 is silence, 0 gives -1 and 255 gives about 0.992.
    if (bytes == 1) return (static_cast<float>(b[at]) - 128.0f) / 128.0f;  // 8-bit samples are unsigned
    std::uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i)
        raw |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    // Sign-extend from the sample's width to 32 bits.
    const int shift = 32 - 8 * bytes;
    const auto value = static_cast<std::int32_t>(raw << shift) >> shift;
    // For 16 bits, the bytes 00 C0 make 0xC000, which sign-extends to -16384, and dividing by
    // 32768 gives -0.5. The 64-bit one is needed because 1 << 31 does not fit an int for 32-bit
    // samples.
    return static_cast<float>(static_cast<double>(value) /
                              static_cast<double>(std::int64_t{1} << (8 * bytes - 1)));
}

}  // namespace

// The sample count uses the member length, already cleared of negative values and declared before
// it: 0.5 seconds at 44100 gives 22050.
AudioClip::AudioClip(std::string n, float lengthSeconds, int freq, int ch, int bits)
    : name(std::move(n)),
      length(lengthSeconds > 0 ? lengthSeconds : 0),
      frequency(freq),
      channels(ch),
      bitsPerSample(bits),
      samples(static_cast<std::int64_t>(static_cast<double>(length) * freq)) {}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> b, std::string name) {
    auto broken = [&name](const std::string& why) {
        Log::Error("AudioClip '" + name + "': broken WAV file: " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return broken("no RIFF/WAVE header");
    std::optional<Format> format;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Subtracting from the file size avoids an overflow that adding a huge chunk size to the
        // offset could cause; the loop condition keeps the difference from going below zero.
        if (size > b.size() - body) return broken("a chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            std::string why;
            format = ReadFormat(b.subspan(body, size), why);
            if (!format) return broken(why);
        } else if (Tag(b, at, "data")) {
            if (!format) return broken("the data chunk comes before the format chunk");
            // Integer division drops an incomplete last frame: 10 bytes with a block of 4 give 2
            // frames.
            const std::int64_t frames = size / static_cast<std::uint32_t>(format->blockAlign);
            // Built with zero length, then given the exact frame count, since deriving the count
            // from float seconds could round it.
            auto clip = std::make_shared<AudioClip>(name, 0.0f, format->sampleRate, format->channels,
                                                    format->bitsPerSample);
            clip->samples = frames;
            clip->length = static_cast<float>(static_cast<double>(frames) / format->sampleRate);
            const std::size_t values =
                static_cast<std::size_t>(frames) * static_cast<std::size_t>(format->channels);
            const std::size_t step = static_cast<std::size_t>(format->bitsPerSample / 8);
            clip->sampleData.resize(values);
            for (std::size_t i = 0; i < values; ++i)
                clip->sampleData[i] = Sample(b, body + i * step, *format);
            return clip;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return broken(format ? "there is no data chunk" : "there is no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& path, std::string name) {
    // Set before opening, so that the error below can name the clip.
    if (name.empty()) name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip '" + name + "': cannot open " + path.string());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWavBytes(bytes, std::move(name));
}

}  // namespace engine
