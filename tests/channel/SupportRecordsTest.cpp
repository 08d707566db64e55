#include <gtest/gtest.h>

#include "channel/ads/IDFAHelper.h"
#include "channel/ads/MoreGame.h"
#include "channel/sdk/ActionHandler.h"
#include "channel/sdk/CallBackHandler.h"
#include "channel/sdk/KVItems.h"
#include "channel/sdk/SdkRedact.h"
#include "channel/sdk/TolvoSdk.h"
#include "channel/sdk/WXTouchInputAdapter.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/channel/support/ScriptedSdk.h"

namespace {

TEST(ActionHandlerTest, RunsOnceWhenCleared) {
    int runs = 0;
    ActionHandler once([&] { ++runs; });
    once.Invoke();
    once.Invoke();
    EXPECT_EQ(runs, 1);

    ActionHandler kept([&] { ++runs; });
    kept.Invoke(false);
    kept.Invoke(false);
    EXPECT_EQ(runs, 3);

    std::string got;
    ActionHandlerOf<const std::string&> typed([&](const std::string& s) { got += s; });
    typed.Invoke("a");
    typed.Invoke("b");
    EXPECT_EQ(got, "a");
}

TEST(CallBackHandlerTest, EachPendingHandlerAnswersUnderItsOwnId) {
    std::vector<std::int64_t> sizes;
    auto first =
        CallBackHandler::Create<GetCacheSizeResultHandler>([&](std::int64_t s) { sizes.push_back(s); });
    auto second =
        CallBackHandler::Create<GetCacheSizeResultHandler>([&](std::int64_t s) { sizes.push_back(-s); });
    EXPECT_NE(first->GetCallBackID(), second->GetCallBackID());
    const std::size_t pending = CallBackHandler::PendingCount();

    CallBackHandler::Run(first->GetCallBackID(), std::int64_t{10});
    CallBackHandler::Run(first->GetCallBackID(), std::int64_t{11});  // answered already
    CallBackHandler::Run(123456789, std::int64_t{12});               // unknown
    CallBackHandler::Run(second->GetCallBackID(), GetCacheSizeResultHandler::ResultData(20));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{10, -20}));
    EXPECT_EQ(CallBackHandler::PendingCount(), pending - 2);
}

TEST(KVItemsTest, KeysStayInOrderAndRepeatsReplace) {
    KVItems items;
    items.Add("b", 1).Add("a", std::string("x")).Add("b", 2.5f).Add("m", KVValue{});
    EXPECT_EQ(items.ToJson(), R"({"b":2.5,"a":"x","m":null})");
    EXPECT_EQ(KVValueText(true), "True");
    EXPECT_EQ(KVValueText(0.1f), "0.1");
    EXPECT_EQ(KVValueText(KVValue{}), "");
}

TEST(SdkRedactTest, SecretsNeverShow) {
    EXPECT_EQ(SdkRedact::Body(R"({"user_id":1,"user_token":"t","data":{"key":"k","AccessToken":"a"}})"),
              R"({"user_id":1,"user_token":"***","data":{"key":"***","AccessToken":"***"}})");
    EXPECT_EQ(SdkRedact::Body("a=1&user_token=t"), "a=1&user_token=***");
    EXPECT_EQ(SdkRedact::Body("plain text"), "plain text");
    EXPECT_EQ(SdkRedact::Headers({{"Authorization", "Bearer t"}, {"X-Empty", ""}}),
              R"({"Authorization":"***","X-Empty":""})");
    EXPECT_EQ(SdkRedact::Url("https://h/p?token=t&x=1#f"), "https://h/p?token=***&x=1#f");
    EXPECT_EQ(SdkRedact::Url("https://h/p"), "https://h/p");
}

// Bodies that are not JSON, and addresses with a user part, hide what they carry.
TEST(SdkRedactTest, FormBodiesAndAddressesHideTheirSecrets) {
    struct Case {
        std::string in, out;
    };
    const Case bodies[] = {
        {"a=1\npassword=p\r\nx=2", "a=1\npassword=***\r\nx=2"},
        {"data={\"a\":1}&token=t", "data={\"a\":1}&token=***"},
        {"data={broken&sign=s", "data={broken&sign=***"},
        {"auth=a&pwd=p&session_id=s&app_secret=x&key=k&name=n",
         "auth=***&pwd=***&session_id=***&app_secret=***&key=***&name=n"},
    };
    for (const Case& c : bodies) EXPECT_EQ(SdkRedact::Body(c.in), c.out) << c.in;
    const Case urls[] = {
        {"https://user:pass@h.test/p?x=1", "https://***@h.test/p?x=1"},
        {"http://u@h.test", "http://***@h.test"},
        {"https://h.test/p?mail=a@b", "https://h.test/p?mail=a@b"},
        {"https://h.test/p?Sign=z", "https://h.test/p?Sign=***"},
    };
    for (const Case& c : urls) EXPECT_EQ(SdkRedact::Url(c.in), c.out) << c.in;
}

class SceneComponentsTest : public testing_support::ChannelFixture {};

TEST_F(SceneComponentsTest, MoreGamesButtonFollowsTheChannel) {
    testing_support::ScriptedSdk::Install();
    engine::SceneObject* button = engine::SceneObject::Create("MoreGame");
    MoreGame* more = button->AddComponent<MoreGame>();
    EXPECT_EQ(MoreGame::Instance(), more);
    EXPECT_FALSE(button->ActiveFlag());  // the base channel has no more-games page

    more->ShowMoreGame();
    EXPECT_FALSE(button->ActiveFlag());
    button->SetActive(true);
    more->ShowMoreGame();  // leaves a shown button shown
    EXPECT_TRUE(button->ActiveFlag());
    more->HideMoreGame();
    EXPECT_FALSE(button->ActiveFlag());

    more->OnTap();
    more->OnTap();
    EXPECT_EQ(log.Count("打开更多精彩"), 2);
}

// A press reaches the button through the canvas button under it, as a player's tap would.
TEST_F(SceneComponentsTest, PressingTheMoreGamesButtonOpensThePageEachTime) {
    testing_support::ScriptedSdk::Install();
    testing_support::ScriptedSdk* channel = testing_support::ScriptedSdk::Current();
    channel->moreGame = true;
    engine::SceneObject* button = engine::SceneObject::Create("MoreGame");
    auto* area = button->AddComponent<engine::CanvasButton>();
    area->SetArea({0.5f, 0.5f, 0.5f, 0.5f});  // the top-right quarter
    button->AddComponent<MoreGame>();
    ASSERT_TRUE(button->ActiveFlag());
    Frames(1);
    const engine::Rect px = area->ScreenArea();
    const engine::Vector2 inside = px.Center(), outside{px.x - 10, px.y - 10};
    auto press = [this](engine::Vector2 down, engine::Vector2 up) {
        engine::Input::Source().MouseDown(0, down);
        Frames(1);
        engine::Input::Source().MouseUp(0, up);
        Frames(1);
    };

    press(inside, inside);
    press(inside, inside);
    EXPECT_EQ(channel->moreGameOpened, 2);
    EXPECT_EQ(log.Count("打开更多精彩"), 2);
    press(outside, outside);
    press(inside, outside);  // dragged off before letting go
    press(outside, inside);
    EXPECT_EQ(channel->moreGameOpened, 2);

    // A hidden button takes no press.
    MoreGame::Instance()->HideMoreGame();
    press(inside, inside);
    EXPECT_EQ(channel->moreGameOpened, 2);
}

TEST_F(SceneComponentsTest, TrackingPermissionIsAlwaysAuthorised) {
    IDFAHelper* helper = engine::SceneObject::Create("IDFA")->AddComponent<IDFAHelper>();
    Frames(1);
    EXPECT_EQ(IDFAHelper::Singleton(), helper);
    EXPECT_EQ(helper->GetAppTrackingAuthorizationStatus(), 3);
    bool answered = false;
    helper->RequestTrackingAuthorizationWithCompletionHandler([&](int) { answered = true; });
    Frames(1);
    EXPECT_FALSE(answered);
}

struct TouchOverride : engine::Behaviour {};

TEST_F(SceneComponentsTest, TouchOverrideOnlyInWeChatBuilds) {
    engine::ComponentRegistry::Register<TouchOverride>(WXTouchInputAdapter::kOverrideType);
    engine::SceneObject* plain = engine::SceneObject::Create("a");
    plain->AddComponent<WXTouchInputAdapter>();
    EXPECT_EQ(plain->GetComponent<TouchOverride>(), nullptr);

    WriteConfig({{"CHANNEL", "WeChat_Lyr"}});
    engine::SceneObject* wx = engine::SceneObject::Create("b");
    wx->AddComponent<WXTouchInputAdapter>();
    EXPECT_NE(wx->GetComponent<TouchOverride>(), nullptr);
    EXPECT_TRUE(log.Contains("#tolvo sdk 创建：WXTouchInputOverride 成功"));
}

}  // namespace
