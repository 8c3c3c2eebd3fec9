#include <array>

#include "engine/models/strains.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

class Restraint : public testing::ModelTest {
public:
    double w = -7.0;
    double R = -7.0;
    // 300 microstrain on a slab of 3,000,000 psi and 10 in, 15 ft joints.
    int32_t run(int32_t flag, int32_t base, double strain, double E, double L, double F = 2.0, double d = 0.02,
                double c = 1.0, double H = 10.0) {
        return RSTRN_FCTR(2, flag, base, strain, 0.0, E, H, L, F, d, c, w, R);
    }
};

TEST_F(Restraint, ShootingOnTheCentreStrain) {
    struct Case {
        int32_t flag, base;
        double F, d, c, w, R;
    };
    // Expected values from a separate transcription of the integration.
    const Case cases[] = {
        {1, 8, 0.0, 0.0, 0.0, 0.05353317098313386, 0.013020833333333166},   // defaults of unbound aggregate
        {2, 0, 2.0, 0.02, 0.0, 0.05353317098313386, 0.013020833333333166},  // the same curve given
        {3, 0, 2.0, 0.02, 1.5, 0.05358882506572569, 0.013020833333333166},
        {1, 5, 0.0, 0.0, 0.0, 0.04999991148246657, 0.14583333333333318},  // cement-stabilised
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.flag, c.base, 300.0, 3.0e6, 15.0, c.F, c.d, c.c), 1);
        EXPECT_NEAR(w, c.w, 1e-12) << c.flag << " " << c.base;
        EXPECT_NEAR(R, c.R, 1e-12) << c.flag << " " << c.base;
    }
    double force = 0.0, movement = 0.0, exponent = 0.0;
    RSTRN_FCTR(2, 1, 5, 300.0, 0.0, 3.0e6, 10.0, 15.0, 0.0, 0.0, 0.0, w, R, &force, &movement, &exponent);
    EXPECT_EQ(force, 15.0);
    EXPECT_EQ(movement, 0.001);
    EXPECT_EQ(exponent, 1.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Restraint, EarlyReturnsAndLimits) {
    // No modulus: 0.01 without integration; 500 ft or more: fully restrained.
    for (double E : {0.0, -1.0}) {
        ASSERT_EQ(run(9, 0, 300.0, E, 15.0), 1);
        EXPECT_EQ(R, 0.01);
        EXPECT_EQ(w, 0.0);
    }
    for (double L : {500.0, 999.0}) {
        ASSERT_EQ(run(9, 0, 300.0, 3.0e6, L), 1);
        EXPECT_EQ(R, 1.0);
        EXPECT_EQ(w, 0.0);
    }
    EXPECT_FALSE(ORF_ERR());
    // A strain of zero or below runs as 1 microstrain.
    ASSERT_EQ(run(2, 0, 1.0, 3.0e6, 15.0), 1);
    const double w1 = w, R1 = R;
    EXPECT_NEAR(R1, 0.21874999999999992, 1e-12);
    for (double strain : {0.0, -5.0}) {
        ASSERT_EQ(run(2, 0, strain, 3.0e6, 15.0), 1);
        EXPECT_EQ(w, w1);
        EXPECT_EQ(R, R1);
    }
    // A stiff, very long slab that hardly slides is restrained to 1 at most, also when the
    // shooting does not converge in 100 trials (no error).
    ASSERT_EQ(run(2, 0, 300.0, 6.0e6, 499.0, 1.0e5, 10.0, 1.0, 14.0), 1);
    EXPECT_NEAR(R, 1.0, 1e-12);
    EXPECT_LE(R, 1.0);
    ASSERT_EQ(run(2, 0, 300.0, 6.0e6, 499.0, 1.0e5, 0.001, 1.0, 14.0), 1);
    EXPECT_EQ(R, 1.0);
    // A short slab on a weak base is raised to 0.001.
    ASSERT_EQ(run(2, 0, 300.0, 3.0e6, 1.0, 0.01, 0.1), 1);
    EXPECT_EQ(R, 0.001);
    EXPECT_NEAR(w, 0.0036000000719927988, 1e-12);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Restraint, Failures) {
    EXPECT_EQ(run(3, 0, 300.0, 3.0e6, 15.0, 2.0, 0.02, 0.0), 3);
    expect_failure("d_curvature is closed to zero", "rstrn_fctr");
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(R, 0.0);
    ERRHNDLR_INI();
    EXPECT_EQ(run(4, 0, 300.0, 3.0e6, 15.0), 3);
    expect_failure("undefined i_axrstrnflg", "rstrn_fctr");
    // A base type without defaults: the friction routine's error stands, the call succeeds.
    ERRHNDLR_INI();
    EXPECT_EQ(run(1, 11, 300.0, 3.0e6, 15.0), 1);
    expect_failure("undefined i_basetype", "sbfricflt");
}

// The top layer (group 1, layer 1) with joints of 15 and 12 ft on unbound aggregate.
class RestraintDriver : public testing::ModelTest {
public:
    std::array<layer_group, 3> groups{};
    slab_support support{};
    toplayer_properties top{};
    std::array<double, 2> openings{-7.0, -7.0};
    std::array<double, 2> factors{-7.0, -7.0};

    void SetUp() override {
        testing::ModelTest::SetUp();
        openings = {-7.0, -7.0};
        factors = {-7.0, -7.0};
        geometric_layers& layer = groups[0].t_geolyr[0];
        layer.x_jointspace[0] = 15.0f;
        layer.x_jointspace[1] = 12.0f;
        layer.i_jointspaceunit[0] = 2;
        layer.i_jointspaceunit[1] = 2;
        layer.i_loadtransfer = 1;
        support.i_layertype = 8;
        support.i_axrstrnflg = 1;
        support.i_axrstrnfrcunit = 16;
        support.i_axrstrnmovunit = 1;
        top.i_topgrpidx = 1;
        top.i_toplyridx = 1;
        top.x_topthick = 10.0f;
        top.x_topmodulus = 3.0e6f;
    }
    int32_t run() { return RSTRNFCTR_DRV(300.0, 0.0, groups, support, top, openings, factors); }
};

TEST_F(RestraintDriver, OpeningsCrosswiseFactorsInOrder) {
    ASSERT_EQ(run(), 1);
    double w15 = 0.0, R15 = 0.0, w12 = 0.0, R12 = 0.0;
    RSTRN_FCTR(2, 1, 8, 300.0, 0.0, 3.0e6, 10.0, 15.0, 0.0, 0.0, 0.0, w15, R15);
    RSTRN_FCTR(2, 1, 8, 300.0, 0.0, 3.0e6, 10.0, 12.0, 0.0, 0.0, 0.0, w12, R12);
    EXPECT_NE(w15, w12);
    EXPECT_EQ(openings[1], w15);
    EXPECT_EQ(openings[0], w12);
    EXPECT_EQ(factors[0], R15);
    EXPECT_EQ(factors[1], R12);
    for (int32_t device : {3, 4}) {
        groups[0].t_geolyr[0].i_loadtransfer = device;
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(openings[1], 0.02);
        EXPECT_EQ(openings[0], w12);
    }
}

TEST_F(RestraintDriver, UnitChecks) {
    struct Case {
        void (*change)(RestraintDriver&);
        const char* message;
    };
    const Case cases[] = {
        {[](RestraintDriver& t) { t.support.i_axrstrnmovunit = 5; }, "t_suprt%i_axrstrnmovunit /= UnitInches"},
        {[](RestraintDriver& t) { t.groups[0].t_geolyr[0].i_jointspaceunit[0] = 1; },
         "x_jointspace unit should be UnitFeet here"},
        {[](RestraintDriver& t) { t.support.i_axrstrnfrcunit = 18; }, "t_suprt%i_axrstrnfrcunit /= UnitPSI"},
        {[](RestraintDriver& t) { t.groups[0].t_geolyr[0].i_jointspaceunit[1] = 7; },
         "x_jointspace unit should be UnitFeet here"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(*this);
        EXPECT_EQ(run(), 3);
        expect_failure(c.message, "rstrnfctr_drv/rstrnfctr_drv");
    }
    // The second spacing's unit is checked after the first direction.
    EXPECT_NE(openings[1], -7.0);
    EXPECT_EQ(openings[0], -7.0);

    SetUp();
    support.i_axrstrnflg = 3;
    EXPECT_EQ(run(), 3);
    expect_failure("d_curvature is closed to zero", "rstrn_fctr/rstrnfctr_drv");
    SetUp();
    support.i_layertype = 11;
    EXPECT_EQ(run(), 3);
    expect_failure("undefined i_basetype", "sbfricflt/rstrnfctr_drv");
}

}  // namespace
}  // namespace orfkv3
