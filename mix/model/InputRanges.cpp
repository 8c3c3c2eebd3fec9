#include "mix/model/InputRanges.h"

#include <charconv>
#include <cmath>

#include "mix/model/Project.h"

namespace ovvantodom {

namespace {

// low and high bound the value; a bound that is not included is exclusive; no high: unbounded.
struct InputRange {
    int32_t id;
    double low;
    bool lowIncluded;
    std::optional<double> high;
    const char* message;
};

// Specific gravities of concrete constituents lie well inside (0, 10]; costs and strengths are
// not negative (strengths and contents not zero); shares and desirabilities are percentages; a
// water-cementitious ratio is above 0 and, for any concrete, at most 2.
constexpr InputRange kRanges[] = {
    {sConstSpecificGravity, 0.0, false, 10.0, "Enter a number greater than 0 and at most 10."},
    {sConstCost, 0.0, true, std::nullopt, "Enter a number of 0 or more."},
    {sProportionLimitCoarse, 0.0, true, 100.0, "Enter a number from 0 to 100."},
    {sProportionLimitCementitious, 0.0, false, std::nullopt, "Enter a number greater than 0."},
    {sProportionLimitPozzolan, 0.0, true, 100.0, "Enter a number from 0 to 100."},
    {sProportionLimitWater, 0.0, false, 2.0, "Enter a number greater than 0 and at most 2."},
    {DesireRangeCostX, 0.0, true, std::nullopt, "Enter a number of 0 or more."},
    {DesireRangeCostY, 0.0, true, 100.0, "Enter a number from 0 to 100."},
    {DesireRangeEAStrengthX, 0.0, true, std::nullopt, "Enter a number of 0 or more."},
    {DesireRangeEAStrengthY, 0.0, true, 100.0, "Enter a number from 0 to 100."},
    {DesireRange28DayStrengthX, 0.0, true, std::nullopt, "Enter a number of 0 or more."},
    {DesireRange28DayStrengthY, 0.0, true, 100.0, "Enter a number from 0 to 100."},
    {sLabCost, 0.0, true, std::nullopt, "Enter a number of 0 or more."},
    {sLabEAStrength, 0.0, false, std::nullopt, "Enter a number greater than 0."},
    {sLab28DayStrength, 0.0, false, std::nullopt, "Enter a number greater than 0."},
};

constexpr const char* kNotANumber = "Enter a number, with \".\" as the decimal point.";

}  // namespace

std::optional<double> DecimalNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    std::string number = text.substr(first, last - first + 1);
    if (number.front() == '+') number.erase(0, 1);
    // Digits or a point must start the number (after a minus): no "inf", "nan" or hex.
    const std::size_t start = !number.empty() && number.front() == '-' ? 1 : 0;
    if (start >= number.size() || (number[start] != '.' && (number[start] < '0' || number[start] > '9')))
        return std::nullopt;
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::string> InputRefusal(int32_t propertyId, const std::string& text) {
    const auto value = DecimalNumber(text);
    if (!value) return std::string(kNotANumber);
    for (const InputRange& range : kRanges) {
        if (range.id != propertyId) continue;
        const bool aboveLow = range.lowIncluded ? *value >= range.low : *value > range.low;
        const bool belowHigh = !range.high || *value <= *range.high;
        if (aboveLow && belowHigh) return std::nullopt;
        return std::string(range.message);
    }
    return std::nullopt;
}

}  // namespace ovvantodom
