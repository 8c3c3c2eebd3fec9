/*
 * Shows one cement object on a form and writes the user's input back to it. Input handlers open a
 * WriteBack guard and set properties on the object; its change notices return through
 * RefreshProperty, which also serves the first load, so the controls follow the object's values.
 * Binding an object needs the controls and grid that Form_Load sets up, because it prepares the
 * chart, fills the lists and loads the properties at once. Of the three chemistry choices, the
 * cement type hides the grid and chart, while oxides and compounds rebuild and show them.
 */
#include "app/views/materials/frm_Cement.h"

#include <QPushButton>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InformationButton.h"
#include "app/views/materials/MaterialSwatches.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::MultiLineTextBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace cm = kv3dom;
namespace sc = platform::automation::sysColor;

namespace {

constexpr int kWidth = 6924;
constexpr int kHeight = 6852;
constexpr int32_t kDefCementTypes = 5;
constexpr int32_t kHelpContext = 6;
// Measured inside the cement definition frame, which becomes the grid's parent in Form_Load.
constexpr platform::forms::TwipRect kGridPlace{240, 2580, 3192, 2472};

// Controls that share a name are told apart by the index in the second column; -1 marks one
// without an index. Frame1 exists twice, and the last number of a child row says which one holds
// it: 1 for the cement definition, 0 for the fineness. Multi-line notes carry their text as the
// caption, which Form_Load copies into the box.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Frame1", 1, ControlKind::Frame, nullptr, 120, 120, 6792, 5112, "Cement Definition"},
    {"optChemistry", 0, ControlKind::OptionButton, "Frame1", 300, 300, 2952, 252, "ASTM Cement Type Classification:", 0,
     0, 1},
    {"cboCementType", -1, ControlKind::ComboBox, "Frame1", 660, 600, 1392, 288, nullptr, 0, 0, 1},
    {"Text1", -1, ControlKind::MultiLineTextBox, "Frame1", 3600, 360, 3096, 696,
     "Default percent replacements for cement type IP and IS are 20% Fly Ash and 40% GGBF Slag respectively.", 0, 0, 1},
    {"optChemistry", 1, ControlKind::OptionButton, "Frame1", 300, 1020, 2352, 252, "User-Defined Oxides", 0, 0, 1},
    {"Text2", -1, ControlKind::MultiLineTextBox, "Frame1", 540, 1320, 4296, 696,
     "This option is not intended for use with Blended Cements. Blended Cements may be specified through "
     "user-defined mixture proportions of the blended mineral admixtures.",
     0, 0, 1},
    {"cmdWarnMineral", -1, ControlKind::CommandButton, "Frame1", 6120, 1320, 585, 465, nullptr, 0, 0, 1},
    {"optChemistry", 2, ControlKind::OptionButton, "Frame1", 240, 2220, 2952, 252, "User-Defined Bogue Compounds", 0, 0,
     1},
    {"chartChemistry", -1, ControlKind::Chart, "Frame1", 3480, 2100, 3252, 2712, nullptr, 0, 0, 1},
    {"Frame1", 0, ControlKind::Frame, nullptr, 120, 5340, 4092, 1512, "Blaine Fineness Index"},
    {"optFineness", 0, ControlKind::OptionButton, "Frame1", 300, 300, 2772, 312, "Estimate from Cement Type", 0, 0, 0},
    {"optFineness", 1, ControlKind::OptionButton, "Frame1", 300, 660, 1812, 252, "User-Defined", 0, 0, 0},
    {"txtFineness", -1, ControlKind::TextBox, "Frame1", 600, 960, 972, 348, nullptr, 0, 0, 0},
    {"unitCement", -1, ControlKind::UnitSelector, "Frame1", 1620, 960, 1440, 312, nullptr, 0, 0, 0},
    {"Text3", -1, ControlKind::MultiLineTextBox, nullptr, 4320, 5460, 2556, 696,
     "For Cement Types IS and IP, the Blaine Fineness Index applies to the cement portion only."},
};

// Swatch names for grid rows 1 to 6, which oxides and compounds share. Rows 7 and 8 differ between
// the two and are set in FillChemistryGrid.
constexpr const char* kRowPictures[] = {"grey", "tan", "blue", "yellow", "aqua", "magenta"};

// Gives a text box the button colour as its background, so that a note looks like part of the form
// and not like an input field.
void onButtonFace(QWidget& box) {
    QPalette p = box.palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box.setPalette(p);
}

// An empty or null value counts as false and is sorted out before toBoolean is called.
bool boolOf(const Variant& v) { return !v.isEmpty() && !v.isNull() && v.toBoolean(); }

}  // namespace

frm_Cement::frm_Cement(QWidget* parent)
    : ChildForm(kWidth, kHeight, 6900, 6852, parent),
      grid_(std::make_shared<OVIGrid::OVIGrid>()),
      images_(std::make_shared<SwatchImageList>(kMaterialSwatches)) {}

// Qt deletes child widgets together with their parent, and Form_Load puts the grid's surface
// inside a frame of this form. Without detaching it here, the form would delete a widget that the
// grid object still owns.
frm_Cement::~frm_Cement() {
    // The grid's surface belongs to the grid object, not to the form.
    if (grid_ && grid_->widget()) grid_->widget()->setParent(nullptr);
}

platform::chart::ChartWidget* frm_Cement::chartChemistry() const {
    return control<platform::chart::ChartWidget>("chartChemistry");
}

void frm_Cement::SetLocationTitle() { SetLocationLabel("Cement"); }

// The controls come first because the later steps look them up by name. The handlers are attached
// before any cement object is bound, so those that write test mclsCement and leave when there is
// none.
void frm_Cement::Form_Load() {
    layoutControls(kControls);
    for (const ControlRow& row : kControls)
        if (row.kind == ControlKind::MultiLineTextBox) {
            auto* note = control<MultiLineTextBox>(row.name);
            note->setText(row.caption);
            onButtonFace(*note);
            // A note that a font wider than the design's wraps past its box can be scrolled.
            note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
    control<MultiLineTextBox>("Text1")->setReadOnly(true);
    control<MultiLineTextBox>("Text3")->setReadOnly(true);
    SetUpInformationButton(*this, "cmdWarnMineral");
    auto* warn = control<QPushButton>("cmdWarnMineral");
    control<TextBox>("txtFineness")->setAlignment(Qt::AlignRight);

    QWidget* surface = grid_->widget();
    surface->setParent(controlWidget("Frame1", 1));
    placeDesigned(*surface, kGridPlace);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    surface->show();
    // No scroll bars, no border, the button face outside the cells.
    grid_->flex().SetScrollBars(0);
    grid_->flex().SetBorderStyle(0);
    grid_->flex().SetBackColorBkg(sc::ButtonFace);
    // The design: two columns, ten rows.
    grid_->SetCols(2);
    grid_->SetRows(10);
    InitChemistryGrid();

    auto* types = control<ComboBox>("cboCementType");
    // Serves both the click and the change event. It stores the item's data and not its position
    // in the list, which is also what RefreshProperty selects by. A list index below 0 means no
    // selection, and nothing is written.
    auto writeType = [this, types] {
        // The guard tests false while the form itself is filling its controls. Without it, values
        // just read from the object would be written back as if the user had entered them.
        WriteBack wb(*this);
        if (!wb || !mclsCement || types->listIndex() < 0) return;
        mclsCement->SetPropValue(cm::iCementType, Variant(types->itemDataAt(types->listIndex())), -1);
    };
    on(types, &ComboBox::clickEvent, "cboCementType_Click", writeType);
    on(types, &ComboBox::change, "cboCementType_Change", writeType);
    for (int i = 0; i < 3; ++i)
        on(control<OptionButton>("optChemistry", i), &OptionButton::clickEvent, "optChemistry_Click",
           [this] { optChemistry_Click(); });
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optFineness", i), &OptionButton::clickEvent, "optFineness_Click",
           [this] { optFineness_Click(); });
    checkInput(control<TextBox>("txtFineness"), mclsCement, cm::sFineness);
    on(control<TextBox>("txtFineness"), &TextBox::change, "txtFineness_Change", [this] {
        WriteBack wb(*this);
        if (!wb || !mclsCement) return;
        // The text goes to the object as typed, at each change of the box. The index -1 goes with
        // properties that hold a single value.
        mclsCement->SetPropValue(cm::sFineness, Variant(control<TextBox>("txtFineness")->text().toStdString()), -1);
    });
    onUnitChange("unitCement", -1, "unitCement_Change", [this](int32_t unit) {
        WriteBack wb(*this);
        if (!wb || !mclsCement) return;
        // The selector's convert setting goes along with the new unit, because a change of unit
        // can either convert the number or leave it as it is.
        mclsCement->SetUnit(cm::sFineness, unit, unitSelector("unitCement")->bConvert());
    });
    on(warn, &QPushButton::clicked, "cmdWarnMineral_Click", [] { ShowHelp(kHelpContext); });
    grid_->events().advise([this](platform::automation::DispId id, std::span<platform::automation::Arg> args) {
        handle("grdChemistry_Event", [&] { grdChemistry_Event(id, args); });
    });
}

// The grid is not in kControls, so it has to be placed separately when the font scale changes.
void frm_Cement::Form_FontScaled() { placeDesigned(*grid_->widget(), kGridPlace); }

void frm_Cement::Form_Unload() { mclsCement.release(); }

// Sets up the parts of the grid that stay the same for oxides and compounds. Redrawing is off
// meanwhile, so the grid does not repaint for each cell.
void frm_Cement::InitChemistryGrid() {
    auto& f = grid_->flex();
    f.SetRedraw(false);
    grid_->SetColWidth(0, 2000);
    grid_->SetColWidth(1, 1100);
    f.SetColAlignment(1, 7);  // right, centred vertically
    const auto iml = std::static_pointer_cast<platform::automation::Dispatch>(images_);
    for (int row = 1; row <= 6; ++row) grid_->SetGridPicture(iml, row, 0, Variant(std::string(kRowPictures[row - 1])));
    f.SetTextMatrix(0, 0, "Constituent");
    f.SetTextMatrix(0, 1, "Content (%)");
    f.SetRedraw(true);
}

// The order matters. The chart is prepared before the load, because loading a set oxide or
// compound flag already draws into it. The lists are filled before the load, because the cement
// type can only be selected among items that are there.
void frm_Cement::setClsCement(std::shared_ptr<kv3dom::clsCement> cement) {
    bind(mclsCement, std::move(cement), &frm_Cement::mclsCement_DataChange, "mclsCement_DataChange");
    if (mclsCement) mclsCement->InitChart(chartChemistry()->chart());
    InitControls();
    LoadAllData();
}

void frm_Cement::InitControls() {
    if (!mclsCement) return;
    {
        // A list selects its first item as it fills; that is no user choice.
        Refresh scope(*this);
        FillComboFromDefinition(TheApplication().clsDefinitions()->GetDefinition(kDefCementTypes),
                                *control<ComboBox>("cboCementType"));
    }
    auto& selector = *unitSelector("unitCement");
    const kv3dom::tProperty fineness = mclsCement->GetPropUDT(cm::sFineness);
    // Clearing first keeps the units of an earlier cement object from staying in the list when
    // another one is bound.
    selector.Clear();
    LoadUnits(selector, fineness);
    selector.SetCurrentUnit(fineness.iUnit);
}

void frm_Cement::LoadAllData() {
    // The oxide and compound values are not listed, because a set bUserDefinedOxides or
    // bUserDefinedCompounds flag makes RefreshProperty fill the whole grid from the object's
    // array.
    static constexpr int32_t kOrder[] = {
        cm::iCementType,          cm::bCementType,        cm::bEstimateFineness, cm::bUserDefinedCompounds,
        cm::bUserDefinedFineness, cm::bUserDefinedOxides, cm::sFineness};
    loadProperties(
        mclsCement, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); }, kOrder);
}

void frm_Cement::mclsCement_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// Reads the object and not the option button. It does not test for a missing object, so call it
// only while one is bound.
bool frm_Cement::flag(int32_t id) const { return boolOf(mclsCement->GetPropValue(id)); }

// Brings the controls in line with one property of the object. Setting a control can raise its
// event, so the handlers depend on their WriteBack guard to tell this from user input.
void frm_Cement::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    switch (iPropID) {
    case cm::iCementType:
        SelectComboItemData(*control<ComboBox>("cboCementType"), vData.isEmpty() ? 0 : vData.toLong());
        return;
    case cm::bEstimateFineness:
        control<OptionButton>("optFineness", 0)->setValue(boolOf(vData));
        // The two fineness flags are opposites, and both branches lead to the same state: estimate
        // true or user-defined false locks the box and the unit. If the flags ever agreed, the one
        // refreshed last would decide.
        EnableFineness(!boolOf(vData));
        return;
    case cm::bUserDefinedFineness:
        control<OptionButton>("optFineness", 1)->setValue(boolOf(vData));
        EnableFineness(boolOf(vData));
        return;
    case cm::sFineness: control<TextBox>("txtFineness")->setText(QString::fromStdString(vData.toString())); return;
    case cm::bCementType:
        control<OptionButton>("optChemistry", 0)->setValue(boolOf(vData));
        // Only a true flag acts here, and it hides the grid and chart. When the flag turns false,
        // the oxide or compound branch shows them, after it has filled them.
        if (boolOf(vData)) ShowChemistry();
        control<ComboBox>("cboCementType")->setEnabled(boolOf(vData));
        return;
    case cm::bUserDefinedOxides:
    case cm::bUserDefinedCompounds:
        // Oxides are rebuilt whether the form is shown or not, as compounds are: a hidden form
        // bound to another strategy must not keep (and later write back) the old strategy's rows.
        control<OptionButton>("optChemistry", iPropID == cm::bUserDefinedOxides ? 1 : 2)->setValue(boolOf(vData));
        if (boolOf(vData)) {
            FillChemistryGrid();
            UpdateChemistryChart();
            ShowChemistry();
        }
        return;
    case cm::sOxides:
    case cm::sCompounds: {
        const int32_t index = vIndexes.isEmpty() || vIndexes.isNull() ? -1 : vIndexes.toLong();
        // Elements count from 0 and row 0 holds the headings, so element 3 is shown in row 4.
        grid_->flex().SetTextMatrix(index + 1, 1, vData.toString());
        UpdateChemistryChart();
        return;
    }
    default: return;
    }
}

void frm_Cement::EnableFineness(bool b) {
    control<TextBox>("txtFineness")->setEnabled(b);
    controlWidget("unitCement")->setEnabled(b);
}

void frm_Cement::ShowChemistry() {
    QWidget* grid = grid_->widget();
    QWidget* chart = chartChemistry();
    if (!flag(cm::bCementType)) {
        ShowWindowNoFocus(*grid);
        ShowWindowNoFocus(*chart);
    } else {
        grid->setVisible(false);
        chart->setVisible(false);
    }
}

// Rebuilds the rows for the chosen kind from the object's array. Oxides are tested first and win
// if both flags are set; UpdateChemistryChart and the edit handler test in the same order, so
// grid, chart and edits refer to the same property.
void frm_Cement::FillChemistryGrid() {
    auto& f = grid_->flex();
    const auto iml = std::static_pointer_cast<platform::automation::Dispatch>(images_);
    f.SetRedraw(false);
    kv3dom::tArray elements;
    bool any = true;
    if (flag(cm::bUserDefinedOxides)) {
        // Nine rows are the heading, seven oxides and the total; compounds take one row more. The
        // row count is set first because the pictures below go into rows 7 and 8.
        grid_->SetRows(9);
        f.SetTextMatrix(0, 0, "Oxide");
        grid_->SetGridPicture(iml, 7, 0, Variant(std::string("neongreen")));
        grid_->SetGridPicture(iml, 8, 0, Variant(std::string("neongreen")), true);
        elements = mclsCement->GetArrayUDT(cm::sOxides);
    } else if (flag(cm::bUserDefinedCompounds)) {
        grid_->SetRows(10);
        f.SetTextMatrix(0, 0, "Compound");
        grid_->SetGridPicture(iml, 7, 0, Variant(std::string("orange")));
        grid_->SetGridPicture(iml, 8, 0, Variant(std::string("neongreen")));
        elements = mclsCement->GetArrayUDT(cm::sCompounds);
    } else {
        any = false;
    }
    if (any) {
        const auto language = TheApplication().clsLanguage();
        // The upper bound is inclusive, so 6 means seven elements in rows 1 to 7, and -1 means
        // none. The string arrays may be shorter than the bound says: a missing name falls back to
        // id 0 and a missing value to empty text.
        for (int32_t i = 0; i <= elements.iUpperBound; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const int32_t id = at < elements.iStringID.size() ? elements.iStringID[at] : 0;
            // The leading spaces keep the name clear of the swatch in the same cell.
            f.SetTextMatrix(i + 1, 0, "      " + (language ? language->sStringTable(id) : std::string()));
            f.SetTextMatrix(i + 1, 1, at < elements.sString.size() ? elements.sString[at] : std::string());
        }
    }
    const int32_t rows = grid_->Rows();
    f.SetTextMatrix(rows - 1, 0, "Total");
    // The total is fixed text and is not added up from the rows.
    f.SetTextMatrix(rows - 1, 1, "100");
    // Input cells get the window colour, and the last element and the total get the button colour.
    // With the nine oxide rows, 1 to 6 look open and 7 and 8 look locked, matching the rows that
    // grdChemistry_Event refuses.
    grid_->FillBackground(1, rows - 3, 1, 1, static_cast<int32_t>(sc::Window), true);
    grid_->FillBackground(rows - 2, rows - 1, 1, 1, static_cast<int32_t>(sc::ButtonFace), true);
    f.SetRedraw(true);
}

void frm_Cement::UpdateChemistryChart() {
    // With neither flag set the chart keeps its content; ShowChemistry hides it when the cement
    // type is chosen.
    if (flag(cm::bUserDefinedOxides)) mclsCement->UpdateChart(cm::sOxides, chartChemistry()->chart());
    else if (flag(cm::bUserDefinedCompounds)) mclsCement->UpdateChart(cm::sCompounds, chartChemistry()->chart());
}

// Keep this order. The oxide and compound branches of RefreshProperty read the other flags from
// the object: if the cement type were still true, ShowChemistry would hide the grid, and if oxides
// were still true, a switch to compounds would fill the grid with oxides.
void frm_Cement::optChemistry_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsCement) return;
    mclsCement->SetPropValue(cm::bCementType, Variant(control<OptionButton>("optChemistry", 0)->value()), -1);
    mclsCement->SetPropValue(cm::bUserDefinedOxides, Variant(control<OptionButton>("optChemistry", 1)->value()), -1);
    mclsCement->SetPropValue(cm::bUserDefinedCompounds, Variant(control<OptionButton>("optChemistry", 2)->value()), -1);
}

void frm_Cement::optFineness_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsCement) return;
    mclsCement->SetPropValue(cm::bEstimateFineness, Variant(control<OptionButton>("optFineness", 0)->value()), -1);
    mclsCement->SetPropValue(cm::bUserDefinedFineness, Variant(control<OptionButton>("optFineness", 1)->value()), -1);
}

// Handles two grid events: BeforeEdit may refuse a cell, and AfterEdit passes the entry on to the
// object. Their arguments start with row and column; the third is the refusal flag for the first
// event and the entered value for the second. The argument count is tested before any of them is
// read.
void frm_Cement::grdChemistry_Event(platform::automation::DispId id, std::span<platform::automation::Arg> args) {
    namespace ev = OVIGrid::gridEvents;
    if (id == ev::BeforeEdit && args.size() >= 3) {
        // The last element and the "Total" row are the object's, whatever the flag.
        const int32_t row = args[0].value().toLong();
        // The flag is only ever set to true here and otherwise left as it came. In the nine-row
        // oxide grid this closes rows 7 and 8.
        if (row == grid_->Rows() - 2 || row == grid_->Rows() - 1) args[2].value() = Variant(true);
        return;
    }
    if (id != ev::AfterEdit || args.size() < 3) return;
    WriteBack wb(*this);
    if (!wb || !mclsCement) return;
    const int32_t row = args[0].value().toLong();
    const Variant value(args[2].value().toString());
    const int32_t property =
        flag(cm::bUserDefinedOxides) ? cm::sOxides : flag(cm::bUserDefinedCompounds) ? cm::sCompounds : 0;
    // Property 0 means that neither kind is chosen, and the test comes first so that acceptCell is
    // not asked about it. An entry that acceptCell turns down is not written to the object.
    if (property == 0 ||
        !acceptCell(*grid_, row, args[1].value().toLong(), value.toString(), mclsCement, property, row - 1))
        return;
    // Row 3 is element 2. The object's change notice then sets the cell and updates the chart
    // through RefreshProperty, so neither is done here.
    mclsCement->SetPropValue(property, value, row - 1);
}

}  // namespace kestravo3
