// The project report: Project.PrintItems2 and the report's part of a report save.
#include <optional>
#include <string>

#include "model/core/ModelEvents.h"
#include "model/core/Project.h"
#include "model/core/ReportComparisonData.h"
#include "model/core/ReportDocument.h"
#include "model/core/ReportPictures.h"
#include "model/core/SharedState.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsComparison.h"
#include "platform/automation/ComError.h"
#include "platform/system/YieldHook.h"
#include "shared/datalib/clsOVXMLFunctions.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

// Property ids: 3 is read from strategies and, in PrintItems2, from the comparison as well; 9 and
// 10 are read from a long-term strategy's information object.
constexpr int32_t kStrategyType = 3, kEAStrategyKeyBase = 9, kEAStrategyKeyComparison = 10;

// Without a strategy there is no filter. Both early-age keys stay empty unless the type is
// LT_JPCP, whose information object must exist or error 91 ends the report.
std::optional<report::StrategyFilter> filterOf(const std::shared_ptr<clsStrategy>& s) {
    if (!s) return std::nullopt;
    report::StrategyFilter f{s->sKey(), s->GetPropValue(kStrategyType).toLong(), {}, {}};
    if (f.iStrategyType == LT_JPCP) {
        const auto info = std::dynamic_pointer_cast<PropertyTableObject>(s->child(StrategyChild::StrategyInfo));
        if (!info) throw ComError(91, "", "The long-term strategy has no strategy information");
        f.sEAStrategyKeyBase = info->GetPropValue(kEAStrategyKeyBase).toString();
        f.sEAStrategyKeyComparison = info->GetPropValue(kEAStrategyKeyComparison).toString();
    }
    return f;
}

// The project's own events are off while the report runs and on again whatever happens.
class ProjectEventsOff {
public:
    explicit ProjectEventsOff(bool& flag) : flag_(flag) { flag_ = false; }
    // Sets true rather than the value found on entry, so events that were off before the report
    // are on after it.
    ~ProjectEventsOff() { flag_ = true; }
    ProjectEventsOff(const ProjectEventsOff&) = delete;
    ProjectEventsOff& operator=(const ProjectEventsOff&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Saves the project to Report.xml, opens that as a document, cuts it down to the chosen strategy
// and comparison, adds tables and pictures, and writes Report.html through a style sheet. A failed
// save or an exception in the steps gives false.
bool Project::PrintItems2(const std::shared_ptr<clsStrategy>& ao_Strategy,
                          const std::shared_ptr<clsComparison>& ao_Comparison, bool ab_Fill) {
    SharedState& state = sharedState();
    // Declared outside the try so that the handler can still hand its document to the log.
    std::shared_ptr<ovdatlib::clsXMLFunctions> work;
    ProjectEventsOff eventsOff(bAllowEvents_);
    try {
        const auto document = NewXMLFunctions();
        work = NewXMLFunctions();
        report::SizeHiddenChart(6, 4);
        // The list is shared state, so entries from an earlier report must go before
        // AppendUnwrittenPictures reads it below.
        state.unwrittenPictures.clear();
        const std::string folder = state.sLocalAppDataPath();
        const std::string saved = folder + "Report.xml";
        // The false leaves the project's own file name and path as they are. The true asks for the
        // report data, which also keeps SaveFile from clearing the changed flag. SaveFile logs its
        // own exceptions, so nothing is thrown here.
        if (!SaveFile(saved, false, true)) return false;
        const bool opened = OpenXMLCompressed(*document, saved);
        // Report.xml only carries the data into the document, so it is deleted whether or not it
        // opened; the result of opening is tested afterwards.
        state.fileLibrary().OVDeleteFile(saved, true);
        platform::system::yieldEvents();
        if (!opened) throw ComError(53, "", "The report document does not open: " + saved);
        const Node project = document->SelectNode("/Project");
        if (!project) throw ComError(91, "", "The report document has no Project element");

        report::SizeHiddenChart(4, 4);
        report::DrawMonthlyRainfall(env_);
        const auto filter = filterOf(ao_Strategy);
        report::KeepReportStrategies(project, filter);
        report::KeepReportComparison(project,
                                     ao_Comparison ? std::optional<std::string>(ao_Comparison->sKey()) : std::nullopt);
        if (ao_Strategy) {
            report::DrawInputPictures(*ao_Strategy);
            report::DrawAnalysisPictures(*ao_Strategy, ab_Fill);
        }

        // The folder of the station database is also where the style sheet is looked up below.
        const std::string dataFolder = state.fileLibrary().GetPath(state.stationDatabasePath);
        report::AppendReportTables(*work, project, dataFolder);
        report::AppendUnwrittenPictures(project, state.unwrittenPictures);
        platform::system::yieldEvents();
        const std::string html = folder + "Report.html";
        state.fileLibrary().OVDeleteFile(html, true);
        const std::optional<int32_t> comparisonType =
            ao_Comparison ? std::optional<int32_t>(ao_Comparison->GetPropValue(kStrategyType).toLong()) : std::nullopt;
        // Either type may be absent: a report of a comparison alone passes no strategy type.
        const std::string sheet = report::ReportStyleSheet(
            filter ? std::optional<int32_t>(filter->iStrategyType) : std::nullopt, comparisonType);
        // The message names the strategy's type if there is a strategy, otherwise the
        // comparison's, and 0 when there is neither.
        if (sheet.empty())
            throw ComError(53, "",
                           "There is no report style sheet for strategies of the type " +
                               std::to_string(filter ? filter->iStrategyType : comparisonType.value_or(0)));
        report::WriteReportPage(*work, document->clsXMLDOM()->document()->node(), dataFolder + sheet, html);
        platform::system::yieldEvents();
        return true;
    } catch (...) {
        // The failure may have come before work was created or had a document, so both are tested;
        // the log then gets an empty node.
        const Node sheetDocument = work && work->clsXMLDOM() ? work->clsXMLDOM()->document()->node() : Node();
        ovdatlib::clsOVXMLFunctions().OVLogXMLEvent(state.eventLog, currentError(), sheetDocument,
                                                    "Project.PrintItems2", "", -1);
        return false;
    }
}

bool Project::PrintItems2Late(std::optional<std::shared_ptr<clsStrategy>> ao_Strategy,
                              std::optional<std::shared_ptr<clsComparison>> ao_Comparison,
                              std::optional<bool> ab_Fill) {
    // Arguments left out by the caller become a null strategy, a null comparison and ab_Fill true.
    return PrintItems2(ao_Strategy.value_or(nullptr), ao_Comparison.value_or(nullptr), ab_Fill.value_or(true));
}

void Project::WriteComparisonData(const Node& e, const DispatchPtr& comparison, int32_t iStrategyType) {
    // xml_ exists here while SaveFile builds its document: writeComparisons calls this for each
    // comparison of a report save, before the comparison's element is appended. Without that
    // document nothing is written.
    if (xml_) report::WriteComparisonData(*xml_, e, comparison, iStrategyType, strategies_);
}

}  // namespace kv3dom
