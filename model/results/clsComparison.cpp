/*
 * Manages comparisons of strategies: a keyed collection of them, each with a list of selected
 * strategies, a set of rows and a helper object that works on the comparison chart. The strategy
 * type decides which helper is made, both when that property is set and after loading from XML.
 * Changes to a comparison's properties or strategy list mark the project as changed. The
 * collection announces added and removed items through DataChange unless events are turned off.
 */
#include "model/results/clsComparison.h"

#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

constexpr int32_t EventColAdd = 1;
constexpr int32_t EventColRemove = 2;
constexpr int32_t kTypeEACRCP = 1;
constexpr int32_t kTypeEAJPCP = 3;

// An object variant holding null, so the event's last argument keeps its object type when there is
// nothing to pass.
Variant noObject() { return Variant(std::shared_ptr<Dispatch>()); }

}  // namespace

// --- the comparison objects ----------------------------------------------------------------

void ComparisonObject::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    if (!storeValue(ai_ID, Value)) return;
    // A changed text is stored as well, but does not mark the project as changed.
    if (propertyAt(ai_ID).iDataType != DataTypeString) SetProjectChanged(true);
}

// Binding a chart sets it up at once through InitChart; passing null lets go of the current one.
void ComparisonObject::Chart(const DispatchPtr& chart) {
    chart_ = chart ? chartOf(chart) : nullptr;
    if (chart_) InitChart();
}

// Does not batch by itself: clsComparisonEACRCP::InitChart switches batching on around the call.
// The group starts with no series.
void ComparisonObject::initCommonChart(chart::Chart& c) {
    c.Interior()->SetBackgroundColor(kLightGrey);
    c.Header()->SetIsBold(true);
    chart::Axis& x = c.axis(chart::AxisId::X);
    automaticNumberAxis(x);
    gridLines(x, kGridGrey, chart::LinePattern::LongDash);
    x.Min()->SetValue(0);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    gridLines(y, kGridGrey, chart::LinePattern::LongDash);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Min()->SetIsDefault(true);
    setUpGroup(c.group(1), chart::ChartType::Plot, chart::DataLayout::SharedX, 0);
}

void clsComparisonEACRCP::InitData() {
    // Ids 8 and 9, where the table has them.
    for (int32_t id : {8, 9}) {
        if (id > iNumProperties_) continue;
        tArray& a = arrayAt(id);
        // A fresh record drops the values together with count and bounds, so these cannot
        // disagree.
        a = tArray{};
    }
}

void clsComparisonEACRCP::InitChart() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    initCommonChart(c);
    c.axis(chart::AxisId::X).Title()->SetIsBold(true);
    c.SetIsBatched(false);
}

const MemberTable& clsComparisonEACRCP::memberTable() const {
    using C = clsComparisonEACRCP;
    static const MemberTable table("clsComparisonEACRCP", {
                                                              propertyMembers::iNumProperties,
                                                              propertyMembers::GetPropValue,
                                                              propertyMembers::SetPropValue,
                                                              propertyMembers::GetPropUDT,
                                                              propertyMembers::GetArrayUDT,
                                                              method<&C::InitData>("InitData"),
                                                              method<&C::Plot>("Plot"),
                                                              method<&C::InitChart>("InitChart"),
                                                              setter<&C::Chart>("Chart"),
                                                              propertyMembers::SetUnit,
                                                          });
    return table;
}

// --- clsComparison -----------------------------------------------------------------------

tKV3Comparison clsComparison::tComparisonUDT(int32_t iIndex) const {
    // Rows count from 0. The negative test has to come before the cast below, which would turn -1
    // into a huge index. The row is returned by value, so changing it leaves the stored one alone.
    if (iIndex < 0 || iIndex >= iNumItems())
        throw ComError(errors::SubscriptOutOfRange, className(), "Subscript out of range");
    return rows_[static_cast<std::size_t>(iIndex)];
}

// Negative counts become 0. Going from 5 to 3 drops rows 3 and 4; growing keeps the present rows
// and adds default ones.
void clsComparison::setINumItems(int32_t n) { rows_.resize(static_cast<std::size_t>(std::max(n, 0))); }

// Without an index, or with a negative one, the scalar is written; otherwise one element of a text
// array. An index on a property that is not text stores nothing.
void clsComparison::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex) {
    const tProperty& p = propertyAt(ai_ID);
    if (!iIndex || *iIndex < 0) {
        if (storeValue(ai_ID, Value)) SetProjectChanged(true);
    } else if (p.iDataType == DataTypeString) {
        tArray& a = arrayAt(ai_ID);
        // Compared as text first, so that writing the same text again does not mark the project as
        // changed.
        if (GetArrayElementValue(a, *iIndex, p.iDataType).toString() != Value.toString()) {
            SetArrayElementValue(a, *iIndex, p.iDataType, Value);
            SetProjectChanged(true);
        }
    }
    // Does not depend on the value having changed: writing strategy type 1 again replaces the
    // helper with a new one.
    if (ai_ID == compStrategyType) CreateComparisonObject(Value.toLong());
}

// The list is first brought to its stated count, so the new key lands right behind the last
// counted one: with 2 keys it goes to index 2, and the upper bound becomes 2. Duplicates are not
// filtered out.
void clsComparison::AddStrategy(const std::string& sKey) {
    tArray& a = arrayAt(compSelectedStrategies);
    a.sString.resize(static_cast<std::size_t>(a.iNumElements));
    a.sString.push_back(sKey);
    a.iNumElements = static_cast<int32_t>(a.sString.size());
    a.iLowerBound = 0;
    a.iUpperBound = a.iNumElements - 1;
    SetProjectChanged(true);
}

// Removes the first match; an unknown key changes nothing. Taking B out of A, B and C leaves A and
// C, with a count of 2 and an upper bound of 1.
void clsComparison::RemoveStrategy(const std::string& sKey) {
    tArray& a = arrayAt(compSelectedStrategies);
    const auto count = static_cast<std::size_t>(std::max(a.iNumElements, 0));
    std::size_t at = 0;
    while (at < count && at < a.sString.size() && a.sString[at] != sKey) ++at;
    if (at >= count || at >= a.sString.size()) return;
    a.sString.erase(a.sString.begin() + static_cast<std::ptrdiff_t>(at));
    // The erase alone shortens the list by one; this brings it to the new count even if it held
    // more or fewer entries than stated.
    a.sString.resize(count - 1);
    a.iNumElements = static_cast<int32_t>(count - 1);
    a.iLowerBound = 0;
    a.iUpperBound = a.iNumElements - 1;
    // A base key naming the removed strategy would no longer match the selection, so it is
    // emptied.
    if (Variant(propertyAt(compBaseStrategyKey).vValue).toString() == sKey)
        SetPropValue(compBaseStrategyKey, Variant(std::string()));
    SetProjectChanged(true);
}

// Types other than 1 and 3 leave the current helper as it is. Going from 1 to 3 replaces current_,
// while the older object stays in eacrcp_.
void clsComparison::CreateComparisonObject(int32_t iStrategyType) {
    if (iStrategyType == kTypeEACRCP) {
        eacrcp_ = std::make_shared<clsComparisonEACRCP>();
        current_ = eacrcp_;
    } else if (iStrategyType == kTypeEAJPCP) {
        eajpcp_ = std::make_shared<clsComparisonEAJPCP>();
        current_ = eajpcp_;
    }
}

void clsComparison::LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
    if (!nodes) return;
    LoadProperties(nodes, bLoadValues);
    // Has to follow the load, as the strategy type is read from the table just filled.
    CreateComparisonObject(Variant(propertyAt(compStrategyType).vValue).toLong());
}

const MemberTable& clsComparison::memberTable() const {
    using C = clsComparison;
    static const MemberTable table("clsComparison", {
                                                        getter<&C::tComparisonUDT>("tComparisonUDT"),
                                                        letter<&C::setSKey>("sKey"),
                                                        getter<&C::sKey>("sKey"),
                                                        propertyMembers::GetArrayUDT,
                                                        propertyMembers::GetPropUDT,
                                                        propertyMembers::iNumProperties,
                                                        propertyMembers::GetPropValue,
                                                        propertyMembers::SetPropValue,
                                                        method<&C::AddStrategy>("AddStrategy"),
                                                        method<&C::RemoveStrategy>("RemoveStrategy"),
                                                        getter<&C::iNumItems>("iNumItems"),
                                                        letter<&C::setINumItems>("iNumItems"),
                                                        method<&C::CompareStrategies>("CompareStrategies"),
                                                        method<&C::CompareAnalyses>("CompareAnalyses"),
                                                        getter<&C::clsComparisonEAJPCPObject>("clsComparisonEAJPCP"),
                                                        getter<&C::clsComparisonEACRCPObject>("clsComparisonEACRCP"),
                                                        getter<&C::clsComparisonCurrent>("clsComparisonCurrent"),
                                                        setter<&C::setClsComparisonCurrent>("clsComparisonCurrent"),
                                                    });
    return table;
}

// --- colComparisons ----------------------------------------------------------------------

std::shared_ptr<clsComparison> colComparisons::Add(std::optional<std::string> sKey, std::optional<std::string> sTitle) {
    // An exception in here ends as a null result instead of reaching the caller, who has to test
    // for it.
    try {
        std::string key = sKey.value_or("");
        if (key.empty()) key = GetUniqueKey(items_, "COMP");
        auto comparison = std::make_shared<clsComparison>();
        comparison->setSKey(key);
        // Set before the item joins the collection, so a listener of the add event finds the title
        // in place.
        if (sTitle && !sTitle->empty()) comparison->SetPropValue(compTitle, Variant(*sTitle));
        items_.Add(comparison, key);
        if (bAllowEvents_) DataChange.raise(EventColAdd, Variant(key), noObject());
        return comparison;
    } catch (...) {
        return nullptr;
    }
}

void colComparisons::Remove(const Variant& vntIndexKey) {
    // The event follows the removal and passes on the key or index as given, so a listener can no
    // longer look the item up by it. If the removal throws, no event is raised.
    items_.Remove(vntIndexKey);
    if (bAllowEvents_) DataChange.raise(EventColRemove, vntIndexKey, noObject());
}

Variant colComparisons::NewEnum() const {
    // A snapshot holding shared pointers: adding or removing items during an enumeration does not
    // alter it.
    std::vector<Variant> items;
    for (const auto& comparison : items_) items.emplace_back(std::static_pointer_cast<Dispatch>(comparison));
    return Variant(SafeArray::ofVariants(std::move(items), 1));
}

const MemberTable& colComparisons::memberTable() const {
    using C = colComparisons;
    // Item has the standard id of a default member and NewEnum that of the enumerator, which lets
    // automation clients loop over the collection with For Each.
    static const MemberTable table("colComparisons", {
                                                         method<&C::Exists>("Exists"),
                                                         getter<&C::Item>("Item", dispids::Value),
                                                         method<&C::Remove>("Remove"),
                                                         method<&C::Add>("Add"),
                                                         getter<&C::Count>("Count"),
                                                         getter<&C::NewEnum>("NewEnum", dispids::NewEnum),
                                                         getter<&C::bAllowEvents>("bAllowEvents"),
                                                         letter<&C::setBAllowEvents>("bAllowEvents"),
                                                     });
    return table;
}

}  // namespace kv3dom
