// Four cases of the season sweep, as a new user makes them: the early-life CRCP analysis of the
// template's site in summer and in winter, the long-term analysis at the driest sample site and
// the early-life analysis at the coldest one. Each runs to status 1 without an event and within
// the physical ranges the sweep checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/endtoend/SeasonSweep.h"
#include "bridge/endtoend/tests/ProjectSessionTest.h"
#include "platform/automation/OleDate.h"

namespace endtoend {
namespace {

using namespace sweep;
using platform::automation::DateSerial;

// Ten Monte Carlo runs instead of the template's hundred keep the test's time; every run after
// the first starts from the state the one before left.
constexpr CaseOptions kShort{10};

class SeasonSweepTest : public ProjectSessionTest {
protected:
    static const Site& templateSite() { return sampleSites().front(); }
    static const Site& coldestSite() {
        return *std::find_if(sampleSites().begin(), sampleSites().end(), [](const Site& s) { return s.arctic; });
    }
    // Every result in its range; status 1 and no event, or, where the cold day's crack is wider
    // than the design's own limit, status 5 and the one event that says so.
    void expectSound(const CaseResult& r) {
        EXPECT_TRUE(r.outside.empty()) << describe(r);
        if (r.overCrackWidthLimit) {
            EXPECT_GT(r.value("cold width (mm)"), r.value("cold width limit (mm)")) << describe(r);
            EXPECT_EQ(r.status, 5) << describe(r);
            EXPECT_EQ(r.events.size(), 1u) << describe(r);
        } else {
            EXPECT_EQ(r.status, 1) << describe(r);
            EXPECT_TRUE(r.events.empty()) << describe(r);
        }
        EXPECT_TRUE(r.sound()) << describe(r);
        if (r.analysis == Analysis::EarlyLifeCRCP && !r.overCrackWidthLimit) {
            EXPECT_LE(r.value("cold width (mm)"), r.value("cold width limit (mm)")) << describe(r);
        }
    }
};

// A slab placed in July at the template's site stays warmer than its zero-stress temperature for
// its first days; it still cracks by its first winter, and its design temperatures are July's.
TEST_F(SeasonSweepTest, ASummerCRCPAtTheTemplatesSiteRunsToSoundResults) {
    const CaseResult r = runCase(*session_, templateSite(), DateSerial(2027, 7, 15), Analysis::EarlyLifeCRCP, kShort);
    expectSound(r);
    EXPECT_GT(r.value("critical min (F)"), 60.0) << describe(r);
    EXPECT_GT(r.value("critical max (F)"), r.value("critical min (F)")) << describe(r);
    EXPECT_LT(r.value("coldest min (F)"), 50.0) << describe(r);
}

TEST_F(SeasonSweepTest, AWinterCRCPAtTheTemplatesSiteRunsToSoundResults) {
    const CaseResult r = runCase(*session_, templateSite(), DateSerial(2027, 1, 15), Analysis::EarlyLifeCRCP, kShort);
    expectSound(r);
    EXPECT_LT(r.value("critical min (F)"), 50.0) << describe(r);
}

// The driest sample site's subbase dries to its residual moisture: the analysis goes on.
TEST_F(SeasonSweepTest, ALongTermRunAtTheDriestSampleSiteRunsToSoundResults) {
    const Site* driest = nullptr;
    int32_t lowest = 1000;
    for (const Site& site : sampleSites()) {
        const int32_t index = siteThornthwaite(*session_, site);
        if (index < lowest) {
            lowest = index;
            driest = &site;
        }
    }
    ASSERT_NE(driest, nullptr);
    ASSERT_LT(lowest, -40) << driest->name;  // an arid site
    const CaseResult r = runCase(*session_, *driest, DateSerial(2027, 4, 15), Analysis::LongTermJPCP);
    EXPECT_EQ(r.thornthwaite, lowest);
    expectSound(r);
}

// An arctic autumn placement, whose first winter comes within weeks: an open crack's bars are
// in tension, its width is positive.
TEST_F(SeasonSweepTest, AnAutumnCRCPAtTheColdestSampleSiteRunsToSoundResults) {
    const CaseResult r = runCase(*session_, coldestSite(), DateSerial(2027, 10, 15), Analysis::EarlyLifeCRCP, kShort);
    expectSound(r);
    EXPECT_GT(r.value("cold steel (ksi)"), 0.0) << describe(r);
    EXPECT_GT(r.value("cold width (mm)"), 0.0) << describe(r);
}

// An arctic December placement: the crack model gives run 1's first open crack a bar in
// compression, which no slab can have; the run ends on it, naming the value and the day,
// instead of reporting it.
TEST_F(SeasonSweepTest, AnOpenCrackWithItsBarInCompressionEndsTheRunNamingItsDay) {
    const CaseResult r = runCase(*session_, coldestSite(), DateSerial(2027, 12, 15), Analysis::EarlyLifeCRCP, kShort);
    EXPECT_EQ(r.status, 3) << describe(r);
    const auto said = std::find_if(r.events.begin(), r.events.end(), [](const LoggedEvent& e) {
        return e.description.rfind("steel stress below zero at an open crack: -", 0) == 0;
    });
    ASSERT_NE(said, r.events.end()) << describe(r);
    EXPECT_NE(said->description.find(" on day "), std::string::npos) << said->description;
    EXPECT_TRUE(r.values.empty()) << describe(r);
}

}  // namespace
}  // namespace endtoend
