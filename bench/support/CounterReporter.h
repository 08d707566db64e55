#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench_support {

// The console table, and one named counter of each benchmark as last reported (the median when
// repeated), so a program can print its figures as a ratio to its baseline after the run.
class CounterReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped figures stay plain text.
    explicit CounterReporter(std::string counter);
    void ReportRuns(const std::vector<Run>& runs) override;
    // The counter of the benchmark function of that name; 0 when it did not run.
    double Value(const std::string& function) const;

private:
    std::string counter;
    std::map<std::string, double> medians, singles;
};

// The process's resident set high-water mark in megabytes (0 where the system does not say).
double PeakResidentMegabytes();

}  // namespace bench_support
