/*
 * Drives the Oskel channel through a recording aggregator that takes the platform's place. Each
 * test calls the sdk and reads the calls the aggregator counted, or fires the callbacks it holds
 * to play the platform's answers. Payment and gift reports travel the other way, through the sdk's
 * listener into a shared record of short texts. The aggregator has to be installed before the sdk
 * is built, and the last two tests build another sdk in a different setting.
 */
#include <gtest/gtest.h>

#include "channel/oskel/OskelSdk.h"
#include "channel/oskel/TolvoADListener.h"
#include "channel/sdk/TolvoSdk.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/channel/support/RecordingAggregator.h"

namespace {

using testing_support::RecordingAggregator;

// Receives what the channel reports to the facade's listener.
struct Results : IOnPayResult, IOnGiftResult {
    void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                     const std::string&, const std::string&) override {
        // Keeps outcome, product and order, as in "ok gems order-1"; the last two strings are
        // dropped.
        pays.push_back((success ? "ok " : "no ") + productId + " " + orderId);
    }
    void OnGiftResult(bool success, int count, const std::string& name) override {
        gifts.push_back((success ? "ok " : "no ") + std::to_string(count) + " " + name);
    }
    // In order of arrival, so comparing the whole vector also proves that nothing else was
    // reported.
    std::vector<std::string> pays, gifts;
};

// Hands the listener's reports to the shared record.
struct PayProxy : IOnPayResult {
    explicit PayProxy(std::shared_ptr<Results> r) : r(std::move(r)) {}
    void OnPayResult(bool s, const std::string& p, const std::string& o, const std::string& c,
                     const std::string& m) override {
        r->OnPayResult(s, p, o, c, m);
    }
    // Shared because the listener owns the proxy through a unique_ptr while the test still has to
    // read the record.
    std::shared_ptr<Results> r;
};

// The gift half of the same arrangement; the listener takes the two receivers as separate objects.
struct GiftProxy : IOnGiftResult {
    explicit GiftProxy(std::shared_ptr<Results> r) : r(std::move(r)) {}
    void OnGiftResult(bool s, int c, const std::string& n) override { r->OnGiftResult(s, c, n); }
    std::shared_ptr<Results> r;
};

class OskelSdkTest : public testing_support::ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        // The facade test depends on this channel name; the other tests build the sdk directly.
        WriteConfig({{"CHANNEL", "Oskel"}});
        aggregator = std::make_shared<RecordingAggregator>();
        // One object fills both roles, so the calls to either end up in the same record.
        OskelPlatform::Install(aggregator, aggregator);
        sdk = std::make_unique<OskelSdk>();
        results = std::make_shared<Results>();
        sdk->SetSdkListener(std::make_shared<BaskSdkListener>(std::make_unique<PayProxy>(results),
                                                              std::make_unique<GiftProxy>(results)));
        sdk->OnCreate();
    }
    void TearDown() override {
        sdk.reset();
        ChannelFixture::TearDown();
    }

    std::shared_ptr<RecordingAggregator> aggregator;
    std::unique_ptr<OskelSdk> sdk;
    std::shared_ptr<Results> results;
};

TEST_F(OskelSdkTest, LoginSucceedsAtOnceAndOnlyOnce) {
    ASSERT_NE(aggregator->callbacks, nullptr);
    int success = 0, fail = 0;
    // No callback has been fired yet, so the success counted below comes from within Login itself.
    sdk->Login([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(success, 1);
    EXPECT_EQ(aggregator->Count("Login"), 1);
    EXPECT_EQ(aggregator->Count("SubmitExtraData"), 1);

    // The aggregator's own answers come later: a success only sends the player data again, a
    // failure runs nothing.
    aggregator->callbacks->OnLoginSuccess();
    aggregator->callbacks->OnLoginFailed();
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(aggregator->Count("SubmitExtraData"), 2);

    const OskelUserExtraData& data = aggregator->submitted.front();
    EXPECT_EQ(data.dataType, 2);
    EXPECT_EQ(data.serverID, 12345);
    EXPECT_EQ(data.partyName, "宇宙无敌超级厉害帮");
    EXPECT_EQ(data.roleID.size(), 36u);
}

TEST_F(OskelSdkTest, SubChannelRules) {
    const struct {
        int code;
        bool moreGame, counsel;
    } cases[] = {{1007, true, true},
                 {1182, false, false},
                 {2037, false, false},
                 {1006, false, true},
                 {-1, false, true}};
    // One sdk serves all rows, so the answers must follow the current code: 1007 has both
    // features, 1182 and 2037 neither, 1006 and the unlisted -1 only the counsel.
    for (const auto& c : cases) {
        aggregator->subChannel = c.code;
        EXPECT_EQ(sdk->HasMoreGame(), c.moreGame) << c.code;
        EXPECT_EQ(sdk->HasGameCounsel(), c.counsel) << c.code;
    }
}

TEST_F(OskelSdkTest, LogoutQuitsOnlyOnThe4399SubChannels) {
    // The exit count runs on across both passes, so the code that must not quit comes first: 0
    // exits after 1005, then 1 after 1006.
    for (const int code : {1005, 1006}) {
        aggregator->subChannel = code;
        aggregator->exitDialog = true;
        aggregator->callbacks->OnLogout();
        EXPECT_EQ(engine->QuitRequested(), code == 1006) << code;
        EXPECT_EQ(aggregator->Count("Exit"), code == 1006 ? 1 : 0);
    }
}

TEST_F(OskelSdkTest, EventsGoToTheActivityAsOneJsonText) {
    KVItems items;
    // One value of each kind: in the JSON below the integer stays a number, the bool becomes the
    // text "true" and the empty value becomes 1. Keys keep the order in which they were added.
    items.Add("score", std::int32_t{3}).Add("win", true).Add("name", std::string("x")).Add("n", KVValue{});
    sdk->Track("e", items, EventLevel::Level_0);
    ASSERT_EQ(aggregator->activityCalls.size(), 1u);
    EXPECT_EQ(aggregator->activityCalls[0].first, "ReportEvent");
    EXPECT_EQ(aggregator->activityCalls[0].second,
              std::vector<std::string>{
                  R"({"eventName":"e","data":{"score":3,"win":"true","name":"x","n":1},"level":0})"});
    EXPECT_TRUE(aggregator->userProperties.empty());

    // User properties take their own path, without the event name and level around them. 1.5 is
    // exact in binary, so its text has no rounding tail.
    sdk->TrackUserProperty(KVItems{{"max_level_id", std::int32_t{4}}, {"f", 1.5f}});
    EXPECT_EQ(aggregator->userProperties, std::vector<std::string>{R"({"max_level_id":4,"f":1.5})"});
}

TEST_F(OskelSdkTest, PaymentAndGiftResults) {
    sdk->OnPayCallback(0, "gems", "order-1");
    sdk->OnPayCallback(1, "gems", "order-2");
    // Code 2 reports neither success nor failure: three callbacks leave only two entries in pays.
    sdk->OnPayCallback(2, "gems", "order-3");
    // The first number arrives as the count and the second, as text, as the name; the last string
    // decides the outcome, so "success" gives "ok 5 2" and "used" gives "no 1 2".
    sdk->OnGiftCallBack(5, 2, "success");
    sdk->OnGiftCallBack(1, 2, "used");
    EXPECT_EQ(results->pays, (std::vector<std::string>{"ok gems order-1", "no gems order-2"}));
    EXPECT_EQ(aggregator->Count("ConfirmDelivery:order-1"), 1);
    EXPECT_EQ(aggregator->Count("ConfirmDelivery:order-2"), 0);
    EXPECT_EQ(results->gifts, (std::vector<std::string>{"ok 5 2", "no 1 2"}));
}

TEST_F(OskelSdkTest, AdsRunThroughTheAggregator) {
    aggregator->videoReady = true;
    EXPECT_TRUE(sdk->HasVideo());
    int rewarded = 0, failed = 0, relayed = 0;
    // The handler is reached statically and the lambda holds a reference to a local, so the token
    // must be removed before the test returns.
    const int token = TolvoADListener::VideoHandler().OnShowSuccess.Add([&] { ++relayed; });
    sdk->ShowVideo(
        "Trial", [&] { ++rewarded; }, [&] { ++failed; });
    aggregator->lastRelays.onShow();
    aggregator->reward();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(relayed, 1);
    TolvoADListener::VideoHandler().OnShowSuccess.Remove(token);

    int closed = 0;
    sdk->ShowInters("s", [&] { ++closed; });
    // lastRelays now belongs to the interstitial, the latest ad requested.
    aggregator->lastRelays.onClose();
    EXPECT_EQ(closed, 1);

    sdk->ShowBanner(BannerType::Top);
    EXPECT_EQ(aggregator->Count("ShowBanner:1"), 1);
    EXPECT_TRUE(sdk->HasExit());
    EXPECT_TRUE(sdk->CanGift());
}

TEST_F(OskelSdkTest, WithoutAnAggregatorNothingIsReadyAndRequestsStillAnswer) {
    // The fixture's sdk was created with the platform installed, so it is dropped and a new one
    // built after the uninstall.
    sdk.reset();
    OskelPlatform::Uninstall();
    sdk = std::make_unique<OskelSdk>();
    sdk->OnCreate();
    EXPECT_FALSE(sdk->HasVideo());
    EXPECT_EQ(sdk->GetChannelName(), ChannelName::Unknown);
    int failed = 0, closed = 0;
    // The reward callback may be null here, since only the failure path runs.
    sdk->ShowVideo("x", nullptr, [&] { ++failed; });
    // An ad that cannot be shown still reports itself closed, so a caller waiting for that can go
    // on.
    sdk->ShowInters("x", [&] { ++closed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(closed, 1);
    sdk->Track("e", {}, EventLevel::Level_0);  // no activity: dropped with a warning
    EXPECT_TRUE(log.Contains("没有宿主活动"));
}

TEST_F(OskelSdkTest, TheFacadeBuildsItForOskelBuilds) {
    TolvoSdk* facade = TolvoSdk::Instance();
    // This is the facade's own instance, not the fixture's sdk; both reach the installed
    // aggregator, which is why the sub-channel set below changes the facade's answer.
    EXPECT_NE(dynamic_cast<OskelSdk*>(facade->Sdk()), nullptr);
    EXPECT_TRUE(log.Contains("[TOLVO_KILN_TOOL] 构建sdk实例 Tolvo.OskelSdk"));
    aggregator->subChannel = 1182;
    EXPECT_TRUE(facade->IsSeaApp());
}

}  // namespace
