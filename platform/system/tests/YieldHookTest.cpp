/*
 * Installs callables as the yield hook and checks that yieldEvents hands back the hook's own
 * result, or 0 when none is set. The hook outlives a test, so the fixture clears it.
 */
#include <gtest/gtest.h>

#include "platform/system/YieldHook.h"

namespace sys = platform::system;

namespace {

class YieldHookTest : public ::testing::Test {
protected:
    void TearDown() override { sys::setYieldHook({}); }
};

TEST_F(YieldHookTest, NoHookDoesNothing) { EXPECT_EQ(sys::yieldEvents(), 0); }

TEST_F(YieldHookTest, HookRunsAndReturnsItsResult) {
    int calls = 0;
    EXPECT_FALSE(sys::setYieldHook([&] { return ++calls == 2 ? 1 : 0; }));
    EXPECT_EQ(sys::yieldEvents(), 0);
    EXPECT_EQ(sys::yieldEvents(), 1);  // stopped at a quit request
    EXPECT_EQ(calls, 2);
    const auto previous = sys::setYieldHook({});
    ASSERT_TRUE(previous);
    EXPECT_EQ(sys::yieldEvents(), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(YieldHookTest, HandlersMayYieldAgainAndReplaceTheHook) {
    int depth = 0, calls = 0;
    sys::setYieldHook([&] {
        ++calls;
        // The nested round runs this hook again with depth at 1 and goes no deeper, so calls ends
        // at 2. The outer round still returns its own 0.
        if (depth++ == 0) sys::yieldEvents();  // a handler that yields while events run
        sys::setYieldHook([] { return 7; });   // ... and one that sets another hook
        return 0;
    });
    EXPECT_EQ(sys::yieldEvents(), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sys::yieldEvents(), 7);
}

}  // namespace
