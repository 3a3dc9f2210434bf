// A Google Benchmark reporter that shows the usual console output and keeps,
// for each benchmark, its time per call in nanoseconds: the median of the
// repetitions when there are several, else the one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RowReporter : public benchmark::ConsoleReporter {
public:
    explicit RowReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            if (!medians_.count(name) && !single_.count(name)) order_.push_back(name);
            if (median)
                medians_[name] = ns;
            else if (!single_.count(name))
                single_[name] = ns;
        }
    }

    // Benchmark name and nanoseconds a call, in the order they ran.
    std::vector<std::pair<std::string, double>> TimesPerCall() const {
        std::vector<std::pair<std::string, double>> times;
        for (const std::string& name : order_) {
            const auto median = medians_.find(name);
            times.emplace_back(name, median != medians_.end() ? median->second : single_.at(name));
        }
        return times;
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, double> single_;
    std::map<std::string, double> medians_;
};

}  // namespace bench
