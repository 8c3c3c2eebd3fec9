/*
 * Connects a steel model object to a page of text boxes, combo boxes and unit selectors, using
 * tables that pair control indexes with property ids. Form_Load builds the controls and handlers
 * and must run before setClsSteel, which stores the object and fills the page. Edits go to the
 * model by property id; its change notifications return through RefreshProperty, the path
 * LoadAllData also uses. The page is filled inside a Refresh scope, so that handlers opening a
 * WriteBack do not take it for user input.
 */
#include "app/views/design/frm_Steel.h"

#include "app/frame/services/mod_Main.h"
#include "app/views/design/BarSizeSystem.h"
#include "model/core/clsDefinitions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::TextBox;
using platform::forms::UpDown;
using namespace kv3dom;

namespace {

constexpr int kDesignWidth = 5184;
constexpr int kDesignHeight = 4200;
constexpr float kMinHeight = 4188;

// Rows naming a parent are placed relative to that frame, and their last number tells the two
// fraSteel frames apart (0 or 2). The index in the second column is the one the handlers and id
// tables use; txtSteel has no index 2, so loops and tables skip it.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"fraSteel", 0, ControlKind::Frame, nullptr, 120, 120, 4944, 1560, "CRCP Longitudinal Steel Layout"},
    {"Label1", 0, ControlKind::Label, "fraSteel", 120, 330, 2052, 255, "Bar Spacing:", kTransparent, 0, 0},
    {"txtSteel", 0, ControlKind::TextBox, "fraSteel", 2220, 300, 972, 312, nullptr, 0, 0, 0},
    {"unitSteel", 0, ControlKind::UnitSelector, "fraSteel", 3240, 300, 1596, 312, nullptr, 0, 0, 0},
    {"Label1", 1, ControlKind::Label, "fraSteel", 120, 720, 2052, 255, "Bar Size (Diameter):", kTransparent, 0, 0},
    {"cboBarSize", 0, ControlKind::ComboBox, "fraSteel", 2220, 690, 1500, 312, nullptr, 0, 0, 0},
    {"cboBarSizeUnit", 0, ControlKind::ComboBox, "fraSteel", 3780, 690, 1056, 312, nullptr, 0, 0, 0},
    {"Label1", 2, ControlKind::Label, "fraSteel", 120, 1110, 2052, 255, "Number of Bar Mats:", kTransparent, 0, 0},
    {"txtSteel", 1, ControlKind::TextBox, "fraSteel", 2220, 1080, 972, 312, nullptr, 0, 0, 0},
    {"udNumLongBarMats", -1, ControlKind::UpDown, "fraSteel", 3192, 1080, 240, 312, nullptr, 0, 0, 0},
    {"fraSteel", 2, ControlKind::Frame, nullptr, 120, 1800, 4944, 1560, "CRCP Steel Properties"},
    {"Label1", 3, ControlKind::Label, "fraSteel", 120, 330, 2052, 255, "Yield Strength (Grade):", kTransparent, 0, 2},
    {"txtSteel", 3, ControlKind::TextBox, "fraSteel", 2220, 300, 972, 312, nullptr, 0, 0, 2},
    {"unitSteel", 1, ControlKind::UnitSelector, "fraSteel", 3240, 300, 1596, 312, nullptr, 0, 0, 2},
    {"Label1", 4, ControlKind::Label, "fraSteel", 120, 720, 2052, 255, "Steel Modulus:", kTransparent, 0, 2},
    {"txtSteel", 4, ControlKind::TextBox, "fraSteel", 2220, 690, 972, 312, nullptr, 0, 0, 2},
    {"unitSteel", 2, ControlKind::UnitSelector, "fraSteel", 3240, 690, 1596, 312, nullptr, 0, 0, 2},
    {"Label1", 5, ControlKind::Label, "fraSteel", 120, 1110, 2052, 255, "Steel CTE:", kTransparent, 0, 2},
    {"txtSteel", 5, ControlKind::TextBox, "fraSteel", 2220, 1080, 972, 312, nullptr, 0, 0, 2},
    {"unitSteel", 3, ControlKind::UnitSelector, "fraSteel", 3240, 1080, 1596, 312, nullptr, 0, 0, 2},
    // Wider than designed (3072), so the whole sentence shows at the platform's font.
    {"txtPercentSteel", -1, ControlKind::TextBox, nullptr, 120, 3480, 4944, 288, nullptr, kNoTabStop},
};

constexpr BarSizeLists kBarSizes{sCRCPLongBarSizesMetric, sCRCPLongBarSizesEnglish};

// The property of each text box (-1: none) and of each unit selector.
constexpr int32_t kBoxIds[] = {sLongBarSpacing, sNumLongBarMats, -1, sSteelGrade, sSteelModulus, sSteelCTE};
// Positions here are unitSteel indexes, which differ from the box indexes: selector 1 belongs to
// sSteelGrade, whose text box is 3.
constexpr int32_t kSelectorIds[] = {sLongBarSpacing, sSteelGrade, sSteelModulus, sSteelCTE};

// Finds the text box of a property by searching kBoxIds, or gives -1 if it has none: sSteelGrade
// gives 3, iLongBarSize gives -1. Do not pass -1, which would match the unused entry 2.
int boxOf(int32_t id) {
    for (int i = 0; i < 6; ++i)
        if (kBoxIds[i] == id) return i;
    return -1;
}

}  // namespace

frm_Steel::frm_Steel(QWidget* parent) : ChildForm(kDesignWidth, kDesignHeight, kDesignWidth, kMinHeight, parent) {}

void frm_Steel::SetLocationTitle() { SetLocationLabel("Steel Design"); }

void frm_Steel::Form_Load() {
    layoutControls(kControls);
    for (const int i : {0, 1, 3, 4, 5}) {
        auto* box = control<TextBox>("txtSteel", i);
        box->setAlignment(Qt::AlignRight);
        // The check receives the holder, not the object in it, because the page is loaded before
        // setClsSteel fills the holder.
        checkInput(box, mclsSteel, kBoxIds[i]);
        on(box, &TextBox::change, "txtSteel_Change", [this, i] { txtSteel_Change(i); });
    }
    auto* percent = control<TextBox>("txtPercentSteel");
    percent->setReadOnly(true);
    percent->setFrame(false);
    percent->setBackgroundRole(QPalette::Button);
    percent->setAutoFillBackground(true);
    // The up-down steps the whole number the box shows; the box's Change writes it.
    control<UpDown>("udNumLongBarMats")->setBuddy(control<TextBox>("txtSteel", 1), true);
    auto* size = control<ComboBox>("cboBarSize", 0);
    on(size, &ComboBox::clickEvent, "cboBarSize_Click", [this] { cboBarSize_Click(); });
    on(size, &ComboBox::change, "cboBarSize_Change", [this] { cboBarSize_Click(); });
    auto* unit = control<ComboBox>("cboBarSizeUnit", 0);
    on(unit, &ComboBox::clickEvent, "cboBarSizeUnit_Click", [this] { cboBarSizeUnit_Click(); });
    on(unit, &ComboBox::change, "cboBarSizeUnit_Change", [this] { cboBarSizeUnit_Click(); });
    for (int i = 0; i < 4; ++i)
        onUnitChange("unitSteel", i, "unitSteel_Change", [this, i](int32_t iNewUnit) {
            // Unguarded, as the page always was: the model's echo refreshes the box.
            if (!mclsSteel) return;
            // bConvert tells the model whether to convert the stored number to the new unit or to
            // keep the number and change the unit alone.
            mclsSteel->SetUnit(kSelectorIds[i], iNewUnit, unitSelector("unitSteel", i)->bConvert());
        });
}

void frm_Steel::Form_Unload() { mclsSteel.release(); }

// The order counts: InitControls and LoadAllData read the holder that bind fills, and LoadAllData
// selects entries in lists that InitControls has filled. With an empty holder both return at once
// and the controls keep what they showed.
void frm_Steel::setClsSteel(std::shared_ptr<kv3dom::clsSteel> steel) {
    bind(mclsSteel, std::move(steel), &frm_Steel::mclsSteel_DataChange, "mclsSteel_DataChange");
    InitControls();
    LoadAllData();
}

void frm_Steel::InitControls() {
    if (!mclsSteel) return;
    // Filling the lists raises their change events: nothing is written back meanwhile, so that
    // binding never alters the steel (nor makes an analysed strategy a modified one).
    Refresh scope(*this);
    const tProperty mats = mclsSteel->GetPropUDT(sNumLongBarMats);
    auto* upDown = control<UpDown>("udNumLongBarMats");
    // A missing limit counts as 0, so a record without limits gives the range 0 to 0.
    upDown->setMax(mats.vMax.isEmpty() ? 0 : mats.vMax.toLong());
    upDown->setMin(mats.vMin.isEmpty() ? 0 : mats.vMin.toLong());
    // The page can be bound again; clearing first keeps the units of an earlier object out of the
    // lists.
    for (int i = 0; i < 4; ++i) unitSelector("unitSteel", i)->Clear();
    for (int i = 0; i < 4; ++i) {
        auto selector = unitSelector("unitSteel", i);
        const tProperty p = mclsSteel->GetPropUDT(kSelectorIds[i]);
        LoadUnits(*selector, p);
        selector->SetCurrentUnit(p.iUnit);
    }
    FillBarSizeSystems(*control<ComboBox>("cboBarSizeUnit", 0));
}

void frm_Steel::fillBarSizes(int32_t unit) { FillBarSizes(*control<ComboBox>("cboBarSize", 0), kBarSizes, unit); }

// The size list depends on the unit system, and RefreshProperty selects the bar size by its item
// data, so the list for that system must be in place before the loop reaches iLongBarSize.
void frm_Steel::LoadAllData() {
    if (!mclsSteel) return;
    Refresh scope(*this);
    const int32_t unit = mclsSteel->GetPropUDT(iLongBarSize).iUnit;
    SelectComboItemData(*control<ComboBox>("cboBarSizeUnit", 0), unit);
    fillBarSizes(unit);
    // The four selectors name the units of the values shown, also after a unit-system switch.
    for (int i = 0; i < 4; ++i)
        unitSelector("unitSteel", i)->SetCurrentUnit(mclsSteel->GetPropUDT(kSelectorIds[i]).iUnit);
    // Property ids start at 1 and the count itself is a valid id, hence <=. Ids without a control
    // here pass through RefreshProperty without effect.
    for (int32_t id = 1; id <= mclsSteel->iNumProperties(); ++id) RefreshProperty(id, mclsSteel->GetPropValue(id));
}

void frm_Steel::mclsSteel_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    RefreshProperty(iPropID, vData);
}

void frm_Steel::RefreshProperty(int32_t iPropID, const Variant& vData) {
    if (const int box = boxOf(iPropID); box >= 0) {
        control<TextBox>("txtSteel", box)->setText(QString::fromStdString(vData.toString()));
    } else if (iPropID == iLongBarSize) {
        SelectComboItemData(*control<ComboBox>("cboBarSize", 0), vData.isEmpty() ? 0 : vData.toLong());
    } else if (iPropID == sPercentSteel) {
        auto* percent = control<TextBox>("txtPercentSteel");
        percent->setText(QString::fromStdString(vData.toString() + "% Steel for Current Slab Thickness"));
        // Setting the text leaves the cursor at its end; moving it back shows the sentence from
        // its start if the box is too narrow.
        percent->setCursorPosition(0);
    }
}

// Passes the text on as typed, without turning it into a number; the -1 stands for a property
// without an index. The test of kBoxIds stops the gap at index 2 before its -1 can reach the model
// as an id.
void frm_Steel::txtSteel_Change(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsSteel || index < 0 || index > 5 || kBoxIds[index] < 0) return;
    mclsSteel->SetPropValue(kBoxIds[index], Variant(control<TextBox>("txtSteel", index)->text().toStdString()), -1);
}

void frm_Steel::cboBarSize_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsSteel) return;
    auto* size = control<ComboBox>("cboBarSize", 0);
    // No row is selected, for instance in an empty list, so there is no item data to store.
    if (size->listIndex() < 0) return;
    mclsSteel->SetPropValue(iLongBarSize, Variant(size->itemDataAt(size->listIndex())), -1);
}

void frm_Steel::cboBarSizeUnit_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsSteel) return;
    SwitchBarSizeSystem(*mclsSteel.object(), iLongBarSize, *control<ComboBox>("cboBarSizeUnit", 0),
                        *control<ComboBox>("cboBarSize", 0), kBarSizes);
}

}  // namespace kestravo3
