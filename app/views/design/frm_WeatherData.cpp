/*
 * Presents twelve monthly rainfall values in a grid with a total row and in a chart that the bound
 * environment object draws. Form_Load builds the grid and handlers; setClsEnvironment then binds
 * the object, prepares the chart and loads the page. An edited cell, option or unit goes to the
 * model, whose change notifications come back through RefreshProperty to refill the grid, redraw
 * the chart or switch the look of the month cells. The model's estimate flag decides whether the
 * months can be edited.
 */
#include "app/views/design/frm_WeatherData.h"

#include <cmath>

#include "app/frame/services/mod_Main.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

namespace {

using platform::automation::Arg;
using platform::automation::DispId;
using platform::forms::OptionButton;
namespace e = kv3dom;
namespace sysColor = platform::automation::sysColor;

constexpr int kDesignWidth = 5568;
constexpr int kDesignHeight = 6480;
constexpr float kMinWidth = 5580;
constexpr float kMinHeight = 6500;
// Row 0 holds the headings and rows 1 to 12 the months, so the grid needs 14 rows. Month index i,
// counted from 0, belongs to row i + 1.
constexpr int kTotalRow = 13;
constexpr int16_t kAlignRightCenter = 7;

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"optWeatherData", 0, ControlKind::OptionButton, nullptr, 120, 120, 5112, 312,
     "Estimate Monthly Data from Location (load values from database)"},
    {"optWeatherData", 1, ControlKind::OptionButton, nullptr, 120, 420, 1812, 312, "User-Defined"},
    {"Label1", -1, ControlKind::Label, nullptr, 360, 840, 780, 252, "Unit:", kTransparent},
    {"unitControls", -1, ControlKind::UnitSelector, nullptr, 1260, 780, 1440, 312},
    {"grdWeatherData", -1, ControlKind::Grid, nullptr, 360, 1140, 3192, 3432},
    {"chartMonthlyData", -1, ControlKind::Chart, nullptr, 120, 4620, 5412, 1836},
};

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// Adds the rounded texts rather than the raw values, so the total agrees with what the column
// shows: twelve months of 0.04 appear as 0.0 and total 0, not 0.48. Without a numeric month the
// total is also 0.
frm_WeatherData::GridFill frm_WeatherData::fillOf(const Variant (&values)[12]) {
    GridFill out;
    float total = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string text = platform::automation::Format(values[i], "0.0");
        if (platform::automation::IsNumeric(Variant(text))) {
            out.months[i] = text;
            total += static_cast<float>(platform::automation::Val(text));
        }
    }
    out.total = Variant(total).toString();
    return out;
}

frm_WeatherData::frm_WeatherData(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, parent) {}

void frm_WeatherData::SetLocationTitle() { SetLocationLabel("Monthly Weather Data"); }

std::shared_ptr<platform::chart::Chart> frm_WeatherData::chart() const {
    return control<platform::chart::ChartWidget>("chartMonthlyData")->chart();
}

void frm_WeatherData::Form_Load() {
    layoutControls(kControls);
    auto g = grid("grdWeatherData");
    auto& f = g->flex();
    f.SetRedraw(false);
    g->SetRows(14);
    g->SetCols(2);
    f.SetBorderStyle(0);
    f.SetScrollBars(0);
    f.SetBackColorBkg(sysColor::ButtonFace);
    for (int i = 0; i < 12; ++i) f.SetTextMatrix(i + 1, 0, kMonths[i]);
    f.SetTextMatrix(kTotalRow, 0, "Total");
    f.SetTextMatrix(0, 1, "Rainfall");
    f.SetColAlignment(1, kAlignRightCenter);
    // In the grid's own (font-scaled) twips.
    const auto designTwips = [&](QWidget& w) {
        // The measured width includes the font scale, which the grid applies to column widths
        // itself; dividing avoids scaling twice. At a scale of 1.25 a selector 1800 twips wide
        // gives 1440.
        return static_cast<int32_t>(std::lround(platform::forms::geometryTwips(w).width / fontScale()));
    };
    // Column 1 goes first because column 0 takes what it leaves: at the design size 3192 - 120 -
    // 1440 = 1632.
    g->SetColWidth(1, designTwips(*controlWidget("unitControls")));
    g->SetColWidth(0, designTwips(*g->widget()) - 120 - g->ColWidth(1));
    g->SetColAllowEdit(1, true);
    g->FillBackground(kTotalRow, kTotalRow, 1, 1, sysColor::ButtonFace, true);
    // Bold applies to the current cell, so the loop moves that cell along the total row;
    // afterwards it is put back on January.
    for (int c = 0; c < 2; ++c) {
        f.SetRow(kTotalRow);
        f.SetCol(c);
        f.SetCellFontBold(true);
    }
    f.SetRow(1);
    f.SetCol(1);
    f.SetRedraw(true);

    g->events().advise([this](DispId id, std::span<Arg> args) {
        if (id == OVIGrid::gridEvents::BeforeEdit) {
            handle("grdWeatherData_BeforeEdit", [&] {
                const int32_t row = args[0].value().toLong();
                const bool estimating =
                    mo_Environment && mo_Environment->GetPropValue(e::bEstimateWeatherData).toBoolean();
                // args[2] is the cancel flag here. The total refuses edits in either mode, the
                // months while the model estimates them; without a bound object, estimating is
                // false.
                if (row == kTotalRow || (row >= 1 && row <= 12 && estimating)) args[2].value() = Variant(true);
            });
        } else if (id == OVIGrid::gridEvents::AfterEdit) {
            handle("grdWeatherData_AfterEdit", [&] {
                WriteBack wb(*this);
                if (!wb || !mo_Environment) return;
                const int32_t row = args[0].value().toLong();
                const std::string text = args[2].value().toString();
                // A refused entry leaves the model unchanged. Row - 1 turns the grid row into the
                // month index: March, in row 3, is index 2.
                if (!acceptCell(*grid("grdWeatherData"), row, args[1].value().toLong(), text, mo_Environment,
                                e::sMonthlyAvgRainfall, row - 1))
                    return;
                mo_Environment->SetPropValue(e::sMonthlyAvgRainfall, Variant(text), row - 1);
            });
        }
    });
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optWeatherData", i), &OptionButton::clickEvent, "optWeatherData_Click", [this] {
            WriteBack wb(*this);
            if (!wb || !mo_Environment) return;
            // A click on either button stores both flags, so that the model does not keep the old
            // state of the other one.
            mo_Environment->SetPropValue(e::bEstimateWeatherData,
                                         Variant(control<OptionButton>("optWeatherData", 0)->value()), -1);
            mo_Environment->SetPropValue(e::bUserDefinedWeatherData,
                                         Variant(control<OptionButton>("optWeatherData", 1)->value()), -1);
        });
    onUnitChange("unitControls", -1, "unitControls_Change", [this](int32_t unit) {
        WriteBack wb(*this);
        if (!wb || !mo_Environment) return;
        const bool convert = unitSelector("unitControls")->bConvert();
        mo_Environment->SetUnit(e::sMonthlyAvgRainfall, unit, convert);
        // Without conversion the numbers stay as they are and just their unit changes, so the
        // chart is redrawn here.
        if (!convert) plot();
    });
}

void frm_WeatherData::Form_Unload() { mo_Environment.release(); }

// Stretches the chart towards the right and bottom edges, less 12 twips, from its fixed top left
// corner. With a top of 4620 and a form 6500 high, the height becomes 6500 - 4620 - 12 = 1868,
// which is also the minimum passed for that form height.
void frm_WeatherData::Form_Resize() {
    QWidget* c = controlWidget("chartMonthlyData");
    const auto place = platform::forms::geometryTwips(*c);
    // At the form's minimum size the chart ends inside it, where scrolling reaches.
    ResizeControl(*c, static_cast<float>(platform::forms::pixelsToTwips(width()) - place.left - 12),
                  static_cast<float>(platform::forms::pixelsToTwips(height()) - place.top - 12), xMinWidth() - scaled(300),
                  xMinHeight() - static_cast<float>(place.top) - 12);
}

// InitPlot precedes LoadAllData because refreshing the user-defined flag already plots on the
// chart. The selector is cleared so that binding again does not list the units twice.
void frm_WeatherData::setClsEnvironment(std::shared_ptr<kv3dom::clsProjectEnv> environment) {
    bind(mo_Environment, std::move(environment), &frm_WeatherData::mo_Environment_DataChange,
         "mo_Environment_DataChange");
    if (!mo_Environment) return;
    auto selector = unitSelector("unitControls");
    selector->Clear();
    LoadUnits(*selector, mo_Environment->GetPropUDT(e::sMonthlyAvgRainfall));
    mo_Environment->InitPlot(chart());
    LoadAllData();
}

void frm_WeatherData::LoadAllData() {
    if (!mo_Environment) return;
    Refresh scope(*this);
    RefreshProperty(e::bEstimateWeatherData, mo_Environment->GetPropValue(e::bEstimateWeatherData), Variant());
    RefreshProperty(e::bUserDefinedWeatherData, mo_Environment->GetPropValue(e::bUserDefinedWeatherData), Variant());
    // MonthlyData covers the twelve values together; the 0 is a filler, since that case reads the
    // months from the model.
    RefreshProperty(e::MonthlyData, Variant(int32_t{0}), Variant());
    unitSelector("unitControls")->SetCurrentUnit(mo_Environment->GetPropUDT(e::sMonthlyAvgRainfall).iUnit);
}

void frm_WeatherData::mo_Environment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_WeatherData::plot() { mo_Environment->PlotWeatherData(e::sMonthlyAvgRainfall, chart()); }

// This changes the look of the month cells, while the BeforeEdit handler does the refusing from
// the model's flag, so a new rule for editing must go into both. The heading and total rows are
// left alone.
void frm_WeatherData::EnableUserData(bool enabled) {
    auto g = grid("grdWeatherData");
    g->flex().SetRedraw(false);
    controlWidget("Label1")->setEnabled(enabled);
    unitSelector("unitControls")->SetEnabled(enabled);
    g->FillBackground(1, 12, 1, 1, enabled ? sysColor::Window : sysColor::ButtonFace, true);
    g->flex().SetRedraw(true);
}

// Reads the twelve months again even when one has changed, because the total depends on them
// together.
void frm_WeatherData::FillGrid() {
    Variant values[12];
    for (int i = 0; i < 12; ++i) values[i] = mo_Environment->GetPropValue(e::sMonthlyAvgRainfall, i);
    const GridFill fill = fillOf(values);
    auto& f = grid("grdWeatherData")->flex();
    for (int i = 0; i < 12; ++i) f.SetTextMatrix(i + 1, 1, fill.months[i]);
    f.SetTextMatrix(kTotalRow, 1, fill.total);
}

void frm_WeatherData::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case e::bEstimateWeatherData:
        control<OptionButton>("optWeatherData", 0)->setValue(vData.toBoolean());
        // Either flag acts on the month cells when true and leaves them alone when false, so with
        // one of the two set, the order in which they arrive does not matter.
        if (vData.toBoolean()) EnableUserData(false);
        break;
    case e::bUserDefinedWeatherData:
        control<OptionButton>("optWeatherData", 1)->setValue(vData.toBoolean());
        plot();
        if (vData.toBoolean()) EnableUserData(true);
        break;
    case e::sMonthlyAvgRainfall:
        FillGrid();
        plot();
        break;
    case e::MonthlyData:
        FillGrid();
        if (mo_Environment->GetPropValue(e::bEstimateWeatherData).toBoolean()) plot();
        break;
    default: break;
    }
}

}  // namespace kestravo3
