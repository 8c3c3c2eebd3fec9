#pragma once
// The base of a strategy's input objects: the property table with the behaviour the classes
// share, and the few ways in which they differ, held as one description per class (when
// SetPropValue raises, what its event carries as vIndexes, when SetUnit raises and in which
// order it converts, raises and records the unit), and the non-owning link to the strategy.
#include <cstdint>
#include <memory>
#include <optional>
#include <initializer_list>
#include <string>

#include "model/core/PropertyTableObject.h"

namespace kv3dom {

class clsStrategy;

struct InputObjectRules {
    // SetPropValue of a scalar raises on every call (the value is still stored only when it
    // changed), instead of only on a change.
    bool raiseOnEveryCall = false;
    // The event of SetPropValue carries nothing as vIndexes, instead of iIndex as a Long.
    bool indexesNothing = false;
    // The class holds array properties: GetPropValue with an index reads an element and
    // SetPropValue with an index writes one. Without arrays the index is ignored.
    bool hasArrays = false;
    // An element write stores without comparing and always raises.
    bool elementAlwaysRaises = false;
    // An element write stores only a change but raises on every call.
    bool elementRaisesEveryCall = false;
    enum class UnitEvent {
        EveryCall,       // convert when asked, record the unit, then raise, on every call
        WhenConverting,  // only when converting: convert, raise, then record the unit
    };
    UnitEvent unitEvent = UnitEvent::WhenConverting;
    // SetUnit converts array properties too; without, an array's unit is only recorded (no
    // event).
    bool convertsArrays = true;
};

class InputObject : public PropertyTableObject {
public:
    explicit InputObject(InputObjectRules rules) : rules_(rules) {}

    Variant GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex = std::nullopt) const override;
    // Stores the value when it changed and raises DataChange as the class's rules say; after
    // the event of a changed scalar, the class's follow-up work (afterChange); a changed element's
    // follow-up (afterElementChange) comes before its event, which carries the index.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    // The unit change as the class's rules say, then the class's follow-up work (afterUnit).
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;

    // The owning strategy (none when unset or gone).
    std::shared_ptr<clsStrategy> Parent() const { return parent_.lock(); }
    // For the strategy: the back-reference (nothing clears it).
    void SetParent(const std::shared_ptr<clsStrategy>& parent) { parent_ = parent; }

protected:
    // The strategy; raises Object variable not set (91) when there is none.
    clsStrategy& parent() const;
    // The property's data type, or 0 for an id outside the table (never raises).
    int32_t dataTypeOf(int32_t id) const;
    // Raises Subscript out of range (9) for an element outside the property's array.
    void checkElement(int32_t id, int32_t iIndex) const;
    bool isText(int32_t id) const { return dataTypeOf(id) == DataTypeString; }

    // Follow-up work after the event of a changed value (iIndex as passed).
    virtual void afterChange(int32_t /*id*/, const Variant& /*value*/, std::optional<int32_t> /*iIndex*/) {}
    // Follow-up work after a changed element was stored, before its event.
    virtual void afterElementChange(int32_t /*id*/, int32_t /*iIndex*/) {}
    // Follow-up work after a unit change.
    virtual void afterUnit(int32_t /*id*/, int32_t /*iNewUnit*/, bool /*bConvertValue*/) {}

    bool convertsArrayUnits() const override { return rules_.convertsArrays; }
    // Converts the value (or the array) into the new unit; false when the conversion failed
    // (value and unit then stay).
    bool convertInto(int32_t id, int32_t iNewUnit);
    const InputObjectRules& rules() const noexcept { return rules_; }

private:
    InputObjectRules rules_;
    std::weak_ptr<clsStrategy> parent_;
};

// Gives the array n elements (0 to n - 1) of the data type, keeping the values of the indexes
// that remain; new elements are empty.
void ResizeKeepingValues(tArray& values, int32_t iDataType, int32_t n);

// The member table of an input class whose members are the common ones in this order:
// iNumProperties, GetPropValue, SetPropValue, GetPropUDT, bAllowEvents (get, let), SetUnit,
// Parent (get).
platform::automation::MemberTable commonInputMembers(std::string className);
// The members that lead the table of an input class with arrays, in this order:
// iNumProperties, GetPropValue, SetPropValue, GetPropUDT, GetArrayUDT, bAllowEvents (get,
// let), followed by the class's own.
platform::automation::MemberTable arrayInputMembers(std::string className,
                                                    std::initializer_list<platform::automation::Member> own);

}  // namespace kv3dom
