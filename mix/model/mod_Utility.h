#pragma once
// Typed values of texts, significant-digit formatting and unit conversions of the mix document
// model.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Variant.h"

namespace ovvantodom {

class ApplicationServices;

// x to n significant digits: d = n - floor(ln|x| * 0.4342945) - 1 decimals (0 for x = 0); a
// negative d gives x rounded to a whole number (halves away from zero) without a decimal point,
// otherwise x rounded to d decimals (halves to even) with exactly d decimals, and with a
// trailing decimal point when d is 0 ("12.").
// n is taken within 1 to kMaxSigDigits (the digits a Single can show, and more).
std::string FormatSigDigits(float x, int32_t n);
inline constexpr int32_t kMaxSigDigits = 15;

// The value as the variant type code: 2, 3, 4, 5, 17 a numeric text converted (whole numbers
// halves to even), else 0; 7 a date, else Empty; 8 the value unchanged; 11 a Boolean ("True",
// "False" or a number), anything else raises Type mismatch; any other code Empty.
platform::automation::Variant ConvertToType(const platform::automation::Variant& value, int32_t iType);

// The value converted between two unit ids (when both are given and differ), then typed.
platform::automation::Variant ConvertValueUnits(const ApplicationServices& app,
                                                const platform::automation::Variant& value, int32_t iType,
                                                int32_t iFromUnit, int32_t iToUnit);

// The value (its leading number, single precision) converted between unit ids by the unit
// library's unit_conv_wrapper, bound on first use. When the library refuses the conversion or
// cannot be called, the value comes back as it was and "ConvertUnit" (type 48) is logged, so a
// caller that writes the result keeps the value.
float ConvertUnit(const ApplicationServices& app, int32_t iFromUnit, int32_t iToUnit,
                  const platform::automation::Variant& value);

// The parts of text between separators (one part for a text without any).
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// |upper bound - lower bound| + 1 of a one-dimensional array; 0 for no array or no elements.
int32_t ArrayCount(const platform::automation::Variant& array);

}  // namespace ovvantodom
