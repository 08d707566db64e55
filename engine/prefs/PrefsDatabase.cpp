#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cassert>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped only with a migration; a file of any other version is not ours to guess at.
constexpr int kSchemaVersion = 1;
// Files SQLite keeps beside a database; they travel with it when it is moved aside.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

std::string ErrorText(sqlite3* db, int rc) {
    return fmt::format("{} (code {})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a query of constant text and collects the first column of every row.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text ? std::string(text, sqlite3_column_bytes(raw, 0)) : std::string());
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Picks "<path>.broken-<unix time>" (with a counter when taken) and renames the file and its
// siblings there, so the set stays openable together and nothing is overwritten.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    auto taken = [](const std::string& candidate) {
        std::error_code ec;
        if (fs::exists(candidate, ec) || ec) return true;
        for (const char* suffix : kSiblings)
            if (fs::exists(candidate + suffix, ec) || ec) return true;
        return false;
    };
    aside = base;
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kSiblings) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            error = fmt::format("{} (while moving '{}')", ec.message(), from);
            return false;
        }
    }
    return true;
}

// A file path as the path part of an SQLite URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// Reads one row's value by its recorded kind; false when the row does not hold what its kind says.
bool ReadValue(sqlite3_stmt* row, PrefValue& out) {
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    switch (kind) {
        case static_cast<int>(PrefKind::Int): {
            if (type != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        case static_cast<int>(PrefKind::Float): {
            // SQLite keeps NaN as NULL.
            if (type == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
            const double v = sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
            out = static_cast<float>(v);
            return true;
        }
        case static_cast<int>(PrefKind::String): {
            if (type != SQLITE_TEXT) return false;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            out = std::string(text ? text : "", sqlite3_column_bytes(row, 2));
            return true;
        }
        default:
            return false;
    }
}

// SQLite reads a null pointer as SQL NULL, so empty views bind as "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, const PrefValue& value) {
    int rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc != SQLITE_OK) return rc;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(statement, 3, *i);
    if (const auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(statement, 3, *f);
    return BindText(statement, 3, std::get<std::string>(value));
}

static_assert(std::variant_size_v<PrefValue> == 3);
static_assert(static_cast<int>(PrefKind::Int) == 0 && static_cast<int>(PrefKind::Float) == 1 &&
              static_cast<int>(PrefKind::String) == 2);

}  // namespace

void PrefsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsDatabase::PrefsDatabase(std::string path, std::string fileLayer)
    : path(std::move(path)), fileLayer(std::move(fileLayer)) {}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, int busyTimeoutMs,
                                                   const std::string& fileLayer) {
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error(
                fmt::format("prefs: cannot create the folder '{}' of the store '{}': {}; values are "
                            "kept in memory only and Save fails",
                            folder.string(), path, ec.message()));
            return nullptr;
        }
    }

    std::unique_ptr<PrefsDatabase> store(new PrefsDatabase(path, fileLayer));
    std::string problem;
    OpenOutcome outcome = store->TryOpen(busyTimeoutMs, Access::Write, problem);
    if (outcome == OpenOutcome::Broken) {
        store->Close();
        std::string aside, moveError;
        if (!MoveAside(path, aside, moveError)) {
            Log::Error(
                fmt::format("prefs: the store file '{}' cannot be read ({}) and could not be moved aside "
                            "to '{}': {}; values are kept in memory only and Save fails",
                            path, problem, aside, moveError));
            return nullptr;
        }
        Log::Error(
            fmt::format("prefs: the store file '{}' cannot be read ({}); moved it to '{}' and started a "
                        "fresh store",
                        path, problem, aside));
        outcome = store->TryOpen(busyTimeoutMs, Access::Write, problem);
    }
    if (outcome == OpenOutcome::Failed) {
        // A save that can be read but not written (a read-only folder or file) is still the
        // player's: play on with it rather than as a new player.
        std::error_code ec;
        std::string readProblem;
        if (fs::is_regular_file(path, ec) &&
            (store->TryOpen(busyTimeoutMs, Access::Read, readProblem) == OpenOutcome::Ready ||
             store->TryOpen(busyTimeoutMs, Access::ReadImmutable, readProblem) == OpenOutcome::Ready)) {
            Log::Warning(
                fmt::format("prefs: the store file '{}' cannot be written ({}); its saved values are read, "
                            "and changes made in this run are not kept",
                            path, problem));
            return store;
        }
    }
    if (outcome != OpenOutcome::Ready) {
        Log::Error(
            fmt::format("prefs: cannot open the store file '{}': {}; values are kept in memory only and "
                        "Save fails",
                        path, problem));
        return nullptr;
    }
    return store;
}

PrefsDatabase::OpenOutcome PrefsDatabase::TryOpen(int busyTimeoutMs, Access access, std::string& problem) {
    Close();
    readOnly = access != Access::Write;
    int rc = SQLITE_OK;
    const char* layer = fileLayer.empty() ? nullptr : fileLayer.c_str();
    if (access == Access::Write) {
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, layer);
    } else {
        // Immutable: no lock and no shared-memory file, for a folder where neither can be made.
        const std::string uri =
            "file:" + UriPath(path) + (access == Access::ReadImmutable ? "?immutable=1" : "");
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, layer);
    }
    if (rc != SQLITE_OK) {
        problem = ErrorText(db, rc);
        return OpenOutcome::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    auto rollBack = [&] {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    auto failed = [&](int code) {
        problem = ErrorText(db, code);
        rollBack();
        return IsDamage(code) ? OpenOutcome::Broken : OpenOutcome::Failed;
    };

    // The layout check and the creation of a fresh store are one transaction, so a store another
    // process is creating right now is seen either not yet begun or whole, never half made.
    if ((rc = sqlite3_exec(db, readOnly ? "BEGIN" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return failed(rc);
    // Reading the whole file first is what tells a damaged or foreign file from a store of ours.
    std::vector<std::string> check, version, tables, columns;
    if ((rc = QueryColumn(db, "PRAGMA quick_check", check)) != SQLITE_OK) return failed(rc);
    if (check.empty() || check.front() != "ok") {
        rollBack();
        problem = "damaged: " + (check.empty() ? std::string("no check result") : check.front());
        return OpenOutcome::Broken;
    }
    if ((rc = QueryColumn(db, "PRAGMA user_version", version)) != SQLITE_OK) return failed(rc);
    if ((rc = QueryColumn(db, "SELECT name FROM sqlite_master", tables)) != SQLITE_OK) return failed(rc);
    const std::string versionText = version.empty() ? "0" : version.front();
    const bool fresh = versionText == "0" && tables.empty();
    if (!fresh) {
        if (versionText != std::to_string(kSchemaVersion)) {
            rollBack();
            problem = fmt::format("unknown store layout version {}", versionText);
            return OpenOutcome::Broken;
        }
        if ((rc = QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')", columns)) != SQLITE_OK)
            return failed(rc);
        if (columns != std::vector<std::string>{"key", "kind", "value"}) {
            rollBack();
            problem = "no preference table of the expected layout";
            return OpenOutcome::Broken;
        }
    }
    if (fresh && !readOnly) {
        const std::string create = fmt::format(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version={};",
            kSchemaVersion);
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failed(rc);
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
    // A fresh file opened read-only has no table to read from.
    hasTable = !fresh || !readOnly;
    if (readOnly) return OpenOutcome::Ready;

    // Only a file known to be ours is switched to write-ahead logging: a foreign one is moved aside
    // as it was.
    // The switch needs the file to itself; processes opening the same new store at once take turns,
    // each within the busy time-out.
    std::vector<std::string> mode;
    for (int waited = 0;
         (rc = QueryColumn(db, "PRAGMA journal_mode=WAL", mode)) == SQLITE_BUSY && waited < busyTimeoutMs;
         waited += 5) {
        mode.clear();
        sqlite3_sleep(5);
    }
    if (rc != SQLITE_OK) return failed(rc);
    if (mode.empty() || mode.front() != "wal")
        Log::Warning(fmt::format("prefs: '{}' runs without write-ahead logging (journal mode {})", path,
                                 mode.empty() ? std::string("unknown") : mode.front()));
    // FULL syncs the log on every commit, so a Save that returned survives a crash or power loss.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);

    auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc == SQLITE_OK;
    };
    if (!prepare(begin, "BEGIN IMMEDIATE") || !prepare(commit, "COMMIT") || !prepare(rollback, "ROLLBACK") ||
        !prepare(upsert,
                 "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
        !prepare(remove, "DELETE FROM prefs WHERE key = ?1") || !prepare(removeAll, "DELETE FROM prefs"))
        return failed(rc);
    return OpenOutcome::Ready;
}

void PrefsDatabase::Close() {
    for (Statement* statement : {&begin, &commit, &rollback, &upsert, &remove, &removeAll})
        statement->reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int PrefsDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

void PrefsDatabase::LoadAll(const std::function<void(std::string key, PrefValue value)>& visit) {
    assert(db);
    if (!hasTable) return;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    const Statement select(raw);
    if (rc != SQLITE_OK) {
        Log::Error(fmt::format("prefs: cannot read the store '{}': {}", path, ErrorText(db, rc)));
        return;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(raw, 0));
        PrefValue value;
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT || !ReadValue(raw, value)) {
            Log::Warning(fmt::format("prefs: skipping the unreadable entry '{}' in '{}'", key, path));
            continue;
        }
        visit(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE)
        Log::Error(fmt::format("prefs: reading the store '{}' stopped early: {}", path, ErrorText(db, rc)));
}

bool PrefsDatabase::Commit(bool clearAll, std::span<const Change> changes) {
    assert(db && !readOnly);
    int rc = Run(begin.get());
    if (rc == SQLITE_OK && clearAll) rc = Run(removeAll.get());
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
        sqlite3_stmt* statement = it->value ? upsert.get() : remove.get();
        rc = BindText(statement, 1, it->key);
        if (rc == SQLITE_OK && it->value) rc = BindValue(statement, *it->value);
        rc = rc == SQLITE_OK ? Run(statement) : (sqlite3_clear_bindings(statement), rc);
    }
    if (rc == SQLITE_OK) rc = Run(commit.get());
    if (rc == SQLITE_OK) {
        if (!lastCommitError.empty()) Log::Info(fmt::format("prefs: saving to '{}' works again", path));
        lastCommitError.clear();
        return true;
    }

    const std::string error = ErrorText(db, rc);
    if (!sqlite3_get_autocommit(db)) Run(rollback.get());
    // The game saves every second: the same failure is told once, not once a second.
    if (error != lastCommitError)
        Log::Error(
            fmt::format("prefs: saving to '{}' failed: {}; the changes stay in memory and the next Save "
                        "tries again",
                        path, error));
    lastCommitError = error;
    return false;
}

}  // namespace engine
