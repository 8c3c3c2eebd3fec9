#pragma once
// Shared fixture of the survival wrappers' tests: a clean error state, the temporary folders
// pointed at a folder of the test's own that must stay empty (no message or scratch file may
// be left behind), and synthetic samples in the curve fit's observation layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"
#include "platform/numerics/tests/SurvivalReference.h"
#include "testsupport/TestSupport.h"

namespace orfkv3::testing {

class SurvivalTest : public MathTest {
protected:
    void SetUp() override {
        MathTest::SetUp();
        tmp_ = ovtest::freshTestFolder();
        for (const char* name : {"TMP", "TMPDIR", "TEMP"}) {
            const char* old = std::getenv(name);
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, tmp_.c_str(), 1);
        }
    }
    void TearDown() override {
        EXPECT_TRUE(std::filesystem::is_empty(tmp_)) << "a file was left in the temporary folder";
        const char* names[] = {"TMP", "TMPDIR", "TEMP"};
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) ::setenv(names[i], saved_[i]->c_str(), 1);
            else ::unsetenv(names[i]);
        }
        std::filesystem::remove_all(tmp_);
    }

    // Leaves an error of the given severity pending, as an earlier routine would.
    static void leave_pending_error(int32_t severity) {
        LOG_ORFERR("earlier failure", "earlier_routine", 77, severity);
    }

    std::filesystem::path tmp_;
    std::vector<std::optional<std::string>> saved_;
};

// Observations in the curve fit's layout: N rows of lower time, upper time, frequency and
// censoring code, column by column.
struct CurveData {
    std::vector<float> lower, upper, frequency, code;

    int32_t rows() const { return static_cast<int32_t>(lower.size()); }
    void add(float t, int32_t censoring, float u = 0.0f, float f = 1.0f) {
        lower.push_back(t);
        upper.push_back(u);
        frequency.push_back(f);
        code.push_back(static_cast<float>(censoring));
    }
    std::vector<float> matrix() const {
        std::vector<float> m(lower);
        m.insert(m.end(), upper.begin(), upper.end());
        m.insert(m.end(), frequency.begin(), frequency.end());
        m.insert(m.end(), code.begin(), code.end());
        return m;
    }
    // The same times in double precision for the reference estimates.
    survival_reference::Sample reference() const {
        survival_reference::Sample s;
        for (std::size_t i = 0; i < lower.size(); ++i) {
            s.times.push_back(lower[i]);
            s.failed.push_back(code[i] == 0.0f);
        }
        return s;
    }
};

// Times with the cumulative hazard H drawn by inverse transform (t = H^-1(-ln u)) from a fixed
// generator, right-censored at c when c > 0. The first two rows are the exact failures 1 and
// 1.1, so the survival grid of the curve fit runs from 1 in steps of 0.1.
template <typename InverseHazard>
CurveData sample_data(int n, double c, unsigned seed, InverseHazard inverse) {
    std::mt19937 generator(seed);
    CurveData d;
    d.add(1.0f, 0);
    d.add(1.1f, 0);
    for (int i = 2; i < n; ++i) {
        const double u = (static_cast<double>(generator()) + 0.5) / 4294967296.0;
        const auto t = static_cast<float>(inverse(-std::log(u)));
        if (c > 0 && t > c) d.add(static_cast<float>(c), 1);
        else d.add(t, 0);
    }
    return d;
}

// Weibull times of shape k and scale lambda: H(t) = (t / lambda)^k.
inline CurveData weibull_data(int n, double k, double lambda, double c, unsigned seed) {
    return sample_data(n, c, seed, [&](double e) { return lambda * std::pow(e, 1.0 / k); });
}

// Linear-hazard times: H(t) = a t + b t^2.
inline CurveData linear_hazard_data(int n, double a, double b, double c, unsigned seed) {
    return sample_data(n, c, seed, [&](double e) { return (-a + std::sqrt(a * a + 4.0 * b * e)) / (2.0 * b); });
}

}  // namespace orfkv3::testing
