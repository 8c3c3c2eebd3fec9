/*
 * Supplies tests with a project to fill, save and compare. SetUp leaves an added project without
 * data; a test fills it through newProject or an open, saves it, and reads the file back as XML
 * with opened and keysOf or as a live project with reopen. For whole comparisons projectText walks
 * the project's objects and hands their tables to tableText, which appends lines to one list. Two
 * projects match only if those lines agree in content and order.
 */
#pragma once
// The fixture of the saving and defaulting tests: the installed template loaded, a project in
// the open documents, files read back, and a whole project as text lines (every table's values
// and units, the stations, the comparisons) to compare a project with its reopened file.
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsWeatherStation.h"
#include "model/inputs/colWeatherStations.h"
#include "model/results/clsComparison.h"
#include "platform/automation/Format.h"
#include "platform/system/ReplaceFile.h"

namespace kv3dom::testing {

class SaveTest : public DocumentTest {
protected:
    using Variant = platform::automation::Variant;
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

    void SetUp() override {
        DocumentTest::SetUp();
        loadTemplate();
        projects = Projects::create();
        project = projects->Add();
    }

    // A new project from the template's defaults, as the program makes one.
    void newProject() const {
        // Events are allowed only after the load, and bChanged is cleared last, so a test starts
        // from an unchanged project whatever the load did to the flag.
        project->LoadProjectData(true);
        project->setBAllowEvents(true);
        project->setBChanged(false);
    }
    std::shared_ptr<clsProjectEnv> environment() const {
        // The cast gives null for an object of another class.
        return std::dynamic_pointer_cast<clsProjectEnv>(project->clsProjectEnv());
    }
    // A project file read into an XML object.
    static std::shared_ptr<ovdatlib::clsXMLFunctions> opened(const std::string& file) {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(sharedState().eventLog);
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value. After a failed open the caller still gets the object, and the test goes on.
        EXPECT_TRUE(OpenXMLCompressed(*x, file)) << file;
        return x;
    }
    // The Key attributes of the selected elements, in document order.
    static std::vector<std::string> keysOf(ovdatlib::clsXMLFunctions& x, const std::string& selection) {
        std::vector<std::string> keys;
        // A null list gives no keys. An element without a Key adds an empty text, so the result
        // still has one entry per element.
        if (const auto list = x.SelectNodes(selection))
            for (const auto& n : *list) keys.push_back(n.getAttribute("Key").value_or(""));
        return keys;
    }
    // The file opened as another project of the open documents.
    std::shared_ptr<Project> reopen(const std::string& file) const {
        // Added beside the fixture's own project, which stays open and can be compared with it.
        auto p = projects->Add();
        EXPECT_TRUE(p->OpenFile(file)) << eventsText();
        return p;
    }
    static std::vector<std::string> stationIds(const Project& p) {
        std::vector<std::string> ids;
        const auto stations = std::dynamic_pointer_cast<clsProjectEnv>(p.clsProjectEnv())->colWeatherStations();
        // Collections count from 1, here and in projectText.
        for (int32_t i = 1; i <= stations->Count(); ++i) ids.push_back(stations->Item(Variant(i))->sStationID());
        return ids;
    }

    // One line per property of a table: its value (or elements) and unit.
    static void tableText(const std::string& prefix, const DispatchPtr& object, std::vector<std::string>& out) {
        // Null, or an object that is no property table, adds no line. Callers rely on this and
        // pass optional members without checking them.
        const auto table = std::dynamic_pointer_cast<PropertyTableObject>(object);
        if (!table) return;
        for (int32_t id = 1; id <= table->iNumProperties(); ++id) {
            const tProperty p = table->GetPropUDT(id);
            // The prefix and id keep lines apart. Property 1 of "info" with unit 0 and value Route
            // 9 becomes "info.1 unit 0: Route 9".
            std::string line = prefix + "." + std::to_string(id) + " unit " + std::to_string(p.iUnit) + ":";
            if (p.bIsArray) {
                // Elements count from 0, unlike property ids. An array without elements still
                // gives its line, ending at the colon, so an emptied array shows up as a
                // difference.
                const int32_t n = table->GetArrayUDT(id).iNumElements;
                for (int32_t i = 0; i < n; ++i)
                    line += " " + platform::automation::Format(table->GetPropValue(id, i), {});
            } else {
                line += " " + platform::automation::Format(p.vValue, {});
            }
            out.push_back(line);
        }
    }
    // Looks the name up before invoking it, so an object that has no such member gives null, which
    // tableText skips.
    static DispatchPtr member(const DispatchPtr& object, const std::string& name,
                              std::vector<platform::automation::Arg> args = {}) {
        if (!object || !object->memberTable().findByName(name, platform::automation::CallKind::PropertyGet))
            return nullptr;
        return object->invoke(name, platform::automation::CallKind::PropertyGet, std::span(args)).toObject();
    }
    static std::vector<std::string> strategyText(const clsStrategy& s) {
        std::vector<std::string> out;
        const std::string key = s.sKey();
        // shared_from_this on a const strategy gives a pointer to const, while tableText takes a
        // non-const one. The strategy must be owned by a shared_ptr, or the call throws.
        tableText(
            key,
            std::const_pointer_cast<clsStrategy>(std::static_pointer_cast<const clsStrategy>(s.shared_from_this())),
            out);
        for (int c = 0; c < kStrategyChildCount; ++c) {
            const auto which = static_cast<StrategyChild>(c);
            tableText(key + "." + std::string(strategyChildName(which)), s.child(which), out);
            // Tried on every child, though not all need have the member. The child's number in the
            // prefix keeps the tables of different children apart.
            tableText(key + ".evap" + std::to_string(c), member(s.child(which), "clsAnalysisEvap"), out);
        }
        // Here the member takes an index, so each of 0 to 4 is asked for and labelled separately.
        for (int32_t k = 0; k < 5; ++k)
            tableText(key + ".crcp" + std::to_string(k),
                      member(s.analysisEACRCP(), "clsAnalysisEACRCPData", {platform::automation::Arg(k)}), out);
        return out;
    }
    static std::vector<std::string> projectText(Project& p) {
        std::vector<std::string> out;
        tableText("info", p.clsProjectInfo(), out);
        tableText("env", p.clsProjectEnv(), out);
        // A station adds its ID alone; its description and weight are not part of this text.
        for (const std::string& id : stationIds(p)) out.push_back("station " + id);
        for (int32_t i = 1; i <= p.colStrategies()->Count(); ++i)
            for (std::string& line : strategyText(*p.colStrategies()->Item(Variant(i)))) out.push_back(std::move(line));
        const auto comparisons = p.colComparisons();
        for (int32_t i = 1; i <= comparisons->Count(); ++i) {
            const auto c = comparisons->Item(Variant(i));
            tableText(c->sKey(), c, out);
            tableText(c->sKey() + ".crcp", c->clsComparisonEACRCPObject(), out);
            tableText(c->sKey() + ".jpcp", c->clsComparisonEAJPCPObject(), out);
        }
        return out;
    }

    // A test may replace both with a new collection and project to start afresh.
    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
};

}  // namespace kv3dom::testing
