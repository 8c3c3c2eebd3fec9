// Evaporation results: the table sized at run time, array replacement, the chart and saving the
// wind series into the project document.
#include <gtest/gtest.h>

#include "ResultFixtures.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
namespace chart = platform::chart;
using testing::ResultTest;

// Tests an evaporation table whose number of properties depends on the run: four fixed ones and
// one rate series per wind speed. InitializeProperties must size the table before SetPropArray
// fills it, because arrays of another length are ignored. Property 4 holds the ids of the rate
// series, and fill uses it to find where each series goes. The filled table is then drawn on a
// chart, converted to another unit, or saved to XML and loaded into a fresh object.
class Evap : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        evap = strategy->eajpcp->clsAnalysisEvapObject();
        load(*evap, "clsAnalysisEvap", testing::evapTemplate());
        // Events here carry an id and one value, which is read as a Long, so a change is kept as a
        // pair of numbers.
        evap->DataChange.advise([this](int32_t id, const Variant& d) { changes.emplace_back(id, d.toLong()); });
    }
    static Variant singles(std::vector<float> values) { return results::singleVector(values); }
    // A run as the callback object delivers it: seven winds 0 to 30, n points.
    void fill(int32_t n) {
        // Sizing comes first: seven winds and n points fix the lengths that the arrays below must
        // have.
        evap->InitializeProperties(7, n);
        Variant winds = singles({0, 5, 10, 15, 20, 25, 30});
        evap->SetPropArray(2, winds);
        std::vector<float> t(static_cast<std::size_t>(n)), actual(static_cast<std::size_t>(n));
        // Times go up in steps of 0.1 and the actual rate starts at 0.0123 and grows by 0.002 a
        // point; later tests rely on both.
        for (int32_t i = 0; i < n; ++i) {
            t[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.1f;
            actual[static_cast<std::size_t>(i)] = 0.0123f + 0.002f * static_cast<float>(i);
        }
        Variant times = singles(t);
        evap->SetPropArray(1, times);
        for (int32_t j = 1; j <= 7; ++j) {
            std::vector<float> rate(static_cast<std::size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                rate[static_cast<std::size_t>(i)] =
                    0.03f * static_cast<float>(j) * (1.0f + 0.5f * std::sin(static_cast<float>(i) / 12.0f));
            Variant r = singles(rate);
            // The target id is read from property 4, not computed: wind j is found at index j - 1,
            // which gives ids 5 to 11.
            evap->SetPropArray(evap->GetPropValue(4, j - 1).toLong(), r);
        }
        Variant a = singles(actual);
        evap->SetPropArray(3, a);
    }
    std::shared_ptr<clsAnalysisEvap> evap;
    std::shared_ptr<chart::Chart> c = newChart();
    std::vector<std::pair<int32_t, int32_t>> changes;
};

TEST_F(Evap, InitializePropertiesSizesOneSeriesPerWind) {
    EXPECT_TRUE(evap->InitializeProperties(7, 721));
    // Four fixed properties and seven wind series make 11, so the series take ids 5 to 11.
    EXPECT_EQ(evap->iNumProperties(), 11);
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(evap->GetPropValue(4, k).toLong(), k + 5);
    for (int32_t id = 5; id <= 11; ++id) {
        EXPECT_EQ(evap->GetArrayUDT(id).xSingle, std::vector<float>(721, 0.0f)) << id;
        // A new series takes over the description of property 3, the actual rate, so both have the
        // same unit.
        EXPECT_EQ(evap->GetPropUDT(id), evap->GetPropUDT(3)) << id;
    }
    // With no winds only the four fixed properties remain. Their arrays are empty, shown by a
    // lower bound of -1, and id 5 no longer exists.
    EXPECT_TRUE(evap->InitializeProperties(0, 0));
    EXPECT_EQ(evap->iNumProperties(), 4);
    for (int32_t id = 1; id <= 4; ++id) {
        EXPECT_EQ(evap->GetArrayUDT(id).iNumElements, 0);
        EXPECT_EQ(evap->GetArrayUDT(id).iLowerBound, -1);
    }
    EXPECT_THROW(evap->GetPropUDT(5), ComError);
}

TEST_F(Evap, SetPropArrayIgnoresAWrongLengthAndRaisesWhateverTheSwitch) {
    evap->InitializeProperties(7, 721);
    // One element short of the 721 set up above: the array is dropped whole, without an error or
    // an event.
    Variant short_ = singles(std::vector<float>(720, 1.0f));
    evap->SetPropArray(5, short_);
    EXPECT_EQ(evap->GetArrayUDT(5).xSingle[0], 0.0f);
    EXPECT_TRUE(changes.empty());
    // The length of seven is right this time, so it is the element type that gets the array
    // refused: Singles do not go into a Long property.
    Variant ids = singles(std::vector<float>(7, 1.0f));
    evap->SetPropArray(4, ids);  // a Long property
    EXPECT_TRUE(changes.empty());
    // The event is raised even with the switch off, and the switch itself is left as it was.
    evap->setBAllowEvents(false);
    Variant full = singles(std::vector<float>(721, 2.0f));
    evap->SetPropArray(5, full);
    EXPECT_EQ(evap->GetArrayUDT(5).xSingle[720], 2.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(5, 0));
    EXPECT_FALSE(evap->bAllowEvents());
}

TEST_F(Evap, LimitLinesFollowTheRateUnit) {
    fill(73);
    evap->Chart(c);
    evap->InitChart();
    evap->PlotAll();
    const chart::ChartData& limits = *c->group(2).Data();
    EXPECT_NEAR(limits.Y(1, 1), 0.1, 1e-6);
    EXPECT_NEAR(limits.Y(2, 2), 0.2, 1e-6);
    // The limit lines reach to the last time: 73 points in steps of 0.1 end at 7.2.
    EXPECT_NEAR(limits.X(1, 2), 7.2, 1e-5);
    // Seven wind series and the actual rate make eight. The actual rate is the last one, with
    // 0.0123 + 0.002 = 0.0143 at its second point.
    EXPECT_EQ(c->group(1).Data()->NumSeries(), 8);
    for (int32_t s = 1; s <= 8; ++s) EXPECT_EQ(c->group(1).Data()->NumPoints(s), 73) << s;
    EXPECT_NEAR(c->group(1).Data()->Y(8, 2), 0.0143, 1e-6);

    // One call converts the rates, the winds and the limit lines and redraws the chart. The third
    // wind goes from 10 to 16.09, and the limits are multiplied by 4.8824, so 0.1 becomes 0.48824
    // and 0.2 becomes 0.97648.
    evap->SetYUnit(160);
    EXPECT_EQ(evap->GetPropUDT(2).iUnit, 26);
    EXPECT_NEAR(evap->GetPropValue(2, 2).toSingle(), 16.09f, 0.01f);
    for (int32_t id : {3, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(evap->GetPropUDT(id).iUnit, 160) << id;
    EXPECT_NEAR(limits.Y(1, 1), 0.48824, 1e-4);
    EXPECT_NEAR(limits.Y(2, 1), 0.97648, 1e-4);
    EXPECT_EQ(c->axis(chart::AxisId::Y).Title()->Text(), "Evaporation Rate (kg/(m²·hr))");
    EXPECT_FALSE(c->IsBatched());
}

TEST_F(Evap, AnEmptyTableClearsTheChart) {
    fill(10);
    evap->Chart(c);
    evap->InitChart();
    // Drawn with data first, so that the empty table has something to remove.
    evap->PlotAll();
    evap->InitializeProperties(0, 0);
    evap->PlotAll();
    for (int32_t s = 1; s <= c->group(1).Data()->NumSeries(); ++s) EXPECT_EQ(c->group(1).Data()->NumPoints(s), 0);
    EXPECT_EQ(c->group(2).Data()->NumPoints(1), 0);
    // An empty table is an ordinary state for PlotAll and must not end up in the log as a failure.
    EXPECT_TRUE(events().empty());
}

TEST_F(Evap, PlotAllLogsItsFailures) {
    fill(10);
    evap->PlotAll();  // no chart
    // PlotAll does not throw without a chart; the failure is logged once under its own name.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsAnalysisEvap.PlotAll");
}

TEST_F(Evap, SavedWindSeriesComeBackAndKeepTheirDigits) {
    fill(5);
    auto doc = platform::xml::Document::create();
    ASSERT_TRUE(doc->loadXML(testing::classXml("clsAnalysisEvap", testing::evapTemplate())));
    const platform::xml::Node node = doc->documentElement();
    // A null node is answered with false and not with an exception.
    EXPECT_FALSE(evap->SaveProperties(platform::xml::Node()));
    // Saved twice into the same node: the second pass must replace the wind series of the first,
    // or there would be 18 properties instead of 11.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(evap->SaveProperties(node));
        const auto nodes = node.selectNodes("Property");
        ASSERT_EQ(nodes.length(), 11);
        for (int32_t i = 5; i <= 11; ++i) {
            // Nodes count from 0 and ids from 1, so id i is item i - 1.
            const platform::xml::Node p = nodes.item(i - 1);
            EXPECT_EQ(p.getAttribute("iID").value_or(""), std::to_string(i));
            EXPECT_FALSE(p.getAttribute("sName").has_value());
            EXPECT_EQ(p.selectNodes("ArrayElement").length(), 5);
        }
    }
    // The text must be the short decimal form and not the digits of the Single widened to a
    // Double.
    EXPECT_EQ(node.selectSingleNode("Property[@iID='3']/ArrayElement").text(), "0.0123");
    // Each series is a copy of the model property: its other children as they are, in their order,
    // and elements of its own.
    const auto shape = [](const platform::xml::Node& p) {
        std::vector<std::string> out;
        // Value elements are reduced to their name because their contents differ between series;
        // other children are compared with their whole XML.
        for (platform::xml::Node c = p.firstChild(); c; c = c.nextSibling())
            out.push_back(c.nodeName() == "ArrayElement" ? "ArrayElement" : c.xml());
        return out;
    };
    const auto nodes = node.selectNodes("Property");
    for (int32_t i = 5; i <= 11; ++i) {
        EXPECT_EQ(shape(nodes.item(i - 1)), shape(nodes.item(2))) << i;
        // XPath positions count from 1, so ArrayElement[2] is the value at index 1.
        EXPECT_EQ(nodes.item(i - 1).selectSingleNode("ArrayElement[2]").text(), evap->GetPropValue(i, 1).toString())
            << i;
    }

    clsAnalysisEvap reloaded;
    // The fresh object was never sized with InitializeProperties, so its 11 properties come from
    // the nodes alone.
    reloaded.LoadPropertyNodes(node.selectNodes("Property"), true);
    EXPECT_EQ(reloaded.iNumProperties(), 11);
    // Every value comes back to the seven digits of a Single's general text.
    for (int32_t id : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) {
        const std::vector<float> saved = evap->GetArrayUDT(id).xSingle;
        const std::vector<float> back = reloaded.GetArrayUDT(id).xSingle;
        ASSERT_EQ(back.size(), saved.size()) << id;
        // The tolerance is relative to the value, so a saved zero, such as the first wind and the
        // first time, has to come back exactly.
        for (std::size_t j = 0; j < saved.size(); ++j) EXPECT_NEAR(back[j], saved[j], 1e-6 * std::abs(saved[j])) << id;
    }
    // The ids are integers and are compared exactly; a wrong one would lead to the wrong series.
    EXPECT_EQ(reloaded.GetArrayUDT(4).iLong, evap->GetArrayUDT(4).iLong);
    EXPECT_EQ(reloaded.GetPropUDT(7).iUnit, 159);
}

TEST_F(Evap, PictureOfTheEvaporationChart) {
    fill(73);
    evap->Chart(c);
    evap->InitChart();
    // With elapsed time off the axis shows clock times, counted from a start at 14.
    evap->UpdateXAxis(Variant(false), 14);
    evap->PlotAll();
    EXPECT_EQ(c->axis(chart::AxisId::X).annotation(), chart::Annotation::TimeLabels);
    EXPECT_GT(std::filesystem::file_size(picture(*c, "analysisevap.png")), 1000u);
}

}  // namespace
}  // namespace kv3dom
