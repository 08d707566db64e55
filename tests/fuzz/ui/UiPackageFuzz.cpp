// Fuzz target over the UI package reader: any text must parse or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/Package.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto* package = engine::ui::Package::AddPackageFromJson(text, "fuzz"))
        for (const auto& item : package->Items())
            if (!item || package->GetItem(item->id) == nullptr)
                __builtin_trap();  // every item is found by its id
    engine::ui::Package::UnloadAll();
    return 0;
}
