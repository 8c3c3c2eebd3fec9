/*
 * Checks POLYFIT_LSQ, which fits a polynomial with NC coefficients and evaluates it on a grid of
 * NPT points, together with the matrix helpers MXINV and MXMUL. FitOutputs holds the outputs of a
 * call, preset to -7, so a test can tell what was written. POLYFIT_LSQ reports through its ierr
 * argument, and MXINV shows a singular matrix by a determinant of 0. Matrices are column-major.
 */
#include "engine/frame/math/NormalEquationsFit.h"

#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

class NormalEquationsFitTest : public MathTest {};

// Every output of one call, preset to a sentinel that shows what was written.
struct FitOutputs {
    // The array sizes are the room offered to the routine, separate from the NPT and NC passed to
    // run(). Tests use the difference to look for writes past NC and to ask for more grid points
    // than fit.
    explicit FitOutputs(std::size_t nc = 10, std::size_t npt = 10) : coef(nc, -7.0), xg(npt, -7.0), yg(npt, -7.0) {}
    std::vector<double> coef, xg, yg;
    double mse = -7.0, xmean = -7.0, ymean = -7.0;
    int32_t ierr = -7;

    void run(int32_t npt, int32_t nc, const std::vector<double>& x, const std::vector<double>& y) {
        POLYFIT_LSQ(npt, nc, static_cast<int32_t>(x.size()), x, y, coef, mse, xg, xmean, yg, ymean, ierr);
    }
};

// The data lie on 2 + 3x. Three grid points across the range 1 to 3 have a step of 1 and so
// coincide with the data.
TEST_F(NormalEquationsFitTest, LineThroughThreePoints) {
    FitOutputs out(2, 3);
    out.run(3, 2, {1.0, 2.0, 3.0}, {5.0, 8.0, 11.0});
    ASSERT_EQ(out.ierr, kFitOk);
    EXPECT_NEAR(out.coef[0], 2.0, 1e-12);
    EXPECT_NEAR(out.coef[1], 3.0, 1e-12);
    EXPECT_NEAR(out.mse, 0.0, 1e-24);
    EXPECT_EQ(out.xmean, 2.0);
    EXPECT_EQ(out.ymean, 8.0);
    for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_NEAR(out.xg[g], 1.0 + static_cast<double>(g), 1e-12);
        EXPECT_NEAR(out.yg[g], 5.0 + 3.0 * static_cast<double>(g), 1e-12);
    }
    EXPECT_FALSE(ORF_ERR());
}

// Coefficients refer to plain powers of x in ascending order, also when the data lie far from 0,
// as in the cubic row with x from 10 to 15.
TEST_F(NormalEquationsFitTest, PolynomialCoefficientsInPowersOfX) {
    const struct {
        const char* name;
        int32_t nc;
        std::vector<double> x, y, coef;
    } table[] = {
        {"parabola", 3, {0.0, 1.0, 2.0, 3.0}, {0.0, 1.0, 4.0, 9.0}, {0.0, 0.0, 1.0}},
        {"cubic off centre", 4, {10.0, 11.0, 12.5, 14.0, 15.0}, {}, {1.0, -2.0, 0.5, 0.25}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<double> y = row.y;
        // The nested product reads coef[3], so a row that leaves y empty must give four
        // coefficients. The parabola has three and therefore states its y.
        if (y.empty())
            for (double v : row.x) y.push_back(row.coef[0] + v * (row.coef[1] + v * (row.coef[2] + v * row.coef[3])));
        FitOutputs out;
        out.run(5, row.nc, row.x, y);
        ASSERT_EQ(out.ierr, kFitOk);
        for (std::size_t k = 0; k < row.coef.size(); ++k) EXPECT_NEAR(out.coef[k], row.coef[k], 1e-8) << "k = " << k;
        EXPECT_EQ(out.coef[row.coef.size()], -7.0);  // nothing past NC
    }
}

// The grid runs upwards from x[0] by the data range, whatever the order of the points. Here it
// starts at 3 with a step of (3 - 1) / 2 = 1, so it leaves the data and ends at 5, where 2 + 3 * 5
// = 17.
TEST_F(NormalEquationsFitTest, GridStartsAtTheFirstDataPoint) {
    FitOutputs out(2, 3);
    out.run(3, 2, {3.0, 2.0, 1.0}, {11.0, 8.0, 5.0});
    ASSERT_EQ(out.ierr, kFitOk);
    // From the first (largest) x onwards by the data range.
    EXPECT_NEAR(out.xg[0], 3.0, 1e-12);
    EXPECT_NEAR(out.xg[1], 4.0, 1e-12);
    EXPECT_NEAR(out.xg[2], 5.0, 1e-12);
    EXPECT_NEAR(out.yg[2], 17.0, 1e-11);
}

// Bad counts and sizes are refused before any output but ierr is written. A singular system is
// found later, after the means are stored, so these are the outputs that change. Three distinct x
// cannot determine four coefficients, and equal x cannot determine a slope.
TEST_F(NormalEquationsFitTest, RefusalsWriteOnlyWhatTheySay) {
    const struct {
        const char* name;
        int32_t npt, nc;
        std::vector<double> x, y;
        int32_t ierr;
        bool means_written;
    } table[] = {
        {"NC = 1", 3, 1, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, kFitBadCoefficientCount, false},
        {"NC = 11", 3, 11, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, kFitBadCoefficientCount, false},
        {"no data", 3, 2, {}, {}, kFitBadArguments, false},
        {"more grid points than room", 11, 2, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, kFitBadArguments, false},
        {"all x equal: singular", 3, 2, {2.0, 2.0, 2.0}, {1.0, 2.0, 3.0}, kFitSingular, true},
        {"fewer distinct x than NC", 3, 4, {1.0, 2.0, 3.0}, {1.0, 2.0, 5.0}, kFitSingular, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Ten slots per array, which makes the request for 11 grid points the one that does not
        // fit.
        FitOutputs out;
        out.run(row.npt, row.nc, row.x, row.y);
        EXPECT_EQ(out.ierr, row.ierr);
        EXPECT_EQ(out.coef, std::vector<double>(10, -7.0));
        EXPECT_EQ(out.xg, std::vector<double>(10, -7.0));
        EXPECT_EQ(out.yg, std::vector<double>(10, -7.0));
        EXPECT_EQ(out.mse, -7.0);
        // None of the data has a mean of -7, so a differing value proves a write.
        EXPECT_EQ(out.xmean != -7.0, row.means_written);
        EXPECT_EQ(out.ymean != -7.0, row.means_written);
    }
}

TEST_F(NormalEquationsFitTest, InverseWithRowSwapAndDeterminant) {
    // The zero in the first pivot position forces a row exchange. The matrix is its own inverse,
    // and the one exchange makes the determinant -1.
    std::vector<double> swap{0.0, 1.0, 1.0, 0.0};
    double det = 0.0;
    MXINV(2, swap, det);
    EXPECT_EQ(swap, (std::vector<double>{0.0, 1.0, 1.0, 0.0}));
    EXPECT_EQ(det, -1.0);

    // A 3 x 3 matrix times its inverse is the identity.
    const std::vector<double> a{4.0, -2.0, 1.0, 3.0, 6.0, -4.0, 2.0, 1.0, 8.0};
    // MXINV replaces its argument by the inverse, so the original is kept in a for the product.
    std::vector<double> inverse = a, product(9);
    MXINV(3, inverse, det);
    // Expansion along the first row (4, 3, 2) of the column-major matrix: 208 + 51 + 4 = 263.
    EXPECT_NEAR(det, 4.0 * (48.0 + 4.0) - 3.0 * (-16.0 - 1.0) + 2.0 * (8.0 - 6.0), 1e-10);
    MXMUL(3, 3, 3, a, inverse, product);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(product[j * 3 + i], i == j ? 1.0 : 0.0, 1e-14);

    // The second column is twice the first, so 1 * 4 - 2 * 2 = 0. The caller has to test the
    // determinant before using the array as an inverse.
    std::vector<double> singular{1.0, 2.0, 2.0, 4.0};
    MXINV(2, singular, det);
    EXPECT_EQ(det, 0.0);
}

TEST_F(NormalEquationsFitTest, MatrixProductOfUnequalShapes) {
    // (2 x 3) * (3 x 1), column-major.
    const std::vector<double> a{1.0, 4.0, 2.0, 5.0, 3.0, 6.0};
    const std::vector<double> b{1.0, 0.0, -1.0};
    std::vector<double> c(2);
    MXMUL(2, 3, 1, a, b, c);
    EXPECT_EQ(c, (std::vector<double>{-2.0, -2.0}));
}

}  // namespace
}  // namespace orfkv3::testing
