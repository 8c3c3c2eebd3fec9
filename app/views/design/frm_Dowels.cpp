/*
 * Edits the dowel inputs of one bound geometry object: a switch, a bar size with its size system,
 * and three numbers, two of them with units. Values come in through LoadAllData or a change event
 * and reach the controls in RefreshProperty, while the handlers write back when their WriteBack
 * guard allows it. The switch also enables the frame that holds the other inputs and adds or
 * removes a node in the main window's contents tree. The size list depends on the size system, so
 * the system is loaded before the size.
 */
#include "app/views/design/frm_Dowels.h"

#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/BarSizeSystem.h"
#include "model/core/clsDefinitions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::TextBox;
using namespace kv3dom;

namespace {

constexpr int kDesignWidth = 6312;
constexpr int kDesignHeight = 2952;
constexpr int kStrategiesView = 2;
// Adding, finding and removing the contents node go by this one key.
constexpr const char* kNodeKey = "dowelanalysis";

constexpr const char* kNote =
    "NOTE: The dowel inputs listed here do not correspond to the dowel inputs in a Long-Term Strategy. "
    "Enabling dowels adds an input section in the PCC Properties and an additional Analysis section.";

// Poisson's ratio has no unit selector, so unitControls(0) stands beside txtDowels(1) and
// unitControls(1) beside txtDowels(2). This shift is why the code reads kBoxIds[i + 1] for
// selector i.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    // Larger than designed (4932 x 792), so the whole note shows at the platform's font.
    {"Text1", -1, ControlKind::MultiLineTextBox, nullptr, 120, 120, 6072, 880, nullptr, kNoTabStop},
    {"chkDowels", -1, ControlKind::CheckBox, nullptr, 120, 1020, 4932, 255, "Include Dowels in the Early-Age Analysis"},
    {"fraDowels", -1, ControlKind::BorderlessFrame, nullptr, 120, 1380, 6072, 1512},
    {"Label1", 0, ControlKind::Label, "fraDowels", 0, 30, 4020, 255, "Dowel Size (Diameter):", kTransparent},
    {"cboSize", -1, ControlKind::ComboBox, "fraDowels", 4080, 0, 1020, 315},
    {"cboSizeUnit", -1, ControlKind::ComboBox, "fraDowels", 5160, 0, 912, 315},
    {"Label1", 1, ControlKind::Label, "fraDowels", 0, 420, 4020, 255, "Dowel Poisson's Ratio:", kTransparent},
    {"txtDowels", 0, ControlKind::TextBox, "fraDowels", 4080, 390, 1020, 315},
    {"Label1", 2, ControlKind::Label, "fraDowels", 0, 810, 4020, 255, "Dowel Modulus:", kTransparent},
    {"txtDowels", 1, ControlKind::TextBox, "fraDowels", 4080, 780, 1020, 315},
    {"unitControls", 0, ControlKind::UnitSelector, "fraDowels", 5160, 780, 912, 315},
    {"Label1", 3, ControlKind::Label, "fraDowels", 0, 1200, 4020, 255,
     "28-Day Effective Modulus of Dowel Support:", kTransparent},
    {"txtDowels", 2, ControlKind::TextBox, "fraDowels", 4080, 1170, 1020, 315},
    {"unitControls", 1, ControlKind::UnitSelector, "fraDowels", 5160, 1170, 912, 315},
};

constexpr BarSizeLists kDowelSizes{sDowelSizesMetric, sDowelSizesEnglish};

// The properties of txtDowels(0) to (2).
constexpr int32_t kBoxIds[] = {sPoisson, sEADowelModulus, sEAEffectiveModulus};

}  // namespace

frm_Dowels::frm_Dowels(QWidget* parent) : ChildForm(kDesignWidth, kDesignHeight, kDesignWidth, kDesignHeight, parent) {}

void frm_Dowels::SetLocationTitle() { SetLocationLabel("Dowels"); }

void frm_Dowels::Form_Load() {
    layoutControls(kControls);
    auto* note = control<platform::forms::MultiLineTextBox>("Text1");
    note->setText(kNote);
    note->setReadOnly(true);
    note->setBackgroundRole(QPalette::Button);
    note->viewport()->setBackgroundRole(QPalette::Button);
    note->viewport()->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) control<TextBox>("txtDowels", i)->setAlignment(Qt::AlignRight);
    on(control<CheckBox>("chkDowels"), &CheckBox::clickEvent, "chkDowels_Click", [this] { chkDowels_Click(); });
    auto* size = control<ComboBox>("cboSize");
    // Click and change lead to the same handler, so a size is stored whichever of the two events
    // the box raises.
    on(size, &ComboBox::clickEvent, "cboSize_Click", [this] { cboSize_Click(); });
    on(size, &ComboBox::change, "cboSize_Change", [this] { cboSize_Click(); });
    auto* unit = control<ComboBox>("cboSizeUnit");
    on(unit, &ComboBox::clickEvent, "cboSizeUnit_Click", [this] { cboSizeUnit_Click(); });
    on(unit, &ComboBox::change, "cboSizeUnit_Change", [this] { cboSizeUnit_Click(); });
    for (int i = 0; i < 3; ++i) {
        checkInput(control<TextBox>("txtDowels", i), mclsGeometry, kBoxIds[i]);
        on(control<TextBox>("txtDowels", i), &TextBox::change, "txtDowels_Change", [this, i] { txtDowels_Change(i); });
    }
    for (int i = 0; i < 2; ++i)
        onUnitChange("unitControls", i, "unitControls_Change", [this, i](int32_t iNewUnit) {
            WriteBack wb(*this);
            if (!wb || !mclsGeometry) return;
            // Selector 1, for example, changes the unit of kBoxIds[2], which is
            // sEAEffectiveModulus, and passes on its own choice of converting the value or not.
            mclsGeometry->SetUnit(kBoxIds[i + 1], iNewUnit, unitSelector("unitControls", i)->bConvert());
        });
}

void frm_Dowels::Form_Unload() { mclsGeometry.release(); }

void frm_Dowels::setClsGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry) {
    bind(mclsGeometry, std::move(geometry), &frm_Dowels::mclsGeometry_DataChange, "mclsGeometry_DataChange");
    // Fills the lists of units and size systems, so that LoadAllData has entries to select. Both
    // calls do nothing without an object.
    InitControls();
    LoadAllData();
}

void frm_Dowels::InitControls() {
    if (!mclsGeometry) return;
    for (int i = 0; i < 2; ++i) {
        auto selector = unitSelector("unitControls", i);
        // Binding a second object runs this again, so the first one's units are cleared before the
        // new ones are added.
        selector->Clear();
        LoadUnits(*selector, mclsGeometry->GetPropUDT(kBoxIds[i + 1]));
    }
    FillBarSizeSystems(*control<ComboBox>("cboSizeUnit"));
}

void frm_Dowels::fillSizes(int32_t unit) { FillBarSizes(*control<ComboBox>("cboSize"), kDowelSizes, unit); }

void frm_Dowels::LoadAllData() {
    if (!mclsGeometry) return;
    Refresh scope(*this);
    // The size system is kept as the unit of the size property. Its sizes must be in the list
    // before RefreshProperty selects one of them by item data.
    const int32_t unit = mclsGeometry->GetPropUDT(iEADowelSize).iUnit;
    SelectComboItemData(*control<ComboBox>("cboSizeUnit"), unit);
    fillSizes(unit);
    for (const int32_t id : {bIncludeDowels, iEADowelSize, sPoisson, sEADowelModulus, sEAEffectiveModulus})
        RefreshProperty(id, mclsGeometry->GetPropValue(id));
    for (int i = 0; i < 2; ++i)
        unitSelector("unitControls", i)->SetCurrentUnit(mclsGeometry->GetPropUDT(kBoxIds[i + 1]).iUnit);
}

void frm_Dowels::mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    RefreshProperty(iPropID, vData);
}

void frm_Dowels::RefreshProperty(int32_t iPropID, const Variant& vData) {
    switch (iPropID) {
    case iEADowelSize: SelectComboItemData(*control<ComboBox>("cboSize"), vData.isEmpty() ? 0 : vData.toLong()); break;
    case sPoisson:
    case sEADowelModulus:
    case sEAEffectiveModulus:
        // The box number is the id's distance from sPoisson, so the three ids have to stay
        // consecutive and in the order of kBoxIds; sEAEffectiveModulus, two past sPoisson, lands
        // in box 2.
        control<TextBox>("txtDowels", iPropID - sPoisson)->setText(QString::fromStdString(vData.toString()));
        break;
    case bIncludeDowels: {
        // An empty value counts as no dowels and is not converted to a boolean.
        const bool on = !vData.isEmpty() && vData.toBoolean();
        control<CheckBox>("chkDowels")->setValue(on ? 1 : 0);
        EnableFrame(*controlWidget("fraDowels"), Controls(), on);
        IMainWindowHost* host = gMainWindow;
        // Without a main window the page's own controls are already up to date, and just the tree
        // step is skipped.
        if (!host) break;
        if (on) {
            // The node is added in the strategies view alone, to a tree that has nodes, and not a
            // second time when refreshes repeat. Removal asks whether the node exists, not which
            // view is current.
            if (giCurrentView == kStrategiesView && host->contentsNodeCount() > 0 && !TreeNodeExists(kNodeKey))
                host->addContentsNode(kNodeKey, "Dowel Analysis", "ArrowGreen");
        } else if (TreeNodeExists(kNodeKey)) {
            host->removeContentsNode(kNodeKey);
        }
        break;
    }
    default: break;
    }
}

void frm_Dowels::chkDowels_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsGeometry) return;
    // A check box value other than 1 is stored as false.
    mclsGeometry->SetPropValue(bIncludeDowels, Variant(control<CheckBox>("chkDowels")->value() == 1), -1);
}

void frm_Dowels::cboSize_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsGeometry) return;
    auto* size = control<ComboBox>("cboSize");
    // With no entry selected there is no item data to store, so the object keeps its size.
    if (size->listIndex() < 0) return;
    mclsGeometry->SetPropValue(iEADowelSize, Variant(size->itemDataAt(size->listIndex())), -1);
}

void frm_Dowels::cboSizeUnit_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsGeometry) return;
    SwitchBarSizeSystem(*mclsGeometry.object(), iEADowelSize, *control<ComboBox>("cboSizeUnit"),
                        *control<ComboBox>("cboSize"), kDowelSizes);
}

void frm_Dowels::txtDowels_Change(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsGeometry || index < 0 || index > 2) return;
    // The text is stored unconverted at each change event, so a half-typed number such as "0."
    // reaches the object too.
    mclsGeometry->SetPropValue(kBoxIds[index], Variant(control<TextBox>("txtDowels", index)->text().toStdString()), -1);
}

}  // namespace kestravo3
