/*
 * Reads numbers from text and writes numbers as text. Reading has a strict path, parseNumericText,
 * which demands that the whole text be a number, and a lenient one, Val, which takes what the text
 * starts with; both build a clean decimal string for decimalValue or hand "&H" and "&O" forms to
 * readRadix. Writing goes through roundedDigits, which reduces a value to decimal digits and an
 * exponent, and generalNumberText, which lays them out. No state is kept between calls.
 */
#include "platform/automation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/automation/LeadingNumber.h"
#include "platform/automation/Rounding.h"
#include "platform/automation/Variant.h"
#include "platform/system/RegionalSettings.h"

namespace platform::automation {

namespace detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Gives -1 for a character that is no digit of the radix, so '8' ends an octal number and 'G' a
// hexadecimal one.
int digitValue(char c, int radix) {
    int v = -1;
    if (isDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// A whole number in radix 16 or 8, as the platform types it: up to 16 bits an Integer, up to 32
// bits a Long (both wrapping to negative), larger values overflow.
NumberParse radixValue(uint64_t value, double& result) {
    // The narrowing casts make the sign: 0xFFFF gives -1 and 0x8000 gives -32768, but 0x10000 is
    // already a Long and stays 65536.
    if (value <= 0xFFFFu) result = static_cast<int16_t>(static_cast<uint16_t>(value));
    else if (value <= 0xFFFFFFFFu) result = static_cast<int32_t>(static_cast<uint32_t>(value));
    else return NumberParse::Overflow;
    return NumberParse::Ok;
}

// Converts a clean decimal text ("-12.5e3", no blanks or grouping) without the process locale.
NumberParse decimalValue(const std::string& clean, bool negativeExponent, double& result) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // from_chars reports too large and too small with the same code, so the exponent's sign tells
    // them apart: "1e-400" becomes 0 and "1e400" is an Overflow.
    if (ec == std::errc::result_out_of_range) {
        if (negativeExponent) {
            result = 0;
            return NumberParse::Ok;
        }
        return NumberParse::Overflow;
    }
    if (ec != std::errc() || ptr != clean.data() + clean.size()) return NumberParse::NotNumeric;
    result = v;
    return NumberParse::Ok;
}

// Reads "&H..." or "&O..." at the start of s (after the ampersand check); the digits end at the
// first character that is no digit of the radix. Sets `used` to the characters consumed.
NumberParse readRadix(std::string_view s, bool skipBlanksInside, double& result, size_t& used) {
    // Reads s[1] unchecked, so callers must have passed startsWithRadix first.
    int radix = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    uint64_t value = 0;
    size_t i = 2;
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (skipBlanksInside && isBlank(s[i])) continue;
        int d = digitValue(s[i], radix);
        if (d < 0) break;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        // Checking after each digit also keeps the 64-bit sum from wrapping, however long the text
        // is.
        if (value > 0xFFFFFFFFu) return NumberParse::Overflow;
        ++digits;
    }
    used = i;
    if (digits == 0) {
        result = 0;
        return NumberParse::NotNumeric;
    }
    return radixValue(value, result);
}

bool startsWithRadix(std::string_view s) {
    return s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o');
}

}  // namespace

// Strict reading: blanks are allowed only around the number, and anything left over makes it
// NotNumeric. The result is to be used only when Ok is returned.
NumberParse parseNumericText(std::string_view text, double& result) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return NumberParse::NotNumeric;
    if (startsWithRadix(s)) {
        size_t used = 0;
        NumberParse p = readRadix(s, false, result, used);
        if (p == NumberParse::Ok && used != s.size()) return NumberParse::NotNumeric;
        return p;
    }
    const char group = platform::system::RegionalSettings::groupSeparator();
    const char point = platform::system::RegionalSettings::decimalSeparator();
    // The clean text always gets '.' as its point and no grouping, whatever the regional
    // separators, because from_chars knows only that form.
    std::string clean;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            clean += s[i];
            // Digits on both sides of the point share one count, so ".5" and "5." are numbers and
            // "." alone is not. Group separators need a digit before them, but their spacing is
            // not checked: with a comma, "1,23" reads as 123.
            ++digits;
        } else if (s[i] == group && digits > 0) {
            continue;  // digit grouping inside the whole part
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == point) {
        clean += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            clean += s[i];
            ++digits;
        }
    }
    if (digits == 0) return NumberParse::NotNumeric;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            clean += s[i++];
        }
        int expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits) clean += s[i];
        // An exponent without digits fails here, whereas Val drops it: "1e" is not numeric, yet
        // Val gives 1.
        if (expDigits == 0) return NumberParse::NotNumeric;
    }
    if (i != s.size()) return NumberParse::NotNumeric;
    return decimalValue(clean, negativeExponent, result);
}

// Fills the buffer so that the absolute value is 0.DIGITS times ten to the exponent: 12.5 gives
// "125" with exponent 2. The sign is dropped and is the caller's to keep. Zero, infinities and NaN
// all leave count 0, so a caller that must tell them apart tests the value first. The parameter
// significant must be at least 1.
void roundedDigits(double value, int significant, DigitBuffer& d) {
    d.count = 0;
    d.exponent = 0;
    if (value == 0 || !std::isfinite(value)) return;
    char sci[80];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, significant - 1);
    // "d.ddde+XX", or "de+XX" for one digit: the exponent has two or three digits.
    const char* mark = res.ptr - 3;
    while (*mark != 'e') --mark;
    d.digits[0] = sci[0];
    d.count = 1;
    if (sci[1] == '.') {
        const auto fraction = static_cast<int>(mark - (sci + 2));
        std::memcpy(d.digits + 1, sci + 2, static_cast<size_t>(fraction));
        d.count += fraction;
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    int exp10 = 0;
    for (const char* c = mark + 2; c != res.ptr; ++c) exp10 = exp10 * 10 + (*c - '0');
    // One is added because the scientific form has a digit before the point and the buffer has
    // none: "1.25e+01" becomes 0.125 with exponent 2.
    d.exponent = (mark[1] == '-' ? -exp10 : exp10) + 1;
}

// Rounds halves away from zero on the decimal digits, not the binary value: 1.005 held as "1005"
// with exponent 1 becomes 1.01 at two decimals.
void roundToDecimals(DigitBuffer& d, int decimals) {
    // The number of leading digits that survive. Below 0 the value is under a tenth of the last
    // place and becomes zero; at exactly 0 the first digit can still round up, so 0.6 to no
    // decimals gives 1.
    const long keep = static_cast<long>(d.exponent) + decimals;
    if (keep >= d.count) return;
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = static_cast<int>(keep);
    if (up) {
        int i = d.count;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        // Every kept digit was 9, or none was kept, so a new leading 1 is needed: 9.99 to one
        // decimal goes from "99" to "100" with exponent 2, which is 10. The shift fits because at
        // least one digit was just dropped.
        if (i == 0) {
            std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.count));
            d.digits[0] = '1';
            ++d.count;
            d.exponent += 1;
        } else {
            d.digits[i - 1] += 1;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

std::string generalNumberText(double value, int significant) {
    if (std::isnan(value)) return "1.#QNAN";
    if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
    // Also catches negative zero, which would otherwise get a minus sign and have no digits to lay
    // out.
    if (value == 0) return "0";
    // The text is laid out in one buffer, since saving a project writes many thousands of numbers.
    DigitBuffer d;
    roundedDigits(value, significant, d);
    const char* digits = d.digits;
    const int count = d.count;
    const int e = d.exponent - 1;  // power of ten of the first digit
    char out[96];
    int n = 0;
    if (std::signbit(value)) out[n++] = '-';
    auto put = [&](const char* from, int length) {
        std::memcpy(out + n, from, static_cast<size_t>(length));
        n += length;
    };
    auto zeros = [&](int length) {
        std::memset(out + n, '0', static_cast<size_t>(length));
        n += length;
    };
    // Scientific form starts where the whole part would need more digits than the value carries,
    // or below 0.0001. With 15 digits, 1e15 gives "1E+15" and 0.00001 gives "1E-05", while 0.0001
    // stays plain.
    if (e >= significant || e < -4) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            put(digits + 1, count - 1);
        }
        out[n++] = 'E';
        out[n++] = e < 0 ? '-' : '+';
        const int magnitude = e < 0 ? -e : e;
        // The exponent has at least two digits, and three when needed, as in "1E+100".
        if (magnitude < 10) out[n++] = '0';
        n = static_cast<int>(std::to_chars(out + n, out + sizeof out, magnitude).ptr - out);
    } else if (e < 0) {
        out[n++] = '0';
        out[n++] = '.';
        // For 0.0012, e is -3, so two zeros go between the point and "12".
        zeros(-e - 1);
        put(digits, count);
    } else if (count <= e + 1) {
        put(digits, count);
        // Puts back the trailing zeros that roundedDigits stripped: 1200 is held as "12" with e of
        // 3, so two are added.
        zeros(e + 1 - count);
    } else {
        put(digits, e + 1);
        out[n++] = '.';
        put(digits + e + 1, count - e - 1);
    }
    return std::string(out, static_cast<size_t>(n));
}

}  // namespace detail

int32_t ValToLong(std::string_view text) {
    const double value = Val(text);
    if (!std::isfinite(value)) return 0;
    // Limiting comes before rounding, so that only values inside the Long range reach it: "3E9"
    // gives 2147483647, and "2.5" gives 2.
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return RoundHalfEvenToLong(value);
}

// Lenient reading: stops at the first character that cannot continue the number, so "1 2 apples"
// gives 12 and "1,234" gives 1. The point is '.' whatever the regional settings. Raises Overflow
// for a number too large.
double Val(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && detail::isBlank(s.front())) s.remove_prefix(1);
    if (detail::startsWithRadix(s)) {
        double result = 0;
        size_t used = 0;
        if (detail::readRadix(s, true, result, used) == detail::NumberParse::Overflow)
            throw ComError(errors::Overflow, "", "Overflow");
        // A prefix without digits, such as "&H", comes here too, with the 0 that readRadix set.
        return result;
    }
    // Collect sign, digits, one decimal point and an exponent, skipping blanks anywhere.
    std::string clean;
    bool point = false, exponent = false, negativeExponent = false;
    size_t mantissaDigits = 0, exponentDigits = 0;
    for (char c : s) {
        if (detail::isBlank(c)) continue;
        if (detail::isDigit(c)) {
            clean += c;
            (exponent ? exponentDigits : mantissaDigits)++;
        } else if ((c == '+' || c == '-') && clean.empty()) {
            if (c == '-') clean += '-';
            else clean += '+';
        } else if (c == '.' && !point && !exponent) {
            clean += '.';
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && !exponent && mantissaDigits > 0) {
            clean += 'e';
            exponent = true;
        } else if ((c == '+' || c == '-') && exponent && exponentDigits == 0 && clean.back() == 'e') {
            // The test on the last character lets in a single sign: in "1e+-5" the minus ends the
            // scan, and the result is 1.
            clean += c;
            negativeExponent = c == '-';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return 0;
    // Drop an incomplete exponent ("1e", "1e+") and the leading plus sign that from_chars refuses.
    if (exponent && exponentDigits == 0) {
        clean.erase(clean.find('e'));
        // The flag must go with the exponent, or a 400-digit number followed by "e-" would pass
        // for an underflow and give 0 instead of Overflow.
        negativeExponent = false;
    }
    if (!clean.empty() && clean[0] == '+') clean.erase(0, 1);
    double result = 0;
    if (detail::decimalValue(clean, negativeExponent, result) == detail::NumberParse::Overflow)
        throw ComError(errors::Overflow, "", "Overflow");
    return result;
}

bool ParseNumericText(std::string_view text, double& result) {
    return detail::parseNumericText(text, result) == detail::NumberParse::Ok;
}

// Empty counts as numeric; Null and dates do not. Text must be a number as a whole, so "12 apples"
// fails here although Val reads 12 from it.
bool IsNumeric(const Variant& value) {
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Boolean:
    case VarType::Byte: return true;
    case VarType::String: {
        double ignored = 0;
        return ParseNumericText(value.text(), ignored);
    }
    default: return false;
    }
}

// A plain number is not a date here, even though Format reads one as a date under a date pattern.
bool IsDate(const Variant& value) {
    if (value.type() == VarType::Date) return true;
    if (value.type() != VarType::String) return false;
    return platform::system::RegionalSettings::parseDateTime(value.text()).has_value();
}

// Seven digits hide the tail that widening to double exposes: 0.1f is about 0.10000000149 and
// still gives "0.1".
std::string SingleText(float value) { return detail::generalNumberText(value, 7); }
std::string DoubleText(double value) { return detail::generalNumberText(value, 15); }

std::string DateText(double date) { return platform::system::RegionalSettings::generalDate(ToCivil(date)); }

}  // namespace platform::automation
