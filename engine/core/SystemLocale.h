#pragma once

#include <string>

namespace engine {

// The device language as a desktop's locale environment gives it, by the English name the game
// compares against ("Chinese", "English", ...).
class SystemLocale {
public:
    // The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, read as
    // "zh_CN.UTF-8", "pt_BR" or "fr_FR@euro" are. A locale that names no language the game knows,
    // "C", "POSIX", a broken name or none at all read as English.
    static std::string LanguageFromEnvironment();
};

}  // namespace engine
