/*
 * Upgrades a project document in place, step by step, towards the layout of the template document.
 * Convert30File compares the two Version attributes, runs the steps of kSteps whose version is
 * above the document's, and finishes with ConvertFinal. Each step opens an Edit, which writes the
 * step's version, and then moves, renames, removes or adds properties selected by XPath, taking
 * new ones as copies from the template. Steps build on the layout left by earlier ones, so their
 * order matters. A failure travels as an exception to Convert30File, which logs it and returns
 * false; edits made up to then stay in the document.
 */
#include "model/core/convert/Convert30File.h"

#include <string>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "shared/datalib/clsOVXMLFunctions.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom {

using platform::automation::ComError;
using platform::automation::Variant;
using platform::xml::Document;
using platform::xml::Node;
using platform::xml::NodeType;

namespace {

constexpr const char* kSource = "mod_Convert30File.Convert30File";

[[noreturn]] void missingNode() { throw ComError(91, "", "Object variable or With block variable not set"); }

// Turns a missing node into error 91, which ends the conversion. It guards nodes a step cannot do
// without; selections that may be empty are looped over instead.
Node required(const Node& node) {
    if (!node) missingNode();
    return node;
}

const ovdatlib::clsOVXMLFunctions& xmlFunctions() {
    static const ovdatlib::clsOVXMLFunctions functions;
    return functions;
}

// Selections of the step table, from the root element Project.
std::string strategyClass(const std::string& cls) { return "colStrategies/clsStrategy/Class[@sName='" + cls + "']"; }
// The type is tested inside a predicate, so the path selects the strategy itself and can be
// extended to its classes.
std::string strategiesOfType(int type) {
    return "colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=" + std::to_string(type) + "]]";
}
std::string classOfType(int type, const std::string& cls) {
    return strategiesOfType(type) + "/Class[@sName='" + cls + "']";
}
// Both selectors begin with a slash so that they can be appended directly to a class path.
std::string byName(const std::string& name) { return "/Property[@sName='" + name + "']"; }
std::string byId(int id) { return "/Property[@iID=" + std::to_string(id) + "]"; }

// One step's view of the document being upgraded and of the template.
class Edit {
public:
    // The document and the template are held by reference and must outlive the Edit. A document
    // without a Project root fails here before anything is changed.
    Edit(Document& document, const Document& templ, const char* version)
        : document_(document), templ_(templ), root_(required(document.selectSingleNode("Project"))) {
        // Every step first writes its version; a document without the attribute fails here.
        if (xmlFunctions().OVXMLSetAttribute(root_, "Version", version, sharedState().eventLog) != ovdatlib::OVSuccess)
            missingNode();
    }

    // The matches come back as a list of their own, so callers can move or remove nodes while
    // looping over it.
    std::vector<Node> select(const std::string& path) const { return root_.selectNodes(path).toVector(); }
    Node single(const std::string& path) const { return required(root_.selectSingleNode(path)); }
    void remove(const std::string& path) const { root_.selectNodes(path).removeAll(); }
    // A deep copy of the first node the path selects from the template's document node.
    Node templateCopy(const std::string& path) const {
        // Callers change and insert the copy, so the template stays as it was and can serve the
        // next strategy.
        return required(templ_.selectSingleNode("Project/" + path)).cloneNode(true);
    }
    Node templateProperty(const std::string& cls, const std::string& property) const {
        return templateCopy(strategyClass(cls) + property);
    }
    // The new element belongs to the document but has no place in the tree until the caller
    // inserts it.
    Node element(const std::string& name, const std::string& text) const {
        Node e = document_.createNode(NodeType::Element, name);
        e.setText(text);
        return e;
    }
    // Appends a new template copy to every class the path selects.
    void appendToEach(const std::string& classPath, const std::string& cls, const std::string& property) const {
        // Each class needs its own copy: a node has one parent, and appending the same node again
        // would only move it.
        for (Node c : select(classPath)) c.appendChild(templateProperty(cls, property));
    }

private:
    Document& document_;
    const Document& templ_;
    Node root_;
};

// The text of the named child of a node, which must be there.
void setChildText(const Node& node, const std::string& child, const std::string& text) {
    required(node.selectSingleNode(child)).setText(text);
}
std::string childText(const Node& node, const std::string& path) {
    return required(node.selectSingleNode(path)).text();
}

// Sets an attribute that is there; a missing one stays missing.
void replaceAttribute(const Node& node, const std::string& name, const std::string& value) {
    xmlFunctions().OVXMLSetAttribute(node, name, value, sharedState().eventLog, false);
}

// Gives every selected property a new id and moves it, from the last match to the first, into
// the class the relative path from the property names.
void moveProperties(const Edit& edit, const std::string& path, const std::string& id, const std::string& target) {
    const std::vector<Node> found = edit.select(path);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Node property = *it;
        replaceAttribute(property, "iID", id);
        // The target path starts at the property: the first ".." is its old class, the second its
        // strategy, so it stays within its own strategy. Appending a node already in the tree
        // moves it, which leaves no original behind. A strategy without the target class fails the
        // conversion.
        required(property.selectSingleNode(target)).appendChild(property);
    }
}

// Appends to its class a renamed copy of every selected property, then removes the originals.
void renameProperties(const Edit& edit, const std::string& path, const std::string& name, const std::string& id) {
    // The list is taken before any copy exists. The copies go to the end of their class, so a
    // renamed property does not keep its old position.
    const std::vector<Node> found = edit.select(path);
    for (const Node& property : found) {
        Node copy = property.cloneNode(true);
        replaceAttribute(copy, "sName", name);
        replaceAttribute(copy, "iID", id);
        required(property.parentNode()).appendChild(copy);
    }
    for (Node property : found) required(property.parentNode()).removeChild(property);
}

// No match means nothing to do, but a selected property without the named child fails the
// conversion.
void setEach(const Edit& edit, const std::string& path, const std::string& child, const std::string& text) {
    for (const Node& property : edit.select(path)) setChildText(property, child, text);
}

// These paths carry no strategy type and so select the class in strategies of every type;
// classOfType narrows to one.
const std::string kDevInputs = strategyClass("clsDevInputs");
const std::string kPCC = strategyClass("clsPCC");
const std::string kEAConstruction = strategyClass("clsEAConstruction");
const std::string kAnalysisEAJPCP = strategyClass("clsAnalysisEAJPCP");

float versionNumber(const std::string& text) { return Variant(text).toSingle(); }

// The Version of a document's Project element; 0 when the element or the attribute is missing.
float storedVersion(const Document& document) {
    // With version 0 every step is due, but the first Edit cannot write a missing Version, so such
    // a document ends in a logged failure rather than an upgrade, provided the template has a
    // version.
    std::string text;
    if (xmlFunctions().OVXMLGetAttribute(document.selectSingleNode("Project"), "Version", text,
                                         sharedState().eventLog) != ovdatlib::OVSuccess)
        return 0;
    return versionNumber(text);
}

void logFailure(const Document& document) {
    // The error is taken before the XML log is tried, since an exception from that attempt would
    // become the current one. The function must be called from a catch block.
    const ErrInfo err = currentError();
    try {
        xmlFunctions().OVLogXMLEvent(sharedState().eventLog, err, document.node(), kSource);
    } catch (...) {
        logEvent(err, kSource);
    }
}

}  // namespace

bool ConvertTo1001(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.001");
    edit.remove(strategyClass("clsLTDesign") + byName("sDowelLength"));
    edit.remove(strategyClass("clsStrategyInfo") + byName("dConstructionDate"));
    // The leading "//" reaches comments anywhere in the document, the project's own as well as
    // those of the strategies.
    for (const Node& property : edit.select("//Property[@sName='sComments']"))
        xmlFunctions().OVXMLSetAttribute(property, "xml:space", "preserve", sharedState().eventLog, true);
    const std::string lt = strategyClass("clsLTConstruction");
    // Both properties must leave the class before it is removed below, or their values would be
    // lost with it.
    moveProperties(edit, lt + byName("sInitialIRI"), "18", "../../Class[@sName='clsStrategyInfo']");
    moveProperties(edit, lt + byName("sTransverseSawcutDepth"), "14", "../../Class[@sName='clsLTDesign']");
    edit.remove(lt);
    setEach(edit, kDevInputs + byName("PCCEvapUsed"), "iStoredDataType", "3");
    return true;
}

bool ConvertTo1002(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.002");
    Node info = edit.single("Class[@sName='clsProjectInfo']");
    // The copies are appended in id order, 8, 9 and 10, so the class still ends with its highest
    // id.
    for (const char* name : {"iView", "sActiveStrategyEA", "sActiveStrategyLT"})
        info.appendChild(edit.templateCopy("Class[@sName='clsProjectInfo']" + byName(name)));
    return true;
}

bool ConvertTo1003(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.003");
    const std::string aggregate = strategyClass("clsAggregate");
    // The three moves, in the order of their new ids, rescue the values before the emptied class
    // is removed.
    moveProperties(edit, aggregate + byName("iAggType"), "44", "../../Class[@sName='clsPCC']");
    moveProperties(edit, aggregate + byName("bUserDefinedAggCTE"), "45", "../../Class[@sName='clsPCC']");
    moveProperties(edit, aggregate + byName("sAggCTE"), "46", "../../Class[@sName='clsPCC']");
    edit.remove(aggregate);
    for (Node property : edit.select(kPCC + byName("bUserDefinedPCCCTE")))
        property.appendChild(edit.element("iStringID", "442"));
    return true;
}

bool ConvertTo1004(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.004");
    // The elements of property 95 hold property ids, so each id goes twice: the property itself
    // and its entry in that list. Property 134 is likewise added in both places below.
    for (const int id : {17, 18, 19}) {
        edit.remove(kDevInputs + byId(id));
        edit.remove(kDevInputs + byId(95) + "/ArrayElement[.=" + std::to_string(id) + "]");
    }
    edit.appendToEach(kDevInputs, "clsDevInputs", byId(134));
    for (Node property : edit.select(kDevInputs + byId(95))) property.appendChild(edit.element("ArrayElement", "134"));
    return true;
}

bool ConvertTo1005(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.005");
    for (const Node& strategy : edit.select(strategiesOfType(5))) {
        // The flag must be read before property 133 is removed at the end of the step. The text
        // "1" becomes "True" and any other "False"; a type 5 strategy without the property fails.
        const std::string flag = childText(strategy, "Class[@sName='clsDevInputs']/Property[@iID=133]/vValue");
        Node property = edit.templateProperty("clsStrategyInfo", byId(19));
        setChildText(property, "vValue", flag == "1" ? "True" : "False");
        required(strategy.selectSingleNode("Class[@sName='clsStrategyInfo']")).appendChild(property);
    }
    edit.remove(kDevInputs + byId(133));
    edit.remove(kDevInputs + byId(93) + "/ArrayElement[.=133]");
    return true;
}

bool ConvertTo1006(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.006");
    setEach(edit, kPCC + byName("iAggType"), "vMax", "6");
    return true;
}

bool ConvertTo1007(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.007");
    const std::string path = strategyClass("clsEAEnvironment") + byName("sHourlyAvgWindSpeed");
    setEach(edit, path, "iUnitList", "26,27,28");
    setEach(edit, path, "iDefaultUnitMetric", "26");
    return true;
}

bool ConvertTo1008(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.008");
    for (const Node& property : edit.select(kEAConstruction + byName("sTiming"))) {
        setChildText(property, "vMax", "73");
        // The lower limit comes from the sawing value in the same class: a value of 12 gives a
        // range of 12 to 73.
        setChildText(property, "vMin", childText(property, "../Property[@sName='sUserDefinedSawing']/vValue"));
    }
    edit.appendToEach(kEAConstruction, "clsEAConstruction", byName("bNoSawing"));
    return true;
}

bool ConvertTo1009(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.009");
    edit.appendToEach(kAnalysisEAJPCP, "clsAnalysisEAJPCP", byName("sWarnings"));
    return true;
}

bool ConvertTo1010(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.010");
    renameProperties(edit, kAnalysisEAJPCP + byName("xYDataCompStrength"), "xYDataBearingStrength", "12");
    return true;
}

bool ConvertTo1011(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.011");
    // The rename has to come first, because the loop below looks the value up under the new name
    // and would otherwise fail.
    renameProperties(edit, strategyClass("clsGeometry") + byName("sAvgCrackWidth"), "sCrackWidthMax", "15");
    for (const Node& property : edit.select(strategyClass("clsAnalysisEACRCP") + byName("sLimitCrackWidth")))
        setChildText(property, "vValue",
                     childText(property, "../../Class[@sName='clsGeometry']/Property[@sName='sCrackWidthMax']/vValue"));
    return true;
}

bool ConvertTo1012(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.012");
    // The new property 47 takes over the value of property 6 from the same strategy's
    // clsDevInputs. Type 1 strategies keep it; for type 3, step 1.014 uses it to fill a missing
    // property 6 and then removes it.
    for (const int type : {3, 1})
        for (Node pcc : edit.select(classOfType(type, "clsPCC"))) {
            Node property = edit.templateProperty("clsPCC", byId(47));
            setChildText(property, "vValue", childText(pcc, "../Class[@sName='clsDevInputs']/Property[@iID=6]/vValue"));
            pcc.appendChild(property);
        }
    setEach(edit, strategyClass("clsEAEnvironment") + byName("sHourlyAvgTemp"), "vMin", "-10");
    return true;
}

bool ConvertTo1013(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.013");
    edit.appendToEach(kAnalysisEAJPCP, "clsAnalysisEAJPCP", byId(13));
    edit.appendToEach(classOfType(3, "clsEAConstruction"), "clsEAConstruction", byId(18));
    edit.appendToEach(classOfType(3, "clsEAConstruction"), "clsEAConstruction", byId(19));
    return true;
}

bool ConvertTo1014(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.014");
    // The predicate picks only classes that lack property 6, so a value already there is not
    // overwritten.
    for (Node devInputs : edit.select(classOfType(3, "clsDevInputs") + "[not(Property[@iID=6])]")) {
        Node property = edit.templateProperty("clsDevInputs", byId(6));
        setChildText(property, "vValue", childText(devInputs, "../Class[@sName='clsPCC']/Property[@iID=47]/vValue"));
        // Before the first property with a higher id, so the loader's table, sized by the last
        // property's id, still holds every property.
        const Node next = devInputs.selectSingleNode("Property[@iID>6]");
        // Among ids 5, 7 and 9 the new property lands before 7. With no higher id it goes last,
        // and the class then ends with id 6.
        if (next) devInputs.insertBefore(property, next);
        else devInputs.appendChild(property);
    }
    // This comes after the loop, which reads property 47, and also covers strategies that already
    // had property 6.
    edit.remove(classOfType(3, "clsPCC") + byId(47));
    return true;
}

bool ConvertTo1015(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.015");
    // Puts an element 6 in front of each element 7 of property 94, so 5, 7, 8 becomes 5, 6, 7, 8.
    for (Node property : edit.select(classOfType(3, "clsDevInputs") + byId(94)))
        for (const Node& element : property.selectNodes("ArrayElement[.=7]").toVector())
            property.insertBefore(edit.element("ArrayElement", "6"), element);
    return true;
}

bool ConvertTo1016(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.016");
    // Only the entry in the list of property 95 goes; property 20 itself stays in the class. The
    // next step does the same for 15.
    edit.remove(kDevInputs + byId(95) + "/ArrayElement[.=20]");
    return true;
}

bool ConvertTo1017(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.017");
    edit.remove(kDevInputs + byId(95) + "/ArrayElement[.=15]");
    return true;
}

bool ConvertTo1018(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.018");
    edit.appendToEach(classOfType(3, "clsEAConstruction"), "clsEAConstruction", byId(19));
    return true;
}

bool ConvertTo1019(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.019");
    for (Node analysis : edit.select(classOfType(3, "clsAnalysisEAJPCP"))) {
        Node property = edit.templateProperty("clsAnalysisEAJPCP", byId(14));
        // The new property gets one zero for each element of xYDataBearingStress in the same
        // class: four elements there add four zeros, and none there add none.
        const int32_t n = analysis.selectNodes("Property[@sName='xYDataBearingStress']/ArrayElement").length();
        for (int32_t i = 0; i < n; ++i) property.appendChild(edit.element("ArrayElement", "0"));
        analysis.appendChild(property);
    }
    return true;
}

bool ConvertTo1020(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.020");
    edit.appendToEach(classOfType(3, "clsEAConstruction"), "clsEAConstruction", byId(20));
    return true;
}

bool ConvertTo1021(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.021");
    setEach(edit, kPCC + byName("sMaturityStrengths"), "iDefaultUnitMetric", "19");
    return true;
}

bool ConvertTo1022(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.022");
    setEach(edit, kPCC + byId(22), "vMax", "41");
    return true;
}

bool ConvertTo1023(Document& document, const Document& templ) {
    const Edit edit(document, templ, "1.023");
    // Property 20 holds the number of points, and the arrays 23, 24 and 25 are cut to it. With 5
    // points and 8 elements, positions 6 to 8 are removed; a count of 0 empties the arrays, and
    // shorter arrays are not filled up.
    for (const Node& pcc : edit.select(kPCC)) {
        // The whole number of points (halves to even); a text that is not a number fails.
        const int32_t n = Variant(childText(pcc, "Property[@iID=20]/vValue")).toLong();
        for (const int id : {23, 24, 25})
            pcc.selectNodes("Property[@iID=" + std::to_string(id) + "]/ArrayElement[position()>" + std::to_string(n) +
                            "]")
                .removeAll();
    }
    return true;
}

// This belongs to no version: it runs after the steps and also when both versions are equal, but
// not on a newer document. Running it again changes nothing more, since a value of 3 or above is
// left alone; "2" becomes "3" and "7" stays.
bool ConvertFinal(Document& document) {
    const Node root = required(document.selectSingleNode("Project"));
    // Early-age CRCP results are read for the critical period at least (crcpDayCritical, 3).
    for (Node value : root.selectNodes(classOfType(1, "clsAnalysisEACRCP") + byId(8) + "/vValue").toVector())
        if (platform::automation::Val(value.text()) < 3) value.setText("3");
    return true;
}

namespace {

// A step reports failure by throwing; Convert30File does not look at the bool it returns.
struct Step {
    const char* version;
    bool (*run)(Document&, const Document&);
};

// The entries must stay in ascending order: they run from top to bottom, each relies on the layout
// left by those before it, and the last one run leaves its version in the document.
constexpr Step kSteps[] = {
    {"1.001", ConvertTo1001}, {"1.002", ConvertTo1002}, {"1.003", ConvertTo1003}, {"1.004", ConvertTo1004},
    {"1.005", ConvertTo1005}, {"1.006", ConvertTo1006}, {"1.007", ConvertTo1007}, {"1.008", ConvertTo1008},
    {"1.009", ConvertTo1009}, {"1.010", ConvertTo1010}, {"1.011", ConvertTo1011}, {"1.012", ConvertTo1012},
    {"1.013", ConvertTo1013}, {"1.014", ConvertTo1014}, {"1.015", ConvertTo1015}, {"1.016", ConvertTo1016},
    {"1.017", ConvertTo1017}, {"1.018", ConvertTo1018}, {"1.019", ConvertTo1019}, {"1.020", ConvertTo1020},
    {"1.021", ConvertTo1021}, {"1.022", ConvertTo1022}, {"1.023", ConvertTo1023},
};

// Versions differing by less than this count as equal.
constexpr float kVersionTolerance = 0.0009f;

}  // namespace

bool Convert30File(Document& document, const Document& templ, bool& bNewer) {
    try {
        const float t = storedVersion(templ), d = storedVersion(document);
        // Steps lie 0.001 apart, so the tolerance of 0.0009 absorbs Single rounding yet still
        // tells neighbours apart. A newer document is left unchanged and counts as success, with
        // bNewer telling the caller.
        if (d - t >= kVersionTolerance) {
            bNewer = true;
            return true;
        }
        // With the document at 1.020 and the template at 1.023, steps 1.021 to 1.023 run; step
        // 1.020 does not, since equal texts give equal Singles. When the versions count as equal,
        // bNewer keeps the value the caller gave it.
        if (t - d >= kVersionTolerance) {
            bNewer = false;
            // Every step above the version first read, whatever the steps write meanwhile.
            for (const Step& step : kSteps)
                if (versionNumber(step.version) > d) step.run(document, templ);
        }
        ConvertFinal(document);
        return true;
    } catch (...) {
        logFailure(document);
        return false;
    }
}

bool Convert30File(Document& document, bool& bNewer) {
    const auto& templ = sharedState().xmlTemplate;
    if (templ && templ->clsXMLDOM()) return Convert30File(document, *templ->clsXMLDOM()->document(), bNewer);
    try {
        // The error is thrown only to be caught at once, because logFailure reports the exception
        // being handled. Without a loaded template the document stays unchanged and the result is
        // false.
        missingNode();
    } catch (...) {
        logFailure(document);
    }
    return false;
}

}  // namespace kv3dom
