#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON value; object members keep their order.
using Json = nlohmann::ordered_json;

// Reading and writing JSON text without exceptions.
class JsonText {
public:
    // None for broken text; the reason goes to `error` when given.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text for indent < 0, else one member per line. A number that is an exact 32-bit float
    // is written in the float's shortest form (0.1f as 0.1), whole floats with ".0"; strings with
    // broken UTF-8 get U+FFFD in place of the bad bytes.
    static std::string Write(const Json& value, int indent = -1);

    // The value as T when it holds that kind: bool, string, numbers that round to a finite T for
    // floating T, and integers (or whole floats) in T's range for integral T. None otherwise.
    template <class T>
    static std::optional<T> As(const Json& value);
    // The member `key` of an object read with As; none when `object` is no object or lacks the key.
    template <class T>
    static std::optional<T> Get(const Json& object, std::string_view key) {
        if (!object.is_object()) return std::nullopt;
        const auto it = object.find(std::string(key));
        if (it == object.end()) return std::nullopt;
        return As<T>(*it);
    }
};

template <class T>
std::optional<T> JsonText::As(const Json& value) {
    if constexpr (std::same_as<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    } else if constexpr (std::same_as<T, std::string>) {
        if (value.is_string()) return value.get<std::string>();
    } else if constexpr (std::floating_point<T>) {
        if (!value.is_number()) return std::nullopt;
        const double d = value.get<double>();
        if constexpr (sizeof(T) < sizeof(double)) {
            // Converting a double beyond T's range is undefined; up to half a step above T's largest
            // it rounds to that largest (the shortest text of the largest float reads back just
            // above it).
            constexpr double largest = std::numeric_limits<T>::max();
            const double step =
                largest - static_cast<double>(std::nextafter(std::numeric_limits<T>::max(), T(0)));
            if (!(std::fabs(d) < largest + step / 2)) return std::nullopt;
            if (std::fabs(d) > largest) return static_cast<T>(std::copysign(largest, d));
        }
        return static_cast<T>(d);
    } else if constexpr (std::integral<T>) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (std::in_range<T>(v)) return static_cast<T>(v);
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (std::in_range<T>(v)) return static_cast<T>(v);
        } else if (value.is_number_float()) {
            const double v = value.get<double>();
            // The bounds are powers of two (or next to them), exact in double.
            if (std::trunc(v) == v && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
                v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                return static_cast<T>(v);
        }
    } else {
        static_assert(sizeof(T) == 0, "JsonText::As reads bool, string, integers and floats");
    }
    return std::nullopt;
}

}  // namespace engine
