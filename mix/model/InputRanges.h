#pragma once
// What a value typed into a project's input may be: a whole decimal number ("." as the decimal
// point) inside its property's range. Ranges hold in either unit system (they bound at zero, or
// are percent, ratio or specific gravity, which have no unit).
#include <cstdint>
#include <optional>
#include <string>

namespace ovvantodom {

// The number a text spells out in full (blanks around it allowed); nothing for any other text.
std::optional<double> DecimalNumber(const std::string& text);

// Nothing when the text is allowed for the property; otherwise the message that says what is.
std::optional<std::string> InputRefusal(int32_t propertyId, const std::string& text);

}  // namespace ovvantodom
