// The grid control filled the way the result forms fill it: the 73-row, 6-column early-age
// result grid written cell by cell through TextMatrix, late-bound by name, with Redraw off, then
// drawn once off screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <string>

#include "controls/grid/OVIGrid.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "ovigrid_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void BM_FillResultGridLateBound(benchmark::State& state) {
    app();
    using platform::automation::CallKind;
    using platform::automation::Variant;
    auto grid = std::make_shared<OVIGrid::OVIGrid>();
    platform::automation::Dispatch& d = *grid;
    d.invoke("Rows", CallKind::PropertyLet, {Variant(int32_t{73})});
    d.invoke("Cols", CallKind::PropertyLet, {Variant(int32_t{6})});
    d.invoke("FixedCols", CallKind::PropertyLet, {Variant(int32_t{2})});
    grid->widget()->resize(480, 360);
    char text[32];
    for (auto _ : state) {
        d.invoke("Redraw", CallKind::PropertyLet, {Variant(false)});
        for (int32_t r = 1; r < 73; ++r) {
            for (int32_t c = 0; c < 6; ++c) {
                std::snprintf(text, sizeof text, "%.2f", r * 0.5 + c);
                d.invoke("TextMatrix", CallKind::PropertyLet, {Variant(r), Variant(c), Variant(text)});
            }
        }
        d.invoke("Redraw", CallKind::PropertyLet, {Variant(true)});
        const QImage image = grid->widget()->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 72 * 6);
}
BENCHMARK(BM_FillResultGridLateBound)->Unit(benchmark::kMillisecond);

}  // namespace
