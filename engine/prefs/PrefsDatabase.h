#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite file under a preference store: opens it (moving an unreadable file aside), reads its rows
// and commits changes. Keys and values only ever reach SQL as bound parameters.
class PrefsDatabase {
public:
    // One change of a commit; value nullptr deletes the key.
    struct Change {
        std::string_view key;
        const PrefValue* value;
    };

    // Opens or creates the store file, creating its folder when missing. A file that is not a store
    // of ours is renamed to "<path>.broken-<unix time>" and a fresh one is made in its place. A store
    // that can be read but not written opens read-only, after one warning. Null, after an error line,
    // when no usable file can be had. fileLayer names a registered SQLite file layer; empty is the default.
    static std::unique_ptr<PrefsDatabase> Open(const std::string& path, int busyTimeoutMs,
                                               const std::string& fileLayer = {});
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Hands every readable row to visit; rows it cannot read are logged and skipped.
    void LoadAll(const std::function<void(std::string key, PrefValue value)>& visit);
    // One durable transaction: deletes every row first when clearAll, then applies the changes in order.
    // False, after an error line, when nothing of it was written. Never on a read-only store.
    bool Commit(bool clearAll, std::span<const Change> changes);
    // Opened read-only: the saved values are there, Commit is not.
    bool ReadOnly() const { return readOnly; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenOutcome { Ready, Broken, Failed };
    enum class Access { Write, Read, ReadImmutable };

    PrefsDatabase(std::string path, std::string fileLayer);
    // Broken means the file is not a store of ours; Failed means it could not be used for another reason.
    OpenOutcome TryOpen(int busyTimeoutMs, Access access, std::string& problem);
    int Run(sqlite3_stmt* statement);
    void Close();

    std::string path;
    std::string fileLayer;
    sqlite3* db = nullptr;
    bool readOnly = false;
    bool hasTable = true;
    // The last Commit failure told, so that a failure repeated every second is told once.
    std::string lastCommitError;
    Statement begin, commit, rollback, upsert, remove, removeAll;
};

}  // namespace engine
