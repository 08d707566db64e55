// Fuzz target over the level layout reader: any text must read without a crash, and a layout that
// reads writes back to text that reads as the same layout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/level/LevelSceneConfig.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelSceneConfig config;
    if (!config.FromLayoutText(text)) return 0;
    LevelSceneConfig again;
    if (!again.FromJson(config.ToJson()) || !(again == config)) __builtin_trap();
    return 0;
}
