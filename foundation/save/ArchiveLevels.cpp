// Themes, levels, stars and rank tiers.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::ClampToInt;
using archive_detail::Increment;
using archive_detail::Key;
using engine::Log;

namespace {

// These strings are the keys the values have in existing saves; a changed string makes the value
// read as its default of 0.
constexpr const char* kStarKey = "star_";
constexpr const char* kDuanWeiKey = "duanwei_level";

const std::vector<std::int32_t>& ThemeIds() {
    return TableExtension::GeThemeIds(ConfigsManager::Instance());
}

// The theme position that follows `next` once it ran past the end of the list.
int WrapThemeIndex(std::int64_t next, int count) {
    // Positions past the end restart at the tuned index, not at 0: with 10 themes and a restart
    // index of 4, position 10 gives 4 and position 12 gives 6. The count must not be 0, which both
    // callers rule out first.
    return ClampToInt(archive_detail::TuningInt(AnythingId::ThemeRestartIndex) + next % count);
}

int RankCount() {
    return static_cast<int>(ConfigsManager::Instance().rankSet.Count());
}

}  // namespace

// Returns null for an empty theme list or a theme without a ThemeSet row, so callers have to
// check. A position out of range is corrected for this lookup only; the saved one is not
// rewritten.
const ThemeItem* Archive::GetThemeItem(int index) {
    const std::vector<std::int32_t>& ids = ThemeIds();
    const int count = static_cast<int>(ids.size());
    if (count == 0) {
        Log::Error("archive: the theme list is empty; there is no theme");
        return nullptr;
    }
    if (index >= count) index = WrapThemeIndex(index, count);
    // A wrapped position can still lie past the end: with 10 themes and a restart index of 4,
    // position 17 gives 4 + 7 = 11, which is then held at 9.
    if (index < 0 || index >= count) {
        Log::Error(fmt::format("archive: theme position {} lies outside the {} themes; using the nearest",
                               index, count));
        index = std::clamp(index, 0, count - 1);
    }
    const ThemeItem* theme =
        ConfigsManager::Instance().ThemeSet.GetItem(ids[static_cast<std::size_t>(index)]);
    if (!theme)
        Log::Error(
            fmt::format("archive: theme {} has no ThemeSet row", ids[static_cast<std::size_t>(index)]));
    return theme;
}

const ThemeItem* Archive::GetCurThemeItem() {
    return GetThemeItem(Get(themeIndexKey, 0));
}

// Looks one theme ahead without moving the saved position; past the last theme it wraps by the
// same rule as AddThemeIndex.
const ThemeItem* Archive::GetNextThemeItem() {
    return GetThemeItem(ClampToInt(static_cast<std::int64_t>(Get(themeIndexKey, 0)) + 1));
}

// This getter also writes: a level position past the end of its theme is carried into the next
// theme and saved. With 5 levels in the current theme and position 7, the theme advances and the
// position becomes 2.
const LevelItem* Archive::GetCurLevelItem() {
    // Themes without levels are passed over; a list of nothing but such themes has no level.
    const std::size_t themeCount = ThemeIds().size();
    std::size_t emptyInARow = 0;
    for (;;) {
        int i = Get(levelIndexInThemeKey, 0);
        if (i < 0) {
            Log::Error(fmt::format("archive: level position {} is negative; the first level is used", i));
            i = 0;
        }
        const ThemeItem* theme = GetCurThemeItem();
        if (!theme) return nullptr;
        const int count = static_cast<int>(theme->levels().size());
        if (i < count) {
            const std::int32_t levelId = theme->levels()[static_cast<std::size_t>(i)];
            const LevelItem* level = ConfigsManager::Instance().LevelSet.GetItem(levelId);
            if (!level) Log::Error(fmt::format("archive: level {} has no LevelSet row", levelId));
            return level;
        }
        // The theme position wraps, so reaching the end of the list cannot stop the loop; the run
        // of empty themes does. Themes with levels lower the position on each pass, so that case
        // ends by itself.
        if (count == 0 && ++emptyInARow > themeCount) {
            Log::Error("archive: no theme of the list has a level");
            return nullptr;
        }
        if (count > 0) emptyInARow = 0;
        AddThemeIndex();
        Set(levelIndexInThemeKey, i - count);
    }
}

void Archive::AddThemeIndex() {
    const int count = static_cast<int>(ThemeIds().size());
    const std::int64_t next = static_cast<std::int64_t>(Get(themeIndexKey, 0)) + 1;
    if (count == 0) {
        Log::Error("archive: the theme list is empty; the theme position stays");
        return;
    }
    Set(themeIndexKey, next >= count ? WrapThemeIndex(next, count) : ClampToInt(next));
}

// Stored unchecked, since GetThemeItem wraps or clamps on reading. The level position stays as it
// was, so a caller that wants the theme's first level sets that too.
void Archive::SetThemeIndex(int index) {
    Set(themeIndexKey, index);
}

void Archive::SetLevelIndex(int index) {
    Set(levelIndexInThemeKey, index);
}

// After the last level of a theme, or when the theme cannot be found, play moves to level 0 of the
// next theme.
void Archive::AddLevelIndex() {
    const std::int64_t next = static_cast<std::int64_t>(Get(levelIndexInThemeKey, 0)) + 1;
    const ThemeItem* theme = GetCurThemeItem();
    if (theme && next < static_cast<std::int64_t>(theme->levels().size())) {
        Set(levelIndexInThemeKey, static_cast<int>(next));
        return;
    }
    Set(levelIndexInThemeKey, 0);
    AddThemeIndex();
}

int Archive::TotalPassLevelCount() {
    return Get("TotalPassLevelCount", 0);
}

void Archive::SetTotalPassLevelCount(int c) {
    Set("TotalPassLevelCount", c);
}

void Archive::AddPassLevelCount() {
    const int count = ClampToInt(static_cast<std::int64_t>(TotalPassLevelCount()) + 1);
    Log::Info("set cmp level " + std::to_string(count));
    Set("TotalPassLevelCount", count);
}

int Archive::GetLevelFaileCount(int level) {
    return Get(Key("LevelFaileCount", level), 0);
}

// Failures are filed under the number of passed levels plus one: with 12 levels passed, the
// failure counts for level 13. GetLevelFaileCount needs that same number to find it.
void Archive::AddLevelFaileCount() {
    Increment(Key("LevelFaileCount", static_cast<std::int64_t>(TotalPassLevelCount()) + 1));
}

bool Archive::ShowFunctionTip(int levelId) {
    return Get(Key("sftl", levelId), false);
}

void Archive::SetShowFunctionTip(int levelId) {
    Set(Key("sftl", levelId), true);
}

int Archive::GetStar() {
    return Get(kStarKey, 0);
}

// New stars are spent on promotions before the closing StarChange, so that event goes out when
// stars and tier are both settled. Each promotion also dispatches one through SubStar.
void Archive::AddStar(int count) {
    Set(kStarKey, ClampToInt(static_cast<std::int64_t>(GetStar()) + count));
    ComputerNewDuanWeiLevel();
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(EventID::StarChange);
}

// The tier is not recomputed here, so spending stars never lowers it.
void Archive::SubStar(int count) {
    Set(kStarKey, ClampToInt(static_cast<std::int64_t>(GetStar()) - count));
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(EventID::StarChange);
}

int Archive::GetDuanWeiLevel() {
    // The outer max comes last so that an empty rank table, where the upper bound is -1, still
    // gives tier 0.
    return std::max(0, std::min(Get(kDuanWeiKey, 0), RankCount() - 1));
}

int Archive::ComputerNewDuanWeiLevel() {
    int tier = GetDuanWeiLevel();
    std::int64_t stars = GetStar();
    const int last = std::max(RankCount() - 1, 0);
    // At the top tier nothing is spent any more and stars simply pile up.
    if (tier >= last) return last;
    const auto& ranks = ConfigsManager::Instance().rankSet.getList();
    while (stars > 0) {
        // The row of the present tier holds the price of leaving it. With 12 stars and prices of 5
        // and then 4, two tiers are gained and 3 stars remain saved.
        const int need = ranks[static_cast<std::size_t>(tier)]->toNextNeedStar();
        if (stars < need) break;
        SubStar(need);
        ++tier;
        Set(kDuanWeiKey, tier);
        stars -= need;
        if (tier >= last) break;
    }
    return tier;
}

bool Archive::DuanWeiLevelGetRewardState(int level) {
    return Get(Key("duanwei_level_get_", level), false);
}

void Archive::SetDuanWeiLevelGetRewardState(int level, bool state) {
    Set(Key("duanwei_level_get_", level), state);
}
