// The dice board: seeded generation, enemy placement and the stored enemy power.
#include <map>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using engine::Json;

// Used both as a row id and as a type. Row 7 has this type as well, but comparing a stored cell
// with it matches row 6 only.
constexpr int kEnemy = 6;

// The powers go into both paras and paras2, so a test built on these rows cannot tell which of the
// two was read.
Json Grid(int id, int maxCount, int type = 1, std::vector<int> powers = {}) {
    return {{"id", id}, {"randomMaxCount", maxCount}, {"type", type}, {"paras", powers}, {"paras2", powers}};
}

// The player's car 1001 has a power of 500: weight 1 on maxRPM 500.
Json BoardTables(Json grids) {
    // With no car stored as selected, the first entry of row 7's intArray is used, which makes
    // 1001 the player's car.
    return {
        {"AnythingSet", {{{"id", 7}, {"intArray", {1001}}}, {{"id", 31}, {"floatArray", {1, 0, 0, 0, 0}}}}},
        {"CarSet", {{{"id", 1001}, {"attribute", {1}}}}},
        {"CarAttributeSet", {{{"id", 1}, {"maxRPM", 500}}}},
        {"dafuwenGridSet", std::move(grids)}};
}

// Row 5 is the empty cell, and rows 1 and 2 go to the fixed cells 1 and 15. Row 7 has a count of
// 0, so the shuffled pool never holds it; it serves enemies put on a cell that has no enemy row.
Json DefaultGrids() {
    return {Grid(1, 1, 4),
            Grid(2, 1, 5),
            Grid(3, 6, 1),
            Grid(4, 4, 2),
            Grid(5, 8, 0),
            Grid(6, 4, kEnemy, {300, 800}),
            Grid(7, 0, kEnemy, {450, 900}),
            Grid(8, 3, 8)};
}

class Board : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        archive_test::LoadTables(BoardTables(DefaultGrids()));
    }
    // Cell → row id as stored, cells 1 to 28 at positions 0 to 27.
    std::vector<int> StoredBoard() const {
        std::vector<int> cells;
        for (int cell = 1; cell <= 28; ++cell) cells.push_back(FileInt("dfwg" + std::to_string(cell)));
        return cells;
    }
};

TEST_F(Board, GenerationKeepsFixedCellsQuotasAndNeighbours) {
    // Repeats the counts in DefaultGrids, so the two must be changed together.
    const std::map<int, int> quota = {{1, 1}, {2, 1}, {3, 6}, {4, 4}, {5, 8}, {6, 4}, {7, 0}, {8, 3}};
    for (const std::uint32_t seed : {1u, 2u, 77u, 12345u}) {
        engine::Random::Seed(seed);
        Archive::RandomDaDuWengData();
        const std::vector<int> cells = StoredBoard();
        EXPECT_EQ(cells[0], 1) << seed;
        EXPECT_EQ(cells[14], 2) << seed;
        std::map<int, int> used;
        for (int i = 0; i < 28; ++i) {
            ++used[cells[i]];
            // Cell 15 (index 14) is fixed and may match whatever precedes it, and empty cells may
            // stand side by side. Cell 16 is still compared with the fixed cell before it.
            if (i > 0 && i != 14 && cells[i] != 5) {
                EXPECT_NE(cells[i], cells[i - 1]) << "seed " << seed << " cell " << i + 1;
            }
        }
        // Row 5 is left out because it also fills cells where nothing else fits, so it can exceed
        // its 8. For a row that is not in the table, at() throws, which fails the test too.
        for (const auto& [row, count] : used)
            if (row != 5) {
                EXPECT_LE(count, quota.at(row)) << "seed " << seed << " row " << row;
            }
        for (int cell = 1; cell <= 28; ++cell) {
            if (cells[cell - 1] != kEnemy) continue;
            // An enemy cell needs two more keys: the chosen variant's index and the computed
            // power.
            EXPECT_TRUE(FileHasKey("dfwg" + std::to_string(cell) + "_p")) << cell;
            EXPECT_TRUE(FileHasKey("dfwgaizhanli" + std::to_string(cell))) << cell;
        }
    }
    // Generating a board also ends the first-board state, which limits how strong the enemies may
    // be.
    EXPECT_FALSE(Archive::FirstRandomDaFuWeng());

    // Cells go straight to the store; only the enemy placement reads its cells back.
    Archive::AllArchieveData.Clear();
    Archive::RandomDaDuWengData();
    const std::vector<int> cells = StoredBoard();
    for (int cell = 1; cell <= 28; ++cell) {
        const bool mirrored = Archive::AllArchieveData.Find("dfwg" + std::to_string(cell)) != nullptr;
        EXPECT_EQ(mirrored, cells[cell - 1] == kEnemy) << cell;
    }
}

TEST_F(Board, GenerationIsTheSameForTheSameSeedAndDrawsInItsOrder) {
    engine::Random::Seed(99);
    Archive::RandomDaDuWengData();
    const std::vector<int> first = StoredBoard();
    // The next draw marks how far generation moved the random stream; the replay at the end must
    // arrive at the same number.
    const std::uint32_t after = engine::Random::NextUInt();

    // The first run was a first board and this one is not, yet the cells must match: the flag
    // affects the enemy's variant, not the layout.
    Archive::NotFirstRandomDaFuWeng();
    engine::Random::Seed(99);
    Archive::RandomDaDuWengData();
    EXPECT_EQ(StoredBoard(), first);

    // The shuffle's draws (one per pool entry), one start per free cell, one per enemy cell.
    const int poolSize = 1 + 1 + 6 + 4 + 8 + 4 + 0 + 3;
    const int enemies = static_cast<int>(std::count(first.begin(), first.end(), kEnemy));
    engine::Random::Seed(99);
    // The pool has 27 entries, and 26 cells are free once the two fixed ones are taken off. With 4
    // enemies that makes 57 draws to skip, and the 58th must equal the saved number. One draw more
    // or less in generation breaks this.
    for (int i = 0; i < poolSize + 26 + enemies; ++i) engine::Random::NextUInt();
    EXPECT_EQ(engine::Random::NextUInt(), after);
}

TEST_F(Board, UsedUpQuotasLeaveTheRestEmpty) {
    archive_test::LoadTables(BoardTables({Grid(1, 1), Grid(2, 1), Grid(3, 1), Grid(4, 1), Grid(5, 0, 0),
                                          Grid(6, 1), Grid(8, 1), Grid(9, 1), Grid(10, 1)}));
    Archive::RandomDaDuWengData();
    const std::vector<int> cells = StoredBoard();
    // Apart from the fixed rows and the empty one, six rows have one copy each. They fill cells 2
    // to 7 in shuffled order, hence the sort, and the pool is then used up.
    std::vector<int> placed(cells.begin() + 1, cells.begin() + 7);
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<int>{3, 4, 6, 8, 9, 10}));
    for (int i = 7; i < 28; ++i)
        if (i != 14) {
            EXPECT_EQ(cells[i], 5) << "cell " << i + 1;
        }
}

TEST_F(Board, SingleRowPoolAlternatesWithEmptyCells) {
    archive_test::LoadTables(BoardTables({Grid(1, 0), Grid(2, 0), Grid(3, 30), Grid(5, 0, 0)}));
    Archive::RandomDaDuWengData();
    const std::vector<int> cells = StoredBoard();
    for (int cell = 2; cell <= 28; ++cell) {
        if (cell == 15) continue;
        // Row 3 may not follow itself, so after a 3 the next cell falls back to empty. Cell 2
        // takes 3, cell 3 takes 5, cell 4 takes 3 again. Cell 16 follows the fixed cell 15 and can
        // take 3, which keeps the even cells in step. The 30 copies outlast the 14 even cells.
        EXPECT_EQ(cells[cell - 1], cell % 2 == 0 ? 3 : 5) << "cell " << cell;
    }
}

TEST_F(Board, FirstBoardOnlyHoldsEnemiesNoStrongerThanThePlayer) {
    Archive::RandomDaDuWengData();
    const std::vector<int> cells = StoredBoard();
    int enemies = 0;
    for (int cell = 1; cell <= 28; ++cell) {
        if (cells[cell - 1] != kEnemy) continue;
        ++enemies;
        // Of the variants 300 and 800 only the first is within the player's 500, so the index is 0
        // and the power stays 300.
        EXPECT_EQ(Archive::GetDaFuWengGridIntPara(cell), 0);
        EXPECT_EQ(Archive::GetDaFuWengGridAiCarZhanLi(cell), 300);
    }
    // Without this the loop would pass on a board that has no enemy at all.
    EXPECT_GT(enemies, 0) << "the seed should place at least one enemy";
}

// The variants offered to the placement and the power it should store for a player at 500.
struct PowerCase {
    std::vector<int> powers;
    int expected;
};

TEST_F(Board, LaterEnemiesArePlacedWithScaledPower) {
    Archive::NotFirstRandomDaFuWeng();
    // A power far above the player's 500 is pulled down, 800 to 603, while 600 and 601 come out
    // unchanged. An exact match is raised from 500 to 510, and a weaker 100 is kept.
    const PowerCase cases[] = {{{800}, 603}, {{500}, 510}, {{600}, 600}, {{601}, 601}, {{100}, 100}};
    for (const PowerCase& c : cases) {
        archive_test::LoadTables(
            BoardTables({Grid(5, 0, 0), Grid(6, 1, kEnemy, c.powers), Grid(7, 0, kEnemy, {1})}));
        Archive::SetDaFuWengGridToItemCfgId(3, 6);
        Archive::RandomAndSaveDaDuWengAiCarData(3, false);
        EXPECT_EQ(FileInt("dfwgaizhanli3"), c.expected) << c.powers.front();
        EXPECT_EQ(FileInt("dfwg3_p"), 0);
    }
}

TEST_F(Board, EnemyOnACellWithoutAnEnemyRowUsesRow7) {
    // Row 3 is not an enemy row, so the placement has to rewrite the cell as well as choose a
    // variant.
    Archive::SetDaFuWengGridToItemCfgId(9, 3);
    Archive::RandomAndSaveDaDuWengAiCarData(9, true);
    EXPECT_EQ(FileInt("dfwg9"), 7);
    EXPECT_EQ(FileInt("dfwg9_p"), 0) << "450 is the only variant at or below 500";
    EXPECT_EQ(FileInt("dfwgaizhanli9"), 450);
}

TEST_F(Board, LowPowerWithNoWeakVariantTakesTheFirst) {
    // Both variants are above 500. The first in the list is taken, not the weaker 700, and 900
    // scales to 604.
    archive_test::LoadTables(BoardTables({Grid(5, 0, 0), Grid(6, 1, kEnemy, {900, 700})}));
    Archive::SetDaFuWengGridToItemCfgId(4, 6);
    Archive::RandomAndSaveDaDuWengAiCarData(4, true);
    EXPECT_EQ(FileInt("dfwg4_p"), 0);
    EXPECT_EQ(FileInt("dfwgaizhanli4"), 604);
}

TEST_F(Board, StoredPowerIsComputedOnceWithTheGentlerDivisor) {
    Archive::SetDaFuWengGridToItemCfgId(3, 6);
    // Only the index is stored, pointing at 800, so the getter has to work out the power itself.
    // It gets 601, where placement gives 603 for the same 800.
    engine::Prefs::SetInt("dfwg3_p", 1);
    EXPECT_EQ(Archive::GetDaFuWengGridAiCarZhanLi(3), 601);
    EXPECT_EQ(FileInt("dfwgaizhanli3"), 601);
    const ArchiveValue* mirrored = Archive::AllArchieveData.Find("dfwgaizhanli3");
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(*mirrored, ArchiveValue(0)) << "written straight: the mirror keeps what was read";
    // The mirror still says 0 here, so the second call must not take its answer from there.
    EXPECT_EQ(Archive::GetDaFuWengGridAiCarZhanLi(3), 601);
}

TEST_F(Board, ProgressValues) {
    for (int i = 0; i < 4; ++i) Archive::AddDaFuWengBigBaoXiangMultiple();
    // Four raises end at 3, so the value is capped; the reset goes back to 1, not 0.
    EXPECT_EQ(Archive::DaFuWengBigBaoXiangMultiple(), 3);
    Archive::ResetDaFuWengBigBaoXiangMultiple();
    EXPECT_EQ(Archive::DaFuWengBigBaoXiangMultiple(), 1);
    Archive::SetDaFuWengGridToEmptyGrid(3);
    EXPECT_EQ(Archive::GetDaFuWengGridData(3)->id(), 5);
    EXPECT_EQ(Archive::GetDaFuWengGridData(12)->id(), 5) << "an untouched cell is empty";
}

}  // namespace
