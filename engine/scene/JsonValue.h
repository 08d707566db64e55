#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine {

// Conversions shared by the node reader and the field reader. Each returns false and leaves `out`
// alone when the value has the wrong shape.
namespace JsonValue {
// An integer, or a float with no fractional part, within the range of int.
bool ToInt(const nlohmann::json& value, int& out);
bool ToFloat(const nlohmann::json& value, float& out);
// [x, y, z].
bool ToVector3(const nlohmann::json& value, Vector3& out);
// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ToColor(const nlohmann::json& value, Color& out);
// "a number", "a string", ... for log lines.
std::string KindName(const nlohmann::json& value);
}  // namespace JsonValue

}  // namespace engine
