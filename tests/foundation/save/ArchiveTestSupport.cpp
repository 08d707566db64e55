/*
 * Gives the save tests their surroundings: design tables made from JSON, a private store file, a
 * hand-moved clock and a recorder of dispatched events. Table data is serialised in memory in the
 * order the schema dictates, then handed to the shared ConfigsManager. Since tables, preferences,
 * clock and random source are process-wide, the fixture sets them before each test and resets the
 * process state afterwards.
 */
#include "tests/foundation/save/ArchiveTestSupport.h"

#include <set>
#include <stdexcept>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "tests/support/EngineFixture.h"
#include "tools/designc/BlobWriter.h"
#include "tools/designc/DesignSchema.h"

namespace archive_test {
namespace {

const DesignSchema& Schema() {
    static const DesignSchema schema = DesignSchema::Load(DESIGN_SCHEMA);
    return schema;
}

// A null v means the row leaves the column out. A default is still written, because cells carry no
// column name here and skipping one would shift those after it.
void WriteCell(BlobWriter& w, const ColumnSchema& column, const engine::Json* v) {
    const auto ints = [&] { return v ? v->get<std::vector<std::int32_t>>() : std::vector<std::int32_t>{}; };
    switch (column.type) {
        case ColumnType::Int:
        case ColumnType::Enum:
            w.WriteInt(v ? v->get<std::int32_t>() : 0);
            break;
        case ColumnType::Float:
            w.WriteFloat(v ? v->get<float>() : 0.0f);
            break;
        case ColumnType::Bool:
            w.WriteBool(v ? v->get<bool>() : false);
            break;
        case ColumnType::String:
            w.WriteUTF(v ? v->get<std::string>() : std::string());
            break;
        case ColumnType::IntList:
            w.WriteListInt(ints());
            break;
        case ColumnType::FloatList:
            w.WriteListFloat(v ? v->get<std::vector<float>>() : std::vector<float>{});
            break;
        case ColumnType::StringList:
            w.WriteListString(v ? v->get<std::vector<std::string>>() : std::vector<std::string>{});
            break;
        case ColumnType::Vec3: {
            const auto xyz = v ? v->get<std::vector<float>>() : std::vector<float>{0, 0, 0};
            // at() throws if fewer than three components are given, and further ones are ignored.
            w.WriteVec3(xyz.at(0), xyz.at(1), xyz.at(2));
            break;
        }
    }
}

}  // namespace

// The schema drives the loop, not the argument: {"dayFreeSet": [{"id": 1001}, {"id": 1003}]} gives
// that table a section of 2 rows and each table not named a section of 0 rows.
void LoadTables(const engine::Json& tables) {
    BlobWriter w;
    for (const TableSchema& table : Schema().tables) {
        const auto it = tables.find(table.name);
        const engine::Json rows = it == tables.end() ? engine::Json::array() : *it;
        w.BeginSection(table.id, static_cast<std::int32_t>(rows.size()));
        for (const engine::Json& row : rows) {
            for (const ColumnSchema& column : table.columns) {
                const auto cell = row.find(column.name);
                WriteCell(w, column, cell == row.end() ? nullptr : &*cell);
            }
        }
        w.EndSection();
    }
    // The loop above passes over names the schema lacks, so a misspelt table would silently load
    // as empty. Throwing before loadAll leaves the loaded tables as they were.
    for (const auto& [name, rows] : tables.items())
        if (!Schema().FindTable(name)) throw std::invalid_argument("no design table " + name);
    if (!ConfigsManager::Instance().loadAll(w.Bytes())) throw std::runtime_error("test tables did not load");
}

void LoadDefaultTables() {
    if (!ConfigsManager::Instance().loadAllFromFile(DESIGN_BLOB))
        throw std::runtime_error("the default design blob did not load");
}

EventRecorder::EventRecorder(std::vector<int> watched) : ids(std::move(watched)) {
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    // Going through a set registers one listener per id even when the caller lists an id twice.
    // The ids come from the member, as the parameter has been moved from.
    for (const int id : std::set<int>(ids.begin(), ids.end()))
        bus.AddListener(id, this, &EventRecorder::OnEvent);
}

EventRecorder::~EventRecorder() {
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    for (const int id : std::set<int>(ids.begin(), ids.end()))
        bus.RemoveListener(id, this, &EventRecorder::OnEvent);
}

void EventRecorder::OnEvent(int id, const std::any&) {
    seen.push_back(id);
}

// The hour may run past 23 to reach the next day: March5(24, 1) is 00:01 on 6 March.
WallClock::Instant March5(int hour, int minute, int second) {
    return WallClock::UtcInstant(2024, 3, 5, hour, minute, second);
}

void ArchiveFixture::SetUp() {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
    dir = testing_support::MakeTempDir("archive-test");
    storePath = (dir / "prefs.sqlite3").string();
    engine::Prefs::SetStorePath(storePath);
    // The fixture and WallClock share this object, so moving clock in a test moves the time
    // Archive sees.
    clock = std::make_shared<ManualWallClock>(March5(6));
    WallClock::Install(clock);
    engine::Random::Seed(12345);
    LoadTables(engine::Json::object());
}

void ArchiveFixture::TearDown() {
    // No engine runs here, so the engine fixture's reset is ours to make: the store, the mirror,
    // the hooks, the tables and the clock go back to a fresh process's.
    engine::ProcessState::ResetAll();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void ArchiveFixture::Reopen() {
    engine::Prefs::Close();
}

bool ArchiveFixture::FileHasKey(const std::string& key) const {
    return engine::PrefsStore(storePath).HasKey(key);
}

int ArchiveFixture::FileInt(const std::string& key, int fallback) const {
    return engine::PrefsStore(storePath).GetInt(key, fallback);
}

}  // namespace archive_test
