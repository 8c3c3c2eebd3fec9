#pragma once
// The property-table base of every data class of the document model: the table of tProperty
// and tArray records indexed by property id (0 to iNumProperties), the members every class
// offers over it (iNumProperties, GetPropValue, SetPropValue, GetPropUDT, GetArrayUDT, SetUnit,
// bAllowEvents, the DataChange event) and the internal loader. A class adds its own member
// table, in its interface's order, from the entries in propertyMembers, and its own follow-up
// work by overriding SetPropValue or SetUnit.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "model/core/mod_Properties.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/xml/Node.h"

namespace kv3dom {

using platform::automation::Variant;

class PropertyTableObject : public platform::automation::Dispatch {
public:
    // DataChange (iPropID, vData, vIndexes).
    using DataChangeEvent = platform::automation::Event<int32_t, const Variant&, const Variant&>;
    DataChangeEvent DataChange;

    PropertyTableObject();

    // The table's upper bound, the highest property id.
    int32_t iNumProperties() const noexcept { return iNumProperties_; }
    // The scalar value (iIndex left out or negative), or element iIndex of the property's array
    // in its data type (Empty at or past iNumElements).
    virtual Variant GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex = std::nullopt) const;
    // Stores a changed value and raises DataChange (ai_ID, Value, vIndexes): a scalar compared
    // with vValue (String properties as texts, case counting; others by Variant comparison), an
    // element with the array's element. Neither range nor unit is checked.
    virtual void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt);
    // Copies of the records.
    tProperty GetPropUDT(int32_t ai_ID) const;
    tArray GetArrayUDT(int32_t ai_ID) const;
    // The array record itself, for C++ readers that need no copy; raises as GetArrayUDT does.
    const tArray& arrayRecord(int32_t ai_ID) const { return arrayAt(ai_ID); }
    // With bConvertValue the value is converted into the new unit first (a numeric text scalar;
    // all elements of a Single or String array) and DataChange (ai_ID, new value, nothing) is
    // raised. Then iUnit becomes iNewUnit. A conversion that fails keeps the value and the old
    // unit, so the two always agree.
    virtual void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue);
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool value) noexcept { bAllowEvents_ = value; }

    // The internal loader: rebuilds the table from the class's Property elements.
    virtual void LoadProperties(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues);
    // The values the last LoadProperties did not take because they are none their property may
    // hold (see kv3dom::LoadProperties), by id with the refused text.
    const std::vector<RefusedValue>& refusedValues() const noexcept { return refused_; }
    // Whether LoadProperties refuses such values (only while a file is opened: the template,
    // copies and the model's own loads take every value as it converts).
    void setRefusesUnfitValues(bool value) noexcept { refusesUnfitValues_ = value; }
    // Property id takes the record and value of another Property element (the template's): what
    // a refused value is replaced by.
    void TakeProperty(int32_t id, const platform::xml::Node& property);

protected:
    // The records of an id; an id outside the table raises Subscript out of range (9).
    tProperty& propertyAt(int32_t id);
    const tProperty& propertyAt(int32_t id) const;
    tArray& arrayAt(int32_t id);
    const tArray& arrayAt(int32_t id) const;

    // True when Value differs from the property's vValue by the rule above.
    bool valueDiffers(int32_t id, const Variant& Value) const;
    // Stores Value when it differs; true when it did.
    bool storeValue(int32_t id, const Variant& Value);
    // Stores Value into element iIndex when it differs; true when it did.
    bool storeElement(int32_t id, int32_t iIndex, const Variant& Value);
    // Raises DataChange while bAllowEvents is true.
    void raiseDataChange(int32_t id, const Variant& vData, const Variant& vIndexes) const;
    // The "nothing" that DataChange passes as vIndexes for a scalar.
    static Variant nothing();

    // Whether SetUnit converts array values (classes without convertible arrays say no), and the
    // pattern of converted texts (empty: the general format).
    virtual bool convertsArrayUnits() const { return true; }
    virtual std::string arrayUnitFormat() const { return {}; }

    std::vector<tProperty> properties_;
    std::vector<tArray> arrays_;
    std::vector<RefusedValue> refused_;
    bool refusesUnfitValues_ = false;
    int32_t iNumProperties_ = 0;
    bool bAllowEvents_ = true;
};

// The member-table entries of the common members, for the classes' own tables.
namespace propertyMembers {
using namespace platform::automation;
inline constexpr Member iNumProperties = getter<&PropertyTableObject::iNumProperties>("iNumProperties");
inline constexpr Member GetPropValue = method<&PropertyTableObject::GetPropValue>("GetPropValue");
inline constexpr Member SetPropValue = method<&PropertyTableObject::SetPropValue>("SetPropValue");
inline constexpr Member GetPropUDT = method<&PropertyTableObject::GetPropUDT>("GetPropUDT");
inline constexpr Member GetArrayUDT = method<&PropertyTableObject::GetArrayUDT>("GetArrayUDT");
inline constexpr Member SetUnit = method<&PropertyTableObject::SetUnit>("SetUnit");
inline constexpr Member bAllowEventsGet = getter<&PropertyTableObject::bAllowEvents>("bAllowEvents");
inline constexpr Member bAllowEventsLet = letter<&PropertyTableObject::setBAllowEvents>("bAllowEvents");
}  // namespace propertyMembers

}  // namespace kv3dom
