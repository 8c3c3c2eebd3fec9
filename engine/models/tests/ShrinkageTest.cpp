#include <array>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/tests/TestFolder.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/models/strains.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using Sawcut = testing::ModelTest;

TEST_F(Sawcut, JointSpacingActingAtAnAge) {
    struct Case {
        int32_t k, option, skip, joints;
        double t, expected;
    };
    // Joints of 15 ft, sawn at 8 h, two of three skipped until 24 h.
    const Case cases[] = {
        {1, 1, 1, 2, 2.0, 15.0},   {2, 1, 1, 2, 2.0, 15.0},   // cut as built
        {1, 2, 1, 2, 6.0, 48.0},   {2, 2, 1, 2, 6.0, 999.0},  // before the sawcut: uncut
        {1, 2, 1, 2, 8.0, 45.0},   {2, 2, 1, 2, 23.9, 45.0},  // skipped joints until the skip timing
        {1, 2, 1, 2, 24.0, 15.0},  {1, 2, 2, 2, 10.0, 15.0},  // then every joint; skip option 2
        {1, 2, 3, 2, 10.0, -7.0},                             // another skip option leaves it
        {1, 3, 1, 2, 100.0, 48.0}, {2, 3, 1, 2, 0.0, 999.0},  // never cut
        {3, 2, 1, 2, 6.0, -7.0},   {3, 3, 1, 2, 6.0, -7.0},   // no third direction
    };
    for (const Case& c : cases) {
        double L = -7.0;
        ASSERT_EQ(SAWCUT_EFFECTS(c.k, c.option, c.skip, c.joints, c.t, 15.0, 8.0, 24.0, L), 1);
        EXPECT_EQ(L, c.expected) << c.k << " " << c.option << " " << c.skip << " " << c.t;
    }
    double L = -7.0;
    EXPECT_EQ(SAWCUT_EFFECTS(1, 4, 1, 2, 6.0, 15.0, 8.0, 24.0, L), 3);
    expect_failure("undefined i_optsawcutflg", "sawcut_effects");
    EXPECT_EQ(L, -7.0);
}

using Curling = testing::ModelTest;

TEST_F(Curling, StrainOfTheInteriorStress) {
    const double spacing[2] = {15.0, 12.0};
    double strains[2] = {-7.0, -7.0};
    ASSERT_EQ(CURL_STRAIN(spacing, 10.0, 10.0, 0.15, 200.0, 4.0e6, -8.0, strains), 1);
    double l = 0.0;
    JCP_RELTSTIFF(4.0e6, 10.0, 0.15, 200.0, l);
    const double lengths[2] = {180.0, 144.0};
    double interior[2], edge[2];
    CURL_WSTGDBRDBRY(lengths, 4.0e6, 0.15, l, -8.0, 10.0, interior, edge);
    EXPECT_DOUBLE_EQ(strains[0], interior[0] / 4.0e6 * 1e6);
    EXPECT_DOUBLE_EQ(strains[1], interior[1] / 4.0e6 * 1e6);
    EXPECT_LT(strains[0], 0.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Curling, NoModulusNoStrainAndNoStressRoutine) {
    const double spacing[2] = {15.0, 12.0};
    double strains[2] = {-7.0, -7.0};
    // k = 0 would stop the stiffness routine: it is not called.
    for (double E : {0.0, -5.0}) {
        EXPECT_EQ(CURL_STRAIN(spacing, 10.0, 10.0, 0.15, 0.0, E, -8.0, strains), 0);
        EXPECT_EQ(strains[0], 0.0);
        EXPECT_EQ(strains[1], 0.0);
    }
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(CURL_STRAIN(spacing, 10.0, 10.0, 0.15, 0.0, 4.0e6, -8.0, strains), 3);
    EXPECT_EQ(message(), "d_kvalue < epsilon(1.d0)");
    EXPECT_EQ(trail(), "jcp_reltstiff/curl_strain");
}

// A concrete of 22 lb/ft**3 of type I cement (w/c 0.45), coarse 70, fine 45, 4000 psi, a 10 in
// slab in a 12 ft lane, cured by type 1, set at 6 h, at 70 % relative humidity.
struct ShrinkageCall {
    int32_t factorFlag = 1, ultimateFlag = 1, cementType = 1, cureType = 1;
    double t = 72.0 * 24.0, settime = 6.0, cureend = 0.0, thick = 10.0, lane = 12.0;
    double water = 9.9, coarse = 70.0, fine = 45.0, cement = 22.0, silfum = 0.0, flyash = 0.0, slag = 0.0;
    double settemp = 30.0, rh = 70.0, fc = 4000.0, ultimate = 0.0;
    std::vector<double> factors{1.0, 1.0, 1.0};
    double thickcorr = 1.0;
    double shrinkage = -7.0;
    int32_t run() {
        return PCC_SHRNK_JHBP(factorFlag, ultimateFlag, cementType, cureType, t, settime, cureend, thick, lane, water,
                              coarse, fine, cement, silfum, flyash, slag, settemp, rh, fc, ultimate, factors, thickcorr,
                              shrinkage);
    }
};

class Shrinkage : public testing::ModelTest {
protected:
    void SetUp() override {
        testing::ModelTest::SetUp();
        engine_context().reset();
    }
    void TearDown() override { engine_context().reset(); }
    static double shrinkage_of(ShrinkageCall call) {
        EXPECT_EQ(call.run(), 1);
        return call.shrinkage;
    }
};

TEST_F(Shrinkage, BpAloneAtLowWaterCementRatio) {
    ShrinkageCall call;
    ASSERT_EQ(call.run(), 1);
    EXPECT_NEAR(call.shrinkage, 350.11033313071016, 1e-9);
    EXPECT_NEAR(call.ultimate, 1414.501231053072, 1e-9);  // the estimate replaces the argument
    EXPECT_EQ(engine_context().shrinkage.jh, 0.0);        // JH was not evaluated
    // User factors, ultimate shrinkage and thickness correction.
    call = ShrinkageCall{};
    call.factorFlag = 2;
    call.ultimateFlag = 2;
    call.ultimate = 600.0;
    call.factors = {1.2, 0.9, 1.1};
    call.thickcorr = 0.8;
    ASSERT_EQ(call.run(), 1);
    EXPECT_NEAR(call.shrinkage, 165.3759676160479, 1e-9);
    EXPECT_EQ(call.ultimate, 600.0);
}

TEST_F(Shrinkage, HighWaterCementRatioEvaluatesBoth) {
    // w/c 0.6 without silica fume below 80 %: both JH parts are negative, BP is the result.
    ShrinkageCall call;
    call.water = 13.2;
    ASSERT_EQ(call.run(), 1);
    EXPECT_NEAR(call.shrinkage, 537.6953195260346, 1e-9);
    EXPECT_NEAR(engine_context().shrinkage.jh, -112.98122173981656, 1e-9);
    // Above 80 % the JH drying part changes sign.
    call.rh = 90.0;
    call.silfum = 3.0;
    ASSERT_EQ(call.run(), 1);
    EXPECT_NEAR(engine_context().shrinkage.jh, 73.50039597229262, 1e-9);
    EXPECT_NEAR(call.shrinkage, 221.78908918044954, 1e-9);
}

TEST_F(Shrinkage, HumidityFactorOfBpAtSaturation) {
    // w/c 0.9 with a given ultimate shrinkage: the JH value lies below BP, so BP is seen; at
    // 100 % its humidity factor is -0.2, at 50 % it is 1 - 0.5^3.
    ShrinkageCall call;
    call.water = 19.8;
    call.ultimateFlag = 2;
    call.ultimate = 600.0;
    call.rh = 100.0;
    const double saturated = shrinkage_of(call);
    call.rh = 50.0;
    const double dry = shrinkage_of(call);
    EXPECT_NEAR(saturated, -66.54238286265, 1e-9);
    EXPECT_NEAR(saturated / dry, -0.2 / 0.875, 1e-12);
}

TEST_F(Shrinkage, NoShrinkageBeforeDrying) {
    ShrinkageCall call;
    for (double t : {0.0, 5.9, 6.0}) {  // before and at set: exactly 0 (both time functions 0 at t0)
        call.t = t;
        EXPECT_EQ(shrinkage_of(call), 0.0) << t;
    }
    call.water = 13.2;  // also with the JH model evaluated
    call.t = 6.0;
    EXPECT_EQ(shrinkage_of(call), 0.0);
    EXPECT_EQ(engine_context().shrinkage.jh, 0.0);
    // Curing types 5 to 7 dry from the end of curing.
    for (int32_t cure : {5, 6, 7}) {
        call = ShrinkageCall{};
        call.cureType = cure;
        call.cureend = 96.0;
        call.t = 95.9;
        EXPECT_EQ(shrinkage_of(call), 0.0) << cure;
    }
    call = ShrinkageCall{};
    call.cureType = 5;
    call.cureend = 96.0;
    call.t = 120.0;
    EXPECT_NEAR(shrinkage_of(call), 15.762726400516792, 1e-9);
}

TEST_F(Shrinkage, EachRunStartsWithoutAKeptJhValue) {
    // Within a run, a call that does not evaluate JH takes the value of the last evaluation.
    ShrinkageCall wet;
    wet.water = 13.2;
    wet.rh = 100.0;
    ShrinkageCall low;
    low.rh = 100.0;
    const double fresh = shrinkage_of(low);
    EXPECT_EQ(fresh, 0.0);  // BP is negative at 100 %; the initial JH value 0 is larger
    EXPECT_NEAR(shrinkage_of(wet), -22.781600588290118, 1e-9);
    EXPECT_NEAR(shrinkage_of(low), -22.781600588290118, 1e-9);
    // A new run gives the w/c 0.45 concrete the shrinkage of a fresh process.
    engine_context().begin_run();
    EXPECT_EQ(shrinkage_of(low), fresh);
}

TEST_F(Shrinkage, UndefinedOptions) {
    struct Case {
        void (*change)(ShrinkageCall&);
        const char* message;
    };
    const Case cases[] = {
        {[](ShrinkageCall& c) { c.cureType = 0; }, "undefined i_curetype"},
        {[](ShrinkageCall& c) { c.cureType = 8; }, "undefined i_curetype"},
        {[](ShrinkageCall& c) { c.factorFlag = 3; }, "undefined i_shrnkfactflg"},
        {[](ShrinkageCall& c) { c.ultimateFlag = 3; }, "undefined i_ultshrnkflg"},
        {[](ShrinkageCall& c) {
             c.ultimateFlag = 3;
             c.water = 13.2;
         },
         "undefined i_ultshrnkflg"},
        {[](ShrinkageCall& c) { c.cementType = 8; }, "undefined i_cmntype"},
        {[](ShrinkageCall& c) {
             c.factorFlag = 2;
             c.factors = {1.0, 1.0};
         },
         "size(d_shrnkstrnfct) /= i_max_shrnkfactors"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        ShrinkageCall call;
        c.change(call);
        EXPECT_EQ(call.run(), 3);
        expect_failure(c.message, "pcc_shrnk_jhbp");
        EXPECT_EQ(call.shrinkage, -7.0);
    }
}

// The driver's records: concrete 2 of the array with cement 1, contents in lb/ft**3, lane width in
// feet, the humidity of hour 100 of the weather year.
class ShrinkageDriver : public Shrinkage {
protected:
    horizontal_geometry geometry{};
    std::array<cement, 5> cements{};
    std::array<pcc_material, 5> concretes{};
    std::unique_ptr<hourly_weatherdata> weather = std::make_unique<hourly_weatherdata>();
    construction cnstr{};
    toplayer_properties top{};

    void SetUp() override {
        Shrinkage::SetUp();
        geometry.x_lanewidth = 12.0f;
        geometry.i_lanewidthunit = 2;
        cements[0].i_cmnttype = 1;
        pcc_material& pcc = concretes[1];
        pcc.i_cmntidx = 1;
        pcc.i_shrnkfactflg = 1;
        pcc.i_ultshrnkflg = 1;
        pcc.x_thickcorr = 1.0f;
        pcc.t_mixprprtn.i_mixunit = 10;
        pcc.t_mixprprtn.x_water = 9.9f;
        pcc.t_mixprprtn.x_coarseagg = 70.0f;
        pcc.t_mixprprtn.x_fineagg = 45.0f;
        pcc.t_mixprprtn.x_cement = 22.0f;
        weather->x_data[99][2] = 70.0f;
        cnstr.i_curetype = 1;
        top.i_toppccidx = 2;
        top.x_topthick = 10.0f;
    }
    int32_t run(double& shrinkage, std::optional<int32_t> unit = std::nullopt) {
        return PCC_SHRNK_JHBP_DRV(100, 72.0 * 24.0, 6.0, 30.0, 4000.0, geometry, cements, concretes, *weather, cnstr,
                                  top, shrinkage, unit ? std::optional<int32_t>(1) : std::nullopt, unit);
    }
};

TEST_F(ShrinkageDriver, TheTopLayersConcreteAndTheHoursHumidity) {
    ShrinkageCall call;
    call.water = widened(9.9f);
    double shrinkage = -7.0;
    ASSERT_EQ(run(shrinkage), 1);
    EXPECT_DOUBLE_EQ(shrinkage, shrinkage_of(call));
    EXPECT_NEAR(shrinkage, 350.11, 0.01);
    // Contents in lb/yd**3 and the lane width in inches are converted.
    pcc_mixproportion& mix = concretes[1].t_mixprprtn;
    mix.i_mixunit = 11;
    mix.x_water *= 27.0f;
    mix.x_coarseagg *= 27.0f;
    mix.x_fineagg *= 27.0f;
    mix.x_cement *= 27.0f;
    geometry.x_lanewidth = 144.0f;
    geometry.i_lanewidthunit = 1;
    double converted = -7.0;
    ASSERT_EQ(run(converted), 1);
    EXPECT_NEAR(converted, shrinkage, 1e-4 * shrinkage);
    // Another hour, another humidity.
    weather->x_data[99][2] = 90.0f;
    ASSERT_EQ(run(converted), 1);
    EXPECT_LT(converted, shrinkage);
}

TEST_F(ShrinkageDriver, Failures) {
    double shrinkage = -7.0;
    cnstr.i_curetype = 9;
    EXPECT_EQ(run(shrinkage), 3);
    expect_failure("undefined i_curetype", "pcc_shrnk_jhbp/pcc_shrnk_jhbp_drv");
    ERRHNDLR_INI();
    cnstr.i_curetype = 1;
    top.i_toppccidx = 6;
    EXPECT_EQ(run(shrinkage), 3);
    expect_failure("t_toplyrprop%i_toppccidx is not within range", "pcc_shrnk_jhbp_drv");
    ERRHNDLR_INI();
    top.i_toppccidx = 2;
    concretes[1].i_cmntidx = 0;
    EXPECT_EQ(run(shrinkage), 3);
    expect_failure("t_pcc%i_cmntidx is not within range", "pcc_shrnk_jhbp_drv");
    EXPECT_EQ(shrinkage, -7.0);
}

TEST_F(ShrinkageDriver, TraceRowUnderTheHeader) {
    const std::filesystem::path folder = debug::test_support::test_folder("shrink");
    std::string path = folder.string() + "/";
    path.resize(debug::kFolderLength, ' ');
    int32_t unit = -1;
    debug::FILE_OPEN(path, "crcpmcshrnk", unit, std::nullopt, std::nullopt, 2);
    ASSERT_FALSE(ORF_ERR());
    std::fprintf(debug::unit_file(unit), "%s\n", kShrinkageTraceHeader);
    double shrinkage = 0.0;
    ASSERT_EQ(run(shrinkage, unit), 1);
    ASSERT_EQ(run(shrinkage), 1);  // no unit: no row
    debug::FILE_CLOSE(unit);

    std::istringstream text(debug::test_support::read_text(folder / "0crcpmcshrnk.txt"));
    std::string header, row, extra;
    ASSERT_TRUE(std::getline(text, header));
    ASSERT_TRUE(std::getline(text, row));
    EXPECT_FALSE(std::getline(text, extra));
    auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    const std::vector<std::string> names = words(header);
    const std::vector<std::string> values = words(row);
    ASSERT_EQ(names.size(), 25u);
    ASSERT_EQ(values.size(), names.size());
    EXPECT_EQ(values[0], "1");                            // shkf
    EXPECT_EQ(values[3], "1");                            // cure
    EXPECT_EQ(std::stod(values[4]), 1728.0);              // elaps, h
    EXPECT_NEAR(std::stod(values[9]), 9.9, 1e-3);         // water_pcf
    EXPECT_NEAR(std::stod(values[17]), 70.0, 1e-3);       // relhumd
    EXPECT_NEAR(std::stod(values[19]), 1414.501, 1e-3);   // ultshrnk, the model's estimate
    EXPECT_NEAR(std::stod(values[24]), shrinkage, 1e-3);  // shrnkstrn
}

}  // namespace
}  // namespace orfkv3
