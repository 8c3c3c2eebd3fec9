/*
 * Checks central composite designs: tables of runs made of factorial corner points, repeated
 * centre runs and two axial runs for each variable, in that order. One design is followed run by
 * run with numbers worked out by hand. The property the axial distance is chosen for,
 * orthogonality of the quadratic model, is then tested over the range of sizes, including those
 * that use only a fraction of the corners. The last tests cover the choice of fraction and the
 * limits of the input.
 */
#include "platform/numerics/CompositeDesign.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace platform::numerics {
namespace {

TEST(CompositeDesign, FourVariablesWithFiveCentreRuns) {
    const std::vector<double> lower = {10, 0, -5, 100}, upper = {20, 1, 5, 400};
    const CompositeDesign d = centralCompositeDesign(lower, upper, 5, 0);
    ASSERT_TRUE(d.status.ok()) << d.status.message;
    // Four variables have 2^4 = 16 corners; with 5 centre runs and 2 * 4 axial runs that makes 29.
    EXPECT_EQ(d.factorialRuns, 16);
    EXPECT_EQ(d.runs, 29);
    // From F = 16 and N = 29: sqrt(16 * 29) = 21.5407, less 16 and halved is 2.7703, and its root
    // is 1.6644.
    EXPECT_NEAR(d.alpha, 1.6644, 5e-5);
    // The other form of alpha: ((F (sqrt(N) - sqrt(F))^2) / 4)^(1/4).
    EXPECT_NEAR(d.alpha, std::pow(16 * std::pow(std::sqrt(29.0) - 4, 2) / 4, 0.25), 1e-14);
    for (int j = 0; j < 4; ++j) {
        const double c = 0.5 * (lower[j] + upper[j]), range = upper[j] - lower[j];
        std::set<int> signs;
        for (int run = 0; run < 16; ++run) {
            // The axial runs lie on the limits, at alpha in coded units, and the corners at 1. A
            // corner is therefore 0.5 / 1.6644 = 0.3004 of the range from the centre.
            const double offset = (d.at(run, j) - c) / range;
            EXPECT_NEAR(std::abs(offset), 0.3004, 5e-5);
            signs.insert(offset > 0 ? 1 : -1);
        }
        EXPECT_EQ(signs.size(), 2u);
        for (int run = 16; run < 21; ++run) EXPECT_EQ(d.at(run, j), c);  // rows 17 to 21
    }
    // Rows 22 and 23 vary only variable 1, to its lower and upper limit.
    EXPECT_EQ(d.at(21, 0), 10);
    EXPECT_EQ(d.at(22, 0), 20);
    for (int j = 1; j < 4; ++j) {
        EXPECT_EQ(d.at(21, j), 0.5 * (lower[j] + upper[j]));
        EXPECT_EQ(d.at(22, j), 0.5 * (lower[j] + upper[j]));
    }
    EXPECT_EQ(d.at(27, 3), 100);
    EXPECT_EQ(d.at(28, 3), 400);
    // Every factorial sign pattern appears once.
    std::set<std::vector<int>> patterns;
    for (int run = 0; run < 16; ++run) {
        std::vector<int> s;
        for (int j = 0; j < 4; ++j) s.push_back(d.at(run, j) > 0.5 * (lower[j] + upper[j]) ? 1 : -1);
        patterns.insert(s);
    }
    EXPECT_EQ(patterns.size(), 16u);
}

// What makes the design orthogonal: in coded units, the columns of the full quadratic model
// (intercept, linear terms, squares about their mean, two-factor products) are mutually
// orthogonal. This checks alpha and the fractional generators for every size.
TEST(CompositeDesign, IsOrthogonalForTheFullQuadraticModelAtEverySize) {
    for (int nvar = 2; nvar <= 12; ++nvar) {
        for (int centre : {1, 4}) {
            // Limits of -2 and 6 put the centre at 2 with a half range of 4, so (x - 2) / 4 *
            // alpha turns a value back into coded units.
            const std::vector<double> lower(static_cast<std::size_t>(nvar), -2.0),
                upper(static_cast<std::size_t>(nvar), 6.0);
            // The fraction is a power of two: 1 means half of the corners and two possible
            // replicates. The last replicate is tested; for a full factorial it is 0.
            const int replicates = 1 << compositeDesignFraction(nvar);
            const int replicate = replicates - 1;
            const CompositeDesign d = centralCompositeDesign(lower, upper, centre, replicate);
            ASSERT_TRUE(d.status.ok()) << nvar;
            EXPECT_EQ(d.runs, d.factorialRuns + centre + 2 * nvar);
            // Intercept, linear terms and squares, then one product for each pair: 1 + 24 + 66 =
            // 91 columns for 12 variables.
            const int terms = 1 + 2 * nvar + nvar * (nvar - 1) / 2;
            Eigen::MatrixXd m(d.runs, terms);
            for (int run = 0; run < d.runs; ++run) {
                int t = 0;
                m(run, t++) = 1;
                for (int j = 0; j < nvar; ++j) m(run, t++) = (d.at(run, j) - 2.0) / 4.0 * d.alpha;
                for (int j = 0; j < nvar; ++j) m(run, t++) = std::pow((d.at(run, j) - 2.0) / 4.0 * d.alpha, 2);
                for (int a = 0; a < nvar; ++a)
                    for (int b = a + 1; b < nvar; ++b)
                        m(run, t++) = (d.at(run, a) - 2.0) / 4.0 * d.alpha * (d.at(run, b) - 2.0) / 4.0 * d.alpha;
            }
            // A square has a positive mean, so it can only be orthogonal to the intercept after
            // that mean is taken out. Two centred squares are then orthogonal when F + 2 alpha^2 =
            // sqrt(F N), which is the condition that fixes alpha.
            for (int j = 1 + nvar; j < 1 + 2 * nvar; ++j) m.col(j).array() -= m.col(j).mean();
            const Eigen::MatrixXd g = m.transpose() * m;
            const double scale = g.diagonal().maxCoeff();
            for (int a = 0; a < terms; ++a)
                for (int b = 0; b < terms; ++b)
                    if (a != b) {
                        EXPECT_NEAR(g(a, b), 0.0, 1e-9 * scale) << "nvar " << nvar << " terms " << a << "," << b;
                    }
            // A column of zeros would pass the test above, so each term must also vary.
            for (int a = 0; a < terms; ++a) EXPECT_GT(g(a, a), 0.0) << "nvar " << nvar << " term " << a;
        }
    }
}

TEST(CompositeDesign, TheTwoHalvesOfFiveVariablesMakeTheFullFactorial) {
    const std::vector<double> lower(5, 0.0), upper(5, 1.0);
    std::set<std::vector<int>> patterns;
    for (int replicate : {0, 1}) {
        const CompositeDesign d = centralCompositeDesign(lower, upper, 3, replicate);
        ASSERT_TRUE(d.status.ok());
        EXPECT_EQ(d.factorialRuns, 16);
        EXPECT_EQ(d.runs, 26 + 3);
        for (int run = 0; run < 16; ++run) {
            std::vector<int> s;
            for (int j = 0; j < 5; ++j) s.push_back(d.at(run, j) > 0.5 ? 1 : -1);
            patterns.insert(s);
        }
    }
    // Each half has 16 corners; 32 different patterns mean that the halves share none.
    EXPECT_EQ(patterns.size(), 32u);
}

TEST(CompositeDesign, RejectsInputOutsideItsLimits) {
    const std::vector<double> one = {0}, two = {0, 0}, twoUp = {1, 1}, five(5, 0.0), fiveUp(5, 1.0);
    const std::vector<double> thirteen(13, 0.0), thirteenUp(13, 1.0), equal = {0, 1}, nan = {0, std::nan("")};
    EXPECT_EQ(centralCompositeDesign(one, one, 1, 0).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(centralCompositeDesign(thirteen, thirteenUp, 1, 0).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(centralCompositeDesign(two, twoUp, 0, 0).status.condition, Condition::InvalidArgument);
    // The first variable has equal limits, which leaves it no range to vary over.
    EXPECT_EQ(centralCompositeDesign(two, equal, 1, 0).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(centralCompositeDesign(two, nan, 1, 0).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(centralCompositeDesign(two, fiveUp, 1, 0).status.condition, Condition::InvalidArgument);
    // Five variables have the replicates 0 and 1, so 2 and -1 fall just outside on either side.
    EXPECT_EQ(centralCompositeDesign(five, fiveUp, 1, 2).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(centralCompositeDesign(five, fiveUp, 1, -1).status.condition, Condition::InvalidArgument);
    EXPECT_TRUE(centralCompositeDesign(two, twoUp, 1, 99).status.ok());  // the replicate is read only from 5 variables
}

}  // namespace
}  // namespace platform::numerics
