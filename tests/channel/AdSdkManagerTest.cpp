/*
 * Drives the ad manager against a scripted channel and a fake save, and checks what it sends,
 * counts and grants. SetUp installs the scripted channel and the archive before the manager is
 * created, then keeps a pointer to the current channel, whose recorded events, placements and user
 * properties the tests read. The archive and button fakes record calls in order, so a test can
 * check sequence as well as totals. The archive, the button list and the lookup functions are set
 * through static members of the manager, not through the instance.
 */
#include <gtest/gtest.h>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "channel/cloud/LocalHostCloudArchiveServer.h"
#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "foundation/design_tables/RewardItemSet.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/channel/support/ScriptedSdk.h"

namespace {

using testing_support::ScriptedSdk;

// The save values the ad manager touches, with the order of writes.
struct FakeArchive : IAdArchive {
    // Each counter call leaves its name in writes as well as raising its number, which lets a test
    // compare the order with the moment of the grant.
    void AddDayAdCount() override { writes.push_back("day"), ++dayAds; }
    void AddTotalAdCount() override { writes.push_back("total"), ++totalAds; }
    void AddTotalRewardAndInterstitialAdCount() override { writes.push_back("rai"), ++raiAds; }
    // The fixed results below differ from one another, so a value in the wrong field of the user
    // properties shows up.
    int TotalPassLevelCount() override { return 4; }
    int GetCoin() override { return 120; }
    int GetDiamond() override { return 7; }
    int GetTotalAdCount() override { return totalAds; }
    int GetLoginDay() override { return 2; }

    std::vector<std::string> writes;
    int dayAds = 0, totalAds = 0, raiAds = 0;
};

// A video-ad button, as the UI toolkit's wrapper would present it.
struct FakeButton : IAdButton {
    explicit FakeButton(std::uint64_t key, bool hasLoader = true) : key(key), hasLoader(hasLoader) {}
    std::uint64_t Key() const override { return key; }
    bool IsGone() const override { return gone; }
    // A refused call records nothing, so an empty urls list shows that the button was left alone.
    bool SetLoaderUrl(std::string_view name, const std::string& url) override {
        if (!hasLoader || name != "adLoader") return false;
        urls.push_back(url);
        return true;
    }
    // The loader name is ignored here. The controller and page are joined into one entry, such as
    // "iconCtr:oversea".
    bool SelectLoadedPage(std::string_view, std::string_view controller, std::string_view page) override {
        pages.push_back(std::string(controller) + ":" + std::string(page));
        return true;
    }
    std::uint64_t key;
    bool hasLoader;
    bool gone = false;
    std::vector<std::string> urls, pages;
};

// An item list for ReportResConsume, which is called here with this test's own type.
struct Reward {
    int itemId;
    int count;
};

class AdSdkManagerTest : public testing_support::ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        ScriptedSdk::Install();
        archive = std::make_shared<FakeArchive>();
        AdSdkManager::SetArchive(archive);
        holder = engine::SceneObject::Create("Splash");
        ads = holder->AddComponent<AdSdkManager>();
        channel = ScriptedSdk::Current();
    }
    std::string Fields(const std::string& event) const {
        const auto* e = channel->Last(event);
        return e ? e->items.ToJson() : "<none>";
    }

    std::shared_ptr<FakeArchive> archive;
    engine::SceneObject* holder = nullptr;
    AdSdkManager* ads = nullptr;
    ScriptedSdk* channel = nullptr;
};

TEST_F(AdSdkManagerTest, OnlyTheFirstManagerStays) {
    EXPECT_EQ(AdSdkManager::Instance(), ads);
    // A handle and not a plain pointer: it turns empty when the second manager is destroyed, which
    // the check after the frame relies on.
    engine::Handle<AdSdkManager> second = engine::SceneObject::Create("Later")->AddComponent<AdSdkManager>();
    Frames(1);
    EXPECT_EQ(AdSdkManager::Instance(), ads);
    EXPECT_FALSE(second);
    EXPECT_EQ(holder->GetScene(), engine->PersistentScene());
}

TEST_F(AdSdkManagerTest, InitialisesAndLogsInOnlyWhenReachable) {
    // Cleared by hand, to show that InitSDK sets it even when there is no network and nothing is
    // initialised.
    ads->firstLoad = false;
    engine::Application::SetNetworkNow(engine::Network::None);
    ads->InitSDK();
    EXPECT_EQ(channel->initCount, 0);
    EXPECT_TRUE(ads->firstLoad);
    engine::Application::SetNetworkNow(engine::Network::Local);
    ads->InitSDK();
    EXPECT_EQ(channel->initCount, 1);
    EXPECT_EQ(channel->loginCount, 1);
}

TEST_F(AdSdkManagerTest, ARewardedVideoRaisesTheCountersBeforeTheGrant) {
    ads->SetCurrentScene(AdSdkManager::SceneName::shop);
    std::vector<std::string> order;
    // The success action copies writes as it stands at that moment and adds "grant" last. Counters
    // raised after the grant would be missing from the copy.
    ads->ShowVideo(
        AdSceneId::ShopFree, [&] { order = archive->writes, order.push_back("grant"); }, [] { FAIL(); });
    EXPECT_EQ(order, (std::vector<std::string>{"day", "total", "rai", "grant"}));
    EXPECT_EQ(Fields("key_rewardad_req"), R"({"reason":"shop"})");
    EXPECT_EQ(channel->videoPlacements, std::vector<std::string>{"ShopFree"});
    ASSERT_EQ(channel->userProperties.size(), 1u);
    // The total_reward_time of 0 is the count before this video. Read after the counters had
    // risen, it would be 1.
    EXPECT_EQ(
        channel->userProperties[0].ToJson(),
        R"({"max_level_id":4,"cur_player_coin":120,"cur_player_diamond":7,"total_reward_time":0,"cur_player_days":2})");

    // Without a success action the counters still rise.
    ads->ShowVideo(AdSceneId::Trial, nullptr);
    EXPECT_EQ(archive->dayAds, 2);
}

// Readiness is checked before anything is sent: no request event, no placement and no counter,
// only the failure action.
TEST_F(AdSdkManagerTest, AVideoThatIsNotReadyOnlyRunsTheFailureAction) {
    channel->videoReady = false;
    int success = 0, fail = 0;
    ads->ShowVideo(
        AdSceneId::Trial, [&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(success, 0);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(archive->writes.empty());
    EXPECT_EQ(channel->Count("key_rewardad_req"), 0);
    EXPECT_TRUE(channel->videoPlacements.empty());
    ads->ShowVideo(AdSceneId::Trial, nullptr, nullptr);  // no action: nothing but the log line
    // One line from each of the two calls, with or without actions.
    EXPECT_EQ(log.Count("视频尚未准备"), 2);
}

TEST_F(AdSdkManagerTest, AFailedVideoRunsTheFailureActionWithoutCounting) {
    // Hold leaves the video open after ShowVideo returns, until FinishVideo decides how it ends.
    channel->videoOutcome = ScriptedSdk::VideoOutcome::Hold;
    int success = 0, fail = 0;
    ads->ShowVideo(
        AdSceneId::NormalContinue, [&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(fail, 0);  // waits for the channel
    channel->FinishVideo(false);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(archive->writes.empty());
    // The request event goes out when the video is asked for, so a failed video has one too, while
    // the counters wait for success.
    EXPECT_EQ(channel->Count("key_rewardad_req"), 1);
    EXPECT_TRUE(log.Contains("视频播放失败"));
}

TEST_F(AdSdkManagerTest, TheTestChannelRewardsInsideTheRequest) {
    // The built-in classes must be back before the old facade is dropped, because the next use
    // builds a new one from what is registered then.
    SdkClassRegistry::RestoreBuiltIns();
    TolvoSdk::SetInstanceNull();  // the next facade is built with the test channel itself
    int granted = 0;
    ads->ShowVideo(AdSceneId::CarPurchase, [&] { ++granted; });
    // No frame has run since the call: the grant came before ShowVideo returned.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(archive->totalAds, 1);
}

TEST_F(AdSdkManagerTest, InterstitialOnlyWhenReady) {
    ads->ShowInter();
    EXPECT_EQ(channel->intersShown, 0);
    EXPECT_TRUE(log.Contains("不存在插屏"));
    channel->intersReady = true;
    ads->SetCurrentScene(AdSdkManager::SceneName::sign);
    ads->ShowInter();
    EXPECT_EQ(channel->intersShown, 1);
    EXPECT_EQ(Fields("key_interad_req"), R"({"reason":"sign"})");
    // An interstitial sends its request event but raises none of the three counters.
    EXPECT_TRUE(archive->writes.empty());
}

// Three calls give two events: the second "car" equals the current scene and is dropped.
TEST_F(AdSdkManagerTest, PanelIsTrackedOnlyOnAChange) {
    ads->SetCurrentScene(AdSdkManager::SceneName::car);
    ads->SetCurrentScene(AdSdkManager::SceneName::car);
    ads->SetCurrentScene(AdSdkManager::SceneName::rankGift);
    ASSERT_EQ(channel->Count("panel"), 2);
    EXPECT_EQ(Fields("panel"), R"({"scene":"rankGift"})");
    EXPECT_EQ(channel->events.front().items.ToJson(), R"({"scene":"car"})");
}

// The value keeps its type on the way out: the integer 0 stays 0 and the float stays 2.5.
TEST_F(AdSdkManagerTest, EventShapes) {
    ads->ReportEvent("startapp_loading", "first_time", std::int32_t{0});
    EXPECT_EQ(Fields("startapp_loading"), R"({"first_time":0})");
    ads->ReportEvent("startapp_loading", "last_time", 2.5f);
    EXPECT_EQ(Fields("startapp_loading"), R"({"last_time":2.5})");
    ads->ReportEvent("s", "f", std::string());  // an empty text goes as a missing value
    EXPECT_EQ(Fields("s"), R"({"f":1})");
    for (const auto& e : channel->events) EXPECT_EQ(e.level, EventLevel::Level_0);
}

TEST_F(AdSdkManagerTest, FirstTouchIsTrackedOncePerRun) {
    int touches = 0;
    AdSdkManager::SetTouchCountSource([&] { return touches; });
    Frames(2);
    EXPECT_EQ(channel->Count("player_first_touch"), 0);
    // The count stays at 1 for three frames, yet one event is sent, so a steady count is not
    // reported again.
    touches = 1;
    Frames(3);
    EXPECT_EQ(channel->Count("player_first_touch"), 1);
    EXPECT_EQ(Fields("player_first_touch"), R"({"act":1})");
}

TEST_F(AdSdkManagerTest, ResourceChanges) {
    // The arguments after the reason are amount, item type and direction. Type 2 is reported as
    // coin and type 1 as diamond; 1 means add and -1 means sub, while the amount itself stays
    // positive.
    ads->ReportResConsume("普通模式通关资源获取", 30, 2, 1);
    EXPECT_EQ(
        Fields("resources_change"),
        R"({"resources_change_num":30,"reason":"普通模式通关资源获取","resources_type":"coin","resources_change_type":"add"})");
    ads->ReportResConsume("汽车界面升级资源消耗", 5, 1, -1);
    EXPECT_EQ(
        Fields("resources_change"),
        R"({"resources_change_num":5,"reason":"汽车界面升级资源消耗","resources_type":"diamond","resources_change_type":"sub"})");
    // Each tracked single change sends the user properties once, so two changes make two.
    EXPECT_EQ(channel->userProperties.size(), 2u);

    // Dice and candy are not tracked, and then the user properties are not sent either.
    ads->ReportResConsume("探险资源获取", 3, 3, 1);
    ads->ReportResConsume("探险资源获取", std::vector<Reward>{{3, 1}, {4, 2}}, 1, 2);
    EXPECT_EQ(channel->Count("resources_change"), 2);
    EXPECT_EQ(channel->userProperties.size(), 2u);

    // The last argument multiplies the counts. Item 1 is reported as 10 x 2 = 20, item 4 is
    // skipped, and item 2 comes last as 3 x 2 = 6, so two events join the earlier two.
    ads->ReportResConsume("观影回馈资源获取", std::vector<Reward>{{1, 10}, {4, 1}, {2, 3}}, 1, 2);
    EXPECT_EQ(channel->Count("resources_change"), 4);
    // The number must be held as a 32-bit integer: the index names that alternative of the
    // variant, and std::get would throw on another one.
    EXPECT_EQ(channel->Last("resources_change")->items.Find("resources_change_num")->index(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(*channel->Last("resources_change")->items.Find("resources_change_num")),
              6);
    EXPECT_EQ(channel->userProperties.size(), 3u);  // once for the list
}

TEST_F(AdSdkManagerTest, VideoButtonsGetTheIconAndLeaveWhenGone) {
    // Set before the first AddHandle, which already asks for the icon's address.
    AdSdkManager::SetItemUrlLookup(
        [](const std::string& pkg, const std::string& item) { return "pkg://" + pkg + "/" + item; });
    auto first = std::make_shared<FakeButton>(1);
    auto middle = std::make_shared<FakeButton>(2);
    auto last = std::make_shared<FakeButton>(3, false);
    AdSdkManager::AddHandle(first);
    // Buttons are told apart by Key and not by object, so this fourth handle is not added and the
    // list stays at three.
    AdSdkManager::AddHandle(std::make_shared<FakeButton>(1));  // the same button again
    AdSdkManager::AddHandle(middle);
    AdSdkManager::AddHandle(last);
    EXPECT_EQ(AdSdkManager::listenerUIObjs.size(), 3u);
    EXPECT_EQ(first->urls, std::vector<std::string>{"pkg://Main/video_oversea"});
    EXPECT_EQ(first->pages, std::vector<std::string>{"iconCtr:oversea"});
    EXPECT_EQ(AdSdkManager::loadingResUrl, "pkg://Main/AdLoading");

    // Two neighbours leave in the same frame, which would expose a removal loop that skips the
    // entry after an erased one.
    middle->gone = true;
    last->gone = true;
    Frames(1);
    EXPECT_EQ(AdSdkManager::listenerUIObjs.size(), 1u);
    EXPECT_EQ(first->urls.size(), 2u);  // refreshed in the frame
    EXPECT_TRUE(last->urls.empty());    // no loader: left as it is
}

// The first argument of both calls has no effect on where the snapshot is kept: it is stored under
// the manager's own key, and the load finds it under a different name.
TEST_F(AdSdkManagerTest, CloudSnapshotGoesToTheLocalServerUnderItsKey) {
    ads->UpdateCloudArchiveCache("whatever", 1234, R"({"coin":5})");
    const std::string stored = engine::Prefs::GetString(LocalHostCloudArchiveServer::kStorageKey);
    EXPECT_EQ(
        stored,
        R"({"ZIRIRURE_ZUROVODUVEZUZ":{"Key":"ZIRIRURE_ZUROVODUVEZUZ","Version":1234,"Content":"{\"coin\":5}"}})");
    std::optional<CloudArchiveGetDateResult> loaded;
    ads->LoadCloudArchive(
        "ignored", [&](const CloudArchiveGetDateResult& r) { loaded = r; }, nullptr);
    EXPECT_EQ(loaded->Version, 1234);
    // The snapshot went to local storage alone; the channel's own cloud received no write.
    EXPECT_TRUE(channel->cloudWrites.empty());
}

TEST_F(AdSdkManagerTest, GameClubButtonIsMadeOnceAndNeverNone) {
    ads->ShowGameClubButton();
    // Kept to compare after hiding and showing again: the same object must come back, not a new
    // one.
    const auto button = ads->gameClubBtn;
    ASSERT_NE(button, nullptr);
    ads->HideGameClubButton();
    ads->ShowGameClubButton();
    EXPECT_EQ(ads->gameClubBtn, button);
}

// The player still gets the reward when no archive is set. Only the counting and the user
// properties fall away, and an error is logged.
TEST_F(AdSdkManagerTest, WithoutTheArchiveNothingIsCountedOrSent) {
    AdSdkManager::SetArchive(nullptr);
    int granted = 0;
    ads->ShowVideo(AdSceneId::Trial, [&] { ++granted; });
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(channel->userProperties.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AdSdkManager] 存档未接入"));
}

// Needs no fixture, as the time is a static call.
TEST(AdSdkManagerTime, TimeStampIsUtcSeconds) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The two clock readings are taken one after the other and may fall in different seconds,
    // hence the tolerance.
    EXPECT_NEAR(AdSdkManager::GetTimeStamp(), now, 2);
}

}  // namespace
