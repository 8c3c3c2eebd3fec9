// Long-term JPCP results: the series of the analysis period, the points as the engine sends
// them, the three plot modes and the threshold line.
#include <gtest/gtest.h>

#include "ResultFixtures.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
namespace chart = platform::chart;
using testing::Change;
using testing::ResultTest;

// Starts a test from a fresh strategy and a result object that holds only its template
// definitions; the series are empty until InitData sizes them. A test therefore changes the
// strategy's inputs first, calls ready(), feeds points with AddPoint, and calls PlotAll after
// choosing a type and mode. The checks read back the stored properties, the chart's data and axes,
// and the recorded events.
class LTJPCP : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        lt = strategy->ltjpcp;
        load(*lt, "clsAnalysisLTJPCP", testing::ltjpcpTemplate());
        // Subscribed after the template is loaded, so loading leaves nothing in the record. The
        // lambda may hold this because lt and changes live in the same fixture.
        lt->DataChange.advise([this](int32_t id, const Variant& d, const Variant& i) {
            changes.push_back({id, d, i});
        });
    }
    // InitData reads the strategy's inputs when it runs, so inputs changed later count only after
    // another call. The chart is bound first so that the series lengths reach it as well.
    void ready() {
        lt->Chart(c);
        lt->InitAnalysisChart();
        lt->InitData();
    }
    // Property 8 picks the plotted quantity and 9 the way it is drawn. Follow this with PlotAll,
    // or with SetYAxisTitle when only the title matters.
    void mode(int32_t type, int32_t plotMode) {
        lt->SetPropValue(8, Variant(type));
        lt->SetPropValue(9, Variant(plotMode));
    }
    // Chart series and points count from 1 while AddPoint counts from 0: a point added at index 4
    // is read here as point 5.
    double plotted(int series, int point) const { return c->group(1).Data()->Y(series, point); }

    std::shared_ptr<clsAnalysisLTJPCP> lt;
    std::shared_ptr<chart::Chart> c = newChart();
    std::vector<Change> changes;
};

TEST_F(LTJPCP, TwentyYearsGiveEightyOnePoints) {
    // The threshold in property 11 lends its unit to the faulting series 2 and 16, so both turn to
    // 5; series 20 takes 56 from property 16, which keeps its fixture value.
    strategy->info->set(11, Variant("3"), 5);
    ready();
    const tArray x = lt->GetArrayUDT(1);
    // Four points a year and one at zero: 20 * 4 + 1 = 81, with x running from 0 to 20 in steps of
    // 0.25.
    ASSERT_EQ(x.iNumElements, 81);
    EXPECT_EQ(x.iUpperBound, 80);
    EXPECT_EQ(x.xSingle.front(), 0.0f);
    EXPECT_EQ(x.xSingle.back(), 20.0f);
    // A point that has not been received holds -9999, which marks a hole.
    EXPECT_EQ(lt->GetPropValue(21, 80).toSingle(), -9999.0f);
    EXPECT_EQ(lt->GetPropUDT(2).iUnit, 5);
    EXPECT_EQ(lt->GetPropUDT(16).iUnit, 5);
    EXPECT_EQ(lt->GetPropUDT(20).iUnit, 56);
    EXPECT_EQ(c->group(1).Data()->NumPoints(2), 81);
    EXPECT_TRUE(changes.empty());

    strategy->info->set(6, Variant("2.375"));  // 10.5 points: halves to the even number
    lt->InitData();
    EXPECT_EQ(lt->GetArrayUDT(1).iNumElements, 10);
    // 2.625 * 4 + 1 = 11.5 goes up to 12, while 10.5 above went down to 10. Only the pair tells
    // this rounding from truncation (10 and 11) and from rounding halves up (11 and 12).
    strategy->info->set(6, Variant("2.625"));
    lt->InitData();
    EXPECT_EQ(lt->GetArrayUDT(1).iNumElements, 12);
}

TEST_F(LTJPCP, PointsAreConvertedRoundedAndRaisedAsReceived) {
    strategy->info->set(11, Variant("3"), 5);
    ready();
    // The value arrives in inches and the series is in millimetres: 0.123456 * 25.4 = 3.1357824,
    // stored with four decimals as 3.1358.
    lt->AddPoint(2, 4, 0.123456f);
    EXPECT_EQ(lt->GetPropValue(2, 4).toSingle(), 3.1358f);
    EXPECT_NEAR(plotted(1, 5), 3.1357824, 1e-5);  // the chart point unrounded
    ASSERT_EQ(changes.size(), 1u);
    // Listeners get the value as it was passed in, neither converted nor rounded, with its index
    // counted from 0.
    EXPECT_EQ(changes[0].data.toSingle(), 0.123456f);
    EXPECT_EQ(changes[0].index.toLong(), 4);

    lt->AddPoint(20, 0, 100);  // in/mile into in/mile
    EXPECT_EQ(lt->GetPropValue(20, 0).toSingle(), 100.0f);
    lt->AddPoint(3, 2, 1.5f);  // not on the chart
    EXPECT_EQ(lt->GetPropValue(3, 2).toSingle(), 1.5f);
    // The template's plot type is 2, so a point of property 3 is stored but leaves the chart's
    // hole at index 2 as it was.
    EXPECT_EQ(plotted(1, 3), -9999.0);
    lt->AddPoint(2, 81, 1);  // past the series: stored nowhere, still raised
    EXPECT_EQ(changes.size(), 4u);
    // Switching events off silences both AddPoint and SetPropValue, yet the new value is still
    // stored.
    lt->setBAllowEvents(false);
    lt->AddPoint(2, 1, 1);
    lt->SetPropValue(10, Variant("12.5"));
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(lt->GetPropValue(10).toString(), "12.5");
}

// Property 2 is the plotted quantity by default, so AddPoint takes the path that would also update
// the chart. Without one it must still convert, store and raise.
TEST_F(LTJPCP, PointsOfTheShownSeriesAreKeptWithoutAChart) {
    strategy->info->set(11, Variant("3"), 5);
    lt->InitData();  // no chart bound, as in a run without its view
    EXPECT_NO_THROW(lt->AddPoint(2, 4, 0.123456f));
    EXPECT_EQ(lt->GetPropValue(2, 4).toSingle(), 3.1358f);
    EXPECT_EQ(changes.size(), 1u);
}

// The template holds a single space here, so only the first call changes anything. An index given
// with an equal value makes no difference, and a change set without an index is raised with a null
// object in its place.
TEST_F(LTJPCP, SetPropValueRaisesOnlyForAChange) {
    lt->SetPropValue(12, Variant("7"));
    lt->SetPropValue(12, Variant("7"));
    lt->SetPropValue(12, Variant("7"), 3);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index.toObject(), nullptr);
}

TEST_F(LTJPCP, ValuesModeDrawsBothRunsAndTheThreshold) {
    ready();
    for (int32_t i = 0; i < 81; ++i) {
        lt->AddPoint(4, i, 0.5f * static_cast<float>(i));
        lt->AddPoint(18, i, 0.3f * static_cast<float>(i));
    }
    // The points came in while type 2 was selected, so PlotAll has to fetch them from the stored
    // series. The comparison run of a quantity sits 14 ids above its base run, here 18 for 4.
    mode(4, 1);
    lt->PlotAll();
    EXPECT_EQ(plotted(1, 81), 40.0);
    EXPECT_NEAR(plotted(2, 81), 24.0, 1e-4);
    // The third series is the threshold: level at the strategy's 15 percent and drawn as far as x
    // = 20, the end of the period.
    EXPECT_EQ(plotted(3, 1), 15.0);
    EXPECT_EQ(c->group(1).Data()->X(3, 2), 20.0);
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(3), 1);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Min()->Value(), 0.0);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "Transverse cracking Values (%)");
    EXPECT_FALSE(c->IsBatched());
}

TEST_F(LTJPCP, ChangeModesKeepHoles) {
    ready();
    // Faulting: base 0 throughout, the comparison 0 then rising; points 40 on still holes.
    for (int32_t i = 0; i < 40; ++i) {
        lt->AddPoint(2, i, 0.0f);
        // Index 11 gets 0.011 over a zero base, and index 20 gets 0.02 over the base of 0.01 set
        // below, which makes a change of 0.01.
        lt->AddPoint(16, i, i < 10 ? 0.0f : 0.001f * static_cast<float>(i));
    }
    lt->AddPoint(2, 20, 0.01f);
    mode(2, 2);
    lt->PlotAll();
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(2), 3);
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(3), 3);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Precision()->Value(), 3.0);
    // No change here is below zero, so the axis is held at 0; compare the test with a negative
    // change.
    EXPECT_EQ(c->axis(chart::AxisId::Y).Min()->Value(), 0.0);
    EXPECT_EQ(plotted(1, 1), 0.0);
    EXPECT_NEAR(plotted(1, 21), 0.01, 1e-6);
    EXPECT_EQ(plotted(1, 41), -9999.0);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "Joint faulting Change (in)");

    mode(2, 3);
    lt->PlotAll();
    EXPECT_EQ(plotted(1, 1), 0.0);             // base and change both 0
    // Point 12 is index 11, where 0.011 over a base of 0 has no percentage, so it becomes a hole
    // and not an infinite value.
    EXPECT_EQ(plotted(1, 12), -9999.0);        // a zero base with a change
    EXPECT_NEAR(plotted(1, 21), 100.0, 1e-3);  // later points still computed: (0.02 - 0.01) / 0.01
    EXPECT_EQ(plotted(1, 41), -9999.0);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Precision()->Value(), 0.0);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "Joint faulting Change (%)");
}

TEST_F(LTJPCP, ANegativeChangeLetsTheMinimumFloat) {
    ready();
    // The comparison stays 10 below the base, so the change is -10 throughout and an axis fixed at
    // 0 would hide the curve.
    for (int32_t i = 0; i < 81; ++i) {
        lt->AddPoint(6, i, 100.0f + static_cast<float>(i));
        lt->AddPoint(20, i, 90.0f + static_cast<float>(i));
    }
    mode(6, 2);
    lt->PlotAll();
    EXPECT_TRUE(c->axis(chart::AxisId::Y).Min()->IsDefault());
    EXPECT_EQ(c->axis(chart::AxisId::Y).Precision()->Value(), 2.0);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "IRI Change (in/mi)");
}

TEST_F(LTJPCP, TitlesByPlotTypeAndMode) {
    ready();
    struct Case {
        int32_t type, mode;
        const char* title;
    } cases[] = {
        {2, 1, "Joint faulting Values (in)"},
        {3, 1, "Corner cracking Values (%)"},
        {6, 1, "IRI (in/mi)"},
        {7, 1, "PSI Values (PSI)"},
        {7, 2, "PSI Change (PSI)"},
        {5, 2, "Longitudinal cracking Change"},
        {3, 3, "Corner cracking Change (%)"},
        {7, 4, ""},
        {8, 1, ""},
    };
    // SetYAxisTitle works from properties 8 and 9 alone, so no points are needed. A type or mode
    // outside the known ones clears the title, as the last two rows expect.
    for (const Case& k : cases) {
        mode(k.type, k.mode);
        lt->SetYAxisTitle();
        EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), k.title) << k.type << " " << k.mode;
    }
}

// The strategy's thresholds give the faulting and ride series their units: in US units and in
// metric, every plotted value's axis names its unit, and so does the time axis.
TEST_F(LTJPCP, EveryAxisNamesItsUnitInBothUnitSystems) {
    struct System {
        const char* name;
        int32_t faultingUnit, iriUnit;
        const char *faulting, *iri;
    } systems[] = {{"US", 1, 56, "in", "in/mi"}, {"metric", 5, 57, "mm", "m/km"}};
    // The same object serves both rounds, so the second ready() must replace the units taken in
    // the first.
    for (const System& u : systems) {
        SCOPED_TRACE(u.name);
        strategy->info->set(11, Variant("0.12"), u.faultingUnit);
        strategy->info->set(16, Variant("2.7"), u.iriUnit);
        ready();
        EXPECT_EQ(lt->GetPropUDT(2).iUnit, u.faultingUnit);
        EXPECT_EQ(lt->GetPropUDT(16).iUnit, u.faultingUnit);
        EXPECT_EQ(lt->GetPropUDT(6).iUnit, u.iriUnit);
        EXPECT_EQ(lt->GetPropUDT(20).iUnit, u.iriUnit);
        const std::string f = std::string(" (") + u.faulting + ")", r = std::string(" (") + u.iri + ")";
        // Pairs of type and mode, matched by position with the titles below; keep both lists
        // equally long.
        const std::pair<int32_t, int32_t> plots[] = {{2, 1}, {2, 2}, {6, 1}, {6, 2}, {4, 1}, {7, 1}, {4, 3}};
        const std::string titles[] = {"Joint faulting Values" + f, "Joint faulting Change" + f, "IRI" + r,
                                      "IRI Change" + r, "Transverse cracking Values (%)", "PSI Values (PSI)",
                                      "Transverse cracking Change (%)"};
        for (std::size_t i = 0; i < std::size(plots); ++i) {
            mode(plots[i].first, plots[i].second);
            lt->PlotAll();
            EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), titles[i]);
        }
        EXPECT_EQ(c->axis(chart::AxisId::X).Title()->Text(), "Pavement Life (years)");
    }
}

TEST_F(LTJPCP, ChangePercentArithmetic) {
    const float h = -9999.0f;
    // The change is the second run minus the first, 3 - 1 = 2, and a hole in either run gives a
    // hole.
    EXPECT_EQ(LongTermChange({1, h, 2, 0}, {3, 1, h, 0}), (std::vector<float>{2, h, h, 0}));
    // Percent of the first run: (3 - 2) / 2 gives 50 and (2 - 4) / 4 gives -50. Over a zero base,
    // no change counts as 0 and a real change as a hole.
    EXPECT_EQ(LongTermChangePercent({2, 0, 0, 4, h}, {3, 0, 1, 2, 1}), (std::vector<float>{50, 0, h, -50, h}));
}

TEST_F(LTJPCP, PictureOfBothRunsAndTheThreshold) {
    strategy->info->set(16, Variant("2.7"), 57);
    ready();
    for (int32_t i = 0; i < 81; ++i) {
        const float t = static_cast<float>(i) * 0.25f;
        lt->AddPoint(6, i, 63.0f + 3.0f * t + 0.08f * t * t);
        // The comparison run stops at index 60, year 15, so the picture also shows a series that
        // ends in holes.
        if (i <= 60) lt->AddPoint(20, i, 63.0f + 2.0f * t + 0.05f * t * t);
    }
    mode(6, 1);
    lt->PlotAll();
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "IRI (m/km)");
    // The size only shows that an image was written; its look is not compared.
    EXPECT_GT(std::filesystem::file_size(picture(*c, "ltjpcp_iri.png")), 1000u);
}

}  // namespace
}  // namespace kv3dom
