#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// The timing helpers of the benchmarks: a figure and its floor are timed in turn in each iteration
// and reported as medians, which a busy machine moves less than means.
using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Reports a figure beside a floor (both in seconds): "ms", "<floor>_ms" and "ratio_to_<floor>",
// and the goal for the ratio when there is one.
inline void ReportAgainstFloor(benchmark::State& state, double figure, const std::string& floorName,
                               double floor, double goal = 0.0) {
    state.counters["ms"] = figure * 1e3;
    state.counters[floorName + "_ms"] = floor * 1e3;
    state.counters["ratio_to_" + floorName] = floor > 0 ? figure / floor : 0.0;
    if (goal > 0) state.counters["goal_ratio"] = goal;
}

// A further floor beside the first, for reference.
inline void ReportReference(benchmark::State& state, double figure, const std::string& name,
                            double reference) {
    state.counters[name + "_ms"] = reference * 1e3;
    state.counters["ratio_to_" + name] = reference > 0 ? figure / reference : 0.0;
}
