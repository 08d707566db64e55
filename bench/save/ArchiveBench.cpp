// Archive::Set with its flush and Archive::Get, beside a plain SQLite upsert loop with the store's file
// settings, all in one folder (set SAVE_BENCH_DIR to measure another file system).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"

namespace {

using bench_support::Keys;

constexpr int kKeys = 200;

// A store file of its own for each benchmark, removed with its siblings before and after.
struct BenchStore : bench_support::ScratchDb {
    explicit BenchStore(const std::string& name)
        : ScratchDb(bench_support::BenchDir("SAVE_BENCH_DIR", "save-bench") / name) {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error));
        engine::Prefs::Close();
        engine::Prefs::SetStorePath(path);
        Archive::AllArchieveData.Clear();
    }
    ~BenchStore() { engine::Prefs::Close(); }
};

void BM_ArchiveSetFlushed(benchmark::State& state) {
    const BenchStore store("archive-set.sqlite3");
    const std::vector<std::string> keys = Keys(kKeys);
    int i = 0;
    for (auto _ : state) {
        if (!Archive::Set(keys[i % kKeys], i)) state.SkipWithError("Set did not reach the disk");
        ++i;
    }
}
BENCHMARK(BM_ArchiveSetFlushed);

void BM_ArchiveGet(benchmark::State& state) {
    const BenchStore store("archive-get.sqlite3");
    const std::vector<std::string> keys = Keys(kKeys);
    for (int k = 0; k < kKeys; ++k) Archive::Set(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Archive::Get(keys[i++ % kKeys], 0));
}
BENCHMARK(BM_ArchiveGet);

// The snapshot the clock hands to the cloud every 30 seconds, over a mirror of kKeys keys.
void BM_ArchiveSnapshotText(benchmark::State& state) {
    const BenchStore store("archive-snapshot.sqlite3");
    const std::vector<std::string> keys = Keys(kKeys);
    for (int k = 0; k < kKeys; ++k) Archive::Get(keys[k], k % 3 == 0 ? 0.5f * k : static_cast<float>(k));
    for (auto _ : state) benchmark::DoNotOptimize(Archive::CloudSnapshotText());
}
BENCHMARK(BM_ArchiveSnapshotText);

void BM_SqliteUpsert(benchmark::State& state) {
    const BenchStore store("raw-upsert.sqlite3");
    bench_support::RawUpsertLoop(state, store.path, Keys(kKeys));
}
BENCHMARK(BM_SqliteUpsert);

void BM_SqliteSelect(benchmark::State& state) {
    const BenchStore store("raw-select.sqlite3");
    bench_support::RawSelectLoop(state, store.path, Keys(kKeys));
}
BENCHMARK(BM_SqliteSelect);

}  // namespace
