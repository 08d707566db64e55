/*
 * Both overloads pass their input straight to the engine's MD5, keeping no state.
 */
#include "foundation/render/GameMD5.h"

#include "engine/text/Md5.h"

std::string GameMD5::Get(std::string_view str) {
    return engine::Md5::Hex(str);
}
std::string GameMD5::Get(std::span<const std::uint8_t> bytes) {
    return engine::Md5::Hex(bytes);
}
