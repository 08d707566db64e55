#pragma once

#include <memory>
#include <string>

namespace engine {

// An exclusive lock of the operating system on a folder, held while the object lives, so that one
// process at a time uses the save data in it. The system drops it when the process ends, however it
// ends, so a crash never leaves the folder locked.
class FolderLock {
public:
    enum class Outcome { Held, Busy, Failed };

    // Locks `folder`, which must exist, without waiting. Busy when another holder has it; Failed
    // (with the reason in `problem`) when the folder cannot be opened or locked at all.
    static std::unique_ptr<FolderLock> Take(const std::string& folder, Outcome& outcome,
                                            std::string& problem);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace engine
