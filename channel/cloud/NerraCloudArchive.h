#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel/cloud/NerraArchiveRecords.h"
#include "channel/sdk/SdkRecords.h"
#include "engine/core/Behaviour.h"
#include "engine/text/JsonText.h"

// The client of the publisher's archive service. Reads go out at once; stores are collected and
// sent in sync works, one entry after another, every few seconds while entries are pending.
class NerraCloudArchive final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "NerraCloudArchive";
    static constexpr const char* kKeysRoute = "/user/archive/req_allkey";
    static constexpr const char* kDataRoute = "/user/archive/req_64k";
    static constexpr const char* kSaveRoute = "/user/archive/save_64k_work";
    static constexpr float kFirstSyncInterval = 5;
    static constexpr float kSyncInterval = 20;
    static constexpr float kRetryLead = 3;

    // A new client on its own object; none while no engine runs.
    static NerraCloudArchive* Create();

    void Initialize(std::int64_t userId, std::string userToken, SdkAction syncBegin, SdkAction syncEnd);
    bool IsRunning() const { return running; }

    void GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success, SdkActionOf<const std::string&> fail);
    void GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                 SdkActionOf<const std::string&> fail);
    // Joins the pending set (replacing an entry of the same key); nothing is sent here.
    void SetData(const std::string& key, std::int64_t version, const std::string& content);

    const std::vector<NerraArchiveKeyData>& Pending() const { return pending; }

protected:
    void Update() override;

private:
    struct Work {
        std::string id;
        std::vector<NerraArchiveKeyData> entries;
    };

    // POSTs {"user_id", "user_token", "data"} to the route; success gets the body when "ret" is "ok".
    void Request(const std::string& route, engine::Json data, SdkActionOf<const std::string&> success,
                 SdkActionOf<const std::string&> fail);
    void StartSync();
    void SendEntry(std::shared_ptr<Work> work, std::size_t index);
    void ShowUnloginToast() const;

    std::int64_t userId = 0;
    std::string userToken;
    SdkAction syncBegin, syncEnd;
    bool running = false;
    std::vector<NerraArchiveKeyData> pending;
    std::string currentWorkId;  // empty when the running work went stale
    float counter = 0;
    float interval = kFirstSyncInterval;
};
