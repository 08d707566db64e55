#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/JsonText.h"
#include "foundation/save/WallClock.h"

namespace archive_test {

// Fills ConfigsManager::Instance() with exactly these tables ({"TableName": [{column: value}, ...]});
// every other table is emptied. Columns a row leaves out read as zero, false, "" or [] (no design
// validation, so a case can hold data the compiler would refuse). Enumerations are given as numbers.
void LoadTables(const engine::Json& tables);
// The default game data (the built design blob).
void LoadDefaultTables();

// The event ids dispatched while it lives, for the ids it watches, in order.
class EventRecorder {
public:
    explicit EventRecorder(std::vector<int> ids);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<int>& Seen() const { return seen; }
    void Clear() { seen.clear(); }

private:
    void OnEvent(int id, const std::any&);
    std::vector<int> ids;
    std::vector<int> seen;
};

// A fresh store file in a temporary folder, an empty mirror, a manual clock at 2024-03-05 06:00 UTC
// (offset 0), a seeded random source, small design tables and a captured log.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the store dropping unsaved changes, as a crash would; the next use opens the file again.
    void Reopen();
    // What the store file holds now, read through a second connection.
    bool FileHasKey(const std::string& key) const;
    int FileInt(const std::string& key, int fallback = -999) const;

    std::filesystem::path dir;
    std::string storePath;
    std::shared_ptr<ManualWallClock> clock;
    engine::LogCapture log;
};

// 2024-03-05 00:00 UTC plus the given time of day.
WallClock::Instant March5(int hour, int minute = 0, int second = 0);

}  // namespace archive_test
