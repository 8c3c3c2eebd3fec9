/*
 * Shows one load-transfer design and writes the user's edits back to it. Binding a design runs
 * InitControls, which fills the lists, units and limits, and then LoadAllData, which shows the
 * stored values through RefreshProperty; later change events of the design take that same path.
 * Edits go the other way: a control's handler opens a WriteBack, stops if that or the binding
 * tests false, and stores through the design. Filling and loading happen inside a Refresh scope so
 * that they do not count as user input. The tables kBoxes, kSelectors and kBars tie control
 * indexes to property ids for both directions.
 */
#include "app/views/materials/frm_LTLoadTransferDesign.h"

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/BarSizeSystem.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace lt = kv3dom;

namespace {

constexpr int kWidth = 4824;
constexpr int kHeight = 3972;
constexpr int32_t kDefLTDevices = 11;  // sLTDevices
// Each pair names two definition lists for one kind of bar. InitControls fills from the
// usCustomary member, while LoadAllData hands over the whole pair with the stored unit system so
// that the fitting list can be taken.
constexpr BarSizeLists kTieBarSizes{16, 15};
constexpr BarSizeLists kDowelSizes{18, 17};

// A row gives name, index (-1 for a control without one), kind, parent and place; places inside a
// frame count from that frame's corner. For children of Frame1 the last number is the frame's
// index. Combo and frame indexes run opposite ways: cboBarSize 1 sits in frame 0 (dowels) and
// cboBarSize 0 in frame 1 (tie bars).
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 180, 1740, 312, "Load-Transfer Device:", kTransparent},
    {"cboLTDevice", -1, ControlKind::ComboBox, nullptr, 1920, 120, 2712, 288},
    {"Frame1", 0, ControlKind::Frame, nullptr, 120, 600, 4692, 1572, "Dowel Properties"},
    {"Label1", 17, ControlKind::Label, "Frame1", 240, 300, 1260, 312, "Size (Diameter):", kTransparent, 0, 0},
    {"cboBarSize", 1, ControlKind::ComboBox, "Frame1", 1800, 240, 1452, 288, nullptr, 0, 0, 0},
    {"cboBarSizeUnit", 1, ControlKind::ComboBox, "Frame1", 3300, 240, 1212, 288, nullptr, 0, 0, 0},
    {"Label1", 18, ControlKind::Label, "Frame1", 240, 720, 1080, 312, "Spacing:", kTransparent, 0, 0},
    {"txtLTLoadTransferDesign", 1, ControlKind::TextBox, "Frame1", 1800, 660, 1092, 312, nullptr, 0, 0, 0},
    {"unitLTLoadTransfer", 1, ControlKind::UnitSelector, "Frame1", 2940, 660, 1596, 312, nullptr, 0, 0, 0},
    {"Label1", 5, ControlKind::Label, "Frame1", 240, 1140, 1080, 312, "Modulus:", kTransparent, 0, 0},
    {"txtLTLoadTransferDesign", 4, ControlKind::TextBox, "Frame1", 1800, 1080, 1092, 312, nullptr, 0, 0, 0},
    {"unitLTLoadTransfer", 3, ControlKind::UnitSelector, "Frame1", 2940, 1080, 1596, 312, nullptr, 0, 0, 0},
    {"Frame1", 1, ControlKind::Frame, nullptr, 120, 2340, 4692, 1152, "Tie-Bar Layout"},
    {"Label1", 7, ControlKind::Label, "Frame1", 240, 300, 1020, 312, "Size:", kTransparent, 0, 1},
    {"cboBarSize", 0, ControlKind::ComboBox, "Frame1", 1800, 240, 1452, 288, nullptr, 0, 0, 1},
    {"cboBarSizeUnit", 0, ControlKind::ComboBox, "Frame1", 3300, 240, 1212, 288, nullptr, 0, 0, 1},
    {"Label1", 10, ControlKind::Label, "Frame1", 240, 720, 1200, 312, "Spacing:", kTransparent, 0, 1},
    {"txtLTLoadTransferDesign", 0, ControlKind::TextBox, "Frame1", 1800, 660, 1092, 312, nullptr, 0, 0, 1},
    {"unitLTLoadTransfer", 0, ControlKind::UnitSelector, "Frame1", 2940, 660, 1596, 312, nullptr, 0, 0, 1},
    {"Label1", 2, ControlKind::Label, nullptr, 120, 3600, 1980, 312, "Transverse Sawcut Depth:", kTransparent},
    {"txtLTLoadTransferDesign", 2, ControlKind::TextBox, nullptr, 2160, 3540, 852, 315},
    {"udTransverseSawcutDepth", -1, ControlKind::UpDown, nullptr, 3012, 3540, 240, 312},
    {"Label1", 1, ControlKind::Label, nullptr, 3360, 3600, 780, 312, "%", kTransparent},
};

// The boxes: txtLTLoadTransferDesign index and property id.
struct Box {
    int index;
    int32_t id;
};
// Box and selector indexes differ, so only the property id links them: box 4 goes with selector 3,
// both on sTieBarModulus. The saw-cut depth in box 2 has no selector because its unit is the fixed
// "%" label. No box has index 3.
constexpr Box kBoxes[] = {
    {0, lt::sTieBarSpacing}, {1, lt::sDowelSpacing}, {2, lt::sTransverseSawcutDepth}, {4, lt::sTieBarModulus}};
// The unit selectors: unitLTLoadTransfer index and property id.
constexpr Box kSelectors[] = {{0, lt::sTieBarSpacing}, {1, lt::sDowelSpacing}, {3, lt::sTieBarModulus}};
// The two bar kinds by combo index: size property and size lists.
struct BarKind {
    int32_t id;
    BarSizeLists lists;
};
// The position in this array is the index of both cboBarSize and cboBarSizeUnit, 0 for tie bars
// and 1 for dowels, so the order must not change without the control table.
constexpr BarKind kBars[] = {{lt::iTieBarSize, kTieBarSizes}, {lt::iDowelSize, kDowelSizes}};

// An empty or null Variant counts as 0, which keeps toLong away from values that hold no number.
int32_t longOf(const Variant& v) { return v.isEmpty() || v.isNull() ? 0 : v.toLong(); }

}  // namespace

frm_LTLoadTransferDesign::frm_LTLoadTransferDesign(QWidget* parent)
    : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_LTLoadTransferDesign::SetLocationTitle() { SetLocationLabel("Load-Transfer Design"); }

void frm_LTLoadTransferDesign::Form_Load() {
    // The controls are made from the table first; every lookup by name and index below depends on
    // them.
    layoutControls(kControls);
    for (const Box& b : kBoxes) control<TextBox>("txtLTLoadTransferDesign", b.index)->setAlignment(Qt::AlignRight);
    control<UpDown>("udTransverseSawcutDepth")->setBuddy(control<TextBox>("txtLTLoadTransferDesign", 2), true);
    on(control<ComboBox>("cboLTDevice"), &ComboBox::clickEvent, "cboLTDevice_Click",
       [this] { WriteComboItemData(lt::iLTDevice, "cboLTDevice", -1); });
    // The handlers keep their own copy of i, since the loop variable is gone by the time a click
    // arrives.
    for (int i : {0, 1}) {
        on(control<ComboBox>("cboBarSize", i), &ComboBox::clickEvent, "cboBarSize_Click",
           [this, i] { WriteComboItemData(kBars[i].id, "cboBarSize", i); });
        on(control<ComboBox>("cboBarSizeUnit", i), &ComboBox::clickEvent, "cboBarSizeUnit_Click",
           [this, i] { cboBarSizeUnit_Click(i); });
    }
    for (const Box& b : kBoxes) checkInput(control<TextBox>("txtLTLoadTransferDesign", b.index), mclsLTDesign, b.id);
    for (const Box& b : kBoxes)
        on(control<TextBox>("txtLTLoadTransferDesign", b.index), &TextBox::change, "txtLTLoadTransferDesign_Change",
           [this, b] { txtLTLoadTransferDesign_Change(b.index); });
    for (const Box& s : kSelectors)
        onUnitChange("unitLTLoadTransfer", s.index, "unitLTLoadTransfer_Change",
                     [this, s](int32_t unit) { unitLTLoadTransfer_Change(s.index, unit); });
}

void frm_LTLoadTransferDesign::Form_Unload() { mclsLTDesign.release(); }

// InitControls has to come before LoadAllData, because a stored value can be selected only in a
// list that is already filled. With a null design both return at once and the controls keep what
// they showed.
void frm_LTLoadTransferDesign::setClsLTDesign(std::shared_ptr<kv3dom::clsLTDesign> design) {
    bind(mclsLTDesign, std::move(design), &frm_LTLoadTransferDesign::mclsLTDesign_DataChange,
         "mclsLTDesign_DataChange");
    InitControls();
    LoadAllData();
}

void frm_LTLoadTransferDesign::InitControls() {
    if (!mclsLTDesign) return;
    const auto defs = TheDefinitions();
    // The filling runs with the form's writes active: a list that selects its first item
    // as it fills would write it, so the fills run as a refresh and select nothing.
    Refresh scope(*this);
    FillComboFromDefinition(defs->GetDefinition(kDefLTDevices), *control<ComboBox>("cboLTDevice"));
    // Both size lists start with the US customary sizes whatever the design stores; LoadAllData
    // fills them again for the system that belongs to each size.
    FillComboFromDefinition(defs->GetDefinition(kTieBarSizes.usCustomary), *control<ComboBox>("cboBarSize", 0));
    FillComboFromDefinition(defs->GetDefinition(kDowelSizes.usCustomary), *control<ComboBox>("cboBarSize", 1));
    for (const Box& s : kSelectors) {
        auto& selector = *unitSelector("unitLTLoadTransfer", s.index);
        const kv3dom::tProperty p = mclsLTDesign->GetPropUDT(s.id);
        // Emptied first, so that binding another design does not add its units behind those of the
        // previous one.
        selector.Clear();
        LoadUnits(selector, p);
        selector.SetCurrentUnit(p.iUnit);
    }
    const kv3dom::tProperty depth = mclsLTDesign->GetPropUDT(lt::sTransverseSawcutDepth);
    // The arrows take their range from the limits the design gives for the depth; a missing limit
    // becomes 0 through longOf.
    control<UpDown>("udTransverseSawcutDepth")->setMax(longOf(depth.vMax));
    control<UpDown>("udTransverseSawcutDepth")->setMin(longOf(depth.vMin));
    for (int i : {0, 1}) FillBarSizeSystems(*control<ComboBox>("cboBarSizeUnit", i));
    control<ComboBox>("cboLTDevice")->setListIndex(-1);
    for (int i : {0, 1}) {
        control<ComboBox>("cboBarSizeUnit", i)->setListIndex(-1);
        control<ComboBox>("cboBarSize", i)->setListIndex(-1);
    }
}

// Runs in two steps that cannot be swapped. First each size list is rebuilt for its unit system,
// then loadProperties sends the values through RefreshProperty, which looks for the stored size
// among the items just filled.
void frm_LTLoadTransferDesign::LoadAllData() {
    if (!mclsLTDesign) return;
    Refresh scope(*this);
    for (int i : {0, 1}) {
        // For a bar size the iUnit of the property holds the unit system, and it serves as the
        // item data of cboBarSizeUnit.
        const int32_t system = mclsLTDesign->GetPropUDT(kBars[i].id).iUnit;
        SelectComboItemData(*control<ComboBox>("cboBarSizeUnit", i), system);
        FillBarSizes(*control<ComboBox>("cboBarSize", i), kBars[i].lists, system);
        control<ComboBox>("cboBarSize", i)->setListIndex(-1);
    }
    loadProperties(mclsLTDesign, [this](int32_t id, const Variant& v, const Variant& x) { RefreshProperty(id, v, x); });
}

void frm_LTLoadTransferDesign::mclsLTDesign_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// The three list properties are selected by item data and return from the switch. Any other id is
// looked up in kBoxes and shown as text; an id found in neither place changes nothing.
void frm_LTLoadTransferDesign::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case lt::iLTDevice:
        SelectComboItemData(*control<ComboBox>("cboLTDevice"), longOf(vData));
        EnableDeviceFrames(longOf(vData));
        return;
    case lt::iTieBarSize: SelectComboItemData(*control<ComboBox>("cboBarSize", 0), longOf(vData)); return;
    case lt::iDowelSize: SelectComboItemData(*control<ComboBox>("cboBarSize", 1), longOf(vData)); return;
    default: break;
    }
    for (const Box& b : kBoxes)
        if (b.id == iPropID)
            control<TextBox>("txtLTLoadTransferDesign", b.index)->setText(QString::fromStdString(vData.toString()));
}

void frm_LTLoadTransferDesign::EnableDeviceFrames(int32_t device) {
    // A device outside 1 to 4, such as the 0 that longOf gives for an empty value, leaves both
    // frames as they are. Device 1 disables both, 2 enables the dowels only, 3 the tie bars only
    // and 4 both.
    if (device < 1 || device > 4) return;
    const bool dowels = device == 2 || device == 4;
    const bool tieBars = device == 3 || device == 4;
    EnableFrame(*controlWidget("Frame1", 0), Controls(), dowels);
    EnableFrame(*controlWidget("Frame1", 1), Controls(), tieBars);
}

void frm_LTLoadTransferDesign::WriteComboItemData(int32_t id, const char* combo, int index) {
    WriteBack wb(*this);
    if (!wb || !mclsLTDesign) return;
    const ComboBox& list = *control<ComboBox>(combo, index);
    // With nothing selected there is no item data to store, so the design keeps its value.
    if (list.listIndex() < 0) return;
    mclsLTDesign->SetPropValue(id, Variant(list.itemDataAt(list.listIndex())), -1);
}

// Stores the text as it stands at each change, without turning it into a number here. The index is
// translated to a property id through kBoxes.
void frm_LTLoadTransferDesign::txtLTLoadTransferDesign_Change(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsLTDesign) return;
    for (const Box& b : kBoxes)
        if (b.index == index)
            mclsLTDesign->SetPropValue(
                b.id, Variant(control<TextBox>("txtLTLoadTransferDesign", index)->text().toStdString()), -1);
}

void frm_LTLoadTransferDesign::unitLTLoadTransfer_Change(int index, int32_t iNewUnit) {
    WriteBack wb(*this);
    if (!wb || !mclsLTDesign) return;
    for (const Box& s : kSelectors)
        if (s.index == index)
            mclsLTDesign->SetUnit(s.id, iNewUnit, unitSelector("unitLTLoadTransfer", index)->bConvert());
}

void frm_LTLoadTransferDesign::cboBarSizeUnit_Click(int index) {
    WriteBack wb(*this);
    // The index is checked because it addresses kBars, which has entries 0 and 1 only.
    if (!wb || !mclsLTDesign || index < 0 || index > 1) return;
    SwitchBarSizeSystem(*mclsLTDesign.object(), kBars[index].id, *control<ComboBox>("cboBarSizeUnit", index),
                        *control<ComboBox>("cboBarSize", index), kBars[index].lists);
}

}  // namespace kestravo3
