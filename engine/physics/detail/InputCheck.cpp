#include "engine/physics/detail/InputCheck.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics_detail {

bool CheckNumber(float value, Range range, std::string_view owner, std::string_view what,
                 std::string_view object) {
    const bool finite = std::isfinite(value);
    const char* rule = nullptr;
    if (!finite)
        rule = " is not a finite number";
    else if (range == Range::NonNegative && value < 0)
        rule = " must be a number of 0 or more";
    else if (range == Range::Positive && value <= 0)
        rule = " must be a positive number";
    if (!rule) return true;
    Log::Warning(std::string(owner) + ": " + std::string(what) + rule + "; kept the old value on " +
                 std::string(object));
    return false;
}

bool CheckVector(const Vector3& v, std::string_view owner, std::string_view what, std::string_view object) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Warning(std::string(owner) + ": " + std::string(what) + " is not a finite vector; ignored on " +
                 std::string(object));
    return false;
}

}  // namespace engine::physics_detail
