// The input comparison of a comparison's selected strategies: one row per input (or array
// element) whose values are not all equal, section by section.
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Array.h"
#include "model/core/mod_Utility.h"
#include "model/results/clsComparison.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// The title ends up in the sSection of the rows, while inputObject is the property name through
// which the compared object is read from the base strategy.
struct Section {
    const char* title;
    const char* inputObject;
};
// CompareStrategies walks this table from top to bottom, so the rows come out grouped in this
// order. The Environment title has to equal kEnvironmentSection, because that section is found by
// comparing the text; otherwise compConstantConstructionTime would not be written.
constexpr Section kSections[] = {
    {"Strategy Information", "clsStrategyInfo"},
    {"Geometry", "clsGeometry"},
    {"Steel", "clsSteel"},
    {"Slab Support", "clsSlabSupport"},
    {"Cement", "clsCement"},
    {"PCC", "clsPCC"},
    {"Environment", "clsEAEnvironment"},
    {"Early-Age Construction", "clsEAConstruction"},
    {"Load-Transfer Design", "clsLTDesign"},
    {"Traffic Loading", "clsTrafficLoading"},
    {"Developer Inputs", "clsDevInputs"},
};
constexpr const char* kEnvironmentSection = "Environment";
constexpr int32_t kConstructionTime = 16;  // clsEAEnvironment.iConstructionTime

// An empty result becomes error 91 here, so callers can use the returned object without testing it
// for null.
DispatchPtr objectProperty(const DispatchPtr& object, const std::string& name) {
    DispatchPtr child = object->invoke(name, CallKind::PropertyGet).toObject();
    if (!child) throw ComError(91, "", "Object variable or With block variable not set");
    return child;
}

tProperty recordOf(const DispatchPtr& object, int32_t id) {
    return object->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
}

std::string text(int32_t stringId) {
    const auto& language = sharedState().language;
    return language ? language->sStringTable(stringId) : std::string();
}

}  // namespace

// The base object supplies the property count, array bounds, labels and target units, but its
// values appear in a row only if its strategy is also among the selected ones. An error is logged
// and answered with false; rows added before it stay in rows_.
bool clsComparison::compareClasses(const std::string& sSection, const DispatchPtr& strategies,
                                   const DispatchPtr& base) {
    try {
        const std::string className = base->className();
        const tArray selected = arrayAt(compSelectedStrategies);
        const int32_t n = selected.iNumElements;
        if (n < 1) throw ComError(errors::SubscriptOutOfRange, "", "No strategy is selected");
        // Filled in selection order, so index i means the same strategy here and in the converted
        // flags, the values and the row's sValues.
        std::vector<DispatchPtr> objects;
        for (int32_t i = 0; i < n; ++i) {
            const DispatchPtr strategy =
                strategies
                    ->invoke("Item", CallKind::PropertyGet, {Arg(selected.sString.at(static_cast<std::size_t>(i)))})
                    .toObject();
            if (!strategy) throw ComError(91, "", "Object variable or With block variable not set");
            objects.push_back(objectProperty(strategy, className));
        }
        const int32_t count = base->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        // Property ids run from 1 to count inclusive, unlike the strategy index, which starts at
        // 0.
        for (int32_t a = 1; a <= count; ++a) {
            const tProperty p = recordOf(base, a);
            // A stored data type, when set, takes precedence over the declared one for both the
            // conversion and the equality test.
            const int32_t type = p.iStoredDataType != 0 ? p.iStoredDataType : p.iDataType;
            // The values of one property (or element) of every selected strategy, in the base's unit.
            auto compareValues = [&](std::optional<int32_t> element, const std::string& name) {
                std::vector<Boolean16> converted(static_cast<std::size_t>(n));
                SafeArray values(VarType::Variant, {{0, n - 1}});
                for (int32_t i = 0; i < n; ++i) {
                    const DispatchPtr& o = objects[static_cast<std::size_t>(i)];
                    const Variant v = element ? o->invoke("GetPropValue", CallKind::Method, {Arg(a), Arg(*element)})
                                              : o->invoke("GetPropValue", CallKind::Method, {Arg(a)});
                    // Each strategy can hold the same input in its own unit, so the unit comes
                    // from that strategy's record. With the base in unit 16 and a strategy in 19,
                    // the value is converted from 19 to 16 and flagged as converted.
                    const int32_t unit = recordOf(o, a).iUnit;
                    // A scalar whose base unit is UnitMetric or UnitUSCS is never converted, even
                    // when the units differ; it is only brought to the data type. Array elements
                    // are not exempt.
                    const bool systemMarker = !element && (p.iUnit == UnitMetric || p.iUnit == UnitUSCS);
                    Variant value;
                    if (p.bHasUnits && p.iUnit != unit && !systemMarker) {
                        converted[static_cast<std::size_t>(i)] = true;
                        value = ConvertValue(type, v, unit, p.iUnit);
                    } else {
                        value = ConvertToDataType(type, v);
                    }
                    values.set({i}, value);
                }
                const Variant all(values);
                // The test runs on the converted values, so a difference in unit alone is not
                // meant to produce a row. Leaving the lambda here skips just this property or
                // element.
                if (AllElementsEqual(all, type)) return;
                tKV3Comparison row;
                row.bConverted = converted;
                row.sSection = sSection;
                row.sPropString = name;
                for (int32_t i = 0; i < n; ++i) row.sValues.push_back(values.get({i}).toString());
                if (p.iUnit > 0) row.sUnits = results::unitText(p.iUnit);
                row.iLookupID = p.iLookupID > 0 ? p.iLookupID : 0;
                rows_.push_back(std::move(row));
            };
            if (p.bIsArray) {
                const tArray values = base->invoke("GetArrayUDT", CallKind::Method, {Arg(a)}).recordAs<tArray>();
                // The base's bounds apply to every strategy. A negative lower bound ends the loop
                // at once, which keeps the cast to an unsigned index valid.
                for (int32_t e = values.iLowerBound; e <= values.iUpperBound && e >= 0; ++e) {
                    const auto at = static_cast<std::size_t>(e);
                    const int32_t own = at < values.iStringID.size() ? values.iStringID[at] : 0;
                    // An element with its own string id uses that text; otherwise the property's
                    // label gets the index, so element 3 of "Name" reads "Name (3)".
                    compareValues(e, own >= 1 ? text(own) : text(p.iStringID) + " (" + std::to_string(e) + ")");
                }
            } else {
                compareValues(std::nullopt, text(p.iStringID));
            }
        }
        return true;
    } catch (...) {
        logEvent(currentError(), "clsComparison.CompareClasses", "", -1);
        return false;
    }
}

bool clsComparison::CompareStrategies(const DispatchPtr& ao_Strategies) {
    try {
        // Rows of an earlier run go first, so even a run that fails at once leaves none of them
        // behind.
        rows_.clear();
        const std::string baseKey = Variant(propertyAt(compBaseStrategyKey).vValue).toString();
        if (baseKey.empty()) throw ComError(errors::InvalidProcedureCall, "", "No base strategy is chosen");
        if (!ao_Strategies) throw ComError(91, "", "Object variable or With block variable not set");
        const DispatchPtr base = ao_Strategies->invoke("Item", CallKind::PropertyGet, {Arg(baseKey)}).toObject();
        if (!base) throw ComError(91, "", "Object variable or With block variable not set");
        for (const Section& section : kSections) {
            const bool environment = std::string(section.title) == kEnvironmentSection;
            // Rows from this index onwards belong to the current section, which lets the
            // environment check ignore rows of earlier sections.
            const std::size_t before = rows_.size();
            const bool ok = compareClasses(section.title, ao_Strategies, objectProperty(base, section.inputObject));
            if (environment) {
                // Only a row of the construction time means the time of day is not constant.
                bool constant = true;
                if (rows_.size() > before) {
                    // Rows carry no property id, so the construction time is recognised by its
                    // label, looked up from the same string id that compareClasses used for the
                    // row.
                    const std::string name =
                        text(recordOf(objectProperty(base, section.inputObject), kConstructionTime).iStringID);
                    for (std::size_t r = before; r < rows_.size(); ++r)
                        if (rows_[r].sPropString == name) constant = false;
                }
                propertyAt(compConstantConstructionTime).vValue = Variant(constant);
            }
            // The first failing section ends the run; the sections after it are not compared.
            if (!ok) return false;
        }
        return true;
    } catch (...) {
        logEvent(currentError(), "clsComparison.CompareStrategies", "", -1);
        return false;
    }
}

}  // namespace kv3dom
