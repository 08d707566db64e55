#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Reads an untyped payload (event argument, window or scene message): none when it is empty or holds
// another kind. A string may also be read from a const char* or a std::string_view payload.
template <class T>
std::optional<T> PayloadAs(const std::any& payload) {
    if (const T* value = std::any_cast<T>(&payload)) return *value;
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto* text = std::any_cast<const char*>(&payload); text && *text) return std::string(*text);
        if (const auto* view = std::any_cast<std::string_view>(&payload)) return std::string(*view);
    }
    return std::nullopt;
}
