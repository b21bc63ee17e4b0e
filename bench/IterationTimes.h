#pragma once

// Each iteration's own time, for a tail figure beside Google Benchmark's mean: the p99 and the
// worst iteration, in µs, as counters of the run; and the median, for a figure set against
// another loop of the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

class IterationTimes {
public:
    void start() { start_ = std::chrono::steady_clock::now(); }
    void stop() {
        micros_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_)
                .count());
    }
    /// The middle iteration's time in µs (0 before any).
    double median() {
        if (micros_.empty()) {
            return 0.0;
        }
        std::sort(micros_.begin(), micros_.end());
        return micros_[micros_.size() / 2];
    }
    /// Sets the counters "p99_us" and "max_us".
    void report(benchmark::State& state) {
        if (micros_.empty()) {
            return;
        }
        std::sort(micros_.begin(), micros_.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(micros_.size()) - 1e-9));
        state.counters["p99_us"] = micros_[std::clamp<std::size_t>(rank, 1, micros_.size()) - 1];
        state.counters["max_us"] = micros_.back();
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> micros_;
};
