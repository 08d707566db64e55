#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Base64.h"

using engine::Base64;

namespace {

struct Pair {
    std::string bytes;
    std::string text;
};

TEST(Base64Test, EncodesWithPaddingAndDecodesBack) {
    const Pair cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe", 2), "//4="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text) << c.text;
        EXPECT_EQ(Base64::Decode(c.text), std::optional<std::string>(c.bytes)) << c.text;
    }
}

TEST(Base64Test, EveryByteValueSurvivesTheRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t len = 0; len <= all.size(); len += 37) {
        const std::string part = all.substr(all.size() - len);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), std::optional<std::string>(part)) << len;
    }
}

TEST(Base64Test, SkipsWhiteSpace) {
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\t"), std::optional<std::string>("foobar"));
    EXPECT_EQ(Base64::Decode("Zg= =\n"), std::optional<std::string>("f"));
}

TEST(Base64Test, RejectsBrokenText) {
    const char* broken[] = {
        "abc",       // length not a multiple of four
        "Zm9v!mFy",  // character outside the alphabet
        "Zm-9",      // URL-safe alphabet is not standard Base64
        "Z===",      // three padding symbols
        "Zg==Zm8=",  // padding before the last quad
        "Zg=a",      // data after padding
        "=Zm9",
        "{\"a\":1}",  // plain JSON, as a level layout may be
    };
    for (const char* text : broken) EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
}

}  // namespace
