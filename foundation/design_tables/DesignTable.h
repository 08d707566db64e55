#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/design_tables/DataStream.h"

namespace design_detail {
// The two log lines of a table load, kept out of the template.
void LogSameKey(const char* tableName, std::int32_t id);
void LogImportError(const std::string& description, const char* rowFile);
}  // namespace design_detail

// One read-only design table: rows in blob order and by id. Row must offer Load(DataStream&) and id().
template <class Row>
class DesignTable {
public:
    using RowType = Row;

    DesignTable(const char* name, const char* rowFile) : name(name), rowFile(rowFile) {}
    DesignTable(const DesignTable&) = delete;
    DesignTable& operator=(const DesignTable&) = delete;

    // Reads rowCount rows; false when a failure ended the read (the rows before it stay).
    // error, when given, receives the failure's description.
    bool Load(DataStream& stream, std::int32_t rowCount, std::string* error = nullptr) {
        isLoad = true;
        rows.clear();
        list.clear();
        map.clear();
        try {
            // Every row is at least its 4-byte id, so the data bounds a sane reservation.
            const std::int64_t room = std::max<std::int64_t>(stream.Available(), 0) / 4;
            rows.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(rowCount, 0, room)));
            for (std::int32_t i = 0; i < rowCount; ++i) {
                auto row = std::make_unique<Row>();
                row->Load(stream);
                const Row* kept = row.get();
                rows.push_back(std::move(row));
                list.push_back(kept);
                if (!map.emplace(kept->id(), kept).second) {
                    design_detail::LogSameKey(name, kept->id());
                    throw DataStreamError(DataStreamError::Kind::IndexOutOfRange,
                                          "an item with the same key has already been added, key " +
                                              std::to_string(kept->id()));
                }
            }
        } catch (const std::exception& e) {
            design_detail::LogImportError(e.what(), rowFile);
            if (error) *error = e.what();
            return false;
        }
        return true;
    }

    // The row of an id, or none.
    const Row* GetItem(std::int32_t id) const {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }

    const std::vector<const Row*>& getList() const { return list; }
    // Writable order of the rows, for the one reader that shuffles it (the special-offer refresh).
    std::vector<const Row*>& MutableList() { return list; }
    const std::unordered_map<std::int32_t, const Row*>& getMap() const { return map; }
    bool IsLoad() const { return isLoad; }
    std::size_t Count() const { return list.size(); }

    const char* Name() const { return name; }
    const char* RowFile() const { return rowFile; }

private:
    const char* name;
    const char* rowFile;
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<const Row*> list;
    std::unordered_map<std::int32_t, const Row*> map;
    bool isLoad = false;
};
