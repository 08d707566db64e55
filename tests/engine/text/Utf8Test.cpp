/*
 * Checks UTF-8 repair, validation and conversion to and from code points. Sanitize, Decode and
 * Encode share one policy: what cannot be represented becomes U+FFFD and processing goes on.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using engine::Utf8;

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8Test, ReplacesEachMaximalIllFormedPartWithOneReplacementCharacter) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // outside the basic plane
        {"\xC3", R},                               // truncated at the end
        {"\xE2\x82"
         "A",
         R + "A"},    // truncated three-byte sequence is one part
        {"\x80", R},  // lone continuation byte
        {"\xFF"
         "a",
         R + "a"},
        {"\xC0\xAF", R + R},  // overlong forms never start a sequence
        {"\xE0\x80\xAF", R + R + R},
        {"\xED\xA0\x80", R + R + R},          // UTF-16 surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Sanitize(c.in), c.out) << testing::PrintToString(c.in);
        // Validity is derived from the repair table: text is valid exactly when Sanitize has
        // nothing to change. A new case therefore needs no separate flag.
        EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out) << testing::PrintToString(c.in);
    }
}

TEST(Utf8Test, DecodesAndEncodesCodePoints) {
    EXPECT_EQ(Utf8::Decode("a\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'a', 0x20AC, 0x1F600}));
    // The cut-off sequence yields one replacement for its two bytes, as in Sanitize.
    EXPECT_EQ(Utf8::Decode("a\xE2\x82"), (std::u32string{U'a', Utf8::ReplacementCharacter}));
    EXPECT_EQ(Utf8::Encode(std::u32string{U'a', 0x20AC, 0x1F600}), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A surrogate and a value above 0x10FFFF are not encodable, so each gives one replacement.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, 0x110000}), R + R);
}

}  // namespace
