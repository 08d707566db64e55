/*
 * Reads and writes typed values in the preference store, and copies each value that passes through
 * Get or Set into a mirror that is serialised for the cloud. The snapshot therefore holds the keys
 * touched or loaded in this run, not the whole store. Restoring takes two calls in order:
 * LoadCloudArchive replaces the mirror, then CloudToLocal writes it into the store. The
 * registration time is kept outside the mirror under its own key. The time functions work in local
 * time through WallClock.
 */
#include "foundation/save/Archive.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/JsonText.h"
#include "foundation/save/ArchiveDetail.h"

using engine::Log;
using engine::Prefs;

ArchiveMirror Archive::AllArchieveData;
std::optional<std::string> Archive::regTime;
std::function<void(const std::string&, std::int64_t, const std::string&)> Archive::cloudSnapshotSink;

namespace {
// The mirror and the cached registration time are this run's; the snapshot sink is filled at boot.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    // Without this, a later run in the same process would put the earlier run's keys into its own
    // snapshot.
    Archive::AllArchieveData.Clear();
    Archive::regTime.reset();
    Archive::cloudSnapshotSink = nullptr;
});
}  // namespace

namespace {

// These texts name data already saved on devices. Changing the launch-time key, for example, would
// make GetRegTime record a new first launch.
constexpr const char* kHasLocalDataKey = "HasLocalData";
constexpr const char* kFirstLaunchTimeKey = "firstLaunchTime";
// 100-ns ticks from 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
constexpr std::int64_t kMaxTicks = 3155378975999999999;

// Accepts nothing but a whole decimal number: "12" and "-5" parse, while "", "12x", " 12", "+12"
// and numbers beyond 64 bits give none.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Local time now minus the reference date taken in local time.
std::int64_t ArchiveMicrosAt(WallClock::Instant at) {
    const WallClock& clock = WallClock::Current();
    static const WallClock::Instant reference = WallClock::UtcInstant(2021, 7, 25);
    // Each instant takes its own offset, so a change of offset shows in the result: with +1 h at
    // the reference and +2 h now, the difference is one hour more than the time elapsed.
    const auto localAt = at + clock.UtcOffset(at);
    const auto localReference = reference + clock.UtcOffset(reference);
    return (localAt - localReference).count();
}

std::int64_t ArchiveMicrosNow() {
    return ArchiveMicrosAt(WallClock::Current().UtcNow());
}

}  // namespace

namespace archive_detail {

// A missing row comes back as null after the log entry, so callers must test the result; TuningInt
// turns it into 0.
const AnythingItem* Tuning(AnythingId id) {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(id);
    if (!row)
        Log::Error(fmt::format("archive: the tuning row {} is missing from AnythingSet; using 0",
                               static_cast<int>(id)));
    return row;
}

int TuningInt(AnythingId id) {
    const AnythingItem* row = Tuning(id);
    return row ? row->intValue() : 0;
}

// The sum is taken in 64 bits, so a counter at the 32-bit maximum does not overflow before it is
// clamped. An absent key becomes 1.
void Increment(const std::string& key) {
    Archive::Set(key, ClampToInt(static_cast<std::int64_t>(Archive::Get(key, 0)) + 1));
}

void FlushStore() {
    Prefs::Save();
}

}  // namespace archive_detail

// ---- Get and Set ------------------------------------------------------------------------------

template <ArchiveKind T>
T Archive::Get(const std::string& key, T defaultValue) {
    // After HasKey the store's own default answers for a value of another kind.
    const bool has = Prefs::HasKey(key);
    // Bool and 32-bit int share the store's int kind: a saved true reads as 1 through the int
    // form, and any int other than 0 reads as true here.
    if constexpr (std::is_same_v<T, bool>) {
        const bool v = has ? Prefs::GetInt(key) != 0 : defaultValue;
        AllArchieveData.Put(key, v);
        return v;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        const std::int32_t v = has ? Prefs::GetInt(key) : defaultValue;
        AllArchieveData.Put(key, v);
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        const float v = has ? Prefs::GetFloat(key) : defaultValue;
        AllArchieveData.Put(key, v);
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string v = has ? Prefs::GetString(key) : std::move(defaultValue);
        AllArchieveData.Put(key, v);
        return v;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (!defaultValue) {
            AllArchieveData.Put(key, std::monostate{});
            return std::nullopt;
        }
        std::string v = has ? Prefs::GetString(key) : std::move(*defaultValue);
        AllArchieveData.Put(key, v);
        return v;
    } else {
        // 64-bit numbers are stored as decimal text. Text that does not parse stays in the store,
        // but both the result and the mirror get the default.
        std::int64_t v = defaultValue;
        if (has) {
            const std::string text = Prefs::GetString(key);
            if (const auto parsed = ParseInt64(text))
                v = *parsed;
            else
                Log::Error(fmt::format("archive: the value '{}' of '{}' is no 64-bit number; using {}", text,
                                       key, defaultValue));
        }
        AllArchieveData.Put(key, v);
        return v;
    }
}

template <ArchiveKind T>
bool Archive::Set(const std::string& key, T value) {
    // Goes straight to the store, so this write does not put the marker into the mirror. It
    // happens even when the value is none.
    if (!Prefs::HasKey(kHasLocalDataKey)) Prefs::SetInt(kHasLocalDataKey, 1);
    if constexpr (std::is_same_v<T, bool>) {
        Prefs::SetInt(key, value ? 1 : 0);
        AllArchieveData.Put(key, value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        Prefs::SetInt(key, value);
        AllArchieveData.Put(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Prefs::SetFloat(key, value);
        AllArchieveData.Put(key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        Prefs::SetString(key, value);
        AllArchieveData.Put(key, std::move(value));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value) {
            Prefs::SetString(key, *value);
            AllArchieveData.Put(key, std::move(*value));
        } else {
            AllArchieveData.Put(key, std::monostate{});
        }
    } else {
        Prefs::SetString(key, std::to_string(value));
        AllArchieveData.Put(key, value);
    }
    // One flush covers the marker and the value, but it runs on every call, so a loop of Sets
    // saves once per value.
    return Prefs::Save();
}

// The template bodies live in this file, so other files can link only to the kinds listed here. A
// new kind needs a line for Get and for Set, and its own branch in both, since their last branch
// treats what is left as a 64-bit number.
template bool Archive::Get<bool>(const std::string&, bool);
template std::int32_t Archive::Get<std::int32_t>(const std::string&, std::int32_t);
template float Archive::Get<float>(const std::string&, float);
template std::string Archive::Get<std::string>(const std::string&, std::string);
template std::optional<std::string> Archive::Get<std::optional<std::string>>(const std::string&,
                                                                             std::optional<std::string>);
template std::int64_t Archive::Get<std::int64_t>(const std::string&, std::int64_t);
template bool Archive::Set<bool>(const std::string&, bool);
template bool Archive::Set<std::int32_t>(const std::string&, std::int32_t);
template bool Archive::Set<float>(const std::string&, float);
template bool Archive::Set<std::string>(const std::string&, std::string);
template bool Archive::Set<std::optional<std::string>>(const std::string&, std::optional<std::string>);
template bool Archive::Set<std::int64_t>(const std::string&, std::int64_t);

// ---- Cloud snapshot ---------------------------------------------------------------------------

std::string Archive::CloudSnapshotText() {
    return engine::JsonText::Write(AllArchieveData.ToJson());
}

void Archive::UpdateCloudArchiveCache() {
    Log::Info("更新云存档缓存");
    const std::string text = CloudSnapshotText();
    const std::int64_t version = WallClock::UnixSeconds();
    if (cloudSnapshotSink)
        cloudSnapshotSink(cloudArchiveKey, version, text);
    else
        Log::Debug("archive: no cloud-save sink is set; the snapshot stays on the device");
}

void Archive::LoadCloudArchive(const std::string& archieve) {
    if (archieve.empty()) return;
    std::string error;
    const std::optional<engine::Json> parsed = engine::JsonText::Parse(archieve, &error);
    if (!parsed || !parsed->is_object()) {
        Log::Error("archive: the cloud snapshot is no JSON object (" + (parsed ? "another kind" : error) +
                   "); the mirror is kept");
        return;
    }
    // Replaces rather than merges: keys touched earlier in the run but absent from the snapshot
    // leave the mirror. The store keeps its old values until CloudToLocal runs.
    AllArchieveData = ArchiveMirror::FromJson(*parsed);
}

// Calls Prefs directly because Set would change the mirror while this loop walks it, and would
// flush once per entry. Nothing is deleted, so store keys that the mirror lacks keep their values.
// The caller has to flush afterwards.
void Archive::CloudToLocal() {
    for (const auto& entry : AllArchieveData.Entries()) {
        const std::string& key = entry.first;  // a named reference, which every compiler lets a lambda take
        const auto& value = entry.second;
        std::visit(
            [&key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    Prefs::SetInt(key, v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    Prefs::SetString(key, v);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    Prefs::SetInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    Prefs::SetFloat(key, v);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    if (std::in_range<std::int32_t>(v))
                        Prefs::SetInt(key, static_cast<std::int32_t>(v));
                    else
                        Prefs::SetString(key, std::to_string(v));
                } else if constexpr (std::is_same_v<T, double>) {
                    // The snapshot writes every float key as a JSON number with a fraction, so a
                    // restore that skipped them would lose them all; they go back as floats.
                    if (std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max())
                        Prefs::SetFloat(key, static_cast<float>(v));
                    else
                        Log::Warning("archive: the cloud value of '" + key + "' is no float; left out");
                }
                // None has no store kind.
            },
            value);
    }
}

std::string Archive::GetRegTime() {
    std::optional<std::string>& cache = regTime;
    if (cache) return *cache;
    if (!Prefs::HasKey(kFirstLaunchTimeKey)) {
        // The eight hours are part of the stored ticks, so the reading below adds none. The
        // device's own offset plays no part.
        const auto now = WallClock::Current().UtcNow() + std::chrono::hours(8);
        // Microseconds times 10 are 100-ns ticks: one second past the epoch adds 10,000,000 to the
        // constant.
        const std::int64_t ticks = now.time_since_epoch().count() * 10 + kUnixEpochTicks;
        Prefs::SetString(kFirstLaunchTimeKey, std::to_string(ticks));
        Prefs::Save();
    }
    const std::string stored = Prefs::GetString(kFirstLaunchTimeKey);
    const std::optional<std::int64_t> ticks = ParseInt64(stored);
    if (!ticks || *ticks < 0 || *ticks > kMaxTicks) {
        // Keep the stored text as it is; the registration time just reads as unknown.
        Log::Error(
            fmt::format("archive: the first launch time '{}' cannot be read; it is left as it is", stored));
        // An empty string still counts as cached, so a bad value is logged once per run and not on
        // every call.
        cache = std::string();
        return *cache;
    }
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Floor rounds towards the earlier second and day, so a time before 1970 still gets a time of
    // day from 00:00:00 to 23:59:59; truncation would make it negative.
    const sys_seconds at = floor<seconds>(sys_time<Ticks>(Ticks(*ticks - kUnixEpochTicks)));
    const sys_days date = floor<days>(at);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> time{at - date};
    cache = fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                        time.hours().count(), time.minutes().count(), time.seconds().count());
    Log::Info(*cache);
    return *cache;
}

// ---- Archive time -----------------------------------------------------------------------------

int Archive::ArchiveSecondsAt(WallClock::Instant at) {
    // Integer division drops the fraction towards zero: 1,999,999 microseconds give 1, and
    // -1,999,999 give -1.
    return archive_detail::ClampToInt(ArchiveMicrosAt(at) / 1'000'000);
}

int Archive::NowArchiveSeconds() {
    return archive_detail::ClampToInt(ArchiveMicrosNow() / 1'000'000);
}

int Archive::NowArchiveMinutes() {
    return archive_detail::ClampToInt(ArchiveMicrosNow() / 60'000'000);
}

int Archive::NowDayNumber() {
    // Single precision on purpose: the day turns a few seconds late around midnight, as it always has.
    const float days = static_cast<float>(static_cast<double>(ArchiveMicrosNow()) / 86'400'000'000.0);
    // Half a day gives 1, and exactly 1.0 still gives 1. Around day 1500 neighbouring floats lie
    // about 10.5 seconds apart, so 1500 days and 2 seconds round to 1500.0 and stay day 1500; a
    // few seconds later the result is 1501.
    return archive_detail::ClampToInt(static_cast<std::int64_t>(std::ceil(days)));
}

int Archive::LocalDayOffsetSeconds(WallClock::Instant at) {
    const auto local = at + WallClock::Current().UtcOffset(at);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(local.time_since_epoch()).count();
    // The remainder of a negative count is negative in C++, so a day is added and the remainder
    // taken again: -1 gives 86399, the last second of the day before, and 86405 gives 5.
    return static_cast<int>(((seconds % 86400) + 86400) % 86400);
}
