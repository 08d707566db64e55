#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "foundation/design_tables/DesignTables.h"

// What the walk did with one section of the blob.
struct DesignSectionReport {
    enum class Status { Loaded, Failed, Skipped };
    std::int64_t offset = 0;  // of the section header
    std::int32_t tableId = 0;
    std::int32_t byteLength = 0;
    std::int32_t rowCount = 0;
    Status status = Status::Loaded;
    std::string error;  // the failure that ended a Failed section
};

// The walk over one blob, for tools and tests.
struct DesignLoadReport {
    std::vector<DesignSectionReport> sections;
    // Set when the data ended inside a section header, which ends the walk.
    std::string headerError;
};

// The one holder of the design tables: one field per table (ConfigsManager::Instance().CarSet),
// filled by loadAll and only read afterwards.
class ConfigsManager : public DesignTables {
public:
    static ConfigsManager& Instance();

    // Walks the blob section by section. Tables keep what they read whatever happens; the answer is
    // true only when every section was read whole.
    bool loadAll(std::span<const std::uint8_t> bytes, DesignLoadReport* report = nullptr);
    // The same over a file's bytes; false (with a log line) when the file cannot be read.
    bool loadAllFromFile(const std::filesystem::path& path, DesignLoadReport* report = nullptr);
};
