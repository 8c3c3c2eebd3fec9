#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(std::string(trimmed(orf_err_state().message)), "date of coldest temperature should be after the critical period");
    f.env.x_daytempmin = 200.0f;
}

}  // namespace
}  // namespace orfkv3

namespace orfkv3 {
namespace {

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

TEST_F(CrcpModel, ARunGivesFivePeriods) {
    crcpmc_inputs in;
    prepare(*shared_, in);
    ASSERT_FALSE(ORF_ERR());
    in.control.i_mcruns = 2;
    crcpmc::seed_generator_for_tests(12345);
    crcpmc_results r = run_model(*shared_, in);
    ASSERT_FALSE(ORF_ERR() ) << trimmed(orf_err_state().message) << " " << trimmed(orf_err_state().trail);
    for (int p = 0; p < 5; ++p)
        std::printf("p%d: %g %g %g %g %g n=%d\n", p, r.summary[p].x_value[0], r.summary[p].x_value[1],
                    r.summary[p].x_value[2], r.summary[p].x_value[3], r.summary[p].x_value[4], r.incremental[p].n);
    std::printf("sev %d %s\n", orf_err_state().severity, std::string(trimmed(orf_err_state().message)).c_str());
}

}  // namespace
}  // namespace orfkv3
