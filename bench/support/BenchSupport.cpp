/*
 * Gives the benchmarks their folders, scratch databases, generated keys and package text, and a
 * plain SQLite baseline. ScratchDb clears a database path on construction and destruction, so each
 * run starts from an empty file. RawDb opens that path and prepares its four statements once; the
 * two loops then reuse them, so opening, table creation and SQL parsing stay outside the timed
 * iterations. A RawDb must be gone before its ScratchDb removes the files, which the loops ensure
 * by holding it as a local.
 */
#include "bench/support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench_support {
namespace fs = std::filesystem;

std::string AssetDir() {
    const char* dir = std::getenv("GAME_ASSET_DIR");
    return dir && *dir ? dir : GAME_BUILD_ASSET_DIR;
}

fs::path BenchDir(const char* envVar, const std::string& name) {
    const char* env = std::getenv(envVar);
    const fs::path dir = (env && *env ? fs::path(env) : fs::temp_directory_path()) / name;
    fs::create_directories(dir);
    return dir;
}

ScratchDb::ScratchDb(fs::path file) : path(file.string()) {
    Remove();
}

ScratchDb::~ScratchDb() {
    Remove();
}

void ScratchDb::Remove() const {
    // The -wal file can hold committed pages, so one left behind could not be paired with a fresh
    // database. fs::remove returns false for a missing file, so the first run passes too.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
}

void AppendNumberedChildren(std::string& text, int count, std::span<const char* const> kinds) {
    for (int i = 0; i < count; ++i) {
        char buf[256];
        // Kinds must not be empty, as the index is taken modulo its size. With five kinds, child 5
        // uses kinds[0] again and is numbered 5. A finished child must fit in 255 characters, or
        // snprintf cuts it and the JSON breaks.
        std::snprintf(buf, sizeof buf, kinds[static_cast<std::size_t>(i) % kinds.size()], i);
        if (i) text += ",";
        text += buf;
    }
}

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("car_level_" + std::to_string(1000 + i));
    return keys;
}

namespace {
bool Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    // The reset lets the same prepared statement run again; it keeps the bindings.
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}
}  // namespace

RawDb::RawDb(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE "
                       "SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
}

RawDb::~RawDb() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (sqlite3_stmt* s : {upsert, select, begin, commit}) sqlite3_finalize(s);
    sqlite3_close(db);
}

bool RawDb::Upsert(const std::string& key, int value) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the key must outlive the
    // step below.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    return Run(begin) && Run(upsert) && Run(commit);
}

int RawDb::Get(const std::string& key) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The column is read before the reset, which ends the row. A missing key gives 0.
    const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
    sqlite3_reset(select);
    return value;
}

void RawUpsertLoop(benchmark::State& state, const std::string& path, const std::vector<std::string>& keys) {
    RawDb raw(path);
    std::size_t i = 0;
    for (auto _ : state) {
        if (!raw.Upsert(keys[i % keys.size()], static_cast<int>(i))) state.SkipWithError("upsert failed");
        ++i;
    }
}

void RawSelectLoop(benchmark::State& state, const std::string& path, const std::vector<std::string>& keys) {
    RawDb raw(path);
    for (std::size_t k = 0; k < keys.size(); ++k) raw.Upsert(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(keys[i++ % keys.size()]));
}

}  // namespace bench_support
