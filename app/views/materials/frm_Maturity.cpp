/*
 * Edits the maturity data of a clsPCC and draws its strength gain curve beside the table of
 * points. Binding runs InitControls for lists, limits and units, then LoadAllData, which lays out
 * the grid before it sends the stored values through RefreshProperty. User edits are stored in the
 * model, and the model's change events come back through RefreshProperty to update grid, chart and
 * enabled controls. Two pairs of stored flags steer the page: default gain or own data, and
 * maturity or equivalent age as the first column. The code reads these flags from the model rather
 * than from the buttons.
 */
#include "app/views/materials/frm_Maturity.h"

#include <QPushButton>

#include <algorithm>

#include "app/frame/services/HintPages.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InformationButton.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/automation/Rounding.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::automation::Arg;
using platform::automation::DispId;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace cm = kv3dom;
namespace sc = platform::automation::sysColor;

namespace {

constexpr int kWidth = 8100;
constexpr int kHeight = 6480;
constexpr int32_t kDefStrengthTypes = 6;
constexpr int32_t kHintPage = 109;
// The grid keeps this many data rows at all times; a smaller number of points only hides the rows
// behind it.
constexpr int32_t kPointRows = 20;
constexpr int16_t kAlignRightTop = 6;
constexpr int32_t kVerticalScrollBar = 2;

// Places as designed, except where the platform's font needs more room than the designed twips
// (measured on the pictures): the unit selectors are as wide as they make themselves (1740), the
// two method rows' boxes start at 2400 (720 wide) so that "Datum Temperature:" shows whole, the
// frame is 4980 wide, and the "Maturity:"/"Strength:" column with the grid starts at 5430; the
// form is 8100 wide.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"optMaturity", 0, ControlKind::OptionButton, nullptr, 120, 120, 2292, 252, "Default Strength Gain"},
    {"optMaturity", 1, ControlKind::OptionButton, nullptr, 120, 480, 2292, 252, "Use Maturity Data"},
    {"cmdWarnMaturity", -1, ControlKind::CommandButton, nullptr, 7368, 60, 576, 456},
    {"fraMaturity", -1, ControlKind::Frame, nullptr, 360, 720, 4980, 2952},
    {"Label1", 1, ControlKind::Label, "fraMaturity", 120, 300, 1900, 252, "Number of Points:", kTransparent},
    {"txtNumMaturityPoints", -1, ControlKind::TextBox, "fraMaturity", 2100, 240, 972, 312, nullptr, kAlignRight},
    {"udNumMaturityPoints", -1, ControlKind::UpDown, "fraMaturity", 3072, 240, 240, 312},
    {"Label1", 0, ControlKind::Label, "fraMaturity", 120, 720, 1900, 252, "Strength Type:", kTransparent},
    {"cboMaturityStrengthType", -1, ControlKind::ComboBox, "fraMaturity", 2100, 660, 2472, 288},
    {"Label1", 4, ControlKind::Label, "fraMaturity", 120, 1200, 3000, 252,
     "Maturity Calculation Method:", kTransparent},
    {"optMaturityPlot", 0, ControlKind::OptionButton, "fraMaturity", 300, 1500, 2700, 252, "Temperature-Time Factor"},
    {"Label1", 2, ControlKind::Label, "fraMaturity", 540, 1860, 1800, 252, "Datum Temperature:", kTransparent},
    {"txtDatumTemp", -1, ControlKind::TextBox, "fraMaturity", 2400, 1800, 720, 312, nullptr, kAlignRight},
    {"unitMaturity", 0, ControlKind::UnitSelector, "fraMaturity", 3180, 1800, 1740, 312},
    {"optMaturityPlot", 1, ControlKind::OptionButton, "fraMaturity", 300, 2220, 2700, 252, "Equivalent Age"},
    {"Label1", 3, ControlKind::Label, "fraMaturity", 540, 2580, 1800, 252, "Activation Energy:", kTransparent},
    {"txtActivationEnergy", -1, ControlKind::TextBox, "fraMaturity", 2400, 2520, 720, 312, nullptr, kAlignRight},
    {"unitMaturity", 1, ControlKind::UnitSelector, "fraMaturity", 3180, 2520, 1740, 312},
    {"Label1", 5, ControlKind::Label, nullptr, 5430, 840, 780, 252, "Maturity:", kTransparent},
    {"unitMaturity", 2, ControlKind::UnitSelector, nullptr, 6270, 780, 1740, 312},
    {"Label1", 6, ControlKind::Label, nullptr, 5430, 1200, 780, 252, "Strength:", kTransparent},
    {"unitMaturity", 3, ControlKind::UnitSelector, nullptr, 6270, 1140, 1740, 312},
    {"grdMaturity", -1, ControlKind::Grid, nullptr, 5430, 1500, 2580, 2172},
    {"chartMaturity", -1, ControlKind::Chart, nullptr, 360, 3780, 7680, 2688},
};

// The property each unit selector sets, by index.
constexpr int32_t kSelectorIds[] = {cm::sDatumTemp, cm::sActivationEnergy, cm::sMaturityValues, cm::sMaturityStrengths};

bool boolOf(const Variant& v) { return !v.isEmpty() && !v.isNull() && v.toBoolean(); }

// Gives -1 when the event names no single element, which RefreshProperty takes to mean that the
// whole column changed.
int32_t indexOf(const Variant& vIndexes) {
    return vIndexes.isEmpty() || vIndexes.isNull() || vIndexes.isObject() ? -1 : vIndexes.toLong();
}

// A stored number of points as whole rows: its leading number, halves to even, within 0 to 20.
int32_t pointRowsOf(const Variant& stored) {
    // For example, "2.5" gives 2, "3.5" gives 4, "-3" gives 0 and "25" gives 20. The clamp comes
    // before the cast, so a huge number cannot overflow the integer.
    const double n = platform::automation::RoundHalfEven(platform::automation::Val(stored.toString()));
    return static_cast<int32_t>(std::clamp(n, 0.0, static_cast<double>(kPointRows)));
}

// A missing limit counts as 0.
int32_t limitOf(const Variant& v) { return v.isEmpty() || v.isNull() ? 0 : v.toLong(); }

}  // namespace

frm_Maturity::frm_Maturity(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

// Dereferences the grid looked up by name, so it may be used only after Form_Load has laid out the
// controls.
OVIGrid::OVIGrid& frm_Maturity::grdMaturity() const { return *grid("grdMaturity"); }

platform::chart::ChartWidget* frm_Maturity::chartMaturity() const {
    return control<platform::chart::ChartWidget>("chartMaturity");
}

void frm_Maturity::SetLocationTitle() { SetLocationLabel("Maturity Data"); }

void frm_Maturity::Form_Load() {
    layoutControls(kControls);
    SetUpInformationButton(*this, "cmdWarnMaturity");
    auto* warn = control<QPushButton>("cmdWarnMaturity");

    auto& g = grdMaturity();
    g.flex().SetScrollBars(kVerticalScrollBar);
    g.flex().SetScrollTrack(true);
    g.flex().SetBackColorBkg(sc::ButtonFace);
    // Column 0 holds the row number, column 1 the maturity or equivalent age and column 2 the
    // strength.
    g.SetCols(3);

    // The design range until the property's limits are known; the arrows step the box, whose
    // Change writes it.
    auto* upDown = control<UpDown>("udNumMaturityPoints");
    upDown->setMax(kPointRows);
    upDown->setMin(1);
    upDown->setValue(1);
    upDown->setBuddy(control<TextBox>("txtNumMaturityPoints"), true);

    for (int i = 0; i < 2; ++i) {
        // Either button stores both flags from the current state of both buttons, so the pair in
        // the model follows the pair on the page. Each write can bring its own change event, which
        // is why RefreshProperty must cope with one flag at a time.
        on(control<OptionButton>("optMaturity", i), &OptionButton::clickEvent, "optMaturity_Click", [this] {
            WriteBack wb(*this);
            if (!wb || !mclsPCC) return;
            mclsPCC->SetPropValue(cm::bDefaultStrengthGain, Variant(control<OptionButton>("optMaturity", 0)->value()),
                                  -1);
            mclsPCC->SetPropValue(cm::bMaturity, Variant(control<OptionButton>("optMaturity", 1)->value()), -1);
        });
        on(control<OptionButton>("optMaturityPlot", i), &OptionButton::clickEvent, "optMaturityPlot_Click", [this] {
            WriteBack wb(*this);
            if (!wb || !mclsPCC) return;
            // The maturity flag is stored before the age flag. Between the two writes the model
            // can hold both as true, a state that EnableMethod settles when the second event
            // arrives.
            mclsPCC->SetPropValue(cm::bPlotVersusMaturity,
                                  Variant(control<OptionButton>("optMaturityPlot", 0)->value()), -1);
            mclsPCC->SetPropValue(cm::bPlotVersusAge, Variant(control<OptionButton>("optMaturityPlot", 1)->value()),
                                  -1);
        });
    }
    writeComboBack("cboMaturityStrengthType", cm::iMaturityStrengthType, mclsPCC);
    writeTextBack("txtDatumTemp", cm::sDatumTemp, mclsPCC, "txtDatumTemp_Change");
    writeTextBack("txtActivationEnergy", cm::sActivationEnergy, mclsPCC, "txtActivationEnergy_Change");
    checkInput(control<TextBox>("txtNumMaturityPoints"), mclsPCC, cm::sNumMaturityPoints);
    on(control<TextBox>("txtNumMaturityPoints"), &TextBox::change, "txtNumMaturityPoints_Change",
       [this] { txtNumMaturityPoints_Change(); });
    // The selector index picks the property from kSelectorIds, so the order of that array must
    // match the unitMaturity indexes in the control table.
    for (int i = 0; i < 4; ++i) writeUnitBack("unitMaturity", i, kSelectorIds[i], mclsPCC, "unitMaturity_Change");
    on(warn, &QPushButton::clicked, "cmdWarnMaturity_Click", [] { ShowHintPage(kHintPage, "Maturity", 400, 350); });
    g.events().advise([this](DispId id, std::span<Arg> args) {
        // Other grid events are passed over, and the count is checked before row, column and text
        // are taken from the arguments.
        if (id != OVIGrid::gridEvents::AfterEdit || args.size() < 3) return;
        handle("grdMaturity_AfterEdit", [&] {
            grdMaturity_AfterEdit(args[0].value().toLong(), args[1].value().toLong(), args[2].value().toString());
        });
    });
}

void frm_Maturity::Form_Unload() { mclsPCC.release(); }

void frm_Maturity::Form_Resize() {
    // The chart reaches the form's right and bottom edges.
    QWidget* chart = chartMaturity();
    const auto place = platform::forms::geometryTwips(*chart);
    // Form size and chart place are both in twips here. With the form 8100 wide and 6480 high and
    // the chart at 360 and 3780, the chart becomes 7740 wide and 2700 high.
    SetControlSize(*chart, static_cast<float>(platform::forms::pixelsToTwips(width()) - place.left),
                   static_cast<float>(platform::forms::pixelsToTwips(height()) - place.top));
}

void frm_Maturity::Form_FontScaled() {
    SetColumnWidths();
    // A negative height means that LayOutGrid has not measured a row yet, so there is nothing to
    // adapt.
    if (standardRowHeight_ < 0 || !mclsPCC) return;
    // Rows of points take the height of the new font.
    grdMaturity().SetRowHeight(1, -1);
    standardRowHeight_ = grdMaturity().RowHeight(1);
    ShowPointRows();
}

// The strength types, limits and units must be in place before the stored values are shown. With
// null both steps return at once and the page keeps its last contents.
void frm_Maturity::setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc) {
    bind(mclsPCC, std::move(pcc), &frm_Maturity::mclsPCC_DataChange, "mclsPCC_DataChange");
    InitControls();
    LoadAllData();
}

void frm_Maturity::InitControls() {
    if (!mclsPCC) return;
    {
        // A list selects its first item as it fills; that is no user choice.
        Refresh scope(*this);
        FillComboFromDefinition(TheApplication().clsDefinitions()->GetDefinition(kDefStrengthTypes),
                                *control<ComboBox>("cboMaturityStrengthType"));
    }
    const kv3dom::tProperty points = mclsPCC->GetPropUDT(cm::sNumMaturityPoints);
    auto* upDown = control<UpDown>("udNumMaturityPoints");
    // Replaces the design range of 1 to 20 set in Form_Load with the limits of the bound property.
    upDown->setMax(limitOf(points.vMax));
    upDown->setMin(limitOf(points.vMin));
    // Emptied before loading, so that a second binding starts from bare unit lists.
    for (int i = 0; i < 4; ++i) unitSelector("unitMaturity", i)->Clear();
    for (int i = 0; i < 4; ++i) LoadUnits(*unitSelector("unitMaturity", i), mclsPCC->GetPropUDT(kSelectorIds[i]));
}

void frm_Maturity::LoadAllData() {
    if (!mclsPCC) return;
    // Comes first because the refreshes below write into the grid's rows and need the standard row
    // height for showing them.
    LayOutGrid();
    Refresh scope(*this);
    for (int32_t id : {cm::bDefaultStrengthGain, cm::bMaturity, cm::bPlotVersusAge, cm::bPlotVersusMaturity,
                       cm::iMaturityStrengthType, cm::sDatumTemp, cm::sNumMaturityPoints, cm::sActivationEnergy})
        RefreshProperty(id, mclsPCC->GetPropValue(id), Variant());
    // Each selector is set to the unit stored with its property, inside the refresh so that this
    // is not written back as a change by the user.
    for (int i = 0; i < 4; ++i)
        unitSelector("unitMaturity", i)->SetCurrentUnit(mclsPCC->GetPropUDT(kSelectorIds[i]).iUnit);
}

void frm_Maturity::mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// Reads the model without testing the binding, so callers must have made sure that mclsPCC is set.
bool frm_Maturity::stored(int32_t id) const { return boolOf(mclsPCC->GetPropValue(id)); }

void frm_Maturity::SetColumnWidths() {
    // The designed widths (the grid grows them with the form's font).
    auto& g = grdMaturity();
    g.SetColWidth(0, 300);
    g.SetColWidth(1, 1000);  // designed 900, which cut "Equiv. Age" at the platform's font
    g.SetColWidth(2, 800);
}

void frm_Maturity::LayOutGrid() {
    auto& g = grdMaturity();
    auto& f = g.flex();
    g.SetCols(3);
    SetColumnWidths();
    f.SetColAlignment(1, kAlignRightTop);
    f.SetColAlignment(2, kAlignRightTop);
    f.SetTextMatrix(0, 2, "Strength");
    // One row more than the points, for the headings in row 0.
    g.SetRows(kPointRows + 1);
    for (int row = 1; row <= kPointRows; ++row) {
        f.SetTextMatrix(row, 0, std::to_string(row));
        // Grid row 1 shows element 0 of the model, so the index is one less than the row
        // throughout this form. Column 1 is left to FillGrid, because its contents depend on the
        // chosen method.
        f.SetTextMatrix(row, 2, mclsPCC->GetPropValue(cm::sMaturityStrengths, row - 1).toString());
    }
    // A row hidden by an earlier binding has no height to give: the standard height stays.
    if (g.RowHeight(1) > 0) standardRowHeight_ = g.RowHeight(1);
    // Ends with drawing switched on, whatever state an earlier step left it in.
    f.SetRedraw(true);
}

// Writes the heading of column 1 and the values of all 20 rows, hidden ones included. Drawing is
// off meanwhile, so the grid is repainted once rather than cell by cell.
void frm_Maturity::FillGrid() {
    auto& f = grdMaturity().flex();
    f.SetRedraw(false);
    const bool versusMaturity = stored(cm::bPlotVersusMaturity);
    // The first column has two sources: the maturity values or the equivalent ages. The same
    // choice is made in grdMaturity_AfterEdit, and both must agree or an edit would land in the
    // other series.
    const int32_t xs = versusMaturity ? cm::sMaturityValues : cm::sMaturityAges;
    f.SetTextMatrix(0, 1, versusMaturity ? "Maturity" : "Equiv. Age");
    for (int row = 1; row <= kPointRows; ++row) {
        f.SetTextMatrix(row, 1, mclsPCC->GetPropValue(xs, row - 1).toString());
        f.SetTextMatrix(row, 2, mclsPCC->GetPropValue(cm::sMaturityStrengths, row - 1).toString());
    }
    f.SetRedraw(true);
}

void frm_Maturity::ShowPointRows() {
    auto& g = grdMaturity();
    const int32_t n = pointRowsOf(mclsPCC->GetPropValue(cm::sNumMaturityPoints));
    g.flex().SetRedraw(false);
    // A height of 0 hides a row without removing it, so row numbers still match model indexes.
    // With 5 points, rows 1 to 5 get the standard height and rows 6 to 20 get 0.
    for (int row = 1; row <= kPointRows; ++row) g.SetRowHeight(row, row <= n ? standardRowHeight_ : 0);
    g.flex().SetRedraw(true);
}

void frm_Maturity::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    auto& f = grdMaturity().flex();
    const int32_t index = indexOf(vIndexes);
    switch (iPropID) {
    case cm::bDefaultStrengthGain:
        control<OptionButton>("optMaturity", 0)->setValue(boolOf(vData));
        // Only the flag that is true switches the data controls. The two flags arrive separately,
        // and acting on the false one as well would let the order of the events decide the result.
        if (boolOf(vData)) EnableData(false);
        return;
    case cm::bMaturity:
        control<OptionButton>("optMaturity", 1)->setValue(boolOf(vData));
        if (boolOf(vData)) EnableData(true);
        return;
    case cm::bPlotVersusMaturity:
    case cm::bPlotVersusAge: {
        const int32_t xs = iPropID == cm::bPlotVersusMaturity ? cm::sMaturityValues : cm::sMaturityAges;
        control<OptionButton>("optMaturityPlot", iPropID == cm::bPlotVersusMaturity ? 0 : 1)->setValue(boolOf(vData));
        // The newly chosen method refills the grid and draws the curve; the event for the method
        // that was switched off leaves both alone.
        if (boolOf(vData)) {
            FillGrid();
            DrawAgainst(xs);
        }
        // Also runs for the flag that became false. On a change from age to maturity, the age flag
        // may still be stored as true when the maturity event arrives, and the later event then
        // enables the right rows.
        EnableMethod();
        return;
    }
    case cm::sNumMaturityPoints:
        control<TextBox>("txtNumMaturityPoints")->setText(QString::fromStdString(vData.toString()));
        // Rows that come back into view show what the model holds now, not what they showed
        // before the count was lowered.
        FillGrid();
        // Follows FillGrid, so the rows that become visible already hold current values.
        ShowPointRows();
        Replot();
        return;
    case cm::iMaturityStrengthType:
        SelectComboItemData(*control<ComboBox>("cboMaturityStrengthType"),
                            vData.isEmpty() || vData.isNull() ? 0 : vData.toLong());
        return;
    case cm::sDatumTemp: control<TextBox>("txtDatumTemp")->setText(QString::fromStdString(vData.toString())); return;
    case cm::sActivationEnergy:
        control<TextBox>("txtActivationEnergy")->setText(QString::fromStdString(vData.toString()));
        return;
    case cm::sMaturityAges:
    case cm::sMaturityValues:
        if (index >= 0) {
            // One element changed, so one cell is enough; the added 1 skips the heading row.
            f.SetTextMatrix(index + 1, 1, vData.toString());
        } else {
            // Without an index the whole series changed, so the chart is set up anew for the
            // maturity values before grid and curve are renewed.
            if (iPropID == cm::sMaturityValues)
                mclsPCC->InitStrengthGainChart(cm::sMaturityValues, chartMaturity()->chart());
            FillGrid();
        }
        Replot();
        return;
    case cm::sMaturityStrengths:
        if (index >= 0) {
            f.SetTextMatrix(index + 1, 2, vData.toString());
        } else {
            // The strengths belong to both methods, so the chart is set up for whichever one is
            // stored as chosen.
            mclsPCC->InitStrengthGainChart(stored(cm::bPlotVersusMaturity) ? cm::sMaturityValues : cm::sMaturityAges,
                                           chartMaturity()->chart());
            FillGrid();
        }
        Replot();
        return;
    default: return;
    }
}

void frm_Maturity::EnableDatumRow(bool enabled) {
    controlWidget("Label1", 2)->setEnabled(enabled);
    control<TextBox>("txtDatumTemp")->setEnabled(enabled);
    unitSelector("unitMaturity", 0)->SetEnabled(enabled);
}

void frm_Maturity::EnableActivationRow(bool enabled) {
    controlWidget("Label1", 3)->setEnabled(enabled);
    control<TextBox>("txtActivationEnergy")->setEnabled(enabled);
    unitSelector("unitMaturity", 1)->SetEnabled(enabled);
}

void frm_Maturity::EnableData(bool flag) {
    QWidget* grid = grdMaturity().widget();
    // The grid is shown here but not hidden when the flag is false; it then stays visible and
    // disabled, while the chart is hidden.
    if (flag) ShowWindowNoFocus(*grid);
    // Treats the frame and the controls in it as a whole, so it has to run before the datum and
    // activation rows are set one by one below.
    EnableFrame(*controlWidget("fraMaturity"), Controls(), flag);
    if (flag) ShowWindowNoFocus(*chartMaturity());
    else HideWindow(*chartMaturity());
    if (flag) {
        // The maturity unit and the datum temperature belong to the temperature-time method and
        // the activation energy to the equivalent age, so each follows its own flag.
        controlWidget("Label1", 5)->setEnabled(stored(cm::bPlotVersusMaturity));
        unitSelector("unitMaturity", 2)->SetEnabled(stored(cm::bPlotVersusMaturity));
        EnableDatumRow(stored(cm::bPlotVersusMaturity));
        EnableActivationRow(stored(cm::bPlotVersusAge));
    } else {
        controlWidget("Label1", 5)->setEnabled(false);
        unitSelector("unitMaturity", 2)->SetEnabled(false);
    }
    controlWidget("Label1", 6)->setEnabled(flag);
    unitSelector("unitMaturity", 3)->SetEnabled(flag);
    grdMaturity().SetEnabled(flag);
}

void frm_Maturity::EnableMethod() {
    // Age is tested first, as in Replot, so it wins while both flags are stored as true. If
    // neither is, the controls stay as they are.
    if (stored(cm::bPlotVersusAge)) {
        controlWidget("Label1", 5)->setEnabled(false);
        unitSelector("unitMaturity", 2)->SetEnabled(false);
        // A row can be edited only if its method is chosen and the page uses its own maturity
        // data; with default strength gain it stays disabled.
        EnableActivationRow(stored(cm::bMaturity));
        EnableDatumRow(false);
    } else if (stored(cm::bPlotVersusMaturity)) {
        // Draws the curve again here, since this branch can be reached from the event that cleared
        // the age flag, which itself draws nothing.
        DrawAgainst(cm::sMaturityValues);
        controlWidget("Label1", 5)->setEnabled(stored(cm::bMaturity));
        unitSelector("unitMaturity", 2)->SetEnabled(stored(cm::bMaturity));
        EnableDatumRow(stored(cm::bMaturity));
        EnableActivationRow(false);
    }
}

// Sets the chart up for the given series and then plots it. Use it when the first column changes
// its meaning; Replot is enough when only values or the number of points change.
void frm_Maturity::DrawAgainst(int32_t iData) {
    mclsPCC->InitStrengthGainChart(iData, chartMaturity()->chart());
    mclsPCC->PlotStrengthGain(iData, chartMaturity()->chart());
}

// Plots the chosen method without setting the chart up again, and does nothing while neither flag
// is stored as true.
void frm_Maturity::Replot() {
    if (stored(cm::bPlotVersusAge)) mclsPCC->PlotStrengthGain(cm::sMaturityAges, chartMaturity()->chart());
    else if (stored(cm::bPlotVersusMaturity)) mclsPCC->PlotStrengthGain(cm::sMaturityValues, chartMaturity()->chart());
}

void frm_Maturity::txtNumMaturityPoints_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsPCC) return;
    auto* box = control<TextBox>("txtNumMaturityPoints");
    const std::string typed = box->text().toStdString();
    // Only the leading number is compared with the limits, and pointRowsOf reads the stored text
    // in the same way.
    const double n = platform::automation::Val(typed);
    const kv3dom::tProperty points = mclsPCC->GetPropUDT(cm::sNumMaturityPoints);
    if (n >= points.vMin.toDouble() && n <= points.vMax.toDouble()) {
        // Stores the text as typed; the change event then refills the grid, shows the matching
        // number of rows and plots again.
        mclsPCC->SetPropValue(cm::sNumMaturityPoints, Variant(typed), -1);
    } else {
        // Outside the limits (an empty box too): the stored number comes back at once.
        box->setText(QString::fromStdString(mclsPCC->GetPropValue(cm::sNumMaturityPoints).toString()));
    }
}

void frm_Maturity::grdMaturity_AfterEdit(int32_t row, int32_t col, const std::string& value) {
    WriteBack wb(*this);
    // Row 0 holds the headings and has no element in the model, since its index would be -1.
    if (!wb || !mclsPCC || row < 1) return;
    const int32_t id =
        col == 2 ? cm::sMaturityStrengths : (stored(cm::bPlotVersusMaturity) ? cm::sMaturityValues : cm::sMaturityAges);
    // A value that acceptCell turns down ends the edit here, and nothing is stored.
    if (!acceptCell(grdMaturity(), row, col, value, mclsPCC, id, row - 1)) return;
    // The format "0" makes a whole number of the value: "12.6" typed in row 3 is stored as "13" in
    // element 2.
    mclsPCC->SetPropValue(id, Variant(platform::automation::Format(Variant(value), "0")), row - 1);
    // The cell shows what was stored, also when the stored text did not change (no event).
    grdMaturity().flex().SetTextMatrix(row, col, mclsPCC->GetPropValue(id, row - 1).toString());
}

}  // namespace kestravo3
