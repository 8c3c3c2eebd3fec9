/*
 * Checks the closed-form slab stresses: the radius of relative stiffness, the edge, interior and
 * corner stresses under a wheel, and the curling stresses of a rectangular slab. Expected values
 * are either fixed numbers or the formula written out in the test. The failure cases preset the
 * outputs and require them unchanged, together with the message and the trail of routine names.
 * The recorded error persists between calls, so loops over bad input reset it first.
 */
#include "engine/longterm/pccstress/Westergaard.h"

#include <cmath>

#include "engine/longterm/pccstress/SlabConstants.h"
#include "engine/longterm/pccstress/tests/SlabTestSupport.h"

namespace orfkv3 {
namespace {

using Westergaard = testing::SlabTest;

TEST_F(Westergaard, RadiusOfRelativeStiffness) {
    double l = 0.0;
    JCP_RELTSTIFF(4.0e6, 10.0, 0.15, 200.0, l);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_NEAR(l, 36.135, 5e-4);
    EXPECT_DOUBLE_EQ(l, std::pow(4.0e9 / 12.0 / 0.9775 / 200.0, 0.25));

    // A k-value of exactly epsilon passes.
    JCP_RELTSTIFF(4.0e6, 10.0, 0.15, kEpsilonDouble, l);
    EXPECT_FALSE(ORF_ERR());
    // The radius varies with k^(-1/4), so a tiny k gives a very large but finite l.
    EXPECT_GT(l, 36.135);
}

TEST_F(Westergaard, RelativeStiffnessTestsKThenModulusThenThickness) {
    struct Case {
        double k, e, h;
        const char* message;
    };
    // Rows with several bad values fix the order of the tests: all zero reports k, and a zero
    // modulus with a zero thickness reports the modulus. The 1.0e-16 row shows that a positive
    // value below epsilon is refused too.
    const Case cases[] = {
        {0.0, 0.0, 0.0, "d_kvalue < epsilon(1.d0)"},       {-1.0, 4.0e6, 10.0, "d_kvalue < epsilon(1.d0)"},
        {200.0, 0.0, 0.0, "d_pccmod < epsilon(1.d0)"},     {200.0, 1.0e-16, 10.0, "d_pccmod < epsilon(1.d0)"},
        {200.0, 4.0e6, 0.0, "d_pccthick < epsilon(1.d0)"}, {200.0, 4.0e6, -10.0, "d_pccthick < epsilon(1.d0)"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        // The preset 7 must survive, as l is written only on success.
        double l = 7.0;
        JCP_RELTSTIFF(c.e, c.h, 0.15, c.k, l);
        expect_fatal(c.message, "jcp_reltstiff");
        EXPECT_EQ(l, 7.0);
    }
}

TEST_F(Westergaard, WheelStressesOfASingleAxle) {
    const double l = 36.13541076616218;
    double edge = 0, interior = 0, corner = 0;
    WESTRGRD(1, 10.0, 4.0e6, 0.15, 200.0, l, 6.0, 18000.0, edge, interior, corner);
    EXPECT_FALSE(ORF_ERR());
    // Half of the 18000 lb goes to the wheel. The corner stress is 270 x (1 - 0.2348^0.6) =
    // 156.81, where 270 = 3 x 9000 / 10^2; a double-precision 0.6 would shift it by about 4e-6,
    // well beyond the tolerance.
    EXPECT_NEAR(edge, 230.88984684742172, 1e-9);
    EXPECT_NEAR(interior, 120.80856059575692, 1e-9);
    // The corner exponent is the single-precision 0.6.
    EXPECT_NEAR(corner, 156.81113617452053, 1e-9);
}

TEST_F(Westergaard, WheelLoadShareOfEachAxleGroup) {
    const double l = 36.0;
    double single[3];
    WESTRGRD(1, 10.0, 4.0e6, 0.15, 200.0, l, 6.0, 32000.0, single[0], single[1], single[2]);
    // Wheel load as a part of the group load: 32000 lb gives 16000 lb for type 1, 8000 for types 2
    // and 3, 4000 for 4 and 5, and 2000 for 6. The contact radius stays at 6, so all three
    // stresses must scale with this share alone.
    const double share[] = {0.5, 0.25, 0.25, 0.125, 0.125, 0.0625};
    for (int type = 1; type <= 6; ++type) {
        double s[3];
        WESTRGRD(type, 10.0, 4.0e6, 0.15, 200.0, l, 6.0, 32000.0, s[0], s[1], s[2]);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(s[k], single[k] * share[type - 1] / 0.5) << type;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Westergaard, AContactRadiusOf1724ThicknessUsesItselfInTheInterior) {
    // With h = 5 the limit is a = 8.62, where the equivalent radius would be 8.6203. The two forms
    // nearly meet there, so only a comparison as tight as EXPECT_DOUBLE_EQ shows which one was
    // taken.
    const double h = 5.0, a = 1.724 * h, l = 30.0, mu = 0.15, p = 5000.0;
    double edge = 0, interior = 0, corner = 0;
    WESTRGRD(1, h, 4.0e6, mu, 200.0, l, a, 2.0 * p, edge, interior, corner);
    EXPECT_DOUBLE_EQ(interior, 3.0 * (1.0 + mu) * p / (2.0 * kPi * h * h) * (std::log(l / a) + 0.6159));
    // A smaller radius takes the equivalent radius of resisting section instead.
    WESTRGRD(1, h, 4.0e6, mu, 200.0, l, a * 0.99, 2.0 * p, edge, interior, corner);
    const double b = std::sqrt(1.6 * a * 0.99 * a * 0.99 + h * h) - 0.675 * h;
    EXPECT_DOUBLE_EQ(interior, 3.0 * (1.0 + mu) * p / (2.0 * kPi * h * h) * (std::log(l / b) + 0.6159));
}

TEST_F(Westergaard, UndefinedAxleTypeWritesNothing) {
    // 0 and 7 are the neighbours of the valid range 1 to 6.
    for (int type : {0, 7, -1}) {
        ERRHNDLR_INI();
        double edge = 1, interior = 2, corner = 3;
        WESTRGRD(type, 10.0, 4.0e6, 0.15, 200.0, 36.0, 6.0, 18000.0, edge, interior, corner);
        expect_fatal("undefined i_axletype", "westrgrd");
        EXPECT_EQ(edge, 1);
        EXPECT_EQ(interior, 2);
        EXPECT_EQ(corner, 3);
    }
}

TEST_F(Westergaard, CurlingStressesOfARectangularSlab) {
    const double l = 36.13541076616218;
    const double dims[2] = {180.0, 144.0};
    double interior[2] = {}, edge[2] = {};
    CURL_WSTGDBRDBRY(dims, 4.0e6, 0.15, l, 10.0, 10.0, interior, edge);
    EXPECT_FALSE(ORF_ERR());
    // The coefficient scales E x alpha x dT / 2 = 4.0e6 x 1e-4 / 2 = 200 psi, so edge[0] = 0.70901
    // x 200 = 141.80. The interior adds the other direction through Poisson's ratio: (141.80 +
    // 0.15 x 86.83) / 0.9775 = 158.39.
    EXPECT_NEAR(bradbury_coefficient(180.0, l), 0.7090109690562187, 1e-13);
    EXPECT_NEAR(edge[0], 141.80219381124374, 1e-9);
    EXPECT_NEAR(edge[1], 86.83277439795035, 1e-9);
    EXPECT_NEAR(interior[0], 158.3909053411113, 1e-9);
    EXPECT_NEAR(interior[1], 110.59141019911702, 1e-9);
}

TEST_F(Westergaard, SquareSlabCurlsAlikeInBothDirections) {
    const double dims[2] = {150.0, 150.0};
    double interior[2] = {}, edge[2] = {};
    CURL_WSTGDBRDBRY(dims, 4.0e6, 0.2, 40.0, -8.0, 9.0, interior, edge);
    EXPECT_EQ(edge[0], edge[1]);
    EXPECT_LT(edge[0], 0.0);
    // With equal edge stresses the interior formula (1 + mu) / (1 - mu^2) reduces to 1 / (1 - mu).
    EXPECT_NEAR(interior[0], edge[0] / (1.0 - 0.2), 1e-12 * std::abs(edge[0]));
    EXPECT_EQ(interior[0], interior[1]);
}

TEST_F(Westergaard, CurlingPassesOnAPendingErrorAndWritesNothing) {
    // Stands for a failure in an earlier step. The curling routine must add its own name to the
    // trail and return before it touches the outputs.
    LOG_ORFERR("d_kvalue < epsilon(1.d0)", "jcp_reltstiff", 101, SeverityFatal);
    const double dims[2] = {180.0, 144.0};
    double interior[2] = {5, 5}, edge[2] = {6, 6};
    CURL_WSTGDBRDBRY(dims, 4.0e6, 0.15, 36.0, 10.0, 10.0, interior, edge);
    EXPECT_EQ(trail(), "jcp_reltstiff/curl_wstgdbrdbry");
    EXPECT_EQ(interior[0], 5);
    EXPECT_EQ(edge[1], 6);
}

}  // namespace
}  // namespace orfkv3
