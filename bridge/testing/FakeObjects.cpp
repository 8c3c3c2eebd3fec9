/*
 * Stands in for the automation objects the marshaller talks to, with one class playing project,
 * strategy, collection and property holder alike. A test presets inputs with set, the array
 * setters or items, and names members that must fail. Reads are answered from those presets, while
 * writes and notifications are appended to a call log that an object shares with its children, and
 * callsOf picks them out by object name. Writes do not alter the presets.
 */
#include "bridge/testing/FakeObjects.h"

#include "platform/automation/ComError.h"

namespace bridge::testing {

using namespace platform::automation;

void FakeObject::record(const std::string& member, std::vector<Variant> args) {
    // The check precedes the push, so a failed call leaves no entry in the log.
    if (failing_.count(member))
        throw ComError(errors::InvalidProcedureCall, name_ + "." + member, member + " failed in " + name_);
    log_->push_back(Call{name_, member, std::move(args)});
}

// Creates the child on first request and returns the same one afterwards, so a test can preset or
// inspect exactly the object the marshaller gets. The dotted name keeps its calls apart in the
// shared log: clsPCC under "Strategy EA" becomes "Strategy EA.clsPCC". Unlike childOf, this
// ignores the failing set, so tests can still reach a child marked as unavailable.
std::shared_ptr<FakeObject> FakeObject::child(const std::string& member) {
    auto& slot = children_[member];
    if (!slot) slot = std::make_shared<FakeObject>(name_ + "." + member, log_);
    return slot;
}

DispatchPtr FakeObject::childOf(const char* member) {
    if (failing_.count(member))
        throw ComError(errors::MemberNotFound, name_, std::string(member) + " is not available");
    return child(member);
}

// Creates a default property for an unknown id. The reference is to the stored entry, so edits
// through it take effect.
tProperty& FakeObject::property(int32_t id) { return properties_[id]; }

void FakeObject::set(int32_t id, Variant value, int32_t unit) {
    tProperty& p = properties_[id];
    p.vValue = std::move(value);
    p.iUnit = unit;
    // Unit 0 means the property has no units.
    p.bHasUnits = unit != 0;
    // The type is derived from the value just while it is still 0, so one assigned earlier
    // survives a later set. For example, a first set with the text "4000" gives type 8, and
    // setting a Single afterwards leaves it at 8.
    if (p.iDataType == 0) {
        switch (p.vValue.type()) {
        case VarType::Integer: p.iDataType = 2; break;
        case VarType::Long: p.iDataType = 3; break;
        case VarType::Single: p.iDataType = 4; break;
        case VarType::Double: p.iDataType = 5; break;
        case VarType::Boolean: p.iDataType = 11; break;
        default: p.iDataType = 8; break;
        }
    }
}

// Marks the property as an array and starts it afresh, dropping earlier elements. The caller must
// then fill the vector that belongs to dataType: iInteger for 2, xSingle for 4, sString for 8.
// GetPropValue picks the vector by the same codes.
tArray& FakeObject::arrayProperty(int32_t id, int32_t dataType, int32_t unit, std::size_t count) {
    tProperty& p = properties_[id];
    p.bIsArray = true;
    p.iDataType = dataType;
    p.iUnit = unit;
    p.bHasUnits = unit != 0;
    tArray& a = arrays_[id];
    a = tArray{};
    a.iNumElements = static_cast<int32_t>(count);
    // Three elements give bounds 0 to 2; an empty array gives -1 for both.
    a.iLowerBound = count ? 0 : -1;
    a.iUpperBound = static_cast<int32_t>(count) - 1;
    return a;
}

void FakeObject::setSingles(int32_t id, std::vector<float> values, int32_t unit) {
    // The size is taken before the assignment empties values, because std::move by itself moves
    // nothing.
    arrayProperty(id, 4, unit, values.size()).xSingle = std::move(values);
}

void FakeObject::setTexts(int32_t id, std::vector<std::string> values, int32_t unit) {
    arrayProperty(id, 8, unit, values.size()).sString = std::move(values);
}

void FakeObject::setIntegers(int32_t id, std::vector<int16_t> values, int32_t unit) {
    arrayProperty(id, 2, unit, values.size()).iInteger = std::move(values);
}

// Returns copies in call order. The name must match exactly, so calls on children are left out,
// and two objects with the same name on one log cannot be told apart; a replacement object needs a
// new name.
std::vector<Call> FakeObject::callsOf(const std::string& member) const {
    std::vector<Call> out;
    for (const Call& c : *log_)
        if (c.object == name_ && c.member == member) out.push_back(c);
    return out;
}

// Without an index, or with a negative one, the property's plain value is returned, and an index
// on a property that is not an array is ignored. An unknown id yields an empty Variant rather than
// an error.
Variant FakeObject::GetPropValue(Variant id, std::optional<Variant> index) {
    const int32_t key = id.toLong();
    const int32_t element = index ? index->toLong() : -1;
    // Failures are keyed by id here, so "GetPropValue#9" breaks property 9 and leaves the others
    // readable.
    if (failing_.count("GetPropValue#" + std::to_string(key)))
        throw ComError(errors::InvalidProcedureCall, name_, "property " + std::to_string(key) + " failed");
    const auto p = properties_.find(key);
    if (p == properties_.end()) return Variant();
    if (element < 0 || !p->second.bIsArray) return p->second.vValue;
    const tArray& a = arrays_[key];
    const auto i = static_cast<std::size_t>(element);
    // Checked ahead of at() so that the caller sees an automation error, not std::out_of_range.
    // With 3 elements, index 3 is the first to throw.
    if (element >= a.iNumElements) throw ComError(errors::SubscriptOutOfRange, name_, "Subscript out of range");
    switch (p->second.iDataType) {
    case 2: return Variant(a.iInteger.at(i));
    case 4: return Variant(a.xSingle.at(i));
    default: return Variant(a.sString.at(i));
    }
}

void FakeObject::SetPropValue(Variant id, Variant value, std::optional<Variant> index) {
    // Records the write without storing it, so a later GetPropValue still returns the preset
    // input. A missing index is logged as -1, which gives the entry three arguments in either
    // case.
    record("SetPropValue", {id, value, index ? *index : Variant(int32_t{-1})});
}

tProperty FakeObject::GetPropUDT(int32_t id) {
    if (failing_.count("GetPropUDT#" + std::to_string(id)))
        throw ComError(errors::InvalidProcedureCall, name_, "property " + std::to_string(id) + " failed");
    // An unknown id gets a default property, which stays in the map; the caller receives a copy.
    return properties_[id];
}

tArray FakeObject::GetArrayUDT(int32_t id) { return arrays_[id]; }

// This and the recorders below go through record, so marking their member name as failing makes
// them throw instead of logging.
void FakeObject::AddPoint(Variant id, Variant index, Variant value) { record("AddPoint", {id, index, value}); }
void FakeObject::InitializeProperties(Variant winds, Variant points) {
    record("InitializeProperties", {winds, points});
}
void FakeObject::SetPropArray(Variant id, Variant values) { record("SetPropArray", {id, values}); }
void FakeObject::SetDataArray(Variant id, Variant values) { record("SetDataArray", {id, values}); }
void FakeObject::UpdateProgress(Variant progress) { record("UpdateProgress", {progress}); }

DispatchPtr FakeObject::clsAnalysisEACRCPData(int32_t index) {
    // The index becomes part of the child's name: 4 leads to "clsAnalysisEACRCPData4", the same
    // child a test presets under that name.
    return child("clsAnalysisEACRCPData" + std::to_string(index));
}

bool FakeObject::EstimateESALs(float& esals) {
    // Logged before the outcome is known, so a refused estimate is still visible as a call. On
    // refusal esals keeps the caller's value.
    record("EstimateESALs", {});
    if (!estimatedESALs) return false;
    esals = *estimatedESALs;
    return true;
}

DispatchPtr FakeObject::Item(Variant key) {
    const auto i = items.find(key.toString());
    // Keys are compared as text. A missing one raises an error, as a Visual Basic Collection does,
    // instead of returning null.
    if (i == items.end()) throw ComError(errors::InvalidProcedureCall, name_, "Invalid procedure call or argument");
    return i->second;
}

const MemberTable& FakeObject::memberTable() const {
    using C = FakeObject;
    // Built once and shared by all FakeObjects, which works because the entries refer to member
    // functions and not to an instance. bCanceled has two entries, one for reading and one for
    // assigning.
    static const MemberTable table("FakeObject", {
                                                     method<&C::GetPropValue>("GetPropValue"),
                                                     method<&C::SetPropValue>("SetPropValue"),
                                                     method<&C::GetPropUDT>("GetPropUDT"),
                                                     method<&C::GetArrayUDT>("GetArrayUDT"),
                                                     method<&C::AddPoint>("AddPoint"),
                                                     method<&C::InitializeProperties>("InitializeProperties"),
                                                     method<&C::SetPropArray>("SetPropArray"),
                                                     method<&C::SetDataArray>("SetDataArray"),
                                                     method<&C::UpdateProgress>("UpdateProgress"),
                                                     getter<&C::clsAnalysisEACRCPData>("clsAnalysisEACRCPData"),
                                                     method<&C::EstimateESALs>("EstimateESALs"),
                                                     getter<&C::GetbCanceled>("bCanceled"),
                                                     letter<&C::LetbCanceled>("bCanceled"),
                                                     getter<&C::GetsPath>("sPath"),
                                                     method<&C::Item>("Item"),
                                                     getter<&C::clsStrategyInfo>("clsStrategyInfo"),
                                                     getter<&C::clsSlabSupport>("clsSlabSupport"),
                                                     getter<&C::clsGeometry>("clsGeometry"),
                                                     getter<&C::clsEAConstruction>("clsEAConstruction"),
                                                     getter<&C::clsLTDesign>("clsLTDesign"),
                                                     getter<&C::clsCement>("clsCement"),
                                                     getter<&C::clsPCC>("clsPCC"),
                                                     getter<&C::clsEAEnvironment>("clsEAEnvironment"),
                                                     getter<&C::clsTrafficLoading>("clsTrafficLoading"),
                                                     getter<&C::clsSteel>("clsSteel"),
                                                     getter<&C::clsDevInputs>("clsDevInputs"),
                                                     getter<&C::clsAnalysisEAJPCP>("clsAnalysisEAJPCP"),
                                                     getter<&C::clsAnalysisEACRCP>("clsAnalysisEACRCP"),
                                                     getter<&C::clsAnalysisLTJPCP>("clsAnalysisLTJPCP"),
                                                     getter<&C::clsAnalysisEvap>("clsAnalysisEvap"),
                                                     getter<&C::colStrategies>("colStrategies"),
                                                     getter<&C::clsProjectEnv>("clsProjectEnv"),
                                                     getter<&C::GetcolWeatherStations>("colWeatherStations"),
                                                 });
    return table;
}

std::shared_ptr<FakeObject> makeProject(const CallLog& log) { return std::make_shared<FakeObject>("Project", log); }

std::shared_ptr<FakeObject> addStrategy(const std::shared_ptr<FakeObject>& project, const std::string& key,
                                        int32_t type) {
    // Sharing the project's log keeps calls on different strategies in one sequence.
    auto strategy = std::make_shared<FakeObject>("Strategy " + key, project->log());
    // Property 3 carries the strategy type. The 16-bit cast makes set record it as data type 2
    // rather than 3.
    strategy->set(3, Variant(int16_t(type)));
    // Adding a second strategy under the same key replaces the first.
    project->child("colStrategies")->items[key] = strategy;
    return strategy;
}

}  // namespace bridge::testing

namespace bridge::testing {

std::vector<std::pair<std::string, std::string>> eventsOf(const ovevent::clsEventLog& log) {
    std::vector<std::pair<std::string, std::string>> out;
    // The collection counts from 1, so the loop includes Count itself. Severity is not part of the
    // pairs; a test that needs it reads iType from the log.
    for (int32_t i = 1; i <= log.colEvents()->Count(); ++i) {
        const auto e = log.colEvents()->Item(i);
        out.emplace_back(e->sSource(), e->sDescription());
    }
    return out;
}

}  // namespace bridge::testing
