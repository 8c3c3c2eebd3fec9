// Speed of the numerical routines at the sizes the engines use.
#include "platform/numerics/BoundedLeastSquares.h"
#include "platform/numerics/LinearRegression.h"
#include "platform/numerics/PolynomialFit.h"
#include "platform/numerics/RandomGenerator.h"
#include "platform/numerics/SortPermutation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace platform::numerics;

// One Monte Carlo run of the crack model draws 3001 deviates.
static void BM_NormalDeviates3001(benchmark::State& state) {
    // Seeded once before the loop: every run of the benchmark draws the same sequence, but each
    // pass continues it with new deviates.
    RandomGenerator g;
    (void)g.setSeed(12345);
    std::vector<double> z(3001);
    for (auto _ : state) {
        g.normals(z);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_NormalDeviates3001);

// Fits degree 8, which has nine coefficients, to 12 samples of a sine at x = 0 to 11, so three
// more points than unknowns.
static void BM_PolynomialFitDegree8(benchmark::State& state) {
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) {
        x.push_back(i);
        y.push_back(std::sin(0.3 * i));
    }
    for (auto _ : state) benchmark::DoNotOptimize(polynomialFit(x, y, 8));
}
BENCHMARK(BM_PolynomialFitDegree8);

// The mix engine's fit: 29 trial batches, 15 regressors, 3 responses.
static void BM_RegressionFitMixModel(benchmark::State& state) {
    const int n = 29;
    // 18 columns of 29 rows: 15 regressors, then 3 responses.
    std::vector<double> data(static_cast<std::size_t>(n * 18));
    unsigned s = 1;
    for (double& v : data) {
        // The unsigned product wraps by design. The upper 16 bits, divided by 65536, give a
        // repeatable value from 0 up to but not including 1.
        s = s * 1103515245u + 12345u;
        v = static_cast<double>(s >> 16) / 65536.0;
    }
    RegressionRequest request;
    request.independentColumns.resize(15);
    std::iota(request.independentColumns.begin(), request.independentColumns.end(), 0);
    request.dependentColumns = {15, 16, 17};
    for (auto _ : state) {
        RegressionFit fit = regressionFit(MatrixView{data, n, 18, n}, request);
        for (int k = 0; k < 3; ++k) {
            // Each response has 16 coefficients, one more than the regressors, so response 2
            // starts at 32. The index 4 * k picks the diagonal of the 3 by 3 cross products: 0, 4,
            // 8.
            std::span<const double> b(fit.coefficients.data() + 16 * k, 16);
            benchmark::DoNotOptimize(regressionStatistics(true, {}, b, fit.r, fit.errorDegreesOfFreedom,
                                                          fit.errorCrossProducts[static_cast<std::size_t>(4 * k)]));
        }
    }
}
BENCHMARK(BM_RegressionFitMixModel);

// The strengths come from the fitted formula itself with 4000, 10 and 0.8, about 2435 at t = 24,
// so an exact solution exists inside the bounds.
static void BM_MaturityFit(benchmark::State& state) {
    const std::vector<double> t = {6, 12, 24, 48, 72, 168, 336, 672};
    std::vector<double> s;
    for (double ti : t) s.push_back(4000 * std::exp(-std::pow(10 / ti, 0.8)));
    auto residuals = [&](std::span<const double> p, std::span<double> f) {
        for (std::size_t i = 0; i < t.size(); ++i) f[i] = p[0] * std::exp(-std::pow(p[1] / t[i], p[2])) - s[i];
    };
    // Stores the derivatives column by column, eight rows per parameter: 0 to 7, 8 to 15, 16 to
    // 23. They must be changed together with the residual formula.
    auto jacobian = [&](std::span<const double> p, std::span<double> j) {
        const std::size_t m = t.size();
        for (std::size_t i = 0; i < m; ++i) {
            const double a = std::pow(p[1] / t[i], p[2]), e = std::exp(-a);
            j[i] = e;
            j[m + i] = -p[0] * (p[2] / p[1]) * a * e;
            j[2 * m + i] = -p[0] * std::log(p[1] / t[i]) * a * e;
        }
    };
    const std::vector<double> start = {1200, 20, 0.6}, lower = {50, 1, 0.01}, upper = {5000, 500, 10};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            boundedLeastSquares(residuals, jacobian, static_cast<int>(t.size()), start, lower, upper));
}
BENCHMARK(BM_MaturityFit);

// The selection of virtual mixes sorts 4096 overall desirabilities.
static void BM_Sort4096(benchmark::State& state) {
    std::vector<float> values(4096), sorted(4096);
    std::vector<std::int32_t> perm(4096);
    unsigned s = 3;
    for (float& v : values) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s % 10000) / 10000.0f;
    }
    for (auto _ : state) {
        // Restores 1 to 4096 so each sort starts from the same permutation; this refill is timed
        // too.
        std::iota(perm.begin(), perm.end(), 1);
        benchmark::DoNotOptimize(sortWithPermutation(values, sorted, perm));
    }
}
BENCHMARK(BM_Sort4096);
