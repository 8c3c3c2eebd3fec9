#include "platform/chart/AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    auto stepFor = [&](double range) {
        return settings.timeLabels ? niceTimeStep(range, settings.timeUnit, 5) : niceStep(range, 5);
    };
    const double rangeStep = stepFor(hi - lo);
    if (settings.roundRange) {
        if (!fixedMin) lo = std::floor(lo / rangeStep + 1e-9) * rangeStep;
        if (!fixedMax) hi = std::ceil(hi / rangeStep - 1e-9) * rangeStep;
    }
    AxisScale s;
    s.min = lo;
    s.max = hi;
    s.numSpacing = spacingOr(settings.numSpacing, stepFor(hi - lo), hi - lo);
    s.tickSpacing = spacingOr(settings.tickSpacing, s.numSpacing, hi - lo);
    s.gridSpacing = spacingOr(settings.gridSpacing, s.numSpacing, hi - lo);
    s.decimals = settings.decimals ? std::clamp(*settings.decimals, 0, 15) : decimalsFor(s.numSpacing);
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
