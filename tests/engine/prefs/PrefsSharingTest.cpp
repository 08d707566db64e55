// The store file and its folder shared with other processes: the folder lock, stores created at
// once by several processes, and a save that can be read but not written.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/prefs/FolderLock.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;
using engine::PrefsStore;
using prefs_test::PrefsFixture;

std::unique_ptr<FolderLock> Lock(const fs::path& dir, FolderLock::Outcome& outcome) {
    std::string problem;
    return FolderLock::Take(dir.string(), outcome, problem);
}

// Runs `body` in a child process and answers its exit status.
template <class F>
int InChild(F&& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(PrefsFixture, FolderLockAdmitsOneHolderAtATime) {
    FolderLock::Outcome outcome;
    auto first = Lock(dir, outcome);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(outcome, FolderLock::Outcome::Held);
    // Another process, and another open of the folder in this one, are both refused while it is held.
    EXPECT_EQ(InChild([&] { return Lock(dir, outcome)                     ? 0
                                   : outcome == FolderLock::Outcome::Busy ? 1
                                                                          : 2; }),
              1);
    EXPECT_EQ(Lock(dir, outcome), nullptr);
    EXPECT_EQ(outcome, FolderLock::Outcome::Busy);
    first.reset();
    EXPECT_NE(Lock(dir, outcome), nullptr);
    EXPECT_EQ(Lock(dir / "missing", outcome), nullptr);
    EXPECT_EQ(outcome, FolderLock::Outcome::Failed);
}

// Processes that open one new store at the same moment all get the same whole store; none takes a
// store another is creating for a broken file.
TEST_F(PrefsFixture, StoresCreatedAtOnceByManyProcessesAreNeverMovedAside) {
    for (int round = 0; round < 10; ++round) {
        const fs::path file = dir / ("round" + std::to_string(round)) / "prefs.sqlite3";
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < 4; ++c) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char byte;
                (void)::read(go[0], &byte, 1);  // all start when the pipe closes
                engine::LogCapture log;
                // Four processes take turns on one new file; on a machine loaded by a sanitizer
                // build the default two seconds of waiting is not always enough for the others.
                PrefsStore s(engine::PrefsOptions{file.string(), 20000});
                s.SetInt("child" + std::to_string(c), c);
                const bool ok = s.IsPersistent() && s.Save();
                // The parent sees only the exit status: say why on the test's output.
                if (!ok)
                    for (const engine::LogRecord& r : log.Records())
                        std::fprintf(stderr, "child %d: %s\n", c, r.text.c_str());
                ::_exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        PrefsStore s(file.string());
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(s.GetInt("child" + std::to_string(c), -1), c) << "round " << round;
    }
}

// A save in a folder that cannot be written is read, not replaced by a new player's, and saving
// fails quietly after one warning.
TEST_F(PrefsFixture, ReadOnlySaveIsReadAndNeverOverwritten) {
    {
        PrefsStore s(path);
        s.SetInt("level", 7);
        s.SetString("name", "racer");
        ASSERT_TRUE(s.Save());
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    // Root writes anywhere, so the child gives root up first.
    const int result = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
        engine::LogCapture childLog;
        PrefsStore s(path);
        if (!s.IsReadOnly() || s.IsPersistent()) return 91;
        if (s.GetInt("level") != 7 || s.GetString("name") != "racer") return 92;
        s.SetInt("level", 8);
        for (int i = 0; i < 5; ++i)
            if (s.Save()) return 93;
        if (childLog.Count("prefs:") != 1 ||
            !childLog.Contains(engine::LogLevel::Warning, "cannot be written"))
            return 94;
        return 0;
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(result, 0);
    PrefsStore& again = Reopen();
    EXPECT_EQ(again.GetInt("level"), 7);
}

}  // namespace
