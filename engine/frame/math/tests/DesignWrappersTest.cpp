/*
 * Checks the wrapper that lays out experimental runs between given limits (IMSL_RCOMP) and the one
 * that turns observations into percentages per class (IMSL_OWFRQ). Runs come back as rows of a
 * column-major table, which the tests read through at() and reduce to sign patterns with
 * factorial_patterns(). Output arrays are often larger than needed or preset to a sentinel, so
 * that a stray write shows. The rejection tests also compare the shared error state, which
 * therefore has to be reset before every rejected call. One test leaves an earlier error in that
 * state on purpose and expects successful calls to work and to keep it.
 */
#include "engine/frame/math/DesignWrappers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

class DesignWrappersTest : public MathTest {};

// Element of a column-major table, with run and variable counted from 0: variable 1 of run 29 at
// ldx 32 is x[1 * 32 + 29] = x[61]. ldx is the allocated column length, not the number of runs in
// use.
float at(const std::vector<float>& x, int32_t ldx, int32_t run, int32_t variable) {
    return x[static_cast<std::size_t>(variable * ldx + run)];
}

// The distinct sign patterns (a bit per variable above its centre) of runs first to last - 1.
std::set<uint32_t> factorial_patterns(const std::vector<float>& x, int32_t ldx, const std::vector<float>& xmin,
                                      const std::vector<float>& xmax, int32_t first, int32_t last) {
    std::set<uint32_t> patterns;
    for (int32_t run = first; run < last; ++run) {
        uint32_t pattern = 0;
        // A run with variables 0 and 2 above their centres gives binary 101 = 5. A value exactly
        // on the centre sets no bit, so the pattern means something for the factorial runs but not
        // for centre or axial runs, whose variables mostly sit on the centre.
        for (std::size_t j = 0; j < xmin.size(); ++j)
            if (at(x, ldx, run, static_cast<int32_t>(j)) > (xmin[j] + xmax[j]) / 2.0f) pattern |= 1u << j;
        patterns.insert(pattern);
    }
    return patterns;
}

// Four variables and 5 centre runs give 2^4 = 16 factorial runs, then the 5 centre runs, then 2 *
// 4 = 8 axial runs: 29 in that order. The loops below depend on the order, reading rows 0-15,
// 16-20 and 21-28.
TEST_F(DesignWrappersTest, TwentyNineRunDesign) {
    const std::vector<float> xmin{0.0f, 10.0f, -1.0f, 100.0f}, xmax{1.0f, 30.0f, 1.0f, 400.0f};
    // Longer than the 29 runs, so rows 29 to 31 of a column are padding that must keep the -99
    // preset. It also exposes a mix-up of run count and leading dimension.
    constexpr int32_t kLdx = 32;
    std::vector<float> x(kLdx * 4, -99.0f);
    int32_t nrun = 0;
    ASSERT_EQ(IMSL_RCOMP(4, xmin, xmax, 5, 0, nrun, x, kLdx), 1) << message();
    ASSERT_EQ(nrun, 29);
    EXPECT_FALSE(ORF_ERR());
    // With 16 factorial runs out of 29: sqrt(464) = 21.541, less 16 and halved is 2.770, whose
    // root is 1.6644. The axial runs lie on the limits, half a range from the centre, and stand
    // for a distance alpha, so the factorial runs at distance 1 lie 0.5 / 1.6644 = 0.3004 of the
    // range from the centre.
    const double alpha = std::sqrt((std::sqrt(16.0 * 29.0) - 16.0) / 2.0);
    EXPECT_NEAR(alpha, 1.6644, 1e-4);
    for (int32_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const float centre = (xmin[j] + xmax[j]) / 2.0f, range = xmax[j] - xmin[j];
        int highs = 0;
        for (int32_t run = 0; run < 16; ++run) {  // factorial runs at about 0.3004 of the range
            // Dividing by the range (1, 20, 2 and 300 here) lets one tolerance serve all four
            // variables.
            const float offset = (at(x, kLdx, run, j) - centre) / range;
            EXPECT_NEAR(std::abs(offset), 0.3004f, 1e-4f);
            EXPECT_NEAR(std::abs(offset), 1.0 / (2.0 * alpha), 1e-6);
            highs += offset > 0.0f;
        }
        // In a full two-level design a variable is high in exactly half of the 16 runs.
        EXPECT_EQ(highs, 8);
        for (int32_t run = 16; run < 21; ++run) EXPECT_EQ(at(x, kLdx, run, j), centre);  // rows 17 to 21
        for (int32_t axial = 0; axial < 4; ++axial) {  // rows 22 to 29, two per variable
            // Axial pair k occupies 0-based rows 21 + 2k (lower limit) and 22 + 2k (upper limit);
            // k = 3 gives rows 27 and 28. The other variables stay on their centres, which are
            // 0.5, 20, 0 and 250 and exact in float, hence the comparison without a tolerance.
            EXPECT_EQ(at(x, kLdx, 21 + 2 * axial, j), axial == j ? xmin[j] : centre);
            EXPECT_EQ(at(x, kLdx, 22 + 2 * axial, j), axial == j ? xmax[j] : centre);
        }
        EXPECT_EQ(at(x, kLdx, 29, j), -99.0f);  // nothing past NRUN
    }
    // Sixteen distinct patterns from sixteen runs also rule out a repeated run.
    EXPECT_EQ(factorial_patterns(x, kLdx, xmin, xmax, 0, 16).size(), 16u);  // the full 2^4 design
}

TEST_F(DesignWrappersTest, FiveVariableReplicates) {
    const std::vector<float> xmin(5, 0.0f), xmax(5, 1.0f);
    std::set<uint32_t> both;
    for (int32_t ifrep : {0, 1}) {
        SCOPED_TRACE(ifrep);
        std::vector<float> x(40 * 5);
        int32_t nrun = 0;
        ASSERT_EQ(IMSL_RCOMP(5, xmin, xmax, 3, ifrep, nrun, x, 40), 1);
        EXPECT_EQ(nrun, 26 + 3);
        // F = 16 factorial runs, at 1/(2 alpha) of the range from the centre.
        const double alpha = std::sqrt((std::sqrt(16.0 * nrun) - 16.0) / 2.0);
        for (int32_t run = 0; run < 16; ++run)
            for (int32_t j = 0; j < 5; ++j) EXPECT_NEAR(std::abs(at(x, 40, run, j) - 0.5f), 1.0 / (2.0 * alpha), 1e-6);
        const std::set<uint32_t> patterns = factorial_patterns(x, 40, xmin, xmax, 0, 16);
        EXPECT_EQ(patterns.size(), 16u);
        both.insert(patterns.begin(), patterns.end());
    }
    // Each half has 16 patterns, so a union of 32 = 2^5 is possible only if the halves share none.
    EXPECT_EQ(both.size(), 32u);  // the two half fractions make up the full design
}

TEST_F(DesignWrappersTest, ReplicateIsNotReadBelowFiveVariables) {
    const std::vector<float> xmin(4, 0.0f), xmax(4, 1.0f);
    std::vector<float> principal(30 * 4);
    int32_t nrun = 0;
    ASSERT_EQ(IMSL_RCOMP(4, xmin, xmax, 2, 0, nrun, principal, 30), 1);
    // 7 and -1 would be poor choices of a half fraction, yet with four variables they are accepted
    // and change nothing. The whole tables are compared, including the rows past the 16 + 2 + 8 =
    // 26 runs, which start as zero in both.
    for (int32_t ifrep : {1, 7, -1}) {
        SCOPED_TRACE(ifrep);
        std::vector<float> x(30 * 4);
        EXPECT_EQ(IMSL_RCOMP(4, xmin, xmax, 2, ifrep, nrun, x, 30), 1);
        EXPECT_EQ(x, principal);
        EXPECT_FALSE(ORF_ERR());
    }
}

TEST_F(DesignWrappersTest, DesignRejectionsLeaveTheOutputs) {
    // Thirteen entries, so that the thirteen-variable row is refused for its count and not for
    // short limit arrays.
    const std::vector<float> lo(13, 0.0f), hi(13, 1.0f), flat(13, 0.0f);
    const struct {
        const char* name;
        int32_t nvar, ncentr, ifrep, ldx;
        // Points at one of the vectors above, which outlive the table. The lower limits are lo in
        // every row, so flat makes upper and lower limits equal.
        const std::vector<float>* xmax;
    } table[] = {
        {"one variable", 1, 2, 0, 40, &hi},
        {"thirteen variables", 13, 2, 0, 40, &hi},
        {"no centre run", 3, 0, 0, 40, &hi},
        {"replicate out of range", 5, 1, 2, 40, &hi},
        {"upper limit not above the lower", 3, 1, 0, 40, &flat},
        {"leading dimension below the runs", 3, 1, 0, 10, &hi},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The fixture resets the error state once per test, not per row. Without this a row could
        // pass on the message left by the row before it.
        ERRHNDLR_INI();
        std::vector<float> x(40 * 13, -99.0f);
        int32_t nrun = -5;
        EXPECT_EQ(IMSL_RCOMP(row.nvar, lo, *row.xmax, row.ncentr, row.ifrep, nrun, x, row.ldx), 3);
        expect_failure("error calling imsl RCOMP", 101, "imsl_rcomp/imsl_rcomp");
        EXPECT_EQ(nrun, -5);
        EXPECT_EQ(x, std::vector<float>(40 * 13, -99.0f));
    }
}

// Success neither depends on the error state nor clears it: the message, trail and code logged
// first must still be there after both calls.
TEST_F(DesignWrappersTest, PendingErrorDoesNotStopTheCall) {
    LOG_ORFERR("earlier failure", "caller", 7, SeveritySomeFailure);
    const std::vector<float> obs{1.0f, 2.0f, 3.0f, 4.0f}, div{1.5f, 3.0f};
    std::vector<float> pct(3);
    EXPECT_EQ(IMSL_OWFRQ(4, obs, 3, div, pct), 1);
    // Three classes need two boundaries: 1 falls below 1.5, 2 and 3 fall in the class up to 3.0,
    // and 4 lies above, giving 1, 2 and 1 of 4.
    EXPECT_EQ(pct, (std::vector<float>{25.0f, 50.0f, 25.0f}));
    const std::vector<float> lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    std::vector<float> x(10 * 2, -99.0f);
    int32_t nrun = 0;
    EXPECT_EQ(IMSL_RCOMP(2, lo, hi, 2, 0, nrun, x, 10), 1);
    EXPECT_EQ(nrun, 4 + 2 + 4);
    EXPECT_EQ(at(x, 10, 9, 1), 1.0f);  // the last axial run: variable 2 at its upper limit
    EXPECT_EQ(message(), "earlier failure");
    EXPECT_EQ(trail(), "caller");
    EXPECT_EQ(code(), 7);
}

// A class includes its upper boundary and the last class has none. In the empty-class row 5, 6 and
// 7 belong to the class from 2 to 7, giving 3 of 5 = 60 percent, while 8 and 9 go to the last
// class for 40.
TEST_F(DesignWrappersTest, FrequencyShares) {
    const struct {
        const char* name;
        std::vector<float> x, div, pct;
    } table[] = {
        {"the worked example", {1, 2, 3, 4}, {1.5f, 3.0f}, {25, 50, 25}},
        {"a value on a boundary counts below", {1, 2, 3}, {2.0f}, {200.0f / 3.0f, 100.0f / 3.0f}},
        {"an empty class", {5, 6, 7, 8, 9}, {1.0f, 2.0f, 7.0f}, {0, 0, 60, 40}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<float> pct(row.pct.size(), -1.0f);
        ASSERT_EQ(
            IMSL_OWFRQ(static_cast<int32_t>(row.x.size()), row.x, static_cast<int32_t>(row.pct.size()), row.div, pct),
            1);
        for (std::size_t i = 0; i < pct.size(); ++i) EXPECT_NEAR(pct[i], row.pct[i], 1e-4f) << "class " << i;
        EXPECT_NEAR(std::accumulate(pct.begin(), pct.end(), 0.0f), 100.0f, 1e-4f);
    }
}

// Refusals come in two stages. Bad counts or too few boundaries are caught before PCT is touched,
// while unordered boundaries or a NaN observation surface in the tally, after PCT has been zeroed.
// A caller therefore cannot count on PCT surviving a failure.
TEST_F(DesignWrappersTest, FrequencyRejections) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        int32_t nobs, k;
        std::vector<float> x, div;
        float pct_after;  // PCT after the call: untouched (-1) or zeroed by the rejected tally
    } table[] = {
        {"no observations", 0, 3, {1, 2}, {1.0f, 2.0f}, -1.0f},
        {"one class", 2, 1, {1, 2}, {}, -1.0f},
        {"too few boundaries given", 2, 3, {1, 2}, {1.0f}, -1.0f},
        {"boundaries not increasing", 2, 3, {1, 2}, {2.0f, 1.0f}, 0.0f},
        {"a missing observation", 2, 3, {1, kNaN}, {1.0f, 2.0f}, 0.0f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ERRHNDLR_INI();
        std::vector<float> pct(3, -1.0f);
        EXPECT_EQ(IMSL_OWFRQ(row.nobs, row.x, row.k, row.div, pct), 3);
        expect_failure("error calling imsl OWFRQ", 101, "imsl_owfrq/imsl_owfrq");
        EXPECT_EQ(pct[0], row.pct_after);
    }
}

}  // namespace
}  // namespace orfkv3::testing
