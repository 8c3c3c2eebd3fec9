#pragma once
// The environment input of one strategy: construction date and hour, the four hourly weather
// series of the 73 hours from the construction hour (estimated from the project's stations by
// their weights), and for early-age CRCP the four design temperatures from the project's
// blended daily temperatures; with the hourly chart.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/inputs/InputObject.h"
#include "model/core/clsPlotData.h"
#include "model/inputs/EnvironmentCharts.h"
#include "model/inputs/InputCharts.h"

namespace kv3dom {

class clsProjectEnv;

enum ePropsEAEnvironment : int32_t {
    HourlyDataLoaded = -1,  // event id only
    sHourlyAvgTemp = 1,
    sHourlyAvgWindSpeed = 2,
    sHourlyAvgHumidity = 3,
    sHourlyOvercast = 4,
    iSelectedVariable = 5,
    sDaysBeforeFullStrength = 6,
    sCriticalMinTemp = 7,
    sCriticalMaxTemp = 8,
    dMinTempDate = 9,
    sNonCriticalMinTemp = 10,
    sNonCriticalMaxTemp = 11,
    bEstimateDate = 12,
    bUserDefinedDate = 13,
    dMinTempDateEstimated = 14,
    dConstructionDate = 15,
    iConstructionTime = 16,
};

class clsEAEnvironment : public InputObject {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using ChartPtr = kv3dom::ChartPtr;
    static constexpr int32_t kHours = 73;
    // A tri-state argument left out.
    static constexpr int32_t kUseDefault = -2;

    clsEAEnvironment();

    // A scalar is stored and raised only when it changed; an early-age CRCP construction date
    // then keeps dMinTempDate at least 28 days later and refreshes the estimated date. An element
    // is raised on every call.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    // Without conversion the unit is recorded and the project marked changed, with no event.
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    void InitHourlyChart(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Always true; without a chart the hidden chart is saved to the image path of InitHourlyChart.
    bool PlotHourlyData(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt,
                        int32_t ab_Autoscale = kUseDefault);
    // Sums the selected project stations' hourly values of the window by weight (temperatures
    // in degrees C and wind in m/s, converted once at the end). Traps nothing.
    void LoadHourlyData(int32_t iData);
    void SetTemperatures(const platform::automation::SafeArray& as_Temperatures);
    void SetHourlyData(const platform::automation::SafeArray& as_Temperatures, int32_t ai_PropID);
    // The critical and non-critical design temperatures (only the estimated date with
    // ab_MinTempDateOnly). Traps every failure as the event
    // "clsEAEnvironment.LoadDailyTemperatures".
    void LoadDailyTemperatures(bool ab_MinTempDateOnly = false);
    void UpdateXAxis(int32_t ab_ElapsedTime = kUseDefault, std::optional<ChartPtr> ao_Chart = std::nullopt);

    // For the model (Parent and SetParent are the input objects'): the environment of the
    // project holding the strategy (its clsProjectEnv member, or none), or that environment.
    void ProjectEnv(const DispatchPtr& project);
    void setProjectEnv(const std::shared_ptr<clsProjectEnv>& env) { projectEnv_ = env; }
    std::shared_ptr<clsPlotData> hourlyPlot() const { return plot_; }
    const std::string& chartImagePath() const noexcept { return imagePath_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    // The 365- or 366-value daily tables of a year from the project's blend.
    std::vector<float> yearTable(bool minimum, int32_t year) const;
    void storeTemperature(int32_t id, float celsius);
    void loadDailyTemperatures(bool ab_MinTempDateOnly);
    bool isEarlyAgeCRCP() const;

    std::weak_ptr<clsProjectEnv> projectEnv_;
    std::shared_ptr<clsPlotData> plot_;
    std::string imagePath_;
    bool autoscale_ = false;
    bool elapsedTime_ = false;
};

}  // namespace kv3dom
