/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result as hexadecimal text; the
 * text overload only views its characters as bytes and forwards to the span overload, which logs
 * and returns an empty string on failure.
 */
#include "engine/text/Md5.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

std::string Md5::Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5 digest is not available");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High nibble first, so byte 0x0A gives "0a".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Md5::Hex(std::string_view bytes) {
    return Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
