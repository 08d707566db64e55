/*
 * Reads and writes UTF-8, turning malformed input into replacement characters. Next decodes one
 * step, and Decode, Sanitize and IsValid walk the input by the length it returns, which is at
 * least 1, so their loops end. Append is the writing side, used by Encode and for the replacements
 * in Sanitize.
 */
#include "engine/text/Utf8.h"

#include <cassert>

namespace engine {

Utf8::Step Utf8::Next(std::string_view bytes, std::size_t pos) {
    // Callers must check for the end themselves; an empty view has no valid position.
    assert(pos < bytes.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1, true};
    int more = 0;
    char32_t cp = 0;
    // Allowed range of the second byte; it alone rules out overlongs, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left to the invalid case, since they could only begin overlong forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {ReplacementCharacter, 1, false};
    }
    std::size_t len = 1;
    // The narrowed range holds for the second byte only; later ones go back to 80..BF.
    for (int k = 0; k < more; ++k, lo = 0x80, hi = 0xBF) {
        if (pos + len >= bytes.size()) return {ReplacementCharacter, len, false};
        const unsigned char b = byte(pos + len);
        // The offending byte is not counted, so the next step reads it afresh: E2 82 41 gives one
        // U+FFFD of length 2, then 'A'.
        if (b < lo || b > hi) return {ReplacementCharacter, len, false};
        cp = (cp << 6) | (b & 0x3F);
        ++len;
    }
    return {cp, len, true};
}

std::u32string Utf8::Decode(std::string_view bytes) {
    std::u32string out;
    // Each code point takes at least one byte, so this is an upper bound.
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Step s = Next(bytes, pos);
        out += s.codePoint;
        pos += s.length;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) Append(out, cp);
    return out;
}

std::string Utf8::Sanitize(std::string_view bytes) {
    if (IsValid(bytes)) return std::string(bytes);
    std::string out;
    // A replacement takes three bytes, so the result can outgrow the input.
    out.reserve(bytes.size() + 8);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Step s = Next(bytes, pos);
        if (s.valid)
            out.append(bytes.substr(pos, s.length));
        else
            Append(out, ReplacementCharacter);
        pos += s.length;
    }
    return out;
}

bool Utf8::IsValid(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Step s = Next(bytes, pos);
        if (!s.valid) return false;
        pos += s.length;
    }
    return true;
}

}  // namespace engine
