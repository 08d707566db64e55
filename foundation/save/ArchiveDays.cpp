// Day change, counters and timers.
#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::ClampToInt;
using archive_detail::Increment;
using archive_detail::Key;
using engine::Log;

namespace {

// Turns the saved day forward and keeps the counters, flags and timers that depend on it.
// CheckCrossDay compares today's number with the saved one, and on a later day stores it, resets
// the daily values through OnCrossDay and notifies listeners. Sign-in flags are keyed by the saved
// day rather than the clock, so they move on only after CheckCrossDay has run. Some timers hold
// seconds left that callers count down, while others hold a start moment that is subtracted from
// now.
constexpr const char* kLastDayKey = "last_day_id";
constexpr const char* kBaoXiangKey = "BaoXiangLastTime";
constexpr const char* kRevenueKey = "TaichitCPAOnedayAdRevenueCache";

void Dispatch(int id) {
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(id);
}

}  // namespace

// With 100 saved and today 103, one call returns true and later calls that day return false. An
// empty store reads 0, so the first valid day also turns over and counts as a login day.
bool Archive::CheckCrossDay() {
    Log::Info("检查是否跨天");
    const int day = NowDayNumber();
    // A clock set back never turns the day; a jump of several days turns it once.
    if (day < 1 || GetLastDayNum() >= day) return false;
    Log::Info("跨天");
    // Saved before the resets and events, so anything that checks again during them finds today
    // already recorded.
    SetLastDayNum(day);
    OnCrossDay();
    // Sent after OnCrossDay, so listeners read the reset counters.
    Dispatch(EventID::CorsssDay);
    return true;
}

void Archive::OnCrossDay() {
    const ConfigsManager& tables = ConfigsManager::Instance();
    // Ad counts are reset by row id, whereas the flags below are reset by number from 0 to Count()
    // - 1.
    for (const dayFreeItem* row : tables.dayFreeSet.getList()) Set(Key("day_free_ad_count_", row->id()), 0);
    const int watchAdRows = static_cast<int>(tables.watchAdRewardSet.Count());
    for (int i = 0; i < watchAdRows; ++i) Set(Key("WatchAdRewardGet", i), false);
    Set("day_refresh_limit_time_count", 0);
    Set("day_total_ad_count", 0);
    AddLoginDay();
    Dispatch(EventID::RedDotDataChange);
    Set(kRevenueKey, 0.0f);
}

int Archive::GetLastDayNum() {
    return Get(kLastDayKey, 0);
}

void Archive::SetLastDayNum(int num) {
    Set(kLastDayKey, num);
}

int Archive::GetLoginDay() {
    return Get("loginDay", 0);
}

void Archive::AddLoginDay() {
    Increment("loginDay");
}

// A new day has a new key with no saved flag, so signing becomes possible without any reset; day
// 120 uses "SignDay120".
bool Archive::CanSign() {
    return !Get(Key("SignDay", GetLastDayNum()), false);
}

// Marks the day only; the running total changes through AddSignDayCount, which is called
// separately.
void Archive::SetSign() {
    Set(Key("SignDay", GetLastDayNum()), true);
}

int Archive::GetSignDayCount() {
    return Get("SignDayCount", 0);
}

void Archive::AddSignDayCount() {
    Increment("SignDayCount");
}

int Archive::GetDayFreeAdCount(int itemId) {
    return Get(Key("day_free_ad_count_", itemId), 0);
}

void Archive::AddDayFreeAdCount(int itemId) {
    Increment(Key("day_free_ad_count_", itemId));
}

int Archive::GetLimitTimeRewardAdCount(int itemId) {
    return Get(Key("limit_time_ad_count_", itemId), 0);
}

// The day change does not reset these counts, unlike the day_free_ad_count_ ones.
void Archive::AddLimitTimeRewardAdCount(int itemId) {
    Increment(Key("limit_time_ad_count_", itemId));
}

bool Archive::IsWatchAdRewardGet(int id) {
    return Get(Key("WatchAdRewardGet", id), false);
}

// Marks the reward as claimed and returns nothing; it hands out no items itself.
void Archive::GetWatchAdReward(int id) {
    Set(Key("WatchAdRewardGet", id), true);
}

int Archive::GetDayAdCount() {
    return Get("day_total_ad_count", 0);
}

void Archive::AddDayAdCount() {
    Increment("day_total_ad_count");
}

int Archive::GetTotalAdCount() {
    return Get("total_ad_count", 0);
}

void Archive::AddTotalAdCount() {
    Increment("total_ad_count");
}

int Archive::GetTotalRewardAndInterstitialAdCount() {
    return Get("total_raiad_count", 0);
}

void Archive::AddTotalRewardAndInterstitialAdCount() {
    Increment("total_raiad_count");
}

float Archive::GetTaichitCPAOnedayAdRevenueCache() {
    return Get(kRevenueKey, 0.0f);
}

// Accumulates until the day change or ClearTaichitCPAOnedayAdRevenueCache sets it back to 0.
void Archive::AddTaichitCPAOnedayAdRevenueCache(float v) {
    Set(kRevenueKey, GetTaichitCPAOnedayAdRevenueCache() + v);
}

void Archive::ClearTaichitCPAOnedayAdRevenueCache() {
    Set(kRevenueKey, 0.0f);
}

float Archive::GetTaichiTroasCache() {
    return Get("TaichiTroasCache", 0.0f);
}

void Archive::SetTaichiTroasCache(float v) {
    Set("TaichiTroasCache", v);
}

void Archive::LogFirstEntryTime() {
    // A non-zero entry time marks the first launch as handled, which keeps the grant below from
    // being repeated.
    if (Get("first_entry_time", 0) != 0) return;
    // A single instant feeds both values, so the time and its day offset describe the same moment.
    const WallClock::Instant now = WallClock::Current().UtcNow();
    Set("first_entry_time", ArchiveSecondsAt(now));
    Set("first_entry_dayoffset_sec", LocalDayOffsetSeconds(now));
    AddItemCount(3, archive_detail::TuningInt(AnythingId::FirstLaunchDice));
}

int Archive::GetFirstEntryTime() {
    return Get("first_entry_time", 0);
}

// Until LogFirstEntryTime has run, the start counts as 0 and the result is the whole current
// archive time.
int Archive::GetCurTimeWithFiratEntryTime() {
    return ClampToInt(static_cast<std::int64_t>(NowArchiveSeconds()) - GetFirstEntryTime());
}

void Archive::SetOfflineTime() {
    Set("OfflineMinutes", NowArchiveMinutes());
}

// With nothing saved, the huge default makes the result strongly negative instead of a long
// absence: at minute 1000000 it is -2146483647.
int Archive::GetOfflineMinutes() {
    return ClampToInt(static_cast<std::int64_t>(NowArchiveMinutes()) - Get("OfflineMinutes", 2147483647));
}

// The value stored is the seconds left, not a moment in time; negative input becomes 0.
void Archive::SetBaoXiangEndTime(int second) {
    Set(kBaoXiangKey, std::max(second, 0));
}

// The tuning value is in minutes, so 30 is stored as 1800. The product is formed in 64 bits before
// clamping.
void Archive::ResetBaoXiangEndTime() {
    SetBaoXiangEndTime(
        ClampToInt(static_cast<std::int64_t>(archive_detail::TuningInt(AnythingId::FreeChestMinutes)) * 60));
}

int Archive::GetBaoXiangLastTime() {
    const int left = Get(kBaoXiangKey, 0);
    if (left != 0) return left;
    Set(kBaoXiangKey, 0);
    return 0;
}

// Callers pass the elapsed seconds, as the timer does not run by itself. Taking 15 from 10 leaves
// 0, not -5.
void Archive::SubBaoXiangEndTime(int second) {
    SetBaoXiangEndTime(ClampToInt(static_cast<std::int64_t>(GetBaoXiangLastTime()) - second));
}

// A timer that was never set reads 0 and so counts as finished.
bool Archive::IsBaoXiangTimeEnd() {
    return GetBaoXiangLastTime() <= 0;
}

bool Archive::FirstUseBaoXiang() {
    return Get("BaoXiangFirstUse", true);
}

void Archive::UseBaoXiang() {
    Set("BaoXiangFirstUse", false);
}

int Archive::GetDailyDiamondBoxLastTime() {
    return Get("daily_diamond_box_last_time", 0);
}

void Archive::SetDailyDiamondBoxLastTime(int second) {
    Set("daily_diamond_box_last_time", std::max(second, 0));
}

// One flag per id, which the day change leaves untouched.
bool Archive::IsShengDanItemCmp(int id) {
    return Get(Key("IsShengDanItemCmp", id), false);
}

void Archive::SetShengDanItemCmp(int id) {
    Set(Key("IsShengDanItemCmp", id), true);
}
