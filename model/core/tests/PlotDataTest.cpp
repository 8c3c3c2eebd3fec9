/*
 * Tests a plot series, the change events it raises, and the two ways its data gets out: into a
 * chart and into a picture file. The fixture subscribes to the series and records each event in
 * changes, so a test can compare what was stored with what was announced. The picture test depends
 * on order, since a hidden chart must be in the shared state before SaveChartImage is given a file
 * name.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <filesystem>

#include "model/core/clsPlotData.h"
#include "model/core/mod_UtilityCharts.h"
#include "ModelTestSupport.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

// One recorded event: the name of the member and the value sent with it.
struct Change {
    std::string name;
    Variant data;
};

class PlotData : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        series.DataChange.advise([this](const std::string& n, const Variant& d, const Variant& i) {
            EXPECT_FALSE(i.isObject());
            changes.push_back({n, d});
        });
    }
    clsPlotData series;
    std::vector<Change> changes;
};

TEST_F(PlotData, PointsCountAndHoles) {
    // The hole value is set before the count, because growing the series fills the new y values
    // with it. The x values are numbered from 1, so point 0 gets 1.0.
    series.setXHoleValue(-9999);
    series.setINumPoints(12);
    for (int16_t i = 0; i < 12; ++i) {
        EXPECT_EQ(series.xXData(i), i + 1.0f);
        EXPECT_EQ(series.xYData(i), -9999.0f);
    }
    series.setINumPoints(0);
    EXPECT_EQ(series.iNumPoints(), 0);
    EXPECT_EQ(series.GetXArray().size(), 12u);  // the points stay
    EXPECT_THROW(series.xXData(12), ComError);
    EXPECT_THROW(series.setXYData(-1, 1.0f), ComError);
    EXPECT_TRUE(changes.empty());  // neither the count nor the values raise
}

TEST_F(PlotData, LimitsRaiseOnlyForAChange) {
    series.setXMinX(0.0f);
    EXPECT_TRUE(changes.empty());
    // Setting 2.5 twice raises one event; with the one for xMaxY that makes the two expected
    // below.
    series.setXMinX(2.5f);
    series.setXMinX(2.5f);
    series.setXMaxY(7.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].name, "xMinX");
    EXPECT_EQ(changes[0].data.toSingle(), 2.5f);
    EXPECT_EQ(changes[1].name, "xMaxY");
    // Turning events off silences the announcement only; the new limit is still stored.
    series.setBAllowEvents(false);
    series.setXMinY(1.0f);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(series.xMinY(), 1.0f);
}

// Twelve points have the indexes 0 to 11. Index 12 is ignored without an error but still
// announced, while -1 throws.
TEST_F(PlotData, AddPointPastTheEndStoresNothingButAnnounces) {
    series.setINumPoints(12);
    series.AddPoint(3, 30.0f, 4.5f);
    series.AddPoint(12, 99.0f, 99.0f);
    EXPECT_EQ(series.xXData(3), 30.0f);
    EXPECT_EQ(series.GetXArray().size(), 12u);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].name, "AddPoint");
    EXPECT_EQ(changes[1].data.toLong(), 12);
    EXPECT_THROW(series.AddPoint(-1, 0, 0), ComError);
}

TEST_F(PlotData, ResizeKeepsAllButTheLastOldPoint) {
    series.setXHoleValue(-9999);
    series.setINumPoints(5);
    series.setXYData(3, 42.0f);
    series.setXYData(4, 43.0f);
    // Growing from 5 to 8 points keeps indexes 0 to 3 and writes 4 to 7 anew. Each new x is its
    // index times 0.25, so index 4 changes from 5.0 to 1.0 and index 7 gets 1.75.
    series.ResizePoints(8);
    EXPECT_EQ(series.iNumPoints(), 8);
    const auto x = series.GetXArray();
    const auto y = series.GetYArray();
    EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<float>(x.begin() + 4, x.end()), (std::vector<float>{1.0f, 1.25f, 1.5f, 1.75f}));
    EXPECT_EQ(y[3], 42.0f);
    EXPECT_EQ(y[4], -9999.0f);  // the last old point is overwritten
    clsPlotData empty;
    empty.setXHoleValue(-9999);
    empty.ResizePoints(3);
    EXPECT_EQ(empty.GetXArray(), (std::vector<float>{0.0f, 0.25f, 0.5f}));
    // Starting from no points, the y values are 0 even though a hole value is set.
    EXPECT_EQ(empty.GetYArray(), (std::vector<float>{0, 0, 0}));
}

TEST_F(PlotData, ArraysFromPropertyValues) {
    tArray a;
    a.iNumElements = 3;
    a.iUpperBound = 2;
    // Text that is not a number becomes 0 and does not stop the conversion.
    a.sString = {"1.5", "x", "3"};
    series.setINumPoints(3);
    series.SetYDataArray(a, DataTypeString);
    EXPECT_EQ(series.GetYArray(), (std::vector<float>{1.5f, 0.0f, 3.0f}));
    EXPECT_EQ(a.xSingle, series.GetYArray());  // filled as a side effect
    EXPECT_EQ(series.iNumPoints(), 3);
    series.SetXArray({7, 8, 9});
    // Reads the same point by member name, the way an automation caller does.
    EXPECT_EQ(series.invoke("xXData", CallKind::PropertyGet, {Arg(int16_t{2})}).toSingle(), 9.0f);
}

TEST_F(PlotData, CopyIntoAChart) {
    auto chart = platform::chart::Chart::create();
    auto& data = *chart->group(1).Data();
    data.SetNumSeries(2);
    series.setINumPoints(4);
    series.SetYArray({1, 4, 2, 8});
    series.setXMinY(0);
    series.setXMaxY(10);
    chart->SetIsBatched(false);
    // With true, false the chart takes the y limits of the series and its x axis keeps the default
    // ones. The later call with false, false returns the y axis to its defaults.
    CopyPlotDataToChart(chart, 1, series, true, false);
    EXPECT_EQ(data.NumPoints(1), 4);
    EXPECT_EQ(data.X(1, 2), 2.0);
    series.SetXArray({10, 20, 30, 40});
    CopyPlotDataToChart(chart, 2, series, true, false);
    EXPECT_EQ(data.NumPoints(2), 4);
    EXPECT_EQ(data.Y(2, 4), 8.0);
    // Copying into series 2 therefore also changes the x values series 1 is drawn with: its second
    // point moves from 2 to 20.
    EXPECT_EQ(data.X(1, 2), 20.0);  // x values always go to series 1
    EXPECT_FALSE(chart->axis(platform::chart::AxisId::Y).DataMin()->IsDefault());
    EXPECT_EQ(chart->axis(platform::chart::AxisId::Y).DataMax()->Value(), 10.0);
    EXPECT_TRUE(chart->axis(platform::chart::AxisId::X).DataMin()->IsDefault());
    EXPECT_FALSE(chart->IsBatched());  // restored

    clsPlotData none;
    CopyPlotDataToChart(chart, 2, none, false, false);
    EXPECT_EQ(data.NumPoints(2), 0);
    EXPECT_TRUE(chart->axis(platform::chart::AxisId::Y).DataMin()->IsDefault());
    // An object that is no chart: every step is skipped, nothing escapes.
    CopyPlotDataToChart(std::make_shared<clsPlotData>(), 1, series, true, true);
}

TEST_F(PlotData, ChartPicturesAtTheChartsPixelSize) {
    // An empty file name returns false before a chart is needed, whereas a real name without a
    // chart throws.
    EXPECT_FALSE(SaveChartImage("", false));
    EXPECT_THROW(SaveChartImage(path("none.png"), false), ComError);  // no hidden chart yet
    auto chart = CreateHiddenChart();
    sharedState().hiddenChart = chart;
    EXPECT_NEAR(chart->Width(), 7152.0 / 1440, 1e-9);  // inches
    chart->Header()->invoke("Text", CallKind::PropertyLet, {Arg("Monthly rainfall (sample)")});
    series.setINumPoints(12);
    series.SetYArray({3.1f, 2.8f, 3.9f, 3.5f, 4.2f, 4.6f, 3.9f, 3.8f, 3.3f, 2.9f, 3.2f, 3.4f});
    CopyPlotDataToChart(chart, 1, series, false, false);

    const std::string png = path("monthlyrain.png");
    write("monthlyrain.png", "old");
    // The old file is made read-only, so the save has to replace a file that cannot simply be
    // written over.
    std::filesystem::permissions(png, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    EXPECT_TRUE(SaveChartImage(png, false));
    const std::string jpg = path("pccmix.jpg");
    EXPECT_TRUE(SaveChartImage(jpg, true));
    const QSize size = chart->pixelSize();
    EXPECT_EQ(size, QSize(477, 237));
    for (const auto& [file, format] : {std::pair{png, "PNG"}, std::pair{jpg, "JPEG"}}) {
        QImage image;
        // Naming the format makes the load fail if the content does not match it, so a PNG saved
        // under a .jpg name would be noticed.
        ASSERT_TRUE(image.load(QString::fromStdString(file), format)) << file;
        EXPECT_EQ(image.size(), size) << file;
    }
    // A copy of the picture for looking at it, when asked for.
    if (const char* keep = std::getenv("KV3_KEEP_CHART_IMAGE"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom
