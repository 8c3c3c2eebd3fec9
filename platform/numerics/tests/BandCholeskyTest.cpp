#include "platform/numerics/BandCholesky.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace platform::numerics {
namespace {

// A symmetric positive definite matrix of order n with kd diagonals each side, dense and in
// band storage: A(i, j) = 1 / (1 + |i - j|) off the diagonal, kd + 2 on it.
struct BandSystem {
    int n, kd;
    std::vector<double> dense, band;
    BandSystem(int order, int subdiagonals)
        : n(order), kd(subdiagonals), dense(static_cast<std::size_t>(order * order), 0.0),
          band(static_cast<std::size_t>((subdiagonals + 1) * order), 0.0) {
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n && i <= j + kd; ++i) {
                const double a = i == j ? kd + 2.0 : 1.0 / (1.0 + i - j);
                dense[static_cast<std::size_t>(i * n + j)] = dense[static_cast<std::size_t>(j * n + i)] = a;
                band[static_cast<std::size_t>(j * (kd + 1) + (i - j))] = a;
            }
    }
    std::vector<double> times(const std::vector<double>& x) const {
        std::vector<double> b(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                b[static_cast<std::size_t>(i)] += dense[static_cast<std::size_t>(i * n + j)] * x[static_cast<std::size_t>(j)];
        return b;
    }
};

TEST(BandCholesky, SolvesBandSystemsOfEveryWidth) {
    for (const auto& [n, kd] : std::vector<std::pair<int, int>>{{1, 0}, {5, 0}, {5, 1}, {12, 3}, {40, 7}, {6, 5}}) {
        BandSystem sys(n, kd);
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::sin(1.0 + i) * (i % 3 == 0 ? 1e3 : 1.0);
        std::vector<double> b = sys.times(x);
        const Status st = solveBandCholesky(sys.band, n, kd, b);
        ASSERT_TRUE(st.ok()) << n << " " << kd << ": " << st.message;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-12 * 1e3) << n << " " << kd << " " << i;
    }
    // The band may lie in a larger array; an empty system is solved at once.
    BandSystem sys(4, 1);
    sys.band.resize(sys.band.size() + 3, 7.0);
    std::vector<double> b = sys.times({1, 2, 3, 4});
    b.push_back(99.0);
    ASSERT_TRUE(solveBandCholesky(sys.band, 4, 1, b).ok());
    EXPECT_NEAR(b[3], 4.0, 1e-13);
    EXPECT_EQ(b[4], 99.0);
    EXPECT_TRUE(solveBandCholesky({}, 0, 0, {}).ok());
}

TEST(BandCholesky, RefusesWhatItCannotSolve) {
    // Not positive definite: a negative pivot in the third column, the load left as it was.
    BandSystem sys(5, 1);
    sys.band[2 * 2] = -1.0;
    std::vector<double> b = {1, 2, 3, 4, 5};
    Status st = solveBandCholesky(sys.band, 5, 1, b);
    EXPECT_EQ(st.condition, Condition::NotPositiveDefinite);
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4, 5}));

    // A NaN off the diagonal reaches the solution, an infinite load too.
    BandSystem nan(5, 1);
    nan.band[2 * 2 + 1] = std::numeric_limits<double>::quiet_NaN();
    st = solveBandCholesky(nan.band, 5, 1, b);
    EXPECT_EQ(st.condition, Condition::NonFiniteSolution);
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4, 5}));
    BandSystem inf(5, 1);
    b[1] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(solveBandCholesky(inf.band, 5, 1, b).condition, Condition::NonFiniteSolution);

    // Sizes: more diagonals than the order allows, storage or load too short, negative counts.
    BandSystem ok(5, 1);
    std::vector<double> r(5, 1.0);
    EXPECT_EQ(solveBandCholesky(ok.band, 5, 5, r).condition, Condition::InvalidArgument);
    EXPECT_EQ(solveBandCholesky(std::span<double>(ok.band).first(9), 5, 1, r).condition, Condition::InvalidArgument);
    EXPECT_EQ(solveBandCholesky(ok.band, 5, 1, std::span<double>(r).first(4)).condition, Condition::InvalidArgument);
    EXPECT_EQ(solveBandCholesky(ok.band, -1, 0, r).condition, Condition::InvalidArgument);
    EXPECT_EQ(solveBandCholesky(ok.band, 5, -1, r).condition, Condition::InvalidArgument);
}

// A positive definite system of a band block A (BandSystem), coupled to `g` more equations:
// C(i, c) = 0.3 / (1 + i + c) for every interior equation i, B diagonal (g + 2) plus 0.1 off it.
struct CoupledSystem {
    BandSystem a;
    int g;
    std::vector<double> coupling, lower;  // n x g and g x g, column-major
    CoupledSystem(int n, int kd, int count)
        : a(n, kd), g(count), coupling(static_cast<std::size_t>(n * count)), lower(static_cast<std::size_t>(count * count)) {
        for (int c = 0; c < g; ++c) {
            for (int i = 0; i < n; ++i) coupling[static_cast<std::size_t>(c * n + i)] = 0.3 / (1.0 + i + c);
            for (int r = 0; r < g; ++r) lower[static_cast<std::size_t>(c * g + r)] = r == c ? g + 2.0 : 0.1;
        }
    }
    // The full matrix times x (the interior first).
    std::vector<double> times(const std::vector<double>& x) const {
        const auto n = static_cast<std::size_t>(a.n), m = static_cast<std::size_t>(g);
        std::vector<double> xi(x.begin(), x.begin() + a.n), b = a.times(xi);
        b.resize(n + m, 0.0);
        for (std::size_t c = 0; c < m; ++c)
            for (std::size_t i = 0; i < n; ++i) {
                b[i] += coupling[c * n + i] * x[n + c];
                b[n + c] += coupling[c * n + i] * x[i];
            }
        for (std::size_t c = 0; c < m; ++c)
            for (std::size_t r = 0; r < m; ++r) b[n + r] += lower[c * m + r] * x[n + c];
        return b;
    }
};

TEST(BandCholesky, CondensedEquationsGiveTheSolutionOfTheWholeSystem) {
    for (const auto& [n, kd, g] : std::vector<std::array<int, 3>>{{12, 3, 3}, {30, 6, 5}, {5, 0, 1}, {6, 2, 0}, {0, 0, 2}}) {
        CoupledSystem sys(n, kd, g);
        const auto nn = static_cast<std::size_t>(n), gg = static_cast<std::size_t>(g);
        std::vector<double> x(nn + gg);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.7 * static_cast<double>(i)) * (i % 4 == 0 ? 50.0 : 1.0);
        const std::vector<double> b = sys.times(x);
        std::vector<double> band = sys.a.band, w = sys.coupling, schur = sys.lower;
        ASSERT_TRUE(condenseBand(band, n, kd, w, g, schur).ok()) << n << " " << g;
        // The condensed matrix is symmetric and its load that of the condensed equations.
        for (std::size_t r = 0; r < gg; ++r)
            for (std::size_t c = 0; c < gg; ++c) EXPECT_EQ(schur[c * gg + r], schur[r * gg + c]);
        // The condensed load b_g - C^T A^-1 b_i, with the factor condenseBand left.
        std::vector<double> interior(b.begin(), b.begin() + n), load(b.begin() + n, b.end());
        ASSERT_TRUE(solveWithBandFactor(band, n, kd, interior).ok());
        for (std::size_t c = 0; c < gg; ++c)
            for (std::size_t i = 0; i < nn; ++i) load[c] -= sys.coupling[c * nn + i] * interior[i];
        ASSERT_TRUE(solveDenseCholesky(schur, g, load).ok());
        for (std::size_t c = 0; c < gg; ++c) EXPECT_NEAR(load[c], x[nn + c], 1e-12 * 50) << n << " " << g << " " << c;
        // The interior from the condensed solution: A x_i = b_i - C x_g.
        std::vector<double> bi(b.begin(), b.begin() + n);
        for (std::size_t c = 0; c < gg; ++c)
            for (std::size_t i = 0; i < nn; ++i) bi[i] -= sys.coupling[c * nn + i] * load[c];
        std::vector<double> fresh = sys.a.band;
        ASSERT_TRUE(solveBandCholesky(fresh, n, kd, bi).ok());
        for (std::size_t i = 0; i < nn; ++i) EXPECT_NEAR(bi[i], x[i], 1e-11 * 50) << n << " " << g << " " << i;
    }
}

TEST(BandCholesky, RefusesCondensationsAndDenseSystemsItCannotSolve) {
    // An interior that is not positive definite; sizes too short.
    CoupledSystem sys(6, 1, 2);
    sys.a.band[2 * 2] = -1.0;
    std::vector<double> schur = sys.lower;
    EXPECT_EQ(condenseBand(sys.a.band, 6, 1, sys.coupling, 2, schur).condition, Condition::NotPositiveDefinite);
    EXPECT_EQ(condenseBand(sys.a.band, 6, 1, std::span<double>(sys.coupling).first(11), 2, schur).condition,
              Condition::InvalidArgument);
    std::vector<double> interior(6, 1.0);
    EXPECT_EQ(solveWithBandFactor(sys.a.band, 6, 1, std::span<double>(interior).first(5)).condition,
              Condition::InvalidArgument);
    // A factor that gives a solution that is not finite; the load as it was.
    BandSystem factor(6, 1);
    factor.band[3] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(solveWithBandFactor(factor.band, 6, 1, interior).condition, Condition::NonFiniteSolution);
    EXPECT_EQ(interior, std::vector<double>(6, 1.0));

    // Dense: a solution, a matrix that is not positive definite, an infinite load; the load as it
    // was.
    std::vector<double> a = {4, 1, 0, 1, 3, 1, 0, 1, 2}, b = {5, 5, 3};
    ASSERT_TRUE(solveDenseCholesky(a, 3, b).ok());
    for (double v : b) EXPECT_NEAR(v, 1.0, 1e-14);
    std::vector<double> indefinite = {1, 2, 0, 2, 1, 0, 0, 0, 1}, r = {1, 2, 3};
    EXPECT_EQ(solveDenseCholesky(indefinite, 3, r).condition, Condition::NotPositiveDefinite);
    EXPECT_EQ(r, (std::vector<double>{1, 2, 3}));
    std::vector<double> spd = {4, 1, 0, 1, 3, 1, 0, 1, 2}, inf = {1, std::numeric_limits<double>::infinity(), 3};
    EXPECT_EQ(solveDenseCholesky(spd, 3, inf).condition, Condition::NonFiniteSolution);
    EXPECT_EQ(inf[0], 1.0);
    EXPECT_EQ(solveDenseCholesky(a, 3, std::span<double>(r).first(2)).condition, Condition::InvalidArgument);
    EXPECT_TRUE(solveDenseCholesky({}, 0, {}).ok());
}

}  // namespace
}  // namespace platform::numerics
