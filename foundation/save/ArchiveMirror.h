#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/text/JsonText.h"

// One mirrored save value: none, bool, 32-bit int, 32-bit float or string as the game reads and
// writes them; 64-bit ints and doubles arrive from a loaded cloud snapshot (and 64-bit reads/writes).
using ArchiveValue =
    std::variant<std::monostate, bool, std::int32_t, float, std::string, std::int64_t, double>;

// The keys the run has read or written with their last values, in order of first touch; the
// cloud snapshot is made from it.
class ArchiveMirror {
public:
    using Entry = std::pair<std::string, ArchiveValue>;

    // Adds the key at the end, or replaces its value where it stands.
    void Put(std::string_view key, ArchiveValue value);
    const ArchiveValue* Find(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return entries; }
    std::size_t Count() const { return entries.size(); }
    // Forgets every entry (a new run's mirror).
    void Clear();

    // A JSON object of the entries in order; floats keep their 32-bit value.
    engine::Json ToJson() const;
    // The mirror of a JSON object: booleans, strings, null, whole numbers as 64-bit ints, other
    // numbers as doubles. Members of another kind are left out with a warning.
    static ArchiveMirror FromJson(const engine::Json& object);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
};
