// A refresh asked for many times in a row runs once at the next turn of the event loop; during a
// run the refresh still pending runs when the run ends; while held none runs, and each runs once
// when the hold ends; a throttle that is gone runs nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "platform/forms/RefreshThrottle.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

TEST(RefreshThrottle, ManyRequestsRunOnceAtTheNextTurnOfTheEventLoop) {
    testing::testApplication();
    int runs = 0;
    RefreshThrottle throttle(nullptr, [&] { ++runs; });
    for (int i = 0; i < 50; ++i) throttle.request();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(throttle.pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(throttle.pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    throttle.request();
    throttle.flush();
    EXPECT_EQ(runs, 2);
    throttle.flush();  // nothing pending
    EXPECT_EQ(runs, 2);
}

TEST(RefreshThrottle, TheEndOfARunRunsEveryPendingRefreshEvenThoseAskedForByOthers) {
    testing::testApplication();
    int gridRuns = 0, layoutRuns = 0;
    RefreshThrottle layout(nullptr, [&] { ++layoutRuns; });
    RefreshThrottle grid(nullptr, [&] {
        ++gridRuns;
        layout.request();  // a fitted grid moves its neighbours
    });
    {
        const RefreshThrottle::RunScope outer;
        {
            const RefreshThrottle::RunScope inner;  // a run inside a run (a batch) ends nothing
            EXPECT_TRUE(RefreshThrottle::running());
            grid.request();
        }
        EXPECT_TRUE(RefreshThrottle::running());
        EXPECT_EQ(gridRuns, 0);
    }
    EXPECT_FALSE(RefreshThrottle::running());
    EXPECT_EQ(gridRuns, 1);
    EXPECT_EQ(layoutRuns, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(gridRuns, 1);
    EXPECT_EQ(layoutRuns, 1);
}

TEST(RefreshThrottle, AHoldRunsNothingUntilItsEndAndThenEachPendingRefreshOnce) {
    testing::testApplication();
    int gridRuns = 0, layoutRuns = 0, earlierRuns = 0;
    RefreshThrottle layout(nullptr, [&] { ++layoutRuns; });
    RefreshThrottle grid(nullptr, [&] {
        ++gridRuns;
        layout.request();
    });
    RefreshThrottle earlier(nullptr, [&] { ++earlierRuns; });
    earlier.request();  // its turn of the event loop comes while held
    {
        const RefreshThrottle::HoldScope outer;
        {
            const RefreshThrottle::HoldScope inner;
            for (int i = 0; i < 20; ++i) {
                grid.request();
                QCoreApplication::processEvents();
            }
            {
                const RefreshThrottle::RunScope run;  // a run's end inside a hold runs nothing
                grid.request();
            }
        }
        EXPECT_TRUE(RefreshThrottle::held());
        QCoreApplication::processEvents();
        EXPECT_EQ(gridRuns, 0);
        EXPECT_EQ(earlierRuns, 0);
        EXPECT_TRUE(grid.pending());
        EXPECT_TRUE(earlier.pending());
    }
    EXPECT_FALSE(RefreshThrottle::held());
    EXPECT_EQ(gridRuns, 1);
    EXPECT_EQ(layoutRuns, 1);
    EXPECT_EQ(earlierRuns, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(gridRuns, 1);
    EXPECT_EQ(layoutRuns, 1);
    EXPECT_EQ(earlierRuns, 1);
}

TEST(RefreshThrottle, AThrottleThatIsGoneRunsNothing) {
    testing::testApplication();
    int runs = 0;
    auto throttle = std::make_unique<RefreshThrottle>(nullptr, [&] { ++runs; });
    {
        const RefreshThrottle::RunScope run;
        throttle->request();
        throttle.reset();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace platform::forms
