/*
 * Keeps a user's archive as one document cached in the preference store and settles it against the
 * server's copy by WriteTime, the newer document winning as a whole. Reads, stores and uploads
 * pass through WhenCompared, which runs them at once after the comparison or queues them while the
 * server's copy is fetched. A store changes the cache and raises changed, which makes Update
 * upload the full document at its next interval. Initialize must come first: it sets the user, the
 * clock offset and the HTTP functions.
 */
#include "channel/cloud/VEXACloudArchive.h"

#include <chrono>

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/PersistentComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/TextFormat.h"

namespace {

// Device wall-clock time, which the player can change; ServerNowMillis adds the offset that makes
// it comparable with server times.
std::int64_t LocalNowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

engine::Json VEXACloudArchive::Archive::ToJson() const {
    engine::Json items = engine::Json::array();
    for (const auto& item : Items) items.push_back(item.ToJson());
    return {{"WriteTime", WriteTime}, {"Items", std::move(items)}};
}

std::optional<VEXACloudArchive::Archive> VEXACloudArchive::Archive::FromJson(const engine::Json& json) {
    auto writeTime = engine::JsonText::Get<std::int64_t>(json, "WriteTime");
    if (!writeTime || !json.contains("Items") || !json["Items"].is_array()) return std::nullopt;
    Archive a;
    a.WriteTime = *writeTime;
    for (const auto& item : json["Items"]) {
        auto entry = NerraArchiveKeyData::FromJson(item);
        // One bad entry rejects the whole archive. A shortened one could be adopted as the cache
        // and later uploaded over the full copy.
        if (!entry) return std::nullopt;
        a.Items.push_back(std::move(*entry));
    }
    return a;
}

NerraArchiveKeyData* VEXACloudArchive::Archive::Find(const std::string& key) {
    // The returned pointer leads into Items and is valid until an entry is added or the cache is
    // replaced.
    for (auto& item : Items)
        if (item.key == key) return &item;
    return nullptr;
}

VEXACloudArchive* VEXACloudArchive::Create() {
    return CreatePersistentComponent<VEXACloudArchive>(kObjectName);
}

std::string VEXACloudArchive::CacheKey() const {
    // The user id is part of the key, so accounts on one device keep separate caches. userId must
    // therefore be set before the cache is read or written.
    return std::string(kCacheKeyPrefix) + "_" + std::to_string(userId);
}

std::int64_t VEXACloudArchive::ServerNowMillis() const {
    return LocalNowMillis() + timeOffsetMillis;
}

std::string VEXACloudArchive::ServiceUrl(const char* path) const {
    const std::string base = AppConfig::NET().MINI_GAME_SERVICE;
    // An empty result means no service is configured, and callers test for it before sending.
    return base.empty() ? std::string() : base + path;
}

void VEXACloudArchive::Initialize(std::int64_t id, std::int64_t serverTimeMillis,
                                  std::int64_t serverArchiveVersion, GetAction getAction,
                                  PostAction postAction, SdkAction begin, SdkAction end) {
    userId = id;
    // With server time 10000 and device time 9400 the offset is 600, so a later device time of
    // 9900 reads as 10500.
    timeOffsetMillis = serverTimeMillis - LocalNowMillis();
    get = std::move(getAction);
    post = std::move(postAction);
    syncBegin = std::move(begin);
    syncEnd = std::move(end);
    // Emptied first, so that a user with no stored text, or with unreadable text, does not inherit
    // the entries of an earlier Initialize.
    cache = Archive{};
    const std::string stored = engine::Prefs::GetString(CacheKey());
    if (!stored.empty()) {
        const auto json = engine::JsonText::Parse(stored);
        if (auto read = json ? Archive::FromJson(*json) : std::nullopt)
            cache = std::move(*read);
        else
            engine::Log::Error("[VEXACloudArchive] 本地云存档缓存无法读取，重新开始");
    }
    // The server's version is on the WriteTime scale, since uploads send WriteTime as "version". A
    // cache at 500 against a server at 500 needs no fetch; against 501 the first request fetches.
    // A new user with both at 0 is done at once.
    compareState = cache.WriteTime >= serverArchiveVersion ? CompareState::Done : CompareState::NotStarted;
    initialised = true;
}

void VEXACloudArchive::WhenCompared(std::function<void()> run, SdkActionOf<const std::string&> fail) {
    if (compareState == CompareState::Done) {
        run();
        return;
    }
    // Queued before the checks below, so FinishCompare also reaches this request when the fetch
    // cannot start.
    waiting.push_back({std::move(run), std::move(fail)});
    // One fetch serves all requests that arrive while it runs.
    if (compareState == CompareState::Running) return;
    const std::string url = ServiceUrl(kGetPath);
    if (!get || url.empty()) {
        const std::string error = "获取云存档失败 StatusCode=0 ";
        FinishCompare(&error);
        return;
    }
    // Set before the call: if get answered immediately, setting it afterwards would overwrite the
    // result of FinishCompare and leave later requests waiting.
    compareState = CompareState::Running;
    engine::Handle<VEXACloudArchive> self(this);
    get(
        url,
        [self](const HttpGetSuccessResult& result) {
            VEXACloudArchive* me = self.Get();
            if (!me) return;
            const auto json = engine::JsonText::Parse(result.Data);
            // Unreadable text or a missing "succeed" counts as a failure, so past the next test
            // json is known to hold a value.
            const bool succeed = json && engine::JsonText::Get<bool>(*json, "succeed").value_or(false);
            if (result.StatusCode != 200 || !succeed) {
                const std::string error =
                    engine::TextFormat::Format("获取云存档失败 StatusCode={0} ", result.StatusCode);
                me->FinishCompare(&error);
                return;
            }
            const engine::Json* data = json->contains("data") ? &(*json)["data"] : nullptr;
            const bool hasArchive = data && engine::JsonText::Get<bool>(*data, "hasArchive").value_or(false);
            if (hasArchive) {
                const auto archiveText = engine::JsonText::Get<std::string>(*data, "archive");
                // The archive travels as JSON text inside a JSON string, matching what UploadSync
                // sends, so it is parsed a second time.
                const auto archiveJson = archiveText ? engine::JsonText::Parse(*archiveText) : std::nullopt;
                auto server = archiveJson ? Archive::FromJson(*archiveJson) : std::nullopt;
                if (!server) {
                    const std::string error = "云存档解析数据失败";
                    me->FinishCompare(&error);
                    return;
                }
                // Strictly older, so equal times keep the local copy. Entries are not merged: the
                // server's document replaces all local ones.
                if (me->cache.WriteTime < server->WriteTime) {
                    engine::Log::Info(engine::TextFormat::Format(
                        "[VEXACloudArchive] 本地版本 {0} < 云端版本:{1}，采用云端版本", me->cache.WriteTime,
                        server->WriteTime));
                    me->cache = std::move(*server);
                    me->WriteCache();
                }
            }
            // Also reached when the server holds no archive; the local cache then stands as it is.
            me->FinishCompare(nullptr);
        },
        [self](const std::string& transport) {
            VEXACloudArchive* me = self.Get();
            if (!me) return;
            engine::Log::Warning("[VEXACloudArchive] " + transport);
            const std::string error = "获取云存档失败 StatusCode=0 ";
            me->FinishCompare(&error);
        });
}

void VEXACloudArchive::FinishCompare(const std::string* error) {
    // After an error the state goes back to the start, so the next request tries the fetch again.
    compareState = error ? CompareState::NotStarted : CompareState::Done;
    // The queue is moved out before callbacks run, because a callback may make a new request and
    // add to waiting during the loop. The state is already set by then, so such a request runs at
    // once or starts a fetch of its own.
    std::vector<Waiting> ready = std::move(waiting);
    waiting.clear();
    for (auto& w : ready) {
        if (error)
            SdkInvoke(w.fail, *error);
        else
            w.run();
    }
}

void VEXACloudArchive::WriteCache() {
    engine::Prefs::SetString(CacheKey(), engine::JsonText::Write(cache.ToJson()));
    if (!engine::Prefs::Save()) engine::Log::Error("[VEXACloudArchive] 云存档缓存写入失败");
}

void VEXACloudArchive::GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                               SdkActionOf<const std::string&> fail) {
    WhenCompared(
        [this, success] {
            CloudArchiveGetKeysResult result;
            for (const auto& item : cache.Items) result.KeyVersion.push_back({item.key, item.version});
            SdkInvoke(success, result);
        },
        std::move(fail));
}

void VEXACloudArchive::GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                               SdkActionOf<const std::string&> fail) {
    WhenCompared(
        [this, key, success] {
            if (const NerraArchiveKeyData* item = cache.Find(key))
                SdkInvoke(success, CloudArchiveGetDateResult(item->key, item->version, item->content));
            else
                SdkInvoke(success, CloudArchiveGetDateResult(key, 0, ""));
        },
        std::move(fail));
}

void VEXACloudArchive::SetData(const std::string& key, std::int64_t version, const std::string& content) {
    WhenCompared(
        [this, key, version, content] {
            if (NerraArchiveKeyData* item = cache.Find(key))
                item->Set(version, content);
            else
                cache.Items.push_back({key, version, content});
            // Stamped in server time, so copies written on devices with different clocks can be
            // compared.
            cache.WriteTime = ServerNowMillis();
            WriteCache();
            changed = true;
        },
        [key](const std::string& error) {
            engine::Log::Warning("[VEXACloudArchive] 存档未写入（" + key + "）：" + error);
        });
}

void VEXACloudArchive::UploadSync() {
    WhenCompared(
        [this] {
            const std::string url = ServiceUrl(kSyncPath);
            // One upload runs at a time. A call turned away here leaves changed as it was, so
            // unsent stores are still picked up by a later Update.
            if (uploading || !post || url.empty()) return;
            uploading = true;
            // Lowered before sending, not after success: a store made during the upload raises it
            // again, and a successful finish leaves it raised, so the newer data goes out next
            // time.
            changed = false;
            SdkInvoke(syncBegin);
            const engine::Json body = {{"archive", engine::JsonText::Write(cache.ToJson())},
                                       {"version", cache.WriteTime}};
            engine::Handle<VEXACloudArchive> self(this);
            // Both outcomes of the post end here, so uploading is lowered after a failure too and
            // does not block later uploads.
            auto finish = [self](bool ok, const std::string& why) {
                VEXACloudArchive* me = self.Get();
                if (!me) return;
                me->uploading = false;
                if (!ok) {
                    me->changed = true;  // tried again at the next upload
                    engine::Log::Warning("[VEXACloudArchive] 云存档上传失败：" + why);
                }
                // Runs after failure as well as success, so each syncBegin is matched once the
                // reply arrives while the component lives.
                SdkInvoke(me->syncEnd);
            };
            post(
                url, engine::JsonText::Write(body),
                [finish](const HttpPostSuccessResult& result) {
                    const auto json = engine::JsonText::Parse(result.Data);
                    const bool ok = result.StateCode == 200 && json &&
                                    engine::JsonText::Get<bool>(*json, "succeed").value_or(false);
                    finish(ok, engine::TextFormat::Format("StatusCode={0}", result.StateCode));
                },
                [finish](const std::string& error) { finish(false, error); });
        },
        [](const std::string& error) {
            engine::Log::Warning("[VEXACloudArchive] 云存档上传前比较失败：" + error);
        });
}

void VEXACloudArchive::Update() {
    if (!initialised) return;
    uploadCounter += engine::Time::RealDeltaTime();
    if (uploadCounter < kUploadInterval) return;
    // Restarted even when there is nothing to send, so a store waits for the next interval mark,
    // up to one full interval.
    uploadCounter = 0;
    // The state test keeps the timer from starting a comparison by itself; that is left to
    // requests.
    if (compareState == CompareState::Done && changed) UploadSync();
}
