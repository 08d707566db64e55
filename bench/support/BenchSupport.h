#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace benchmark {
class State;
}

namespace bench_support {

// The built asset folder: $GAME_ASSET_DIR, or the build tree's own.
std::string AssetDir();

// <$envVar or the temporary folder>/<name>, made when missing.
std::filesystem::path BenchDir(const char* envVar, const std::string& name);

// A database file of one benchmark, removed with its -wal and -shm siblings before and after.
struct ScratchDb {
    explicit ScratchDb(std::filesystem::path file);
    ~ScratchDb();
    ScratchDb(const ScratchDb&) = delete;
    ScratchDb& operator=(const ScratchDb&) = delete;
    void Remove() const;
    std::string path;
};

// Appends `count` UI package children, comma-separated, cycling through `kinds`: JSON texts with
// one "%d" that takes the child's number.
void AppendNumberedChildren(std::string& text, int count, std::span<const char* const> kinds);

// Keys shaped like the game's save keys.
std::vector<std::string> Keys(int count);

// A bare SQLite loop with the preference store's file settings (WAL, FULL sync, one transaction
// per write), as the baseline of the store benchmarks.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    bool Upsert(const std::string& key, int value);
    int Get(const std::string& key);

private:
    sqlite3* db = nullptr;
    sqlite3_stmt *upsert = nullptr, *select = nullptr, *begin = nullptr, *commit = nullptr;
};

// The baseline's two loops over `keys` in a fresh database at `path`: one committed upsert per
// iteration, and one select per iteration over rows written beforehand.
void RawUpsertLoop(benchmark::State& state, const std::string& path, const std::vector<std::string>& keys);
void RawSelectLoop(benchmark::State& state, const std::string& path, const std::vector<std::string>& keys);

}  // namespace bench_support
