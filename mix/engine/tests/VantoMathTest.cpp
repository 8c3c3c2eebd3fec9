// The curve fits inside the mix engine's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/VantoMath.h"
#include "mix/engine/tests/FakeProject.h"
#include "numeric/errhandler/FixedText.h"

namespace orf_vanto {
namespace {

namespace fs = std::filesystem;

// The error state is shared by the whole process and keeps its texts in fixed-length fields. Both
// helpers cut the padding and return a copy, so a later reset cannot change a value already taken.
std::string message() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().message)); }
std::string trail() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().trail)); }

class VantoMath : public ::testing::Test {
protected:
    // The error state and the context outlive a test, so each test starts by clearing both. It
    // then works inside a fresh folder, where a file written under a relative name would show up
    // in TearDown.
    void SetUp() override {
        orfkv3::ERRHNDLR_INI();
        vanto_context().reset();
        // The fits leave no file anywhere: not in the current folder, not in the temporary one.
        cwd = fs::current_path();
        folder = testing_support::fresh_folder();
        fs::current_path(folder);
    }
    void TearDown() override {
        EXPECT_TRUE(fs::is_empty(folder));
        // The current folder belongs to the process, so it is put back for the tests that run
        // afterwards.
        fs::current_path(cwd);
        orfkv3::ERRHNDLR_INI();
    }
    fs::path cwd;
    std::string folder;
};

// Gives 1, 2, ..., n. Starting at 1 rather than 0 keeps std::log finite for the values built from
// it.
std::vector<double> range(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = i + 1.0;
    return v;
}

TEST_F(VantoMath, PolynomialDegreeFollowsThePoints) {
    for (const auto& [n, degree] : {std::pair{12, 8}, std::pair{4, 2}, std::pair{2, 1}}) {
        orfkv3::ERRHNDLR_INI();
        const std::vector<double> x = range(n);
        std::vector<double> y(n);
        // The i % 3 term adds 0, 0.01 or 0.02 in turn, so the points do not lie exactly on the
        // logarithm. The first point stays at log(1) + 0 = 0, which is the value expected at x =
        // 1.
        for (int i = 0; i < n; ++i) y[i] = std::log(x[i]) + 0.01 * (i % 3);
        const double xeval[] = {1.0};
        // Starts outside the tolerance of 0.1 around 0, so an output that was never written fails
        // the check.
        double yfit[1] = {-1};
        EXPECT_EQ(POLYCURVFIT(x, y, xeval, yfit), 1) << message();
        EXPECT_EQ(vanto_context().polycurvfit_degree, degree) << n << " points";
        EXPECT_NEAR(yfit[0], 0.0, 0.1);
    }
}

TEST_F(VantoMath, PolynomialFailures) {
    const double xeval[] = {1.0, 2.0};
    // The sevens show that a failing fit writes zeros over the whole output instead of leaving it
    // alone.
    double yfit[2] = {7, 7};
    const double one[] = {1.0};
    EXPECT_EQ(POLYCURVFIT(one, one, xeval, yfit), 3);
    EXPECT_EQ(message(), "cannot do curve with one point");
    EXPECT_EQ(trail(), "/polycurvfit");  // the trail is kept, the name appended
    EXPECT_EQ(yfit[0], 0.0);
    EXPECT_EQ(yfit[1], 0.0);

    orfkv3::ERRHNDLR_INI();
    // One NaN among the y values is enough to fail the fit, here with code 102.
    const double x[] = {1, 2, 3}, y[] = {1, std::numeric_limits<double>::quiet_NaN(), 3};
    yfit[0] = 7;
    EXPECT_EQ(POLYCURVFIT(x, y, xeval, yfit), 3);
    EXPECT_EQ(orfkv3::orf_err_state().code, 102);
    EXPECT_EQ(yfit[0], 0.0);

    // No points fail, whatever fit ran before.
    orfkv3::ERRHNDLR_INI();
    const double good[] = {1, 2, 3};
    ASSERT_EQ(POLYCURVFIT(good, good, xeval, yfit), 1);
    EXPECT_EQ(POLYCURVFIT({}, {}, xeval, yfit), 3);
    EXPECT_TRUE(ORF_ERR());
}

TEST_F(VantoMath, MaturityFitRecoversExactParameters) {
    std::vector<double> x, y;
    for (double t : {5.0, 10.0, 20.0, 40.0, 80.0, 160.0, 320.0, 640.0}) {
        x.push_back(t);
        // With these parameters the curve tends to 4000 for large t and passes through 4000 / e,
        // about 1471.5, at t = 10. The points are exact, so the fit must find all three numbers
        // again from the zeros it is handed.
        y.push_back(4000.0 * std::exp(-std::pow(10.0 / t, 0.8)));
    }
    double p1 = 0, p2 = 0, p3 = 0;
    ASSERT_EQ(MATURFIT(static_cast<int32_t>(x.size()), x, y, p1, p2, p3), 1) << message();
    EXPECT_NEAR(p1, 4000.0, 0.5);
    EXPECT_NEAR(p2, 10.0, 1e-2);
    EXPECT_NEAR(p3, 0.8, 1e-3);
}

TEST_F(VantoMath, APendingErrorLeavesEveryOutput) {
    // With this error already set, each routine below must return 3, keep the first message and
    // add only its own name to the trail.
    orfkv3::LOG_ORFERR("earlier", "caller", 101, 1);
    const double x[] = {1, 2, 3}, xeval[] = {1.0};
    double yfit[1] = {7};
    EXPECT_EQ(POLYCURVFIT(x, x, xeval, yfit), 3);
    EXPECT_EQ(yfit[0], 0.0);  // zeroed first all the same
    double p1 = 1, p2 = 2, p3 = 3;
    EXPECT_EQ(MATURFIT(3, x, x, p1, p2, p3), 3);
    EXPECT_EQ(p1, 1.0);
    EXPECT_EQ(p3, 3.0);
    std::vector<double> X{1, 2, 3, 2, 4, 7};
    // The value -5 marks outputs that must stay untouched. POLYCURVFIT differs: it zeroes its
    // output before it looks at the pending error.
    std::vector<double> aov(15, -5.0), coef(12, -5.0), covb(4, -5.0), testlf(6, -5.0), cases(21, -5.0);
    int32_t nrmiss = -5;
    EXPECT_EQ(LINR_REGRS(3, 2, X, 3, 1, 1, 2, 0, 0, 0, 95.0, 0, 0, aov, coef, 2, covb, 2, testlf, cases, 3, nrmiss), 3);
    EXPECT_EQ(coef, std::vector<double>(12, -5.0));
    EXPECT_EQ(nrmiss, -5);
    EXPECT_EQ(message(), "earlier");
    // The names stand in the order of the calls above, after the trail that was there first.
    EXPECT_EQ(trail(), "caller/polycurvfit/maturfit/linr_regrs");
}

}  // namespace
}  // namespace orf_vanto
