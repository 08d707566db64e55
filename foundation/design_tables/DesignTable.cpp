/*
 * A repeated id produces both error lines, because DesignTable::Load logs the key and its own
 * throw then reaches the import error.
 */
#include "foundation/design_tables/DesignTable.h"

#include "engine/core/Log.h"

namespace design_detail {

void LogSameKey(const char* tableName, std::int32_t id) {
    engine::Log::Error(std::string(tableName) + " same key:" + std::to_string(id));
}

void LogImportError(const std::string& description, const char* rowFile) {
    engine::Log::Error("import data error: " + description + rowFile);
}

}  // namespace design_detail
