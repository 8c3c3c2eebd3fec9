#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/models/orfKAVEL.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/tests/ResultRecord.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using namespace kavel;

// An overlay of 4 in on a 10 in slab, 15 ft (180 in) long, on 200 psi/in.
struct Section {
    int32_t restraint = 0;
    double length = 180.0;
    double thick[2] = {4.0, 10.0};
    double emod[2] = {3.0e6, 4.5e6};
    double poisson[2] = {0.18, 0.18};
    double cte[2] = {5.5e-6, 5.5e-6};
    std::vector<double> tmp_top = std::vector<double>(11, 30.0), set_top = std::vector<double>(11, 30.0);
    std::vector<double> tmp_bot = std::vector<double>(11, 20.0), set_bot = std::vector<double>(11, 20.0);
    std::vector<double> strn_top = std::vector<double>(11, 0.0), strn_bot = std::vector<double>(11, 0.0);
    double k = 200.0;

    t_kavelin input() const {
        return driver_input(restraint, length, thick, emod, poisson, cte, tmp_top, set_top, tmp_bot, set_bot, strn_top,
                            strn_bot, k);
    }
    int32_t run(double result[2]) const {
        return KAVEL_DRV(restraint, length, thick, emod, poisson, cte, tmp_top, set_top, tmp_bot, set_bot, strn_top,
                         strn_bot, k, result);
    }
};

// A distorted element and the element whose coordinates are its natural ones.
constexpr double kXe[8] = {0.0, 1.1, 2.0, 2.2, 2.4, 1.2, 0.1, 0.05};
constexpr double kYe[8] = {0.0, -0.1, 0.1, 0.8, 1.6, 1.7, 1.5, 0.7};
constexpr double kNatS[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kNatT[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

class KavelModel : public testing::ModelTest {};

TEST_F(KavelModel, GaussRuleAndNaturalElementIntegrateTheArea) {
    double weights = 0.0, area = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            weights += kGaussWeight[i] * kGaussWeight[j];
            jacobian jac;
            ASSERT_TRUE(JACOB2(kNatS, kNatT, SFR2(kGaussPoint[i], kGaussPoint[j]), jac));
            EXPECT_NEAR(jac.det, 1.0, 1e-14);
            area += kGaussWeight[i] * kGaussWeight[j] * jac.det;
        }
    EXPECT_NEAR(weights, 4.0, 1e-15);
    EXPECT_NEAR(area, 4.0, 1e-14);
    // Shape functions interpolate: one at their own node, zero at the others, summing to one.
    for (int k = 0; k < 8; ++k) {
        const shape f = SFR2(kNatS[k], kNatT[k]);
        for (int n = 0; n < 8; ++n) EXPECT_NEAR(f.N[n], n == k ? 1.0 : 0.0, 1e-15);
    }
}

TEST_F(KavelModel, ElementMatricesAreSymmetricWithZeroRowSums) {
    for (int type : {kPlaneStress, kPlaneStrain})
        for (double t : {1.0, 0.0, 2.5}) {
            element_matrix ke;
            ASSERT_TRUE(STIFFC(kXe, kYe, {3.0e6, 0.2, t, 5e-6}, type, ke));
            double scale = 0.0;
            for (int a = 0; a < 16; ++a) scale = std::max(scale, std::abs(ke[a][a]));
            for (int a = 0; a < 16; ++a) {
                double sum_u = 0.0, sum_v = 0.0;  // rigid translation in x and in y
                for (int b = 0; b < 16; ++b) {
                    EXPECT_NEAR(ke[a][b], ke[b][a], 1e-12 * scale);
                    (b % 2 == 0 ? sum_u : sum_v) += ke[a][b];
                }
                EXPECT_NEAR(sum_u, 0.0, 1e-9 * scale) << type << " " << t;
                EXPECT_NEAR(sum_v, 0.0, 1e-9 * scale) << type << " " << t;
            }
        }
    // Thickness 0 integrates as 1.
    element_matrix k0, k1;
    ASSERT_TRUE(STIFFC(kXe, kYe, {3.0e6, 0.2, 0.0, 0.0}, kPlaneStrain, k0));
    ASSERT_TRUE(STIFFC(kXe, kYe, {3.0e6, 0.2, 1.0, 0.0}, kPlaneStrain, k1));
    EXPECT_EQ(k0, k1);
    const auto slip = SLIPSTIF(2.0, 5.0, 7.0);
    for (int a = 0; a < 8; ++a) {
        double sum = 0.0;
        for (int b = 0; b < 8; ++b) {
            EXPECT_EQ(slip[a][b], slip[b][a]);
            sum += slip[a][b];
            if ((a + b) % 2 != 0) {
                EXPECT_EQ(slip[a][b], 0.0);
            }
        }
        EXPECT_NEAR(sum, 0.0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(slip[0][0], 5.0 * 2.0 / 6 * 2);
    EXPECT_DOUBLE_EQ(slip[1][7], 7.0 * 2.0 / 6 * -2);
}

TEST_F(KavelModel, ElasticityMatrices) {
    for (int type : {kPlaneStress, kPlaneStrain}) {
        const dmatrix d = MPMAT({2.0e6, 0.0, 1.0, 0.0}, type);
        EXPECT_DOUBLE_EQ(d[0][0], 2.0e6);
        EXPECT_DOUBLE_EQ(d[1][1], 2.0e6);
        EXPECT_EQ(d[0][1], 0.0);
        EXPECT_DOUBLE_EQ(d[2][2], 1.0e6);
    }
    const dmatrix s = MPMAT({1.0, 0.25, 1.0, 0.0}, kPlaneStress), e = MPMAT({1.0, 0.25, 1.0, 0.0}, kPlaneStrain);
    EXPECT_DOUBLE_EQ(s[0][0], 1.0 / (1 - 0.0625));
    EXPECT_DOUBLE_EQ(s[2][2], 0.75 * s[0][0] / 2);
    EXPECT_DOUBLE_EQ(e[0][0], 0.75 / (1.25 * 0.5));
    EXPECT_DOUBLE_EQ(e[0][1], e[0][0] * 0.25 / 0.75);
    EXPECT_DOUBLE_EQ(e[2][2], e[0][0] * 0.5 / 1.5);
}

TEST_F(KavelModel, DegenerateElementsFail) {
    // A collapsed element (all nodes on one line).
    const double flat[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    element_matrix ke;
    EXPECT_FALSE(STIFFC(kXe, flat, {3.0e6, 0.2, 1.0, 0.0}, kPlaneStrain, ke));
    // A solid row of no height, a section of no length and layers of no stiffness (a matrix that
    // is not positive definite) end the run through the driver.
    for (int c = 0; c < 3; ++c) {
        ERRHNDLR_INI();
        Section sec;
        if (c == 0) sec.thick[1] = 0.0;
        else if (c == 1) sec.length = 0.0;
        else sec.emod[0] = sec.emod[1] = 0.0, sec.k = 0.0;
        double result[2] = {-7.0, -8.0};
        EXPECT_EQ(sec.run(result), 3);
        expect_failure("err calling KAVEL", "KAVEL/kavel_drvsi");
        EXPECT_EQ(result[0], -7.0);
        EXPECT_EQ(result[1], -8.0);
    }
}

TEST_F(KavelModel, TheDriversMesh) {
    Section sec;
    const t_kavelin in = sec.input();
    const mesh m = ENTER(in);
    EXPECT_EQ(m.nodes(), 2602);
    EXPECT_EQ(2 * m.nodes(), 5204);
    EXPECT_EQ(m.elements.size(), 800u);
    EXPECT_EQ(m.slip_elements.size(), 80u);
    EXPECT_EQ(m.boundary.size(), 163u);
    EXPECT_EQ(band_width(m), 134);
    EXPECT_EQ(m.nodal_temperatures, 2602);
    EXPECT_EQ(m.analysis_type, kPlaneStrain);
    double bottom_width = 0.0;
    for (int n = 0; n < m.nodes(); ++n)
        if (m.y[static_cast<std::size_t>(n)] == 0.0) bottom_width += m.width[static_cast<std::size_t>(n)];
    EXPECT_NEAR(bottom_width, 180.0, 1e-9);
    EXPECT_EQ(*std::max_element(m.x.begin(), m.x.end()), 180.0);
    EXPECT_EQ(m.x.back(), 180.0);
    // The narrowest column: (L/2) / sum of j^4, j = 1..20; the first node column has 42 nodes.
    double sum = 0.0;
    for (int j = 1; j <= 20; ++j) sum += std::pow(j, 4.0);
    EXPECT_NEAR(m.x[42], 90.0 / sum / 2, 1e-12);
    EXPECT_NEAR(m.y[41], 14.0, 1e-5);
    // The interface faces: distinct nodes at the same height, the upper face above the lower.
    for (const auto& e : m.slip_elements) {
        EXPECT_EQ(m.y[static_cast<std::size_t>(e[0] - 1)], m.y[static_cast<std::size_t>(e[3] - 1)]);
        EXPECT_LT(e[0], e[3]);
        EXPECT_NEAR(m.y[static_cast<std::size_t>(e[0] - 1)], 10.0, 1e-5);
    }
    // Bottom nodes rest on springs of k times their width; the end nodes of level 0.4 h2 are fixed
    // horizontally only with the end restraint on.
    int springs = 0;
    for (const boundary_node& b : m.boundary) {
        const auto n = static_cast<std::size_t>(b.node - 1);
        if (m.y[n] == 0.0) {
            ++springs;
            EXPECT_EQ(b.code[0], 0);
            EXPECT_EQ(b.code[1], 2);
            EXPECT_NEAR(b.value[1], 200.0 * m.width[n], 1e-9);
        } else {
            EXPECT_EQ(b.code[0], 0);
            EXPECT_EQ(b.code[1], 0);
        }
    }
    EXPECT_EQ(springs, 81);
    sec.restraint = -1;
    const mesh r = ENTER(sec.input());
    int fixed = 0;
    for (const boundary_node& b : r.boundary)
        if (b.code[0] == 1) {
            ++fixed;
            EXPECT_NEAR(r.y[static_cast<std::size_t>(b.node - 1)], 4.0, 1e-5);
        }
    EXPECT_EQ(fixed, 2);
    // No support: every bottom node fixed vertically.
    sec.k = 0.001;
    for (const boundary_node& b : ENTER(sec.input()).boundary)
        if (r.y[static_cast<std::size_t>(b.node - 1)] == 0.0) {
            EXPECT_EQ(b.code[1], 1);
        }
}

TEST_F(KavelModel, TheDriversInput) {
    Section sec;
    sec.thick[0] = 5.0;
    sec.poisson[0] = 0.15;
    sec.poisson[1] = 0.2;
    // Strided views into a table of three profiles; layer 1's point 11 is not read.
    std::vector<double> table(33, 0.0);
    for (int p = 0; p < 11; ++p) table[static_cast<std::size_t>(3 * p + 1)] = 10.0 + p;
    table[31] = 1.0e6;
    const strided_array<const double> top(table.data() + 1, 11, 3);
    std::vector<double> bot(11), zero(11, 0.0), strn(11, 55e-6);
    for (int p = 0; p < 11; ++p) bot[static_cast<std::size_t>(p)] = 40.0 - p;
    const t_kavelin in =
        driver_input(0, 180.0, sec.thick, sec.emod, sec.poisson, sec.cte, top, zero, bot, zero, strn, zero, 150.0);
    EXPECT_EQ(in.i_nrow, 21);
    EXPECT_EQ(in.i_ncol, 40);
    EXPECT_EQ(in.i_rowmat[0], 2);
    EXPECT_EQ(in.i_rowmat[10], 3);
    EXPECT_EQ(in.i_rowmat[20], 1);
    EXPECT_EQ(in.x_rowthk[10], 0.0f);
    EXPECT_EQ(in.x_rowthk[20], 0.5f);
    EXPECT_EQ(in.x_rowthk[0], 1.0f);
    // Bottom of layer 2 first; both interface faces take layer 2's top; layer 1 from its point 10.
    EXPECT_EQ(in.x_rowdtmp[0], static_cast<float>(1.8 * 30.0));
    EXPECT_EQ(in.x_rowdtmp[10], static_cast<float>(1.8 * 40.0));
    EXPECT_EQ(in.x_rowdtmp[11], in.x_rowdtmp[10]);
    EXPECT_EQ(in.x_rowdtmp[12], static_cast<float>(1.8 * 19.0 - 55e-6 / 5.5e-6));
    EXPECT_EQ(in.x_rowdtmp[21], static_cast<float>(1.8 * 10.0 - 55e-6 / 5.5e-6));
    EXPECT_EQ(in.x_slipprop[1], 3.0e6f);
    EXPECT_EQ(in.x_slipprop[0], static_cast<float>(3.0e6 / (2 * (1 + static_cast<double>(0.2f)))));
    EXPECT_EQ(in.x_kvert, 150.0f);
    EXPECT_EQ(in.i_endrestrnt, 0);
    EXPECT_EQ(in.i_endrestrntrow, 0);
    const t_kavelin on =
        driver_input(-1, 180.0, sec.thick, sec.emod, sec.poisson, sec.cte, top, zero, bot, zero, strn, zero, 150.0);
    EXPECT_EQ(on.i_endrestrnt, 1);
    EXPECT_EQ(on.i_endrestrntrow, 5);
    EXPECT_EQ(on.x_endrestrntx, -1.0f);
}

TEST_F(KavelModel, AUniformChangeOfEqualLayersLeavesTheInterfaceFree) {
    Section sec;
    for (double& t : sec.tmp_top) t = 10.0;
    for (double& t : sec.tmp_bot) t = 0.0;
    for (double& t : sec.set_top) t = 20.0;
    for (double& t : sec.set_bot) t = 10.0;  // both layers 10 degC below their set temperature
    double result[2] = {-1.0, -1.0};
    ASSERT_EQ(sec.run(result), 1);
    EXPECT_NEAR(result[0], 0.0, 1e-6);
    EXPECT_NEAR(result[1], 0.0, 1e-6);
    EXPECT_GE(result[0], 0.0);
    EXPECT_GE(result[1], 0.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(KavelModel, AShrinkingOverlayLoadsTheInterface) {
    Section sec;
    for (double& e : sec.strn_top) e = 300e-6;
    for (int restraint : {0, -1}) {
        sec.restraint = restraint;
        double result[2] = {};
        ASSERT_EQ(sec.run(result), 1);
        // The overlay's ends curl up off the slab: shear and a tensile (opening) traction.
        EXPECT_GT(result[0], 1.0) << restraint;
        EXPECT_GT(result[1], 1.0) << restraint;
        EXPECT_LT(result[0], 3.0e3) << restraint;
        EXPECT_TRUE(std::isfinite(result[0]) && std::isfinite(result[1]));
    }
    // The shear of the free section is antisymmetric about mid-length: the same model results
    // for a section read from either end.
    t_kavelout out;
    ASSERT_EQ(KAVEL(Section{.restraint = 0, .strn_top = std::vector<double>(11, 300e-6)}.input(), out), 1);
    for (int k = 0; k < 40; ++k) {
        EXPECT_NEAR(out.x_slipshear[k], -out.x_slipshear[79 - k], 1e-3 * out.x_maxshear + 1e-3);
        EXPECT_NEAR(out.x_slipnormal[k], out.x_slipnormal[79 - k], 1e-3 * out.x_maxnormal + 1e-3);
        EXPECT_NEAR(out.x_slipxavg[k] + out.x_slipxavg[79 - k], 180.0, 1e-3);
    }
}

TEST_F(KavelModel, TractionsAndMaxima) {
    // Faces moving together carry nothing, whatever the stiffness.
    const double u[4] = {0.3, 0.3, 0.3, 0.3}, w[4] = {-0.2, -0.2, -0.2, -0.2};
    for (double ks : {0.0, 1.0e6}) {
        const auto t = slip_tractions(u, w, ks, 2.0 * ks);
        EXPECT_EQ(t[0], 0.0);
        EXPECT_EQ(t[1], 0.0);
    }
    const double up[4] = {0, 0, 1, 3}, wp[4] = {1, 1, 0, 0};
    const auto t = slip_tractions(up, wp, 10.0, 100.0);
    EXPECT_EQ(t[0], 20.0);
    EXPECT_EQ(t[1], -100.0);
    // Negative tractions everywhere give maxima of 0; only 300 entries are kept.
    t_kavelout out;
    for (std::size_t k = 0; k < 400; ++k) record_tractions(out, k, 1.0 * k, -1.0 - k, -2.0);
    EXPECT_EQ(out.x_maxshear, 0.0f);
    EXPECT_EQ(out.x_maxnormal, 0.0f);
    EXPECT_EQ(out.x_slipshear[299], -300.0f);
    record_tractions(out, 350, 0.0, 5.0, 6.0);
    EXPECT_EQ(out.x_maxshear, 5.0f);
    EXPECT_EQ(out.x_maxnormal, 6.0f);
}

TEST_F(KavelModel, BandSolverMatchesADenseSolutionAndRefusesASingularMatrix) {
    // A tridiagonal system in a half band of 2: 4 x = 1 with off-diagonals -1.
    const int n = 5, nb = 2;
    std::vector<double> k(n * nb, 0.0), r(n, 1.0);
    for (int i = 0; i < n; ++i) {
        k[static_cast<std::size_t>(i * nb)] = 4.0;
        if (i + 1 < n) k[static_cast<std::size_t>(i * nb + 1)] = -1.0;
    }
    ASSERT_TRUE(SOL(k, r, n, nb));
    // Residual of the original system.
    for (int i = 0; i < n; ++i) {
        double lhs = 4.0 * r[static_cast<std::size_t>(i)];
        if (i > 0) lhs -= r[static_cast<std::size_t>(i - 1)];
        if (i + 1 < n) lhs -= r[static_cast<std::size_t>(i + 1)];
        EXPECT_NEAR(lhs, 1.0, 1e-14);
    }
    // An equation with no stiffness: refused, the load as it was.
    std::vector<double> kz = {2.0, 0.0, 0.0, 0.0, 3.0, 0.0}, rz = {4.0, 7.0, 9.0};
    EXPECT_FALSE(SOL(kz, rz, 3, 2));
    EXPECT_EQ(rz, (std::vector<double>{4.0, 7.0, 9.0}));
}

// The benchmark's loads: a shrinking overlay and a temperature gradient through both layers.
Section loaded_section() {
    Section sec;
    sec.poisson[1] = 0.2;
    sec.cte[1] = 5.0e-6;
    sec.set_top.assign(11, 35.0);
    sec.set_bot.assign(11, 25.0);
    sec.strn_top.assign(11, 150e-6);
    for (std::size_t p = 0; p < 11; ++p) {
        sec.tmp_top[p] = 30.0 - 0.5 * static_cast<double>(p);
        sec.tmp_bot[p] = 25.0 - 0.2 * static_cast<double>(p);
    }
    return sec;
}

// The section of three layers: the slab, a bonded middle layer and the overlay bonded to it.
t_kavelin three_layers(const t_kavelin& two) {
    t_kavelin in = two;
    in.i_nrow = 17;
    for (int i = 0; i < 17; ++i) {
        const bool interface = i == 5 || i == 11;
        in.i_rowmat[i] = interface ? 3 : (i < 5 ? 2 : 1);
        in.x_rowthk[i] = interface ? 0.0f : (i < 5 ? 2.0f : 0.7f);
        in.x_rowdtmp[i] = static_cast<float>(10.0 + 0.8 * i);
    }
    in.x_rowdtmp[17] = 25.0f;
    in.i_endrestrntrow = std::min(in.i_endrestrntrow, 3);
    return in;
}

TEST_F(KavelModel, CondensedLayersGiveTheBandSolution) {
    struct Case {
        const char* name;
        void (*change)(t_kavelin&);
    };
    const Case cases[] = {
        {"free section", [](t_kavelin&) {}},
        {"restrained ends", [](t_kavelin& in) { in.i_endrestrnt = 1, in.i_endrestrntrow = 5, in.x_endrestrntx = -1; }},
        {"end springs both ways", [](t_kavelin& in) {
             in.i_endrestrnt = 3, in.i_endrestrntrow = 3, in.x_endrestrntx = 2.0e5f, in.x_endrestrnty = 5.0e4f;
         }},
        {"ends held vertically", [](t_kavelin& in) { in.i_endrestrnt = 2, in.i_endrestrntrow = 8; }},
        {"horizontal springs under the slab", [](t_kavelin& in) { in.x_khorz = 80.0f; }},
        {"no support: the bottom held", [](t_kavelin& in) { in.x_kvert = 0.0f; }},
        {"debonded end", [](t_kavelin& in) { in.x_debondlen = 30.0f; }},
        {"overlay stiffer than the slab", [](t_kavelin& in) { in.x_prop[0][0] = 6.5e6f; }},
        {"plane stress thickness", [](t_kavelin& in) { in.x_prop[2][0] = in.x_prop[2][1] = 12.0f; }},
        {"restraint on the interface (band only)", [](t_kavelin& in) {
             in.i_endrestrnt = 1, in.i_endrestrntrow = 11, in.x_endrestrntx = -1;
         }},
        {"three layers", [](t_kavelin& in) { in = three_layers(in); }},
        {"three layers, restrained", [](t_kavelin& in) {
             in = three_layers(in);
             in.i_endrestrnt = 1, in.i_endrestrntrow = 2, in.x_endrestrntx = -1;
         }},
    };
    for (const Case& c : cases) {
        t_kavelin in = loaded_section().input();
        c.change(in);
        t_kavelout condensed, band;
        engine_context().reset();
        ASSERT_EQ(KAVEL(in, condensed), 1) << c.name;
        ASSERT_EQ(band_run(in, band), 1) << c.name;
        float scale = 0.0f;
        for (int k = 0; k < kKavelMaxResults; ++k)
            scale = std::max({scale, std::abs(band.x_slipshear[k]), std::abs(band.x_slipnormal[k])});
        ASSERT_GT(scale, 1.0f) << c.name;
        // The same equations: equal to the solvers' rounding, far below any fault.
        const float tol = 1e-6f * scale;
        EXPECT_NEAR(condensed.x_maxshear, band.x_maxshear, tol) << c.name;
        EXPECT_NEAR(condensed.x_maxnormal, band.x_maxnormal, tol) << c.name;
        for (int k = 0; k < kKavelMaxResults; ++k) {
            ASSERT_NEAR(condensed.x_slipshear[k], band.x_slipshear[k], tol) << c.name << " " << k;
            ASSERT_NEAR(condensed.x_slipnormal[k], band.x_slipnormal[k], tol) << c.name << " " << k;
            ASSERT_EQ(condensed.x_slipxavg[k], band.x_slipxavg[k]) << c.name << " " << k;
        }
    }
}

TEST_F(KavelModel, AMatrixThatIsNotPositiveDefiniteOrALoadThatIsNotFiniteEndsTheRun) {
    // Through the condensed layers and through the band (a restraint on the interface).
    for (bool on_interface : {false, true}) {
        for (int c = 0; c < 2; ++c) {
            Section sec = loaded_section();
            if (c == 0) sec.emod[0] = sec.emod[1] = 0.0, sec.k = 0.0;
            else sec.tmp_top[4] = std::numeric_limits<double>::quiet_NaN();
            t_kavelin in = sec.input();
            if (on_interface) in.i_endrestrnt = 1, in.i_endrestrntrow = 11, in.x_endrestrntx = -1;
            engine_context().reset();
            t_kavelout out;
            out.x_maxshear = -7.0f;
            EXPECT_EQ(KAVEL(in, out), 3) << on_interface << " " << c;
            EXPECT_EQ(out.x_maxshear, -7.0f);
            // The driver reports it.
            if (!on_interface) {
                ERRHNDLR_INI();
                double result[2] = {-7.0, -8.0};
                EXPECT_EQ(sec.run(result), 3);
                expect_failure("err calling KAVEL", "KAVEL/kavel_drvsi");
                EXPECT_EQ(result[0], -7.0);
            }
        }
    }
}

TEST_F(KavelModel, TermsTakenOverFromTheLastCallGiveTheResultsOfAFreshEngine) {
    // The base section, a softer overlay on the same mesh (only the new layer's terms change),
    // a shorter section (every element changes) and a degenerate one in between.
    std::vector<Section> sections(5);
    sections[1].emod[0] = 1.7e6;
    sections[1].poisson[0] = 0.2;
    sections[2].length = 150.0;
    sections[3].thick[1] = 0.0;
    sections[4].emod[0] = 2.2e6;  // only the overlay's modulus: its condensed layer is scaled
    for (auto& sec : sections) sec.tmp_top.assign(11, 12.0);
    std::vector<t_kavelout> fresh(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        engine_context().reset();
        EXPECT_EQ(KAVEL(sections[i].input(), fresh[i]), i == 3 ? 3 : 1);
    }
    engine_context().reset();
    for (std::size_t i : {0, 1, 0, 3, 0, 2, 1, 1, 4, 2, 4}) {
        t_kavelout out;
        ASSERT_EQ(KAVEL(sections[i].input(), out), i == 3 ? 3 : 1);
        if (i == 3) continue;
        EXPECT_GT(out.x_maxshear, 0.0f);
        EXPECT_EQ(out.x_maxshear, fresh[i].x_maxshear) << i;
        EXPECT_EQ(out.x_maxnormal, fresh[i].x_maxnormal) << i;
        for (int k = 0; k < kKavelMaxResults; ++k) {
            ASSERT_EQ(out.x_slipshear[k], fresh[i].x_slipshear[k]) << i << " " << k;
            ASSERT_EQ(out.x_slipnormal[k], fresh[i].x_slipnormal[k]) << i << " " << k;
        }
    }
}

TEST_F(KavelModel, TheBenchmarkSectionGivesTheRecordedTractions) {
    // A restrained overlay of its own materials with a temperature drop along the section.
    Section sec = loaded_section();
    sec.restraint = -1;
    t_kavelout out;
    ASSERT_EQ(KAVEL(sec.input(), out), 1);
    testing_support::ResultRecord record;
    record.add("maxshear", out.x_maxshear);
    record.add("maxnormal", out.x_maxnormal);
    for (int k = 0; k < kKavelMaxResults; ++k) {
        const std::string at = std::to_string(k + 1);
        record.add("xavg" + at, out.x_slipxavg[k]);
        record.add("shear" + at, out.x_slipshear[k]);
        record.add("normal" + at, out.x_slipnormal[k]);
    }
    record.expect_same_as("engine/models/tests/results/kavel-benchmark-section.txt", 1e-9);
}

}  // namespace
}  // namespace orfkv3
