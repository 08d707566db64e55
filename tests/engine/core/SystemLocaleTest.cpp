/*
 * Checks how the device language is derived from the locale variables LC_ALL, LC_MESSAGES and
 * LANG, and that a language set by the app holds until the next reset. A guard object saves the
 * variables, lets a test replace them and restores them when it goes out of scope. After a change
 * of variables the tests reset the process state before they ask for the language, so that no
 * earlier answer or setting decides the result.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"

namespace {

// Sets the three locale variables for one test and puts the process's own back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        // The value is copied into a string because later setenv calls may invalidate the pointer
        // getenv returned. A variable that was not set stays an empty optional, which is different
        // from one set to "".
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) saved[i] = v;
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) Put(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
        // Comes after the variables are back, so that nothing set or worked out under the test's
        // locale carries over into the next test.
        engine::ProcessState::ResetAll();
    }
    void Set(const char* lcAll, const char* lcMessages, const char* lang) {
        Put("LC_ALL", lcAll);
        Put("LC_MESSAGES", lcMessages);
        Put("LANG", lang);
    }

private:
    static void Put(const char* name, const char* value) {
        // Null removes the variable, while "" leaves it set but empty; the table below has cases
        // for both.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
};

TEST(SystemLocaleTest, TheDeviceLanguageComesFromTheLocaleEnvironment) {
    struct Case {
        const char* lcAll;  // null: unset
        const char* lcMessages;
        const char* lang;
        // The expected name; English is also what unsupported or malformed values such as
        // "de_DE.UTF-8" and "1h_CN" fall back to.
        const char* language;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "ChineseSimplified"},
        {nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
        {nullptr, nullptr, "zh_HK", "ChineseTraditional"},
        {nullptr, nullptr, "zh", "ChineseSimplified"},
        {nullptr, nullptr, "pt_BR.UTF-8", "Portuguese"},
        {nullptr, nullptr, "fr_FR@euro", "French"},
        {nullptr, nullptr, "ar_EG.UTF-8", "Arabic"},
        {nullptr, nullptr, "ja_JP.eucJP", "Japanese"},
        {nullptr, nullptr, "ko_KR.UTF-8", "Korean"},
        {nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
        {nullptr, nullptr, "en_GB.UTF-8", "English"},
        // LC_ALL overrides LC_MESSAGES, which overrides LANG.
        {"ja_JP.UTF-8", "fr_FR.UTF-8", "zh_CN.UTF-8", "Japanese"},
        {nullptr, "fr_FR.UTF-8", "zh_CN.UTF-8", "French"},
        {"C", nullptr, "zh_CN.UTF-8", "English"},
        // An empty variable is no setting: the next one decides.
        {"", "", "zh_CN.UTF-8", "ChineseSimplified"},
        {"", nullptr, "", "English"},
        {nullptr, nullptr, nullptr, "English"},
        {nullptr, nullptr, "C", "English"},
        {nullptr, nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, "POSIX", "English"},
        {nullptr, nullptr, "de_DE.UTF-8", "English"},
        {nullptr, nullptr, "%%garbage%%", "English"},
        {nullptr, nullptr, "_CN.UTF-8", "English"},
        {nullptr, nullptr, "1h_CN", "English"},
    };
    LocaleEnvironment environment;
    for (const Case& c : cases) {
        // Sets or unsets all three variables in each case, so nothing from the case before shows
        // through.
        environment.Set(c.lcAll, c.lcMessages, c.lang);
        engine::ProcessState::ResetAll();
        EXPECT_EQ(engine::Application::SystemLanguage(), c.language)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST(SystemLocaleTest, ALanguageSetByTheAppWinsUntilTheNextReset) {
    LocaleEnvironment environment;
    environment.Set(nullptr, nullptr, "zh_CN.UTF-8");
    engine::ProcessState::ResetAll();
    // Differs from what zh_CN gives, so the two checks can tell the app's choice from the
    // environment's.
    engine::Application::SetSystemLanguage("Korean");
    EXPECT_EQ(engine::Application::SystemLanguage(), "Korean");
    engine::ProcessState::ResetAll();
    EXPECT_EQ(engine::Application::SystemLanguage(), "ChineseSimplified");
}

}  // namespace
