// Fuzz target over the design blob loader: any bytes must load without a crash, a hang or a leak,
// and whatever the tables kept must be readable.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/design_tables/ConfigsManager.h"

namespace {

// Touches every byte of a kept value so the sanitizers see any bad read.
struct Toucher {
    std::size_t sum = 0;
    template <class T>
    void operator()(const char*, const T& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            for (char c : v) sum += static_cast<unsigned char>(c);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            for (const std::string& s : v) sum += s.size();
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>> ||
                             std::is_same_v<T, std::vector<float>>) {
            sum += v.size();
        } else {
            sum += sizeof(v);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        return true;
    }();
    (void)quiet;
    ConfigsManager tables;
    DesignLoadReport report;
    tables.loadAll(std::span<const std::uint8_t>(data, size), &report);
    Toucher toucher;
    tables.ForEachTable([&](std::int32_t, const auto& table) {
        for (const auto* row : table.getList()) row->VisitColumns(toucher);
        for (const auto& [id, row] : table.getMap())
            if (row->id() != id) __builtin_trap();  // the map only ever files a row under its own id
    });
    return 0;
}
