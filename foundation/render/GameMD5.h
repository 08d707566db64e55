#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// MD5 digests as 32 lowercase hexadecimal digits.
class GameMD5 {
public:
    // Of the text's UTF-8 bytes.
    static std::string Get(std::string_view str);
    static std::string Get(std::span<const std::uint8_t> bytes);
};
