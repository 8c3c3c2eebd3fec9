/*
 * Shows evaporation rate over time as a chart, a grid of predicted rates by hour and a small grid
 * of wind speeds that serves as the chart's legend. setClsAnalysisEvap connects the page to the
 * object's change event, then prepares the chart before the grids, because the legend takes its
 * colours from the chart's line styles. A change of the main series fills both grids again and
 * redraws the chart. The point tip combines the two grids with the chart's own data, so wind rows
 * must follow the order of the series.
 */
#include "app/views/results/frm_AnalysisEvap.h"

#include <QFontMetrics>

#include <cmath>

#include "app/frame/services/mod_Main.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartStyle.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {

using platform::automation::Format;
using platform::forms::OptionButton;
using platform::forms::TextBox;

namespace {

constexpr int kDesignWidth = 8208, kDesignHeight = 6504;
constexpr float kMinWidth = 8200, kMinHeight = 6500;
// Unit ids as the analysis object uses them: iUnit is compared with the first, and SetYUnit
// receives one or the other. They have to agree with the model's numbers.
constexpr int32_t kUnitUS = 159, kUnitMetric = 160;
constexpr double kTipDistance = 3;  // pixels
const platform::forms::TwipRect kGridPlace{2520, 120, 3552, 2460};
const platform::forms::TwipRect kWindPlace{6180, 120, 2532, 2160};

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Frame1", -1, ControlKind::Frame, nullptr, 120, 120, 2352, 1128, "Display Units (y-axis)"},
    {"optUnitsY", 0, ControlKind::OptionButton, "Frame1", 192, 312, 2076, 300, "U.S. Customary (lb/ft\u00b2/hr)"},
    {"optUnitsY", 1, ControlKind::OptionButton, "Frame1", 192, 660, 1728, 300, "Metric (kg/m\u00b2/hr)"},
    {"Frame5", -1, ControlKind::Frame, nullptr, 120, 1380, 2352, 1200, "Time Display (x-axis)"},
    {"optUnitsX", 0, ControlKind::OptionButton, "Frame5", 192, 240, 1620, 300, "Elapsed Time"},
    {"optUnitsX", 1, ControlKind::OptionButton, "Frame5", 192, 660, 1740, 300, "Time of Day"},
    {"Text1", -1, ControlKind::TextBox, nullptr, 120, 2640, 4032, 312,
     "Curing affects mix temperature, but not moisture loss."},
    {"chartAnalysis", -1, ControlKind::Chart, nullptr, 120, 3000, 7872, 3492},
};

}  // namespace

frm_AnalysisEvap::frm_AnalysisEvap(QWidget* parent)
    : EarlyAgeResultForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kGridPlace, parent) {}

void frm_AnalysisEvap::SetLocationTitle() { SetLocationLabel("Evaporation Rate Analysis"); }

void frm_AnalysisEvap::Form_Load() {
    layoutControls(kControls);
    control<OptionButton>("optUnitsY", 0)->setValue(true);
    control<OptionButton>("optUnitsX", 1)->setValue(true);
    auto* note = control<TextBox>("Text1");
    note->setText("Curing affects mix temperature, but not moisture loss.");
    note->setReadOnly(true);
    // Frameless and read-only, the box reads as a plain note; the cursor at 0 keeps the start of
    // the sentence in view.
    note->setFrame(false);
    note->setCursorPosition(0);
    fitNote();
    // The base class is given a place for one grid only, so the wind grid is added here. It must
    // exist before an analysis is set, since FillWindGrid uses it without a test.
    wind_ = placeGrid(kWindPlace);
    wind_->flex().SetScrollBars(0);
    wind_->flex().SetAllowUserResizing(1);
    grid_->SetFixedCols(2);
    loadResultParts();
    // Both switches act on every click, whatever mbWriteBack holds.
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("optUnitsY", i), &OptionButton::clickEvent, "optUnitsY_Click",
           [this] { optUnitsY_Click(); });
        on(control<OptionButton>("optUnitsX", i), &OptionButton::clickEvent, "optUnitsX_Click",
           [this] { UpdateXAxis(); });
    }
}

// The base class goes first, so that fitNote measures the text in the scaled font.
void frm_AnalysisEvap::Form_FontScaled() {
    EarlyAgeResultForm::Form_FontScaled();
    fitNote();
}

// Widens the note to its text plus two average characters and never narrows it. A text of 300
// pixels with an average character of 6 needs 312.
void frm_AnalysisEvap::fitNote() {
    auto* note = control<TextBox>("Text1");
    const QFontMetrics metrics = note->fontMetrics();
    const int wanted = metrics.horizontalAdvance(note->text()) + 2 * metrics.averageCharWidth();
    if (note->width() < wanted) note->resize(wanted, note->height());
}

// The connection goes before the object, so no change event can reach the page once its pointer is
// empty.
void frm_AnalysisEvap::Form_Unload() {
    releaseTip();
    connection_ = {};
    mclsAnalysisEvap.reset();
}

// The old connection is dropped before the object is replaced, so events of the former analysis no
// longer arrive. With a null argument nothing is connected, and the three calls at the end return
// without touching the page.
void frm_AnalysisEvap::setClsAnalysisEvap(std::shared_ptr<kv3dom::clsAnalysisEvap> evap) {
    connection_ = {};
    mclsAnalysisEvap = std::move(evap);
    if (mclsAnalysisEvap)
        connection_ = mclsAnalysisEvap->DataChange.connect([this](int32_t id, const Variant&) {
            handle("mclsAnalysisEvap_DataChange", [&] {
                Refresh refresh(*this);
                mclsAnalysisEvap_DataChange(id);
            });
        });
    LoadAllData();
    FillResultsGrid();
    FillWindGrid();
}

// The evaporation object belongs to a JPCP or a CRCP analysis, and the construction time hangs on
// that analysis's own parent. Any other owner gives 0, so times of day then count from midnight.
// The caller must have checked mclsAnalysisEvap.
int32_t frm_AnalysisEvap::constructionTime() const {
    const auto owner = mclsAnalysisEvap->Parent();
    if (const auto jpcp = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(owner))
        return constructionTimeOf(jpcp->Parent());
    if (const auto crcp = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(owner))
        return constructionTimeOf(crcp->Parent());
    return 0;
}

// The chart is set up first, then its time axis, then the curves are plotted. A unit other than
// kUnitUS selects the metric button.
void frm_AnalysisEvap::LoadAllData() {
    if (!mclsAnalysisEvap) return;
    Refresh scope(*this);
    const bool us = mclsAnalysisEvap->GetPropUDT(kv3dom::evapYDataMain).iUnit == kUnitUS;
    // A different option runs the unit handler, which sets the same unit again.
    control<OptionButton>("optUnitsY", us ? 0 : 1)->setValue(true);
    mclsAnalysisEvap->InitChart();
    UpdateXAxis();
    mclsAnalysisEvap->PlotAll();
}

// Changes to other properties are ignored. The main series stands for a new set of results, so
// both grids, the axis and the curves are all renewed.
void frm_AnalysisEvap::mclsAnalysisEvap_DataChange(int32_t iPropID) {
    if (iPropID != kv3dom::evapYDataMain) return;
    FillResultsGrid();
    FillWindGrid();
    UpdateXAxis();
    mclsAnalysisEvap->PlotAll();
}

void frm_AnalysisEvap::UpdateXAxis() {
    if (!mclsAnalysisEvap) return;
    const int32_t start = constructionTime();
    if (optionSelected("optUnitsX", 0)) mclsAnalysisEvap->UpdateXAxis(Variant(true), start);
    else if (optionSelected("optUnitsX", 1)) mclsAnalysisEvap->UpdateXAxis(Variant(false), start);
}

void frm_AnalysisEvap::FillResultsGrid() {
    if (!mclsAnalysisEvap) return;
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    // The start as a fraction of a day, the form FormatDate takes: a construction time of 8 gives
    // 8 / 24 = 0.3333.
    const double start = platform::automation::TimeSerial(0, 0, 0) + constructionTime() / 24.0;
    // The row count follows the time data, so an analysis with no elements leaves just the heading
    // row.
    const int32_t n = mclsAnalysisEvap->GetArrayUDT(kv3dom::evapXData).iNumElements;
    flex.SetAllowUserResizing(1);
    grid_->SetRows(n + 1);
    grid_->SetCols(3);
    const int32_t widths[] = {500, 800, 1500};
    for (int32_t c = 0; c < 3; ++c) grid_->SetColWidth(c, widths[c]);
    grid_->SetColAllowEdit(2, false);
    for (int32_t c = 0; c < 3; ++c) flex.SetColAlignment(c, kAlignRightTop);
    flex.SetWordWrap(true);
    grid_->SetRowHeight(0, 420);
    flex.SetTextMatrix(0, 0, "Hour");
    flex.SetTextMatrix(0, 1, "Time");
    flex.SetTextMatrix(0, 2, "Predicted Evaporation Rate");
    for (int32_t r = 1; r <= n; ++r) {
        const float x = mclsAnalysisEvap->GetPropValue(kv3dom::evapXData, r - 1).toSingle();
        flex.SetTextMatrix(r, 0, Format(Variant(x), "0.0"));
        // Rounding to whole minutes keeps single-precision error from showing a time one minute
        // off. With a start of 8 and x = 1.5, 90 minutes are 90 / 1440 = 0.0625 of a day, and the
        // cell reads 9:30 AM.
        const double minutes = std::round(static_cast<double>(x) * 60.0);
        flex.SetTextMatrix(r, 1, platform::automation::FormatDate(start + minutes / (24.0 * 60.0), "h:nn AM/PM"));
        flex.SetTextMatrix(r, 2, resultText(mclsAnalysisEvap->GetPropValue(kv3dom::evapYDataMain, r - 1), "0.00"));
    }
    flex.SetRedraw(true);
}

// One heading row, one row for each wind speed and a last row for the predicted curve: five speeds
// make seven rows, with "Predicted" in row 6.
void frm_AnalysisEvap::FillWindGrid() {
    if (!mclsAnalysisEvap) return;
    OVIGrid::FlexGrid& flex = wind_->flex();
    flex.SetRedraw(false);
    const kv3dom::tArray winds = mclsAnalysisEvap->GetArrayUDT(kv3dom::evapWindSpeeds);
    const int32_t n = winds.iNumElements;
    wind_->SetRows(n + 2);
    wind_->SetCols(2);
    wind_->SetColWidth(0, 800);
    wind_->SetColWidth(1, 1600);
    wind_->SetColAllowEdit(1, false);
    flex.SetColAlignment(1, kAlignRightTop);
    flex.SetTextMatrix(0, 0, "Legend");
    flex.SetTextMatrix(0, 1,
                       "Wind Speed (" + unitTextOf(mclsAnalysisEvap->GetPropUDT(kv3dom::evapWindSpeeds).iUnit) + ")");
    // Without a chart the speeds are still listed and just their colours are left out. Style r
    // belongs to wind row r, both counted from 1.
    const auto& chart = chartAnalysis()->chart();
    for (int32_t r = 1; r <= n; ++r) {
        if (chart) wind_->FillBackground(r, r, 0, 0, chart->group(1).styles().style(r).Line()->Color());
        flex.SetTextMatrix(r, 1, Format(mclsAnalysisEvap->GetPropValue(kv3dom::evapWindSpeeds, r - 1), "0"));
    }
    // The predicted row gets a fixed colour and does not ask the chart for one.
    wind_->FillBackground(n + 1, n + 1, 0, 0, 1);
    flex.SetTextMatrix(n + 1, 1, "Predicted");
    flex.SetRedraw(true);
}

// Redrawing is off while each grid is emptied, so it repaints once.
void frm_AnalysisEvap::ClearGrids() {
    for (OVIGrid::OVIGrid* g : {grid_.get(), wind_.get()}) {
        g->flex().SetRedraw(false);
        g->flex().Clear();
        g->flex().SetRedraw(true);
    }
}

// The object gets the unit first, because both grids read their values from it. The wind grid is
// included since its heading names the speed unit.
void frm_AnalysisEvap::optUnitsY_Click() {
    if (!mclsAnalysisEvap) return;
    mclsAnalysisEvap->SetYUnit(optionSelected("optUnitsY", 0) ? kUnitUS : kUnitMetric);
    FillResultsGrid();
    FillWindGrid();
}

void frm_AnalysisEvap::chartAnalysis_MouseMove(int button, int, double x, double y) {
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t s, int32_t p) { ShowPointTip(s, p); });
}

// Series s is wind row s, and the last row is the predicted curve. With seven rows, series 6 meets
// 6 + 1 == 7 and gets the "Predicted" title; series 2 takes its speed from row 2.
void frm_AnalysisEvap::ShowPointTip(int32_t s, int32_t p) {
    const bool us = optionSelected("optUnitsY", 0);
    const std::string title = s + 1 == wind_->Rows()
                                  ? "Wind Speed: Predicted"
                                  : "Wind Speed: " + wind_->flex().TextMatrix(s, 1) + (us ? " mph" : " kph");
    tip_->SetsTitle(title);
    // The elapsed time is read from series 1 whichever curve was hit, which relies on the curves
    // sharing their x values. The time of day comes from grid row p, so points and rows must
    // match.
    const auto& data = *chartAnalysis()->chart()->group(1).Data();
    const std::string when = optionSelected("optUnitsX", 0)
                                 ? "Elapsed Time: " + Format(Variant(data.X(1, p)), "0.0") + " hours"
                                 : "Time Of Day: " + cell(p, 1);
    const std::string text = when + "\r\nEvaporation Rate: " + Format(Variant(data.Y(s, p)), "0.00") +
                             (us ? " lb/ft\u00b2/hr" : " kg/m\u00b2/hr");
    // The text is set only when it differs, so moving the mouse within one point does not renew
    // the tip.
    if (text != tip_->sTipText()) tip_->SetsTipText(text);
}

}  // namespace kestravo3
