/*
 * Runs the faulting driver on a fixture slab and compares the fault with reference values, first
 * for the choice of model, the base type, drainage, shoulders and traffic, then for failures and
 * the listing. Most tests change a few record fields and call one helper for a given season; the
 * previous fault is passed in explicitly, so seasons are linked only by what the test hands on.
 * Two cases that the helper cannot express call the driver directly.
 */
#include "engine/longterm/pccdistrs/JointFaulting.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/longterm/types/tests/LongTermFixture.h"
#include "numeric/errhandler/FixedText.h"

namespace orfkv3 {
namespace {

// The fixture's slab with 300 microstrain of shrinkage, a CTE of 9e-6 per degree C, an annual
// range of 60 F and a season step joint opening of 0.04 in. Reference values from a separate
// transcription of the models.
class Faulting : public testing::LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        // A test that replaces the records with fresh ones loses this value and has to set it
        // again, as the failure table does.
        r.season.shrnk = 300.0f;
    }

    // First season: a quarter of a year's traffic; later seasons add another quarter.
    int32_t season(int32_t cumseason, double prev = 0.0) {
        r.info.i_cumseason = cumseason;
        // The cumulative factor includes the current season: season 3 gives 0.75 with an increment
        // of 0.25, so the season starts at 0.5. Season 1 starts from no traffic.
        const double trfacum = 0.25 * cumseason;
        return JCP_FAULT_DRV(r.info, r.gen, r.info.i_jointopen, 0.04, 9.0, r.hzgeo, r.groups, r.support, r.pcc, r.sbsg,
                             r.env, r.traffic, r.top, r.season, 60.0, trfacum, 0.25, 0.45, prev, fault);
    }

    // The models never return a negative fault, so -1 reveals an output that was not written.
    double fault = -1.0;
};

TEST_F(Faulting, BothModelsInTotalAndIncrementalForm) {
    struct Case {
        int32_t loadtransfer, jointopen;
        double first, second;
    };
    // Each row gives the fault after season 1, from the total form, and after season 2, from the
    // incremental form started with the first result.
    const Case cases[] = {
        {2, 1, 0.007757659131580036, 0.01114025047286943},
        {2, 2, 0.00769340005940018, 0.011047972500487127},
        {1, 1, 0.03636587537211492, 0.043339852876791915},
        {1, 2, 0.02610499267919551, 0.031186382127971403},
    };
    for (const Case& c : cases) {
        r.layer().i_loadtransfer = c.loadtransfer;
        r.info.i_jointopen = c.jointopen;
        ASSERT_EQ(season(1), 1);
        EXPECT_NEAR(fault, c.first, 1e-12) << c.loadtransfer << " " << c.jointopen;
        // The previous fault is carried in single precision. The rounding can move it by up to
        // about 2e-9, far more than the 1e-12 tolerance, so passing the double on could miss the
        // second reference value.
        const double carried = static_cast<float>(fault);
        ASSERT_EQ(season(2, carried), 1);
        EXPECT_NEAR(fault, c.second, 1e-12) << c.loadtransfer << " " << c.jointopen;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Faulting, DeviceFlagsChooseTheModel) {
    // Five entries let the device flag index the array directly; entry 0 stays unused.
    double by_flag[5] = {};
    for (int32_t flag : {1, 2, 3, 4}) {
        r.layer().i_loadtransfer = flag;
        ASSERT_EQ(season(1), 1);
        by_flag[flag] = fault;
    }
    // Exact equality is right here: paired flags run the same model on the same inputs.
    EXPECT_EQ(by_flag[4], by_flag[2]);
    EXPECT_EQ(by_flag[3], by_flag[1]);
    EXPECT_NE(by_flag[1], by_flag[2]);
}

TEST_F(Faulting, JointOpeningFactorOfTheBaseType) {
    r.info.i_jointopen = 1;
    r.layer().i_loadtransfer = 1;
    struct Case {
        int32_t base;
        double fault;
    };
    // Joint opening method 1 in the undoweled model, where the base type changes the fault
    // visibly: type 7 gives a larger one than type 6.
    for (const Case& c : {Case{6, 0.036077537684237805}, Case{7, 0.04182639731082825}}) {
        r.support.i_layertype = c.base;
        ASSERT_EQ(season(1), 1);
        EXPECT_NEAR(fault, c.fault, 1e-12) << c.base;
    }
    // In the doweled model the base type enters only through C: 0.8 for 7 and 8, 0.65 below.
    r.layer().i_loadtransfer = 2;
    double by_base[9] = {};
    for (int32_t base : {1, 6, 7, 8}) {
        r.support.i_layertype = base;
        ASSERT_EQ(season(1), 1);
        by_base[base] = fault;
    }
    // Within each pair the coefficient is the same, so the results must agree to the last bit.
    EXPECT_EQ(by_base[6], by_base[1]);
    EXPECT_EQ(by_base[8], by_base[7]);
    EXPECT_NEAR(by_base[7], 0.007787797856761707, 1e-12);
}

TEST_F(Faulting, DrainageAndShoulderIndicators) {
    r.layer().i_loadtransfer = 1;
    ASSERT_EQ(season(1), 1);
    const double plain = fault;  // edge drain flag 1 and shoulder type 1: D = S = 0
    // The traffic term is the fourth root of the ESALs in millions. One million a year gives 0.25
    // after the first season, and its fourth root is about 0.7071. Drainage therefore lowers the
    // fault by about 0.0063 and a shoulder type other than 1 by about 0.0054.
    const double n_quarter = std::pow(0.25, 0.25);
    r.hzgeo.i_edgedrainflg = 2;
    ASSERT_EQ(season(1), 1);
    EXPECT_NEAR(fault, plain - n_quarter * 0.00891, 1e-12);
    // Drainage goes back to its plain state so that the shoulder effect is measured alone.
    r.hzgeo.i_edgedrainflg = 1;
    for (int32_t shoulder : {2, 3, 4}) {
        r.hzgeo.i_shouldertype = shoulder;
        ASSERT_EQ(season(1), 1);
        EXPECT_NEAR(fault, plain - n_quarter * 0.0077, 1e-12) << shoulder;
    }
}

TEST_F(Faulting, NoTrafficKeepsTheFaultWhereItWas) {
    // With no annual ESALs the cumulative traffic is zero at both ends of the season, whatever the
    // traffic factor.
    r.traffic.x_annualesal = 0.0f;
    for (int32_t loadtransfer : {1, 2}) {
        r.layer().i_loadtransfer = loadtransfer;
        ASSERT_EQ(season(1), 1);
        EXPECT_EQ(fault, 0.0);
        ASSERT_EQ(season(2), 1);
        EXPECT_EQ(fault, 0.0);
        // A later season has to hand back the previous fault unchanged, not recompute it from zero
        // traffic.
        ASSERT_EQ(season(5, 0.0125), 1);
        EXPECT_EQ(fault, 0.0125);
    }
    // A later season without traffic of its own adds nothing either.
    r.traffic.x_annualesal = 1.0e6f;
    r.info.i_cumseason = 3;
    // Called directly because the helper fixes the increment at 0.25. Here the cumulative factor
    // is 0.5 and the increment 0, so the season starts and ends with the same half million ESALs.
    JCP_FAULT_DRV(r.info, r.gen, 2, 0.04, 9.0, r.hzgeo, r.groups, r.support, r.pcc, r.sbsg, r.env, r.traffic, r.top,
                  r.season, 60.0, 0.5, 0.0, 0.45, 0.02, fault);
    EXPECT_EQ(fault, 0.02);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Faulting, JointOpeningConversion) {
    double out = -1.0;
    const double h = 10.0, e = 4.0e6;
    EXPECT_EQ(JNTOPN_ORV2ZEHA(3, 1.0, h, e, out), 1);
    // For a 10 inch slab and 4e6 psi the last term is 0.01448, so an opening of 1 inch becomes
    // about 0.6710 for base type 3 and 0.8090 for type 8.
    EXPECT_DOUBLE_EQ(out, 0.84241 - 0.018459 / h - 0.184 + 57923.0 / e);
    EXPECT_EQ(JNTOPN_ORV2ZEHA(8, 1.0, h, e, out), 1);
    EXPECT_DOUBLE_EQ(out, 0.84241 - 0.018459 / h - 0.046 + 57923.0 / e);

    EXPECT_EQ(JNTOPN_ORV2ZEHA(9, 1.0, h, e, out), 3);
    // The preceding successful call left a positive value here, so 0 shows that the output is
    // reset before the base type is refused.
    EXPECT_EQ(out, 0.0);
    expect_failure("un-defined base type (1 to 8)", 101, "jntopn_orv2zeha");
    ERRHNDLR_INI();
    // The base type is valid this time, which lets the thickness check be reached.
    EXPECT_EQ(JNTOPN_ORV2ZEHA(1, 1.0, 1.0e-17, e, out), 3);
    expect_failure("d_pccthick < epsilon(1.d0)", 101, "jntopn_orv2zeha");
}

// The undoweled model raises the joint opening to a fractional power: a joint that closed
// (opening below 0) gives no number, and the season fails naming the quantity, the season and
// the opening instead of passing the fault on.
TEST_F(Faulting, AClosedUndoweledJointFailsTheSeasonInsteadOfGivingNoNumber) {
    r.layer().i_loadtransfer = 1;
    r.info.i_jointopen = 2;  // the season step's opening, converted
    r.info.i_cumseason = 3;
    // The helper fixes the opening at 0.04, so the negative one needs a direct call.
    EXPECT_EQ(JCP_FAULT_DRV(r.info, r.gen, 2, -0.04, 9.0, r.hzgeo, r.groups, r.support, r.pcc, r.sbsg, r.env, r.traffic,
                            r.top, r.season, 60.0, 0.75, 0.25, 0.45, 0.01, fault),
              3);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(std::string(trimmed(orf_err_state().message)),
              "joint faulting is not a finite number (nan) in season 3 (joint opening -0.04 in)");
    // The driver stands alone in the trail, unlike errors found inside the model, which also carry
    // their block and the model's name.
    EXPECT_EQ(std::string(trimmed(orf_err_state().trail)), "jcp_fault_drv");
}

TEST_F(Faulting, DriverFailures) {
    // Each case spoils one valid set of records through a lambda without captures, which converts
    // to the plain function pointer.
    struct Case {
        const char* name;
        void (*spoil)(testing::slab_records&);
        const char* message;
        int32_t code;
        const char* trail;
    };
    // A trail reads from the place that found the error outwards to the driver. A bad base type is
    // caught in the common inputs under opening method 1, but in the conversion routine under
    // method 2, hence the two trails. The shrinkage of 1e-7 is chosen to lie just below the single
    // precision epsilon of about 1.19e-7.
    const Case cases[] = {
        {"debug level", [](testing::slab_records& s) { s.gen.i_dbug_prt = 4; }, "undefined t_gen%i_dbug_prt index", 101,
         "jcp_fault_drv"},
        {"device", [](testing::slab_records& s) { s.layer().i_loadtransfer = 5; }, "un-defined i_loadtransfer", 101,
         "jcp_fault_drv"},
        {"edge drain", [](testing::slab_records& s) { s.hzgeo.i_edgedrainflg = 3; }, "un-defined i_edgedrainflg", 102,
         "jcp_fault_drv"},
        {"shoulder", [](testing::slab_records& s) { s.hzgeo.i_shouldertype = 5; }, "un-defined i_shldrtype", 103,
         "jcp_fault_drv"},
        {"spacing unit", [](testing::slab_records& s) { s.layer().i_jointspaceunit[0] = 1; },
         "x_jointspace unit should be UnitFeet here", 104, "jcp_fault_drv"},
        {"shrinkage", [](testing::slab_records& s) { s.pcc[0].x_ultshrnk = 1.0e-7f; },
         "t_pcc(i_pccidx)%x_ultshrnk < epsilon(1.)", 101, "jcp_fault_drv"},
        {"opening method", [](testing::slab_records& s) { s.info.i_jointopen = 3; }, "undefined i_jointopen", 101,
         "common_inputs/jcp_fault/jcp_fault_drv"},
        // The message's trailing blank does not show in the blank-padded field.
        {"aashto", [](testing::slab_records& s) { s.sbsg[1].i_aashtoidx = 13; }, "un-defined AASHTO soil type", 101,
         "common_inputs/jcp_fault/jcp_fault_drv"},
        {"base, method 1",
         [](testing::slab_records& s) {
             s.support.i_layertype = 9;
             s.info.i_jointopen = 1;
         },
         "un-defined base type (1 to 8)", 101, "common_inputs/jcp_fault/jcp_fault_drv"},
        {"base, method 2", [](testing::slab_records& s) { s.support.i_layertype = 9; }, "un-defined base type (1 to 8)",
         101, "jntopn_orv2zeha/common_inputs/jcp_fault/jcp_fault_drv"},
        {"dowel support",
         [](testing::slab_records& s) {
             s.layer().i_loadtransfer = 2;
             s.layer().x_dowelsupport = 0.0f;
         },
         "dabs(d_dowelmodsuprt * d_mntinertia) < epsilon(1.d0)", 101, "jointfault_with_dowel/jcp_fault/jcp_fault_drv"},
    };
    for (const Case& c : cases) {
        // Fresh records for each case keep one defect from hiding the next. The order matters:
        // shrinkage is set first, then the case spoils the records, and the error state is cleared
        // before the run.
        r = testing::slab_records{};
        r.season.shrnk = 300.0f;
        c.spoil(r);
        ERRHNDLR_INI();
        EXPECT_EQ(season(1), 3) << c.name;
        expect_failure(c.message, c.code, c.trail);
    }
    // A unit conversion that cannot be made: its own error, then the driver.
    r = testing::slab_records{};
    r.env.i_frzidxunit = 1;
    ERRHNDLR_INI();
    EXPECT_EQ(season(1), 3);
    // Only the end of the trail is compared, as the entries before it come from the conversion.
    EXPECT_TRUE(trail().ends_with("/jcp_fault_drv")) << trail();
}

TEST_F(Faulting, TheListingGetsItsHeaderInTheFirstSeasonOnly) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 2;
    // The run index forms the digit in the file name read below.
    r.info.i_runidx = 2;
    ASSERT_EQ(season(1), 1);
    ASSERT_EQ(season(2, 0.01), 1);
    const std::string text = ovtest::readFile(dir / "0ltfault_2.txt");
    const std::string header = "season jntopn pccmod poisson cte shrnk kvalue easal anltmprn frzidx fault\n";
    EXPECT_TRUE(text.starts_with(header)) << text;
    // The search starts at position 1 to step over the header already found at 0; a further match
    // would mean that season 2 wrote it again.
    EXPECT_EQ(text.find(header, 1), std::string::npos);
    // The first newline from the end of the header closes the row of season 1, so the text after
    // it begins with the row of season 2.
    const std::string second = text.substr(text.find('\n', header.size()) + 1);
    // The row shows converted inputs: a CTE of 9 per degree C appears as 5e-6 per degree F, 300
    // microstrain as 3e-4, and half a year of one million annual ESALs as 5e5.
    EXPECT_TRUE(
        second.starts_with("   2 0.400E-01 0.400E+07 0.150E+00 0.500E-05 0.300E-03 0.200E+03 "
                           "0.500E+06 0.600E+02 0.100E+03 "))
        << second;
    // A new run starts the file anew.
    ASSERT_EQ(season(1), 1);
    const std::string anew = ovtest::readFile(dir / "0ltfault_2.txt");
    // Two newlines are the header and a single row: the earlier rows are gone.
    EXPECT_EQ(std::count(anew.begin(), anew.end(), '\n'), 2) << anew;
}

}  // namespace
}  // namespace orfkv3
