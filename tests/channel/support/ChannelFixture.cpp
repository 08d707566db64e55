/*
 * Gives each channel test an asset folder under the temporary directory with a build settings file
 * in it, and runs frames against the channel's HTTP client.
 */
#include "tests/channel/support/ChannelFixture.h"

#include <fstream>

#include "channel/web/ChannelHttp.h"
#include "engine/core/Application.h"
#include "tests/engine/net/support/TestHttpServer.h"

namespace testing_support {

void ChannelFixture::SetUp() {
    EngineFixture::SetUp();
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

void ChannelFixture::WriteConfig(const engine::Json& changes) {
    // Changes add up over calls: writing NET {"a":1} and then NET {"b":2} leaves both members,
    // while other keys are replaced whole.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.key() == "NET")
            for (auto n = it->begin(); n != it->end(); ++n) config["NET"][n.key()] = n.value();
        else
            config[it.key()] = it.value();
    }
    // The temporary stream closes when this statement ends, so the file is complete on return.
    std::ofstream(assetDir / "TolvoKilnTool_AppConfig.json") << engine::JsonText::Write(config);
}

bool ChannelFixture::TickUntilDone(const std::function<bool()>& done) {
    return TickUntil(*engine, *ChannelHttp::Client(), done);
}

}  // namespace testing_support
