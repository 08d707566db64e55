// Shop offer lists and the purchase state.
#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::ClampToInt;
using archive_detail::Increment;
using engine::Log;

namespace {

constexpr const char* kTeJiaIdsKey = "tejiajianglicaiids";
constexpr const char* kLimitTimeIdsKey = "LimitTimeLiBaoItemIds";
constexpr const char* kFirstIapTimeKey = "first_iap_time";

// A key that was never written counts as time 0, so the result is then the whole present archive
// time and the last refresh looks long past.
int SecondsSince(const char* key) {
    return ClampToInt(static_cast<std::int64_t>(Archive::NowArchiveSeconds()) - Archive::Get(key, 0));
}

}  // namespace

// Reads ids joined by underscores and skips empty parts, so "12_7__30" gives 12, 7 and 30, and an
// empty text gives no ids. A bad part ends the list but keeps what came before: "12_x_7" gives
// only 12.
std::vector<int> Archive::ParseIdList(const std::string& text) {
    std::vector<int> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A failed find returns the largest size_t, which the min turns into the end of the text,
        // so the last id needs no separator after it.
        const std::size_t end = std::min(text.find('_', start), text.size());
        const std::string_view part(text.data() + start, end - start);
        if (!part.empty()) {
            int id = 0;
            const auto [last, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
            // Both checks are needed: the error code catches text without a number and values
            // beyond int, the end pointer catches trailing characters as in "12a".
            if (ec != std::errc() || last != part.data() + part.size()) {
                Log::Error("archive: the id list '" + text + "' holds '" + std::string(part) +
                           "', which is no id; the list ends before it");
                break;
            }
            ids.push_back(id);
        }
        start = end + 1;
    }
    return ids;
}

// Writes the form ParseIdList reads. An empty list becomes an empty text, which parses back to an
// empty list.
std::string Archive::JoinIdList(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += '_';
        text += std::to_string(ids[i]);
    }
    return text;
}

void Archive::UpdateTeJiaLiBaoRefreshTime() {
    Set("tjlblrt", NowArchiveSeconds());
}

int Archive::GetTeJiaLiBaoRefreshTime() {
    return Get("tjlblrt", 0);
}

int Archive::GetTeJiaLiBaoRefreshPassTime() {
    return SecondsSince("tjlblrt");
}

std::vector<int> Archive::GetTeJiaLiBaoItemIds() {
    return ParseIdList(Get(kTeJiaIdsKey, ""));
}

void Archive::SetTeJiaLiBaoItemIds(const std::vector<int>& ids) {
    if (!ids.empty()) {
        Set(kTeJiaIdsKey, JoinIdList(ids));
        return;
    }
    // Straight out of the store: the next flush takes the deletion along, and the mirror keeps the
    // last ids the run saw.
    if (engine::Prefs::HasKey(kTeJiaIdsKey)) engine::Prefs::DeleteKey(kTeJiaIdsKey);
}

void Archive::SetTeJiaLiBaoNeedRefresh(bool v) {
    Set("TeJiaLiBaoNeedRefresh", v);
}

bool Archive::IsTeJiaLiBaoNeedRefresh() {
    // The default of true makes a save without this key ask for a refresh.
    return Get("TeJiaLiBaoNeedRefresh", true);
}

void Archive::SetLimitTimeLiBaoItemIds(const std::vector<int>& ids) {
    const std::string text = JoinIdList(ids);
    Log::Error(text);
    Set(kLimitTimeIdsKey, text);
}

void Archive::RemoveLimitTimeLiBaoItemId(int id) {
    std::vector<int> ids = GetLimitTimeLiBaoItemIds();
    // Only the first match is removed, so an id listed twice stays once. The list is written back
    // even when the id was not in it.
    if (const auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) ids.erase(it);
    SetLimitTimeLiBaoItemIds(ids);
}

std::vector<int> Archive::GetLimitTimeLiBaoItemIds() {
    return ParseIdList(Get(kLimitTimeIdsKey, ""));
}

void Archive::UpdateLimitTimeRefreshLastTime() {
    Set("xssxrt", NowArchiveSeconds());
}

int Archive::GetLimitTimeRefreshLastTime() {
    return Get("xssxrt", 0);
}

int Archive::GetLimitTimeRefreshLastPassTime() {
    return SecondsSince("xssxrt");
}

void Archive::SetDayRefreshLimitCount(int count) {
    Set("day_refresh_limit_time_count", count);
}

int Archive::GetDayRefreshLimitCount() {
    return Get("day_refresh_limit_time_count", 0);
}

void Archive::RemoveAD() {
    Set("removead", true);
}

bool Archive::IsRemoveAD() {
    return Get("removead", false);
}

void Archive::SetFirstIAPDay(int day) {
    // The time is recorded once, at the first positive day, and later calls leave it alone; the
    // day counter below is overwritten on every call.
    if (day > 0 && Get(kFirstIapTimeKey, 0) == 0) {
        // One reading serves both calculations; with two, a midnight in between could pair the
        // time of one day with the offset of another.
        const WallClock::Instant now = WallClock::Current().UtcNow();
        // The start of the purchase's local day.
        Set(kFirstIapTimeKey,
            ClampToInt(static_cast<std::int64_t>(ArchiveSecondsAt(now)) - LocalDayOffsetSeconds(now)));
    }
    Set("firstiap", day);
}

// Raises only the counter; the purchase time is left to SetFirstIAPDay.
void Archive::AddFirstIAPDay() {
    Increment("firstiap");
}

int Archive::GetFirstIAPDay() {
    return Get("firstiap", 0);
}

int Archive::GetFirstIAPDayCount() {
    const int now = NowArchiveSeconds();
    // The purchase day counts as day 1, and 90000 seconds after its start it is day 2. Without a
    // recorded purchase the default is the present time, so the result is 1.
    return ClampToInt((static_cast<std::int64_t>(now) - Get(kFirstIapTimeKey, now)) / 86400 + 1);
}

bool Archive::GetNonConsumableBuyState(const std::string& id) {
    return Get("NonConsumableBuyState" + id, false);
}

void Archive::SetNonConsumableBuy(const std::string& id) {
    Set("NonConsumableBuyState" + id, true);
}
