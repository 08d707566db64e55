/*
 * Holds save values in a vector that keeps the order of first touch, with a hash index from each
 * key to its position there. Put and Find go through the index, while ToJson walks the vector. The
 * index stores positions and not pointers, so it stays right when the vector grows; it relies on
 * entries never being removed singly, only all together by Clear.
 */
#include "foundation/save/ArchiveMirror.h"

#include <limits>

#include "engine/core/Log.h"

void ArchiveMirror::Put(std::string_view key, ArchiveValue value) {
    if (const auto it = index.find(key); it != index.end()) {
        entries[it->second].second = std::move(value);
        return;
    }
    // The index entry is made first because the present size is exactly the position the new entry
    // is about to take.
    index.emplace(std::string(key), entries.size());
    entries.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into the vector: a Put that adds a key may move the entries, and Clear ends
// them, so it must not be held across either.
const ArchiveValue* ArchiveMirror::Find(std::string_view key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second].second;
}

void ArchiveMirror::Clear() {
    entries.clear();
    index.clear();
}

engine::Json ArchiveMirror::ToJson() const {
    engine::Json object = engine::Json::object();
    for (const auto& [key, value] : entries) {
        engine::Json& member = object[key];
        std::visit(
            [&member](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    member = nullptr;
                else if constexpr (std::is_same_v<T, float>)
                    // Held as the exact double of the float, which the writer prints in float form.
                    member = static_cast<double>(v);
                else
                    member = v;
            },
            value);
    }
    return object;
}

ArchiveMirror ArchiveMirror::FromJson(const engine::Json& object) {
    ArchiveMirror mirror;
    for (const auto& [key, value] : object.items()) {
        switch (value.type()) {
            case engine::Json::value_t::null:
                mirror.Put(key, std::monostate{});
                break;
            case engine::Json::value_t::boolean:
                mirror.Put(key, value.get<bool>());
                break;
            case engine::Json::value_t::string:
                mirror.Put(key, value.get<std::string>());
                break;
            case engine::Json::value_t::number_integer:
                mirror.Put(key, value.get<std::int64_t>());
                break;
            case engine::Json::value_t::number_unsigned: {
                const auto v = value.get<std::uint64_t>();
                // Up to 9223372036854775807 the number stays exact as a 64-bit int. Anything
                // larger becomes a double, which may round its last digits.
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    mirror.Put(key, static_cast<std::int64_t>(v));
                else
                    mirror.Put(key, static_cast<double>(v));
                break;
            }
            case engine::Json::value_t::number_float:
                mirror.Put(key, value.get<double>());
                break;
            // Nested arrays and objects end up here, as no alternative of ArchiveValue can hold
            // them.
            default:
                engine::Log::Warning("archive: the cloud snapshot member '" + key +
                                     "' is of an unexpected kind; left out");
                break;
        }
    }
    return mirror;
}
