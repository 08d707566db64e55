/*
 * Pins down how JSON values become text and come back. Write is checked for its exact characters,
 * since number form, member order and escaping are all visible in the output. Parse is checked for
 * refusing broken or too deeply nested text with a reason, and Get for returning none when a
 * member is absent, of another kind or out of range. Several tests chain Write into Parse, so a
 * change to one side can fail tests aimed at the other.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/JsonText.h"

using engine::Json;
using engine::JsonText;

namespace {

// A float is written from its own precision: 0.1f gives 0.1, not the longer digits it would have
// once widened to double. Whole floats keep a trailing .0 while integers have none, so 3.0f and 5
// stay distinguishable in the text. NaN has no JSON form and becomes null.
TEST(JsonTextTest, WritesNumbersInTheirShortestForm) {
    struct Case {
        Json value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {3.0f, "3.0"},
        {0.0f, "0.0"},
        {-2.75f, "-2.75"},
        {16777216.0f, "16777216.0"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5, "5"},
        {-7, "-7"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {std::nan(""), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonText::Write(c.value), c.text) << c.text;
}

TEST(JsonTextTest, FloatsReadBackExactly) {
    // The bit patterns start at the smallest subnormal and stop before 0x7F800000, which is
    // infinity, so each sample is a positive finite float. The large step visits 136 of them
    // across the whole exponent range.
    for (std::uint32_t bits = 0x00000001; bits < 0x7F800000; bits += 0x00F0F0F1) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        const auto back = JsonText::Parse(JsonText::Write(Json(f)));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->get<float>(), f) << JsonText::Write(Json(f));
    }
}

TEST(JsonTextTest, KeepsMemberOrderAndEscapesOnlyWhatJsonNeeds) {
    Json obj = Json::object();
    obj["b"] = 1;
    obj["a"] =
        "q\"\\\n\x01"
        "\xE4\xB8\xAD";
    obj["c"] = Json::array({true, nullptr});
    // The quote, backslash, newline and control byte are escaped, while the three-byte character
    // passes through as raw UTF-8. Member b stays ahead of a because insertion order is kept, not
    // sorted order.
    EXPECT_EQ(JsonText::Write(obj), "{\"b\":1,\"a\":\"q\\\"\\\\\\n\\u0001\xE4\xB8\xAD\",\"c\":[true,null]}");
    // A byte that is not valid UTF-8 is written as U+FFFD instead of making the write fail.
    EXPECT_EQ(JsonText::Write(Json("bad\xFF")), "\"bad\xEF\xBF\xBD\"");
}

TEST(JsonTextTest, PrettyFormPutsOneMemberPerLine) {
    const auto v = JsonText::Parse(R"({"a":[1,2],"b":{},"c":[]})");
    ASSERT_TRUE(v);
    // The second argument is the indent width. Empty objects and arrays stay closed on their own
    // line even in this form.
    EXPECT_EQ(JsonText::Write(*v, 2), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {},\n  \"c\": []\n}");
}

TEST(JsonTextTest, BrokenTextGivesNoneWithAReason) {
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "\"\xFF\""}) {
        // A fresh string for each text ensures that a reason left by the previous case cannot
        // satisfy the check.
        std::string error;
        EXPECT_EQ(JsonText::Parse(text, &error), std::nullopt) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonTextTest, CheckedReadsGiveNoneForTheWrongKind) {
    const auto obj = JsonText::Parse(R"({"i":5,"w":5.0,"f":5.5,"s":"5","b":true,"big":3000000000,"neg":-1})");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonText::Get<int>(*obj, "i"), 5);
    // A number written with a fraction part still reads as an int when that part is zero, so 5.0
    // is accepted and 5.5 is not.
    EXPECT_EQ(JsonText::Get<int>(*obj, "w"), 5);
    EXPECT_EQ(JsonText::Get<int>(*obj, "f"), std::nullopt);
    EXPECT_EQ(JsonText::Get<int>(*obj, "s"), std::nullopt);
    // 3000000000 is above the int maximum of 2147483647, so it gives none rather than a wrapped
    // value; the 64-bit read succeeds.
    EXPECT_EQ(JsonText::Get<int>(*obj, "big"), std::nullopt);
    EXPECT_EQ(JsonText::Get<std::int64_t>(*obj, "big"), 3000000000);
    EXPECT_EQ(JsonText::Get<unsigned>(*obj, "neg"), std::nullopt);
    EXPECT_EQ(JsonText::Get<float>(*obj, "i"), 5.0f);
    EXPECT_EQ(JsonText::Get<float>(*obj, "f"), 5.5f);
    EXPECT_EQ(JsonText::Get<std::string>(*obj, "s"), "5");
    EXPECT_EQ(JsonText::Get<std::string>(*obj, "i"), std::nullopt);
    EXPECT_EQ(JsonText::Get<bool>(*obj, "b"), true);
    EXPECT_EQ(JsonText::Get<bool>(*obj, "missing"), std::nullopt);
    // Asking an array for a named member also gives none.
    EXPECT_EQ(JsonText::Get<int>(Json::array({1}), "i"), std::nullopt);
}

TEST(JsonTextTest, FloatsOutsideTheFloatRangeGiveNone) {
    const float largest = std::numeric_limits<float>::max();
    // The range check in Get has to let this text through although its decimal value, about
    // 3.4028235e+38, lies slightly beyond the float maximum. A plain comparison against that
    // maximum would refuse it.
    const auto obj = JsonText::Parse(JsonText::Write(Json{{"max", largest}, {"min", -largest}}));
    ASSERT_TRUE(obj);
    // The shortest text of the largest float reads back just above it.
    EXPECT_EQ(JsonText::Get<float>(*obj, "max"), largest);
    EXPECT_EQ(JsonText::Get<float>(*obj, "min"), -largest);
    const auto huge = JsonText::Parse(R"({"big":1e300,"neg":-1e39})");
    ASSERT_TRUE(huge);
    // Both numbers are valid doubles, so parsing succeeds and only the narrowing to float is
    // refused.
    EXPECT_EQ(JsonText::Get<float>(*huge, "big"), std::nullopt);
    EXPECT_EQ(JsonText::Get<float>(*huge, "neg"), std::nullopt);
    EXPECT_EQ(JsonText::Get<double>(*huge, "big"), 1e300);
}

}  // namespace

namespace {

// Nesting past the bound is refused with a reason before any value is built; a document this deep
// copied or compared would overflow the stack.
TEST(JsonTextTest, NestingDeeperThanTheBoundIsRefused) {
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    std::string error;
    EXPECT_FALSE(JsonText::Parse(nested(200'000, "[", "]"), &error));
    EXPECT_NE(error.find("nested deeper than 128"), std::string::npos) << error;
    EXPECT_FALSE(JsonText::Parse(nested(JsonText::MaxDepth + 1, "{\"a\":", "}"), &error));
    // The bound is inclusive: exactly MaxDepth levels parse, and one more is refused.
    EXPECT_TRUE(JsonText::Parse(nested(JsonText::MaxDepth, "[", "]")));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(JsonText::Parse("[\"" + nested(300, "[", "") + "\\\"[[\"]"));
    // Comments are skipped only when the reader allows them.
    const std::string commented = "[// " + nested(300, "[", "") + "\n1]";
    EXPECT_TRUE(JsonText::ParseAs<Json>(commented, nullptr, true));
    EXPECT_FALSE(JsonText::ParseAs<Json>(commented, &error, false));
}

}  // namespace
