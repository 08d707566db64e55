/*
 * Builds and logs the warnings for refused numbers and vectors, and returns false so that the
 * inline checks can pass the result straight on.
 */
#include "engine/physics/detail/InputCheck.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics_detail {

bool RefuseNumber(float value, Range range, std::string_view owner, std::string_view what,
                  std::string_view object) {
    const char* rule = " is not a finite number";
    // A finite value can only have failed on its range, so Any never gets here: -1 under
    // NonNegative reads "must be a number of 0 or more".
    if (std::isfinite(value))
        rule = range == Range::NonNegative ? " must be a number of 0 or more" : " must be a positive number";
    Log::Warning(std::string(owner) + ": " + std::string(what) + rule + "; kept the old value on " +
                 std::string(object));
    return false;
}

bool RefuseVector(std::string_view owner, std::string_view what, std::string_view object) {
    Log::Warning(std::string(owner) + ": " + std::string(what) + " is not a finite vector; ignored on " +
                 std::string(object));
    return false;
}

}  // namespace engine::physics_detail
