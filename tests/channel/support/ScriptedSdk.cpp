/*
 * Answers the channel's requests at once from the script fields and notes each request in the
 * record fields. Rewarded videos and the remote configuration can instead be held, which lets a
 * test act between request and answer.
 */
#include "tests/channel/support/ScriptedSdk.h"

#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/TolvoSdk.h"

namespace testing_support {

void ScriptedSdk::Install() {
    SdkClassRegistry::Register("Tolvo.TolvoTestSdk",
                               [] { return std::unique_ptr<SdkObject>(std::make_unique<ScriptedSdk>()); });
}

// Gives null when there is no facade, or when its channel is of another type, since the cast then
// fails.
ScriptedSdk* ScriptedSdk::Current() {
    TolvoSdk* sdk = TolvoSdk::Instance();
    return sdk ? dynamic_cast<ScriptedSdk*>(sdk->Sdk()) : nullptr;
}

// Start-up always succeeds, so the failure action is ignored; Login() does the same.
void ScriptedSdk::InitSdk(SdkAction success, SdkAction) {
    ++initCount;
    SdkInvoke(success);
}

void ScriptedSdk::Login(SdkAction success, SdkAction) {
    ++loginCount;
    SdkInvoke(success);
}

// The placement is noted whatever the outcome. Reward and Fail answer before this call returns,
// while Hold stores both actions for FinishVideo().
void ScriptedSdk::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
    videoPlacements.push_back(sceneName);
    switch (videoOutcome) {
        case VideoOutcome::Reward:
            SdkInvoke(success);
            break;
        case VideoOutcome::Fail:
            SdkInvoke(fail);
            break;
        case VideoOutcome::Hold:
            heldSuccess = std::move(success);
            heldFail = std::move(fail);
            break;
    }
}

void ScriptedSdk::FinishVideo(bool rewarded) {
    SdkAction run = rewarded ? heldSuccess : heldFail;
    // Cleared before the action runs, so that an action which starts another held video does not
    // have its new actions wiped.
    heldSuccess = heldFail = nullptr;
    SdkInvoke(run);
}

void ScriptedSdk::ShowInters(const std::string&, SdkAction onClose) {
    ++intersShown;
    SdkInvoke(onClose);
}

void ScriptedSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    events.push_back({eventName, items, level});
}

void ScriptedSdk::RequestRemoteConfig(SdkActionOf<const std::string&> complete) {
    if (answerRemoteConfig)
        SdkInvoke(complete, remoteConfigAnswer);
    else
        heldRemoteConfig = std::move(complete);
}

void ScriptedSdk::GetWxGameClubData(const std::vector<std::pair<std::int64_t, std::string>>& dataTypeList,
                                    SdkActionOf<const std::vector<GameClubDataByType>*> success,
                                    SdkActionOf<const std::string&>) {
    lastGameClubRequest = dataTypeList;
    // On success the caller gets a pointer to this object's own list, or null to play an answer
    // without data.
    SdkInvoke(success, gameClubAnswerMissing ? nullptr : &gameClubData);
}

void ScriptedSdk::Pay(int price, const std::string& productId, const std::string& productName,
                      const std::string& productDesc) {
    payments.push_back(std::to_string(price) + "|" + productId + "|" + productName + "|" + productDesc);
}

// Only the key is kept; version and content are dropped.
void ScriptedSdk::CloudArchive_SetData(const std::string& key, std::int64_t, const std::string&) {
    cloudWrites.push_back(key);
}

int ScriptedSdk::Count(const std::string& eventName) const {
    int n = 0;
    for (const auto& e : events) n += e.name == eventName;
    return n;
}

const ScriptedSdk::TrackedEvent* ScriptedSdk::Last(const std::string& eventName) const {
    // Walks from the newest event back, so the first match is the latest one.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == eventName) return &*it;
    return nullptr;
}

}  // namespace testing_support
