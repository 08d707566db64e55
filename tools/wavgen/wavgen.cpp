// Writes short sine-tone WAV clips (16-bit mono PCM, 22050 Hz) so the game has a real file for
// every sound row without binaries in the repository.
// Usage: wavgen OUTDIR name:seconds:hertz [name:seconds:hertz ...]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Also bounds the pitch: main accepts only tones below half this rate, 11025 Hz, because a higher
// one would come out as a different, lower tone.
constexpr int kRate = 22050;

// WAV stores numbers low byte first; shifting gives that order on any host.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Copies exactly four characters, so `tag` must have at least that many; the terminator is left
// out.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Builds the whole file in memory, a 44-byte header and then the samples. Half a second gives
// 11025 samples, 22050 data bytes and a file of 22094 bytes.
std::vector<char> Tone(double seconds, double hertz) {
    const auto samples = static_cast<std::uint32_t>(std::lround(seconds * kRate));
    const std::uint32_t dataBytes = samples * 2;
    std::vector<char> out;
    PutTag(out, "RIFF");
    // The size leaves out the tag and this field: 4 bytes for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A linear fade-out keeps the end of the clip from clicking.
        const double fade = 1.0 - static_cast<double>(i) / samples;
        const double v = 0.3 * fade * std::sin(2.0 * std::numbers::pi * hertz * i / kRate);
        // The peak is about 0.3 * 32767 = 9830, well within 16 bits. Going through int16_t keeps
        // the sign as two's complement, so -1 is stored as 0xFFFF.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wavgen OUTDIR name:seconds:hertz ...\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (int i = 2; i < argc; ++i) {
        const std::string spec = argv[i];
        const auto a = spec.find(':');
        const auto b = a == std::string::npos ? a : spec.find(':', a + 1);
        double seconds = 0, hertz = 0;
        if (b != std::string::npos) {
            try {
                seconds = std::stod(spec.substr(a + 1, b - a - 1));
                hertz = std::stod(spec.substr(b + 1));
            } catch (const std::exception&) {
                // The seconds may already be set when the hertz fail to parse, as in "beep:0.5:x";
                // zero makes the range test below refuse the clip.
                seconds = 0;
            }
        }
        const std::string name = spec.substr(0, a);
        // Without slashes or dots in the name the clip lands directly in OUTDIR. Clips written
        // before a bad one stay on disk.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos ||
            !(seconds > 0 && seconds <= 60) || !(hertz > 0 && hertz < kRate / 2)) {
            std::fprintf(stderr, "wavgen: bad clip \"%s\"\n", spec.c_str());
            return 1;
        }
        const auto bytes = Tone(seconds, hertz);
        std::ofstream file(dir / (name + ".wav"), std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "wavgen: cannot write %s\n", (dir / (name + ".wav")).string().c_str());
            return 1;
        }
    }
    return 0;
}
