#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tools/designc/DesignSchema.h"

// One typed value of a row; enumerations are held as their integer value.
using DesignCell = std::variant<std::int32_t, float, bool, std::string, std::vector<std::int32_t>,
                                std::vector<float>, std::vector<std::string>, std::array<float, 3>>;

struct DesignSourceRow {
    std::int32_t id = 0;
    std::vector<DesignCell> cells;  // one per schema column, in blob order
    std::vector<bool> given;        // the source named the column (not a default)
};

struct DesignSourceTable {
    std::string file;
    std::vector<DesignSourceRow> rows;
};

// Turns the design sources into the blob: every row is typed against the schema as it is added,
// Validate checks what spans rows and tables, WriteBlob writes the sections in schema order.
// Every fault throws DesignError naming file, table, row id and column.
class DesignCompiler {
public:
    explicit DesignCompiler(DesignSchema schema);

    // One source document: {"table": "<name>", "rows": [{column: value, ...}, ...]}.
    void AddSource(const std::string& file, const DesignJson& document);
    // Every *.json file of the folder, in file-name order.
    void AddSourceDir(const std::filesystem::path& tablesDir);
    void Validate() const;
    std::vector<std::uint8_t> WriteBlob() const;

    const DesignSchema& Schema() const { return schema; }
    // The typed rows of a table, none when no source gave it.
    const DesignSourceTable* Source(const std::string& table) const;

private:
    DesignSourceRow TypeRow(const std::string& file, const TableSchema& table, const DesignJson& row) const;
    DesignCell TypeCell(const std::string& file, const TableSchema& table, std::int64_t rowId,
                        const ColumnSchema& column, const DesignJson& value) const;

    DesignSchema schema;
    std::map<std::string, DesignSourceTable> sources;
};

// Reads SRC_DIR/schema.json and SRC_DIR/tables/*.json, validates, and returns the blob.
std::vector<std::uint8_t> CompileDesignDir(const std::filesystem::path& srcDir);
