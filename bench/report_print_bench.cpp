// The project report printed by the browser pane: the time to write the engine's PDF of the
// long-term JPCP report of the installed template (goal: under 5 s), and the time until the
// preview of the report of a 20-strategy project shows its pages (goal: under 3 s), from the
// request to the PDF opened in the preview's viewer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <filesystem>
#include <string>

#include "bench/GoalRatio.h"
#include "bench/ProjectBench.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "platform/automation/Variant.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserPane.h"

namespace {

using platform::automation::Variant;
using platform::browser::BrowserPane;

QApplication& app() {
    static int argc = 1;
    static char name[] = "report_print_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::browser::initBrowserEngine();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *a;
}

// The installed template opened as a project; with `crcpCopies`, that many more copies of its
// early-life CRCP strategy, which a long-term strategy's report keeps.
struct ReportBench : bench::ProjectBench {
    std::shared_ptr<kv3dom::Project> project;
    std::unique_ptr<BrowserPane> pane;

    bool open(int crcpCopies) {
        auto projects = session->application().Projects();
        project = projects ? projects->Add() : nullptr;
        if (!project || !project->OpenFile(KV3_PROGRAM_FOLDER "/default.xml")) return false;
        const auto templ = kv3dom::sharedState().xmlTemplate;
        for (int i = 1; i <= crcpCopies; ++i) {
            const auto s = project->colStrategies()->Add("CRCP" + std::to_string(i));
            if (!s || !templ) return false;
            project->LoadStrategy(true, *s, templ->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST1']"));
        }
        for (const char* n : {"styles.css", "header-logo.gif"})
            std::filesystem::copy_file(std::filesystem::path(KV3_PROGRAM_FOLDER) / "Reports" / n, folder / n,
                                       std::filesystem::copy_options::overwrite_existing);
        const auto lt = project->colStrategies()->Item(Variant(std::string("KV3ST3")));
        if (!lt || !project->PrintItems2(lt, nullptr, true)) return false;
        pane = std::make_unique<BrowserPane>();
        pane->resize(800, 600);
        QSignalSpy done(pane.get(), &BrowserPane::documentComplete);
        return pane->navigate((folder / "Report.html").string()) && done.wait(60000) &&
               done.takeFirst().at(0).toBool();
    }
};

template <int Copies>
ReportBench& reportBench() {
    app();
    static auto made = bench::startProjectBench<ReportBench>("report_print_bench",
                                                             [](ReportBench& b) { return b.open(Copies); });
    return *made;
}

void BM_ReportPrintToPdf(benchmark::State& state) {
    ReportBench& b = reportBench<0>();
    if (!b.usable(state)) return;
    bench::GoalRatio goal(state, 5.0);
    const std::string file = (b.folder / "report.pdf").string();
    for (auto _ : state) {
        const bool ok = goal.time([&] {
            QSignalSpy printed(b.pane.get(), &BrowserPane::printFinished);
            b.pane->printToPdf(file);
            return printed.wait(120000) && printed.takeFirst().at(0).toBool();
        });
        if (!ok) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_ReportPrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the preview does before it shows the pages: the engine's PDF in memory, opened by the
// viewer's document.
void BM_ReportPreviewReady20Strategies(benchmark::State& state) {
    ReportBench& b = reportBench<17>();
    if (!b.usable(state)) return;
    bench::GoalRatio goal(state, 3.0);
    int pages = 0;
    for (auto _ : state) {
        pages = goal.time([&] {
            QByteArray pdf;
            QEventLoop wait;
            b.pane->view()->page()->printToPdf([&](const QByteArray& made) {
                pdf = made;
                wait.quit();
            });
            QTimer::singleShot(120000, &wait, &QEventLoop::quit);
            wait.exec();
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument document;
            document.load(&buffer);
            const int n = document.pageCount();
            document.close();
            return n;
        });
        if (pages < 1) {
            state.SkipWithError("no preview pages");
            return;
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPreviewReady20Strategies)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
