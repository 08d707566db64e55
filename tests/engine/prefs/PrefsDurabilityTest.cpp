#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefsStore;
using prefs_test::PrefsFixture;

// Reads one whole index from the pipe; false at end of stream.
bool ReadIndex(int fd, std::int32_t& index) {
    char* out = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = read(fd, out + got, sizeof index - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void WriteUntilKilled(const std::string& path, int fd) {
    PrefsStore store(path);
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
        store.SetInt("k" + std::to_string(i), i);
        store.SetInt("last", i);
        if (!store.Save()) _exit(3);
        if (write(fd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(5);
}

// Every Save that returned in a process killed mid-stream must be in the file afterwards.
TEST_F(PrefsFixture, SavesThatReturnedSurviveSigkill) {
    constexpr std::int32_t kKillAfter = 60;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(path, fds[1]);
    }
    close(fds[1]);

    std::int32_t index = -1, last = -1;
    while (last < kKillAfter && ReadIndex(fds[0], index)) {
        EXPECT_EQ(index, last + 1);
        last = index;
    }
    ASSERT_EQ(last, kKillAfter) << "the writer stopped early";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Saves that completed before the kill may still sit in the pipe.
    while (ReadIndex(fds[0], index)) last = index;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited with " << status;

    PrefsStore& s = Reopen();
    EXPECT_GE(s.GetInt("last", -1), last);
    for (std::int32_t i = 0; i <= last; ++i) ASSERT_EQ(s.GetInt("k" + std::to_string(i), -1), i) << i;
    // The file is still writable after the crash.
    s.SetInt("after", 1);
    EXPECT_TRUE(s.Save());
}

}  // namespace
