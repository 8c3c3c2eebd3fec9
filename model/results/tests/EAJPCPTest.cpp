// Early-age JPCP results and their charts.
#include <gtest/gtest.h>

#include "ResultFixtures.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
namespace chart = platform::chart;
using testing::Change;
using testing::ResultTest;

// Tests hourly results that arrive point by point and are drawn on a stress chart and a dowel
// chart. SetUp only subscribes to the change events; a test normally calls ready, which loads the
// template in a chosen unit, binds both charts, sets them up and resets the series. AddPoint then
// stores a value, raises an event and updates the chart, so plotted values can be read without a
// separate plot call. Hours run from 0 to 72 while chart points count from 1, so hour h is point h
// + 1. The value -9999 marks an hour without data.
class EAJPCP : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        results = strategy->eajpcp;
        results->DataChange.advise([this](int32_t id, const Variant& d, const Variant& i) {
            changes.push_back({id, d, i});
        });
    }
    // Loaded from the template in the stress unit, charts bound and set up, series reset.
    void ready(int32_t stressUnit = 16, bool fill = false) {
        // The order matters: InitData throws while the charts are unbound, and the unit has to be
        // loaded before the axes are set up from it.
        load(*results, "clsAnalysisEAJPCP", testing::eajpcpTemplate(stressUnit));
        results->Chart(stress);
        results->ChartDowel(dowel);
        results->InitAnalysisChart(fill);
        results->InitAnalysisChartDowel();
        results->InitData();
    }
    // Four values of one hour, as the engine sends them (psi).
    void hour(int32_t h, float strength, float critical, float top, float bottom) {
        // Property 2 is the strength, 3 the critical stress, 4 the top and 5 the bottom stress.
        // Each call raises its own event, so one hour adds four changes while events are on.
        results->AddPoint(2, h, strength);
        results->AddPoint(3, h, critical);
        results->AddPoint(4, h, top);
        results->AddPoint(5, h, bottom);
    }
    // Series and point count from 1, so hour 19 is read as point 20.
    double plotted(int group, int series, int point) const { return stress->group(group).Data()->Y(series, point); }

    std::shared_ptr<clsAnalysisEAJPCP> results;
    std::shared_ptr<chart::Chart> stress = newChart();
    std::shared_ptr<chart::Chart> dowel = newChart();
    std::vector<Change> changes;
};

TEST_F(EAJPCP, MembersInInterfaceOrder) {
    const char* names[] = {"AddPoint",
                           "iNumProperties",
                           "GetPropValue",
                           "SetPropValue",
                           "GetPropUDT",
                           "GetArrayUDT",
                           "bAllowEvents",
                           "bAllowEvents",
                           "InitData",
                           "UpdateXAxis",
                           "PlotAll",
                           "ShowWarnings",
                           "SetYUnit",
                           "InitAnalysisChart",
                           "Chart",
                           "UpdateXAxisDowel",
                           "PlotAllDowel",
                           "SetYUnitDowel",
                           "InitAnalysisChartDowel",
                           "ChartDowel",
                           "clsAnalysisEvap",
                           "Parent",
                           "SetLabels"};
    const auto members = results->memberTable().members();
    // The assertion on the size must stop the test here, because the loop below indexes names by
    // the member count. bAllowEvents stands in the list twice, and both entries are expected.
    ASSERT_EQ(members.size(), std::size(names));
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i].name, names[i]);
    // The owner links are checked upwards: from the evaporation results to these results, and from
    // these to the strategy.
    EXPECT_EQ(results->clsAnalysisEvapObject()->Parent(), results);
    EXPECT_EQ(results->Parent(), strategy);
}

TEST_F(EAJPCP, AddPointConvertsOnlyIntoKPaAndAlwaysRaises) {
    // Unit 19 is kPa, so the incoming psi are converted: 300 * 6.894757 = 2068.43. The event
    // carries the converted value too.
    ready(19);
    results->AddPoint(2, 10, 300);
    EXPECT_NEAR(results->GetPropValue(2, 10).toSingle(), 2068.43f, 0.1f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 2);
    EXPECT_NEAR(changes[0].data.toSingle(), 2068.43f, 0.1f);
    EXPECT_EQ(changes[0].index.toLong(), 10);

    // The retired id stores nothing but still raises; so does an index past the series.
    results->AddPoint(9, 4, 100);
    EXPECT_EQ(results->GetArrayUDT(9).xSingle[4], 0.0f);
    // The series ends at index 72. For index 73 the event carries 55 as it was received, although
    // the series is in kPa.
    results->AddPoint(3, 73, 55);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].id, 9);
    EXPECT_EQ(changes[2].index.toLong(), 73);
    EXPECT_EQ(changes[2].data.toSingle(), 55.0f);

    // An id outside the table fails without an event.
    try {
        results->AddPoint(15, 0, 1);
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), errors::SubscriptOutOfRange);
    }
    // The count is still three, so the failing call raised nothing before it threw.
    EXPECT_EQ(changes.size(), 3u);
    results->setBAllowEvents(false);
    results->AddPoint(2, 1, 1);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(EAJPCP, InPsiTheValueIsStoredAsReceived) {
    ready(16);
    results->AddPoint(2, 10, 300);
    EXPECT_EQ(results->GetPropValue(2, 10).toSingle(), 300.0f);
    EXPECT_EQ(changes.at(0).data.toSingle(), 300.0f);
}

TEST_F(EAJPCP, InitDataResetsTheHourlySeriesOnly) {
    load(*results, "clsAnalysisEAJPCP", testing::eajpcpTemplate());
    // Property 6 is not an hourly series that InitData resets, so this value has to survive the
    // reset below.
    results->SetPropValue(6, Variant(12.5f), 3);
    results->SetPropValue(11, Variant("x"), 0);   // a String property given an index: ignored
    EXPECT_THROW(results->InitData(), ComError);  // the charts must be bound
    results->Chart(stress);
    results->ChartDowel(dowel);
    results->InitData();
    // Index 72 is the last one: the stress there becomes a hole, while property 1 gets the hour
    // itself.
    EXPECT_EQ(results->GetPropValue(5, 72).toSingle(), -9999.0f);
    EXPECT_EQ(results->GetPropValue(1, 72).toSingle(), 72.0f);
    // Reading past the end gives an empty Variant and does not throw.
    EXPECT_TRUE(results->GetPropValue(5, 73).isEmpty());
    EXPECT_EQ(results->GetPropValue(6, 3).toSingle(), 12.5f);
    EXPECT_EQ(results->GetPropValue(11).toString(), "-");
    EXPECT_TRUE(changes.empty());  // SetPropValue never raises
}

TEST_F(EAJPCP, ChartRefusesAnythingButAChart) {
    ready();
    try {
        results->Chart(std::make_shared<testing::FakeInput>("x"));
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), errors::TypeMismatch);
    }
    // The check comes before the assignment, so a refused object leaves the bound chart in place.
    EXPECT_EQ(results->GetChart(), stress);
}

TEST_F(EAJPCP, WarningsNameTheStartOfEveryRun) {
    ready();
    // The base state has strength 100 above stress 50 in every hour, so warnings can come only
    // from the hours changed next.
    for (int32_t h = 0; h < 73; ++h) hour(h, 100, 50, 10, 20);
    for (int32_t h : {5, 6, 7, 8, 30, 31, 32}) hour(h, 100, 120, 10, 20);
    hour(33, 100, 100, 10, 20);  // equal counts as exceeding: the second run goes on
    hour(40, 0, 120, 10, 20);    // a zero strength never exceeds
    // Hours 5 to 8 and 30 to 33 form two runs, and only their first hours are named. Hour 40 would
    // appear as a third start if a zero strength counted.
    results->ShowWarnings();
    EXPECT_EQ(results->GetPropValue(11).toString(), "Warning! Stress begins to exceed Strength at: 5, 30 hours");

    // Changing the axis also rewrites the warning text, without a call to ShowWarnings. With a
    // start at 8, hour 5 is 13, or 1 PM, and hour 30 is 38 - 24 = 14, or 2 PM.
    results->UpdateXAxis(Variant(false), 8);
    EXPECT_EQ(results->GetPropValue(11).toString(), "Warning! Stress begins to exceed Strength at: 1 PM, 2 PM");
    EXPECT_EQ(stress->axis(chart::AxisId::X).Title()->Text(), "Time Of Day");
    EXPECT_TRUE(events().empty());
}

TEST_F(EAJPCP, ShowWarningsLogsItsFailures) {
    load(*results, "clsAnalysisEAJPCP", testing::eajpcpTemplate());
    tArray x = results->GetArrayUDT(1);
    ASSERT_EQ(x.iNumElements, 73);
    // The failure does not reach the caller: it ends as one logged event, with the method's name
    // as the source.
    results->ShowWarnings();  // no chart
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "ShowWarnings");
    EXPECT_EQ(events()[0].type, 48);
}

TEST_F(EAJPCP, OpeningStrengthByStrengthType) {
    // The expected values for types 1 and 2 equal 0.718 and 0.62 times the input: 600 gives 430.8
    // and 372. Type 4 returns its input unchanged.
    struct Case {
        float v;
        int32_t type;
        float expected;
    } cases[] = {{4000, 3, 416.9f}, {600, 1, 430.8f}, {600, 2, 372.0f}, {600, 4, 600.0f}};
    for (const Case& c : cases) EXPECT_NEAR(ConvertOpeningStrength(c.v, c.type), c.expected, 0.05f) << c.type;
}

TEST_F(EAJPCP, OpeningTextAndMarker) {
    ready();
    // Strength grows by 10 an hour and would reach 350 only at hour 35. Raising hour 19 to 350
    // below makes that the first hour to reach it.
    for (int32_t h = 0; h < 73; ++h) hour(h, 10.0f * static_cast<float>(h), 10, 10, 20);
    // Strength 350 first reached at point 20 (hour 19), an opening strength of 350 psi taken as
    // it is (indirect tensile).
    strategy->construction->set(18, Variant("350"), 16);
    strategy->construction->set(19, Variant(int32_t{4}), 0, DataTypeLong);
    hour(19, 350, 10, 10, 20);
    // A value planted in the marker series, so that the next check can tell an untouched marker
    // from one that was cleared.
    stress->group(1).Data()->SetY(3, 20, 1.0);
    results->SetLabels();
    EXPECT_EQ(results->GetPropValue(13).toString(), "");  // bDisplayOpening not true
    EXPECT_EQ(plotted(1, 3, 20), 1.0);                    // marker untouched

    // A blank is stored first, so that the empty text afterwards proves that SetLabels cleared it.
    // A null display flag counts as not true.
    results->SetPropValue(13, Variant(" "));
    strategy->construction->set(20, Variant::null(), 0, DataTypeBoolean);
    results->SetLabels();
    EXPECT_EQ(results->GetPropValue(13).toString(), "");

    strategy->construction->set(20, Variant(true), 0, DataTypeBoolean);
    results->SetLabels();
    // Nineteen hours lead to 3 AM, which fits a start at 8 AM: 8 + 19 = 27, and 27 - 24 = 3.
    EXPECT_EQ(results->GetPropValue(13).toString(), "Opening strength of 350 psi was reached after 19 hours (3 AM).");
    EXPECT_EQ(plotted(1, 3, 20), 350.0);
    // Both neighbours are holes, so the marker is a single point and not a line.
    EXPECT_EQ(plotted(1, 3, 19), -9999.0);
    EXPECT_EQ(plotted(1, 3, 21), -9999.0);

    // No strength entered above comes near 100000, so the search runs through all hours and the
    // other text is used.
    strategy->construction->set(18, Variant("100000"), 16);
    results->SetLabels();
    EXPECT_EQ(results->GetPropValue(13).toString(),
              "Opening strength for traffic is not reached in the first 72 hours.");
}

TEST_F(EAJPCP, StressAxesFixedByUnitUnlessAutoscaled) {
    ready(16);
    hour(0, 100, 50, 10, 20);
    // With unit 16 both axes end at 1000 and with unit 19 at 10000. The two vertical axes must
    // agree, or stresses and strengths could not be compared on the chart.
    EXPECT_EQ(stress->axis(chart::AxisId::Y).Max()->Value(), 1000.0);
    EXPECT_EQ(stress->axis(chart::AxisId::Y2).Max()->Value(), 1000.0);
    EXPECT_FALSE(stress->axis(chart::AxisId::Y).Max()->IsDefault());

    // The integer -2 stands for an argument that was not given, so the stored autoscale setting is
    // kept.
    results->PlotAll(true, Variant(int32_t{-2}));  // autoscale not given, fill stays off
    EXPECT_FALSE(results->bAutoscale());
    EXPECT_FALSE(results->bFill());
    results->PlotAll(false, Variant(true));
    EXPECT_TRUE(results->bAutoscale());
    EXPECT_TRUE(stress->axis(chart::AxisId::Y).Max()->IsDefault());
    // When the chart picks the first maximum itself, the second axis has to copy it to keep one
    // common scale.
    EXPECT_EQ(stress->axis(chart::AxisId::Y2).Max()->Value(), stress->axis(chart::AxisId::Y).Max()->Value());

    // Autoscale is switched off again first, since the fixed maximum of the new unit applies only
    // without it.
    results->PlotAll(false, Variant(false));
    results->SetYUnit(19);
    EXPECT_EQ(stress->axis(chart::AxisId::Y).Max()->Value(), 10000.0);
    EXPECT_EQ(stress->axis(chart::AxisId::Y2).Max()->Value(), 10000.0);
    EXPECT_EQ(stress->axis(chart::AxisId::Y).Title()->Text(), "Tensile Stress and Strength (kPa)");
}

TEST_F(EAJPCP, PlotAllRestoresTheBatchedStateItFound) {
    ready();
    // PlotAll must put back the state it found and not simply end with false, or it would break
    // off a batch begun by its caller. Both starting states are tried for that reason.
    stress->SetIsBatched(true);
    results->PlotAll(false, std::nullopt);
    EXPECT_TRUE(stress->IsBatched());
    stress->SetIsBatched(false);
    results->PlotAll(false, std::nullopt);
    EXPECT_FALSE(stress->IsBatched());
}

TEST_F(EAJPCP, UnitChangeConvertsValuesAndKeepsHoles) {
    ready(16);
    hour(3, 100, 50, 10, 20);
    results->SetYUnit(19);
    // 100 psi become 689.48 kPa and 20 psi become 137.9 kPa.
    EXPECT_NEAR(results->GetPropValue(2, 3).toSingle(), 689.48f, 0.05f);
    EXPECT_NEAR(results->GetPropValue(5, 3).toSingle(), 137.9f, 0.05f);
    for (int32_t id : {2, 3, 4, 5}) {
        EXPECT_EQ(results->GetPropUDT(id).iUnit, 19);
        // Holes have to be left out of the conversion: multiplied like the rest, -9999 would
        // become about -68941 and no longer be recognised as a hole.
        EXPECT_EQ(results->GetPropValue(id, 4).toSingle(), -9999.0f) << id;
    }
    EXPECT_EQ(plotted(1, 1, 5), -9999.0);
    // The dowel chart has a unit change of its own, and its holes are kept in the same way.
    results->SetYUnitDowel(19);
    EXPECT_EQ(results->GetPropValue(12, 0).toSingle(), -9999.0f);
    EXPECT_EQ(dowel->axis(chart::AxisId::Y).Title()->Text(), "Dowel Bearing Strength and Stress (kPa)");
}

TEST_F(EAJPCP, FillModeShowsTheLargerStressOnly) {
    // c9 and c10 are the critical stresses of hours 9 and 10, which are points 10 and 11. Between
    // them the larger stress changes from top (50 over 40) to bottom (60 over 30), and their
    // direction decides which curve is extended to close the gap.
    struct Case {
        float c9, c10;
        int point;
        int series;
        double expected;
    } cases[] = {
        {10, 20, 10, 2, 50},  // C rising: the bottom curve starts where the top one ended
        {20, 10, 11, 1, 60},  // C falling: the top curve runs on to the bottom one
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, so that the second one does not start from the points of the
        // first.
        ready(16, true);
        for (int32_t h = 0; h < 73; ++h) hour(h, 100, 10, 40, 30);
        hour(9, 100, c.c9, 50, 40);
        hour(10, 100, c.c10, 30, 60);
        results->PlotAll(true, std::nullopt);
        // Rising: series 2 gets 50 at point 10, the top value, instead of its own 40. Falling:
        // series 1 gets 60 at point 11, the bottom value, instead of its own 30.
        EXPECT_EQ(plotted(2, c.series, c.point), c.expected);
        if (c.c10 > c.c9) {
            EXPECT_EQ(plotted(2, 1, 11), -9999.0);  // only the bottom series at point 11
            EXPECT_EQ(plotted(2, 2, 11), 60.0);
        }
        // At point 1 both curves keep their own values, 40 and 30, although the top stress is the
        // larger.
        EXPECT_EQ(plotted(2, 1, 1), 40.0);  // point 1 is never smoothed
        EXPECT_EQ(plotted(2, 2, 1), 30.0);
    }
    // A tie counts for the bottom.
    hour(19, 100, 10, 30, 40);
    // Top and bottom are both 45 at point 21. The bottom was already larger an hour before, 40
    // against 30, so no change of curve disturbs the check.
    hour(20, 100, 10, 45, 45);
    EXPECT_EQ(plotted(2, 1, 21), -9999.0);
    EXPECT_EQ(plotted(2, 2, 21), 45.0);
}

TEST_F(EAJPCP, XAxisArgumentsNotGivenKeepTheStoredSettings) {
    ready();
    results->UpdateXAxisDowel(Variant(false), 5);
    // For this axis -2 and -1 mean not given, so both settings of the call before remain.
    results->UpdateXAxisDowel(Variant(int32_t{-2}), -1);
    EXPECT_FALSE(results->bElapsedTime());
    EXPECT_EQ(results->iConstructionTime(), 5);
    const chart::Axis& x = dowel->axis(chart::AxisId::X);
    EXPECT_EQ(x.annotation(), chart::Annotation::TimeLabels);
    EXPECT_EQ(x.TimeFormat(), "%#I %p");
    // The time base is a whole day number plus the start hour as a fraction of a day, here 5 / 24.
    EXPECT_NEAR(x.timeBase(), 36526.0 + 5.0 / 24.0, 1e-9);
    EXPECT_EQ(x.TickSpacing()->Value(), 3.0);
    EXPECT_FALSE(dowel->IsBatched());
    results->UpdateXAxisDowel(Variant(true), std::nullopt);
    EXPECT_EQ(x.Title()->Text(), "Elapsed Time Since Construction Began (hours)");
}

TEST_F(EAJPCP, PicturesOfBothCharts) {
    ready(16, true);
    strategy->construction->set(20, Variant(true), 0, DataTypeBoolean);
    // By the type 1 conversion 600 becomes 430.8. The strength curve gives 428.6 at hour 30 and
    // 432.6 at hour 31, so it is first reached at hour 31.
    strategy->construction->set(18, Variant("600"), 16);
    strategy->construction->set(19, Variant(int32_t{1}), 0, DataTypeLong);
    for (int32_t h = 0; h < 73; ++h) {
        const float t = static_cast<float>(h);
        // Top and bottom stress swing in opposite directions around 40, so the larger one changes
        // several times and the filled curves have to switch.
        hour(h, 600.0f * t / (t + 12.0f), 40.0f + 250.0f * std::abs(std::sin(t / 7.0f)),
             40.0f + 200.0f * std::sin(t / 7.0f), 40.0f - 200.0f * std::sin(t / 7.0f));
        if (h >= 60) break;  // the last hours stay holes
    }
    for (int32_t h = 0; h <= 60; ++h) {
        // The dowel series also end at hour 60, which leaves the same gap at the right of both
        // charts.
        results->AddPoint(12, h, 3000.0f + 20.0f * static_cast<float>(h));
        results->AddPoint(8, h, 1500.0f + 10.0f * static_cast<float>(h));
        results->AddPoint(14, h, 800.0f + 15.0f * static_cast<float>(h));
    }
    results->UpdateXAxis(Variant(false), 8);
    results->PlotAll(true, Variant(false));
    results->UpdateXAxisDowel(Variant(true), std::nullopt);
    results->PlotAllDowel();
    // The pictures are meant for the eye; the test itself only makes sure that a file of some size
    // was written.
    EXPECT_TRUE(std::filesystem::file_size(picture(*stress, "analysiseajpcp.png")) > 1000);
    EXPECT_TRUE(std::filesystem::file_size(picture(*dowel, "dowelanalysis.png")) > 1000);
}

}  // namespace
}  // namespace kv3dom
