/*
 * Lowers UTF-8 text code point by code point, by arithmetic for A to Z and by the platform's case
 * table beyond ASCII.
 */
#include "foundation/util/StringExtension.h"

#include <algorithm>
#include <locale>

#include "engine/text/Utf8.h"

namespace {

// The Unicode case table of the platform, when its UTF-8 locale is installed.
const std::ctype<wchar_t>* UnicodeCase() {
    // Resolved once, on the first call; the static locale keeps the facet alive.
    static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale utf8("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(utf8);
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return facet;
}

}  // namespace

std::string StringExtension::toLower(const std::string& str) {
    // "É" alone comes back unchanged, while "AÉ" gives "aé" when the table exists.
    if (std::none_of(str.begin(), str.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return str;
    const std::ctype<wchar_t>* unicode = UnicodeCase();
    std::string out;
    out.reserve(str.size());
    for (char32_t cp : engine::Utf8::Decode(str)) {
        // 'Q' is 81 and the offset 32, giving 113, 'q'.
        if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        else if (cp >= 0x80 && unicode)
            cp = static_cast<char32_t>(unicode->tolower(static_cast<wchar_t>(cp)));
        engine::Utf8::Append(out, cp);
    }
    return out;
}
