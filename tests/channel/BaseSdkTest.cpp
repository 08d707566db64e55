/*
 * Pins down what a channel gets from the base SDK class when it overrides almost nothing, and how
 * the toast window behaves. The first group calls the defaults on a bare channel and checks that
 * callbacks run within the call, with the failure or neutral answer that callers have to cope
 * with. The toast group drives the single ToastGUI instance through Show, frame time and a
 * recording painter. Platform, network state, screen size and log mode are global, so tests set
 * them before the call that reads them.
 */
#include <gtest/gtest.h>

#include "channel/sdk/BaseSdk.h"
#include "channel/sdk/SdkDevice.h"
#include "channel/sdk/ToastGUI.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/channel/support/ChannelFixture.h"

namespace {

// A channel that overrides only what every channel must.
class BareSdk final : public BaseSdk {
public:
    void OnCreate() override {}
    void InitSdk(SdkAction success, SdkAction) override { SdkInvoke(success); }
};

class BaseSdkTest : public testing_support::ChannelFixture {
protected:
    BareSdk sdk;
};

TEST_F(BaseSdkTest, AdsOfAChannelWithoutThemAnswerAtOnce) {
    EXPECT_FALSE(sdk.HasVideo());
    EXPECT_FALSE(sdk.HasInters());

    int success = 0, fail = 0;
    sdk.ShowVideo(
        "NormalSuccess", [&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(success, 0);
    EXPECT_EQ(fail, 1);

    // Interstitials differ from the video above: nothing is shown, yet the show and close actions
    // still run, in that order, so a caller that waits for the close carries on.
    std::vector<std::string> order;
    sdk.ShowInters("s", [&] { order.push_back("close"); });
    sdk.ShowInterstitial(
        "s", [&] { order.push_back("show"); }, [&] { order.push_back("close2"); });
    EXPECT_EQ(order, (std::vector<std::string>{"close", "show", "close2"}));

    // Absent actions are skipped.
    sdk.ShowVideo("x", nullptr, nullptr);
    sdk.ShowInters("x", nullptr);
}

TEST_F(BaseSdkTest, AppAndDeviceDefaults) {
    EXPECT_EQ(sdk.GetChannelName(), ChannelName::Unknown);
    EXPECT_FALSE(sdk.HasExit());
    EXPECT_EQ(sdk.GetNetWorkCountryIso(), "unknown");
    EXPECT_NE(sdk.CreateWXGameClubButton(1, 2, 3, 4, "u"), nullptr);

    EXPECT_FALSE(engine->QuitRequested());
    sdk.Exit();
    EXPECT_TRUE(engine->QuitRequested());

    engine::Application::SetPlatform(engine::DeviceOs::Ios);
    EXPECT_EQ(sdk.GetDeviceType(), DeviceType::Ios);
    engine::Application::SetPlatform(engine::DeviceOs::Desktop);
    EXPECT_EQ(sdk.GetDeviceType(), DeviceType::UnKnown);

    // The unique identifier is made once and kept.
    const std::string id = sdk.GetDeviceUniqueID();
    EXPECT_EQ(id.size(), 36u);
    // The user id and the GAID fall back on the same device id, so the three have to stay equal.
    EXPECT_EQ(sdk.GetSDKUserID(), id);
    EXPECT_EQ(sdk.GetDeviceInfo().GAID, id);
}

TEST_F(BaseSdkTest, NetworkTypeWritesItsLineOnlyWhenOnline) {
    TolvoSdk::LOG_MODE = true;
    engine::Application::SetNetworkNow(engine::Network::None);
    EXPECT_EQ(sdk.GetNetworkType(), NetworkType::NO);
    EXPECT_FALSE(log.Contains("GetNetworkType"));

    // The base class can tell that there is a connection but not its kind, so Cellular comes out
    // as UnKnown.
    engine::Application::SetNetworkNow(engine::Network::Cellular);
    EXPECT_EQ(sdk.GetNetworkType(), NetworkType::UnKnown);
    EXPECT_TRUE(log.Contains("[TOLVO_KILN] [BaseSdk] GetNetworkType result：UnKnown"));
}

TEST_F(BaseSdkTest, DebugLinesOnlyInDebugMode) {
    sdk.ShowVideo("Trial", nullptr, nullptr);
    EXPECT_FALSE(log.Contains("[BaseSdk]"));

    TolvoSdk::LOG_MODE = true;
    sdk.ShowVideo("Trial", nullptr, nullptr);
    sdk.ShowBanner(BannerType::Top);
    EXPECT_TRUE(log.Contains("[TOLVO_KILN] [BaseSdk] ShowVideo 空实现！sceneName：Trial 触发失败回调"));
    EXPECT_TRUE(log.Contains("[TOLVO_KILN] [BaseSdk] ShowBanner  空实现！ bannerType：Top"));
}

TEST_F(BaseSdkTest, FailureTextsOfUnsupportedRequests) {
    std::vector<std::string> texts;
    auto note = [&](const std::string& t) { texts.push_back(t); };
    sdk.CloudArchive_GetKeys(nullptr, note);
    sdk.UploadShareTask("t", "u", "e", nullptr, note);
    sdk.RestoreCompletedPayInfo(nullptr, note);
    sdk.Share(nullptr, nullptr,
              [&](int code, const std::string& t) { texts.push_back(std::to_string(code) + t); });
    EXPECT_EQ(texts, (std::vector<std::string>{"no support", "not support",
                                               "no support in  current app channel", "-1不支持分享"}));
    std::string remote = "unset";
    // An unsupported remote config still answers, with empty text; the start value tells that
    // apart from no call.
    sdk.RequestRemoteConfig([&](const std::string& t) { remote = t; });
    EXPECT_EQ(remote, "");
}

TEST_F(BaseSdkTest, OverseasAreaNeedsNoRequest) {
    WriteConfig({{"CHANNEL", "Google"}});
    std::optional<AreaData> area;
    // No ticking follows: the answer has to arrive inside the call, with a fixed area and net
    // false.
    sdk.GetArea([&](const AreaData& a) { area = a; }, [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(area);
    EXPECT_EQ(area->country, "海外");
    EXPECT_EQ(area->code, 200);
    EXPECT_EQ(area->ip, "127.0.0.1");
    EXPECT_EQ(area->city, "");
    EXPECT_FALSE(area->net);
}

TEST_F(BaseSdkTest, AndroidBundleNamesAreListedOnce) {
    SdkDevice::SetAndroidAssetLister([](const std::string& dir) {
        EXPECT_EQ(dir, BaseSdk::kAndroidBundleFolder);
        // The two paths that end in x.bundle collapse into one name, folders are cut off, and
        // catalog.json is left out for its ending.
        return std::vector<std::string>{"a/x.bundle", "x.bundle", "catalog.json", "b/y.bundle"};
    });
    EXPECT_TRUE(sdk.GetAAAndroidBundleFiles().empty());  // not on Android
    engine::Application::SetPlatform(engine::DeviceOs::Android);
    EXPECT_EQ(sdk.GetAAAndroidBundleFiles(), (std::vector<std::string>{"x.bundle", "y.bundle"}));
}

class ToastTest : public testing_support::ChannelFixture {};

TEST_F(ToastTest, ANewToastReplacesTheOldOneWithTheNextId) {
    BareSdk sdk;
    EXPECT_EQ(sdk.ShowToast("first", false, 1.5f), 1);
    EXPECT_EQ(sdk.ShowToast("second", true, 1.5f), 2);
    ToastGUI* toast = ToastGUI::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Content(), "second");
    EXPECT_EQ(toast->GetSceneObject()->GetName(), "TOLVO_TOAST_GUI");
}

TEST_F(ToastTest, FontSizeIsTheFirstThatFits) {
    // One pixel per character per font-size unit, so each length has a known fitting size.
    ToastGUI::SetTextMeasurer([](const std::string& text, int size) {
        return SdkVector2{static_cast<float>(text.size()) * size, static_cast<float>(size)};
    });
    SdkDevice::SetScreenSize({1000, 800});  // background 800 wide, text must stay below 640
    ToastGUI* toast = ToastGUI::Instance();
    // Width is length times size and has to stay below 640: 6 characters at 118 would take 708, so
    // 102 is used with 612, and 7 at 102 would take 714, so 80 is used with 560. At 100 characters
    // even 24 takes 2400, and 24 is kept although it does not fit.
    const struct {
        std::size_t length;
        int fontSize;
    } cases[] = {{5, 118}, {6, 102}, {7, 80}, {13, 48}, {20, 24}, {100, 24}};
    for (const auto& c : cases) {
        toast->Show(std::string(c.length, 'a'), 1);
        EXPECT_EQ(toast->FontSize(), c.fontSize) << c.length;
    }
    // These sizes come from the last row, font size 24 with 44 added for the height. The box is
    // centred: (1000 - 800) / 2 = 100.
    EXPECT_EQ(toast->BackgroundRect().width, 800);
    EXPECT_EQ(toast->BackgroundRect().height, 24 + 44);
    EXPECT_EQ(toast->BackgroundRect().x, 100);

    SdkDevice::SetScreenSize({400, 300});
    toast->Show("a", 1);
    // On the narrow screen the background does not shrink along; it is 600 wide though the screen
    // has only 400.
    EXPECT_EQ(toast->BackgroundRect().width, 600);
}

TEST_F(ToastTest, StaysUpForItsWholeDurationOfRealTime) {
    ToastGUI* toast = ToastGUI::Instance();
    toast->Show("hi", 1.0f);
    engine::Time::SetTimeScale(0);  // the toast counts real time
    // 0.9 s lies below the duration of 1.0 s and the sum of 1.1 s above it.
    Seconds(0.9f);
    EXPECT_TRUE(toast->IsPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(toast->IsPlaying());
}

TEST_F(ToastTest, DrawsAtItsDepthAndRestoresThePrevious) {
    // Records the calls in order. It starts at depth 7 so the test can tell that the old depth is
    // put back after drawing.
    struct Painter : IToastPainter {
        int depth = 7;
        std::vector<std::string> calls;
        int GetDepth() const override { return depth; }
        void SetDepth(int d) override {
            depth = d;
            calls.push_back("depth " + std::to_string(d));
        }
        void DrawTexture(const SdkRect&, const std::string& path) override { calls.push_back(path); }
        void DrawLabel(const SdkRect&, const std::string& text, const ToastLabelStyle&) override {
            calls.push_back(text);
        }
    } painter;
    ToastGUI* toast = ToastGUI::Instance();
    toast->OnGUI(painter);
    // Before the first Show nothing may be painted, not even a depth change.
    EXPECT_TRUE(painter.calls.empty());
    toast->Show("text", 1);
    toast->OnGUI(painter);
    EXPECT_EQ(painter.calls,
              (std::vector<std::string>{"depth 30000", ToastGUI::kBackgroundPath, "text", "depth 7"}));
}

}  // namespace
