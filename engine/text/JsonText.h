#pragma once

#include <algorithm>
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
    // Deepest nesting of arrays and objects a read accepts. Copying or comparing a value recurses
    // once per level, so a hostile document nested a few hundred thousand deep would end the process.
    static constexpr int MaxDepth = 128;

    // None for broken text or text nested deeper than MaxDepth; the reason goes to `error` when given.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr) {
        return ParseAs<Json>(text, error);
    }
    // Parse into another JSON value type, optionally skipping comments. Every reader of JSON text
    // goes through here so that each one has the nesting bound.
    template <class J>
    static std::optional<J> ParseAs(std::string_view text, std::string* error = nullptr,
                                    bool ignoreComments = false) {
        if (!DepthWithinBound(text, ignoreComments, error)) return std::nullopt;
        try {
            return J::parse(text.begin(), text.end(), nullptr, true, ignoreComments);
        } catch (const typename J::exception& e) {
            if (error) *error = e.what();
            return std::nullopt;
        }
    }
    // False, with the reason in `error`, when arrays and objects nest deeper than MaxDepth. Inline,
    // so that readers in modules that do not link this one still share the bound.
    static bool DepthWithinBound(std::string_view text, bool ignoreComments, std::string* error);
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

inline bool JsonText::DepthWithinBound(std::string_view text, bool ignoreComments, std::string* error) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) {
                if (error)
                    *error = "JSON nested deeper than " + std::to_string(MaxDepth) + " levels at byte " +
                             std::to_string(i);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to report
        } else if (ignoreComments && c == '/' && i + 1 < text.size()) {
            if (text[i + 1] == '/') {
                i = std::min(text.find('\n', i), text.size());
            } else if (text[i + 1] == '*') {
                const std::size_t end = text.find("*/", i + 2);
                i = end == std::string_view::npos ? text.size() : end + 1;
            }
        }
    }
    return true;
}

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
