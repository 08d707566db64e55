/*
 * Declares a scripted channel whose public fields fall into two groups: the script, which a test
 * sets before the game code asks, and the record, which it reads afterwards. The overrides connect
 * the two, and the counters and lists only grow, so a test that checks one step compares with the
 * earlier value or clears the list itself.
 */
#pragma once

#include <string>
#include <vector>

#include "channel/sdk/BaseSdk.h"

namespace testing_support {

// A channel for tests: it records what is tracked and reported, and the test decides readiness and
// how a rewarded video ends. Install() makes it the channel of Test builds.
class ScriptedSdk : public BaseSdk {
public:
    // Reward runs the success action, Fail the failure action, and Hold neither until
    // FinishVideo() is called.
    enum class VideoOutcome { Reward, Fail, Hold };
    struct TrackedEvent {
        std::string name;
        KVItems items;
        EventLevel level;
    };

    static void Install();
    // The facade's channel when it is a scripted one (the facade is made if needed).
    static ScriptedSdk* Current();

    void OnCreate() override { ++createCount; }
    void InitSdk(SdkAction success, SdkAction fail) override;
    void Login(SdkAction success, SdkAction fail) override;
    bool HasVideo() override { return videoReady; }
    void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) override;
    bool HasInters() override { return intersReady; }
    void ShowInters(const std::string& scene, SdkAction onClose) override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
    void TrackUserProperty(const KVItems& items) override { userProperties.push_back(items); }
    void RequestRemoteConfig(SdkActionOf<const std::string&> complete) override;
    void GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>& dataTypeList,
                           SdkActionOf<const std::vector<GameClubDataByType>*> success,
                           SdkActionOf<const std::string&> fail) override;
    void Pay(int price, const std::string& productId, const std::string& productName,
             const std::string& productDesc) override;
    ChannelName GetChannelName() override { return channelName; }
    bool HasMoreGame() override { return moreGame; }
    void OpenMoreGame() override { ++moreGameOpened; }
    void CloudArchive_SetData(const std::string& key, std::int64_t version,
                              const std::string& content) override;

    // Ends a held video.
    void FinishVideo(bool rewarded);
    int Count(const std::string& eventName) const;
    // Null when no such event was tracked. The pointer leads into events, so the next Track() may
    // invalidate it; copy what is needed first.
    const TrackedEvent* Last(const std::string& eventName) const;

    // Script.
    bool videoReady = true;
    VideoOutcome videoOutcome = VideoOutcome::Reward;
    bool intersReady = false;
    // When false, the request's action waits in heldRemoteConfig and the test has to run it with
    // an answer of its own.
    bool answerRemoteConfig = true;
    std::string remoteConfigAnswer;
    // When true, the success action still runs but receives null instead of gameClubData.
    bool gameClubAnswerMissing = false;
    std::vector<GameClubDataByType> gameClubData;
    ChannelName channelName = ChannelName::Unknown;
    bool moreGame = false;

    // Record.
    int createCount = 0;
    int moreGameOpened = 0;
    int initCount = 0;
    int loginCount = 0;
    int intersShown = 0;
    std::vector<std::string> videoPlacements;
    std::vector<TrackedEvent> events;
    std::vector<KVItems> userProperties;
    std::vector<std::string> payments;  // "price|id|name|desc"
    std::vector<std::string> cloudWrites;
    // Holds the latest request only; each new one replaces it.
    std::vector<std::pair<std::int64_t, std::string>> lastGameClubRequest;
    SdkActionOf<const std::string&> heldRemoteConfig;
    // Filled only by a video under Hold, and emptied by FinishVideo(). A second held video
    // replaces the first one's actions.
    SdkAction heldSuccess, heldFail;
};

}  // namespace testing_support
