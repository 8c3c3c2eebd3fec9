/*
 * Passes changes of the construction inputs on to the values that depend on them. The days before
 * full strength belong to the strategy's early-age environment, which is reached through the
 * parent, so the parent must be set before those inputs change. The lower limit of the saw-cut
 * timing is a property of this object and is written directly.
 */
#include "model/inputs/clsEAConstruction.h"

#include "model/inputs/clsStrategy.h"

namespace kv3dom {

using namespace platform::automation;

clsEAConstruction::clsEAConstruction() : InputObject({}) {}

void clsEAConstruction::setDaysBeforeFullStrength(const Variant& value) {
    const auto environment = parent().eaEnvironment();
    if (!environment) throw ComError(91, className(), "Object variable or With block variable not set");
    // The call gives no index, so the environment takes its scalar path, which stores the value
    // and raises its own change event.
    environment->invoke("SetPropValue", CallKind::Method, {Arg(int32_t{kEnvDaysBeforeFullStrength}), Arg(value)});
}

void clsEAConstruction::afterChange(int32_t id, const Variant& value, std::optional<int32_t>) {
    if (id == sDaysBeforeWheelLoad && isText(id)) {
        setDaysBeforeFullStrength(value);  // whatever bEnableTraffic is
    } else if (id == sUserDefinedSawing && isText(id)) {
        // Only a number or a text that parses as one moves the limit: "12" sets it to 12, while
        // other input leaves the earlier limit in place.
        double number = 0;
        if (value.isNumberKind()) propertyAt(sTiming).vMin = Variant(value.toDouble());
        else if (value.isString() && ParseNumericText(value.text(), number)) propertyAt(sTiming).vMin = Variant(number);
    } else if (id == bEnableTraffic && !isText(id)) {
        // Switching traffic on brings back the days entered for the wheel load; switching it off
        // puts the text "28" in their place.
        setDaysBeforeFullStrength(value.toBoolean() ? propertyAt(sDaysBeforeWheelLoad).vValue : Variant("28"));
    }
}

const MemberTable& clsEAConstruction::memberTable() const {
    using C = clsEAConstruction;
    static const MemberTable table("clsEAConstruction", {
                                                            propertyMembers::iNumProperties,
                                                            propertyMembers::GetPropValue,
                                                            propertyMembers::SetPropValue,
                                                            propertyMembers::GetPropUDT,
                                                            propertyMembers::bAllowEventsGet,
                                                            propertyMembers::bAllowEventsLet,
                                                            propertyMembers::SetUnit,
                                                            inputMembers::Parent,
                                                            setter<&C::setParentObject>("Parent"),
                                                        });
    return table;
}

}  // namespace kv3dom
