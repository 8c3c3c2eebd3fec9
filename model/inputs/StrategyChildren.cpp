/*
 * Decides, for each object slot of a strategy, how the object is made, how it is linked back, and
 * what a change in it does to the strategy. The factories sit in one process-wide table that is
 * filled with the model's classes on first use and can be overwritten slot by slot, whereas the
 * names and relay rules are constant. All three are indexed by the StrategyChild value, so their
 * order must follow the enum. A change is looked up by slot and property id, and the answer is a
 * set of flags for the strategy to act on.
 */
#include "model/inputs/StrategyChildren.h"

#include <string>

#include "model/inputs/clsCement.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsLTDesign.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// Position is the only link to the enum: Geometry is 3 and reads the fourth name. A new slot needs
// its name at the same position; a list that is too short still compiles and leaves empty names at
// the end.
constexpr std::array<std::string_view, kStrategyChildCount> kNames = {
    "clsEAConstruction",
    "clsSlabSupport",
    "clsStrategyInfo",
    "clsGeometry",
    "clsLTDesign",
    "clsCement",
    "clsPCC",
    "clsEAEnvironment",
    "clsTrafficLoading",
    "clsAnalysisEAJPCP",
    "clsAnalysisLTJPCP",
    "clsAnalysisEACRCP",
    "clsSteel",
    "clsDevInputs",
};

// The object of a slot whose class is not part of the model yet: an input object with the
// common members (arrays included) under the class's name.
class PendingChild : public InputObject {
public:
    // SetUnit is passed as the class's own member because arrayInputMembers does not include it
    // among the leading ones.
    explicit PendingChild(StrategyChild which)
        : InputObject({.hasArrays = true}),
          table_(arrayInputMembers(std::string(strategyChildName(which)), {propertyMembers::SetUnit})) {}
    const MemberTable& memberTable() const override { return table_; }

private:
    // Held per object, since the class name in it depends on the slot and memberTable hands out a
    // reference.
    MemberTable table_;
};

template <class C>
StrategyChildClass inputClass(bool withParent) {
    StrategyChildClass c;
    c.create = [] { return std::static_pointer_cast<Dispatch>(std::make_shared<C>()); };
    // Without a parent the function stays empty, and calling an empty std::function throws, so
    // callers have to test setParent first.
    if (withParent)
        c.setParent = [](Dispatch& object, const std::shared_ptr<clsStrategy>& parent) {
            // The reference cast throws std::bad_cast if the object is not an InputObject, instead
            // of leaving it silently unlinked.
            dynamic_cast<InputObject&>(object).SetParent(parent);
        };
    return c;
}

StrategyChildClass pendingClass(StrategyChild which, bool withParent) {
    StrategyChildClass c;
    c.create = [which] { return std::static_pointer_cast<Dispatch>(std::make_shared<PendingChild>(which)); };
    if (withParent)
        c.setParent = [](Dispatch& object, const std::shared_ptr<clsStrategy>& parent) {
            dynamic_cast<InputObject&>(object).SetParent(parent);
        };
    return c;
}

// A result class: made with its owned objects, given the strategy as its parent.
template <class C>
StrategyChildClass resultClass() {
    StrategyChildClass c;
    c.create = [] {
        // Chosen at compile time: a class with a static create() that takes no arguments is built
        // through it, and others are simply constructed.
        if constexpr (requires { C::create(); }) return std::static_pointer_cast<Dispatch>(C::create());
        else return std::static_pointer_cast<Dispatch>(std::make_shared<C>());
    };
    c.setParent = [](Dispatch& object, const std::shared_ptr<clsStrategy>& parent) {
        // Result classes take their parent as a plain Dispatch, unlike the input objects, hence
        // the cast of the strategy.
        dynamic_cast<C&>(object).SetParent(std::static_pointer_cast<Dispatch>(parent));
    };
    return c;
}

// The model's own class of each slot, and whether it takes a back-reference.
StrategyChildClass modelClass(StrategyChild which) {
    switch (which) {
    case StrategyChild::SlabSupport: return inputClass<clsSlabSupport>(false);
    case StrategyChild::StrategyInfo: return inputClass<clsStrategyInfo>(true);
    case StrategyChild::Geometry: return inputClass<clsGeometry>(true);
    case StrategyChild::Steel: return inputClass<clsSteel>(true);
    case StrategyChild::EAConstruction: return inputClass<clsEAConstruction>(true);
    case StrategyChild::LTDesign: return inputClass<clsLTDesign>(false);
    case StrategyChild::Cement: return inputClass<clsCement>(false);
    case StrategyChild::PCC: return inputClass<clsPCC>(true);
    case StrategyChild::DevInputs: return inputClass<clsDevInputs>(false);
    case StrategyChild::TrafficLoading: return inputClass<clsTrafficLoading>(true);
    case StrategyChild::AnalysisEAJPCP: return resultClass<clsAnalysisEAJPCP>();
    case StrategyChild::AnalysisLTJPCP: return resultClass<clsAnalysisLTJPCP>();
    case StrategyChild::AnalysisEACRCP: return resultClass<clsAnalysisEACRCP>();
    // EAEnvironment is the one slot that ends up here.
    default: return pendingClass(which, true);
    }
}

std::array<StrategyChildClass, kStrategyChildCount>& classes() {
    // Built on the first call, so a registration made during static initialisation finds a filled
    // table and is not overwritten by a later default fill. Later writes take no lock.
    static std::array<StrategyChildClass, kStrategyChildCount> table = [] {
        std::array<StrategyChildClass, kStrategyChildCount> t;
        for (int i = 0; i < kStrategyChildCount; ++i) t[static_cast<std::size_t>(i)] = modelClass(StrategyChild(i));
        return t;
    }();
    return table;
}

// The relay: per child, the id that skips the status and project steps (0: none), whether it
// invalidates, and the id that also estimates the traffic (0: none).
struct RelayRule {
    bool relays;
    int32_t statusUnless;
    int32_t projectUnless;
    bool invalidates;
    int32_t estimateTrafficWhen;
};

constexpr std::array<RelayRule, kStrategyChildCount> kRelay = {{
    {true, 20, 0, true, 0},   // clsEAConstruction: not bDisplayOpening's status
    {true, 0, 0, true, 0},    // clsSlabSupport
    {true, 2, 2, true, 0},    // clsStrategyInfo: dAnalysisDate only invalidates
    {true, 0, 0, true, 2},    // clsGeometry: sSlabThicknessNew re-estimates the traffic
    {true, 0, 0, false, 0},   // clsLTDesign
    {true, 0, 0, true, 0},    // clsCement
    {true, 0, 0, true, 0},    // clsPCC
    {true, 5, 5, true, 0},    // clsEAEnvironment: iSelectedVariable only invalidates
    {true, 0, 0, false, 0},   // clsTrafficLoading
    {false, 0, 0, false, 0},  // clsAnalysisEAJPCP
    {false, 0, 0, false, 0},  // clsAnalysisLTJPCP
    {false, 0, 0, false, 0},  // clsAnalysisEACRCP
    {true, 0, 0, false, 0},   // clsSteel
    {true, 0, 0, true, 0},    // clsDevInputs
}};

}  // namespace

std::string_view strategyChildName(StrategyChild child) { return kNames[static_cast<std::size_t>(child)]; }

void registerStrategyChild(StrategyChild child, StrategyChildClass cls) {
    classes()[static_cast<std::size_t>(child)] = std::move(cls);
}

// The reference points into the live table, so a later registration or reset of the slot changes
// what it shows.
const StrategyChildClass& strategyChildClass(StrategyChild child) { return classes()[static_cast<std::size_t>(child)]; }

void resetStrategyChildClasses() {
    // Objects already created keep their class; only later creations use the restored entries.
    for (int i = 0; i < kStrategyChildCount; ++i) classes()[static_cast<std::size_t>(i)] = modelClass(StrategyChild(i));
}

StrategyRelay strategyRelay(StrategyChild child, int32_t iPropID) {
    const RelayRule& r = kRelay[static_cast<std::size_t>(child)];
    if (!r.relays) return {};
    StrategyRelay out;
    // The test for 0 comes first because 0 means no exception; without it a change of property 0
    // would be skipped for most children. For clsEAConstruction, property 20 leaves the status
    // alone but still marks the project and invalidates.
    out.status = r.statusUnless == 0 || iPropID != r.statusUnless;
    out.project = r.projectUnless == 0 || iPropID != r.projectUnless;
    out.invalidate = r.invalidates;
    // Needs invalidation as well as the matching id: clsGeometry with property 2 sets all four
    // flags, with property 3 only the first three. The test for 0 keeps property 0 from triggering
    // an estimate in children that have no such id.
    out.estimateTraffic = r.invalidates && r.estimateTrafficWhen != 0 && iPropID == r.estimateTrafficWhen;
    return out;
}

}  // namespace kv3dom
