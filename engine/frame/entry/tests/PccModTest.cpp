// The modulus export run in-process with a recording host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/errhandler/FixedText.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/frame/entry/tests/FakeHost.h"

namespace orfkv3 {
namespace {

using namespace testing_support;

// Fixture with a valid input set; the modulus and its unit start at -1, so a test can tell an
// untouched result from a written one.
class PccMod : public ::testing::Test {
protected:
    void SetUp() override {
        gen.iptr_hostwrapper = host.id();
        pcc.x_strng28d[2] = 4000.0f;
        pcc.i_strng28dunit = 16;
        pcc.x_mod28d = -1.0f;
        pcc.i_mod28dunit = -1;
        agg.i_aggtype = 1;
    }
    int32_t predict() { return kv3pccmod_wrapper(&gen, &agg, &pcc); }

    RegisteredHost host;
    general gen{};
    aggregate agg{};
    pcc_material pcc{};
};

TEST_F(PccMod, PredictsTheModulusInPsi) {
    EXPECT_EQ(predict(), 1);
    // The formula is evaluated in double and narrowed once, so equality holds just if the engine
    // rounds the same way. The literal below checks the size independently of the formula.
    EXPECT_EQ(pcc.x_mod28d, static_cast<float>(33.0 * std::pow(143.76, 1.5) * std::sqrt(4000.0)));
    EXPECT_NEAR(pcc.x_mod28d, 3597501.9f, 0.5f);
    EXPECT_EQ(pcc.i_mod28dunit, 16);
    EXPECT_TRUE(host.host->calls.empty());

    // 7 is the highest type accepted; 0 and 8, on either side of the range, are refused in a later
    // test.
    agg.i_aggtype = 7;  // treated as type 1
    const float type1 = pcc.x_mod28d;
    EXPECT_EQ(predict(), 1);
    EXPECT_EQ(pcc.x_mod28d, type1);
}

TEST_F(PccMod, StrengthInAnotherUnitIsConvertedAndLeftInItsUnit) {
    pcc.x_strng28d[2] = 27.579029f;  // MPa, 4000 psi
    pcc.i_strng28dunit = 20;
    EXPECT_EQ(predict(), 1);
    // The tolerance is wider than for psi input because the strength is rounded to float in MPa
    // and then converted.
    EXPECT_NEAR(pcc.x_mod28d, 3597501.9f, 5.0f);
    // The conversion must not write back into the caller's record.
    EXPECT_EQ(pcc.x_strng28d[2], 27.579029f);
    EXPECT_EQ(pcc.i_strng28dunit, 20);
}

TEST_F(PccMod, AggregateTypeOutOfRangeFailsWithAnEvent) {
    for (int32_t type : {0, 8}) {
        agg.i_aggtype = type;
        EXPECT_EQ(predict(), 3) << type;
        EXPECT_EQ(pcc.x_mod28d, -1.0f);
        EXPECT_EQ(pcc.i_mod28dunit, -1);
        const event_log_record& event = host.host->events.back();
        EXPECT_EQ(trimmed(event.message), "i_aggtype is not within range");
        // The trail runs from the innermost routine outwards, and the module suffix follows
        // without a separator.
        EXPECT_EQ(trimmed(event.source), "aggprop_dflt/pccmod28d_from_strng28d/orf_kv3in orfkv3.dll");
        EXPECT_EQ(event.number, 3);
        EXPECT_EQ(event.type, 48);
    }
    // One event for each of the two rejected types.
    EXPECT_EQ(host.host->events.size(), 2u);
}

TEST_F(PccMod, UnconvertibleStrengthUnitFails) {
    // A temperature unit has no conversion to a strength.
    pcc.i_strng28dunit = 33;  // degrees Celsius
    EXPECT_EQ(predict(), 3);
    EXPECT_EQ(pcc.x_mod28d, -1.0f);
    const std::string source(trimmed(host.host->events.back().source));
    // Checks the end of the trail, leaving open which routine name precedes it.
    EXPECT_NE(source.find("/uncv_drvdp/orf_kv3in orfkv3.dll"), std::string::npos) << source;
}

TEST_F(PccMod, FaultInsideTheExportGivesThreeWithTheExceptionEvent) {
    ::testing::internal::CaptureStderr();
    // An aggregate address that points nowhere: reading it faults.
    EXPECT_EQ(kv3pccmod_wrapper(&gen, reinterpret_cast<aggregate*>(16), &pcc), 3);
    // Fetching the text also ends the capture, so later output goes to stderr again.
    const std::string traceback = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(traceback.find(" status_access_violation "), std::string::npos);
    EXPECT_EQ(pcc.x_mod28d, -1.0f);
    ASSERT_EQ(host.host->events.size(), 1u);
    const event_log_record& event = host.host->events.back();
    EXPECT_EQ(trimmed(event.message), " SEH STATUS_ACCESS_VIOLATION");
    EXPECT_EQ(trimmed(event.source), "windows standard exceptionsin orfkv3.dll");
    EXPECT_EQ(event.number, 3);
    EXPECT_EQ(event.type, 16);
    // Uses the same records with a valid aggregate, showing that the fault left no lasting error
    // state.
    EXPECT_EQ(predict(), 1);  // the next call works as usual
}

TEST_F(PccMod, WithoutAHostAFailureStaysInTheEngine) {
    gen.iptr_hostwrapper = 0;
    agg.i_aggtype = 8;
    EXPECT_EQ(predict(), 3);
    // The host is still registered, but handle 0 in the general record keeps the event from
    // reaching it.
    EXPECT_TRUE(host.host->calls.empty());
    EXPECT_EQ(kv3pccmod_wrapper(nullptr, &agg, &pcc), 3);
    // Without a general record there is no host handle to use, so the event is read from the
    // engine's own record.
    EXPECT_EQ(trimmed(orf_event_record().message), "possible invalid pointer: ptr_gen");
}

}  // namespace
}  // namespace orfkv3
