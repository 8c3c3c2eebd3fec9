/*
 * Builds the slab geometry page and keeps its boxes and unit selectors in step with one
 * clsGeometry object. kFields ties each property id to its box and selector, and loading,
 * refreshing and write-back all use it. Edits go out through handlers wired in Form_Load; values
 * come in through RefreshProperty, on a full load as well as when the object reports a change. The
 * strategy type decides which rows show and which unit lists are filled, so setIStrategyType has
 * to run before setClsGeometry.
 */
#include "app/views/design/frm_Geometry.h"

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Frame.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

namespace {

using platform::forms::TextBox;
namespace g = kv3dom;

constexpr int kDesignWidth = 5352;
constexpr int kDesignHeight = 3492;
constexpr uint32_t kBox = kAlignRight;

// An index of -1 marks a control outside an array, and a control with a parent is placed relative
// to it. The bottom frame ends exactly at the design size (120 + 5232 = 5352, 1860 + 1632 = 3492),
// so the two have to change together.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 3, ControlKind::Label, nullptr, 120, 180, 2460, 252, "New Slab Thickness:", kTransparent},
    {"txtSlabThickness", -1, ControlKind::TextBox, nullptr, 2700, 120, 972, 312, nullptr, kBox},
    {"unitGeometry", 0, ControlKind::UnitSelector, nullptr, 3720, 120, 1440, 312},
    {"Label1", 8, ControlKind::Label, nullptr, 120, 600, 2460, 252, "New Slab Width:", kTransparent},
    {"txtLaneWidth", -1, ControlKind::TextBox, nullptr, 2700, 540, 972, 312, nullptr, kBox},
    {"unitGeometry", 1, ControlKind::UnitSelector, nullptr, 3720, 540, 1440, 312},
    {"lblTransverseJointSpacing", -1, ControlKind::Label, nullptr, 120, 1020, 2460, 252,
     "Transverse Joint Spacing:", kTransparent},
    {"txtTransverseJointSpacing", -1, ControlKind::TextBox, nullptr, 2700, 960, 972, 312, nullptr, kBox},
    {"unitGeometry", 2, ControlKind::UnitSelector, nullptr, 3720, 960, 1440, 312},
    {"lblBCOThickness", -1, ControlKind::Label, nullptr, 120, 1440, 2460, 252,
     "Existing Slab Thickness:", kTransparent},
    {"txtBCOThickness", -1, ControlKind::TextBox, nullptr, 2700, 1380, 972, 312, nullptr, kBox},
    {"unitGeometry", 3, ControlKind::UnitSelector, nullptr, 3720, 1380, 1440, 312},
    {"fraCRCP", -1, ControlKind::Frame, nullptr, 120, 1860, 5232, 1632, "Desirable CRCP Cracking Characteristics"},
    {"Label1", 0, ControlKind::Label, "fraCRCP", 120, 360, 2340, 252, "Minimum Crack Spacing:", kTransparent},
    {"txtCrackSpacingMin", -1, ControlKind::TextBox, "fraCRCP", 2580, 300, 972, 312, nullptr, kBox},
    {"unitGeometry", 4, ControlKind::UnitSelector, "fraCRCP", 3600, 300, 1440, 312},
    {"Label1", 2, ControlKind::Label, "fraCRCP", 120, 780, 2340, 252, "Maximum Crack Spacing:", kTransparent},
    {"txtCrackSpacingMax", -1, ControlKind::TextBox, "fraCRCP", 2580, 720, 972, 312, nullptr, kBox},
    {"unitGeometry", 6, ControlKind::UnitSelector, "fraCRCP", 3600, 720, 1440, 312},
    {"Label1", 1, ControlKind::Label, "fraCRCP", 120, 1200, 2340, 252, "Maximum Crack Width:", kTransparent},
    {"txtAvgCrackWidth", -1, ControlKind::TextBox, "fraCRCP", 2580, 1140, 972, 312, nullptr, kBox},
    {"unitGeometry", 5, ControlKind::UnitSelector, "fraCRCP", 3600, 1140, 1440, 312},
};

// Property id, its text box, its unit selector index.
struct Field {
    int32_t id;
    const char* box;
    int selector;
};
// Selector numbers do not follow the page from top to bottom: crack width has 5, the maximum
// spacing above it has 6. Selectors 0 to 6 each need an entry, because InitControls and
// LoadAllData look up their property here.
constexpr Field kFields[] = {
    {g::sSlabThicknessNew, "txtSlabThickness", 0},
    {g::sLaneWidth, "txtLaneWidth", 1},
    {g::sTransverseJointSpacing, "txtTransverseJointSpacing", 2},
    {g::sSlabThicknessExisting, "txtBCOThickness", 3},
    {g::sCrackSpacingMin, "txtCrackSpacingMin", 4},
    {g::sCrackWidthMax, "txtAvgCrackWidth", 5},
    {g::sCrackSpacingMax, "txtCrackSpacingMax", 6},
};

const Field* fieldOfProperty(int32_t id) {
    for (const Field& f : kFields)
        if (f.id == id) return &f;
    return nullptr;
}

// The rows that show and hide together: label, text box, unit selector.
struct Row {
    const char* label;
    int labelIndex;
    const char* box;
    int selector;
};
// showRow counts these from 1 without a range check, so row 3, the joint spacing, is kRows[2]. The
// CRCP fields are absent because they hide with their frame.
constexpr Row kRows[] = {
    {"Label1", 3, "txtSlabThickness", 0},
    {"Label1", 8, "txtLaneWidth", 1},
    {"lblTransverseJointSpacing", -1, "txtTransverseJointSpacing", 2},
    {"lblBCOThickness", -1, "txtBCOThickness", 3},
};

// Place of the existing slab row for types other than 2; the label stays 60 below its box top, as
// in kControls.
constexpr int kFixedLabelTop = 2280;
constexpr int kFixedBoxTop = 2220;

}  // namespace

int32_t frm_Geometry::propertyOfSelector(int index) {
    for (const Field& f : kFields)
        if (f.selector == index) return f.id;
    return -1;
}

frm_Geometry::frm_Geometry(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kDesignWidth, kDesignHeight, parent) {}

void frm_Geometry::SetLocationTitle() { SetLocationLabel("Geometry"); }

void frm_Geometry::Form_Load() {
    layoutControls(kControls);
    for (const Field& f : kFields) {
        writeTextBack(f.box, f.id, mclsGeometry, "txtGeometry_Change");
        writeUnitBack("unitGeometry", f.selector, f.id, mclsGeometry, "unitGeometry_Change");
    }
    // The layout of the strategy type the main window shows now.
    if (giStrategyType == 1) {
        showRow(3, false);
        showRow(4, false);
        showRow(2, false);
    } else if (giStrategyType == 3) {
        showRow(4, false);
        controlWidget("fraCRCP")->setVisible(false);
        showRow(2, true);
    }
}

void frm_Geometry::Form_Unload() { mclsGeometry.release(); }

// Puts the existing slab row back at the place its type calls for; while the type is still 0,
// nothing moves.
void frm_Geometry::Form_FontScaled() { setIStrategyType(iStrategyType_); }

void frm_Geometry::showRow(int row, bool shown) {
    const Row& r = kRows[row - 1];
    controlWidget(r.label, r.labelIndex)->setVisible(shown);
    controlWidget(r.box)->setVisible(shown);
    controlWidget("unitGeometry", r.selector)->setVisible(shown);
}

void frm_Geometry::setIStrategyType(int32_t type) {
    // Stored before the range check: 0 or 5 leaves the widgets alone but still makes
    // showsCRCPFrame and showsExistingSlab false for InitControls and LoadAllData.
    iStrategyType_ = type;
    if (type < 1 || type > 4) return;
    const bool crcp = type == 1 || type == 2;
    const bool existing = type == 2 || type == 4;
    showRow(4, existing);
    controlWidget("fraCRCP")->setVisible(crcp);
    showRow(3, !crcp);
    QWidget* label = controlWidget("lblBCOThickness");
    QWidget* box = controlWidget("txtBCOThickness");
    QWidget* unit = controlWidget("unitGeometry", 3);
    // Type 2 hides the joint spacing, so the existing slab takes over its tops and the box goes
    // from 1380 to 960. In type 4 both rows show, so the existing slab goes to 2220, clear of the
    // joint spacing at 960. For 1 and 3 the row is hidden and the move is not seen.
    if (type == 2) {
        setDesignTop(*label, designTop(*controlWidget("lblTransverseJointSpacing")));
        setDesignTop(*box, designTop(*controlWidget("txtTransverseJointSpacing")));
        setDesignTop(*unit, designTop(*controlWidget("unitGeometry", 2)));
    } else {
        setDesignTop(*label, kFixedLabelTop);
        setDesignTop(*box, kFixedBoxTop);
        setDesignTop(*unit, kFixedBoxTop);
    }
}

void frm_Geometry::setClsGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry) {
    // Binding comes first because both later steps read the object, and the unit lists are filled
    // before LoadAllData picks the current unit. With a null object both steps return at once.
    bind(mclsGeometry, std::move(geometry), &frm_Geometry::mclsGeometry_DataChange, "mclsGeometry_DataChange");
    InitControls();
    LoadAllData();
}

void frm_Geometry::InitControls() {
    if (!mclsGeometry) return;
    // All seven lists are emptied, then only those of the parts in use are filled: for type 3,
    // selectors 3 to 6 stay empty instead of keeping units of an earlier object.
    for (int i = 0; i <= 6; ++i) unitSelector("unitGeometry", i)->Clear();
    auto load = [this](int selector) {
        LoadUnits(*unitSelector("unitGeometry", selector), mclsGeometry->GetPropUDT(propertyOfSelector(selector)));
    };
    for (int i : {0, 1, 2}) load(i);
    if (showsCRCPFrame())
        for (int i : {4, 5, 6}) load(i);
    if (showsExistingSlab()) load(3);
}

void frm_Geometry::LoadAllData() {
    if (!mclsGeometry) return;
    Refresh scope(*this);
    auto refresh = [this](int32_t id) { RefreshProperty(id, mclsGeometry->GetPropValue(id), Variant()); };
    auto currentUnit = [this](int selector) {
        unitSelector("unitGeometry", selector)
            ->SetCurrentUnit(mclsGeometry->GetPropUDT(propertyOfSelector(selector)).iUnit);
    };
    for (int32_t id : {g::sSlabThicknessExisting, g::sLaneWidth, g::sSlabThicknessNew, g::sTransverseJointSpacing})
        refresh(id);
    for (int i : {0, 1, 2, 3}) currentUnit(i);
    if (showsCRCPFrame()) {
        for (int32_t id : {g::sCrackSpacingMin, g::sCrackSpacingMax, g::sCrackWidthMax}) refresh(id);
        for (int i : {4, 5, 6}) currentUnit(i);
    }
}

void frm_Geometry::mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_Geometry::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    if (const Field* f = fieldOfProperty(iPropID))
        control<TextBox>(f->box)->setText(QString::fromStdString(vData.toString()));
}

}  // namespace kestravo3
