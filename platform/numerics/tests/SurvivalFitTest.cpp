/*
 * Checks survival fits against answers obtained another way: closed forms, a separate
 * profile-likelihood solve, moment estimates and likelihoods written out by hand. Samples are
 * built row by row, flattened into a column-by-column matrix and fitted, while a reduced copy of
 * the same rows goes to the reference formulas. Further tests cover coded rows, group effects,
 * refused input and warnings. The last test skips fitting and passes known coefficients straight
 * to the survival table, so its curves can be compared with exact expressions.
 */
#include "platform/numerics/SurvivalFit.h"

#include "platform/numerics/tests/SurvivalReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace platform::numerics {
namespace {

// Observation matrix in the engine's layout: lower time, upper time, frequency, censoring code.
struct Sample {
    std::vector<double> lower, upper, frequency, code;

    int rows() const { return static_cast<int>(lower.size()); }
    // Columns are laid end to end: with n rows, row i has its lower time at i, its upper time at n
    // + i, its frequency at 2n + i and its code at 3n + i. The four vectors must therefore have
    // equal lengths, which add() keeps by appending to each.
    std::vector<double> matrix() const {
        std::vector<double> m(lower);
        m.insert(m.end(), upper.begin(), upper.end());
        m.insert(m.end(), frequency.begin(), frequency.end());
        m.insert(m.end(), code.begin(), code.end());
        return m;
    }
    // The defaults suit exact and right-censored rows, which are described by t alone. A
    // left-censored row passes its bound as u, as in add(0.0, Censoring::Left, 1.0), and an
    // interval row passes both ends.
    void add(double t, Censoring c, double u = 0.0, double f = 1.0) {
        lower.push_back(t);
        upper.push_back(u);
        frequency.push_back(f);
        code.push_back(static_cast<double>(c));
    }
};

const SurvivalColumns kColumns{0, 1, 2, 3};

SurvivalFit fitSample(const Sample& s, SurvivalModel model, const SurvivalDesign& design = {},
                      const SurvivalFitOptions& options = {}) {
    // Static storage keeps the matrix data alive after the return, but the next call replaces its
    // contents.
    static std::vector<double> storage;
    storage = s.matrix();
    return survivalFit(MatrixView{storage, s.rows(), 4, s.rows()}, model, kColumns, design, options);
}

// Weibull failure times (shape k, scale lambda) from a fixed generator, with right censoring
// at the time c when c > 0. The inverse transform is written here so the sample does not
// depend on the standard library's distributions.
Sample weibullSample(int n, double k, double lambda, double c, unsigned seed) {
    std::mt19937 generator(seed);
    Sample s;
    for (int i = 0; i < n; ++i) {
        // The generator yields integers from 0 to 2^32 - 1. Adding one half keeps u strictly
        // between 0 and 1, so the logarithm is finite and nonzero and the time comes out positive.
        const double u = (static_cast<double>(generator()) + 0.5) / 4294967296.0;
        // Solves exp(-(t / lambda)^k) = u for t. For example, u = exp(-1) gives t = lambda
        // whatever the shape.
        const double t = lambda * std::pow(-std::log(u), 1.0 / k);
        // A time beyond c is recorded as c itself, since all that is known then is survival up to
        // c. With c = 0 the sample stays uncensored.
        if (c > 0 && t > c) s.add(c, Censoring::Right);
        else s.add(t, Censoring::Exact);
    }
    return s;
}

// Keeps just the lower time and whether the code is 0. Upper times and frequencies are dropped, so
// the result is a faithful copy only for exact and right-censored rows of frequency 1, which is
// what weibullSample produces.
survival_reference::Sample reference(const Sample& s) {
    survival_reference::Sample r;
    for (int i = 0; i < s.rows(); ++i) {
        r.times.push_back(s.lower[static_cast<std::size_t>(i)]);
        r.failed.push_back(s.code[static_cast<std::size_t>(i)] == 0);
    }
    return r;
}

TEST(SurvivalFit, ExponentialMatchesTotalTimeOverFailures) {
    const Sample cases[] = {weibullSample(40, 1.0, 8.0, 0.0, 1), weibullSample(60, 1.0, 8.0, 6.0, 2)};
    for (const Sample& s : cases) {
        double failures = 0;
        for (double c : s.code) failures += c == 0 ? 1 : 0;
        const double mean = survival_reference::exponentialMean(reference(s));
        const SurvivalFit fit = fitSample(s, SurvivalModel::Exponential);
        ASSERT_TRUE(fit.status.ok()) << fit.status.message;
        ASSERT_EQ(fit.coefficientCount, 1);
        // The model's coefficient is the logarithm of the mean, so the reference mean is compared
        // on that scale.
        const double eta = std::log(mean);
        EXPECT_NEAR(fit.coefficient(0), eta, 1e-9);
        // With d failures, the information about the log mean at the maximum is d, whatever the
        // number of censored rows; 25 failures would give a standard error of 0.2.
        EXPECT_NEAR(fit.coefficient(0, kSurvivalStandardError), 1.0 / std::sqrt(failures), 1e-9);
        // The log likelihood is -d * eta - total / mean. At the maximum the total time equals d *
        // mean, so the second term reduces to d.
        EXPECT_NEAR(fit.logLikelihood, -failures * eta - failures, 1e-9);
        // The cases array is also stored by column, so the column number times the row count
        // addresses the first row. Without covariates its predicted value is the fitted mean.
        EXPECT_NEAR(fit.cases[static_cast<std::size_t>(kSurvivalPredicted) * static_cast<std::size_t>(s.rows())], mean,
                    1e-7);
    }
}

TEST(SurvivalFit, WeibullMatchesProfileLikelihood) {
    const Sample cases[] = {weibullSample(50, 2.0, 10.0, 0.0, 3), weibullSample(80, 1.5, 10.0, 9.0, 4),
                            weibullSample(30, 0.7, 3.0, 4.0, 5)};
    for (const Sample& s : cases) {
        const survival_reference::WeibullEstimate expected = survival_reference::weibullProfile(reference(s));
        const SurvivalFit fit = fitSample(s, SurvivalModel::Weibull);
        ASSERT_TRUE(fit.status.ok()) << fit.status.message;
        ASSERT_EQ(fit.coefficientCount, 2);
        // Coefficient 0 is the shape and coefficient 1 the log scale. The shape tolerance is
        // relative because the samples range from shape 0.7 to 2; the log scale is compared
        // absolutely.
        EXPECT_NEAR(fit.coefficient(0), expected.shape, 1e-4 * expected.shape);
        EXPECT_NEAR(fit.coefficient(1), expected.logScale, 1e-4);
        // The log least extreme value model is the same family with sigma = 1 / shape.
        const SurvivalFit ev = fitSample(s, SurvivalModel::LogLeastExtremeValue);
        ASSERT_TRUE(ev.status.ok()) << ev.status.message;
        EXPECT_NEAR(ev.coefficient(0), 1.0 / expected.shape, 1e-4 / expected.shape);
        EXPECT_NEAR(ev.coefficient(1), expected.logScale, 1e-4);
        EXPECT_NEAR(ev.logLikelihood, fit.logLikelihood, 1e-6);
    }
}

// Uncensored normal and log-normal samples: mean and root mean square deviation (divisor n).
TEST(SurvivalFit, NormalModelsMatchMomentEstimates) {
    const Sample s = weibullSample(25, 3.0, 5.0, 0.0, 6);
    for (const SurvivalModel model : {SurvivalModel::Normal, SurvivalModel::LogNormal}) {
        const bool logs = model == SurvivalModel::LogNormal;
        double mean = 0, ss = 0;
        for (double t : s.lower) mean += (logs ? std::log(t) : t) / s.rows();
        // Needs the finished mean, hence a second pass over the times.
        for (double t : s.lower) ss += std::pow((logs ? std::log(t) : t) - mean, 2);
        const SurvivalFit fit = fitSample(s, model);
        ASSERT_TRUE(fit.status.ok()) << fit.status.message;
        // The scale comes first and the mean second, both in log units for the log-normal model.
        EXPECT_NEAR(fit.coefficient(0), std::sqrt(ss / s.rows()), 1e-6);
        EXPECT_NEAR(fit.coefficient(1), mean, 1e-6);
    }
}

TEST(SurvivalFit, CensoringCodesFrequenciesAndMissingRows) {
    // A zero-length interval is an exact failure; a frequency of 2 is two rows.
    Sample exact, coded;
    for (double t : {2.0, 3.0, 5.0, 7.0}) exact.add(t, Censoring::Exact);
    exact.add(7.0, Censoring::Exact);
    exact.add(4.0, Censoring::Right);
    // Lower and upper time are both 2, so this must count as the exact failure at 2 in the other
    // sample.
    coded.add(2.0, Censoring::Interval, 2.0);
    coded.add(3.0, Censoring::Exact);
    coded.add(5.0, Censoring::Exact);
    // Stands for the two separate failures at 7 in the other sample.
    coded.add(7.0, Censoring::Exact, 0.0, 2.0);
    coded.add(4.0, Censoring::Right);
    // The missing time must leave the estimates unchanged while still being counted and marked in
    // the per-row output. It is added last so that back() finds it.
    coded.add(NAN, Censoring::Exact);
    for (const SurvivalModel model : {SurvivalModel::Weibull, SurvivalModel::LogLogistic, SurvivalModel::Normal}) {
        const SurvivalFit a = fitSample(exact, model);
        const SurvivalFit b = fitSample(coded, model);
        ASSERT_TRUE(a.status.ok() && b.status.ok()) << a.status.message << b.status.message;
        EXPECT_NEAR(a.coefficient(0), b.coefficient(0), 1e-6);
        EXPECT_NEAR(a.coefficient(1), b.coefficient(1), 1e-6);
        EXPECT_NEAR(a.logLikelihood, b.logLikelihood, 1e-6);
        EXPECT_EQ(b.missingRows, 1);
        EXPECT_EQ(b.observationCodes.back(), kSurvivalObservationMissing);
        EXPECT_TRUE(std::isnan(b.cases[static_cast<std::size_t>(b.observationCodes.size()) - 1]));
    }
    // Left and interval censoring: the likelihood of an exponential fit is the product of the
    // probabilities the model gives each interval.
    Sample mixed;
    mixed.add(0.0, Censoring::Left, 1.0);
    mixed.add(1.0, Censoring::Interval, 3.0);
    mixed.add(2.0, Censoring::Exact);
    mixed.add(3.0, Censoring::Right);
    const SurvivalFit fit = fitSample(mixed, SurvivalModel::Exponential);
    ASSERT_TRUE(fit.status.ok()) << fit.status.message;
    // The coefficient is the log mean, so r is the failure rate. Survival to t is exp(-r * t),
    // from which the expected sum takes one term for each row: failure before 1, failure between 1
    // and 3, the density at 2 and survival past 3.
    const double r = std::exp(-fit.coefficient(0));
    const double expected =
        std::log(1 - std::exp(-r)) + std::log(std::exp(-r) - std::exp(-3 * r)) + std::log(r) - 2 * r - 3 * r;
    EXPECT_NEAR(fit.logLikelihood, expected, 1e-9);
}

TEST(SurvivalFit, ClassificationVariableGivesGroupEffects) {
    // Exponential with group 1 (mean 4) and group 2 (the reference, mean 10).
    std::vector<double> data = {2, 6, 4, 4, 5, 15, 10, 10,  // times
                                0, 0, 0, 0, 0, 0,  0,  0,   // upper (unused)
                                1, 1, 1, 1, 1, 1,  1,  1,   // frequency
                                0, 0, 0, 0, 0, 0,  0,  0,   // censoring
                                1, 1, 1, 1, 2, 2,  2,  2};  // group
    // Column 4 of the matrix, counted from zero, holds the group and is named both as a
    // classification variable and as the single effect.
    SurvivalDesign design;
    design.classColumns = {4};
    design.effects = {{4}};
    SurvivalFitOptions options;
    options.maxClassValues = 2;
    const SurvivalFit fit =
        survivalFit(MatrixView{data, 8, 5, 8}, SurvivalModel::Exponential, kColumns, design, options);
    ASSERT_TRUE(fit.status.ok()) << fit.status.message;
    ASSERT_EQ(fit.coefficientCount, 2);
    EXPECT_EQ(fit.classValueCounts, std::vector<int>{2});
    EXPECT_EQ(fit.classValues, (std::vector<double>{1, 2}));
    // The intercept belongs to group 2, whose times 5, 15, 10 and 10 average 10.
    EXPECT_NEAR(fit.coefficient(0), std::log(10.0), 1e-6);  // converged to epsilon 0.001
    // Group 1 is an offset from the reference: its times sum to 16 and average 4, so the
    // coefficient is log(0.4), about -0.916.
    EXPECT_NEAR(fit.coefficient(1), std::log(4.0 / 10.0), 1e-6);
    // The group column holds two distinct values, so a limit of one must be refused.
    options.maxClassValues = 1;
    EXPECT_EQ(
        survivalFit(MatrixView{data, 8, 5, 8}, SurvivalModel::Exponential, kColumns, design, options).status.condition,
        Condition::InvalidArgument);
}

TEST(SurvivalFit, RejectsInputOutsideItsLimits) {
    struct Case {
        Censoring code;
        double lower, upper, frequency;
        SurvivalModel model;
    };
    const Case cases[] = {
        {static_cast<Censoring>(4), 1, 0, 1, SurvivalModel::Weibull},  // code outside 0 to 3
        {Censoring::Exact, 1, 0, -1, SurvivalModel::Weibull},          // negative frequency
        {Censoring::Exact, 0, 0, 1, SurvivalModel::Exponential},       // time not positive
        {Censoring::Right, -2, 0, 1, SurvivalModel::LogNormal},
        {Censoring::Left, 1, -1, 1, SurvivalModel::Weibull},        // upper time not positive
        {Censoring::Interval, 3, 2, 1, SurvivalModel::Normal},      // interval upside down
        {Censoring::Exact, -1, 0, 1, SurvivalModel::LinearHazard},  // before time 0
    };
    for (const Case& c : cases) {
        Sample s;
        // Two valid failures come first, so the third row alone is the reason for the refusal.
        s.add(2.0, Censoring::Exact);
        s.add(3.0, Censoring::Exact);
        s.add(c.lower, c.code, c.upper, c.frequency);
        EXPECT_EQ(fitSample(s, c.model).status.condition, Condition::InvalidArgument) << static_cast<int>(c.model);
    }
    Sample ok;
    ok.add(1, Censoring::Exact);
    ok.add(2, Censoring::Exact);
    EXPECT_EQ(fitSample(ok, static_cast<SurvivalModel>(11)).status.condition, Condition::InvalidArgument);
    SurvivalFitOptions noIterations;
    // Zero iterations means evaluating at given starting values, so without any the call is
    // refused.
    noIterations.maxIterations = 0;
    EXPECT_EQ(fitSample(ok, SurvivalModel::Weibull, {}, noIterations).status.condition, Condition::InvalidArgument);
    noIterations.initial = {-1.0, 0.0};  // shape must be positive
    EXPECT_EQ(fitSample(ok, SurvivalModel::Weibull, {}, noIterations).status.condition, Condition::InvalidArgument);
    noIterations.initial = {1.0, 0.5};
    const SurvivalFit evaluated = fitSample(ok, SurvivalModel::Weibull, {}, noIterations);
    EXPECT_TRUE(evaluated.status.ok());
    // The starting value comes back exactly, since no iteration has moved it.
    EXPECT_EQ(evaluated.coefficient(1), 0.5);
}

TEST(SurvivalFit, WarningsOfTheFit) {
    // Every observation right-censored: the likelihood grows without bound.
    Sample censored;
    // With no failures the likelihood rises towards its limit as the mean goes to infinity, so no
    // finite estimate exists.
    for (double t : {1.0, 2.0, 3.0}) censored.add(t, Censoring::Right);
    const SurvivalFit unbounded = fitSample(censored, SurvivalModel::Exponential);
    EXPECT_FALSE(unbounded.status.ok());
    EXPECT_EQ(unbounded.status.severity, Severity::Warning);

    // A log-logistic fit with a scale above 1 has no expected failure time.
    Sample spread;
    // The log times spread symmetrically from -6 to 6, wide enough to push the fitted scale above
    // 1.
    for (double l : {-6.0, -3.0, -1.0, 0.0, 1.0, 3.0, 6.0}) spread.add(std::exp(l), Censoring::Exact);
    const SurvivalFit loglogistic = fitSample(spread, SurvivalModel::LogLogistic);
    EXPECT_GT(loglogistic.coefficient(0), 1.0);
    EXPECT_EQ(loglogistic.status.condition, Condition::ExpectedValueUndefined);
    EXPECT_TRUE(std::isnan(loglogistic.cases[0]));
}

TEST(SurvivalTable, EvaluatesSurvivalAndHazardOnTheGrid) {
    std::vector<double> xpt = {0.0, 0.0};
    const double eta = std::log(8.0);
    const std::vector<double> coefficients = {eta};
    const SurvivalTable t =
        survivalTable(MatrixView{xpt, 1, 2, 1}, SurvivalModel::Exponential, {}, {}, {}, coefficients, 10.0, 3, 5.0);
    ASSERT_TRUE(t.status.ok());
    // Three times, then three survival probabilities, then three hazards. The grid starts at 10
    // and steps by 5, giving 10, 15 and 20.
    ASSERT_EQ(t.table.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        const double time = 10.0 + 5.0 * k;
        EXPECT_EQ(t.table[static_cast<std::size_t>(k)], time);
        EXPECT_NEAR(t.table[static_cast<std::size_t>(3 + k)], std::exp(-time / 8.0), 1e-15);
        // An exponential hazard is constant at one over the mean, here 1/8 at each time.
        EXPECT_NEAR(t.table[static_cast<std::size_t>(6 + k)], 1.0 / 8.0, 1e-15);
    }
    EXPECT_NEAR(t.linearResponse[0], eta, 1e-15);

    // Weibull hazard k t^(k-1) / lambda^k; two identical rows give two identical curves.
    std::vector<double> two = {0.0, 0.0};
    const std::vector<double> weibull = {2.0, std::log(10.0)};
    const SurvivalTable w =
        survivalTable(MatrixView{two, 2, 1, 2}, SurvivalModel::Weibull, {}, {}, {}, weibull, 5.0, 2, 10.0);
    ASSERT_TRUE(w.status.ok());
    // The grid is 5 and 15. Entries 0 and 1 hold the times, 2 and 3 the first row's survival, and
    // 4 and 5 its hazard; the second row follows from 6. At time 5 the survival is exp(-(5/10)^2).
    EXPECT_NEAR(w.table[2], std::exp(-0.25), 1e-15);
    EXPECT_NEAR(w.table[4], 2.0 * 5.0 / 100.0, 1e-15);
    EXPECT_NEAR(w.table[5], 2.0 * 15.0 / 100.0, 1e-15);
    EXPECT_EQ(std::vector<double>(w.table.begin() + 2, w.table.begin() + 6),
              std::vector<double>(w.table.begin() + 6, w.table.end()));

    // A normal model far past its mean: the survival probability is 0, its hazard undefined.
    const std::vector<double> narrow = {0.1, 1.0};
    const SurvivalTable z =
        survivalTable(MatrixView{xpt, 1, 2, 1}, SurvivalModel::Normal, {}, {}, {}, narrow, 0.0, 3, 100.0);
    EXPECT_EQ(z.status.condition, Condition::ZeroSurvivalProbability);
    EXPECT_EQ(z.table[5], 0.0);
    EXPECT_TRUE(std::isnan(z.table[8]));

    EXPECT_EQ(survivalTable(MatrixView{xpt, 1, 2, 1}, SurvivalModel::Weibull, {}, {}, {}, coefficients, 0, 3, 1)
                  .status.condition,
              Condition::InvalidArgument);  // one coefficient for a two-coefficient model
}

}  // namespace
}  // namespace platform::numerics
