/*
 * Turns the locale variables of the environment into one of a few English language names. The
 * first variable with a value is cut into language, region and modifier, all lowercased, and the
 * language is looked up in a small table. Chinese is handled apart, because its region or modifier
 * decides between two names.
 */
#include "engine/core/SystemLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr const char* kFallback = "English";

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Chinese in traditional characters: named by its script, or by a region that writes them.
bool Traditional(const std::string& region, const std::string& modifier) {
    return region == "tw" || region == "hk" || region == "mo" || region == "hant" || modifier == "hant";
}

// Cuts from the back, so each step leaves only what stands before its mark: "pt_BR.UTF-8" becomes
// "pt_BR", then region "br" and language "pt", which gives "Portuguese". Without a separator the
// region stays empty.
std::string LanguageOfLocale(std::string_view locale) {
    // language[_region][.codeset][@modifier]
    std::string modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = Lower(locale.substr(at + 1));
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    std::string region;
    if (const auto sep = locale.find_first_of("_-"); sep != std::string_view::npos) {
        region = Lower(locale.substr(sep + 1));
        locale = locale.substr(0, sep);
    }
    const std::string language = Lower(locale);
    static const std::pair<const char*, const char*> names[] = {
        {"ar", "Arabic"},   {"en", "English"}, {"es", "Spanish"},    {"fr", "French"},
        {"ja", "Japanese"}, {"ko", "Korean"},  {"pt", "Portuguese"},
    };
    if (language == "zh") return Traditional(region, modifier) ? "ChineseTraditional" : "ChineseSimplified";
    for (const auto& [code, name] : names)
        if (language == code) return name;
    // "C" and "POSIX" match no code and end here.
    return kFallback;
}

}  // namespace

std::string SystemLocale::LanguageFromEnvironment() {
    // An empty variable counts as unset, so the next one decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageOfLocale(value);
    return kFallback;
}

}  // namespace engine
