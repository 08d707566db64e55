// Archive::Set with its flush and Archive::Get, beside a plain SQLite upsert loop with the store's file
// settings, all in one folder (set SAVE_BENCH_DIR to measure another file system).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/save/Archive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;

fs::path BenchDir() {
    const char* env = std::getenv("SAVE_BENCH_DIR");
    const fs::path dir = (env && *env ? fs::path(env) : fs::temp_directory_path()) / "save-bench";
    fs::create_directories(dir);
    return dir;
}

// A store file of its own for each benchmark, removed with its siblings before and after.
struct BenchStore {
    explicit BenchStore(const std::string& name) : path((BenchDir() / name).string()) {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error));
        Remove();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::SetStorePath(path);
        Archive::AllArchieveData.Clear();
    }
    ~BenchStore() {
        engine::PlayerPrefs::Close();
        Remove();
    }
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

void BM_ArchiveSetFlushed(benchmark::State& state) {
    const BenchStore store("archive-set.sqlite3");
    const std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        if (!Archive::Set(keys[i % kKeys], i)) state.SkipWithError("Set did not reach the disk");
        ++i;
    }
}
BENCHMARK(BM_ArchiveSetFlushed);

void BM_ArchiveGet(benchmark::State& state) {
    const BenchStore store("archive-get.sqlite3");
    const std::vector<std::string> keys = Keys();
    for (int k = 0; k < kKeys; ++k) Archive::Set(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Archive::Get(keys[i++ % kKeys], 0));
}
BENCHMARK(BM_ArchiveGet);

// The snapshot the clock hands to the cloud every 30 seconds, over a mirror of kKeys keys.
void BM_ArchiveSnapshotText(benchmark::State& state) {
    const BenchStore store("archive-snapshot.sqlite3");
    const std::vector<std::string> keys = Keys();
    for (int k = 0; k < kKeys; ++k) Archive::Get(keys[k], k % 3 == 0 ? 0.5f * k : static_cast<float>(k));
    for (auto _ : state) benchmark::DoNotOptimize(Archive::CloudSnapshotText());
}
BENCHMARK(BM_ArchiveSnapshotText);

// WAL, FULL sync and one transaction per write, as the store's file has.
struct RawDb {
    explicit RawDb(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                           "excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
    }
    ~RawDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    bool Upsert(const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    }
    int Get(const std::string& key) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_reset(select);
        return value;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
};

void BM_SqliteUpsert(benchmark::State& state) {
    const BenchStore store("raw-upsert.sqlite3");
    RawDb raw(store.path);
    const std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        if (!raw.Upsert(keys[i % kKeys], i)) state.SkipWithError("upsert failed");
        ++i;
    }
}
BENCHMARK(BM_SqliteUpsert);

void BM_SqliteSelect(benchmark::State& state) {
    const BenchStore store("raw-select.sqlite3");
    RawDb raw(store.path);
    const std::vector<std::string> keys = Keys();
    for (int k = 0; k < kKeys; ++k) raw.Upsert(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(keys[i++ % kKeys]));
}
BENCHMARK(BM_SqliteSelect);

}  // namespace
