#pragma once
// The number and text layouts of the engine's text files: the fixed-width edit forms
// (Iw, Fw.d, Ew.d, Aw) with asterisks when a value does not fit, and list-directed records,
// which begin with one blank.
#include <cstdint>
#include <string>
#include <string_view>

namespace orfkv3::debug {

// Iw: the integer right-aligned in w columns; w asterisks when it needs more.
std::string format_i(std::int64_t value, int w);

// Fw.d: fixed point with d decimals, right-aligned in w columns; the leading zero of a value
// below 1 is dropped when only that makes it fit; otherwise w asterisks.
std::string format_f(double value, int w, int d);

// Ew.d: mantissa from 0.1 to below 1 with d digits, "E", the exponent's sign and two digits
// (90 with E10.3 is " 0.900E+02"); an exponent of three digits drops the "E". Right-aligned
// in w columns; w asterisks when it does not fit. NaN and infinities are written by name.
std::string format_e(double value, int w, int d);

// Aw: a text shorter than w right-aligned with leading blanks, a longer one cut to its first
// w characters (bytes: the engine's texts are single-byte).
std::string format_a(std::string_view text, int w);

// One list-directed record: a leading blank, then the items one after the other. Texts stand
// as they are; an integer follows a text directly and is set off from a preceding integer by
// one blank.
class ListRecord {
public:
    ListRecord() : line_(" ") {}
    ListRecord& text(std::string_view text);
    ListRecord& integer(std::int64_t value);
    // A real in free form, set off like an integer: digits significant digits, fixed point
    // for 0 and magnitudes from 0.1 to below 10^digits (564.299988), the E form otherwise
    // (0.123456789E+10).
    ListRecord& real(double value, int digits = 9);
    const std::string& str() const { return line_; }

private:
    std::string line_;
    bool afterNumber_ = false;
};

}  // namespace orfkv3::debug
