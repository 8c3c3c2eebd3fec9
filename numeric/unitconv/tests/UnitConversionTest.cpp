/*
 * Checks unit conversion against worked numbers: UNIT_CONV_CAL writes to a separate result, while
 * the UNCV_ drivers convert a value or an array in place. The calls share one error state, which
 * holds a code, a severity, a message and a trail of routine names. An error left pending there
 * makes later conversions fail, so the order of calls matters. The fixture therefore clears the
 * state before each test, and a test that provokes a failure clears it again before it expects a
 * fresh outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"
#include "numeric/unitconv/UnitTable.h"

namespace orf_unitcv {
namespace {

class UnitConversion : public ::testing::Test {
protected:
    // The error state outlives a test, so without this reset a failure provoked in one test would
    // fail the first conversion of the next.
    void SetUp() override { orfkv3::ERRHNDLR_INI(); }
    static std::string message() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().message)); }
    static std::string trail() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().trail)); }
    static int32_t code() { return orfkv3::orf_err_state().code; }
};

struct Case {
    int32_t from, to;
    float value, expected;
};

TEST_F(UnitConversion, ConvertsTheWorkedExamples) {
    const Case cases[] = {
        {16, 19, 1.0f, 6.894757f},    // psi to kPa: Pa to Pa, then / 1000
        {63, 62, 1.0f, 10.0f},        // Pa*s (as N*s/m**2) to poise
        {12, 13, 1.0f, 1186.553f},    // ton per cubic yard to kg/m**3
        {35, 33, 100.0f, 37.77778f},  // degF to degC
        {33, 87, 0.0f, 491.67f},      // degC to degR
        {33, 35, 100.0f, 212.0f},    {86, 33, 273.15f, 0.0f}, {87, 86, 491.67f, 273.15f},
        {94, 97, 48.0f, 1.111111f},  // DegF*hr to DegC*day
        {96, 94, 1.0f, 24.0f},       // DegF*day to DegF*hr, as day to hour
        {94, 95, 9.0f, 5.0f},        {97, 94, 1.0f, 43.2f},   {50, 51, 1.0f, 1.8f},
        {51, 50, 1.8f, 1.0f},        {98, 101, 100.0f, 1.0f},  // percent to decimal fraction
        {158, 99, 1.0f, 1000000.0f},                           // strain to microstrain
        {1, 7, 100.0f, 2.54f},       {91, 40, 2000.0f, 1.0f},  // lb to short ton
        {48, 49, 1.0f, 3.784985f},                             // gallon (the fixed 230.97394 in**3) to litre
        {72, 5, 1000.0f, 25.4f},                               // mils to mm
        {20, 16, 1.0f, 145.0377f},                             // MPa to psi: both transformed
        {55, 54, 1.0f, 4.448222f},                             // kip to kN
        {65, 63, 1.0f, 0.001f},                                // cP to Pa*s
        {164, 163, 1000.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a call that reports success without writing its result is caught
        // by the comparison below.
        float result = -1.0f;
        EXPECT_EQ(UNIT_CONV_CAL(c.from, c.to, c.value, result), kOk) << c.from << "->" << c.to << " " << message();
        // The tolerance is relative above 1 and absolute below it: an expected 1000000 may be off
        // by 2, an expected 0.001 by 0.000002. The floor of 1 also keeps the rows that expect 0
        // from demanding an exact match.
        EXPECT_NEAR(result, c.expected, 2e-6f * std::max(1.0f, std::fabs(c.expected))) << c.from << "->" << c.to;
    }
}

// One point in each unit (100 degC; 1 DegC*day), every ordered pair of the formulas.
TEST_F(UnitConversion, ConvertsEveryTemperatureAndMaturityPair) {
    const std::pair<int32_t, float> temperature[] = {{33, 100.0f}, {35, 212.0f}, {86, 373.15f}, {87, 671.67f}};
    // One DegC*day is 24 DegC*hr; the factor 1.8 makes it 1.8 DegF*day, and 1.8 x 24 gives 43.2
    // DegF*hr.
    const std::pair<int32_t, float> maturity[] = {{94, 43.2f}, {95, 24.0f}, {96, 1.8f}, {97, 1.0f}};
    // Arrays in a braced list decay to pointers, so group carries no length. That is why both
    // loops spell out 4, and a point added to the arrays needs those bounds changed too.
    for (const auto& group : {temperature, maturity}) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                if (i == j) continue;
                const auto [from, value] = group[i];
                const auto [to, expected] = group[j];
                float result = -1.0f;
                ASSERT_EQ(UNIT_CONV_CAL(from, to, value, result), kOk) << from << "->" << to << " " << message();
                EXPECT_NEAR(result, expected, 3e-6f * std::fabs(expected)) << from << "->" << to;
            }
        }
    }
}

TEST_F(UnitConversion, EqualIdsReturnTheValueForEveryId) {
    // The list mixes unconvertible ids (0, 70, 71), ids without a factor (52, 53, 100), formula
    // units (33, 94) and the last id. Equal ids must succeed for them as well, although 0 to 1
    // fails with 401.
    for (int32_t id : {0, 70, 71, 52, 53, 100, 33, 94, 176}) {
        float result = 0.0f;
        EXPECT_EQ(UNIT_CONV_CAL(id, id, 12.5f, result), kOk) << id;
        EXPECT_EQ(result, 12.5f);
    }
}

// Ids that share a name convert the same way.
TEST_F(UnitConversion, SharedNamesConvertIdentically) {
    // Each row holds two ids of the same name and then a common target that both are converted to.
    const int32_t pairs[][3] = {{13, 15, 10}, {22, 41, 91}, {21, 89, 23}, {161, 165, 162}};
    for (const auto& p : pairs) {
        float a = 0, b = 0;
        ASSERT_EQ(UNIT_CONV_CAL(p[0], p[2], 3.0f, a), kOk);
        ASSERT_EQ(UNIT_CONV_CAL(p[1], p[2], 3.0f, b), kOk);
        // The comparison is exact because both ids must go through the same arithmetic, not just
        // come out close.
        EXPECT_EQ(a, b) << p[0] << " and " << p[1];
    }
}

struct FailureCase {
    int32_t from, to, code;
    std::string message;
};

TEST_F(UnitConversion, FailuresCarryTheirCodesAndMessages) {
    // The rows cover ids just outside 0 to 176, units that cannot be converted (401), units of
    // different kinds (101) and pairs whose factor cannot be computed (203). Messages are compared
    // in full, so a change of wording or spacing fails here.
    const FailureCase cases[] = {
        {177, 1, 101, "i_oldunit > i_max_unit_ids"},
        {-1, 1, 101, "i_oldunit > i_max_unit_ids"},
        {1, 177, 101, "i_newunit > i_max_unit_ids"},
        {0, 1, 401, "unconvertible unit: UnitNone source unit : UnitNone"},
        {1, 71, 401, "unconvertible unit: USCS KX target unit : USCS KX"},
        {66, 67, 101, "source unit \"stoke\" and target unit \"ft/ft\" are not convertible"},
        {67, 66, 101, "source unit \"ft/ft\" and target unit \"stoke\" are not convertible"},
        {1, 36, 101, "source unit \"inch\" and target unit \"sec\" are not convertible"},
        {94, 38, 101, "pccmature unit conversion error - wrong combination"},
        {50, 3, 101, "cte unit conversion error - wrong combination"},
        {52, 58, 203, "unit factor computation failed"},
        {13, 162, 203, "unit factor computation failed"},
    };
    for (const FailureCase& c : cases) {
        // Without this reset the error of the previous row would still be pending and the next row
        // could not show its own code.
        orfkv3::ERRHNDLR_INI();
        float result = -7.0f;
        EXPECT_EQ(UNIT_CONV_CAL(c.from, c.to, 1.0f, result), kFail) << c.from << "->" << c.to;
        EXPECT_EQ(code(), c.code) << c.from << "->" << c.to;
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(orfkv3::orf_err_state().severity, 2);
    }
}

TEST_F(UnitConversion, AFailedCallLeavesTheResultUnlessTheOrdinaryStepWroteIt) {
    float result = -7.0f;
    ASSERT_EQ(UNIT_CONV_CAL(0, 1, 1.0f, result), kFail);
    EXPECT_EQ(result, -7.0f);
    // The trail names just the outer routine, so this failure came before the ordinary step;
    // compare the two names after the next call.
    EXPECT_EQ(trail(), "unit_conv_cal");

    // Mass to weight density: the step writes value x g, then reports the failure.
    orfkv3::ERRHNDLR_INI();
    ASSERT_EQ(UNIT_CONV_CAL(13, 162, 1.0f, result), kFail);
    // The return value is kFail and yet result has changed from -7 to 9.80665, so a caller has to
    // test the return value before using the result. The trail lists the innermost routine first.
    EXPECT_FLOAT_EQ(result, 9.80665f);
    EXPECT_EQ(trail(), "sp_unit_conv/unit_conv_cal");

    orfkv3::ERRHNDLR_INI();
    ASSERT_EQ(UNIT_CONV_CAL(1, 7, NAN, result), kFail);
    EXPECT_EQ(code(), 202);
    // result held 9.80665 before this call, so finding NaN shows that the step wrote it before
    // failing with 202.
    EXPECT_TRUE(std::isnan(result));
}

TEST_F(UnitConversion, APendingErrorFailsEveryConversionButEqualIdsInTheDrivers) {
    orfkv3::LOG_ORFERR("earlier", "somewhere", 5, 2);
    float result = 0.0f;
    EXPECT_EQ(UNIT_CONV_CAL(1, 7, 1.0f, result), kFail);
    float value = 2.0f;
    EXPECT_EQ(UNCV_DRVSP(1, 7, value), kFail);
    EXPECT_EQ(value, 2.0f);
    // With equal ids the driver answers before it looks at the pending error, so this succeeds
    // where the call above failed.
    EXPECT_EQ(UNCV_DRVSP(7, 7, value), kOk);
    // Of the calls above, just the failed driver call added its name; UNIT_CONV_CAL refused to
    // start and left the trail alone.
    EXPECT_EQ(trail(), "somewhere/uncv_drvsp");
    // Severities 1 and 4 are not errors.
    orfkv3::LOG_ORFERR("warning", "w", 1, 4);
    // There is no reset before this call: the record of severity 4 has taken the place of the
    // pending one of severity 2.
    EXPECT_EQ(UNIT_CONV_CAL(1, 7, 1.0f, result), kOk);
}

TEST_F(UnitConversion, DoubleDriversWorkInSinglePrecision) {
    double value = 1.0 / 3.0;
    ASSERT_EQ(UNCV_DRVDP(7, 5, value), kOk);
    // The expected value repeats the driver's float steps: 1/3 is narrowed to float, multiplied by
    // 1 and divided by 0.001f. The result is near 333.33 but differs from the double quotient,
    // which the next check confirms.
    EXPECT_EQ(value, static_cast<double>(static_cast<float>(1.0 / 3.0) * 1.0f / 0.001f));
    EXPECT_NE(value, 1000.0 / 3.0);
}

TEST_F(UnitConversion, ArrayDriversStopAtTheFirstFailure) {
    std::vector<float> values = {1.0f, 2.0f, NAN, 4.0f};
    EXPECT_EQ(UNCV_ARDRVSP(7, 5, values), kFail);
    EXPECT_FLOAT_EQ(values[0], 1000.0f);
    EXPECT_FLOAT_EQ(values[1], 2000.0f);
    EXPECT_TRUE(std::isnan(values[2]));
    // The loop ends at the NaN, so the array is left in mixed units: two converted elements, the
    // failed one, and one still in the old unit. Converting the whole array again would convert
    // the first two twice.
    EXPECT_EQ(values[3], 4.0f);
    EXPECT_EQ(trail(), "sp_unit_conv/unit_conv_cal/uncv_ardrvsp");

    orfkv3::ERRHNDLR_INI();
    std::vector<double> doubles = {32.0, 212.0};
    EXPECT_EQ(UNCV_ARDRVDP(35, 33, doubles), kOk);
    EXPECT_NEAR(doubles[0], 0.0, 1e-6);
    EXPECT_NEAR(doubles[1], 100.0, 1e-4);
    EXPECT_EQ(UNCV_ARDRVDP(35, 35, doubles), kOk);
}

}  // namespace
}  // namespace orf_unitcv
