/*
 * Keeps cloud-save entries in a vector that is searched from the front, and converts them to and
 * from one JSON object. Loading and storing both go through Put, which keeps keys unique.
 */
#include "channel/cloud/LocalHostCloudArchive.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/text/JsonText.h"

// The pointer leads into the vector, so it must not be kept across a Put, Clear or FromJson.
const LocalHostCloudArchive::DataItem* LocalHostCloudArchive::Find(std::string_view key) const {
    for (const DataItem& d : data)
        if (d.Key == key) return &d;
    return nullptr;
}

void LocalHostCloudArchive::Put(DataItem item) {
    for (DataItem& d : data)
        if (d.Key == item.Key) {
            d = std::move(item);
            return;
        }
    data.push_back(std::move(item));
}

bool LocalHostCloudArchive::FromJson(std::string_view text) {
    data.clear();
    bool blank = true;
    // Empty text leaves blank true. The cast is needed because isspace is undefined for negative
    // char values, which UTF-8 bytes can be.
    for (const char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (blank) return true;
    auto json = engine::JsonText::Parse(text);
    if (!json || !json->is_object()) return false;
    bool whole = true;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const auto version = engine::JsonText::Get<std::int64_t>(it.value(), "Version");
        const auto content = engine::JsonText::Get<std::string>(it.value(), "Content");
        if (!version || !content) {
            engine::Log::Error("[LocalHostCloudArchive] 跳过无法读取的云存档条目：" + it.key());
            // One bad entry makes the answer false but does not stop the loop: of two entries with
            // one lacking Content, the other is still loaded.
            whole = false;
            continue;
        }
        // The member name is the key; a stored "Key" that disagrees loses.
        Put({it.key(), *version, *content});
    }
    return whole;
}

std::string LocalHostCloudArchive::ToJson() const {
    engine::Json out = engine::Json::object();
    for (const DataItem& d : data) {
        engine::Json item = engine::Json::object();
        item["Key"] = d.Key;
        item["Version"] = d.Version;
        item["Content"] = d.Content;
        out[d.Key] = std::move(item);
    }
    return engine::JsonText::Write(out);
}
