#pragma once
// Filling a class's property table from its Property elements: the table (records 0 to
// iNumProperties, sized by the last element's iID), one element's definition and value, unit
// lists and array values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "platform/xml/Node.h"

namespace kv3dom {

// The most records one table may hold; a larger iID is refused before anything is allocated.
inline constexpr int32_t kMaxPropertyId = 100000;

// Rebuilds the table from the Property elements (no list: the table stays as it is; an empty
// list: one zero record). Elements are taken by position while below the list's length; one
// with a non-numeric iID is skipped, one whose id lies above the table's bound is skipped with a
// "DefinePropertyDetails" event. Yields to the event loop after each element. A last iID that
// is negative or above kMaxPropertyId raises Subscript out of range (9); nothing else is
// trapped here.
//
// With bLoadValues, a value (or array element) that is not one its property may hold
// (fileValueFits: NaN, infinities, text in a number, a value beyond its type or range) is not
// taken: the property stays Empty (an array keeps its zeros), and the id with the refused text
// goes to `refused` when given, for the caller to put the template's default in its place.
struct RefusedValue {
    int32_t id = 0;
    std::string text;
};
void LoadProperties(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues,
                    std::vector<tProperty>& properties, std::vector<tArray>& arrays, int32_t& iNumProperties,
                    std::vector<RefusedValue>* refused = nullptr);

// Reads one Property element into p (and its values into a for an array). A failure is the
// "DefinePropertyDetails" event; the fields read so far stay.
// With `refused`, a value that does not fit (see LoadProperties) is not taken and its text is
// stored there; without, every value is taken as it converts.
void DefinePropertyDetails(const platform::xml::Node& node, tProperty& p, bool bLoadValues, tArray& a,
                           std::optional<std::string>* refused = nullptr);

// iUnitList from a comma-separated text; an empty text changes nothing.
void SetUnitList(tProperty& p, const std::string& sList);

// Sizes the array to the ArrayElement elements, reads their caption ids and, with
// bLoadValues, their values in iDataType. A value that does not convert is the
// "mod_XML.GetArray" event; the remaining elements stay zero.
void GetArray(tArray& a, const std::optional<platform::xml::NodeList>& elements, int32_t iDataType, bool bLoadValues);

// Sizes a Long or Single array to n zero elements (n <= 0: empty, bounds -1); other types only
// get the counters.
void DimArray(int32_t n, tArray& a, int32_t iDataType);

}  // namespace kv3dom
