// The pump bound by name from its library file, as the engine binds it, on a hook that stands
// for a program's event processing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/YieldHook.h"

namespace {

using PumpFn = int32_t (*)();

class Pump : public ::testing::Test {
protected:
    void SetUp() override {
        lib_ = dlopen(OVPUMPLIB_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        pump_ = reinterpret_cast<PumpFn>(dlsym(lib_, "ui_doevent"));
        ASSERT_NE(pump_, nullptr);
    }
    void TearDown() override {
        platform::system::setYieldHook({});
        if (lib_) dlclose(lib_);
    }
    void* lib_ = nullptr;
    PumpFn pump_ = nullptr;
};

TEST_F(Pump, WithoutAHookReturnsZeroAtOnce) { EXPECT_EQ(pump_(), 0); }

// A queue whose processing runs every event, also those posted meanwhile, and stops at a quit
// request, which it leaves queued.
TEST_F(Pump, RunsPendingEventsAndReportsAQuitThatStaysPending) {
    std::deque<std::string> queue = {"paint", "click", "quit"};
    std::vector<std::string> handled;
    platform::system::setYieldHook([&]() -> int32_t {
        while (!queue.empty()) {
            if (queue.front() == "quit") return 1;
            const std::string event = queue.front();
            queue.pop_front();
            handled.push_back(event);
            if (event == "click") queue.push_front("repaint");
        }
        return 0;
    });
    EXPECT_NE(pump_(), 0);
    EXPECT_EQ(handled, (std::vector<std::string>{"paint", "click", "repaint"}));
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front(), "quit");
    queue.clear();
    EXPECT_EQ(pump_(), 0);
}

TEST_F(Pump, AHandlerExceptionDoesNotReachTheCaller) {
    platform::system::setYieldHook([]() -> int32_t { throw std::runtime_error("handler"); });
    EXPECT_EQ(pump_(), 0);
}

}  // namespace
