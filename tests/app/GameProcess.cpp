/*
 * Starts the game executable in a forked child, sends its standard output and error to files, and
 * turns its end into one number. Waiting and polling both go through Reap, which collects the
 * child once and keeps the result in status. A status below zero means not collected yet, and the
 * destructor then kills the child, so none outlives its object.
 */
#include "tests/app/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace app_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr uid_t NobodyId = 65534;

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const fs::path& outputDir, bool otherUser) {
    static std::atomic<int> runs{0};
    // The process id and a counter keep the file names of several runs in one folder apart.
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(runs++);
    outFile = outputDir / ("game-" + tag + ".out");
    errFile = outputDir / ("game-" + tag + ".err");
    std::vector<std::string> all = {GAME_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, so it must not change after this. Built before
    // the fork, because the child may not allocate.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid = ::fork();
    if (pid != 0) return;
    // The child: only async-signal-safe calls from here on.
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(97);
    // The group goes first: once the user id is dropped, the right to change the group is gone.
    if (otherUser && ::geteuid() == 0 && (::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)) ::_exit(98);
    ::execv(argv[0], argv.data());
    ::_exit(99);
}

GameProcess::~GameProcess() {
    if (status < 0 && pid > 0) {
        ::kill(pid, SIGKILL);
        Wait();
    }
}

void GameProcess::Signal(int signal) const {
    if (pid > 0 && status < 0) ::kill(pid, signal);  // never a reaped pid another process may now have
}

int GameProcess::Wait() {
    Reap(0);
    return status;
}

bool GameProcess::Exited() {
    Reap(WNOHANG);
    return status >= 0;
}

void GameProcess::Reap(int options) {
    if (status >= 0 || pid <= 0) return;
    int raw = 0;
    pid_t got;
    while ((got = ::waitpid(pid, &raw, options)) < 0 && errno == EINTR) {
    }
    // Under WNOHANG a running child gives 0, which leaves status at -1. A child ended by SIGTERM
    // (15) gives 143.
    if (got == pid) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::string GameProcess::Out() const {
    return ReadAll(outFile);
}

std::string GameProcess::Err() const {
    return ReadAll(errFile);
}

std::vector<std::pair<std::string, std::string>> FolderContents(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files.emplace_back(fs::relative(entry.path(), dir).string(),
                           entry.is_regular_file() ? ReadAll(entry.path()) : std::string("<folder>"));
    // Directory iteration has no fixed order, so two snapshots compare equal only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace app_test
