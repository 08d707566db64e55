#pragma once

#include <cstdint>
#include <optional>

// The numeric channel ids of the mini-game hosts, stored as the data resource
// "TolvoKilnTool/NerraChannels"; each is -1 until a build sets it.
struct NerraChannels {
    static constexpr const char* LOAD_PATH = "TolvoKilnTool/NerraChannels";
    static constexpr const char* ASSET_DATABASE_PATH =
        "Assets/TolvoKilnTool_Gen/Resources/TolvoKilnTool/NerraChannels.asset";

    std::int32_t ByteDanceChannelID = -1;
    std::int32_t DouyinVEXAChannelID = -1;
    std::int32_t WechatChannelID = -1;
    std::int32_t WechatVEXAChannelID = -1;
    std::int32_t WechatLyrChannelID = -1;
    std::int32_t OppoChannelID = -1;
    std::int32_t OppoLyrChannelID = -1;
    std::int32_t OppoVEXAChannelID = -1;
    std::int32_t VivoChannelID = -1;
    std::int32_t VivoLyrChannelID = -1;
    std::int32_t VivoVEXAChannelID = -1;

    // The id of the build channel, or -1 (also while the resource is missing). The resource is
    // loaded on the first call that finds it and kept.
    static std::int32_t GetChannelID();
    // Forgets the kept resource.
    static void Unload();
};
