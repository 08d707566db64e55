#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // The decoded bytes; spaces, tabs and line breaks are skipped. None for a character outside the
    // alphabet, a length that is not a multiple of four, or misplaced padding.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
