#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/text/JsonText.h"

// One field value of a tracked event or user property; monostate is a missing value.
using KVValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

// The loose object arrays of the older tracking calls: keys and values in turn.
using KVObjectArray = std::vector<KVValue>;

// The value's text form ("True"/"False" for bools, shortest round-trip for floats); empty when missing.
std::string KVValueText(const KVValue& value);
// The value as JSON (null when missing).
engine::Json KVValueJson(const KVValue& value);

// The fields of one tracked event or the user properties, in insertion order.
class KVItems {
public:
    using Entry = std::pair<std::string, KVValue>;

    KVItems() = default;
    KVItems(std::initializer_list<Entry> entries);

    // Adds the field, or replaces the value of a field of that key where it stands.
    KVItems& Add(std::string key, KVValue value);
    const KVValue* Find(std::string_view key) const;
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }
    const std::vector<Entry>& Entries() const { return entries; }

    engine::Json ToJsonValue() const;
    std::string ToJson() const;

    bool operator==(const KVItems&) const = default;

private:
    std::vector<Entry> entries;
};

// A JSON array of the loose values (for log lines).
std::string KVObjectArrayJson(const KVObjectArray& values);
