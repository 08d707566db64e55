/*
 * Runs the model generator as a separate process and judges it by its exit status, its stderr and
 * the files it leaves behind. One test compares two runs over the real descriptions with each
 * other and with the built assets, byte for byte. The other feeds it broken descriptions and
 * expects a failing status, a message naming the reason and no model.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AssetDir;
using testing_support::MakeTempDir;
using testing_support::SourceDir;

// The output folder has to exist before the shell starts, since the redirect opens err.txt inside
// it. The result is the raw std::system status, fit for comparing with zero but not for reading as
// an exit code.
int RunModelGen(const fs::path& src, const fs::path& out) {
    const std::string command = std::string("'") + MODELGEN + "' '" + src.string() + "' '" + out.string() +
                                "' 2>" + (out / "err.txt").string();
    fs::create_directories(out);
    return std::system(command.c_str());
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every .glb below `dir` by its relative path.
std::map<std::string, std::string> Models(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".glb") out[fs::relative(e.path(), dir).string()] = Bytes(e.path());
    return out;
}

TEST(ModelGenTest, TwoRunsWriteTheSameBytesAsTheBuild) {
    const fs::path a = MakeTempDir("modelgen_a"), b = MakeTempDir("modelgen_b");
    ASSERT_EQ(RunModelGen(SourceDir() / "content/models", a), 0) << Bytes(a / "err.txt");
    ASSERT_EQ(RunModelGen(SourceDir() / "content/models", b), 0) << Bytes(b / "err.txt");
    const auto first = Models(a);
    EXPECT_GE(first.size(), 32u);  // four models for each of the eight cars at least
    EXPECT_EQ(first, Models(b));
    EXPECT_EQ(first, Models(AssetDir() / "models"));
    for (const auto& [name, bytes] : first) {
        SCOPED_TRACE(name);
        // Stops before the substr calls on a short file: substr(16, 4) throws below 16 bytes. A
        // binary glTF header takes 12 bytes and the first chunk's length 4 more, so the chunk type
        // starts at byte 16.
        ASSERT_GE(bytes.size(), 20u);
        EXPECT_EQ(bytes.substr(0, 4), "glTF");
        EXPECT_EQ(bytes.substr(16, 4), "JSON");
    }
}

TEST(ModelGenTest, ABrokenDescriptionFailsTheRunAndSaysWhere) {
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"{ \"parts\": [ { \"shape\": \"blob\" } ] }", "part 0: unknown shape 'blob'"},
        {"{ \"parts\": [] }", "'parts' must be a list of at least one part"},
        {"{ \"parts\": [ { \"shape\": \"box\", \"size\": [1, -1, 1] } ] }", "sizes must be positive"},
        {"{ \"parts\": [ { \"shape\": \"box\", \"color\": \"paint\" } ] }", "colour 'paint' is neither"},
        {"{ \"parts\": ", "broken.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path src = MakeTempDir("modelgen_src"), out = MakeTempDir("modelgen_out");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the generator starts.
        std::ofstream(src / "broken.json") << c.text;
        EXPECT_NE(RunModelGen(src, out), 0);
        EXPECT_NE(Bytes(out / "err.txt").find(c.said), std::string::npos) << Bytes(out / "err.txt");
        EXPECT_FALSE(fs::exists(out / "broken.glb"));
    }
}

}  // namespace
