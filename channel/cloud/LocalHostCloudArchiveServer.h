#pragma once

#include <string>

#include "channel/cloud/LocalHostCloudArchive.h"
#include "channel/sdk/SdkRecords.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProcessState.h"

// The cloud save of channels without one: the entries live in the device's preference store under
// a key of their own, written and flushed at every store. One persistent component, made on first use.
class LocalHostCloudArchiveServer final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "本地云存档模拟";
    static constexpr const char* kStorageKey = "TOLVO_LOCAL_CLOUD_ARCHIVE";
    // Where unreadable stored text is moved before the server starts empty.
    static constexpr const char* kUnreadableKey = "TOLVO_LOCAL_CLOUD_ARCHIVE_UNREADABLE";

    // None while no engine runs.
    static LocalHostCloudArchiveServer* Instance();

    // Loads the stored entries and starts; a sync time below 1 second becomes 5.
    void StartServer(float autoSyncTime);
    void SetData(const std::string& key, std::int64_t version, const std::string& content);
    // The entry, or (key, 0, "") when there is none; always through success.
    void GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                 SdkActionOf<const std::string&> fail) const;
    void GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                 SdkActionOf<const std::string&> fail) const;
    void UploadSync();
    void TryAutoUploadSync();

    const LocalHostCloudArchive& Cloud() const { return cloud; }
    bool IsRunning() const { return running; }
    float AutoSyncTime() const { return autoSyncTime; }
    bool Modify() const { return modify; }

private:
    void Save();

    static inline engine::Handle<LocalHostCloudArchiveServer> instance;
    static inline const bool resetRegistered = engine::ProcessState::OnReset([] { instance.Reset(); });

    LocalHostCloudArchive cloud;
    LocalHostCloudArchive cache;  // the development mode's buffer
    float autoSyncTime = 30;
    bool running = false;
    bool modify = false;
    float currentTime = 0;
    bool isKilnEditor = false;
};
