#pragma once
// Records of a plain type I cement concrete for the hydration tests, and the error-state
// readers.
#include <gtest/gtest.h>

#include <string>

#include "engine/models/MachineNumbers.h"
#include "engine/models/orf_pcchyd.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {

// A type I cement of default chemistry and fineness.
inline cement type_i_cement() {
    cement c{};
    c.i_cmnttype = 1;
    c.i_defltfine_flg = 1;
    c.i_chemflg = 1;
    return c;
}

// 400 kg/m**3 of cement at w/cm 0.45, no supplementary material, no admixture.
inline pcc_mixproportion plain_mix() {
    pcc_mixproportion m{};
    m.i_mixunit = 13;
    m.x_cement = 400.0f;
    m.x_water = 180.0f;
    m.x_wcratio = 0.45f;
    m.x_wcmratio = 0.45f;
    m.i_flyashtype = 1;
    m.i_chmadmx = 1;
    m.i_ageshiftunit = 36;
    return m;
}

// Hydration parameters of a method, activation energy from the model, reference 21.1 degC.
inline hydration_parameters parameters_of(int32_t method) {
    hydration_parameters p{};
    p.i_critdohflg = 1;
    p.i_hydmthd_flg = method;
    p.i_acteng_flg = 1;
    p.x_tmpref = 21.1f;
    p.i_tmprefunit = 33;
    return p;
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { ERRHNDLR_INI(); }
    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }
    static void expect_failure(std::string_view text, std::string_view routine_trail) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(orf_err_state().code, 101);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
        EXPECT_EQ(trail(), routine_trail);
    }
};

}  // namespace orfkv3::testing
