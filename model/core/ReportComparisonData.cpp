/*
 * Fills the comparison element of a report by cloning template elements that the document already
 * holds. WriteComparisonData first writes the rows of input differences, then, for the two
 * early-age types, plots each analysis view on the shared hidden chart, saves it as a picture and
 * writes its series. The template is removed only after its copies are in place, so an empty
 * result leaves no template row behind. Errors from the helpers travel up to WriteComparisonData,
 * which logs them.
 */
#include "model/core/ReportComparisonData.h"

#include <string>
#include <vector>

#include "model/core/ModelEvents.h"
#include "model/core/PropertyRecords.h"
#include "model/core/ReportPictures.h"
#include "model/core/SharedState.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/core/mod_XML.h"
#include "model/results/clsComparison.h"
#include "platform/automation/ComError.h"
#include "platform/chart/ChartTypes.h"

namespace kv3dom::report {

using namespace platform::automation;
using platform::xml::Node;

namespace {

// Property ids belong to the object they are used on: kTitle is read from a strategy,
// kSelectedStrategies and kBaseStrategyKey from the comparison, and kAnalysis is set on the
// comparison object. This is why kTitle and kAnalysis can both be 1.
constexpr int32_t kTitle = 1, kSelectedStrategies = 4, kBaseStrategyKey = 5, kAnalysis = 1;
// Passed to invoke as a number, where the other members here are called by name.
constexpr DispId kChartInterior = 5;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kEACRCP = 1, kEAJPCP = 3;

// args is taken by value, so the span points at storage that lives until invoke returns.
Variant call(const DispatchPtr& object, const char* member, std::vector<Arg> args = {}) {
    return object->invoke(member, CallKind::Method, std::span<Arg>(args));
}

// Turns an absent element into error 91 naming the selection, so a template that lacks a part ends
// the writing with a logged reason instead of an empty node being used.
Node required(const Node& context, const std::string& selection) {
    Node n = context.selectSingleNode(selection);
    if (!n) throw ComError(91, "", "The comparison element has no " + selection);
    return n;
}

// The title of the n-th (from 0) selected strategy of the comparison.
std::string strategyTitle(const DispatchPtr& comparison, const DispatchPtr& strategies, int32_t n) {
    // The comparison holds only the keys of its strategies; the title is found by looking the key
    // up in the strategies collection.
    const std::string key = call(comparison, "GetPropValue", {Arg(kSelectedStrategies), Arg(n)}).toString();
    const DispatchPtr strategy = strategies->invoke("Item", CallKind::PropertyGet, {Arg(key)}).toObject();
    if (!strategy) throw ComError(91, "", "No strategy under the key " + key);
    return call(strategy, "GetPropValue", {Arg(kTitle)}).toString();
}

// Gives list (a Property element) exactly the texts, one ArrayElement each.
void fillList(const Node& list, const std::vector<std::string>& texts) {
    CreateXMLArrayElements(list, static_cast<int32_t>(texts.size()));
    const auto elements = list.selectNodes("ArrayElement");
    // The loop runs over the elements found and indexes texts with the same number, so the list
    // must not hold more ArrayElement children than there are texts.
    for (int32_t i = 0; i < elements.length(); ++i) elements.item(i).setText(texts[static_cast<std::size_t>(i)]);
}

// Whether the comparison has a base strategy: without one there is nothing to compare.
bool hasBase(const DispatchPtr& comparison) {
    return !call(comparison, "GetPropValue", {Arg(kBaseStrategyKey)}).toString().empty();
}

// Without compare nothing is calculated and rows stays 0, so the only effect is that the template
// row is removed.
void writeDifferences(const Node& e, const DispatchPtr& comparison, const DispatchPtr& strategies, bool compare) {
    // The comparison has to run before iNumItems and the rows are read, since both are taken from
    // the comparison object afterwards.
    if (compare) call(comparison, "CompareStrategies", {Arg(Variant(strategies))});
    Node differences = required(e, "Differences");
    // The first child element serves as the template row. It stays in place while the rows are
    // appended behind it, because each row is a fresh clone of it.
    const Node model = required(differences, "*[1]");
    const int32_t rows = compare ? comparison->invoke("iNumItems", CallKind::PropertyGet).toLong() : 0;
    for (int32_t r = 0; r < rows; ++r) {
        const auto row = call(comparison, "tComparisonUDT", {Arg(r)}).recordAs<tKV3Comparison>();
        Node copy = model.cloneNode(true);
        required(copy, "Property[@sName='sSection']/vValue").setText(row.sSection);
        required(copy, "Property[@sName='sPropString']/vValue").setText(row.sPropString);
        required(copy, "Property[@sName='sUnits']/vValue").setText(row.sUnits);
        // iLookupID and the ArrayElement texts written further down sit under the same sValues
        // property.
        required(copy, "Property[@sName='sValues']/iLookupID").setText(std::to_string(row.iLookupID));
        std::vector<std::string> converted, names, values;
        for (std::size_t n = 0; n < row.bConverted.size(); ++n) {
            converted.push_back(row.bConverted[n] ? "True" : "False");
            names.push_back(strategyTitle(comparison, strategies, static_cast<int32_t>(n)));
            // bConverted sets the number of entries in all three lists. If sValues is shorter, the
            // gap is filled with empty text, so entry n refers to the same strategy in each list.
            values.push_back(n < row.sValues.size() ? row.sValues[n] : std::string());
        }
        fillList(required(copy, "Property[@sName='bConverted']"), converted);
        fillList(required(copy, "Property[@sName='sNames']"), names);
        fillList(required(copy, "Property[@sName='sValues']"), values);
        differences.appendChild(copy);
    }
    // Removal comes last. If a row fails earlier, the rows written so far and the template both
    // stay in the element.
    differences.removeChild(model);
}

// One Property per per-strategy series of the comparison object: ids from firstSeries up.
void writeSeries(const Node& data, const DispatchPtr& object, const DispatchPtr& comparison,
                 const DispatchPtr& strategies, int32_t firstSeries) {
    Node element = data;
    const Node model = required(data, "Property");
    const int32_t last = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
    for (int32_t id = firstSeries; id <= last; ++id) {
        Node p = model.cloneNode(true);
        // Numbering restarts at 1 for each ComparisonData element: with firstSeries 8, id 8
        // becomes iID 1 and takes the title of strategy 0, and id 9 becomes iID 2 with strategy 1.
        p.setAttribute("iID", std::to_string(id - firstSeries + 1));
        if (Node first = p.selectSingleNode("*[1]"))
            first.setText(strategyTitle(comparison, strategies, id - firstSeries));
        const auto definition = call(object, "GetPropUDT", {Arg(id)}).recordAs<tProperty>();
        // A series without units, or a template without an iUnit element, leaves the cloned unit
        // text as it is.
        if (definition.bHasUnits)
            if (Node unit = p.selectSingleNode("iUnit")) unit.setText(std::to_string(definition.iUnit));
        const int32_t points = call(object, "GetArrayUDT", {Arg(id)}).recordAs<tArray>().iNumElements;
        // The cloned points are gathered before the first one is removed, so the removal does not
        // disturb the list being walked. The new points are then created by the document that owns
        // p.
        std::vector<Node> elements;
        for (const Node& a : p.selectNodes("ArrayElement")) elements.push_back(a);
        for (const Node& a : elements) p.removeChild(a);
        for (int32_t i = 0; i < points; ++i) {
            Node a = p.ownerDocument()->createElement("ArrayElement");
            a.setText(call(object, "GetPropValue", {Arg(id), Arg(i)}).toString());
            p.appendChild(a);
        }
        element.appendChild(p);
    }
    element.removeChild(model);
}

// The chart must be set on the object before anything is plotted. For each view the order is then
// fixed: choose the view, compare, plot, save the picture, read the series.
void writeAnalyses(const Node& e, const DispatchPtr& comparison, int32_t type, const DispatchPtr& strategies) {
    const bool crcp = type == kEACRCP;
    const DispatchPtr object =
        comparison->invoke(crcp ? "clsComparisonEACRCP" : "clsComparisonEAJPCP", CallKind::PropertyGet).toObject();
    if (!object) throw ComError(91, "", "The comparison has no comparison object of its type");
    const DispatchPtr chart = sharedState().hiddenChart;
    if (!chart) throw ComError(91, "", "Object variable not set: there is no hidden report chart");
    object->invoke("Chart", CallKind::PropertySet, {Arg(Variant(chart))});
    int32_t k = 0;
    for (const Node& data : e.selectNodes("Class/ComparisonData")) {
        // k counts the ComparisonData elements in document order from 1 and is view number and
        // file number at once, so the second element gets view 2 and compare2.png.
        ++k;
        call(object, "SetPropValue", {Arg(kAnalysis), Arg(k)});
        call(comparison, "CompareAnalyses", {Arg(Variant(strategies))});
        if (crcp) {
            call(object, "Plot");
            // The background is set after Plot and before the picture is saved, so the saved image
            // has it.
            chart->invoke(kChartInterior, CallKind::PropertyGet)
                .toObject()
                ->invoke("BackgroundColor", CallKind::PropertyLet, {Arg(kWhite)});
        } else {
            call(object, "PlotAll");
        }
        SaveChartImage(sharedState().sLocalAppDataPath() + "compare" + std::to_string(k) + ".png", false);
        // The first per-strategy series has id 8 in the CRCP object and id 3 in the JPCP object.
        writeSeries(data, object, comparison, strategies, crcp ? 8 : 3);
    }
}

}  // namespace

void WriteComparisonData(ovdatlib::clsXMLFunctions& x, const Node& e, const DispatchPtr& comparison,
                         int32_t iStrategyType, const DispatchPtr& strategies) {
    try {
        // Tested inside the try block, so a missing object is logged like other failures and does
        // not reach the caller.
        if (!comparison || !strategies) throw ComError(91, "", "Object variable or With block variable not set");
        const bool compare = hasBase(comparison);
        writeDifferences(e, comparison, strategies, compare);
        if (!compare) {
            // No base strategy: empty tables, no pictures.
            for (const Node& model : e.selectNodes("Class/ComparisonData/Property"))
                model.parentNode().removeChild(model);
            return;
        }
        // Keeps the width and sets the height to 5. With no hidden chart the 0 is never applied,
        // because SizeHiddenChart raises first; the differences are already written by then.
        SizeHiddenChart(sharedState().hiddenChart ? sharedState().hiddenChart->Width() : 0, 5);
        if (iStrategyType == kEACRCP || iStrategyType == kEAJPCP)
            writeAnalyses(e, comparison, iStrategyType, strategies);
    } catch (...) {
        x.LogXMLEvent(currentError(), "Project.WriteComparisonData", 48, "");
    }
}

}  // namespace kv3dom::report
