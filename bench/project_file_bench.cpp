// Opening and saving a project file as the program does (Project.OpenFile into a project of the
// application, Project.SaveFile): projects of 5 and of 20 early-age JPCP strategies made from
// the template on the sample stations, without results and with the results of a run of every
// strategy. Each benchmark reports its ratio to the goal of 50 ms (ratio < 1: inside the goal).
// The goal of a 5-strategy project with results is 25 ms: a goal_ratio below 0.5.
// How the cost grows is measured in pairs: each iteration of a growth benchmark opens (or saves)
// the 5-strategy and the 20-strategy project of one kind, one right after the other, and
// ratio_to_5 is the 20-strategy time over the 5-strategy time. Both then run on the machine in
// the same state; this machine's speed drifts by more than a third between benchmarks run
// seconds apart, which the ratio of two separate benchmarks would take for growth.
#include <benchmark/benchmark.h>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "bench/GoalRatio.h"
#include "bench/ProjectBench.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/inputs/clsStrategy.h"

namespace {

constexpr double kGoalSeconds = 0.050;

struct Projects : bench::ProjectBench {
    // Saved files by strategy count and whether they hold results.
    std::map<std::pair<int, bool>, std::string> files;
    std::map<std::pair<int, bool>, std::shared_ptr<kv3dom::Project>> projects;
};

Projects* projects() {
    static const std::unique_ptr<Projects> p =
        bench::startProjectBench<Projects>("project-file-bench", [](Projects& made) {
            for (int count : {5, 20})
                for (bool results : {false, true}) {
                    auto project = made.session->newProject();
                    for (int s = 0; s < count; ++s) {
                        auto strategy = made.session->addStrategy(*project, kv3dom::EA_JPCP);
                        if (results) made.session->runAnalysis(*project, *strategy);
                    }
                    const std::string file =
                        (made.folder / ("project-" + std::to_string(count) + (results ? "-results" : "") + ".kv3"))
                            .string();
                    if (!project->SaveFile(file, true)) return false;
                    made.files[{count, results}] = file;
                    made.projects[{count, results}] = project;
                    made.session->clearEvents();
                }
            return true;
        });
    return p.get();
}

// One timed open of the saved file into a new project of the application; the project is
// removed untimed (the timing is paused meanwhile). False when it did not open.
bool openOnce(benchmark::State& state, Projects& p, int count, bool results, bench::TimeTotal& timed) {
    auto& collection = *p.session->application().Projects();
    const std::string& file = p.files.at({count, results});
    std::shared_ptr<kv3dom::Project> project;
    const bool opened = timed.time([&] {
        project = collection.Add();
        return project && project->OpenFile(file);
    });
    state.PauseTiming();
    if (project) collection.Remove(platform::automation::Variant(project->sKey()));
    p.session->clearEvents();
    state.ResumeTiming();
    return opened;
}

// One timed save of the project to a file beside its own.
bool saveOnce(Projects& p, int count, bool results, bench::TimeTotal& timed) {
    const auto& project = p.projects.at({count, results});
    const std::string file = p.files.at({count, results}) + ".again.kv3";
    const bool saved = timed.time([&] { return project->SaveFile(file, false); });
    p.session->clearEvents();
    return saved;
}

void BM_ProjectOpen(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool results = state.range(1) != 0;
    Projects* p = projects();
    if (!p->usable(state)) return;
    bench::GoalRatio goal(state, kGoalSeconds);
    for (auto _ : state)
        if (!openOnce(state, *p, count, results, goal)) state.SkipWithError("the project did not open");
}

void BM_ProjectSave(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool results = state.range(1) != 0;
    Projects* p = projects();
    if (!p->usable(state)) return;
    bench::GoalRatio goal(state, kGoalSeconds);
    for (auto _ : state)
        if (!saveOnce(*p, count, results, goal)) state.SkipWithError("the project was not saved");
}

// The 5- and the 20-strategy file of one kind in turn, in alternating order (so that neither
// always follows the other); the counters give each one's mean and ratio_to_5.
template <class Once>
void measureGrowth(benchmark::State& state, Once&& once) {
    const bool results = state.range(0) != 0;
    Projects* p = projects();
    if (!p->usable(state)) return;
    bench::TimeTotal five(state), twenty(state);
    bool fiveFirst = true;
    for (auto _ : state) {
        for (const int count : fiveFirst ? std::array{5, 20} : std::array{20, 5})
            if (!once(*p, count, results, count == 5 ? five : twenty))
                state.SkipWithError("the project could not be opened or saved");
        fiveFirst = !fiveFirst;
    }
    state.counters["ms_5"] = five.mean() * 1e3;
    state.counters["ms_20"] = twenty.mean() * 1e3;
    if (five.mean() > 0.0) state.counters["ratio_to_5"] = twenty.mean() / five.mean();
}

void BM_ProjectOpenGrowth(benchmark::State& state) {
    measureGrowth(state, [&](Projects& p, int count, bool results, bench::TimeTotal& timed) {
        return openOnce(state, p, count, results, timed);
    });
}

void BM_ProjectSaveGrowth(benchmark::State& state) {
    measureGrowth(state, [](Projects& p, int count, bool results, bench::TimeTotal& timed) {
        return saveOnce(p, count, results, timed);
    });
}

BENCHMARK(BM_ProjectOpen)
    ->ArgsProduct({{5, 20}, {0, 1}})
    ->ArgNames({"strategies", "results"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)
    ->ArgsProduct({{5, 20}, {0, 1}})
    ->ArgNames({"strategies", "results"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectOpenGrowth)->ArgsProduct({{0, 1}})->ArgNames({"results"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSaveGrowth)->ArgsProduct({{0, 1}})->ArgNames({"results"})->Unit(benchmark::kMillisecond);

}  // namespace
