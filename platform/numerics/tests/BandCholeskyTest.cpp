#include "platform/numerics/BandCholesky.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::numerics
