#pragma once
// The value services of the document model: unit conversion through the unit library, data
// type conversion, unit changes of a property's value, typed access to a tArray's elements and
// the default coefficients of thermal expansion; and object creation, calls by member name, the
// current project's modified flag, compressed databases and appending text to a file.
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"
#include "shared/datalib/clsDBFunctions.h"

namespace kv3dom {

using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

// Unit ids that name a unit system rather than a unit; never converted.
inline constexpr int32_t UnitNone = 0;
inline constexpr int32_t UnitMicrostrainsPerF = 50;
inline constexpr int32_t UnitMicrostrainsPerC = 51;
inline constexpr int32_t UnitMetric = 70;
inline constexpr int32_t UnitUSCS = 71;

// --- Units and data types ---------------------------------------------------------------

// The value (a number as it is, a text by its leading number) converted from one unit to
// another by the unit library; from 70 or 71 it comes back unconverted. A library status other
// than 1 logs "mod_Utility.ConvertUnit" and gives 0; a missing library or export logs
// "ConvertUnit" and gives 0.
float ConvertUnit(int32_t iFromUnit, int32_t iToUnit, const Variant& vValue);
// The same, telling whether the conversion succeeded (the result is set only then).
bool TryConvertUnit(int32_t iFromUnit, int32_t iToUnit, const Variant& vValue, float& result);

// The value converted between two units when both are given and differ, then to the data type.
// Raises what ConvertToDataType raises.
Variant ConvertValue(int32_t iDataType, const Variant& vValue, int32_t iFromUnit, int32_t iToUnit);

// The value as a value of the data type (eDataTypes): numbers and numeric text become Integer,
// Long (halves to even), Single, Double or Byte, anything else Integer 0; dates and date text
// become Date, anything else Empty; text (8) is returned as given; Boolean (11) raises for a
// value that is none; other types give Empty. Out of range raises Overflow (6).
Variant ConvertToDataType(int32_t iDataType, const Variant& vValue);

// Converts a String-typed property whose value holds a number from iUnit to iNewUnit (the text
// of the converted Single in general format); other properties are left alone. iUnit is not
// changed: the caller sets it. False when the conversion failed: the text stays as it was.
bool ConvertPropValue(tProperty& property, int32_t iNewUnit);

// Converts every element of a Single or String array property from iUnit to iNewUnit by one
// library call (texts through the array's Single copy, written back with the pattern sFormat,
// the general format when empty) and sets iUnit. Equal units do nothing. False when the
// library failed: values and iUnit stay as they were.
bool ConvertPropValueArray(tProperty& property, tArray& values, int32_t iNewUnit, const std::string& sFormat = {});

// Switches every unit-bearing property of a data object (called by member name:
// bAllowEvents, iNumProperties, GetPropUDT, SetUnit) to its default unit of the metric or US
// customary system, converting the values; raises no DataChange. Always True; raises what the
// object raises.
bool SetObjectUnitSystem(const DispatchPtr& object, bool bMetric);

// Element iIndex of the typed array of iDataType (2, 3, 4, 5, 7, 8, 17); Empty for other
// types or an index at or above iNumElements.
Variant GetArrayElementValue(const tArray& values, int32_t iIndex, int32_t iDataType);
// Stores the value, converted to the type, into element iIndex of that typed array.
void SetArrayElementValue(tArray& values, int32_t iIndex, int32_t iDataType, const Variant& vValue);
// Builds the typed array of iToType from the values held under iFromType (the source stays).
void ConvertArray(tArray& values, int32_t iFromType, int32_t iToType);

// Default coefficients of thermal expansion by aggregate type, converted into iUnit, as "0.0"
// text: of the aggregate (base unit 50) and of the concrete (base unit 51).
std::string GetDefaultAggCTE(int32_t iAggType, int32_t iUnit);
std::string GetDefaultPCCCTE(int32_t iAggType, int32_t iUnit);

// --- Objects, calls by name, files -------------------------------------------------------

// Member call types of OVCallByName.
inline constexpr int32_t VbMethod = 1;
inline constexpr int32_t VbGet = 2;
inline constexpr int32_t VbLet = 4;
inline constexpr int32_t VbSet = 8;

// A new object of the ProgID, or none on any failure; nothing is logged.
DispatchPtr TryCreateObject(const std::string& sProgID);

// Calls member sName of the object with the call type and, when args is an array, its 1 to 6
// elements in order (no list or an empty one: no arguments; seven or more: no call, Empty, no
// event). A failure logs "KV3DOM.OVCallByName" and gives Empty.
Variant OVCallByName(const DispatchPtr& object, const std::string& sName, int32_t iCallType,
                     const Variant& args = Variant::missing());
// The object returned by the property get sName; none (and an "OVCallByNameObject" event) on
// failure.
DispatchPtr OVCallByNameObject(const DispatchPtr& object, const std::string& sName);

// Sets bChanged of the current project unless it is running an analysis; nothing without a
// current project. Raises what the project raises.
void SetProjectChanged(bool bChanged);

// Unpacks the compressed database file into sTempFile (the local data folder + the file's name
// + "1") and opens dbFunctions' connection on it. False without a file (no temporary file is
// made), for a damaged container, or when the connection does not open. The caller closes the
// connection and deletes sTempFile.
bool OpenDBCompressed(ovdatlib::clsDBFunctions& dbFunctions, const std::string& sFile, std::string& sTempFile);

// Appends sText and CR LF to sFile (created when missing), as UTF-8.
void WriteOutputFile(const std::string& sFile, const std::string& sText);

}  // namespace kv3dom
