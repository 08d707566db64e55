/*
 * Loads a binary blob of table sections into the single table holder. A caller gets the holder
 * from Instance and hands it bytes or a file path; the file route only gathers the bytes and
 * passes them on. The walk reads a section header, lets LoadSection consume the rows, and uses the
 * header's byte length to get past a section that was unknown or failed, so one bad table does not
 * stop those behind it.
 */
#include "foundation/design_tables/ConfigsManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

std::unique_ptr<ConfigsManager>& Held() {
    static std::unique_ptr<ConfigsManager> instance;
    return instance;
}

// The tables are read afresh at each start-up.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Held().reset(); });

}  // namespace

// Builds the holder on first use and again after a reset. A reset destroys the old one, so a
// reference kept across it dangles.
ConfigsManager& ConfigsManager::Instance() {
    std::unique_ptr<ConfigsManager>& held = Held();
    if (!held) held = std::make_unique<ConfigsManager>();
    return *held;
}

// Sections are appended to the report without clearing it first, so a reused report keeps its
// earlier entries.
bool ConfigsManager::loadAll(std::span<const std::uint8_t> bytes, DesignLoadReport* report) {
    DataStream stream(bytes);
    bool clean = true;
    while (stream.Available() > 0) {
        DesignSectionReport section;
        section.offset = stream.Position();
        try {
            section.tableId = stream.ReadInt();
            section.byteLength = stream.ReadInt();
            section.rowCount = stream.ReadInt();
        } catch (const DataStreamError& e) {
            const std::string message = std::string("design blob ends inside a section header: ") + e.what();
            engine::Log::Error(message);
            if (report) report->headerError = message;
            clean = false;
            break;
        }
        const std::int64_t rowsStart = stream.Position();
        switch (LoadSection(section.tableId, stream, section.rowCount, &section.error)) {
            case DesignSectionLoad::Unknown:
                section.status = DesignSectionReport::Status::Skipped;
                // An unknown table leaves the result true. Skip stops at the end of the data and
                // ignores a negative length.
                stream.Skip(section.byteLength);
                break;
            case DesignSectionLoad::Failed:
                section.status = DesignSectionReport::Status::Failed;
                // Reading resumes from rowsStart, wherever the failure happened: with rows at
                // offset 12 and a length of 40, the next header is read at 52.
                clean = false;
                // Never move back before the rows: a negative length would read the same header again
                // forever.
                stream.SetPosition(rowsStart + std::max<std::int32_t>(section.byteLength, 0));
                break;
            case DesignSectionLoad::Loaded:
                break;
        }
        if (report) report->sections.push_back(std::move(section));
    }
    stream.Close();
    return clean;
}

bool ConfigsManager::loadAllFromFile(const std::filesystem::path& path, DesignLoadReport* report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("design blob cannot be read: " + path.string());
        if (report) report->headerError = "cannot read " + path.string();
        return false;
    }
    // The walk only views these bytes, so the vector has to live until loadAll returns. An empty
    // file gives no sections and a true result.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return loadAll(bytes, report);
}
