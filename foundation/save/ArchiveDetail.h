#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/design_tables/ConfigsManager.h"

// Helpers shared by the archive's source files; not for use outside foundation/save.
namespace archive_detail {

// The tuning row, or none after an error line naming it.
const AnythingItem* Tuning(AnythingId id);
// Its intValue; 0 after an error line when the row is missing.
int TuningInt(AnythingId id);

inline int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

// A key made of a prefix and a number's decimal digits.
inline std::string Key(const char* prefix, std::int64_t n) {
    return prefix + std::to_string(n);
}

// Adds one to an int key read with the default 0 (saturating).
void Increment(const std::string& key);

// Flushes what was written straight into the store.
void FlushStore();

}  // namespace archive_detail
