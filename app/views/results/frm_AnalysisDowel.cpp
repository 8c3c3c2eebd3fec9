/*
 * Shows three hourly dowel series of one early-age analysis as grid columns and chart curves.
 * Binding an analysis sets the unit button, prepares and plots the chart in LoadAllData, then
 * writes the grid in FillResultsGrid. Later changes arrive as DataChange events and rewrite single
 * cells through RefreshProperty. The y unit is kept by the analysis and read back from it, whereas
 * the choice between elapsed time and time of day lives in the optUnitsX buttons alone. The chart
 * tip takes its texts from the grid, so rows and columns must stay in step with points and series.
 */
#include "app/views/results/frm_AnalysisDowel.h"

#include "app/frame/services/mod_Main.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using platform::forms::OptionButton;

namespace {

constexpr int kDesignWidth = 8424, kDesignHeight = 6504;
constexpr float kMinWidth = 8424, kMinHeight = 6500;
// Hours 0 to 72. Hour h has array index h and grid row h + 1, so with the heading row the grid has
// 74 rows.
constexpr int32_t kHours = 73;
constexpr double kTipDistance = 5;  // pixels
const platform::forms::TwipRect kGridPlace{2220, 120, 6192, 2460};

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Frame1", -1, ControlKind::Frame, nullptr, 120, 120, 2052, 1128, "Display Units (y-axis)"},
    {"optUnitsY", 0, ControlKind::OptionButton, "Frame1", 192, 312, 1776, 300, "U.S. Customary (psi)"},
    {"optUnitsY", 1, ControlKind::OptionButton, "Frame1", 192, 660, 1425, 300, "Metric (kPa)"},
    {"Frame5", -1, ControlKind::Frame, nullptr, 120, 1440, 2052, 1140, "Time Display (x-axis)"},
    {"optUnitsX", 0, ControlKind::OptionButton, "Frame5", 192, 240, 1620, 300, "Elapsed Time"},
    {"optUnitsX", 1, ControlKind::OptionButton, "Frame5", 192, 660, 1740, 300, "Time of Day"},
    {"chartAnalysis", -1, ControlKind::Chart, nullptr, 120, 2640, 7872, 3852},
};

// The dowel series: property, grid column (series s in column s + 1), width, format, swatch.
struct DowelColumn {
    int32_t id, col;
    const char* heading;
    int32_t width;
    const char* pattern;
    const char* swatch;
};
constexpr DowelColumn kColumns[] = {
    {kv3dom::eajpcpYDataBearingStrength, 2, "Bearing Strength", 1700, "0", "blue"},
    {kv3dom::eajpcpYDataBearingStress, 3, "Curl-Curl Stress", 1500, "0.0", "red"},
    {kv3dom::eajpcpYDataFlatCurlStress, 4, "Flat-Curl Stress", 1500, "0.0", "yellow"},
};

// Takes off the six blanks swatchHeading puts before a heading. For "Bearing Strength" the first
// character is at 6 and the last at 21, so 16 characters are kept; a text of blanks gives an empty
// one.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

frm_AnalysisDowel::frm_AnalysisDowel(QWidget* parent)
    : EarlyAgeResultForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kGridPlace, parent) {}

void frm_AnalysisDowel::SetLocationTitle() { SetLocationLabel("Dowel Analysis - Early-Age JPCP"); }

void frm_AnalysisDowel::Form_Load() {
    layoutControls(kControls);
    control<OptionButton>("optUnitsY", 0)->setValue(true);
    control<OptionButton>("optUnitsX", 1)->setValue(true);
    grid_->SetCols(5);
    grid_->SetFixedCols(2);
    loadResultParts();
    // The click handlers are connected after the starting buttons are set, so those settings
    // cannot run them before an analysis is bound.
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("optUnitsY", i), &OptionButton::clickEvent, "optUnitsY_Click",
           [this] { optUnitsY_Click(); });
        // The axis switch acts on every click, whatever mbWriteBack holds.
        on(control<OptionButton>("optUnitsX", i), &OptionButton::clickEvent, "optUnitsX_Click",
           [this] { optUnitsX_Click(); });
    }
}

void frm_AnalysisDowel::Form_Unload() {
    releaseTip();
    construction_.reset();
    mclsAnalysisEAJPCP.release();
}

// The grid is filled after LoadAllData. With no analysis LoadAllData returns at once, yet
// FillResultsGrid still lays out the headings, hours and times.
void frm_AnalysisDowel::setClsAnalysisEAJPCP(std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysis) {
    bind(mclsAnalysisEAJPCP, std::move(analysis), &frm_AnalysisDowel::mclsAnalysisEAJPCP_DataChange,
         "mclsAnalysisEAJPCP_DataChange");
    LoadAllData();
    FillResultsGrid();
}

void frm_AnalysisDowel::LoadAllData() {
    if (!mclsAnalysisEAJPCP) return;
    Refresh scope(*this);
    auto& a = *mclsAnalysisEAJPCP.object();
    // The unit of the bearing strength stands for all three series; a unit other than psi selects
    // the metric button.
    const bool psi = a.GetPropUDT(kv3dom::eajpcpYDataBearingStrength).iUnit == kUnitPSI;
    control<OptionButton>("optUnitsY", psi ? 0 : 1)->setValue(true);
    a.InitAnalysisChartDowel();
    // The axis takes its mode from the optUnitsX buttons, so the user's choice carries over to a
    // newly bound analysis. It is set between preparing the chart and plotting.
    UpdateXAxis();
    a.PlotAllDowel();
}

void frm_AnalysisDowel::mclsAnalysisEAJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// Writes the one cell an event names, reading the value back from the analysis instead of using
// the event's data. Index 5 of the bearing stress goes to row 6, column 3, the row labelled hour
// 5. Properties outside kColumns change no cell.
void frm_AnalysisDowel::RefreshProperty(int32_t iPropID, const Variant&, const Variant& vIndexes) {
    for (const DowelColumn& c : kColumns) {
        if (c.id != iPropID) continue;
        const int32_t i = vIndexes.toLong();
        grid_->flex().SetTextMatrix(i + 1, c.col, resultText(mclsAnalysisEAJPCP->GetPropValue(iPropID, i), c.pattern));
    }
    platform::system::yieldEvents();
}

void frm_AnalysisDowel::FillResultsGrid() {
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    grid_->SetRows(kHours + 1);
    const int32_t widths[] = {500, 600, 1700, 1500, 1500};
    for (int32_t c = 0; c < 5; ++c) grid_->SetColWidth(c, widths[c]);
    for (const DowelColumn& c : kColumns) grid_->SetColAllowEdit(c.col, false);
    for (int32_t c = 0; c < 5; ++c) flex.SetColAlignment(c, kAlignRightTop);
    for (const DowelColumn& c : kColumns) setSeriesHeading(c.col, c.heading, c.swatch);
    flex.SetTextMatrix(0, 0, "Hour");
    flex.SetTextMatrix(0, 1, "Time");
    // Without an analysis the times count from midnight, so hour 0 reads "12 AM".
    const int32_t start = mclsAnalysisEAJPCP ? constructionTimeOf(mclsAnalysisEAJPCP->Parent()) : 0;
    for (int32_t r = 1; r <= kHours; ++r) {
        flex.SetTextMatrix(r, 0, std::to_string(r - 1));
        flex.SetTextMatrix(r, 1, hourOfDayText(start, r - 1));
        if (!mclsAnalysisEAJPCP) continue;
        for (const DowelColumn& c : kColumns)
            flex.SetTextMatrix(r, c.col, resultText(mclsAnalysisEAJPCP->GetPropValue(c.id, r - 1), c.pattern));
    }
    flex.SetRedraw(true);
}

// The flag is true for elapsed time and false for time of day; the start hour is passed in both
// cases.
void frm_AnalysisDowel::UpdateXAxis() {
    if (!mclsAnalysisEAJPCP) return;
    const int32_t start = constructionTimeOf(mclsAnalysisEAJPCP->Parent());
    if (optionSelected("optUnitsX", 0)) mclsAnalysisEAJPCP->UpdateXAxisDowel(Variant(true), start);
    else if (optionSelected("optUnitsX", 1)) mclsAnalysisEAJPCP->UpdateXAxisDowel(Variant(false), start);
}

// The unit is switched before the grid is refilled, because FillResultsGrid reads the values back
// from the analysis.
void frm_AnalysisDowel::optUnitsY_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsAnalysisEAJPCP) return;
    mclsAnalysisEAJPCP->SetYUnitDowel(optionSelected("optUnitsY", 0) ? kUnitPSI : kUnitKiloPa);
    FillResultsGrid();
}

void frm_AnalysisDowel::chartAnalysis_MouseMove(int button, int, double x, double y) {
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t s, int32_t p) { ShowPointTip(s, p); });
}

// Points count from 1, so point p is grid row p and hour p - 1, and series s is column s + 1. For
// a start at hour 8, point 9 reads "8 hours" in elapsed time or "4 PM" as time of day. The text is
// rewritten only when it differs, which spares redraws while the mouse stays on a point.
void frm_AnalysisDowel::ShowPointTip(int32_t s, int32_t p) {
    tip_->SetsTitle(trimmed(cell(0, s + 1)));
    const std::string when = optionSelected("optUnitsX", 0) ? std::to_string(p - 1) + " hours" : cell(p, 1);
    const std::string text = when + "\r\n" + cell(p, s + 1) + (optionSelected("optUnitsY", 0) ? " psi" : " kPa");
    if (text != tip_->sTipText()) tip_->SetsTipText(text);
}

}  // namespace kestravo3
