/*
 * Checks how a slab's composite k-value is built from its base and subgrade, and the friction and
 * soil class lookups that go with it. Most tests adjust one shared set of records and run the
 * driver, which picks a given k or one worked out from the subgrade soil, adjusts it for a bound
 * base and stores the result in the support record. Others call the inner routines directly to pin
 * one step. Failures are read from the shared error state, so a test that provokes several must
 * clear it between them.
 */
#include <array>
#include <cmath>

#include "engine/models/sbsupport.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

// A slab of 10 in and 4,000,000 psi on a 6 in base of 1,000,000 psi, given k 150 psi/in; the
// subgrade a USC class 1 soil of 3000 psi.
class SlabSupport : public testing::ModelTest {
protected:
    slab_support support{};
    std::array<subbase_subgrade, 5> soils{};

    void SetUp() override {
        testing::ModelTest::SetUp();
        support.i_layertype = 5;
        support.i_stiffnesstype = 1;
        support.x_kvalue = 150.0f;
        support.i_kvalueunit = 161;
        // A marker no valid run yields; expect_failure_code compares against it to show that a
        // failed run wrote nothing.
        support.x_kcomposite = -7.0f;
        support.x_sbmodulus = 1.0e6f;
        support.i_sbmodulusunit = 16;
        support.x_sbthick = 6.0f;
        support.i_sbthickunit = 1;
        // Index 0 is the base and index 1 the subgrade. The 0.35 here is not what the bound base
        // test reckons with: its expected value uses 0.2, which goes with base type 5.
        soils[0].x_sbsgpoisson = 0.35f;
        soils[1].i_classidx = 2;
        soils[1].i_uscidx = 1;
        soils[1].x_sbsgpoisson = 0.4f;
        soils[1].x_sbsgmod = 3000.0f;
        soils[1].x_sbsgmodunit = 16.0f;
    }
    // Returns whatever the record holds after the run, so after a failure it is the earlier value.
    // It does not look at the error state; the caller has to.
    float composite() {
        E2K_DRV(10.0, 4.0e6, 0.15, soils, support);
        return support.x_kcomposite;
    }
    // Valid only while the composite k still holds the marker from SetUp, so no successful run may
    // come before it in the same setup. The trail names the failing routine first, then its
    // callers.
    void expect_failure_code(const char* text, const char* routine_trail, int32_t code) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(trail(), routine_trail);
        EXPECT_EQ(orf_err_state().code, code);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
        EXPECT_EQ(support.x_kcomposite, -7.0f) << "the composite k stays as it was";
    }
};

TEST_F(SlabSupport, GivenKOnAnUnboundBaseIsCappedAt1000) {
    support.i_layertype = 8;
    support.x_kvalue = 200.0f;
    EXPECT_EQ(composite(), 200.0f);
    support.x_kvalue = 1500.0f;
    EXPECT_EQ(composite(), 1000.0f);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(support.i_kvalueunit, 161);
}

TEST_F(SlabSupport, BoundBaseAdjustsForLoadAndCurl) {
    // Base type 5 (Poisson's ratio 0.2): l about 18.80 in, fL 1.176, fC 1.616, s 1.792.
    const float l = std::pow(1.0e6f * 216.0f / (12.0f * (1.0f - 0.04f) * 150.0f), 0.25f);
    EXPECT_NEAR(l, 18.80, 0.005);
    float fL = 0.0f, fC = 0.0f;
    ASSERT_EQ(KADJLOAD(1.0e6f, 6.0f, l, fL), 1);
    ASSERT_EQ(KADJCURL(1.0e6f, 6.0f, l, fC), 1);
    EXPECT_NEAR(fL, 1.176, 5e-4);
    EXPECT_NEAR(fC, 1.616, 5e-4);
    EXPECT_NEAR(composite(), 268.8, 0.05);
    // The two ratios combine as fL + fC - 1, so 1.176 + 1.616 - 1 = 1.792, and 150 * 1.792 =
    // 268.8.
    EXPECT_NEAR(support.x_kcomposite, 150.0f * (fL + fC - 1.0f), 1e-3);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(SlabSupport, CurlRatioAddsOnlyAbove125) {
    // 200,000 psi: the curl ratio is at its floor 1.25 and adds nothing.
    support.x_sbmodulus = 2.0e5f;
    EXPECT_NEAR(composite(), 150.0 * 1.064259, 0.01);
    // 431,417 psi: the curl ratio is 1.3 and adds 0.3.
    support.x_sbmodulus = 431417.39f;
    // Once past 1.25 the curl ratio adds its whole excess over 1, not over 1.25. The sum therefore
    // jumps at the threshold: here it is 1.425606, giving about 213.8, against about 159.6 above.
    EXPECT_NEAR(composite(), 150.0 * (1.125606 + 0.3), 0.01);
}

TEST_F(SlabSupport, KFromTheSubgradeSoil) {
    support.i_layertype = 8;
    support.i_stiffnesstype = 2;
    support.i_kvalueunit = 0;
    // USC class 1 (reference 650): x = 0.3 - 10.96 / 650^0.7574, about 0.219; ksg about 142.
    EXPECT_NEAR(composite(), 141.93, 0.02);
    // The unit was set to 0 above, so this shows the driver writes the unit itself when it derives
    // k.
    EXPECT_EQ(support.i_kvalueunit, 161);
    float out[2] = {0.0f, 0.0f};
    e2k_input in;
    in.i_soiltypeclass = 2;
    in.i_soiltypeidx = 1;
    in.i_basemodel = 2;
    in.i_kref_method = 1;
    in.x_mod_soil = 3000.0f;
    in.x_mod_ref = 10000.0f;
    SUPPORT_E2K(in, out);
    EXPECT_NEAR(out[kOutKvalTopSubgrade], 141.93, 0.02);
    // With an unbound base no load or curl adjustment applies, so both outputs are the same
    // number.
    EXPECT_EQ(out[kOutKvalComposite], out[kOutKvalTopSubgrade]);

    // AASHTO class 2 is USC class 7 (reference 450).
    soils[1].i_classidx = 1;
    soils[1].i_aashtoidx = 2;
    const float aashto = composite();
    soils[1].i_classidx = 2;
    soils[1].i_uscidx = 7;
    EXPECT_EQ(composite(), aashto);
    // Needed besides the equality: two failed runs would also return equal values, both left over
    // from the run before.
    EXPECT_NEAR(aashto, 94.589, 0.02);

    // The modulus unit id is a real number, truncated: 16.7 is psi.
    soils[1].x_sbsgmodunit = 16.7f;
    EXPECT_EQ(composite(), aashto);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(SlabSupport, PlateEquationReference) {
    e2k_input in;
    in.i_basemodel = 2;
    in.i_kref_method = 2;
    in.x_mod_soil = 12000.0f;
    in.x_mod_ref = 10000.0f;
    in.x_poisson_soil = 0.4f;
    in.x_mod_pcc = 4.0e6f;
    in.x_thick_pcc = 10.0f;
    in.x_poisson_pcc = 0.15f;
    float out[2] = {0.0f, 0.0f};
    SUPPORT_E2K(in, out);
    // Here the reference k comes from the slab's flexural stiffness d instead of a soil class:
    // kref is about 65, x about 0.736, and the composite about 83.
    const double d = 4.0e6 * 1000.0 / (12.0 * (1.0 - 0.0225));
    const double kref = 0.1673 * std::pow(10000.0 / (1.0 - 0.16), 4.0 / 3.0) / std::cbrt(d);
    const double x = 1.2 - 10.96 / std::pow(kref, 0.7574);
    EXPECT_NEAR(out[kOutKvalComposite], std::pow(kref, 0.7587) * x / 0.21, 0.05);
    EXPECT_FALSE(ORF_ERR());

    in.x_mod_pcc = 0.0f;
    SUPPORT_E2K(in, out);
    EXPECT_EQ(message(), "x_mod_pcc * x_thick_pcc**3 / (12. * (1. - x_poisson_pcc**2)) is closed to zero");
    EXPECT_EQ(trail(), "krefbyeq/support_e2k");
    // The earlier call left about 83 in this slot, so the zero shows that SUPPORT_E2K clears its
    // output on failure, whereas the driver leaves its record alone.
    EXPECT_EQ(out[kOutKvalComposite], 0.0f);

    ERRHNDLR_INI();
    in.i_kref_method = 3;
    SUPPORT_E2K(in, out);
    EXPECT_EQ(message(), "undefined i_kref_method");
    EXPECT_EQ(trail(), "support_e2k");
    // This undefined option carries code 102, while the undefined options raised in the driver
    // carry 101.
    EXPECT_EQ(orf_err_state().code, 102);
}

TEST_F(SlabSupport, FailuresLeaveTheCompositeK) {
    struct Case {
        void (*change)(slab_support&, std::array<subbase_subgrade, 5>&);
        const char* message;
        const char* trail;
        int32_t code;
    };
    const Case cases[] = {
        {[](slab_support& s, auto&) { s.i_layertype = 11; }, "undefined t_suprt%i_layertype", "e2k_drv", 101},
        {[](slab_support& s, auto&) { s.i_layertype = 0; }, "undefined t_suprt%i_layertype", "e2k_drv", 101},
        {[](slab_support& s, auto&) { s.i_stiffnesstype = 3; }, "undefined t_suprt%i_stiffnesstypeg", "e2k_drv", 101},
        {[](slab_support& s, auto& g) {
             s.i_stiffnesstype = 2;
             g[1].i_classidx = 3;
         },
         "unsupported option", "e2k_drv", 101},
        {[](slab_support& s, auto& g) {
             s.i_stiffnesstype = 2;
             g[1].i_classidx = 0;
         },
         "undefined t_sbsg(2)%i_classidxg", "e2k_drv", 101},
        {[](slab_support& s, auto& g) {
             s.i_stiffnesstype = 2;
             // At 800 psi the modulus ratio is 0.08, less than the 0.0812 subtracted for reference
             // 650, so x and with it k turn negative.
             g[1].x_sbsgmod = 800.0f;
         },
         "soil is too soft and cause the x_kval_topsg to be negative", "ksoilcal/support_e2k/e2k_drv", 102},
        {[](slab_support& s, auto& g) {
             s.i_stiffnesstype = 2;
             g[1].i_classidx = 1;
             g[1].i_aashtoidx = 13;
         },
         "org aashto index is undefined", "krefbysoiltype/support_e2k/e2k_drv", 101},
        {[](slab_support& s, auto& g) {
             s.i_stiffnesstype = 2;
             g[1].i_uscidx = 42;
         },
         "org aashto index is undefined", "krefbysoiltype/support_e2k/e2k_drv", 101},
        {[](slab_support& s, auto&) {
             s.x_sbmodulus = 1.0e10f;
             s.x_sbthick = 1000.0f;
         },
         "adjratioload is close to zero or negativecaused by the stiff sb (eg. x_mod_stb . 1,200,000 psi)",
         "kadjload/support_e2k/e2k_drv", 102},
    };
    for (const Case& c : cases) {
        // Each change edits the fixture's own records, so they are rebuilt to keep one case from
        // leaking into the next.
        SetUp();
        c.change(support, soils);
        composite();
        expect_failure_code(c.message, c.trail, c.code);
    }
}

TEST_F(SlabSupport, AdjustmentRatiosRefuseANonPositiveDenominator) {
    float ratio = -7.0f;
    EXPECT_EQ(KADJLOAD(1.0e7f, 6.0f, 0.0f, ratio), 3);
    EXPECT_EQ(trail(), "kadjload");
    EXPECT_EQ(ratio, -7.0f);
    ERRHNDLR_INI();
    EXPECT_EQ(KADJCURL(1.0e6f, 6.0f, 1.0f, ratio), 3);
    EXPECT_EQ(message(),
              "adjratiocurl is close to zero or negativemay be caused by the soft soil (eg. x_mod_soil < 3000 psi)");
    EXPECT_EQ(trail(), "kadjcurl");
    EXPECT_EQ(orf_err_state().code, 102);
    EXPECT_EQ(ratio, -7.0f);
}

TEST_F(SlabSupport, BaseFriction) {
    struct Case {
        int32_t type;
        double force, movement;
    };
    const Case cases[] = {{1, 10.0, 0.01}, {4, 6.0, 0.025}, {5, 15.0, 0.001},
                          {7, 1.0, 0.04},  {9, 2.0, 0.02},  {10, 1.8, 0.03}};
    for (const Case& c : cases) {
        double force = 0.0, movement = 0.0;
        ASSERT_EQ(SBFRICFLT(c.type, force, movement), 1);
        EXPECT_EQ(force, c.force);
        EXPECT_EQ(movement, c.movement);
    }
    // Neither output may be touched when the base type has no defaults, hence the markers.
    double force = -7.0, movement = -7.0;
    EXPECT_EQ(SBFRICFLT(11, force, movement), 3);
    expect_failure("undefined i_basetype", "sbfricflt");
    EXPECT_EQ(force, -7.0);
    EXPECT_EQ(movement, -7.0);
}

TEST_F(SlabSupport, SoilClassConversions) {
    const int32_t usc[12] = {4, 7, 20, 20, 24, 24, 17, 27, 30, 31, 35, 35};
    for (int32_t c = 1; c <= 12; ++c) EXPECT_EQ(AASHTO_2_USC(c), usc[c - 1]) << c;
    struct Pair {
        int32_t usc, aashto;
    };
    // The two conversions are not inverses, as several USC classes share one AASHTO class: USC 1
    // gives AASHTO 1, which converts back to USC 4.
    const Pair pairs[] = {{1, 1}, {13, 1}, {14, 7}, {15, 4}, {27, 8}, {31, 10}, {32, 11}, {34, 10}, {38, 8}, {41, 8}};
    for (const Pair& p : pairs) EXPECT_EQ(USC_2_AASHTO(p.usc), p.aashto) << p.usc;
    EXPECT_FALSE(ORF_ERR());
    // Zero is the result for an index outside the table, together with an error; it is not a
    // class, as the reverse call with 0 shows.
    EXPECT_EQ(AASHTO_2_USC(13), 0);
    expect_failure("aashto index is not correct", "aashto_2_usc");
    ERRHNDLR_INI();
    EXPECT_EQ(USC_2_AASHTO(0), 0);
    expect_failure("usc index is not correct", "usc_2_aashto");
}

}  // namespace
}  // namespace orfkv3
