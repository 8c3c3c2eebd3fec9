#include "mix/model/mod_Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mix/model/ApplicationServices.h"
#include "platform/automation/Rounding.h"
#include "shared/utility/UnitConversion.h"

namespace ovvantodom {

using namespace platform::automation;

namespace {

// The factor from the natural to the decimal logarithm, as the single-precision constant
// the digit count has always used (exact powers of ten below 1 count one decimal more).
constexpr double kLog10Factor = 0.4342945;

std::string fixedText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The number a numeric value or text holds; false for anything else.
bool numberOf(const Variant& value, double& number) {
    if (value.isNumberKind()) {
        number = value.toDouble();
        return true;
    }
    if (value.type() == VarType::Boolean) {
        number = value.toBoolean() ? -1.0 : 0.0;
        return true;
    }
    return value.isString() && ParseNumericText(value.text(), number);
}

ovutillib::UnitConversion& unitLibrary() {
    static ovutillib::UnitConversion library;  // the unit library, bound by name at its first call
    return library;
}

}  // namespace

std::string FormatSigDigits(float x, int32_t n) {
    // The Single as it reads in decimals, so that rounding decides on its shown digits.
    const double value = std::stod(SingleText(x));
    // In 64 bits, with n in its range: no count from a file can overflow the decimals.
    const int64_t digits = std::clamp<int64_t>(n, 1, kMaxSigDigits);
    int64_t d = 0;
    if (value != 0.0 && std::isfinite(value))
        d = digits - static_cast<int64_t>(std::floor(std::log(std::fabs(value)) * kLog10Factor)) - 1;
    if (d < 0) return fixedText(RoundHalfAwayFromZero(value), 0);
    const int decimals = static_cast<int>(std::min<int64_t>(d, 15));
    std::string text = fixedText(RoundHalfEvenDecimals(value, decimals), decimals);
    if (decimals == 0) text += '.';
    return text;
}

Variant ConvertToType(const Variant& value, int32_t iType) {
    double number = 0.0;
    const bool numeric = numberOf(value, number);
    switch (iType) {
    case 2: return Variant(numeric ? RoundHalfEvenToInteger(number) : int16_t{0});
    case 3: return Variant(numeric ? RoundHalfEvenToLong(number) : int32_t{0});
    case 4: return Variant(numeric ? static_cast<float>(number) : 0.0f);
    case 5: return Variant(numeric ? number : 0.0);
    case 7: return IsDate(value) ? Variant::fromDate(value.toDate()) : Variant();
    case 8: return value;
    case 11: return Variant(value.toBoolean());  // raises Type mismatch for other texts
    case 17: return Variant(numeric ? RoundHalfEvenToByte(number) : uint8_t{0});
    default: return Variant();
    }
}

Variant ConvertValueUnits(const ApplicationServices& app, const Variant& value, int32_t iType, int32_t iFromUnit,
                          int32_t iToUnit) {
    Variant converted = value;
    if (iToUnit != 0 && iFromUnit != 0 && iFromUnit != iToUnit)
        converted = Variant(ConvertUnit(app, iFromUnit, iToUnit, value));
    return ConvertToType(converted, iType);
}

float ConvertUnit(const ApplicationServices& app, int32_t iFromUnit, int32_t iToUnit, const Variant& value) {
    const auto oldValue = static_cast<float>(Val(value.toString()));
    float newValue = oldValue;
    if (!unitLibrary().ConvertUnit(iFromUnit, iToUnit, Variant(oldValue), newValue)) {
        app.logEvent(std::nullopt, "ConvertUnit",
                     "the unit library did not convert " + SingleText(oldValue) + " from unit " +
                         std::to_string(iFromUnit) + " to unit " + std::to_string(iToUnit),
                     48);
        return oldValue;
    }
    return newValue;
}

int32_t ArrayCount(const Variant& array) {
    if (!array.isArray()) return 0;
    const SafeArray& a = array.array();
    if (a.dims() == 0 || a.count() == 0) return 0;
    return std::abs(a.upperBound() - a.lowerBound()) + 1;
}

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + separator.size();
    }
}

}  // namespace ovvantodom
