/*
 * Plain records for archive traffic. NerraArchiveKeyData is the one that converts itself: ToJson
 * and FromJson use the same three member names, so either side must change together with the
 * other.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "channel/sdk/SdkRecords.h"
#include "engine/text/JsonText.h"

// One cloud-save entry as the remote archive services carry it.
struct NerraArchiveKeyData {
    std::string key;
    std::int64_t version = 0;
    std::string content;

    // The key stays as it is, so an entry can be updated where it stands in a list.
    void Set(std::int64_t newVersion, std::string newContent) {
        version = newVersion;
        content = std::move(newContent);
    }
    NerraArchiveKeyData Clone() const { return *this; }
    engine::Json ToJson() const { return {{"key", key}, {"version", version}, {"content", content}}; }
    // None when a member is missing or of the wrong kind.
    static std::optional<NerraArchiveKeyData> FromJson(const engine::Json& json);
    bool operator==(const NerraArchiveKeyData&) const = default;
};

struct NerraArchiveReq64KData {
    std::int64_t version = 0;
    std::string key;
    std::string content;
};

struct NerraArchiveReqAllKeyData {
    std::vector<ArchiveKeyInfo> keys;
    std::int32_t count = 0;
};

// The answer envelope of the archive service.
template <class T>
struct NerraArchiveModel {
    std::string ret;
    T data{};
};

// Defined in a header, so it must be inline; otherwise two sources including it would clash at
// link time.
inline std::optional<NerraArchiveKeyData> NerraArchiveKeyData::FromJson(const engine::Json& json) {
    auto key = engine::JsonText::Get<std::string>(json, "key");
    auto version = engine::JsonText::Get<std::int64_t>(json, "version");
    auto content = engine::JsonText::Get<std::string>(json, "content");
    // Only absence or a wrong kind fails here: version 0 and empty content are present values and
    // pass.
    if (!key || !version || !content) return std::nullopt;
    // The values follow the declaration order of the members, so reordering those means reordering
    // these.
    return NerraArchiveKeyData{std::move(*key), *version, std::move(*content)};
}
