#include "channel/sdk/NerraChannels.h"

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/SdkResources.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

std::optional<NerraChannels>& Kept() {
    static std::optional<NerraChannels> kept;
    return kept;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Kept().reset(); });

NerraChannels FromJson(const engine::Json& j) {
    NerraChannels c;
    auto read = [&](const char* field, std::int32_t& out) {
        if (auto v = engine::JsonText::Get<std::int32_t>(j, field)) out = *v;
    };
    read("ByteDanceChannelID", c.ByteDanceChannelID);
    read("DouyinVEXAChannelID", c.DouyinVEXAChannelID);
    read("WechatChannelID", c.WechatChannelID);
    read("WechatVEXAChannelID", c.WechatVEXAChannelID);
    read("WechatLyrChannelID", c.WechatLyrChannelID);
    read("OppoChannelID", c.OppoChannelID);
    read("OppoLyrChannelID", c.OppoLyrChannelID);
    read("OppoVEXAChannelID", c.OppoVEXAChannelID);
    read("VivoChannelID", c.VivoChannelID);
    read("VivoLyrChannelID", c.VivoLyrChannelID);
    read("VivoVEXAChannelID", c.VivoVEXAChannelID);
    return c;
}

}  // namespace

std::int32_t NerraChannels::GetChannelID() {
    if (!Kept()) {
        auto json = SdkResources::Load(LOAD_PATH);
        if (!json) return -1;
        Kept() = FromJson(*json);
    }
    const NerraChannels& c = *Kept();
    switch (AppConfig::CHANNEL()) {
        case AppChannel::ByteDanceMiniGame:
        case AppChannel::ByteDanceMiniGameIOS:
            return c.ByteDanceChannelID;
        case AppChannel::WeChat:
            return c.WechatChannelID;
        case AppChannel::OppoMini:
            return c.OppoChannelID;
        case AppChannel::VivoMini:
            return c.VivoChannelID;
        case AppChannel::WeChat_Lyr:
            return c.WechatLyrChannelID;
        case AppChannel::Vivo_Lyr:
            return c.VivoLyrChannelID;
        case AppChannel::Oppo_Lyr:
            return c.OppoLyrChannelID;
        case AppChannel::WeChat_VEXA:
            return c.WechatVEXAChannelID;
        case AppChannel::Vivo_VEXA:
            return c.VivoVEXAChannelID;
        case AppChannel::Oppo_VEXA:
            return c.OppoVEXAChannelID;
        case AppChannel::Douyin_VEXA_Android:
        case AppChannel::Douyin_VEXA_IOS:
            return c.DouyinVEXAChannelID;
        default:
            return -1;
    }
}

void NerraChannels::Unload() {
    Kept().reset();
}
