/*
 * Turns a project's latitude and longitude into blended climate inputs. FindWeatherStations runs
 * the whole chain: the shared station list picks stations, the shared climate cache takes them in,
 * their files are read, and the project's own station collection is rebuilt from the cache
 * entries. Rainfall by month and temperatures by day are then summed with the station weights, and
 * RecalcWeights closes the run. Each project station holds a weight and the key of its cache
 * entry, and the sums find the data through that key. The rainfall chart shows the stored monthly
 * values.
 */
#include "model/inputs/clsProjectEnv.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/clsLanguage.h"
#include "model/core/clsProjectInfo.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/EnvironmentErrors.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/Format.h"
#include "shared/datalib/clsDBFunctions.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::AxisId;

namespace {

constexpr int32_t kMonths = 12;
constexpr int32_t kTypeWarning = 48;
constexpr int32_t UnitInches = 1;
constexpr int32_t UnitFeet = 2;
constexpr int32_t UnitMeters = 7;
constexpr double kHole = -9999;

// The tables of a climate file, the columns read from each (in this order) and the most rows a
// station's year holds.
struct ClimateTable {
    const char* table;
    std::vector<std::string> columns;
    int32_t rows;
    int16_t cacheSize;
};
const ClimateTable kMonthlyTable{"tbl_Monthly", {"fPrecipAVMN"}, 12, 12};
// The row bound of 8784 is 366 days of 24 hours, so a leap year fits.
const ClimateTable kHourlyTable{"tbl_Hourly",
                                {"fDryBulbTempAVMN", "iGlobalHzRadAVMN", "iRelHumidityAVMN", "fWindSpeedAVMN",
                                 "iTotalSkyCoverAVMN", "iStationPressureAVMN", "fGlobalHzRadAVSD"},
                                8784,
                                50};
const ClimateTable kDailyTable{"tbl_Daily", {"fDryBulbTempLOMN", "fDryBulbTempHIMN"}, 366, 50};

// A climate file is read within a bound, whatever it holds: 30 s, many times what a year of
// hours takes on a busy machine (a bound of one second stopped sound files there).
constexpr int32_t kClimateQuerySeconds = 30;

// Builds the query from the constants above, with names in brackets: the monthly table gives
// SELECT [fPrecipAVMN] FROM [tbl_Monthly]. The columns come back in the order listed, which the
// row loaders depend on.
std::string queryOf(const ClimateTable& t) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < t.columns.size(); ++i) sql += (i ? ", [" : "[") + t.columns[i] + "]";
    return sql + " FROM [" + t.table + "]";
}

// A station id that may become a file name: letters and digits only.
bool isPlainId(const std::string& id) {
    if (id.empty()) return false;
    // The unsigned type keeps isalnum within its defined range, and the 0x80 test refuses letters
    // that a locale may add beyond ASCII. An id such as "AB12" passes; one with a dot, a slash or
    // a space does not.
    for (unsigned char c : id)
        if (!std::isalnum(c) || c >= 0x80) return false;
    return true;
}

// Strips spaces only, not tabs, at both ends; a text of nothing but spaces becomes empty.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

clsWSList& stationList() {
    if (!sharedState().wsList) raiseObjectNotSet();
    return *sharedState().wsList;
}

colWSData& climateCache() {
    if (!sharedState().wsData) raiseObjectNotSet();
    return *sharedState().wsData;
}

// Holds a flag true for the scope.
class FlagScope {
public:
    // The flag ends as false, not as it was before, so a second scope on the same flag within the
    // first would clear it early.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Deletes the decompressed copy of a climate file when the scope ends, however it ends.
class TempFileScope {
public:
    std::string path;
    TempFileScope() = default;
    TempFileScope(const TempFileScope&) = delete;
    TempFileScope& operator=(const TempFileScope&) = delete;
    ~TempFileScope() {
        // An exception leaving a destructor would end the program, so a failed delete is
        // swallowed. An empty path means that no copy was made.
        try {
            if (!path.empty()) sharedState().fileLibrary().OVDeleteFile(path, false, false, 0);
        } catch (...) {
        }
    }
};

}  // namespace

clsProjectEnv::clsProjectEnv()
    : stations_(std::make_shared<kv3dom::colWeatherStations>()), plot_(std::make_shared<clsPlotData>()) {}

// Asks the owning project, held weakly, for its type. Without a project or its info object the
// answer is 0, and the steps meant for one project type are skipped.
int32_t clsProjectEnv::projectType() const {
    const auto project = project_.lock();
    if (!project) return 0;
    const auto info =
        std::dynamic_pointer_cast<clsProjectInfo>(project->invoke("clsProjectInfo", CallKind::PropertyGet).toObject());
    if (!info) return 0;
    return info->GetPropValue(iProjectType).toLong();
}

bool clsProjectEnv::FindWeatherStations() {
    // Marks the calculation as running until the method is left, by whichever return or exception.
    FlagScope calculating(bCalculating_);
    const Variant latitude = GetPropValue(sLatitude), longitude = GetPropValue(sLongitude);
    // Coordinates that are not numeric end the search before the list, the cache or the stations
    // are touched.
    if (!IsNumeric(latitude) || !IsNumeric(longitude)) return false;
    clsWSList& list = stationList();
    list.UpdateWSConstr(static_cast<float>(Val(latitude.toString())), static_cast<float>(Val(longitude.toString())));
    if (!list.FindWeatherStations()) return false;
    // The list's elevation is taken as metres. A property in feet gets it converted, so 300 m is
    // stored as "984.25"; otherwise the metres are stored.
    const double metres = Val(list.sElevation());
    if (propertyAt(sElevation).iUnit == UnitFeet)
        SetPropValue(sElevation, Variant(Format(Variant(ConvertUnit(UnitMeters, UnitFeet, Variant(metres))), "0.00")));
    else SetPropValue(sElevation, Variant(Format(Variant(metres), "0.00")));
    // These three steps depend on their order: AddStations selects the cache entries, LoadEnvData
    // reads files for the selected ones, and BuildStationList copies from the entries. The result
    // of the loading is not looked at, so a true return means that stations were found, not that
    // their climate data were read.
    AddStations();
    LoadEnvData();
    BuildStationList();
    if (bJPCPProject_ && GetPropValue(bEstimateWeatherData).toBoolean()) CalcMonthlyData();
    // The daily blend is needed only for CRCP projects, so other types are spared the work.
    if (projectType() == CRCP) CalcDailyData();
    RecalcWeights();
    return true;
}

void clsProjectEnv::AddStations() {
    colWSData& cache = climateCache();
    const clsWSList& list = stationList();
    // Clearing first keeps the stations of an earlier search from being loaded and listed again;
    // their entries can stay in the cache with their data.
    cache.ClearSelections();
    // The count is held to WSP_MAX_SELECTED, so the loop cannot run past the index array of the
    // pick record.
    const tStationPick pick = list.GetPickRecord();
    for (int32_t k = 0; k < std::min(pick.i_num_selected, WSP_MAX_SELECTED); ++k)
        cache.Add(trimmed(list.sStationID(pick.i_selected_indexes[k])), "");
}

// Copies the selected cache entries into the project's station collection. Place and description
// come from the entry, while weight and Thornthwaite index come from the station list, looked up
// by the entry's station index.
void clsProjectEnv::BuildStationList() {
    const clsWSList& list = stationList();
    stations_->ClearSelections();
    std::vector<std::shared_ptr<clsWSData>> selected;
    for (const auto& entry : climateCache().entries())
        if (entry->bSelected()) selected.push_back(entry);
    for (const auto& entry : selected) {
        const auto station = stations_->Add("", entry->sStationID());
        // CalcMonthlyData and CalcDailyData use this key to get back to the climate data; a
        // station whose key is not in the cache adds nothing to their sums.
        station->setSWSDataKey(entry->Key());
        station->setSElevation(SingleText(entry->xElevation()));
        station->setSLatitude(SingleText(entry->xLatitude()));
        station->setSLongitude(SingleText(entry->xLongitude()));
        station->setSDescription(entry->sDescription());
        station->setXWeight(list.xStationWeight(entry->iStationIndex()));
        station->setIThornwaite(list.iThornwaite(entry->iStationIndex()));
    }
}

// Goes the other way from BuildStationList: the project's selected stations decide which cache
// entries are selected, without a new search.
void clsProjectEnv::ReselectStations() {
    colWSData& cache = climateCache();
    cache.ClearSelections();
    std::vector<std::shared_ptr<clsWeatherStation>> selected;
    for (const auto& station : stations_->stations())
        if (station->bSelected()) selected.push_back(station);
    for (const auto& station : selected) cache.Add(station->sStationID(), "");
}

bool clsProjectEnv::loadEntry(clsWSData& entry, const DispatchPtr& db, DispatchPtr& recordset) {
    // The cast to a reference throws for a foreign object; LoadEnvData has already checked the
    // same object before calling.
    auto& functions = dynamic_cast<ovdatlib::clsDBFunctions&>(*db);
    // Receives the path of the decompressed copy. The normal exits below close the connection
    // first, so the file is no longer held open when the scope deletes it.
    TempFileScope temp;
    if (!OpenDBCompressed(functions, entry.sFile(), temp.path)) return false;
    // Each table must be a table of the columns read: a view in its place could compute without
    // end. Nothing of the file is taken when one is not.
    for (const ClimateTable* t : {&kMonthlyTable, &kHourlyTable, &kDailyTable})
        if (!functions.HoldsTable(t->table, t->columns)) {
            functions.CloseConnection();
            logEvent(std::nullopt, "LoadEnvData",
                     "The climate file \"" + entry.sFile() + "\" holds no table " + t->table +
                         " with the columns it needs; its climate data are not read.",
                     kTypeWarning);
            return false;
        }
    const auto read = [&](const ClimateTable& t, auto load) {
        // The row and time bounds are put on the recordset before it opens, so they apply to the
        // query itself. A table that does not open is passed over and the next one is still read.
        functions.BoundReads(recordset, t.rows, kClimateQuerySeconds);
        if (!functions.OpenRecordSet(recordset, queryOf(t), ovdatlib::ADOCursorForwardOnly, ovdatlib::ADOLockReadOnly,
                                     ovdatlib::ADOCommandText, t.cacheSize))
            return;
        load(recordset);
        functions.CloseRecordSet(recordset);
    };
    // The monthly table is read for every project type, so an entry first loaded for one kind
    // of project serves the others as well.
    read(kMonthlyTable, [&](const DispatchPtr& rs) { entry.LoadMonthlyRows(rs); });
    read(kHourlyTable, [&](const DispatchPtr& rs) { entry.LoadHourlyRows(rs); });
    read(kDailyTable, [&](const DispatchPtr& rs) { entry.LoadDailyRows(rs); });
    functions.CloseConnection();
    // Set after the last read, so an exception in between leaves the entry pending for the next
    // LoadEnvData. Once set, the file is not read again for this entry.
    entry.setBDataLoaded(true);
    return true;
}

bool clsProjectEnv::LoadEnvData() {
    // Declared outside the try block so that the handler can still close whatever was open.
    DispatchPtr db, recordset;
    try {
        db = TryCreateObject("projOVDataLibrary.clsDBFunctions");
        recordset = TryCreateObject("ADODB.Recordset");
        auto functions = std::dynamic_pointer_cast<ovdatlib::clsDBFunctions>(db);
        if (!functions || !recordset) raiseObjectNotSet();
        functions->setClsEventLog(sharedState().eventLog);
        if (sharedState().eventLog) sharedState().eventLog->bClear(true);
        // Only selected entries without data are read, which makes repeated calls cheap. They are
        // gathered before any loading starts.
        std::vector<std::shared_ptr<clsWSData>> pending;
        for (const auto& entry : climateCache().entries())
            if (entry->bSelected() && !entry->bDataLoaded()) pending.push_back(entry);
        for (const auto& entry : pending) {
            const std::string id = entry->sStationID();
            // The id becomes a file name: only a plain one is opened.
            if (!isPlainId(id)) {
                logEvent(std::nullopt, "LoadEnvData",
                         "The station id \"" + id + "\" is not a plain name; its climate data are not read.",
                         kTypeWarning);
                // A refused id costs only its own station; the remaining files are still read and
                // the method can still return true.
                continue;
            }
            entry->setSFile(sharedState().fileLibrary().AddDirSep(sharedState().sEnvDatabasePath()) + id + ".envdb");
            // A file that cannot be used leaves its entry unloaded, and the loop goes on. Only an
            // exception ends the whole run with false.
            loadEntry(*entry, db, recordset);
        }
        return true;
    } catch (...) {
        // The error is logged before the cleanup, whose own failures are swallowed because there
        // may be nothing open to close. Entries loaded before the failure keep their data.
        logEvent(currentError(), "LoadEnvData", {}, kTypeWarning);
        try {
            if (auto functions = std::dynamic_pointer_cast<ovdatlib::clsDBFunctions>(db)) {
                functions->CloseRecordSet(recordset);
                functions->CloseConnection();
            }
        } catch (...) {
        }
        return false;
    }
}

void clsProjectEnv::CalcMonthlyData() {
    std::vector<float> rain(kMonths, 0.0f);
    colWSData& cache = climateCache();
    for (const auto& station : stations_->stations()) {
        // Deselected stations and those whose cache entry is gone are left out of the sum.
        if (!station->bSelected() || !cache.Exists(Variant(station->sWSDataKey()))) continue;
        const auto entry = cache.Item(Variant(station->sWSDataKey()));
        // Weighted sum in inches: weights 0.6 and 0.4 with 3 and 2 inches give 1.8 + 0.8 = 2.6.
        // The weights are used as they stand, with no division by their total.
        for (int32_t m = 0; m < kMonths; ++m)
            rain[static_cast<std::size_t>(m)] += station->xWeight() * entry->MonthlyRainfall(m);
    }
    tProperty& property = propertyAt(sMonthlyAvgRainfall);
    tArray& values = arrayAt(sMonthlyAvgRainfall);
    bool converted = true;
    if (property.iUnit != UnitInches) {
        // The sums in inches, converted into the property's unit by one call.
        tProperty inches;
        // A temporary property and array carry type, unit and bounds, because the conversion works
        // on such a pair.
        inches.iDataType = DataTypeSingle;
        inches.iUnit = UnitInches;
        tArray sums;
        sums.iNumElements = kMonths;
        sums.iUpperBound = kMonths - 1;
        sums.xSingle = rain;
        converted = ConvertPropValueArray(inches, sums, property.iUnit);
        rain = sums.xSingle;
    }
    // If the conversion failed, the stored rainfall stays as it was. The array is grown to twelve
    // elements when shorter and never cut.
    if (converted) {
        if (values.iNumElements < kMonths) {
            values.iNumElements = kMonths;
            values.iLowerBound = 0;
            values.iUpperBound = kMonths - 1;
        }
        if (values.sString.size() < static_cast<std::size_t>(values.iNumElements))
            values.sString.resize(static_cast<std::size_t>(values.iNumElements));
        for (int32_t m = 0; m < kMonths; ++m)
            values.sString[static_cast<std::size_t>(m)] = SingleText(rain[static_cast<std::size_t>(m)]);
    }
    // Raised even when the values could not be converted, so listeners hear of every calculation.
    raiseDataChange(MonthlyData, Variant(int32_t{0}), nothing());
}

void clsProjectEnv::CalcDailyData() {
    // The loops add to these arrays, so a result left from an earlier run must be cleared first.
    dailyMin_.fill(0.0f);
    dailyMax_.fill(0.0f);
    colWSData& cache = climateCache();
    for (const auto& station : stations_->stations()) {
        if (!station->bSelected() || !cache.Exists(Variant(station->sWSDataKey()))) continue;
        const auto entry = cache.Item(Variant(station->sWSDataKey()));
        const float w = station->xWeight();
        for (int32_t d = 0; d < kDays; ++d) {
            // Each day is blended like the monthly rain: minima of 10 and 5 with weights 0.6 and
            // 0.4 give 8. Nothing is converted and no event is raised here.
            dailyMin_[static_cast<std::size_t>(d)] += w * entry->DailyMinTemp(d);
            dailyMax_[static_cast<std::size_t>(d)] += w * entry->DailyMaxTemp(d);
        }
    }
}

// Scales the weights of the selected stations to a sum of 1, stores their mean Thornthwaite index
// and names the station with the largest weight as the closest. Indexes 2 and 3 average 2.5 and
// are stored as 2; 3 and 4 average 3.5 and are stored as 4. With no station selected the index
// becomes 0.
void clsProjectEnv::RecalcWeights() {
    const int32_t n = stations_->iNumSelected();
    float sum = 0.0f;
    int32_t thornthwaite = 0;
    std::vector<std::shared_ptr<clsWeatherStation>> selected;
    for (const auto& station : stations_->stations()) {
        if (!station->bSelected()) continue;
        selected.push_back(station);
        sum += station->xWeight();
        thornthwaite += station->iThornwaite();
    }
    // Halves go to the even neighbour.
    SetPropValue(iThornwaite,
                 n == 0 ? Variant(int32_t{0}) : Variant(Variant(static_cast<double>(thornthwaite) / n).toLong()));
    // A sum of practically zero cannot be divided by; the weights and the closest station then
    // stay as they are.
    if (std::fabs(sum) <= 0.00001f) return;
    float largest = 0.0f;
    for (const auto& station : selected) {
        // Weights of 2, 1 and 1 become 0.5, 0.25 and 0.25.
        const float w = station->xWeight() / sum;
        station->setXWeight(w);
        // The comparison is strict, so the first of several equal weights stays the closest. The
        // key is rewritten each time a larger weight turns up and ends on the largest.
        if (w > largest) {
            largest = w;
            SetPropValue(sClosestWSKey, Variant(station->sKey()));
        }
    }
}

void clsProjectEnv::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex) {
    // A missing or negative index means the property itself, not an element, and is reported as -1
    // in the event.
    const bool element = iIndex && *iIndex >= 0;
    if (!element) {
        // Switching the estimate on recalculates the rainfall at once, so the MonthlyData event
        // comes before the event of the switch itself.
        if (storeValue(ai_ID, Value) && ai_ID == bEstimateWeatherData && Value.toBoolean()) CalcMonthlyData();
    } else if (storeElement(ai_ID, *iIndex, Value) && ai_ID == sMonthlyAvgRainfall && *iIndex < plot_->iNumPoints()) {
        // The chart's series has its points once the chart was set up; the value is stored and
        // raised either way.
        plot_->setXYData(static_cast<int16_t>(*iIndex), static_cast<float>(Val(Value.toString())));
    }
    raiseDataChange(ai_ID, Value, Variant(element ? *iIndex : int32_t{-1}));
}

void clsProjectEnv::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    if (bConvertValue) {
        convertUnit(ai_ID, iNewUnit);
        return;
    }
    // Without conversion the number keeps its value and only its unit changes; no event is raised
    // here.
    propertyAt(ai_ID).iUnit = iNewUnit;
}

void clsProjectEnv::InitPlot(std::optional<ChartPtr> ao_Chart) {
    using namespace platform::chart;
    plot_->setXHoleValue(kHole);
    // Gives the series its twelve points. Until this has run, SetPropValue may find no point to
    // update for a new monthly value.
    plot_->setINumPoints(kMonths);
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    ChartBatch batch(chart);
    ChartGroup& group = chart.group(1);
    group.SetChartType(static_cast<int32_t>(ChartType::Bar));
    group.Data()->SetNumSeries(1);
    group.Data()->SetNumPoints(1, kMonths);
    group.Data()->SetHoleValue(kHole);
    group.styles().Item(1)->Fill()->SetColor(static_cast<int32_t>(rgb(0, 0, 255)));
    Axis& y = chart.axis(AxisId::Y);
    envcharts::greyGrid(y);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Max()->SetIsDefault(true);
    Axis& x = chart.axis(AxisId::X);
    x.SetAnnotationMethod(static_cast<int32_t>(Annotation::ValueLabels));
    // Old labels are removed first, so that setting up the same chart again does not add a second
    // set.
    x.ValueLabels()->RemoveAll();
    const tArray& months = arrayAt(sMonthlyAvgRainfall);
    const auto& language = sharedState().language;
    for (int32_t m = 0; m < kMonths; ++m) {
        // A month without a string id falls back to id 0, and without a language object the label
        // stays blank. Bars are numbered from 1, matching the X range of 1 to 12 in
        // PlotWeatherData.
        const int32_t id =
            static_cast<std::size_t>(m) < months.iStringID.size() ? months.iStringID[static_cast<std::size_t>(m)] : 0;
        const std::string name = language ? language->sStringTable(id) : std::string();
        x.ValueLabels()->Add(m + 1, name.substr(0, 3));
    }
}

bool clsProjectEnv::PlotWeatherData(int32_t iEnvData, std::optional<ChartPtr> ao_Chart) {
    using namespace platform::chart;
    plot_->setXMinX(1);
    plot_->setXMaxX(kMonths);
    plot_->setXMinY(0);
    // Only rainfall has a chart. Other data still return true, with just the plot's bounds set.
    if (iEnvData != sMonthlyAvgRainfall) return true;
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    tArray values = arrayAt(sMonthlyAvgRainfall);
    // The whole series is reloaded from the stored texts, so the picture does not depend on the
    // single points that SetPropValue updated.
    plot_->SetYDataArray(values, DataTypeString);
    CopyPlotDataToChart(chart.shared_from_this(), 1, *plot_, false, true);
    {
        ChartBatch batch(chart);
        chart.axis(AxisId::Y).Title()->SetText("Rainfall (" +
                                               envcharts::unitText(propertyAt(sMonthlyAvgRainfall).iUnit) + ")");
        chart.axis(AxisId::X).Title()->SetText("Month");
    }
    // The picture is saved only when the hidden chart was used; a chart passed in by the caller is
    // left to the caller.
    if (DrawsOnHiddenChart(ao_Chart)) SaveReportImage("monthlyrain.png", false);
    return true;
}

const MemberTable& clsProjectEnv::memberTable() const {
    using C = clsProjectEnv;
    static const MemberTable table("clsProjectEnv", {
                                                        method<&C::InitPlot>("InitPlot"),
                                                        method<&C::PlotWeatherData>("PlotWeatherData"),
                                                        method<&C::FindWeatherStations>("FindWeatherStations"),
                                                        method<&C::AddStations>("AddStations"),
                                                        propertyMembers::iNumProperties,
                                                        propertyMembers::GetPropValue,
                                                        propertyMembers::SetPropValue,
                                                        propertyMembers::GetPropUDT,
                                                        propertyMembers::GetArrayUDT,
                                                        propertyMembers::bAllowEventsGet,
                                                        propertyMembers::bAllowEventsLet,
                                                        getter<&C::colWeatherStations>("colWeatherStations"),
                                                        method<&C::LoadEnvData>("LoadEnvData"),
                                                        getter<&C::bCalculating>("bCalculating"),
                                                        letter<&C::setBCalculating>("bCalculating"),
                                                        method<&C::CalcMonthlyData>("CalcMonthlyData"),
                                                        getter<&C::clsMonthlyDataPlot>("clsMonthlyDataPlot"),
                                                        method<&C::RecalcWeights>("RecalcWeights"),
                                                        propertyMembers::SetUnit,
                                                        method<&C::CalcDailyData>("CalcDailyData"),
                                                    });
    return table;
}

}  // namespace kv3dom
