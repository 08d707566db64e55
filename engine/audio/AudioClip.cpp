#include "engine/audio/AudioClip.h"

#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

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
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Why the file is broken, or the format it declares.
std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& why) {
    if (chunk.size() < 16) {
        why = "the format chunk is too short";
        return std::nullopt;
    }
    std::uint16_t tag = U16(chunk, 0);
    if (tag == kExtensible && chunk.size() >= 40) tag = U16(chunk, 24);  // the sub-format's first two bytes
    if (tag != kPcm && tag != kFloat) {
        why = "the samples are not PCM (format " + std::to_string(tag) + ")";
        return std::nullopt;
    }
    Format f{U16(chunk, 2), static_cast<int>(U32(chunk, 4)), U16(chunk, 12), U16(chunk, 14)};
    if (f.channels <= 0 || f.sampleRate <= 0 || f.bitsPerSample <= 0 || f.bitsPerSample % 8 != 0 ||
        f.blockAlign != f.channels * f.bitsPerSample / 8) {
        why = "the format chunk is inconsistent";
        return std::nullopt;
    }
    return f;
}

}  // namespace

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
        if (size > b.size() - body) return broken("a chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            std::string why;
            format = ReadFormat(b.subspan(body, size), why);
            if (!format) return broken(why);
        } else if (Tag(b, at, "data")) {
            if (!format) return broken("the data chunk comes before the format chunk");
            const std::int64_t frames = size / static_cast<std::uint32_t>(format->blockAlign);
            auto clip = std::make_shared<AudioClip>(name, 0.0f, format->sampleRate, format->channels,
                                                    format->bitsPerSample);
            clip->samples = frames;
            clip->length = static_cast<float>(static_cast<double>(frames) / format->sampleRate);
            return clip;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return broken(format ? "there is no data chunk" : "there is no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip '" + name + "': cannot open " + path.string());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWavBytes(bytes, std::move(name));
}

}  // namespace engine
