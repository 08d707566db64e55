#pragma once

#include <string>

namespace prefs_test {

// An SQLite file layer over the default one whose writes and syncs fail with "disk full" while the
// disk is full; reads and everything else pass through. Open a store with fileLayer = Name().
// Filling the disk holds for every file opened through the layer, in this process only.
class FullDisk {
public:
    // The layer's registered name; registers it on first use.
    static const std::string& Name();
    static void SetFull(bool full);
    // The disk fills after this many more writes succeed, so that a commit can be cut partway.
    static void FillAfter(int writes);
    static bool IsFull();
    // How many writes and syncs were refused since the process began.
    static int Refused();
};

}  // namespace prefs_test
