// Fuzz target over the cloud snapshot reader: any text must load or be refused without a crash, and
// the snapshot of what loaded reads back as itself. The steps are those of loading a cloud save
// into the mirror and writing the mirror's snapshot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/JsonText.h"
#include "foundation/save/ArchiveMirror.h"
#include "tests/fuzz/support/FuzzQuiet.h"

namespace {

// The snapshot text of a loaded cloud save; none when the save is refused.
std::optional<std::string> Reload(const std::string& text) {
    const auto parsed = engine::JsonText::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return engine::JsonText::Write(ArchiveMirror::FromJson(*parsed).ToJson());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const auto snapshot = Reload(std::string(reinterpret_cast<const char*>(data), size));
    if (!snapshot) return 0;
    if (Reload(*snapshot) != snapshot) __builtin_trap();
    return 0;
}
