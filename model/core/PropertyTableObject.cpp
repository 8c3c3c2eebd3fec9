/*
 * Holds two parallel tables, one of definitions with scalar values and one of array values, both
 * indexed by the same property id and reached by id through one bounds check. A write is compared
 * with the stored value first, and only a real difference is stored and then announced through
 * raiseDataChange, which bAllowEvents_ can silence. Unit changes convert the value before they
 * replace the unit, and loading rebuilds both tables.
 */
#include "model/core/PropertyTableObject.h"

#include "model/core/mod_Properties.h"
#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;

// One blank record in each table matches iNumProperties_ at 0, so id 0 can be read before anything
// is loaded.
PropertyTableObject::PropertyTableObject() : properties_(1), arrays_(1) {}

namespace {

// The record of an id in one of the two arrays; outside the table Subscript out of range (9).
template <class Record>
const Record& recordAt(const std::vector<Record>& records, int32_t id, const Dispatch& owner) {
    // With three records, ids 0 to 2 pass, while -1 and 3 raise.
    if (id < 0 || static_cast<std::size_t>(id) >= records.size())
        throw ComError(errors::SubscriptOutOfRange, owner.className(), "Subscript out of range");
    return records[static_cast<std::size_t>(id)];
}

}  // namespace

const tProperty& PropertyTableObject::propertyAt(int32_t id) const { return recordAt(properties_, id, *this); }
tProperty& PropertyTableObject::propertyAt(int32_t id) {
    // The cast only takes back the const that recordAt adds; this overload runs on a non-const
    // object, so the record itself is modifiable.
    return const_cast<tProperty&>(recordAt(properties_, id, *this));
}
const tArray& PropertyTableObject::arrayAt(int32_t id) const { return recordAt(arrays_, id, *this); }
tArray& PropertyTableObject::arrayAt(int32_t id) { return const_cast<tArray&>(recordAt(arrays_, id, *this)); }

Variant PropertyTableObject::GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex) const {
    const tProperty& p = propertyAt(ai_ID);
    if (!iIndex || *iIndex < 0) return p.vValue;
    return GetArrayElementValue(arrayAt(ai_ID), *iIndex, p.iDataType);
}

bool PropertyTableObject::valueDiffers(int32_t id, const Variant& Value) const {
    const tProperty& p = propertyAt(id);
    // For a String property a number 5 and the text "5" count as equal. A Null on either side
    // skips toString and goes to compare.
    if (p.iDataType == DataTypeString && !p.vValue.isNull() && !Value.isNull())
        return p.vValue.toString() != Value.toString();
    return compare(p.vValue, Value) != Ordering::Equal;
}

bool PropertyTableObject::storeValue(int32_t id, const Variant& Value) {
    if (!valueDiffers(id, Value)) return false;
    propertyAt(id).vValue = Value;
    return true;
}

bool PropertyTableObject::storeElement(int32_t id, int32_t iIndex, const Variant& Value) {
    const int32_t type = propertyAt(id).iDataType;
    tArray& a = arrayAt(id);
    // Read in the property's data type, so the comparison is with the element as it is held, not
    // as it was once passed in.
    const Variant current = GetArrayElementValue(a, iIndex, type);
    const bool differs =
        type == DataTypeString ? current.toString() != Value.toString() : compare(current, Value) != Ordering::Equal;
    if (!differs) return false;
    SetArrayElementValue(a, iIndex, type, Value);
    return true;
}

void PropertyTableObject::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex) {
    if (!iIndex || *iIndex < 0) {
        // The event carries Value as the caller passed it. Its last argument tells the cases
        // apart: nothing for a scalar, the index for an element.
        if (storeValue(ai_ID, Value)) raiseDataChange(ai_ID, Value, nothing());
        return;
    }
    if (storeElement(ai_ID, *iIndex, Value)) raiseDataChange(ai_ID, Value, Variant(*iIndex));
}

tProperty PropertyTableObject::GetPropUDT(int32_t ai_ID) const { return propertyAt(ai_ID); }

tArray PropertyTableObject::GetArrayUDT(int32_t ai_ID) const { return arrayAt(ai_ID); }

void PropertyTableObject::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    tProperty& p = propertyAt(ai_ID);
    // Only the unit changes here: a value of 10 stays 10 under the new unit, and no event is
    // raised.
    if (!bConvertValue) {
        p.iUnit = iNewUnit;
        return;
    }
    if (p.bIsArray) {
        // A class that opts out of conversion skips the call, keeps its elements and still takes
        // the new unit. A failed conversion returns with the old unit in place.
        if (convertsArrayUnits() && !ConvertPropValueArray(p, arrayAt(ai_ID), iNewUnit, arrayUnitFormat())) return;
        p.iUnit = iNewUnit;
        // No single value describes a whole array, so the data is Empty and a handler has to read
        // the elements again.
        raiseDataChange(ai_ID, Variant(), nothing());
        return;
    }
    // Must run before iUnit is replaced, because the old unit reaches the conversion only through
    // p.
    if (!ConvertPropValue(p, iNewUnit)) return;
    // The unit is set before the event, so a sink that reads the property sees value and unit
    // agree.
    p.iUnit = iNewUnit;
    raiseDataChange(ai_ID, p.vValue, nothing());
}

void PropertyTableObject::LoadProperties(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
    // Emptied on each load, so the list never mixes refusals from two loads; it stays empty when
    // refusing is off, as the loader then gets a null pointer.
    refused_.clear();
    kv3dom::LoadProperties(nodes, bLoadValues, properties_, arrays_, iNumProperties_,
                           refusesUnfitValues_ ? &refused_ : nullptr);
}

// Both records are built in locals first, so an exception while reading the element leaves the
// table unchanged. No event is raised, and refused_ keeps its entries.
void PropertyTableObject::TakeProperty(int32_t id, const platform::xml::Node& property) {
    tProperty p;
    tArray a;
    DefinePropertyDetails(property, p, true, a);
    propertyAt(id) = std::move(p);
    arrayAt(id) = std::move(a);
}

void PropertyTableObject::raiseDataChange(int32_t id, const Variant& vData, const Variant& vIndexes) const {
    if (bAllowEvents_) DataChange.raise(id, vData, vIndexes);
}

// An object Variant holding a null reference, which is distinct from an Empty one.
Variant PropertyTableObject::nothing() { return Variant(std::shared_ptr<Dispatch>()); }

}  // namespace kv3dom
