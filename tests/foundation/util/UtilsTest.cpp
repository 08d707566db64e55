/*
 * Pins exact results of the string, list and layer helpers, mostly as tables of input and expected
 * output. The shuffle tests depend on the shared random generator, so they seed it before drawing
 * and seed it again whenever the same sequence must be replayed.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/text/Base64.h"
#include "foundation/util/ListExtension.h"
#include "foundation/util/StringExtension.h"
#include "foundation/util/Utils.h"

namespace {

TEST(StringExtensionTest, LowersOnlyTextsWithABasicLatinCapital) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"arabic", "arabic"},
        {"Portuguese", "portuguese"},
        {"ABC-xyz 09", "abc-xyz 09"},
        {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // "Été": no A-Z capital, so left as it is
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // "ÉTÉ": lowered whole
        {"\xE4\xB8\xAD"
         "A",
         "\xE4\xB8\xAD"
         "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtension::toLower(c.in), c.out) << c.in;
}

TEST(ListExtensionTest, ShuffleKeepsTheElements) {
    // A fixed seed keeps the order repeatable; with a varying one a shuffle could now and then
    // return the list unchanged and fail the inequality check.
    engine::Random::Seed(7);
    std::vector<int> list{1, 1, 2, 3, 5, 8, 13, 21};
    std::vector<int> sorted = list;
    ListExtension::Shuffle(list);
    EXPECT_NE(list, sorted);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, sorted);

    std::vector<std::string> empty, one{"x"};
    ListExtension::Shuffle(empty);
    ListExtension::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}

TEST(ListExtensionTest, ShuffleSwapsEachPositionWithADrawFromTheWholeList) {
    // Boards generated from a seed must come out the same, so the draw sequence is part of the contract.
    engine::Random::Seed(99);
    // Takes the draws first and applies them by hand afterwards. Position i is swapped with
    // draws[i], which may lie before i: a first draw of 3 would turn 0 1 2 3 4 5 into 3 1 2 0 4 5.
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(engine::Random::Between(0, 6));
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) std::swap(expected[i], expected[draws[i]]);

    engine::Random::Seed(99);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    ListExtension::Shuffle(list);
    EXPECT_EQ(list, expected);
    const int next = engine::Random::Between(0, 1000);  // exactly one draw per element was used
    // Replays six draws from the same seed; a shuffle that used five or seven would leave the
    // generator at another point of its sequence.
    engine::Random::Seed(99);
    for (int i = 0; i < 6; ++i) engine::Random::Between(0, 6);
    EXPECT_EQ(engine::Random::Between(0, 1000), next);
}

TEST(UtilsTest, NameToLayerOrsOneBitPerNameWithUnknownNamesOnBit31) {
    // Gives bit 4 a name, so that Default, Road and UI together make 1 + 16 + 32 = 49.
    engine::LayerMask::SetLayerName(4, "Road");
    struct Case {
        std::vector<std::string> names;
        int mask;
    } cases[] = {
        {{}, 0},
        {{"Default"}, 1},
        {{"UI"}, 1 << 5},
        {{"Default", "Road", "UI"}, 1 | 1 << 4 | 1 << 5},
        {{"NoSuchLayer"}, INT_MIN},
        {{"UI", "NoSuchLayer", "UI"}, INT_MIN | 1 << 5},
    };
    // The last case names UI twice: bits are combined with OR, so the repeat leaves 32 and does
    // not carry into 64.
    for (const auto& c : cases)
        EXPECT_EQ(Utils::NameToLayer(c.names), c.mask) << testing::PrintToString(c.names);
}

TEST(UtilsTest, DecryptStringReadsBase64AndPassesOtherTextThrough) {
    const std::string layout = "{\"name\":\"\xE4\xB8\xAD\xE6\x96\x87\",\"speed\":1.5}";
    const std::string encoded = Utils::EncryptString(layout);
    EXPECT_EQ(encoded, engine::Base64::Encode(layout));
    EXPECT_EQ(Utils::DecryptString(encoded), layout);
    // A line break inside the encoded text must not change what it decodes to.
    EXPECT_EQ(Utils::DecryptString(encoded.substr(0, 10) + "\n" + encoded.substr(10)), layout);
    // The last input encodes three bytes as four characters, so it is decoded, and only its third
    // byte is replaced.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc", "abc"},    // not a multiple of four
        {layout, layout},  // plain JSON
        {"", ""},
        {engine::Base64::Encode("ok\xFF"), "ok\xEF\xBF\xBD"},  // broken UTF-8 reads as U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::DecryptString(c.in), c.out) << c.in;
}

}  // namespace
