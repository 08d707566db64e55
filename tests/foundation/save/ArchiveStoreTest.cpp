// Get and Set over the store, the mirror, the cloud snapshot and the store file's robustness.

#include <fstream>

#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"
#include "tests/support/KilledWriter.h"

namespace {

using archive_test::ArchiveFixture;
using engine::Prefs;

using ArchiveStore = ArchiveFixture;

// Checks that values take the right form in each of three places: the preference store, the
// in-memory mirror that the snapshot text is made from, and the file on disk. A Set goes through
// all three before it returns, whereas a read fills the mirror alone. A cloud restore runs the
// other way in two steps, text to mirror and then mirror to store. The last tests damage the store
// file or kill the writing process and then reopen the store.
TEST_F(ArchiveStore, ReadOfAbsentKeyMirrorsTheDefaultAndWritesNothing) {
    EXPECT_EQ(Archive::Get("loginDay", 0), 0);
    EXPECT_FALSE(Prefs::HasKey("loginDay"));
    EXPECT_FALSE(Prefs::HasKey("HasLocalData"));
    EXPECT_EQ(Prefs::Store().PendingCount(), 0u);
    EXPECT_EQ(Archive::CloudSnapshotText(), R"({"loginDay":0})");
}

TEST_F(ArchiveStore, SetMarksLocalDataAndIsOnDiskWhenItReturns) {
    EXPECT_TRUE(Archive::Set("RateLike", true));
    // A second connection sees the committed file, so nothing is left pending in memory.
    EXPECT_EQ(FileInt("HasLocalData"), 1);
    // The store keeps a bool as the integer 1, while the mirror shows it as true.
    EXPECT_EQ(FileInt("RateLike"), 1);
    EXPECT_EQ(Prefs::Store().PendingCount(), 0u);
    EXPECT_EQ(Archive::CloudSnapshotText(), R"({"RateLike":true})");
}

// What a read yields for what the store holds: the store's own default for a value of another kind.
TEST_F(ArchiveStore, ReadsByKind) {
    Prefs::SetInt("int5", 5);
    Prefs::SetInt("int0", 0);
    Prefs::SetString("text", "abc");
    Prefs::SetFloat("float", 2.5f);
    // 64-bit numbers are stored as decimal text.
    Prefs::SetString("long", "-9000000000");

    EXPECT_TRUE(Archive::Get("int5", false));
    EXPECT_FALSE(Archive::Get("int0", true));
    // The caller's default counts for absent keys only. A present value of another kind gives 0,
    // false or empty text, whatever default was passed.
    EXPECT_FALSE(Archive::Get("text", true));
    EXPECT_TRUE(Archive::Get("absent", true));
    EXPECT_EQ(Archive::Get("text", 7), 0);
    EXPECT_EQ(Archive::Get("float", 7), 0);
    EXPECT_EQ(Archive::Get("absentInt", 7), 7);
    EXPECT_EQ(Archive::Get("float", 1.0f), 2.5f);
    EXPECT_EQ(Archive::Get("int5", 1.0f), 0.0f);
    EXPECT_EQ(Archive::Get("int5", "dflt"), "");
    EXPECT_EQ(Archive::Get("absentText", "dflt"), "dflt");
    EXPECT_EQ(Archive::Get<std::int64_t>("long", 1), -9000000000);
    EXPECT_EQ(Archive::Get<std::int64_t>("absentLong", 1), 1);
}

TEST_F(ArchiveStore, MirrorKeepsFirstTouchOrderAndLastValues) {
    // Put into the store past the mirror, so b takes its place in the order at its first read,
    // after a.
    Prefs::SetInt("b", 1);
    Archive::Get("a", 0);
    Archive::Get("b", 0);
    Archive::Set("a", 3);
    // The value set before is mirrored again; the default of 9 doesn't replace it.
    Archive::Get("a", 9);
    // Written with the fewest digits that give the same float, not as the longer double it widens
    // to.
    Archive::Set("c", 0.1f);
    Archive::Set("d", std::string("q\"uo\\te\n"));
    // Keeps its fraction in the text, because that is what tells a float from an integer on
    // restore.
    Archive::Set("e", 0.0f);
    Archive::Set("f", 1e20f);
    Archive::Set("g", -2.5f);
    Archive::Set<std::int64_t>("h", 9000000000);
    Archive::Get<std::optional<std::string>>("i", std::nullopt);
    Archive::Set("j", "中文");
    // "HasLocalData" goes straight to the store and stays out of the mirror.
    EXPECT_EQ(
        Archive::CloudSnapshotText(),
        R"({"a":3,"b":1,"c":0.1,"d":"q\"uo\\te\n","e":0.0,"f":1e+20,"g":-2.5,"h":9000000000,"i":null,"j":"中文"})");
}

TEST_F(ArchiveStore, NoneStringWritesNothingButIsMirroredAndFlushed) {
    Archive::Set("name", "kept");
    Prefs::SetInt("other", 1);  // an unflushed change that the next Set takes along
    // With no string to store, the old text stays, but the flush still happens and commits the
    // change to other.
    EXPECT_TRUE(Archive::Set<std::optional<std::string>>("name", std::nullopt));
    EXPECT_EQ(Prefs::GetString("name"), "kept");
    EXPECT_EQ(Prefs::Store().PendingCount(), 0u);
    EXPECT_EQ(Archive::CloudSnapshotText(), R"({"name":null})");
    // A none default gives none even though text is stored; with a string as the default, the
    // stored text is read.
    EXPECT_EQ(Archive::Get<std::optional<std::string>>("name", std::nullopt), std::nullopt);
    EXPECT_EQ(Archive::Get<std::optional<std::string>>("name", std::string("x")), "kept");
}

TEST_F(ArchiveStore, BrokenLongTextReadsAsTheDefaultAndStaysStored) {
    Prefs::SetString("long", "12ab");
    // Digits followed by letters are refused as a whole, not read as 12.
    EXPECT_EQ(Archive::Get<std::int64_t>("long", 4), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'12ab' of 'long'"));
    EXPECT_EQ(Prefs::GetString("long"), "12ab");
}

TEST_F(ArchiveStore, SnapshotGoesToTheSinkWithUnixTimeVersion) {
    std::string key, content;
    std::int64_t version = 0;
    // The sink refers to three locals of this test, so it must not outlive it; it is cleared
    // further down.
    Archive::cloudSnapshotSink = [&](const std::string& k, std::int64_t v, const std::string& c) {
        key = k;
        version = v;
        content = c;
    };
    // The version counts whole seconds, and the 999 milliseconds are cut off, not rounded up.
    clock->Set(WallClock::UtcInstant(2024, 3, 5, 6, 0, 0) + std::chrono::milliseconds(999));
    Archive::Set("star_", 4);
    Archive::UpdateCloudArchiveCache();
    EXPECT_EQ(key, "ZIRIRURE_ZUROVODUVEZUZ");
    EXPECT_EQ(version, 1709618400);
    EXPECT_EQ(content, R"({"star_":4})");
    EXPECT_TRUE(log.Contains("更新云存档缓存"));

    // Without a sink the snapshot is only logged.
    Archive::cloudSnapshotSink = nullptr;
    Archive::UpdateCloudArchiveCache();
    EXPECT_EQ(log.Count("更新云存档缓存"), 2);
}

TEST_F(ArchiveStore, CloudRestoreWritesStoreKindsFloatsIncluded) {
    Archive::Get("dropped", 1);
    Archive::LoadCloudArchive(
        R"({"flag":true,"off":false,"name":"x","level":12,"big":9000000000,"ratio":0.5,"whole":2.0,"huge":1e300,"none":null,"list":[1]})");
    // Loading replaces the mirror rather than merging into it, so a key missing from the text
    // disappears. The array is left out at this step already.
    EXPECT_EQ(Archive::AllArchieveData.Find("dropped"), nullptr);
    EXPECT_EQ(Archive::AllArchieveData.Find("list"), nullptr);
    Archive::CloudToLocal();

    EXPECT_EQ(Prefs::GetInt("flag"), 1);
    EXPECT_EQ(Prefs::GetInt("off", -1), 0);
    EXPECT_EQ(Prefs::GetString("name"), "x");
    EXPECT_EQ(Prefs::GetInt("level"), 12);
    // Too large for a 32-bit int, so it is stored as text, the form in which 64-bit reads expect
    // it.
    EXPECT_EQ(Prefs::GetString("big"), "9000000000");
    // Numbers with a fraction are the snapshot's floats: restored as floats, not dropped.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ratio"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("whole"), 2.0f);
    // 1e300 is beyond the range of a float, and null has no form in the store.
    for (const char* skipped : {"huge", "none", "list"}) EXPECT_FALSE(Prefs::HasKey(skipped)) << skipped;
    EXPECT_TRUE(log.Contains("the cloud value of 'huge' is no float"));
    // Neither marked nor flushed: the caller decides when the restore is kept.
    EXPECT_FALSE(Prefs::HasKey("HasLocalData"));
    EXPECT_GT(Prefs::Store().PendingCount(), 0u);
    // Reads see the restored values even before they are flushed.
    EXPECT_EQ(Archive::Get("level", 0), 12);
}

TEST_F(ArchiveStore, FloatKeysSurviveASnapshotAndRestore) {
    Archive::Set("speed", 0.1f);
    Archive::Set("zero", 0.0f);
    Archive::Set("coins", 7);
    const std::string snapshot = Archive::CloudSnapshotText();
    // Both the store and the mirror are emptied, so the values checked below can only come from
    // the snapshot text.
    for (const char* key : {"speed", "zero", "coins", "HasLocalData"}) Prefs::DeleteKey(key);
    Archive::AllArchieveData.Clear();

    Archive::LoadCloudArchive(snapshot);
    Archive::CloudToLocal();
    EXPECT_EQ(Prefs::GetFloat("speed", -1), 0.1f);  // the very float written
    // The default of -1 tells a restored zero from a missing key.
    EXPECT_EQ(Prefs::GetFloat("zero", -1), 0.0f);
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(Archive::Get("speed", 0.0f), 0.1f);
}

TEST_F(ArchiveStore, CloudTextThatIsNoObjectKeepsTheMirror) {
    Archive::Set("coins", 5);
    // The first text doesn't parse, while the other two are valid JSON but an array and a number.
    for (const char* text : {"{broken", "[1,2]", "7"}) {
        Archive::LoadCloudArchive(text);
        EXPECT_EQ(Archive::CloudSnapshotText(), R"({"coins":5})") << text;
    }
    Archive::LoadCloudArchive("");
    EXPECT_EQ(Archive::CloudSnapshotText(), R"({"coins":5})");
    // One error for each text of the loop.
    EXPECT_EQ(log.Count("the cloud snapshot is no JSON object"), 3);
}

TEST_F(ArchiveStore, RegistrationTimeIsStoredOnceAsTicksOfUtcPlusEight) {
    // The time is cached in a static, which has to be emptied for the store to be consulted.
    Archive::regTime.reset();
    // 20:07:09 UTC is 04:07:09 on the next day at UTC+8.
    clock->Set(WallClock::UtcInstant(2024, 3, 5, 20, 7, 9));
    EXPECT_EQ(Archive::GetRegTime(), "2024-03-06 04:07:09");
    // Ticks since 0001-01-01 of 2024-03-06 04:07:09.
    EXPECT_EQ(Prefs::GetString("firstLaunchTime"), "638452948290000000");
    EXPECT_EQ(FileHasKey("firstLaunchTime"), true);
    // Kept out of the mirror, so the cloud snapshot doesn't carry it.
    EXPECT_FALSE(Archive::AllArchieveData.Find("firstLaunchTime"));
    // A later call must return the first time, not the present one.
    clock->Advance(std::chrono::hours(30));
    EXPECT_EQ(Archive::GetRegTime(), "2024-03-06 04:07:09");

    // A later run reads the stored time back.
    Archive::regTime.reset();
    EXPECT_EQ(Archive::GetRegTime(), "2024-03-06 04:07:09");
    // The cache would otherwise carry this time into the next test.
    Archive::regTime.reset();
}

TEST_F(ArchiveStore, UnreadableRegistrationTimeIsKept) {
    Archive::regTime.reset();
    Prefs::SetString("firstLaunchTime", "soon");
    // Text that is no number gives an empty result, and the present time isn't stored over it.
    EXPECT_EQ(Archive::GetRegTime(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'soon'"));
    EXPECT_EQ(Prefs::GetString("firstLaunchTime"), "soon");
    Archive::regTime.reset();
}

TEST_F(ArchiveStore, UnreadableStoreFileIsMovedAsideAndTheGameStartsFresh) {
    {
        // The inner block closes the stream, so the bytes are on disk before the store opens the
        // file.
        std::ofstream bad(storePath, std::ios::binary);
        bad << "this is not a preference store, just some bytes that happen to be here";
    }
    EXPECT_EQ(Archive::GetCoin(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(log.Contains("started a fresh store"));
    bool asideKept = false;
    // A match at position 0 means the name starts with this prefix; what follows it is left open.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0) asideKept = true;
    EXPECT_TRUE(asideKept) << "the unreadable file must be kept for a look later";

    // The fresh store must work like any other: the coins are still there after reopening.
    Archive::AddCoin(30);
    Reopen();
    EXPECT_EQ(Archive::GetCoin(), 30);
}

// Every Set that returned in a process killed mid-stream is found after reopening.
TEST_F(ArchiveStore, EverySetThatReturnedSurvivesSigkill) {
    Archive::Set("before", 1);
    // The child opens its own connection.
    Prefs::Close();
    const auto run = testing_support::RunWriterUntilKilled(
        {},
        [](std::int32_t i) {
            // The level is set before last, and its result is what gets reported, so a reported i
            // means its level was stored.
            const bool stored = Archive::Set("car_level_" + std::to_string(i), i);
            Archive::Set("last", i);
            return stored;
        },
        40);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    const std::int32_t last = run.lastReturned;

    Reopen();
    EXPECT_EQ(Archive::Get("before", 0), 1);
    // The child may have stored more than it managed to report before it was killed, so last can
    // be ahead but not behind.
    EXPECT_GE(Archive::Get("last", -1), last);
    // ASSERT stops at the first lost value instead of reporting each one after it.
    for (std::int32_t i = 0; i <= last; ++i) ASSERT_EQ(Archive::GetCarLevel(i), i) << i;
    Archive::AddCoin(1);
    // Coins are kept as item 2. This shows that the file still takes writes after the kill.
    EXPECT_EQ(FileInt("item_2"), 1);
}

}  // namespace
