#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/earlyage/eacrcp.h"
#include "engine/earlyage/tests/CrcpFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "numeric/errhandler/FixedText.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {
namespace {
using orfkv3::trimmed;

using testing::CrcpInputs;

class CrcpInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_context().reset();
        ERRHNDLR_INI();
        shared_ = new CrcpInputs();
        double dt = 120.0;
        ASSERT_EQ(shared_->run_early_age(dt), 1);
    }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }
    void SetUp() override { ERRHNDLR_INI(); }
    void prepare(CrcpInputs& f, crcpmc_inputs& in) {
        CRCPMC_INPUT(f.records(), *shared_->history, shared_->lyrinfo, shared_->i_totalnodes, in);
        in.control.i_mcruns = 1;  // one run shows what these tests look at
    }
    static CrcpInputs* shared_;
};
CrcpInputs* CrcpInput::shared_ = nullptr;

TEST_F(CrcpInput, SteelRestraintAndDaysOfTheFixture) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message) << " " << trimmed(orf_err_state().trail);
    EXPECT_NEAR(in.concrete.x_thick, 10.0, 1e-5);
    EXPECT_NEAR(in.concrete.x_pstl, 144.0 / 6.0 * 3.141592 * 0.75 * 0.75 * 0.25 / (144.0 * 10.0) * 100.0, 1e-5);
    EXPECT_NEAR(in.concrete.x_pstl, 0.736, 0.0005);
    EXPECT_FLOAT_EQ(in.friction.x_fmax, 15.0f);
    EXPECT_FLOAT_EQ(in.friction.x_move, -0.001f);
    EXPECT_FLOAT_EQ(in.friction.x_curv, 1.0f);
    EXPECT_EQ(in.temperature.ndays, 28);
    EXPECT_EQ(in.fatigue.i_punchout, 2);
    EXPECT_EQ(in.friction.l_wheelload, -1);
    for (int d = 0; d < 28; ++d) EXPECT_TRUE(std::isfinite(in.temperature.x_tmin[d])) << d;
    std::printf("tmin %g %g %g %g cold %g cure %g k %g\n", in.temperature.x_tmin[0], in.temperature.x_tmin[1],
                in.temperature.x_tmin[2], in.temperature.x_tmin[3], in.temperature.x_tmincold, in.friction.x_curetemp,
                in.concrete.x_kvalue);
}

TEST_F(CrcpInput, TheColdestDayMustFollowTheStrengthPeriod) {
    CrcpInputs& f = *shared_;
    crcpmc_inputs in;
    f.env.x_daytempmin = 28.0f;
    prepare(f, in);
    EXPECT_FALSE(ORF_ERR());
    ERRHNDLR_INI();
    f.env.x_daytempmin = 27.9f;
    prepare(f, in);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(std::string(trimmed(orf_err_state().message)),
              "date of coldest temperature should be after the critical period");
    f.env.x_daytempmin = 200.0f;
}

}  // namespace
}  // namespace orfkv3

namespace orfkv3 {
namespace {
using namespace crcpmc;  // the model's table sizes

class CrcpModel : public CrcpInput {
protected:
    crcpmc_results run_model(CrcpInputs& f, crcpmc_inputs& in) {
        crcpmc_results results{};
        CRCPMCCAL(in.control, in.concrete, in.friction, in.temperature, in.fatigue, results, f.hzgeo,
                  std::span<const cement, 5>(f.cmnt), std::span<const aggregate, 5>(f.agg),
                  std::span<const pcc_material, 5>(f.pcc), f.env, *f.weather, f.cnstr, in.index, *shared_->history);
        return results;
    }
};

// Two runs: the cold day's summary against values computed here from the stored crack arrays
// (each run's segments tile the 3000 in slab; the mean spacing is run 1's, the deviation that
// of all runs' segments about their mean), its distribution adding up to 100 %, and the crack
// width, steel stress and bond length in the ranges of a 10 in slab with 0.74 % steel.
TEST_F(CrcpModel, ARunGivesFivePeriodsThatAgreeWithItsCrackArrays) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    ASSERT_FALSE(ORF_ERR());
    in.control.i_mcruns = 2;
    crcpmc::seed_generator_for_tests(12345);
    crcpmc_results r = run_model(*shared_, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message) << " " << trimmed(orf_err_state().trail);
    EXPECT_EQ(orf_err_state().severity, 0) << trimmed(orf_err_state().message);

    const CrcpmcState& st = engine_context().crcpmc;
    const auto segments = [&](int32_t run, int32_t day) {
        return st.crkarray[static_cast<size_t>(run - 1) * kMaxDaySlots + (day - 1)];
    };
    const auto length = [&](int32_t run, int32_t day, int32_t k) {
        return st.spac[(static_cast<size_t>(run - 1) * kMaxDaySlots + (day - 1)) * kMaxSegments + (k - 1)];
    };
    int32_t cold = 0;  // the last day slot: the cold day
    for (int32_t d = 1; d <= kMaxDaySlots; ++d)
        if (segments(1, d) > 0) cold = d;
    ASSERT_GT(cold, 1);
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t run = 1; run <= 2; ++run) {
        double tiled = 0.0;
        for (int32_t k = 1; k <= segments(run, cold); ++k) tiled += length(run, cold, k);
        EXPECT_NEAR(tiled, kSlabLength, 1e-6) << "run " << run;
        sum += tiled;
        count += segments(run, cold);
    }
    const double mean_all = sum / count / 12.0;
    double squares = 0.0;
    for (int32_t run = 1; run <= 2; ++run)
        for (int32_t k = 1; k <= segments(run, cold); ++k)
            squares += std::pow(length(run, cold, k) / 12.0 - mean_all, 2);
    const float* cold_day = r.summary[4].x_value;
    EXPECT_NEAR(cold_day[0], kSlabLength / segments(1, cold) / 12.0, 1e-4);
    EXPECT_NEAR(cold_day[1], std::sqrt(squares / (count - 1)), 1e-4);
    EXPECT_GT(cold_day[0], 0.6 / 0.3048);
    EXPECT_LT(cold_day[0], 2.5 / 0.3048);
    EXPECT_GT(cold_day[2], 0.0f);
    EXPECT_LT(cold_day[2], 0.04f);  // inch: below 1 mm
    EXPECT_GT(cold_day[3], 0.0f);
    EXPECT_LT(cold_day[3], 60000.0f);  // psi: below the 60 ksi yield
    EXPECT_GT(cold_day[4], 0.0f);
    EXPECT_LT(cold_day[4], 6.0f * cold_day[0]);  // inch: shorter than half the spacing
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        ASSERT_GT(r.incremental[p].n, 0);
        double total = 0.0;
        for (int c = 0; c < r.incremental[p].n; ++c) total += r.incremental[p].x_freq[c];
        EXPECT_NEAR(total, 100.0, 1e-3);
        EXPECT_NEAR(r.cumulative[p].x_freq[r.cumulative[p].n - 1], 100.0, 1e-3);
    }
}

TEST_F(CrcpModel, OneRunWithoutACrackGivesFiveHundredAndTwoClasses) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    in.concrete.nstrn = 2;  // user strengths far above any stress, without scatter
    in.concrete.x_cov = 0.0f;
    in.concrete.x_tenson[0] = in.concrete.x_tenson[1] = 1.0e6f;
    in.concrete.x_ageu[0] = 1.0f;
    in.concrete.x_ageu[1] = 28.0f;
    const crcpmc_results r = run_model(*shared_, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message);
    for (int p = 0; p < 5; ++p) {
        ASSERT_EQ(r.incremental[p].n, 502)
            << p << " " << r.summary[p].x_value[0] << " " << r.summary[p].x_value[2] << " " << r.summary[p].x_value[3]
            << " " << r.summary[p].x_value[4] << " " << trimmed(orf_err_state().message);
        EXPECT_FLOAT_EQ(r.incremental[p].x_freq[499], 100.0f);
        EXPECT_FLOAT_EQ(r.incremental[p].x_lower[499], 249.75f);
        EXPECT_FLOAT_EQ(r.incremental[p].x_upper[499], 250.25f);
        EXPECT_FLOAT_EQ(r.cumulative[p].x_freq[501], 100.0f);
        // No crack: no spacing, deviation, width, steel stress or bond length (the solution of
        // the uncracked slab has a "width" of the slab's ends, often negative, and no steel).
        for (int k = 0; k < 5; ++k) EXPECT_EQ(r.summary[p].x_value[k], kNoCrack) << p << " " << k;
    }
}

// Without scatter every Monte Carlo run sees the same slab: each run's cracks on every day are
// those of the first, however the runs before it ended (a run never starts from the cold day of
// the one before).
TEST_F(CrcpModel, WithoutScatterEveryMonteCarloRunCracksAsTheFirst) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    in.concrete.x_cov = 0.0f;
    in.control.i_mcruns = 3;
    // A summer placement: the slab stays warmer than its curing temperature on its first three
    // days, and cracks only on the cold day.
    for (int32_t d = 0; d < 3; ++d) in.temperature.x_tmin[d] = in.friction.x_curetemp + 8.0f;
    const crcpmc_results r = run_model(*shared_, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message);
    const CrcpmcState& st = engine_context().crcpmc;
    const auto segments = [&](int32_t run, int32_t day) {
        return st.crkarray[static_cast<size_t>(run - 1) * kMaxDaySlots + (day - 1)];
    };
    const int32_t slots = in.temperature.ndays + 1;
    for (int32_t day = 1; day <= slots; ++day)
        for (int32_t run = 2; run <= 3; ++run) EXPECT_EQ(segments(run, day), segments(1, day)) << run << " " << day;
    EXPECT_GT(segments(1, slots), 1);  // the cold day cracks the slab
    // Equal runs: no deviation of the spacing on the cold day.
    EXPECT_NEAR(r.summary[4].x_value[1], 0.0f, 1e-6);
}

TEST_F(CrcpModel, WithoutScatterTheRunIsDeterministicWithEqualSegments) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    in.concrete.x_cov = 0.0f;
    in.control.i_mcruns = 1;
    crcpmc::seed_generator_for_tests(1);
    const crcpmc_results a = run_model(*shared_, in);
    crcpmc::seed_generator_for_tests(777);
    const crcpmc_results b = run_model(*shared_, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(std::memcmp(&a.summary[p], &b.summary[p], sizeof a.summary[p]), 0) << p;
        // Equal segments fall into one class.
        int filled = 0;
        for (int c = 0; c < a.incremental[p].n; ++c) filled += a.incremental[p].x_freq[c] > 0.0f;
        EXPECT_EQ(filled, 1) << p;
    }
    EXPECT_LT(a.summary[4].x_value[0], 250.0f);  // the cold day cracks the slab
}

TEST_F(CrcpModel, AColdestDayBeyondTheYearStopsTheModel) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    in.temperature.x_daycold = 366.0f;
    run_model(*shared_, in);
    ASSERT_TRUE(ORF_ERR());
    EXPECT_EQ(std::string(trimmed(orf_err_state().message)), "b3%dt bound exceeded");
    EXPECT_EQ(orf_err_state().severity, SeverityFatal);
    EXPECT_EQ(std::string(trimmed(orf_err_state().trail)), "preprocess/crcpmccal");
}

TEST_F(CrcpInput, DaysBeforeLoadingBeyondTheTemperatureRecordAreRefused) {
    CrcpInputs& f = *shared_;
    crcpmc_inputs in;
    f.traffic.x_daysbfload = 28.4f;
    prepare(f, in);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(in.temperature.ndays, 28);
    f.traffic.x_daysbfload = 28.5f;
    prepare(f, in);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(std::string(trimmed(orf_err_state().message)), "days before traffic loading must not exceed 28");
    f.traffic.x_daysbfload = 10.0f;
}

TEST_F(CrcpInput, TheFirstDaySearchStartsAtThePlacementHour) {
    CrcpInputs& f = *shared_;
    auto history = std::make_unique<tmp_history>(*f.history);
    history->t_recnode[138][0].d_temptr = -40.0;  // window entry 139 of day 1
    const auto first_day_minimum = [&](int32_t hour) {
        CrcpInputs g;
        g.place_at(152, hour);
        crcpmc_inputs in;
        ERRHNDLR_INI();
        CRCPMC_INPUT(g.records(), *history, f.lyrinfo, f.i_totalnodes, in);
        EXPECT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message);
        return in.temperature.x_tmin[0];
    };
    EXPECT_FLOAT_EQ(first_day_minimum(0), -40.0f);  // from entry 1
    EXPECT_GT(first_day_minimum(14), 32.0f);        // from entry 140
}

TEST_F(CrcpInput, SlabTemperaturesBelowFreezingCureAtThirtyTwo) {
    CrcpInputs& f = *shared_;
    auto history = std::make_unique<tmp_history>(*f.history);
    for (auto& record : history->t_recnode)
        for (auto& node : record) node.d_temptr = -5.0;
    crcpmc_inputs in;
    CRCPMC_INPUT(f.records(), *history, f.lyrinfo, f.i_totalnodes, in);
    ASSERT_FALSE(ORF_ERR()) << trimmed(orf_err_state().message);
    const double tmix = 20.0 * 9.0 / 5.0 + 32.0;
    EXPECT_NEAR(in.friction.x_curetemp, tmix + 0.5 * (32.0 - tmix), 1e-4);
}

}  // namespace
}  // namespace orfkv3
