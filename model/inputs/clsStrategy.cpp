/*
 * Builds a strategy with its children, passes their changes on, and validates its inputs. create
 * puts an object in each slot through setChild, which gives the child its parent where its class
 * has one and ties the DataChange of a property table to onChildChange. From there strategyRelay
 * decides whether a change modifies the status, marks the project or invalidates long-term
 * strategies. Validate and onChildChange write the status through SetPropValue, so listeners hear
 * of it as of any other property. The destructor undoes these links before it releases the
 * children in a fixed order.
 */
#include "model/inputs/clsStrategy.h"

#include <cmath>
#include <utility>
#include <vector>

#include "model/core/mod_Utility.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {

using namespace platform::automation;
using SC = StrategyChild;

namespace {

// The order in which the let of bAllowEvents passes the flag on.
constexpr std::array kEventOrder = {
    SC::SlabSupport, SC::StrategyInfo,  SC::Geometry,       SC::EAConstruction, SC::LTDesign,       SC::Cement,
    SC::PCC,         SC::EAEnvironment, SC::TrafficLoading, SC::AnalysisEAJPCP, SC::AnalysisLTJPCP, SC::AnalysisEACRCP,
    SC::Steel,       SC::DevInputs};

// The sections of Validate, in order.
constexpr std::array<std::pair<const char*, SC>, 10> kSections = {{
    {"Strategy Information", SC::StrategyInfo},
    {"Geometry", SC::Geometry},
    {"Steel", SC::Steel},
    {"Slab Support", SC::SlabSupport},
    {"Cement", SC::Cement},
    {"PCC", SC::PCC},
    {"Environment", SC::EAEnvironment},
    {"General Construction", SC::EAConstruction},
    {"Long-Term Design", SC::LTDesign},
    {"Traffic Loading", SC::TrafficLoading},
}};

// The inputs whose values keep an order, checked after their section's ranges: a run on a
// minimum above its maximum or curing removed before it was applied cannot give a result.
const std::vector<tOrderedInputs>& orderedInputs() {
    // Built on the first call and then kept. A row holds the section, spelled as in kSections, the
    // lower or earlier input, the higher or later one, and the words that describe a breach.
    static const std::vector<tOrderedInputs> orders = {
        {"Geometry", sCrackSpacingMin, sCrackSpacingMax, "is above"},
        {"Environment", sCriticalMinTemp, sCriticalMaxTemp, "is above"},
        {"Environment", sNonCriticalMinTemp, sNonCriticalMaxTemp, "is above"},
        {"General Construction", sCuringApplied, sCuringRemoved, "is after"},
    };
    return orders;
}

// The objects SetUnitSystem switches, in order.
constexpr std::array kUnitSystemOrder = {
    SC::Cement, SC::EAConstruction, SC::EAEnvironment, SC::Geometry,     SC::LTDesign,
    SC::PCC,    SC::SlabSupport,    SC::Steel,         SC::StrategyInfo, SC::TrafficLoading};

// The order in which destruction releases the children (the validation result between the
// developer inputs and the steel).
constexpr std::array kReleaseOrder = {SC::DevInputs,      SC::Steel,       SC::AnalysisEACRCP, SC::AnalysisEAJPCP,
                                      SC::AnalysisLTJPCP, SC::PCC,         SC::Cement,         SC::LTDesign,
                                      SC::EAConstruction, SC::Geometry,    SC::SlabSupport,    SC::EAEnvironment,
                                      SC::TrafficLoading, SC::StrategyInfo};

}  // namespace

std::shared_ptr<clsStrategy> clsStrategy::create() {
    // The shared pointer must own the strategy before the first setChild, which calls
    // shared_from_this. The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<clsStrategy> s(new clsStrategy());
    for (int i = 0; i < kStrategyChildCount; ++i) {
        const auto which = SC(i);
        s->setChild(which, strategyChildClass(which).create());
        // The validation result has no slot of its own: it is made right after the steel, outside
        // children_, and gets neither a parent nor a relay.
        if (which == SC::Steel) s->validation_ = std::make_shared<kv3dom::clsValidation>();
    }
    // Sets the strategy's own flag and nothing else; the children keep the flag they were created
    // with, unlike in setBAllowEvents.
    s->bAllowEvents_ = true;
    return s;
}

clsStrategy::~clsStrategy() {
    parentCollection_.reset();
    // The relays call back through a bare this, so they are cut first: a child that changes while
    // it is released, or that someone else still holds, must not reach a half-destroyed strategy.
    for (auto& relay : relays_) relay.disconnect();
    for (SC which : kReleaseOrder) {
        // Emptying the slots by hand fixes the order; left to the array, they would go from the
        // last slot to the first.
        children_[static_cast<std::size_t>(which)].reset();
        if (which == SC::DevInputs) validation_.reset();
    }
}

void clsStrategy::setChild(SC which, DispatchPtr object) {
    const auto at = static_cast<std::size_t>(which);
    // The object being replaced may live on elsewhere; without this its changes would still count
    // as changes of this strategy.
    relays_[at].disconnect();
    children_[at] = std::move(object);
    // A null object leaves the slot empty, with no relay.
    if (!children_[at]) return;
    if (const auto& setParent = strategyChildClass(which).setParent)
        setParent(*children_[at], std::static_pointer_cast<clsStrategy>(shared_from_this()));
    // Objects that are not property tables have no DataChange and stay without a relay. The
    // handler captures the slot, because the event itself carries a property id and not the child
    // it came from.
    if (auto table = std::dynamic_pointer_cast<PropertyTableObject>(children_[at]))
        relays_[at] = table->DataChange.connect(
            [this, which](int32_t id, const Variant&, const Variant&) { onChildChange(which, id); });
}

void clsStrategy::setDevInputs(const DispatchPtr& object) { setChild(SC::DevInputs, object); }

template <class C>
static std::shared_ptr<C> typed(const std::shared_ptr<Dispatch>& object) {
    // The cast yields null both for an empty slot and for an object of another class, so callers
    // have to test the result.
    return std::dynamic_pointer_cast<C>(object);
}
std::shared_ptr<clsStrategyInfo> clsStrategy::strategyInfo() const {
    return typed<clsStrategyInfo>(child(SC::StrategyInfo));
}
std::shared_ptr<clsSlabSupport> clsStrategy::slabSupport() const {
    return typed<clsSlabSupport>(child(SC::SlabSupport));
}
std::shared_ptr<clsGeometry> clsStrategy::geometry() const { return typed<clsGeometry>(child(SC::Geometry)); }
std::shared_ptr<clsSteel> clsStrategy::steel() const { return typed<clsSteel>(child(SC::Steel)); }

Variant clsStrategy::GetPropValue(int32_t ai_ID, std::optional<int32_t>) const { return propertyAt(ai_ID).vValue; }

void clsStrategy::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    // Storing the value already held raises nothing. The event carries the value as it was passed
    // in, not as read back from the table.
    if (storeValue(ai_ID, Value)) raiseChange(ai_ID, Value, nothing(), true);
}

void clsStrategy::raiseChange(int32_t id, const Variant& value, const Variant& indexes, bool markChanged) {
    // With events off the project is not marked as changed either, although the value has been
    // stored.
    if (!bAllowEvents_) return;
    DataChange.raise(id, value, indexes);
    if (markChanged) SetProjectChanged(true);
}

// Runs for a change in any relayed child, whatever the strategy's own bAllowEvents_ says; that
// flag holds back the event of the status change, not the steps below.
void clsStrategy::onChildChange(SC which, int32_t iPropID) {
    const StrategyRelay relay = strategyRelay(which, iPropID);
    // After validation the status goes from 3 to 2 and raises DataChange; at the next input change
    // it is 2 already, so nothing more is raised for it.
    if (relay.status) SetPropValue(iStatus, Variant(int32_t{StatusModified}));
    // Needed besides the status: when the status is already StatusModified, or events are off,
    // SetPropValue does not mark the project.
    if (relay.project) SetProjectChanged(true);
    // A strategy outside a collection has no others that could be built on it. The collection
    // finds the dependents by this strategy's key.
    if (relay.invalidate)
        if (auto collection = parentCollection_.lock()) collection->InvalidateLongTerm(sKey_, relay.estimateTraffic);
}

void clsStrategy::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    // The children are held as plain dispatch objects, so the flag is set by member name. Empty
    // slots are passed over.
    for (SC which : kEventOrder)
        if (const auto& object = child(which)) object->invoke("bAllowEvents", CallKind::PropertyLet, {Arg(value)});
}

bool clsStrategy::Validate() {
    std::vector<std::pair<std::string, DispatchPtr>> sections;
    for (const auto& [text, which] : kSections) sections.emplace_back(text, child(which));
    int32_t status = StatusValidated;
    // The status starts as StatusValidated and is handed over together with the ordered inputs, so
    // ranges and orders are checked in one pass.
    const bool result = validation_->ValidateSections(sections, status, orderedInputs());
    // What the run would refuse is a finding too, so that Validate never passes a strategy
    // that cannot run.
    if (const std::string refusal = LongTermRefusal(); !refusal.empty()) {
        tKV3Validation finding;
        finding.sSection = kSections[0].first;  // the strategy information, where they are chosen
        // Keeps the first line of the refusal. For missing strategies that is the sentence ending
        // in "selected.", without the request that follows it; a text with no line break is kept
        // whole, as find then gives npos.
        finding.sPropString = refusal.substr(0, refusal.find("\r\n"));
        validation_->AddFinding(std::move(finding));
        // Set after the sections have run, so a refusal overrides a status of StatusValidated.
        status = StatusInvalid;
    }
    SetPropValue(iStatus, Variant(status));
    return result;
}

std::string clsStrategy::LongTermRefusal() const {
    // A new strategy has an empty table, and reading its type would go past the end; with 0
    // properties the test 0 < 3 ends here with no refusal.
    if (iNumProperties() < iStrategyType || GetPropValue(iStrategyType).toLong() != LT_JPCP) return {};
    const auto info = strategyInfo();
    // A missing information object reads as two empty keys and so leads to the first refusal
    // below.
    const std::string base = info ? info->GetPropValue(sEAStrategyKeyBase).toString() : std::string();
    const std::string comparison = info ? info->GetPropValue(sEAStrategyKeyComparison).toString() : std::string();
    // Must come before the comparison for equality: two empty keys are equal and would be reported
    // as the same strategy chosen twice.
    if (base.empty() || comparison.empty()) {
        return "Strategy, '" + GetPropValue(sTitle).toString() +
               "', does not have the Base and/or Comparison Strategies selected.\r\n"
               "Please select the Strategies to compare in 'Strategy Information'.";
    }
    if (base == comparison) {
        return "The same Early-Age JPCP Strategy has been selected for both the Base and Comparison Strategies. "
               "Please select different Strategies.";
    }
    const auto strategies = ParentCollection();
    const auto analysed = [&strategies](const std::string& key) {
        // Without a collection the keys cannot be looked up, which counts as not analysed.
        if (!strategies) return false;
        std::shared_ptr<clsStrategy> s;
        try {
            s = strategies->Item(Variant(key));
        } catch (...) {
            return false;  // a key the collection no longer holds
        }
        // StatusAnalyzed is the one status accepted. A base strategy edited after its analysis has
        // StatusModified and must be analysed again.
        return s && s->GetPropValue(iStatus).toLong() == StatusAnalyzed;
    };
    if (!analysed(base) || !analysed(comparison)) {
        return "Please Analyze the selected Base and Comparison Early-Age JPCP Strategies before running this "
               "Long-Term JPCP Analysis.";
    }
    return {};
}

bool clsStrategy::SetUnitSystem(bool ab_Metric) {
    // The analysis objects and developer inputs are not in the list and keep their units.
    for (SC which : kUnitSystemOrder) SetObjectUnitSystem(child(which), ab_Metric);
    return true;
}

// The table for input classes that add no members of their own; such a class passes its name and
// keeps the result in a static, as clsStrategyInfo does.
MemberTable commonInputMembers(std::string className) {
    return MemberTable(std::move(className), {
                                                 propertyMembers::iNumProperties,
                                                 propertyMembers::GetPropValue,
                                                 propertyMembers::SetPropValue,
                                                 propertyMembers::GetPropUDT,
                                                 propertyMembers::bAllowEventsGet,
                                                 propertyMembers::bAllowEventsLet,
                                                 propertyMembers::SetUnit,
                                                 inputMembers::Parent,
                                             });
}

const MemberTable& clsStrategy::memberTable() const {
    using C = clsStrategy;
    // The child getters go through slot, not through typed getters such as geometry(), so an
    // automation caller receives whatever object the slot holds, even one of another class.
    static const MemberTable table("clsStrategy",
                                   {
                                       propertyMembers::GetPropUDT,
                                       propertyMembers::iNumProperties,
                                       propertyMembers::GetPropValue,
                                       propertyMembers::SetPropValue,
                                       getter<&C::template slot<SC::StrategyInfo>>("clsStrategyInfo"),
                                       getter<&C::template slot<SC::SlabSupport>>("clsSlabSupport"),
                                       getter<&C::template slot<SC::Geometry>>("clsGeometry"),
                                       getter<&C::template slot<SC::EAConstruction>>("clsEAConstruction"),
                                       getter<&C::template slot<SC::LTDesign>>("clsLTDesign"),
                                       getter<&C::template slot<SC::Cement>>("clsCement"),
                                       getter<&C::template slot<SC::PCC>>("clsPCC"),
                                       getter<&C::template slot<SC::EAEnvironment>>("clsEAEnvironment"),
                                       getter<&C::template slot<SC::TrafficLoading>>("clsTrafficLoading"),
                                       getter<&C::template slot<SC::AnalysisEAJPCP>>("clsAnalysisEAJPCP"),
                                       getter<&C::template slot<SC::AnalysisLTJPCP>>("clsAnalysisLTJPCP"),
                                       getter<&C::template slot<SC::AnalysisEACRCP>>("clsAnalysisEACRCP"),
                                       getter<&C::template slot<SC::Steel>>("clsSteel"),
                                       getter<&C::sKey>("sKey"),
                                       letter<&C::setSKey>("sKey"),
                                       getter<&C::bAllowEvents>("bAllowEvents"),
                                       letter<&C::setBAllowEvents>("bAllowEvents"),
                                       method<&C::Validate>("Validate"),
                                       getter<&C::validation>("clsValidation"),
                                       setter<&C::setValidation>("clsValidation"),
                                       getter<&C::template slot<SC::DevInputs>>("clsDevInputs"),
                                       setter<&C::setDevInputs>("clsDevInputs"),
                                       method<&C::SetUnitSystem>("SetUnitSystem"),
                                   });
    return table;
}

}  // namespace kv3dom
