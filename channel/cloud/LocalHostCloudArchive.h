#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries of the local cloud-save server, in insertion order.
class LocalHostCloudArchive {
public:
    struct DataItem {
        std::string Key;
        std::int64_t Version = 0;
        std::string Content;
        bool operator==(const DataItem&) const = default;
    };

    const std::vector<DataItem>& Data() const { return data; }
    const DataItem* Find(std::string_view key) const;
    // Replaces the entry of that key where it stands, or appends it.
    void Put(DataItem item);
    void Clear() { data.clear(); }

    // Replaces the entries from the stored text: empty or blank text gives none. Answers false when
    // the text is not wholly readable: not a JSON object (no entries then), or an entry that is not
    // a proper object (that entry skipped, with a log line).
    bool FromJson(std::string_view text);
    // {"key":{"Key":...,"Version":...,"Content":...},...}
    std::string ToJson() const;

private:
    std::vector<DataItem> data;
};
