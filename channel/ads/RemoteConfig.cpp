/*
 * Turns JSON settings text into a Config that starts from the defaults, and replaces the current
 * record only once the whole text has been read. Load takes the text from its caller and
 * LoadFromUrl takes it from an HTTP GET. A record that reads well then goes through CheckVersion,
 * which compares versions as integers and calls the opener shared by the whole process.
 */
#include "channel/ads/RemoteConfig.h"

#include <charconv>

#include "channel/sdk/AppConfig.h"
#include "channel/web/HttpHelper.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/text/JsonText.h"

namespace {

// A function-local static is built at its first use, so the reset hook and the setter can reach it
// regardless of the order in which static objects are initialised.
RemoteConfig::VersionPromptOpener& Opener() {
    static RemoteConfig::VersionPromptOpener opener;
    return opener;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Opener() = nullptr; });

template <class T>
bool ReadMember(const engine::Json& json, const char* name, T& out, std::string* error) {
    // True means "carry on", not "found": an absent member leaves out at the default it already
    // holds.
    if (!json.contains(name)) return true;
    if (auto v = engine::JsonText::Get<T>(json, name)) {
        out = std::move(*v);
        return true;
    }
    if (error) *error = std::string("member ") + name + " has the wrong kind";
    return false;
}

}  // namespace

// Starting from the application's own version makes both sides of CheckVersion equal, so a record
// that names no version raises no prompt.
RemoteConfig::Config::Config() : version(AppConfig::VERSION()) {}

std::optional<RemoteConfig::Config> RemoteConfig::Config::FromJson(const std::string& text,
                                                                   std::string* error) {
    auto json = engine::JsonText::Parse(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    Config c;
    // The chain stops at the first member of the wrong kind, so error names that one, and c is
    // dropped along with what it had already taken.
    if (ReadMember(*json, "version", c.version, error) &&
        ReadMember(*json, "interstitialOpenLevel", c.interstitialOpenLevel, error) &&
        ReadMember(*json, "interstitialInterval", c.interstitialInterval, error) &&
        ReadMember(*json, "abTestId", c.abTestId, error) &&
        ReadMember(*json, "removeCNAd", c.removeCNAd, error) && ReadMember(*json, "url", c.url, error) &&
        ReadMember(*json, "themeId2", c.themeId2, error))
        return c;
    return std::nullopt;
}

RemoteConfig::RemoteConfig() : url(AppConfig::NET().REMOTE_SETTINGS_URL) {}

void RemoteConfig::SetVersionPromptOpener(VersionPromptOpener opener) {
    Opener() = std::move(opener);
}

std::int32_t RemoteConfig::VersionNumber(const std::string& version) {
    std::string digits;
    for (const char c : version)
        if (c != '.') digits += c;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits followed by something else are refused by the end test: "1.2b" becomes "12b", parsing
    // stops at the b, and the answer is 0. Empty and overflowing text fail through ec.
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

void RemoteConfig::CheckVersion() const {
    if (VersionNumber(AppConfig::VERSION()) >= VersionNumber(config.version)) return;
    if (engine::Application::Platform() == engine::DeviceOs::Ios) return;
    if (Opener())
        Opener()();
    else
        engine::Log::Warning("[RemoteConfig] 版本更新窗口未接入，跳过提示");
}

void RemoteConfig::Load(const std::string& cfg) {
    // This compares the exact text: "{ }" goes on to the parser and puts a record of defaults in
    // place.
    if (cfg == "{}") return;
    std::string error;
    if (auto read = Config::FromJson(cfg, &error)) {
        config = std::move(*read);
        CheckVersion();
        return;
    }
    config = Config{};
    engine::Log::Error("解析json错误：" + error);
}

void RemoteConfig::LoadFromUrl() {
    if (url.empty()) {
        engine::Log::Warning("[RemoteConfig] 没有配置远程设置地址");
        return;
    }
    // The address is this object's own url, set from AppConfig at construction; config.url is a
    // separate member of the record and plays no part here.
    HttpHelper::Get(
        url, nullptr,
        [this](const DownloadHandler& handler) {
            std::string error;
            if (auto read = Config::FromJson(handler.text(), &error)) {
                config = std::move(*read);
                CheckVersion();
            } else {
                engine::Log::Warning("[RemoteConfig] 远程设置无法读取，保留当前设置：" + error);
            }
        },
        nullptr, 100);
}
