/*
 * Sends archive calls to the service and turns the replies into SDK results. Network traffic goes
 * through Request, which adds the user's identity and refuses to send before Initialize. Stores
 * gather in pending until Update starts a work, and SendEntry then sends a copy of them one by
 * one, each from the success of the one before. currentWorkId ties the two together: a store
 * clears it, so a work that ends afterwards leaves pending alone for the next round.
 */
#include "channel/cloud/NerraCloudArchive.h"

#include <chrono>

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/PersistentComponent.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/TextFormat.h"

namespace {

// Text without the pattern comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

NerraCloudArchive* NerraCloudArchive::Create() {
    return CreatePersistentComponent<NerraCloudArchive>(kObjectName);
}

void NerraCloudArchive::Initialize(std::int64_t id, std::string token, SdkAction begin, SdkAction end) {
    userId = id;
    userToken = std::move(token);
    syncBegin = std::move(begin);
    syncEnd = std::move(end);
    running = true;
}

void NerraCloudArchive::ShowUnloginToast() const {
    if (TolvoSdk* sdk = TolvoSdk::Instance()) sdk->ShowToast("unlogin,retry after login", false, 1.5f);
}

void NerraCloudArchive::Request(const std::string& route, engine::Json data,
                                SdkActionOf<const std::string&> success,
                                SdkActionOf<const std::string&> fail) {
    if (!running) {
        ShowUnloginToast();
        SdkInvoke(fail, std::string("userUnLogin"));
        return;
    }
    const std::string base = AppConfig::NET().NERRA_ARCHIVE;
    TolvoSdk* sdk = TolvoSdk::Instance();
    // This refusal and the one above call fail before Request returns, so a caller must be ready
    // for its callback to run inside its own call.
    if (base.empty() || !sdk) {
        SdkInvoke(fail, std::string("ajaxError archive service not configured"));
        return;
    }
    const engine::Json body = {{"user_id", userId}, {"user_token", userToken}, {"data", std::move(data)}};
    sdk->HttpPost(
        base + route, engine::JsonText::Write(body),
        [success, fail](const HttpPostSuccessResult& result) {
            // A reply has to pass two tests, the HTTP status and then "ret". Status 500 gives fail
            // "httpStatusError:500"; status 200 with another "ret", or with none, hands the raw
            // body to fail.
            if (result.StateCode != 200) {
                SdkInvoke(fail, engine::TextFormat::Format("httpStatusError:{0}", result.StateCode));
                return;
            }
            const auto json = engine::JsonText::Parse(result.Data);
            if (json && engine::JsonText::Get<std::string>(*json, "ret") == "ok")
                SdkInvoke(success, result.Data);
            else
                SdkInvoke(fail, result.Data);
        },
        [fail](const std::string& error) { SdkInvoke(fail, "ajaxError " + error); }, {}, 60);
}

void NerraCloudArchive::GetKeys(SdkActionOf<const CloudArchiveGetKeysResult&> success,
                                SdkActionOf<const std::string&> fail) {
    Request(
        kKeysRoute, engine::Json::object(),
        [success, fail](const std::string& body) {
            // The service writes an empty key list as an object.
            const auto json = engine::JsonText::Parse(ReplaceFirst(body, "\"keys\":{}", "\"keys\":[]"));
            const engine::Json* keys = nullptr;
            // Each level is tested before it is indexed, because the body may have passed Request
            // with "ret" alone.
            if (json && json->contains("data") && (*json)["data"].is_object() &&
                (*json)["data"].contains("keys") && (*json)["data"]["keys"].is_array())
                keys = &(*json)["data"]["keys"];
            if (!keys) {
                engine::Log::Warning("[NerraCloudArchive] 云存档键列表无法读取");
                SdkInvoke(fail, std::string("云存档解析数据失败"));
                return;
            }
            CloudArchiveGetKeysResult result;
            for (const engine::Json& k : *keys) {
                auto key = engine::JsonText::Get<std::string>(k, "key");
                auto version = engine::JsonText::Get<std::int64_t>(k, "version");
                // An entry without a readable key or version is left out, and the rest of the list
                // is still reported.
                if (key && version) result.KeyVersion.push_back({*key, *version});
            }
            SdkInvoke(success, result);
        },
        fail);
}

void NerraCloudArchive::GetData(const std::string& key, SdkActionOf<const CloudArchiveGetDateResult&> success,
                                SdkActionOf<const std::string&> fail) {
    Request(
        kDataRoute, {{"key", key}},
        [key, success](const std::string& body) {
            const auto json = engine::JsonText::Parse(body);
            std::optional<NerraArchiveKeyData> data;
            if (json && json->contains("data")) data = NerraArchiveKeyData::FromJson((*json)["data"]);
            // An entry counts from version 1 upwards; anything else is answered as (key, 0, "")
            // through success, which leaves fail to the errors of Request.
            if (data && data->version > 0)
                SdkInvoke(success, CloudArchiveGetDateResult(data->key, data->version, data->content));
            else
                SdkInvoke(success, CloudArchiveGetDateResult(key, 0, ""));
        },
        fail);
}

void NerraCloudArchive::SetData(const std::string& key, std::int64_t version, const std::string& content) {
    if (!running) {
        ShowUnloginToast();
        return;
    }
    bool replaced = false;
    // Pending holds at most one entry for a key, so the newest store wins and older contents are
    // not sent by later works.
    for (auto& entry : pending)
        if (entry.key == key) {
            entry.Set(version, content);
            replaced = true;
        }
    if (!replaced) pending.push_back({key, version, content});
    // Marks the running work as stale. If it carries version 3 of a key and version 4 is stored
    // now, its end finds a different id and keeps pending, so version 4 goes out with the next
    // work.
    currentWorkId.clear();
}

void NerraCloudArchive::Update() {
    if (!running) return;
    // The counter also runs while nothing is pending, so a store made after a long quiet spell is
    // sent at the next Update.
    counter += engine::Time::RealDeltaTime();
    if (counter > interval && !pending.empty()) StartSync();
}

void NerraCloudArchive::StartSync() {
    // The interval is measured from the start of a work, not from its end. If a new work starts
    // while an older one is still sending, it takes over currentWorkId and the older one no longer
    // clears pending.
    counter = 0;
    interval = kSyncInterval;
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto work = std::make_shared<Work>();
    // The random part keeps two works started in the same millisecond from easily sharing an id.
    work->id = std::to_string(ms) + "_" + std::to_string(engine::Random::Between(1, 50000));
    // A copy, so stores made during the work change pending but not the entries being sent.
    work->entries = pending;
    currentWorkId = work->id;
    SdkInvoke(syncBegin);
    SendEntry(std::move(work), 0);
}

void NerraCloudArchive::SendEntry(std::shared_ptr<Work> work, std::size_t index) {
    // The index must lie inside the work. Index 0 is valid because Update starts a work only when
    // pending is not empty, and later indexes come from the last test below.
    const NerraArchiveKeyData& entry = work->entries[index];
    // Three entries go out marked "do", "do", "end", all with the same work id.
    const bool last = index + 1 == work->entries.size();
    const engine::Json data = {{"key", entry.key},
                               {"version", entry.version},
                               {"content", entry.content},
                               {"work", last ? "end" : "do"},
                               {"work_id", work->id}};
    // The reply can arrive after this component is destroyed; the handle then reads as none and
    // the callbacks stop there.
    engine::Handle<NerraCloudArchive> self(this);
    Request(
        kSaveRoute, data,
        [self, work, index, last](const std::string&) {
            NerraCloudArchive* me = self.Get();
            if (!me) return;
            if (!last) {
                // The next entry waits for this success, so a failure ends the chain. Pending
                // still holds all entries, and the next work sends them again from the first.
                me->SendEntry(work, index + 1);
                return;
            }
            if (me->currentWorkId != work->id) return;  // a store arrived meanwhile: keep it pending
            me->pending.clear();
            SdkInvoke(me->syncEnd);
        },
        [self](const std::string& error) {
            NerraCloudArchive* me = self.Get();
            if (!me) return;
            engine::Log::Warning("[NerraCloudArchive] 云存档同步失败：" + error);
            // Brings the next try forward: with an interval of 20 and a lead of 3 the counter is
            // raised to 17, so a new work starts a little over 3 seconds later. The maximum keeps
            // a counter that is already further on, such as 18, from being set back.
            me->counter = std::max(me->counter, me->interval - kRetryLead);
        });
}
