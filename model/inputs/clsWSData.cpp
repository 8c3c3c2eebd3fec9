/*
 * Keeps the climate tables of one weather station and serves them by index. Giving it a station
 * index of 0 or more copies name, elevation and position out of the shared station list, so that
 * list must exist by then. The tables come in separately, as record sets that are reduced to their
 * GetRows arrays or as such arrays directly. Hourly rows stay in the array they arrived in and are
 * converted to Single at each read, while monthly and daily values are converted once, at loading.
 */
#include "model/inputs/clsWSData.h"

#include "engine/calendar/Calendar.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/EnvironmentErrors.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// A null record set raises the object-not-set error here, before anything is called on it, so the
// target table keeps its earlier contents.
SafeArray rowsOf(const clsWSData::DispatchPtr& recordset) {
    if (!recordset) raiseObjectNotSet();
    return recordset->invoke("GetRows", CallKind::Method).array();
}

// Field `field` of row `row` (both from 0) of GetRows' (field, row) array.
Variant cell(const SafeArray& rows, int32_t field, int32_t row) {
    // The second dimension's bound is read on the next line, so the array must be known to have
    // two dimensions first.
    if (rows.dims() != 2) raiseSubscriptOutOfRange();
    // Offsets are added to the array's own lower bounds, so callers count from 0 whatever the
    // base: with bounds starting at 1, field 0 of row 5 is element (1, 6).
    return rows.get({rows.lowerBound(1) + field, rows.lowerBound(2) + row});
}

}  // namespace

// The index is stored before the fill because FillDescription reads it from the member. A negative
// index is stored too, but leaves the description, elevation and position as they were.
void clsWSData::setIStationIndex(int32_t value) {
    iStationIndex_ = value;
    if (value >= 0) FillDescription();
}

void clsWSData::FillDescription() {
    const auto& list = sharedState().wsList;
    if (!list) raiseObjectNotSet();
    sDescription_ = list->sDescription(iStationIndex_);
    const Variant elevation = list->GetElevationValue(iStationIndex_);
    // An elevation that is not numeric becomes 0 instead of stopping the fill with a conversion
    // error.
    xElevation_ = IsNumeric(elevation) ? elevation.toSingle() : 0.0f;
    // Seconds of the list are not used.
    xLatitude_ = list->xLatitude(iStationIndex_, 1) + list->xLatitude(iStationIndex_, 2) / 60.0f;
    // Columns 1 and 2 are degrees and minutes: 93 degrees 30 minutes gives 93 + 30 / 60 = 93.5.
    xLongitude_ = list->xLongitude(iStationIndex_, 1) + list->xLongitude(iStationIndex_, 2) / 60.0f;
}

int32_t clsWSData::hourlyRowCount() const {
    // A table not yet loaded, or one without two dimensions, counts as no rows; the readers below
    // turn that 0 into a subscript error.
    if (!hourly_ || hourly_->dims() != 2) return 0;
    return hourly_->upperBound(2) - hourly_->lowerBound(2) + 1;
}

float clsWSData::vHourlyData(int32_t EnvIndex, int32_t iHourIndex) const {
    const int32_t n = hourlyRowCount();
    // With 8784 rows the accepted range is -8784 to 17567, which lets a caller step past either
    // end of the year without wrapping the row itself.
    if (n == 0 || iHourIndex < -n || iHourIndex >= 2 * n) raiseSubscriptOutOfRange();
    // Rows inside the table skip the calendar call. For the others, 1 is added and taken off again
    // because the calendar counts hours from 1: row -1 goes in as hour 0, row 8784 as hour 8785.
    int32_t row = iHourIndex;
    // The marshaller's wrap of hours 1..8784, on rows from 0.
    if (row < 0 || row >= n) row = orfkv3::calendar::CorrectHourOfYear(iHourIndex + 1) - 1;
    return cell(*hourly_, EnvIndex, row).toSingle();
}

std::vector<HourlyRow> clsWSData::HourlyRows() const {
    const int32_t n = hourlyRowCount();
    if (n == 0) raiseSubscriptOutOfRange();
    std::vector<HourlyRow> rows(static_cast<std::size_t>(n));
    // Every r is already inside the table, so the cells are read directly, without the range test
    // and wrap of vHourlyData.
    for (int32_t r = 0; r < n; ++r)
        for (int32_t k = 0; k < static_cast<int32_t>(HourlyRow().size()); ++k)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = cell(*hourly_, k, r).toSingle();
    return rows;
}

void clsWSData::LoadHourlyRows(const DispatchPtr& recordset) { LoadHourlyRows(rowsOf(recordset)); }
void clsWSData::LoadMonthlyRows(const DispatchPtr& recordset) { LoadMonthlyRows(rowsOf(recordset)); }
void clsWSData::LoadDailyRows(const DispatchPtr& recordset) { LoadDailyRows(rowsOf(recordset)); }

// The array is taken over unconverted and unchecked; its shape is tested by hourlyRowCount, and a
// value that does not convert shows up only when it is read.
void clsWSData::LoadHourlyRows(SafeArray rows) { hourly_ = std::move(rows); }

void clsWSData::LoadMonthlyRows(const SafeArray& rows) {
    // Values gather in a local array, so an error part-way leaves the earlier monthly figures
    // whole.
    std::array<float, kMonths> values{};
    for (int32_t m = 0; m < kMonths; ++m) values[static_cast<std::size_t>(m)] = cell(rows, 0, m).toSingle();
    monthly_ = values;
}

void clsWSData::LoadDailyRows(const SafeArray& rows) {
    std::array<float, kDays> low{}, high{};
    for (int32_t d = 0; d < kDays; ++d) {
        low[static_cast<std::size_t>(d)] = cell(rows, 0, d).toSingle();
        high[static_cast<std::size_t>(d)] = cell(rows, 1, d).toSingle();
    }
    // Both arrays are replaced only after all 366 days have converted, so minimum and maximum come
    // from the same load.
    dailyMin_ = low;
    dailyMax_ = high;
}

namespace {
// The limit N is deduced from the array passed in, so one check serves both the 12 months and the
// 366 days.
template <std::size_t N>
float at(const std::array<float, N>& values, int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(N)) raiseSubscriptOutOfRange();
    return values[static_cast<std::size_t>(i)];
}
}  // namespace

float clsWSData::MonthlyRainfall(int32_t i) const { return at(monthly_, i); }
float clsWSData::DailyMinTemp(int32_t i) const { return at(dailyMin_, i); }
float clsWSData::DailyMaxTemp(int32_t i) const { return at(dailyMax_, i); }

const MemberTable& clsWSData::memberTable() const {
    // Built once, at the first call, and shared by all instances. The strings are the names by
    // which callers reach the members; the loaders, HourlyRows and the monthly and daily readers
    // are not listed, so they are reached from C++ only.
    static const MemberTable table("clsWSData", {
                                                    getter<&clsWSData::Key>("Key"),
                                                    letter<&clsWSData::setKey>("Key"),
                                                    getter<&clsWSData::sFile>("sFile"),
                                                    letter<&clsWSData::setSFile>("sFile"),
                                                    getter<&clsWSData::sStationID>("sStationID"),
                                                    letter<&clsWSData::setSStationID>("sStationID"),
                                                    getter<&clsWSData::xElevation>("xElevation"),
                                                    letter<&clsWSData::setXElevation>("xElevation"),
                                                    getter<&clsWSData::sState>("sState"),
                                                    letter<&clsWSData::setSState>("sState"),
                                                    getter<&clsWSData::sDescription>("sDescription"),
                                                    letter<&clsWSData::setSDescription>("sDescription"),
                                                    getter<&clsWSData::xLatitude>("xLatitude"),
                                                    letter<&clsWSData::setXLatitude>("xLatitude"),
                                                    getter<&clsWSData::xLongitude>("xLongitude"),
                                                    letter<&clsWSData::setXLongitude>("xLongitude"),
                                                    getter<&clsWSData::bSelected>("bSelected"),
                                                    letter<&clsWSData::setBSelected>("bSelected"),
                                                    getter<&clsWSData::iStationIndex>("iStationIndex"),
                                                    letter<&clsWSData::setIStationIndex>("iStationIndex"),
                                                    getter<&clsWSData::bDataLoaded>("bDataLoaded"),
                                                    letter<&clsWSData::setBDataLoaded>("bDataLoaded"),
                                                    getter<&clsWSData::iHits>("iHits"),
                                                    letter<&clsWSData::setIHits>("iHits"),
                                                    getter<&clsWSData::vHourlyData>("vHourlyData"),
                                                });
    return table;
}

}  // namespace kv3dom
