#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// MD5 digests (RFC 1321) as 32 lowercase hexadecimal digits.
class Md5 {
public:
    static std::string Hex(std::string_view bytes);
    static std::string Hex(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
