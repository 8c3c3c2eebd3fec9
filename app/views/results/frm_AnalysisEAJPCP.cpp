/*
 * Shows one analysis object's strength and stresses as an hourly grid and as curves, and follows a
 * running analysis point by point. Form_Load builds the controls and connects the handlers before
 * it lays out the grid; setClsAnalysisEAJPCP then binds the object, draws the chart and fills the
 * time and result cells. The object owns the values, the unit and the curves: the page's buttons
 * pass a choice to it, and a new y-axis unit also has the result cells read again. During a run
 * each DataChange event writes at most one cell and moves the progress count. The point tip reads
 * the grid, so grid rows and chart points have to stay aligned.
 */
#include "app/views/results/frm_AnalysisEAJPCP.h"

#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Format.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using platform::automation::Format;
using platform::forms::CheckBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;

namespace {

constexpr int kDesignWidth = 8208, kDesignHeight = 6504;
constexpr float kMinWidth = 8200, kMinHeight = 6500;
// Hours 0 to 72 with both ends counted, which makes 73 rows of results.
constexpr int32_t kHours = 73;
// DataChange events expected from one run, both whole multiples of the 73 hours: 7 x 73 = 511 and
// 4 x 73 = 292. RefreshProperty ends a run when its count equals this number, so a run that raises
// more or fewer events needs a new value here.
constexpr float kPointsWithDowels = 511, kPointsWithoutDowels = 292;
const platform::forms::TwipRect kGridPlace{2220, 120, 5952, 2520};

// The handlers find controls by the name and index written here, so a rename has to be made in
// both places. Index 0 is U.S. units or elapsed time, index 1 is metric or time of day.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Frame1", -1, ControlKind::Frame, nullptr, 120, 120, 2052, 1068, "Display Units (y-axis)"},
    {"optUnitsY", 0, ControlKind::OptionButton, "Frame1", 192, 312, 1776, 300, "U.S. Customary (psi)"},
    {"optUnitsY", 1, ControlKind::OptionButton, "Frame1", 192, 660, 1425, 300, "Metric (kPa)"},
    {"Frame5", -1, ControlKind::Frame, nullptr, 120, 1320, 2052, 1020, "Time Display (x-axis)"},
    {"optUnitsX", 0, ControlKind::OptionButton, "Frame5", 192, 240, 1620, 300, "Elapsed Time"},
    {"optUnitsX", 1, ControlKind::OptionButton, "Frame5", 192, 600, 1740, 300, "Time of Day"},
    {"chkAutoscale", -1, ControlKind::CheckBox, nullptr, 120, 2400, 1272, 252, "Autoscale"},
    {"chkFill", -1, ControlKind::CheckBox, nullptr, 120, 2640, 1992, 312, "Kestravo 2.x Chart"},
    {"txtOpening", -1, ControlKind::TextBox, nullptr, 2220, 2700, 5976, 360, "Strength for Opening"},
    {"txtWarnings", -1, ControlKind::TextBox, nullptr, 120, 3120, 8076, 360, "Warnings"},
    {"chartAnalysis", -1, ControlKind::Chart, nullptr, 120, 3480, 7872, 3012},
};

// The grid's series columns: heading, width (0: the grid's default) and swatch.
struct SeriesColumn {
    // The fill code uses the property id itself as the column number, so the ids from
    // eajpcpYDataPCCStrength to eajpcpYDataStressBottom have to match these columns, or values
    // land under the wrong heading.
    int32_t col;
    const char* heading;
    int32_t width;
    const char* swatch;
};
constexpr SeriesColumn kSeriesColumns[] = {
    {2, "PCC Strength", 0, "blue"},
    {3, "Critical Stress", 0, "red"},
    {4, "Critical Stress at Slab Top", 1300, "yellow"},
    {5, "Critical Stress at Slab Bottom", 1300, "aqua"},
};

// One decimal for the four result columns. ShowPointTip parses these texts back into numbers, so
// its ratio is worked out from the rounded figures.
std::string valueText(const Variant& v) { return resultText(v, "0.0"); }

}  // namespace

frm_AnalysisEAJPCP::frm_AnalysisEAJPCP(QWidget* parent)
    : EarlyAgeResultForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kGridPlace, parent) {}

void frm_AnalysisEAJPCP::SetLocationTitle() { SetLocationLabel("Analysis - Early-Age JPCP"); }

void frm_AnalysisEAJPCP::Form_Load() {
    layoutControls(kControls);
    // The design-time state.
    control<OptionButton>("optUnitsY", 0)->setValue(true);
    control<OptionButton>("optUnitsX", 1)->setValue(true);
    control<CheckBox>("chkAutoscale")->setValue(CheckBox::Checked);
    // Only a starting value: the stored option replaces it at the end of Form_Load, when the click
    // handler is already connected. A stored false therefore runs chkFill_Click, which stores the
    // same false again.
    control<CheckBox>("chkFill")->setValue(CheckBox::Checked);
    for (const char* name : {"txtOpening", "txtWarnings"}) control<TextBox>(name)->setReadOnly(true);
    loadResultParts();
    // Connected after the starting values are set, so that setting them runs none of these
    // handlers.
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("optUnitsY", i), &OptionButton::clickEvent, "optUnitsY_Click",
           [this] { optUnitsY_Click(); });
        on(control<OptionButton>("optUnitsX", i), &OptionButton::clickEvent, "optUnitsX_Click",
           [this] { optUnitsX_Click(); });
    }
    on(control<CheckBox>("chkAutoscale"), &CheckBox::clickEvent, "chkAutoscale_Click",
       [this] { chkAutoscale_Click(); });
    on(control<CheckBox>("chkFill"), &CheckBox::clickEvent, "chkFill_Click", [this] { chkFill_Click(); });

    // The chart style from the option (its click handler is not guarded: a change stores and
    // saves the option), then the grid.
    control<CheckBox>("chkFill")->setValue(optionEAJPCPFill() ? CheckBox::Checked : CheckBox::Unchecked);
    InitResultsGrid();
}

void frm_AnalysisEAJPCP::Form_Unload() {
    releaseTip();
    construction_.reset();
    mclsAnalysisEAJPCP.release();
}

// With Autoscale on, the second y axis takes the first one's maximum again after the chart is
// stretched, so both scales end at the same value. The chart pointer is tested because a resize
// may come when there is no chart.
void frm_AnalysisEAJPCP::Form_Resize() {
    stretchChart();
    auto* chart = chartAnalysis();
    if (checked("chkAutoscale") && chart->chart()) {
        auto& c = *chart->chart();
        c.axis(platform::chart::AxisId::Y2).Max()->SetValue(c.axis(platform::chart::AxisId::Y).Max()->Value());
    }
}

// Writes what does not depend on an analysis: sizes, headings and hour numbers. The Time column
// needs the construction time and waits for FillTimeColumn.
void frm_AnalysisEAJPCP::InitResultsGrid() {
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    // One row more than the hours, for the heading. Hour h sits in row h + 1: row 1 shows 0 and
    // row 73 shows 72.
    grid_->SetRows(kHours + 1);
    grid_->SetCols(6);
    grid_->SetFixedCols(2);
    grid_->SetColWidth(0, 500);
    grid_->SetColWidth(1, 600);
    for (const SeriesColumn& c : kSeriesColumns) {
        if (c.width > 0) grid_->SetColWidth(c.col, c.width);
        grid_->SetColAllowEdit(c.col, false);
    }
    for (int32_t c = 0; c < 6; ++c) flex.SetColAlignment(c, kAlignRightTop);
    for (const SeriesColumn& c : kSeriesColumns) setSeriesHeading(c.col, c.heading, c.swatch);
    flex.SetWordWrap(true);
    grid_->SetRowHeight(0, 450);
    flex.SetTextMatrix(0, 0, "Hour");
    flex.SetTextMatrix(0, 1, "Time");
    for (int32_t r = 1; r <= kHours; ++r) flex.SetTextMatrix(r, 0, std::to_string(r - 1));
    flex.SetRedraw(true);
}

// A null argument clears the reference and leaves txtOpening as it is. ShowLabels also sets that
// box's visibility, from its text, so the later of the two calls decides.
void frm_AnalysisEAJPCP::setClsEAConstruction(std::shared_ptr<kv3dom::clsEAConstruction> construction) {
    construction_ = std::move(construction);
    if (!construction_) return;
    control<TextBox>("txtOpening")->setVisible(construction_->GetPropValue(kv3dom::bDisplayOpening, -1).toBoolean());
}

void frm_AnalysisEAJPCP::setClsAnalysisEAJPCP(std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysis) {
    bind(mclsAnalysisEAJPCP, std::move(analysis), &frm_AnalysisEAJPCP::mclsAnalysisEAJPCP_DataChange,
         "mclsAnalysisEAJPCP_DataChange");
    LoadAllData();
    FillTimeColumn();
    FillResultsGrid();
}

// Brings buttons, chart and labels in line with the object but leaves the grid cells alone, so a
// caller that needs them fills them as setClsAnalysisEAJPCP does. The Refresh scope marks the
// button change as loading, which the WriteBack test in optUnitsY_Click is there to tell from a
// user's choice.
void frm_AnalysisEAJPCP::LoadAllData() {
    if (!mclsAnalysisEAJPCP) return;
    Refresh scope(*this);
    auto& a = *mclsAnalysisEAJPCP.object();
    // The strength series' unit stands for the whole page; a unit other than psi selects the
    // metric button.
    const bool psi = a.GetPropUDT(kv3dom::eajpcpYDataPCCStrength).iUnit == kUnitPSI;
    control<OptionButton>("optUnitsY", psi ? 0 : 1)->setValue(true);
    a.InitAnalysisChart(optionEAJPCPFill());
    UpdateXAxis();
    a.PlotAll(optionEAJPCPFill(), Variant(checked("chkAutoscale")));
    ShowLabels();
}

void frm_AnalysisEAJPCP::mclsAnalysisEAJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// Runs once for each DataChange event. A count of 0 means a new run starts with this event, so the
// expected total is fixed then and holds until the run ends. Without dowels the 73rd event reports
// 73 / 292 = 0.25 to the pop-up, and the 292nd sets the count back to 0.
void frm_AnalysisEAJPCP::RefreshProperty(int32_t iPropID, const Variant&, const Variant& vIndexes) {
    auto& a = *mclsAnalysisEAJPCP.object();
    if (xPointProgress_ == 0) {
        bool dowels = false;
        // Dowels count as absent when the parent is no strategy, has no geometry, or holds a Null
        // or Empty value; the last two are tested before toBoolean is called.
        if (const auto s = std::dynamic_pointer_cast<kv3dom::clsStrategy>(a.Parent()); s && s->geometry()) {
            const Variant v = s->geometry()->GetPropValue(kv3dom::bIncludeDowels);
            dowels = !v.isNull() && !v.isEmpty() && v.toBoolean();
        }
        xPointsExpected_ = dowels ? kPointsWithDowels : kPointsWithoutDowels;
        if (gPopUp) gPopUp->SetPopUpStatus("Running Analysis...");
    }
    xPointProgress_ += 1;
    if (gPopUp) gPopUp->SetPopUpProgress(xPointProgress_ / xPointsExpected_);
    // Comparing floats for equality works here because the count moves in steps of 1 and whole
    // numbers of this size are exact. SetLabels comes before ShowLabels, which reads the texts
    // back from the object.
    if (xPointProgress_ == xPointsExpected_) {
        xPointProgress_ = 0;
        a.SetLabels();
        ShowLabels();
    }
    // Other ids still count towards progress but have no cell. The index is the zero-based hour,
    // so index 0 goes to row 1 below the heading.
    if (iPropID >= kv3dom::eajpcpYDataPCCStrength && iPropID <= kv3dom::eajpcpYDataStressBottom) {
        const int32_t i = vIndexes.toLong();
        grid_->flex().SetTextMatrix(i + 1, iPropID, valueText(a.GetPropValue(iPropID, i)));
    }
    // A new point can raise the first y axis's maximum, so the second axis is set level with it
    // after each event.
    if (optionEAJPCPFill() && chartAnalysis()->chart()) {
        auto& c = *chartAnalysis()->chart();
        c.axis(platform::chart::AxisId::Y2).Max()->SetValue(c.axis(platform::chart::AxisId::Y).Max()->Value());
    }
    // Lets waiting events run between points, so the windows can repaint during a long run. Other
    // handlers may run inside this call, which is why the count and the cell are already up to
    // date.
    platform::system::yieldEvents();
}

// Dereferences the analysis without a test; UpdateXAxis and FillTimeColumn check it before they
// call this.
int32_t frm_AnalysisEAJPCP::constructionTime() const { return constructionTimeOf(mclsAnalysisEAJPCP->Parent()); }

// The flag passed on is true for elapsed time and false for time of day. With neither button
// selected the axis stays as it is and only the labels are refreshed.
void frm_AnalysisEAJPCP::UpdateXAxis() {
    if (!mclsAnalysisEAJPCP) return;
    const int32_t start = constructionTime();
    if (optionSelected("optUnitsX", 0)) mclsAnalysisEAJPCP->UpdateXAxis(Variant(true), start);
    else if (optionSelected("optUnitsX", 1)) mclsAnalysisEAJPCP->UpdateXAxis(Variant(false), start);
    ShowLabels();
}

// A box with no text is hidden, so an analysis without warnings leaves no blank line.
void frm_AnalysisEAJPCP::ShowLabels() {
    if (!mclsAnalysisEAJPCP) return;
    for (const auto& [name, id] :
         {std::pair{"txtWarnings", kv3dom::eajpcpWarnings}, std::pair{"txtOpening", kv3dom::eajpcpOpening}}) {
        const std::string text = mclsAnalysisEAJPCP->GetPropValue(id, -1).toString();
        auto* box = control<TextBox>(name);
        box->setText(QString::fromStdString(text));
        box->setVisible(!text.empty());
    }
}

void frm_AnalysisEAJPCP::FillTimeColumn() {
    if (!mclsAnalysisEAJPCP) return;
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    const int32_t start = constructionTime();
    for (int32_t r = 1; r <= kHours; ++r) flex.SetTextMatrix(r, 1, hourOfDayText(start, r - 1));
    flex.SetRedraw(true);
}

// Goes through the ids as column numbers and asks for hour r - 1 in row r. The values come in the
// object's current unit, so a unit change has to reach the object first.
void frm_AnalysisEAJPCP::FillResultsGrid() {
    if (!mclsAnalysisEAJPCP) return;
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    for (int32_t r = 1; r <= kHours; ++r)
        for (int32_t id = kv3dom::eajpcpYDataPCCStrength; id <= kv3dom::eajpcpYDataStressBottom; ++id)
            flex.SetTextMatrix(r, id, valueText(mclsAnalysisEAJPCP->GetPropValue(id, r - 1)));
    flex.SetRedraw(true);
}

void frm_AnalysisEAJPCP::optUnitsY_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsAnalysisEAJPCP) return;
    mclsAnalysisEAJPCP->SetYUnit(optionSelected("optUnitsY", 0) ? kUnitPSI : kUnitKiloPa);
    FillResultsGrid();
}

void frm_AnalysisEAJPCP::optUnitsX_Click() {
    WriteBack wb(*this);
    if (!wb) return;
    UpdateXAxis();
}

void frm_AnalysisEAJPCP::chkAutoscale_Click() {
    if (!mclsAnalysisEAJPCP) return;
    mclsAnalysisEAJPCP->PlotAll(checked("chkFill"), Variant(checked("chkAutoscale")));
}

// The option is stored before the null test, so the choice is kept even with no analysis bound.
// The chart is then set up anew, because the style belongs to its setup, and the curves are
// plotted on it again.
void frm_AnalysisEAJPCP::chkFill_Click() {
    storeOptionEAJPCPFill(checked("chkFill"));
    if (!mclsAnalysisEAJPCP) return;
    mclsAnalysisEAJPCP->InitAnalysisChart(optionEAJPCPFill());
    mclsAnalysisEAJPCP->PlotAll(optionEAJPCPFill(), Variant(checked("chkAutoscale")));
}

// Nothing happens while a mouse button is held or after the tip is released. Off any point the tip
// is cleared; on a point outside the plot area it stays as it was.
void frm_AnalysisEAJPCP::chartAnalysis_MouseMove(int button, int, double x, double y) {
    if (!tip_ || button != 0) return;
    const ChartHit hit = hitTestChart(*chartAnalysis(), x, y, 1);
    if (hit.point <= 0) {
        clearTip(*tip_);
    } else if (hit.region == kRegionInPlotArea) {
        ShowPointTip(hit.point);
    }
}

// Point p is also grid row p, so its hour is p - 1: point 25 is titled "24 hours".
void frm_AnalysisEAJPCP::ShowPointTip(int32_t p) {
    const std::string title = optionSelected("optUnitsX", 0) ? std::to_string(p - 1) + " hours" : cell(p, 1);
    const std::string u = optionSelected("optUnitsY", 0) ? " psi" : " kPa";
    const std::string strength = cell(p, 2), stress = cell(p, 3);
    std::string ratio = "N/A";
    // The ratio needs both texts and a strength of at least 1, which rules out dividing by zero
    // and meaningless percentages at very low strength. Stress 120.0 over strength 400.0 gives
    // 0.3, shown as 30 %; a strength of 0.5 gives N/A.
    const double s = platform::automation::Val(strength);
    if (!strength.empty() && !stress.empty() && s >= 1)
        ratio = Format(Variant(platform::automation::Val(stress) / s), "0 %");
    const std::string text =
        "PCC Strength: " + strength + u + "\r\nCritical Stress: " + stress + u + "\r\nStress/Strength: " + ratio;
    showTip(*tip_, title, text);
}

}  // namespace kestravo3
