/*
 * Keeps evaporation results in a property table whose length depends on the number of wind speeds,
 * draws them on a bound chart and writes them to XML. InitializeProperties sizes the arrays, so it
 * comes before SetPropArray, which refuses an array of another length. PlotAll finds the wind
 * series through the id list in the table, and SetYUnit converts the stored numbers before it
 * draws again. SaveProperties goes through the same table by id and hands each property to
 * writeProperty.
 */
#include "model/results/clsAnalysisEvap.h"

#include <unordered_map>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Array.h"
#include "model/core/mod_Properties.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "shared/datalib/clsOVXMLFunctions.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;
using platform::xml::Node;

namespace {

// The rate of the lower limit line; the upper one lies at twice the rate.
constexpr float kLimitRateLbPerFt2Hour = 0.1f;

bool readsTrue(const Node& node, const char* child) {
    const Variant v = GetNodeValue(node, child, DataTypeBoolean);
    return !v.isEmpty() && v.toBoolean();
}

// Created through the owner document, since a DOM node belongs to the document that made it. A
// second call finds the child instead of adding another.
Node childOrNew(Node& parent, const char* name) {
    Node child = parent.selectSingleNode(name);
    if (child) return child;
    return parent.appendChild(parent.ownerDocument()->createElement(name));
}

// A copy of the model property for another series with its ArrayElements empty: the write
// gives every element its text, so the model's texts are not copied only to be replaced. A model
// whose ArrayElements hold elements is copied whole: CreateXMLArrayElements counts those too.
Node copyForSeries(const Node& model) {
    const std::vector<Node> elements = model.selectNodes("ArrayElement").toVector();
    for (const Node& e : elements)
        if (HasElementChild(e)) return model.cloneNode(true);
    Node copy = model.cloneNode(false);
    std::size_t next = 0;
    for (Node c = model.firstChild(); c; c = c.nextSibling()) {
        // Children and selected elements are both in document order, so one moving position tells
        // which children are ArrayElements. With children vValue, ArrayElement, ArrayElement, the
        // first is cloned deep and the other two without their text, while next goes from 0 to 2.
        const bool isElement = next < elements.size() && c == elements[next];
        if (isElement) ++next;
        copy.appendChild(c.cloneNode(!isElement));
    }
    return copy;
}

}  // namespace

// The Property children of the evaporation element by their iID text, as
// "Property[@iID='id']" finds them: the first of each, found in one walk.
class clsAnalysisEvap::PropertyIndex {
public:
    // emplace leaves an existing entry alone, so a later property with the same iID is ignored.
    // Properties without an iID are left out.
    explicit PropertyIndex(const Node& classNode) {
        for (const Node c : classNode.selectNodes("Property"))
            if (const auto id = c.getAttribute("iID")) byId_.emplace(*id, c);
    }
    Node find(int32_t id) const {
        const auto it = byId_.find(std::to_string(id));
        return it == byId_.end() ? Node() : it->second;
    }
    // A property appended after the walk, found after the ones that were there.
    void appended(int32_t id, const Node& node) { byId_.emplace(std::to_string(id), node); }

private:
    std::unordered_map<std::string, Node> byId_;
};

// Lays the table out as four fixed properties followed by one rate series per wind speed. With 3
// winds iNumProperties_ is 3 + 4 = 7, the series get ids 5, 6 and 7, and the id list holds these
// at positions 0 to 2. A negative wind count is taken as 0.
bool clsAnalysisEvap::InitializeProperties(int32_t ai_NumWinds, int32_t ai_NumPoints) {
    const int32_t winds = std::max(ai_NumWinds, 0);
    iNumProperties_ = winds + evapYDataIDs;
    // One slot more than there are properties, because ids start at 1 and serve directly as
    // indexes.
    properties_.resize(static_cast<std::size_t>(iNumProperties_) + 1);
    arrays_.resize(static_cast<std::size_t>(iNumProperties_) + 1);
    DimArray(winds, arrays_[evapWindSpeeds], DataTypeSingle);
    DimArray(winds, arrays_[evapYDataIDs], DataTypeLong);
    DimArray(ai_NumPoints, arrays_[evapXData], DataTypeSingle);
    DimArray(ai_NumPoints, arrays_[evapYDataMain], DataTypeSingle);
    for (int32_t i = evapYDataIDs + 1; i <= iNumProperties_; ++i) {
        DimArray(ai_NumPoints, arrays_[static_cast<std::size_t>(i)], DataTypeSingle);
        arrays_[evapYDataIDs].iLong[static_cast<std::size_t>(i - 5)] = i;
        // Each series starts with the main rate's record and so has its data type and unit;
        // SetPropArray checks that type.
        properties_[static_cast<std::size_t>(i)] = properties_[evapYDataMain];
    }
    return true;
}

// Takes a whole array or nothing: a wrong length or a property that does not hold singles ends the
// call without a change or an event. The event carries 0 in place of the data, so a listener has
// to read the array from the table.
void clsAnalysisEvap::SetPropArray(int32_t ai_PropID, Variant& av_Array) {
    tArray& a = arrayAt(ai_PropID);
    if (ArrayLength(av_Array) != a.iNumElements || propertyAt(ai_PropID).iDataType != DataTypeSingle) return;
    a.xSingle = singlesOf(av_Array);
    DataChange.raise(ai_PropID, Variant(int32_t{0}));
}

void clsAnalysisEvap::InitChart() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.Interior()->SetBackgroundColor(kLightGrey);
    chart::ChartGroup& lines = c.group(1);
    setUpGroup(lines, chart::ChartType::Plot, chart::DataLayout::SharedX, 8);
    for (int32_t s = 1; s <= 8; ++s) {
        // The colour list counts from 0 and is read for seven series; series 8 is black. With
        // seven winds that is the actual rate, which PlotAll puts last.
        const int32_t color = s <= 7 ? sharedState().evaporationColors[static_cast<std::size_t>(s - 1)] : kBlack;
        styleLine(lines, s, color, 2);
        if (s <= 7) lines.Data()->SetNumPoints(s, 0);
    }
    chart::ChartGroup& limits = c.group(2);
    setUpGroup(limits, chart::ChartType::Plot, chart::DataLayout::SharedX, 2);
    for (int32_t s = 1; s <= 2; ++s) {
        limits.Data()->SetNumPoints(s, 2);
        styleLine(limits, s, kRed, 2, static_cast<int32_t>(chart::LinePattern::LongShortLongDash));
    }
    chart::Axis& y = c.axis(chart::AxisId::Y);
    gridLines(y, kGridGrey, chart::LinePattern::LongDash);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Min()->SetValue(0);
    y.Max()->SetIsDefault(true);
    y.Title()->SetText("Free Evaporation Rate (" + unitText(propertyAt(evapYDataMain).iUnit) + ")");
    chart::Axis& x = c.axis(chart::AxisId::X);
    gridLines(x, kGridGrey, chart::LinePattern::LongDash);
    x.Min()->SetValue(0);
    x.Max()->SetIsDefault(true);
    x.SetFontSize(10);
    c.SetIsBatched(false);
}

void clsAnalysisEvap::PlotAll() {
    // Declared outside the try block, so the batch object lives until the function is left,
    // whether by the early return, the normal end or the handler. Errors are logged and do not
    // reach the caller.
    std::optional<BatchedState> batch;
    try {
        chart::Chart& bound = boundChart(chart_);
        batch.emplace(bound);
        chart::ChartData& lines = *bound.group(1).Data();
        chart::ChartData& limits = *bound.group(2).Data();
        const tArray& x = arrayAt(evapXData);
        if (x.iNumElements < 1) {
            for (int32_t s = 1; s <= lines.NumSeries(); ++s) lines.SetNumPoints(s, 0);
            for (int32_t s = 1; s <= limits.NumSeries(); ++s) limits.SetNumPoints(s, 0);
            return;
        }
        const int32_t winds = numWinds();
        lines.SetNumSeries(winds + 1);
        // Every series of the shared x vector holds as many points as it has.
        for (int32_t s = 1; s <= winds + 1; ++s) lines.SetNumPoints(s, x.iNumElements);
        // The group has one x vector for all its series, so it is copied once, through series 1.
        lines.CopyXVectorIn(1, singleVector(x.xSingle));
        const tArray& ids = arrayAt(evapYDataIDs);
        for (int32_t k = 0; k < winds; ++k)
            lines.CopyYVectorIn(k + 1, singleVector(arrayAt(ids.iLong[static_cast<std::size_t>(k)]).xSingle));
        lines.CopyYVectorIn(winds + 1, singleVector(arrayAt(evapYDataMain).xSingle));

        // The limit is defined in lb/ft2/h but drawn in the unit of the main rate. In lb/ft2/h the
        // lines lie at 0.1 and 0.2.
        const float r = ConvertUnit(UnitLbPerFt2Hour, propertyAt(evapYDataMain).iUnit, Variant(kLimitRateLbPerFt2Hour));
        limits.SetNumSeries(2);
        limits.SetNumPoints(1, 2);
        limits.SetNumPoints(2, 2);
        limits.SetX(1, 1, x.xSingle.front());
        limits.SetX(1, 2, x.xSingle.back());
        limits.SetY(1, 1, r);
        limits.SetY(1, 2, r);
        limits.SetY(2, 1, 2 * r);
        limits.SetY(2, 2, 2 * r);
        matchY2ToY(bound);
    } catch (...) {
        logEvent(currentError(), "clsAnalysisEvap.PlotAll", "", 48);
    }
}

void clsAnalysisEvap::UpdateXAxis(std::optional<Variant> ab_ElapsedTime, std::optional<int32_t> iConstructionTime) {
    givenBoolean(ab_ElapsedTime, bElapsedTime_);
    givenHour(iConstructionTime, iConstructionTime_);
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    chart::Axis& x = c.axis(chart::AxisId::X);
    // Set back to automatic first, so that nothing an earlier mode fixed here stays in force under
    // the new one.
    x.MajorGrid()->Spacing()->SetIsDefault(true);
    x.Precision()->SetIsDefault(true);
    x.TickSpacing()->SetIsDefault(true);
    x.NumSpacing()->SetIsDefault(true);
    applyHourAxisMode(x, bElapsedTime_, iConstructionTime_);
    c.SetIsBatched(false);
}

// The rate unit also decides the wind unit: lb/ft2/h goes with miles per hour, and whatever else
// is given goes with km/h.
void clsAnalysisEvap::SetYUnit(int32_t ai_NewUnit) {
    const int32_t windUnit = ai_NewUnit == UnitLbPerFt2Hour ? UnitMilesPerHour : UnitKmPerHour;
    ConvertPropValueArray(propertyAt(evapWindSpeeds), arrayAt(evapWindSpeeds), windUnit);
    ConvertPropValueArray(propertyAt(evapYDataMain), arrayAt(evapYDataMain), ai_NewUnit);
    const tArray ids = arrayAt(evapYDataIDs);
    for (int32_t id : ids.iLong) ConvertPropValueArray(propertyAt(id), arrayAt(id), ai_NewUnit);
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.axis(chart::AxisId::Y).Title()->SetText("Evaporation Rate (" + unitText(ai_NewUnit) + ")");
    // Comes after the conversions, because PlotAll takes the unit of the limit lines from the main
    // rate's record.
    PlotAll();
    c.SetIsBatched(false);
}

// Updates the XML of one property, or builds it from the main rate's element if it has none.
// SaveProperties goes up by id, so property 3 is already written when the series from 5 on are
// cloned from it. Without an element for property 3, a missing property is skipped and no error is
// raised.
void clsAnalysisEvap::writeProperty(Node& classNode, PropertyIndex& index, int32_t id) {
    const tProperty& p = propertyAt(id);
    const tArray& a = arrayAt(id);
    Node node = index.find(id);
    const bool isNew = !node;
    if (isNew) {
        const Node model = index.find(evapYDataMain);
        if (!model) return;
        node = copyForSeries(model);
        node.attributes().removeNamedItem("sName");
        node.setAttribute("iID", std::to_string(id));
    }
    if (isNew || readsTrue(node, "bIsArray")) {
        CreateXMLArrayElements(node, a.iNumElements);
        const auto elements = node.selectNodes("ArrayElement");
        // The general number format keeps every digit of small rates.
        for (int32_t j = 0; j < a.iNumElements; ++j)
            elements.item(j).setText(GetArrayElementValue(a, j, p.iDataType).toString());
    } else {
        childOrNew(node, "vValue").setText(p.vValue.toString());
    }
    if (p.bHasUnits) childOrNew(node, "iUnit").setText(std::to_string(p.iUnit));
    if (isNew) {
        // Attached only once it is complete, so an exception above leaves no half-written new
        // element in the document.
        classNode.appendChild(node);
        index.appended(id, node);
    }
}

// Returns false for an empty node or after an exception. Properties written before the exception
// stay changed, as nothing is rolled back.
bool clsAnalysisEvap::SaveProperties(const Node& node) {
    if (!node) return false;
    Node classNode = node;
    try {
        PropertyIndex index(classNode);
        for (int32_t i = 1; i <= iNumProperties_; ++i) writeProperty(classNode, index, i);
        return true;
    } catch (...) {
        ovdatlib::clsOVXMLFunctions().OVLogXMLEvent(sharedState().eventLog, currentError(), node,
                                                    "clsAnalysisEvap.SaveProperties", "", -1);
        return false;
    }
}

const MemberTable& clsAnalysisEvap::memberTable() const {
    using C = clsAnalysisEvap;
    // Built on the first call and shared by all instances. Methods not listed by name, such as
    // SaveProperties, are for C++ callers.
    static const MemberTable table("clsAnalysisEvap", {
                                                          method<&C::InitializeProperties>("InitializeProperties"),
                                                          method<&C::SetPropArray>("SetPropArray"),
                                                          propertyMembers::iNumProperties,
                                                          propertyMembers::GetPropValue,
                                                          propertyMembers::SetPropValue,
                                                          propertyMembers::GetPropUDT,
                                                          propertyMembers::GetArrayUDT,
                                                          propertyMembers::bAllowEventsGet,
                                                          propertyMembers::bAllowEventsLet,
                                                          method<&C::UpdateXAxis>("UpdateXAxis"),
                                                          method<&C::PlotAll>("PlotAll"),
                                                          method<&C::SetYUnit>("SetYUnit"),
                                                          method<&C::InitChart>("InitChart"),
                                                          setter<&C::Chart>("Chart"),
                                                          getter<&C::Parent>("Parent"),
                                                      });
    return table;
}

}  // namespace kv3dom
