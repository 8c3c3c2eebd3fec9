/*
 * Builds a fixed table of controls into a form and ties them to a bound clsPCC. Edits go one way:
 * a control's event handler takes a WriteBack guard and stores the value or unit in the model.
 * Values come back the other way, from LoadAllData or a model change through RefreshProperty,
 * which fills the control and decides which entries are enabled. Binding has a fixed order: the
 * lists and unit selectors are filled first, then the values are loaded, both under a Refresh
 * scope so that filling does not count as editing. Layout corrections run separately, when the
 * form is shown or its font is scaled.
 */
#include "app/views/materials/frm_PCCProperties.h"

#include <QFontMetrics>
#include <algorithm>
#include <QLabel>
#include <QPushButton>

#include "app/frame/services/HintPages.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InformationButton.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace pc = kv3dom;

namespace {

// The size is the far edge of the outermost frames: the thermal expansion frame ends at 120 + 7812
// = 7932 and 4380 + 1512 = 5892, and the right column at 4800 + 3132 = 7932. Moving or widening
// those rows means changing these too.
constexpr int kWidth = 7932;
constexpr int kHeight = 5892;
constexpr int32_t kHint28Day = 110;
constexpr int32_t kStrengthTypesDefinition = 6;
constexpr const char* kFrame = "Frame1";
constexpr const char* kUnits = "unitPCCProperties";
// The frames by index.
enum Frames {
    // Each value serves twice in kControls: as the index of a "Frame1" row, and as the last field
    // of the rows for the controls inside that frame.
    StrengthFrame,
    ModulusFrame,
    ShrinkageFrame,
    CTEFrame,
    CoefficientsFrame,
    TensileFrame,
    CompressiveFrame
};

// Used for txtCoeff 4 and 5, which show computed strengths and have no change handler.
constexpr uint32_t kDisplayBox = kLocked | kNoBorder | kButtonFace | kDisabled;

// Rows that share a name are told apart by their index, with -1 for a control that stands alone.
// Positions of controls in a frame count from that frame's corner, not the form's.
// keepRightColumnClear repeats the left positions of the right column and the 4512 and 7812 frame
// widths, so a change here must be made there as well.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -200, 0, 84, 192},
    {kFrame, StrengthFrame, ControlKind::Frame, nullptr, 120, 120, 4512, 1512, "PCC 28-Day Strength"},
    {"Label1", 6, ControlKind::Label, kFrame, 120, 300, 1740, 252, "Strength Type:", kTransparent, 0, StrengthFrame},
    {"cboPCCStrengthType", -1, ControlKind::ComboBox, kFrame, 1920, 240, 2472, 288, nullptr, 0, 0, StrengthFrame},
    {"Label1", 1, ControlKind::Label, kFrame, 120, 640, 1740, 420, "28-Day Strength (STR):", kTransparent | kWordWrap,
     0, StrengthFrame},
    {"txt28DayStrength", -1, ControlKind::TextBox, kFrame, 1920, 660, 972, 312, nullptr, 0, 0, StrengthFrame},
    {kUnits, 0, ControlKind::UnitSelector, kFrame, 2940, 660, 1440, 312, nullptr, 0, 0, StrengthFrame},
    {"Label1", 7, ControlKind::Label, kFrame, 120, 1060, 1740, 420,
     "Coefficient Of Variation:", kTransparent | kWordWrap, 0, StrengthFrame},
    {"txtStrengthCV", -1, ControlKind::TextBox, kFrame, 1920, 1080, 972, 312, nullptr, 0, 0, StrengthFrame},

    {kFrame, ModulusFrame, ControlKind::Frame, nullptr, 120, 1740, 4512, 1092, "PCC 28-Day Modulus"},
    {"opt28DayModulus", 0, ControlKind::OptionButton, kFrame, 120, 300, 2400, 252, "Estimate from Strength", 0, 0,
     ModulusFrame},
    {"opt28DayModulus", 1, ControlKind::OptionButton, kFrame, 120, 690, 1380, 252, "User-Defined", 0, 0, ModulusFrame},
    {"txt28DayModulus", -1, ControlKind::TextBox, kFrame, 1560, 660, 972, 312, nullptr, 0, 0, ModulusFrame},
    {kUnits, 1, ControlKind::UnitSelector, kFrame, 2580, 660, 1440, 312, nullptr, 0, 0, ModulusFrame},

    {kFrame, ShrinkageFrame, ControlKind::Frame, nullptr, 120, 2940, 4512, 1332, "PCC Ultimate Shrinkage"},
    {"optPCCShrinkage", 0, ControlKind::OptionButton, kFrame, 120, 300, 2400, 252, "Estimate from Mix", 0, 0,
     ShrinkageFrame},
    {"optPCCShrinkage", 1, ControlKind::OptionButton, kFrame, 120, 690, 1380, 252, "User-Defined", 0, 0,
     ShrinkageFrame},
    {"txtShrinkage", -1, ControlKind::TextBox, kFrame, 1560, 660, 972, 312, nullptr, 0, 0, ShrinkageFrame},
    {"lblShrinkageUnit", -1, ControlKind::Label, kFrame, 2610, 720, 1200, 252, "microstrains", kTransparent, 0,
     ShrinkageFrame},

    {kFrame, CTEFrame, ControlKind::Frame, nullptr, 120, 4380, 7812, 1512, "Coefficient of Thermal Expansion"},
    {"optPCCCTE", 0, ControlKind::OptionButton, kFrame, 120, 300, 3000, 252, "Estimate from Aggregate Type", 0, 0,
     CTEFrame},
    {"optPCCCTE", 1, ControlKind::OptionButton, kFrame, 120, 642, 2580, 252, "User-Defined Aggregate CTE", 0, 0,
     CTEFrame},
    {"txtAggCTE", -1, ControlKind::TextBox, kFrame, 2760, 612, 972, 312, nullptr, 0, 0, CTEFrame},
    {kUnits, 2, ControlKind::UnitSelector, kFrame, 3780, 612, 1440, 312, nullptr, 0, 0, CTEFrame},
    {"optPCCCTE", 2, ControlKind::OptionButton, kFrame, 120, 1062, 2580, 252, "User-Defined PCC CTE", 0, 0, CTEFrame},
    {"txtPCCCTE", -1, ControlKind::TextBox, kFrame, 2760, 1032, 972, 312, nullptr, 0, 0, CTEFrame},
    {kUnits, 3, ControlKind::UnitSelector, kFrame, 3780, 1032, 1440, 312, nullptr, 0, 0, CTEFrame},

    {"Label1", 8, ControlKind::Label, nullptr, 4800, 216, 1536, 300, "Strength=A\u00d7STR", kTransparent},
    {"Label1", 10, ControlKind::Label, nullptr, 6336, 120, 240, 240, "B", kTransparent},
    {"cmdWarn28Day", -1, ControlKind::CommandButton, nullptr, 6600, 120, 576, 456},

    {kFrame, CoefficientsFrame, ControlKind::Frame, nullptr, 4800, 660, 3132, 972, "Strength Coefficients"},
    {"optCoeff", 0, ControlKind::OptionButton, kFrame, 120, 300, 2880, 252, "Estimate from Strength Type", 0, 0,
     CoefficientsFrame},
    {"optCoeff", 1, ControlKind::OptionButton, kFrame, 120, 600, 2880, 252, "User-Defined", 0, 0, CoefficientsFrame},

    {kFrame, TensileFrame, ControlKind::Frame, nullptr, 4800, 1740, 3132, 1092,
     "Splitting Tensile Strength Coefficients"},
    {"Label1", 0, ControlKind::Label, kFrame, 120, 360, 300, 252, "A:", kTransparent, 0, TensileFrame},
    {"txtCoeff", 0, ControlKind::TextBox, kFrame, 420, 300, 972, 312, nullptr, 0, 0, TensileFrame},
    {"Label1", 2, ControlKind::Label, kFrame, 1560, 360, 300, 252, "B:", kTransparent, 0, TensileFrame},
    {"txtCoeff", 1, ControlKind::TextBox, kFrame, 1920, 300, 972, 312, nullptr, 0, 0, TensileFrame},
    {"Label1", 11, ControlKind::Label, kFrame, 120, 750, 760, 252, "Strength:", kTransparent, 0, TensileFrame},
    {"txtCoeff", 4, ControlKind::TextBox, kFrame, 900, 720, 492, 252, nullptr, kDisplayBox, 0, TensileFrame},
    {"lblTensileUnit", -1, ControlKind::Label, kFrame, 1440, 750, 1200, 252, "psi", kTransparent, 0, TensileFrame},

    {kFrame, CompressiveFrame, ControlKind::Frame, nullptr, 4800, 2940, 3132, 1332,
     "Compressive Strength Coefficients"},
    {"Text1", -1, ControlKind::TextBox, kFrame, 60, 240, 3012, 252, nullptr, kLocked | kNoBorder | kButtonFace, 0,
     CompressiveFrame},
    {"Label1", 4, ControlKind::Label, kFrame, 120, 600, 300, 252, "A:", kTransparent, 0, CompressiveFrame},
    {"txtCoeff", 2, ControlKind::TextBox, kFrame, 420, 540, 972, 312, nullptr, 0, 0, CompressiveFrame},
    {"Label1", 3, ControlKind::Label, kFrame, 1560, 600, 300, 252, "B:", kTransparent, 0, CompressiveFrame},
    {"txtCoeff", 3, ControlKind::TextBox, kFrame, 1920, 540, 972, 312, nullptr, 0, 0, CompressiveFrame},
    {"Label1", 12, ControlKind::Label, kFrame, 60, 990, 770, 252, "Strength:", kTransparent, 0, CompressiveFrame},
    {"txtCoeff", 5, ControlKind::TextBox, kFrame, 840, 960, 552, 252, nullptr, kDisplayBox, 0, CompressiveFrame},
    {"lblCompUnit", -1, ControlKind::Label, kFrame, 1440, 990, 1200, 252, "psi", kTransparent, 0, CompressiveFrame},
};

// The boxes that show one property each, and the id each writes (0: a display box, none).
struct Box {
    const char* name;
    int index;
    // Filled for display boxes too, because RefreshProperty finds the box to update by this id.
    int32_t id;
    // Decides alone whether Form_Load gives the box an input check and a change handler.
    bool writes;
};
// RefreshProperty stops at the first row with a matching id, so a property can have one box here.
// A row needs a control of the same name and index in kControls.
constexpr Box kBoxes[] = {
    {"txtCoeff", 4, pc::sTensileStrength, false},
    {"txtCoeff", 5, pc::sCompStrength, false},
    {"txtCoeff", 0, pc::sTensileA, true},
    {"txtCoeff", 1, pc::sTensileB, true},
    {"txtCoeff", 2, pc::sCompressiveA, true},
    {"txtCoeff", 3, pc::sCompressiveB, true},
    {"txt28DayStrength", -1, pc::s28DayStrength, true},
    {"txt28DayModulus", -1, pc::s28DayModulus, true},
    {"txtPCCCTE", -1, pc::sPCCCTE, true},
    {"txtShrinkage", -1, pc::sShrinkage, true},
    {"txtAggCTE", -1, pc::sAggCTE, true},
    {"txtStrengthCV", -1, pc::sPCCStrengthCV, true},
};

// The selectors' list (and current-unit) property, by index.
constexpr int32_t kSelectorIds[] = {pc::s28DayStrength, pc::s28DayModulus, pc::sAggCTE, pc::sPCCCTE};

// The control's font: `base` scaled by `scale`, smaller (down to 0.8 x base) while its text is
// wider than the control.
template <class Control>
void FitFontToWidth(Control& control, const QFont& base, double scale) {
    // Tries sizes from the largest down in steps of 0.2 point. With an 8-point base and a scale of
    // 1.2 it starts at 9.6 and goes down to about 6.4.
    QFont f = base;
    const double largest = base.pointSizeF() * scale;
    const double smallest = base.pointSizeF() * 0.8;
    // A base font sized in pixels reports -1 point, so the loop does not run and the control gets
    // the base font unchanged.
    for (double size = largest; size >= smallest; size -= 0.2) {
        f.setPointSizeF(size);
        // The first size that fits is the largest one that does; the 6 pixels leave room beside
        // the text. If none fits, the last size tried stays in force.
        if (QFontMetrics(f).horizontalAdvance(control.text()) + 6 <= control.width()) break;
    }
    control.setFont(f);
    // A line edit scrolls to its cursor, so a text still too wide would show its end; at position
    // 0 it shows its beginning. The test is made at compile time because QLabel has no such
    // method.
    if constexpr (std::is_base_of_v<QLineEdit, Control>) control.setCursorPosition(0);
}

}  // namespace

frm_PCCProperties::frm_PCCProperties(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_PCCProperties::SetLocationTitle() { SetLocationLabel("PCC"); }

void frm_PCCProperties::Form_Load() {
    // Must come first: the rest of the method looks the controls up by name.
    layoutControls(kControls);
    SetUpInformationButton(*this, "cmdWarn28Day");
    // Set before setRelationFont, which measures this text to choose its font size.
    control<TextBox>("Text1")->setText("(For use with the Dowel Analysis only)");
    setRelationFont();
    for (const Box& b : kBoxes) {
        auto* box = control<TextBox>(b.name, b.index);
        box->setAlignment(Qt::AlignRight);
        if (b.writes) checkInput(box, mclsPCC, b.id);
        if (b.writes)
            on(box, &TextBox::change, "txt_Change", [this, b] {
                // The guard ends the handler while the form itself is filling the box, so that a
                // loaded value is not written back as if the user had typed it.
                WriteBack wb(*this);
                if (!wb || !mclsPCC) return;
                // The text is passed on as typed, with no parsing here. The -1 stands in the place
                // of an array index, as the property is a single value.
                mclsPCC->SetPropValue(b.id, Variant(control<TextBox>(b.name, b.index)->text().toStdString()), -1);
            });
    }
    on(control<ComboBox>("cboPCCStrengthType"), &ComboBox::clickEvent, "cboPCCStrengthType_Click", [this] {
        WriteBack wb(*this);
        const ComboBox& list = *control<ComboBox>("cboPCCStrengthType");
        // With nothing selected the list index is negative and there is no item whose data could
        // be read.
        if (!wb || !mclsPCC || list.listIndex() < 0) return;
        // Stores the item's data and not its position in the list; RefreshProperty selects by the
        // same data, so the order of the list does not matter.
        mclsPCC->SetPropValue(pc::iPCCStrengthType, Variant(list.itemDataAt(list.listIndex())), -1);
    });
    // The buttons of a group share one handler that needs no index, because writeOptions stores
    // the state of the whole group whichever button was clicked.
    for (int i = 0; i < 2; ++i) {
        on(control<OptionButton>("opt28DayModulus", i), &OptionButton::clickEvent, "opt28DayModulus_Click", [this] {
            writeOptions("opt28DayModulus", {pc::bEstimate28DayModulus, pc::bUserDefined28DayModulus});
        });
        on(control<OptionButton>("optPCCShrinkage", i), &OptionButton::clickEvent, "optPCCShrinkage_Click", [this] {
            writeOptions("optPCCShrinkage", {pc::bEstimateShrinkage, pc::bUserDefinedShrinkage});
        });
        on(control<OptionButton>("optCoeff", i), &OptionButton::clickEvent, "optCoeff_Click", [this] {
            writeOptions("optCoeff", {pc::bEstimateStrengthCoeff, pc::bUserDefinedStrengthCoeff});
        });
    }
    for (int i = 0; i < 3; ++i)
        on(control<OptionButton>("optPCCCTE", i), &OptionButton::clickEvent, "optPCCCTE_Click", [this] {
            writeOptions("optPCCCTE", {pc::bEstimatePCCCTE, pc::bUserDefinedAggCTE, pc::bUserDefinedPCCCTE});
        });
    // The index passed on is also the position in kSelectorIds, so the selectors' rows in
    // kControls and that array must keep the same order.
    for (int i = 0; i < 4; ++i)
        onUnitChange(kUnits, i, "unitPCCProperties_Change",
                     [this, i](int32_t unit) { unitPCCProperties_Change(i, unit); });
    on(control<QPushButton>("cmdWarn28Day"), &QPushButton::clicked, "cmdWarn28Day_Click",
       [] { ShowHintPage(kHint28Day, "28-Day Values", 350, 300); });
}

// Both steps start again from the form's font and the designed positions, not from their last
// result, so repeated scaling does not add up.
void frm_PCCProperties::Form_FontScaled() {
    setRelationFont();
    keepRightColumnClear();
}

void frm_PCCProperties::showEvent(QShowEvent* event) {
    ChildForm::showEvent(event);  // the frames have grown around their unit selectors by now
    keepRightColumnClear();
}

void frm_PCCProperties::keepRightColumnClear() {
    // A unit selector wider at the platform's font than designed widens its frame on the left;
    // the controls on the right move over by as much (and the thermal expansion frame below both
    // widens with them), so that no frame runs into another.
    struct Placed {
        const char* name;
        int index;
        int left;  // twips, designed
    };
    static constexpr Placed kRightColumn[] = {{"Label1", 8, 4800},          {"Label1", 10, 6336},
                                              {"cmdWarn28Day", -1, 6600},   {kFrame, CoefficientsFrame, 4800},
                                              {kFrame, TensileFrame, 4800}, {kFrame, CompressiveFrame, 4800}};
    namespace tw = platform::forms;
    int leftColumnRight = 0;
    // The thermal expansion frame is left out: it lies below both columns and reaches under the
    // right one by design. The + 1 is there because QRect's right() is the last pixel inside the
    // rectangle.
    for (int f : {StrengthFrame, ModulusFrame, ShrinkageFrame})
        leftColumnRight = std::max(leftColumnRight, controlWidget(kFrame, f)->geometry().right() + 1);
    // The designed distance between the columns, 4800 - 120 - 4512 = 168 twips.
    const int gap = tw::twipsToPixels(scaled(4800 - 120 - 4512));
    // How far the widest left frame pushes the right column. At 15 twips a pixel and no scaling, a
    // frame ending at pixel 330 gives 330 + 11 - 320 = 21. The lower bound of 0 keeps the column
    // from moving left of its designed place when the frames are narrower.
    const int shift = std::max(0, leftColumnRight + gap - tw::twipsToPixels(scaled(4800)));
    for (const Placed& p : kRightColumn) {
        QWidget* w = controlWidget(p.name, p.index);
        // Moves from the designed position and not the current one, so a second call does not
        // shift the control again. Controls inside the frames move along with them.
        w->move(tw::twipsToPixels(scaled(p.left)) + shift, w->y());
    }
    QWidget* cte = controlWidget(kFrame, CTEFrame);
    const int cteWidth = tw::twipsToPixels(scaled(7812)) + shift;
    // Only ever widens the frame here, since its own unit selectors may already have made it wider
    // than this.
    if (cte->width() < cteWidth) cte->resize(cteWidth, cte->height());
}

void frm_PCCProperties::setRelationFont() {
    // The relation reads a size larger than the form's text (9.6 points at the 8-point design
    // font) and the note above the compressive coefficients at the form's size, each made smaller
    // where the platform's font would not fit its designed width.
    FitFontToWidth(*control<QLabel>("Label1", 8), font(), 1.2);
    FitFontToWidth(*control<TextBox>("Text1"), font(), 1.0);
}

void frm_PCCProperties::Form_Unload() {
    mclsGeometry.release();
    mclsPCC.release();
}

// Type 3 shows the whole compressive frame, after which LoadAllData lets the dowel switch hide it
// again; so call this before setClsPCC. The type kept here does not choose what is loaded:
// LoadAllData goes by giStrategyType, and the two have to agree.
void frm_PCCProperties::SetStrategyType(int32_t type) {
    iStrategyType_ = type;
    controlWidget(kFrame, CompressiveFrame)->setVisible(type == 3);
    controlWidget("txtStrengthCV")->setVisible(type != 3);
    controlWidget("Label1", 7)->setVisible(type != 3);
}

// Stores the object and listens to it, but does not show the switch's present state; LoadAllData
// does that, which is why the geometry has to be set before the clsPCC.
void frm_PCCProperties::SetGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry) {
    // The dowel switch only shows or hides a frame: the write-back flag is left as it is.
    mclsGeometry.set(std::move(geometry), [this](int32_t id, const Variant& v, const Variant& i) {
        handle("mclsGeometry_DataChange", [&] { mclsGeometry_DataChange(id, v, i); });
    });
}

// InitControls goes before LoadAllData because a strength type or unit can be selected only once
// its list is filled. With a null object both return at once and the controls keep what they
// showed.
void frm_PCCProperties::setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc) {
    bind(mclsPCC, std::move(pcc), &frm_PCCProperties::mclsPCC_DataChange, "mclsPCC_DataChange");
    InitControls();
    LoadAllData();
}

void frm_PCCProperties::InitControls() {
    if (!mclsPCC) return;
    Refresh scope(*this);  // filling the list selects its first item: no edit
    // Without definitions the strength type list is left as it was.
    if (const auto& definitions = kv3dom::sharedState().definitions)
        FillComboFromDefinition(definitions->GetDefinition(kStrengthTypesDefinition),
                                *control<ComboBox>("cboPCCStrengthType"));
    // Emptied first so that units listed for an earlier object do not remain beside the new ones.
    for (int i = 0; i < 4; ++i) unitSelector(kUnits, i)->Clear();
    for (int i = 0; i < 4; ++i) LoadUnits(*unitSelector(kUnits, i), mclsPCC->GetPropUDT(kSelectorIds[i]));
}

void frm_PCCProperties::LoadAllData() {
    if (!mclsPCC) return;
    // The strength type comes before the coefficient flags, which are loaded at the very end, so
    // the flag that is on has the last word on which coefficient frames are enabled.
    static constexpr int32_t kFirst[] = {pc::iPCCStrengthType,
                                         pc::s28DayStrength,
                                         pc::bEstimate28DayModulus,
                                         pc::bUserDefined28DayModulus,
                                         pc::s28DayModulus,
                                         pc::bEstimatePCCCTE,
                                         pc::bUserDefinedPCCCTE,
                                         pc::bUserDefinedAggCTE,
                                         pc::sPCCCTE,
                                         pc::sAggCTE,
                                         pc::bEstimateShrinkage,
                                         pc::bUserDefinedShrinkage,
                                         pc::sShrinkage,
                                         pc::sTensileA,
                                         pc::sTensileB,
                                         pc::sTensileStrength};
    static constexpr int32_t kEarlyAgeJPCP[] = {pc::sCompressiveA, pc::sCompressiveB, pc::sCompStrength};
    static constexpr int32_t kEarlyLifeCRCP[] = {pc::sPCCStrengthCV};
    static constexpr int32_t kCoefficients[] = {pc::bEstimateStrengthCoeff, pc::bUserDefinedStrengthCoeff};
    // Covers the whole load: without it, each box, option and unit set below could come back
    // through its handler as an edit.
    Refresh scope(*this);
    const auto refresh = [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); };
    loadProperties(mclsPCC, refresh, kFirst);
    // The rows the main window's current strategy type shows.
    if (giStrategyType == 3) loadProperties(mclsPCC, refresh, kEarlyAgeJPCP);
    else if (giStrategyType == 1) loadProperties(mclsPCC, refresh, kEarlyLifeCRCP);
    // Only selects the unit the model already uses; the values were loaded in that unit and need
    // no conversion.
    for (int i = 0; i < 4; ++i) unitSelector(kUnits, i)->SetCurrentUnit(mclsPCC->GetPropUDT(kSelectorIds[i]).iUnit);
    showStrengthUnit(mclsPCC->GetPropUDT(pc::sTensileStrength).iUnit);
    loadProperties(mclsPCC, refresh, kCoefficients);
    // The present state of the switch goes through the same handler as a later change. For other
    // strategy types the frame stays as SetStrategyType left it.
    if (giStrategyType == 3 && mclsGeometry)
        mclsGeometry_DataChange(pc::bIncludeDowels, mclsGeometry->GetPropValue(pc::bIncludeDowels), Variant());
}

void frm_PCCProperties::mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_PCCProperties::mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    if (iPropID != pc::bIncludeDowels) return;
    // The strategy type is not tested here; the handler relies on a geometry being set for the
    // early-age JPCP view alone.
    controlWidget(kFrame, CompressiveFrame)->setVisible(variantIsTrue(vData));
}

void frm_PCCProperties::showStrengthUnit(int32_t unit) {
    const auto& definitions = kv3dom::sharedState().definitions;
    // Unit numbers count from 1 and the texts from 0, so unit 1 asks for text 0. Without
    // definitions both labels become empty.
    const QString text = definitions ? QString::fromStdString(definitions->sUnitText(unit - 1)) : QString();
    control<QLabel>("lblTensileUnit")->setText(text);
    control<QLabel>("lblCompUnit")->setText(text);
}

// Keeps a box and its unit enabled or disabled together. The unit is either a selector or a plain
// label: a negative selector or a null label means there is none, as with shrinkage, which passes
// -1 and its label.
void frm_PCCProperties::enableEntry(const char* box, int selector, const char* unitLabel, bool enabled) {
    controlWidget(box)->setEnabled(enabled);
    if (selector >= 0) unitSelector(kUnits, selector)->SetEnabled(enabled);
    if (unitLabel) controlWidget(unitLabel)->setEnabled(enabled);
}

// Needs a bound mclsPCC, which it reads without a test. A strength that is entered directly needs
// no relation, so its own frame stays off even when coefficients are user-defined: with
// strCompressive the tensile frame is enabled and the compressive one is not.
void frm_PCCProperties::enableCoefficients(bool enabled) {
    const int32_t type = mclsPCC->GetPropValue(pc::iPCCStrengthType).toLong();
    // Two labels form one formula: "B" sits higher than "Strength=A×STR" and reads as its
    // exponent, so both change together.
    controlWidget("Label1", 8)->setEnabled(enabled);
    controlWidget("Label1", 10)->setEnabled(enabled);
    EnableFrame(*controlWidget(kFrame, TensileFrame), Controls(), enabled && type != pc::strIndirectTensile);
    EnableFrame(*controlWidget(kFrame, CompressiveFrame), Controls(), enabled && type != pc::strCompressive);
}

// Reads all three flags from the model, since a change brings the value of just one.
void frm_PCCProperties::enableCTE() {
    // The first option that is on decides; with none on the boxes stay as they are.
    bool aggregate = false;
    bool pcc = false;
    // Left empty on purpose: when the value is estimated both flags stay false, and both boxes are
    // disabled below.
    if (variantIsTrue(mclsPCC->GetPropValue(pc::bEstimatePCCCTE))) {
    } else if (variantIsTrue(mclsPCC->GetPropValue(pc::bUserDefinedAggCTE))) {
        aggregate = true;
    } else if (variantIsTrue(mclsPCC->GetPropValue(pc::bUserDefinedPCCCTE))) {
        pcc = true;
    } else {
        // Can happen while writeOptions stores the flags one after another, with the old option
        // already off and the new one not yet on.
        return;
    }
    enableEntry("txtAggCTE", 2, nullptr, aggregate);
    enableEntry("txtPCCCTE", 3, nullptr, pcc);
}

void frm_PCCProperties::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    for (const Box& b : kBoxes)
        if (b.id == iPropID) {
            // Setting the text can raise the box's change event, whose handler relies on its guard
            // to tell this from typing.
            control<TextBox>(b.name, b.index)->setText(QString::fromStdString(vData.toString()));
            return;
        }
    const bool on = variantIsTrue(vData);
    switch (iPropID) {
    case pc::iPCCStrengthType:
        SelectComboItemData(*control<ComboBox>("cboPCCStrengthType"), vData.toLong());
        // A new type changes which coefficient frame is needed, so the enabling is worked out
        // again from the estimate flag.
        enableCoefficients(!variantIsTrue(mclsPCC->GetPropValue(pc::bEstimateStrengthCoeff)));
        return;
    case pc::bEstimate28DayModulus:
        control<OptionButton>("opt28DayModulus", 0)->setValue(on);
        // Both flags of the pair set the same entry and the later one wins. Loading estimate =
        // true, then user-defined = false disables it twice; after false and true it is enabled
        // twice.
        enableEntry("txt28DayModulus", 1, nullptr, !on);
        return;
    case pc::bUserDefined28DayModulus:
        control<OptionButton>("opt28DayModulus", 1)->setValue(on);
        enableEntry("txt28DayModulus", 1, nullptr, on);
        return;
    case pc::bEstimateShrinkage:
        control<OptionButton>("optPCCShrinkage", 0)->setValue(on);
        enableEntry("txtShrinkage", -1, "lblShrinkageUnit", !on);
        return;
    case pc::bUserDefinedShrinkage:
        control<OptionButton>("optPCCShrinkage", 1)->setValue(on);
        enableEntry("txtShrinkage", -1, "lblShrinkageUnit", on);
        return;
    case pc::bEstimatePCCCTE:
        control<OptionButton>("optPCCCTE", 0)->setValue(on);
        enableCTE();
        return;
    case pc::bUserDefinedAggCTE:
        control<OptionButton>("optPCCCTE", 1)->setValue(on);
        enableCTE();
        return;
    case pc::bUserDefinedPCCCTE:
        control<OptionButton>("optPCCCTE", 2)->setValue(on);
        enableCTE();
        return;
    case pc::bEstimateStrengthCoeff:
        control<OptionButton>("optCoeff", 0)->setValue(on);
        // Unlike the modulus and shrinkage pairs, a flag that goes off changes nothing here; the
        // one that comes on decides.
        if (on) enableCoefficients(false);
        return;
    case pc::bUserDefinedStrengthCoeff:
        control<OptionButton>("optCoeff", 1)->setValue(on);
        if (on) enableCoefficients(true);
        return;
    default: return;
    }
}

// The ids must be in the order of the button indexes: the first id takes the value of button 0,
// the next that of button 1. Buttons that are off are stored too, because the model keeps a
// separate flag for each option.
void frm_PCCProperties::writeOptions(const char* options, std::initializer_list<int32_t> ids) {
    WriteBack wb(*this);
    if (!wb || !mclsPCC) return;
    int i = 0;
    for (int32_t id : ids) mclsPCC->SetPropValue(id, Variant(control<OptionButton>(options, i++)->value()), -1);
}

void frm_PCCProperties::unitPCCProperties_Change(int index, int32_t iNewUnit) {
    WriteBack wb(*this);
    if (!wb || !mclsPCC) return;
    // Read once before any unit is set, so the three strengths below are treated alike.
    const bool convert = selectorConverts(kUnits, index);
    if (index == 0) {
        // The 28-day strength and the two strengths computed from it share one unit.
        for (int32_t id : {pc::sTensileStrength, pc::sCompStrength, pc::s28DayStrength})
            mclsPCC->SetUnit(id, iNewUnit, convert);
        // The two labels are plain text that no unit selector updates, so they are set by hand.
        showStrengthUnit(iNewUnit);
    } else {
        // For selectors 1 to 3 the index leads straight to the property; index 3, for example, is
        // sPCCCTE.
        mclsPCC->SetUnit(kSelectorIds[index], iNewUnit, convert);
    }
}

}  // namespace kestravo3
