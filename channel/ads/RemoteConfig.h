#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/events/SingletonBase.h"

// The game's remote settings record. No step of this game loads one, so every reader sees the
// defaults; after a record arrives it offers a version-update prompt.
class RemoteConfig : public SingletonBase<RemoteConfig> {
public:
    struct Config {
        std::string version;  // the application's own version unless a record says otherwise
        std::int32_t interstitialOpenLevel = 7;
        float interstitialInterval = 60.0f;
        std::string abTestId = "default";
        bool removeCNAd = true;
        std::string url = "itms-apps://apps.apple.com/cn/app/id{appId}";
        std::int32_t themeId2 = 1001;

        Config();
        // Members absent from the text keep their defaults and unknown ones are ignored; none, with
        // the reason in `error`, for text that is not a JSON object or a member of the wrong kind.
        static std::optional<Config> FromJson(const std::string& text, std::string* error);
    };

    // Opens "VersionUpdateWindow" on the notice layer (closed by close-all); the window framework
    // installs it.
    using VersionPromptOpener = std::function<void()>;

    RemoteConfig();

    static void SetVersionPromptOpener(VersionPromptOpener opener);
    // The digits of a dotted version read as one integer ("1.2.10" is 1210); 0 when unreadable.
    static std::int32_t VersionNumber(const std::string& version);

    // Takes a record from JSON text; "{}" changes nothing, broken text brings the defaults back.
    void Load(const std::string& cfg);
    // Fetches the record from `url`; a failure keeps the current record.
    void LoadFromUrl();
    void CheckInterstitial(const std::string&) {}

    Config config;
    std::string url;

private:
    // Offers the update prompt when the record names a newer version (never on iOS).
    void CheckVersion() const;
};
