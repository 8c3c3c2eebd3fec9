// The members the callers reach by name, in the shapes they call them, on a chart nobody set up
// beforehand; and system colour codes, which keep their meaning instead of reading as RGB.
#include <functional>

#include <gtest/gtest.h>

#include "platform/chart/ChartImage.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;
using automation::ComError;
using automation::Dispatch;

using Object = std::shared_ptr<Dispatch>;

// Reaches an axis by its name through the chart area, with each step looked up in the member
// tables.
Object axisOf(Dispatch& chart, const char* name) { return get(*get(chart, "ChartArea"), "Axes", {name}); }

// Sets a property by name. Indexes come first and the new value last: NumPoints with {1, 3} gives
// series 1 three points.
void let(Dispatch& object, const char* member, std::initializer_list<Arg> args) {
    object.invoke(member, CallKind::PropertyLet, args);
}

// Every call goes through the member tables, the way the document model, the result classes
// and the forms reach the chart. A fresh chart: group 1 already has its first series.
TEST(ChartCallShapes, TheCallersMembersByNameOnAFreshChart) {
    auto chart = Chart::create();
    // The calls below share these variables by reference: an early call fills group and data, and
    // later ones work through them. The order of the table therefore matters, and a call cannot be
    // moved ahead of the one that fetches its object.
    Object group, data;
    Variant series, point, distance, dataX, dataY, copied;
    // Starts at 0, which is no region code, so the check at the end shows that HitTest returned
    // one.
    int32_t region = 0;
    struct Case {
        const char* call;
        std::function<void()> run;
    } cases[] = {
        {"IsBatched let", [&] { let(*chart, "IsBatched", {true}); }},
        {"ChartGroups(Integer 1)", [&] { group = get(*chart, "ChartGroups", {int16_t(1)}); }},
        {"Data", [&] { data = get(*group, "Data"); }},
        {"HoleValue let", [&] { let(*data, "HoleValue", {-9999.0}); }},
        {"NumPoints(1) let without a series count",
         [&] {
             // Works without setting NumSeries first because group 1 starts with one series.
             let(*data, "NumPoints", {int32_t(1), int32_t(3)});
         }},
        {"X(1, 2) let",
         [&] {
             let(*data, "X", {int32_t(1), int32_t(2), 0.5});
         }},
        {"Y(1, 2) let",
         [&] {
             let(*data, "Y", {int32_t(1), int32_t(2), 12.0});
         }},
        {"Y(1, 3) let",
         [&] {
             let(*data, "Y", {int32_t(1), int32_t(3), 12.0});
         }},
        {"SeriesDisplay(1) let",
         [&] {
             let(*data, "SeriesDisplay", {int32_t(1), int32_t(1)});
         }},
        {"CopyXVectorIn(1, Singles)",
         [&] {
             // Replaces the x values of all three points, including the 0.5 set singly above.
             data->invoke("CopyXVectorIn", CallKind::Method, {int32_t(1), singles({0, 0.5f, 2.5f})});
         }},
        {"CopyYVectorIn(1, Singles)",
         [&] {
             // The largest y value is 12, from which the axis maximum of 13.2 is worked out
             // further down.
             data->invoke("CopyYVectorIn", CallKind::Method, {int32_t(1), singles({0, 12, 12})});
         }},
        {"Axes(\"X\").Title.Text let", [&] { let(*get(*axisOf(*chart, "X"), "Title"), "Text", {"Movement (in)"}); }},
        {"Axes(\"Y\").Max let 1.1 x DataMax",
         [&] {
             // DataMax hands back an object, so its number is read through Value before the
             // multiplication. This has to run after the y values are in.
             const double top = get(*axisOf(*chart, "Y"), "DataMax")->invoke("Value", CallKind::PropertyGet).toDouble();
             let(*axisOf(*chart, "Y"), "Max", {1.1 * top});
         }},
        {"Axes(\"Y2\").Max let Axes(\"Y\").Max",
         [&] { let(*axisOf(*chart, "Y2"), "Max", {Variant(get(*axisOf(*chart, "Y"), "Max"))}); }},
        {"Axes(\"Y\").Min let", [&] { let(*axisOf(*chart, "Y"), "Min", {0.0}); }},
        {"Axes(\"X\").Max.IsDefault let", [&] { let(*get(*axisOf(*chart, "X"), "Max"), "IsDefault", {true}); }},
        {"Axes(\"X\").DataMin let Single", [&] { let(*axisOf(*chart, "X"), "DataMin", {0.0f}); }},
        {"AnnotationMethod let 3", [&] { let(*axisOf(*chart, "X"), "AnnotationMethod", {int32_t(3)}); }},
        {"TimeBase let a Date",
         [&] {
             // A date rather than a plain number: 8 AM on 1 January 2000.
             let(*axisOf(*chart, "X"), "TimeBase", {Variant::fromDate(automation::DateSerial(2000, 1, 1) + 8.0 / 24)});
         }},
        {"TimeUnit let 3", [&] { let(*axisOf(*chart, "X"), "TimeUnit", {int32_t(3)}); }},
        {"TimeFormat let", [&] { let(*axisOf(*chart, "X"), "TimeFormat", {"%#I %p"}); }},
        {"ValueLabels.RemoveAll",
         [&] { get(*axisOf(*chart, "X"), "ValueLabels")->invoke("RemoveAll", CallKind::Method); }},
        {"ValueLabels.Add(value, text)",
         [&] {
             get(*axisOf(*chart, "X"), "ValueLabels")->invoke("Add", CallKind::Method, {0.0, "8 AM"});
         }},
        {"NumSpacing let", [&] { let(*axisOf(*chart, "X"), "NumSpacing", {int32_t(6)}); }},
        {"TickSpacing.IsDefault let", [&] { let(*get(*axisOf(*chart, "X"), "TickSpacing"), "IsDefault", {true}); }},
        {"Precision let", [&] { let(*axisOf(*chart, "X"), "Precision", {int32_t(0)}); }},
        {"MajorGrid.Spacing.IsDefault let",
         [&] { let(*get(*get(*axisOf(*chart, "X"), "MajorGrid"), "Spacing"), "IsDefault", {true}); }},
        {"MajorGrid.Spacing let", [&] { let(*get(*axisOf(*chart, "Y"), "MajorGrid"), "Spacing", {2.0}); }},
        {"MajorGrid.Color let",
         [&] { let(*get(*axisOf(*chart, "X"), "MajorGrid"), "Color", {int32_t(rgb(127, 127, 127))}); }},
        {"MajorGrid.Pattern let 2", [&] { let(*get(*axisOf(*chart, "X"), "MajorGrid"), "Pattern", {int32_t(2)}); }},
        {"Axis FontSize let", [&] { let(*axisOf(*chart, "X"), "FontSize", {10.0}); }},
        {"Header.Text let", [&] { let(*get(*chart, "Header"), "Text", {"Single Axle, Single Tire Load Spectra"}); }},
        {"Header.IsBold let", [&] { let(*get(*chart, "Header"), "IsBold", {true}); }},
        {"Header.IsShowing let", [&] { let(*get(*chart, "Header"), "IsShowing", {true}); }},
        {"id 5 .BackgroundColor let button face",
         [&] {
             // Fetches the interior by its dispatch id instead of its name, as the document model
             // does, and sets the colour by name on the object that comes back.
             chart->invoke(chartDispids::Interior, CallKind::PropertyGet)
                 .toObject()
                 ->invoke("BackgroundColor", CallKind::PropertyLet, {systemColors::ButtonFace});
         }},
        {"ChartType let 1", [&] { let(*group, "ChartType", {int32_t(1)}); }},
        {"Styles(1).Line.Color/Width/Pattern",
         [&] {
             // The style hands out its own line object, not a copy, so settings made through this
             // reference reach the series. The same holds for the symbol and the fill below.
             Object line = get(*get(*group, "Styles", {int32_t(1)}), "Line");
             let(*line, "Color", {int32_t(rgb(0, 0, 255))});
             let(*line, "Width", {int32_t(2)});
             // 5 is the long-short-long dash.
             let(*line, "Pattern", {int32_t(5)});
         }},
        {"Styles(1).Symbol.Shape/Color/Size",
         [&] {
             Object symbol = get(*get(*group, "Styles", {int32_t(1)}), "Symbol");
             // 5 is a diamond here; the same number means a dash pattern for a line.
             let(*symbol, "Shape", {int32_t(5)});
             let(*symbol, "Color", {int32_t(rgb(0, 255, 0))});
             let(*symbol, "Size", {int32_t(10)});
         }},
        {"Styles(1).Fill.Color/Pattern",
         [&] {
             Object fill = get(*get(*group, "Styles", {int32_t(1)}), "Fill");
             // From here on the fill has its own colour and no longer follows the blue of the
             // line.
             let(*fill, "Color", {int32_t(rgb(0, 255, 255))});
             // 2 is the solid fill, while for a line pattern 2 would be the long dash.
             let(*fill, "Pattern", {int32_t(2)});
         }},
        {"ChartLabels.RemoveAll, Add, Interior.BackgroundColor",
         [&] {
             Object labels = get(*chart, "ChartLabels");
             labels->invoke("RemoveAll", CallKind::Method);
             // Add takes no arguments here and returns the new label, through which its interior
             // is then reached.
             Object label = labels->invoke("Add", CallKind::Method).toObject();
             let(*get(*label, "Interior"), "BackgroundColor", {int32_t(rgb(255, 255, 0))});
         }},
        {"IsBatched let False", [&] { let(*chart, "IsBatched", {false}); }},
        {"HitTest(x, y, 3, series, point, distance)",
         [&] {
             // Runs after the batch has ended. The third argument, 3, measures nearness by both x
             // and y. The region is the return value; series, point and distance come back through
             // the by-reference arguments.
             region = group
                          ->invoke("HitTest", CallKind::Method,
                                   {int32_t(200), int32_t(100), int32_t(3), automation::byRef(series),
                                    automation::byRef(point), automation::byRef(distance)})
                          .toLong();
         }},
        {"PixelToData(x, y, dataX, dataY)",
         [&] {
             // The reverse direction of drawing: a pixel position goes in and the data coordinates
             // come back in the last two arguments.
             group->invoke("PixelToData", CallKind::Method,
                           {int32_t(200), int32_t(100), automation::byRef(dataX), automation::byRef(dataY)});
         }},
        {"CopyYVectorOut(1, array)",
         [&] {
             // The variant starts empty and must hold an array after the call.
             data->invoke("CopyYVectorOut", CallKind::Method, {int32_t(1), automation::byRef(copied)});
         }},
    };
    // Stops at the first call that raises an error and names it, because the calls after it may
    // depend on an object it was to fetch and would fail for that reason alone.
    for (const auto& c : cases) {
        try {
            c.run();
        } catch (const ComError& e) {
            ADD_FAILURE() << c.call << " raised " << e.number() << ": " << e.description();
            return;
        }
    }

    // Still one series: setting points, values and styles for series 1 has not added another.
    EXPECT_EQ(chart->group(1).data().NumSeries(), 1);
    EXPECT_EQ(chart->group(2).data().NumSeries(), 0) << "the second group starts without series";
    EXPECT_EQ(chart->group(1).data().NumPoints(1), 3);
    // 13.2, the same multiplication as in the call above, so the comparison can be exact.
    EXPECT_EQ(chart->axis(AxisId::Y).Max()->Value(), 1.1 * 12);
    // Y2 was given Y's maximum as an object and must hold the same value.
    EXPECT_EQ(chart->axis(AxisId::Y2).Max()->Value(), 1.1 * 12);
    EXPECT_EQ(chart->interior().BackgroundColor(), systemColors::ButtonFace) << "a system colour reads back as set";
    // The pixel at 200, 100 lies inside the plotting region of a chart of default size.
    EXPECT_EQ(region, regions::PlotArea);
    EXPECT_TRUE(chart->SaveImageAsPng((testFolder() / "fresh_by_name.png").string(), false));
    // The group has a single series, so the nearest one can be no other.
    EXPECT_EQ(series.toLong(), 1);
    // Must hold before the count is read, since array() is called on the variant next.
    ASSERT_TRUE(copied.isArray());
    EXPECT_EQ(copied.array().count(), 3u);
}

// Follows each colour through two stages: the form in which it is stored and read back, and the
// RGB colour it resolves to for drawing. A system colour keeps its code in the first stage and
// becomes RGB in the second, while a plain RGB colour is the same in both.
TEST(ChartColors, SystemColourCodesKeepTheirMeaning) {
    struct Case {
        int32_t given;
        OleColor stored;
        OleColor drawn;
    } cases[] = {
        {systemColors::ButtonFace, systemColors::ButtonFace, rgb(240, 240, 240)},
        {systemColors::WindowBackground, systemColors::WindowBackground, rgb(255, 255, 255)},
        {systemColors::WindowText, systemColors::WindowText, rgb(0, 0, 0)},
        {static_cast<int32_t>(0x80000018u), static_cast<int32_t>(0x80000018u), rgb(255, 255, 225)},  // info background
        {static_cast<int32_t>(0x800000FFu), static_cast<int32_t>(0x800000FFu), rgb(0, 0, 0)},        // no such index
        {rgb(209, 209, 209), rgb(209, 209, 209), rgb(209, 209, 209)},
        {0x01FF0000, rgb(0, 0, 255), rgb(0, 0, 255)},  // bits above the RGB ones are dropped
    };
    auto chart = Chart::create();
    for (const auto& c : cases) {
        EXPECT_EQ(storedColor(c.given), c.stored) << std::hex << c.given;
        EXPECT_EQ(resolveColor(storedColor(c.given)), c.drawn) << std::hex << c.given;
        // The style comes back as a constant reference, but its line is a shared object that can
        // be changed, so the colour set here is the one read on the next line.
        chart->group(1).styles().style(1).Line()->SetColor(c.given);
        EXPECT_EQ(chart->group(1).styles().style(1).Line()->Color(), c.stored) << std::hex << c.given;
    }

    // The mix pie's background in the button-face colour, as drawn.
    auto pie = pieChart();
    pie->Interior()->SetBackgroundColor(systemColors::ButtonFace);
    const QImage image = renderImage(*pie, QSize(200, 200));
    // Reading a pixel makes sense only on an image that was really made, so the test stops here
    // otherwise.
    ASSERT_FALSE(image.isNull());
    // A pixel close to the corner shows the background. It must have the resolved grey, 240 in
    // each channel, and not the bits of the system code read as RGB.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(240, 240, 240));
    EXPECT_TRUE(
        exportImage(*pie, (testFolder() / "pccmix_buttonface.png").string(), ImageFormat::Png, QSize(384, 336)));
}

}  // namespace
}  // namespace platform::chart
