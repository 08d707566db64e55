// Fuzz target over the cloud snapshot reader: any text must load or be refused without a crash, and
// the snapshot of what loaded reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/save/Archive.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    Archive::LoadCloudArchive(std::string(reinterpret_cast<const char*>(data), size));
    const std::string snapshot = Archive::CloudSnapshotText();
    Archive::LoadCloudArchive(snapshot);
    if (Archive::CloudSnapshotText() != snapshot) __builtin_trap();
    return 0;
}
