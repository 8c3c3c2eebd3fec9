// The chart object model on its own: data, batching, styles, sizes and late binding. Nothing
// here draws.
#include <gtest/gtest.h>

#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;
using automation::ComError;
using automation::SafeArray;
using automation::VarType;

int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

TEST(ChartData, NewPointsReadAsHolesAndVectorsStartAtPointOne) {
    auto chart = Chart::create();
    ChartData& d = *chart->group(1).Data();
    d.SetHoleValue(-9999);
    d.SetNumSeries(2);
    d.SetNumPoints(2, 4);
    EXPECT_EQ(d.NumPoints(1), 0);
    EXPECT_EQ(d.Y(2, 1), -9999);
    EXPECT_EQ(d.X(2, 3), 3);  // a new point's x is its number

    // Element 0 is point 1; elements beyond the points are left out.
    d.CopyYVectorIn(2, singles({10, 20, 30, 40, 50}));
    d.CopyXVectorIn(1, singles({0.5f, 1.5f}));
    EXPECT_EQ(d.Y(2, 1), 10);
    EXPECT_EQ(d.Y(2, 4), 40);
    EXPECT_EQ(d.X(2, 1), 0.5);  // the x vector is shared: set through series 1, read through 2
    EXPECT_EQ(d.X(2, 3), 3);

    // The copy out fills the caller's array from its lower bound, or makes a Single array.
    SafeArray into(VarType::Single, {{1, 3}});
    Variant target(into);
    d.CopyYVectorOut(2, target);
    EXPECT_FLOAT_EQ(target.array().get({1}).toSingle(), 10);
    EXPECT_FLOAT_EQ(target.array().get({3}).toSingle(), 30);
    Variant fresh;
    d.CopyYVectorOut(2, fresh);
    ASSERT_TRUE(fresh.isArray());
    EXPECT_EQ(fresh.array().count(), 4u);
    EXPECT_EQ(fresh.array().elementType(), VarType::Single);

    // A point given the hole value is a hole for drawing; reading it gives the hole value back.
    d.SetY(2, 2, -9999);
    EXPECT_TRUE(std::isnan(d.y(2, 2)));
    EXPECT_EQ(d.Y(2, 2), -9999);
}

TEST(ChartData, LayoutPerSeriesKeepsEachSeriesOwnX) {
    auto chart = Chart::create();
    ChartData& d = *chart->group(2).Data();
    d.SetNumSeries(2);
    d.SetNumPoints(1, 2);
    d.SetNumPoints(2, 2);
    d.CopyXVectorIn(1, singles({7, 8}));
    d.SetLayout(static_cast<int32_t>(DataLayout::General));
    EXPECT_EQ(d.X(2, 1), 7);  // the shared vector carried over to every series
    d.CopyXVectorIn(2, singles({3, 4}));
    EXPECT_EQ(d.X(1, 1), 7);
    EXPECT_EQ(d.X(2, 1), 3);
}

TEST(ChartData, BadIndexesAndArgumentsRaiseClearErrors) {
    auto chart = Chart::create();
    ChartData& d = *chart->group(1).Data();
    d.SetNumSeries(1);
    d.SetNumPoints(1, 3);
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t error;
    } cases[] = {
        {"series 0", [&] { d.Y(0, 1); }, 9},
        {"series beyond the count", [&] { d.SetNumPoints(2, 1); }, 9},
        {"point beyond the count", [&] { d.SetX(1, 4, 1); }, 9},
        {"negative point count", [&] { d.SetNumPoints(1, -1); }, 5},
        {"too many points", [&] { d.SetNumPoints(1, MaxPoints + 1); }, 5},
        {"too many series", [&] { d.SetNumSeries(MaxSeries + 1); }, 5},
        {"not an array", [&] { d.CopyYVectorIn(1, Variant(3.0)); }, 5},
        {"display code 4", [&] { d.SetSeriesDisplay(1, 4); }, 5},
        {"chart type 6", [&] { chart->group(1).SetChartType(6); }, 5},
        {"chart group 3", [&] { chart->ChartGroups(3); }, 9},
        {"axis Z", [&] { chart->ChartArea()->Axes(Variant("Z")); }, 9},
        {"style of series 0", [&] { chart->group(1).Styles(0); }, 9},
        {"negative width", [&] { chart->SetWidth(-1); }, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    EXPECT_EQ(d.NumPoints(1), 3) << "a refused change leaves the data as it was";
}

// Changed is what makes a shown chart redraw.
TEST(ChartBatching, ChangesWhileBatchedRedrawOnceAtTheEnd) {
    auto chart = Chart::create();
    int redraws = 0;
    chart->Changed.advise([&] { ++redraws; });
    ChartData& d = *chart->group(1).Data();

    d.SetNumSeries(2);  // group 1 starts with one series
    d.SetNumPoints(1, 100);
    EXPECT_EQ(redraws, 2) << "each change redraws while not batched";

    redraws = 0;
    chart->SetIsBatched(true);
    for (int p = 1; p <= 100; ++p) d.SetY(1, p, p);
    chart->axis(AxisId::Y).Title()->SetText("Stress");
    EXPECT_EQ(redraws, 0);
    chart->SetIsBatched(false);
    EXPECT_EQ(redraws, 1);

    // A batch that changed nothing draws nothing; the data's IsBatched is the chart's.
    redraws = 0;
    d.SetIsBatched(true);
    EXPECT_TRUE(chart->IsBatched());
    d.SetY(1, 1, 1);  // the same value
    d.SetIsBatched(false);
    EXPECT_EQ(redraws, 0);

    // Saving and restoring the state around a whole redraw leaves an outer batch in force.
    chart->SetIsBatched(true);
    const bool saved = chart->IsBatched();
    chart->SetIsBatched(true);
    d.SetY(1, 1, 5);
    chart->SetIsBatched(saved);
    EXPECT_EQ(redraws, 0);
    chart->SetIsBatched(false);
    EXPECT_EQ(redraws, 1);
}

TEST(ChartStyle, FillFollowsTheLineColourUntilSet) {
    auto chart = Chart::create();
    const ChartStyle& style = chart->group(1).styles().style(2);
    style.Line()->SetColor(rgb(0, 0, 255));
    EXPECT_EQ(style.Fill()->Color(), rgb(0, 0, 255));
    style.Fill()->SetColor(rgb(255, 255, 0));
    style.Line()->SetColor(rgb(255, 0, 0));
    EXPECT_EQ(style.Fill()->Color(), rgb(255, 255, 0));
    EXPECT_EQ(style.Line()->Color(), rgb(255, 0, 0));
    EXPECT_NE(chart->group(1).styles().style(1).Line()->Color(), chart->group(1).styles().style(2).Fill()->Color());
}

TEST(ChartSize, WidthAndHeightAreInTheContainersUnitAndPixelsRoundHalvesToEven) {
    struct Case {
        double twips;
        int pixels;
    } cases[] = {{7152, 477}, {3552, 237}, {5760, 384}, {5040, 336}, {97.5, 6}, {112.5, 8}, {15, 1}};
    for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;

    auto chart = Chart::create();
    chart->setSizeTwips(7152, 3552);
    EXPECT_EQ(chart->pixelSize(), QSize(477, 237));
    chart->setScaleUnit(TwipsPerInch);  // the hidden chart's form measures in inches
    chart->invoke("Width", CallKind::PropertyLet, {6.0});
    chart->invoke("Height", CallKind::PropertyLet, {4.0});
    EXPECT_EQ(chart->pixelSize(), QSize(576, 384));
    EXPECT_DOUBLE_EQ(chart->invoke("Width", CallKind::PropertyGet).toDouble(), 6.0);
}

// The document model's calls, by member name and dispatch id: load one series the way
// CopyPlotDataToChart does, set the background through id 5, read a style's colour.
TEST(ChartLateBinding, TheDocumentModelsCallsByNameAndId) {
    auto chart = Chart::create();
    int redraws = 0;
    chart->Changed.advise([&] { ++redraws; });

    const bool wasBatched = chart->invoke("IsBatched", CallKind::PropertyGet).toBoolean();
    chart->invoke("IsBatched", CallKind::PropertyLet, {true});
    auto group = get(*chart, "ChartGroups", {int32_t(1)});
    auto data = get(*group, "Data");
    data->invoke("NumSeries", CallKind::PropertyLet, {int32_t(2)});
    data->invoke("NumPoints", CallKind::PropertyLet, {int32_t(2), int32_t(12)});
    data->invoke("CopyXVectorIn", CallKind::Method, {int32_t(1), singles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})});
    data->invoke("CopyYVectorIn", CallKind::Method, {int32_t(2), singles({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})});
    auto axes = get(*get(*chart, "ChartArea"), "Axes");
    auto x = axes->invoke("Item", CallKind::PropertyGet, {"X"}).toObject();
    get(*x, "DataMin")->invoke("Value", CallKind::PropertyLet, {1.0f});
    x->invoke("DataMax", CallKind::PropertyLet, {12.0f});  // a let on the setting itself
    auto y = get(*get(*chart, "ChartArea"), "Axes", {"y"});
    get(*y, "DataMin")->invoke("IsDefault", CallKind::PropertyLet, {true});
    get(*y, "DataMax")->invoke("IsDefault", CallKind::PropertyLet, {true});
    chart->invoke("IsBatched", CallKind::PropertyLet, {wasBatched});
    EXPECT_EQ(redraws, 1);

    EXPECT_EQ(data->invoke("Y", CallKind::PropertyGet, {int32_t(2), int32_t(12)}).toDouble(), 16);
    EXPECT_EQ(get(*x, "DataMax")->invoke("Value", CallKind::PropertyGet).toDouble(), 12);
    EXPECT_TRUE(get(*y, "DataMax")->invoke("IsDefault", CallKind::PropertyGet).toBoolean());
    EXPECT_EQ(get(*y, "DataMax")->invoke("Value", CallKind::PropertyGet).toDouble(), 16) << "automatic: the data";

    // Dispatch id 5 gives the colour object; 27 and 28 are the JPEG and PNG exports.
    auto interior = chart->invoke(chartDispids::Interior, CallKind::PropertyGet).toObject();
    interior->invoke("BackgroundColor", CallKind::PropertyLet, {int32_t(0xFFFFFF)});
    EXPECT_EQ(chart->interior().BackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(chart->memberTable().find(chartDispids::SaveImageAsJpeg, CallKind::Method)->name, "SaveImageAsJpeg");
    EXPECT_EQ(chart->memberTable().find(chartDispids::SaveImageAsPng, CallKind::Method)->name, "SaveImageAsPng");

    auto style = group->invoke("Styles", CallKind::PropertyGet, {int32_t(2)}).toObject();
    get(*style, "Line")->invoke("Color", CallKind::PropertyLet, {int32_t(rgb(255, 0, 0))});
    EXPECT_EQ(get(*style, "Line")->invoke("Color", CallKind::PropertyGet).toLong(), rgb(255, 0, 0));
    data->invoke("SeriesDisplay", CallKind::PropertyLet, {int32_t(2), int32_t(2)});
    EXPECT_EQ(chart->group(1).data().display(2), SeriesDisplay::Hide);
}

TEST(ChartLifetime, APartThatOutlivesItsChartStaysUsable) {
    std::shared_ptr<Axis> axis;
    std::shared_ptr<ChartData> data;
    {
        auto chart = Chart::create();
        axis = chart->ChartArea()->axisPtr(AxisId::Y);
        data = chart->group(1).Data();
    }
    axis->Title()->SetText("still here");
    data->SetNumSeries(1);
    EXPECT_EQ(axis->Max()->Value(), 0);
    EXPECT_FALSE(data->IsBatched());
}

}  // namespace
}  // namespace platform::chart
