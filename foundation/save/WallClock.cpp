/*
 * Gives the save its time from one replaceable clock. Current picks the installed clock or else a
 * shared system clock, and UnixSeconds reads through it, so an installed clock takes effect at the
 * next call. A process reset drops the installed clock.
 */
#include "foundation/save/WallClock.h"

#include <ctime>
#include "engine/core/ProcessState.h"

namespace {

std::shared_ptr<const WallClock>& Installed() {
    // Being local to the function, the pointer is constructed on first use, whatever order the
    // program's statics are initialized in.
    static std::shared_ptr<const WallClock> clock;
    return clock;
}

// The constant exists for its initializer, which registers the reset at startup.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Installed().reset(); });

}  // namespace

// The reference is not an owner: it may dangle once Install replaces the clock, so fetch it anew
// for each reading.
const WallClock& WallClock::Current() {
    static const SystemWallClock system;
    const std::shared_ptr<const WallClock>& clock = Installed();
    return clock ? *clock : system;
}

void WallClock::Install(std::shared_ptr<const WallClock> clock) {
    Installed() = std::move(clock);
}

std::int64_t WallClock::UnixSeconds() {
    // duration_cast truncates toward zero, also before 1970.
    return std::chrono::duration_cast<std::chrono::seconds>(Current().UtcNow().time_since_epoch()).count();
}

WallClock::Instant WallClock::UtcInstant(int year, unsigned month, unsigned day, int hour, int minute,
                                         int second) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return Instant(date) + hours(hour) + minutes(minute) + seconds(second);
}

WallClock::Instant SystemWallClock::UtcNow() const {
    return std::chrono::time_point_cast<Micros>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemWallClock::UtcOffset(Instant at) const {
    // Rounds down, so half a second before 1970 falls in second -1 and not in second 0.
    const std::time_t t =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count());
    std::tm local{};
    // tm_gmtoff carries the zone's offset at that instant, daylight saving included.
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}
