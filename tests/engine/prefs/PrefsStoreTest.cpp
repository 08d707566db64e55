/*
 * Checks that a PrefsStore gives back what was written, both before Save and after the file is
 * closed and opened again. The kinds test runs a table: a KindCase writes key "k", then Check
 * replays its reads. The other tests write their keys directly and cover float bits, changes
 * dropped on close, deletes, and keys as raw bytes. They share the fixture's path, store and log.
 * Reopen destroys the current store, so a reference taken before it must not be used afterwards.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefsStore;
using prefs_test::PrefsFixture;

// One read of "k": the kind read is the kind of the expected value.
struct Read {
    engine::PrefValue expected;
    // False calls the getter without a default, so a miss gives 0, 0.0f or "". True tells a miss
    // from a stored zero or empty string, since no case stores a value equal to the default
    // passed.
    bool withDefault;
};

struct KindCase {
    const char* name;
    std::function<void(PrefsStore&)> write;
    // Kept apart from the reads because a key of another kind reads as a default just like a
    // missing one, yet HasKey must still be true for it.
    bool hasKey;
    std::vector<Read> reads;
};

// The defaults the reads pass: -7, -7.5f and "dflt".
void Check(const PrefsStore& store, const Read& read) {
    // The alternative held by the variant picks the getter: with 0.1f stored, {-7, true} holds an
    // int, so GetInt("k", -7) runs and must hand back -7 rather than a converted 0.
    if (const auto* i = std::get_if<std::int32_t>(&read.expected))
        EXPECT_EQ(read.withDefault ? store.GetInt("k", -7) : store.GetInt("k"), *i);
    else if (const auto* f = std::get_if<float>(&read.expected))
        EXPECT_EQ(read.withDefault ? store.GetFloat("k", -7.5f) : store.GetFloat("k"), *f);
    else
        EXPECT_EQ(read.withDefault ? store.GetString("k", "dflt") : store.GetString("k"),
                  std::get<std::string>(read.expected));
}

// Missing keys and keys of another kind read as the caller's default, or the kind's own when none is given.
const std::vector<Read> kAllDefaults = {
    {0, false}, {-7, true}, {0.0f, false}, {-7.5f, true}, {"", false}, {"dflt", true},
};
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const KindCase kKindCases[] = {
    {"missing", [](PrefsStore&) {}, false, kAllDefaults},
    {"int",
     [](PrefsStore& s) { s.SetInt("k", 42); },
     true,
     {{42, false}, {42, true}, {0.0f, false}, {-7.5f, true}, {"", false}, {"dflt", true}}},
    {"float",
     [](PrefsStore& s) { s.SetFloat("k", 0.1f); },
     true,
     {{0.1f, false}, {0.1f, true}, {0, false}, {-7, true}, {"dflt", true}}},
    {"string",
     [](PrefsStore& s) { s.SetString("k", "12"); },
     true,
     {{"12", true}, {-7, true}, {-7.5f, true}}},
    {"empty string is a value", [](PrefsStore& s) { s.SetString("k", ""); }, true, {{"", true}, {-7, true}}},
    {"int replaced by string",
     [](PrefsStore& s) {
         // A key holds one kind at a time: the later write takes over the key, so the int read
         // falls to -7 and does not find the old 5.
         s.SetInt("k", 5);
         s.SetString("k", "five");
     },
     true,
     {{"five", true}, {-7, true}}},
    {"string replaced by float",
     [](PrefsStore& s) {
         s.SetString("k", "x");
         s.SetFloat("k", 2.5f);
     },
     true,
     {{2.5f, true}, {"dflt", true}}},
    {"float replaced by int",
     [](PrefsStore& s) {
         s.SetFloat("k", 2.5f);
         s.SetInt("k", 3);
     },
     true,
     {{3, true}, {-7.5f, true}}},
    {"int min", [](PrefsStore& s) { s.SetInt("k", kIntMin); }, true, {{kIntMin, true}}},
    {"int max", [](PrefsStore& s) { s.SetInt("k", kIntMax); }, true, {{kIntMax, true}}},
    {"float max", [](PrefsStore& s) { s.SetFloat("k", kFloatMax); }, true, {{kFloatMax, true}}},
    {"float denormal", [](PrefsStore& s) { s.SetFloat("k", kDenormal); }, true, {{kDenormal, true}}},
    {"float -infinity", [](PrefsStore& s) { s.SetFloat("k", -kInfinity); }, true, {{-kInfinity, true}}},
    {"deleted",
     [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.DeleteKey("k");
     },
     false, kAllDefaults},
    {"deleted by DeleteAll",
     [](PrefsStore& s) {
         s.SetString("k", "v");
         s.DeleteAll();
     },
     false, kAllDefaults},
    {"set again after DeleteAll",
     [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.DeleteAll();
         s.SetInt("k", 9);
     },
     true,
     {{9, true}}},
};

// Each case must read the same before Save (unsaved writes are visible) and after Save and a reopen.
TEST_F(PrefsFixture, KindsAndDefaultsBeforeAndAfterSave) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.name);
        // The previous case's store may still be open here, but it has nothing pending. Reopen
        // closes it and then opens the path, so no case sees the keys of the one before.
        std::filesystem::remove(path);
        PrefsStore& s = Reopen();
        c.write(s);
        EXPECT_EQ(s.HasKey("k"), c.hasKey);
        for (const Read& r : c.reads) Check(s, r);
        ASSERT_TRUE(s.Save());
        // This destroys the store that s refers to; from here on only again is valid.
        PrefsStore& again = Reopen();
        EXPECT_EQ(again.HasKey("k"), c.hasKey);
        for (const Read& r : c.reads) Check(again, r);
    }
}

TEST_F(PrefsFixture, FloatBitsSurviveSave) {
    PrefsStore& s = Reopen();
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("negzero", -0.0f);
    s.SetFloat("third", 1.0f / 3.0f);
    ASSERT_TRUE(s.Save());
    PrefsStore& again = Reopen();
    // NaN is unequal to itself and -0.0f equals 0.0f, so EXPECT_EQ could not check these two. The
    // default of 1.0f fails both checks if the key is missing.
    EXPECT_TRUE(std::isnan(again.GetFloat("nan", 1.0f)));
    EXPECT_TRUE(std::signbit(again.GetFloat("negzero", 1.0f)));
    EXPECT_EQ(again.GetFloat("third"), 1.0f / 3.0f);
}

TEST_F(PrefsFixture, UnsavedChangesAreDroppedOnCloseWithAWarning) {
    PrefsStore& s = Reopen();
    s.SetInt("saved", 1);
    s.SetString("gone", "x");
    ASSERT_TRUE(s.Save());
    s.SetInt("saved", 2);
    s.SetInt("later", 3);
    s.DeleteKey("gone");
    // The changes are counted by key: a new value for "saved", the added "later" and the deletion
    // of "gone".
    EXPECT_EQ(s.PendingCount(), 3u);

    // Reopen closes the old store first, and that close logs the warning looked for below.
    PrefsStore& again = Reopen();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "3 unsaved change(s)"));
    EXPECT_EQ(again.GetInt("saved"), 1);
    EXPECT_FALSE(again.HasKey("later"));
    EXPECT_EQ(again.GetString("gone"), "x");
}

TEST_F(PrefsFixture, SaveAppliesDeletesAndDeleteAllInOrder) {
    PrefsStore& s = Reopen();
    for (int i = 0; i < 5; ++i) s.SetInt("old" + std::to_string(i), i);
    ASSERT_TRUE(s.Save());

    s.DeleteKey("old1");
    ASSERT_TRUE(s.Save());
    // The store behind s is gone after this Reopen, so the steps below go through the fixture's
    // store member.
    EXPECT_FALSE(Reopen().HasKey("old1"));
    EXPECT_EQ(store->GetInt("old2"), 2);

    // One save that clears everything and then writes must keep only the new keys.
    store->SetInt("old2", 20);
    // Three calls leave a count of 2: the clear and the write of "new". The pending write to
    // "old2" is swallowed by the clear, and "old2" must be missing after the reopen.
    store->DeleteAll();
    store->SetInt("new", 7);
    EXPECT_EQ(store->PendingCount(), 2u);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->PendingCount(), 0u);

    PrefsStore& again = Reopen();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(again.HasKey("old" + std::to_string(i)));
    EXPECT_EQ(again.GetInt("new"), 7);
    EXPECT_TRUE(again.Save());  // nothing pending is still a success
}

TEST_F(PrefsFixture, KeysAreExactBytes) {
    // The explicit lengths 10 and 3 keep the bytes after the embedded nul, which a plain literal
    // would lose. "Coin" and "coin" must stay two keys, and the quotes and SQL text must be stored
    // as plain data.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"金币", "一千"},
        {"Coin", "upper"},
        {"coin", "lower"},
        {"", "empty key"},
        {"it's", "say \"hi\" 'there'"},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"emoji 🚗", "🏁 终点"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"back\\slash", "tab\tnew\nline"},
    };
    PrefsStore& s = Reopen();
    for (const auto& [key, value] : entries) s.SetString(key, value);
    s.SetInt("中文键", 8);
    ASSERT_TRUE(s.Save());

    PrefsStore& again = Reopen();
    for (const auto& [key, value] : entries) EXPECT_EQ(again.GetString(key), value) << key;
    EXPECT_EQ(again.GetInt("中文键"), 8);
    EXPECT_FALSE(again.HasKey("COIN"));
    // Would be true if the key "nul\0inside" had been cut at its nul byte.
    EXPECT_FALSE(again.HasKey("nul"));
    again.DeleteKey("金币");
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(Reopen().HasKey("金币"));
    EXPECT_EQ(store->GetString("coin"), "lower");
}

}  // namespace
