/*
 * Turns the build settings resource into one process-wide settings object. Reload loads the JSON,
 * FromJson fills a fresh object field by field, and the result is assigned to the object that
 * Instance returns. A field that is absent or of the wrong kind keeps the default of the fresh
 * object, so a partial resource still gives complete settings. A failed load puts the defaults
 * back instead of keeping the earlier values.
 */
#include "channel/sdk/AppConfig.h"

#include "channel/sdk/SdkResources.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

using engine::Json;
using engine::JsonText;

// Only logs. The default survives because the callers leave their output untouched in this case.
void WrongKind(const char* field) {
    engine::Log::Warning(std::string("[AppConfig] 配置字段类型错误，使用默认值：") + field);
}

template <class T>
void Read(const Json& json, const char* field, T& out) {
    // An absent field is a normal case and passes without a warning.
    if (!json.contains(field)) return;
    if (auto v = JsonText::Get<T>(json, field))
        out = std::move(*v);
    else
        WrongKind(field);
}

// An enumeration by member name or by value; an unknown name reads as `unknown`.
template <class E>
void ReadEnum(const Json& json, const char* field, E& out, E unknown) {
    if (!json.contains(field)) return;
    const Json& v = json[field];
    // The number is tried before the name, and `unknown` plays no part in it: that value serves
    // unrecognised names alone.
    if (auto number = JsonText::As<std::int32_t>(v)) {
        out = static_cast<E>(*number);
        return;
    }
    if (auto name = JsonText::As<std::string>(v)) {
        if (ParseEnum(*name, out)) return;
        engine::Log::Error(std::string("[AppConfig] 未知的枚举值 ") + field + ": " + *name);
        // Sets the value outright, whatever ParseEnum left in `out`.
        out = unknown;
        return;
    }
    WrongKind(field);
}

ChannelNetSettings ReadNet(const Json& json) {
    ChannelNetSettings n;
    // A NET entry that is not an object gives the empty addresses without a warning.
    if (!json.is_object()) return n;
    Read(json, "MINI_GAME_SERVICE", n.MINI_GAME_SERVICE);
    Read(json, "APP_USER_SERVICE", n.APP_USER_SERVICE);
    Read(json, "PUBLISHER_API", n.PUBLISHER_API);
    if (json.contains("OVERSEAS_TIME_SITES")) {
        // An entry that cannot be read as text is skipped by itself, and the others keep their
        // order.
        const Json& sites = json["OVERSEAS_TIME_SITES"];
        if (!sites.is_array())
            WrongKind("OVERSEAS_TIME_SITES");
        else
            for (const Json& s : sites)
                if (auto text = JsonText::As<std::string>(s)) n.OVERSEAS_TIME_SITES.push_back(*text);
    }
    Read(json, "AREA_LOOKUP", n.AREA_LOOKUP);
    Read(json, "NERRA_ARCHIVE", n.NERRA_ARCHIVE);
    Read(json, "REMOTE_CONFIG_HOST", n.REMOTE_CONFIG_HOST);
    Read(json, "REMOTE_SETTINGS_URL", n.REMOTE_SETTINGS_URL);
    Read(json, "EXTRA_CA_FILE", n.EXTRA_CA_FILE);
    return n;
}

AppConfigAsset FromJson(const Json& j) {
    AppConfigAsset a;
    // No channel has the value 0, so an unknown name is served by the fallback channel.
    ReadEnum(j, "CHANNEL", a.CHANNEL, static_cast<AppChannel>(0));
    Read(j, "BYTE_DANCE_VIDEO_AD_ID", a.BYTE_DANCE_VIDEO_AD_ID);
    Read(j, "BYTE_DANCE_INTERS_AD_ID", a.BYTE_DANCE_INTERS_AD_ID);
    Read(j, "VERSION", a.VERSION);
    // The field's present value is passed by copy as `unknown`, so an unrecognised name gives
    // Release again.
    ReadEnum(j, "BUILD_TYPE", a.BUILD_TYPE, a.BUILD_TYPE);
    Read(j, "BUILD_DATE_TIME", a.BUILD_DATE_TIME);
    Read(j, "BYTE_DANCE_ANDROID_CHANNEL_ID", a.BYTE_DANCE_ANDROID_CHANNEL_ID);
    Read(j, "DOUYIN_VEXA_CHANNEL_ID", a.DOUYIN_VEXA_CHANNEL_ID);
    Read(j, "KUAISHOU_VEXA_CHANNEL_ID", a.KUAISHOU_VEXA_CHANNEL_ID);
    Read(j, "KUAISHOU_APP_ID", a.KUAISHOU_APP_ID);
    Read(j, "KUAISHOU_GE_IS_ON", a.KUAISHOU_GE_IS_ON);
    Read(j, "KUAISHOU_GE_ACCESS_TOKEN", a.KUAISHOU_GE_ACCESS_TOKEN);
    Read(j, "KUAISHOU_GE_VERSION", a.KUAISHOU_GE_VERSION);
    Read(j, "BYTE_DANCE_GE_IS_ON", a.BYTE_DANCE_GE_IS_ON);
    Read(j, "BYTE_DANCE_GE_ACCESS_TOKEN", a.BYTE_DANCE_GE_ACCESS_TOKEN);
    Read(j, "BYTE_DANCE_GE_AES_KEY", a.BYTE_DANCE_GE_AES_KEY);
    Read(j, "BYTE_DANCE_GE_VERSION", a.BYTE_DANCE_GE_VERSION);
    Read(j, "HUAWEI_VEXA_CHANNEL_ID", a.HUAWEI_VEXA_CHANNEL_ID);
    Read(j, "HUAWEI_APP_ID", a.HUAWEI_APP_ID);
    Read(j, "HUAWEI_KUAIGAME_GE_ACCESS_TOKEN", a.HUAWEI_KUAIGAME_GE_ACCESS_TOKEN);
    Read(j, "HUAWEI_KUAIGAME_GE_VERSION", a.HUAWEI_KUAIGAME_GE_VERSION);
    Read(j, "HUAWEI_KUAIGAME_GE_IS_ON", a.HUAWEI_KUAIGAME_GE_IS_ON);
    Read(j, "OPPO_VEXA_CHANNEL_ID", a.OPPO_VEXA_CHANNEL_ID);
    Read(j, "TEST_LOGIN_USER_ID", a.TEST_LOGIN_USER_ID);
    Read(j, "TEST_LOGIN_TOKEN", a.TEST_LOGIN_TOKEN);
    if (j.contains("NET")) a.NET = ReadNet(j["NET"]);
    return a;
}

// The object is built on first use, so the reset hook and the accessors share it whatever the
// order of static initialisation.
AppConfigAsset& Current() {
    static AppConfigAsset instance;
    return instance;
}

// The error is written once per spell without the resource, not on every read.
bool missingReported = false;

// Clearing the flag lets the next run report a missing resource once more.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    Current() = AppConfigAsset();
    missingReported = false;
});

}  // namespace

// Loads nothing: before the first Reload it gives the defaults.
const AppConfigAsset& AppConfigAsset::Instance() {
    return Current();
}

const AppConfigAsset& AppConfigAsset::Reload() {
    SdkResources::Status status;
    std::string error;
    if (auto json = SdkResources::Load(kResourcePath, &status, &error)) {
        // The object is assigned in place, so a reference returned earlier shows the new values
        // after this line.
        Current() = FromJson(*json);
        // A good load ends the spell: fail, fail, load, fail writes two error lines.
        missingReported = false;
    } else {
        if (!missingReported)
            engine::Log::Error(std::string("[AppConfig] 构建配置不可用，使用默认配置：") + kResourcePath +
                               " (" + error + ")");
        missingReported = true;
        Current() = AppConfigAsset{};
    }
    return Current();
}
