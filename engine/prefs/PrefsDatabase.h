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
    // of ours is renamed to "<path>.broken-<unix time>" and a fresh one is made in its place. Null, after
    // an error line, when no usable file can be had.
    static std::unique_ptr<PrefsDatabase> Open(const std::string& path, int busyTimeoutMs);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Hands every readable row to visit; rows it cannot read are logged and skipped.
    void LoadAll(const std::function<void(std::string key, PrefValue value)>& visit);
    // One durable transaction: deletes every row first when clearAll, then applies the changes in order.
    // False, after an error line, when nothing of it was written.
    bool Commit(bool clearAll, std::span<const Change> changes);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenOutcome { Ready, Broken, Failed };

    explicit PrefsDatabase(std::string path);
    // Broken means the file is not a store of ours; Failed means it could not be used for another reason.
    OpenOutcome TryOpen(int busyTimeoutMs, std::string& problem);
    int Run(sqlite3_stmt* statement);
    void Close();

    std::string path;
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, remove, removeAll;
};

}  // namespace engine
