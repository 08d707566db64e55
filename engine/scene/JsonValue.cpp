/*
 * Checks the shape of parsed JSON values and turns them into ints, floats, vectors and colors.
 * ToVector3 and ToColor gather their parts in a local value first, so a bad last element cannot
 * leave a half-written result behind. KindName supplies the wording that callers put in their
 * warnings.
 */
#include "engine/scene/JsonValue.h"

#include <cmath>
#include <limits>

namespace engine::JsonValue {

bool ToInt(const nlohmann::json& value, int& out) {
    if (!value.is_number()) return false;
    // nlohmann counts unsigned values as integers too, so they are kept out here and compared as
    // unsigned below; read as signed, 18446744073709551615 would turn into -1 and pass.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    const double d = value.get<double>();
    // The range test has to come before the cast, because converting an out-of-range double to int
    // is undefined. 3.0 gives 3, while 3.5 and 1e10 are refused.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

bool ToFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    out = value.get<float>();
    return true;
}

bool ToVector3(const nlohmann::json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    Vector3 v;
    for (int i = 0; i < 3; ++i)
        if (!ToFloat(value[i], v[i])) return false;
    out = v;
    return true;
}

namespace {

// Both digits must lie inside the text, which the caller checks by length. "8F" gives 8 * 16 + 15
// = 143, stored as 143 / 255, about 0.56.
bool HexByte(const std::string& text, std::size_t at, float& out) {
    int v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        v *= 16;
        if (c >= '0' && c <= '9')
            v += c - '0';
        else if (c >= 'a' && c <= 'f')
            v += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v += c - 'A' + 10;
        else
            return false;
    }
    out = static_cast<float>(v) / 255.0f;
    return true;
}

}  // namespace

bool ToColor(const nlohmann::json& value, Color& out) {
    Color c;
    if (value.is_array()) {
        // With three elements the alpha keeps the value a default Color has.
        if (value.size() != 3 && value.size() != 4) return false;
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!ToFloat(value[i], *parts[i])) return false;
        out = c;
        return true;
    }
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    // A '#' and three pairs make 7 characters, a fourth pair for alpha makes 9; this test keeps
    // the HexByte indexes below in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    if (!HexByte(text, 1, c.r) || !HexByte(text, 3, c.g) || !HexByte(text, 5, c.b)) return false;
    if (text.size() == 9 && !HexByte(text, 7, c.a)) return false;
    out = c;
    return true;
}

std::string KindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

}  // namespace engine::JsonValue
