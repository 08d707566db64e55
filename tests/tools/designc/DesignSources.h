#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/designc/DesignSchema.h"

// The default design sources as parsed JSON documents, keyed by file name.
std::map<std::string, DesignJson> LoadDesignSources(const std::filesystem::path& srcDir);
// The rows array of one table's document.
DesignJson& RowsOf(std::map<std::string, DesignJson>& sources, const std::string& table);
// The row with that id in a rows array (throws when absent).
DesignJson& RowById(DesignJson& rows, std::int64_t id);
// Removes the row with that id from a rows array.
void EraseRow(DesignJson& rows, std::int64_t id);
