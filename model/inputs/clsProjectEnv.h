#pragma once
// The environment of a whole project: the site, the weather stations picked for it with their
// weights, the Thornthwaite index, the monthly rainfall blended from the stations and the
// blended daily minimum and maximum temperatures of a year (366-day layout), with the monthly
// rainfall chart.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/inputs/EnvironmentInput.h"
#include "model/core/clsPlotData.h"
#include "model/inputs/EnvironmentCharts.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/colWeatherStations.h"

namespace kv3dom {

enum ePropsProjectEnv : int32_t {
    MonthlyData = -1,  // event id only
    iThornwaite = 1,
    sClosestWSKey = 2,
    sLatitude = 3,
    sLongitude = 4,
    sElevation = 5,
    sMonthlyAvgRainfall = 6,
    bEstimateWeatherData = 7,
    bUserDefinedWeatherData = 8,
};

class clsProjectEnv : public EnvironmentInput {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using ChartPtr = kv3dom::ChartPtr;
    static constexpr int32_t kDays = 366;
    using DailyTable = std::array<float, kDays>;

    clsProjectEnv();

    // The monthly rainfall chart: 12 blue bars at x 1..12, labelled with the months.
    void InitPlot(std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Draws the rainfall (6); without a chart the hidden chart is saved as "monthlyrain.png" in
    // the local data folder. Always true.
    bool PlotWeatherData(int32_t iEnvData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Picks the stations nearest the site, takes them into the cache, loads their climate files,
    // rebuilds the project's stations and blends their data. False (changing nothing) for a site
    // that is not numeric or a failed pick; bCalculating is false again on every exit.
    bool FindWeatherStations();
    // The picked stations into the climate cache (selected there).
    void AddStations();
    // Stores and raises DataChange (ai_ID, Value, iIndex) on every call.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    // Converts when asked (and raises), then records the unit; without conversion no event.
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    std::shared_ptr<kv3dom::colWeatherStations> colWeatherStations() const { return stations_; }
    // Reads the climate files of the selected cache entries not loaded yet. False, with the
    // event "LoadEnvData", on an error.
    bool LoadEnvData();
    bool bCalculating() const noexcept { return bCalculating_; }
    void setBCalculating(bool value) noexcept { bCalculating_ = value; }
    // The rainfall of the selected stations by weight, into sMonthlyAvgRainfall's unit.
    void CalcMonthlyData();
    std::shared_ptr<clsPlotData> clsMonthlyDataPlot() const { return plot_; }
    // The iThornwaite of the site and the weights scaled to a sum of 1; the first station of the
    // largest weight names sClosestWSKey.
    void RecalcWeights();
    // The daily minimum and maximum of the selected stations by weight. No event.
    void CalcDailyData();

    // For the model.
    void ReselectStations();
    bool bJPCPProject() const noexcept { return bJPCPProject_; }
    void setBJPCPProject(bool value) noexcept { bJPCPProject_ = value; }
    // The owning project (not owned), which gives the project type (its clsProjectInfo).
    void SetProject(const DispatchPtr& project) { project_ = project; }
    // The blended daily temperatures of the stations as they are now selected and weighted:
    // made whenever they are read, so that every strategy that reads them (an early-age CRCP one,
    // in a project of any type) gets them, whether or not a page has calculated them before.
    DailyTable DailyMinTemps() {
        CalcDailyData();
        return dailyMin_;
    }
    DailyTable DailyMaxTemps() {
        CalcDailyData();
        return dailyMax_;
    }

    const platform::automation::MemberTable& memberTable() const override;

private:
    void BuildStationList();
    // The project type (eProjectTypes) of the owning project; 0 without one.
    int32_t projectType() const;
    // Reads one cache entry's climate file; false when it did not open.
    bool loadEntry(class clsWSData& entry, const DispatchPtr& db, DispatchPtr& recordset);

    std::shared_ptr<kv3dom::colWeatherStations> stations_;
    std::shared_ptr<clsPlotData> plot_;
    DailyTable dailyMin_{}, dailyMax_{};
    bool bCalculating_ = false;
    bool bJPCPProject_ = false;
    std::weak_ptr<platform::automation::Dispatch> project_;
};

}  // namespace kv3dom
