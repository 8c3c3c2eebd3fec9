#pragma once
// The temperature model's own tests: the shared fixture with the weather in model units and a
// run object over it, so that each step can be driven on its own; the error-state readers.
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/orf_tmp_run.h"
#include "engine/models/tests/TemperatureFixture.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3::testing {

struct TemperatureHarness : TemperatureInputs {
    double dt = 120.0;
    int32_t kind = kTmpEarlyAge;
    tmp_hourly_series degr{}, mph{};

    // Columns 1 and 4 in degC and m/s, and the Rankine and mph series, as the driver makes them.
    TemperatureHarness() {
        tmp_hourly_series air{}, wind{};
        for (int32_t h = 0; h < kTmpHourlyRows; ++h) {
            air[h] = weather->x_data[h][0];
            wind[h] = weather->x_data[h][3];
        }
        orf_unitcv::UNCV_ARDRVDP(kDegF, kDegC, air);
        orf_unitcv::UNCV_ARDRVDP(kMph, kMetrePerSec, wind);
        for (int32_t h = 0; h < kTmpHourlyRows; ++h) {
            weather->x_data[h][0] = static_cast<float>(air[h]);
            weather->x_data[h][3] = static_cast<float>(wind[h]);
        }
        weather->i_unit[0] = kDegC;
        weather->i_unit[3] = kMetrePerSec;
        degr = air;
        mph = wind;
        orf_unitcv::UNCV_ARDRVDP(kDegC, 87, degr);
        orf_unitcv::UNCV_ARDRVDP(kMetrePerSec, kMph, mph);
    }

    tmp::RunArgs args(int32_t day) {
        return {kind,         env.i_leapyrflg, day,      dt,         sbmois, sgmois, gen,      cmnt, pcc,
                sbsg,         geogen,          mlyr,     lyrgrp,     agg,    cnstr,  *weather, degr, mph,
                i_totalnodes, d_avgsettemp,    *history, *snapshots, lyrinfo};
    }
    tmp::RunArgs args() { return args(placement_day()); }

    // A run object prepared up to the initial profile (inputs copied, grid built).
    tmp::Run prepared(int32_t day) {
        tmp::Run run(args(day));
        run.COPY_INPUTS_TO_LOCALS();
        run.PREPROCESS();
        run.ANALYSIS_SETUP();
        run.INI_TEMP_PROFILE();
        return run;
    }
    tmp::Run prepared() { return prepared(placement_day()); }

    static TmpState& state() { return engine_context().temperature; }
};

class TemperatureTest : public ::testing::Test, public TemperatureHarness {
protected:
    void SetUp() override {
        engine_context().reset();
        ERRHNDLR_INI();
    }
    void TearDown() override { ERRHNDLR_INI(); }
    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }
    static void expect_failure(std::string_view text, int32_t code, std::string_view routine_trail) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(orf_err_state().code, code);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
        EXPECT_EQ(trail(), routine_trail);
    }
    static void expect_ok() { EXPECT_FALSE(ORF_ERR()) << message() << " in " << trail(); }
};

}  // namespace orfkv3::testing
