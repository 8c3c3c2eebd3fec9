/*
 * Holds the early-age environment: hourly climate series blended from weather stations, and design
 * temperatures searched from the project's daily minimum and maximum tables. A new construction
 * date on an early-age CRCP strategy moves the minimum temperature date if needed and reloads the
 * design temperatures. LoadHourlyData fills the texts that PlotHourlyData draws. InitHourlyChart
 * should run before PlotHourlyData for the same property, because it sets the titles and the image
 * path the plot is saved under. The project environment must be linked through ProjectEnv before
 * climate data is loaded.
 */
#include "model/inputs/clsEAEnvironment.h"

#include "engine/calendar/Calendar.h"
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Array.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/EnvironmentErrors.h"
#include "model/inputs/StrategyChildren.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"
#include "platform/system/YieldHook.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::AxisId;

namespace {

constexpr int32_t UnitMetersPerSecond = 27;
constexpr int32_t UnitMilesPerHour = 28;
constexpr int32_t UnitDegreesC = 33;
constexpr int32_t UnitDegreesF = 35;
// The least number of days between the construction date and the minimum temperature date, kept by
// SetPropValue.
constexpr int32_t kMinTempDateDays = 28;
// The 0-based place of 29 February in a 366-day table: 31 days of January and 28 of February come
// before it.
constexpr int32_t kLeapDayIndex = 59;
// Marks an hour without a value. The plot data and the chart must be given the same number, or
// missing hours would be drawn as readings.
constexpr double kHole = -9999;
constexpr const char* kElapsedTitle = "Elapsed Time Since Construction Began (hours)";

// The climate column of an hourly property.
int32_t columnOf(int32_t iData) {
    switch (iData) {
    case sHourlyAvgTemp: return AvgHourlyTemp;
    case sHourlyAvgWindSpeed: return AvgHourlyWindSpeed;
    case sHourlyAvgHumidity: return AvgHourlyHumidiy;
    case sHourlyOvercast: return AvgHourlySkyCover;
    default: throw ComError(errors::InvalidProcedureCall, "kv3dom", "Invalid procedure call or argument");
    }
}

// A 0-based array of Singles, as the window search takes it.
Variant singleArray(const std::vector<float>& values) {
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    for (std::size_t i = 0; i < values.size(); ++i) a.set({static_cast<int32_t>(i)}, Variant(values[i]));
    return Variant(std::move(a));
}

// The smallest value of count elements from start (count -1: to the end), the first of equal
// values; its index in k.
float lowest(const std::vector<float>& values, int32_t start, int32_t count, bool wrap, int32_t& k) {
    // Checked before the array is built, so an empty table is refused for every start.
    if (start < 0 || start >= static_cast<int32_t>(values.size())) raiseSubscriptOutOfRange();
    return ArrayFindMinSingle(singleArray(values), start, Variant(count), wrap, k);
}

float at(const std::vector<float>& values, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(values.size())) raiseSubscriptOutOfRange();
    return values[static_cast<std::size_t>(index)];
}

// The date one year later (a 29 February becomes 28 February), as adding a year does.
double oneYearLater(double date) {
    const int y = Year(date) + 1, m = Month(date);
    return DateSerial(y, m, std::min(Day(date), DaysInMonth(y, m)));
}

// The tri-state argument: -2 keeps the remembered choice.
void remember(bool& choice, int32_t argument) {
    // Any other nonzero argument, -1 included, turns the choice on, and 0 turns it off.
    if (argument != clsEAEnvironment::kUseDefault) choice = argument != 0;
}

// The hourly texts of a property from an array of texts, with that array's bounds.
void copyTexts(tArray& values, const SafeArray& texts) {
    const int32_t low = texts.lowerBound(), high = texts.upperBound();
    // The texts keep the caller's bounds, but they are stored from position 0 of sString whatever
    // the lower bound is.
    values.iLowerBound = low;
    values.iUpperBound = high;
    values.iNumElements = high - low + 1;
    values.sString.clear();
    for (int32_t i = low; i <= high; ++i) values.sString.push_back(texts.get({i}).toString());
}

// The strategies make this class for their environment slot: its back-reference, and the link
// to the project environment that is dropped when the strategy leaves its project.
[[maybe_unused]] const bool kRegisteredAsStrategyChild = [] {
    // The lambda runs while the program's static objects are initialised. The bool is there only
    // to make that happen.
    StrategyChildClass c;
    c.create = [] { return std::static_pointer_cast<Dispatch>(std::make_shared<clsEAEnvironment>()); };
    c.setParent = [](Dispatch& object, const std::shared_ptr<clsStrategy>& parent) {
        dynamic_cast<clsEAEnvironment&>(object).SetParent(parent);
    };
    // A null project makes ProjectEnv drop its link and return.
    c.clearProjectEnv = [](Dispatch& object) { dynamic_cast<clsEAEnvironment&>(object).ProjectEnv(nullptr); };
    registerStrategyChild(StrategyChild::EAEnvironment, std::move(c));
    return true;
}();

}  // namespace

// Arrays are read and written by element; the class's own SetPropValue and SetUnit give the rest.
clsEAEnvironment::clsEAEnvironment()
    : InputObject(InputObjectRules{.hasArrays = true}), plot_(std::make_shared<clsPlotData>()) {}

void clsEAEnvironment::ProjectEnv(const DispatchPtr& project) {
    // The old link goes first, so a null project, a failing call or an object of another class
    // leaves no link behind. The link is locked at each use and does not keep the project
    // environment alive.
    projectEnv_.reset();
    if (!project) return;
    projectEnv_ =
        std::dynamic_pointer_cast<clsProjectEnv>(project->invoke("clsProjectEnv", CallKind::PropertyGet).toObject());
}

bool clsEAEnvironment::isEarlyAgeCRCP() const {
    const auto strategy = Parent();
    return strategy && strategy->GetPropValue(iStrategyType).toLong() == EA_CRCP;
}

void clsEAEnvironment::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex) {
    // A negative index counts as no index and falls through to the scalar path. Elements raise on
    // every call, whereas a scalar goes on only when storeValue returns true.
    if (iIndex && *iIndex >= 0) {
        storeElement(ai_ID, *iIndex, Value);
        raiseDataChange(ai_ID, Value, Variant(*iIndex));
        return;
    }
    if (!storeValue(ai_ID, Value)) return;
    raiseDataChange(ai_ID, Value, nothing());
    if (ai_ID == dConstructionDate && isEarlyAgeCRCP()) {
        const double later = propertyAt(dConstructionDate).vValue.toDate() + kMinTempDateDays;
        // For 1 June the earliest date is 29 June: 10 June is moved there and 15 July stays. This
        // has to come before the reload, which reads dMinTempDate when the date is not estimated.
        // The nested call does not come back into this block, because its id is another one.
        if (propertyAt(dMinTempDate).vValue.toDate() < later) SetPropValue(dMinTempDate, Variant::fromDate(later));
        // The design temperatures follow the new day: those of the days before full strength and
        // of the coldest day after them, as Estimate gives them.
        LoadDailyTemperatures(false);
    }
}

void clsEAEnvironment::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    tProperty& p = propertyAt(ai_ID);
    // Only the label changes here: the number stays, the project is marked as changed and no
    // change event is raised.
    if (!bConvertValue) {
        p.iUnit = iNewUnit;
        SetProjectChanged(true);
        return;
    }
    // A conversion that fails keeps the value and the old unit, so the two agree.
    if (!convertInto(ai_ID, iNewUnit)) return;
    p.iUnit = iNewUnit;
    // Index -1 with value 0 stands for the whole array, as in SetHourlyData.
    if (p.bIsArray) raiseDataChange(ai_ID, Variant(int32_t{0}), Variant(int32_t{-1}));
    else raiseDataChange(ai_ID, p.vValue, nothing());
}

void clsEAEnvironment::LoadHourlyData(int32_t iData) {
    const int32_t column = columnOf(iData);
    tProperty& p = propertyAt(iData);
    tArray& values = arrayAt(iData);
    // Temperatures are summed in degrees C and wind in m/s, and converted once at the end.
    int32_t remembered = 0;
    // Stays 0 unless the property is in degrees F or miles per hour. In the other cases the
    // weighted sum is kept without a conversion.
    if (iData == sHourlyAvgTemp && p.iUnit == UnitDegreesF) remembered = UnitDegreesF;
    if (iData == sHourlyAvgWindSpeed && p.iUnit == UnitMilesPerHour) remembered = UnitMilesPerHour;
    // Metres per second is also the result for humidity and cloud cover, but it is used only when
    // remembered is set, so it never reaches them.
    const int32_t summationUnit = remembered == UnitDegreesF ? UnitDegreesC : UnitMetersPerSecond;
    const int32_t dataType = p.iDataType;
    // Whatever happens on the way, the property keeps its type and unit: its texts are untouched
    // until the end.
    struct Restore {
        tProperty& p;
        int32_t unit, type;
        ~Restore() {
            p.iUnit = unit;
            p.iDataType = type;
        }
    } restore{p, p.iUnit, dataType};
    // This must follow the construction of restore, which has to capture the original unit. From
    // here to the conversion the property names the unit the sums are really in.
    if (remembered) p.iUnit = summationUnit;

    const double construction = propertyAt(dConstructionDate).vValue.toDate();
    const int32_t year = Year(construction);
    const bool leap = IsLeapYear(year);
    const int32_t start = orfkv3::calendar::EarlyAgeStartRow(DayOfYear(construction),
                                                             propertyAt(iConstructionTime).vValue.toLong(), leap);
    // The sums start from zero on each load, so a second load does not add to the first. If no
    // station is both selected and cached, the series stays all zeros.
    values.xSingle.assign(kHours, 0.0f);
    values.iNumElements = kHours;
    values.iLowerBound = 0;
    values.iUpperBound = kHours - 1;

    const auto env = projectEnv_.lock();
    if (!env || !sharedState().wsData) raiseObjectNotSet();
    const colWSData& cache = *sharedState().wsData;
    std::vector<std::shared_ptr<clsWeatherStation>> stations;
    // The copied pointers keep the stations alive and the loop valid even if the collection
    // changes during yieldEvents.
    for (const auto& station : env->colWeatherStations()->stations()) stations.push_back(station);
    for (const auto& station : stations) {
        // A station that is not selected or not in the cache is skipped without an error, and the
        // other weights are not scaled up to make good for it.
        if (!station->bSelected() || !cache.Exists(Variant(station->sWSDataKey()))) continue;
        const auto entry = cache.Item(Variant(station->sWSDataKey()));
        const float w = station->xWeight();
        for (int32_t i = 0; i < kHours; ++i) {
            const int32_t row = orfkv3::calendar::SkipLeapDaySlot(start + i, leap);
            // Weights of 0.25 and 0.75 with readings of 10 and 20 give 2.5 + 15 = 17.5 for the
            // hour.
            values.xSingle[static_cast<std::size_t>(i)] += w * entry->vHourlyData(column, row);
            platform::system::yieldEvents();
        }
    }
    if (remembered) {
        // The values sit in xSingle at this point, so the property has to say Single while they
        // are converted.
        p.iDataType = DataTypeSingle;
        // A failure throws before the texts are rewritten, and restore puts the unit and type back
        // on the way out.
        if (!ConvertPropValueArray(p, values, remembered))
            throw ComError(errors::InvalidProcedureCall, "clsEAEnvironment.LoadHourlyData",
                           "The hourly values could not be converted.");
        restore.unit = remembered;
    }
    // PlotHourlyData reads sString, so the sums are not visible to it until they have been turned
    // into texts.
    ConvertArray(values, DataTypeSingle, DataTypeString);
    raiseDataChange(HourlyDataLoaded, Variant(iData), nothing());
}

std::vector<float> clsEAEnvironment::yearTable(bool minimum, int32_t year) const {
    const auto env = projectEnv_.lock();
    if (!env) raiseObjectNotSet();
    const clsProjectEnv::DailyTable table = minimum ? env->DailyMinTemps() : env->DailyMaxTemps();
    std::vector<float> values(table.begin(), table.end());
    // Without 29 February, index = day of year - 1 holds in both kinds of year. In a common year 1
    // March is day 60 and index 59, the very place the leap day leaves. The callers and the dates
    // they work out from an index rely on this.
    if (!IsLeapYear(year)) values.erase(values.begin() + kLeapDayIndex);
    return values;
}

void clsEAEnvironment::storeTemperature(int32_t id, float celsius) {
    tProperty& p = propertyAt(id);
    const float value = p.iUnit == UnitDegreesC ? celsius : ConvertUnit(UnitDegreesC, p.iUnit, Variant(celsius));
    // Written straight into the property, so no change event is raised. In degrees F, 0 °C is
    // stored as "32.00".
    p.vValue = Variant(Format(Variant(value), "0.00"));
}

void clsEAEnvironment::LoadDailyTemperatures(bool ab_MinTempDateOnly) {
    try {
        // Errors are logged and go no further. Temperatures stored before the error keep their new
        // values, so a caller cannot tell from the return that the load was incomplete.
        loadDailyTemperatures(ab_MinTempDateOnly);
    } catch (...) {
        logEvent(currentError(), "clsEAEnvironment.LoadDailyTemperatures", {}, -1);
    }
}

void clsEAEnvironment::loadDailyTemperatures(bool ab_MinTempDateOnly) {
    const int32_t N = Variant(Val(propertyAt(sDaysBeforeFullStrength).vValue.toString())).toLong();
    const double C = propertyAt(dConstructionDate).vValue.toDate();
    const int32_t Y = Year(C);
    const std::vector<float> minY = yearTable(true, Y), maxY = yearTable(false, Y);
    if (!ab_MinTempDateOnly) {
        // The N days before full strength: the construction day and the N - 1 after it.
        int32_t k = 0;
        // The window may run past 31 December, so it wraps to the start of the same table: three
        // days from 30 December of a common year are indexes 363, 364 and 0.
        const float a = lowest(minY, DayOfYear(C) - 1, N, true, k);
        storeTemperature(sCriticalMinTemp, a);
        // The maximum is that of the coldest day found, not the highest of the window, so the two
        // temperatures belong to the same date.
        storeTemperature(sCriticalMaxTemp, at(maxY, k));
    }
    float a = 0, b = 0;
    if (propertyAt(bEstimateDate).vValue.toBoolean()) {
        // The search runs from the end of the N days to the day before the anniversary. For 1 June
        // 2023 and N = 28, F is 29 June 2023 and E is 31 May 2024.
        const double F = C + N;
        const double E = oneYearLater(C) - 1;
        double date = 0;
        if (Year(F) == Y) {
            int32_t k1 = 0;
            // Searches from F to the end of the construction year. The rest of the window lies in
            // the next year's table, which may have another length, and is searched apart.
            a = lowest(minY, DayOfYear(F) - 1, -1, false, k1);
            b = at(maxY, k1);
            // Index 0 is 1 January, so adding the index to that day gives the date.
            date = DateSerial(Y, 1, 1) + k1;
            // False when construction is on 1 January, since E is then 31 December of the same
            // year and the first search has covered the window.
            if (Year(E) > Y) {
                const std::vector<float> minN = yearTable(true, Y + 1), maxN = yearTable(false, Y + 1);
                int32_t k2 = 0;
                // Starting at index 0, the day number of E is also the count that includes E: 152
                // for 31 May 2024.
                const float a2 = lowest(minN, 0, DayOfYear(E), false, k2);
                // On equal minimums the earlier date, in the construction year, is kept.
                if (a2 < a) {
                    a = a2;
                    b = at(maxN, k2);
                    date = DateSerial(Year(E), 1, 1) + k2;
                }
            }
        } else {
            const std::vector<float> minN = yearTable(true, Y + 1), maxN = yearTable(false, Y + 1);
            int32_t k = 0;
            // F is already in the next year, so one search covers the window, both ends included.
            // For 20 December 2023 and N = 28, F is day 17 and E day 354 of 2024, which gives 338
            // days from index 16.
            a = lowest(minN, DayOfYear(F) - 1, DayOfYear(E) - DayOfYear(F) + 1, false, k);
            b = at(maxN, k);
            date = DateSerial(Year(E), 1, 1) + k;
        }
        propertyAt(dMinTempDateEstimated).vValue = Variant::fromDate(date);
    } else {
        // Without an estimate there is no date to work out, and the date-only call must not touch
        // the temperatures.
        if (ab_MinTempDateOnly) return;
        // The user's date in the layout of the year it lies in.
        const double D = propertyAt(dMinTempDate).vValue.toDate();
        const int32_t d = DayOfYear(D) - 1;
        a = at(yearTable(true, Year(D)), d);
        b = at(yearTable(false, Year(D)), d);
    }
    // A date-only call ends here with the estimated date stored and the design temperatures as
    // they were.
    if (ab_MinTempDateOnly) return;
    storeTemperature(sNonCriticalMinTemp, a);
    storeTemperature(sNonCriticalMaxTemp, b);
}

void clsEAEnvironment::SetTemperatures(const SafeArray& as_Temperatures) {
    // Raises no event, unlike SetHourlyData, so listeners do not hear of the new texts from this
    // call.
    copyTexts(arrayAt(sHourlyAvgTemp), as_Temperatures);
}

void clsEAEnvironment::SetHourlyData(const SafeArray& as_Temperatures, int32_t ai_PropID) {
    copyTexts(arrayAt(ai_PropID), as_Temperatures);
    raiseDataChange(ai_PropID, Variant(int32_t{0}), Variant(int32_t{-1}));
}

void clsEAEnvironment::InitHourlyChart(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    using namespace platform::chart;
    const std::string unit = envcharts::unitText(propertyAt(iData).iUnit);
    std::string title;
    switch (iData) {
    case sHourlyAvgTemp:
        imagePath_ = "hourlytemp.png";
        title = "Temperature (" + unit + ")";
        break;
    case sHourlyAvgWindSpeed:
        imagePath_ = "hourlywind.png";
        title = "Wind Speed (" + unit + ")";
        break;
    case sHourlyAvgHumidity:
        imagePath_ = "hourlyhumidity.png";
        title = "Humidity (%)";
        break;
    case sHourlyOvercast:
        imagePath_ = "hourlyovercast.png";
        title = "Cloud Cover (%)";
        break;
    // Thrown before the image path, the plot data or the chart has been changed.
    default: throw ComError(errors::InvalidProcedureCall, "kv3dom", "Invalid procedure call or argument");
    }
    imagePath_ = sharedState().sLocalAppDataPath() + imagePath_;
    plot_->setXHoleValue(kHole);
    plot_->setINumPoints(kHours);
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    ChartBatch batch(chart);
    chart.group(1).Data()->SetNumSeries(1);
    chart.group(1).Data()->SetNumPoints(1, kHours);
    chart.group(1).Data()->SetHoleValue(kHole);
    Axis& x = chart.axis(AxisId::X);
    x.Title()->SetText(kElapsedTitle);
    x.Min()->SetValue(0);
    // The points are numbered from 0, so the last hour is kHours - 1.
    x.Max()->SetValue(kHours - 1);
    x.MajorGrid()->Spacing()->SetValue(6);
    envcharts::greyGrid(x);
    Axis& y = chart.axis(AxisId::Y);
    envcharts::greyGrid(y);
    y.Title()->SetText(title);
}

bool clsEAEnvironment::PlotHourlyData(int32_t iData, std::optional<ChartPtr> ao_Chart, int32_t ab_Autoscale) {
    remember(autoscale_, ab_Autoscale);
    const tArray& values = arrayAt(iData);
    if (plot_->iNumPoints() < kHours) plot_->setINumPoints(kHours);
    for (int16_t i = 0; i < kHours; ++i) {
        // An array with fewer texts than hours is treated as if the remaining texts were empty.
        const std::string text =
            static_cast<std::size_t>(i) < values.sString.size() ? values.sString[static_cast<std::size_t>(i)] : "";
        plot_->setXXData(i, i);
        // An empty text becomes a hole, "12.5" is drawn as 12.5, and a text that is not a number
        // is drawn as 0.
        plot_->setXYData(i, text.empty() ? static_cast<float>(kHole)
                                         : (IsNumeric(Variant(text)) ? static_cast<float>(Val(text)) : 0.0f));
    }
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    CopyPlotDataToChart(chart.shared_from_this(), 1, *plot_, false, false);
    {
        // The inner block ends the batch before the chart is saved as an image.
        ChartBatch batch(chart);
        platform::chart::Axis& y = chart.axis(AxisId::Y);
        if (autoscale_) {
            y.Min()->SetIsDefault(true);
            y.Max()->SetIsDefault(true);
        } else {
            // The valid range, in the property's unit.
            const tProperty& p = propertyAt(iData);
            const auto inUnit = [&](const Variant& limit) -> double {
                // The limits are in the range's own unit. They are used as they stand when that
                // unit is 0 or equals the property's, since there is nothing to convert.
                if (p.iRangeUnit == 0 || p.iRangeUnit == p.iUnit) return Val(limit.toString());
                return ConvertUnit(p.iRangeUnit, p.iUnit, limit);
            };
            y.Min()->SetValue(inUnit(p.vMin));
            y.Max()->SetValue(inUnit(p.vMax));
        }
    }
    // The path is the one left by the last InitHourlyChart, whichever property that call was for.
    if (DrawsOnHiddenChart(ao_Chart)) SaveChartImage(imagePath_, false);
    return true;
}

void clsEAEnvironment::UpdateXAxis(int32_t ab_ElapsedTime, std::optional<ChartPtr> ao_Chart) {
    using namespace platform::chart;
    // The choice is kept for later calls that pass kUseDefault.
    remember(elapsedTime_, ab_ElapsedTime);
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    ChartBatch batch(chart);
    Axis& x = chart.axis(AxisId::X);
    x.NumSpacing()->SetValue(6);
    x.MajorGrid()->Spacing()->SetIsDefault(true);
    if (elapsedTime_) {
        x.SetAnnotationMethod(static_cast<int32_t>(Annotation::Values));
        x.Title()->SetText(kElapsedTitle);
        return;
    }
    x.ValueLabels()->RemoveAll();
    x.SetAnnotationMethod(static_cast<int32_t>(Annotation::TimeLabels));
    x.Title()->SetText("Time Of Day");
    // Only the hour of the time base is read: a fixed day carries it.
    const int32_t hour = propertyAt(iConstructionTime).vValue.toLong() % 24;
    // A date counts in days, so the hour is added as a fraction: 6 gives 0.25, which is 6 AM.
    x.SetTimeBase(Variant::fromDate(DateSerial(2000, 1, 1) + hour / 24.0));
    x.SetTimeUnit(static_cast<int32_t>(TimeUnit::Hours));
    // The # drops the leading zero, so the label reads "6 AM" and not "06 AM".
    x.SetTimeFormat("%#I %p");
}

const MemberTable& clsEAEnvironment::memberTable() const {
    using C = clsEAEnvironment;
    // Built once, on the first call, and shared by all objects of the class. ProjectEnv is not
    // listed; the strategy clears that link through the function registered above.
    static const MemberTable table("clsEAEnvironment", {
                                                           propertyMembers::iNumProperties,
                                                           propertyMembers::GetPropValue,
                                                           propertyMembers::SetPropValue,
                                                           propertyMembers::GetPropUDT,
                                                           propertyMembers::GetArrayUDT,
                                                           propertyMembers::bAllowEventsGet,
                                                           propertyMembers::bAllowEventsLet,
                                                           method<&C::InitHourlyChart>("InitHourlyChart"),
                                                           method<&C::PlotHourlyData>("PlotHourlyData"),
                                                           method<&C::LoadHourlyData>("LoadHourlyData"),
                                                           propertyMembers::SetUnit,
                                                           method<&C::SetTemperatures>("SetTemperatures"),
                                                           method<&C::SetHourlyData>("SetHourlyData"),
                                                           getter<&InputObject::Parent>("Parent"),
                                                           method<&C::LoadDailyTemperatures>("LoadDailyTemperatures"),
                                                           method<&C::UpdateXAxis>("UpdateXAxis"),
                                                       });
    return table;
}

}  // namespace kv3dom
