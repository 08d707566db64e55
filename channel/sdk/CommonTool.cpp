#include "channel/sdk/CommonTool.h"

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/text/TextFormat.h"

bool CommonTool::IsSeaApp() {
    bool sea = false;
    switch (AppConfig::CHANNEL()) {
        case AppChannel::Google:
        case AppChannel::IOSOverseas:
        case AppChannel::DovGoogle:
        case AppChannel::IOS_Quam_Sea:
            sea = true;
            break;
        case AppChannel::Oskel:
        case AppChannel::Android_Light: {
            TolvoSdk* sdk = TolvoSdk::Instance();
            sea = sdk && sdk->GetChannelName() == ChannelName::HuaWei_Sea;
            break;
        }
        default:
            break;
    }
    TolvoSdk::Log(engine::TextFormat::Format("[CommonTool] IsSeaApp flag = {0}", sea));
    return sea;
}
