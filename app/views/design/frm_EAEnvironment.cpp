/*
 * Shows and edits one of four hourly weather series as a grid column and a chart curve that mirror
 * each other. User edits go to the bound environment object, whose change notifications arrive in
 * RefreshProperty, and that updates the grid, the curve and the controls. Hour h, counted from 0,
 * sits in grid row h + 1 and at chart point h + 1, and much of the index arithmetic follows from
 * that. Three editing modes decide what else moves with a changed point: nothing, the half-sine
 * arcs between daily highs and lows, or neighbouring temperatures. The curve, its selection marker
 * and the high/low markers live in the chart; mxHourly is a working copy that has to be refreshed
 * with copySeries1 before a calculation relies on it.
 */
#include "app/views/design/frm_EAEnvironment.h"

#include "app/views/design/PickerDates.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/HourlyModePictures.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/InputCharts.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "shared/utility/MessageBoxHook.h"

namespace kestravo3 {

namespace {

using platform::automation::Arg;
using platform::automation::DispId;
using platform::automation::Format;
using platform::automation::SafeArray;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::DatePicker;
using platform::forms::OptionButton;
namespace chart = platform::chart;
namespace e = kv3dom;
namespace sysColor = platform::automation::sysColor;

constexpr int kDesignWidth = 6972;
constexpr int kDesignHeight = 6492;
constexpr float kMinWidth = 7000;
constexpr float kMinHeight = 6500;
constexpr int32_t kHoursDefinition = 23;
constexpr int32_t kEAEnvDataDefinition = 25;
constexpr int16_t kAlignLeftCenter = 1;
constexpr int16_t kAlignRightCenter = 7;
constexpr int32_t kValueCol = 2;
constexpr int32_t kTypeCol = 3;
constexpr int kButtonPixels = 42;

// Positions and sizes are in twips, and a row that names a parent frame is placed relative to that
// frame. The index -1 marks a control that stands alone; other indexes are the ones the control
// lookups pass along with the name.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 180, 1380, 255, "Data to display:", kTransparent | kBold},
    {"cboSelectedData", -1, ControlKind::ComboBox, nullptr, 1560, 120, 1872, 288},
    {"lblConstructionDate", -1, ControlKind::Label, nullptr, 120, 660, 1380, 255, "Construction Date:", kTransparent},
    {"dtpConstructionDate", -1, ControlKind::DatePicker, nullptr, 1560, 540, 1872, 312},
    {"Label1", 7, ControlKind::Label, nullptr, 120, 1020, 1380, 255, "Construction Time:", kTransparent},
    {"cboConstructionTime", -1, ControlKind::ComboBox, nullptr, 1560, 960, 1872, 288},
    {"chkAutoUpdate", -1, ControlKind::CheckBox, nullptr, 120, 1380, 3252, 252, "Prompt to update hourly data"},
    {"Frame2", -1, ControlKind::Frame, nullptr, 120, 1680, 3312, 1992, "Display Tools"},
    {"lblTools", 1, ControlKind::Label, "Frame2", 120, 360, 900, 255, "Unit:", kTransparent},
    {"unitControls", -1, ControlKind::UnitSelector, "Frame2", 1080, 240, 1596, 312},
    {"optUnitsX", 0, ControlKind::OptionButton, "Frame2", 120, 720, 2400, 312, "Elapsed Time"},
    {"optUnitsX", 1, ControlKind::OptionButton, "Frame2", 120, 1140, 2400, 312, "Time of Day"},
    {"chkAutoscale", -1, ControlKind::CheckBox, "Frame2", 120, 1560, 2400, 252, "Autoscale"},
    {"Frame1", -1, ControlKind::Frame, nullptr, 3540, 2100, 3432, 1572, "Weather Data Tools"},
    {"cmdTools", 0, ControlKind::CommandButton, "Frame1", 180, 240, 900, 492, "&Estimate"},
    {"cmdTools", 1, ControlKind::CommandButton, "Frame1", 1260, 240, 1980, 492, "Estimate &All"},
    {"optTemp", 0, ControlKind::OptionButton, "Frame1", 180, 960, 900, 492, nullptr, kGraphical},
    {"optTemp", 1, ControlKind::OptionButton, "Frame1", 1260, 960, 900, 492, nullptr, kGraphical},
    {"optTemp", 2, ControlKind::OptionButton, "Frame1", 2340, 960, 900, 492, nullptr, kGraphical},
    {"grdHourly", -1, ControlKind::Grid, nullptr, 3540, 120, 3432, 1800},
    {"chartHourly", -1, ControlKind::Chart, nullptr, 120, 3720, 6072, 2412},
};

// Indexed by the same number as the optTemp buttons and their pictures, so the order here has to
// follow the button order.
constexpr const char* kModeTips[] = {"Move single points", "Move daily highs and lows",
                                     "Move points with their neighbours"};

// Returns the zero-based hour of a change, or -1 when the notification carries no index, which the
// callers take as a change of the whole series.
int32_t indexOf(const Variant& vIndexes) {
    if (vIndexes.isEmpty() || vIndexes.isNull()) return -1;
    return vIndexes.toLong();
}

// A value of the chart's curve as the editing rules hold it: the hole value is an empty hour.
float fromChart(double y, double hole) {
    // Both sides are narrowed to float before comparing, so a hole value that lost precision on
    // its way through a float still counts as a hole. Empty hours are NaN from here on.
    return static_cast<float>(y) == static_cast<float>(hole) ? std::nanf("") : static_cast<float>(y);
}
double toChart(float v, double hole) { return hourly::isHole(v) ? hole : static_cast<double>(v); }

// The 73 values as texts in a format; an empty hour stays an empty text.
SafeArray texts(const hourly::Values& v, std::string_view pattern) {
    // The bounds are 0 to 72 inclusive, so the array index is the hour itself.
    SafeArray a(platform::automation::VarType::String, {{0, hourly::kHours - 1}});
    for (int32_t h = 0; h < hourly::kHours; ++h) {
        const float x = v[static_cast<std::size_t>(h)];
        a.set({h}, Variant(hourly::isHole(x) ? std::string() : Format(Variant(x), pattern)));
    }
    return a;
}

}  // namespace

frm_EAEnvironment::frm_EAEnvironment(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, parent) {}

void frm_EAEnvironment::SetLocationTitle() { SetLocationLabel("Environment"); }

std::shared_ptr<chart::Chart> frm_EAEnvironment::chart() const {
    return control<chart::ChartWidget>("chartHourly")->chart();
}

bool frm_EAEnvironment::modeOn(Mode mode) const { return control<OptionButton>("optTemp", mode)->value(); }

// Returns 0 while no environment is bound. Callers test the result against the range from
// sHourlyAvgTemp to sHourlyOvercast before using it, and that test also stands in for a null check
// in the autoscale handler, so 0 has to stay outside the range.
int32_t frm_EAEnvironment::shownVariable() const {
    if (!mclsEAEnvironment) return 0;
    return mclsEAEnvironment->GetPropValue(e::iSelectedVariable).toLong();
}

// The controls have to be laid out first, because everything after looks them up by name. The
// starting values of the check boxes and options are set before the handlers are attached, so
// setting them cannot run a handler while no environment is bound.
void frm_EAEnvironment::Form_Load() {
    layoutControls(kControls);
    // Gives the command buttons a fixed height of 42 pixels in place of the 492 twips from the
    // table.
    for (const auto& c : Controls())
        if (c.typeName == std::string("CommandButton") && c.widget)
            c.widget->setFixedHeight(platform::forms::twipsToPixels(kButtonPixels * giTwipsPerPixelY));
    control<CheckBox>("chkAutoUpdate")->setValue(CheckBox::Checked);
    control<CheckBox>("chkAutoscale")->setValue(CheckBox::Checked);
    control<OptionButton>("optUnitsX", 1)->setValue(true);
    control<QPushButton>("cmdTools", 0)
        ->setToolTip(
            "Estimate only the selected hourly data using the geographic location, construction date, and "
            "construction time.");
    control<QPushButton>("cmdTools", 1)
        ->setToolTip(
            "Estimate all hourly data using the geographic location, construction date, and construction "
            "time.");
    for (int i = 0; i < 3; ++i) {
        auto* option = control<OptionButton>("optTemp", i);
        const QPixmap picture = hourlyModePicture(i);
        option->setIcon(QIcon(picture));
        option->setIconSize(picture.size());
        option->setToolTip(kModeTips[i]);
    }
    control<OptionButton>("optTemp", SinglePoint)->setValue(true);

    // The grid's look that InitGrid does not set.
    auto g = grid("grdHourly");
    auto& f = g->flex();
    // The Hour and Time columns are the fixed ones; the values start in column 2, which is
    // kValueCol.
    f.SetFixedCols(2);
    f.SetScrollBars(2);
    f.SetBackColorBkg(sysColor::ButtonFace);
    f.SetFontName("MS Sans Serif");
    f.SetFontSize(7.8f);

    on(control<ComboBox>("cboSelectedData"), &ComboBox::clickEvent, "cboSelectedData_Click",
       [this] { cboSelectedData_Click(); });
    on(control<ComboBox>("cboConstructionTime"), &ComboBox::clickEvent, "cboConstructionTime_Click",
       [this] { cboConstructionTime_Click(); });
    on(control<DatePicker>("dtpConstructionDate"), &DatePicker::change, "dtpConstructionDate_Change",
       [this] { dtpConstructionDate_Change(); });
    // Both options share one handler without an index, since UpdateTimeAxis reads for itself which
    // of the two is set.
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optUnitsX", i), &OptionButton::clickEvent, "optUnitsX_Click",
           [this] { UpdateTimeAxis(); });
    on(control<CheckBox>("chkAutoscale"), &CheckBox::clickEvent, "chkAutoscale_Click", [this] {
        const int32_t v = shownVariable();
        if (v >= e::sHourlyAvgTemp && v <= e::sHourlyOvercast)
            mclsEAEnvironment->PlotHourlyData(v, chart(), control<CheckBox>("chkAutoscale")->value());
    });
    for (int i = 0; i < 2; ++i)
        on(control<QPushButton>("cmdTools", i), &QPushButton::clicked, "cmdTools_Click",
           [this, i] { cmdTools_Click(i); });
    for (int i = 0; i < 3; ++i)
        on(control<OptionButton>("optTemp", i), &OptionButton::clickEvent, "optTemp_Click",
           [this, i] { optTemp_Click(i); });
    onUnitChange("unitControls", -1, "unitControls_Change", [this](int32_t u) { unitControls_Change(u); });

    auto* chartWidget = control<chart::ChartWidget>("chartHourly");
    QObject::connect(chartWidget, &chart::ChartWidget::mouseMoved, this, [this](int button, int, double x, double y) {
        handle("chartHourly_MouseMove", [&] { chartHourly_MouseMove(button, x, y); });
    });
    QObject::connect(chartWidget, &chart::ChartWidget::mouseReleased, this, [this](int button, int, double, double) {
        handle("chartHourly_MouseUp", [&] { chartHourly_MouseUp(button); });
    });

    // AfterEdit passes the row as its first argument and the new value as its third. A click and a
    // move to another cell both select the chart point of the current row, with no conversion
    // because row and point numbers agree: row 6 is point 6, which is hour 5.
    g->events().advise([this](DispId id, std::span<Arg> args) {
        switch (id) {
        case OVIGrid::gridEvents::AfterEdit:
            handle("grdHourly_AfterEdit", [&] { grdHourly_AfterEdit(args[0].value().toLong(), args[2].value()); });
            break;
        case OVIGrid::gridEvents::Updated: handle("grdHourly_Updated", [&] { grdHourly_Updated(); }); break;
        case OVIGrid::gridEvents::Click:
        case OVIGrid::gridEvents::RowColChange:
            handle("grdHourly_RowColChange", [&] { SelectPoint(grid("grdHourly")->flex().Row()); });
            break;
        default: break;
        }
    });
}

void frm_EAEnvironment::Form_Unload() {
    construction_.reset();
    mclsEAEnvironment.release();
}

// Keeps the chart's top left corner and stretches it to the right and bottom edges of the page.
// With the chart at 120, 3720 and a page of 6972 by 6492 twips, it becomes 6852 wide and 2772
// high.
void frm_EAEnvironment::Form_Resize() {
    QWidget* c = controlWidget("chartHourly");
    const auto place = platform::forms::geometryTwips(*c);
    SetControlSize(*c, static_cast<float>(platform::forms::pixelsToTwips(width()) - place.left),
                   static_cast<float>(platform::forms::pixelsToTwips(height()) - place.top));
}

// The order matters: LoadAllData reads the bound object, and it selects items in combo boxes that
// InitControls must have filled by then.
void frm_EAEnvironment::setClsEAEnvironment(std::shared_ptr<kv3dom::clsEAEnvironment> environment) {
    bind(mclsEAEnvironment, std::move(environment), &frm_EAEnvironment::mclsEAEnvironment_DataChange,
         "mclsEAEnvironment_DataChange");
    InitControls();
    LoadAllData();
}

void frm_EAEnvironment::InitControls() {
    Refresh scope(*this);  // filling a combo selects an item: no edit
    const auto& definitions = e::sharedState().definitions;
    // Without definitions both combo boxes are left unfilled.
    if (!definitions) return;
    FillComboFromDefinition(definitions->GetDefinition(kHoursDefinition), *control<ComboBox>("cboConstructionTime"));
    FillComboFromDefinition(definitions->GetDefinition(kEAEnvDataDefinition), *control<ComboBox>("cboSelectedData"));
}

void frm_EAEnvironment::LoadAllData() {
    if (!mclsEAEnvironment) return;
    // Sizes the grid before the selected variable is refreshed, as that refresh writes into all 73
    // value rows.
    InitGrid();
    Refresh scope(*this);
    for (const int32_t id : {e::iSelectedVariable, e::iConstructionTime, e::dConstructionDate})
        RefreshProperty(id, mclsEAEnvironment->GetPropValue(id), Variant());
}

void frm_EAEnvironment::mclsEAEnvironment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// --- the grid -------------------------------------------------------------------------------

void frm_EAEnvironment::InitGrid() {
    auto g = grid("grdHourly");
    auto& f = g->flex();
    f.SetRedraw(false);
    // One row for each hour plus the heading row.
    g->SetRows(hourly::kHours + 1);
    g->SetCols(4);
    f.SetBorderStyle(1);
    // The Type column starts with width 0 and so is hidden; optTemp_Click widens it for the
    // high/low mode.
    constexpr int32_t widths[] = {500, 700, 1300, 0};
    constexpr int16_t alignments[] = {kAlignRightCenter, kAlignRightCenter, kAlignRightCenter, kAlignLeftCenter};
    for (int32_t c = 0; c < 4; ++c) {
        g->SetColWidth(c, widths[c]);
        f.SetColAlignment(c, alignments[c]);
    }
    f.SetTextMatrix(0, 0, "Hour");
    f.SetTextMatrix(0, 1, "Time");
    f.SetTextMatrix(0, kTypeCol, "Type");
    g->SetColAllowEdit(kValueCol, true);
    g->SetColAllowEdit(kTypeCol, false);
    g->FillBackground(1, hourly::kHours, kTypeCol, kTypeCol, sysColor::ButtonFace, true);
    f.SetScrollTrack(true);
    // The construction time is used as an hour of the day, and hour 0 of the series falls on it.
    // Without an environment the times start at midnight.
    const int32_t t0 = mclsEAEnvironment ? mclsEAEnvironment->GetPropValue(e::iConstructionTime).toLong() : 0;
    for (int32_t r = 1; r <= hourly::kHours; ++r) {
        f.SetTextMatrix(r, 0, std::to_string(r - 1));
        // The time is given as a fraction of days. With a construction time of 8, row 1 is 8/24
        // and reads 8 AM, while row 18 is 25/24 and reads 1 AM; the whole day drops out because
        // the pattern shows the hour alone.
        f.SetTextMatrix(r, 1, platform::automation::FormatDate((t0 + r - 1) / 24.0, "h AM/PM"));
    }
    f.SetRedraw(true);
}

void frm_EAEnvironment::SetValueHeading(int32_t variable) {
    // A lambda, so that the unit is looked up just for the two variables whose heading shows one.
    // The stored unit number counts from 1 and the text lookup from 0, hence the subtraction.
    // Without definitions the unit text is empty.
    const auto unitText = [&] {
        const auto& definitions = e::sharedState().definitions;
        return definitions ? definitions->sUnitText(mclsEAEnvironment->GetPropUDT(variable).iUnit - 1) : std::string();
    };
    std::string heading;
    switch (variable) {
    case e::sHourlyAvgTemp: heading = "Temp (" + unitText() + ")"; break;
    case e::sHourlyAvgWindSpeed: heading = "Wind (" + unitText() + ")"; break;
    case e::sHourlyAvgHumidity: heading = "Humidity (%)"; break;
    case e::sHourlyOvercast: heading = "Cloud Cover (%)"; break;
    default: return;
    }
    grid("grdHourly")->flex().SetTextMatrix(0, kValueCol, heading);
}

// A negative index rewrites the heading and all 73 values with drawing switched off; an index from
// 0 to 72 rewrites a single cell. Larger indexes and other properties are ignored.
void frm_EAEnvironment::FillValueColumn(int32_t variable, int32_t index) {
    if (variable < e::sHourlyAvgTemp || variable > e::sHourlyOvercast) return;
    auto& f = grid("grdHourly")->flex();
    if (index < 0) {
        f.SetRedraw(false);
        SetValueHeading(variable);
        for (int32_t h = 0; h < hourly::kHours; ++h)
            f.SetTextMatrix(h + 1, kValueCol, Format(mclsEAEnvironment->GetPropValue(variable, h), "0.0"));
        f.SetRedraw(true);
        return;
    }
    if (index >= hourly::kHours) return;
    f.SetTextMatrix(index + 1, kValueCol, Format(mclsEAEnvironment->GetPropValue(variable, index), "0.0"));
    // Lets pending events run so that a single changed value can appear during a drag. A mouse
    // move that arrives in this way is turned back by the mbInMouseMove test in
    // chartHourly_MouseMove.
    platform::system::yieldEvents();
}

// --- the chart ------------------------------------------------------------------------------

void frm_EAEnvironment::PrepareChart() {
    const int32_t v = shownVariable();
    if (v < e::sHourlyAvgTemp || v > e::sHourlyOvercast) return;
    auto c = chart();
    // The general set-up comes first; the layout, the extra series and their styles below are then
    // put on top of it.
    mclsEAEnvironment->InitHourlyChart(v, c);
    // The curve (series 1) with the selection marker (series 2: one point, hidden while its y is
    // the hole value) and the high/low markers (series 3), each with an x of its own.
    e::ChartBatch batch(*c);
    auto& data = *c->group(1).Data();
    data.SetLayout(static_cast<int32_t>(chart::DataLayout::General));
    data.SetNumSeries(3);
    // The selection marker has one permanent point, so showing and hiding it is a matter of its y
    // value. The high/low series begins with no points and is filled by MarkHiLo.
    data.SetNumPoints(2, 1);
    data.SetY(2, 1, data.HoleValue());
    data.SetNumPoints(3, 0);
    auto& styles = c->group(1).styles();
    for (int s = 2; s <= 3; ++s) {
        styles.Item(s)->Line()->SetPattern(static_cast<int32_t>(chart::LinePattern::None));
        styles.Item(s)->Symbol()->SetColor(s == 2 ? 0x0000C0 : 0x008000);  // red; green
        styles.Item(s)->Symbol()->SetShape(
            static_cast<int32_t>(s == 2 ? chart::SymbolShape::Dot : chart::SymbolShape::Diamond));
        styles.Item(s)->Symbol()->SetSize(s == 2 ? 8 : 9);
    }
    data.SetSeriesDisplay(
        3, static_cast<int32_t>(modeOn(HighLow) ? chart::SeriesDisplay::Show : chart::SeriesDisplay::Hide));
    // The selection marker was just hidden: the next point pointed at is selected anew.
    miSelectedPoint = 0;
    // The chart set-up titles the time axis as elapsed time: the chosen time display stays.
    UpdateTimeAxis();
}

// Each step needs the one before: the series must exist before values are plotted, the working
// copy is read back from the plotted curve, and MarkHiLo searches that same curve. PrepareChart
// has emptied the high/low series, so in that mode the markers must be found again.
void frm_EAEnvironment::RedrawCurve() {
    PrepareChart();
    UpdatePlot(shownVariable(), -1);
    copySeries1();
    if (modeOn(HighLow)) MarkHiLo();
}

// The point counts from 1, unlike the hour in the model, and -1 replots the whole curve. A point
// of 0 or above 73 is ignored.
void frm_EAEnvironment::UpdatePlot(int32_t variable, int32_t point) {
    if (variable < e::sHourlyAvgTemp || variable > e::sHourlyOvercast) return;
    auto c = chart();
    if (point == -1) {
        mclsEAEnvironment->PlotHourlyData(variable, c, control<CheckBox>("chkAutoscale")->value());
        return;
    }
    if (point < 1 || point > hourly::kHours) return;
    auto& data = *c->group(1).Data();
    // An empty hour is a hole in the curve, not a 0.
    const std::string text = mclsEAEnvironment->GetPropValue(variable, point - 1).toString();
    const double y = text.empty() ? data.HoleValue() : platform::automation::Val(text);
    data.SetY(1, point, y);
    // The selection marker, and the chosen high/low marker if there is one, take the new y so that
    // they travel with the point. The marker number can date from an earlier marking, so it is
    // checked against the present number of markers before use.
    if (markerShown()) {
        data.SetY(2, 1, y);
        if (data.NumSeries() >= 3 && miSelectedMarker >= 1 && miSelectedMarker <= data.NumPoints(3))
            data.SetY(3, miSelectedMarker, y);
    }
}

// The flag handed to UpdateXAxis is true for elapsed time and false for time of day.
void frm_EAEnvironment::UpdateTimeAxis() {
    if (!mclsEAEnvironment) return;
    if (control<OptionButton>("optUnitsX", 0)->value()) mclsEAEnvironment->UpdateXAxis(true, chart());
    else if (control<OptionButton>("optUnitsX", 1)->value()) mclsEAEnvironment->UpdateXAxis(false, chart());
}

// --- refreshing -----------------------------------------------------------------------------

void frm_EAEnvironment::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    switch (iPropID) {
    case e::sHourlyAvgTemp:
    case e::sHourlyAvgWindSpeed:
    case e::sHourlyAvgHumidity:
    case e::sHourlyOvercast: {
        const int32_t index = indexOf(vIndexes);
        FillValueColumn(iPropID, index);
        // Turns the hour into a chart point, so hour 0 becomes point 1, while -1 is passed on
        // unchanged to mean the whole curve.
        UpdatePlot(iPropID, index == -1 ? -1 : index + 1);
        // The editing mode's follow-up of a changed value.
        if (modeOn(HighLow)) {
            // While the mouse is dragging, the refit waits for chartHourly_MouseUp. A value that
            // changes in another way, such as by typing, has no release to wait for and is
            // refitted here.
            if (!mbInMouseMove) RefitAroundMarker();
        } else if (modeOn(Neighbour) && shownVariable() == e::sHourlyAvgTemp && iPropID == e::sHourlyAvgTemp &&
                   index == miSelectedPoint - 1) {
            // An emptied hour has no value for the neighbours to follow, so they stay where they
            // are.
            const std::string text = vData.toString();
            if (!text.empty()) {
                DragNeighbours(static_cast<float>(platform::automation::Val(text)));
                // A typed value moves its neighbours as a drag does, and is stored as a drag's
                // release stores it, so the chart never shows values the model does not hold.
                if (!mbInMouseMove) StoreNeighbourTemperatures();
            }
        }
        break;
    }
    case e::iSelectedVariable: SelectVariable(vData.toLong()); break;
    case e::dConstructionDate: control<DatePicker>("dtpConstructionDate")->setValue(pickerDate(vData)); break;
    case e::iConstructionTime:
        // The hours of the day in the Time column and on the time axis are counted from the
        // construction time, so both are rebuilt with it.
        SelectComboItemData(*control<ComboBox>("cboConstructionTime"), vData.toLong());
        InitGrid();
        UpdateTimeAxis();
        break;
    case e::HourlyDataLoaded: {
        // The value of this notification is the variable that was loaded. The shown column and
        // curve are refreshed whichever one that was, but the highs and lows are searched again
        // just when it is the shown one.
        const int32_t shown = shownVariable();
        FillValueColumn(shown, -1);
        UpdatePlot(shown, -1);
        if (shown == e::sHourlyAvgTemp) copySeries1();
        if (vData.toLong() == shown && modeOn(HighLow)) MarkHiLo();
        break;
    }
    default: break;
    }
}

void frm_EAEnvironment::SelectVariable(int32_t v) {
    // Rows that the marking of the previous variable had hidden must come back before the new
    // values are shown. RedrawCurve at the end marks the new curve if the high/low mode is on.
    ClearHiLo();
    SelectComboItemData(*control<ComboBox>("cboSelectedData"), v);
    FillValueColumn(v, -1);
    auto selector = unitSelector("unitControls");
    QWidget* unitLabel = controlWidget("lblTools", 1);
    // Temperature and wind speed have a choice of units, so the selector is emptied and loaded
    // again from the property. Humidity and cloud cover are percentages, and the selector is
    // hidden for them.
    if (v == e::sHourlyAvgTemp || v == e::sHourlyAvgWindSpeed) {
        selector->Clear();
        const e::tProperty p = mclsEAEnvironment->GetPropUDT(v);
        LoadUnits(*selector, p);
        selector->SetCurrentUnit(p.iUnit);
        selector->widget()->show();
        unitLabel->show();
    } else if (v == e::sHourlyAvgHumidity || v == e::sHourlyOvercast) {
        selector->widget()->hide();
        unitLabel->hide();
    }
    if (v >= e::sHourlyAvgTemp && v <= e::sHourlyOvercast) {
        controlWidget("optTemp", SinglePoint)->show();
        controlWidget("optTemp", HighLow)->show();
        // Moving neighbours is offered for temperature alone. Hiding the button does not switch
        // the mode off, which is why RefreshProperty and chartHourly_MouseUp also test that the
        // temperature is shown.
        controlWidget("optTemp", Neighbour)->setVisible(v == e::sHourlyAvgTemp);
    }
    RedrawCurve();
}

// --- write-backs and commands ---------------------------------------------------------------

void frm_EAEnvironment::cboSelectedData_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    auto* combo = control<ComboBox>("cboSelectedData");
    if (combo->listIndex() < 0) return;
    mclsEAEnvironment->SetPropValue(e::iSelectedVariable, Variant(combo->itemDataAt(combo->listIndex())), -1);
}

// The check box controls the question, not the estimate: when it is cleared, all series are
// estimated without asking. When it is ticked, any answer but Yes leaves the hourly values as they
// are.
void frm_EAEnvironment::askToEstimate(const char* prompt) {
    if (control<CheckBox>("chkAutoUpdate")->value() != CheckBox::Checked) {
        EstimateAll();
        return;
    }
    namespace mb = platform::forms::msgbox;
    if (ovutillib::showMessageBox(prompt, mb::YesNo | mb::Question, "Weather Data") == mb::Yes) EstimateAll();
}

void frm_EAEnvironment::cboConstructionTime_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    auto* combo = control<ComboBox>("cboConstructionTime");
    if (combo->listIndex() < 0) return;
    mclsEAEnvironment->SetPropValue(e::iConstructionTime, Variant(combo->itemDataAt(combo->listIndex())), -1);
    mbWriteBack = true;
    askToEstimate("Do you want all hourly weather data to be estimated using the new Construction Time?");
}

void frm_EAEnvironment::dtpConstructionDate_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    const QDate picked = control<DatePicker>("dtpConstructionDate")->value();
    // Picking the date the model already has neither stores anything nor raises the question about
    // estimating.
    if (picked != pickerDate(mclsEAEnvironment->GetPropValue(e::dConstructionDate))) {
        mclsEAEnvironment->SetPropValue(e::dConstructionDate, modelDate(picked), -1);
        askToEstimate("Do you want all hourly weather data to be estimated using the new Construction Date?");
    }
    mbWriteBack = true;
    platform::system::yieldEvents();
}

// In high/low mode the edited row is first translated into its marker number, using the numbers
// left by the last MarkHiLo. The new value is then stored, and last the arcs on both sides of that
// marker are refitted; the refit has to come after the store, as it starts from the changed curve.
void frm_EAEnvironment::grdHourly_AfterEdit(int32_t row, const Variant& newValue) {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    const bool highLow = modeOn(HighLow);
    if (highLow) {
        if (row >= 1 && row <= hourly::kHours) miSelectedMarker = miMarkerCount[static_cast<std::size_t>(row - 1)];
        MarkHiLo();
    }
    const int32_t v = shownVariable();
    if (v >= e::sHourlyAvgTemp && v <= e::sHourlyOvercast)
        mclsEAEnvironment->SetPropValue(v, Variant(newValue.toString()), row - 1);
    mbWriteBack = true;
    if (highLow) RefitAroundMarker();
}

// Reads the whole value column back and stores it hour by hour, with row 1 going to hour 0 and row
// 73 to hour 72.
void frm_EAEnvironment::grdHourly_Updated() {
    if (!mclsEAEnvironment) return;
    const int32_t v = shownVariable();
    if (v < e::sHourlyAvgTemp || v > e::sHourlyOvercast) return;
    auto g = grid("grdHourly");
    for (int32_t r = 1; r <= g->Rows() - 1; ++r)
        mclsEAEnvironment->SetPropValue(v, Variant(g->flex().TextMatrix(r, kValueCol)), r - 1);
}

void frm_EAEnvironment::unitControls_Change(int32_t iNewUnit) {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    const int32_t v = shownVariable();
    if (v != e::sHourlyAvgTemp && v != e::sHourlyAvgWindSpeed) return;
    // The selector says whether the numbers are to be converted to the new unit or kept and merely
    // relabelled. In the second case the heading is rewritten here.
    const bool convert = unitSelector("unitControls")->bConvert();
    mclsEAEnvironment->SetUnit(v, iNewUnit, convert);
    if (!convert) SetValueHeading(v);
    // The curve in the new unit, with the high/low markers found on it again.
    RedrawCurve();
}

// Index 0 estimates the shown variable and index 1 all four. Either may change the curve, so in
// high/low mode the markers are searched again afterwards.
void frm_EAEnvironment::cmdTools_Click(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    if (index == 0) {
        const int32_t v = shownVariable();
        if (v >= e::sHourlyAvgTemp && v <= e::sHourlyOvercast) mclsEAEnvironment->LoadHourlyData(v);
        if (v == e::sHourlyAvgTemp) copySeries1();
    } else if (index == 1) {
        EstimateAll();
    }
    if (modeOn(HighLow)) MarkHiLo();
}

// Pending events get a turn after each load, so the page can catch up between the four steps. The
// working copy is taken from the chart after the temperature load, not from the model.
void frm_EAEnvironment::EstimateAll() {
    mclsEAEnvironment->LoadHourlyData(e::sHourlyAvgTemp);
    copySeries1();
    platform::system::yieldEvents();
    for (const int32_t v : {e::sHourlyAvgWindSpeed, e::sHourlyAvgHumidity, e::sHourlyOvercast}) {
        mclsEAEnvironment->LoadHourlyData(v);
        platform::system::yieldEvents();
    }
}

// --- the chart editing ----------------------------------------------------------------------

void frm_EAEnvironment::copySeries1() {
    auto& data = *chart()->group(1).Data();
    Variant y;
    data.CopyYVectorOut(1, y);
    // Starts with 73 empty hours, so points the chart does not supply count as holes and do not
    // keep old values. If the chart returns no array, the whole copy stays empty.
    mxHourly.fill(std::nanf(""));
    if (!y.isArray()) return;
    const SafeArray& a = y.array();
    const std::size_t n = std::min<std::size_t>(a.count(), hourly::kHours);
    // The position is counted from the array's own lower bound, so it does not matter whether the
    // chart numbers it from 0 or 1.
    for (std::size_t i = 0; i < n; ++i)
        mxHourly[i] = fromChart(a.get({a.lowerBound() + static_cast<int32_t>(i)}).toDouble(), data.HoleValue());
}

// Whether a point is selected is held in the chart itself: the marker counts as shown while its y
// differs from the hole value. miSelectedPoint alone does not tell, since it also remembers points
// that could not be selected.
bool frm_EAEnvironment::markerShown() const {
    const auto& data = *chart()->group(1).Data();
    return data.NumSeries() >= 2 && data.NumPoints(2) >= 1 &&
           static_cast<float>(data.Y(2, 1)) != static_cast<float>(data.HoleValue());
}

void frm_EAEnvironment::SelectPoint(int32_t p) {
    // Moving within the same point does no work. This is also why PrepareChart sets
    // miSelectedPoint back to 0: without that, the point last selected could not get its marker
    // back.
    if (p == miSelectedPoint) return;
    auto c = chart();
    auto& data = *c->group(1).Data();
    if (data.NumSeries() < 2 || data.NumPoints(2) < 1) return;  // no curve set up yet
    bool selectable = p > 0 && p <= data.NumPoints(1);
    // In high/low mode a point can be picked only if a high/low marker has the same y. The number
    // of the first match is kept in miSelectedMarker, which tells RefitAroundMarker which arcs to
    // refit.
    if (selectable && modeOn(HighLow)) {
        selectable = false;
        const int32_t n = data.NumSeries() >= 3 ? data.NumPoints(3) : 0;
        for (int32_t i = 1; i <= n; ++i) {
            if (data.Y(3, i) == data.Y(1, p)) {
                miSelectedMarker = i;
                selectable = true;
                break;
            }
        }
    }
    if (selectable) {
        e::ChartBatch batch(*c);
        data.SetX(2, 1, data.X(1, p));
        data.SetY(2, 1, data.Y(1, p));
        // The neighbours of a drag follow from the curve as it is now, edits since the last
        // copy included.
        if (modeOn(Neighbour)) copySeries1();
    } else {
        // Writing the hole value hides the marker, and with it chartHourly_MouseMove refuses to
        // drag.
        data.SetY(2, 1, data.HoleValue());
    }
    miSelectedPoint = p;
}

void frm_EAEnvironment::MarkHiLo() {
    auto g = grid("grdHourly");
    auto c = chart();
    // The drawing is turned on again however the marking ends.
    struct Drawing {
        OVIGrid::FlexGrid& f;
        platform::chart::Chart& chart;
        // Runs on a normal end and when an exception leaves the block. The grid and chart pointers
        // are declared before this object and so are still alive when it is destroyed.
        ~Drawing() {
            f.SetRedraw(true);
            chart.SetIsBatched(false);
        }
    } drawing{g->flex(), *c};
    try {
        auto& f = g->flex();
        f.SetRedraw(false);
        c->SetIsBatched(true);
        auto& data = *c->group(1).Data();
        // The old markers go first; the values are then read from the plotted curve, so the curve
        // must be up to date before this method is called.
        data.SetNumPoints(3, 0);
        hourly::Values v;
        for (int32_t p = 1; p <= hourly::kHours; ++p)
            v[static_cast<std::size_t>(p - 1)] = fromChart(data.Y(1, p), data.HoleValue());
        const hourly::HiLoMarks marks = hourly::MarkHiLo(v);
        // The heading row is not hidden by the marking, so its height serves as the normal one. A
        // height of 0 hides a row that the marking does not want shown.
        const int32_t shown = f.RowHeight(0);
        for (int32_t r = 1; r <= hourly::kHours; ++r) {
            const auto h = static_cast<std::size_t>(r - 1);
            f.SetRowHeight(r, marks.rowShown[h] ? shown : 0);
            f.SetTextMatrix(r, kTypeCol, marks.type[h]);
        }
        data.SetNumPoints(3, static_cast<int32_t>(marks.markers.size()));
        // Markers are numbered from 1 in the chart, so the first list entry becomes point 1 of
        // series 3. Each takes both x and y from its curve point and so lies exactly on the curve.
        for (std::size_t i = 0; i < marks.markers.size(); ++i) {
            const int32_t point = marks.markers[i].point, n = static_cast<int32_t>(i) + 1;
            data.SetX(3, n, data.X(1, point));
            data.SetY(3, n, data.Y(1, point));
        }
        // Keeps the marker number of each hour from 1 to 71 for grdHourly_AfterEdit, which has to
        // get from an edited row to its marker.
        for (int32_t h = 1; h < hourly::kHours - 1; ++h)
            miMarkerCount[static_cast<std::size_t>(h)] = marks.markerCount[static_cast<std::size_t>(h)];
    } catch (...) {
        LogCurrentError("MarkHiLo");
    }
}

// Removes the markers and gives every hour row the heading's height again. The row test covers a
// grid that has not been given its 73 rows yet.
void frm_EAEnvironment::ClearHiLo() {
    auto& data = *chart()->group(1).Data();
    if (data.NumSeries() == 3) data.SetNumPoints(3, 0);
    auto& f = grid("grdHourly")->flex();
    f.SetRedraw(false);
    const int32_t shown = f.RowHeight(0);
    for (int32_t r = 1; r <= hourly::kHours && r < f.Rows(); ++r) f.SetRowHeight(r, shown);
    f.SetRedraw(true);
}

void frm_EAEnvironment::SyncMarkers() {
    auto c = chart();
    e::ChartBatch batch(*c);
    auto& data = *c->group(1).Data();
    if (data.NumSeries() < 3) return;
    for (int32_t i = 1; i <= data.NumPoints(3); ++i) {
        // A marker's x is its elapsed hour, so a marker at x = 14 takes its y from point 15. Its x
        // is left alone: the markers follow the curve up and down but are not searched anew.
        const int32_t point = static_cast<int32_t>(std::lround(data.X(3, i))) + 1;
        if (point >= 1 && point <= data.NumPoints(1)) data.SetY(3, i, data.Y(1, point));
    }
}

void frm_EAEnvironment::RefitAroundMarker() {
    auto c = chart();
    {
        e::ChartBatch batch(*c);
        // A dragged value may so far be newer in the chart than in mxHourly, and the fits below
        // work on mxHourly.
        copySeries1();
        auto& data = *c->group(1).Data();
        const int32_t n = data.NumSeries() >= 3 ? data.NumPoints(3) : 0;
        const int32_t m = miSelectedMarker;
        if (n > 1 && m >= 1 && m <= n) {
            const auto hourAt = [&](int32_t i) { return static_cast<int32_t>(std::lround(data.X(3, i))); };
            const int32_t t1 = hourAt(m);
            // The arcs run from the previous marker to the selected one and on to the next. With
            // markers at hours 5, 15 and 29 and the second selected, hours 5 to 15 and 15 to 29
            // are refitted. The first marker reaches back to hour 0 and the last one forward to
            // hour 72.
            const int32_t t0 = m == 1 ? 0 : hourAt(m - 1);
            const int32_t t2 = m == n ? hourly::kHours - 1 : hourAt(m + 1);
            const auto at = [&](int32_t h) { return mxHourly[static_cast<std::size_t>(h)]; };
            // Each arc rises or falls according to its two end values, with equal ends counted as
            // rising. A marker on hour 0 or 72 gives an arc of no length on its outer side, which
            // FitHalfSine skips.
            FitHalfSine(t0, t1, at(t1) >= at(t0));
            FitHalfSine(t1, t2, at(t2) >= at(t1));
        }
    }
    if (modeOn(HighLow)) SyncMarkers();
}

void frm_EAEnvironment::FitHalfSine(int32_t a, int32_t b, bool rising) {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    // Both ends are hours counted from 0 and included in the arc, which must span at least one
    // hour.
    if (a < 0 || b >= hourly::kHours || a >= b) return;
    // An arc with an empty end is not refitted.
    if (hourly::isHole(mxHourly[static_cast<std::size_t>(a)]) || hourly::isHole(mxHourly[static_cast<std::size_t>(b)]))
        return;
    hourly::FitHalfSine(mxHourly, a, b, rising);
    auto& data = *chart()->group(1).Data();
    SafeArray y(platform::automation::VarType::Double, {{0, hourly::kHours - 1}});
    for (int32_t h = 0; h < hourly::kHours; ++h)
        y.set({h}, Variant(toChart(mxHourly[static_cast<std::size_t>(h)], data.HoleValue())));
    // The whole curve is written back at once, with empty hours turned into the hole value again.
    // The model then gets all 73 values as texts with three decimals.
    data.CopyYVectorIn(1, Variant(std::move(y)));
    mclsEAEnvironment->SetHourlyData(texts(mxHourly, "0.000"), shownVariable());
}

// The new positions are worked out from mxHourly, not from the curve that is moving on the chart.
// They go to the chart alone; StoreNeighbourTemperatures brings them to the model later.
void frm_EAEnvironment::DragNeighbours(float xValue) {
    auto c = chart();
    e::ChartBatch batch(*c);
    auto& data = *c->group(1).Data();
    for (const auto& [point, y] : hourly::DragNeighbours(mxHourly, miSelectedPoint, xValue)) data.SetY(1, point, y);
}

void frm_EAEnvironment::StoreNeighbourTemperatures() {
    // The moved neighbours exist just on the chart up to now, so they must be read back before
    // they can be stored. A neighbour at 21.37 is stored as 21.4.
    copySeries1();
    mclsEAEnvironment->SetTemperatures(texts(mxHourly, "0.0"));
    // The curve is drawn again from what was stored (one decimal), and is the working copy.
    UpdatePlot(e::sHourlyAvgTemp, -1);
    copySeries1();
    FillValueColumn(e::sHourlyAvgTemp, -1);
}

void frm_EAEnvironment::chartHourly_MouseMove(int button, double x, double y) {
    // Storing a value below can lead to yieldEvents and so to another mouse move, which is dropped
    // here. The same flag tells RefreshProperty that a drag is under way and that refitting and
    // storing must wait for the release.
    if (mbInMouseMove) return;
    mbInMouseMove = true;
    struct Clear {
        bool& flag;
        // Clears the flag on every way out, including the early return just below and an
        // exception.
        ~Clear() { flag = false; }
    } clear{mbInMouseMove};
    if (!mclsEAEnvironment) return;
    // The mouse position arrives in twips, while the hit test and the conversion to data values
    // take pixels.
    const auto px = static_cast<int32_t>(std::lround(x / giTwipsPerPixelX));
    const auto py = static_cast<int32_t>(std::lround(y / giTwipsPerPixelY));
    auto c = chart();
    auto& group = c->group(1);
    Variant s, q, d, dx, dy;
    group.HitTest(px, py, static_cast<int32_t>(chart::Focus::XY), s, q, d);
    group.PixelToData(px, py, dx, dy);
    if (button == 0) {
        // With no button down, pointing selects: the hit must be on the curve itself and at a
        // distance of at most 2. Anything else passes 0, which hides the marker.
        SelectPoint(s.toLong() == 1 && d.toLong() <= 2 ? q.toLong() : 0);
    } else if (button == 1) {
        const chart::Axis& yAxis = c->axis(chart::AxisId::Y);
        const double value = dy.toDouble();
        const int32_t v = shownVariable();
        // A drag moves the point that was selected while hovering, and up or down only, since the
        // mouse's x value is not used. At or beyond the ends of the y axis the point stays at its
        // last value.
        if (markerShown() && miSelectedPoint > 0 && value < yAxis.Max()->Value() && value > yAxis.Min()->Value() &&
            v >= e::sHourlyAvgTemp && v <= e::sHourlyOvercast) {
            mclsEAEnvironment->SetPropValue(v, Variant(static_cast<float>(value)), miSelectedPoint - 1);
            // Draws the point from what the model now holds, not from the mouse position.
            UpdatePlot(v, miSelectedPoint);
        }
    }
}

void frm_EAEnvironment::chartHourly_MouseUp(int button) {
    // A single-point drag needs nothing here, as each move has already stored its value. The other
    // two modes finish their work on release, so the model is not rewritten as a whole at each
    // step.
    if (button != 1 || !mclsEAEnvironment) return;
    if (modeOn(Neighbour) && shownVariable() == e::sHourlyAvgTemp) {
        StoreNeighbourTemperatures();
    } else if (modeOn(HighLow)) {
        if (markerShown()) RefitAroundMarker();
    }
}

void frm_EAEnvironment::optTemp_Click(int index) {
    if (!mclsEAEnvironment) return;
    auto& data = *chart()->group(1).Data();
    auto g = grid("grdHourly");
    // Entering the high/low mode widens the Type column and marks the curve, which also hides the
    // rows the marking leaves out. The other modes undo all of this and then plot the curve again
    // from the model.
    if (index == HighLow) {
        copySeries1();
        g->SetColWidth(kTypeCol, 500);
        MarkHiLo();
        if (data.NumSeries() >= 3) data.SetSeriesDisplay(3, static_cast<int32_t>(chart::SeriesDisplay::Show));
    } else {
        if (data.NumSeries() >= 3) data.SetSeriesDisplay(3, static_cast<int32_t>(chart::SeriesDisplay::Hide));
        g->SetColWidth(kTypeCol, 0);
        ClearHiLo();
        UpdatePlot(shownVariable(), -1);
    }
}

}  // namespace kestravo3
