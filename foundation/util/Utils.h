#pragma once

#include <string>
#include <vector>

// Layer masks and the Base64 wrapping of level layout texts.
class Utils {
public:
    // OR of 1 << (layer index mod 32) for each name; an unknown name (index -1) sets bit 31.
    static int NameToLayer(const std::vector<std::string>& layerNames);
    // Base64 of the text's UTF-8 bytes.
    static std::string EncryptString(const std::string& source);
    // The UTF-8 text (malformed bytes as U+FFFD) that the Base64 text decodes to; `source` itself when
    // it is no valid Base64.
    static std::string DecryptString(const std::string& source);
};
