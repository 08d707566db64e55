// Boss mode progress and the one-time markers.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::Increment;
using archive_detail::Key;
using engine::Log;

namespace {

// Group 1 keeps its position under the bare key.
std::string BossLevelKey(int group) {
    // Group 2 uses "bosslevel2", so each group keeps its own position when the selection changes.
    return group == 1 ? std::string("bosslevel") : Key("bosslevel", group);
}

// A non-null result has at least one boss, which is what lets callers use size() - 1 as a valid
// last index. A missing or empty group gives null after an error line.
const bossSelectItem* SelectedGroup() {
    const int group = Archive::GetSelectBoss();
    const bossSelectItem* row = ConfigsManager::Instance().bossSelectSet.GetItem(group);
    if (!row || row->bossIds().empty())
        Log::Error(
            fmt::format("archive: boss group {} is missing from bossSelectSet or lists no boss", group));
    return row && !row->bossIds().empty() ? row : nullptr;
}

}  // namespace

int Archive::GetSelectBoss() {
    return Get("GetSelectBoss", 1);
}

void Archive::SetSelectBoss(int id) {
    Set("GetSelectBoss", id);
}

int Archive::GetBossLevel() {
    return Get(BossLevelKey(GetSelectBoss()), 0);
}

// Moves the selected group to its next boss and stops at the last: with three bosses the position
// goes 0, 1, 2 and stays 2, while the total pass count keeps rising.
void Archive::AddBossLevel() {
    // The win counts even when the group cannot be read.
    if (const bossSelectItem* group = SelectedGroup()) {
        const int last = static_cast<int>(group->bossIds().size()) - 1;
        // Widened before adding one, so a saved int maximum cannot overflow; the clamp then also
        // pulls a negative position up to 0.
        const std::int64_t next = static_cast<std::int64_t>(GetBossLevel()) + 1;
        Set(BossLevelKey(group->id()), static_cast<int>(std::clamp<std::int64_t>(next, 0, last)));
    }
    AddBossTotalPassCount();
}

void Archive::AddBossTotalPassCount() {
    Increment("BossTotalPassCount");
}

int Archive::GetBossTotalPassCount() {
    return Get("BossTotalPassCount", 0);
}

const bossItem* Archive::GetBossCfg() {
    const bossSelectItem* group = SelectedGroup();
    if (!group) return nullptr;
    const auto& ids = group->bossIds();
    // The saved position may exceed a list that has become shorter: position 4 with three bosses
    // reads index 2. The stored value is left alone.
    const int position = std::clamp(GetBossLevel(), 0, static_cast<int>(ids.size()) - 1);
    const bossItem* boss =
        ConfigsManager::Instance().bossSet.GetItem(ids[static_cast<std::size_t>(position)]);
    if (!boss)
        Log::Error(
            fmt::format("archive: boss {} has no bossSet row", ids[static_cast<std::size_t>(position)]));
    return boss;
}

// Follows the currently selected car until a boss car has been saved.
int Archive::GetBossHostCarId() {
    return Get("bosshostid", GetCurSelectCarId());
}

void Archive::SetBossHostCarId(int carId) {
    Set("bosshostid", carId);
}

// A missing tuning row makes the required tier 0.
bool Archive::IsBossOpen() {
    return GetDuanWeiLevel() >= archive_detail::TuningInt(AnythingId::BossMinRankTier);
}

// The step name is part of the key, so renaming a step makes it count as not completed.
bool Archive::IsGuideStepCmp(const std::string& step) {
    return Get("guide_" + step, false);
}

void Archive::SetGuideStepCmp(const std::string& step) {
    Set("guide_" + step, true);
}

bool Archive::RateLike() {
    return Get("RateLike", false);
}

void Archive::SetRateLike() {
    Set("RateLike", true);
}

// Defaults to true, so the tip is due until SetNoNeedTipsIDFA clears it.
bool Archive::NeedTipsIDFA() {
    return Get("NeedTipsIDFA", true);
}

void Archive::SetNoNeedTipsIDFA() {
    Set("NeedTipsIDFA", false);
}
