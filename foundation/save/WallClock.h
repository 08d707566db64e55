#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// The device's calendar clock as the save sees it: UTC now and the local time zone's offset at any
// instant. Every save time reads it at its own call, so tests install a ManualWallClock to move time.
class WallClock {
public:
    using Micros = std::chrono::microseconds;
    using Instant = std::chrono::sys_time<Micros>;

    virtual ~WallClock() = default;

    virtual Instant UtcNow() const = 0;
    // Local time minus UTC at that instant (daylight saving included), east of Greenwich positive.
    virtual std::chrono::seconds UtcOffset(Instant at) const = 0;

    // The clock in use: the installed one, else the system clock.
    static const WallClock& Current();
    // Installs a clock for every later reading; none puts the system clock back.
    static void Install(std::shared_ptr<const WallClock> clock);

    // Whole seconds since 1970-01-01 00:00 UTC of the current clock, truncated toward zero.
    static std::int64_t UnixSeconds();

    // The instant of a UTC calendar date and time.
    static Instant UtcInstant(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0);
};

// The device clock and time zone (the zone's rules as the C library knows them, TZ included).
class SystemWallClock final : public WallClock {
public:
    Instant UtcNow() const override;
    std::chrono::seconds UtcOffset(Instant at) const override;
};

// A clock that stands still until told otherwise; its offset is fixed or follows a rule.
class ManualWallClock final : public WallClock {
public:
    using OffsetRule = std::function<std::chrono::seconds(Instant)>;

    explicit ManualWallClock(Instant now = {}, std::chrono::seconds offset = std::chrono::seconds(0))
        : now(now), fixedOffset(offset) {}

    Instant UtcNow() const override { return now; }
    std::chrono::seconds UtcOffset(Instant at) const override { return rule ? rule(at) : fixedOffset; }

    void Set(Instant instant) { now = instant; }
    void Advance(Micros by) { now += by; }
    void SetOffset(std::chrono::seconds offset) {
        fixedOffset = offset;
        rule = nullptr;
    }
    // A time zone whose offset changes over the year (daylight saving).
    void SetOffsetRule(OffsetRule offsetRule) { rule = std::move(offsetRule); }

private:
    Instant now;
    std::chrono::seconds fixedOffset;
    OffsetRule rule;
};
