#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored preference: a key holds exactly one of these kinds at a time.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// The kind numbers kept in the store file; never renumber them.
enum class PrefKind : int { Int = 0, Float = 1, String = 2 };

}  // namespace engine
