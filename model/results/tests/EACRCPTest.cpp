// Early-life CRCP results: the five result sets, the summaries, the chart and its limit lines.
#include <gtest/gtest.h>

#include "ResultFixtures.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
namespace chart = platform::chart;
using testing::Change;
using testing::ResultTest;

// Tests how an analysis passes run results through its five result sets to a chart. SetUp loads
// the analysis and its sets from templates, records the analysis's DataChange events, then binds
// and sets up the chart. Tests feed a bell-shaped distribution or single values in, and read back
// stored values, recorded events and the chart's points. Group 1 of the chart carries the
// distribution and group 2 the limit lines. Units are converted while data is stored, so several
// tests switch between feet and metres and compare both sides.
class EACRCP : public ResultTest {
protected:
    // The base SetUp must run first, since the strategy that owns the analysis is used right after
    // it. The sets are loaded one by one because each has a template of its own to fill.
    void SetUp() override {
        ResultTest::SetUp();
        crcp = strategy->eacrcp;
        load(*crcp, "clsAnalysisEACRCP", testing::eacrcpTemplate());
        for (int32_t d = 0; d < 5; ++d)
            load(*crcp->clsAnalysisEACRCPDataAt(d), "clsAnalysisEACRCPData", testing::eacrcpDataTemplate());
        crcp->DataChange.advise([this](int32_t id, const Variant& d, const Variant& i) {
            changes.push_back({id, d, i});
        });
        // The chart has to be bound before InitAnalysisChart, which is given no chart itself.
        crcp->Chart(c);
        crcp->InitAnalysisChart();
    }
    // A distribution of n classes into result set d, as the callback object sends it.
    void distribution(int32_t d, int32_t n) {
        // Class centres start at 1.0 and go up by 0.5, so 20 classes end at 10.5. The incremental
        // value peaks at centre 5.0 with 100 / 17.7, about 5.65, and the cumulative one is the
        // running sum.
        std::vector<float> x, inc, cum;
        float total = 0;
        for (int32_t i = 0; i < n; ++i) {
            const float s = 1.0f + 0.5f * static_cast<float>(i);
            const float f = 100.0f * std::exp(-std::pow((s - 5.0f) / 2.0f, 2.0f)) / 17.7f;
            total += f;
            x.push_back(s);
            inc.push_back(f);
            cum.push_back(total);
        }
        const auto set = crcp->clsAnalysisEACRCPDataAt(d);
        Variant vx = results::singleVector(x), vi = results::singleVector(inc), vc = results::singleVector(cum);
        // Array 1 takes the centres, 2 the incremental values and 3 the cumulative ones; all three
        // have the same length n.
        set->SetDataArray(1, vx);
        set->SetDataArray(2, vi);
        set->SetDataArray(3, vc);
    }
    std::shared_ptr<clsAnalysisEACRCP> crcp;
    std::shared_ptr<chart::Chart> c = newChart();
    std::vector<Change> changes;
};

TEST_F(EACRCP, ProgressIsAnEventOfIdMinusOne) {
    crcp->UpdateProgress(0.5f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, -1);
    EXPECT_EQ(changes[0].data.toSingle(), 0.5f);
    // Progress belongs to no array element, so the index is an Object variant holding null, not a
    // number.
    EXPECT_EQ(changes[0].index.type(), VarType::Object);
    EXPECT_EQ(changes[0].index.toObject(), nullptr);
    crcp->setBAllowEvents(false);
    crcp->UpdateProgress(0.7f);
    // With events switched off the second call adds nothing, so the count stays at one.
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(EACRCP, TextsAreStoredAndRaisedOnEveryCallOthersOnlyWhenChanged) {
    distribution(0, 20);
    crcp->SetPropValue(10, Variant("3"));
    crcp->SetPropValue(10, Variant("3"));
    // Two equal texts give two events. The count also shows that filling a set raises nothing
    // through the analysis.
    EXPECT_EQ(changes.size(), 2u);
    crcp->SetPropValue(9, Variant(int32_t{3}));  // redraws: cumulative shown, incremental gone
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(1), 1);
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(2), 3);
    // Emptying the series by hand makes a redraw visible: 20 points come back if the chart is
    // drawn again, and 0 remain if it is not.
    c->group(1).Data()->SetNumPoints(1, 0);
    crcp->SetPropValue(9, Variant(int32_t{2}));
    EXPECT_EQ(c->group(1).Data()->NumPoints(1), 20);  // redrawn
    c->group(1).Data()->SetNumPoints(1, 0);
    crcp->SetPropValue(9, Variant(int32_t{2}));
    EXPECT_EQ(c->group(1).Data()->NumPoints(1), 0);  // the same value: nothing
    // Two events from the texts and two from the changes to 3 and 2; the repeated 2 adds none.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(1), 3);
    crcp->SetPropValue(9, Variant(int32_t{1}));  // another plot type keeps the display settings
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(2), 1);
}

// The value is stored before the set is looked up, so a failing call still leaves 6 behind. The
// event would come after the lookup and is therefore not raised.
TEST_F(EACRCP, APeriodOutsideTheSetsFailsAfterStoring) {
    try {
        crcp->SetPropValue(8, Variant(int32_t{6}));
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), errors::SubscriptOutOfRange);
    }
    EXPECT_EQ(crcp->GetPropValue(8).toLong(), 6);
    EXPECT_TRUE(changes.empty());
    // Valid indexes run from 0 to 4, and both neighbours of that range throw.
    EXPECT_THROW(crcp->clsAnalysisEACRCPDataAt(5), ComError);
    EXPECT_THROW(crcp->clsAnalysisEACRCPDataAt(-1), ComError);
}

TEST_F(EACRCP, AnEmptySetHidesBothBarsAndTheLimitLines) {
    distribution(0, 20);
    crcp->Plot();
    // Drawn once with data first, so that the zeros below show lines being removed and not lines
    // that were never there.
    EXPECT_EQ(c->group(2).Data()->NumPoints(1), 2);
    // InitData empties the set but the chart is checked only after Plot has run on the empty data.
    crcp->InitData();
    EXPECT_EQ(crcp->clsAnalysisEACRCPDataAt(0)->GetArrayUDT(1).iNumElements, 0);
    crcp->Plot();
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(1), 2);
    EXPECT_EQ(c->group(1).Data()->SeriesDisplay(2), 2);
    EXPECT_EQ(c->group(2).Data()->NumPoints(1), 0);
    EXPECT_EQ(c->group(2).Data()->NumPoints(2), 0);
}

TEST_F(EACRCP, SummariesArriveInUSUnitsAndAreStoredInTheCurrentOne) {
    const auto set = crcp->clsAnalysisEACRCPDataAt(1);
    set->SetPropValue(4, Variant(10.5f));
    EXPECT_EQ(set->GetPropValue(4).toSingle(), 10.5f);
    // The last argument decides whether the value is converted: false changes the unit alone, so
    // 10.5 now counts as metres until the next value arrives.
    set->SetUnit(4, 7, false);  // metres, the value left as it is
    EXPECT_EQ(set->GetPropUDT(4).iUnit, 7);
    // The incoming value is taken as feet and converted to the set's unit: 10.5 * 0.3048 = 3.2004.
    set->SetPropValue(4, Variant(10.5f));
    EXPECT_NEAR(set->GetPropValue(4).toSingle(), 3.2004f, 1e-3f);
    EXPECT_EQ(set->GetPropValue(4).type(), VarType::Single);
    set->SetUnit(4, 2, true);  // back to feet, converted
    EXPECT_NEAR(Variant(set->GetPropValue(4)).toDouble(), 10.5, 1e-3);
    set->SetPropValue(1, Variant(1.0f));  // not a summary: ignored
    EXPECT_EQ(set->GetArrayUDT(1).iNumElements, 0);

    // The array takes its size from what is sent: 57 elements give bounds 0 to 56.
    Variant v = results::singleVector(std::vector<float>(57, 1.0f));
    set->SetDataArray(2, v);
    const tArray a = set->GetArrayUDT(2);
    EXPECT_EQ(a.iNumElements, 57);
    EXPECT_EQ(a.iLowerBound, 0);
    EXPECT_EQ(a.iUpperBound, 56);
}

TEST_F(EACRCP, ARerunsClassCentresAreKeptInTheUnitThePageShowsAsTheSummariesAre) {
    // Run, switch to metres, run again (feet from the run), switch back: the centres and a
    // summary agree with each other and with the run's feet at every step.
    const auto set = crcp->clsAnalysisEACRCPDataAt(0);
    const auto centre = [&](int i) {
        return static_cast<double>(set->GetArrayUDT(1).xSingle[static_cast<std::size_t>(i)]);
    };
    for (int run = 0; run < 3; ++run) {
        distribution(0, 20);  // centres 1.0 to 10.5 ft
        set->SetPropValue(4, Variant(10.5f));
        // The switch to metres comes at the end of run 0, so runs 1 and 2 store into a set that is
        // already metric. Without conversion on arrival centre 19 would read 10.5 there instead of
        // 3.2004.
        const bool metric = run > 0;
        const double foot = metric ? 0.3048 : 1.0;
        EXPECT_EQ(set->GetPropUDT(1).iUnit, metric ? 7 : 2) << run;
        EXPECT_NEAR(centre(19), 10.5 * foot, 1e-4) << run;
        EXPECT_NEAR(centre(0), 1.0 * foot, 1e-4) << run;
        EXPECT_NEAR(Variant(set->GetPropValue(4)).toDouble(), centre(19), 1e-3) << run;
        if (run == 0) {
            // The summary and the centres are switched by separate calls, SetUnit for property 4
            // and SetXUnit for the centres. Leaving one out would make the two disagree in the
            // next run.
            set->SetUnit(4, 7, true);
            crcp->SetXUnit(7);
            EXPECT_NEAR(centre(19), 10.5 * 0.3048, 1e-4);
        }
    }
    crcp->SetXUnit(2);
    EXPECT_NEAR(centre(19), 10.5, 1e-4);
    EXPECT_EQ(set->GetPropUDT(1).iUnit, 2);
}

TEST_F(EACRCP, LimitLinesFromTheGeometryInTheSetsUnit) {
    distribution(0, 20);
    crcp->Plot();
    // A reference into the live chart, so the later checks see what SetXUnit redraws without
    // another Plot.
    const chart::ChartData& limits = *c->group(2).Data();
    EXPECT_NEAR(limits.X(1, 1), 3.5, 1e-6);
    EXPECT_NEAR(limits.X(2, 2), 8.0, 1e-6);
    EXPECT_EQ(limits.Y(1, 2), 100.0);
    EXPECT_EQ(c->axis(chart::AxisId::X).Title()->Text(), "Crack Spacing (ft)");

    for (int32_t d = 0; d < 5; ++d) crcp->clsAnalysisEACRCPDataAt(d)->SetUnit(4, 7, true);
    crcp->SetXUnit(7);
    // The line at 3.5 ft moves to 3.5 * 0.3048 = 1.0668, and the first centre from 1.0 to 0.3048.
    EXPECT_NEAR(limits.X(1, 1), 1.0668, 1e-4);
    EXPECT_NEAR(c->group(1).Data()->X(1, 1), 0.3048, 1e-4);
    EXPECT_EQ(c->axis(chart::AxisId::X).Title()->Text(), "Crack Spacing (m)");
    EXPECT_FALSE(c->IsBatched());
}

TEST_F(EACRCP, PicturesOfBothPlotTypes) {
    // The data goes into set 3 and property 8 is set to 4, one more than the index. Events are off
    // because nothing here looks at them.
    distribution(3, 24);
    crcp->setBAllowEvents(false);
    crcp->SetPropValue(8, Variant(int32_t{4}));
    crcp->SetPropValue(9, Variant(int32_t{2}));
    EXPECT_GT(std::filesystem::file_size(picture(*c, "analysiseacrcpIncr4.png")), 1000u);
    crcp->SetPropValue(9, Variant(int32_t{3}));
    EXPECT_GT(std::filesystem::file_size(picture(*c, "analysiseacrcpCumul4.png")), 1000u);
}

}  // namespace
}  // namespace kv3dom
