// The pavement program as its user gets it: the program started (its main window and views,
// shown off screen), a project opened from a file until its strategy list shows every strategy,
// and each of the three analyses run by the program's own Run command (F5, "No" to the save
// question) until the program is idle again with the results in its forms. Each reports its
// ratio to the goal (goal_ratio < 1: inside it) and the longest gap between two events of a
// timer firing every 5 ms while it ran (gap_ms; first_run_gap_ms: the same in the first run of
// this process, which builds the result forms, the progress page and loads the engine). The
// pop-up's browser is the walks' stand-in that loads each page at once (the pages' own cost is
// not measured here). The projects are made beforehand by the program's own commands from the installed template.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame/Views.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/views/ViewFactory.h"
#include "app/frame/views/tests/CompletingBrowser.h"
#include "model/core/Project.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVRegistry.h"

namespace {

using namespace kestravo3;
using Clock = std::chrono::steady_clock;

// Counts the events the program handles (its own 5 ms gap timer and a text box's caret blink
// aside), so that the end of a command's work can be told from an idle program.
class EventCounter : public QObject {
public:
    explicit EventCounter(QObject* ignored) : ignored_(ignored) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == ignored_) return false;
        if (event->type() == QEvent::Timer && std::string(receiver->metaObject()->className()) == "QWidgetLineControl")
            return false;
        ++count;
        return false;
    }
    long count = 0;

private:
    QObject* ignored_;
};

// The longest time between two timeouts of a timer firing every 5 ms.
class GapWatch {
public:
    GapWatch() {
        timer_.setInterval(5);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longest_ = 0;
        last_ = Clock::now();
        timer_.start();
    }
    double stopMs() {
        tick();
        timer_.stop();
        return longest_;
    }
    QTimer& timer() { return timer_; }

private:
    void tick() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

struct Program {
    std::filesystem::path folder;
    std::string earlyAge, crcp, longTerm, five, hundred;
    std::unique_ptr<GapWatch> gaps;
    std::unique_ptr<EventCounter> counter;
    bool ready = false;
    std::string why = "the temporary folder could not be made";
    bool firstRunDone = false;
    double startSeconds = 0;
};

// The message boxes that told of a failure.
int failureBoxes = 0;

void setEnv(const char* name, const std::filesystem::path& value) { ::setenv(name, value.c_str(), 1); }

void storeOption(const std::string& name, const std::string& text) {
    ovutillib::clsOVRegistry reg;
    reg.SetRoot(ovutillib::HkeyCurrentUser);
    reg.SetKey(std::string(kProgramRegistryKey) + "\\Options");
    reg.SetValue(platform::automation::Variant(name), text);
}

// Runs the events until the program has handled none for 200 ms; the time the last handled
// ones ended at.
Clock::time_point untilIdle(EventCounter& counter) {
    auto lastBusy = Clock::now();
    for (;;) {
        const long before = counter.count;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto now = Clock::now();
        if (counter.count != before) lastBusy = now;
        else if (now - lastBusy > std::chrono::milliseconds(200)) return lastBusy;
        else QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// The main window whose File, New makes a project of the benchmark's type without its dialog.
class BenchMDI : public frm_MDI {
public:
    bool StartNewProject(bool bClearTree, bool bAsk) override {
        const bool started = frm_MDI::StartNewProject(bClearTree, false);
        if (bAsk) giProjectType = giNewStrategyType = type;
        return started;
    }
    int32_t type = kv3dom::EA_JPCP;
};

// The projects the benchmarks open, made and saved by the program's own commands (File, New,
// Add Strategy) from the installed template.
bool makeProjects(Program& p) {
    auto& window = dynamic_cast<BenchMDI&>(*gMDI);
    const auto save = [&](int strategies, int32_t type, const std::string& name, std::string& file) {
        window.type = type;
        if (window.mo_Project) window.mo_Project->setBChanged(false);
        window.MenuAction("NewProject");
        if (!window.mo_Project) return false;
        window.menuItem("mnuViewStrategies")->trigger();
        while (window.mo_Strategies->Count() < strategies) {
            const int32_t before = window.mo_Strategies->Count();
            window.MenuActionNavBar("StrategyAdd");
            if (window.mo_Strategies->Count() == before) return false;
        }
        file = (p.folder / name).string();
        return window.SaveProjectFile(file);
    };
    return save(1, kv3dom::EA_JPCP, "earlyage.kv3", p.earlyAge) && save(5, kv3dom::EA_JPCP, "five.kv3", p.five) &&
           save(100, kv3dom::EA_JPCP, "hundred.kv3", p.hundred);
}

// The program started once for the process, as its icon starts it with no new project.
Program& program() {
    static Program p = [] {
        Program made;
        std::string folder = (std::filesystem::temp_directory_path() / "program-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return made;
        made.folder = folder;
        // The user's hive of the build (its components' registrations), copied: the options the
        // benchmark stores stay its own.
        std::error_code ec;
        std::filesystem::copy(KV3_PROGRAM_FOLDER "/../registry/user", made.folder / "registry",
                              std::filesystem::copy_options::recursive, ec);
        setEnv("OV_REGISTRY_DIR", made.folder / "registry");
        setEnv("XDG_DATA_HOME", made.folder / "data");
        setEnv("HOME", made.folder / "home");
        setEnv("XDG_RUNTIME_DIR", made.folder / "run");
        for (const char* sub : {"data", "home", "run"}) std::filesystem::create_directories(made.folder / sub);
        std::filesystem::permissions(made.folder / "run", std::filesystem::perms::owner_all);
        static int argc = 1;
        static char name[] = "kestravo3";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);

        storeOption("EnvDataPath", KV3_PROGRAM_FOLDER "/EnvData/");
        storeOption("CreateNewProject", "False");
        // A new user's answers: "No" to saving before the run, "Yes" to going on, OK.
        ovutillib::setMessageBoxHook([](const std::string& prompt, int32_t flags, const std::string&) {
            if (prompt.find("Failed") != std::string::npos) ++failureBoxes;
            switch (flags & 7) {
            case 3: return 7;
            case 4: return 6;
            default: return 1;
            }
        });
        platform::system::setYieldHook([] {
            QCoreApplication::processEvents();
            return 0;
        });
        setPopUpBrowserFactory(
            [](QWidget* parent) { return std::make_unique<kestravo3::testing::CompletingBrowser>(parent); });
        RegisterProgramClasses();
        RegisterViews();
        made.gaps = std::make_unique<GapWatch>();
        made.counter = std::make_unique<EventCounter>(&made.gaps->timer());
        qApp->installEventFilter(made.counter.get());
        StartupSettings settings;
        settings.programFolder = KV3_PROGRAM_FOLDER;
        settings.programName = "kestravo3";
        settings.createMainWindow = [] { return std::make_unique<BenchMDI>(); };
        const auto started = Clock::now();
        made.why = "the program did not start on the build's data";
        mod_Main::Main(settings);
        if (!gMDI) return made;
        // The program ends as its window's close ends it, before the process's statics go.
        std::atexit([] {
            if (gMDI) gMDI->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            mod_Main::EndProgram();
            std::error_code ec;
            std::filesystem::remove_all(program().folder, ec);
        });
        gMDI->resize(1024, 740);
        gMDI->show();
        made.startSeconds = std::chrono::duration<double>(untilIdle(*made.counter) - started).count();
        made.why = "the projects could not be made from the installed template";
        if (!makeProjects(made)) return made;
        // The walks' projects of the template: a long-term strategy over two analysed early-age
        // ones, and early-life CRCP strategies.
        // ones, and early-life CRCP strategies; copied, as an early-life CRCP run saves its project.
        for (const char* name : {"longterm-analysed.kv3", "crcp-analysed.kv3"})
            std::filesystem::copy_file(std::filesystem::path(KV3_VIEWS_FIXTURES) / name, made.folder / name);
        made.longTerm = (made.folder / "longterm-analysed.kv3").string();
        made.crcp = (made.folder / "crcp-analysed.kv3").string();
        made.ready = true;
        return made;
    }();
    return p;
}

bool usable(benchmark::State& state) {
    if (!program().ready) state.SkipWithError(program().why.c_str());
    return program().ready;
}

// The file opened as File, Open opens it; the time until the program is idle with it open.
double openUntilShown(const std::string& file) {
    Program& p = program();
    const auto started = Clock::now();
    gMDI->OpenProjectFiles(file, 1, {file});
    return std::chrono::duration<double>(untilIdle(*p.counter) - started).count();
}

void BM_ProgramStarted(benchmark::State& state) {
    if (!usable(state)) return;
    for (auto _ : state) state.SetIterationTime(program().startSeconds);
    state.counters["ms"] = program().startSeconds * 1000;
}
BENCHMARK(BM_ProgramStarted)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A project of 5 (goal 0.15 s) or 100 early-age strategies (goal 1 s) opened until its list
// shows them all.
void BM_ProjectOpenedToItsList(benchmark::State& state) {
    if (!usable(state)) return;
    const int strategies = static_cast<int>(state.range(0));
    const std::string& file = strategies == 5 ? program().five : program().hundred;
    double total = 0;
    for (auto _ : state) {
        const double seconds = openUntilShown(file);
        state.SetIterationTime(seconds);
        total += seconds;
        if (!gMDI->mo_Project || gMDI->lvStrategies()->topLevelItemCount() != strategies) {
            state.SkipWithError("the list does not show the project's strategies");
            return;
        }
    }
    state.counters["goal_ratio"] = total / static_cast<double>(state.iterations()) / (strategies == 5 ? 0.15 : 1.0);
}
BENCHMARK(BM_ProjectOpenedToItsList)
    ->Arg(5)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One kind of analysis: its project opened (untimed), its strategies view shown, then F5 until
// the program is idle with "Analysis Complete" in its status bar.
void runAnalysis(benchmark::State& state, const std::string& file, bool longTerm, double goalSeconds) {
    if (!usable(state)) return;
    Program& p = program();
    openUntilShown(file);
    gMDI->menuItem("mnuViewStrategies")->trigger();
    if (longTerm) {
        gMDI->cboStrategy()->setCurrentIndex(1);
        emit gMDI->cboStrategy()->activated(1);
    }
    untilIdle(*p.counter);
    if (!gMDI->mo_Strategy) {
        state.SkipWithError("no strategy current in the strategies view");
        return;
    }
    double total = 0, longestGap = 0;
    for (auto _ : state) {
        const bool first = !p.firstRunDone;
        p.gaps->start();
        const auto started = Clock::now();
        gMDI->menuItem("mnuStrategyRun")->trigger();
        const double seconds = std::chrono::duration<double>(untilIdle(*p.counter) - started).count();
        const double gap = p.gaps->stopMs();
        p.firstRunDone = true;
        state.SetIterationTime(seconds);
        total += seconds;
        longestGap = std::max(longestGap, gap);
        if (first) state.counters["first_run_gap_ms"] = gap;
        // An early-life CRCP run saves its project afterwards, which the status bar then tells.
        const QString status = gMDI->statusPanel()->text();
        if (failureBoxes > 0 || (!status.startsWith("Analysis Complete") && !status.startsWith("File Saved"))) {
            state.SkipWithError(("the run ended with \"" + status.toStdString() + "\"").c_str());
            return;
        }
    }
    state.counters["goal_ratio"] = total / static_cast<double>(state.iterations()) / goalSeconds;
    state.counters["gap_ms"] = longestGap;
}

void BM_EarlyAgeJPCPRunToResults(benchmark::State& state) { runAnalysis(state, program().earlyAge, false, 0.2); }
BENCHMARK(BM_EarlyAgeJPCPRunToResults)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LongTermJPCPRunToResults(benchmark::State& state) { runAnalysis(state, program().longTerm, true, 0.3); }
BENCHMARK(BM_LongTermJPCPRunToResults)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EarlyLifeCRCPRunToResults(benchmark::State& state) { runAnalysis(state, program().crcp, false, 0.5); }
BENCHMARK(BM_EarlyLifeCRCPRunToResults)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
