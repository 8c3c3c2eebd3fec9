/*
 * Runs work on a second thread while the calling thread keeps running the yield hook, and checks
 * the traffic both ways. Jobs handed back by the work run on the caller; results and exceptions
 * reach whoever waits for them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/system/YieldHook.h"
#include "platform/system/YieldingWorker.h"

namespace sys = platform::system;

namespace {

class YieldingWorkerTest : public ::testing::Test {
protected:
    // The hook captures locals of the test by reference, so it must not stay set after the test
    // body ends.
    void TearDown() override { sys::setYieldHook({}); }
};

TEST_F(YieldingWorkerTest, TheWaitingThreadLetsEventsRunAndRunsWhatTheWorkerHandsBack) {
    const auto caller = std::this_thread::get_id();
    std::atomic<int> rounds = 0;
    bool roundOffCaller = false;
    sys::setYieldHook([&] {
        // Once true it stays true: a single round on another thread fails the check at the end.
        roundOffCaller = roundOffCaller || std::this_thread::get_id() != caller;
        ++rounds;
        return 0;
    });
    std::vector<int> order;  // touched on the waiting thread only
    std::thread::id workedOn;
    bool workerKnowsItself = false;
    const int result = sys::runYieldingFor([&] {
        workedOn = std::this_thread::get_id();
        workerKnowsItself = sys::onYieldingWorker();
        // The worker goes on only after the waiting thread has let events run.
        while (rounds < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The vector has no lock of its own. Getting 1, 2, 3 shows that the jobs ran in the order
        // they were handed over.
        for (int i = 1; i <= 3; ++i)
            sys::onWaitingThread([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                order.push_back(i);
            });
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(workedOn, caller);
    EXPECT_TRUE(workerKnowsItself);
    EXPECT_FALSE(sys::onYieldingWorker());
    EXPECT_FALSE(roundOffCaller);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(YieldingWorkerTest, FailuresReachTheirCaller) {
    // A job's failure reaches the worker that handed it back; the work's reaches runYielding's caller.
    std::string seen;
    EXPECT_THROW(sys::runYielding([&] {
                     try {
                         sys::onWaitingThread([] { throw std::runtime_error("job"); });
                     } catch (const std::runtime_error& e) {
                         seen = e.what();
                     }
                     // Reached only because the job's exception was caught above. The two
                     // exception types keep the two failures apart.
                     throw std::logic_error("work");
                 }),
                 std::logic_error);
    EXPECT_EQ(seen, "job");
}

TEST_F(YieldingWorkerTest, OffAWorkerAJobRunsAtOnce) {
    bool ran = false;
    // There is no worker here, so the job runs inside the call and its exception leaves the call
    // directly.
    sys::onWaitingThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(sys::onWaitingThread([] { throw std::runtime_error("now"); }), std::runtime_error);
}

}  // namespace
