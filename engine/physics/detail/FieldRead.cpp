#include "engine/physics/detail/FieldRead.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics_detail {

void WarnUnknownValue(const FieldReader& fields, std::string_view field, long long value) {
    Log::Warning(fields.Where() + "." + std::string(field) + ": " + std::to_string(value) +
                 " is not a known value; using the default");
}

std::optional<Vector3> ReadOptionalVector3(const FieldReader& fields, std::string_view field) {
    if (!fields.Has(field)) return std::nullopt;
    // JSON numbers are never NaN, so a NaN back means the reader fell back.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 value = fields.ReadVector3(field, Vector3(nan));
    if (std::isnan(value.x)) return std::nullopt;
    return value;
}

}  // namespace engine::physics_detail
