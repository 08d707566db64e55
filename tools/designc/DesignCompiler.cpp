/*
 * Turns the JSON design tables into a typed, cross-checked binary blob. AddSourceDir parses each
 * file and hands it to AddSource, which types the rows against the schema and keeps them in
 * sources. Validate then checks what needs the finished tables, such as row counts, required ids
 * and references between tables, and WriteBlob writes the typed cells in schema order. All sources
 * must be added before Validate, and Validate must pass before the blob is worth writing. Design
 * mistakes are thrown as DesignError at the first one found.
 */
#include "tools/designc/DesignCompiler.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <unordered_set>

#include "tools/designc/BlobWriter.h"
#include "tools/designc/DesignError.h"

namespace fs = std::filesystem;

namespace {

// The largest count the blob's 16-bit prefix can hold. Testing it while typing lets the error name
// file, row and column, which BlobWriter's length_error cannot.
constexpr std::size_t kMaxCount = 0xFFFF;

// Size of a cell for the emptiness and count rules: bytes for a text, elements for a list.
// Numbers, bools and vectors count as 1, so they are not seen as empty.
std::size_t CellCount(const DesignCell& cell) {
    if (const auto* s = std::get_if<std::string>(&cell)) return s->size();
    if (const auto* l = std::get_if<std::vector<std::int32_t>>(&cell)) return l->size();
    if (const auto* l = std::get_if<std::vector<float>>(&cell)) return l->size();
    if (const auto* l = std::get_if<std::vector<std::string>>(&cell)) return l->size();
    return 1;
}

// The integer ids a column holds (one for an int, every element for an int list).
std::vector<std::int32_t> CellIds(const DesignCell& cell) {
    if (const auto* v = std::get_if<std::int32_t>(&cell)) return {*v};
    if (const auto* l = std::get_if<std::vector<std::int32_t>>(&cell)) return *l;
    // Cells of other types hold no ids, so a reference check on them has nothing to refuse.
    return {};
}

// Shortens the six decimals of to_string for messages: 2.5 goes from "2.500000" to "2.5". The
// zeros stop at the point, so 10 becomes "10." and then "10", not "1".
std::string Describe(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

DesignCompiler::DesignCompiler(DesignSchema schema) : schema(std::move(schema)) {}

// Gives null while no source has been added for the table. AddSource uses that to detect a second
// file for it, Validate and WriteBlob to pass over tables without data.
const DesignSourceTable* DesignCompiler::Source(const std::string& table) const {
    const auto it = sources.find(table);
    return it == sources.end() ? nullptr : &it->second;
}

// Converts one JSON value to the cell type its column asks for, or throws. Values are not coerced
// between kinds: "5" is no integer and 1 is no bool. The checks here look at this one value only;
// rules that involve other columns or tables wait for Validate.
DesignCell DesignCompiler::TypeCell(const std::string& file, const TableSchema& table, std::int64_t rowId,
                                    const ColumnSchema& column, const DesignJson& value) const {
    // Returns the error instead of throwing it, so that each use reads as a throw statement and
    // the compiler sees that control ends there.
    auto fail = [&](const std::string& message) -> DesignError {
        return DesignError(file, table.name, rowId, column.name, message);
    };
    auto asInt = [&](const DesignJson& v) -> std::int32_t {
        if (!v.is_number_integer()) throw fail("expected an integer, found " + v.dump());
        // Large unsigned values are refused before the signed read below, where
        // 18446744073709551615 would wrap to -1 and pass the range test.
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
            throw fail(v.dump() + " does not fit 32 bits");
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            throw fail(v.dump() + " does not fit 32 bits");
        return static_cast<std::int32_t>(i);
    };
    // Whole numbers are accepted too, so 3 becomes 3.0. The finite test is made on the narrowed
    // value: 1e39 is a fine double but lies beyond the 32-bit range.
    auto asFloat = [&](const DesignJson& v) -> float {
        if (!v.is_number()) throw fail("expected a number, found " + v.dump());
        const double d = v.get<double>();
        if (!std::isfinite(static_cast<float>(d))) throw fail(v.dump() + " is not a finite 32-bit float");
        return static_cast<float>(d);
    };
    auto asString = [&](const DesignJson& v) -> std::string {
        if (!v.is_string()) throw fail("expected a text, found " + v.dump());
        std::string s = v.get<std::string>();
        if (s.size() > kMaxCount) throw fail("text longer than 65535 bytes");
        return s;
    };
    // Hands back a reference to the same JSON list, so the loops below walk it without copying.
    auto asArray = [&](const DesignJson& v) -> const DesignJson& {
        if (!v.is_array()) throw fail("expected a list, found " + v.dump());
        if (v.size() > kMaxCount) throw fail("list longer than 65535 elements");
        return v;
    };
    // min and max are inclusive, exclusiveMin is not: with exclusiveMin 0, a 0 is refused and 0.5
    // passes. The list cases call this for each element.
    auto checkRange = [&](double v) {
        if (column.min && v < *column.min)
            throw fail(Describe(v) + " is below the minimum " + Describe(*column.min));
        if (column.max && v > *column.max)
            throw fail(Describe(v) + " is above the maximum " + Describe(*column.max));
        if (column.exclusiveMin && v <= *column.exclusiveMin)
            throw fail(Describe(v) + " must be above " + Describe(*column.exclusiveMin));
    };

    DesignCell cell;
    switch (column.type) {
        case ColumnType::Int: {
            const std::int32_t v = asInt(value);
            checkRange(v);
            cell = v;
            break;
        }
        case ColumnType::Float: {
            const float v = asFloat(value);
            checkRange(v);
            cell = v;
            break;
        }
        case ColumnType::Bool:
            if (!value.is_boolean()) throw fail("expected true or false, found " + value.dump());
            cell = value.get<bool>();
            break;
        case ColumnType::String: {
            std::string s = asString(value);
            // An empty oneOf means that the column accepts every text.
            if (!column.oneOf.empty() &&
                std::find(column.oneOf.begin(), column.oneOf.end(), s) == column.oneOf.end())
                throw fail("\"" + s + "\" is not one of the allowed texts");
            cell = std::move(s);
            break;
        }
        case ColumnType::IntList: {
            std::vector<std::int32_t> list;
            for (const DesignJson& v : asArray(value)) {
                list.push_back(asInt(v));
                checkRange(list.back());
            }
            cell = std::move(list);
            break;
        }
        case ColumnType::FloatList: {
            std::vector<float> list;
            for (const DesignJson& v : asArray(value)) {
                list.push_back(asFloat(v));
                checkRange(list.back());
            }
            cell = std::move(list);
            break;
        }
        case ColumnType::StringList: {
            std::vector<std::string> list;
            for (const DesignJson& v : asArray(value)) list.push_back(asString(v));
            cell = std::move(list);
            break;
        }
        case ColumnType::Vec3: {
            if (!value.is_array() || value.size() != 3)
                throw fail("expected [x, y, z], found " + value.dump());
            cell = std::array<float, 3>{asFloat(value[0]), asFloat(value[1]), asFloat(value[2])};
            break;
        }
        case ColumnType::Enum: {
            const EnumSchema* e = schema.FindEnum(column.enumName);
            // An enum may be written as a member name or as an integer. Both end up as an int32
            // cell, so enum columns can serve as conditions in Validate and are written to the
            // blob as plain ints.
            if (value.is_string()) {
                const auto v = e->Value(value.get<std::string>());
                if (!v) throw fail(value.dump() + " is no member of " + e->name);
                cell = *v;
            } else {
                cell = asInt(value);
            }
            break;
        }
    }
    // Both count rules run on the typed cell, so they cover texts and lists alike: with minCount
    // 3, the list [1, 2] is refused.
    if (column.nonEmpty && CellCount(cell) == 0) throw fail("must not be empty");
    if (column.minCount && CellCount(cell) < static_cast<std::size_t>(*column.minCount))
        throw fail("needs at least " + std::to_string(*column.minCount) + " entries");
    return cell;
}

// Builds one row with exactly one cell per schema column, in schema order. Validate and WriteBlob
// depend on this: cells[i] and given[i] belong to columns[i], whatever order the JSON keys had.
DesignSourceRow DesignCompiler::TypeRow(const std::string& file, const TableSchema& table,
                                        const DesignJson& row) const {
    if (!row.is_object()) throw DesignError(file, table.name, std::nullopt, "", "a row must be an object");
    if (!row.contains("id")) throw DesignError(file, table.name, std::nullopt, "id", "a row needs its id");
    // Stays empty when the id is not an integer, so the unknown-column error below can still be
    // raised without a row number. The typing calls use 0 in its place.
    std::optional<std::int64_t> rowId;
    if (row.at("id").is_number_integer()) rowId = row.at("id").get<std::int64_t>();
    // Unknown keys are refused before any column is filled. Otherwise a misspelled optional column
    // would silently take its default.
    for (const auto& [key, value] : row.items())
        if (!table.FindColumn(key)) throw DesignError(file, table.name, rowId, key, "no such column");

    DesignSourceRow out;
    out.cells.reserve(table.columns.size());
    for (const ColumnSchema& column : table.columns) {
        const auto it = row.find(column.name);
        if (it != row.end()) {
            out.cells.push_back(TypeCell(file, table, rowId.value_or(0), column, *it));
            out.given.push_back(true);
        } else if (!column.defaultFrom.empty()) {
            // Copies a cell of this same row, so the column named by defaultFrom must come earlier
            // in the schema: column 5 can copy from column 2, whose cell is already in place. The
            // copy counts as not given, even when the column it came from was.
            out.cells.push_back(out.cells[static_cast<std::size_t>(table.ColumnIndex(column.defaultFrom))]);
            out.given.push_back(false);
        } else if (column.defaultValue) {
            // A schema default passes through the same typing and checks as a written value.
            out.cells.push_back(TypeCell(file, table, rowId.value_or(0), column, *column.defaultValue));
            out.given.push_back(false);
        } else {
            throw DesignError(file, table.name, rowId, column.name, "missing");
        }
    }
    // Relies on the schema putting an integer id column first.
    out.id = std::get<std::int32_t>(out.cells[0]);
    return out;
}

// Types a whole table document and stores it under its table name. The rows collect in a local
// table that enters sources only at the end, so a bad row leaves nothing of its table behind.
void DesignCompiler::AddSource(const std::string& file, const DesignJson& document) {
    if (!document.is_object() || !document.contains("table") || !document.at("table").is_string() ||
        !document.contains("rows") || !document.at("rows").is_array())
        throw DesignError(file, "", std::nullopt, "", "expected {\"table\": name, \"rows\": [...]}");
    const std::string name = document.at("table").get<std::string>();
    const TableSchema* table = schema.FindTable(name);
    if (!table) throw DesignError(file, name, std::nullopt, "", "no such table in the schema");
    // A table comes from a single file. Rows are not merged across files, and the message names
    // the file that came first.
    if (const DesignSourceTable* earlier = Source(name))
        throw DesignError(file, name, std::nullopt, "", "table already given by " + earlier->file);

    DesignSourceTable source{file, {}};
    std::unordered_set<std::int32_t> ids;
    for (const DesignJson& row : document.at("rows")) {
        DesignSourceRow typed = TypeRow(file, *table, row);
        // insert reports false for an id already in the set, so for the ids 1, 2, 2 the third row
        // is refused.
        if (!ids.insert(typed.id).second) throw DesignError(file, name, typed.id, "id", "id repeats");
        if ((table->idMin && typed.id < *table->idMin) || (table->idMax && typed.id > *table->idMax))
            throw DesignError(file, name, typed.id, "id", "id outside the allowed range");
        source.rows.push_back(std::move(typed));
    }
    sources.emplace(name, std::move(source));
}

// Reads the .json files directly inside the folder, without going into subfolders.
void DesignCompiler::AddSourceDir(const fs::path& tablesDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(tablesDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // If the folder cannot be opened, the iterator starts at its end and the loop above does
    // nothing, so the error has to be picked up here. Otherwise it would look like an empty
    // folder.
    if (ec)
        throw DesignError(tablesDir.string(), "", std::nullopt, "",
                          "cannot list the folder: " + ec.message());
    // Directory order is unspecified. Sorting makes the same input report the same first error on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = path.filename().string();
        std::ifstream in(path);
        if (!in) throw DesignError(file, "", std::nullopt, "", "cannot be read");
        DesignJson document;
        try {
            document = DesignJson::parse(in);
        } catch (const DesignJson::exception& e) {
            // Parser errors know nothing of the file name, so they are rethrown as a DesignError
            // that carries it.
            throw DesignError(file, "", std::nullopt, "", std::string("not valid JSON: ") + e.what());
        }
        AddSource(file, document);
    }
}

// Checks the rules that a single value cannot settle, and throws at the first one broken. It
// changes nothing, and needs all sources to be present, since a reference may point to any table.
void DesignCompiler::Validate() const {
    // Table shapes first, so that references below can rely on every table being there.
    for (const TableSchema& table : schema.tables) {
        const DesignSourceTable* source = Source(table.name);
        // A table without a source still needs a file name for its errors, so one is made from the
        // table name. It then counts as having 0 rows.
        const std::string file = source ? source->file : table.name + ".json";
        const std::size_t rows = source ? source->rows.size() : 0;
        // A negative minRows is raised to 0 first, as the cast would turn it into a huge count.
        // With minRows 0 the table may have no source at all.
        if (rows < static_cast<std::size_t>(std::max(table.minRows, 0)))
            throw DesignError(
                file, table.name, std::nullopt, "",
                source ? "needs at least " + std::to_string(table.minRows) + " rows" : "no source file");
        // With a multiple of 4, 8 rows pass and 10 do not (remainder 2). An empty table passes.
        if (table.rowCountMultipleOf && rows % static_cast<std::size_t>(*table.rowCountMultipleOf) != 0)
            throw DesignError(file, table.name, std::nullopt, "",
                              "row count must be a multiple of " + std::to_string(*table.rowCountMultipleOf));
        for (std::int32_t id : table.requiredIds) {
            const bool found = source && std::any_of(source->rows.begin(), source->rows.end(),
                                                     [&](const DesignSourceRow& r) { return r.id == id; });
            if (!found) throw DesignError(file, table.name, id, "id", "the game asks for this row");
        }
    }

    // Collects the ids of each table once, so that each reference is a set lookup instead of a
    // scan over rows.
    std::map<std::string, std::unordered_set<std::int32_t>> idsOf;
    for (const auto& [name, source] : sources)
        for (const DesignSourceRow& row : source.rows) idsOf[name].insert(row.id);
    // Requires each value to be a row id of the table ref. With zeroIsNone, 0 stands for no
    // reference: in [0, 7] only 7 is looked up. A table without rows gets an empty set here, so
    // any id looked up in it is refused.
    auto checkIds = [&](const std::string& file, const TableSchema& table, const DesignSourceRow& row,
                        const std::string& column, const std::string& ref, bool zeroIsNone,
                        const std::vector<std::int32_t>& values) {
        for (std::int32_t v : values) {
            if (zeroIsNone && v == 0) continue;
            if (!idsOf[ref].count(v))
                throw DesignError(file, table.name, row.id, column,
                                  std::to_string(v) + " names no row of " + ref);
        }
    };

    for (const TableSchema& table : schema.tables) {
        const DesignSourceTable* source = Source(table.name);
        // Only tables allowed to have no rows get this far without a source; the shape checks
        // above refuse the others.
        if (!source) continue;
        for (const DesignSourceRow& row : source->rows) {
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                const ColumnSchema& column = table.columns[i];
                const DesignCell& cell = row.cells[i];
                if (!column.ref.empty())
                    checkIds(source->file, table, row, column.name, column.ref, column.refZeroIsNone,
                             CellIds(cell));
                // Tells whether this row's condition column holds one of the listed values. That
                // column must have an int or enum type, because std::get throws on any other cell.
                auto holds = [&](const ColumnCondition& c) {
                    const auto& on = row.cells[static_cast<std::size_t>(table.ColumnIndex(c.column))];
                    const std::int32_t v = std::get<std::int32_t>(on);
                    return std::find(c.values.begin(), c.values.end(), v) != c.values.end();
                };
                // Lets another column of the row decide which table the ids point to. Every
                // condition that holds is checked, so if two hold, the id must exist in both
                // tables. A 0 gets no exemption here.
                for (const ColumnCondition& c : column.refWhen)
                    if (holds(c))
                        checkIds(source->file, table, row, column.name, c.ref, false, CellIds(cell));
                if (column.nonEmptyWhen && holds(*column.nonEmptyWhen) && CellCount(cell) == 0)
                    throw DesignError(source->file, table.name, row.id, column.name,
                                      "must not be empty for this " + column.nonEmptyWhen->column);
                // Compares the sizes of two cells in the same row: if the other list has 3
                // entries, this one needs 3 or more.
                if (!column.countAtLeast.empty()) {
                    const auto& other =
                        row.cells[static_cast<std::size_t>(table.ColumnIndex(column.countAtLeast))];
                    if (CellCount(cell) < CellCount(other))
                        throw DesignError(source->file, table.name, row.id, column.name,
                                          "needs at least as many entries as " + column.countAtLeast);
                }
            }
        }
        // Tuning rows are single rows found by id, with extra demands on some of their columns.
        // These come on top of the column rules already checked above.
        for (const TuningRow& tuning : table.tuning) {
            const auto it = std::find_if(source->rows.begin(), source->rows.end(),
                                         [&](const DesignSourceRow& r) { return r.id == tuning.id; });
            if (it == source->rows.end())
                throw DesignError(source->file, table.name, tuning.id, "id",
                                  "tuning row " + tuning.name + " missing");
            for (const TuningColumn& tc : tuning.columns) {
                const auto index = static_cast<std::size_t>(table.ColumnIndex(tc.column));
                const DesignCell& cell = it->cells[index];
                // A value filled in from a default is refused here even if it is valid: the source
                // has to write it out.
                if (!it->given[index])
                    throw DesignError(source->file, table.name, tuning.id, tc.column,
                                      "tuning row " + tuning.name + " reads this column; give it");
                if (tc.minCount && CellCount(cell) < static_cast<std::size_t>(*tc.minCount))
                    throw DesignError(source->file, table.name, tuning.id, tc.column,
                                      "needs at least " + std::to_string(*tc.minCount) + " entries");
                if (tc.min) {
                    double v = 0;
                    if (const auto* i = std::get_if<std::int32_t>(&cell)) v = *i;
                    if (const auto* f = std::get_if<float>(&cell)) v = *f;
                    if (v < *tc.min)
                        throw DesignError(source->file, table.name, tuning.id, tc.column,
                                          Describe(v) + " is below the minimum " + Describe(*tc.min));
                }
                if (!tc.ref.empty())
                    checkIds(source->file, table, *it, tc.column, tc.ref, false, CellIds(cell));
            }
        }
    }
}

// Writes one section per table that has a source, in schema order, with rows in file order. The
// blob carries no column names or types, so a reader must follow the same column order. Changing
// the order of columns in the schema therefore changes the layout.
std::vector<std::uint8_t> DesignCompiler::WriteBlob() const {
    BlobWriter out;
    for (const TableSchema& table : schema.tables) {
        const DesignSourceTable* source = Source(table.name);
        if (!source) continue;
        out.BeginSection(table.id, static_cast<std::int32_t>(source->rows.size()));
        for (const DesignSourceRow& row : source->rows) {
            for (const DesignCell& cell : row.cells) {
                std::visit(
                    [&](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        // Picks the writer by the exact type held in the cell. The final else
                        // takes whatever is not listed, which is the three-float vector, so a new
                        // cell type needs its own branch before it.
                        if constexpr (std::is_same_v<T, std::int32_t>)
                            out.WriteInt(v);
                        else if constexpr (std::is_same_v<T, float>)
                            out.WriteFloat(v);
                        else if constexpr (std::is_same_v<T, bool>)
                            out.WriteBool(v);
                        else if constexpr (std::is_same_v<T, std::string>)
                            out.WriteUTF(v);
                        else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
                            out.WriteListInt(v);
                        else if constexpr (std::is_same_v<T, std::vector<float>>)
                            out.WriteListFloat(v);
                        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                            out.WriteListString(v);
                        else
                            out.WriteVec3(v[0], v[1], v[2]);
                    },
                    cell);
            }
        }
        // Fills in the section's byte length, so it must come after the last row and before the
        // next BeginSection.
        out.EndSection();
    }
    return out.Take();
}

// Runs the whole compilation of a source folder, which holds schema.json and a tables folder. The
// schema is loaded first because typing the rows depends on it, and the blob is written only if
// Validate did not throw.
std::vector<std::uint8_t> CompileDesignDir(const fs::path& srcDir) {
    DesignCompiler compiler(DesignSchema::Load(srcDir / "schema.json"));
    compiler.AddSourceDir(srcDir / "tables");
    compiler.Validate();
    return compiler.WriteBlob();
}
