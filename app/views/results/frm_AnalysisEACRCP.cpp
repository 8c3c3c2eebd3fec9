/*
 * Shows the crack results of one of five time periods: a summary grid of values between their
 * limits, a grid of the crack spacing distribution, and the chart. SetAnalysis binds the analysis,
 * lays out the grids and calls LoadAllData, which sets the buttons and the combo from the
 * analysis, plots and calls ShowResults. data_ is the period on show; takePeriod replaces it, and
 * ShowResults reads both the summary values and the distribution from it. The user's choices are
 * written to the analysis first, and the grids are then filled from what it holds. A finished run
 * or a changed period comes back through the DataChange handler.
 */
#include "app/views/results/frm_AnalysisEACRCP.h"

#include <QPushButton>

#include "app/frame/services/HintPages.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "app/views/design/InformationButton.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/Format.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using platform::automation::Format;
using platform::forms::ComboBox;
using platform::forms::OptionButton;

namespace {

constexpr int kDesignWidth = 8592, kDesignHeight = 6516;
constexpr float kMinWidth = 8652, kMinHeight = 6000;
// Periods are numbered 1 to 5 in the analysis property and the combo's item data, but 0 to 4 when
// the analysis is asked for a period's data.
constexpr int32_t kPeriods = 5;
// The values of eacrcpPlotType. Button 0 of optPlotType stands for 2 and button 1 for 3.
constexpr int32_t kIncremental = 2, kCumulative = 3;
constexpr int32_t kDefinitionPeriods = 35;
constexpr int32_t kHintPage = 112;
constexpr double kTipDistance = 4;  // pixels
constexpr int32_t kUnitInches = 1, kUnitFeet = 2, kUnitCentimeters = 6, kUnitMeters = 7, kUnitKSI = 60,
                  kUnitMegaPa = 20;
const platform::forms::TwipRect kSummaryPlace{120, 1740, 5652, 1500};
// The distribution grid reaches down to the chart's top: 3300 - 120 gives it a height of 3180
// twips.
constexpr int kDistributionLeft = 5820, kDistributionTop = 120, kDistributionWidth = 3072, kChartTop = 3300;

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"fraAnalysis", 0, ControlKind::Frame, nullptr, 120, 120, 2052, 1128, "Display Units"},
    {"optUnits", 0, ControlKind::OptionButton, "fraAnalysis", 192, 312, 1700, 300, "U.S. Customary", 0, 0, 0},
    {"optUnits", 1, ControlKind::OptionButton, "fraAnalysis", 192, 660, 1700, 300, "Metric", 0, 0, 0},
    {"fraAnalysis", 1, ControlKind::Frame, nullptr, 2340, 120, 2052, 1140, "Crack Spacing Plot"},
    {"optPlotType", 0, ControlKind::OptionButton, "fraAnalysis", 192, 300, 1700, 300, "Incremental", 0, 0, 1},
    {"optPlotType", 1, ControlKind::OptionButton, "fraAnalysis", 192, 660, 1700, 300, "Cumulative", 0, 0, 1},
    {"cmdWarnCrackWidth", -1, ControlKind::CommandButton, nullptr, 5100, 120, 576, 570, "?"},
    {"lblAnalysis", 0, ControlKind::Label, nullptr, 120, 1380, 1812, 252, "Time Period to Plot:"},
    {"cboPlotType", -1, ControlKind::ComboBox, nullptr, 2340, 1320, 2052, 288},
    {"chartAnalysis", -1, ControlKind::Chart, nullptr, 120, kChartTop, 7872, 3192},
};

// The summary rows: title, the value's data property and format, the limits in Min and Max
// (0: "N/A"), the unit of each system for the unit switch.
struct SummaryRow {
    const char* title;
    int32_t id;
    const char* pattern;
    int32_t minLimit, maxLimit;
};
// Grid row r shows entry r - 1. The count of five is also written into InitGrids, writeLimits,
// ShowResults and FillSummary, so a row added here needs a change in all of them.
constexpr SummaryRow kSummary[] = {
    {"Crack Spacing Average", kv3dom::crcpCrackSpacingAverage, "0.00", kv3dom::eacrcpLimitCrackSpacingMin,
     kv3dom::eacrcpLimitCrackSpacingMax},
    {"Crack Spacing Standard Deviation", kv3dom::crcpCrackSpacingSD, "0.00", 0, 0},
    {"Crack Width Average", kv3dom::crcpCrackWidthAverage, "0.000", 0, kv3dom::eacrcpLimitCrackWidth},
    {"Maximum Steel Stress", kv3dom::crcpMaxSteelStress, "0.0", 0, kv3dom::eacrcpLimitGrade},
    {"Bond Development Length", kv3dom::crcpBondDevelopmentLength, "0.00", 0, 0},
};

// The unit switch: what is switched, in order, to its U.S. customary or metric unit.
struct UnitSwitch {
    int32_t id, us, metric;
};
// Switched on the data of all five periods. These are the same five quantities the summary shows.
constexpr UnitSwitch kDataUnits[] = {
    {kv3dom::crcpBondDevelopmentLength, kUnitInches, kUnitCentimeters},
    {kv3dom::crcpCrackSpacingAverage, kUnitFeet, kUnitMeters},
    {kv3dom::crcpCrackSpacingSD, kUnitFeet, kUnitMeters},
    {kv3dom::crcpCrackWidthAverage, kUnitInches, kUnitCentimeters},
    {kv3dom::crcpMaxSteelStress, kUnitKSI, kUnitMegaPa},
};
// Switched on the analysis itself. Each limit has the same pair of units as the value in its
// summary row, because the row has a single unit cell, filled from the value's unit, that has to
// hold for Min and Max too.
constexpr UnitSwitch kLimitUnits[] = {
    {kv3dom::eacrcpLimitCrackSpacingMin, kUnitFeet, kUnitMeters},
    {kv3dom::eacrcpLimitCrackSpacingMax, kUnitFeet, kUnitMeters},
    {kv3dom::eacrcpLimitCrackWidth, kUnitInches, kUnitCentimeters},
    {kv3dom::eacrcpLimitGrade, kUnitKSI, kUnitMegaPa},
};

// A stored text value as a number in a pattern (empty stays empty).
std::string numberText(const Variant& v, const char* pattern) {
    // Val reads the number at the start of the text and gives 0 where there is none, so the empty
    // text has to be caught first or it would show as a zero. "2.5" in pattern "0.00" gives
    // "2.50".
    const std::string text = v.toString();
    if (text.empty()) return {};
    return Format(Variant(platform::automation::Val(text)), pattern);
}

}  // namespace

frm_AnalysisEACRCP::frm_AnalysisEACRCP(QWidget* parent)
    : EarlyAgeResultForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kSummaryPlace, parent) {}

void frm_AnalysisEACRCP::SetLocationTitle() { SetLocationLabel("Analysis - Early-Life CRCP"); }

void frm_AnalysisEACRCP::Form_Load() {
    layoutControls(kControls);
    control<OptionButton>("optUnits", 0)->setValue(true);
    control<OptionButton>("optPlotType", 0)->setValue(true);
    loadResultParts();
    distribution_ = placeGrid({kDistributionLeft, kDistributionTop, kDistributionWidth, kChartTop - kDistributionTop});
    SetUpInformationButton(*this, "cmdWarnCrackWidth");
    // Before the definitions are loaded the combo stays empty, and cboPlotType_Click then stops at
    // its index check.
    if (const auto& definitions = kv3dom::sharedState().definitions)
        FillComboFromDefinition(definitions->GetDefinition(kDefinitionPeriods), *control<ComboBox>("cboPlotType"));
    // Connected last, so that setting the starting buttons and filling the combo above cannot run
    // these handlers.
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("optUnits", i), &OptionButton::clickEvent, "optUnits_Click",
           [this] { optUnits_Click(); });
        on(control<OptionButton>("optPlotType", i), &OptionButton::clickEvent, "optPlotType_Click",
           [this] { optPlotType_Click(); });
    }
    on(control<ComboBox>("cboPlotType"), &ComboBox::clickEvent, "cboPlotType_Click", [this] { cboPlotType_Click(); });
    on(control<QPushButton>("cmdWarnCrackWidth"), &QPushButton::clicked, "cmdWarnCrackWidth_Click",
       [this] { cmdWarnCrackWidth_Click(); });
}

void frm_AnalysisEACRCP::Form_Unload() {
    releaseTip();
    data_.reset();
    mclsAnalysisEACRCP.release();
}

// InitGrids must come before LoadAllData, whose call of ShowResults writes into the rows and
// columns made there. With no analysis the grids are still laid out and LoadAllData returns at
// once.
void frm_AnalysisEACRCP::SetAnalysis(std::shared_ptr<kv3dom::clsAnalysisEACRCP> analysis) {
    bind(mclsAnalysisEACRCP, std::move(analysis), &frm_AnalysisEACRCP::mclsAnalysisEACRCP_DataChange,
         "mclsAnalysisEACRCP_DataChange");
    InitGrids();
    LoadAllData();
}

// Period 3 takes the data at index 2. A number outside 1 to 5 leaves data_ null, which ShowResults
// treats as no results. The analysis must be bound when the number is in range.
void frm_AnalysisEACRCP::takePeriod(int32_t period) {
    data_ = period >= 1 && period <= kPeriods ? mclsAnalysisEACRCP->clsAnalysisEACRCPDataAt(period - 1) : nullptr;
}

// Sets what does not depend on results: sizes, widths, alignments, headings and row titles. The
// summary gets its full six rows here, while the distribution starts with its heading row alone
// because its class count is known only in ShowResults.
void frm_AnalysisEACRCP::InitGrids() {
    OVIGrid::FlexGrid& summary = grid_->flex();
    summary.SetRedraw(false);
    summary.SetScrollBars(0);
    summary.SetAllowUserResizing(1);
    grid_->SetCols(5);
    grid_->SetRows(6);
    const int32_t widths[] = {2700, 700, 700, 700, 750};
    for (int32_t c = 0; c < 5; ++c) grid_->SetColWidth(c, widths[c]);
    for (int32_t c = 1; c <= 4; ++c) grid_->SetColAllowEdit(c, false);
    for (int32_t c = 0; c < 5; ++c) summary.SetColAlignment(c, c == 0 || c == 4 ? kAlignLeftTop : kAlignRightTop);
    const char* headings[] = {"", "Min", "Value", "Max", "Unit"};
    for (int32_t c = 0; c < 5; ++c) summary.SetTextMatrix(0, c, headings[c]);
    for (int32_t r = 1; r <= 5; ++r) {
        summary.SetTextMatrix(r, 0, kSummary[r - 1].title);
        grid_->SetCellBold(r, 2, true);
    }
    summary.SetRow(1);
    summary.SetCol(1);
    summary.SetRedraw(true);

    OVIGrid::FlexGrid& distribution = distribution_->flex();
    distribution.SetRedraw(false);
    distribution_->SetRows(1);
    distribution_->SetCols(2);
    distribution_->SetColWidth(0, 1500);
    distribution_->SetColWidth(1, 1200);
    distribution_->SetColAllowEdit(1, false);
    for (int32_t c = 0; c < 2; ++c) distribution.SetColAlignment(c, kAlignRightTop);
    distribution.SetTextMatrix(0, 0, "Crack Spacing (ft)");
    distribution.SetTextMatrix(0, 1, "Frequency (%)");
    distribution.SetRedraw(true);
}

// The analysis decides what the controls show, not the other way round. The period is taken before
// the unit is looked up, since the unit comes from that period's x data; ShowResults comes last
// and uses the same data_.
void frm_AnalysisEACRCP::LoadAllData() {
    if (!mclsAnalysisEACRCP) return;
    Refresh scope(*this);
    auto& a = *mclsAnalysisEACRCP.object();
    a.InitAnalysisChart();
    takePeriod(a.GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong());
    // Without data for the period this is false, so the metric button and the heading in metres
    // are chosen.
    const bool feet = data_ && data_->GetPropUDT(kv3dom::crcpXData).iUnit == kUnitFeet;
    control<OptionButton>("optUnits", feet ? 0 : 1)->setValue(true);
    distribution_->flex().SetTextMatrix(0, 0, feet ? "Crack Spacing (ft)" : "Crack Spacing (m)");
    // A stored plot type other than 2 selects the Cumulative button.
    control<OptionButton>("optPlotType", a.GetPropValue(kv3dom::eacrcpPlotType).toLong() == kIncremental ? 0 : 1)
        ->setValue(true);
    SelectComboItemData(*control<ComboBox>("cboPlotType"), a.GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong());
    a.Plot();
    ShowResults();
}

// Progress below 100 is ignored, so the page is not reloaded while a run is still going. A changed
// period needs no full reload: the new data is taken and the grids are written again.
// cboPlotType_Click relies on this, as it sets the property without filling the grids itself.
void frm_AnalysisEACRCP::mclsAnalysisEACRCP_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    if (iPropID == kv3dom::eacrcpProgress) {
        // A finished run: the page as for newly bound results (the classes come in the run's
        // unit, which the unit buttons and the headings then show).
        if (vData.toLong() == 100) LoadAllData();
    } else if (iPropID == kv3dom::eacrcpCRCPTimePeriod) {
        takePeriod(vData.toLong());
        ShowResults();
    }
}

// Writes columns 1 and 3, Min and Max. The crack width row, for example, gets "N/A" as its minimum
// and its limit with three decimals as its maximum. The analysis is used unchecked, so callers
// test it first, as ShowResults and FillSummary do.
void frm_AnalysisEACRCP::writeLimits() {
    OVIGrid::FlexGrid& summary = grid_->flex();
    for (int32_t r = 1; r <= 5; ++r) {
        const SummaryRow& row = kSummary[r - 1];
        summary.SetTextMatrix(r, 1,
                              row.minLimit ? numberText(mclsAnalysisEACRCP->GetPropValue(row.minLimit), row.pattern)
                                           : std::string("N/A"));
        summary.SetTextMatrix(r, 3,
                              row.maxLimit ? numberText(mclsAnalysisEACRCP->GetPropValue(row.maxLimit), row.pattern)
                                           : std::string("N/A"));
    }
}

// Fills both grids from the analysis and data_. Limits belong to the analysis and are written even
// without period data; the distribution then shrinks to its heading row.
void frm_AnalysisEACRCP::ShowResults() {
    if (!mclsAnalysisEACRCP) return;
    OVIGrid::FlexGrid& summary = grid_->flex();
    summary.SetRedraw(false);
    writeLimits();
    for (int32_t r = 1; r <= 5 && data_; ++r) {
        const SummaryRow& row = kSummary[r - 1];
        summary.SetTextMatrix(r, 2, numberText(data_->GetPropValue(row.id), row.pattern));
        summary.SetTextMatrix(r, 4, unitTextOf(data_->GetPropUDT(row.id).iUnit));
    }
    summary.SetRedraw(true);

    const bool incremental = mclsAnalysisEACRCP->GetPropValue(kv3dom::eacrcpPlotType).toLong() == kIncremental;
    const int32_t n = data_ ? data_->GetArrayUDT(kv3dom::crcpXData).iNumElements : 0;
    // Half the width of a spacing class, in the unit of the x data: 0.25 ft is 0.0762 m. The x
    // value is the middle of its class, so 2 ft is shown as "1.75 to 2.25".
    const float h = data_ && data_->GetPropUDT(kv3dom::crcpXData).iUnit == kUnitFeet ? 0.25f : 0.0762f;
    OVIGrid::FlexGrid& distribution = distribution_->flex();
    distribution.SetRedraw(false);
    distribution_->SetRows(n + 1);
    // Both plot types share the x classes; only the array the frequencies come from differs, read
    // at the same index.
    const int32_t y = incremental ? kv3dom::crcpYDataIncrementalCrackSpacing : kv3dom::crcpYDataCumulativeCrackSpacing;
    for (int32_t i = 0; i < n; ++i) {
        const float x = data_->GetPropValue(kv3dom::crcpXData, i).toSingle();
        distribution.SetTextMatrix(i + 1, 0, Format(Variant(x - h), "0.00") + " to " + Format(Variant(x + h), "0.00"));
        distribution.SetTextMatrix(i + 1, 1, Format(data_->GetPropValue(y, i), "0.00"));
    }
    distribution.SetRedraw(true);
}

// Empties the results but keeps the frame: the Value column is cleared, the limits are written
// afresh from the analysis, and the distribution goes back to its heading row.
void frm_AnalysisEACRCP::FillSummary() {
    if (!mclsAnalysisEACRCP) return;
    OVIGrid::FlexGrid& summary = grid_->flex();
    summary.SetRedraw(false);
    grid_->ClearText(1, 2, 5, 2);
    writeLimits();
    summary.SetRedraw(true);
    distribution_->flex().SetRedraw(false);
    distribution_->SetRows(1);
    distribution_->flex().SetRedraw(true);
}

// Despite its name this combo chooses the time period; the plot type is set by the optPlotType
// buttons.
void frm_AnalysisEACRCP::cboPlotType_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsAnalysisEACRCP) return;
    platform::system::yieldEvents();
    auto* combo = control<ComboBox>("cboPlotType");
    if (combo->currentIndex() < 0) return;
    const int32_t period = combo->itemDataAt(combo->currentIndex());
    // Choosing the period already set writes nothing, so it causes no change in the analysis.
    if (period != mclsAnalysisEACRCP->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong())
        mclsAnalysisEACRCP->SetPropValue(kv3dom::eacrcpCRCPTimePeriod, Variant(period), -1);
}

void frm_AnalysisEACRCP::optPlotType_Click() {
    {
        // The inner block ends the WriteBack before ShowResults runs. The return inside it leaves
        // the whole method, so a click that is not to be written back does not refill the grids
        // either.
        WriteBack wb(*this);
        if (!wb || !mclsAnalysisEACRCP) return;
        mclsAnalysisEACRCP->SetPropValue(kv3dom::eacrcpPlotType,
                                         Variant(optionSelected("optPlotType", 0) ? kIncremental : kCumulative), -1);
    }
    ShowResults();
}

// All five periods are switched, not just the one on show, so another period chosen later appears
// in the same system. Their data is used unchecked and must exist. That makes 25 unit calls on
// period data and four on limits, then the x unit. ShowResults comes last because it reads the
// values and unit names back.
void frm_AnalysisEACRCP::optUnits_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsAnalysisEACRCP) return;
    const bool us = optionSelected("optUnits", 0);
    // Each property in the table's order, on the five periods in turn.
    for (const UnitSwitch& u : kDataUnits)
        for (int32_t period = 0; period < kPeriods; ++period)
            mclsAnalysisEACRCP->clsAnalysisEACRCPDataAt(period)->SetUnit(u.id, us ? u.us : u.metric, true);
    for (const UnitSwitch& u : kLimitUnits) mclsAnalysisEACRCP->SetUnit(u.id, us ? u.us : u.metric, true);
    mclsAnalysisEACRCP->SetXUnit(us ? kUnitFeet : kUnitMeters);
    distribution_->flex().SetTextMatrix(0, 0, us ? "Crack Spacing (ft)" : "Crack Spacing (m)");
    ShowResults();
}

void frm_AnalysisEACRCP::cmdWarnCrackWidth_Click() { ShowHintPage(kHintPage, "Crack Width Prediction", 400, 350); }

void frm_AnalysisEACRCP::chartAnalysis_MouseMove(int button, int, double x, double y) {
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t s, int32_t p) { ShowPointTip(s, p); });
}

// Reads the point from the chart's data, not from the grid, whose first column holds class ranges.
// The x value comes from series 1 whichever series was hit, the y value from the hit series. A
// point at 2 with 12.5 reads "2.00 ft" and, on the next line, "12.50 %". tip_ is set here, since
// seriesTipMouseMove returns without one.
void frm_AnalysisEACRCP::ShowPointTip(int32_t s, int32_t p) {
    tip_->SetsTitle(optionSelected("optPlotType", 0) ? "Incremental Crack Spacing" : "Cumulative Crack Spacing");
    const auto& data = *chartAnalysis()->chart()->group(1).Data();
    const std::string text = Format(Variant(data.X(1, p)), "0.00") + (optionSelected("optUnits", 0) ? " ft" : " m") +
                             "\r\n" + Format(Variant(data.Y(s, p)), "0.00") + " %";
    if (text != tip_->sTipText()) tip_->SetsTipText(text);
}

}  // namespace kestravo3
