/*
 * Runs a writer in a forked child and kills it in mid-stream to learn which steps had completed.
 * The child sends each finished step's index through a pipe, and the parent reads them up to the
 * limit, sends SIGKILL, drains the pipe and reaps the child.
 */
#include "tests/support/KilledWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {
namespace {

// Reads one whole index from the pipe; false at end of stream.
bool ReadIndex(int fd, std::int32_t& index) {
    char* out = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        // A read may return part of an index: after 3 bytes the next one asks for the last 1.
        const ssize_t n = read(fd, out + got, sizeof index - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

KilledWriterResult RunWriterUntilKilled(const std::function<void()>& setup,
                                        const std::function<bool(std::int32_t)>& step,
                                        std::int32_t killAfter) {
    KilledWriterResult result;
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    const pid_t child = fork();
    if (child < 0) return {-1, "fork failed"};
    if (child == 0) {
        close(fds[0]);
        if (setup) setup();
        for (std::int32_t i = 0; i < 10'000'000; ++i) {
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process.
            if (!step(i)) _exit(3);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(5);
    }
    // While the parent held this end open, the last reads would wait forever instead of seeing end
    // of stream.
    close(fds[1]);
    std::int32_t index = -1;
    while (result.lastReturned < killAfter && ReadIndex(fds[0], index)) {
        // lastReturned starts at -1, so the first index expected is 0.
        if (index != result.lastReturned + 1) result.failure = "steps reported out of order";
        result.lastReturned = index;
    }
    if (result.lastReturned < killAfter) result.failure = "the writer stopped early";
    kill(child, SIGKILL);
    // Steps that returned before the kill may still sit in the pipe.
    while (ReadIndex(fds[0], index)) result.lastReturned = index;
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        result.failure = "lost the writer";
    else if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) && result.failure.empty())
        result.failure = "writer exited with status " + std::to_string(status);
    return result;
}

}  // namespace testing_support
