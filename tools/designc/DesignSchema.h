#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

using DesignJson = nlohmann::ordered_json;

enum class ColumnType { Int, Float, Bool, String, IntList, FloatList, StringList, Vec3, Enum };

// A rule that applies to a column only while another column of the row holds one of some enum members.
struct ColumnCondition {
    std::string column;
    std::vector<std::int32_t> values;
    std::string ref;  // table the column's ids must name (refWhen only)
};

struct ColumnSchema {
    std::string name;
    ColumnType type = ColumnType::Int;
    std::string enumName;
    std::string ref;             // table whose ids the values (or list elements) must be
    bool refZeroIsNone = false;  // 0 stands for "none" and needs no row
    bool nonEmpty = false;       // strings and lists
    std::optional<int> minCount;
    std::string countAtLeast;  // list at least as long as that list column
    std::optional<double> min, max, exclusiveMin;
    std::vector<std::string> oneOf;
    std::optional<DesignJson> defaultValue;
    std::string defaultFrom;  // take the value of that column when the row leaves this one out
    std::vector<ColumnCondition> refWhen;
    std::optional<ColumnCondition> nonEmptyWhen;

    bool IsList() const {
        return type == ColumnType::IntList || type == ColumnType::FloatList || type == ColumnType::StringList;
    }
};

// One column of one tuning row of AnythingSet that the game reads.
struct TuningColumn {
    std::string column;
    std::optional<int> minCount;
    std::optional<double> min;
    std::string ref;
};

struct TuningRow {
    std::int32_t id = 0;
    std::string name;  // AnythingId member
    std::vector<TuningColumn> columns;
};

struct TableSchema {
    std::int32_t id = 0;
    std::string name;
    std::string row;
    std::string idEnum;
    std::vector<ColumnSchema> columns;
    std::vector<std::int32_t> requiredIds;
    int minRows = 1;
    std::optional<int> rowCountMultipleOf;
    std::optional<std::int32_t> idMin, idMax;
    std::vector<TuningRow> tuning;

    const ColumnSchema* FindColumn(const std::string& column) const;
    int ColumnIndex(const std::string& column) const;
};

struct EnumSchema {
    std::string name;
    std::vector<std::pair<std::string, std::int32_t>> members;

    std::optional<std::int32_t> Value(const std::string& member) const;
    const std::string* MemberName(std::int32_t value) const;
};

// The design schema: enumerations and the tables with their columns in blob order.
struct DesignSchema {
    std::vector<EnumSchema> enums;
    std::vector<TableSchema> tables;

    const TableSchema* FindTable(const std::string& name) const;
    const TableSchema* FindTable(std::int32_t id) const;
    const EnumSchema* FindEnum(const std::string& name) const;

    // Throws DesignError naming the schema file on any inconsistency.
    static DesignSchema Parse(const DesignJson& json, const std::string& file = "schema.json");
    static DesignSchema Load(const std::filesystem::path& path);
};

const char* ColumnTypeName(ColumnType type);
