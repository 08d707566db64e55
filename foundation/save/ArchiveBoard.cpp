// The dice board: its cells, enemies and progress, and the generation of a new board.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"
#include "foundation/util/ListExtension.h"

using archive_detail::Key;
using engine::Log;
using engine::Prefs;

namespace {

// Builds the 28-cell board and keeps three values per cell: its table row, the enemy variant and
// the enemy power. RandomDaDuWengData lays the rows out in memory, saves them, and hands enemy
// cells to RandomAndSaveDaDuWengAiCarData, which reads the saved row back. Enemy power is scaled
// against the player's current power and then stored, so later reads return the same figure. Code
// that writes through Prefs directly ends with FlushStore.
constexpr int kCellCount = 28;
constexpr int kStartRow = 1;
constexpr int kStartCell = 1;
constexpr int kHalfwayRow = 2;
constexpr int kHalfwayCell = 15;
// Serves both as the default for a cell with no saved row and as the filler when generation finds
// nothing to place.
constexpr int kEmptyRow = 5;
constexpr int kEnemyRow = 7;

std::string CellKey(int cell) {
    return Key("dfwg", cell);
}

// Cell 7 keeps its row under "dfwg7" and its variant under "dfwg7_p".
std::string VariantKey(int cell) {
    return Key("dfwg", cell) + "_p";
}

std::string PowerKey(int cell) {
    return Key("dfwgaizhanli", cell);
}

// A null row counts as no enemy, so a failed table lookup can be passed in directly.
bool IsEnemy(const dafuwenGridItem* row) {
    return row && row->type() == DaFuWengGridType::Enemy;
}

// The variant's power at position k; 0 after an error line when the row has no such variant.
int VariantPower(const dafuwenGridItem& row, int k) {
    // The position may come from the store, so it need not fit the row the table holds now.
    if (k < 0 || k >= static_cast<int>(row.paras2().size())) {
        Log::Error(fmt::format("archive: board row {} has no enemy variant {}; its power is 0", row.id(), k));
        return 0;
    }
    return row.paras2()[static_cast<std::size_t>(k)];
}

}  // namespace

// Without a CarSet row the result is 0, which also makes the low-power filter admit only variants
// of 0 or less.
int Archive::PlayerZhanLi() {
    const int carId = GetCurSelectCarId();
    const CarItem* car = ConfigsManager::Instance().CarSet.GetItem(carId);
    if (!car) {
        Log::Error(
            fmt::format("archive: the selected car {} has no CarSet row; its power counts as 0", carId));
        return 0;
    }
    return TableExtension::GetCurZhanLi(*car);
}

// Compresses the lead of much stronger enemies and lifts an exact tie by 10. With player 1000 and
// divisor 100, 1000 becomes 1010, 1050 stays, and 1600 becomes 1100 + 600 / 100 = 1106. Weaker
// enemies are unchanged. The divisor must not be 0.
int Archive::ScaleEnemyZhanLi(int power, int playerPower, int divisor) {
    // 64-bit values keep the sums and the difference from overflowing before the clamp.
    const std::int64_t p = power, player = playerPower;
    if (p == player) return archive_detail::ClampToInt(player + 10);
    if (p > player + 100) return archive_detail::ClampToInt(player + 100 + (p - player) / divisor);
    return power;
}

int Archive::GetDaFuWengLevelId() {
    return Get("DaFuWengLevelId", 0);
}

void Archive::SetDaFuWengLevelId(int v) {
    Set("DaFuWengLevelId", v);
}

// Returns null after an error line when the saved row is not in the table, so callers must check
// the result.
const dafuwenGridItem* Archive::GetDaFuWengGridData(int index) {
    const int rowId = Get(CellKey(index), kEmptyRow);
    const dafuwenGridItem* row = ConfigsManager::Instance().dafuwenGridSet.GetItem(rowId);
    if (!row)
        Log::Error(
            fmt::format("archive: board cell {} holds row {}, which dafuwenGridSet lacks", index, rowId));
    return row;
}

// Only the row id changes; the cell's variant and power keys keep their values.
void Archive::SetDaFuWengGridToEmptyGrid(int index) {
    Set(CellKey(index), kEmptyRow);
}

void Archive::SetDaFuWengGridToItemCfgId(int index, int tableId) {
    Set(CellKey(index), tableId);
}

int Archive::GetDaFuWengGridIntPara(int index) {
    return Get(VariantKey(index), 0);
}

// A non-zero stored power is final, so the enemy does not follow the player's upgrades. Zero means
// not computed yet: it is derived with divisor 200 and saved. A result of 0, such as variant power
// 0 against player 500, is computed again on the next call.
int Archive::GetDaFuWengGridAiCarZhanLi(int index) {
    const int k = Get(VariantKey(index), 0);
    const int stored = Get(PowerKey(index), 0);
    if (stored != 0) return stored;
    const dafuwenGridItem* row = GetDaFuWengGridData(index);
    const int variant = row ? VariantPower(*row, k) : 0;
    const int power = ScaleEnemyZhanLi(variant, PlayerZhanLi(), 200);
    Prefs::SetInt(PowerKey(index), power);
    archive_detail::FlushStore();
    return power;
}

// Turns the cell into an enemy cell if it is not one, then picks a variant and saves its index and
// scaled power.
void Archive::RandomAndSaveDaDuWengAiCarData(int gridIndex, bool lowZhanLi) {
    const dafuwenGridItem* row = GetDaFuWengGridData(gridIndex);
    if (!IsEnemy(row)) {
        SetDaFuWengGridToItemCfgId(gridIndex, kEnemyRow);
        row = ConfigsManager::Instance().dafuwenGridSet.GetItem(kEnemyRow);
        if (!row) {
            Log::Error("archive: dafuwenGridSet has no enemy row 7; the cell gets no enemy");
            return;
        }
    }
    // Read once, so the filter and the scaling compare against the same figure.
    const int player = PlayerZhanLi();
    std::vector<int> candidates;
    // With powers 100, 300, 500 and player 300, the low filter keeps positions 0 and 1; the tie at
    // 300 is later stored as 310.
    for (int k = 0; k < static_cast<int>(row->paras2().size()); ++k)
        if (!lowZhanLi || row->paras2()[static_cast<std::size_t>(k)] <= player) candidates.push_back(k);
    // Keeps the random pick below from indexing an empty list, either when no variant is weak
    // enough or when the row lists none.
    if (candidates.empty()) candidates.push_back(0);
    const int k =
        candidates[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(candidates.size())))];
    Prefs::SetInt(VariantKey(gridIndex), k);
    Prefs::SetInt(PowerKey(gridIndex), ScaleEnemyZhanLi(VariantPower(*row, k), player, 100));
    archive_detail::FlushStore();
}

void Archive::RandomDaDuWengData() {
    const dafuwenGridSet& grids = ConfigsManager::Instance().dafuwenGridSet;
    // One extra slot lets cell numbers 1 to 28 index directly.
    std::vector<int> cells(kCellCount + 1, 0);
    cells[kStartCell] = kStartRow;
    cells[kHalfwayCell] = kHalfwayRow;
    // The two fixed cells count towards their rows' limits, so a limit of 1 keeps such a row from
    // being placed again.
    std::unordered_map<int, int> used{{kStartRow, 1}, {kHalfwayRow, 1}};

    std::vector<int> pool;
    // A row with limit 3 enters three times and is more likely to be met; a limit of 0 keeps it
    // out.
    for (const dafuwenGridItem* row : grids.getList())
        for (int n = 0; n < row->randomMaxCount(); ++n) pool.push_back(row->id());
    ListExtension::Shuffle(pool);
    const int n = static_cast<int>(pool.size());
    if (n == 0) Log::Error("archive: dafuwenGridSet gives an empty cell pool; the board is empty");

    for (int cell = 1; cell <= kCellCount; ++cell) {
        if (cell == kStartCell || cell == kHalfwayCell) continue;
        int placed = kEmptyRow;
        if (n > 0) {
            // Each cell starts at a random pool position and walks forward until an entry fits.
            // The walk takes n + 2 steps, enough to visit the whole pool, so the empty row remains
            // only when no entry qualifies.
            int i = engine::Random::Between(0, n);
            // Only the cell before is compared, so equal rows may still meet across cells 14/15 and 28/1.
            for (int attempt = 0; attempt < n + 2; ++attempt) {
                i = (i + 1) % n;
                const int id = pool[static_cast<std::size_t>(i)];
                const dafuwenGridItem* row = grids.GetItem(id);
                // Entries are not removed from the pool, so the used count is what enforces each
                // row's limit.
                if (id != cells[static_cast<std::size_t>(cell - 1)] && used[id] < row->randomMaxCount()) {
                    placed = id;
                    ++used[id];
                    break;
                }
            }
        }
        cells[static_cast<std::size_t>(cell)] = placed;
    }

    // Read before the loop and cleared after it, so every enemy on the first board gets the
    // low-power filter.
    const bool low = FirstRandomDaFuWeng();
    for (int cell = 1; cell <= kCellCount; ++cell) {
        const int rowId = cells[static_cast<std::size_t>(cell)];
        // The row id must be saved before the enemy is rolled, because the roll reads it back from
        // the store.
        Prefs::SetInt(CellKey(cell), rowId);
        if (IsEnemy(grids.GetItem(rowId))) RandomAndSaveDaDuWengAiCarData(cell, low);
    }
    NotFirstRandomDaFuWeng();
    archive_detail::FlushStore();
}

bool Archive::FirstRandomDaFuWeng() {
    return Get("FirstRandomDaFuWeng", true);
}

void Archive::NotFirstRandomDaFuWeng() {
    Set("FirstRandomDaFuWeng", false);
}

int Archive::GetDaFuWengHostLastGridIndex() {
    return Get("dfwhlgi", 1);
}

void Archive::SetDaFuWengHostLastGridIndex(int v) {
    Set("dfwhlgi", v);
}

int Archive::GetDaFuWengTangGuoLevel() {
    return Get("daftgdj", 0);
}

void Archive::SetDaFuWengTangGuoLevel(int level) {
    Set("daftgdj", level);
}

int Archive::DaFuWengBigBaoXiangMultiple() {
    return Get("dfwbbxm", 1);
}

// Goes 1, 2, 3 and then stays at 3.
void Archive::AddDaFuWengBigBaoXiangMultiple() {
    Set("dfwbbxm", static_cast<int>(std::min<std::int64_t>(
                       3, static_cast<std::int64_t>(DaFuWengBigBaoXiangMultiple()) + 1)));
}

void Archive::ResetDaFuWengBigBaoXiangMultiple() {
    Set("dfwbbxm", 1);
}

// A missing tuning row gives a threshold of 0, which a pass count of 0 already meets.
bool Archive::IsDaFuWengOpen() {
    return TotalPassLevelCount() >= archive_detail::TuningInt(AnythingId::BoardMinLevels);
}
