// The early-age JPCP and dowel analysis pages bound to one analysis object while a run's 511
// result points arrive, and the long-term page while a 20-year run's 972 points and six
// lifetimes arrive (the progress pop-up a do-nothing double): the pages' cost per point, to set
// against the engine's own time per point.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <filesystem>

#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/ProgramValues.h"
#include "app/views/results/frm_AnalysisDowel.h"
#include "app/views/results/frm_AnalysisEAJPCP.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/chart/ChartWidget.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsXMLFunctions.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/clsOVzlib.h"

namespace {

using platform::automation::Variant;

// Stands in for the program's pop-up, so calls made through gPopUp cost no more than an empty
// virtual call and need no window.
class QuietPopUp : public kestravo3::IPopUpWindow {
public:
    void ShowResourcePage(int32_t) override {}
    void SetPopUpStatus(const std::string&) override {}
    void SetPopUpProgress(float) override {}
    void EnablePrintButtons(bool) override {}
    void setBBusy(bool) override {}
    void setToolbarVisible(bool) override {}
    void setSizeTwips(int, int) override {}
    void setCaption(const QString&) override {}
    void showModeless() override {}
    void hidePopUp() override {}
};

// QApplication keeps references to argc and argv, so both are static. The platform variable must
// be set before the application is built on the first call; that one object then serves all
// benchmarks and is not deleted.
QApplication& app() {
    static int argc = 1;
    static char name[] = "resultforms_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// The process id keeps two runs at the same time apart. The path is the same on each call within a
// process, so the destructor of PageScope removes the folder that templateStrategy created.
std::filesystem::path localFolder() {
    return std::filesystem::temp_directory_path() / ("resultforms_bench." + std::to_string(::getpid()));
}

// A strategy of a project opened from the installed template (KV3ST2 early-age JPCP, KV3ST3
// long-term JPCP).
std::shared_ptr<kv3dom::clsStrategy> templateStrategy(std::shared_ptr<kv3dom::Project>& project,
                                                      const char* key = "KV3ST2") {
    using namespace kv3dom;
    // The classes are registered and the shared state is filled before the project opens its file.
    // The state belongs to the whole process, so each call replaces what the benchmark before it
    // had set.
    platform::xml::registerXmlClasses();
    platform::automation::registerClass("projOVDataLibrary.clsXMLFunctions",
                                        [] { return std::make_shared<ovdatlib::clsXMLFunctions>(); });
    SharedState& s = sharedState();
    s.eventLog = std::make_shared<ovevent::clsEventLog>();
    s.zlib = std::make_shared<ovutillib::clsOVzlib>();
    s.unitLibrary.setPath(ORF_UNITCV_PATH);
    const auto local = localFolder();
    std::filesystem::create_directories(local);
    s.setLocalAppDataPath(local.string());
    auto templ = std::make_shared<ovdatlib::clsXMLFunctions>();
    templ->setClsEventLog(s.eventLog);
    OpenXMLCompressed(*templ, KV3_PROGRAM_FOLDER "/default.xml");
    s.xmlTemplate = templ;
    // The collection is static and outlives the benchmark that made it; each call adds one more
    // project to it. The project is also handed back through the reference, so that the caller
    // shares its ownership.
    static auto projects = Projects::create();
    project = projects->Add();
    project->OpenFile(KV3_PROGRAM_FOLDER "/default.xml");
    return project->colStrategies()->Item(Variant(key));
}

// What a benchmark's pages need: the application, the quiet pop-up, 15 twips per pixel, the
// template project; the pop-up and the local folder are given up at the end.
struct PageScope {
    // The application comes first because no Qt widget may be built without it. Pages must be
    // declared after the scope: they are then destroyed before it, while gPopUp still points to a
    // live object.
    PageScope() {
        app();
        kestravo3::gPopUp = &popUp;
        kestravo3::giTwipsPerPixelX = kestravo3::giTwipsPerPixelY = 15;
    }
    // The error code overload is used so that a folder that can't be removed doesn't throw out of
    // a destructor.
    ~PageScope() {
        kestravo3::gPopUp = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(localFolder(), ec);
    }
    QuietPopUp popUp;
    std::shared_ptr<kv3dom::Project> project;
};

// Dowels are switched on before the pages are bound, and both charts are attached before InitData.
// The project and pages are prepared once, so the loop times the arrival of points alone.
void BM_RunPointsThroughBothBoundPages(benchmark::State& state) {
    PageScope scope;
    auto& project = scope.project;
    const auto strategy = templateStrategy(project);
    strategy->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(true));
    const auto analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy->analysisEAJPCP());
    kestravo3::frm_AnalysisEAJPCP page;
    kestravo3::frm_AnalysisDowel dowels;
    page.Load();
    dowels.Load();
    analysis->Chart(std::static_pointer_cast<platform::automation::Dispatch>(page.chartAnalysis()->chart()));
    page.setClsAnalysisEAJPCP(analysis);
    analysis->ChartDowel(std::static_pointer_cast<platform::automation::Dispatch>(dowels.chartAnalysis()->chart()));
    dowels.setClsAnalysisEAJPCP(analysis);
    analysis->InitData();
    // The same seven ids that AddPointsEAJPCP sends for a row when the pavement has dowels.
    static constexpr int32_t ids[] = {2, 3, 4, 5, 8, 12, 14};
    for (auto _ : state) {
        // Seven series of 73 points make 511. Point k = 100, for example, goes to id 4 at index 14
        // with the value 100.
        for (int k = 0; k < 511; ++k) analysis->AddPoint(ids[k % 7], k / 7, 100.0f + static_cast<float>(k % 50));
    }
    state.SetItemsProcessed(state.iterations() * 511);
}
BENCHMARK(BM_RunPointsThroughBothBoundPages)->Unit(benchmark::kMillisecond);

// Follows the same order as the early-age benchmark: load the page, attach its chart, bind the
// page, then InitData. This page is also given the project's strategies before its analysis.
void BM_LongTermRunThroughTheBoundPage(benchmark::State& state) {
    PageScope scope;
    auto& project = scope.project;
    const auto strategy = templateStrategy(project, "KV3ST3");
    const auto analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisLTJPCP>(strategy->analysisLTJPCP());
    kestravo3::frm_AnalysisLTJPCP page;
    page.Load();
    analysis->Chart(std::static_pointer_cast<platform::automation::Dispatch>(page.chartAnalysis()->chart()));
    page.setColStrategies(project->colStrategies());
    page.setClsAnalysisLTJPCP(analysis);
    analysis->InitData();
    for (auto _ : state) {
        // Two groups of six series with 81 points each, indexes 0 to 80, give 2 * 81 * 6 = 972
        // points. They arrive index by index, with all six series of a group at one index before
        // the next.
        for (int32_t first : {kv3dom::ltYDataFaulting1, kv3dom::ltYDataFaulting2})
            for (int32_t i = 0; i <= 80; ++i)
                for (int32_t id = first; id < first + 6; ++id)
                    analysis->AddPoint(id, i, 1.0f + static_cast<float>(i % 20));
        for (int32_t id = kv3dom::ltFaultingYear; id <= kv3dom::ltServiceabilityYear; ++id)
            analysis->SetPropValue(id, Variant(state.iterations() % 2 ? "12.5" : "20"));
    }
    // Counts the points only; the lifetimes set after them add to the time but not to the items.
    state.SetItemsProcessed(state.iterations() * 972);
}
BENCHMARK(BM_LongTermRunThroughTheBoundPage)->Unit(benchmark::kMillisecond);

}  // namespace
