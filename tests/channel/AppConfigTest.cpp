/*
 * Checks how the build settings are read from a JSON resource in the asset directory and what is
 * derived from them. The tests rewrite that resource with WriteConfig and call the static readers
 * again with no reload step between, so a reader that cached its first answer would fail. Other
 * cases feed missing, broken or mistyped input and expect default values. The last two tables
 * follow the channel value onward into the Nerra channel id and the overseas check.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "channel/oskel/OskelAggregator.h"
#include "channel/sdk/AppConfig.h"
#include "channel/sdk/CommonTool.h"
#include "channel/sdk/NerraChannels.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Application.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/channel/support/RecordingAggregator.h"

namespace {

class AppConfigTest : public testing_support::ChannelFixture {};

TEST_F(AppConfigTest, TheBuiltResourceNamesTheTestChannelAndNoHosts) {
    // The built resource is read here, so the asset path leaves the directory that the other tests
    // write to.
    engine::Application::SetAssetPath(testing_support::AssetDir().string());
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Test);
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
    EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Release);
    EXPECT_EQ(AppConfig::BUILD_DATE_TIME(), "230830");
    EXPECT_TRUE(AppConfig::KUAISHOU_GE_ACCESS_TOKEN().empty());
    const ChannelNetSettings net = AppConfig::NET();
    for (const std::string* host :
         {&net.MINI_GAME_SERVICE, &net.APP_USER_SERVICE, &net.PUBLISHER_API, &net.AREA_LOOKUP,
          &net.NERRA_ARCHIVE, &net.REMOTE_CONFIG_HOST, &net.REMOTE_SETTINGS_URL, &net.EXTRA_CA_FILE})
        EXPECT_TRUE(host->empty());
    EXPECT_TRUE(net.OVERSEAS_TIME_SITES.empty());
    EXPECT_EQ(NerraChannels::GetChannelID(), -1);
}

TEST_F(AppConfigTest, EveryReadLooksTheResourceUpAgain) {
    WriteConfig({{"CHANNEL", "Google"}});
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Google);
    // The channel may be given by name or by number: "Google" above, 21 here for IOS_Quam_Sea.
    WriteConfig({{"CHANNEL", 21}});
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::IOS_Quam_Sea);
}

TEST_F(AppConfigTest, AMissingOrBrokenResourceGivesTheNewObjectValuesWithOneErrorLine) {
    std::filesystem::remove(assetDir / "TolvoKilnTool_AppConfig.json");
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Oskel);
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
    EXPECT_EQ(log.Count("[AppConfig] 构建配置不可用"), 1);

    std::ofstream(assetDir / "TolvoKilnTool_AppConfig.json") << "{broken";
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Oskel);
    // The count is still 1 after the second failure, so a repeated problem adds no further line to
    // the log.
    EXPECT_EQ(log.Count("[AppConfig] 构建配置不可用"), 1);
}

TEST_F(AppConfigTest, AFieldOfTheWrongKindKeepsItsDefault) {
    WriteConfig({{"VERSION", 3}, {"CHANNEL", "NoSuchChannel"}});
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
    EXPECT_EQ(static_cast<int>(AppConfig::CHANNEL()), 0);  // no binding: the fallback channel serves it
    EXPECT_TRUE(log.Contains("VERSION"));
}

TEST_F(AppConfigTest, ChannelIdsByBuildChannel) {
    std::filesystem::create_directories(assetDir / "TolvoKilnTool");
    std::ofstream(assetDir / "TolvoKilnTool" / "NerraChannels.json")
        << R"({"ByteDanceChannelID": 5, "WechatVEXAChannelID": 15, "DouyinVEXAChannelID": 18})";
    // The ids come from the three entries written above, so ByteDanceMiniGameIOS gives 5; channels
    // without an entry, such as VivoMini, give -1.
    const struct {
        const char* channel;
        int id;
    } cases[] = {{"ByteDanceMiniGameIOS", 5},
                 {"WeChat_VEXA", 15},
                 {"Douyin_VEXA_IOS", 18},
                 {"VivoMini", -1},
                 {"Oskel", -1}};
    for (const auto& c : cases) {
        WriteConfig({{"CHANNEL", c.channel}});
        EXPECT_EQ(NerraChannels::GetChannelID(), c.id) << c.channel;
    }
}

TEST_F(AppConfigTest, OverseasBuilds) {
    // Google counts as overseas by channel alone, while Oskel depends on the aggregator's sub
    // channel: 1182 does, 1007 does not.
    const struct {
        const char* channel;
        int subChannel;
        bool sea;
    } cases[] = {{"Google", -1, true},          {"IOS_Quam_Sea", -1, true}, {"WeChat", -1, false},
                 {"Test", -1, false},           {"Oskel", 1182, true},      {"Oskel", 1007, false},
                 {"Android_Light", 1182, false}};  // the light build's class is not in this build
    for (const auto& c : cases) {
        auto aggregator = std::make_shared<testing_support::RecordingAggregator>();
        aggregator->subChannel = c.subChannel;
        OskelPlatform::Install(aggregator, aggregator);
        WriteConfig({{"CHANNEL", c.channel}});
        // Dropped after the config is rewritten, so that no row is answered by an instance made
        // for the previous row's channel.
        TolvoSdk::SetInstanceNull();
        EXPECT_EQ(CommonTool::IsSeaApp(), c.sea) << c.channel << " " << c.subChannel;
    }
}

}  // namespace
