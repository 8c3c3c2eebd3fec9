/*
 * Shows the analysis period, reliability, initial ride, curling switch and distress thresholds of
 * a clsStrategyInfo and stores the user's changes in it. setClsStrategyInfo binds the object, then
 * sets ranges and unit lists, then loads the values; later change notices take the same
 * RefreshProperty path as the load. Edits return through small write functions that stop when the
 * WriteBack guard refuses or nothing is bound. The threshold boxes and unit selectors are reached
 * through two tables that pair an index with a property id.
 */
#include "app/views/materials/frm_LTDistress.h"

#include "app/frame/services/mod_Main.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::CheckBox;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace si = kv3dom;

namespace {

// Both sizes leave 12 beyond the edges of Frame1, which ends at 60 + 5412 = 5472 across and 1800 +
// 2412 = 4212 down.
constexpr int kWidth = 5484;
constexpr int kHeight = 4224;

// Positions inside Frame1 are relative to the frame. The txtDistress indexes run 0, 3, 4, 5, 6
// with a gap, so code must take them from kThresholds and not count through them. Selector 0 sits
// outside the frame, 1 and 2 inside it.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 1, ControlKind::Label, nullptr, 120, 180, 1440, 312, "Analysis Period:", kTransparent},
    {"txtAnalysisPeriod", -1, ControlKind::TextBox, nullptr, 1980, 120, 1032, 315, nullptr, 0, 128},
    {"udAnalysisPeriod", -1, ControlKind::UpDown, nullptr, 3012, 120, 240, 312},
    {"Label1", 7, ControlKind::Label, nullptr, 3360, 180, 660, 312, "years", kTransparent},
    {"Label1", 8, ControlKind::Label, nullptr, 120, 600, 1620, 312, "Reliability Level:", kTransparent},
    {"txtReliability", -1, ControlKind::TextBox, nullptr, 1980, 540, 1032, 315, nullptr, 0, 128},
    {"udReliability", -1, ControlKind::UpDown, nullptr, 3012, 540, 240, 312},
    {"Label1", 9, ControlKind::Label, nullptr, 3360, 600, 720, 312, "%", kTransparent},
    {"Label1", 2, ControlKind::Label, nullptr, 120, 1020, 1380, 312, "Initial Ride (IRI):", kTransparent},
    {"txtLTStrategyInfo", -1, ControlKind::TextBox, nullptr, 1980, 960, 1032, 315, nullptr},
    {"unitControls", 0, ControlKind::UnitSelector, nullptr, 3060, 960, 1440, 312},
    {"chkCurling", -1, ControlKind::CheckBox, nullptr, 120, 1380, 2892, 312, "Consider Built-in Curling Effect?"},
    {"Frame1", -1, ControlKind::Frame, nullptr, 60, 1800, 5412, 2412, "Distress Thresholds"},
    {"Label1", 0, ControlKind::Label, "Frame1", 180, 300, 2040, 312, "Maximum Joint Faulting:", kTransparent},
    {"txtDistress", 0, ControlKind::TextBox, "Frame1", 2640, 240, 1152, 315, nullptr, 0, 128},
    {"unitControls", 1, ControlKind::UnitSelector, "Frame1", 3840, 240, 1440, 312},
    {"Label1", 3, ControlKind::Label, "Frame1", 180, 720, 2400, 312, "Maximum Transverse Cracking:", kTransparent},
    {"txtDistress", 3, ControlKind::TextBox, "Frame1", 2640, 660, 1152, 315, nullptr, 0, 128},
    {"Label1", 6, ControlKind::Label, "Frame1", 3900, 720, 600, 312, "%", kTransparent},
    {"Label1", 12, ControlKind::Label, "Frame1", 180, 1140, 2400, 312, "Maximum Longitudinal Cracking:", kTransparent},
    {"txtDistress", 4, ControlKind::TextBox, "Frame1", 2640, 1080, 1152, 315, nullptr, 0, 128},
    {"Label1", 13, ControlKind::Label, "Frame1", 3900, 1140, 600, 312, "%", kTransparent},
    {"Label1", 5, ControlKind::Label, "Frame1", 180, 1560, 2040, 312, "Maximum Ride (IRI):", kTransparent},
    {"txtDistress", 5, ControlKind::TextBox, "Frame1", 2640, 1500, 1152, 315, nullptr, 0, 128},
    {"unitControls", 2, ControlKind::UnitSelector, "Frame1", 3840, 1500, 1440, 312},
    {"Label1", 4, ControlKind::Label, "Frame1", 180, 1980, 2040, 312, "Minimum Serviceability:", kTransparent},
    {"txtDistress", 6, ControlKind::TextBox, "Frame1", 2640, 1920, 1152, 315, nullptr, 0, 128},
    {"Label1", 10, ControlKind::Label, "Frame1", 3900, 1980, 600, 312, "PSI", kTransparent},
};

// The threshold boxes: txtDistress index and property id.
struct Threshold {
    // The control's index, not the row's position in the table: row 1 holds index 3.
    int index;
    int32_t id;
};
constexpr Threshold kThresholds[] = {{0, si::sMaxJointFaulting},
                                     {3, si::sMaxTransverseCracking},
                                     {4, si::sMaxLongCracking},
                                     {5, si::sMaxIRI},
                                     {6, si::sMinPSI}};
// The unit selectors: unitControls index and property id.
constexpr int32_t kSelectorIds[] = {si::sInitialIRI, si::sMaxJointFaulting, si::sMaxIRI};

// A limit that is empty or null counts as 0, so a property without limits still gives the up-downs
// a number.
int32_t longOf(const Variant& v) { return v.isEmpty() || v.isNull() ? 0 : v.toLong(); }

}  // namespace

frm_LTDistress::frm_LTDistress(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_LTDistress::SetLocationTitle() { SetLocationLabel("Performance Parameters"); }

// Layout comes first because each later line looks up a control by name. The ranges are not set
// here, as they depend on the bound object.
void frm_LTDistress::Form_Load() {
    layoutControls(kControls);
    for (const char* name : {"txtAnalysisPeriod", "txtReliability", "txtLTStrategyInfo"})
        control<TextBox>(name)->setAlignment(Qt::AlignRight);
    for (const Threshold& t : kThresholds) control<TextBox>("txtDistress", t.index)->setAlignment(Qt::AlignRight);
    // Each up-down steps the whole number of its box, whose change writes it back.
    control<UpDown>("udAnalysisPeriod")->setBuddy(control<TextBox>("txtAnalysisPeriod"), true);
    control<UpDown>("udReliability")->setBuddy(control<TextBox>("txtReliability"), true);
    checkInput(control<TextBox>("txtAnalysisPeriod"), mclsStrategyInfo, si::sAnalysisPeriod);
    checkInput(control<TextBox>("txtReliability"), mclsStrategyInfo, si::sReliability);
    checkInput(control<TextBox>("txtLTStrategyInfo"), mclsStrategyInfo, si::sInitialIRI);
    for (const Threshold& t : kThresholds) checkInput(control<TextBox>("txtDistress", t.index), mclsStrategyInfo, t.id);
    on(control<TextBox>("txtAnalysisPeriod"), &TextBox::change, "txtAnalysisPeriod_Change",
       [this] { writeBox(si::sAnalysisPeriod, control<TextBox>("txtAnalysisPeriod")->text()); });
    on(control<TextBox>("txtReliability"), &TextBox::change, "txtReliability_Change",
       [this] { writeBox(si::sReliability, control<TextBox>("txtReliability")->text()); });
    on(control<TextBox>("txtLTStrategyInfo"), &TextBox::change, "txtLTStrategyInfo_Change",
       [this] { writeBox(si::sInitialIRI, control<TextBox>("txtLTStrategyInfo")->text()); });
    // Each handler keeps its own copy of the row, so it knows both the box to read and the
    // property to write.
    for (const Threshold& t : kThresholds)
        on(control<TextBox>("txtDistress", t.index), &TextBox::change, "txtDistress_Change",
           [this, t] { writeBox(t.id, control<TextBox>("txtDistress", t.index)->text()); });
    on(control<CheckBox>("chkCurling"), &CheckBox::clickEvent, "chkCurling_Click", [this] { chkCurling_Click(); });
    // The selector's index is captured and the new unit arrives with the event; together they tell
    // unitControls_Change which property gets which unit.
    for (int i = 0; i < 3; ++i)
        onUnitChange("unitControls", i, "unitControls_Change",
                     [this, i](int32_t unit) { unitControls_Change(i, unit); });
}

// After the release the write functions see no bound object and return early.
void frm_LTDistress::Form_Unload() { mclsStrategyInfo.release(); }

// Units have to be in the selectors before LoadAllData can choose the current one, so InitControls
// runs between binding and loading.
void frm_LTDistress::setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info) {
    bind(mclsStrategyInfo, std::move(info), &frm_LTDistress::mclsStrategyInfo_DataChange,
         "mclsStrategyInfo_DataChange");
    InitControls();
    LoadAllData();
}

void frm_LTDistress::InitControls() {
    if (!mclsStrategyInfo) return;
    {
        // An up-down that moves its box's number while its range changes writes nothing back.
        mbWriteBack = false;
        const kv3dom::tProperty reliability = mclsStrategyInfo->GetPropUDT(si::sReliability);
        // The maximum is raised before the minimum is set, the same order as for the analysis
        // period below.
        control<UpDown>("udReliability")->setMax(longOf(reliability.vMax));
        control<UpDown>("udReliability")->setMin(longOf(reliability.vMin));
        const kv3dom::tProperty period = mclsStrategyInfo->GetPropUDT(si::sAnalysisPeriod);
        control<UpDown>("udAnalysisPeriod")->setMax(longOf(period.vMax));
        control<UpDown>("udAnalysisPeriod")->setMin(longOf(period.vMin));
        // Write-back must be on again before leaving, or later edits in the boxes would not be
        // stored.
        mbWriteBack = true;
    }
    for (int i = 0; i < 3; ++i)
        LoadUnits(*unitSelector("unitControls", i), mclsStrategyInfo->GetPropUDT(kSelectorIds[i]));
}

void frm_LTDistress::LoadAllData() {
    // Just these nine properties are loaded, in this order. A new control on the page needs its id
    // here as well as a case in RefreshProperty, or it stays blank until its property changes.
    static constexpr int32_t kOrder[] = {
        si::sMaxIRI,      si::sMaxJointFaulting, si::sMaxLongCracking, si::sMaxTransverseCracking, si::sMinPSI,
        si::sReliability, si::sAnalysisPeriod,   si::sInitialIRI,      si::bBuiltInCurlingSwitch};
    if (!mclsStrategyInfo) return;
    // The scope lasts to the end of the function, so it also covers the unit selection below:
    // choosing the current unit must not count as the user asking for another one.
    Refresh scope(*this);
    loadProperties(
        mclsStrategyInfo, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); },
        kOrder);
    // Units are selected from the property record, which is read afresh for each selector after
    // the values are shown.
    for (int i = 0; i < 3; ++i)
        unitSelector("unitControls", i)->SetCurrentUnit(mclsStrategyInfo->GetPropUDT(kSelectorIds[i]).iUnit);
}

void frm_LTDistress::mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// The first four cases are controls with names of their own; the thresholds fall through to the
// table loop. An id found in neither place changes nothing on the page.
void frm_LTDistress::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    const QString text = QString::fromStdString(vData.toString());
    switch (iPropID) {
    case si::sAnalysisPeriod: control<TextBox>("txtAnalysisPeriod")->setText(text); return;
    case si::sReliability: control<TextBox>("txtReliability")->setText(text); return;
    case si::sInitialIRI: control<TextBox>("txtLTStrategyInfo")->setText(text); return;
    case si::bBuiltInCurlingSwitch:
        // Empty and null are ruled out before toBoolean is called, and both show as an unticked
        // box.
        control<CheckBox>("chkCurling")->setValue(!vData.isEmpty() && !vData.isNull() && vData.toBoolean() ? 1 : 0);
        return;
    default: break;
    }
    for (const Threshold& t : kThresholds)
        if (t.id == iPropID) control<TextBox>("txtDistress", t.index)->setText(text);
}

// The one way out for all eight text boxes. The text is stored as typed; limits are not tested
// here.
void frm_LTDistress::writeBox(int32_t id, const QString& text) {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    mclsStrategyInfo->SetPropValue(id, Variant(text.toStdString()), -1);
}

void frm_LTDistress::chkCurling_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    // The check box state becomes a true or false value; anything but Checked is stored as false.
    mclsStrategyInfo->SetPropValue(si::bBuiltInCurlingSwitch,
                                   Variant(control<CheckBox>("chkCurling")->value() == CheckBox::Checked), -1);
}

void frm_LTDistress::unitControls_Change(int index, int32_t iNewUnit) {
    WriteBack wb(*this);
    // The index test keeps the lookup inside the three entries of kSelectorIds. Index 2, for
    // example, changes the unit of sMaxIRI.
    if (!wb || !mclsStrategyInfo || index < 0 || index > 2) return;
    // The selector's own bConvert answer is passed along with the unit, so this form does not
    // decide about conversion itself.
    mclsStrategyInfo->SetUnit(kSelectorIds[index], iNewUnit, unitSelector("unitControls", index)->bConvert());
}

}  // namespace kestravo3
