#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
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

// The value below which the fraction of the values lie (nearest rank): 0.95, the 95th percentile.
inline double Percentile(std::vector<double> v, double fraction) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(fraction * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// Reports a figure beside a floor (both in seconds): "ms", "<floor>_ms" and "ratio_to_<floor>",
// and the goal for the ratio when there is one. A goal is named after the counter it holds at most:
// "goal_<counter>", which is how the verdict at the end of `make bench` pairs them.
inline void ReportAgainstFloor(benchmark::State& state, double figure, const std::string& floorName,
                               double floor, double goal = 0.0) {
    state.counters["ms"] = figure * 1e3;
    state.counters[floorName + "_ms"] = floor * 1e3;
    state.counters["ratio_to_" + floorName] = floor > 0 ? figure / floor : 0.0;
    if (goal > 0) state.counters["goal_ratio_to_" + floorName] = goal;
}

// A further floor beside the first, for reference.
inline void ReportReference(benchmark::State& state, double figure, const std::string& name,
                            double reference) {
    state.counters[name + "_ms"] = reference * 1e3;
    state.counters["ratio_to_" + name] = reference > 0 ? figure / reference : 0.0;
}

// One step of a benchmark's iteration: it puts the time it took (by whatever clock the benchmark
// reports) into seconds, and answers false when it failed.
using BenchStep = std::function<bool(double& seconds)>;

// Runs each step once, in turn, starting at a different one in every iteration (turn counts them),
// so that no step always finds the file or the memory where the same step before it left them in
// the processor's caches; each step's times go to its own list. False at the first that fails.
inline bool RunStepsInTurn(const std::vector<BenchStep>& steps, std::vector<std::vector<double>>& times,
                           int turn) {
    times.resize(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const size_t which = (static_cast<size_t>(turn) + i) % steps.size();
        double seconds = 0.0;
        if (!steps[which](seconds)) return false;
        times[which].push_back(seconds);
    }
    return true;
}

// The benchmark's iterations, each running the steps in turn; the first step is the figure, whose
// time is the iteration's. A step that fails ends the run with failure as the error. True when
// every step has times to report.
inline bool RunIterationsInTurn(benchmark::State& state, const std::vector<BenchStep>& steps,
                                std::vector<std::vector<double>>& times, const char* failure) {
    int turn = 0;
    for (auto _ : state) {
        if (!RunStepsInTurn(steps, times, turn++)) {
            state.SkipWithError(failure);
            return false;
        }
        state.SetIterationTime(times[0].back());
    }
    return times.size() == steps.size() && !times[0].empty();
}
