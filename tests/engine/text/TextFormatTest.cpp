/*
 * Checks composite formatting, in which numbered placeholders may carry a width and a numeric
 * format. Format takes the arguments directly, FormatList takes them as a list, and FormatValue
 * gives the text of one argument without any format. Errors do not throw: they are logged and a
 * fallback text is returned, so the last test reads both the result and the captured log.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"

using engine::TextFormat;

namespace {

TEST(TextFormatTest, PlacesArgumentsByIndex) {
    EXPECT_EQ(TextFormat::Format("{1} {0}", "a", "b"), "b a");
    EXPECT_EQ(TextFormat::Format("Level {0}: {1} coins", 3, 250), "Level 3: 250 coins");
    EXPECT_EQ(TextFormat::Format("{0}{0}", 'x'), "xx");
    // Doubled braces stand for literal ones, so the first three opening braces are one literal
    // brace followed by the start of a placeholder.
    EXPECT_EQ(TextFormat::Format("{{{0}}} {{}}", 1), "{1} {}");
    // A positive width pads on the left and a negative one on the right; text longer than the
    // width is not cut.
    EXPECT_EQ(TextFormat::Format("{0,5}|{1,-3}|", "ab", 7), "   ab|7  |");
    EXPECT_EQ(TextFormat::Format("{0,3}", "\xE4\xB8\xAD"), "  \xE4\xB8\xAD");  // width counts characters
    EXPECT_EQ(TextFormat::Format("no placeholders"), "no placeholders");
}

// These forms differ from the JSON ones: whole floats drop the .0, exponents use a capital E, and
// booleans are capitalised.
TEST(TextFormatTest, DefaultTextOfEachKind) {
    struct Case {
        engine::FormatArg arg;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},   {2.5, "2.5"},       {-3.0f, "-3"},    {1e20f, "1E+20"},
        {1e-6, "1E-06"}, {0.0001, "0.0001"}, {true, "True"},   {false, "False"},
        {-42, "-42"},    {42u, "42"},        {"text", "text"}, {1.0f / 3, "0.33333334"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormat::FormatValue(c.arg), c.text) << c.text;
}

TEST(TextFormatTest, NumericFormats) {
    struct Case {
        const char* format;
        engine::FormatArg arg;
        const char* text;
    } cases[] = {
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -5, "-05"},
        {"{0:00}", 7.6f, "08"},
        {"{0:0.0}", 2.25f, "2.3"},  // halves round away from zero
        {"{0:0.0}", 0.15f, "0.2"},  // from the float's own digits, not its binary tail
        {"{0:0.00}", 1.0, "1.00"},
        {"{0:0.##}", 1.5, "1.5"},
        {"{0:0.##}", 2, "2"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:#}", 0, ""},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0.0}", 999.96, "1,000.0"},
        {"{0:0,}", 12345, "12"},
        {"{0:0%}", 0.25, "25%"},
        {"{0:0.0}", -0.01, "0.0"},
        {"{0:00-00}", 1234, "12-34"},
        {"{0:'#'0}", 7, "#7"},
        {"{0:00;(00)}", -5, "(05)"},
        {"{0:00;(00);zero}", 0, "zero"},
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:F}", 2, "2.00"},
        {"{0:f0}", 2.5, "3"},
        {"{0:N0}", 1234567.891, "1,234,568"},
        {"{0:N2}", -1234.5, "-1,234.50"},
        {"{0:D3}", 7, "007"},
        {"{0:D3}", -7, "-007"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:P1}", 0.125, "12.5 %"},
        {"{0:E2}", 1234.5, "1.23E+003"},
        {"{0:e1}", 0.0, "0.0e+000"},
        {"{0:G3}", 3.14159, "3.14"},
        {"{0:00}", "text", "text"},  // texts take no format
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormat::FormatList(c.format, {&c.arg, 1}), c.text) << c.format;
}

TEST(TextFormatTest, CountdownFormat) {
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03");
    // The zeros set a minimum number of digits, so hours above 99 are shown in full.
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}:{2:00}", 123, 0, 59), "123:00:59");
}

TEST(TextFormatTest, BrokenFormatsLogAndGiveTheFormatBack) {
    engine::LogCapture log;
    const char* broken[] = {"{1}", "{0", "a}b", "{x}", "{0:{0}}", "{0,}", "{-1}"};
    for (const char* format : broken) {
        // Clearing first makes each format prove that it logged its own error.
        log.Clear();
        EXPECT_EQ(TextFormat::Format(format, "a"), format);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad text format")) << format;
    }
    log.Clear();
    // Here the template itself is well formed, so the fallback is the default text of the value,
    // not the format string.
    EXPECT_EQ(TextFormat::Format("{0:D2}", 1.5), "1.5");  // integer-only format on a float
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "D2"));
}

}  // namespace
