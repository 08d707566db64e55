/*
 * Keeps one process-wide table of 32 layer names and turns names into indices or bit masks. The
 * table sits in a function-local static, so it is built on first use, and a registered reset
 * restores the built-in names.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

std::array<std::string, 32> BuiltInNames() {
    // Names layers 0 and 5; the entries not listed are empty strings.
    return {"Default", "", "", "", "", "UI"};
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

// The game names its layers at boot.
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { Names() = BuiltInNames(); });

}  // namespace

int LayerMask::IndexOf(const std::string& name) {
    // Unnamed layers hold the empty name, so without this check an empty query would match one of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::NameOf(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}

// Sets one bit per known name and ignores unknown ones: "Default" and "UI" under the built-in
// names give 1 | 32 = 33.
int LayerMask::MaskOf(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) {
        const int layer = IndexOf(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::MaskOf(std::initializer_list<std::string> names) {
    return MaskOf(std::vector<std::string>(names));
}

}  // namespace engine
