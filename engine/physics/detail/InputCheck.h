#pragma once

#include <cmath>
#include <string_view>

#include "engine/math/Math.h"

// Checks of values handed to physics setters: a bad value is logged and the caller keeps the old one.
namespace engine::physics_detail {

enum class Range { Any, NonNegative, Positive };

// The warning of a refused value, naming the owner, the value and the object; always false.
bool RefuseNumber(float value, Range range, std::string_view owner, std::string_view what,
                  std::string_view object);
bool RefuseVector(std::string_view owner, std::string_view what, std::string_view object);

// True for a finite number within `range`; otherwise the warning and false. Setters run these
// every frame, so a good value costs a compare and the message is made only for a bad one.
inline bool CheckNumber(float value, Range range, std::string_view owner, std::string_view what,
                        std::string_view object) {
    const bool good = std::isfinite(value) &&
                      (range == Range::Any || value > 0 || (range == Range::NonNegative && value == 0));
    return good || RefuseNumber(value, range, owner, what, object);
}
inline bool CheckVector(const Vector3& value, std::string_view owner, std::string_view what,
                        std::string_view object) {
    const bool good = std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
    return good || RefuseVector(owner, what, object);
}

}  // namespace engine::physics_detail
