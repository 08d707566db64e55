// Fuzz target over the scene file reader: any text must parse or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/SceneFile.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)engine::SceneFile::ParseScene(text, "fuzz");
    return 0;
}
