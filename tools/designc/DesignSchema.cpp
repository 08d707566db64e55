/*
 * Reads the schema JSON into the DesignSchema structures and checks that its parts fit together.
 * Load parses the file and hands the JSON to DesignSchema::Parse, which runs a SchemaParser and
 * converts JSON library exceptions to DesignError. The parser reads all enums first, then the
 * tables column by column, and checks references between tables last. Several rules lean on that
 * order, because a lookup in a half-built table finds just the columns already added. The Find
 * functions scan linearly and return null when nothing matches.
 */
#include "tools/designc/DesignSchema.h"

#include <fstream>
#include <limits>
#include <set>

#include "tools/designc/DesignError.h"

namespace {

// Holds the file name so that Fail can put it in each error. Missing keys and wrong JSON types are
// mostly not tested here: at() and get() throw, and DesignSchema::Parse turns that into a
// DesignError.
struct SchemaParser {
    std::string file;

    [[noreturn]] void Fail(const std::string& table, const std::string& column,
                           const std::string& message) const {
        throw DesignError(file, table, std::nullopt, column, message);
    }

    // Names become C++ identifiers in the generated code.
    void CheckIdentifier(const std::string& name, const std::string& table, const std::string& what) const {
        // ASCII ranges are spelled out so the locale has no say. Digits are accepted after the
        // first character: "a1" passes, "1a" and an empty name fail.
        auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
        bool ok = !name.empty() && isAlpha(name[0]);
        for (char c : name) ok = ok && (isAlpha(c) || (c >= '0' && c <= '9'));
        if (!ok) Fail(table, "", what + " \"" + name + "\" is not an identifier");
    }

    std::int32_t Int32(const DesignJson& j, const std::string& table, const std::string& what) const {
        // A number written as 1.0 is a float to the JSON library and is refused here, as is a
        // quoted number.
        if (!j.is_number_integer()) Fail(table, "", what + " must be an integer");
        // Read at 64 bits first, so that 2147483648 is reported below instead of being narrowed to
        // a negative number.
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail(table, "", what + " does not fit 32 bits");
        return static_cast<std::int32_t>(v);
    }

    ColumnType Type(const std::string& name, const std::string& table, const std::string& column) const {
        // The spellings match those of ColumnTypeName; a new column type needs an entry in both.
        static const std::vector<std::pair<std::string, ColumnType>> kTypes = {
            {"int", ColumnType::Int},
            {"float", ColumnType::Float},
            {"bool", ColumnType::Bool},
            {"string", ColumnType::String},
            {"int_list", ColumnType::IntList},
            {"float_list", ColumnType::FloatList},
            {"string_list", ColumnType::StringList},
            {"vec3", ColumnType::Vec3},
            {"enum", ColumnType::Enum}};
        for (const auto& [n, t] : kTypes)
            if (n == name) return t;
        Fail(table, column, "unknown column type \"" + name + "\"");
    }

    // Resolves a condition while its table is still being built. The caller adds the owning column
    // after this returns, so FindColumn can see neither that column nor later ones, and a
    // condition can only look backwards.
    ColumnCondition Condition(const DesignJson& j, const DesignSchema& schema, const TableSchema& table,
                              const std::string& column) const {
        ColumnCondition c;
        c.column = j.at("column").get<std::string>();
        const ColumnSchema* on = table.FindColumn(c.column);
        if (!on || on->type != ColumnType::Enum)
            Fail(table.name, column, "condition column must be an earlier enum column");
        // Not null: an enum column enters the table only after its enumName was found in the
        // schema.
        const EnumSchema* e = schema.FindEnum(on->enumName);
        // Member names are resolved to integers here, the form in which enum cells are held, so a
        // condition can be compared with a cell directly.
        for (const DesignJson& v : j.at("values")) {
            const auto value = e->Value(v.get<std::string>());
            if (!value) Fail(table.name, column, "condition names no member of " + e->name);
            c.values.push_back(*value);
        }
        c.ref = j.value("ref", std::string());
        return c;
    }

    // Builds the schema in one pass and stops at the first fault, since Fail throws. Enums must
    // come before tables because enum columns and conditions look them up at once.
    DesignSchema Parse(const DesignJson& json) const {
        DesignSchema schema;
        if (!json.is_object() || !json.contains("enums") || !json.contains("tables"))
            Fail("", "", "the schema needs \"enums\" and \"tables\"");
        for (const auto& [name, members] : json.at("enums").items()) {
            CheckIdentifier(name, "", "enum");
            EnumSchema e{name, {}};
            std::set<std::string> seen;
            for (const auto& [member, value] : members.items()) {
                CheckIdentifier(member, "", "enum member");
                if (!seen.insert(member).second) Fail("", "", name + "::" + member + " repeats");
                e.members.emplace_back(member, Int32(value, "", name + "::" + member));
            }
            schema.enums.push_back(std::move(e));
        }
        // FindTable returns the first match by id or by name, so a repeat of either would hide the
        // later table.
        std::set<std::int32_t> ids;
        std::set<std::string> names;
        for (const DesignJson& t : json.at("tables")) {
            TableSchema table;
            table.name = t.at("name").get<std::string>();
            CheckIdentifier(table.name, table.name, "table name");
            table.id = Int32(t.at("id"), table.name, "table id");
            table.row = t.at("row").get<std::string>();
            CheckIdentifier(table.row, table.name, "row class");
            table.idEnum = t.value("idEnum", std::string());
            if (!ids.insert(table.id).second)
                Fail(table.name, "", "table id " + std::to_string(table.id) + " repeats");
            if (!names.insert(table.name).second) Fail(table.name, "", "table name repeats");
            for (const DesignJson& c : t.at("columns")) {
                ColumnSchema col;
                col.name = c.at("name").get<std::string>();
                CheckIdentifier(col.name, table.name, "column");
                // Column names must be unique because FindColumn and ColumnIndex stop at the first
                // match. The new column is not in the table yet, so it cannot match itself.
                if (table.FindColumn(col.name)) Fail(table.name, col.name, "column repeats");
                col.type = Type(c.at("type").get<std::string>(), table.name, col.name);
                if (col.type == ColumnType::Enum) {
                    col.enumName = c.at("enum").get<std::string>();
                    if (!schema.FindEnum(col.enumName))
                        Fail(table.name, col.name, "unknown enum " + col.enumName);
                }
                col.ref = c.value("ref", std::string());
                col.refZeroIsNone = c.value("refZeroIsNone", false);
                col.nonEmpty = c.value("nonEmpty", false);
                // Limits stay unset when the key is absent, which keeps "no limit" apart from a
                // limit of 0.
                if (c.contains("minCount")) col.minCount = c.at("minCount").get<int>();
                col.countAtLeast = c.value("countAtLeast", std::string());
                if (c.contains("min")) col.min = c.at("min").get<double>();
                if (c.contains("max")) col.max = c.at("max").get<double>();
                if (c.contains("exclusiveMin")) col.exclusiveMin = c.at("exclusiveMin").get<double>();
                if (c.contains("oneOf")) col.oneOf = c.at("oneOf").get<std::vector<std::string>>();
                // Kept as raw JSON; it is not checked against the column type at this point.
                if (c.contains("default")) col.defaultValue = c.at("default");
                col.defaultFrom = c.value("defaultFrom", std::string());
                if (!col.defaultFrom.empty()) {
                    // Since this column is not added yet, it can name neither itself nor a later
                    // column, so chains of defaultFrom cannot form a cycle.
                    const ColumnSchema* from = table.FindColumn(col.defaultFrom);
                    if (!from || from->type != col.type)
                        Fail(table.name, col.name,
                             "defaultFrom must name an earlier column of the same type");
                }
                if (c.contains("refWhen"))
                    for (const DesignJson& w : c.at("refWhen"))
                        col.refWhen.push_back(Condition(w, schema, table, col.name));
                if (c.contains("nonEmptyWhen"))
                    col.nonEmptyWhen = Condition(c.at("nonEmptyWhen"), schema, table, col.name);
                table.columns.push_back(std::move(col));
            }
            // The emptiness test must come first, as the other two read columns[0].
            if (table.columns.empty() || table.columns[0].name != "id" ||
                table.columns[0].type != ColumnType::Int)
                Fail(table.name, "id", "the first column must be the int id");
            if (t.contains("requiredIds"))
                table.requiredIds = t.at("requiredIds").get<std::vector<std::int32_t>>();
            // Leaving minRows out means at least one row; a table that may be empty has to say 0.
            table.minRows = t.value("minRows", 1);
            if (t.contains("rowCountMultipleOf"))
                table.rowCountMultipleOf = t.at("rowCountMultipleOf").get<int>();
            if (t.contains("idMin")) table.idMin = Int32(t.at("idMin"), table.name, "idMin");
            if (t.contains("idMax")) table.idMax = Int32(t.at("idMax"), table.name, "idMax");
            if (t.contains("tuning")) {
                for (const DesignJson& r : t.at("tuning")) {
                    TuningRow row;
                    row.id = Int32(r.at("id"), table.name, "tuning id");
                    row.name = r.at("name").get<std::string>();
                    CheckIdentifier(row.name, table.name, "tuning name");
                    for (const auto& [column, rule] : r.at("columns").items()) {
                        // All columns of the table are present by now, so a tuning row may name
                        // any of them.
                        if (!table.FindColumn(column)) Fail(table.name, column, "tuning row names no column");
                        // Positional initialisation: the values follow the field order of
                        // TuningColumn, that is column, minCount, min, ref. Reordering the struct
                        // means changing this line.
                        TuningColumn tc{column, std::nullopt, std::nullopt, rule.value("ref", std::string())};
                        if (rule.contains("minCount")) tc.minCount = rule.at("minCount").get<int>();
                        if (rule.contains("min")) tc.min = rule.at("min").get<double>();
                        row.columns.push_back(std::move(tc));
                    }
                    table.tuning.push_back(std::move(row));
                }
            }
            schema.tables.push_back(std::move(table));
        }
        // References may point forward, so they are checked once every table is known.
        for (const TableSchema& table : schema.tables) {
            // An empty ref means the column has no reference and passes.
            auto checkRef = [&](const std::string& ref, const std::string& column) {
                if (!ref.empty() && !schema.FindTable(ref))
                    Fail(table.name, column, "ref names no table: " + ref);
            };
            for (const ColumnSchema& c : table.columns) {
                checkRef(c.ref, c.name);
                for (const ColumnCondition& w : c.refWhen) checkRef(w.ref, c.name);
                // Looked up here rather than while reading the column, so that a list may be
                // measured against a column declared after it, unlike defaultFrom.
                if (!c.countAtLeast.empty() && !table.FindColumn(c.countAtLeast))
                    Fail(table.name, c.name, "countAtLeast names no column");
            }
            for (const TuningRow& r : table.tuning)
                for (const TuningColumn& tc : r.columns) checkRef(tc.ref, tc.column);
        }
        return schema;
    }
};

}  // namespace

// The pointer refers into the columns vector, so adding a column can invalidate it. Parse
// therefore finishes with each result before it appends the next column.
const ColumnSchema* TableSchema::FindColumn(const std::string& column) const {
    for (const ColumnSchema& c : columns)
        if (c.name == column) return &c;
    return nullptr;
}

// Gives the position in blob order, or -1 when the name is unknown, so the result needs a check
// before it is used as an index.
int TableSchema::ColumnIndex(const std::string& column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == column) return static_cast<int>(i);
    return -1;
}

std::optional<std::int32_t> EnumSchema::Value(const std::string& member) const {
    for (const auto& [name, value] : members)
        if (name == member) return value;
    return std::nullopt;
}

// Two members may share a value; the one declared first gives the name. With A = 1 and B = 1, the
// value 1 yields A. The pointer lives only as long as the members vector is left unchanged.
const std::string* EnumSchema::MemberName(std::int32_t value) const {
    for (const auto& [name, v] : members)
        if (v == value) return &name;
    return nullptr;
}

const TableSchema* DesignSchema::FindTable(const std::string& name) const {
    for (const TableSchema& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

const TableSchema* DesignSchema::FindTable(std::int32_t id) const {
    for (const TableSchema& t : tables)
        if (t.id == id) return &t;
    return nullptr;
}

const EnumSchema* DesignSchema::FindEnum(const std::string& name) const {
    for (const EnumSchema& e : enums)
        if (e.name == name) return &e;
    return nullptr;
}

DesignSchema DesignSchema::Parse(const DesignJson& json, const std::string& file) {
    try {
        // A DesignError from the parser is not a DesignJson::exception, so it passes through with
        // its table and column intact. The catch is for missing keys and wrong types, whose
        // location is known only by file.
        return SchemaParser{file}.Parse(json);
    } catch (const DesignJson::exception& e) {
        throw DesignError(file, "", std::nullopt, "", std::string("malformed schema: ") + e.what());
    }
}

DesignSchema DesignSchema::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw DesignError(path.string(), "", std::nullopt, "", "cannot be read");
    DesignJson json;
    // Only the syntax step is guarded here. Parse runs after the block and reports its own faults,
    // which keeps "not valid JSON" distinct from "malformed schema".
    try {
        json = DesignJson::parse(in);
    } catch (const DesignJson::exception& e) {
        throw DesignError(path.string(), "", std::nullopt, "", std::string("not valid JSON: ") + e.what());
    }
    return Parse(json, path.string());
}

const char* ColumnTypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            return "int";
        case ColumnType::Float:
            return "float";
        case ColumnType::Bool:
            return "bool";
        case ColumnType::String:
            return "string";
        case ColumnType::IntList:
            return "int_list";
        case ColumnType::FloatList:
            return "float_list";
        case ColumnType::StringList:
            return "string_list";
        case ColumnType::Vec3:
            return "vec3";
        case ColumnType::Enum:
            return "enum";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new type is left out of the switch.
    return "?";
}
