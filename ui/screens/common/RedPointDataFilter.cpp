/*
 * Answers whether a red dot is due by comparing saved progress with the design tables. The car
 * tests split on ownership: merging needs a car not yet owned, remould and service need an owned
 * one, and the garage-wide tests run a per-car test over the tuned car list until one passes. The
 * reward tests look for a milestone that is reached but not yet claimed. Missing table rows count
 * as no dot.
 */
#include "ui/screens/common/RedPointDataFilter.h"

#include <cstdint>
#include <vector>

#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"

namespace {

const ConfigsManager& Tables() {
    return ConfigsManager::Instance();
}

// The garage's cars in their order; empty when the tuning row is missing.
const std::vector<std::int32_t>& GarageCarIds() {
    // The result is returned by reference, so the empty fallback must outlive the call.
    static const std::vector<std::int32_t> none;
    const AnythingItem* row = Tables().AnythingSet.GetItem(AnythingId::GarageCars);
    return row ? row->intArray() : none;
}

template <class Test>
bool AnyGarageCar(Test test) {
    for (const std::int32_t carId : GarageCarIds())
        if (test(carId)) return true;
    return false;
}

// Progress of a new-user task; false for the purchase tasks, which never raise the dot.
bool TaskProgress(TaskType type, int& progress) {
    // A type outside these cases also ends in false and leaves the progress untouched.
    switch (type) {
        case TaskType::PassLevelCount:
            progress = Archive::TotalPassLevelCount();
            return true;
        case TaskType::AdCount:
            progress = Archive::GetTotalAdCount();
            return true;
        case TaskType::DailyLogin:
            progress = Archive::GetLoginDay();
            return true;
        case TaskType::CoinBuy:
        case TaskType::DiamondBuy:
            break;
    }
    return false;
}

}  // namespace

// Walks the ranks upwards and stops at the first unclaimed one within reach. At level 2, row 1 is
// skipped, rows 2 and 3 are tested, and row 4 ends the search with false.
bool RedPointDataFilter::NeepTipDuanWeiReward() {
    const int tier = Archive::GetDuanWeiLevel();
    for (const rankItem* rank : Tables().rankSet.getList()) {
        // Rows are numbered from 1 in table order, so this is the first tier above the player's.
        if (rank->id() > tier + 1) return false;
        if (Archive::DuanWeiLevelGetRewardState(rank->id())) continue;
        // The starting tier has nothing to claim.
        if (rank->id() == 1) continue;
        return true;
    }
    return false;
}

bool RedPointDataFilter::IsCarCanMerge(int carId) {
    const CarItem* car = Tables().CarSet.GetItem(carId);
    if (!car || Archive::HaveCar(carId)) return false;
    return Archive::GetItemCount(car->suiPianId()) >= car->unlockSuiPianCount();
}

bool RedPointDataFilter::HaveCarMergerBySuiPian() {
    return AnyGarageCar(IsCarCanMerge);
}

bool RedPointDataFilter::IsCarCanGaiLiang(int carId) {
    const CarItem* car = Tables().CarSet.GetItem(carId);
    if (!car || !Archive::HaveCar(carId)) return false;
    const int level = Archive::GetCarGaiLiangLevel(carId);
    // The level indexes the remould list, so with four entries level 3 is the last and gives no
    // dot. The cast comes before the subtraction because an empty list's unsigned size minus one
    // would wrap to a huge number.
    if (level >= static_cast<int>(car->gailiangIds().size()) - 1) return false;
    const CarRemouldItem* remould = TableExtension::GetCarGaiLiangAttribute(Tables(), *car, level);
    return remould && Archive::GetItemCount(car->suiPianId()) >= remould->remouldCostNum();
}

bool RedPointDataFilter::IsCarCanBaoYang(int carId) {
    const CarItem* car = Tables().CarSet.GetItem(carId);
    if (!car || !Archive::HaveCar(carId)) return false;
    const int next = Archive::GetCarLevel(carId) + 1;
    // Service looks at the entry after the current level: with five entries, level 4 makes next 5,
    // which is past the end.
    if (next >= static_cast<int>(car->attribute().size())) return false;
    const CarAttributeItem* attribute = TableExtension::GetCarAttribute(Tables(), *car, next);
    // A big service runs on its own timer, not on coins.
    if (!attribute || attribute->bigBaoYang()) return false;
    return Archive::GetCoin() >= attribute->upgradeCoinCost();
}

bool RedPointDataFilter::HaveCarRedPoint(int carId) {
    return IsCarCanMerge(carId) || IsCarCanGaiLiang(carId) || IsCarCanBaoYang(carId);
}

bool RedPointDataFilter::HaveAllCarRedPoint() {
    return AnyGarageCar(HaveCarRedPoint);
}

bool RedPointDataFilter::HaveWatchAdReward() {
    const auto& rows = Tables().watchAdRewardSet.getList();
    const auto count = static_cast<std::int64_t>(rows.size());
    // An empty table must leave here, since the rotation below divides by the row count.
    if (count == 0) return false;
    // Three rows a day, rotating through the table; a broken negative day count still lands inside it.
    const std::int64_t start = ((std::int64_t{Archive::GetLoginDay()} * 3) % count + count) % count;
    const int adsToday = Archive::GetDayAdCount();
    for (int slot = 0; slot < 3; ++slot) {
        const watchAdRewardItem* row = rows[static_cast<std::size_t>((start + slot) % count)];
        // The claimed flag belongs to the slot, 0 to 2, not to the table row, which changes with
        // the day.
        if (adsToday >= row->adCount() && !Archive::IsWatchAdRewardGet(slot)) return true;
    }
    return false;
}

bool RedPointDataFilter::HaveShengDanReward() {
    const auto& rows = Tables().shengdanSet.getList();
    for (std::size_t position = 0; position < rows.size(); ++position) {
        // Done flags are keyed by table position, the same key the task window writes when a task
        // is claimed.
        if (Archive::IsShengDanItemCmp(static_cast<int>(position))) continue;
        int progress = 0;
        if (TaskProgress(rows[position]->taskType(), progress) && progress >= rows[position]->count())
            return true;
    }
    return false;
}
