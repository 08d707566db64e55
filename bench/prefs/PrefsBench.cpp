// The preference store beside a bare SQLite loop with the same file settings, in one temporary folder
// (set PREFS_BENCH_DIR to measure another file system).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

using bench_support::Keys;

// The loops go round these keys, so after the first 200 rounds each write meets a key that was set
// before.
constexpr int kKeys = 200;

// A file of its own for each benchmark.
struct BenchFile : bench_support::ScratchDb {
    explicit BenchFile(const std::string& name)
        : ScratchDb(bench_support::BenchDir("PREFS_BENCH_DIR", "prefs-bench") / name) {}
};

void BM_StoreSetIntSave(benchmark::State& state) {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error));
    const BenchFile file("store-set.sqlite3");
    // Declared after file, so the store is destroyed before it.
    engine::PrefsStore store(file.path);
    const std::vector<std::string> keys = Keys(kKeys);
    int i = 0;
    for (auto _ : state) {
        // The value is the round number: key 0 gets 0, then 200, then 400. A key never gets the
        // value it already has, so there is a change to save in each round.
        store.SetInt(keys[i % kKeys], i);
        if (!store.Save()) state.SkipWithError("Save failed");
        ++i;
    }
}
BENCHMARK(BM_StoreSetIntSave);

// The same writes with no Save in the loop; the gap to BM_StoreSetIntSave is the cost of saving.
void BM_StoreSetIntUnsaved(benchmark::State& state) {
    const BenchFile file("store-unsaved.sqlite3");
    engine::PrefsStore store(file.path);
    const std::vector<std::string> keys = Keys(kKeys);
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
    const std::vector<std::string> keys = Keys(kKeys);
    // Fills every key before the timing starts, so each read asks for a key that has been set.
    for (int k = 0; k < kKeys; ++k) store.SetInt(keys[k], k);
    store.Save();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys]));
}
BENCHMARK(BM_StoreGetInt);

void BM_SqliteUpsertCommit(benchmark::State& state) {
    const BenchFile file("raw-upsert.sqlite3");
    // The same number of keys from the same helper as the store's benchmarks, in a file of its
    // own.
    bench_support::RawUpsertLoop(state, file.path, Keys(kKeys));
}
BENCHMARK(BM_SqliteUpsertCommit);

void BM_SqliteSelect(benchmark::State& state) {
    const BenchFile file("raw-select.sqlite3");
    bench_support::RawSelectLoop(state, file.path, Keys(kKeys));
}
BENCHMARK(BM_SqliteSelect);

}  // namespace
