/*
 * Shows one comparison result per strategy in an hourly grid and as curves, both read from the
 * same comparison object. LoadAllData reruns the comparison, settles the shared construction hour
 * and sets the unit and time options before plotting. The click handlers then pass one choice at a
 * time to that object and refill the grid where its values change. commonHour_ links the two:
 * LoadAllData sets it, the grid's time column and the x axis read it, and 0 stands for no shared
 * hour. The point tip takes its text from the grid cells, so the grid's layout and the tip have to
 * change together.
 */
#include "app/views/results/frm_CompAnalysisEAJPCP.h"

#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::OptionButton;

namespace {

constexpr int kDesignWidth = 8544, kDesignHeight = 6492;
constexpr float kMinWidth = 8544, kMinHeight = 3432;
// Hours 0 to 72, one grid row each, which with the heading row makes 74 rows.
constexpr int32_t kHours = 73;
constexpr int32_t kDefComparisonEAJPCP = 26;
// The one analysis type without a pressure unit: it disables the y unit frame and turns the tip's
// unit into a percentage.
constexpr int32_t kAnalysisRatio = 4;
constexpr double kTipDistance = 5;
const platform::forms::TwipRect kGridPlace{2580, 120, 5952, 3240};

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", -1, ControlKind::Label, nullptr, 120, 60, 1812, 252, "Comparison Type:", kTransparent},
    {"cboComparisonType", -1, ControlKind::ComboBox, nullptr, 120, 300, 2412, 288},
    {"Frame1", -1, ControlKind::Frame, nullptr, 120, 900, 2052, 1128, "Display Units (y-axis)"},
    {"optUnitsY", 0, ControlKind::OptionButton, "Frame1", 192, 312, 1776, 300, "U.S. Customary (psi)"},
    {"optUnitsY", 1, ControlKind::OptionButton, "Frame1", 192, 660, 1425, 300, "Metric (kPa)"},
    {"Frame5", -1, ControlKind::Frame, nullptr, 120, 2220, 2076, 1128, "Time Display (x-axis)"},
    {"optUnitsX", 0, ControlKind::OptionButton, "Frame5", 192, 240, 1620, 300, "Elapsed Time"},
    {"optUnitsX", 1, ControlKind::OptionButton, "Frame5", 192, 660, 1740, 300, "Time of Day"},
    {"chartComparison", -1, ControlKind::Chart, nullptr, 120, 3420, 7872, 3072},
};

}  // namespace

frm_CompAnalysisEAJPCP::frm_CompAnalysisEAJPCP(QWidget* parent)
    : ComparisonAnalysisForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kGridPlace, parent) {}

int32_t frm_CompAnalysisEAJPCP::comparisonTypesDefinition() const { return kDefComparisonEAJPCP; }

void frm_CompAnalysisEAJPCP::Form_Load() {
    layoutControls(kControls);
    // Both defaults are chosen before the handlers are attached below, so setting them runs none
    // of this form's click handlers.
    control<OptionButton>("optUnitsY", 0)->setValue(true);
    control<OptionButton>("optUnitsX", 1)->setValue(true);
    loadResultParts();
    connectComparisonType([this] { cboComparisonType_Click(); });
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("optUnitsY", i), &OptionButton::clickEvent, "optUnitsY_Click",
           [this] { optUnitsY_Click(); });
        on(control<OptionButton>("optUnitsX", i), &OptionButton::clickEvent, "optUnitsX_Click",
           [this] { optUnitsX_Click(); });
    }
}

void frm_CompAnalysisEAJPCP::Form_Resize() { stretchToForm({grid_->widget()}); }

// Null without a comparison, or when its object has another type. The other methods test only
// comparison_ and then use the result directly, so they count on the comparison carrying an object
// of this type.
std::shared_ptr<kv3dom::clsComparisonEAJPCP> frm_CompAnalysisEAJPCP::object() const {
    return comparison_
               ? std::dynamic_pointer_cast<kv3dom::clsComparisonEAJPCP>(comparison_->clsComparisonEAJPCPObject())
               : nullptr;
}

// The first series speaks for all of them: psi selects option 0 and every other unit option 1. The
// caller has to know that a first series exists, which is why the calls stand behind a test of the
// property count.
void frm_CompAnalysisEAJPCP::selectYUnitOfSeries() {
    const bool psi = object()->GetPropUDT(kv3dom::jpcpCompFirstSeries).iUnit == kUnitPSI;
    control<OptionButton>("optUnitsY", psi ? 0 : 1)->setValue(true);
}

void frm_CompAnalysisEAJPCP::LoadAllData() {
    if (!comparison_) return;
    Refresh scope(*this);
    auto& o = *object();
    auto* combo = control<ComboBox>("cboComparisonType");
    // Selected before the comparison runs, so the combo shows the stored type even when the status
    // test below ends the load early.
    SelectComboItemData(*combo, o.GetPropValue(kv3dom::jpcpCompAnalysis).toLong());
    comparison_->CompareAnalyses(mcolStrategies);
    if (comparison_->GetPropValue(kv3dom::compStatus).toLong() != kStatusAnalyzed) return;
    if (!comparison_->GetPropValue(kv3dom::compConstantConstructionTime).toBoolean()) {
        commonHour_ = 0;
    } else if (const std::string base = comparison_->GetPropValue(kv3dom::compBaseStrategyKey).toString();
               !base.empty()) {
        commonHour_ = constructionTimeOf(mcolStrategies->Item(Variant(base)));
    }
    SelectComboItemData(*combo, o.GetPropValue(kv3dom::jpcpCompAnalysis).toLong());
    // With no property beyond the x data there is no series to take a unit from or to plot.
    if (o.iNumProperties() <= kv3dom::jpcpCompXData) return;
    selectYUnitOfSeries();
    // Decided: no common hour is not the hour 0; a shared midnight start keeps the time of day.
    QWidget& frame5 = *controlWidget("Frame5");
    // With a shared hour the reader's earlier choice of axis is kept: for hour 7 and time of day
    // the call is UpdateXAxis(false, 7).
    if (commonHour_ != 0) {
        EnableFrame(frame5, Controls(), true);
        if (optionSelected("optUnitsX", 0)) o.UpdateXAxis(true, 0);
        else o.UpdateXAxis(false, commonHour_);
    } else {
        // Without a shared hour one clock axis cannot fit all the curves, so elapsed time is
        // forced and the choice is locked.
        EnableFrame(frame5, Controls(), false);
        control<OptionButton>("optUnitsX", 0)->setValue(true);
        o.UpdateXAxis(true, 0);
    }
    o.PlotAll();
}

// Row r holds hour r - 1 and column j + 2 holds strategy j. Redrawing is off from here to the end,
// so any new early exit in between must switch it on again.
void frm_CompAnalysisEAJPCP::FillResults() {
    if (!comparison_) return;
    const auto o = object();
    const int32_t n = comparedCount();
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    flex.SetAllowUserResizing(1);  // columns
    grid_->SetRows(kHours + 1);
    grid_->SetCols(n + 2);
    grid_->SetColWidth(0, 500);
    // A width of 0 hides the clock times when the strategies share no construction hour; the
    // column itself stays, so the strategy columns keep their numbers.
    grid_->SetColWidth(1, commonHour_ != 0 ? 600 : 0);
    flex.SetColAlignment(0, kAlignRightTop);
    flex.SetColAlignment(1, kAlignRightTop);
    flex.SetWordWrap(true);
    grid_->SetRowHeight(0, 450);
    flex.SetTextMatrix(0, 0, "Hour");
    flex.SetTextMatrix(0, 1, "Time");
    for (int32_t j = 0; j < n; ++j) {
        const int32_t c = j + 2;
        const std::string key = comparison_->GetPropValue(kv3dom::compSelectedStrategies, j).toString();
        const std::string title = mcolStrategies->Item(Variant(key))->GetPropValue(kv3dom::sTitle).toString();
        setSeriesHeading(c, title, kComparisonSwatches[j % 4]);
        grid_->SetColWidth(c, 1500);
        grid_->SetColAllowEdit(c, false);
        flex.SetColAlignment(c, kAlignRightTop);
        // The series of column c is property c + 1, so the second strategy is in column 3 and
        // property 4. The test keeps c + 1 within the property count; a strategy without a series
        // gets its heading only.
        if (c < o->iNumProperties())
            for (int32_t r = 1; r <= kHours; ++r)
                flex.SetTextMatrix(r, c, resultText(o->GetPropValue(c + 1, r - 1), "0.00"));  // a hole stays empty
        grid_->SetCellAlignment(0, c, kAlignLeftTop);
    }
    for (int32_t r = 1; r <= kHours; ++r) {
        flex.SetTextMatrix(r, 0, std::to_string(r - 1));
        flex.SetTextMatrix(r, 1, hourOfDayText(commonHour_, r - 1));
    }
    flex.SetRedraw(true);
}

void frm_CompAnalysisEAJPCP::cboComparisonType_Click() {
    auto* combo = control<ComboBox>("cboComparisonType");
    {
        WriteBack wb(*this);
        if (wb && comparison_ && combo->currentIndex() >= 0) {
            const auto o = object();
            // The type is stored first, then the comparison is rerun, and only then are unit,
            // curves and grid taken from the new result.
            o->SetPropValue(kv3dom::jpcpCompAnalysis, Variant(combo->itemDataAt(combo->currentIndex())), -1);
            comparison_->CompareAnalyses(mcolStrategies);
            if (o->iNumProperties() > kv3dom::jpcpCompXData) selectYUnitOfSeries();
            o->PlotAll();
            FillResults();
        }
    }
    // This part lies outside the guarded block, so the frame follows the stored type even when
    // nothing was written.
    if (!comparison_) return;
    EnableFrame(*controlWidget("Frame1"), Controls(),
                object()->GetPropValue(kv3dom::jpcpCompAnalysis).toLong() != kAnalysisRatio);
}

void frm_CompAnalysisEAJPCP::optUnitsY_Click() {
    if (!comparison_) return;
    object()->SetYUnit(optionSelected("optUnitsY", 0) ? kUnitPSI : kUnitKiloPa);
    FillResults();
}

// Only the chart's axis changes; the grid has separate columns for hour and time and needs no
// refill.
void frm_CompAnalysisEAJPCP::optUnitsX_Click() {
    if (!comparison_) return;
    if (optionSelected("optUnitsX", 0)) object()->UpdateXAxis(true, 0);
    else if (optionSelected("optUnitsX", 1)) object()->UpdateXAxis(false, commonHour_);
}

void frm_CompAnalysisEAJPCP::chartAnalysis_MouseMove(int button, int, double x, double y) {
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t s, int32_t p) { ShowPointTip(s, p); });
}

// Series and points count from 1: series 2, point 11 reads column 3, row 11, and its elapsed time
// is "10 hours". Using the cell texts keeps the tip's rounding equal to the grid's.
void frm_CompAnalysisEAJPCP::ShowPointTip(int32_t s, int32_t p) {
    std::string title = cell(0, s + 1);
    // Strips the blanks around the heading's title. A title of blanks alone ends empty, as npos
    // erases everything here and npos + 1 is 0 in the next line.
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    const std::string x = optionSelected("optUnitsX", 0) ? std::to_string(p - 1) + " hours" : cell(p, 1);
    const auto* psi = control<OptionButton>("optUnitsY", 0);
    // The disabled button is the sign of the ratio type, set in cboComparisonType_Click, so it is
    // tested before the button's value.
    const char* unit = !psi->isEnabled() ? " %" : psi->value() ? " psi" : " kPa";
    showTip(*tip_, title, "X: " + x + "\r\nY: " + cell(p, s + 1) + unit);
}

}  // namespace kestravo3
