#pragma once

#include <cstdint>
#include <span>

#include "tools/designc/DesignSchema.h"

// Reads a blob with the game's own loader and returns
// {"tables":[{"id","name","rows":[{column: value}]}], "skipped":[...], "errors":[...]}.
// Tables appear in the order of their first section; enumerations print as member names when known.
DesignJson DumpDesignBlob(std::span<const std::uint8_t> bytes);
