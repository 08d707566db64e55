#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "channel/sdk/KVItems.h"
#include "tests/channel/support/ScriptedSdk.h"

namespace e2e_reports {

// One "level_start" or "level_end" as the channel took it.
struct LevelReport {
    std::string name;
    std::int32_t id = -1;
    std::string mode;
    std::int32_t isWin = -1;          // level_end only
    std::int32_t isException = -1;    // level_end only
    float duration = -1;              // level_end only
    std::vector<std::string> fields;  // in the order they were tracked
};

inline std::int32_t IntField(const KVItems& items, const char* key) {
    const KVValue* v = items.Find(key);
    return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : -1;
}

// The level reports tracked since `from` (an index into the channel's events), in order.
inline std::vector<LevelReport> LevelReportsSince(std::size_t from) {
    std::vector<LevelReport> out;
    const testing_support::ScriptedSdk* channel = testing_support::ScriptedSdk::Current();
    if (!channel) return out;
    for (std::size_t i = from; i < channel->events.size(); ++i) {
        const auto& e = channel->events[i];
        if (e.name != "level_start" && e.name != "level_end") continue;
        LevelReport r;
        r.name = e.name;
        r.id = IntField(e.items, "id");
        if (const KVValue* mode = e.items.Find("mode"); mode && std::holds_alternative<std::string>(*mode))
            r.mode = std::get<std::string>(*mode);
        r.isWin = IntField(e.items, "iswin");
        r.isException = IntField(e.items, "is_exception");
        if (const KVValue* d = e.items.Find("duration"); d && std::holds_alternative<float>(*d))
            r.duration = std::get<float>(*d);
        for (const auto& entry : e.items.Entries()) r.fields.push_back(entry.first);
        out.push_back(r);
    }
    return out;
}

inline std::size_t EventCount() {
    const testing_support::ScriptedSdk* channel = testing_support::ScriptedSdk::Current();
    return channel ? channel->events.size() : 0;
}

// What one played level reports: its start, then its end with the mode's count (`endId`), won or
// lost, and as its duration the seconds the car drove (`drove`, within the steps the test runs in).
inline void ExpectOneLevel(const std::vector<LevelReport>& reports, const std::string& mode, int startId,
                           int endId, bool won, float drove) {
    ASSERT_EQ(reports.size(), 2u);
    const LevelReport& start = reports[0];
    const LevelReport& end = reports[1];
    EXPECT_EQ(start.name, "level_start");
    EXPECT_EQ(start.fields, (std::vector<std::string>{"id", "mode"}));
    EXPECT_EQ(start.id, startId);
    EXPECT_EQ(start.mode, mode);
    EXPECT_EQ(end.name, "level_end");
    EXPECT_EQ(end.fields, (std::vector<std::string>{"is_exception", "iswin", "duration", "id", "mode"}));
    EXPECT_EQ(end.isException, 0);
    EXPECT_EQ(end.isWin, won ? 1 : 0);
    EXPECT_EQ(end.id, endId);
    EXPECT_EQ(end.mode, mode);
    EXPECT_NEAR(end.duration, drove, 0.2f);
}

}  // namespace e2e_reports
