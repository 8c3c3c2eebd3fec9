#pragma once
// The ratio of a benchmark's mean time per iteration to its goal, reported as the counter
// "goal_ratio" (below 1: inside the goal). Each iteration's timed part runs through time().
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// The total and the mean per iteration of the parts timed through time().
class TimeTotal {
public:
    explicit TimeTotal(benchmark::State& state) : state_(state) {}
    TimeTotal(const TimeTotal&) = delete;
    TimeTotal& operator=(const TimeTotal&) = delete;

    template <class Work>
    auto time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        struct Stop {
            TimeTotal& t;
            std::chrono::steady_clock::time_point start;
            ~Stop() { t.total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
        } stop{*this, start};
        return work();
    }
    double mean() const { return state_.iterations() > 0 ? total_ / static_cast<double>(state_.iterations()) : 0.0; }

protected:
    benchmark::State& state_;

private:
    double total_ = 0.0;
};

class GoalRatio : public TimeTotal {
public:
    GoalRatio(benchmark::State& state, double goalSeconds) : TimeTotal(state), goal_(goalSeconds) {}
    ~GoalRatio() { state_.counters["goal_ratio"] = mean() / goal_; }

private:
    double goal_;
};

}  // namespace bench
