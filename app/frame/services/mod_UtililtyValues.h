#pragma once
// The utility routine that turns stored texts into values of a type.
#include <cstdint>

#include "platform/automation/Variant.h"

namespace kestravo3 {

// A stored text as the variant type of the code: 2, 3, 4, 5 and 17 the number kinds (a text
// that is not numeric gives the 16-bit integer 0), 8 the value's plain text form, 11 a Boolean
// (the text "True" or "False" without regard to case, or a number, 0 being False; any other
// text is returned unconverted); any other code returns the value unconverted.
platform::automation::Variant CoerceVariant(const platform::automation::Variant& value, int32_t iType);

}  // namespace kestravo3
