// Opening and saving a project file as the program does (Project.OpenFile into a project of the
// application, Project.SaveFile): projects of 5 and of 20 early-age JPCP strategies made from
// the template on the sample stations, without results and with the results of a run of every
// strategy. Each benchmark reports its ratio to the goal of 50 ms (ratio < 1: inside the goal),
// and the 20-strategy ones the ratio of their time to the 5-strategy time of the same kind.
// The goal of a 5-strategy project with results is 25 ms: a goal_ratio below 0.5.
#include <benchmark/benchmark.h>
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
    std::map<std::pair<std::string, int>, double> seconds;  // kind, strategies: mean seconds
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

// The 20-strategy time against the 5-strategy time of the same kind, once both have run.
void report_growth(benchmark::State& state, const std::string& kind, int count, double mean) {
    Projects* p = projects();
    p->seconds[{kind, count}] = mean;
    if (count == 20)
        if (const auto five = p->seconds.find({kind, 5}); five != p->seconds.end() && five->second > 0.0)
            state.counters["ratio_to_5"] = mean / five->second;
}

void BM_ProjectOpen(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool results = state.range(1) != 0;
    Projects* p = projects();
    if (!p->usable(state)) return;
    const auto file = p->files.find({count, results});
    auto& collection = *p->session->application().Projects();
    bench::GoalRatio goal(state, kGoalSeconds);
    for (auto _ : state) {
        std::shared_ptr<kv3dom::Project> project;
        const bool opened = goal.time([&] {
            project = collection.Add();
            return project && project->OpenFile(file->second);
        });
        if (!opened) state.SkipWithError("the project did not open");
        state.PauseTiming();
        if (project) collection.Remove(platform::automation::Variant(project->sKey()));
        p->session->clearEvents();
        state.ResumeTiming();
    }
    report_growth(state, results ? "open with results" : "open", count, goal.mean());
}

void BM_ProjectSave(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool results = state.range(1) != 0;
    Projects* p = projects();
    if (!p->usable(state)) return;
    const auto project = p->projects.find({count, results});
    const std::string file = p->files[{count, results}] + ".again.kv3";
    bench::GoalRatio goal(state, kGoalSeconds);
    for (auto _ : state) {
        const bool saved = goal.time([&] { return project->second->SaveFile(file, false); });
        if (!saved) state.SkipWithError("the project was not saved");
        p->session->clearEvents();
    }
    report_growth(state, results ? "save with results" : "save", count, goal.mean());
}

BENCHMARK(BM_ProjectOpen)
    ->ArgsProduct({{5, 20}, {0, 1}})
    ->ArgNames({"strategies", "results"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)
    ->ArgsProduct({{5, 20}, {0, 1}})
    ->ArgNames({"strategies", "results"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
