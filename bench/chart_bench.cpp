// Repainting and exporting a chart of 4 series of 721 points (a long-term or evaporation chart).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include <QImage>
#include <QPainter>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartRenderer.h"

namespace {

using namespace platform::chart;
using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;

// Builds one chart of four series in memory and times three uses of it: painting into an image,
// exporting to a file, and changing a point followed by a scale read. The chart is built before
// each timed loop, so its construction is not measured. All series share this point count, which
// also bounds the index in the point-setting loop.
constexpr int Points = 721;

// Copies the floats into a one-dimensional Single array with inclusive bounds 0 to size - 1. The
// element type must stay Single, because the copy writes through a float pointer.
Variant vector(const std::vector<float>& values) {
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    std::copy(values.begin(), values.end(), a.data<float>());
    return Variant(std::move(a));
}

std::shared_ptr<Chart> fourSeriesChart() {
    auto chart = Chart::create();
    chart->setPixelSize(QSize(576, 480));
    // Batching spans all the edits below and ends just before the chart is returned.
    chart->SetIsBatched(true);
    chart->axis(AxisId::Y).Title()->SetText("Free Evaporation Rate (lb/ft2/h)");
    chart->axis(AxisId::X).Title()->SetText("Elapsed Time Since Construction Began (hours)");
    ChartData& d = *chart->group(1).Data();
    // Must equal the -9999 written into the y values below, or those points would count as data.
    d.SetHoleValue(-9999);
    d.SetNumSeries(4);
    std::vector<float> x(Points);
    for (int i = 0; i < Points; ++i) x[i] = float(i) * 0.1f;
    for (int s = 1; s <= 4; ++s) {
        d.SetNumPoints(s, Points);
        std::vector<float> y(Points);
        // Indices 0, 97, and so on to 679 become holes, eight per series. The rest stay within
        // 0.04 of s * 0.05, so series 4 lies between 0.16 and 0.24.
        for (int i = 0; i < Points; ++i)
            y[i] = i % 97 == 0 ? -9999.0f : float(s * 0.05 + 0.04 * std::sin(i * 0.02 * s));
        d.CopyYVectorIn(s, vector(y));
        chart->group(1).styles().style(s).Line()->SetWidth(2);
        chart->group(1).styles().style(s).Symbol()->SetShape(static_cast<int32_t>(SymbolShape::None));
    }
    d.CopyXVectorIn(1, vector(x));
    chart->SetIsBatched(false);
    return chart;
}

void BM_Repaint(benchmark::State& state) {
    ensureGuiApplication();
    auto chart = fourSeriesChart();
    QImage image(chart->pixelSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        renderChart(painter, *chart, QRectF(image.rect()));
        // Finishes painting before the pixels are read.
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

void BM_ExportPng(benchmark::State& state) {
    ensureGuiApplication();
    auto chart = fourSeriesChart();
    const auto file = std::filesystem::temp_directory_path() / "ov_chart_bench.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(exportImage(*chart, file.string(), ImageFormat::Png, chart->pixelSize()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);

void BM_ExportJpeg(benchmark::State& state) {
    ensureGuiApplication();
    auto chart = fourSeriesChart();
    const auto file = std::filesystem::temp_directory_path() / "ov_chart_bench.jpg";
    for (auto _ : state)
        benchmark::DoNotOptimize(exportImage(*chart, file.string(), ImageFormat::Jpeg, chart->pixelSize()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ExportJpeg)->Unit(benchmark::kMillisecond);

// The data change a drag makes: one point set and the axes read back, without drawing.
void BM_SetPointAndReadScale(benchmark::State& state) {
    auto chart = fourSeriesChart();
    ChartData& d = *chart->group(1).Data();
    int i = 0;
    for (auto _ : state) {
        // Point numbers start at 1: i = 720 sets point 721 to 0.6, and i = 721 returns to point 1.
        d.SetY(1, 1 + i % Points, 0.1 * (i % 7));
        ++i;
        benchmark::DoNotOptimize(chart->axis(AxisId::Y).scale());
    }
}
BENCHMARK(BM_SetPointAndReadScale);

}  // namespace
