#pragma once
// Independent maximum-likelihood estimates of exponential and Weibull samples with exact and
// right-censored times, for checking survival fits: closed forms and a one-dimensional
// profile-likelihood solve.
#include <cmath>
#include <cstddef>
#include <vector>

namespace survival_reference {

struct Sample {
    std::vector<double> times;
    std::vector<bool> failed;  // false: right-censored at the time
};

// Exponential: the mean is the total time on test over the number of failures.
inline double exponentialMean(const Sample& s) {
    double total = 0, failures = 0;
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        total += s.times[i];
        failures += s.failed[i] ? 1 : 0;
    }
    return total / failures;
}

struct WeibullEstimate {
    double shape;
    double logScale;
};

// Weibull: the shape k solves 1/k + sum_failed ln t / d - sum t^k ln t / sum t^k = 0 (found by
// bisection), then scale^k = sum t^k / d.
inline WeibullEstimate weibullProfile(const Sample& s) {
    double d = 0, sumLogFailed = 0;
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        if (!s.failed[i]) continue;
        d += 1;
        sumLogFailed += std::log(s.times[i]);
    }
    const auto powerSums = [&](double k, double& sumPow, double& sumPowLog) {
        sumPow = sumPowLog = 0;
        for (double t : s.times) {
            sumPow += std::pow(t, k);
            sumPowLog += std::pow(t, k) * std::log(t);
        }
    };
    double lo = 0.05, hi = 50.0;  // the equation falls from positive to negative
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        double sumPow, sumPowLog;
        powerSums(mid, sumPow, sumPowLog);
        (1.0 / mid + sumLogFailed / d - sumPowLog / sumPow > 0 ? lo : hi) = mid;
    }
    const double k = 0.5 * (lo + hi);
    double sumPow, sumPowLog;
    powerSums(k, sumPow, sumPowLog);
    return {k, std::log(sumPow / d) / k};
}

}  // namespace survival_reference
