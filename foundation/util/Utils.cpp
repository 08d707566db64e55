/*
 * Builds layer bit masks from names and converts texts to and from Base64, cleaning the UTF-8 both
 * ways.
 */
#include "foundation/util/Utils.h"

#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/text/Base64.h"
#include "engine/text/Utf8.h"

int Utils::NameToLayer(const std::vector<std::string>& layerNames) {
    std::uint32_t mask = 0;
    for (const std::string& name : layerNames) {
        const int index = engine::LayerMask::IndexOf(name);
        // Indices 0 and 5 give 1 | 32 = 33; a repeated name changes nothing, and an empty list
        // gives 0.
        mask |= 1u << (static_cast<std::uint32_t>(index) & 31u);
    }
    return static_cast<int>(mask);
}

std::string Utils::EncryptString(const std::string& source) {
    return engine::Base64::Encode(engine::Utf8::Sanitize(source));
}

std::string Utils::DecryptString(const std::string& source) {
    const auto bytes = engine::Base64::Decode(source);
    return bytes ? engine::Utf8::Sanitize(*bytes) : source;
}
