// One-life pass: the window schedule and the run of the current window.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::ClampToInt;
using archive_detail::Increment;
using archive_detail::Key;
using archive_detail::TuningInt;
using engine::Log;

namespace {

constexpr int kLevelsPerRun = 9;
constexpr int kRebirthAds = 3;
constexpr const char* kActiveIndexKey = "onelifepassactiveindex";
constexpr const char* kRebirthKey = "OneLifePassRebirthAdcount";

int Window() {
    return Archive::GetOneLifePassActiveIndex();
}

// The window number is part of the key, so each window has its own tries and an absent key means a
// full set.
std::string TriesKey() {
    return Key("onelifepasslifecount_", Window());
}

std::string RefillStartKey() {
    return Key("onelifepassautoaddtzcscount_", Window());
}

int MaxTries() {
    return TuningInt(AnythingId::OneLifePassMaxTries);
}

}  // namespace

// The result is negative while a window is open (minus the seconds left), positive while waiting
// for the next one, and 0 on the call that opens the first. activeOpenCount receives the window's
// number, counted from 0.
int Archive::ActiveOpenTime(const std::string& name, int openDelayDay, int continueTime, int nextDelay,
                            int& activeOpenCount) {
    activeOpenCount = 0;
    const int now = NowArchiveSeconds();
    const std::string firstOpenKey = name + "_firstOpen";
    const std::string openKey = name + "_open";
    if (Get(firstOpenKey, true)) {
        // Until the start of the first launch's local day plus openDelayDay days.
        const std::int64_t left = static_cast<std::int64_t>(openDelayDay) * 86400 +
                                  Get("first_entry_time", 0) - now - Get("first_entry_dayoffset_sec", 0);
        if (left > 0) return ClampToInt(left);
        Set(firstOpenKey, false);
        // The schedule is anchored at the first call after the delay, not at the moment the delay
        // ran out, so the first window has its full length however late the player returns.
        Set(openKey, now);
        return 0;
    }
    const std::int64_t open = Get(openKey, now);
    const std::int64_t period = static_cast<std::int64_t>(continueTime) + nextDelay;
    if (period <= 0) {
        Log::Error(
            fmt::format("archive: the window period of '{}' is {} seconds; no window opens", name, period));
        // The largest int stands for a wait without end; stopping here also keeps the divisions
        // below from dividing by 0.
        return 2147483647;
    }
    const std::int64_t elapsed = now - open;
    const std::int64_t count = elapsed / period;
    // The remainder is the time since the present period began. With 100 seconds open, a gap of 50
    // and 370 elapsed, the count is 2 and the remainder 70, giving -30: open for 30 more seconds.
    // At 420 the remainder is 120 and the result 30, the wait for the next window.
    const std::int64_t r = elapsed - count * period;
    activeOpenCount = ClampToInt(count);
    return ClampToInt(r < continueTime ? r - continueTime : period - r);
}

// Returns whether the pass may be shown, not whether a window is open; the sign of openLastTime
// tells that.
bool Archive::UpdateOneLifePassActiveState(int& openLastTime, int& index) {
    openLastTime = 2147483647;
    index = 0;
    if (!IsOneLifePassCanShow()) return false;
    openLastTime = ActiveOpenTime("onelifepass", TuningInt(AnythingId::OneLifePassFirstDelayDays),
                                  TuningInt(AnythingId::OneLifePassOpenSeconds),
                                  TuningInt(AnythingId::OneLifePassGapSeconds), index);
    if (GetOneLifePassActiveIndex() != index) {
        // Closes the old window's run; the new window's keys start absent, so its run starts fresh.
        ResetOneLifePass();
        AddOneLifePassTiaoZhanCount(9999);
        // The index changes last because the calls above build their keys from the saved index;
        // changed earlier, they would write into the new window.
        SetOneLifePassActiveIndex(index);
    }
    return true;
}

bool Archive::IsOneLifePassCanShow() {
    return TotalPassLevelCount() >= TuningInt(AnythingId::OneLifePassMinLevels);
}

int Archive::GetOneLifePassActiveIndex() {
    // Never negative, so the remainder that picks a reward group cannot be negative either.
    return std::max(Get(kActiveIndexKey, 0), 0);
}

void Archive::SetOneLifePassActiveIndex(int index) {
    Set(kActiveIndexKey, index);
}

void Archive::ResetOneLifePass() {
    const int window = Window();
    Set(Key("onelifepasscmp_", window), 0);
    Set(Key("OneLifePassCurIndexStart", window), false);
    // This key carries no window number, so the reset here is what gives the next window its full
    // number of rebirth ads.
    Set(kRebirthKey, kRebirthAds);
}

int Archive::GetOneLifePassCmpLevelCount() {
    return Get(Key("onelifepasscmp_", Window()), 0);
}

void Archive::AddOneLifePassCmpLevelCount() {
    Increment(Key("onelifepasscmp_", Window()));
}

bool Archive::IsOneLifePassCurIndexStart() {
    return Get(Key("OneLifePassCurIndexStart", Window()), false);
}

void Archive::SetOneLifePassCurIndexStart() {
    Set(Key("OneLifePassCurIndexStart", Window()), true);
}

int Archive::GetOneLifePassTiaoZhanCount() {
    return Get(TriesKey(), MaxTries());
}

// Tries are capped at the maximum, and reaching it restarts the refill clock. The return value is
// the stored count: 4 tries plus 3 with a maximum of 5 gives 5.
int Archive::AddOneLifePassTiaoZhanCount(int c) {
    const int max = MaxTries();
    const std::int64_t total = static_cast<std::int64_t>(GetOneLifePassTiaoZhanCount()) + c;
    const int stored = ClampToInt(std::min<std::int64_t>(total, max));
    Set(TriesKey(), stored);
    if (total >= max) SetOneLifePassAutoAddTiaoZhanCountStartTime(0);
    return stored;
}

void Archive::SubOneLifePassTiaoZhanCount() {
    const int tries = GetOneLifePassTiaoZhanCount();
    // Spending from full starts the refill clock.
    if (tries == MaxTries()) SetOneLifePassAutoAddTiaoZhanCountStartTime(0);
    Set(TriesKey(), std::max(tries - 1, 0));
    // This key has no window number, so the total runs on across windows.
    Increment("OneLifePassTotalTiaoZhanCount");
}

int Archive::GetOneLifePassTotalTiaoZhanCount() {
    return Get("OneLifePassTotalTiaoZhanCount", 0);
}

void Archive::SetOneLifePassAutoAddTiaoZhanCountStartTime(int offset) {
    Set(RefillStartKey(), ClampToInt(static_cast<std::int64_t>(NowArchiveSeconds()) + offset));
}

// Adds the tries earned since the refill clock started and returns the seconds until the next one,
// or -1 when the tries are full or the interval is not positive.
int Archive::UpdateOneLifePassAutoAddTiaoZhanCount() {
    const int per = TuningInt(AnythingId::OneLifePassTryRefillSeconds);
    if (GetOneLifePassTiaoZhanCount() >= MaxTries()) return -1;
    if (per <= 0) {
        Log::Error(
            fmt::format("archive: the one-life try refill takes {} seconds; nothing is refilled", per));
        return -1;
    }
    const int now = NowArchiveSeconds();
    const std::int64_t elapsed = static_cast<std::int64_t>(now) - Get(RefillStartKey(), now);
    // A start time ahead of the clock lengthens the wait: with an interval of 600 and a start 50
    // seconds ahead, the result is 650.
    if (elapsed <= 0) return ClampToInt(per - elapsed);
    // With an interval of 600 and 1500 seconds elapsed, 2 tries are added and 300 seconds remain.
    // The clock is set back to 300 seconds ago and the next try is due in 300.
    const std::int64_t n = elapsed / per;
    const std::int64_t r = elapsed - n * per;
    if (n <= 0) return ClampToInt(per - r);
    const int total = AddOneLifePassTiaoZhanCount(ClampToInt(n));
    // When full, the clock was already restarted by AddOneLifePassTiaoZhanCount, so no remainder
    // is kept.
    if (total == MaxTries()) return -1;
    // Keeps the part of an interval already waited.
    Set(RefillStartKey(), ClampToInt(now - r));
    return ClampToInt(per - r);
}

int Archive::GetOneLifePassRebirthAdCount() {
    return Get(kRebirthKey, kRebirthAds);
}

void Archive::SubOneLifePassRebirthAdCount() {
    Set(kRebirthKey, std::clamp(GetOneLifePassRebirthAdCount() - 1, 0, kRebirthAds));
}

const RewardItemItem* Archive::GetOneLifeCurLevelRewardCfg() {
    const ConfigsManager& tables = ConfigsManager::Instance();
    const auto& stages = tables.challengeSet.getList();
    // The division drops an incomplete last group: 30 rows make 3 groups of 9.
    const int groups = static_cast<int>(stages.size()) / kLevelsPerRun;
    if (groups == 0) {
        Log::Error("archive: challengeSet holds fewer than 9 rows; the one-life stage has no reward");
        return nullptr;
    }
    // Windows cycle through the groups and the completed levels pick the row. With 3 groups,
    // window 4 uses group 1, so 2 completed levels lead to row 2 + 9 = 11, counted from 0.
    const std::int64_t position =
        static_cast<std::int64_t>(GetOneLifePassCmpLevelCount()) + kLevelsPerRun * (Window() % groups);
    if (position < 0 || position >= static_cast<std::int64_t>(stages.size())) {
        Log::Error(fmt::format("archive: one-life stage position {} lies outside challengeSet", position));
        return nullptr;
    }
    const challengeItem* stage = stages[static_cast<std::size_t>(position)];
    if (stage->rewardIds().empty()) {
        Log::Error(fmt::format("archive: one-life stage {} names no reward", stage->id()));
        return nullptr;
    }
    return tables.RewardItemSet.GetItem(stage->rewardIds().front());
}
