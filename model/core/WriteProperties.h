#pragma once
// Writing a data object's property table into the Property elements of a template copy: the
// other half of the element format the loader reads. The project's save calls it for each of
// its objects.
#include <optional>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom {

// The pattern of array values written with bFormat (the result classes).
inline constexpr const char* kResultValueFormat = "0.###########";

// Writes vValue (or the ArrayElement texts), iUnit when the property has units and iLookupID
// when above 0, for every element whose iID lies within the object's table. The object is
// called by member name (iNumProperties, GetPropValue, GetPropUDT, GetArrayUDT). An array
// element is brought to the array's length first. A failure is logged through x's LogXMLEvent
// ("Project.WriteProperties", type 48, the object's type name "." the element's name) and the
// remaining elements are skipped.
void WriteProperties(const std::optional<platform::xml::NodeList>& nodes,
                     const std::shared_ptr<platform::automation::Dispatch>& object, bool bFormat,
                     ovdatlib::clsXMLFunctions& x);

}  // namespace kv3dom
