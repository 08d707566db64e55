/*
 * Converts bytes to Base64 text and back. Encode splits each three bytes into four 6-bit alphabet
 * indices; Decode maps characters through a table to indices or marks, then joins four symbols at
 * a time. The table is built at compile time from the encoder's own alphabet, so the two
 * directions agree.
 */
#include "engine/text/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The marks are negative so that they cannot be mistaken for an index from 0 to 63.
constexpr int kPad = -2;
constexpr int kSkip = -3;
constexpr int kBad = -1;

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> t{};
    for (int& v : t) v = kBad;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    t['='] = kPad;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSkip;
    return t;
}
constexpr std::array<int, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole quads: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // Absent bytes count as zero bits. The single byte 0x4D gives indices 19 and 16, hence
        // "TQ==".
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string symbols;  // alphabet indices and padding marks, white space dropped
    symbols.reserve(text.size());
    for (const char c : text) {
        const int v = kTable[static_cast<unsigned char>(c)];
        if (v == kBad) return std::nullopt;
        if (v != kSkip) symbols += static_cast<char>(v);
    }
    // Empty text passes and decodes to an empty string, not to none.
    if (symbols.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (std::size_t q = 0; q < symbols.size(); q += 4) {
        const bool last = q + 4 == symbols.size();
        int s[4];
        int pads = 0;
        for (int k = 0; k < 4; ++k) {
            // Plain char may be unsigned, where a stored -2 would read back as 254 and miss kPad.
            s[k] = static_cast<signed char>(symbols[q + k]);
            if (s[k] == kPad) {
                ++pads;
                s[k] = 0;
            } else if (pads > 0) {
                return std::nullopt;  // a data symbol after padding
            }
        }
        // Padding may only close the final quad, and never cover more than its last two symbols.
        if (pads > 2 || (pads > 0 && !last)) return std::nullopt;
        // "TWE=" gives 19, 22, 4 and a zeroed pad; one pad means two bytes come out, "Ma".
        const std::uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pads < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pads < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace engine
