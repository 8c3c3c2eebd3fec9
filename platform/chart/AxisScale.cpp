#include "platform/chart/AxisScale.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform::chart {

void DataExtent::include(double value) {
    if (!std::isfinite(value)) return;
    if (empty) {
        min = max = value;
        empty = false;
    } else {
        min = std::min(min, value);
        max = std::max(max, value);
    }
}

void DataExtent::include(const DataExtent& other) {
    if (other.empty) return;
    include(other.min);
    include(other.max);
    pad = std::max(pad, other.pad);
}

double niceStep(double range, int divisions) {
    if (!(range > 0) || !std::isfinite(range) || divisions < 1) return 1;
    const double raw = range / divisions;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    for (double candidate : {1.0, 2.0, 2.5, 5.0}) {
        if (normal <= candidate * (1 + 1e-9)) return candidate * magnitude;
    }
    return 10 * magnitude;
}

double niceTimeStep(double range, TimeUnit unit, int divisions) {
    if (!(range > 0) || !std::isfinite(range) || divisions < 1) return 1;
    const double raw = range / divisions;
    auto pick = [raw](std::initializer_list<double> steps) -> double {
        for (double s : steps) {
            if (raw <= s * (1 + 1e-9)) return s;
        }
        return 0;
    };
    double step = 0;
    switch (unit) {
    case TimeUnit::Hours: step = pick({1, 2, 3, 6, 12, 24}); break;
    case TimeUnit::Minutes:
    case TimeUnit::Seconds: step = pick({1, 2, 5, 10, 15, 30, 60}); break;
    case TimeUnit::Days: step = pick({1, 2, 7, 14}); break;
    default: break;
    }
    if (step > 0) return step;
    if (raw < 1) return niceStep(range, divisions);
    // Beyond the table: whole multiples of the largest entry.
    double unitStep = unit == TimeUnit::Hours ? 24 : (unit == TimeUnit::Minutes || unit == TimeUnit::Seconds) ? 60 : 1;
    return unitStep * niceStep(range / unitStep, divisions);
}

int decimalsFor(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    double scaled = step;
    for (int d = 0; d <= 6; ++d, scaled *= 10) {
        if (std::abs(scaled - std::nearbyint(scaled)) < 1e-7 * std::max(1.0, scaled)) return d;
    }
    return 6;
}

namespace {

// Steps of 1, 2, 2.5 and 5 times a power of ten, times unit, ascending, from about a thousandth
// of range to ten times range.
void niceCandidates(double range, double unit, std::vector<double>& out) {
    const double smallest = std::pow(10.0, std::floor(std::log10(range / unit / 1000)));
    for (double magnitude = smallest; magnitude * unit < range * 10; magnitude *= 10)
        for (double m : {1.0, 2.0, 2.5, 5.0}) out.push_back(m * magnitude * unit);
}

}  // namespace

double fittingStep(double range, const AxisSettings& settings, double lo, double hi) {
    const double fallback = settings.timeLabels ? niceTimeStep(range, settings.timeUnit, 5) : niceStep(range, 5);
    if (!(range > 0) || !std::isfinite(range) || !(settings.lengthPixels > 0) || !settings.labelPixels) return fallback;
    std::vector<double> candidates;
    std::vector<double> table;
    if (settings.timeLabels) {
        switch (settings.timeUnit) {
        case TimeUnit::Hours: table = {1, 2, 3, 6, 12, 24}; break;
        case TimeUnit::Minutes:
        case TimeUnit::Seconds: table = {1, 2, 5, 10, 15, 30, 60}; break;
        case TimeUnit::Days: table = {1, 2, 7, 14}; break;
        default: break;
        }
    }
    if (table.empty()) {
        niceCandidates(range, 1, candidates);
    } else {
        // Parts of one unit, the table, then multiples of its largest entry.
        std::vector<double> nice;
        niceCandidates(range, 1, nice);
        for (double c : nice)
            if (c < 1) candidates.push_back(c);
        candidates.insert(candidates.end(), table.begin(), table.end());
        nice.clear();
        niceCandidates(range, table.back(), nice);
        for (double c : nice)
            if (c > table.back() && c / table.back() >= 2 - 1e-9) candidates.push_back(c);
    }
    auto whole = [](double v, double step) { return std::abs(v / step - std::round(v / step)) < 1e-7; };
    for (double step : candidates) {
        if (range / step > 1000 || !whole(lo, step) || !whole(hi, step)) continue;
        const double room = step / range * settings.lengthPixels;
        // No text and gap fit in fewer pixels than this: such steps are not measured at all.
        constexpr double narrowest = 8;
        if (room >= narrowest && room >= settings.labelPixels(step, lo, hi)) return step;
        if (step >= fallback) break;
    }
    return fallback;
}

double estimatedTextPixels(std::string_view text, double em) {
    double units = 0;
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xC0) continue;  // a continuation byte of a UTF-8 character
        if (std::isdigit(c)) units += 0.64;
        else if (c == 'M' || c == 'W' || c == 'm' || c == 'w') units += 0.85;
        else if (std::isupper(c)) units += 0.72;
        else if (std::islower(c)) units += 0.6;
        else if (c == ' ') units += 0.32;
        else units += 0.5;
    }
    return units * em;
}

DataExtent dataRange(const DataExtent& data, const AxisSettings& settings) {
    DataExtent d;
    d.empty = data.empty && !settings.dataMin && !settings.dataMax;
    d.min = settings.dataMin ? *settings.dataMin : (data.empty ? 0 : data.min);
    d.max = settings.dataMax ? *settings.dataMax : (data.empty ? 0 : data.max);
    if (d.min > d.max) std::swap(d.min, d.max);
    d.pad = data.pad;
    return d;
}

namespace {

double spacingOr(const std::optional<double>& fixed, double automatic, double range) {
    double s = (fixed && *fixed > 0 && std::isfinite(*fixed)) ? *fixed : automatic;
    // Far too many lines would draw as a solid block: keep at most 1000 per axis.
    if (range / s > 1000) s = niceStep(range, 1000);
    return s;
}

}  // namespace

AxisScale computeScale(const DataExtent& data, const AxisSettings& settings) {
    DataExtent d = dataRange(data, settings);
    if (d.empty) {
        d.min = 0;
        d.max = 10;
    }
    const bool fixedMin = settings.min && std::isfinite(*settings.min);
    const bool fixedMax = settings.max && std::isfinite(*settings.max);
    double lo = fixedMin ? *settings.min : d.min - d.pad;
    double hi = fixedMax ? *settings.max : d.max + d.pad;
    if (lo > hi) {
        if (fixedMin && fixedMax) std::swap(lo, hi);
        else if (fixedMin) hi = lo;  // the automatic end follows the fixed one
        else lo = hi;
    }
    if (hi - lo <= std::abs(hi) * 1e-12) {
        const double width = lo != 0 ? std::abs(lo) * 0.1 : 1;
        if (!fixedMax) hi = lo + width;
        else if (!fixedMin) lo = hi - width;
        else hi = lo + width;
    }
    if (settings.headroom) {
        // Room beyond the data, so that bars and areas do not reach the frame; a range that
        // starts at zero or above stays above zero.
        const double room = (hi - lo) * 0.05;
        if (!fixedMax) hi += room;
        if (!fixedMin) lo = (lo >= 0 && lo - room < 0) ? 0 : lo - room;
    }
    // The ends round out to a step of about five divisions, whatever the chart's size, so that
    // a range read back (Max of an automatic axis) stays when the chart is resized; the
    // numbering then takes the finest step on those ends whose texts fit.
    const double rangeStep = settings.timeLabels ? niceTimeStep(hi - lo, settings.timeUnit, 5) : niceStep(hi - lo, 5);
    if (settings.roundRange) {
        if (!fixedMin) lo = std::floor(lo / rangeStep + 1e-9) * rangeStep;
        if (!fixedMax) hi = std::ceil(hi / rangeStep - 1e-9) * rangeStep;
    }
    AxisScale s;
    s.min = lo;
    s.max = hi;
    s.numSpacing = spacingOr(settings.numSpacing, fittingStep(hi - lo, settings, lo, hi), hi - lo);
    s.tickSpacing = spacingOr(settings.tickSpacing, s.numSpacing, hi - lo);
    s.gridSpacing = spacingOr(settings.gridSpacing, s.numSpacing, hi - lo);
    s.decimals = settings.decimals ? std::clamp(*settings.decimals, 0, 15) : decimalsFor(s.numSpacing);
    // A fixed precision coarser than the numbering step would write neighbouring numbers alike
    // (all small values read 0.00): the numbers get the decimals their step needs.
    if (s.numSpacing > 0 && s.numSpacing * std::pow(10.0, s.decimals) < 1 - 1e-9)
        s.decimals = std::max(s.decimals, decimalsFor(s.numSpacing));
    return s;
}

std::string formatNumber(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 15), value);
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace platform::chart
