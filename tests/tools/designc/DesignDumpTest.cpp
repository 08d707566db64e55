/*
 * Runs the tool's dump command on a blob and compares the JSON it prints with what went in. One
 * test takes the built default blob and matches it cell by cell with the source rows, after
 * filling in defaults. The other writes a damaged blob by hand and checks that the dump reports
 * the damage and still gives back what is readable.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/tools/designc/DesignSources.h"
#include "tools/designc/BlobWriter.h"
#include "tools/designc/DesignSchema.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started, so it cannot pass for success.
struct RunResult {
    int status = -1;
    std::string out;
};

RunResult Run(const std::string& command) {
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // This is a wait status, not a plain exit code, so the tests only compare it with 0.
    r.status = pclose(pipe);
    return r;
}

// Standard output must be pure JSON even when the tool fails, or the parse throws. The status is
// stored first.
DesignJson Dump(const fs::path& blob, int* status = nullptr) {
    const RunResult r = Run(std::string(DESIGNC) + " dump " + blob.string() + " 2>/dev/null");
    if (status) *status = r.status;
    return DesignJson::parse(r.out);
}

// Enum cells compare by value whether written as a member name or a number.
std::int64_t EnumValue(const EnumSchema& e, const DesignJson& v) {
    // A name the enum does not know becomes -999999, which will not match a real member on the
    // other side.
    if (v.is_string()) return e.Value(v.get<std::string>()).value_or(-999999);
    return v.get<std::int64_t>();
}

// The value a source row gives a column once defaults are applied.
DesignJson SourceValue(const TableSchema& table, const DesignJson& row, const ColumnSchema& column) {
    if (row.contains(column.name)) return row.at(column.name);
    // The column named here may be absent from the row too, so the lookup recurses until it meets
    // a written value or a fixed default. It relies on the schema ending each such chain in a
    // default.
    if (!column.defaultFrom.empty()) return SourceValue(table, row, *table.FindColumn(column.defaultFrom));
    return *column.defaultValue;
}

// Float cells are narrowed before comparing, because the source holds a double and the blob a
// float: 0.1 comes back as about 0.10000000149, unequal as a double but the same float. Other
// types must match exactly.
void ExpectSameCell(const DesignSchema& schema, const ColumnSchema& column, const DesignJson& source,
                    const DesignJson& dumped, const std::string& where) {
    switch (column.type) {
        case ColumnType::Float:
            EXPECT_EQ(static_cast<float>(source.get<double>()), static_cast<float>(dumped.get<double>()))
                << where;
            break;
        case ColumnType::FloatList:
        case ColumnType::Vec3:
            // Stops the loop from indexing past the shorter list. A failed assertion leaves only
            // this helper, so the caller goes on with the next cell.
            ASSERT_EQ(source.size(), dumped.size()) << where;
            for (std::size_t i = 0; i < source.size(); ++i)
                EXPECT_EQ(static_cast<float>(source[i].get<double>()),
                          static_cast<float>(dumped[i].get<double>()))
                    << where;
            break;
        case ColumnType::Enum: {
            const EnumSchema& e = *schema.FindEnum(column.enumName);
            EXPECT_EQ(EnumValue(e, source), EnumValue(e, dumped)) << where;
            break;
        }
        default:
            EXPECT_EQ(source, dumped) << where;
    }
}

TEST(DesignDump, DefaultBlobGivesBackTheSourceRows) {
    int status = -1;
    const DesignJson dump = Dump(DESIGN_BLOB, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dump.at("skipped").empty());
    EXPECT_TRUE(dump.at("errors").empty()) << dump.at("errors").dump();

    const DesignSchema schema = DesignSchema::Load(fs::path(DESIGN_SOURCE_DIR) / "schema.json");
    auto sources = LoadDesignSources(DESIGN_SOURCE_DIR);
    // Equal counts, together with finding every schema table by name below, rule out extra tables
    // in the dump.
    ASSERT_EQ(dump.at("tables").size(), schema.tables.size());
    for (const TableSchema& table : schema.tables) {
        const DesignJson* dumped = nullptr;
        for (const DesignJson& t : dump.at("tables"))
            if (t.at("name") == table.name) dumped = &t;
        ASSERT_NE(dumped, nullptr) << table.name;
        EXPECT_EQ(dumped->at("id"), table.id);
        const DesignJson& rows = RowsOf(sources, table.name);
        const DesignJson& back = dumped->at("rows");
        ASSERT_FALSE(back.empty()) << table.name;
        ASSERT_EQ(rows.size(), back.size()) << table.name;
        // Rows are paired by position, so the dump must keep the source order as well as the
        // values.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // With the cell count equal to the column count and each column looked up by name, a
            // surplus cell cannot slip through.
            ASSERT_EQ(back[r].size(), table.columns.size()) << table.name;
            for (const ColumnSchema& column : table.columns) {
                const std::string where = table.name + " row " + rows[r].at("id").dump() + " " + column.name;
                ExpectSameCell(schema, column, SourceValue(table, rows[r], column), back[r].at(column.name),
                               where);
            }
        }
    }
}

// The unknown section comes first, so the test also shows that the reader can step over it and go
// on with the next one.
TEST(DesignDump, ReportsWhatItCannotRead) {
    BlobWriter w;
    for (std::int32_t v : {424242, 4, 0, 0}) w.WriteInt(v);  // unknown table, 4 bytes
    // Two rows are announced, but a row takes two ints (id and levelId) and only three follow: 1
    // and 2001 make the first row, and 2 is left without its levelId.
    w.BeginSection(1351712147, 2);                           // bossLevelSet
    for (std::int32_t v : {1, 2001, 2}) w.WriteInt(v);       // second row cut short
    w.EndSection();
    const fs::path blob = testing_support::MakeTempDir("designc_dump") / "broken.bytes";
    const auto bytes = w.Take();
    std::ofstream(blob, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    int status = -1;
    const DesignJson dump = Dump(blob, &status);
    // The damage must show in the exit status as well as in the JSON.
    EXPECT_NE(status, 0);
    ASSERT_EQ(dump.at("skipped").size(), 1u);
    EXPECT_EQ(dump.at("skipped")[0].at("id"), 424242);
    EXPECT_EQ(dump.at("errors").size(), 1u);
    ASSERT_EQ(dump.at("tables").size(), 1u);
    EXPECT_EQ(dump.at("tables")[0].at("name"), "bossLevelSet");
    // The complete row survives and the cut one is left out, not padded.
    EXPECT_EQ(dump.at("tables")[0].at("rows"), DesignJson::parse(R"([{"id":1,"levelId":2001}])"));
}

}  // namespace
