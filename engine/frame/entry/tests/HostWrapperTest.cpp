// The host callers and the cancel poll against a recording host.
#include <gtest/gtest.h>

#include "numeric/errhandler/FixedText.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "platform/system/YieldHook.h"

namespace orfkv3 {
namespace {

using namespace testing_support;
using platform::automation::VarType;

// Fixture that gives each test a registered recording host, a freshly initialised error state and
// a counter of the yields made while the code under test runs.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override {
        ERRHNDLR_INI();
        orf_err_state().run_status = 0;
        // The hook captures this fixture, so TearDown has to put the previous hook back before the
        // fixture is destroyed; a later yield would otherwise run on a dead object.
        previous = platform::system::setYieldHook([this] {
            ++pumped;
            return 0;
        });
    }
    void TearDown() override { platform::system::setYieldHook(previous); }

    // The returned reference points into the host's vector of calls, so it holds just until the
    // next call is recorded. The tests therefore make their calls first and look at them
    // afterwards.
    const FakeHost::Call& only(const std::string& member) {
        EXPECT_EQ(host.host->count(member), 1) << member;
        for (const auto& c : host.host->calls)
            if (c.member == member) return c;
        // Static, because the function returns a reference that must outlive it; the count check
        // above does not stop the test when it fails.
        static FakeHost::Call none;
        return none;
    }

    RegisteredHost host;
    int32_t id() const { return host.id(); }
    int pumped = 0;
    platform::system::YieldHook previous;
};

TEST_F(HostCalls, EveryCallerReachesItsMemberWithItsArgumentsInOrder) {
    const int32_t h = id();
    // Starting at 1 makes the check for 0 prove that the wrapper wrote the status.
    int32_t status = 1;
    const int32_t a = 7, b = 8, c = 9;
    // These values are exact in binary, so they can be compared for equality after passing through
    // a Variant.
    const float x[9] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f};

    HOSTWRAPPER_AddPointsEAJPCP(&h, &a, &b, &status);
    EXPECT_EQ(status, 0);
    HOSTWRAPPER_AddPointsEABCOJPCP(&h, &a, &status);
    HOSTWRAPPER_AddPointsEABCOCRCP(&h, &b, &status);
    HOSTWRAPPER_AddPointsEAEvapor(&h, &a, &b, &c, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8],
                                  &status);
    HOSTWRAPPER_AddPointsLTJPCP(&h, &c, &status);
    HOSTWRAPPER_SetSummaryEACRCP(&h, &a, &x[0], &x[1], &x[2], &x[3], &x[4], &status);
    HOSTWRAPPER_SetDataArrayEACRCP(&h, &a, &b, &status);
    HOSTWRAPPER_UpdateProgress(&h, &c, &status);
    HOSTWRAPPER_AddPointCompressiveStrength(&h, &a, &x[8], &status);
    EXPECT_EQ(status, 0);

    EXPECT_EQ(only("AddPointsEAJPCP").args[0].toLong(), 7);
    EXPECT_EQ(only("AddPointsEAJPCP").args[1].toLong(), 8);
    EXPECT_EQ(only("AddPointsEABCOJPCP").args[0].toLong(), 7);
    EXPECT_EQ(only("AddPointsEABCOCRCP").args[0].toLong(), 8);
    const auto& evapor = only("AddPointsEAEvapor");
    // A fatal check, since the indexing below needs all twelve arguments to be there.
    ASSERT_EQ(evapor.args.size(), 12u);
    EXPECT_EQ(evapor.args[0].type(), VarType::Long);
    EXPECT_EQ(evapor.args[2].toLong(), 9);
    // Three Long arguments come first, so x[i] sits at 3 + i; the last, x[8] = 8.5, is argument
    // 11.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(evapor.args[3 + i].type(), VarType::Single);
        EXPECT_EQ(evapor.args[3 + i].toSingle(), x[i]);
    }
    EXPECT_EQ(only("AddPointsLTJPCP").args[0].toLong(), 9);
    const auto& summary = only("SetSummaryEACRCP");
    ASSERT_EQ(summary.args.size(), 6u);
    EXPECT_EQ(summary.args[0].type(), VarType::Long);
    EXPECT_EQ(summary.args[5].type(), VarType::Single);
    // The day index takes slot 0 and shifts the floats by one, so slot 5 holds x[4] = 4.5.
    EXPECT_EQ(summary.args[5].toSingle(), 4.5f);
    EXPECT_EQ(only("SetDataArrayEACRCP").args[1].toLong(), 8);
    EXPECT_EQ(only("UpdateProgress").args[0].toLong(), 9);
    EXPECT_EQ(only("AddPointCompressiveStrength").args[1].type(), VarType::Single);
    EXPECT_EQ(only("AddPointCompressiveStrength").args[1].toSingle(), 8.5f);
}

TEST_F(HostCalls, PropertiesAndTheMembersTheEngineNeverCalls) {
    const int32_t h = id();
    int32_t status = 1;
    host.host->version = Variant(int32_t{3});
    EXPECT_EQ(HOSTWRAPPER_GetVersion(&h, &status), 3);
    EXPECT_EQ(status, 0);
    host.host->canceled = Variant(true);
    // The mask looks at the lowest bit alone, so both 1 and -1 pass as true.
    EXPECT_EQ(HOSTWRAPPER_GetbCanceled(&h, &status) & 1, 1);

    int32_t pointers[4] = {};
    HOSTWRAPPER_ArrayPointers(&h, pointers, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pointers[0], 5000);
    EXPECT_EQ(pointers[3], 5003);

    // Automation booleans are 16 bits wide and represent true as -1, with all bits set.
    const int16_t yes = -1;
    const int32_t five = 5;
    HOSTWRAPPER_LetbCanceled(&h, &yes, &status);
    HOSTWRAPPER_LetLTJCPBaseCase(&h, &yes, &status);
    HOSTWRAPPER_LetVersion(&h, &five, &status);
    EXPECT_EQ(status, 0);
    // Property writes are recorded under the name with a trailing "=", which keeps them apart from
    // reads of the same property.
    EXPECT_TRUE(only("bCanceled=").args[0].toBoolean());
    EXPECT_TRUE(only("LTJCPBaseCase=").args[0].toBoolean());
    EXPECT_EQ(only("Version=").args[0].toLong(), 5);

    // A second host makes the object passed differ from the one called, so the comparisons below
    // show that the argument's own handle was resolved.
    auto other = std::make_shared<FakeHost>();
    platform::automation::ScopedHandle otherHandle(other);
    const int32_t otherId = otherHandle.get();
    HOSTWRAPPER_SetProject(&h, &otherId, &status);
    HOSTWRAPPER_SetStrategy(&h, &otherId, &status);
    HOSTWRAPPER_SetclsEventLog(&h, &otherId, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(only("Project=").args[0].toObject(), other);
    EXPECT_EQ(only("Strategy=").args[0].toObject(), other);
    EXPECT_EQ(only("clsEventLog=").args[0].toObject(), other);
}

TEST_F(HostCalls, FailedCallsGiveANegativeStatus) {
    const int32_t gone = 0;
    int32_t status = 0;
    const int32_t a = 1;
    HOSTWRAPPER_UpdateProgress(&gone, &a, &status);
    EXPECT_LT(status, 0);
    host.host->versionFails = true;
    const int32_t h = id();
    // Reset before each call, so that a negative value must come from that call and not from the
    // one before.
    status = 0;
    HOSTWRAPPER_GetVersion(&h, &status);
    EXPECT_LT(status, 0);
    // A result that is not of the declared type is a failed call as well.
    host.host->versionFails = false;
    host.host->version = Variant("three");
    status = 0;
    HOSTWRAPPER_GetVersion(&h, &status);
    EXPECT_LT(status, 0);
    HOSTWRAPPER_UpdateProgress(&h, &a, nullptr);  // no status wanted
    // The count of 1 belongs to the call without a status; the earlier call through handle 0 never
    // reached this host.
    EXPECT_EQ(host.host->count("UpdateProgress"), 1);
}

TEST_F(HostCalls, CancelPollWithoutAValidHostPumpsButCallsNothing) {
    for (int32_t bad : {0, 999}) {
        // Initialising in each pass keeps the first pass's error from satisfying the checks of the
        // second.
        ERRHNDLR_INI();
        set_fixed(orf_err_state().trail, "eapcc_drv");
        pumped = 0;
        DOEVENT_CHECKCANCEL(&bad);
        EXPECT_EQ(trimmed(orf_err_state().message), "iptr_hostwrapper is invalid");
        // The caller's trail has to stay as it was: an invalid handle adds no name, unlike the
        // failed call in the next test.
        EXPECT_EQ(trimmed(orf_err_state().trail), "eapcc_drv");
        EXPECT_EQ(orf_err_state().code, 101);
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(pumped, 1);
    }
    EXPECT_TRUE(host.host->calls.empty());
}

TEST_F(HostCalls, CancelPollOutcomes) {
    const int32_t h = id();
    DOEVENT_CHECKCANCEL(&h);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(orf_err_state().run_status, 0);

    host.host->canceled = Variant(true);
    DOEVENT_CHECKCANCEL(&h);
    EXPECT_EQ(trimmed(orf_err_state().message), "Current Analysis is Cancelled by the User");
    EXPECT_EQ(orf_err_state().code, 2);
    EXPECT_EQ(orf_err_state().severity, 2);
    EXPECT_EQ(orf_err_state().run_status, 2);
    // A cancel sets code, severity and run status but leaves the trail empty.
    EXPECT_EQ(trimmed(orf_err_state().trail), "");

    ERRHNDLR_INI();
    set_fixed(orf_err_state().trail, "tmp_drv");
    // The host still answers true to the cancel question, so this also shows that a failed read is
    // reported as a call error and not as a cancel.
    host.host->canceledFails = true;
    DOEVENT_CHECKCANCEL(&h);
    EXPECT_EQ(trimmed(orf_err_state().message), "error calling $Wrapper_GetbCanceled");
    EXPECT_EQ(trimmed(orf_err_state().trail), "tmp_drv/doevent_checkcancel");
    EXPECT_EQ(orf_err_state().code, 101);
    // One yield for each of the three polls, whatever its outcome.
    EXPECT_EQ(pumped, 3);
}

}  // namespace
}  // namespace orfkv3
