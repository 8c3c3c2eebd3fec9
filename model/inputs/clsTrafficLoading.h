#pragma once
// The traffic inputs of a strategy: annual ESALs, tire pressure, traffic growth and six
// axle-load spectra in 2,000-lb bins with their three totals; the conversion between ESALs and
// spectra through the traffic library, and the growth and spectrum charts.
#include <memory>
#include <string>

#include "model/core/clsPlotData.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsTrafficLoading : int32_t {
    TrafficSpectra = -1,
    bEnterSpectra = 1,
    bEstimateSpectra = 2,
    sAnnualESALs = 3,
    sTirePressure = 4,
    iGrowthFunction = 7,
    sGrowthRate = 9,
    sADTFinal = 10,
    sCrossOverYear = 11,
    iPlotType = 12,
    sSingleSingleAxleLoad = 13,
    sSingleDualAxleLoad = 14,
    sTandemSingleAxleLoad = 15,
    sTandemDualAxleLoad = 16,
    sTridemSingleAxleLoad = 17,
    sTridemDualAxleLoad = 18,
    sSingleTotalAxleLoad = 19,
    sTandemTotalAxleLoad = 20,
    sTridemTotalAxleLoad = 21,
};

// The growth of the traffic over n years in percent of the base year: point i is (i, y); the
// three growth functions of iGrowthFunction, annual or cumulative. r is the rate as a fraction
// (0 when not above 0), F the final percentage and c the crossover year of the logistic form.
std::vector<std::pair<float, float>> GrowthSeries(int32_t growthFunction, int32_t n, float r, float F, float c,
                                                  bool bAnnual);

class clsTrafficLoading : public InputObject {
public:
    clsTrafficLoading();

    void InitTLGrowthChart(bool bAnnual, std::optional<ChartPtr> ao_Chart = std::nullopt);
    bool PlotTLGrowth(bool bAnnual, std::optional<ChartPtr> ao_Chart = std::nullopt);
    void InitTLSpectraChart(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    bool PlotTLSpectra(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Each element of total 19, 20 or 21 becomes the sum of its two parts; no event.
    void CalcSpectraTotal(int32_t iData);
    // The six spectra estimated from the annual ESALs of the two early-age strategies' mean slab.
    // False without both strategies chosen (silently: the model estimates again after every
    // choice, and a long-term strategy waits for its second one) or when the conversion failed.
    bool EstimateTraffic();
    // The estimate a user asked for (the traffic pages): as EstimateTraffic, and a missing
    // early-age strategy choice is logged as the cause, naming the choice.
    bool EstimateTrafficForUser();
    // The annual ESALs of the six spectra; af_ESALs is left alone on failure.
    bool EstimateESALs(float& af_ESALs);

    std::shared_ptr<clsPlotData> growthPlot() const { return growth_; }
    std::shared_ptr<clsPlotData> singlePlot() const { return single_; }
    std::shared_ptr<clsPlotData> dualPlot() const { return dual_; }

    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;
    void afterElementChange(int32_t id, int32_t iIndex) override;

private:
    void SetTrafficDefaults();
    void FillTrafficRecords();
    void StoreSpectra();
    void PlotGrowthFun(bool bAnnual);
    bool Estimate(bool bLogMissingStrategy);
    float number(int32_t id) const;

    std::shared_ptr<clsPlotData> growth_ = std::make_shared<clsPlotData>();
    std::shared_ptr<clsPlotData> single_ = std::make_shared<clsPlotData>();
    std::shared_ptr<clsPlotData> dual_ = std::make_shared<clsPlotData>();
    std::string growthImage_;
    std::string spectraImage_;
};

}  // namespace kv3dom
