#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "channel/sdk/SdkTypes.h"

// Addresses of the remote services the channel layer can talk to, and the TLS trust it adds. Every
// address is empty until a build sets it; a service without an address answers with a failure.
struct ChannelNetSettings {
    std::string MINI_GAME_SERVICE;  // the mini-game service (server info, mini-game cloud save)
    std::string APP_USER_SERVICE;   // the publisher's user service (server info)
    std::string PUBLISHER_API;      // the publisher's API (server info)
    std::vector<std::string> OVERSEAS_TIME_SITES;  // sites whose "Date" header gives the time overseas
    std::string AREA_LOOKUP;                       // the IP-to-area lookup service
    std::string NERRA_ARCHIVE;        // the publisher's archive service, its path ending "/nerra_archive/"
    std::string REMOTE_CONFIG_HOST;   // the publisher's remote-configuration host (game-club picture)
    std::string REMOTE_SETTINGS_URL;  // the remote settings record
    std::string EXTRA_CA_FILE;        // a PEM file of CA certificates trusted beside the system's
};

// The build settings record, stored as the data resource "TolvoKilnTool_AppConfig". The member
// values are those of a new settings object; a build's own values come from its resource.
struct AppConfigAsset {
    static constexpr const char* kResourcePath = "TolvoKilnTool_AppConfig";

    AppChannel CHANNEL = AppChannel::Oskel;
    std::string BYTE_DANCE_VIDEO_AD_ID;
    std::string BYTE_DANCE_INTERS_AD_ID;
    std::string VERSION = "1.0.0";
    BuildType BUILD_TYPE = BuildType::Release;
    std::string BUILD_DATE_TIME = "230830";
    std::int32_t BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
    std::int32_t DOUYIN_VEXA_CHANNEL_ID = -1;
    std::int32_t KUAISHOU_VEXA_CHANNEL_ID = -1;
    std::string KUAISHOU_APP_ID;
    bool KUAISHOU_GE_IS_ON = true;
    std::string KUAISHOU_GE_ACCESS_TOKEN;
    std::int32_t KUAISHOU_GE_VERSION = 1;
    bool BYTE_DANCE_GE_IS_ON = true;
    std::string BYTE_DANCE_GE_ACCESS_TOKEN;
    std::string BYTE_DANCE_GE_AES_KEY;
    std::int32_t BYTE_DANCE_GE_VERSION = 0;
    std::int32_t HUAWEI_VEXA_CHANNEL_ID = -1;
    std::string HUAWEI_APP_ID;
    std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN;
    std::int32_t HUAWEI_KUAIGAME_GE_VERSION = 1;
    bool HUAWEI_KUAIGAME_GE_IS_ON = false;
    std::int32_t OPPO_VEXA_CHANNEL_ID = -1;

    // The login pair the test and fallback channels answer with.
    std::string TEST_LOGIN_USER_ID = "73019x4826";
    std::string TEST_LOGIN_TOKEN = "qmvbtkzr";
    ChannelNetSettings NET;

    // The settings as last read.
    static const AppConfigAsset& Instance();
    // Reads the resource again (a missing or broken resource gives a new object and an error line)
    // and makes it the instance.
    static const AppConfigAsset& Reload();
};

// One read-only property per settings field; every read looks the resource up again.
class AppConfig {
public:
    static AppChannel CHANNEL() { return AppConfigAsset::Reload().CHANNEL; }
    static std::string VERSION() { return AppConfigAsset::Reload().VERSION; }
    static BuildType BUILD_TYPE() { return AppConfigAsset::Reload().BUILD_TYPE; }
    static std::string BUILD_DATE_TIME() { return AppConfigAsset::Reload().BUILD_DATE_TIME; }
    static std::string BYTE_DANCE_VIDEO_AD_ID() { return AppConfigAsset::Reload().BYTE_DANCE_VIDEO_AD_ID; }
    static std::string BYTE_DANCE_INTERS_AD_ID() { return AppConfigAsset::Reload().BYTE_DANCE_INTERS_AD_ID; }
    static std::int32_t BYTE_DANCE_ANDROID_CHANNEL_ID() {
        return AppConfigAsset::Reload().BYTE_DANCE_ANDROID_CHANNEL_ID;
    }
    static std::int32_t DOUYIN_VEXA_CHANNEL_ID() { return AppConfigAsset::Reload().DOUYIN_VEXA_CHANNEL_ID; }
    static std::int32_t KUAISHOU_VEXA_CHANNEL_ID() {
        return AppConfigAsset::Reload().KUAISHOU_VEXA_CHANNEL_ID;
    }
    static std::string KUAISHOU_APP_ID() { return AppConfigAsset::Reload().KUAISHOU_APP_ID; }
    static bool KUAISHOU_GE_IS_ON() { return AppConfigAsset::Reload().KUAISHOU_GE_IS_ON; }
    static std::string KUAISHOU_GE_ACCESS_TOKEN() {
        return AppConfigAsset::Reload().KUAISHOU_GE_ACCESS_TOKEN;
    }
    static std::int32_t KUAISHOU_GE_VERSION() { return AppConfigAsset::Reload().KUAISHOU_GE_VERSION; }
    static bool BYTE_DANCE_GE_IS_ON() { return AppConfigAsset::Reload().BYTE_DANCE_GE_IS_ON; }
    static std::string BYTE_DANCE_GE_ACCESS_TOKEN() {
        return AppConfigAsset::Reload().BYTE_DANCE_GE_ACCESS_TOKEN;
    }
    static std::string BYTE_DANCE_GE_AES_KEY() { return AppConfigAsset::Reload().BYTE_DANCE_GE_AES_KEY; }
    static std::int32_t BYTE_DANCE_GE_VERSION() { return AppConfigAsset::Reload().BYTE_DANCE_GE_VERSION; }
    static std::int32_t HUAWEI_VEXA_CHANNEL_ID() { return AppConfigAsset::Reload().HUAWEI_VEXA_CHANNEL_ID; }
    static std::string HUAWEI_APP_ID() { return AppConfigAsset::Reload().HUAWEI_APP_ID; }
    static std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN() {
        return AppConfigAsset::Reload().HUAWEI_KUAIGAME_GE_ACCESS_TOKEN;
    }
    static std::int32_t HUAWEI_KUAIGAME_GE_VERSION() {
        return AppConfigAsset::Reload().HUAWEI_KUAIGAME_GE_VERSION;
    }
    static bool HUAWEI_KUAIGAME_GE_IS_ON() { return AppConfigAsset::Reload().HUAWEI_KUAIGAME_GE_IS_ON; }
    static std::int32_t OPPO_VEXA_CHANNEL_ID() { return AppConfigAsset::Reload().OPPO_VEXA_CHANNEL_ID; }
    static std::string TEST_LOGIN_USER_ID() { return AppConfigAsset::Reload().TEST_LOGIN_USER_ID; }
    static std::string TEST_LOGIN_TOKEN() { return AppConfigAsset::Reload().TEST_LOGIN_TOKEN; }
    static ChannelNetSettings NET() { return AppConfigAsset::Reload().NET; }
};
