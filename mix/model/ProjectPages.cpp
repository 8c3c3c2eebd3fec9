// The pages of a project: the page processor, rendering a section into Temp.html, and the
// desirability chart action.
#include "mix/model/Application.h"
#include "mix/model/DesirabilityChart.h"
#include "mix/model/Project.h"
#include "mix/model/clsDefinitions.h"
#include "mix/model/mod_Utility.h"
#include "mix/model/mod_XML.h"
#include "platform/automation/ComError.h"
#include "shared/datalib/clsOVXSLTemplate2.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovvantodom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr int32_t kTypeLong = 3;

[[noreturn]] void notSet(const std::string& what) {
    throw ComError(91, "Project", "Object variable or With block variable not set: " + what);
}

// Checks each link from the sheet down to its compiled template, so a sheet that did not load
// raises error 91 instead of being dereferenced. Each call creates a new processor.
std::shared_ptr<platform::xml::XslProcessor> processorOf(const ovdatlib::clsOVXSLTemplate2* sheet) {
    if (!sheet || !sheet->XSLTemplate() || !sheet->XSLTemplate()->xslTemplate()) notSet("no style sheet is loaded");
    return sheet->XSLTemplate()->xslTemplate()->createProcessor();
}

// A property id of a chart action's name: digits only.
int32_t chartPropertyId(const std::string& part) {
    // Nine digits at most keep the value within an int32_t, so std::stoi cannot overflow; signs,
    // blanks and an empty part are refused as well.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
        throw ComError(13, "Project", "Type mismatch: the chart property id \"" + part + "\" is not a whole number");
    return std::stoi(part);
}

std::vector<double> elementValues(const Node& property) {
    std::vector<double> values;
    for (const Node& element : property.selectNodes("ArrayElement")) values.push_back(Val(element.text()));
    return values;
}

// Raises when the child has no value, so a chart is not drawn with a wrong caption or unit.
int32_t requiredLong(const Node& property, const char* child) {
    const Variant value = GetChildValue(property, child, kTypeLong);
    if (value.isEmpty()) notSet(std::string("the chart's property has no ") + child);
    return value.toLong();
}

}  // namespace

// Prepares what ApplyStylesheet reuses for each page: the output document and the processor of the
// page style sheet. It needs the parent to be set and must succeed before a page can be rendered.
// A style sheet that does not load gives False without an event from here.
bool Project::InitProject() {
    try {
        const auto parent = application();
        output_ = std::make_shared<ovdatlib::clsOVXML2>();
        output_->setClsOVAppManager(parent->AppManager());
        output_->OVCreateXMLDOM();
        auto sheet = std::make_shared<ovdatlib::clsOVXSLTemplate2>();
        sheet->setClsOVAppManager(parent->AppManager());
        Variant path(parent->sAppPath() + "Stylesheets\\Main.xsl");
        if (!sheet->LoadStylesheet(path)) return false;
        pageProcessor_ = processorOf(sheet.get());
        if (!pageProcessor_) return false;
        // The extension objects stay with the kept processor, so they are added once and not for
        // each page.
        parent->addExtensionObjects(*pageProcessor_);
        return true;
    } catch (...) {
        if (const auto parent = parent_.lock())
            parent->logEvent(ovevent::currentErrObject(), "Project.InitProject", "");
        return false;
    }
}

// Picks a processor and an input document by section name, transforms into the shared output
// document and saves that as the page. Report and EventLog have their own style sheets; any other
// name is passed to the page style sheet through a temporary element in the project document.
bool Project::ApplyStylesheet(const std::string& as_SectionName, const std::string& as_Title) {
    Node section;
    bool ok = false;
    try {
        const auto parent = application();
        const std::string page = parent->sLocalAppDataPath() + "Temp.html";
        // The previous page is deleted before anything can fail, so that it is not taken for the
        // result of a failed rendering.
        ovutillib::clsOVFileLibrary().OVDeleteFile(page, false);
        if (!output_ || !output_->XMLDOMDocument()) notSet("the project has no output document");
        std::shared_ptr<platform::xml::XslProcessor> processor;
        if (as_SectionName == "Report") {
            processor = parent->reportProcessor();
            if (!processor) notSet("no report style sheet");
            processor->setInput(GetXMLDOM()->document()->node());
        } else if (as_SectionName == "EventLog") {
            processor = processorOf(parent->eventLogStylesheet().get());
            const auto log = parent->AppManager();
            if (!log || !log->XMLDOMAppManager()) notSet("the mix log has no document");
            processor->setInput(log->XMLDOMAppManager()->document()->node());
        } else {
            const auto document = GetXMLDOM()->document();
            Node root = document->selectSingleNode("Project");
            if (!root) notSet("the project document has no Project element");
            // The style sheet learns which page to render from this element under Project. It is
            // kept in a variable outside the try block so that it can be removed after a failure
            // too.
            section = document->createElement("Section");
            section.setAttribute("sName", as_SectionName);
            section.setAttribute("sTitle", as_Title);
            root.appendChild(section);
            processor = pageProcessor_;
            if (!processor) notSet("the project has no page style sheet");
            processor->setInput(document->node());
        }
        processor->setOutput(output_->XMLDOMDocument()->document());
        processor->transform();
        output_->XMLDOMDocument()->document()->save(page);
        ok = true;
    } catch (...) {
        if (const auto parent = parent_.lock()) parent->logEvent(ovevent::currentErrObject(), "ApplyStylesheet", "");
        ok = false;
    }
    // Runs after success and failure. A Section left behind would be saved with the project and
    // would still be there at the next rendering.
    if (section) {
        try {
            // Removal can fail if the error came before the element was attached; the exception is
            // dropped because the rendering result is already decided.
            section.parentNode().removeChild(section);
        } catch (...) {
        }
    }
    return ok;
}

// Reads the two property ids from the action name: "UpdateChart_12_13" draws the cost curve, with
// DesireRangeCostX as points and DesireRangeCostY as desirabilities. Errors are raised to
// ApplyAction, which logs them and returns False.
bool Project::chartAction(Application& parent, const std::string& as_Action) {
    const std::vector<std::string> parts = SplitText(as_Action, "_");
    if (parts.size() < 3) throw ComError(9, "Project", "Subscript out of range: the chart action names no properties");
    const Node x = GetPropertyNode(chartPropertyId(parts[1]));
    const Node y = GetPropertyNode(chartPropertyId(parts[2]));
    if (!x || !y) notSet("no chart property " + parts[1] + " or " + parts[2]);
    const std::vector<double> xs = elementValues(x);
    const std::vector<double> ys = elementValues(y);
    // Each point needs a desirability, while surplus desirabilities are accepted, as in
    // checkCurves.
    if (ys.size() < xs.size())
        throw ComError(9, "Project", "Subscript out of range: the desirabilities are fewer than the curve's points");
    const auto definitions = parent.Definitions();
    const std::string title = parent.sStringTable(requiredLong(x, "iStringID")) + " (" +
                              definitions->sUnitText(requiredLong(x, "iUnit")) + ")";
    const auto chart = parent.hiddenChart();
    DrawDesirabilityChart(*chart, title);
    SetChartData(*chart, xs, ys);
    // The image is named after the whole action, so each pair of properties has its own file and
    // drawing the same pair again uses the same name.
    return SaveChartImage(*chart, parent.sLocalAppDataPath() + as_Action + ".png");
}

}  // namespace ovvantodom
