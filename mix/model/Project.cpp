/*
 * Keeps a mix project as an XML document and reads, changes, converts, loads and saves its values
 * there. Values are addressed by property id and up to two indexes, which valueNode turns into the
 * XPath that reading and writing share. OpenFile puts the document in place, replaces damaged
 * numbers, converts units and has the charts redrawn; without a document the value accessors
 * raise. SetStatus discards results that depend on a changed input. Opening, saving and unit
 * conversion catch their errors, log them through the application when there is one, and return
 * False.
 */
#include "mix/model/Project.h"

#include <filesystem>
#include <functional>

#include "mix/model/Application.h"
#include "mix/model/ApplicationServices.h"
#include "mix/model/clsOptions.h"
#include "mix/model/mo_XML.h"
#include "mix/model/mod_Utility.h"
#include "mix/model/mod_XML.h"
#include "platform/automation/FileNumber.h"
#include "platform/automation/Format.h"
#include "platform/system/SystemPath.h"
#include "platform/automation/Rounding.h"
#include "shared/datalib/clsOVXMLFunctions.h"
#include "shared/eventlog/ErrObject.h"

namespace ovvantodom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr int32_t kTypeLong = 3;
constexpr int32_t kTypeSingle = 4;
// Marks an index the caller left out. XPath positions start at 1, so it cannot be mistaken for a
// real one.
constexpr int32_t kNotGiven = -1;
constexpr const char* kChartActions[] = {"UpdateChart_12_13", "UpdateChart_14_15", "UpdateChart_16_17"};

// Being noreturn, it lets callers use the pointer they have just tested without an else branch.
[[noreturn]] void objectNotSet(const std::string& what) {
    throw ComError(91, "Project", "Object variable or With block variable not set: " + what);
}

// The property's count of significant digits, when it has one within the range a Single can
// show (a count from a damaged file beyond it is not used: the value is written as given).
bool sigDigitsOf(const Node& property, int32_t& digits) {
    Variant count;
    if (!GetNodeValue(property, "iNumSigDigits", kTypeLong, count)) return false;
    digits = count.toLong();
    // digits may hold an out-of-range count when this is False, so callers use it only after True.
    return digits >= 1 && digits <= kMaxSigDigits;
}

std::string propertyPath(int32_t id) { return "Project/Property[@iID=" + std::to_string(id) + "]"; }
// The index goes into the XPath as given and therefore counts from 1: elementStep(1) is the first
// element, and 0 matches nothing.
std::string elementStep(int32_t i) { return "ArrayElement[" + std::to_string(i) + "]"; }

std::string trimmedSpaces(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void logXMLEvent(const ApplicationServices& app, const Node& node, const std::string& source) {
    ovdatlib::clsOVXMLFunctions().OVLogXMLEvent2(app.AppManager(), nullptr, ovevent::currentErrObject(), node, source);
}

// A converted value remembers the text it had before, in which unit, and the text it got. Going
// back to that unit while the text is still the one it got gives the earlier text again, so a
// value typed or installed in one unit system reads the same after any number of conversions.
constexpr const char* kPriorUnit = "iPriorUnit";
constexpr const char* kPriorValue = "sPriorValue";
constexpr const char* kConvertedValue = "sConvertedValue";

// Example: "100" in unit 1 becomes "45.4" in unit 2, and the element remembers unit 1, "100" and
// "45.4". Converting back to unit 1 finds the text still "45.4" and restores "100" without
// calculating. Had the user typed "50" meanwhile, the texts would differ and convert would run.
void writeConverted(Node& element, int32_t current, int32_t target, const std::function<std::string()>& convert) {
    const std::string text = element.text();
    const auto priorUnit = element.getAttribute(kPriorUnit);
    const auto prior = element.getAttribute(kPriorValue);
    const auto converted = element.getAttribute(kConvertedValue);
    const bool backAgain =
        priorUnit && prior && converted && *priorUnit == std::to_string(target) && *converted == text;
    // convert runs before setText, because the callers' lambdas read the element's old text.
    const std::string next = backAgain ? *prior : convert();
    element.setText(next);
    // Written on the way back too, with the roles swapped: after the return to "100" the element
    // remembers unit 2 and "45.4", so the next change to unit 2 is exact as well.
    element.setAttribute(kPriorUnit, std::to_string(current));
    element.setAttribute(kPriorValue, text);
    element.setAttribute(kConvertedValue, next);
}

}  // namespace

// The project does not own its application. The pointer returned keeps the application alive for
// as long as the caller holds it.
std::shared_ptr<ApplicationServices> Project::app() const {
    auto parent = parent_.lock();
    if (!parent) objectNotSet("the project has no application");
    return parent;
}

// Afterwards GetXMLDOM and the value accessors raise error 91 until a document is in place again,
// while GetPropertyNode gives an empty node.
Variant Project::ClearXMLDOM() {
    document_.reset();
    return Variant(std::shared_ptr<Dispatch>());
}

std::shared_ptr<platform::xml::DOMDocumentObject> Project::GetXMLDOM() const {
    if (!document_ || !document_->XMLDOMDocument()) objectNotSet("the project has no document");
    return document_->XMLDOMDocument();
}

// Gives an empty node, not an error, when there is no document; clearArrays relies on this to pass
// over what is not there.
Node Project::GetPropertyNode(int32_t id) const {
    if (!document_ || !document_->XMLDOMDocument()) return {};
    return document_->XMLDOMDocument()->document()->selectSingleNode(propertyPath(id));
}

Node Project::valueNode(int32_t ai_ID, int32_t ai_Index1, int32_t ai_Index2) const {
    const Node document = GetXMLDOM()->document()->node();
    std::string path = propertyPath(ai_ID) + "/";
    // Three forms: no index reads vValue, one reads ArrayElement[i], two read the nested element.
    // Property 12 with indexes 2 and 3 gives
    // Project/Property[@iID=12]/ArrayElement[2]/ArrayElement[3]. A second index needs the first,
    // since both go into the path.
    if (ai_Index2 != kNotGiven) path += elementStep(ai_Index1) + "/" + elementStep(ai_Index2);
    else if (ai_Index1 == kNotGiven) path += "vValue";
    else path += elementStep(ai_Index1);
    Node node = document.selectSingleNode(path);
    if (!node) objectNotSet("no node " + path);
    return node;
}

std::string Project::GetPropValue(int32_t ai_ID, int32_t ai_Index1, int32_t ai_Index2) const {
    return valueNode(ai_ID, ai_Index1, ai_Index2).text();
}

void Project::SetPropValue(int32_t ai_ID, const std::string& as_Value, int32_t ai_Index1, int32_t ai_Index2) {
    const Node property = GetPropertyNode(ai_ID);
    std::string value = as_Value;
    int32_t digits = 0;
    // A property with a usable digit count stores the number reformatted to that count, so the
    // text read back can differ from as_Value; other properties store the text unaltered.
    if (sigDigitsOf(property, digits)) value = FormatSigDigits(static_cast<float>(Val(as_Value)), digits);
    // valueNode raises when the addressed node is missing, so the project is marked as changed
    // only once a value has been stored. No node is created here.
    valueNode(ai_ID, ai_Index1, ai_Index2).setText(value);
    bChanged_ = true;
}

void Project::convertProperty(const ApplicationServices& app, Node property, bool bMetric, bool bUSCS) {
    Node targetNode;
    // Metric is asked first and wins if both flags are set. With neither flag, or no default unit
    // for the chosen system, the property stays as it is.
    if (bMetric) targetNode = property.selectSingleNode("iUnitDefaultMetric");
    else if (bUSCS) targetNode = property.selectSingleNode("iUnitDefaultUSCS");
    if (!targetNode) return;
    const int32_t target = RoundHalfEvenToLong(Val(targetNode.text()));
    // A property without iUnit counts as being in unit 0.
    const int32_t current = GetChildValue(property, "iUnit", kTypeLong).isEmpty()
                                ? 0
                                : GetChildValue(property, "iUnit", kTypeLong).toLong();
    // Makes repeated runs harmless: a property already in its target unit is not converted again.
    if (target == current) return;

    const Variant isArray = GetChildValue(property, "bIsArray", 8);
    if (!isArray.isEmpty() && Variant(isArray.text()).toBoolean()) {
        int32_t digits = 0;
        const bool hasDigits = sigDigitsOf(property, digits);
        // The innermost elements hold the values. Only when there is no second level are the outer
        // ones taken; setting the text of an outer element that has children would replace those
        // children.
        std::vector<Node> values = property.selectNodes("ArrayElement/ArrayElement").toVector();
        if (values.empty()) values = property.selectNodes("ArrayElement").toVector();
        for (Node& element : values) {
            writeConverted(element, current, target, [&] {
                const Variant number(static_cast<float>(Val(element.text())));
                const float converted = ConvertValueUnits(app, number, kTypeSingle, current, target).toSingle();
                // Array values keep the property's significant digits if it has a usable count,
                // otherwise they get three decimals. The single value below gets five decimals
                // whatever the count.
                return hasDigits ? FormatSigDigits(converted, digits) : FormatNumber(converted, "0.000", 7);
            });
        }
    } else {
        Node value = property.selectSingleNode("vValue");
        if (value) {
            writeConverted(value, current, target, [&] {
                const Variant number = ConvertToType(Variant(value.text()), kTypeSingle);
                const float converted = ConvertValueUnits(app, number, kTypeSingle, current, target).toSingle();
                return FormatNumber(converted, "0.00000", 7);
            });
        }
    }
    // From here on the property counts as being in the target unit, which is what the early return
    // above compares on the next run.
    SetNodeText(property, "iUnit", std::to_string(target));
}

// With ao_XMLDOM the values of that document are converted, otherwise those of the project's own.
// False means either an error or that there was nothing to do, because the options report no
// change and the caller did not force it.
bool Project::SetUnits(bool ab_ForceConversion, std::shared_ptr<platform::xml::DOMDocumentObject> ao_XMLDOM) {
    Node documentNode;
    std::shared_ptr<ApplicationServices> application;
    try {
        application = app();
        const auto options = application->Options();
        if (!options) objectNotSet("the application has no options");
        if (!options->bUnitsChanged() && !ab_ForceConversion) return false;
        const auto dom = ao_XMLDOM ? ao_XMLDOM : GetXMLDOM();
        documentNode = dom->document()->node();
        for (const Node& property : documentNode.selectNodes("Project/Property"))
            convertProperty(*application, property, options->bMetric(), options->bUSCS());
        // Comes after the loop so that the charts are drawn from converted values.
        runChartActions();
        // Cleared only at the end: after an error the flag stays set, and the next call tries
        // again, passing over the properties already in their target unit.
        options->SetbUnitsChanged(false);
        return true;
    } catch (...) {
        if (application) logXMLEvent(*application, documentNode, "Project.SetUnits");
        return false;
    }
}

// Ids 1 to 6 make both the trial batches and the optimized mixes out of date; 12 to 17 and 33 to
// 35 only the optimized mixes. So a change to 13 resets bOptimized and keeps the batches, a change
// to 4 clears both, and a change to 20 does nothing.
void Project::SetStatus(int32_t ai_ID) {
    try {
        const bool constituentsOrLimits = ai_ID >= 1 && ai_ID <= 6;
        const bool curves = ai_ID >= 12 && ai_ID <= 17;
        const bool labResponses = ai_ID >= 33 && ai_ID <= 35;
        if (constituentsOrLimits) {
            SetPropValue(bTrialBatchesCreated, "False");
            ClearBatches();
        }
        if (constituentsOrLimits || curves || labResponses) {
            SetPropValue(bOptimized, "False");
            ClearOptimizedMixes();
        }
    } catch (...) {
        if (const auto parent = parent_.lock()) parent->logEvent(ovevent::currentErrObject(), "Project.SetStatus", "");
    }
}

void Project::clearArrays(std::initializer_list<int32_t> ids, const char* source, bool stopAtFirstError) {
    for (const int32_t id : ids) {
        try {
            Node property = GetPropertyNode(id);
            if (!property) continue;
            // toVector takes the list before the first removal, so removing does not disturb the
            // loop. Nested elements go with their outer one; the Property element itself stays and
            // can be filled again.
            for (const Node& element : property.selectNodes("ArrayElement").toVector()) property.removeChild(element);
        } catch (...) {
            if (const auto parent = parent_.lock()) parent->logEvent(ovevent::currentErrObject(), source, "");
            // ClearBatches carries on with its remaining ids after an error, ClearOptimizedMixes
            // gives up at the first; either way the error is logged.
            if (stopAtFirstError) return;
        }
    }
}

void Project::ClearBatches() {
    clearArrays({sVolumetric, sGravimetric, TrialPredictionCost, TrialPredictionEAStrength,
                 TrialPrediction28DayStrength, MixIDs},
                "Project.ClearBatches", false);
}

void Project::ClearOptimizedMixes() {
    clearArrays({AnalysisProportionCoarse, AnalysisProportionCementitious, AnalysisProportionPozzolan,
                 AnalysisProportionWater, sLevel2Volumetric, sLevel2Gravimetric, AnalysisPredictionCost,
                 AnalysisPredictionEAStrength, AnalysisPrediction28DayStrength, sLevel2DesireOverall, sLevel2DesireCost,
                 sLevel2DesireEAStrength, sLevel2Desire28DayStrength},
                "Project.ClearOptimizedMixes", true);
}

namespace {

constexpr const char* kDefaultFile = "Default.xml";

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, not the spelling of their paths, so a relative path or a link
    // to the same file matches. With ec given, a file that is missing yields False instead of an
    // exception.
    return std::filesystem::equivalent(platform::system::toSystemPath(a), platform::system::toSystemPath(b), ec);
}

// The value texts of a Property element in document order: its vValue, or its innermost
// array elements.
std::vector<Node> valueNodes(const Node& property) {
    std::vector<Node> out = property.selectNodes("vValue").toVector();
    if (!out.empty()) return out;
    out = property.selectNodes("ArrayElement/ArrayElement").toVector();
    if (!out.empty()) return out;
    return property.selectNodes("ArrayElement").toVector();
}

// Every value of the file that is no number where the installed default holds one takes the
// default (its element of the same place, else its first), with one event each; the count.
int32_t replaceValuesThatAreNoNumbers(const ApplicationServices& app, ovdatlib::clsOVXML2& file,
                                      const std::string& sFile) {
    // Without an installed default there is nothing to compare with, and the file's values stay as
    // they are.
    if (!std::filesystem::is_regular_file(platform::system::toSystemPath(app.sAppPath() + kDefaultFile))) return 0;
    auto defaults = std::make_shared<ovdatlib::clsOVXML2>();
    defaults->setClsOVAppManager(app.AppManager());
    if (!OpenXMLCompressed(app, *defaults, app.sAppPath() + kDefaultFile)) return 0;
    const auto fileDocument = file.XMLDOMDocument()->document();
    const auto defaultDocument = defaults->XMLDOMDocument()->document();
    int32_t replaced = 0;
    for (const Node& property : fileDocument->selectNodes("Project/Property").toVector()) {
        const std::string id = property.getAttribute("iID").value_or("");
        // The id is put into the XPath below, so only a whole number within bounds may pass.
        if (id.empty() || !platform::automation::fileWholeNumber(id, 0, 100000)) continue;
        const Node model = defaultDocument->selectSingleNode("Project/Property[@iID=" + id + "]");
        if (!model) continue;
        const std::vector<Node> defaultsOf = valueNodes(model);
        if (defaultsOf.empty()) continue;
        std::vector<Node> values = valueNodes(property);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // If the default has three elements, the file's second value takes the second default,
            // but its fifth takes the first one.
            const std::string fallback = defaultsOf[i < defaultsOf.size() ? i : 0].text();
            // An empty value is one not given yet (a typed response left out), not a damaged one.
            if (!platform::automation::fileNumber(fallback) || values[i].text().empty() ||
                platform::automation::fileNumber(values[i].text()))
                continue;
            // Copied before setText, since the event has to name the text that was replaced.
            const std::string text = values[i].text();
            values[i].setText(fallback);
            ++replaced;
            app.logEvent(std::nullopt, "Project.OpenFile",
                         sFile + ": property " + id + " holds \"" + text +
                             "\", which is not a number; its default \"" + fallback + "\" is used.");
        }
    }
    return replaced;
}

}  // namespace

bool Project::OpenFile(const std::string& as_File, bool ab_SetFile) {
    bool ok = false;
    try {
        const auto application = app();
        auto holder = std::make_shared<ovdatlib::clsOVXML2>();
        holder->setClsOVAppManager(application->AppManager());
        // Set before reading because SetUnits and the chart actions reach the document through the
        // project. A failed opening therefore does not bring the earlier document back.
        document_ = holder;
        ok = OpenXMLCompressed(*application, *holder, as_File);
        iReplacedValues_ = 0;
        // Default.xml is not checked against itself. The replacement comes before SetUnits so that
        // the conversion meets the default numbers instead of damaged text.
        if (ok && !sameFile(as_File, application->sAppPath() + kDefaultFile))
            iReplacedValues_ = replaceValuesThatAreNoNumbers(*application, *holder, as_File);
        if (ok) {
            // With ab_SetFile False the earlier name stays, and a later SaveFile without a name
            // writes there, not to the file just opened.
            if (ab_SetFile) sFile_ = as_File;
            // Forced, because the units stored in the file need not match the options even when
            // the options have not changed.
            SetUnits(true);
            runChartActions();
        }
    } catch (...) {
        if (const auto parent = parent_.lock()) parent->logEvent(ovevent::currentErrObject(), "Project.OpenFile", "");
        ok = false;
    }
    // Replaced defaults and converted units do not count as changes to be saved. The flag is
    // cleared after a failure too.
    bChanged_ = false;
    return ok;
}

bool Project::SaveFile(const std::string& as_File) {
    // An empty name means the file last opened under its name or saved.
    const std::string path = as_File.empty() ? sFile_ : as_File;
    std::shared_ptr<ApplicationServices> application;
    try {
        application = app();
        if (!document_) objectNotSet("the project has no document");
        if (!SaveXMLCompressed(*application, *document_, path)) return false;
        // Name and flag change only after a successful write, so a failed save leaves the project
        // marked as changed and tied to its earlier file.
        sFile_ = path;
        bChanged_ = false;
        return true;
    } catch (...) {
        if (application) {
            const auto dom = document_ ? document_->XMLDOMDocument() : nullptr;
            logXMLEvent(*application, dom ? dom->document()->node() : Node(), "Project.SaveFile");
        }
        return false;
    }
}

// True when the log returns a non-empty result for the event. Blanks around source and description
// are removed; a value that cannot be converted ends in False, without an event.
bool Project::AddEventTech(Variant& sDescription, Variant& sSource, Variant& iNumber, Variant& iType) {
    try {
        const auto application = app();
        const auto log = application->AppManager();
        if (!log) return false;
        return !log->EventLogAdd(std::nullopt, trimmedSpaces(sSource.toString()),
                                 trimmedSpaces(sDescription.toString()), iType.toLong(), iNumber.toLong())
                    .empty();
    } catch (...) {
        return false;
    }
}

// The charts are drawn on the application's hidden chart; a project of another owner has none.
void Project::runChartActions() {
    // The cast gives nothing for an application that is gone as well, so no chart is drawn then
    // either.
    if (!std::dynamic_pointer_cast<Application>(parent_.lock())) return;
    for (const char* action : kChartActions) ApplyAction(action);
}

void Project::RaiseDataChange(const std::string& PropertyName, const Variant& vData, const Variant& vIndexes) {
    if (bAllowEvents_) DataChange.raise(PropertyName, vData, vIndexes);
}

// Requires the project to be owned by a shared_ptr; shared_from_this throws otherwise.
ScopedHandle Project::engineHandle() { return ScopedHandle(shared_from_this()); }

bool Project::SaveFileLate(std::optional<std::string> as_File) { return SaveFile(as_File.value_or(std::string())); }
bool Project::OpenFileLate(std::string as_File, std::optional<bool> ab_SetFile) {
    return OpenFile(as_File, ab_SetFile.value_or(true));
}
std::string Project::GetPropValueLate(int32_t ai_ID, std::optional<int32_t> ai_Index1,
                                      std::optional<int32_t> ai_Index2) const {
    // An index left out becomes kNotGiven, so a late-bound GetPropValue(12) reads vValue of
    // property 12.
    return GetPropValue(ai_ID, ai_Index1.value_or(kNotGiven), ai_Index2.value_or(kNotGiven));
}
void Project::SetPropValueLate(int32_t ai_ID, std::string as_Value, std::optional<int32_t> ai_Index1,
                               std::optional<int32_t> ai_Index2) {
    SetPropValue(ai_ID, as_Value, ai_Index1.value_or(kNotGiven), ai_Index2.value_or(kNotGiven));
}
bool Project::SetUnitsLate(std::optional<bool> ab_ForceConversion) {
    return SetUnits(ab_ForceConversion.value_or(false));
}

const MemberTable& Project::memberTable() const {
    using C = Project;
    // Built on the first call and shared by all projects. The Late variants are listed under the
    // plain names, so that callers by name can leave optional arguments out. sFile has a getter
    // only: by name it can be read, but is changed only through OpenFile and SaveFile.
    static const MemberTable table("Project", {
                                                  getter<&C::Parent>("Parent", kProjectParent),
                                                  method<&C::ClearXMLDOM>("ClearXMLDOM"),
                                                  method<&C::GetXMLDOM>("GetXMLDOM"),
                                                  method<&C::OpenFileLate>("OpenFile"),
                                                  method<&C::SaveFileLate>("SaveFile"),
                                                  getter<&C::bChanged>("bChanged"),
                                                  letter<&C::SetbChanged>("bChanged"),
                                                  getter<&C::sFile>("sFile"),
                                                  getter<&C::bAllowEvents>("bAllowEvents"),
                                                  letter<&C::SetbAllowEvents>("bAllowEvents"),
                                                  method<&C::ApplyStylesheet>("ApplyStylesheet"),
                                                  method<&C::ApplyAction>("ApplyAction"),
                                                  method<&C::SetStatus>("SetStatus"),
                                                  method<&C::GetPropValueLate>("GetPropValue"),
                                                  method<&C::SetPropValueLate>("SetPropValue"),
                                                  method<&C::SetUnitsLate>("SetUnits"),
                                                  method<&C::AddEventTech>("AddEventTech", kProjectAddEventTech),
                                              });
    return table;
}

}  // namespace ovvantodom
