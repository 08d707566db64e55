/*
 * Checks how PrefsStore copes with damaged files, failed commits, unusable folders and bad rows.
 * The tests prepare a file through raw SQLite connections or plain byte writes, open it with the
 * fixture's Reopen, and then look at the values, the log and the folder. Two tables pair a name
 * with a function that causes the trouble, so a new kind of damage or write failure needs just one
 * more entry.
 */
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PrefsOptions;
using engine::PrefsStore;
using prefs_test::PrefsFixture;

// A second connection to the store file, as another process would have.
class RawDb {
public:
    // sqlite3_open creates a missing file, which the cases that build a database from nothing rely
    // on.
    explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // The message is allocated by SQLite and must be released with its own function, which
        // accepts null.
        sqlite3_free(error);
    }

private:
    sqlite3* db = nullptr;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const fs::path& file, std::streamoff offset, const std::string& bytes) {
    // Opening for both input and output keeps the existing content, so only the given range
    // changes; the file must already exist.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(offset);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteSavedStore(const std::string& path, int keys) {
    // The store is local, so its connection is closed before a caller starts overwriting the file.
    PrefsStore s(path);
    for (int i = 0; i < keys; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(s.Save());
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    // "prefs.sqlite3.broken-<unix time>", with "-<n>" when that name was taken.
    const std::string prefix = "prefs.sqlite3.broken-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Accepts only digits and hyphens after the prefix, ending in a digit: "broken-1234" and
        // "broken-1234-1" count, a companion such as "broken-1234-wal" does not.
        if (name.size() > prefix.size() && name.starts_with(prefix) &&
            std::isdigit(static_cast<unsigned char>(name.back())) &&
            name.find_first_not_of("0123456789-", prefix.size()) == std::string::npos)
            found.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting gives callers stable indexes.
    std::sort(found.begin(), found.end());
    return found;
}

struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const BrokenCase kBrokenCases[] = {
    {"not a database",
     [](const std::string& path) {
         std::ofstream(path) << std::string(3000, 'x') << "\nthis is a text file\n";
     }},
    {"corrupt header",
     [](const std::string& path) {
         WriteSavedStore(path, 3);
         // The text is 16 bytes long, exactly the length of the signature that begins an SQLite
         // file.
         Overwrite(path, 0, "not a db header!");
     }},
    {"damaged page",
     [](const std::string& path) {
         // 300 values of 100 bytes make about 30 kB, so the file extends well past the block
         // overwritten at 4096. The header stays intact, and the damage lies further in.
         WriteSavedStore(path, 300);
         Overwrite(path, 4096, std::string(4096, '\x5a'));
     }},
    {"foreign database", [](const std::string& path) { RawDb(path).Exec("CREATE TABLE notes(text)"); }},
    {"other table layout",
     [](const std::string& path) { RawDb(path).Exec("CREATE TABLE prefs(a, b); PRAGMA user_version=1"); }},
    {"unknown version",
     [](const std::string& path) {
         RawDb(path).Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version=2");
     }},
};

TEST_F(PrefsFixture, UnreadableFileIsMovedAsideAndAFreshStoreWorks) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        // Emptying the folder for each case is what makes the count of one broken file below
        // meaningful.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        c.make(path);
        // Taken before the store opens, to prove that the file was moved aside byte for byte.
        const std::string before = ReadBytes(path);

        PrefsStore& s = Reopen();
        const std::vector<fs::path> broken = BrokenFiles(dir);
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(ReadBytes(broken[0]), before);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path + "' cannot be read"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to '" + broken[0].string() + "'"));

        EXPECT_TRUE(s.IsPersistent());
        EXPECT_FALSE(s.HasKey("key0"));
        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(Reopen().GetInt("fresh"), 1);
        // Still one, so the second open accepted the fresh file and did not move it aside too.
        EXPECT_EQ(BrokenFiles(dir).size(), 1u);
    }
}

TEST_F(PrefsFixture, SecondBrokenFileGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        // Releases the store from the previous round before its file is overwritten.
        store.reset();
        // The rounds write 'a's and 'b's, so the contents tell the files apart. Both can fall in
        // the same second, where the time alone would not give two names.
        std::ofstream(path) << std::string(1000, char('a' + round));
        Reopen();
    }
    const std::vector<fs::path> broken = BrokenFiles(dir);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_NE(ReadBytes(broken[0]), ReadBytes(broken[1]));
}

struct WriteFailure {
    const char* name;
    // Makes the next commit fail; the returned call lifts the fault.
    std::function<std::function<void()>(const std::string& path)> inject;
};

const WriteFailure kWriteFailures[] = {
    {"file locked by another writer",
     [](const std::string& path) -> std::function<void()> {
         // Shared ownership keeps the connection, and with it the lock, alive inside the returned
         // function, which std::function also requires to be copyable.
         auto other = std::make_shared<RawDb>(path);
         // Takes SQLite's write lock at once, without having to change anything.
         other->Exec("BEGIN IMMEDIATE");
         return [other] { other->Exec("COMMIT"); };
     }},
    {"write refused in the middle of the transaction",
     [](const std::string& path) -> std::function<void()> {
         // Only the row 'm' is refused; the other changes are valid on their own, so the test can
         // tell whether they are undone together with it.
         RawDb(path).Exec(
             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
             "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
         return [path] { RawDb(path).Exec("DROP TRIGGER refuse"); };
     }},
};

TEST_F(PrefsFixture, FailedSaveReportsFalseKeepsValuesAndRetries) {
    for (const WriteFailure& f : kWriteFailures) {
        SCOPED_TRACE(f.name);
        fs::remove(path);
        log.Clear();
        store = std::make_unique<PrefsStore>(PrefsOptions{path, 0});
        for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
        ASSERT_TRUE(store->Save());

        const std::function<void()> lift = f.inject(path);
        for (const char* key : {"a", "b", "m", "z"}) store->SetInt(key, 2);
        store->DeleteKey("c");
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "saving to '" + path + "' failed"));
        EXPECT_EQ(store->GetInt("m"), 2);
        EXPECT_FALSE(store->HasKey("c"));
        // Four changed keys and the deletion of "c" are still waiting.
        EXPECT_EQ(store->PendingCount(), 5u);
        {
            // Nothing of the failed transaction may have reached the file.
            PrefsStore peek(PrefsOptions{path, 0});
            EXPECT_EQ(peek.GetInt("a"), 1);
            EXPECT_EQ(peek.GetInt("c"), 1);
            EXPECT_FALSE(peek.HasKey("z"));
        }

        lift();
        EXPECT_TRUE(store->Save());
        PrefsStore& again = Reopen();
        for (const char* key : {"a", "b", "m", "z"}) EXPECT_EQ(again.GetInt(key), 2) << key;
        EXPECT_FALSE(again.HasKey("c"));
    }
}

TEST_F(PrefsFixture, MissingFolderIsCreated) {
    path = (dir / "a" / "b" / "prefs.sqlite3").string();
    PrefsStore& s = Reopen();
    EXPECT_TRUE(s.IsPersistent());
    s.SetString("k", "v");
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Reopen().GetString("k"), "v");
}

TEST_F(PrefsFixture, UnusableFolderKeepsValuesInMemoryAndSaveFails) {
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    // The parent of this path is a regular file, so the folder cannot be created.
    path = (dir / "blocker" / "prefs.sqlite3").string();
    PrefsStore& s = Reopen();
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the folder"));
    s.SetInt("k", 4);
    EXPECT_EQ(s.GetInt("k"), 4);
    // The game saves every second; the reason is told once, when the store opens.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.Save());
    // One message covers the failed open and all five failed saves.
    EXPECT_EQ(log.Count("prefs:"), 1);
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where the folder should be");
}

TEST_F(PrefsFixture, UnreadableRowsAreSkippedAndCanBeOverwritten) {
    WriteSavedStore(path, 1);
    // Each row but the last is unreadable in its own way: an unknown kind, an integer beyond 32
    // bits, text stored as an integer, a blob stored as text, and a number beyond the range of
    // float.
    RawDb(path).Exec(
        "INSERT INTO prefs VALUES('badkind', 9, 1), ('bigint', 0, 5000000000), ('textint', 0, 'x'), "
        "('blobtext', 2, x'00ff'), ('hugefloat', 1, 1e300), ('fine', 0, 5)");
    PrefsStore& s = Reopen();
    EXPECT_EQ(s.GetInt("fine"), 5);
    EXPECT_EQ(s.GetString("key0"), std::string(100, 'v'));
    for (const char* key : {"badkind", "bigint", "textint", "blobtext", "hugefloat"}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("unreadable entry '") + key + "'")) << key;
    }
    // Bad rows cost only themselves; the file stays in place and its good entries load.
    EXPECT_TRUE(BrokenFiles(dir).empty());

    // Saving under the same key must replace the bad row, so that the next open reads 3.
    s.SetInt("bigint", 3);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Reopen().GetInt("bigint"), 3);
}

}  // namespace
