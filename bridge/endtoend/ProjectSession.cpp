/*
 * Drives the document model from code: it starts the application, makes projects and strategies,
 * runs analyses and reads back the event log. A caller takes a project from newProject, may move
 * it with setSite, adds strategies, may give them a day with buildOn, and then runs them. Most
 * setup failures leave as a ComError thrown by require, while analysis outcomes come back as
 * status numbers. The session owns the application and the charts bound to results, and works on
 * the shared state that its constructor and destructor reset, so two sessions must not overlap.
 */
#include "bridge/endtoend/ProjectSession.h"

#include <cstdio>
#include <fstream>

#include "engine/earlyage/CrcpDebugSummary.h"
#include "model/core/PropertyTableObject.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/chart/Chart.h"
#include "platform/automation/ComError.h"
#include "platform/xml/XmlObjects.h"

namespace endtoend {

namespace fs = std::filesystem;
using platform::automation::ComError;
using platform::automation::Variant;

namespace {

// The text names the step as a phrase that reads on into "failed": "Adding a project" gives
// "Adding a project failed".
void require(bool ok, const std::string& what) {
    if (!ok) throw ComError(5, "ProjectSession", what + " failed");
}

// clsStrategyInfo
constexpr int32_t kEAStrategyKeyBase = 9;
// Both ids are properties of strategyInfo, and addLongTerm stores the keys of the two early-age
// strategies under them.
constexpr int32_t kEAStrategyKeyComparison = 10;

}  // namespace

// The reset has to come before the library paths, which are kept in the shared state. Any load
// that fails throws, so a constructed session has its definitions, language, stations and
// template.
ProjectSession::ProjectSession(const fs::path& programFolder, const fs::path& localData) {
    platform::xml::registerXmlClasses();
    kv3dom::resetSharedState();
    kv3dom::SharedState& s = kv3dom::sharedState();
    // The libraries beside the model, as they are installed.
    const fs::path lib = programFolder.parent_path() / "lib";
    // For a program folder /opt/app/program the libraries are looked for in /opt/app/lib. Pass the
    // folder without a trailing slash, because parent_path would then only strip the slash.
    s.unitLibrary.setPath((lib / "liborf_unitcv.so").string());
    s.stationPickLibrary.setPath((lib / "liborf_wsp.so").string());
    s.traffic.library.setPath((lib / "libaxleconv.so").string());
    app_ = std::make_unique<kv3dom::Application>();
    app_->setSLocalAppDataPath(localData.string());
    app_->setSPathApp(programFolder.string());
    app_->setSEnvDatabasePath((programFolder / "EnvData" / "Weather Data").string());
    require(app_->LoadDefinitions((programFolder / "definitions.xml").string()), "Loading the definitions");
    require(app_->LoadLanguage((programFolder / "Languages" / "English.xml").string()), "Loading the language");
    require(app_->LoadWeatherStations((programFolder / "wstation.mdb").string()), "Loading the station list");
    require(app_->LoadDefaultFile((programFolder / "default.xml").string()), "Loading the template project");
}

// Members would otherwise be destroyed after this body, so the charts and the application are
// released by hand first and nothing of theirs outlives the shared state they were built on.
ProjectSession::~ProjectSession() {
    charts_.clear();
    app_.reset();
    kv3dom::resetSharedState();
}

std::shared_ptr<kv3dom::Project> ProjectSession::newProject() {
    const auto project = app_->Projects()->Add();
    require(project != nullptr, "Adding a project");
    project->LoadProjectData(true);
    const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project->clsProjectEnv());
    require(env && env->FindWeatherStations(), "Finding the weather stations near the site");
    // Events are allowed only once the template data is loaded and the stations are found.
    project->setBAllowEvents(true);
    return project;
}

// A missing environment throws, but a site without stations is an ordinary false. The selected
// count is read only after the search has succeeded.
bool ProjectSession::setSite(kv3dom::Project& project, double latitude, double longitude) {
    const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project.clsProjectEnv());
    require(env != nullptr, "Finding the project environment");
    env->SetPropValue(kv3dom::sLatitude, Variant(Variant(latitude).toString()));
    env->SetPropValue(kv3dom::sLongitude, Variant(Variant(longitude).toString()));
    return env->FindWeatherStations() && env->colWeatherStations()->iNumSelected() > 0;
}

// The day is an automation date, counted in days from 30 December 1899: 45292.0 is 1 January 2024.
// The date is set first so that the four hourly series are loaded with the new day in place.
void ProjectSession::buildOn(kv3dom::clsStrategy& strategy, double day) {
    const auto environment = std::dynamic_pointer_cast<kv3dom::clsEAEnvironment>(strategy.eaEnvironment());
    require(environment != nullptr, "Finding the strategy's early-age environment");
    environment->SetPropValue(kv3dom::dConstructionDate, Variant::fromDate(day));
    for (const int32_t series : {1, 3, 2, 4}) environment->LoadHourlyData(series);
}

// An empty key is how CreateNewStrategy reports failure; otherwise the key finds the new strategy
// in the project's collection.
std::shared_ptr<kv3dom::clsStrategy> ProjectSession::addStrategy(kv3dom::Project& project, int32_t strategyType) {
    const std::string key = project.CreateNewStrategy(true, strategyType);
    require(!key.empty(), "Creating a strategy of type " + std::to_string(strategyType));
    return project.colStrategies()->Item(Variant(key));
}

// Only the keys are stored, so this runs nothing. The long-term analysis uses the set times of
// both early-age strategies, which must be run before it.
std::shared_ptr<kv3dom::clsStrategy> ProjectSession::addLongTerm(kv3dom::Project& project, const std::string& baseKey,
                                                                 const std::string& comparisonKey) {
    const auto strategy = addStrategy(project, kv3dom::LT_JPCP);
    strategy->strategyInfo()->SetPropValue(kEAStrategyKeyBase, Variant(baseKey));
    strategy->strategyInfo()->SetPropValue(kEAStrategyKeyComparison, Variant(comparisonKey));
    return strategy;
}

// Having a results object is not enough to choose a block; the strategy's own type must match too.
// A strategy of any other type passes through unchanged.
void ProjectSession::prepareRun(kv3dom::clsStrategy& strategy) {
    if (const auto results = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy.analysisEAJPCP());
        results && strategy.GetPropValue(kv3dom::iStrategyType).toLong() == kv3dom::EA_JPCP) {
        const auto stress = platform::chart::Chart::create();
        const auto dowel = platform::chart::Chart::create();
        // The session keeps a reference to each chart until the project is reopened or the session
        // ends, so every further run adds to the list.
        charts_.push_back(stress);
        charts_.push_back(dowel);
        results->Chart(stress);
        results->ChartDowel(dowel);
        results->InitAnalysisChart(false);
        results->InitAnalysisChartDowel();
        results->InitData();
    }
    if (const auto results = std::dynamic_pointer_cast<kv3dom::clsAnalysisLTJPCP>(strategy.analysisLTJPCP());
        results && strategy.GetPropValue(kv3dom::iStrategyType).toLong() == kv3dom::LT_JPCP) {
        const auto chart = platform::chart::Chart::create();
        charts_.push_back(chart);
        results->Chart(chart);
        results->InitAnalysisChart();
        results->InitData();
        results->PlotAll();
    }
    if (const auto results = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(strategy.analysisEACRCP());
        results && strategy.GetPropValue(kv3dom::iStrategyType).toLong() == kv3dom::EA_CRCP)
        results->InitData();
}

// The model's status is returned as it is. Callers here read results after 1 and 5, where 5 is the
// warning status.
int32_t ProjectSession::runAnalysis(kv3dom::Project& project, kv3dom::clsStrategy& strategy) {
    prepareRun(strategy);
    return project.RunAnalysis(strategy.sKey());
}

// Charts of all the session's projects are dropped, not just this one's. Strategies taken from the
// old project belong to the closed document, so fetch them again from the returned one.
std::shared_ptr<kv3dom::Project> ProjectSession::saveCloseAndReopen(const std::shared_ptr<kv3dom::Project>& project,
                                                                    const std::string& file) {
    require(project->SaveFile(file, true), "Saving the project as " + file);
    app_->Projects()->Remove(Variant(project->sKey()));
    charts_.clear();
    const auto reopened = app_->Projects()->Add();
    require(reopened != nullptr, "Adding a project");
    require(reopened->OpenFile(file), "Opening " + file);
    return reopened;
}

std::optional<FrictionSummary> ProjectSession::crcpFrictionSummary(kv3dom::Project& project,
                                                                  kv3dom::clsStrategy& strategy) {
    // Debug files: the engine's files of every run and model (clsDevInputs).
    constexpr int32_t kDebugFiles = 2;
    // The debug file is read from the project's folder, so an unsaved project is turned away
    // before any run.
    if (project.sPath().empty()) return std::nullopt;
    const auto dev = std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(strategy.devInputs());
    if (!dev) return std::nullopt;
    const Variant kept = dev->GetPropValue(kv3dom::devInputs::DebugPrinting);
    dev->SetPropValue(kv3dom::devInputs::DebugPrinting, Variant(kDebugFiles));
    const int32_t status = runAnalysis(project, strategy);
    dev->SetPropValue(kv3dom::devInputs::DebugPrinting, kept);
    if (status != 1 && status != 5) return std::nullopt;
    // If the file cannot be opened, the loop reads no lines and the result stays empty.
    std::ifstream in(fs::path(project.sPath()) / (std::string("0") + orfkv3::crcpmc::kDebugOutStem + ".txt"));
    std::optional<FrictionSummary> found;
    for (std::string line; std::getline(in, line);) {
        FrictionSummary s;
        // Both numbers must be read for a line to count, and a later match replaces an earlier
        // one, so the last summary in the file is returned.
        if (std::sscanf(line.c_str(), orfkv3::crcpmc::kFrictionSummaryFormat, &s.solutions, &s.capped) == 2) found = s;
    }
    return found;
}

// The collection counts from 1, so three events are items 1, 2 and 3. The entries are copies and
// stay valid after clearEvents; without a log the list is empty.
std::vector<LoggedEvent> ProjectSession::events() const {
    std::vector<LoggedEvent> out;
    const auto& log = kv3dom::sharedState().eventLog;
    if (!log) return out;
    const auto& col = log->colEvents();
    for (int32_t i = 1; i <= col->Count(); ++i) {
        const auto e = col->Item(i);
        out.push_back({e->sSource(), e->sDescription(), e->iType()});
    }
    return out;
}

// The log belongs to the shared state, not to a project, so clear it before a run whose events are
// to be read alone.
void ProjectSession::clearEvents() {
    if (const auto& log = kv3dom::sharedState().eventLog) log->colEvents()->Clear();
}

}  // namespace endtoend
