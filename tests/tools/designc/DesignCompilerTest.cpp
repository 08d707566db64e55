/*
 * Checks that the design compiler pins each fault in the design sources to its file, table, row
 * and column. The fault cases load the default sources into a map, break one thing in memory and
 * run the compiler classes directly. Two further tests compile the untouched sources and run the
 * command-line tool on a broken copy on disk. The edits go through the helpers of DesignSources,
 * which throw when a table or row they name is absent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/tools/designc/DesignSources.h"
#include "tools/designc/DesignCompiler.h"
#include "tools/designc/DesignError.h"

namespace {

namespace fs = std::filesystem;
using Sources = std::map<std::string, DesignJson>;

// One way to break the sources and the location the error must carry. A fault of a whole table has
// no row and an empty column.
struct FaultCase {
    const char* name;
    std::function<void(Sources&)> mutate;
    std::string file;
    std::string table;
    std::optional<std::int64_t> row;
    std::string column;
};

// GoogleTest finds this by argument lookup and shows the case name instead of the raw bytes of the
// struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds every source before validating, since a row may refer to a row of another table. A fault
// may surface at any of the three stages, as the exception leaves from wherever it is thrown.
void Compile(const DesignSchema& schema, const Sources& sources) {
    DesignCompiler compiler(schema);
    for (const auto& [file, doc] : sources) compiler.AddSource(file, doc);
    compiler.Validate();
    compiler.WriteBlob();
}

class DesignCompilerFaults : public ::testing::TestWithParam<FaultCase> {};

// The sources are loaded anew for each case, so one mutation cannot reach the next. Only
// DesignError is caught: a helper that fails to find its row throws another type, which fails the
// test instead of passing for the expected fault.
TEST_P(DesignCompilerFaults, NamesFileTableRowAndColumn) {
    const FaultCase& c = GetParam();
    const DesignSchema schema = DesignSchema::Load(fs::path(DESIGN_SOURCE_DIR) / "schema.json");
    Sources sources = LoadDesignSources(DESIGN_SOURCE_DIR);
    c.mutate(sources);
    try {
        Compile(schema, sources);
        // FAIL returns from the test body, so reaching this line ends the case as a failure.
        FAIL() << "no fault found";
    } catch (const DesignError& e) {
        EXPECT_EQ(e.file, c.file) << e.what();
        EXPECT_EQ(e.table, c.table) << e.what();
        EXPECT_EQ(e.rowId, c.row) << e.what();
        EXPECT_EQ(e.column, c.column) << e.what();
    }
}

// The expected row is the one to be corrected, as it reads after the mutation. A dangling
// reference blames the row that holds it (1002, not 999999), an erased row is named by its lost id
// (31), and cell 11 renumbered to 29 is reported as 29. Removing a stage or a whole source file
// belongs to no single row, hence nullopt and an empty column. The last argument makes the case
// name part of the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, DesignCompilerFaults,
    ::testing::Values(
        FaultCase{"RepeatedId",
                  [](Sources& s) { RowsOf(s, "CarSet").push_back(RowById(RowsOf(s, "CarSet"), 1001)); },
                  "CarSet.json", "CarSet", 1001, "id"},
        FaultCase{"MissingReferencedRow",
                  [](Sources& s) { RowById(RowsOf(s, "CarSet"), 1002)["attribute"][3] = 999999; },
                  "CarSet.json", "CarSet", 1002, "attribute"},
        FaultCase{"EmptyIndexedList",
                  [](Sources& s) { RowById(RowsOf(s, "WeaponSet"), 3001)["levelIds"] = DesignJson::array(); },
                  "WeaponSet.json", "WeaponSet", 3001, "levelIds"},
        FaultCase{"MissingTuningRow", [](Sources& s) { EraseRow(RowsOf(s, "AnythingSet"), 31); },
                  "AnythingSet.json", "AnythingSet", 31, "id"},
        FaultCase{"TuningColumnLeftToItsDefault",
                  [](Sources& s) { RowById(RowsOf(s, "AnythingSet"), 7).erase("intArray"); },
                  "AnythingSet.json", "AnythingSet", 7, "intArray"},
        FaultCase{"WrongType",
                  [](Sources& s) { RowById(RowsOf(s, "LevelSet"), 1001)["otherAINum"] = "three"; },
                  "LevelSet.json", "LevelSet", 1001, "otherAINum"},
        FaultCase{"UnknownColumn", [](Sources& s) { RowById(RowsOf(s, "SoundSet"), 1001)["volum"] = 1; },
                  "SoundSet.json", "SoundSet", 1001, "volum"},
        FaultCase{"MissingColumn", [](Sources& s) { RowById(RowsOf(s, "BulletSet"), 4001).erase("speed"); },
                  "BulletSet.json", "BulletSet", 4001, "speed"},
        FaultCase{"UnknownEnumMember",
                  [](Sources& s) { RowById(RowsOf(s, "WeaponSet"), 3002)["type"] = "Laser"; },
                  "WeaponSet.json", "WeaponSet", 3002, "type"},
        FaultCase{"ShortParallelList",
                  [](Sources& s) { RowById(RowsOf(s, "WeaponSet"), 3002)["bulletDelays"].erase(0); },
                  "WeaponSet.json", "WeaponSet", 3002, "bulletDelays"},
        FaultCase{"EnemyCellNamesNoCar",
                  [](Sources& s) { RowById(RowsOf(s, "dafuwenGridSet"), 7)["paras"][0] = 4242; },
                  "dafuwenGridSet.json", "dafuwenGridSet", 7, "paras"},
        FaultCase{"CellIdOutsideTheBoard",
                  [](Sources& s) { RowById(RowsOf(s, "dafuwenGridSet"), 11)["id"] = 29; },
                  "dafuwenGridSet.json", "dafuwenGridSet", 29, "id"},
        FaultCase{"TextTheScreensNeedMissing", [](Sources& s) { EraseRow(RowsOf(s, "LanguageSet"), 1201); },
                  "LanguageSet.json", "LanguageSet", 1201, "id"},
        FaultCase{"OneLifeStagesNotInNines", [](Sources& s) { RowsOf(s, "challengeSet").erase(0); },
                  "challengeSet.json", "challengeSet", std::nullopt, ""},
        FaultCase{"TableWithoutSource", [](Sources& s) { s.erase("GuideSet.json"); }, "GuideSet.json",
                  "GuideSet", std::nullopt, ""}),
    [](const auto& info) { return info.param.name; });

// The baseline of the fault cases: they start from these same sources, and a fault already present
// here could be reported in place of the one they add.
TEST(DesignCompiler, DefaultSourcesCompile) {
    const DesignSchema schema = DesignSchema::Load(fs::path(DESIGN_SOURCE_DIR) / "schema.json");
    EXPECT_NO_THROW(Compile(schema, LoadDesignSources(DESIGN_SOURCE_DIR)));
}

// Goes through the real executable, so it needs a folder laid out as the tool reads it:
// schema.json beside a tables folder.
TEST(DesignCompiler, CommandLineBuildFailsWithTheLocationAndWritesNothing) {
    const fs::path dir = testing_support::MakeTempDir("designc_fault");
    fs::copy_file(fs::path(DESIGN_SOURCE_DIR) / "schema.json", dir / "schema.json");
    fs::create_directories(dir / "tables");
    Sources sources = LoadDesignSources(DESIGN_SOURCE_DIR);
    // The single fault, whose table, row and column must turn up in the tool's message below.
    RowById(RowsOf(sources, "CarSet"), 1003)["quality"] = "X";
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the tool starts.
    for (const auto& [file, doc] : sources) std::ofstream(dir / "tables" / file) << doc.dump(1);

    const fs::path blob = dir / "design.bytes";
    // popen captures standard output only, so standard error is merged into it to catch the
    // message.
    const std::string command =
        std::string(DESIGNC) + " build " + dir.string() + " " + blob.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // Called once the output is read to its end, because a tool with more to write could otherwise
    // block or die on the closed pipe.
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("CarSet.json: table CarSet, row 1003, column quality"), std::string::npos)
        << output;
    // A failed build must not leave a blob that a later step could take for a good one.
    EXPECT_FALSE(fs::exists(blob));
}

}  // namespace
