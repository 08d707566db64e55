/*
 * Loads a blob into a ConfigsManager and turns the result into JSON. The load report decides which
 * tables are listed and fills the skipped and error lists, while the loaded tables supply the
 * rows. Row cells pass through CellJson, which picks the JSON form from the column's C++ type at
 * compile time. Load faults end up in "errors" beside whatever rows were loaded.
 */
#include "tools/designc/DesignDump.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/design_tables/ConfigsManager.h"

namespace {

// A float as the shortest decimal that reads back as the same 32-bit value.
DesignJson FloatJson(float v) {
    // JSON has no spelling for infinity or NaN, so such a value becomes null.
    if (!std::isfinite(v)) return nullptr;
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), v);
    // Going through the text keeps the output short: 0.1f gives "0.1" and then the double 0.1,
    // while a direct widening would print as 0.10000000149011612.
    return std::stod(std::string(text, result.ptr));
}

template <class T>
DesignJson CellJson(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatJson(v);
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        DesignJson list = DesignJson::array();
        for (float f : v) list.push_back(FloatJson(f));
        return list;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return DesignJson::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    } else if constexpr (std::is_enum_v<T>) {
        // A value without a member name falls through to its plain integer, so it stays visible in
        // the dump.
        if (const char* name = EnumMemberName(v)) return name;
        return static_cast<std::underlying_type_t<T>>(v);
    } else {
        return DesignJson(v);
    }
}

}  // namespace

DesignJson DumpDesignBlob(std::span<const std::uint8_t> bytes) {
    ConfigsManager tables;
    DesignLoadReport report;
    tables.loadAll(bytes, &report);

    DesignJson out;
    out["tables"] = DesignJson::array();
    out["skipped"] = DesignJson::array();
    out["errors"] = DesignJson::array();

    std::vector<std::int32_t> order;
    std::set<std::int32_t> seen;
    for (const DesignSectionReport& section : report.sections) {
        if (section.status == DesignSectionReport::Status::Skipped) {
            out["skipped"].push_back({{"offset", section.offset},
                                      {"id", section.tableId},
                                      {"byteLength", section.byteLength},
                                      {"rowCount", section.rowCount}});
            continue;
        }
        // Sections with table ids 7, 3, 7 give the order 7, 3. A failed section counts too, so its
        // table is listed even when it has no rows.
        if (seen.insert(section.tableId).second) order.push_back(section.tableId);
        if (section.status == DesignSectionReport::Status::Failed) {
            const DesignTableInfo* info = DesignTables::FindTableInfo(section.tableId);
            assert(info);  // only known tables can fail
            out["errors"].push_back(std::string("section of ") + info->name + " at offset " +
                                    std::to_string(section.offset) + ": " + section.error);
        }
    }
    if (!report.headerError.empty()) out["errors"].push_back(report.headerError);

    for (std::int32_t id : order) {
        tables.ForEachTable([&](std::int32_t tableId, const auto& table) {
            // ForEachTable passes tables of different static types to one generic lambda, so
            // picking a table by id is a filter inside it.
            if (tableId != id) return;
            DesignJson rows = DesignJson::array();
            for (const auto* row : table.getList()) {
                DesignJson cells = DesignJson::object();
                row->VisitColumns(
                    [&](const char* column, const auto& value) { cells[column] = CellJson(value); });
                rows.push_back(std::move(cells));
            }
            out["tables"].push_back({{"id", tableId}, {"name", table.Name()}, {"rows", std::move(rows)}});
        });
    }
    return out;
}
