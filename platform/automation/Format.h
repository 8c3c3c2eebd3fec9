#pragma once
// The platform's format patterns for numbers and dates, with the fixed en-US regional settings.
#include <string>
#include <string_view>

namespace platform::automation {

class Variant;

// Formats a value with a pattern:
// - numbers (and numeric text) with digit patterns: "0" a digit always shown, "#" a digit shown
//   when significant, "." the decimal point, "," between digit placeholders for digit grouping,
//   "%" percent, "E+0"/"E-0" exponent; literal text in quotes or after "\"; up to four sections
//   separated by ";" (positive; negative; zero; Null). Halves round away from zero on the
//   number's decimal digits (15 significant for Double, 7 for Single). "0.###########" of 2
//   gives "2.".
// - dates with d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, y (day of
//   year), w, AM/PM, am/pm, A/P, a/p, "/" and ":"; "m" right after an hour is minutes. Numbers
//   are read as dates where a date pattern asks.
// - the named formats "General Date", "Long Date", "Short Date", "Long Time", "Short Time",
//   "General Number", "Fixed", "Standard", "Percent", "Currency".
// - an empty pattern gives the general text form. Text that is not numeric is returned as it
//   is, whatever the pattern; Null gives "" (or the fourth section); Empty formats as 0 with a
//   number pattern and as "" with an empty pattern.
std::string Format(const Variant& value, std::string_view pattern);

// The number and date parts of Format, for callers that hold a plain number.
// significantDigits is the precision the number carries (15 for Double, 7 for Single).
std::string FormatNumber(double value, std::string_view pattern, int significantDigits = 15);
std::string FormatDate(double date, std::string_view pattern);

namespace detail {
// A digit pattern laid out by the general rules (sections, literals, grouping, percent,
// exponents); FormatNumber takes a shorter way for plain fixed-point patterns.
std::string formatDigitPattern(double value, std::string_view pattern, int significant);
}  // namespace detail

}  // namespace platform::automation
