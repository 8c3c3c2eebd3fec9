#pragma once
// The ratio of a benchmark's mean time per iteration to its goal, reported as the counter
// "goal_ratio" (below 1: inside the goal). Each iteration's timed part runs through time().
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

class GoalRatio {
public:
    GoalRatio(benchmark::State& state, double goalSeconds) : state_(state), goal_(goalSeconds) {}
    ~GoalRatio() {
        const double mean = state_.iterations() > 0 ? total_ / static_cast<double>(state_.iterations()) : 0.0;
        state_.counters["goal_ratio"] = mean / goal_;
    }
    GoalRatio(const GoalRatio&) = delete;
    GoalRatio& operator=(const GoalRatio&) = delete;

    template <class Work>
    auto time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        struct Stop {
            GoalRatio& g;
            std::chrono::steady_clock::time_point start;
            ~Stop() { g.total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
        } stop{*this, start};
        return work();
    }
    double mean() const { return state_.iterations() > 0 ? total_ / static_cast<double>(state_.iterations()) : 0.0; }

private:
    benchmark::State& state_;
    double goal_;
    double total_ = 0.0;
};

}  // namespace bench
