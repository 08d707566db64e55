// The preference store beside a bare SQLite loop with the same file settings, in one temporary folder
// (set PREFS_BENCH_DIR to measure another file system).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;

fs::path BenchDir() {
    const char* env = std::getenv("PREFS_BENCH_DIR");
    const fs::path dir = (env && *env ? fs::path(env) : fs::temp_directory_path()) / "prefs-bench";
    fs::create_directories(dir);
    return dir;
}

// A file of its own for each benchmark, removed with its siblings before and after.
struct BenchFile {
    explicit BenchFile(const std::string& name) : path((BenchDir() / name).string()) { Remove(); }
    ~BenchFile() { Remove(); }
    void Remove() const {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    }
    std::string path;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("car_level_" + std::to_string(1000 + i));
    return keys;
}

void BM_StoreSetIntSave(benchmark::State& state) {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error));
    const BenchFile file("store-set.sqlite3");
    engine::PrefsStore store(file.path);
    const std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        store.SetInt(keys[i % kKeys], i);
        if (!store.Save()) state.SkipWithError("Save failed");
        ++i;
    }
}
BENCHMARK(BM_StoreSetIntSave);

void BM_StoreSetIntUnsaved(benchmark::State& state) {
    const BenchFile file("store-unsaved.sqlite3");
    engine::PrefsStore store(file.path);
    const std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        store.SetInt(keys[i % kKeys], i);
        ++i;
    }
}
BENCHMARK(BM_StoreSetIntUnsaved);

void BM_StoreGetInt(benchmark::State& state) {
    const BenchFile file("store-get.sqlite3");
    engine::PrefsStore store(file.path);
    const std::vector<std::string> keys = Keys();
    for (int k = 0; k < kKeys; ++k) store.SetInt(keys[k], k);
    store.Save();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys]));
}
BENCHMARK(BM_StoreGetInt);

// The same file settings as the store: WAL, FULL sync, one transaction per write.
struct RawDb {
    explicit RawDb(const std::string& path) {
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
    ~RawDb() {
        for (sqlite3_stmt* s : {upsert, select, begin, commit}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    static bool Run(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    bool Upsert(const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        return Run(begin) && Run(upsert) && Run(commit);
    }
    int Get(const std::string& key) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_reset(select);
        return value;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt *upsert = nullptr, *select = nullptr, *begin = nullptr, *commit = nullptr;
};

void BM_SqliteUpsertCommit(benchmark::State& state) {
    const BenchFile file("raw-upsert.sqlite3");
    RawDb raw(file.path);
    const std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        if (!raw.Upsert(keys[i % kKeys], i)) state.SkipWithError("upsert failed");
        ++i;
    }
}
BENCHMARK(BM_SqliteUpsertCommit);

void BM_SqliteSelect(benchmark::State& state) {
    const BenchFile file("raw-select.sqlite3");
    RawDb raw(file.path);
    const std::vector<std::string> keys = Keys();
    for (int k = 0; k < kKeys; ++k) raw.Upsert(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(keys[i++ % kKeys]));
}
BENCHMARK(BM_SqliteSelect);

}  // namespace
