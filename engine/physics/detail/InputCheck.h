#pragma once

#include <string_view>

#include "engine/math/Math.h"

// Checks of values handed to physics setters: a bad value is logged and the caller keeps the old one.
namespace engine::physics_detail {

enum class Range { Any, NonNegative, Positive };

// True for a finite number within `range`; otherwise a warning naming the owner, the value and
// the object, and false.
bool CheckNumber(float value, Range range, std::string_view owner, std::string_view what,
                 std::string_view object);
bool CheckVector(const Vector3& value, std::string_view owner, std::string_view what,
                 std::string_view object);

}  // namespace engine::physics_detail
