#pragma once

// Frame-time figures of a run: each engine step timed with a steady clock, summarised at the end
// (median, p99, p99.9, max) so a regression shows in the run's own output.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

class FrameStats {
public:
    /// Runs one step and records how long it took.
    template <class Step> void time(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        record(std::chrono::duration<double, std::micro>(end - start).count());
    }
    void record(double micros) {
        if (micros_.empty() || micros > micros_[worst_]) {
            worst_ = micros_.size();
        }
        micros_.push_back(micros);
    }

    /// The nearest-rank percentile p (0 < p <= 100) of the recorded frames in µs; 0 for none.
    double percentile(double p) const {
        if (micros_.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = micros_;
        std::sort(sorted.begin(), sorted.end());
        // The epsilon keeps 99.9 % of 1000 frames at rank 999 despite rounding.
        const auto rank = static_cast<std::size_t>(
            std::ceil(p / 100.0 * static_cast<double>(sorted.size()) - 1e-9));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }

    /// "frame-stats: N frames, median .. us, p99 .. us, p99.9 .. us, max .. us (frame K)", K
    /// counting the timed steps from 1.
    std::string summary() const {
        char line[192];
        std::snprintf(line, sizeof line,
                      "frame-stats: %zu frames, median %.1f us, p99 %.1f us, p99.9 %.1f us, "
                      "max %.1f us (frame %zu)",
                      micros_.size(), percentile(50), percentile(99), percentile(99.9),
                      percentile(100), micros_.empty() ? 0 : worst_ + 1);
        return line;
    }

private:
    std::vector<double> micros_;
    std::size_t worst_ = 0;
};
