/*
 * Checks two text generators against outside rules: MD5 hex text is compared with fixed digests,
 * and generated GUID text is tested for its layout and for repeats. IsVersionFourText holds the
 * layout rule and keeps it apart from the uniqueness check, which collects the texts in a set.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Guid.h"
#include "engine/text/Md5.h"

namespace {

TEST(DigestTest, Md5IsLowercaseHexOfTheBytes) {
    struct Case {
        std::string in, hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Md5::Hex(c.in), c.hex) << c.in;
}

// xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx with lowercase hex digits and y one of 8, 9, a, b.
bool IsVersionFourText(const std::string& g) {
    // The length is tested first, so the fixed indexes 14 and 19 are in range for a short string.
    if (g.size() != 36 || g[14] != '4' || std::string("89ab").find(g[19]) == std::string::npos) return false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (g[i] == '-')) return false;
        if (!dash && std::string("0123456789abcdef").find(g[i]) == std::string::npos) return false;
    }
    return true;
}

TEST(DigestTest, GuidsAreRandomVersionFourText) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string g = engine::Guid::NewText();
        EXPECT_TRUE(IsVersionFourText(g)) << g;
        seen.insert(g);
    }
    // The set drops duplicates, so a single repeated text would leave fewer than 50.
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
