// Replays a fuzz target's seed corpus (and every input a run kept there) through its entry point,
// so the normal suite sees each format's edge inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(FUZZ_SUITE, EveryCorpusInputRunsClean) {
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
        // Every cut of an input is an input too: the readers must stop cleanly wherever data ends.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 16)
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), cut), 0) << entry.path() << " cut at " << cut;
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
