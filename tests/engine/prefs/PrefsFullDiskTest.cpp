#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/engine/prefs/FullDisk.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PrefsOptions;
using engine::PrefsStore;
using prefs_test::FullDisk;

// Big enough that one commit takes many page writes, so a disk filling partway cuts it.
const std::string kLong(3000, 'x');

class PrefsFullDiskTest : public prefs_test::PrefsFixture {
protected:
    void TearDown() override {
        FullDisk::SetFull(false);
        PrefsFixture::TearDown();
    }

    std::unique_ptr<PrefsStore> OpenOnLayer() {
        return std::make_unique<PrefsStore>(PrefsOptions{path, 0, FullDisk::Name()});
    }

    // The values saved before the disk filled: "a" = 1, "b" = "kept", "gone" present.
    void SaveBefore(PrefsStore& s) {
        s.SetInt("a", 1);
        s.SetString("b", "kept");
        s.SetInt("gone", 7);
        for (int i = 0; i < 20; ++i) s.SetString("long" + std::to_string(i), kLong);
        ASSERT_TRUE(s.Save());
    }

    // Changes to every kind of saved value, none of which may reach the file while the disk is full.
    static void ChangeAfter(PrefsStore& s) {
        s.SetInt("a", 2);
        s.SetString("b", "changed");
        s.DeleteKey("gone");
        s.SetInt("new", 3);
        for (int i = 0; i < 20; ++i) s.SetString("long" + std::to_string(i), "short");
    }

    // The file holds exactly what was saved before the fault, opens without complaint and takes writes.
    void ExpectCleanWithSavedValues() {
        log.Clear();
        PrefsStore& s = Reopen();
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_EQ(s.GetInt("a"), 1);
        EXPECT_EQ(s.GetString("b"), "kept");
        EXPECT_EQ(s.GetInt("gone"), 7);
        EXPECT_FALSE(s.HasKey("new"));
        for (int i = 0; i < 20; ++i) EXPECT_EQ(s.GetString("long" + std::to_string(i)), kLong) << i;
        EXPECT_FALSE(log.Contains(LogLevel::Error, "prefs:"));
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "prefs:"));
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        s.SetInt("after", 1);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(Reopen().GetInt("after"), 1);
    }
};

TEST_F(PrefsFullDiskTest, FullDiskKeepsValuesInMemoryTellsOnceAndFlushesWhenWritesWorkAgain) {
    store = OpenOnLayer();
    ASSERT_TRUE(store->IsPersistent());
    SaveBefore(*store);

    FullDisk::SetFull(true);
    const int refusedBefore = FullDisk::Refused();
    ChangeAfter(*store);
    // The game saves again and again, changing more in between; it plays on with what it wrote.
    for (int i = 0; i < 5; ++i) {
        store->SetInt("tick", i);
        EXPECT_FALSE(store->Save()) << i;
        EXPECT_EQ(store->GetInt("tick"), i);
    }
    EXPECT_GT(FullDisk::Refused(), refusedBefore);
    EXPECT_EQ(log.Count("saving to '" + path + "' failed"), 1);
    EXPECT_EQ(store->GetInt("a"), 2);
    EXPECT_EQ(store->GetString("b"), "changed");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->PendingCount(), 25u);
    {
        // Another reader sees the file as it was saved.
        PrefsStore peek(PrefsOptions{path, 0});
        EXPECT_EQ(peek.GetInt("a"), 1);
        EXPECT_EQ(peek.GetInt("gone"), 7);
        EXPECT_FALSE(peek.HasKey("tick"));
    }

    FullDisk::SetFull(false);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saving to '" + path + "' works again"));

    PrefsStore& again = Reopen();
    EXPECT_EQ(again.GetInt("a"), 2);
    EXPECT_EQ(again.GetString("b"), "changed");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("new"), 3);
    EXPECT_EQ(again.GetInt("tick"), 4);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(again.GetString("long" + std::to_string(i)), "short") << i;
}

// How the disk fills under the failing commit, and how the run then ends.
struct Ending {
    const char* name;
    int writesBeforeFull;  // 0: the whole commit is refused; more: it is cut partway
    bool killed;           // the process dies without closing the store, or closes it as it exits
};

const Ending kEndings[] = {
    {"refused, closed", 0, false},
    {"cut partway, closed", 20, false},
    {"refused, killed", 0, true},
    {"cut partway, killed", 20, true},
};

TEST_F(PrefsFullDiskTest, RunEndingWhileDiskIsFullLosesNothingSavedBefore) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.name);
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);

        const auto run = [&] {
            store = OpenOnLayer();
            SaveBefore(*store);
            FullDisk::FillAfter(e.writesBeforeFull);
            ChangeAfter(*store);
            const int refusedBefore = FullDisk::Refused();
            const bool saved = store->Save();
            return !saved && FullDisk::Refused() > refusedBefore;
        };
        if (e.killed) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!run()) _exit(3);
                raise(SIGKILL);
                _exit(4);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(run());
            // Closing on a full disk drops the unsaved changes and says so.
            store.reset();
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "unsaved change(s)"));
        }
        FullDisk::SetFull(false);
        ExpectCleanWithSavedValues();
    }
}

TEST_F(PrefsFullDiskTest, UnknownFileLayerIsToldAndKeepsValuesInMemory) {
    store = std::make_unique<PrefsStore>(PrefsOptions{path, 0, "no-such-layer"});
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open the store file '" + path + "'"));
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetInt("k"), 5);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
