/*
 * Turns fields of parsed JSON into typed values for UI packages, so that one bad field costs a log
 * line and not the whole read. The readers share one pattern: Has decides whether the field is
 * present, the type is checked, and the caller's fallback stands in when either test fails. An
 * absent field is silent, while a present one of the wrong type is logged. The named choices go
 * through Enum, which builds on String, and colours go through ParseColor. No state is kept
 * between calls.
 */
#include "engine/ui/PackageJson.h"

#include <map>

#include "engine/core/Log.h"

namespace engine::ui {

// Accepts "#RRGGBB" or "#AARRGGBB" with digits in either case. On failure it returns false before
// any write, so out keeps its old value.
bool ParseColor(const std::string& text, Color& out) {
    // The length test comes first, so text[0] is never read from an empty string.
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
        // Each digit shifts the earlier ones up four bits. Eight digits fill 32 bits, which
        // unsigned long can hold on every platform.
        v = v * 16 + static_cast<unsigned long>(d);
    }
    const bool hasAlpha = text.size() == 9;
    // Alpha leads the eight-digit form: "#80FF0000" gives a = 128/255, about 0.5, and r = 1. The
    // six-digit form is opaque.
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

// Looks up the field's text in names by exact, case-sensitive match. Unknown text is logged with
// its value and gives the fallback.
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

// An explicit null counts as absent, and so does any key when j is not an object. The readers call
// this first because operator[] on a const json must not be given a missing key.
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
    // Reading through double lets a fractional number pass, cut toward zero: 2.9 becomes 2 and
    // -2.9 becomes -2.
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

// Numbers are accepted as text, so a name written as 3 without quotes reads as "3".
std::string String(const nlohmann::json& j, const char* key, const std::string& fallback) {
    if (!Has(j, key)) return fallback;
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return v.dump();
    WrongType(key, "a text");
    return fallback;
}

// A bad entry is logged and dropped while the rest stay, so later entries move up: ["a", true, 2]
// gives "a", "2". Fractional numbers are refused here, though String takes them.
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
    // A lone number fills the first component and zeroes the others, whatever the fallback holds:
    // 0.5 gives {0.5, 0, 0, 0}.
    if (v.is_number()) return {v.get<float>(), 0, 0, 0};
    if (!v.is_array() || v.empty() || v.size() > 4) {
        WrongType(key, "a number or a list of up to four numbers");
        return fallback;
    }
    // Components missing from a short list stay 0 and are not taken from the fallback: [1, 2]
    // gives {1, 2, 0, 0}. One entry that is not a number rejects the whole list.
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

HAlign Align(const nlohmann::json& j, const char* key, HAlign fallback) {
    return Enum<HAlign>(j, key, fallback,
                        {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
}

VAlign VertAlign(const nlohmann::json& j, const char* key, VAlign fallback) {
    return Enum<VAlign>(j, key, fallback,
                        {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
}

TextFit AutoSize(const nlohmann::json& j, const char* key, TextFit fallback) {
    return Enum<TextFit>(j, key, fallback,
                         {{"none", TextFit::None},
                          {"both", TextFit::Both},
                          {"height", TextFit::Height},
                          {"shrink", TextFit::ShrinkToFit}});
}

// The names in the file need not match the enumerators: "scale" selects FitMode::Fit.
FitMode Fill(const nlohmann::json& j, const char* key, FitMode fallback) {
    return Enum<FitMode>(j, key, fallback,
                         {{"none", FitMode::None},
                          {"scale", FitMode::Fit},
                          {"fitHeight", FitMode::FitHeight},
                          {"fitWidth", FitMode::FitWidth},
                          {"stretch", FitMode::Stretch},
                          {"cover", FitMode::Cover}});
}

FillStyle FillStyleOf(const nlohmann::json& j, const char* key, FillStyle fallback) {
    return Enum<FillStyle>(j, key, fallback,
                           {{"none", FillStyle::None},
                            {"horizontal", FillStyle::Horizontal},
                            {"vertical", FillStyle::Vertical},
                            {"quarter", FillStyle::Quarter},
                            {"half", FillStyle::Half},
                            {"whole", FillStyle::Whole}});
}

}  // namespace pj
}  // namespace engine::ui
