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
    // Benchmarks are named <statement>_<raw> and <statement>_<layered>; a statement's
    // target ratio is 1.3 unless `targets` gives another. Wall time unless `processorTime`
    // (where both sides do all their work in this process, a shared machine's load
    // leaves processor time truer).
    RatioReporter(std::vector<std::string> statements, std::string raw, std::string layered,
                  std::map<std::string, double> targets = {}, bool processorTime = false)
        : statements_(std::move(statements)), raw_(std::move(raw)), layered_(std::move(layered)),
          targets_(std::move(targets)), processorTime_(processorTime) {}

    // With repetitions the median of each benchmark counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.function_name] = processorTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& statement : statements_) {
            const auto raw = times_.find(statement + "_" + raw_);
            const auto layered = times_.find(statement + "_" + layered_);
            if (raw == times_.end() || layered == times_.end() || raw->second <= 0) continue;
            const auto target = targets_.find(statement);
            std::printf("%s: %s / %s = %.2f (target <= %.2f)\n", statement.c_str(), layered_.c_str(), raw_.c_str(),
                        layered->second / raw->second, target == targets_.end() ? 1.3 : target->second);
        }
    }

private:
    std::vector<std::string> statements_;
    std::string raw_, layered_;
    std::map<std::string, double> targets_;
    bool processorTime_;
    std::map<std::string, double> times_;
};
