/*
 * Lets the console reporter print as usual while copying one named counter out of each batch of
 * runs. Medians and single iterations go into separate maps keyed by function name, so benchmarks
 * that differ only in arguments share an entry and the last one reported stays.
 */
#include "bench/support/CounterReporter.h"

#include <unistd.h>
#include <fstream>
#include <sstream>

namespace bench_support {

CounterReporter::CounterReporter(std::string counter)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), counter(std::move(counter)) {}

void CounterReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto it = run.counters.find(counter);
        if (it == run.counters.end()) continue;
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            medians[name] = it->second.value;
        else if (run.run_type == Run::RT_Iteration)
            singles[name] = it->second.value;
    }
}

double CounterReporter::Value(const std::string& function) const {
    // After repetitions both maps have an entry: singles the last repetition, medians the
    // aggregate, which wins.
    if (auto it = medians.find(function); it != medians.end()) return it->second;
    auto it = singles.find(function);
    return it == singles.end() ? 0.0 : it->second;
}

double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        // For "VmHWM: 20480 kB", the text after the six-character label parses to 20480, giving 20
        // megabytes.
        std::istringstream fields(line.substr(6));
        double kilobytes = 0;
        fields >> kilobytes;
        return kilobytes / 1024.0;
    }
    return 0.0;
}

}  // namespace bench_support
