/*
 * Lays out a number for a simple digit pattern by working out the text's length first and then
 * filling one string. readFixedPointPattern turns the pattern into counts; formatFixedPoint rounds
 * the digits by these counts and places them. A DigitBuffer holds the digits as a fraction with a
 * power of ten: 12.5 is "125" with exponent 2.
 */
#include "platform/automation/FixedPointFormat.h"

#include <algorithm>

#include "platform/automation/NumberText.h"
#include "platform/system/RegionalSettings.h"

namespace platform::automation::detail {

bool readFixedPointPattern(std::string_view pattern, FixedPointPattern& p) {
    p = {};
    int integerPlaceholders = 0;
    bool seenZero = false;
    for (const char c : pattern) {
        if (c == '.') {
            if (p.point || integerPlaceholders == 0) return false;
            p.point = true;
        } else if (c != '0' && c != '#') {
            return false;
        } else if (p.point) {
            ++p.fractionDigits;
            // "0.0#0#" needs three decimals, since its last "0" is the third placeholder.
            if (c == '0') p.minFractionDigits = p.fractionDigits;
        } else {
            ++integerPlaceholders;
            seenZero = seenZero || c == '0';
            if (seenZero) ++p.minIntegerDigits;
        }
    }
    return integerPlaceholders > 0;
}

std::string formatFixedPoint(double value, const FixedPointPattern& p, int significant) {
    DigitBuffer d;
    roundedDigits(value, significant, d);
    roundToDecimals(d, p.fractionDigits);
    const bool sign = value < 0 && d.count > 0;
    // A number that rounds to zero has no digits (its exponent then means nothing); the others
    // have no trailing zeros and none below the pattern's last decimal.
    const int wholeDigits = d.count > 0 ? std::max(d.exponent, 0) : 0;
    const int integerLength = std::max(wholeDigits, p.minIntegerDigits);
    // count - exponent is the number of decimals the value needs: 0.05 is "5" with exponent -1 and
    // needs 2; 1200 is "12" with exponent 4 and gives -2, so the pattern's minimum wins.
    const int fractionLength = d.count > 0 ? std::max(p.minFractionDigits, d.count - d.exponent) : p.minFractionDigits;
    std::string out(static_cast<size_t>(sign) + static_cast<size_t>(integerLength) + (p.point ? 1u : 0u) +
                        static_cast<size_t>(p.point ? fractionLength : 0),
                    '0');
    auto digitAt = [&](int pos) { return pos >= 0 && pos < d.count ? d.digits[pos] : '0'; };
    char* at = out.data();
    if (sign) *at++ = '-';
    // The string is already full of "0", so moving past them is enough.
    at += integerLength - wholeDigits;  // leading zeros the pattern asks for
    for (int pos = 0; pos < wholeDigits; ++pos) *at++ = digitAt(pos);
    if (p.point) {
        *at++ = platform::system::RegionalSettings::decimalSeparator();
        for (int j = 0; j < fractionLength; ++j) *at++ = digitAt(d.exponent + j);
    }
    return out;
}

}  // namespace platform::automation::detail
