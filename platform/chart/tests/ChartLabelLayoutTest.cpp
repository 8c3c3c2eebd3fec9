// How the axes' texts, grid lines, ranges and titles come out on charts of the suite's sizes:
// the labels as drawn, measured in pixels, at the report's size (15 twips to the pixel), on a
// larger chart, and with 14 point axis fonts.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <algorithm>
#include <set>

#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartLayout.h"
#include "platform/chart/tests/ChartLegibility.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;

struct Look {
    const char* name;
    double widthTwips, heightTwips;
    double axisPoints;  // 0: as the chart's callers leave it
};

class ChartLabelLayout : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override { ASSERT_TRUE(ensureGuiApplication()); }
    void dress(Chart& chart) const {
        chart.setSizeTwips(GetParam().widthTwips, GetParam().heightTwips);
        if (GetParam().axisPoints > 0)
            for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2}) chart.axis(id).SetFontSize(GetParam().axisPoints);
    }
    ChartLayout layout(const Chart& chart) const { return layoutChart(chart, QSizeF(chart.pixelSize())); }
    void keep(const Chart& chart, const std::string& what) const {
        const std::string file = "ov-chart-" + what + "-" + GetParam().name + ".png";
        EXPECT_TRUE(exportImage(chart, (std::filesystem::temp_directory_path() / file).string(), ImageFormat::Png,
                                chart.pixelSize()));
    }
    // The drawn texts keep apart and follow one another at one step.
    static void expectApartAndEven(const std::vector<AxisLabel>& labels, AxisId id) {
        ASSERT_GE(labels.size(), 2u);
        const double step = labels[1].value - labels[0].value;
        for (std::size_t i = 1; i < labels.size(); ++i) {
            SCOPED_TRACE(labels[i].text.toStdString());
            EXPECT_NEAR(labels[i].value - labels[i - 1].value, step, 1e-9);
            if (id == AxisId::X) {
                EXPECT_GE(labels[i].rect.left(), labels[i - 1].rect.right());
            } else {
                EXPECT_LE(labels[i].rect.bottom(), labels[i - 1].rect.top());
            }
        }
    }
};

// 72 hours from 7 AM: left to itself the axis takes a step of whole hours from the table whose
// texts fit, so the labels do not all read "7 AM"; at the designed 6 hour step the texts that
// would run together are thinned evenly.
TEST_P(ChartLabelLayout, TimeAxesFitTheirStepAndThinEvenly) {
    auto chart = stressStrengthChart();
    dress(*chart);
    Axis& x = chart->axis(AxisId::X);
    const auto fixedSix = axisLabels(*chart, layout(*chart), AxisId::X);
    expectApartAndEven(fixedSix, AxisId::X);
    EXPECT_EQ(fixedSix.front().text, "7 AM");
    EXPECT_EQ(std::fmod(fixedSix[1].value - fixedSix[0].value, 6.0), 0.0);
    keep(*chart, "stress-strength");

    x.NumSpacing()->SetIsDefault(true);
    const double step = x.NumSpacing()->Value();
    EXPECT_TRUE((std::set<double>{1, 2, 3, 6, 12, 24}.count(step))) << step;
    const auto automatic = axisLabels(*chart, layout(*chart), AxisId::X);
    expectApartAndEven(automatic, AxisId::X);
    EXPECT_NEAR(automatic[1].value - automatic[0].value, step, 1e-9);  // every label fits: none left out
    std::set<QString> texts;
    for (const auto& a : automatic) texts.insert(a.text);
    EXPECT_GT(texts.size(), 1u);
    keep(*chart, "stress-strength-automatic");
}

// Months as value labels under bars: every text or every k-th one, never an irregular gap;
// grid lines on the months, none between the bars.
TEST_P(ChartLabelLayout, ValueLabelsThinEvenlyAndCarryTheGridLines) {
    auto chart = monthlyBarChart();
    dress(*chart);
    chart->axis(AxisId::X).MajorGrid()->SetIsShowing(true);
    const ChartLayout l = layout(*chart);
    const auto labels = axisLabels(*chart, l, AxisId::X);
    expectApartAndEven(labels, AxisId::X);
    EXPECT_EQ(labels.front().text, "Jan");
    if (chart->pixelSize().width() >= 600 && GetParam().axisPoints == 0) {
        EXPECT_EQ(labels.size(), 12u);
    }
    const auto grid = gridValues(*chart, l, AxisId::X);
    ASSERT_EQ(grid.size(), 12u);
    for (std::size_t m = 0; m < grid.size(); ++m) EXPECT_DOUBLE_EQ(grid[m], double(m + 1));
    keep(*chart, "monthly-rainfall");
}

// An automatic range ends a nice step beyond the data, so the tallest bar and the highest area
// keep clear of the frame, and it is numbered often enough for its length; a fixed range stays.
TEST_P(ChartLabelLayout, AutomaticRangesHaveHeadroomAndNiceSteps) {
    auto bars = monthlyBarChart();
    dress(*bars);
    const ChartLayout l = layout(*bars);
    const AxisScale& y = l.y;
    EXPECT_GT(y.max, 4.2);
    const double tallest = l.toPixel(AxisId::Y, QPointF(5, 4.2)).y();
    EXPECT_GE(tallest - l.plot.top(), l.plot.height() * 0.04);
    const double magnitude = std::pow(10.0, std::floor(std::log10(y.numSpacing)));
    const double normal = y.numSpacing / magnitude;
    EXPECT_TRUE(std::abs(normal - 1) < 1e-9 || std::abs(normal - 2) < 1e-9 || std::abs(normal - 2.5) < 1e-9 ||
                std::abs(normal - 5) < 1e-9)
        << y.numSpacing;
    const auto numbers = axisLabels(*bars, l, AxisId::Y);
    expectApartAndEven(numbers, AxisId::Y);
    // One number per 2.5 to 6 lines of text along the axis.
    const double line = QFontMetricsF(chartFont(bars->axis(AxisId::Y).FontSize())).height();
    EXPECT_GE(double(numbers.size()), l.plot.height() / (6 * line)) << l.plot.height();

    auto stress = stressStrengthChart();
    dress(*stress);
    Axis& sy = stress->axis(AxisId::Y);
    EXPECT_GT(sy.Max()->Value(), sy.DataMax()->Value());
    EXPECT_EQ(stress->axis(AxisId::Y2).Max()->Value(), sy.Max()->Value());  // the stress axes agree
    // The automatic ends do not move with the chart's size: Y2 took Y's maximum once and stays
    // on Y's scale after a resize.
    const double before = sy.Max()->Value();
    stress->setPixelSize(QSize(320, 200));
    EXPECT_EQ(sy.Max()->Value(), before);
    dress(*stress);
    sy.Max()->SetValue(1000);  // fixed: no room added
    EXPECT_EQ(layout(*stress).y.max, 1000);
}

// A header or an axis title longer than its room is wrapped or shortened with an ellipsis, not
// cut at both ends; an axis title keeps its unit; the header is larger than the axes' numbers.
TEST_P(ChartLabelLayout, LongHeadersAndTitlesFitTheirRoom) {
    auto chart = stressStrengthChart();
    dress(*chart);
    chart->Header()->SetText(
        "Critical Tensile Stress Against Developing Concrete Strength Over The First Seventy-Two "
        "Hours After Placement, Interstate 35 Northbound, Section 4, Early-Age Strategy");
    chart->axis(AxisId::Y).Title()->SetText(
        "Critical Tensile Stress and Developing Concrete Strength At The Slab "
        "Surface And At The Slab Bottom (psi)");
    chart->axis(AxisId::X).Title()->SetText(
        "Time Of Day Since The Concrete Was Placed, In The Construction Time Zone "
        "Of The Project Location, In Hours");
    const ChartLayout l = layout(*chart);
    const QFont headerFont = chartFont(chart->headerPoints(), chart->header().IsBold());
    EXPECT_GT(QFontMetricsF(headerFont).height(), QFontMetricsF(chartFont(chart->axis(AxisId::X).FontSize())).height());
    ASSERT_FALSE(l.headerLines.isEmpty());
    EXPECT_LE(l.headerLines.size(), 2);
    EXPECT_TRUE(l.headerLines.front().startsWith("Critical Tensile Stress"));
    for (const QString& line : l.headerLines)
        EXPECT_LE(QFontMetricsF(headerFont).horizontalAdvance(line), l.header.width());
    EXPECT_GE(l.header.height(), QFontMetricsF(headerFont).lineSpacing() * double(l.headerLines.size()));
    EXPECT_LE(l.header.bottom(), l.plot.top());

    const QFontMetricsF titleMetrics(chartFont(chart->axis(AxisId::Y).FontSize()));
    EXPECT_LE(titleMetrics.horizontalAdvance(l.titles[1]), l.bounds.height() - 12 - l.header.height());
    EXPECT_TRUE(l.titles[1].endsWith("(psi)"));
    EXPECT_TRUE(l.titles[1].startsWith("Critical"));
    const QFontMetricsF xTitle(chartFont(chart->axis(AxisId::X).FontSize()));
    EXPECT_LE(xTitle.horizontalAdvance(l.titles[0]), l.bounds.width() - 12);
    EXPECT_TRUE(l.bounds.contains(l.xTitle));
    EXPECT_GE(l.xTitle.width(), xTitle.horizontalAdvance(l.titles[0]));
    keep(*chart, "long-titles");
}

// The texts as drawn, for the windows' legibility checks: the suite's charts keep every text
// whole, inside the chart and apart; a title too long for its room, or a label over the numbers,
// is reported.
TEST_P(ChartLabelLayout, DrawnTextsAreWholeInsideAndApartOrReported) {
    for (const auto& chart : {stressStrengthChart(), monthlyBarChart(), pieChart()}) {
        dress(*chart);
        EXPECT_EQ(testing::chartTextProblems(*chart, chart->pixelSize(), "chart"), std::vector<std::string>{});
    }
    auto chart = stressStrengthChart();
    dress(*chart);
    const ChartLayout before = layout(*chart);
    const std::vector<DrawnText> texts = drawnTexts(*chart, before);
    const QRectF yTitle = yTitleBox(*chart, before, AxisId::Y);
    ASSERT_FALSE(yTitle.isEmpty());
    EXPECT_TRUE(before.bounds.contains(yTitle));
    EXPECT_NEAR(yTitle.center().y(), before.plot.center().y(), 0.5);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.box == yTitle; }));
    chart->axis(AxisId::Y).Title()->SetText(std::string(400, 'W') + " (psi)");
    const std::vector<std::string> problems = testing::chartTextProblems(*chart, chart->pixelSize(), "chart");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("shortened to"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartLabelLayout,
                         ::testing::Values(Look{"report", 7152, 3552, 0}, Look{"large", 640 * 15, 420 * 15, 0},
                                           Look{"large14pt", 640 * 15, 420 * 15, 14}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::chart
