/*
 * Sets the early-age CRCP results of the compared strategies side by side, in a summary grid and
 * in a grid of the crack spacing distribution. FillResults writes both grids from the current
 * comparison object, which object() looks up again for each caller. Choosing a comparison type
 * stores it, compares the strategies and then plots and refills; choosing units sets them on the
 * object first and then does the same without comparing. LoadAllData brings the controls and the
 * chart up to date but does not fill the grids.
 */
#include "app/views/results/frm_CompAnalysisEACRCP.h"

#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::OptionButton;

namespace {

constexpr int kDesignWidth = 8544, kDesignHeight = 6492;
constexpr float kMinWidth = 8544, kMinHeight = 3432;
constexpr int32_t kDefComparisonEACRCP = 30;
// Property id of the first strategy's frequencies; strategy j, counted from 0, is read at 8 + j,
// so the third one is at 10.
constexpr int32_t kFirstDistribution = 8;
// The unit of the X data that selects the U.S. customary button; it has to agree with the first
// entry of kUnitSwitches.
constexpr int32_t kUnitFeet = 2;
constexpr double kTipDistance = 5;
const platform::forms::TwipRect kSummaryPlace{2580, 120, 4332, 1740};
const platform::forms::TwipRect kDistributionPlace{2580, 1980, 5952, 1380};

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", -1, ControlKind::Label, nullptr, 120, 60, 1812, 252, "Comparison Type:", kTransparent},
    {"cboComparisonType", -1, ControlKind::ComboBox, nullptr, 120, 300, 2412, 288},
    {"Frame1", -1, ControlKind::Frame, nullptr, 120, 720, 2052, 1140, "Display Units"},
    {"optUnits", 0, ControlKind::OptionButton, "Frame1", 192, 312, 1776, 300, "U.S. Customary"},
    {"optUnits", 1, ControlKind::OptionButton, "Frame1", 192, 660, 1425, 300, "Metric"},
    {"chartComparison", -1, ControlKind::Chart, nullptr, 120, 3420, 7872, 3072},
};

// The summary rows: label and property id.
struct SummaryRow {
    const char* label;
    int32_t id;
};
// FillResults sizes the grid for a heading and five rows with fixed numbers, so a further entry
// here needs those numbers changed too.
constexpr SummaryRow kSummary[] = {
    {"Crack Spacing Average", kv3dom::crcpCompCrackSpacingAverage},
    {"Crack Spacing Standard Deviation", kv3dom::crcpCompCrackSpacingSD},
    {"Crack Width Average", kv3dom::crcpCompCrackWidthAverage},
    {"Maximum Steel Stress", kv3dom::crcpCompMaxSteelStress},
    {"Bond Development Length", kv3dom::crcpCompBondDevelopmentLength},
};

// The unit switch: property, U.S. customary unit, metric unit, in the order of the calls.
struct UnitSwitch {
    // These unit numbers count from 1, as unitText shows by subtracting 1 for the lookup.
    int32_t id, usCustomary, metric;
};
constexpr UnitSwitch kUnitSwitches[] = {
    {kv3dom::crcpCompXData, 2, 7},
    {kv3dom::crcpCompBondDevelopmentLength, 1, 6},
    {kv3dom::crcpCompCrackSpacingAverage, 2, 7},
    {kv3dom::crcpCompCrackSpacingSD, 2, 7},
    {kv3dom::crcpCompCrackWidthAverage, 1, 6},
    {kv3dom::crcpCompMaxSteelStress, 16, 19},
};

// A value that has no unit yet (the classes of a new comparison before its first analysis)
// shows none.
std::string unitText(const kv3dom::clsDefinitions& definitions, const kv3dom::PropertyTableObject& o, int32_t id) {
    // Unit 2 reads text 1, and a unit of 0 gives an empty text instead of a lookup at -1.
    const int32_t unit = o.GetPropUDT(id).iUnit;
    return unit > 0 ? definitions.sUnitText(unit - 1) : std::string();
}

}  // namespace

frm_CompAnalysisEACRCP::frm_CompAnalysisEACRCP(QWidget* parent)
    : ComparisonAnalysisForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kSummaryPlace, parent),
      distribution_(std::make_shared<OVIGrid::OVIGrid>()) {}

// Qt deletes child widgets together with their parent. Detaching the surface leaves it to the grid
// object, which is shared and may be held beyond the life of the page.
frm_CompAnalysisEACRCP::~frm_CompAnalysisEACRCP() {
    if (distribution_ && distribution_->widget()) distribution_->widget()->setParent(nullptr);
}

int32_t frm_CompAnalysisEACRCP::comparisonTypesDefinition() const { return kDefComparisonEACRCP; }

void frm_CompAnalysisEACRCP::Form_Load() {
    layoutControls(kControls);
    // Selected before the click handlers are connected, so this default does not run
    // optUnits_Click.
    control<OptionButton>("optUnits", 0)->setValue(true);
    loadResultParts();
    // The second grid belongs to this page alone, so its surface is given a parent, a place and
    // visibility here. Qt does not show a child that is added to an already visible parent until
    // it is told to.
    QWidget* surface = distribution_->widget();
    surface->setParent(this);
    placeDesigned(*surface, kDistributionPlace);
    surface->show();
    connectComparisonType([this] { cboComparisonType_Click(); });
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optUnits", i), &OptionButton::clickEvent, "optUnits_Click",
           [this] { optUnits_Click(); });
}

void frm_CompAnalysisEACRCP::Form_Resize() { stretchToForm({grid_->widget(), distribution_->widget()}); }

// Gives null when no comparison is set, and also when the current one is of another type.
std::shared_ptr<kv3dom::clsComparisonEACRCP> frm_CompAnalysisEACRCP::object() const {
    return comparison_ ? std::dynamic_pointer_cast<kv3dom::clsComparisonEACRCP>(comparison_->clsComparisonCurrent())
                       : nullptr;
}

void frm_CompAnalysisEACRCP::LoadAllData() {
    if (!comparison_) return;
    Refresh scope(*this);
    auto& o = *object();
    auto* combo = control<ComboBox>("cboComparisonType");
    // The comparison type is shown whatever the status is; units and chart follow only for an
    // analyzed comparison.
    SelectComboItemData(*combo, o.GetPropValue(kv3dom::crcpCompAnalysis).toLong());
    if (comparison_->GetPropValue(kv3dom::compStatus).toLong() != kStatusAnalyzed) return;
    SelectComboItemData(*combo, o.GetPropValue(kv3dom::crcpCompAnalysis).toLong());
    // The unit and the plot need the properties up to this id, so an object that holds fewer ends
    // the loading here.
    if (o.iNumProperties() <= kv3dom::crcpCompBondDevelopmentLength) return;
    // The button follows the unit stored in the object, not the other way round.
    control<OptionButton>("optUnits", o.GetPropUDT(kv3dom::crcpCompXData).iUnit == kUnitFeet ? 0 : 1)->setValue(true);
    o.Plot();
}

void frm_CompAnalysisEACRCP::FillResults() {
    if (!comparison_) return;
    const auto o = object();
    const auto defs = definitions();
    const int32_t n = comparedCount();
    OVIGrid::OVIGrid& summary = *grid_;
    summary.flex().SetRedraw(false);
    summary.SetRows(6);
    // One column for the labels and one for the units come before the strategies, so three
    // strategies make five columns and strategy j stands in column j + 2.
    summary.SetCols(n + 2);
    summary.SetColWidth(0, 2700);
    summary.flex().SetColAlignment(0, kAlignLeftTop);
    summary.flex().SetColAlignment(1, kAlignRightTop);
    summary.flex().SetTextMatrix(0, 0, "");
    summary.flex().SetTextMatrix(0, 1, "Unit");
    for (int32_t r = 1; r <= 5; ++r) {
        const SummaryRow& row = kSummary[r - 1];
        summary.flex().SetTextMatrix(r, 0, row.label);
        // With no strategy compared the unit cells are not written.
        if (n >= 1) summary.flex().SetTextMatrix(r, 1, unitText(*defs, *o, row.id));
    }
    for (int32_t j = 0; j < n; ++j) {
        const int32_t c = j + 2;
        summary.flex().SetTextMatrix(0, c, comparedTitle(j));
        summary.SetColWidth(c, 1500);
        summary.SetColAllowEdit(c, false);
        summary.flex().SetColAlignment(c, kAlignRightTop);
        // A missing value (a hole) stays an empty cell.
        for (int32_t r = 1; r <= 5; ++r)
            summary.flex().SetTextMatrix(r, c, resultText(o->GetPropValue(kSummary[r - 1].id, j), "0.00"));
    }
    summary.flex().SetRedraw(true);

    OVIGrid::OVIGrid& dist = *distribution_;
    // The number of spacing classes decides the number of rows, one for each class below the
    // heading.
    const int32_t classes = o->GetArrayUDT(kv3dom::crcpCompXData).iNumElements;
    dist.flex().SetRedraw(false);
    dist.SetRows(classes + 1);
    dist.SetCols(n + 1);
    dist.SetColWidth(0, 2500);
    dist.flex().SetColAlignment(0, kAlignLeftTop);
    dist.flex().SetWordWrap(true);
    // The taller heading row and the word wrap make room for long strategy titles.
    dist.SetRowHeight(0, 450);
    dist.flex().SetTextMatrix(0, 0, "Average Crack Spacing (" + unitText(*defs, *o, kv3dom::crcpCompXData) + ")");
    for (int32_t j = 0; j < n; ++j) {
        const int32_t c = j + 1;
        // The colours repeat after four strategies: the fifth, with j = 4, gets the first colour
        // again.
        setSeriesHeading(dist, c, comparedTitle(j), kComparisonSwatches[j % 4]);
        dist.SetColWidth(c, 1500);
        dist.SetColAllowEdit(c, false);
        dist.flex().SetColAlignment(c, kAlignRightTop);
        if (c + 6 < o->iNumProperties()) {
            for (int32_t r = 1; r <= classes; ++r) {
                // Grid rows count from 1 and the elements of the series from 0, hence r - 1.
                dist.flex().SetTextMatrix(r, 0, resultText(o->GetPropValue(kv3dom::crcpCompXData, r - 1), "0.00"));
                dist.flex().SetTextMatrix(r, c, resultText(o->GetPropValue(kFirstDistribution + j, r - 1), "0.00"));
            }
        }
        // Replaces the right alignment of the column for the heading cell alone, so it comes after
        // the column's setting.
        dist.SetCellAlignment(0, c, kAlignLeftTop);
    }
    dist.flex().SetRedraw(true);
    // Done with each refill, so the unit in the axis title keeps up with the one in the grid's
    // first heading.
    nameChartAxes(*o);
}

void frm_CompAnalysisEACRCP::nameChartAxes(const kv3dom::clsComparisonEACRCP& o) {
    // The comparison object draws no series, so its chart is prepared but empty; its axes still
    // name what the distribution shows, in the units chosen.
    platform::chart::ChartWidget* widget = chartAnalysis();
    // Without a chart the titles are skipped and the grids are unaffected.
    if (!widget || !widget->chart()) return;
    platform::chart::Chart& c = *widget->chart();
    c.axis(platform::chart::AxisId::X).Title()->SetText(kv3dom::crackSpacingAxisTitle(o.GetPropUDT(kv3dom::crcpCompXData).iUnit));
    c.axis(platform::chart::AxisId::Y).Title()->SetText(kv3dom::kFrequencyAxisTitle);
}

void frm_CompAnalysisEACRCP::cboComparisonType_Click() {
    WriteBack wb(*this);
    auto* combo = control<ComboBox>("cboComparisonType");
    if (!wb || !comparison_ || combo->currentIndex() < 0) return;
    const auto o = object();
    // The type is not passed to CompareAnalyses, so it must be stored before that call. Plot and
    // FillResults come last because they show what the comparison produced.
    o->SetPropValue(kv3dom::crcpCompAnalysis, Variant(combo->itemDataAt(combo->currentIndex())), -1);
    comparison_->CompareAnalyses(mcolStrategies);
    o->Plot();
    FillResults();
}

void frm_CompAnalysisEACRCP::optUnits_Click() {
    WriteBack wb(*this);
    if (!wb || !comparison_) return;
    const auto o = object();
    const bool usCustomary = optionSelected("optUnits", 0);
    // All six properties are switched before the grids are refilled, so values and unit texts are
    // read in one system. For the steel stress, for example, the unit becomes 16 with the first
    // button selected and 19 otherwise.
    for (const UnitSwitch& s : kUnitSwitches) o->SetUnit(s.id, usCustomary ? s.usCustomary : s.metric, true);
    FillResults();
    o->Plot();
}

void frm_CompAnalysisEACRCP::chartAnalysis_MouseMove(int button, int, double x, double y) {
    // The tip never shows anything here: it is only kept empty.
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t, int32_t) { clearTip(*tip_); });
}

}  // namespace kestravo3
