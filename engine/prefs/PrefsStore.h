#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/prefs/PrefValue.h"

namespace engine {

class PrefsDatabase;

// Settings of one preference store.
struct PrefsOptions {
    // The store file; its folder is created when missing.
    std::string path;
    // How long a Save waits while another connection writes the same file.
    int busyTimeoutMs = 2000;
    // The SQLite file layer to open the file through, by its registered name; empty is SQLite's own.
    // Lets a test put a failing disk under a store.
    std::string fileLayer = {};
};

// A key-value preference store over one SQLite file. Every write is readable at once; Save commits all
// changes since the last Save as one durable transaction. Changes not saved when the store closes are
// dropped (a warning says how many), the same as after a crash. When the file can be read but not
// written the store holds its saved values read-only; when it cannot be used at all, no values. Either
// way changes live in memory only, every Save returns false, and the reason is logged once, on opening.
// Main thread only.
class PrefsStore {
public:
    explicit PrefsStore(std::string path);
    explicit PrefsStore(PrefsOptions options);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key held as another kind reads as the given default, as does a missing key.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key as another kind replaces what it held.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last Save in one transaction that is on disk when this returns true.
    // On false (logged) the changes stay readable and pending, and the next Save tries them again.
    bool Save();

    const std::string& Path() const { return options.path; }
    // False when changes cannot reach the file: it could not be opened, or only for reading.
    bool IsPersistent() const;
    // The file's saved values are loaded, but it cannot be written.
    bool IsReadOnly() const;
    // Keys changed since the last successful Save (a DeleteAll counts as one more).
    std::size_t PendingCount() const { return dirty.size() + (clearAll ? 1 : 0); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using KeyEqual = std::equal_to<>;

    // The value of key when it holds kind T.
    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, PrefValue value);
    void MarkDirty(std::string_view key);

    PrefsOptions options;
    std::unique_ptr<PrefsDatabase> db;
    // Saved values with unsaved changes applied; what every read answers from.
    std::unordered_map<std::string, PrefValue, KeyHash, KeyEqual> values;
    // Keys written or deleted since the last Save.
    std::unordered_set<std::string, KeyHash, KeyEqual> dirty;
    // A DeleteAll since the last Save: the file's rows are all deleted before the dirty keys are written.
    bool clearAll = false;
};

}  // namespace engine
