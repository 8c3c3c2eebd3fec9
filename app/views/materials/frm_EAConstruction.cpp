/*
 * Puts the construction inputs of a clsEAConstruction on the page and stores the user's edits in
 * it. Constant tables tie control names to property ids, and Form_Load runs through them to attach
 * the handlers. Values come in through RefreshProperty, both on a full load and on a change notice
 * from the object, and go out through the write functions, which first ask a WriteBack guard so
 * that the page's own filling is not taken for an edit. SetStrategyType has to come before
 * setClsEAConstruction, because binding picks the ranges and unit lists by the strategy type held
 * at that moment.
 */
#include "app/views/materials/frm_EAConstruction.h"

#include <QPushButton>

#include "app/frame/services/HintPages.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InformationButton.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace ec = kv3dom;

namespace {

// The page ends where its frames end: 120 + 5652 = 5772 across, and 5940 + 1632 = 7572 down to the
// bottom of frame 4.
constexpr int kWidth = 5772;
constexpr int kHeight = 7572;
// The minimum height when frame 4 is hidden. The sawcutting frame would end at 3300 + 2472 = 5772,
// and the traffic frame in the same place ends at 3300 + 2052 = 5352, so it fits as well.
constexpr float kHeightWithoutSawcutting = 5772;
constexpr int32_t kHelpCuring = 30;
constexpr int32_t kHintStrength = 111;
// The three definition numbers are the keys InitControls passes to GetDefinition to fill the combo
// boxes. The item data of those lists is what gets stored, so a wrong key here would store values
// from the wrong list.
constexpr int32_t kStrengthTypesDefinition = 6;
constexpr int32_t kCuringMethodsDefinition = 7;
constexpr int32_t kSkipIntervalsDefinition = 24;
// The five frames share one name and the five unit selectors another; only the index tells them
// apart, so a lookup by either name needs its index.
constexpr const char* kFrame = "fraEAConstruction";
constexpr const char* kUnits = "unitEAConstruction";

// An index of -1 marks a control that stands alone under its name. Positions inside a frame are
// relative to that frame, and the last number of such a row is the index of the frame it belongs
// to. Frames 2 and 3 both sit at 120, 3300, so only one of them may be visible at a time; frame 3
// starts hidden.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -400, 0, 84, 192},
    {kFrame, 0, ControlKind::Frame, nullptr, 120, 120, 5652, 1212, "Initial Conditions"},
    {"lblPCCMixTemp", -1, ControlKind::Label, kFrame, 120, 360, 2700, 252, "Initial PCC Mix Temperature:", kTransparent,
     0, 0},
    {"txtPCCMixTemp", -1, ControlKind::TextBox, kFrame, 2880, 300, 975, 315, nullptr, 0, 0, 0},
    {kUnits, 0, ControlKind::UnitSelector, kFrame, 3900, 300, 1440, 312, nullptr, 0, 0, 0},
    {"lblSupportTemp", -1, ControlKind::Label, kFrame, 120, 660, 2700, 480,
     "Initial Support Layer Temperature:", kTransparent | kWordWrap, 0, 0},
    {"txtSupportTemp", -1, ControlKind::TextBox, kFrame, 2880, 720, 975, 315, nullptr, 0, 0, 0},
    {kUnits, 1, ControlKind::UnitSelector, kFrame, 3900, 720, 1440, 312, nullptr, 0, 0, 0},

    {kFrame, 1, ControlKind::Frame, nullptr, 120, 1500, 5652, 1632, "Curing Method"},
    {"lblCuring", -1, ControlKind::Label, kFrame, 240, 360, 2040, 252, "Curing Method:", kTransparent, 0, 1},
    {"cboCuring", -1, ControlKind::ComboBox, kFrame, 2340, 300, 3192, 288, nullptr, 0, 0, 1},
    {"lblCuringApplied", -1, ControlKind::Label, kFrame, 240, 780, 2040, 252, "Age Curing Applied:", kTransparent, 0,
     1},
    {"txtCuringApplied", -1, ControlKind::TextBox, kFrame, 2340, 720, 792, 315, nullptr, 0, 0, 1},
    {"udCuringApplied", -1, ControlKind::UpDown, kFrame, 3132, 720, 240, 312, nullptr, 0, 0, 1},
    {"lblCuringAppliedUnit", -1, ControlKind::Label, kFrame, 3450, 780, 720, 252, "hours", kTransparent, 0, 1},
    {"lblCuringRemoved", -1, ControlKind::Label, kFrame, 240, 1200, 2040, 252, "Age Curing Removed:", kTransparent, 0,
     1},
    {"txtCuringRemoved", -1, ControlKind::TextBox, kFrame, 2340, 1140, 792, 315, nullptr, 0, 0, 1},
    {"udCuringRemoved", -1, ControlKind::UpDown, kFrame, 3132, 1140, 240, 312, nullptr, 0, 0, 1},
    {"lblCuringRemovedUnit", -1, ControlKind::Label, kFrame, 3450, 1200, 720, 252, "hours", kTransparent, 0, 1},
    {"cmdWarnCuring", -1, ControlKind::CommandButton, kFrame, 4920, 1020, 585, 465, nullptr, 0, 0, 1},

    {kFrame, 2, ControlKind::Frame, nullptr, 120, 3300, 5652, 2472,
     "Sawcutting (Skipping sawcutting is not recommended)"},
    {"optSawcutting", 0, ControlKind::OptionButton, kFrame, 240, 300, 4272, 312,
     "Saw at Optimum Time (Early-Entry \"Green\" Sawcutting)", 0, 0, 2},
    {"optSawcutting", 1, ControlKind::OptionButton, kFrame, 240, 720, 2235, 312, "User-Defined Sawing Age", 0, 0, 2},
    {"txtUserDefinedSawing", -1, ControlKind::TextBox, kFrame, 2880, 720, 972, 312, nullptr, 0, 0, 2},
    {"udUserDefinedSawing", -1, ControlKind::UpDown, kFrame, 3840, 720, 240, 312, nullptr, 0, 0, 2},
    {"lblUserDefinedSawingUnit", -1, ControlKind::Label, kFrame, 4170, 780, 720, 252, "hours", kTransparent, 0, 2},
    {"optSawcutting", 2, ControlKind::OptionButton, kFrame, 240, 1140, 1272, 312, "No Sawing", 0, 0, 2},
    {"chkSkipSawcutting", -1, ControlKind::CheckBox, kFrame, 240, 1560, 2175, 255, "Skip Sawcutting every:", 0, 0, 2},
    {"cboSkipSawcutting", -1, ControlKind::ComboBox, kFrame, 2880, 1560, 1212, 288, nullptr, 0, 0, 2},
    {"lblTiming", -1, ControlKind::Label, kFrame, 240, 2040, 2580, 252, "Sawing Age of Skipped Joints:", kTransparent,
     0, 2},
    {"txtTiming", -1, ControlKind::TextBox, kFrame, 2880, 1980, 972, 312, nullptr, 0, 0, 2},
    {"udTiming", -1, ControlKind::UpDown, kFrame, 3852, 1980, 240, 312, nullptr, 0, 0, 2},
    {"lblTimingUnit", -1, ControlKind::Label, kFrame, 4170, 2040, 720, 252, "hours", kTransparent, 0, 2},

    {kFrame, 3, ControlKind::Frame, nullptr, 120, 3300, 5652, 2052, "Construction Traffic", kHidden},
    {"chkTraffic", -1, ControlKind::CheckBox, kFrame, 240, 300, 3432, 255, "Enable Effects of Construction Traffic", 0,
     0, 3},
    {"Label1", 1, ControlKind::Label, kFrame, 240, 720, 2760, 252, "Days Before Wheel Load Applied:", kTransparent, 0,
     3},
    {"txtConstruction", 0, ControlKind::TextBox, kFrame, 3060, 660, 972, 312, nullptr, 0, 0, 3},
    {"udConstruction", -1, ControlKind::UpDown, kFrame, 4032, 660, 240, 312, nullptr, 0, 0, 3},
    {"Label1", 5, ControlKind::Label, kFrame, 4350, 720, 720, 252, "days", kTransparent, 0, 3},
    {"Label1", 2, ControlKind::Label, kFrame, 240, 1140, 2760, 252, "Wheel Load:", kTransparent, 0, 3},
    {"txtConstruction", 1, ControlKind::TextBox, kFrame, 3060, 1080, 972, 312, nullptr, 0, 0, 3},
    {kUnits, 2, ControlKind::UnitSelector, kFrame, 4080, 1080, 1440, 312, nullptr, 0, 0, 3},
    {"Label1", 3, ControlKind::Label, kFrame, 240, 1560, 2760, 252, "Radius of Circular Loaded Area:", kTransparent, 0,
     3},
    {"txtConstruction", 2, ControlKind::TextBox, kFrame, 3060, 1500, 972, 312, nullptr, 0, 0, 3},
    {kUnits, 3, ControlKind::UnitSelector, kFrame, 4080, 1500, 1440, 312, nullptr, 0, 0, 3},

    {kFrame, 4, ControlKind::Frame, nullptr, 120, 5940, 5652, 1632, "Strength for Opening to Traffic"},
    {"chkOpening", -1, ControlKind::CheckBox, kFrame, 240, 300, 3312, 255, "Display strength for opening to traffic?",
     0, 0, 4},
    {"Label1", 7, ControlKind::Label, kFrame, 240, 720, 1500, 252, "Strength:", kTransparent, 0, 4},
    {"txtStrength", -1, ControlKind::TextBox, kFrame, 1800, 660, 972, 312, nullptr, 0, 0, 4},
    {kUnits, 4, ControlKind::UnitSelector, kFrame, 2820, 660, 1440, 312, nullptr, 0, 0, 4},
    {"Label1", 8, ControlKind::Label, kFrame, 240, 1140, 1500, 252, "Strength Type:", kTransparent, 0, 4},
    {"cboStrengthType", -1, ControlKind::ComboBox, kFrame, 1800, 1080, 2472, 288, nullptr, 0, 0, 4},
    {"cmdStrength", -1, ControlKind::CommandButton, kFrame, 4740, 600, 585, 465, nullptr, 0, 0, 4},
};

// The text boxes that show and write one property each.
struct Box {
    const char* name;
    // -1 for a box that stands alone, otherwise its place in the txtConstruction array.
    int index;
    int32_t id;
};
// RefreshProperty stops at the first row with a matching id, so an id may appear here only once. A
// property listed here never reaches the switch in that function; any extra work for it has to be
// done beside the setText call.
constexpr Box kBoxes[] = {
    {"txtPCCMixTemp", -1, ec::sInitialMixTemp},
    {"txtSupportTemp", -1, ec::sSupportTemp},
    {"txtCuringApplied", -1, ec::sCuringApplied},
    {"txtCuringRemoved", -1, ec::sCuringRemoved},
    {"txtUserDefinedSawing", -1, ec::sUserDefinedSawing},
    {"txtTiming", -1, ec::sTiming},
    {"txtStrength", -1, ec::sStrengthOpening},
    {"txtConstruction", 0, ec::sDaysBeforeWheelLoad},
    {"txtConstruction", 1, ec::sWheelLoad},
    {"txtConstruction", 2, ec::sWheelRadius},
};

// The up-downs and their boxes; the range of each comes from its property.
struct Stepper {
    const char* upDown;
    const char* box;
    // Index of the box only; the up-down itself is always looked up by name alone.
    int boxIndex;
    int32_t id;
};
// InitControls picks these rows by position: 0 to 3 for any strategy, 4 only for type 1. A new row
// must therefore go at the end, and it needs its own setRange call there.
constexpr Stepper kSteppers[] = {
    {"udCuringApplied", "txtCuringApplied", -1, ec::sCuringApplied},
    {"udCuringRemoved", "txtCuringRemoved", -1, ec::sCuringRemoved},
    {"udUserDefinedSawing", "txtUserDefinedSawing", -1, ec::sUserDefinedSawing},
    {"udTiming", "txtTiming", -1, ec::sTiming},
    {"udConstruction", "txtConstruction", 0, ec::sDaysBeforeWheelLoad},
};

// The unit selectors' properties, by index.
constexpr int32_t kSelectorIds[] = {ec::sInitialMixTemp, ec::sSupportTemp, ec::sWheelLoad, ec::sWheelRadius,
                                    ec::sStrengthOpening};

// The enabling groups.
struct Member {
    const char* name;
    int index;
};
// The enumerators are used as indexes into kGroups, so both lists must keep the same order.
enum Group { CuringApplied, CuringRemoved, UserDefinedSawing, SkippedJoints, ConstructionTraffic, OpeningStrength };
// The check boxes that switch a group are left out of it on purpose of use: chkTraffic, chkOpening
// and chkSkipSawcutting must stay usable while their group is greyed, or the user could not switch
// it on again.
const std::vector<Member> kGroups[] = {
    {{"lblCuringApplied", -1}, {"udCuringApplied", -1}, {"txtCuringApplied", -1}, {"lblCuringAppliedUnit", -1}},
    {{"lblCuringRemoved", -1}, {"udCuringRemoved", -1}, {"txtCuringRemoved", -1}, {"lblCuringRemovedUnit", -1}},
    {{"txtUserDefinedSawing", -1}, {"udUserDefinedSawing", -1}, {"lblUserDefinedSawingUnit", -1}},
    {{"cboSkipSawcutting", -1}, {"lblTiming", -1}, {"txtTiming", -1}, {"udTiming", -1}, {"lblTimingUnit", -1}},
    {{"Label1", 1},
     {"Label1", 2},
     {"Label1", 3},
     {"Label1", 5},
     {"txtConstruction", 0},
     {"txtConstruction", 1},
     {"txtConstruction", 2},
     {kUnits, 2},
     {kUnits, 3},
     {"udConstruction", -1}},
    {{"Label1", 7}, {"Label1", 8}, {"txtStrength", -1}, {"cboStrengthType", -1}, {kUnits, 4}},
};

}  // namespace

frm_EAConstruction::frm_EAConstruction(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_EAConstruction::SetLocationTitle() { SetLocationLabel("Early-Age Construction"); }

// The controls must be laid out first, since everything after looks them up by name. No value is
// shown here; ranges, lists and units wait for setClsEAConstruction.
void frm_EAConstruction::Form_Load() {
    layoutControls(kControls);
    SetUpInformationButton(*this, "cmdWarnCuring");
    SetUpInformationButton(*this, "cmdStrength");
    // The layout of the strategy type the main window shows now.
    const bool earlyLifeCRCP = giStrategyType == 1;
    // The global type is read because iStrategyType_ is still 0 until SetStrategyType is called.
    // Type 1 hides both the sawcutting and the opening strength frame, and the minimum height
    // shrinks to match.
    controlWidget(kFrame, 2)->setVisible(!earlyLifeCRCP);
    controlWidget(kFrame, 4)->setVisible(!earlyLifeCRCP);
    if (earlyLifeCRCP) setMinHeight(kHeightWithoutSawcutting);

    for (const Box& b : kBoxes) {
        control<TextBox>(b.name, b.index)->setAlignment(Qt::AlignRight);
        checkInput(control<TextBox>(b.name, b.index), mclsEAConstruction, b.id);
        // The days box gets its own handler because it checks the limits before storing; the other
        // nine store their text through writeText.
        if (b.id == ec::sDaysBeforeWheelLoad)
            on(control<TextBox>(b.name, b.index), &TextBox::change, "txtConstruction_Change",
               [this] { txtDaysBeforeWheelLoad_Change(); });
        else
            on(control<TextBox>(b.name, b.index), &TextBox::change, "txt_Change",
               [this, b] { writeText(b.id, b.name, b.index); });
    }
    // Each up-down steps the whole number of its box, whose change writes it back.
    for (const Stepper& s : kSteppers) {
        auto* upDown = control<UpDown>(s.upDown);
        upDown->setBuddy(control<TextBox>(s.box, s.boxIndex), true);
        upDown->setIncrement(1);
        // 0 to 23 is only a starting range; setRange in InitControls replaces it with the limits
        // of the property. The last stepper keeps it unless the strategy type is 1.
        upDown->setMin(0);
        upDown->setMax(23);
    }
    // This array is gone when Form_Load returns, so the handlers below copy the name pointer and
    // the id. The pointer stays good because it refers to a string literal.
    const std::pair<const char*, int32_t> combos[] = {{"cboCuring", ec::iCuringMethod},
                                                      {"cboSkipSawcutting", ec::iSkipSawcutting}};
    for (const auto& [name, id] : combos) {
        auto* combo = control<ComboBox>(name);
        // Both events lead to the same write, so a choice is stored whichever of the two the combo
        // box raises.
        on(combo, &ComboBox::clickEvent, "cbo_Click", [this, n = name, i = id] { writeComboItemData(i, n); });
        on(combo, &ComboBox::change, "cbo_Change", [this, n = name, i = id] { writeComboItemData(i, n); });
    }
    on(control<ComboBox>("cboStrengthType"), &ComboBox::clickEvent, "cboStrengthType_Click",
       [this] { writeComboItemData(ec::iStrengthType, "cboStrengthType"); });
    // One handler serves the three options, and it reads all of them instead of being told which
    // was clicked.
    for (int i = 0; i < 3; ++i)
        on(control<OptionButton>("optSawcutting", i), &OptionButton::clickEvent, "optSawcutting_Click",
           [this] { optSawcutting_Click(); });
    const std::pair<const char*, int32_t> checks[] = {{"chkSkipSawcutting", ec::bSkipSawcutting},
                                                      {"chkTraffic", ec::bEnableTraffic},
                                                      {"chkOpening", ec::bDisplayOpening}};
    for (const auto& [name, id] : checks)
        on(control<CheckBox>(name), &CheckBox::clickEvent, "chk_Click", [this, n = name, i = id] { writeCheck(i, n); });
    // All five selectors are wired whatever the strategy; InitControls decides later which of them
    // get units.
    for (int i = 0; i < 5; ++i)
        writeUnitBack(kUnits, i, kSelectorIds[i], mclsEAConstruction, "unitEAConstruction_Change");
    on(control<QPushButton>("cmdWarnCuring"), &QPushButton::clicked, "cmdWarnCuring_Click",
       [] { ShowHelp(kHelpCuring); });
    on(control<QPushButton>("cmdStrength"), &QPushButton::clicked, "cmdStrength_Click",
       [this] { cmdStrength_Click(); });
}

// Once the binding is let go, the write functions find no object and return without storing.
void frm_EAConstruction::Form_Unload() { mclsEAConstruction.release(); }

// Swaps the two frames that share one place: type 1 shows construction traffic, any other value
// shows sawcutting. It does not run InitControls, so a type set after binding leaves the ranges
// and unit lists of the former type.
void frm_EAConstruction::SetStrategyType(int32_t type) {
    iStrategyType_ = type;
    controlWidget(kFrame, 2)->setVisible(type != 1);
    controlWidget(kFrame, 3)->setVisible(type == 1);
}

// The order matters: InitControls fills the lists and sets the ranges that LoadAllData then
// selects from and shows values against. Loading first would look for combo items that are not
// there yet.
void frm_EAConstruction::setClsEAConstruction(std::shared_ptr<kv3dom::clsEAConstruction> construction) {
    bind(mclsEAConstruction, std::move(construction), &frm_EAConstruction::mclsEAConstruction_DataChange,
         "mclsEAConstruction_DataChange");
    InitControls();
    LoadAllData();
}

void frm_EAConstruction::InitControls() {
    if (!mclsEAConstruction) return;
    {
        Refresh scope(*this);  // filling a list selects its first item: no edit
        // Without shared definitions the three lists are left as they are, while ranges and units
        // are still set below.
        if (const auto& definitions = kv3dom::sharedState().definitions) {
            FillComboFromDefinition(definitions->GetDefinition(kStrengthTypesDefinition),
                                    *control<ComboBox>("cboStrengthType"));
            FillComboFromDefinition(definitions->GetDefinition(kCuringMethodsDefinition),
                                    *control<ComboBox>("cboCuring"));
            FillComboFromDefinition(definitions->GetDefinition(kSkipIntervalsDefinition),
                                    *control<ComboBox>("cboSkipSawcutting"));
        }
    }
    // The ranges, Max before Min. A new range never rewrites its box; the last three are set with
    // the write-back flag cleared all the same.
    auto setRange = [this](const Stepper& s) {
        // The limits come from the bound object's own property record, so the up-down and the
        // object agree on what is allowed.
        const kv3dom::tProperty property = mclsEAConstruction->GetPropUDT(s.id);
        auto* upDown = control<UpDown>(s.upDown);
        upDown->setMax(property.vMax.toLong());
        upDown->setMin(property.vMin.toLong());
    };
    setRange(kSteppers[0]);
    setRange(kSteppers[1]);
    mbWriteBack = false;
    setRange(kSteppers[2]);
    setRange(kSteppers[3]);
    mbWriteBack = true;
    // The days range matters only where the traffic frame is shown, so other strategies skip it.
    if (iStrategyType_ == 1) {
        mbWriteBack = false;
        setRange(kSteppers[4]);
        mbWriteBack = true;
    }
    // The selectors of the frame shown; the hidden frame's stay empty.
    std::vector<int> selectors = {0, 1};
    // Type 1 fills selectors 0, 1, 2 and 3 for the temperatures, wheel load and wheel radius; any
    // other type fills 0, 1 and 4, the last for the opening strength.
    if (iStrategyType_ == 1) {
        selectors.push_back(2);
        selectors.push_back(3);
    } else {
        selectors.push_back(4);
    }
    for (int i : selectors) {
        auto& selector = *unitSelector(kUnits, i);
        const kv3dom::tProperty property = mclsEAConstruction->GetPropUDT(kSelectorIds[i]);
        // Units from an earlier binding are dropped before the new ones go in, and the current
        // unit is chosen last, when the list already holds it.
        selector.Clear();
        LoadUnits(selector, property);
        selector.SetCurrentUnit(property.iUnit);
    }
}

// Loading uses the same function as a change notice, so a property looks the same on the page
// however its value arrived.
void frm_EAConstruction::LoadAllData() {
    loadProperties(mclsEAConstruction,
                   [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); });
}

void frm_EAConstruction::mclsEAConstruction_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_EAConstruction::enableGroup(int group, bool enabled) {
    for (const Member& m : kGroups[group]) {
        // Comparing through string_view checks the characters; comparing the two pointers would
        // check only addresses. Unit selectors have their own lookup and SetEnabled, so they are
        // handled apart from plain widgets. A widget that is not found is passed over.
        if (std::string_view(m.name) == kUnits) unitSelector(kUnits, m.index)->SetEnabled(enabled);
        else if (QWidget* w = controlWidget(m.name, m.index)) w->setEnabled(enabled);
    }
}

// Covers the check box as well as its group. With no sawing at all there is nothing to skip, so
// the box itself must be greyed too, which the group alone would not do.
void frm_EAConstruction::enableSkipping(bool enabled) {
    control<CheckBox>("chkSkipSawcutting")->setEnabled(enabled);
    enableGroup(SkippedJoints, enabled);
}

void frm_EAConstruction::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    for (const Box& b : kBoxes)
        if (b.id == iPropID) {
            control<TextBox>(b.name, b.index)->setText(QString::fromStdString(vData.toString()));
            // The sawing age also limits another box, so showing it brings the skipped-joint age
            // into line as well.
            if (iPropID == ec::sUserDefinedSawing) refreshUserDefinedSawing(vData);
            return;
        }
    switch (iPropID) {
    case ec::iCuringMethod: {
        // Method 1 greys both ages. Methods 2, 3 and 4 leave the applied age open but grey the
        // removed age. Any other method opens both: a 5, for example, passes every test below.
        const int32_t method = vData.toLong();
        SelectComboItemData(*control<ComboBox>("cboCuring"), method);
        const int32_t stored = mclsEAConstruction->GetPropValue(ec::iCuringMethod).toLong();
        enableGroup(CuringApplied, method != 1);
        enableGroup(CuringRemoved, method != 1 && stored != 2 && stored != 3 && stored != 4);
        return;
    }
    // The three sawing choices arrive as separate properties. Only the one that is on decides
    // about skipping; one that is off leaves the skip controls alone, so it cannot undo what the
    // chosen one has set.
    case ec::bGreenSawcutting: {
        const bool on = variantIsTrue(vData);
        control<OptionButton>("optSawcutting", 0)->setValue(on);
        if (on) enableSkipping(true);
        return;
    }
    case ec::bUserDefinedSawing: {
        const bool on = variantIsTrue(vData);
        control<OptionButton>("optSawcutting", 1)->setValue(on);
        // The age box follows this option both ways, since no other sawing choice uses it.
        enableGroup(UserDefinedSawing, on);
        if (on) enableSkipping(true);
        return;
    }
    case ec::bNoSawing: {
        const bool on = variantIsTrue(vData);
        control<OptionButton>("optSawcutting", 2)->setValue(on);
        // Turning this off does not bring the skip controls back; the refresh of whichever other
        // option is on does that.
        if (on) enableSkipping(false);
        return;
    }
    case ec::bSkipSawcutting: {
        const bool on = variantIsTrue(vData);
        control<CheckBox>("chkSkipSawcutting")->setValue(on ? CheckBox::Checked : CheckBox::Unchecked);
        // Greys the interval and the age of the skipped joints but not the check box, which must
        // stay open to be ticked again.
        enableGroup(SkippedJoints, on);
        return;
    }
    case ec::iSkipSawcutting: SelectComboItemData(*control<ComboBox>("cboSkipSawcutting"), vData.toLong()); return;
    case ec::bEnableTraffic: {
        const bool on = variantIsTrue(vData);
        control<CheckBox>("chkTraffic")->setValue(on ? CheckBox::Checked : CheckBox::Unchecked);
        enableGroup(ConstructionTraffic, on);
        return;
    }
    case ec::iStrengthType: SelectComboItemData(*control<ComboBox>("cboStrengthType"), vData.toLong()); return;
    case ec::bDisplayOpening: {
        const bool on = variantIsTrue(vData);
        control<CheckBox>("chkOpening")->setValue(on ? CheckBox::Checked : CheckBox::Unchecked);
        enableGroup(OpeningStrength, on);
        return;
    }
    default: return;  // the class has no property 1; others are not shown here
    }
}

void frm_EAConstruction::refreshUserDefinedSawing(const Variant& vData) {
    // A user-defined sawing age is the least sawing age of the skipped joints: a stored one below
    // it is raised to it (the only write of a refresh).
    if (!platform::automation::IsNumeric(vData)) return;
    // With a sawing age of 12, the timing up-down gets 12 as its minimum. A stored timing of 8 is
    // below that and becomes 12, while one of 20 stays.
    const int32_t age = vData.toLong();
    control<UpDown>("udTiming")->setMin(age);
    const double timing = platform::automation::Val(mclsEAConstruction->GetPropValue(ec::sTiming).toString());
    if (static_cast<double>(age) > timing) mclsEAConstruction->SetPropValue(ec::sTiming, Variant(age), -1);
}

// Stores the text as typed, without turning it into a number. The guard comes first so that text
// the page sets itself while refreshing is not stored as an edit.
void frm_EAConstruction::writeText(int32_t id, const char* box, int index) {
    WriteBack wb(*this);
    if (!wb || !mclsEAConstruction) return;
    mclsEAConstruction->SetPropValue(id, Variant(control<TextBox>(box, index)->text().toStdString()), -1);
}

void frm_EAConstruction::writeComboItemData(int32_t id, const char* combo) {
    WriteBack wb(*this);
    if (!wb || !mclsEAConstruction) return;
    const ComboBox& list = *control<ComboBox>(combo);
    // Nothing is selected, so there is no item data to read and the stored value stays.
    if (list.listIndex() < 0) return;
    // The item data is stored, not the position in the list, which matches the refresh: it selects
    // by item data too. The order of a list can thus change without changing what a stored value
    // means.
    mclsEAConstruction->SetPropValue(id, Variant(list.itemDataAt(list.listIndex())), -1);
}

void frm_EAConstruction::writeCheck(int32_t id, const char* box) {
    WriteBack wb(*this);
    if (!wb || !mclsEAConstruction) return;
    // Any state other than Checked is stored as false.
    mclsEAConstruction->SetPropValue(id, Variant(control<CheckBox>(box)->value() == CheckBox::Checked), -1);
}

// Writes all three flags, so the options that were cleared are stored as false along with the one
// now set. Choosing the user-defined age, for instance, stores false, true, false in the order of
// the ids.
void frm_EAConstruction::optSawcutting_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsEAConstruction) return;
    const int32_t ids[] = {ec::bGreenSawcutting, ec::bUserDefinedSawing, ec::bNoSawing};
    for (int i = 0; i < 3; ++i)
        mclsEAConstruction->SetPropValue(ids[i], Variant(control<OptionButton>("optSawcutting", i)->value()), -1);
}

void frm_EAConstruction::txtDaysBeforeWheelLoad_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsEAConstruction) return;
    // Only a number within the property's limits is stored; anything else shows the stored value
    // again, so the box is never left empty.
    auto* box = control<TextBox>("txtConstruction", 0);
    const std::string text = box->text().toStdString();
    // Val turns the text into a number only for the comparison; what gets stored is the text. With
    // limits of 1 and 10, a 5 is stored, while 50, or an empty box read as 0, brings the stored
    // value back.
    const double days = platform::automation::Val(text);
    const kv3dom::tProperty property = mclsEAConstruction->GetPropUDT(ec::sDaysBeforeWheelLoad);
    if (days >= property.vMin.toDouble() && days <= property.vMax.toDouble())
        mclsEAConstruction->SetPropValue(ec::sDaysBeforeWheelLoad, Variant(text), -1);
    else box->setText(QString::fromStdString(mclsEAConstruction->GetPropValue(ec::sDaysBeforeWheelLoad).toString()));
}

void frm_EAConstruction::cmdStrength_Click() {
    ShowHintPage(kHintStrength, "Strength for Opening To Traffic", 400, 400);
}

}  // namespace kestravo3
