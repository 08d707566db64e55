#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

// One run of the game executable in a child process, its output kept in files.
class GameProcess {
public:
    // Starts the game with these arguments. As `otherUser` the child drops root for the "nobody"
    // account first, so that folder permissions hold for it.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& outputDir,
                bool otherUser = false);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void Signal(int signal) const;
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int Wait();
    // Whether it has ended, without waiting.
    bool Exited();
    std::string Out() const;
    std::string Err() const;

private:
    void Reap(int options);

    pid_t pid = -1;
    int status = -1;
    std::filesystem::path outFile, errFile;
};

// Every file under a folder with its bytes, to tell whether a run changed anything.
std::vector<std::pair<std::string, std::string>> FolderContents(const std::filesystem::path& dir);

}  // namespace app_test
