/*
 * Presents a long-term JPCP run as a grid with one row per distress and as a chart that the bound
 * analysis object draws. Binding an object lays out the grid, then LoadAllData prepares the chart,
 * plots it and fills the cells. From then on the object's change events pass through
 * RefreshProperty, which counts result points, selects list entries or refills the grid, depending
 * on the id. In the other direction a list selection goes through writeChoice into the object,
 * which plots again. The grid is also a data source: change cells and chart tips read back text
 * that was written to it earlier.
 */
#include "app/views/results/frm_AnalysisLTJPCP.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using platform::automation::Format;
using platform::forms::ComboBox;

namespace {

constexpr int kDesignWidth = 8268, kDesignHeight = 6504;
constexpr float kMinWidth = 8268, kMinHeight = 6000;
const platform::forms::TwipRect kGridPlace{120, 480, 7752, 1500};
// Numbers of the definitions that supply the entries of the distress and plot method lists.
constexpr int32_t kDefinitionDistresses = 31, kDefinitionPlotMethods = 32;
constexpr double kTipDistance = 5;  // pixels
// clsStrategyInfo: the analysis period and the keys of the two early-age strategies.
constexpr int32_t kAnalysisPeriod = 6, kEAStrategyKeyBase = 9, kEAStrategyKeyComparison = 10;
// Result points of a run: six series of P × 4 + 1 points in each of the two runs.
constexpr float kPointsPerYear = 48, kPointsBeyondYears = 12;

// The captions end a little before their lists begin (the layout pass widens them to their text).
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"lblAnalysis", 0, ControlKind::Label, nullptr, 120, 120, 900, 252, "Distress:", kTransparent},
    {"cboPlotType", -1, ControlKind::ComboBox, nullptr, 1020, 60, 2112, 288},
    {"lblAnalysis", 1, ControlKind::Label, nullptr, 3480, 120, 1140, 252, "Plot Method:", kTransparent},
    {"cboDataType", -1, ControlKind::ComboBox, nullptr, 4680, 60, 1932, 288},
    {"Shape1", 0, ControlKind::PictureBox, nullptr, 120, 2040, 192, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 420, 2040, 1140, 192, "Base Strategy - ", kTransparent},
    {"Shape1", 1, ControlKind::PictureBox, nullptr, 120, 2340, 192, 192},
    {"Label1", 1, ControlKind::Label, nullptr, 420, 2340, 1632, 192, "Comparison Strategy - ", kTransparent},
    {"Image1", -1, ControlKind::Label, nullptr, 120, 2640, 192, 192, nullptr, kTransparent},
    {"Label1", 2, ControlKind::Label, nullptr, 420, 2640, 1524, 192, "Threshold Level", kTransparent},
    {"chartAnalysis", -1, ControlKind::Chart, nullptr, 120, 2880, 7872, 3612},
};

// The result grid's columns.
struct Column {
    const char* header;
    // The last column has width 0, yet its cells are written and formatted like those of the
    // others.
    int32_t width, alignment;
};
constexpr Column kColumns[] = {
    {"Distress", 1800, kAlignLeftTop}, {"Unit", 1000, kAlignRightTop},       {"Lifetime (years)", 1300, kAlignRightTop},
    {"Base", 700, kAlignRightTop},     {"Comparison", 1100, kAlignRightTop}, {"Change", 800, kAlignRightTop},
    {"Change (%)", 0, kAlignRightTop},
};
// Each number is the position of the column's entry in kColumns, so reordering that table means
// changing these as well.
constexpr int32_t kUnitCol = 1, kLifetimeCol = 2, kBaseCol = 3, kComparisonCol = 4, kChangeCol = 5,
                  kChangePercentCol = 6;

// The grid's rows, one per distress: title, base series, lifetime (the comparison series is the
// base series + kComparisonOffset). The corner cracking row is kept at height 0.
struct DistressRow {
    // The title is also tested by code: SetChangeCells looks for "Serv" in it to decide whether a
    // rise or a fall is an improvement.
    const char* title;
    int32_t base, lifetime;
};
constexpr DistressRow kRows[] = {
    {"Joint Faulting", kv3dom::ltYDataFaulting1, kv3dom::ltFaultingYear},
    {"", kv3dom::ltYDataCornerCracking1, kv3dom::ltCornerCrackingYear},
    {"Transverse Cracking", kv3dom::ltYDataTransverseCracking1, kv3dom::ltTransverseCrackingYear},
    {"Longitudinal Cracking", kv3dom::ltYDataLongCracking1, kv3dom::ltLongCrackingYear},
    {"Ride (IRI)", kv3dom::ltYDataRideIndex1, kv3dom::ltRideIndexYear},
    {"Serviceability", kv3dom::ltYDataServiceability1, kv3dom::ltServiceabilityYear},
};
// kHiddenRow counts grid rows, where row 0 holds the headings; the matching entry of kRows is
// therefore kHiddenRow - 1, that is 1.
constexpr int32_t kRowCount = 6, kHiddenRow = 2;

// Callers use the result without a null check, because a parent that is missing or is not a
// strategy ends in error 91 here.
std::shared_ptr<kv3dom::clsStrategy> owningStrategy(const kv3dom::clsAnalysisLTJPCP& analysis) {
    auto strategy = std::dynamic_pointer_cast<kv3dom::clsStrategy>(analysis.Parent());
    if (!strategy) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    return strategy;
}

// The title of the strategy under a key; "" when the key names none of the project's strategies
// (a long-term strategy keeps the key of an early-age strategy that was deleted).
std::string titleOf(const kv3dom::colStrategies* strategies, const std::string& key) {
    // A null collection is treated like an unknown key, since the page may write its legend before
    // setColStrategies has been called.
    if (!strategies || !strategies->Exists(Variant(key))) return {};
    return strategies->Item(Variant(key))->GetPropValue(kv3dom::sTitle).toString();
}

// The numeric value of a cell's text; nothing for an empty cell (a hole of the series).
std::optional<float> cellValue(const std::string& text) {
    // Caught before the conversion, so that a hole reaches SetChangeCells as a missing value and
    // not as a number.
    if (text.empty()) return std::nullopt;
    return static_cast<float>(platform::automation::Val(text));
}

// The threshold level's legend: the chart's threshold line, red, long-short-long dashes.
QPixmap thresholdSymbol(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPen pen(Qt::red, 2);
    // Qt measures dash patterns in pen widths, so with the pen of 2 these figures stand for 8, 3,
    // 3 and 3 pixels.
    pen.setDashPattern({4, 1.5, 1.5, 1.5});
    painter.setPen(pen);
    painter.drawLine(QPointF(0, side / 2.0), QPointF(side, side / 2.0));
    // The painter has to finish with the image before the image is converted to a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

void fillShape(QWidget& shape, const QColor& colour) {
    QPalette p = shape.palette();
    p.setColor(QPalette::Window, colour);
    shape.setPalette(p);
    // Without this flag a plain widget would not paint the Window colour that was just set.
    shape.setAutoFillBackground(true);
}

}  // namespace

frm_AnalysisLTJPCP::frm_AnalysisLTJPCP(QWidget* parent)
    : EarlyAgeResultForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, kGridPlace, parent) {}

void frm_AnalysisLTJPCP::SetLocationTitle() { SetLocationLabel("Analysis - Long-Term JPCP"); }

// The controls must be laid out before any of them is looked up by name. The lists are filled
// before their handlers are connected, so that filling them cannot reach writeChoice.
void frm_AnalysisLTJPCP::Form_Load() {
    layoutControls(kControls);
    loadResultParts();
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetAllowUserResizing(1);
    flex.SetScrollBars(0);
    flex.SetScrollTrack(true);
    flex.SetBackColorBkg(platform::automation::sysColor::ButtonFace);
    flex.SetBorderStyle(0);
    fillShape(*control<QWidget>("Shape1", 0), Qt::blue);
    fillShape(*control<QWidget>("Shape1", 1), Qt::red);
    auto* symbol = control<QLabel>("Image1");
    symbol->setPixmap(thresholdSymbol(symbol->height()));
    if (const auto& definitions = kv3dom::sharedState().definitions) {
        FillComboFromDefinition(definitions->GetDefinition(kDefinitionDistresses), *control<ComboBox>("cboPlotType"));
        FillComboFromDefinition(definitions->GetDefinition(kDefinitionPlotMethods), *control<ComboBox>("cboDataType"));
    }
    // The loop below runs from the last entry to the first, because removing an entry shifts the
    // ones after it.
    auto* distress = control<ComboBox>("cboPlotType");
    auto* method = control<ComboBox>("cboDataType");
    // Only the distresses the result grid shows are offered (its corner cracking row is hidden).
    for (int i = distress->count() - 1; i >= 0; --i)
        if (distress->itemDataAt(i) == kRows[kHiddenRow - 1].base) distress->removeItem(i);
    // Both signals lead to the same handlers. If one selection raises both, the second writeChoice
    // finds the value already stored and returns before plotting again.
    for (auto signal : {&ComboBox::clickEvent, &ComboBox::change}) {
        on(distress, signal, "cboPlotType_Click", [this] { writeChoice("cboPlotType", kv3dom::ltLTPlotType); });
        on(method, signal, "cboDataType_Click", [this] {
            writeChoice("cboDataType", kv3dom::ltLTPlotType2);
            // Reads the list itself, so the legend follows the selection even when writeChoice
            // returned early.
            showLegend();
        });
    }
}

void frm_AnalysisLTJPCP::Form_Unload() {
    releaseTip();
    mclsAnalysisLTJPCP.release();
}

void frm_AnalysisLTJPCP::setClsAnalysisLTJPCP(std::shared_ptr<kv3dom::clsAnalysisLTJPCP> analysis) {
    bind(mclsAnalysisLTJPCP, std::move(analysis), &frm_AnalysisLTJPCP::mclsAnalysisLTJPCP_DataChange,
         "mclsAnalysisLTJPCP_DataChange");
    // ShowResults addresses cells by number and sizes nothing, so the grid needs its 7 rows and 7
    // columns before LoadAllData runs.
    LayoutResultGrid();
    LoadAllData();
}

void frm_AnalysisLTJPCP::LoadAllData() {
    if (!mclsAnalysisLTJPCP) return;
    Refresh scope(*this);
    auto& a = *mclsAnalysisLTJPCP.object();
    a.InitAnalysisChart();
    // Index -1 goes with properties that hold a single value; a series is read with the number of
    // a point instead. Passing the two choices through RefreshProperty selects the list entries in
    // the same way as a change event does.
    for (int32_t id : {kv3dom::ltLTPlotType, kv3dom::ltLTPlotType2}) RefreshProperty(id, a.GetPropValue(id, -1));
    a.PlotAll();
    ShowResults(true);
    writeLegendTitles();
}

// Sets sizes, headings and titles only. It empties no result cells itself; that is the work of
// ClearResults.
void frm_AnalysisLTJPCP::LayoutResultGrid() {
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    grid_->SetRows(kRowCount + 1);
    grid_->SetCols(static_cast<int32_t>(std::size(kColumns)));
    for (int32_t c = 0; c < static_cast<int32_t>(std::size(kColumns)); ++c) {
        grid_->SetColWidth(c, kColumns[c].width);
        flex.SetColAlignment(c, static_cast<int16_t>(kColumns[c].alignment));
        flex.SetTextMatrix(0, c, kColumns[c].header);
        if (c > 0) grid_->SetColAllowEdit(c, false);
    }
    for (int32_t r = 1; r <= kRowCount; ++r) flex.SetTextMatrix(r, 0, kRows[r - 1].title);
    // The row is hidden and not left out, because ShowPointTip computes a grid row from a distress
    // id, and a missing row would shift the rows below it.
    grid_->SetRowHeight(kHiddenRow, 0);
    flex.SetRedraw(true);
}

// The indexes are ignored: points are merely counted as they arrive, and the cells are read from
// the object later.
void frm_AnalysisLTJPCP::mclsAnalysisLTJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    RefreshProperty(iPropID, vData);
}

float frm_AnalysisLTJPCP::countPoint() {
    const std::string period =
        owningStrategy(*mclsAnalysisLTJPCP.object())->strategyInfo()->GetPropValue(kAnalysisPeriod).toString();
    // For a period of 20 years this gives 20 × 48 + 12 = 972, which equals 2 runs × 6 series × 81
    // points. The 243rd point then reports 243 / 972 = 0.25.
    const float expected = static_cast<float>(platform::automation::Val(period)) * kPointsPerYear + kPointsBeyondYears;
    xPointProgress_ += 1;
    // Counting goes on without a pop-up, since RefreshProperty needs the count to recognise the
    // end of a run.
    if (gPopUp) gPopUp->SetPopUpProgress(xPointProgress_ / expected);
    return expected;
}

// Sorts changes by id range, which relies on the ids of the base series, of the comparison series
// and of the lifetimes each lying between their first and last constant. Ids outside the tested
// ranges are ignored.
void frm_AnalysisLTJPCP::RefreshProperty(int32_t iPropID, const Variant& vData) {
    if (iPropID >= kv3dom::ltYDataFaulting1 && iPropID <= kv3dom::ltYDataServiceability1) {
        // A counter of 0 means that no run is under way, so the layout and the status text are
        // done once per run. This must be tested before countPoint raises the counter to 1.
        if (xPointProgress_ == 0) {  // the first point of a run
            LayoutResultGrid();
            if (gPopUp) gPopUp->SetPopUpStatus("Running Analysis...");
        }
        countPoint();
    } else if (iPropID >= kv3dom::ltYDataFaulting2 && iPropID <= kv3dom::ltYDataServiceability2) {
        // The end is tested only here, so it depends on a comparison point arriving last.
        // Comparing floats for equality works for a period in whole years, because whole numbers
        // of this size are exact in a float. Returning to 0 arms the first-point test for the next
        // run.
        const float expected = countPoint();
        if (xPointProgress_ == expected) xPointProgress_ = 0;  // the run's last point
    } else if (iPropID == kv3dom::ltLTPlotType) {
        SelectComboItemData(*control<ComboBox>("cboPlotType"), vData.toLong());
    } else if (iPropID == kv3dom::ltLTPlotType2) {
        SelectComboItemData(*control<ComboBox>("cboDataType"), vData.toLong());
    } else if (iPropID >= kv3dom::ltFaultingYear && iPropID <= kv3dom::ltServiceabilityYear) {
        // Each lifetime that arrives refills the whole grid, not just the row of its distress.
        ShowResults(true);
    }
}

// False leaves the cells as they are; it does not clear them.
void frm_AnalysisLTJPCP::ShowResults(bool bShow) {
    if (!bShow || !mclsAnalysisLTJPCP) return;
    const auto& a = *mclsAnalysisLTJPCP.object();
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    for (int32_t r = 1; r <= kRowCount; ++r) {
        const DistressRow& row = kRows[r - 1];
        // The unit comes from the base series and stands for both value columns.
        flex.SetTextMatrix(r, kUnitCol, unitTextOf(a.GetPropUDT(row.base).iUnit));
        // The lifetime also selects the point to show. 12.30 years gives 12.30 × 4 = 49.2, hence
        // point 49 at 12.25 years; 10.125 gives 40.5 and goes to point 40, while 10.375 gives 41.5
        // and goes to point 42.
        const Variant lifetime = a.GetPropValue(row.lifetime, -1);
        flex.SetTextMatrix(r, kLifetimeCol, Format(lifetime, "0.00"));
        // The point of the lifetime, a quarter year apart; halves round to the even point.
        const auto k = static_cast<int32_t>(std::nearbyint(platform::automation::Val(lifetime.toString()) * 4));
        flex.SetTextMatrix(r, kBaseCol, resultText(a.GetPropValue(row.base, k), "0.00"));
        flex.SetTextMatrix(r, kComparisonCol,
                           resultText(a.GetPropValue(row.base + kv3dom::kComparisonOffset, k), "0.00"));
    }
    // The change is worked out from the values as shown, rounded to two decimals.
    for (int32_t r = 1; r <= kRowCount; ++r)
        SetChangeCells(r, cellValue(flex.TextMatrix(r, kBaseCol)), cellValue(flex.TextMatrix(r, kComparisonCol)));
    flex.SetRedraw(true);
}

// With a base of 4.00 and a comparison of 3.00 the cells show -1.00 and -25.00, in bold because a
// fall is an improvement. In the serviceability row the same figures stay in normal type. A change
// of exactly 0 is not an improvement in either case.
void frm_AnalysisLTJPCP::SetChangeCells(int32_t row, std::optional<float> base, std::optional<float> comparison) {
    OVIGrid::FlexGrid& flex = grid_->flex();
    bool improvement = false;
    if (!base || !comparison) {
        // A hole in either series has no change.
        flex.SetTextMatrix(row, kChangeCol, "");
        flex.SetTextMatrix(row, kChangePercentCol, "");
    } else {
        const float b = *base, c = *comparison;
        const float d = c - b;
        flex.SetTextMatrix(row, kChangeCol, Format(Variant(d), "0.00"));
        // A base of 0 cannot be divided by, so the cell shows 0 when the comparison is 0 too and
        // N/A otherwise. The base was read from a cell with two decimals, so a result of 0.004
        // counts as 0 here.
        flex.SetTextMatrix(row, kChangePercentCol,
                           b != 0 ? Format(Variant(d / b * 100.0f), "0.00") : std::string(c != 0 ? "N/A" : "0"));
        // Serviceability improves as it rises, every other distress as it falls.
        improvement = flex.TextMatrix(row, 0).find("Serv") != std::string::npos ? d > 0 : d < 0;
    }
    // The cell font setting acts on the grid's current cell, so row and column have to be selected
    // first.
    flex.SetRow(row);
    for (int32_t col : {kChangeCol, kChangePercentCol}) {
        flex.SetCol(col);
        // Written for false as well, which removes the bold type left by earlier results.
        flex.SetCellFontBold(improvement);
    }
}

void frm_AnalysisLTJPCP::ClearResults() {
    OVIGrid::FlexGrid& flex = grid_->flex();
    flex.SetRedraw(false);
    // Starts at row 1 and column 1, so the headings and the distress titles survive.
    grid_->ClearText(1, 1, kRowCount, kChangePercentCol);
    flex.SetRedraw(true);
    writeLegendTitles();
}

void frm_AnalysisLTJPCP::writeLegendTitles() {
    if (!mclsAnalysisLTJPCP) return;
    const auto info = owningStrategy(*mclsAnalysisLTJPCP.object())->strategyInfo();
    const std::string base = info->GetPropValue(kEAStrategyKeyBase).toString();
    const std::string comparison = info->GetPropValue(kEAStrategyKeyComparison).toString();
    // If either key is empty both captions stay as they were. A key whose strategy no longer
    // exists still gets its caption, ending after the dash.
    if (base.empty() || comparison.empty()) return;
    const std::pair<int, std::string> captions[] = {
        {0, "Base Strategy - " + titleOf(mcolStrategies.get(), base)},
        {1, "Comparison Strategy - " + titleOf(mcolStrategies.get(), comparison)},
    };
    for (const auto& [index, caption] : captions) {
        auto* label = control<QLabel>("Label1", index);
        // ShowPointTip takes its title from this text, so the caption shows up in the chart tips
        // too.
        label->setText(QString::fromStdString(caption));
        label->resize(label->sizeHint().width(), label->height());  // the label sizes itself to its caption
    }
}

// The two colour keys tell the base curve from the comparison curve and are shown only for the
// values method. The threshold symbol and its caption are not touched.
void frm_AnalysisLTJPCP::showLegend() {
    auto* method = control<ComboBox>("cboDataType");
    if (method->currentIndex() < 0) return;
    const bool values = method->itemDataAt(method->currentIndex()) == kv3dom::ltValues;
    for (int i = 0; i < 2; ++i) {
        control<QWidget>("Shape1", i)->setVisible(values);
        control<QWidget>("Label1", i)->setVisible(values);
    }
}

void frm_AnalysisLTJPCP::writeChoice(const char* comboName, int32_t id) {
    WriteBack wb(*this);
    if (!wb || !mclsAnalysisLTJPCP) return;
    platform::system::yieldEvents();
    auto* combo = control<ComboBox>(comboName);
    if (combo->currentIndex() < 0) return;
    // Read after the pending events have run, so a selection that changed meanwhile is the one
    // stored.
    const int32_t value = combo->itemDataAt(combo->currentIndex());
    // An unchanged choice ends here, which spares a new plot.
    if (value == mclsAnalysisLTJPCP->GetPropValue(id, -1).toLong()) return;
    // PlotAll takes no arguments, so the choice has to be in the object before it is called.
    mclsAnalysisLTJPCP->SetPropValue(id, Variant(value), -1);
    mclsAnalysisLTJPCP->PlotAll();
    LayoutResultGrid();
}

void frm_AnalysisLTJPCP::chartAnalysis_MouseMove(int button, int, double x, double y) {
    seriesTipMouseMove(button, x, y, kTipDistance, [this](int32_t s, int32_t p) {
        // Series 1 and 2 get a tip; a point of another series is passed over.
        if (s == 1 || s == 2) ShowPointTip(s, p);
    });
}

void frm_AnalysisLTJPCP::ShowPointTip(int32_t s, int32_t p) {
    const platform::chart::Chart& chart = *chartAnalysis()->chart();
    const int32_t method = mclsAnalysisLTJPCP->GetPropValue(kv3dom::ltLTPlotType2, -1).toLong();
    const int32_t distress = mclsAnalysisLTJPCP->GetPropValue(kv3dom::ltLTPlotType, -1).toLong();
    // For values the title joins the chart's header and the legend caption of the strategy, series
    // 1 taking caption 0 and series 2 caption 1. For the other methods the title of the Y axis is
    // used.
    tip_->SetsTitle(method == kv3dom::ltValues
                        ? chart.Header()->Text() + control<QLabel>("Label1", s == 1 ? 0 : 1)->text().toStdString()
                        : chart.axis(platform::chart::AxisId::Y).Title()->Text());
    // The year is read from series 1 whichever curve is pointed at, so both curves have to share
    // their X values.
    const auto& data = *chart.group(1).Data();
    std::string text = Format(Variant(data.X(1, p)), "0.00") + " years\r\n" + Format(Variant(data.Y(s, p)), "0.00");
    // A change in transverse or longitudinal cracking is given as a bare number. Values and other
    // changes take the unit from the grid, where the row is the distress id minus 1, and a change
    // in per cent gets a percent sign.
    const bool cracking = distress == kv3dom::ltYDataTransverseCracking1 || distress == kv3dom::ltYDataLongCracking1;
    if (method == kv3dom::ltValues || (method == kv3dom::ltChange && !cracking))
        text += " " + cell(distress - 1, kUnitCol);
    else if (method == kv3dom::ltChangePercent) text += " %";
    // Moving the mouse around the same point gives the same text, and the tip is then left alone.
    if (text != tip_->sTipText()) tip_->SetsTipText(text);
}

}  // namespace kestravo3
