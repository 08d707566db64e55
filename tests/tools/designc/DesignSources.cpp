/*
 * Loads the design tables as JSON and gives tests handles for editing them. RowsOf and RowById
 * return references into the loaded documents, so a change through them alters the map itself.
 */
#include "tests/tools/designc/DesignSources.h"

#include <fstream>
#include <stdexcept>

std::map<std::string, DesignJson> LoadDesignSources(const std::filesystem::path& srcDir) {
    std::map<std::string, DesignJson> out;
    for (const auto& entry : std::filesystem::directory_iterator(srcDir / "tables")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        out[entry.path().filename().string()] = DesignJson::parse(in);
    }
    return out;
}

DesignJson& RowsOf(std::map<std::string, DesignJson>& sources, const std::string& table) {
    // Matches the "table" field inside each document, not the file name.
    for (auto& [file, doc] : sources)
        if (doc.at("table") == table) return doc.at("rows");
    throw std::runtime_error("no source for " + table);
}

DesignJson& RowById(DesignJson& rows, std::int64_t id) {
    for (DesignJson& row : rows)
        if (row.at("id") == id) return row;
    throw std::runtime_error("no row " + std::to_string(id));
}

void EraseRow(DesignJson& rows, std::int64_t id) {
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if ((*it).at("id") == id) {
            // Erasing invalidates the iterator, so the function returns at once and removes only
            // the first match.
            rows.erase(it);
            return;
        }
    throw std::runtime_error("no row " + std::to_string(id));
}
