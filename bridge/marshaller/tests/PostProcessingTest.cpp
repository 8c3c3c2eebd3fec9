// The results the marshaller takes from an engine run, and its two calendar routines.
#include <gtest/gtest.h>

#include "bridge/marshaller/PostProcessing.h"
#include "bridge/testing/FakeObjects.h"

namespace KV3WrapperZEHA::testing {
namespace {

using bridge::testing::Call;
using bridge::testing::FakeObject;
using platform::automation::Variant;

class PostProcessingTest : public ::testing::Test {
protected:
    PostProcessingTest() {
        c.eventLog = log;
        c.callback = std::make_shared<KV3CalcWrapper::Wrapper>();
        c.strategy = strategy;
        c.longTermStrategy = longTerm;
        c.inputs().lt_analysis_info.x_period = 20.0f;
    }

    // One pass's plot array: column c at point r holds value(c, r) at time (r - 1) / 4.
    template <class Value>
    void engineWrites(Value value) {
        auto& plot = c.callback->LTJPCPPlotArray();
        for (std::size_t r = 1; r <= plot.rows; ++r)
            for (std::size_t col = 1; col <= plot.columns; ++col) {
                plot.at(col, r).xX = static_cast<float>(r - 1) * 0.25f;
                plot.at(col, r).xY = value(col, r);
            }
    }
    void limit(std::size_t column, float value) { c.inputs().ltdistress_threshold[column - 1].x_thrshval = value; }
    void pass(bool baseCase) {
        c.baseCase = baseCase;
        CheckThresholdHitsLTJPCP(c);
    }
    // The years SetThresholdHitsLTJPCP stored, by property id.
    std::vector<std::pair<int32_t, float>> storedYears() const {
        std::vector<std::pair<int32_t, float>> out;
        for (const Call& call : longTerm->child("clsAnalysisLTJPCP")->callsOf("SetPropValue")) {
            EXPECT_EQ(call.args[2].toLong(), -1);
            out.emplace_back(call.args[0].toLong(), call.args[1].toSingle());
        }
        return out;
    }
    std::vector<std::pair<std::string, std::string>> events() const { return bridge::testing::eventsOf(*log); }

    bridge::testing::CallLog calls = std::make_shared<std::vector<Call>>();
    std::shared_ptr<FakeObject> strategy = std::make_shared<FakeObject>("EA", calls);
    std::shared_ptr<FakeObject> longTerm = std::make_shared<FakeObject>("LT", calls);
    std::shared_ptr<ovevent::clsEventLog> log = std::make_shared<ovevent::clsEventLog>();
    MarshalContext c;
};

TEST_F(PostProcessingTest, TheEarlyAgeWriteBacksReachTheResults) {
    orfkv3::geometric_layers& slab = c.inputs().layer_group[0].t_geolyr[0];
    for (int32_t i = 0; i < 10; ++i) {
        slab.x_settemp[i] = 30.5f + static_cast<float>(i);
        slab.x_settime[i] = 5.25f + static_cast<float>(i);
    }
    c.inputs().pcc_material[0].x_strngloss = 0.875f;
    PersistEAJCPResults(c);
    const auto stored = strategy->child("clsAnalysisEAJPCP")->callsOf("SetPropValue");
    ASSERT_EQ(stored.size(), 21u);
    for (int32_t i = 0; i < 10; ++i) {
        const Call& t = stored[static_cast<std::size_t>(2 * i)];
        const Call& h = stored[static_cast<std::size_t>(2 * i + 1)];
        EXPECT_EQ(t.args[0].toLong(), 6);
        EXPECT_FLOAT_EQ(t.args[1].toSingle(), 30.5f + static_cast<float>(i));
        EXPECT_EQ(t.args[2].toLong(), i);
        EXPECT_EQ(h.args[0].toLong(), 7);
        EXPECT_FLOAT_EQ(h.args[1].toSingle(), 5.25f + static_cast<float>(i));
        EXPECT_EQ(h.args[2].toLong(), i);
    }
    EXPECT_EQ(stored[20].args[0].toLong(), 10);
    EXPECT_FLOAT_EQ(stored[20].args[1].toSingle(), 0.875f);
    EXPECT_EQ(stored[20].args[2].toLong(), -1);
    EXPECT_TRUE(events().empty());
}

TEST_F(PostProcessingTest, AFailedWriteIsLoggedAsAWarningAndIsNoInputFailure) {
    strategy->child("clsAnalysisEAJPCP")->fail("SetPropValue");
    PersistEAJCPResults(c);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "PersistEAJCPResults");
    EXPECT_EQ(log->colEvents()->Item(1)->iType(), 48);
    EXPECT_FALSE(c.inputFailed);
}

TEST_F(PostProcessingTest, EachDistressStoresTheEarlierYearOfBothRuns) {
    // Rising distresses reach their limits at the limit's point; PSI falls by 0.01 a point.
    limit(1, 10.0f);  // point 10: 2.25 years
    limit(3, 1.0f);   // the first point: 0
    limit(4, 1e9f);   // never: the period
    limit(5, 10.0f);
    limit(6, 41.0f);  // point 41: 10 years
    limit(7, 4.5f);   // point 50: 12.25 years
    engineWrites([](std::size_t col, std::size_t r) {
        return col == 7 ? 5.0f - 0.01f * static_cast<float>(r) : static_cast<float>(r);
    });
    pass(true);
    // The comparison reaches faulting earlier (point 5), everything else later or never.
    engineWrites([](std::size_t col, std::size_t r) {
        if (col == 1) return 2.0f * static_cast<float>(r);
        return col == 7 ? 5.0f : 0.5f;
    });
    pass(false);
    SetThresholdHitsLTJPCP(c);
    EXPECT_EQ(storedYears(), (std::vector<std::pair<int32_t, float>>{
                                 {10, 1.0f}, {11, 0.0f}, {12, 20.0f}, {13, 2.25f}, {14, 10.0f}, {15, 12.25f}}));
    EXPECT_TRUE(events().empty());
}

TEST_F(PostProcessingTest, ThePointCountRoundsHalvesToEven) {
    // 0.375 years: 2.5 points rounds to 2, so a limit first met at point 3 (0.5 years) is not
    // reached and the period is the year.
    c.inputs().lt_analysis_info.x_period = 0.375f;
    limit(4, 3.0f);
    engineWrites([](std::size_t, std::size_t r) { return static_cast<float>(r); });
    pass(true);
    pass(false);
    SetThresholdHitsLTJPCP(c);
    const auto years = storedYears();
    ASSERT_EQ(years.size(), 6u);
    EXPECT_FLOAT_EQ(years[2].second, 0.375f);
}

TEST_F(PostProcessingTest, FiftyYearsScanEveryPointAndALongerPeriodStoresNoYear) {
    engineWrites([](std::size_t, std::size_t r) { return r == 201 ? 100.0f : 0.0f; });
    for (std::size_t col : {1, 3, 4, 5, 6}) limit(col, 50.0f);
    limit(7, -1.0f);
    c.inputs().lt_analysis_info.x_period = 50.0f;
    pass(true);
    pass(false);
    SetThresholdHitsLTJPCP(c);
    const auto years = storedYears();
    ASSERT_EQ(years.size(), 6u);
    EXPECT_FLOAT_EQ(years[0].second, 50.0f);  // reached at point 201
    EXPECT_FLOAT_EQ(years[5].second, 50.0f);  // never reached
    EXPECT_TRUE(events().empty());

    // 51 years would need 205 points: the comparison's scan fails and no year is stored.
    ZeroBytes(&c.thresholds(), sizeof(ThresholdWork));
    longTerm = std::make_shared<FakeObject>("LT2", calls);
    c.longTermStrategy = longTerm;
    pass(true);
    c.inputs().lt_analysis_info.x_period = 51.0f;
    pass(false);
    SetThresholdHitsLTJPCP(c);
    EXPECT_TRUE(storedYears().empty());
    const auto all = events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "CheckThresholdHitsLTJPCP");
    EXPECT_NE(all[0].second.find("comparison"), std::string::npos) << all[0].second;
    EXPECT_EQ(all[1].first, "SetThresholdHitsLTJPCP");
    EXPECT_NE(all[1].second.find("comparison run failed"), std::string::npos) << all[1].second;
    EXPECT_FALSE(c.inputFailed);
}

// The cold day's crack width against the design's limit, each in its own unit: a wider crack turns a
// finished run into one finished with a warning and logs width, limit and day; a width within
// the limit, a cold day without a crack, an empty limit or a failed run pass the status on.
TEST_F(PostProcessingTest, ACrackWiderThanTheDesignsLimitEndsTheRunWithTheWarningStatus) {
    struct Case {
        const char* width;
        const char* limit;
        int32_t status, expected;
        bool logged;
        int32_t widthUnit = 1, limitUnit = 1;  // inches; 6 centimetres
    };
    const Case cases[] = {
        {"0.043", "0.04", 1, 5, true},   // 1.09 mm against 1.016 mm
        {"0.043", "0.04", 5, 5, true},   // already a warning: stays one
        {"0.039", "0.04", 1, 1, false},  // within the limit
        {"0.04", "0.04", 1, 1, false},   // on the limit
        {"", "0.04", 1, 1, false},       // no crack on the cold day
        {"0.043", "", 1, 1, false},      // no limit
        {"0.043", "0.04", 3, 3, false},  // a failed run is judged by nothing
        {"0.043", "0.04", 2, 2, false},  // nor a cancelled one
        {"0.10922", "0.1016", 1, 5, true, 6, 6},  // a metric project: the same widths in cm
        {"0.09906", "0.04", 1, 1, false, 6, 1},   // 0.039 in against the inch limit
    };
    c.inputs().enviroment_info.x_daytempmin = 215.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.width) + " against " + k.limit + ", status " + std::to_string(k.status));
        log = std::make_shared<ovevent::clsEventLog>();
        c.eventLog = log;
        const auto results = strategy->child("clsAnalysisEACRCP");
        results->set(11, Variant(std::string(k.limit)), k.limitUnit);
        results->child("clsAnalysisEACRCPData4")->set(6, Variant(std::string(k.width)), k.widthUnit);
        EXPECT_EQ(CheckCrackWidthLimitEACRCP(c, k.status), k.expected);
        const auto logged = events();
        if (!k.logged) {
            EXPECT_TRUE(logged.empty());
            continue;
        }
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, "CheckCrackWidthLimitEACRCP");
        for (const char* part : {"exceeds its crack-width limit", "day 215", "0.0430 in", "0.0400 in", "1.092 mm"})
            EXPECT_NE(logged[0].second.find(part), std::string::npos) << logged[0].second;
    }
}

TEST(CalendarRoutines, TheMarshallersWrapAndLeapYears) {
    MarshalContext c;
    const std::pair<int32_t, int32_t> hours[] = {{0, 8784}, {8785, 1}, {-1, 8783}, {17569, 1}, {1, 1}, {8784, 8784}};
    for (const auto& [hour, wrapped] : hours) EXPECT_EQ(CorrectHourOfYear(c, hour), wrapped) << hour;
    const std::pair<int16_t, bool> years[] = {{2000, true}, {1900, false}, {2008, true}, {2009, false}};
    for (const auto& [year, leap] : years) EXPECT_EQ(IsLeapYear(year), leap) << year;
}

}  // namespace
}  // namespace KV3WrapperZEHA::testing
