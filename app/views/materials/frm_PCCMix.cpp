/*
 * Shows the batch proportions of a concrete mix in a two-column grid, three lists, two ratio lines
 * and a pie, and writes the user's choices back to the bound object. Values come in through
 * RefreshProperty, which LoadAllData calls for the first fill and the object's change events call
 * afterwards. Edits go out through the handlers connected in Form_Load, which for the grid and the
 * unit start with a WriteBack that can refuse them. Constituent element i sits in grid row i + 1,
 * between the heading in row 0 and the total in row 8. The controls must be laid out before a
 * concrete is bound, since binding uses the chart, lists and grid at once.
 */
#include "app/views/materials/frm_PCCMix.h"

#include <QPushButton>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InformationButton.h"
#include "app/views/materials/MaterialSwatches.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::automation::Arg;
using platform::automation::DispId;
using platform::forms::ComboBox;
using platform::forms::TextBox;
namespace cm = kv3dom;
namespace sc = platform::automation::sysColor;

namespace {

constexpr int kWidth = 6924;
constexpr int kHeight = 5200;
// Numbers of the definition lists: three of them fill the combo boxes in InitControls, while the
// cement types serve to turn a type into its name for row 4.
constexpr int32_t kDefAggTypes = 3;
constexpr int32_t kDefCementTypes = 5;
constexpr int32_t kDefFlyAsh = 33;
constexpr int32_t kDefAdmixtures = 34;
constexpr int32_t kAdmixturesTip = 418;
constexpr int32_t kHelpContext = 6;
constexpr int32_t kNoFlyAsh = 1;  // the fly ash class that leaves the mix without fly ash
// A grid row, not an element index: fly ash is element 4 of the constituents, so calls to the
// object pass kFlyAshRow - 1.
constexpr int32_t kFlyAshRow = 5;
// Follows the seven constituents; with the heading in row 0 this makes the nine rows that
// Form_Load sets.
constexpr int32_t kTotalRow = 8;
constexpr int16_t kAlignRightCenter = 7;

// Places as designed, except where the platform's font needs more room than the designed twips
// (measured on the pictures): the lists start at 2760 (the admixture caption was cut), the
// aggregate and fly ash lists are 2400 wide, the grid is 3480 x 2460 (its nine rows and the
// constituents' names fit) with the chart beside it from 3720, and the two ratio lines are
// 3360 wide below the grid, which makes the form 5200 high.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 5, ControlKind::Label, nullptr, 120, 180, 1740, 312, "Aggregate Type:", kTransparent},
    {"cboAggType", -1, ControlKind::ComboBox, nullptr, 2760, 120, 2400, 288},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 600, 2412, 252, "Admixtures (ASTM C494 Type):", kTransparent},
    {"cboAdmixtures", -1, ControlKind::ComboBox, nullptr, 2760, 540, 4080, 288},
    {"Label1", 4, ControlKind::Label, nullptr, 120, 1020, 1272, 252, "Fly Ash Class:", kTransparent},
    {"cboFlyAsh", -1, ControlKind::ComboBox, nullptr, 2760, 960, 2400, 288},
    {"cmdWarnMineral", -1, ControlKind::CommandButton, nullptr, 6000, 960, 576, 456},
    {"Label1", 1, ControlKind::Label, nullptr, 180, 1440, 3012, 252, "Batch Proportions", kTransparent | kBold},
    {"Label2", -1, ControlKind::Label, nullptr, 180, 1740, 1092, 252, "Content Unit:", kTransparent},
    {"unitPCCMix", -1, ControlKind::UnitSelector, nullptr, 1740, 1680, 1440, 312},
    {"grdContent", -1, ControlKind::Grid, nullptr, 180, 2100, 3480, 2460},
    {"chartMix", -1, ControlKind::Chart, nullptr, 3720, 1920, 3192, 3012},
    {"txtWaterCementRatio", -1, ControlKind::TextBox, nullptr, 180, 4590, 3360, 288, "Water to Cement Ratio is 1.00",
     kLocked | kNoBorder | kButtonFace},
    {"txtWaterCementitiousRatio", -1, ControlKind::TextBox, nullptr, 180, 4890, 3360, 288,
     "Water to Cementitous Ratio is 1.00", kLocked | kNoBorder | kButtonFace},
};

// Column 0 of rows 1 to 7: picture and name of each constituent, in the object's element order
// (row 4's name follows the cement type).
struct ConstituentRow {
    const char* picture;
    // Null where the text is known only at run time; InitContentGrid skips such a row and
    // UpdateCementRowName writes it.
    const char* name;
};
constexpr ConstituentRow kRows[] = {
    {"grey", "      Coarse Aggregate"},
    {"tan", "      Fine Aggregate"},
    {"blue", "      Water"},
    {"yellow", nullptr},
    {"aqua", "      Fly Ash"},
    {"magenta", "      GGBF Slag"},
    {"neongreen", "      Silica Fume"},
};

// Gives -1 when a change carries no single element, which RefreshProperty takes as a change of the
// whole array.
int32_t indexOf(const Variant& vIndexes) {
    return vIndexes.isEmpty() || vIndexes.isNull() || vIndexes.isObject() ? -1 : vIndexes.toLong();
}

int32_t longOf(const Variant& v) { return v.isEmpty() || v.isNull() ? 0 : v.toLong(); }

}  // namespace

// The swatches are held by a shared pointer because InitContentGrid hands the same list to the
// grid as a Dispatch.
frm_PCCMix::frm_PCCMix(QWidget* parent)
    : ChildForm(kWidth, kHeight, 7000, kHeight, parent),
      images_(std::make_shared<SwatchImageList>(kMaterialSwatches)) {}

OVIGrid::OVIGrid& frm_PCCMix::grdContent() const { return *grid("grdContent"); }

platform::chart::ChartWidget* frm_PCCMix::chartMix() const { return control<platform::chart::ChartWidget>("chartMix"); }

void frm_PCCMix::SetLocationTitle() { SetLocationLabel("PCC Mix"); }

void frm_PCCMix::Form_Load() {
    layoutControls(kControls);
    // The ratio lines start with the table's caption as their text, until the MixCalculations
    // branch of RefreshProperty writes the real ratios.
    for (const ControlRow& row : kControls)
        if (row.kind == ControlKind::TextBox && row.caption) control<TextBox>(row.name)->setText(row.caption);
    auto& g = grdContent();
    // No scroll bars, no border, no big selection, the button face outside the cells; the
    // design's nine rows.
    g.flex().SetScrollBars(0);
    g.flex().SetBorderStyle(0);
    g.flex().SetAllowBigSelection(false);
    g.flex().SetBackColorBkg(sc::ButtonFace);
    // Has to precede InitContentGrid, which writes names and pictures into rows up to kTotalRow
    // (8).
    g.SetRows(9);
    InitContentGrid();

    if (const auto language = gApplication ? gApplication->clsLanguage() : nullptr)
        control<ComboBox>("cboAdmixtures")->setToolTip(QString::fromStdString(language->sStringTable(kAdmixturesTip)));
    SetUpInformationButton(*this, "cmdWarnMineral");
    auto* warn = control<QPushButton>("cmdWarnMineral");

    writeComboBack("cboAggType", cm::iAggType, mclsPCC);
    writeComboBack("cboAdmixtures", cm::iAdmixtures, mclsPCC);
    writeComboBack("cboFlyAsh", cm::iFlyAsh, mclsPCC);
    onUnitChange("unitPCCMix", -1, "unitPCCMix_Change", [this](int32_t unit) {
        WriteBack wb(*this);
        if (!wb || !mclsPCC) return;
        mclsPCC->SetUnit(cm::sConstituents, unit, selectorConverts("unitPCCMix", -1));
        // The heading is built from the unit the object reports after the change, not from the
        // selector's argument. Units count from 1 and their texts from 0, so unit 1 shows
        // sUnitText(0).
        const int32_t shown = mclsPCC->GetPropUDT(cm::sConstituents).iUnit;
        grdContent().flex().SetTextMatrix(0, 1,
                                          "Content (" + TheApplication().clsDefinitions()->sUnitText(shown - 1) + ")");
    });
    on(warn, &QPushButton::clicked, "cmdWarnMineral_Click", [] { ShowHelp(kHelpContext); });
    g.events().advise(
        [this](DispId id, std::span<Arg> args) { handle("grdContent_Event", [&] { grdContent_Event(id, args); }); });
}

// Both bindings hold callbacks that use this form and its grid, so they are let go when the form
// unloads.
void frm_PCCMix::Form_Unload() {
    mclsCement.release();
    mclsPCC.release();
}

void frm_PCCMix::Form_FontScaled() { SetColumnWidths(); }

void frm_PCCMix::SetColumnWidths() {
    // 2100 and 1380 (designed 1800 and 1200, which cut the names and the unit heading at the
    // platform's font), grown with the form's font as every other place of the form.
    grdContent().SetColWidth(0, 2100);  // the grid scales its designed widths with the form's font
    // Together 2100 + 1380 = 3480, the designed width of grdContent in kControls; with no scroll
    // bars, a wider column would push text out of sight.
    grdContent().SetColWidth(1, 1380);
}

// Sets up everything in the grid that does not depend on the concrete. Redraw is off meanwhile,
// and the column count comes first because the widths, alignment and cell texts refer to columns 0
// and 1.
void frm_PCCMix::InitContentGrid() {
    auto& g = grdContent();
    auto& f = g.flex();
    f.SetRedraw(false);
    g.SetCols(2);
    SetColumnWidths();
    f.SetColAlignment(1, kAlignRightCenter);
    const auto iml = std::static_pointer_cast<platform::automation::Dispatch>(images_);
    for (int row = 1; row <= 7; ++row) g.SetGridPicture(iml, row, 0, Variant(std::string(kRows[row - 1].picture)));
    f.SetTextMatrix(0, 0, "Constituent");
    f.SetTextMatrix(0, 1, "Mass");
    // Row 4 has no fixed name and is passed over here; rows map to kRows by row - 1, so row 1
    // takes entry 0.
    for (int row = 1; row <= 7; ++row)
        if (kRows[row - 1].name) f.SetTextMatrix(row, 0, kRows[row - 1].name);
    f.SetTextMatrix(kTotalRow, 0, "Total");
    g.FillBackground(kTotalRow, kTotalRow, 1, 1, static_cast<int32_t>(sc::ButtonFace), false);
    // Bold applies to the current cell, so the cursor visits both cells of the total row and then
    // goes back to row 1.
    f.SetRow(kTotalRow);
    f.SetCol(0);
    f.SetCellFontBold(true);
    f.SetCol(1);
    f.SetCellFontBold(true);
    f.SetRow(1);
    f.SetRedraw(true);
}

// Binding alone does not write the row name. LoadAllData does that when the concrete is bound,
// which is why the cement should be set first; later changes of the cement type arrive through
// this callback.
void frm_PCCMix::setClsCement(std::shared_ptr<kv3dom::clsCement> cement) {
    // Only followed: its events rename the cement row, with the form's flag left as it is.
    mclsCement.set(std::move(cement), [this](int32_t id, const Variant&, const Variant&) {
        handle("mclsCement_DataChange", [&] {
            if (id == cm::iCementType) UpdateCementRowName();
        });
    });
}

// The order matters: the chart is initialised before LoadAllData plots into it, and the lists are
// filled before LoadAllData selects items in them. With a null concrete all three steps are
// skipped and the controls keep what they showed.
void frm_PCCMix::setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc) {
    bind(mclsPCC, std::move(pcc), &frm_PCCMix::mclsPCC_DataChange, "mclsPCC_DataChange");
    if (mclsPCC) mclsPCC->InitPCCMixChart(chartMix()->chart());
    InitControls();
    LoadAllData();
}

void frm_PCCMix::InitControls() {
    if (!mclsPCC) return;
    const auto definitions = TheApplication().clsDefinitions();
    {
        // A list selects its first item as it fills; that is no user choice.
        Refresh scope(*this);
        FillComboFromDefinition(definitions->GetDefinition(kDefAggTypes), *control<ComboBox>("cboAggType"));
        FillComboFromDefinition(definitions->GetDefinition(kDefAdmixtures), *control<ComboBox>("cboAdmixtures"));
        FillComboFromDefinition(definitions->GetDefinition(kDefFlyAsh), *control<ComboBox>("cboFlyAsh"));
    }
    auto& selector = *unitSelector("unitPCCMix");
    // Emptied first, so binding another concrete does not add its units to those of the previous
    // one.
    selector.Clear();
    LoadUnits(selector, mclsPCC->GetPropUDT(cm::sConstituents));
}

// Refills the page from the object, with a Refresh in force so that setting the controls does not
// count as user input. Does nothing while no concrete is bound.
void frm_PCCMix::LoadAllData() {
    if (!mclsPCC) return;
    Refresh scope(*this);
    // The fly ash class comes before the grid is filled: for a mix without fly ash its branch sets
    // the mass to 0, and the calculations and the grid below then work with that value.
    for (int32_t id : {cm::iAggType, cm::iAdmixtures, cm::iFlyAsh})
        RefreshProperty(id, mclsPCC->GetPropValue(id), Variant());
    unitSelector("unitPCCMix")->SetCurrentUnit(mclsPCC->GetPropUDT(cm::sConstituents).iUnit);
    // The total and the ratios are recomputed silently and refreshed once below.
    mclsPCC->setBAllowEvents(false);
    try {
        mclsPCC->PCCMixCalculations();
        FillContentGrid();
        UpdateCementRowName();
    } catch (...) {
        // Events are switched on again before the exception goes on; otherwise the object would
        // stay silent and the page would no longer follow its changes.
        mclsPCC->setBAllowEvents(true);
        throw;
    }
    mclsPCC->setBAllowEvents(true);
    // The empty arguments are enough, because this branch reads the total and the ratios from the
    // object itself.
    RefreshProperty(cm::MixCalculations, Variant(), Variant());
    PlotMix();
}

void frm_PCCMix::mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_PCCMix::PlotMix() { mclsPCC->PlotPCCMix(chartMix()->chart()); }

// Brings one property from the object to its controls. Both LoadAllData and the change events come
// through here, so a value is shown the same way on either path; properties without a control on
// this page are ignored. A concrete must be bound.
void frm_PCCMix::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    switch (iPropID) {
    case cm::sConstituents: {
        const int32_t index = indexOf(vIndexes);
        if (index > -1) {
            // One element changed: index 2, the water, goes to row 3. The total is not touched
            // here but in the MixCalculations branch.
            grdContent().flex().SetTextMatrix(index + 1, 1, vData.toString());
        } else {
            FillContentGrid();
            mclsPCC->PCCMixCalculations();
        }
        PlotMix();
        return;
    }
    case cm::iFlyAsh: {
        const int32_t value = longOf(vData);
        SelectComboItemData(*control<ComboBox>("cboFlyAsh"), value);
        if (value == kNoFlyAsh) {
            // The grey cell marks the mass as not editable; grdContent_Event does the actual
            // blocking by cancelling the edit for the same fly ash class.
            grdContent().FillBackground(kFlyAshRow, kFlyAshRow, 1, 1, static_cast<int32_t>(sc::ButtonFace), true);
            // Without fly ash its mass is 0: the one write of a refresh.
            mclsPCC->SetPropValue(cm::sConstituents, Variant(std::string("0")), kFlyAshRow - 1);
        } else {
            grdContent().FillBackground(kFlyAshRow, kFlyAshRow, 1, 1, static_cast<int32_t>(sc::Window), true);
        }
        return;
    }
    case cm::iAdmixtures: SelectComboItemData(*control<ComboBox>("cboAdmixtures"), longOf(vData)); return;
    case cm::iAggType: SelectComboItemData(*control<ComboBox>("cboAggType"), longOf(vData)); return;
    case cm::MixCalculations: {
        grdContent().flex().SetTextMatrix(kTotalRow, 1, mclsPCC->GetPropValue(cm::sContentsTotal).toString());
        // Puts a lead text and a ratio with two decimals into one line, so a ratio of 0.456 reads
        // "Water to Cement Ratio is 0.46".
        auto show = [this](const char* box, const std::string& lead, int32_t id) {
            auto* line = control<TextBox>(box);
            line->setText(
                QString::fromStdString(lead + platform::automation::Format(mclsPCC->GetPropValue(id), "0.00")));
            line->setCursorPosition(0);  // the sentence from its start
        };
        show("txtWaterCementRatio", "Water to Cement Ratio is ", cm::sWaterCementRatio);
        show("txtWaterCementitiousRatio", "Water to Cementitous Ratio is ", cm::sWaterCementitousRatio);
        return;
    }
    default: return;
    }
}

void frm_PCCMix::FillContentGrid() {
    auto& f = grdContent().flex();
    f.SetRedraw(false);
    const kv3dom::tArray contents = mclsPCC->GetArrayUDT(cm::sConstituents);
    // The upper bound is inclusive: for seven constituents it is 6, the loop fills rows 1 to 7 and
    // the total goes to row 6 + 2 = 8. An element with no stored text leaves its cell blank.
    for (int32_t i = 0; i <= contents.iUpperBound; ++i) {
        const auto at = static_cast<std::size_t>(i);
        f.SetTextMatrix(i + 1, 1, at < contents.sString.size() ? contents.sString[at] : std::string());
    }
    f.SetTextMatrix(contents.iUpperBound + 2, 1, mclsPCC->GetPropValue(cm::sContentsTotal).toString());
    f.SetRedraw(true);
}

void frm_PCCMix::UpdateCementRowName() {
    // Without a bound cement the type counts as 0, and the name is looked up for that.
    const int32_t type = mclsCement ? longOf(mclsCement->GetPropValue(cm::iCementType)) : 0;
    grdContent().flex().SetTextMatrix(
        4, 0, "      Cement (" + TheApplication().clsDefinitions()->GetNameByData(kDefCementTypes, type) + ")");
}

// Handles two grid events whose third argument differs: BeforeEdit takes a cancel flag back
// through it, AfterEdit delivers the typed text in it. Events with fewer than three arguments are
// dropped before any is read.
void frm_PCCMix::grdContent_Event(DispId id, std::span<Arg> args) {
    namespace ev = OVIGrid::gridEvents;
    if (args.size() < 3) return;
    const int32_t row = args[0].value().toLong();
    if (id == ev::BeforeEdit) {
        // The total is the object's; so is the fly ash mass while the mix has none.
        if (row == kTotalRow ||
            (row == kFlyAshRow && mclsPCC && longOf(mclsPCC->GetPropValue(cm::iFlyAsh)) == kNoFlyAsh))
            args[2].value() = Variant(true);
        return;
    }
    if (id != ev::AfterEdit) return;
    WriteBack wb(*this);
    if (!wb || !mclsPCC) return;
    // The typed text must pass acceptCell before it is stored; if it is refused, the object keeps
    // its old value. Element row - 1 belongs to the edited row.
    if (!acceptCell(grdContent(), row, args[1].value().toLong(), args[2].value().toString(), mclsPCC, cm::sConstituents,
                    row - 1))
        return;
    mclsPCC->SetPropValue(cm::sConstituents, Variant(args[2].value().toString()), row - 1);
}

}  // namespace kestravo3
