#pragma once
// Numbers as the suite's files hold them, read strictly: the one reader that every file reader
// uses before it converts a number into a property's type. Unlike the platform's numeric-text
// rule (leading numbers, "&H" hexadecimal, type suffixes, thousands separators), only a plain
// decimal number is a number here, so that a damaged or hostile value is found, not guessed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::automation {

// An optional sign, digits with an optional "." and fraction (or a fraction alone), and an
// optional exponent ("e" or "E", optional sign, digits); blanks around it are allowed. Empty
// text, other text, hexadecimal, suffixes, NaN, infinities and values beyond a double are none.
std::optional<double> fileNumber(std::string_view text);

// A whole number within [lowest, highest]: a fileNumber without a fraction ("3" and "3.0", not
// "3.5"), none when outside the limits.
std::optional<int64_t> fileWholeNumber(std::string_view text, int64_t lowest, int64_t highest);

}  // namespace platform::automation
