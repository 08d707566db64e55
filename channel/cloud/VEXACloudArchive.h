#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "channel/cloud/NerraArchiveRecords.h"
#include "channel/sdk/SdkRecords.h"
#include "engine/core/Behaviour.h"

// The client of the mini-game service's cloud save: a cache in the preference store that is
// compared once with the server's archive and then uploaded whole, every 30 seconds after a change.
class VEXACloudArchive final : public engine::Behaviour {
public:
    using GetAction =
        std::function<void(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                           SdkActionOf<const std::string&> fail)>;
    using PostAction = std::function<void(const std::string& url, const std::string& body,
                                          SdkActionOf<const HttpPostSuccessResult&> success,
                                          SdkActionOf<const std::string&> fail)>;

    static constexpr const char* kObjectName = "VEXACloudArchive";
    static constexpr const char* kCacheKeyPrefix = "VEXA_PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE";
    static constexpr const char* kGetPath = "/api/game_user/get_game_archive";
    static constexpr const char* kSyncPath = "/api/game_user/sync_game_archive";
    static constexpr float kUploadInterval = 30;

    // The cache: its write time (server-corrected milliseconds) and the entries.
    struct Archive {
        std::int64_t WriteTime = 0;
        std::vector<NerraArchiveKeyData> Items;

        engine::Json ToJson() const;
        static std::optional<Archive> FromJson(const engine::Json& json);
        NerraArchiveKeyData* Find(const std::string& key);
    };
    // The answers of the service.
    struct GetGameArchiveRsp {
        bool succeed = false;
        std::int32_t code = 0;
        std::string codeMsg;
        std::string archive;  // the JSON text of an Archive
        bool hasArchive = false;
    };
    struct SyncGameArchiveRsp {
        bool succeed = false;
        std::int32_t code = 0;
        std::string codeMsg;
    };

    static VEXACloudArchive* Create();

    void Initialize(std::int64_t userId, std::int64_t serverTimeMillis, std::int64_t serverArchiveVersion,
                    GetAction get, PostAction post, SdkAction syncBegin, SdkAction syncEnd);

    void GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success, SdkActionOf<const std::string&> fail);
    void GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                 SdkActionOf<const std::string&> fail);
    void SetData(const std::string& key, std::int64_t version, const std::string& content);
    void UploadSync();

    const Archive& Cache() const { return cache; }
    bool Compared() const { return compareState == CompareState::Done; }
    std::string CacheKey() const;

protected:
    void Update() override;

private:
    enum class CompareState { NotStarted, Running, Done };
    struct Waiting {
        std::function<void()> run;
        SdkActionOf<const std::string&> fail;
    };

    // Runs `run` once the cache has been compared with the server (fetching the archive first).
    void WhenCompared(std::function<void()> run, SdkActionOf<const std::string&> fail);
    void FinishCompare(const std::string* error);
    void WriteCache();
    std::int64_t ServerNowMillis() const;
    std::string ServiceUrl(const char* path) const;

    std::int64_t userId = 0;
    std::int64_t timeOffsetMillis = 0;
    GetAction get;
    PostAction post;
    SdkAction syncBegin, syncEnd;
    Archive cache;
    CompareState compareState = CompareState::NotStarted;
    std::vector<Waiting> waiting;
    bool changed = false;
    bool uploading = false;
    float uploadCounter = 0;
    bool initialised = false;
};
