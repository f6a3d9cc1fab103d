#pragma once

// A console reporter that also prints, for each statement, the time through the
// engine's layers over the time of the same statement on the raw client library.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks are named <statement>_<raw> and <statement>_<layered>.
    RatioReporter(std::vector<std::string> statements, std::string raw, std::string layered)
        : statements_(std::move(statements)), raw_(std::move(raw)), layered_(std::move(layered)) {}

    // With repetitions the median of each benchmark counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& statement : statements_) {
            const auto raw = times_.find(statement + "_" + raw_);
            const auto layered = times_.find(statement + "_" + layered_);
            if (raw == times_.end() || layered == times_.end() || raw->second <= 0) continue;
            std::printf("%s: %s / %s = %.2f (target <= 1.30)\n", statement.c_str(), layered_.c_str(), raw_.c_str(),
                        layered->second / raw->second);
        }
    }

private:
    std::vector<std::string> statements_;
    std::string raw_, layered_;
    std::map<std::string, double> times_;
};
