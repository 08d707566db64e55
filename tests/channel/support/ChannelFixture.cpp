#include "tests/channel/support/ChannelFixture.h"

#include <fstream>

#include "channel/ads/AdSdkManager.h"
#include "channel/oskel/OskelAggregator.h"
#include "channel/sdk/NerraChannels.h"
#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/SdkDevice.h"
#include "channel/sdk/ToastGUI.h"
#include "channel/sdk/TolvoSdk.h"
#include "channel/web/ChannelHttp.h"
#include "channel/web/HttpApi.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/net/support/TestHttpServer.h"

namespace testing_support {

namespace {

void ResetChannelState() {
    TolvoSdk::LOG_MODE = false;
    TolvoSdk::UserPropertyIsEnable = true;
    TolvoSdk::OnVideoRewardSuccessEvent.Clear();
    TolvoSdk::OnIOSPauseGameEvent.Clear();
    TolvoSdk::OnCloudArchiveSyncBeginEvent.Clear();
    TolvoSdk::OnCloudArchiveSyncEndEvent.Clear();
    HttpApi::hasCacheIp = false;
    HttpApi::ip.clear();
    AdSdkManager::listenerUIObjs.clear();
    AdSdkManager::loadingResUrl.clear();
    AdSdkManager::adResUrl.clear();
    AdSdkManager::SetArchive(nullptr);
    AdSdkManager::SetItemUrlLookup(nullptr);
    AdSdkManager::SetTouchCountSource(nullptr);
    SdkClassRegistry::RestoreBuiltIns();
    OskelPlatform::Uninstall();
    SdkDevice::SetScreenSize({1920, 1080});
    SdkDevice::ClearSafeArea();
    SdkDevice::SetAndroidAssetLister(nullptr);
    ToastGUI::SetTextMeasurer(nullptr);
    NerraChannels::Unload();
    engine::Application::SetPlatform(engine::DeviceOs::Desktop);
    engine::Application::SetNetworkNow(engine::Network::Local);
}

}  // namespace

void ChannelFixture::SetUp() {
    EngineFixture::SetUp();
    engine::Prefs::Close();
    ResetChannelState();
    assetDir = tempDir / "assets";
    std::filesystem::create_directories(assetDir);
    engine::Application::SetAssetPath(assetDir.string());
    config = {{"CHANNEL", "Test"},
              {"VERSION", "1.0.0"},
              {"BUILD_TYPE", "Release"},
              {"BUILD_DATE_TIME", "230830"},
              {"NET", engine::Json::object()}};
    WriteConfig(engine::Json::object());
}

void ChannelFixture::TearDown() {
    engine.reset();
    engine::Prefs::Close();
    ResetChannelState();
    EngineFixture::TearDown();
}

void ChannelFixture::WriteConfig(const engine::Json& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.key() == "NET")
            for (auto n = it->begin(); n != it->end(); ++n) config["NET"][n.key()] = n.value();
        else
            config[it.key()] = it.value();
    }
    std::ofstream(assetDir / "TolvoKilnTool_AppConfig.json") << engine::JsonText::Write(config);
}

bool ChannelFixture::TickUntilDone(const std::function<bool()>& done) {
    return TickUntil(*engine, *ChannelHttp::Client(), done);
}

}  // namespace testing_support
