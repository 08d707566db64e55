#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/math/Math.h"
#include "engine/scene/FieldReader.h"

// Reads of template fields that the plain FieldReader calls leave to the component.
namespace engine::physics_detail {

// Logs that the number given for `field` names no value it can take.
void WarnUnknownValue(const FieldReader& fields, std::string_view field, long long value);

// An enum by one of `names` or by its number. The reader takes any number, so one that names none
// of the values is logged here and gives `fallback`.
template <class E>
E ReadKnownEnum(const FieldReader& fields, std::string_view field, E fallback,
                std::initializer_list<std::pair<std::string_view, E>> names) {
    const E value = fields.ReadEnum(field, fallback, names);
    for (const auto& entry : names)
        if (entry.second == value) return value;
    WarnUnknownValue(fields, field, static_cast<long long>(value));
    return fallback;
}

// The vector at `field`; none when it is absent or not a vector (the reader logs the latter), for
// setters that must not run at all without a value.
std::optional<Vector3> ReadOptionalVector3(const FieldReader& fields, std::string_view field);

}  // namespace engine::physics_detail
