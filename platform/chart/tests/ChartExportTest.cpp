// Export of charts that were never shown, in a process without a display: sizes, formats, the
// pixels of holes and pie slices, bad input, and the sample pictures of typical charts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImageReader>

#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartLayout.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Exports charts to picture files and renders them in memory, then checks what comes out. The file
// tests write into testFolder() and read the result back through Qt's image reader, so they judge
// the stored picture and not just the return value. The pixel tests render at the chart's own
// pixel size, because the positions they sample come from the chart's conversions or layout at
// that size. Files keep fixed names between runs, so a test that must prove a fresh write removes
// the old file first.
QSize imageSize(const fs::path& file) { return QImageReader(QString::fromStdString(file.string())).size(); }

// Reads the format from the file's bytes and not its suffix, so PNG data saved under a .jpg name
// would come back as "png".
QByteArray formatOf(const fs::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

// Compares channel by channel, limits included, and ignores alpha. The slack absorbs antialiasing
// and blending at edges; callers pass a smaller one where they sample a solid area.
bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The hidden report chart's size, exported by dispatch id as the document model does.
TEST(ChartExport, HiddenChartSizeByDispatchIdInPngAndJpeg) {
    auto chart = stressStrengthChart();
    chart->setSizeTwips(7152, 3552);
    const fs::path png = testFolder() / "hidden.png", jpg = testFolder() / "hidden.jpg";
    // Without this a picture left by an earlier run could satisfy the size and format checks
    // below.
    fs::remove(png);
    fs::remove(jpg);
    EXPECT_TRUE(chart->invoke(chartDispids::SaveImageAsPng, CallKind::Method, {png.string(), false}).toBoolean());
    EXPECT_TRUE(
        chart->invoke(chartDispids::SaveImageAsJpeg, CallKind::Method, {jpg.string(), int32_t(100), false, true, false})
            .toBoolean());
    EXPECT_EQ(imageSize(png), QSize(477, 237));  // 476.8 x 236.8 pixels, rounded
    EXPECT_EQ(imageSize(jpg), QSize(477, 237));
    EXPECT_EQ(formatOf(png), "png");
    EXPECT_EQ(formatOf(jpg), "jpeg");
    // No display here: the chart layer drew on the off-screen platform.
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");

    // Any size can be asked for directly.
    const fs::path big = testFolder() / "big.png";
    // The size passed here wins over the 477 x 237 that the chart still has from its twips.
    ASSERT_TRUE(exportImage(*chart, big.string(), ImageFormat::Png, QSize(1000, 600)));
    EXPECT_EQ(imageSize(big), QSize(1000, 600));
}

// The suite writes folders with "\\" ("...\\KV3\\public\\"): the picture lands in the folder meant.
TEST(ChartExport, AFileNameWithBackslashesIsWrittenInTheFolderItNames) {
    auto chart = stressStrengthChart();
    const fs::path folder = testFolder() / "report pictures";
    fs::create_directories(folder);
    fs::remove(folder / "monthlyrain.png");
    // Where a backslash is an ordinary file name character, using this string unchanged would
    // create one oddly named file beside the test folder. The check below would then find no
    // picture in the subfolder and get an invalid size.
    const std::string written = testFolder().string() + "\\report pictures\\monthlyrain.png";
    ASSERT_TRUE(exportImage(*chart, written, ImageFormat::Png, QSize(120, 80)));
    EXPECT_EQ(imageSize(folder / "monthlyrain.png"), QSize(120, 80));
}

TEST(ChartExport, BadRequestsFailAndKeepThePreviousFile) {
    auto chart = pieChart();
    const fs::path file = testFolder() / "keep.png";
    // A good export comes first, so there is a file that the failing requests could damage.
    ASSERT_TRUE(exportImage(*chart, file.string(), ImageFormat::Png, QSize(100, 80)));
    const auto before = fs::file_size(file);
    std::string error;
    // Each case breaks one thing and leaves the rest valid, so a failure points to that check.
    // Four of the six aim at keep.png itself: the two bad sizes and the two qualities just outside
    // 1 to 100. In the huge size the height alone is already one over the limit.
    struct Case {
        const char* what;
        std::string path;
        ImageFormat format;
        QSize size;
        int quality;
    } cases[] = {
        {"no file name", "", ImageFormat::Png, QSize(100, 80), 100},
        {"zero size", file.string(), ImageFormat::Png, QSize(0, 80), 100},
        {"huge size", file.string(), ImageFormat::Png, QSize(100, MaxImagePixels + 1), 100},
        {"quality 0", file.string(), ImageFormat::Jpeg, QSize(100, 80), 0},
        {"quality 101", file.string(), ImageFormat::Jpeg, QSize(100, 80), 101},
        {"missing folder", (testFolder() / "no such folder" / "x.png").string(), ImageFormat::Png, QSize(100, 80), 100},
    };
    for (const auto& c : cases) {
        ImageOptions options;
        options.quality = c.quality;
        // Cleared for each case, or the message of the case before would pass for this one's.
        error.clear();
        EXPECT_FALSE(exportImage(*chart, c.path, c.format, c.size, options, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_EQ(fs::file_size(file), before);
    EXPECT_FALSE(chart->SaveImageAsPng("", std::nullopt));
}

// The missing value at x = 5 takes away both segments that touch it, from 4 to 5 and from 5 to 6.
// The line therefore runs from 0 to 4 and from 6 to 10, and the samples at 3.9 and 6.1 lie on it
// while 4.3 and 5.7 lie in the gap, far enough in to miss the ends of the 3 pixel pen.
TEST(ChartExport, HolesDrawAsGaps) {
    auto chart = Chart::create();
    chart->setPixelSize(QSize(400, 200));
    ChartData& d = *chart->group(1).Data();
    d.SetNumSeries(1);
    d.SetNumPoints(1, 11);
    std::vector<float> x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(float(i));
        y.push_back(i == 5 ? -9999.0f : 5.0f);
    }
    d.CopyXVectorIn(1, singles(x));
    d.CopyYVectorIn(1, singles(y));
    const ChartStyle& style = chart->group(1).styles().style(1);
    style.Line()->SetColor(rgb(255, 0, 0));
    style.Line()->SetWidth(3);
    // Without symbols, the red that the samples look for can come only from the line.
    style.Symbol()->SetShape(static_cast<int32_t>(SymbolShape::None));
    // Fixed ends keep the hole's value out of the range and put the line at y = 5 halfway up the
    // plot.
    for (AxisId id : {AxisId::X, AxisId::Y}) {
        chart->axis(id).Min()->SetValue(0);
        chart->axis(id).Max()->SetValue(10);
    }
    const QImage image = renderImage(*chart, chart->pixelSize());
    ASSERT_FALSE(image.isNull());
    // Looks at seven pixels in one column, from three above the expected height to three below.
    // This allows for the cut to whole pixels and for the pen's soft edges.
    auto redNear = [&](double dataX) {
        const QPointF at = chart->group(1).toPixel(QPointF(dataX, 5));
        for (int dy = -3; dy <= 3; ++dy) {
            if (near(image.pixelColor(int(at.x()), int(at.y()) + dy), Qt::red, 60)) return true;
        }
        return false;
    };
    for (double dataX : {0.5, 2.5, 3.9, 6.1, 9.5}) EXPECT_TRUE(redNear(dataX)) << "line at x = " << dataX;
    for (double dataX : {4.3, 4.5, 5.0, 5.5, 5.7}) EXPECT_FALSE(redNear(dataX)) << "gap at x = " << dataX;
}

TEST(ChartExport, PieSlicesTakeTheGivenColours) {
    auto chart = pieChart();
    chart->setPixelSize(QSize(300, 300));
    const QImage image = renderImage(*chart, chart->pixelSize());
    ASSERT_FALSE(image.isNull());
    const ChartLayout layout = layoutChart(*chart, QSizeF(300, 300));
    ASSERT_TRUE(layout.pie);
    // Leaves 4 pixels free on each side of the shorter dimension. The samples sit at 0.7 of this
    // radius, well away from the centre, where the slices meet, and from the rim.
    const double radius = (std::min(layout.plot.width(), layout.plot.height()) - 8) / 2;
    double total = 0;
    for (float v : pieValues()) total += v;
    double start = 90;  // twelve o'clock, clockwise
    for (std::size_t s = 0; s < pieValues().size(); ++s) {
        const double span = pieValues()[s] / total * 360;
        // The middle of the slice in radians. A first slice with a quarter of the total spans 90
        // degrees, so its middle is at 45 and the next slice starts at 0; subtracting the span is
        // what makes the order clockwise.
        const double mid = (start - span / 2) * M_PI / 180;
        // The sine is negated because pixel rows grow downwards while angles grow upwards.
        const QPointF at = layout.plot.center() + QPointF(std::cos(mid), -std::sin(mid)) * radius * 0.7;
        const OleColor want = pieColors()[s];
        EXPECT_TRUE(near(image.pixelColor(at.toPoint()), QColor(redOf(want), greenOf(want), blueOf(want)), 8))
            << "slice " << s + 1;
        start -= span;
    }
    // The background outside the pie is the chart's.
    EXPECT_TRUE(near(image.pixelColor(2, 2), QColor(240, 240, 240), 2));
}

// Pictures of the typical charts, for looking at: they go into the test's folder.
TEST(ChartExport, SamplePicturesOfTypicalCharts) {
    struct Sample {
        const char* file;
        std::shared_ptr<Chart> chart;
        QSize size;
    } samples[] = {
        {"stress_strength.png", stressStrengthChart(), QSize(477, 237)},
        {"stress_strength_large.png", stressStrengthChart(), QSize(576, 480)},
        {"monthly_rain.png", monthlyBarChart(), QSize(384, 384)},
        {"pccmix.jpg", pieChart(), QSize(384, 336)},
        {"pccmix.png", pieChart(), QSize(384, 336)},
    };
    // Only the large stress chart gets value annotation and an axis title, and this must happen
    // before the loop exports it.
    samples[1].chart->axis(AxisId::X).SetAnnotationMethod(static_cast<int32_t>(Annotation::Values));
    samples[1].chart->axis(AxisId::X).Title()->SetText("Elapsed Time Since Construction Began (hours)");
    for (auto& s : samples) {
        const fs::path file = testFolder() / s.file;
        // The exporter is told the format separately from the name, so it is derived here from the
        // suffix to keep the two in step.
        const ImageFormat format = file.extension() == ".jpg" ? ImageFormat::Jpeg : ImageFormat::Png;
        // A failed export ends the test at once, so the samples after it are not written. Beyond
        // success and size nothing is checked here.
        ASSERT_TRUE(exportImage(*s.chart, file.string(), format, s.size)) << s.file;
        EXPECT_EQ(imageSize(file), s.size) << s.file;
    }
}

}  // namespace
}  // namespace platform::chart
