#pragma once
// The climate data of one weather station in the application's cache: its description from
// the station list, and the monthly rainfall, hourly rows and daily temperatures of its climate
// file (366-day layout: 29 February at day index 59, 8784 hourly rows).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace kv3dom {

// The seven hourly columns of a climate file, in their stored order.
enum eEnvIndexes : int32_t {
    AvgHourlyTemp = 0,
    AvgHourlyRadiation = 1,
    AvgHourlyHumidiy = 2,
    AvgHourlyWindSpeed = 3,
    AvgHourlySkyCover = 4,
    AvgHourlyAtmPressure = 5,
    AvgHourlyRadiationSD = 6,
};

// One hourly row of a climate file: the seven columns in eEnvIndexes order.
using HourlyRow = std::array<float, 7>;

// A station's whole hourly table in one read, for readers of every row (the weather year of an
// analysis); reading it value by value by member name is slow. Reached by a cast from the
// cache entry's dispatch object.
class HourlyTableSource {
public:
    // The rows from 0, each value as vHourlyData gives it; a missing table raises 9.
    virtual std::vector<HourlyRow> HourlyRows() const = 0;

protected:
    ~HourlyTableSource() = default;
};

class clsWSData : public platform::automation::Dispatch, public HourlyTableSource {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Variant = platform::automation::Variant;
    static constexpr int32_t kMonths = 12;
    static constexpr int32_t kDays = 366;

    // Members that only store.
    std::string Key() const { return key_; }
    void setKey(std::string v) { key_ = std::move(v); }
    std::string sFile() const { return sFile_; }
    void setSFile(std::string v) { sFile_ = std::move(v); }
    std::string sStationID() const { return sStationID_; }
    void setSStationID(std::string v) { sStationID_ = std::move(v); }
    float xElevation() const noexcept { return xElevation_; }
    void setXElevation(float v) noexcept { xElevation_ = v; }
    std::string sState() const { return sState_; }
    void setSState(std::string v) { sState_ = std::move(v); }
    std::string sDescription() const { return sDescription_; }
    void setSDescription(std::string v) { sDescription_ = std::move(v); }
    float xLatitude() const noexcept { return xLatitude_; }
    void setXLatitude(float v) noexcept { xLatitude_ = v; }
    float xLongitude() const noexcept { return xLongitude_; }
    void setXLongitude(float v) noexcept { xLongitude_ = v; }
    bool bSelected() const noexcept { return bSelected_; }
    void setBSelected(bool v) noexcept { bSelected_ = v; }
    bool bDataLoaded() const noexcept { return bDataLoaded_; }
    void setBDataLoaded(bool v) noexcept { bDataLoaded_ = v; }
    int32_t iHits() const noexcept { return iHits_; }
    void setIHits(int32_t v) noexcept { iHits_ = v; }

    int32_t iStationIndex() const noexcept { return iStationIndex_; }
    // Stores the index; 0 or more also fills the description from the station list.
    void setIStationIndex(int32_t value);

    // The hourly value of a column at a 0-based row; a row within one table length before or
    // after the table wraps around it, one further out raises 9, as does a missing table.
    float vHourlyData(int32_t EnvIndex, int32_t iHourIndex) const;
    std::vector<HourlyRow> HourlyRows() const override;

    // For the model: the record sets' rows (their GetRows) as the hourly rows; rows 0..11 of the
    // first field as the monthly rainfall; rows 0..365 of the two fields as the daily minimum
    // and maximum. A short table raises 9.
    void LoadHourlyRows(const DispatchPtr& recordset);
    void LoadMonthlyRows(const DispatchPtr& recordset);
    void LoadDailyRows(const DispatchPtr& recordset);
    void LoadHourlyRows(platform::automation::SafeArray rows);
    void LoadMonthlyRows(const platform::automation::SafeArray& rows);
    void LoadDailyRows(const platform::automation::SafeArray& rows);
    // i from 0; outside the table raises 9.
    float MonthlyRainfall(int32_t i) const;
    float DailyMinTemp(int32_t i) const;
    float DailyMaxTemp(int32_t i) const;
    // Name, elevation and position (degrees + minutes / 60) from the application's station list.
    void FillDescription();
    // The number of hourly rows read (0 before).
    int32_t hourlyRowCount() const;

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string key_, sFile_, sStationID_, sState_, sDescription_;
    float xElevation_ = 0, xLatitude_ = 0, xLongitude_ = 0;
    bool bSelected_ = false, bDataLoaded_ = false;
    int32_t iHits_ = 0;
    int32_t iStationIndex_ = -1;
    std::optional<platform::automation::SafeArray> hourly_;
    std::array<float, kMonths> monthly_{};
    std::array<float, kDays> dailyMin_{}, dailyMax_{};
};

}  // namespace kv3dom
