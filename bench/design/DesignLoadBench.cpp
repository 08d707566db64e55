/*
 * Times the parsing of the design tables from a byte blob and, as a yardstick, a plain memcpy of
 * the same bytes. The blob is read from the path in DESIGN_BLOB on first use and kept for the
 * whole process; a second one repeats its bytes ten times. Every run reports bytes processed, so
 * small and large blobs, and parsing and copying, compare as throughput.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/design_tables/ConfigsManager.h"

namespace {

const std::vector<std::uint8_t>& DefaultBlob() {
    static const std::vector<std::uint8_t> blob = [] {
        std::ifstream in(DESIGN_BLOB, std::ios::binary);
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    }();
    return blob;
}

// Ten copies of every section: each table is read ten times, the last copy staying.
const std::vector<std::uint8_t>& TenfoldBlob() {
    static const std::vector<std::uint8_t> blob = [] {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < 10; ++i) out.insert(out.end(), DefaultBlob().begin(), DefaultBlob().end());
        return out;
    }();
    return blob;
}

void Load(benchmark::State& state, const std::vector<std::uint8_t>& blob) {
    // A file that can't be opened reads as zero bytes, so a missing blob ends here with an error
    // instead of a timing of nothing.
    if (blob.empty()) {
        state.SkipWithError("no design blob; build the game_assets target");
        return;
    }
    for (auto _ : state) {
        // Made anew each pass, so building and destroying the manager count in the measured time.
        ConfigsManager tables;
        const bool clean = tables.loadAll(blob);
        benchmark::DoNotOptimize(clean);
        benchmark::DoNotOptimize(tables.LanguageSet.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(blob.size()));
}

void Copy(benchmark::State& state, const std::vector<std::uint8_t>& blob) {
    std::vector<std::uint8_t> target(blob.size());
    for (auto _ : state) {
        std::memcpy(target.data(), blob.data(), blob.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as observed; otherwise it could drop the
        // repeated memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(blob.size()));
}

void BM_LoadDefaultBlob(benchmark::State& state) {
    Load(state, DefaultBlob());
}
void BM_LoadTenfoldBlob(benchmark::State& state) {
    Load(state, TenfoldBlob());
}
void BM_MemcpyDefaultBlob(benchmark::State& state) {
    Copy(state, DefaultBlob());
}
void BM_MemcpyTenfoldBlob(benchmark::State& state) {
    Copy(state, TenfoldBlob());
}

BENCHMARK(BM_LoadDefaultBlob);
BENCHMARK(BM_LoadTenfoldBlob);
BENCHMARK(BM_MemcpyDefaultBlob);
BENCHMARK(BM_MemcpyTenfoldBlob);

}  // namespace
