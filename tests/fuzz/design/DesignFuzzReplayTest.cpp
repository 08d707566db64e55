/*
 * Runs the design blob fuzz entry point over saved inputs, cut blobs and one damaged blob, so an
 * ordinary test run covers them without a fuzzer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target this test is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every saved fuzz input, plus every prefix of the default blob at a coarse stride, runs clean.
TEST(DesignFuzzReplay, CorpusAndCutBlobsLoadClean) {
    for (const auto& entry : fs::directory_iterator(DESIGN_FUZZ_CORPUS)) {
        const std::vector<std::uint8_t> bytes = ReadFile(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
    }
    const std::vector<std::uint8_t> blob = ReadFile(DESIGN_BLOB);
    // An unreadable blob reads as empty, and the loops below would then prove almost nothing.
    ASSERT_FALSE(blob.empty());
    // Starts at 0, so the empty input is covered too.
    for (std::size_t cut = 0; cut <= blob.size(); cut += 997)
        EXPECT_EQ(LLVMFuzzerTestOneInput(blob.data(), cut), 0);
    std::vector<std::uint8_t> flipped = blob;
    // Leaves the first four bytes intact and damages every 211th byte from there on.
    for (std::size_t i = 4; i < flipped.size(); i += 211) flipped[i] ^= 0xA5;
    EXPECT_EQ(LLVMFuzzerTestOneInput(flipped.data(), flipped.size()), 0);
}

}  // namespace
