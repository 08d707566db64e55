/*
 * Builds design blobs in memory, loads them with ConfigsManager and checks the rows, the report
 * and the log. A blob is a run of sections, each with a 12-byte header of table id, byte length
 * and row count, followed by the rows. The helpers either write a correct section through
 * BlobWriter or a bare header whose fields disagree with the data. Most cases ask the same
 * question: where does the walk go on after a bad or unknown section, and which rows are left? A
 * good section placed after or before the bad one gives the answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "tools/designc/BlobWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::pair<std::int32_t, std::int32_t>>;

// bossLevelSet is the smallest table: id and level id, 8 bytes a row.
Bytes BossLevelSection(const Rows& rows) {
    BlobWriter w;
    // The row count is given up front, while the byte length covers the rows only. One row gives
    // length 8 and count 1, with the 12 header bytes left out of the length.
    w.BeginSection(bossLevelSet::kTableId, static_cast<std::int32_t>(rows.size()));
    for (const auto& [id, level] : rows) {
        w.WriteInt(id);
        w.WriteInt(level);
    }
    w.EndSection();
    return w.Take();
}

Bytes MainSetSection(std::int32_t id, const std::vector<std::int32_t>& cars) {
    BlobWriter w;
    w.BeginSection(MainSet::kTableId, 1);
    w.WriteInt(id);
    w.WriteListInt(cars);
    w.EndSection();
    return w.Take();
}

// A header whose fields say whatever the case needs.
Bytes Header(std::int32_t tableId, std::int32_t byteLength, std::int32_t rowCount) {
    // Plain integers are written here instead of BeginSection and EndSection, so the length and
    // the count can contradict what follows.
    BlobWriter w;
    w.WriteInt(tableId);
    w.WriteInt(byteLength);
    w.WriteInt(rowCount);
    return w.Take();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads the list, not the map, so the ids come in blob order and a repeated id shows up twice.
std::vector<std::int32_t> ListIds(const bossLevelSet& table) {
    std::vector<std::int32_t> ids;
    for (const bossLevelItem* row : table.getList()) ids.push_back(row->id());
    return ids;
}

class ConfigsManagerLoad : public ::testing::Test {
protected:
    // One level above Error mutes the console, since many of these tests cause errors on purpose.
    // The capture below still receives the lines.
    ConfigsManagerLoad() { engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1); }
    ~ConfigsManagerLoad() override {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Warning));
    }

    bool Load(const Bytes& blob) { return tables.loadAll(blob, &report); }

    // Googletest builds a new fixture object for each test, so the tables, the report and the
    // captured log start out empty.
    ConfigsManager tables;
    DesignLoadReport report;
    engine::LogCapture log;
};

TEST_F(ConfigsManagerLoad, ReadsTheWorkedSection) {
    const Bytes blob = {0x50, 0x91, 0x7D, 0x93, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00,
                        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0xD1};
    EXPECT_TRUE(Load(blob));
    ASSERT_NE(tables.bossLevelSet.GetItem(1), nullptr);
    EXPECT_EQ(tables.bossLevelSet.GetItem(1)->levelId(), 2001);
    EXPECT_EQ(tables.bossLevelSet.GetItem(2), nullptr);
    // Ties BlobWriter to the bytes written by hand above. The other tests build their blobs with
    // the writer, so they depend on this match.
    EXPECT_EQ(BossLevelSection({{1, 2001}}), blob);
}

TEST_F(ConfigsManagerLoad, EmptyBlobLeavesEveryTableEmpty) {
    // A blob without any section counts as a successful load, not as an error.
    EXPECT_TRUE(Load({}));
    int tablesSeen = 0;
    tables.ForEachTable([&](std::int32_t, const auto& table) {
        ++tablesSeen;
        EXPECT_EQ(table.Count(), 0u) << table.Name();
        // IsLoad tells whether a section for the table was read, not whether it has rows. A
        // section with zero rows sets it, as a later test shows.
        EXPECT_FALSE(table.IsLoad()) << table.Name();
    });
    // The number has to change together with the set of tables. It also shows that the checks
    // inside the loop really ran.
    EXPECT_EQ(tablesSeen, 34);
    EXPECT_EQ(tables.CarSet.GetItem(1001), nullptr);
}

TEST_F(ConfigsManagerLoad, UnknownTableIsSkippedByItsLength) {
    // The 20 filler bytes match the declared length of 20. The row layout of an unknown table is
    // not known, so only the length can lead to the next header.
    const Bytes unknown = Concat({Header(12345, 20, 3), Bytes(20, 0xAB)});
    EXPECT_TRUE(Load(Concat({unknown, MainSetSection(1, {1001, 1002})})));
    ASSERT_NE(tables.MainSet.GetItem(1), nullptr);
    EXPECT_EQ(tables.MainSet.GetItem(1)->shopMotorcycle(), (std::vector<std::int32_t>{1001, 1002}));
    ASSERT_EQ(report.sections.size(), 2u);
    EXPECT_EQ(report.sections[0].status, DesignSectionReport::Status::Skipped);
}

TEST_F(ConfigsManagerLoad, UnknownTableLengthsThatLie) {
    // Past the end: the skip stops there and the walk ends with what came before.
    EXPECT_TRUE(Load(Concat({BossLevelSection({{1, 2001}}), Header(777, 5000, 1), Bytes(3, 0)})));
    EXPECT_NE(tables.bossLevelSet.GetItem(1), nullptr);

    // Negative: nothing is skipped and the next header follows the 12 header bytes.
    ConfigsManager again;
    EXPECT_TRUE(again.loadAll(Concat({Header(777, -40, 1), MainSetSection(3, {})})));
    EXPECT_NE(again.MainSet.GetItem(3), nullptr);
}

TEST_F(ConfigsManagerLoad, TruncatedRowKeepsTheCompleteRows) {
    Bytes blob = BossLevelSection({{1, 2001}, {2, 2002}, {3, 2003}});
    // Three rows take 24 bytes, and cutting 5 leaves 19: two whole rows and 3 bytes of the third.
    // The header still promises three rows, so the read of the third id runs out of data.
    blob.resize(blob.size() - 5);
    EXPECT_FALSE(Load(blob));
    // Rows are kept one by one as they are completed, so a failure does not undo the ones before
    // it.
    EXPECT_EQ(ListIds(tables.bossLevelSet), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "import data error: "));
    ASSERT_FALSE(log.Records().empty());
    const std::string& line = log.Records().back().text;
    // The position of the last match equals the line length minus the name length, so the log line
    // must end with this name.
    EXPECT_EQ(line.rfind("bossLevelItem.bytes"), line.size() - std::string("bossLevelItem.bytes").size());
    ASSERT_EQ(report.sections.size(), 1u);
    EXPECT_EQ(report.sections[0].status, DesignSectionReport::Status::Failed);
}

TEST_F(ConfigsManagerLoad, HeaderCutShortEndsTheLoadAndKeepsEarlierTables) {
    const Bytes good = BossLevelSection({{1, 2001}});
    const Bytes next = MainSetSection(1, {1001});
    // Tries every incomplete header. A cut of 0 would be a proper end of the blob and a cut of 12
    // a complete header, so neither belongs here.
    for (std::size_t cut = 1; cut <= 11; ++cut) {
        ConfigsManager t;
        DesignLoadReport r;
        Bytes blob = good;
        blob.insert(blob.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(t.loadAll(blob, &r)) << cut;
        EXPECT_NE(t.bossLevelSet.GetItem(1), nullptr) << cut;
        EXPECT_EQ(t.MainSet.Count(), 0u) << cut;
        // A broken header has its own field in the report, because no section can be named for it
        // yet.
        EXPECT_FALSE(r.headerError.empty()) << cut;
    }
}

TEST_F(ConfigsManagerLoad, RepeatedIdKeepsTheFirstRowAndStopsThatSection) {
    // The second row with id 5 stops the section. By then it is already in the list, which reads
    // 5, 7, 5, but the map keeps the first row with level 2001. Row 9 is not read. The section's
    // length then leads on to MainSet, which loads normally even though the call as a whole
    // returns false.
    const Bytes blob =
        Concat({BossLevelSection({{5, 2001}, {7, 2002}, {5, 2003}, {9, 2004}}), MainSetSection(1, {1001})});
    EXPECT_FALSE(Load(blob));
    EXPECT_EQ(ListIds(tables.bossLevelSet), (std::vector<std::int32_t>{5, 7, 5}));
    EXPECT_EQ(tables.bossLevelSet.getMap().size(), 2u);
    EXPECT_EQ(tables.bossLevelSet.GetItem(5)->levelId(), 2001);
    EXPECT_EQ(tables.bossLevelSet.GetItem(9), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bossLevelSet same key:5"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "import data error: "));
    EXPECT_NE(tables.MainSet.GetItem(1), nullptr);
}

TEST_F(ConfigsManagerLoad, FailedSectionWithNegativeLengthStillMovesOn) {
    // The walk resumes right after the header, where the failed rows are read as the next header;
    // moving back by the negative length would read the same section forever.
    BlobWriter w;
    // A header with length -12 and two rows, (1, 2001) and (1, 2002); the repeated id 1 makes the
    // section fail. As a header is 12 bytes long, moving by -12 from its end would lead straight
    // back to it. Going on after it instead, the walk takes 1, 2001, 1 as the next header.
    for (std::int32_t v : {bossLevelSet::kTableId, -12, 2, 1, 2001, 1, 2002}) w.WriteInt(v);
    const Bytes blob = w.Take();
    EXPECT_FALSE(Load(blob));
    EXPECT_EQ(ListIds(tables.bossLevelSet), (std::vector<std::int32_t>{1, 1}));
}

TEST_F(ConfigsManagerLoad, SectionsKeepBlobOrderAndLaterSectionsReplace) {
    // The second section for the same table replaces the first one whole, so id 9 is gone and not
    // merged in. The list keeps 3, 1, 2 as written, without sorting.
    EXPECT_TRUE(Load(Concat({BossLevelSection({{9, 1}}), BossLevelSection({{3, 1}, {1, 1}, {2, 1}})})));
    EXPECT_EQ(ListIds(tables.bossLevelSet), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(tables.bossLevelSet.GetItem(9), nullptr);
}

TEST_F(ConfigsManagerLoad, ZeroOrNegativeRowCountReadsNothingAndIgnoresTheLength) {
    for (std::int32_t count : {0, -3}) {
        ConfigsManager t;
        // Had the length of 999 been used, the walk would have run past the MainSet section.
        // Finding row 4 shows that it went on directly after the header.
        EXPECT_TRUE(t.loadAll(Concat({Header(bossLevelSet::kTableId, 999, count), MainSetSection(4, {})})))
            << count;
        EXPECT_EQ(t.bossLevelSet.Count(), 0u);
        EXPECT_TRUE(t.bossLevelSet.IsLoad());
        EXPECT_NE(t.MainSet.GetItem(4), nullptr) << count;
    }
}

TEST_F(ConfigsManagerLoad, RowsKeepOddBytesAsRead) {
    BlobWriter w;
    w.BeginSection(SoundSet::kTableId, 1);
    w.WriteInt(1008);
    // A long text checks that the loader keeps the full length and still finds the fields after
    // it.
    w.WriteUTF(std::string(6000, 's'));
    w.WriteFloat(0.0f);
    w.WriteFloat(0.5f);
    // The flag is true for any non-zero byte, so 2 is read the same as 1.
    w.WriteBytes(Bytes{0x02});  // the loop flag
    w.EndSection();
    w.BeginSection(BulletSet::kTableId, 1);
    w.WriteInt(4001);
    w.WriteUTF("Entities/Bullets/B");
    w.WriteUTF("");
    w.WriteInt(99);  // no such BulletType
    for (int i = 0; i < 4; ++i) w.WriteFloat(1.0f);
    w.EndSection();
    EXPECT_TRUE(Load(w.Take()));
    const SoundItem* sound = tables.SoundSet.GetItem(1008);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clipPath().size(), 6000u);
    EXPECT_TRUE(sound->IsLoop());
    ASSERT_NE(tables.BulletSet.GetItem(4001), nullptr);
    // The unknown number is kept as it was read, not replaced by a default or rejected, so a cast
    // back gives 99 again.
    EXPECT_EQ(static_cast<std::int32_t>(tables.BulletSet.GetItem(4001)->type()), 99);
}

// The file name stands apart from the message, so the line reads "…: /path/design.bytes".
TEST_F(ConfigsManagerLoad, UnreadableFileNamesItAfterASeparator) {
    EXPECT_FALSE(tables.loadAllFromFile("/nonexistent/design.bytes"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "design blob cannot be read: /nonexistent/design.bytes"));
}

}  // namespace
