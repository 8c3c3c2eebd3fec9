/*
 * Fills a chart control with one data series, builds the report chart and exports that chart's
 * picture to a file. The copy runs as a chain of late-bound calls, each guarded on its own, and
 * hands the objects it finds to the next part through local variables. The export uses the chart
 * held in the shared state, which must be set before a picture is saved, and reports a failed
 * write through the log, a shared list and its result.
 */
#include "model/core/mod_UtilityCharts.h"

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kHiddenChartWidthTwips = 7152;
constexpr double kHiddenChartHeightTwips = 3552;
constexpr DispId kSaveImageAsJpeg = 27;
constexpr DispId kSaveImageAsPng = 28;

using DispatchPtr = std::shared_ptr<Dispatch>;

DispatchPtr objectOf(const Variant& v) {
    DispatchPtr object = v.toObject();
    if (!object) throw ComError(91, "", "Object variable or With block variable not set");
    return object;
}

// One step of the copy: a failing call skips only this step.
template <class Step>
void step(Step body) {
    // Whatever the body assigned before it threw stays assigned, so later steps have to cope with
    // an object that is missing as well as one that is set.
    try {
        body();
    } catch (...) {
    }
}

Variant singles(const std::vector<float>& values) {
    // The upper bound is inclusive: three values give 0 to 2. An empty vector would give 0 to -1,
    // so the caller checks for at least one point first.
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    std::copy(values.begin(), values.end(), a.data<float>());
    return Variant(std::move(a));
}

void scaleAxis(const DispatchPtr& axes, const char* name, bool fixed, float minimum, float maximum) {
    const DispatchPtr axis = objectOf(axes->invoke("Item", CallKind::PropertyGet, {Arg(name)}));
    if (fixed) {
        axis->invoke("DataMin", CallKind::PropertyLet, {Arg(Variant(minimum))});
        axis->invoke("DataMax", CallKind::PropertyLet, {Arg(Variant(maximum))});
    } else {
        objectOf(axis->invoke("DataMin", CallKind::PropertyGet))
            ->invoke("IsDefault", CallKind::PropertyLet, {Arg(true)});
        objectOf(axis->invoke("DataMax", CallKind::PropertyGet))
            ->invoke("IsDefault", CallKind::PropertyLet, {Arg(true)});
    }
}

}  // namespace

std::shared_ptr<platform::chart::Chart> CreateHiddenChart() {
    auto chart = platform::chart::Chart::create();
    chart->setScaleUnit(kTwipsPerInch);
    chart->setSizeTwips(kHiddenChartWidthTwips, kHiddenChartHeightTwips);
    return chart;
}

void CopyPlotDataToChart(const DispatchPtr& chart, int32_t iSeries, const clsPlotData& series, bool bScaleY,
                         bool bScaleX) {
    if (!chart) return;
    Variant batched;
    step([&] { batched = chart->invoke("IsBatched", CallKind::PropertyGet); });
    step([&] { chart->invoke("IsBatched", CallKind::PropertyLet, {Arg(true)}); });
    DispatchPtr data;
    step([&] {
        const DispatchPtr group = objectOf(chart->invoke("ChartGroups", CallKind::PropertyGet, {Arg(int32_t{1})}));
        data = objectOf(group->invoke("Data", CallKind::PropertyGet));
        data->invoke("NumPoints", CallKind::PropertyLet, {Arg(iSeries), Arg(series.iNumPoints())});
    });
    step([&] {
        if (series.iNumPoints() < 1) return;
        // data is still null if its lookup failed; objectOf then throws before either copy, which
        // also protects the direct call on data below.
        objectOf(Variant(data))
            ->invoke("CopyXVectorIn", CallKind::Method, {Arg(int32_t{1}), Arg(singles(series.GetXArray()))});
        data->invoke("CopyYVectorIn", CallKind::Method, {Arg(iSeries), Arg(singles(series.GetYArray()))});
    });
    DispatchPtr axes;
    step([&] {
        axes = objectOf(
            objectOf(chart->invoke("ChartArea", CallKind::PropertyGet))->invoke("Axes", CallKind::PropertyGet));
    });
    step([&] { scaleAxis(objectOf(Variant(axes)), "X", bScaleX, series.xMinX(), series.xMaxX()); });
    step([&] { scaleAxis(objectOf(Variant(axes)), "Y", bScaleY, series.xMinY(), series.xMaxY()); });
    step([&] {
        // Comes last so that the changes above fall in the same batch. The caller's own setting is
        // put back, provided it could be read at the start.
        if (!batched.isEmpty()) chart->invoke("IsBatched", CallKind::PropertyLet, {Arg(batched)});
    });
}

bool SaveChartImage(const std::string& sFile, bool bJPEG) {
    if (sFile.empty()) return false;
    SharedState& state = sharedState();
    // The old picture is deleted before the chart is checked, so it is gone even when the error
    // below is thrown.
    state.fileLibrary().OVDeleteFile(sFile, true, false, 0);
    if (!state.hiddenChart) throw ComError(91, "", "Object variable or With block variable not set");
    Variant result = bJPEG
                         ? state.hiddenChart->invoke(kSaveImageAsJpeg, CallKind::Method,
                                                     {Arg(sFile), Arg(int32_t{100}), Arg(false), Arg(true), Arg(false)})
                         : state.hiddenChart->invoke(kSaveImageAsPng, CallKind::Method, {Arg(sFile), Arg(false)});
    if (result.toBoolean()) return true;
    logEvent(std::nullopt, "SaveChartImage", "The report picture " + sFile + " could not be written.");
    // Keeps the bare file name: "out/p1.png" gives "p1.png". Without a separator find_last_of
    // returns npos, and npos + 1 wraps to 0, so the whole name is kept.
    state.unwrittenPictures.push_back(sFile.substr(sFile.find_last_of("/\\") + 1));
    return false;
}

}  // namespace kv3dom
