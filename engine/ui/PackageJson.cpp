#include "engine/ui/PackageJson.h"

#include <map>

#include "engine/core/Log.h"

namespace engine::ui {

bool ParseColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned long v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned long>(d);
    }
    const bool hasAlpha = text.size() == 9;
    out.a = hasAlpha ? ((v >> 24) & 0xff) / 255.0f : 1.0f;
    out.r = ((v >> 16) & 0xff) / 255.0f;
    out.g = ((v >> 8) & 0xff) / 255.0f;
    out.b = (v & 0xff) / 255.0f;
    return true;
}

namespace pj {
namespace {

void WrongType(const char* key, const char* expected) {
    Log::Warning(std::string("UI package field \"") + key + "\" is not " + expected + "; using the default");
}

template <class E>
E Enum(const nlohmann::json& j, const char* key, E fallback, const std::map<std::string, E>& names) {
    if (!Has(j, key)) return fallback;
    const std::string name = String(j, key);
    const auto it = names.find(name);
    if (it == names.end()) {
        Log::Warning(std::string("UI package field \"") + key + "\" has an unknown value \"" + name + "\"");
        return fallback;
    }
    return it->second;
}

}  // namespace

bool Has(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && !j[key].is_null();
}

float Float(const nlohmann::json& j, const char* key, float fallback) {
    if (!Has(j, key)) return fallback;
    if (!j[key].is_number()) {
        WrongType(key, "a number");
        return fallback;
    }
    return j[key].get<float>();
}

int Int(const nlohmann::json& j, const char* key, int fallback) {
    if (!Has(j, key)) return fallback;
    if (!j[key].is_number()) {
        WrongType(key, "a number");
        return fallback;
    }
    return static_cast<int>(j[key].get<double>());
}

bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
    if (!Has(j, key)) return fallback;
    if (!j[key].is_boolean()) {
        WrongType(key, "true or false");
        return fallback;
    }
    return j[key].get<bool>();
}

std::string String(const nlohmann::json& j, const char* key, const std::string& fallback) {
    if (!Has(j, key)) return fallback;
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return v.dump();
    WrongType(key, "a text");
    return fallback;
}

std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    if (!Has(j, key)) return out;
    if (!j[key].is_array()) {
        WrongType(key, "a list of texts");
        return out;
    }
    for (const auto& v : j[key]) {
        if (v.is_string())
            out.push_back(v.get<std::string>());
        else if (v.is_number_integer())
            out.push_back(std::to_string(v.get<long long>()));
        else
            WrongType(key, "a list of texts");
    }
    return out;
}

Vector2 Vec2(const nlohmann::json& j, const char* key, Vector2 fallback) {
    if (!Has(j, key)) return fallback;
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        WrongType(key, "a pair of numbers");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Vector4 Vec4(const nlohmann::json& j, const char* key, Vector4 fallback) {
    if (!Has(j, key)) return fallback;
    const auto& v = j[key];
    if (v.is_number()) return {v.get<float>(), 0, 0, 0};
    if (!v.is_array() || v.empty() || v.size() > 4) {
        WrongType(key, "a number or a list of up to four numbers");
        return fallback;
    }
    Vector4 out{0, 0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            WrongType(key, "a number or a list of up to four numbers");
            return fallback;
        }
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return out;
}

Color ColorOf(const nlohmann::json& j, const char* key, Color fallback) {
    if (!Has(j, key)) return fallback;
    Color c;
    if (!j[key].is_string() || !ParseColor(j[key].get<std::string>(), c)) {
        WrongType(key, "a colour \"#RRGGBB\" or \"#AARRGGBB\"");
        return fallback;
    }
    return c;
}

AlignType Align(const nlohmann::json& j, const char* key, AlignType fallback) {
    return Enum<AlignType>(
        j, key, fallback,
        {{"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}});
}

VertAlignType VertAlign(const nlohmann::json& j, const char* key, VertAlignType fallback) {
    return Enum<VertAlignType>(
        j, key, fallback,
        {{"top", VertAlignType::Top}, {"middle", VertAlignType::Middle}, {"bottom", VertAlignType::Bottom}});
}

AutoSizeType AutoSize(const nlohmann::json& j, const char* key, AutoSizeType fallback) {
    return Enum<AutoSizeType>(j, key, fallback,
                              {{"none", AutoSizeType::None},
                               {"both", AutoSizeType::Both},
                               {"height", AutoSizeType::Height},
                               {"shrink", AutoSizeType::Shrink}});
}

FillType Fill(const nlohmann::json& j, const char* key, FillType fallback) {
    return Enum<FillType>(j, key, fallback,
                          {{"none", FillType::None},
                           {"scale", FillType::Scale},
                           {"scaleMatchHeight", FillType::ScaleMatchHeight},
                           {"scaleMatchWidth", FillType::ScaleMatchWidth},
                           {"scaleFree", FillType::ScaleFree},
                           {"scaleNoBorder", FillType::ScaleNoBorder}});
}

FillMethod FillMethodOf(const nlohmann::json& j, const char* key, FillMethod fallback) {
    return Enum<FillMethod>(j, key, fallback,
                            {{"none", FillMethod::None},
                             {"horizontal", FillMethod::Horizontal},
                             {"vertical", FillMethod::Vertical},
                             {"radial90", FillMethod::Radial90},
                             {"radial180", FillMethod::Radial180},
                             {"radial360", FillMethod::Radial360}});
}

}  // namespace pj
}  // namespace engine::ui
