// Saving a project: a fresh copy of the template into which the project's objects write their
// values, written to the project file (or, for the report, to its XML document).
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "model/core/ModelEvents.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "model/core/WriteProperties.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsAnalysisEvap.h"
#include "model/results/clsComparison.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"
#include "platform/automation/Rounding.h"
#include "platform/system/FileAttributes.h"
#include "platform/xml/XPathLiteral.h"
#include "shared/datalib/clsOVXMLFunctions.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;
using platform::xml::NodeType;

namespace {

constexpr const char* kStrategiesPath = "Project/colStrategies";
constexpr const char* kComparisonsPath = "Project/colComparisons";

// The classes of a strategy element that WriteStrategy fills, in order, with the bFormat of each.
struct StrategyClassRow {
    StrategyChild child;
    const char* name;
    bool bFormat;
};
constexpr StrategyClassRow kStrategyClasses[] = {
    {StrategyChild::StrategyInfo, "clsStrategyInfo", false},
    {StrategyChild::SlabSupport, "clsSlabSupport", false},
    {StrategyChild::EAConstruction, "clsEAConstruction", false},
    {StrategyChild::Geometry, "clsGeometry", false},
    {StrategyChild::LTDesign, "clsLTDesign", false},
    {StrategyChild::Cement, "clsCement", false},
    {StrategyChild::PCC, "clsPCC", false},
    {StrategyChild::EAEnvironment, "clsEAEnvironment", false},
    {StrategyChild::TrafficLoading, "clsTrafficLoading", false},
    {StrategyChild::Steel, "clsSteel", false},
    {StrategyChild::AnalysisEAJPCP, "clsAnalysisEAJPCP", true},
    {StrategyChild::AnalysisEACRCP, "clsAnalysisEACRCP", true},
    {StrategyChild::AnalysisLTJPCP, "clsAnalysisLTJPCP", true},
    {StrategyChild::DevInputs, "clsDevInputs", false},
};

// The two results classes that hold an evaporation object, in the order they are written.
struct EvaporationOwner {
    StrategyChild child;
    const char* name;
};
constexpr EvaporationOwner kEvaporationOwners[] = {
    {StrategyChild::AnalysisEAJPCP, "clsAnalysisEAJPCP"},
    {StrategyChild::AnalysisEACRCP, "clsAnalysisEACRCP"},
};

// The Class children of an element by their sName, taken in one walk; a strategy's write
// adds and removes none.
class ClassChildren {
public:
    explicit ClassChildren(const Node& element) {
        for (const Node c : element.selectNodes("Class")) classes_.push_back({c.getAttribute("sName"), c});
    }

    // The classes of that name, in document order: the step Class[@sName='name'].
    std::vector<Node> all(std::string_view name) const {
        std::vector<Node> out;
        for (const auto& [sName, node] : classes_)
            if (sName == name) out.push_back(node);
        return out;
    }

    // The first of them.
    Node first(std::string_view name) const {
        for (const auto& [sName, node] : classes_)
            if (sName == name) return node;
        return {};
    }

    // The Property children of every class of that name, in document order: what
    // "Class[@sName='name']/Property" selects.
    platform::xml::NodeList properties(std::string_view name) const {
        std::vector<Node> out;
        for (const auto& [sName, node] : classes_)
            if (sName == name)
                for (const Node p : node.selectNodes("Property")) out.push_back(p);
        return platform::xml::NodeList(std::move(out));
    }

    // The classes of that name whose iID reads as the number id, as XPath compares an
    // attribute with a number: the step Class[(@sName='name') and (@iID=id)].
    std::vector<Node> numbered(std::string_view name, int32_t id) const {
        std::vector<Node> out;
        for (const auto& [sName, node] : classes_)
            if (sName == name) {
                const auto iID = node.getAttribute("iID");
                if (iID && platform::xml::xpathNumber(*iID) == static_cast<double>(id)) out.push_back(node);
            }
        return out;
    }

private:
    std::vector<std::pair<std::optional<std::string>, Node>> classes_;
};

// The evaporation element of a results class inside a strategy element: the first that
// "Class[@sName='results']/Class[@sName='clsAnalysisEvap']" selects.
Node evaporationElement(const ClassChildren& classes, const char* resultsClass) {
    for (const Node& results : classes.all(resultsClass))
        if (const Node evap = ClassChildren(results).first("clsAnalysisEvap")) return evap;
    return {};
}

bool hasGetter(const DispatchPtr& object, const char* name) {
    return object && object->memberTable().findByName(name, CallKind::PropertyGet);
}

// The evaporation object a results object hands out, if it has one.
std::shared_ptr<clsAnalysisEvap> evaporationOf(const DispatchPtr& results) {
    if (!hasGetter(results, "clsAnalysisEvap")) return nullptr;
    return std::dynamic_pointer_cast<clsAnalysisEvap>(
        results->invoke("clsAnalysisEvap", CallKind::PropertyGet).toObject());
}

// The element children of a node, in document order.
std::vector<Node> elementChildren(const Node& n) {
    std::vector<Node> out;
    for (Node c = n.firstChild(); c; c = c.nextSibling())
        if (c.nodeType() == NodeType::Element) out.push_back(c);
    return out;
}

// Removes the first count element children of n (the template's own items).
void removeLeadingChildren(Node n, std::size_t count) {
    const std::vector<Node> children = elementChildren(n);
    for (std::size_t i = std::min(count, children.size()); i-- > 0;) n.removeChild(children[i]);
}

// The clock time, "h:nn AM/PM", that lies the given hours after the whole hour startHour.
std::string clockTime(int32_t startHour, double hours) {
    const double minutes = RoundHalfEven(hours * 60.0);
    return FormatDate(TimeSerial(startHour, 0, 0) + minutes / (24.0 * 60.0), "h:nn AM/PM");
}

// The sTime element of an evaporation object's series: one clock time per hour of property 1.
Node evaporationTimes(const Node& e, clsAnalysisEvap& evap, int32_t constructionHour) {
    const auto document = e.ownerDocument();
    if (!document) throw ComError(91, "", "Object variable or With block variable not set");
    Node times = document->createElement("sTime");
    const int32_t n = evap.GetArrayUDT(evapXData).iNumElements;
    CreateXMLArrayElements(times, n);
    std::vector<Node> elements = elementChildren(times);
    for (int32_t i = 0; i < n; ++i)
        elements[static_cast<std::size_t>(i)].setText(
            clockTime(constructionHour, evap.GetPropValue(evapXData, i).toDouble()));
    return times;
}

// A strategy or comparison that cannot be written ends the save before the file is touched:
// a file without it would lose it.
[[noreturn]] void raiseMissingTemplate(const char* what, const std::string& title, const std::string& key,
                                       int32_t type) {
    throw ComError(5, "",
                   std::string("The ") + what + " \"" + title + "\" (" + key +
                       ") cannot be saved: the template project has no " + what + " of the type " +
                       std::to_string(type) + ".");
}

}  // namespace

Node Project::copyOfModel(const Node& model) const {
    const auto document = xml_->clsXMLDOM();
    if (!document) throw ComError(91, "", "Object variable or With block variable not set");
    return document->document()->importNode(model);
}

std::string templateStrategyPath(int32_t iStrategyType) {
    return "clsStrategy[Property[@iID=3]/vValue = " + std::to_string(iStrategyType) + "]";
}

std::string templateComparisonPath(int32_t iStrategyType) {
    return "clsComparison[Property[@iID=3]/vValue = " + std::to_string(iStrategyType) + "]";
}

bool Project::WriteStrategy(const Node& element, clsStrategy& strategy) {
    const Node& e = element;
    if (!xml_) throw ComError(91, "", "Object variable or With block variable not set");
    ovdatlib::clsXMLFunctions& x = *xml_;
    x.SetAttribute(e, "Key", strategy.sKey(), true);
    const auto self = std::static_pointer_cast<Dispatch>(strategy.shared_from_this());
    WriteProperties(e.selectNodes("Property"), self, false, x);
    const ClassChildren classes(e);
    for (const StrategyClassRow& row : kStrategyClasses)
        WriteProperties(classes.properties(row.name), strategy.child(row.child), row.bFormat, x);
    for (const EvaporationOwner& owner : kEvaporationOwners)
        if (const auto evap = evaporationOf(strategy.child(owner.child)))
            evap->SaveProperties(evaporationElement(classes, owner.name));
    const DispatchPtr crcp = strategy.analysisEACRCP();
    if (hasGetter(crcp, "clsAnalysisEACRCPData")) {
        for (int32_t k = 1; k <= 5; ++k) {
            std::vector<Arg> args{Arg(k - 1)};
            const DispatchPtr set =
                crcp->invoke("clsAnalysisEACRCPData", CallKind::PropertyGet, std::span<Arg>(args)).toObject();
            // Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=k)]/Property
            std::vector<Node> properties;
            for (const Node& results : classes.all("clsAnalysisEACRCP"))
                for (const Node& data : ClassChildren(results).numbered("clsAnalysisEACRCPData", k))
                    for (const Node p : data.selectNodes("Property")) properties.push_back(p);
            WriteProperties(platform::xml::NodeList(std::move(properties)), set, false, x);
        }
    }
    return true;
}

void Project::WriteNextNode(const Node& node, const DispatchPtr& obj) {
    Node n = node;
    if (!n || !n.hasChildNodes()) return;
    std::string childName;
    try {
        const std::string type = n.getAttribute("ObjectType").value_or("");
        if (type == "Collection") {
            const bool useSavedKeys = Variant(n.getAttribute("UseSavedKeys").value_or("")).toBoolean();
            std::vector<Node> children = elementChildren(n);
            for (std::size_t i = children.size(); i-- > 1;) n.removeChild(children[i]);
            const Node source = children.empty() ? Node() : children.front();
            if (!obj) throw ComError(91, "", "Object variable or With block variable not set");
            const int32_t count = obj->invoke("Count", CallKind::PropertyGet).toLong();
            if (source) {
                for (int32_t i = 1; i <= count; ++i) {
                    std::vector<Arg> args{Arg(i)};
                    const DispatchPtr item =
                        obj->invoke("Item", CallKind::PropertyGet, std::span<Arg>(args)).toObject();
                    Node copy = source.cloneNode(true);
                    if (useSavedKeys && copy.getAttribute("Key"))
                        copy.setAttribute("Key", OVCallByName(item, "sKey", VbGet).toString());
                    n.appendChild(copy);
                    WriteNextNode(copy, item);
                }
                // The clone source goes also when there are no items: an empty collection is
                // written empty, so it reads back empty.
                n.removeChild(source);
            }
        } else if (type == "Class" || type == "CollectionItem") {
            for (Node child : elementChildren(n)) {
                childName = child.baseName();
                const std::string childType = child.getAttribute("ObjectType").value_or("");
                if (childType == "Property") {
                    const Variant value = OVCallByName(obj, childName, VbGet);
                    child.setText(childName == "sStationID" ? value.toString() : Format(value, {}));
                } else if (childType == "Array") {
                    WriteNextNode(child, obj);
                } else {
                    WriteNextNode(child, OVCallByNameObject(obj, childName));
                }
            }
        } else if (type == "Array") {
            const std::string arrayName = n.baseName();
            for (Node child : elementChildren(n)) {
                childName = child.baseName();
                const int32_t index = Variant(child.getAttribute("Index").value_or("")).toLong();
                if (!obj) throw ComError(91, "", "Object variable or With block variable not set");
                std::vector<Arg> args{Arg(index)};
                child.setText(Format(obj->invoke(arrayName, CallKind::PropertyGet, std::span<Arg>(args)), {}));
            }
        }
    } catch (...) {
        const std::string typeName = obj ? obj->className() : std::string("Nothing");
        logEvent(currentError(), "Document.WriteNextNode", childName.empty() ? typeName : typeName + "." + childName);
    }
}

bool Project::SaveFile(const std::string& as_File, bool bSetFile, bool ab_SaveComparisonData) {
    SharedState& state = sharedState();
    std::string target = as_File;
    if (!as_File.empty()) {
        if (bSetFile) {
            sFile_ = as_File;
            sPath_ = state.fileLibrary().GetPath(as_File);
        }
    } else {
        target = sFile_;
    }
    const int32_t eventsBefore = loggedEventCount();
    bool result = false;
    try {
        xml_ = NewXMLFunctions();
        if (!state.xmlTemplate || !state.xmlTemplate->clsXMLDOM())
            throw ComError(91, "", "Object variable or With block variable not set");
        // The template's strategies and comparisons are only models: the copy leaves them out,
        // and each model is copied from the template itself. Where the template does not copy
        // as a tree, its text is loaded whole and the models are taken from the loaded copy.
        ovdatlib::clsXMLFunctions& templ = *state.xmlTemplate;
        models_ = {templ.SelectNode(kStrategiesPath), templ.SelectNode(kComparisonsPath)};
        bool loaded = models_.strategies && models_.comparisons &&
                      xml_->LoadCopyOf(*templ.clsXMLDOM(), {models_.strategies, models_.comparisons});
        if (!loaded) {
            models_ = {};
            Variant source(std::static_pointer_cast<Dispatch>(templ.clsXMLDOM()));
            loaded = xml_->LoadXMLData(source);
        }
        if (loaded) {
            ovdatlib::clsXMLFunctions& x = *xml_;
            WriteProperties(x.SelectNodes("/Project/Class[@sName='clsProjectInfo']/Property"), info_, false, x);
            WriteProperties(x.SelectNodes("/Project/Class[@sName='clsProjectEnv']/Property"), env_, false, x);
            const ProjectEnvironmentClass& env = projectEnvironmentClass();
            WriteNextNode(x.SelectNode("/Project/Class[@sName='clsProjectEnv']/colWeatherStations"),
                          env.stations ? env.stations(*env_) : OVCallByNameObject(env_, "colWeatherStations"));
            writeStrategies(ab_SaveComparisonData);
            writeComparisons(ab_SaveComparisonData);
            if (target.empty()) throw ComError(75, "", "Path/File access error: the project has no file name");
            // A value that could not be written (its event is logged) would be missing from the
            // file: the old file stays as it is.
            if (loggedEventCount() != eventsBefore)
                throw ComError(5, "", "The project was not saved: some of its values could not be written.");
            // A project file is replaced even when it is read-only (the file library's delete
            // of read-only files too); SaveXMLCompressed itself keeps read-only files.
            const int32_t attributes = platform::system::fileAttributes(target);
            if (attributes != -1 && (attributes & platform::system::attributes::ReadOnly))
                platform::system::setFileAttributes(target, attributes - platform::system::attributes::ReadOnly);
            // The document goes with the save: nothing below needs it.
            result = SaveXMLCompressedReleasing(std::move(xml_), target) && loggedEventCount() == eventsBefore;
            if (result && !ab_SaveComparisonData) setBChanged(false);
        }
    } catch (...) {
        const ErrInfo err = currentError();
        Node document;
        if (xml_ && xml_->clsXMLDOM()) document = xml_->clsXMLDOM()->document()->node();
        ovdatlib::clsOVXMLFunctions().OVLogXMLEvent(state.eventLog, err, document, "Project.SaveFile", "", -1);
        result = false;
    }
    // A document the save did not take is freed here, before this returns: freed after it, on
    // another thread, its many small blocks went back to this thread's arena under its lock
    // while the next save was building, and that contention cost more than the free itself.
    xml_.reset();
    models_ = {};
    sSaveFailure_.clear();
    if (!result) {
        for (const std::string& why : loggedDescriptionsSince(eventsBefore)) {
            if (!sSaveFailure_.empty()) sSaveFailure_ += "\n";
            sSaveFailure_ += why;
        }
        if (sSaveFailure_.empty()) sSaveFailure_ = "The project could not be written.";
    }
    return result;
}

void Project::writeStrategies(bool report) {
    ovdatlib::clsXMLFunctions& x = *xml_;
    Node s = x.SelectNode(kStrategiesPath);
    if (!s) throw ComError(91, "", "The template project has no strategies");
    const std::size_t templates = elementChildren(s).size();
    const Node models = models_.strategies ? models_.strategies : s;
    const bool released = sharedState().bReleaseBuild;
    // The model of each strategy type, looked up once a save: the models do not change while
    // the copies are written.
    std::map<int32_t, Node> modelsByType;
    for (int32_t i = 1; i <= strategies_->Count(); ++i) {
        const auto strategy = strategies_->Item(Variant(i));
        const int32_t t = strategy->GetPropValue(iStrategyType).toLong();
        auto found = modelsByType.find(t);
        if (found == modelsByType.end())
            found = modelsByType.emplace(t, x.SelectNode(templateStrategyPath(t), models)).first;
        const Node templ = found->second;
        if (!templ) raiseMissingTemplate("strategy", strategy->GetPropValue(sTitle).toString(), strategy->sKey(), t);
        Node e = copyOfModel(templ);
        WriteStrategy(e, *strategy);
        if (report) {
            const auto eaEnv = std::dynamic_pointer_cast<PropertyTableObject>(strategy->eaEnvironment());
            if (eaEnv && eaEnv->iNumProperties() > 0) {
                const int32_t hour = eaEnv->GetPropValue(iConstructionTime).toLong();
                for (const EvaporationOwner& owner : kEvaporationOwners) {
                    const auto evap = evaporationOf(strategy->child(owner.child));
                    if (!evap || evap->iNumProperties() == 0) continue;
                    Node parent = evaporationElement(ClassChildren(e), owner.name);
                    if (!parent)
                        throw ComError(
                            91, "", std::string("The strategy element has no ") + owner.name + " evaporation element");
                    parent.appendChild(evaporationTimes(e, *evap, hour));
                }
            }
            if (released)
                if (const Node dev = ClassChildren(e).first("clsDevInputs")) e.removeChild(dev);
        }
        s.appendChild(e);
    }
    removeLeadingChildren(s, templates);
}

void Project::writeComparisons(bool report) {
    ovdatlib::clsXMLFunctions& x = *xml_;
    Node c = x.SelectNode(kComparisonsPath);
    if (!c) throw ComError(91, "", "The template project has no comparisons");
    const std::size_t templates = elementChildren(c).size();
    const Node models = models_.comparisons ? models_.comparisons : c;
    for (int32_t i = 1; i <= comparisons_->Count(); ++i) {
        const auto comparison = comparisons_->Item(Variant(i));
        const DispatchPtr self = comparison;
        const int32_t t = comparison->GetPropValue(compStrategyType).toLong();
        const Node templ = x.SelectNode(templateComparisonPath(t), models);
        if (!templ)
            raiseMissingTemplate("comparison", comparison->GetPropValue(compTitle).toString(), comparison->sKey(), t);
        Node e = copyOfModel(templ);
        x.SetAttribute(e, "Key", comparison->sKey(), true);
        WriteProperties(e.selectNodes("Property"), self, false, x);
        if (report) WriteComparisonData(e, self, t);
        if (t == EA_CRCP)
            WriteProperties(e.selectNodes("Class/Property"), comparison->clsComparisonEACRCPObject(), false, x);
        else if (t == EA_JPCP)
            WriteProperties(e.selectNodes("Class/Property"), comparison->clsComparisonEAJPCPObject(), false, x);
        c.appendChild(e);
    }
    removeLeadingChildren(c, templates);
}

}  // namespace kv3dom
