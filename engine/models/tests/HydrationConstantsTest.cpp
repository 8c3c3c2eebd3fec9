/*
 * Checks how the hydration constants of a concrete are derived from its cement, its mix and a
 * chosen method, and what stays written when an input is refused. Most cases build records from
 * the fixtures, change one or two fields and pass them to HYDCNST_SI, which fills the constants
 * and their units in the parameter record and can also write compounds and type back into the
 * cement. A return of 1 goes with success and 3 with failure. The error state is shared between
 * calls, so a test that goes on after a failure calls ERRHNDLR_INI first.
 */
#include <cmath>
#include <cstring>

#include "engine/models/orf_pcchyd.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using HydrationConstants = testing::ModelTest;
using testing::parameters_of;
using testing::plain_mix;
using testing::type_i_cement;

// A trail lists the routine that failed first and its callers after it, so this one means a
// failure in the parameter stage called from HYDCNST_SI.
constexpr const char* kParamTrail = "hydparam_pred1pk_hyd1700/hydcnst_si";

// The idx_ constants count from 1 while the arrays count from 0, hence the subtraction here and in
// unit_of. The stored float is widened to double, so an exact comparison holds just for values a
// float can represent, such as 40000.
double constant(const hydration_parameters& p, int32_t idx) { return p.x_1pkhydrcnsts[idx - 1]; }
int32_t unit_of(const hydration_parameters& p, int32_t idx) { return p.i_hydrcnstsunit[idx - 1]; }

TEST_F(HydrationConstants, Hyd1700OfADefaultTypeICement) {
    cement c = type_i_cement();
    hydration_parameters p = parameters_of(1);
    ASSERT_EQ(HYDCNST_SI(c, plain_mix(), p), 1);
    EXPECT_FALSE(ORF_ERR());
    const float compounds[8] = {56, 17, 9, 8, 2.1f, 5.1f, 1.4f, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.x_bogues[i], compounds[i]) << i;
    EXPECT_EQ(c.i_cmnttype, 1);  // flag 1 never derives the type
    // No supplementary material: Hu is the cement's own heat.
    EXPECT_NEAR(constant(p, idx_hydrhoh), 488914.0, 0.05);
    // The constants are stored in single precision, so these four are compared within a few float
    // steps and not digit for digit.
    EXPECT_FLOAT_EQ(constant(p, idx_hydrtime), 52753.41015625f);
    EXPECT_FLOAT_EQ(constant(p, idx_hydrbeta_hyd1700), 0.658012330532074f);
    EXPECT_FLOAT_EQ(constant(p, idx_hydralphau_hyd1700), 0.7204192280769348f);
    EXPECT_FLOAT_EQ(constant(p, idx_hydracteng), 45683.6953125f);
    // Slot by slot the units are J/kg for the heat, J/mol for the activation energy and seconds
    // for the time constant. The remaining slots are dimensionless and carry 0.
    const int32_t units[7] = {84, 85, 36, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.i_hydrcnstsunit[i], units[i]) << i;
}

// With chemistry flag 3 the caller's compounds are used and the type becomes an output: the 1 set
// by the fixture is overwritten with 5.
TEST_F(HydrationConstants, GivenCompoundsDeriveTheTypeFromTheHeat) {
    cement c = type_i_cement();
    const float compounds[8] = {56, 17, 9, 8, 2.1f, 5.1f, 1.4f, 0};
    std::memcpy(c.x_bogues, compounds, sizeof compounds);
    c.i_chemflg = 3;
    hydration_parameters p = parameters_of(1);
    ASSERT_EQ(HYDCNST_SI(c, plain_mix(), p), 1);
    EXPECT_EQ(c.i_cmnttype, 5);  // 488914 J/kg is above 437000

    // Each threshold belongs to the class below it, because the comparison is strictly greater:
    // 437000.1 gives type 5, while 437000.0 gives type 1. The pairs sit on both sides of each
    // limit to pin that down.
    const std::pair<double, int32_t> heats[] = {{437000.1, 5}, {437000.0, 1}, {429500.1, 1},
                                                {429500.0, 4}, {419000.1, 4}, {419000.0, 7}};
    for (auto [heat, type] : heats) EXPECT_EQ(cement_type_from_heat(heat), type) << heat;
}

TEST_F(HydrationConstants, BogueCompoundsFromTheOxides) {
    cement c = type_i_cement();
    // A/F exactly 0.64 takes the first set of equations.
    const float oxides[7] = {63.0f, 21.0f, 4.0f, 6.25f, 2.0f, 3.0f, 0.0f};
    // The ratio is 4.0 / 6.25 = 0.64, right on the branch point. The first set then leaves almost
    // no C3A: 10.6 - 10.575 = 0.025, still distinct from the exact zero of the other branch.
    std::memcpy(c.x_oxides, oxides, sizeof oxides);
    OXIDES_TO_BOGUE(c);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_NEAR(c.x_bogues[idx_boguec3a - 1], 2.65 * 4 - 1.692 * 6.25, 1e-5);
    const double c3s = 4.071 * 63 - 7.6 * 21 - 6.718 * 4 - 1.43 * 6.25 - 2.852 * 3;
    EXPECT_NEAR(c.x_bogues[idx_boguec3s - 1], c3s, 1e-4);
    // C2S depends on the C3S result, so C3S has to be computed first. Here C3S is about 52.51, and
    // C2S is 60.207 - 39.612, about 20.60.
    EXPECT_NEAR(c.x_bogues[idx_boguec2s - 1], 2.867 * 21 - 0.7544 * c3s, 1e-4);
    EXPECT_NEAR(c.x_bogues[idx_boguec4af - 1], 3.043 * 6.25, 1e-5);
    // MgO passes through unchanged, while the 3.0 of the sulfate oxide is scaled by 1.7 to 5.1.
    // The free lime of 1.4 is supplied by the routine, since the record held zero before the call.
    EXPECT_EQ(c.x_bogues[idx_boguemgo - 1], 2.0f);
    EXPECT_FLOAT_EQ(c.x_bogues[idx_bogueso4 - 1], 5.1f);
    EXPECT_EQ(c.x_bogues[idx_boguefreelime - 1], 1.4f);

    // Below 0.64: no C3A.
    c.x_oxides[idx_oxideal2o3 - 1] = 3.9f;
    // The ratio is now 3.9 / 6.25 = 0.624. C3A must be overwritten with zero, because the record
    // still holds the 0.025 of the first call.
    OXIDES_TO_BOGUE(c);
    EXPECT_EQ(c.x_bogues[idx_boguec3a - 1], 0.0f);
    EXPECT_NEAR(c.x_bogues[idx_boguec4af - 1], 2.1 * 3.9 + 1.702 * 6.25, 1e-4);
}

TEST_F(HydrationConstants, OxideFailuresAndWhatTheyLeaveWritten) {
    cement c = type_i_cement();
    // The value -1 marks a compound as not written, which lets the checks below tell an early exit
    // from a late one.
    for (float& b : c.x_bogues) b = -1.0f;
    const float noIron[7] = {63.0f, 21.0f, 4.0f, 0.0f, 2.0f, 3.0f, 0.0f};
    std::memcpy(c.x_oxides, noIron, sizeof noIron);
    // Iron is the divisor of the A/F ratio, so it is checked before any compound is written and
    // the markers all survive.
    OXIDES_TO_BOGUE(c);
    expect_failure("t_cmnt%x_oxides(idx_oxidefe2o3) < epsilon(1.)", "oxides_to_bogue");
    for (float b : c.x_bogues) EXPECT_EQ(b, -1.0f);

    // Too little lime: C3S comes out negative; the four compounds are written, the rest not.
    ERRHNDLR_INI();
    // Lime of 30 gives C3S = 122.13 - 159.6 - 33.59 - 4.29 - 8.556, about -83.9. C3A does not
    // depend on lime and stays positive at about 8.17.
    const float lowLime[7] = {30.0f, 21.0f, 5.0f, 3.0f, 2.0f, 3.0f, 0.0f};
    std::memcpy(c.x_oxides, lowLime, sizeof lowLime);
    OXIDES_TO_BOGUE(c);
    expect_failure("t_cmnt%x_bogues(idx_boguec3s) < 0.", "oxides_to_bogue");
    EXPECT_LT(c.x_bogues[idx_boguec3s - 1], 0.0f);
    EXPECT_GT(c.x_bogues[idx_boguec3a - 1], 0.0f);
    EXPECT_EQ(c.x_bogues[idx_boguemgo - 1], -1.0f);

    // Through the constants: the trail names the stage and the routine.
    ERRHNDLR_INI();
    // Chemistry flag 2 sends the same low-lime oxides through HYDCNST_SI, so the failure now
    // passes two callers and each adds its name to the trail.
    c.i_chemflg = 2;
    hydration_parameters p = parameters_of(1);
    EXPECT_EQ(HYDCNST_SI(c, plain_mix(), p), 3);
    EXPECT_EQ(trail(), "oxides_to_bogue/hohcmnt_pred1pk_hyd1700/hydcnst_si");
}

// Each case pushes an input over one calibration limit and expects that limit in the message,
// right-aligned in six characters with two decimals. The texts are compared verbatim, spelling
// included, so rewording a message in the model breaks this test.
TEST_F(HydrationConstants, Hyd1700CalibrationRange) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; everything they
        // change arrives by reference.
        void (*change)(cement&, pcc_mixproportion&);
        const char* message;
    };
    // The fly ash case puts 400 beside 400 of cement, which is 50 percent against a limit of 45.
    // The slag case keeps the total at 400 and takes 240 of it, 60 percent against 50. The w/cm
    // ratio is a field of its own and stays at 0.45 when the masses change.
    const Case cases[] = {
        {"Blaine 600",
         [](cement& c, pcc_mixproportion&) { c.i_defltfine_flg = 2, c.x_blaine = 600.0f, c.i_blaineunit = 92; },
         "Blaine finess exceed upper limit : 579.50 for the Hydration Model"},
        {"Blaine 250",
         [](cement& c, pcc_mixproportion&) { c.i_defltfine_flg = 2, c.x_blaine = 250.0f, c.i_blaineunit = 92; },
         "Blaine finess exceed lower limit : 289.10 for the Hydration Model"},
        {"w/cm 0.30", [](cement&, pcc_mixproportion& m) { m.x_wcmratio = 0.30f; },
         "Water-cementicous ratio exceed lower limit :   0.36 for the Hydration Model"},
        {"w/cm 0.60", [](cement&, pcc_mixproportion& m) { m.x_wcmratio = 0.60f; },
         "Water-cementicious ratio exceed upper limit :   0.54 for the Hydration Model"},
        {"C3S 70",
         [](cement& c, pcc_mixproportion&) {
             // Flag 3 is needed for the compounds below to count; with flag 1 the defaults of the
             // type would replace them and no limit would be crossed.
             c.i_chemflg = 3;
             const float b[8] = {70, 12, 9, 8, 2.1f, 5.1f, 1.4f, 0};
             std::memcpy(c.x_bogues, b, sizeof b);
         },
         "boguec3s exceed upper limit :  64.50 for the Hydration Model"},
        {"free lime 0",
         [](cement& c, pcc_mixproportion&) {
             c.i_chemflg = 3;
             const float b[8] = {56, 17, 9, 8, 2.1f, 5.1f, 0.0f, 0};
             std::memcpy(c.x_bogues, b, sizeof b);
         },
         "boguefreelime exceed lower limit :   0.10 for the Hydration Model"},
        // The shares are compared in percent, so these limits act.
        {"fly ash 50 %", [](cement&, pcc_mixproportion& m) { m.x_flyash = 400.0f, m.i_flyashtype = 3; },
         "Flyash-cement ratio exceed upper limit :  45.00 for the Hydration Model"},
        {"slag 60 %", [](cement&, pcc_mixproportion& m) { m.x_cement = 160.0f, m.x_slag = 240.0f; },
         "GGBF Slag-cement ratio exceed upper limit :  50.00 for the Hydration Model"},
    };
    for (const Case& c : cases) {
        // SetUp clears the error state once per test, not once per case, so without this call the
        // previous case's failure would still be set.
        ERRHNDLR_INI();
        cement cem = type_i_cement();
        pcc_mixproportion mix = plain_mix();
        c.change(cem, mix);
        hydration_parameters p = parameters_of(1);
        EXPECT_EQ(HYDCNST_SI(cem, mix, p), 3) << c.what;
        expect_failure(c.message, kParamTrail);
    }

    // Fly ash of 40 % and slag of 50 % are inside the range.
    ERRHNDLR_INI();
    cement cem = type_i_cement();
    pcc_mixproportion mix = plain_mix();
    // The 40 and 50 percent count each material against cement plus that material: 100 of 250 and
    // 150 of 300. Against all 400 kg they would be 25 and 37.5 percent, which is inside the limits
    // too.
    mix.x_cement = 150.0f, mix.x_flyash = 100.0f, mix.x_slag = 150.0f, mix.i_flyashtype = 2;
    hydration_parameters p = parameters_of(1);
    EXPECT_EQ(HYDCNST_SI(cem, mix, p), 1);
}

// Activation energy flags 3 and 4 are refused by this method although ACTENG_UPDATE_SI accepts
// both, and 7 is no valid flag at all. The energy is handled last, so a refused call leaves a
// partly filled record.
TEST_F(HydrationConstants, Hyd1700ActivationEnergyMethods) {
    const std::pair<int32_t, const char*> cases[] = {
        {3, "idx_acteng_fhp is not compatible with HYD1700 method"},
        {4, "idx_acteng_jonasson is currently not recommended in HYD1700 method"},
        {7, "i_acteng_flg is not within range"},
    };
    for (auto [flag, text] : cases) {
        ERRHNDLR_INI();
        cement c = type_i_cement();
        hydration_parameters p = parameters_of(1);
        p.i_acteng_flg = flag;
        EXPECT_EQ(HYDCNST_SI(c, plain_mix(), p), 3);
        expect_failure(text, kParamTrail);
        // tau, beta and alpha_u were written before the failure.
        EXPECT_GT(constant(p, idx_hydrtime), 0.0);
    }
    ERRHNDLR_INI();
    cement c = type_i_cement();
    hydration_parameters p = parameters_of(1);
    // Flag 2 keeps the activation energy that the caller stored beforehand, so it has to be in the
    // record before the call.
    p.i_acteng_flg = 2;
    p.x_1pkhydrcnsts[idx_hydracteng - 1] = 40000.0f;
    EXPECT_EQ(HYDCNST_SI(c, plain_mix(), p), 1);
    EXPECT_EQ(constant(p, idx_hydracteng), 40000.0);
}

// An admixture moves the time constant so that the curve meets a later set point. The test checks
// the two set points on the curves and not the constant itself.
TEST_F(HydrationConstants, Hyd1700AdmixtureShiftsTheSetPoint) {
    cement c = type_i_cement();
    hydration_parameters plain = parameters_of(1);
    ASSERT_EQ(HYDCNST_SI(c, plain_mix(), plain), 1);
    pcc_mixproportion mix = plain_mix();
    mix.i_chmadmx = 2;
    mix.x_ageshift = 3.0f;
    mix.i_ageshiftunit = 38;  // hours
    hydration_parameters shifted = parameters_of(1);
    ASSERT_EQ(HYDCNST_SI(c, mix, shifted), 1);

    const double beta = constant(plain, idx_hydrbeta_hyd1700), au = constant(plain, idx_hydralphau_hyd1700);
    const double wcm = widened(0.45f);
    // This is the hyd1700 curve with beta and alpha_u of the plain mix. Using it for the shifted
    // mix as well relies on the admixture changing tau alone.
    auto degree = [&](double tau, double t) { return au * std::exp(-std::pow(tau / t, beta)); };
    // The plain curve reaches 0.14 w/cm at t1; the shifted one reaches 0.26 w/cm 3 hours later.
    const double t1 = constant(plain, idx_hydrtime) * std::pow(-std::log(widened(0.14f) * wcm / au), -1.0 / beta);
    // Solving the curve for time gives t1 = tau * (-ln(0.063 / 0.7204))^(-1 / beta), about 13600
    // s. Three hours later, near 24400 s, the shifted curve must have reached 0.26 * 0.45 = 0.117.
    EXPECT_NEAR(degree(constant(plain, idx_hydrtime), t1), widened(0.14f) * wcm, 1e-6);
    EXPECT_NEAR(degree(constant(shifted, idx_hydrtime), t1 + 3 * 3600.0), widened(0.26f) * wcm, 1e-6);

    ERRHNDLR_INI();
    mix.i_chmadmx = 9;
    hydration_parameters bad = parameters_of(1);
    // The return value reports the failure even though later constants are filled in, so a caller
    // cannot judge success by looking at the record.
    EXPECT_EQ(HYDCNST_SI(c, mix, bad), 3);
    EXPECT_EQ(message(), "t_mixprprtn%i_chmadmx is not within range");
    // The stage went on: the heat was still written.
    EXPECT_GT(constant(bad, idx_hydrhoh), 0.0);
    EXPECT_EQ(unit_of(bad, idx_hydracteng), 85);
}

TEST_F(HydrationConstants, Kv2xWithHighCalciumFlyAsh) {
    cement c = type_i_cement();
    pcc_mixproportion mix = plain_mix();
    // Fly ash replaces 80 of 400 kg, a share of 20 percent, and the total stays the same. Against
    // the plain mix the energy falls from 53300 to 36500, kappa falls from 1.3 to 1.0712 and the
    // time constant grows from 28800 to about 33778 s.
    mix.x_cement = 320.0f, mix.x_flyash = 80.0f, mix.i_flyashtype = 2;
    hydration_parameters p = parameters_of(2);
    ASSERT_EQ(HYDCNST_SI(c, mix, p), 1);
    EXPECT_EQ(constant(p, idx_hydracteng), 36500.0);
    EXPECT_FLOAT_EQ(constant(p, idx_hydrkappa_kv2x), 1.0712f);
    EXPECT_FLOAT_EQ(constant(p, idx_hydrhoh), 371238.09375f);
    EXPECT_FLOAT_EQ(constant(p, idx_hydrtime), 33777.69921875f);
    EXPECT_EQ(constant(p, idx_hydrlambda_kv2x), 1.0);
    const int32_t units[5] = {84, 85, 36, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.i_hydrcnstsunit[i], units[i]) << i;
    // Flag 1 does not set the compounds.
    for (float b : c.x_bogues) EXPECT_EQ(b, 0.0f);
}

TEST_F(HydrationConstants, Kv2xAdmixturesAndContentsInOtherUnits) {
    cement c = type_i_cement();
    pcc_mixproportion mix = plain_mix();
    hydration_parameters plain = parameters_of(2);
    ASSERT_EQ(HYDCNST_SI(c, mix, plain), 1);
    // Contents in a unit that does not convert to kg/m**3 stop the admixture stage.
    pcc_mixproportion odd = mix;
    // Unit 33 is degrees Celsius, which has no conversion to a mass per volume.
    odd.i_mixunit = 33;
    hydration_parameters p = parameters_of(2);
    EXPECT_EQ(HYDCNST_SI(c, odd, p), 3);
    EXPECT_TRUE(ORF_ERR());
    // Just the end of the trail is compared, because the routines of the unit conversion put their
    // own names in front.
    EXPECT_TRUE(trail().ends_with("/admixeffect_pred1pk_kv2x/hydcnst_si")) << trail();
    ERRHNDLR_INI();

    mix.i_chmadmx = 3;
    hydration_parameters accelerated = parameters_of(2);
    ASSERT_EQ(HYDCNST_SI(c, mix, accelerated), 1);
    // The admixture adds fixed amounts to the plain constants: the energy drops by 3300 to 50000,
    // kappa rises to 1.45763 and the time constant falls to about 24597.6 s.
    EXPECT_FLOAT_EQ(constant(accelerated, idx_hydracteng), 53300.0f - 3300.0f);
    EXPECT_FLOAT_EQ(constant(accelerated, idx_hydrkappa_kv2x), 1.3f + 0.15763f);
    EXPECT_NEAR(constant(accelerated, idx_hydrtime), 28800.0 - 4202.4243, 0.01);
}

// Methods 3 to 5 take constants the user has entered, so the call must return success and leave
// both records as they were.
TEST_F(HydrationConstants, UserMethodsTouchNothing) {
    for (int32_t method : {3, 4, 5}) {
        cement c = type_i_cement();
        c.i_chemflg = 2;  // would fail on the empty oxides if it were read
        const cement cementBefore = c;
        hydration_parameters p = parameters_of(method);
        p.x_1pkhydrcnsts[0] = 123.0f;
        const hydration_parameters before = p;
        EXPECT_EQ(HYDCNST_SI(c, plain_mix(), p), 1) << method;
        // Comparing the bytes covers each field at once, units and flags included, so a field
        // added later is covered too.
        EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << method;
        EXPECT_EQ(std::memcmp(&c, &cementBefore, sizeof c), 0) << method;
    }
    EXPECT_FALSE(ORF_ERR());
    // 0 and 6 are the neighbours of the valid range 1 to 5, so both ends are checked.
    for (int32_t method : {0, 6}) {
        ERRHNDLR_INI();
        cement c = type_i_cement();
        hydration_parameters p = parameters_of(method);
        EXPECT_EQ(HYDCNST_SI(c, plain_mix(), p), 3);
        expect_failure("t_hydrparam%i_hydmthd_flg is not within range", "hydcnst_si");
    }
}

// Both models reject the same bad type and chemistry flag, but under different routine names and,
// for the flag, with different wording. That is why each row carries its own text and trail.
TEST_F(HydrationConstants, CementTypeAndFlagsOutOfRange) {
    struct Case {
        int32_t method, type, chemflg;
        const char* message;
        const char* trail;
    };
    const Case cases[] = {
        {1, 9, 1, "t_cmnt%i_cmnttype is not correct", "hohcmnt_pred1pk_hyd1700/hydcnst_si"},
        {1, 1, 4, "t_cmnt%i_chemflg is not correct", "hohcmnt_pred1pk_hyd1700/hydcnst_si"},
        {2, 9, 1, "t_cmnt%i_cmnttype is not correct", "hohcmnt_pred1pk_kv2x/hydcnst_si"},
        {2, 1, 4, "t_cmnt%i_chemflg is not within range", "hohcmnt_pred1pk_kv2x/hydcnst_si"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        cement cem = type_i_cement();
        cem.i_cmnttype = c.type;
        cem.i_chemflg = c.chemflg;
        hydration_parameters p = parameters_of(c.method);
        EXPECT_EQ(HYDCNST_SI(cem, plain_mix(), p), 3);
        expect_failure(c.message, c.trail);
    }
    ERRHNDLR_INI();
    cement cem = type_i_cement();
    cem.i_defltfine_flg = 3;
    // Called directly, the routine has no caller to add to the trail, which then holds one name.
    // The result of a failed call is 0, so the error state has to be checked before the fineness
    // is used.
    EXPECT_EQ(BLAINE_FINENESS(cem), 0.0);
    expect_failure("t_cmnt%i_defltfine_flg is not within range", "blain_fineness");
}

}  // namespace
}  // namespace orfkv3
