/*
 * Serves preferences from a map in memory, filled once from the database, so reads never touch the
 * file. Changes land in the map at once and their keys are noted in a dirty set, which Save hands
 * to the database as one transaction. Without a writable database, reads and changes still work in
 * memory, but Save returns false.
 */
#include "engine/prefs/PrefsStore.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {

PrefsStore::PrefsStore(std::string path) : PrefsStore(PrefsOptions{std::move(path)}) {}

PrefsStore::PrefsStore(PrefsOptions options) : options(std::move(options)) {
    // The parameter of the same name has been moved from by now, hence this->options.
    db = PrefsDatabase::Open(this->options.path, this->options.busyTimeoutMs, this->options.fileLayer);
    if (db)
        db->LoadAll(
            [this](std::string key, PrefValue value) { values.emplace(std::move(key), std::move(value)); });
}

PrefsStore::~PrefsStore() {
    // A store that cannot save said so when it opened.
    if (IsPersistent() && PendingCount() > 0)
        Log::Warning(fmt::format("prefs: closing '{}' with {} unsaved change(s); they are dropped",
                                 options.path, PendingCount()));
}

bool PrefsStore::IsPersistent() const {
    return db != nullptr && !db->ReadOnly();
}

bool PrefsStore::IsReadOnly() const {
    return db != nullptr && db->ReadOnly();
}

// Null both for a missing key and for one holding another kind: GetInt on a key set with SetFloat
// gives the default, as nothing is converted.
template <typename T>
const T* PrefsStore::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PrefsStore::Set(std::string_view key, PrefValue value) {
    if (const auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    MarkDirty(key);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, PrefValue(std::in_place_type<std::int32_t>, value));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(std::in_place_type<float>, value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::in_place_type<std::string>, value));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    MarkDirty(key);
}

// Earlier dirty keys can be forgotten because the commit deletes every row first; keys set
// afterwards are noted anew and written after that.
void PrefsStore::DeleteAll() {
    values.clear();
    dirty.clear();
    clearAll = true;
}

void PrefsStore::MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

bool PrefsStore::Save() {
    // Opening told why this store cannot save; telling it again on every Save would flood the log.
    if (!IsPersistent()) return false;
    if (PendingCount() == 0) return true;

    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(dirty.size());
    // Only keys are noted, so one set three times is written once with its latest value, and one
    // no longer in the map becomes a delete. The changes point into both containers, which must
    // stay untouched until Commit returns.
    for (const std::string& key : dirty) {
        const auto it = values.find(key);
        changes.push_back({key, it == values.end() ? nullptr : &it->second});
    }
    // On failure the dirty keys and clearAll stay, so the next Save sends the whole set again.
    if (!db->Commit(clearAll, changes)) return false;
    dirty.clear();
    clearAll = false;
    return true;
}

}  // namespace engine
