#pragma once
// The console table as usual, and each benchmark's real time kept by name
// ("Function" or "Function/args") so that main can print its ratios; with
// --benchmark_repetitions, the median of the repetitions.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && run.aggregate_name != "median"))
                continue;
            const std::string& args = run.run_name.args;
            times[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;  // in each benchmark's unit
};
