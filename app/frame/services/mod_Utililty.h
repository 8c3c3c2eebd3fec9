#pragma once
// The small user-interface routines of the pavement program that the frame, the views and the
// child forms share. None keeps state of its own.
#include <cstdint>

#include "platform/automation/Variant.h"

namespace kestravo3::mod_Utililty {

using platform::automation::Variant;

// A stored text as the variant type of the code: 2, 3, 4, 5 and 17 the number kinds (a text
// that is not numeric gives the 16-bit integer 0), 8 the value's plain text form, 11 a Boolean
// (the text "True" or "False" without regard to case, or a number, 0 being False; any other
// text is returned unconverted); any other code returns the value unconverted.
Variant CoerceVariant(const Variant& value, int32_t iType);

}  // namespace kestravo3::mod_Utililty
