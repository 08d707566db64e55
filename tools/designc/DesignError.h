/*
 * Carries a fault both as one readable line for what() and as separate fields that a catcher can
 * inspect. Empty strings and an absent rowId mark the parts of the location that are unknown.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A fault in the design sources or schema, located as precisely as it is known.
class DesignError : public std::runtime_error {
public:
    // The base class is initialised before the members, so Format reads the strings before they
    // are moved from.
    DesignError(std::string file, std::string table, std::optional<std::int64_t> rowId, std::string column,
                std::string message)
        : std::runtime_error(Format(file, table, rowId, column, message)),
          file(std::move(file)),
          table(std::move(table)),
          rowId(rowId),
          column(std::move(column)),
          message(std::move(message)) {}

    std::string file;
    std::string table;
    std::optional<std::int64_t> rowId;
    std::string column;
    std::string message;

private:
    static std::string Format(const std::string& file, const std::string& table,
                              std::optional<std::int64_t> rowId, const std::string& column,
                              const std::string& message) {
        // With all parts known the text reads "a.json: table T, row 5, column c: message"; unknown
        // parts vanish with their separators.
        std::string where = file.empty() ? std::string("design") : file;
        std::string what;
        if (!table.empty()) what += "table " + table;
        if (rowId) what += (what.empty() ? "" : ", ") + std::string("row ") + std::to_string(*rowId);
        if (!column.empty()) what += (what.empty() ? "" : ", ") + std::string("column ") + column;
        return where + ": " + (what.empty() ? "" : what + ": ") + message;
    }
};
