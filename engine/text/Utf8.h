#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 reading and writing that never fails: each maximal ill-formed subsequence (bad lead byte,
// truncated sequence, overlong form, surrogate, value above U+10FFFF) reads as one U+FFFD.
class Utf8 {
public:
    static constexpr char32_t ReplacementCharacter = 0xFFFD;

    static std::u32string Decode(std::string_view bytes);
    // Surrogates and values above U+10FFFF are written as U+FFFD.
    static std::string Encode(std::u32string_view codePoints);
    static void Append(std::string& out, char32_t codePoint);
    // The bytes read as UTF-8 and written back: always well-formed.
    static std::string Sanitize(std::string_view bytes);
    static bool IsValid(std::string_view bytes);

    // One code point read at `pos`, with the number of bytes it took (at least 1).
    struct Step {
        char32_t codePoint;
        std::size_t length;
        bool valid;
    };
    static Step Next(std::string_view bytes, std::size_t pos);
};

}  // namespace engine
