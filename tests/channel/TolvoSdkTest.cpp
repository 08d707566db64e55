#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "channel/cloud/LocalHostCloudArchiveServer.h"
#include "channel/sdk/DemoSdk.h"
#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/TolvoSdk.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/channel/support/ScriptedSdk.h"

namespace {

using testing_support::ScriptedSdk;

class TolvoSdkTest : public testing_support::ChannelFixture {
protected:
    int CountObjects(const std::string& name) {
        int n = 0;
        engine->ForEachSceneObject([&](engine::SceneObject* g) { n += g->GetName() == name; }, true);
        return n;
    }
};

TEST_F(TolvoSdkTest, MadeOnceWithTheChannelOfTheBuild) {
    TolvoSdk* first = TolvoSdk::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TolvoSdk::Instance(), first);
    EXPECT_EQ(CountObjects("TolvoSdk"), 1);
    EXPECT_NE(dynamic_cast<TolvoTestSdk*>(first->Sdk()), nullptr);
    EXPECT_NE(first->SdkListener(), nullptr);
    EXPECT_TRUE(log.Contains("[TolvoSdk] Channel:Test"));
    EXPECT_TRUE(log.Contains("[TolvoTestSdk] OnCreate Done!"));
    // Kept across scene loads.
    EXPECT_EQ(first->GetSceneObject()->GetScene(), engine->PersistentScene());
}

TEST_F(TolvoSdkTest, AChannelCreatedOnce) {
    ScriptedSdk::Install();
    TolvoSdk::Instance();
    TolvoSdk::Instance();
    EXPECT_EQ(ScriptedSdk::Current()->createCount, 1);
}

TEST_F(TolvoSdkTest, AnUnboundChannelGetsTheFallback) {
    WriteConfig({{"CHANNEL", 99}});
    TolvoSdk* sdk = TolvoSdk::Instance();
    EXPECT_NE(dynamic_cast<DemoSdk*>(sdk->Sdk()), nullptr);
    EXPECT_EQ(sdk->SdkListener(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未绑定SDK Class Channel:99 采用默认实现：DemoSdk"));
    EXPECT_FALSE(sdk->GetVideoFlag());

    // Initialisation and login succeed, silently while debug logging is off.
    log.Clear();
    int done = 0;
    sdk->InitSdk([&] { ++done; }, nullptr);
    sdk->Login([&] { ++done; }, nullptr);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(TolvoSdkTest, LocalCloudServerOnlyForChannelsWithoutCloud) {
    TolvoSdk::Instance();
    EXPECT_EQ(CountObjects(LocalHostCloudArchiveServer::kObjectName), 1);
    ASSERT_NE(TolvoSdk::Instance()->LocalServer(), nullptr);
    EXPECT_TRUE(TolvoSdk::Instance()->LocalServer()->IsRunning());
}

TEST_F(TolvoSdkTest, AChannelWithCloudButNoClassLeavesTheFacadeWithoutChannel) {
    WriteConfig({{"CHANNEL", "WeChat"}});
    TolvoSdk* sdk = TolvoSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->Sdk(), nullptr);
    EXPECT_EQ(CountObjects(LocalHostCloudArchiveServer::kObjectName), 0);
    EXPECT_TRUE(log.Contains("Tolvo.WXSdk"));
    // Without a channel every operation gives its fixed answer.
    EXPECT_FALSE(sdk->GetVideoFlag());
    EXPECT_EQ(sdk->GetChannelName(), ChannelName::Unknown);
    EXPECT_TRUE(sdk->StopRecord());
    EXPECT_NE(sdk->CreateWXGameClubButton(0, 0, 1, 1, ""), nullptr);
    std::string failure;
    sdk->RestoreCompletedPayInfo(nullptr, [&](const std::string& e) { failure = e; });
    EXPECT_EQ(failure, "no support");
    bool productsAnswered = false;
    sdk->RequestProductInfo(
        [&](bool ok, const std::vector<ProductInfo>& list) { productsAnswered = ok && list.empty(); });
    EXPECT_TRUE(productsAnswered);
}

TEST_F(TolvoSdkTest, ClassesOfTheWrongKindAreRefused) {
    struct NotAChannel : SdkObject {};
    SdkClassRegistry::Register("Tolvo.TolvoTestSdk",
                               [] { return std::unique_ptr<SdkObject>(std::make_unique<NotAChannel>()); });
    EXPECT_EQ(TolvoSdk::Instance()->Sdk(), nullptr);
}

TEST_F(TolvoSdkTest, AResultClassWithoutItsInterfaceNamesIt) {
    struct NotAReceiver : SdkObject {};
    SdkClassRegistry::Register(TolvoSdk::PAY_RESULT_CLASS_NAME,
                               [] { return std::unique_ptr<SdkObject>(std::make_unique<NotAReceiver>()); });
    EXPECT_EQ(TolvoSdk::Instance()->Sdk(), nullptr);
    EXPECT_TRUE(
        log.Contains("Tolvo.TolvoSdkPayResult 不可转为 IOnPayResult,请检查是否引入Tolvo.TolvoSdkPayResult"));
}

TEST_F(TolvoSdkTest, DebugMarkerTurnsOnChannelLogging) {
    engine::Application::SetPlatform(engine::DeviceOs::Android);
    std::ofstream(tempDir / "tolvosdk_debug.bin") << "";
    TolvoSdk::Instance()->GetVersionCode();
    EXPECT_TRUE(TolvoSdk::LOG_MODE);
    EXPECT_TRUE(log.Contains("发现tolvosdk_debug.bin or tolvosdk_debug.txt 开启动态调试模式"));
    EXPECT_TRUE(log.Contains("[TOLVO_KILN] [SDK调用成功] GetVersionCode result："));
}

TEST_F(TolvoSdkTest, DebugMarkerFourLevelsUpCounts) {
    engine::Application::SetPlatform(engine::DeviceOs::Android);
    const auto deep = tempDir / "a" / "b" / "c" / "d";
    std::filesystem::create_directories(deep);
    engine::Application::SetSaveFolder(deep.string());
    std::ofstream(tempDir / "tolvosdk_debug.bin") << "";
    TolvoSdk::Instance();
    EXPECT_TRUE(TolvoSdk::LOG_MODE);
}

TEST_F(TolvoSdkTest, NoMarkerOrNotAndroidKeepsLoggingOff) {
    std::ofstream(tempDir / "tolvosdk_debug.bin") << "";  // present, but not on Android
    TolvoSdk::Instance()->GetVersionCode();
    EXPECT_FALSE(TolvoSdk::LOG_MODE);
    EXPECT_FALSE(log.Contains("[TOLVO_KILN]"));
    EXPECT_TRUE(log.Contains("[TolvoSdk] Channel:Test"));
}

TEST_F(TolvoSdkTest, VersionCode) {
    const struct {
        engine::Json config;
        const char* code;
    } cases[] = {
        {{{"CHANNEL", "Oskel"}}, "1.0.0.230830_a_release"},
        {{{"CHANNEL", "IOS_Quam_Sea"}}, "1.0.0.230830_ixs_release"},
        {{{"CHANNEL", 77}}, "1.0.0.230830_unknown_release"},
        {{{"CHANNEL", "Test"}, {"BUILD_TYPE", "RC"}, {"VERSION", "2.1"}}, "2.1.230830_t_rc"},
    };
    for (const auto& c : cases) {
        WriteConfig(c.config);
        EXPECT_EQ(TolvoSdk::GetVersionCode(), c.code);
    }
}

TEST_F(TolvoSdkTest, UrlGetsACacheBustingSuffix) {
    const std::string url = TolvoSdk::GetUrl("http://h/c.json");
    const std::string prefix = "http://h/c.json?=";
    ASSERT_EQ(url.rfind(prefix, 0), 0u);
    EXPECT_NEAR(std::stoll(url.substr(prefix.size())), TolvoSdk::TimeStampNow(), 2);
}

TEST_F(TolvoSdkTest, RemoteConfigAnswersOnce) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    ScriptedSdk* channel = ScriptedSdk::Current();

    std::vector<std::string> answers;
    channel->remoteConfigAnswer = "{\"a\":1}";
    sdk->RequestRemoteConfig([&](const std::string& t) { answers.push_back(t); }, 1);
    Seconds(1.5f);
    EXPECT_EQ(answers, std::vector<std::string>{"{\"a\":1}"});

    answers.clear();
    channel->answerRemoteConfig = false;
    sdk->RequestRemoteConfig([&](const std::string& t) { answers.push_back(t); }, 1);
    Seconds(1.5f);
    channel->heldRemoteConfig("late");
    EXPECT_EQ(answers, std::vector<std::string>{""});
}

TEST_F(TolvoSdkTest, RemoteConfigWithoutChannelAnswersAtOnce) {
    WriteConfig({{"CHANNEL", "WeChat"}});
    std::vector<std::string> answers;
    TolvoSdk::Instance()->RequestRemoteConfig([&](const std::string& t) { answers.push_back(t); });
    EXPECT_EQ(answers, std::vector<std::string>{""});
}

TEST_F(TolvoSdkTest, StoredCallbacksRunAgainOnEveryReport) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    ScriptedSdk::Current()->videoOutcome = ScriptedSdk::VideoOutcome::Hold;
    int closes = 0, rewards = 0, events = 0;
    TolvoSdk::OnVideoRewardSuccessEvent.Add([&] { ++events; });
    sdk->ShowInters("s", [&] { ++closes; });  // the scripted channel closes it at once
    EXPECT_EQ(closes, 1);
    sdk->OnExtraCallBack(1, "");
    EXPECT_EQ(closes, 1);
    sdk->OnExtraCallBack(0, "");
    sdk->OnExtraCallBack(0, "");
    EXPECT_EQ(closes, 3);

    sdk->ShowVideo(
        "p", [&] { ++rewards; }, nullptr);
    sdk->OnRewardVideoCallBack(true);
    sdk->InvokeVideoSuccess();
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(events, 2);
}

TEST_F(TolvoSdkTest, TrackingShapes) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    ScriptedSdk* channel = ScriptedSdk::Current();

    sdk->Track("e", "f", KVValue{});
    EXPECT_EQ(channel->Last("e")->items.ToJson(), R"({"f":1})");

    const KVObjectArray values{std::string("a"), 1, std::string(""), 2, std::string("b")};
    sdk->DoEventMultiple("m", &values);
    EXPECT_EQ(channel->Last("m")->items.ToJson(), R"({"a":1})");
    EXPECT_EQ(channel->Last("m")->level, EventLevel::Level_0);

    sdk->DoEventMultiple("none", static_cast<const KVObjectArray*>(nullptr));
    EXPECT_TRUE(channel->Last("none")->items.Empty());

    sdk->DotEvent("d", "x", 2.5f, EventLevel::Level_3);
    EXPECT_EQ(channel->Last("d")->items.ToJson(), R"({"x":2.5})");
    EXPECT_EQ(channel->Last("d")->level, EventLevel::Level_3);
}

TEST_F(TolvoSdkTest, UserPropertySwitch) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    TolvoSdk::UserPropertyIsEnable = false;
    sdk->TrackUserProperty("k", 1);
    const KVObjectArray values{std::string("k"), 1};
    sdk->SetUserProperty(&values);
    EXPECT_TRUE(ScriptedSdk::Current()->userProperties.empty());

    TolvoSdk::UserPropertyIsEnable = true;
    sdk->SetUserProperty(&values);
    ASSERT_EQ(ScriptedSdk::Current()->userProperties.size(), 1u);
    EXPECT_EQ(ScriptedSdk::Current()->userProperties[0].ToJson(), R"({"k":1})");
}

TEST_F(TolvoSdkTest, CustomAdPivots) {
    struct PivotSdk : ScriptedSdk {
        void ShowCustomAdPos(const std::string& id, float px, float py, float, float) override {
            shown.push_back(id + " " + std::to_string(px) + " " + std::to_string(py));
        }
        std::vector<std::string> shown;
    };
    SdkClassRegistry::Register("Tolvo.TolvoTestSdk",
                               [] { return std::unique_ptr<SdkObject>(std::make_unique<PivotSdk>()); });
    TolvoSdk* sdk = TolvoSdk::Instance();
    auto* channel = dynamic_cast<PivotSdk*>(sdk->Sdk());
    sdk->ShowCustomAdPos("icon", PivotType::MiddleLeft, 0.8f, 0.15f);
    sdk->ShowCustomAdPos("icon", PivotType::BottomRight, 0, 0);
    sdk->ShowCustomAdPos("icon", static_cast<PivotType>(9), 0, 0);
    sdk->ShowCustomAdPos("icon", static_cast<PivotType>(-1), 0, 0);
    EXPECT_EQ(channel->shown, (std::vector<std::string>{"icon 0.000000 0.500000", "icon 1.000000 1.000000"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未处理的类型:9"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未处理的类型:-1"));
}

TEST_F(TolvoSdkTest, GameClubNumbers) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    ScriptedSdk* channel = ScriptedSdk::Current();
    std::vector<std::string> results;
    auto ok = [&](std::int64_t v) { results.push_back(std::to_string(v)); };
    auto bad = [&](const std::string& e) { results.push_back(e); };

    channel->gameClubData = {{1, 11}, {4, 44}, {4, 45}};
    sdk->GetWxGameClubDataPostLikeNumber(ok, bad);
    EXPECT_EQ(channel->lastGameClubRequest, (std::vector<std::pair<std::int64_t, std::string>>{{4, ""}}));
    channel->gameClubData = {{1, 11}};
    sdk->GetWxGameClubDataPostLikeNumber(ok, bad);
    channel->gameClubAnswerMissing = true;
    sdk->GetWxGameClubDataJoinTime(ok, bad);
    EXPECT_EQ(results, (std::vector<std::string>{"44", "找不到匹配数据", "返回数据为null"}));
}

TEST_F(TolvoSdkTest, PayHandsTheDescriptionFourth) {
    ScriptedSdk::Install();
    TolvoSdk::Instance()->Pay(6, "id", "name", "desc");
    EXPECT_EQ(ScriptedSdk::Current()->payments, std::vector<std::string>{"6|id|name|desc"});
}

TEST_F(TolvoSdkTest, TestChannelRoadsSucceedAtOnce) {
    TolvoSdk* sdk = TolvoSdk::Instance();
    EXPECT_TRUE(sdk->GetVideoFlag());
    EXPECT_TRUE(sdk->GetVideoFlag());
    EXPECT_FALSE(sdk->GetIntersFlag());
    int rewarded = 0;
    sdk->ShowVideo(
        "Trial", [&] { ++rewarded; }, nullptr);
    EXPECT_EQ(rewarded, 1);

    std::string user, token;
    sdk->LoginGoogle([&](const std::string& u, const std::string& t) { user = u, token = t; }, nullptr);
    EXPECT_EQ(user.size(), 10u);
    EXPECT_EQ(token.size(), 8u);

    sdk->Pay(1, "gems", "n", "d");
    EXPECT_EQ(log.Count("支付成功：gems"), 1);
}

// Collects the order ids the test channel reports.
struct OrderRecorder final : SdkObject, IOnPayResult {
    static inline std::vector<std::string> orders;
    void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                     const std::string& code, const std::string& message) override {
        EXPECT_TRUE(success);
        EXPECT_EQ(productId, "gems");
        EXPECT_TRUE(code.empty() && message.empty());
        orders.push_back(orderId);
    }
};

TEST_F(TolvoSdkTest, TestPaymentsReportFreshOrderIds) {
    OrderRecorder::orders.clear();
    SdkClassRegistry::Register(TolvoSdk::PAY_RESULT_CLASS_NAME,
                               [] { return std::unique_ptr<SdkObject>(std::make_unique<OrderRecorder>()); });
    TolvoSdk* sdk = TolvoSdk::Instance();
    sdk->Pay(1, "gems", "n", "d");
    sdk->Pay(1, "gems", "n", "d");
    ASSERT_EQ(OrderRecorder::orders.size(), 2u);
    EXPECT_NE(OrderRecorder::orders[0], OrderRecorder::orders[1]);
    for (const auto& id : OrderRecorder::orders) {
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(id[8], '-');
    }
}

TEST_F(TolvoSdkTest, LocalServerAnswersTheCloudFamily) {
    ScriptedSdk::Install();
    TolvoSdk* sdk = TolvoSdk::Instance();
    int initialised = 0;
    sdk->CloudArchive_Initialize([&] { ++initialised; }, nullptr);
    sdk->CloudArchive_SetData("k", 5, "v");
    std::optional<CloudArchiveGetDateResult> got;
    sdk->CloudArchive_GetData(
        "k", [&](const CloudArchiveGetDateResult& r) { got = r; }, nullptr);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(got, CloudArchiveGetDateResult("k", 5, "v"));
    EXPECT_TRUE(ScriptedSdk::Current()->cloudWrites.empty());
}

TEST_F(TolvoSdkTest, StaticEventsAddAndRemove) {
    int a = 0, b = 0;
    const int ta = TolvoSdk::OnIOSPauseGameEvent.Add([&](bool p) { a += p; });
    TolvoSdk::OnIOSPauseGameEvent.Add([&](bool p) { b += p; });
    TolvoSdk::Instance()->InvokeIOSPauseEvent(true);
    TolvoSdk::OnIOSPauseGameEvent.Remove(ta);
    TolvoSdk::Instance()->InvokeIOSPauseEvent(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

}  // namespace
