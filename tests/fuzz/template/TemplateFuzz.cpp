// Fuzz target over the object template reader: any text must parse or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/SceneFile.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = engine::SceneFile::ParseTemplate(text, "Fuzz/Template");
    // A template has exactly one root.
    if (file && file->roots.size() != 1) __builtin_trap();
    return 0;
}
