/*
 * Answers cloud-save calls from entries held in memory, which StartServer fills from the
 * preference store. SetData writes the whole set back before it returns, and the reads call
 * success before they return. StartServer has to run before the first SetData, because a store
 * replaces the saved text with whatever is in memory.
 */
#include "channel/cloud/LocalHostCloudArchiveServer.h"

#include "channel/sdk/PersistentComponent.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

LocalHostCloudArchiveServer* LocalHostCloudArchiveServer::Instance() {
    // The handle reads as none once the component is destroyed, so the next call makes a new one,
    // which holds no entries until StartServer runs.
    if (LocalHostCloudArchiveServer* current = instance.Get()) return current;
    instance = CreatePersistentComponent<LocalHostCloudArchiveServer>(kObjectName);
    return instance.Get();
}

void LocalHostCloudArchiveServer::StartServer(float seconds) {
    isKilnEditor = false;
    const std::string stored = engine::Prefs::GetString(kStorageKey);
    if (!cloud.FromJson(stored)) {
        // The text is kept aside rather than lost: the next store overwrites the main key.
        engine::Log::Error(
            "[LocalHostCloudArchiveServer] 本地云存档无法完整读取，只载入可读的条目；原文本已另存到 " +
            std::string(kUnreadableKey));
        // There is room for one such copy: a later start that meets unreadable text replaces it.
        engine::Prefs::SetString(kUnreadableKey, stored);
        if (!engine::Prefs::Save())
            engine::Log::Error("[LocalHostCloudArchiveServer] 另存无法读取的文本失败");
    }
    cache = LocalHostCloudArchive{};
    for (const auto& item : cloud.Data()) cache.Put(item);
    autoSyncTime = seconds < 1 ? 5 : seconds;
    currentTime = 0;
    running = true;
    modify = false;
}

void LocalHostCloudArchiveServer::Save() {
    // The full archive is serialised for each store, so the cost grows with all entries, not just
    // the changed one. A failed flush is logged and not reported to the caller.
    engine::Prefs::SetString(kStorageKey, cloud.ToJson());
    if (!engine::Prefs::Save()) engine::Log::Error("[LocalHostCloudArchiveServer] 云存档写入失败");
}

void LocalHostCloudArchiveServer::SetData(const std::string& key, std::int64_t version,
                                          const std::string& content) {
    cloud.Put({key, version, content});
    modify = false;
    Save();
}

void LocalHostCloudArchiveServer::GetData(const std::string& key,
                                          SdkActionOf<const CloudArchiveGetDateResult&> success,
                                          SdkActionOf<const std::string&>) const {
    if (const auto* item = cloud.Find(key))
        SdkInvoke(success, CloudArchiveGetDateResult(item->Key, item->Version, item->Content));
    else
        SdkInvoke(success, CloudArchiveGetDateResult(key, 0, ""));
}

void LocalHostCloudArchiveServer::GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                                          SdkActionOf<const std::string&>) const {
    CloudArchiveGetKeysResult result;
    // Contents are left out, so a caller can compare versions first and fetch just the entries it
    // needs. An empty archive gives an empty list through success.
    for (const auto& item : cloud.Data()) result.KeyVersion.push_back({item.Key, item.Version});
    SdkInvoke(success, result);
}

void LocalHostCloudArchiveServer::UploadSync() {
    Save();
    modify = false;
}

void LocalHostCloudArchiveServer::TryAutoUploadSync() {
    if (modify) UploadSync();
}
