/*
 * Edits the base material, subgrade stiffness, subbase and axial restraint of one clsSlabSupport
 * and has that object draw its movement plot on the page's chart. Input goes out through handlers
 * wired in Form_Load; values come back through RefreshProperty, which also enables the inputs that
 * fit the chosen options and redraws the plot. setClsSlabSupport keeps a fixed order of bind, plot
 * setup, lists and values, since loading values already draws. miPlottedRestraint carries the last
 * chosen restraint from one redraw to the next.
 */
#include "app/views/design/frm_SlabSupport.h"

#include "app/frame/services/mod_Main.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_XML.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Frame.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

namespace {

using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace s = kv3dom;

constexpr int kDesignWidth = 7332;
constexpr int kDesignHeight = 6636;
constexpr float kMinWidth = 7332;
// This is 136 less than the design height of 6636, where the chart ends (4440 + 2196). Form_Resize
// takes the difference from the chart, the lowest control.
constexpr float kMinHeight = 6500;
constexpr int32_t kBaseTypesDefinition = 1;  // sBaseTypes
constexpr uint32_t kBox = kAlignRight;

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 180, 1620, 252, "Material Type:", kTransparent},
    {"cboBaseType", -1, ControlKind::ComboBox, nullptr, 1860, 120, 3900, 315},
    {"fraStiffness", -1, ControlKind::Frame, nullptr, 120, 480, 7092, 900, "Subgrade Stiffness Type"},
    {"optStiffness", 0, ControlKind::OptionButton, "fraStiffness", 120, 270, 2760, 252, "Use k-Value"},
    {"txtKValue", -1, ControlKind::TextBox, "fraStiffness", 3000, 240, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 0, ControlKind::UnitSelector, "fraStiffness", 4080, 240, 1440, 312},
    {"optStiffness", 1, ControlKind::OptionButton, "fraStiffness", 120, 590, 2760, 252, "Use Subgrade Modulus"},
    {"txtSubgradeModulus", -1, ControlKind::TextBox, "fraStiffness", 3000, 560, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 1, ControlKind::UnitSelector, "fraStiffness", 4080, 560, 1440, 312},
    {"fraSubbase", -1, ControlKind::Frame, nullptr, 120, 1440, 7092, 900, "Subbase Properties"},
    {"Label1", 1, ControlKind::Label, "fraSubbase", 360, 300, 2520, 252, "Thickness:", kTransparent},
    {"txtSubbaseThickness", -1, ControlKind::TextBox, "fraSubbase", 3000, 240, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 4, ControlKind::UnitSelector, "fraSubbase", 4080, 240, 1440, 312},
    {"Label1", 2, ControlKind::Label, "fraSubbase", 360, 620, 2520, 252, "Modulus:", kTransparent},
    {"txtSubbaseModulus", -1, ControlKind::TextBox, "fraSubbase", 3000, 560, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 5, ControlKind::UnitSelector, "fraSubbase", 4080, 560, 1440, 312},
    {"fraRestraint", -1, ControlKind::Frame, nullptr, 120, 2400, 7092, 1980, "Axial Restraint"},
    {"optRestraintType", 0, ControlKind::OptionButton, "fraRestraint", 120, 270, 2760, 252,
     "Estimate from Material Type"},
    {"optRestraintType", 1, ControlKind::OptionButton, "fraRestraint", 120, 570, 2760, 252, "User-Defined Linear"},
    {"optRestraintType", 2, ControlKind::OptionButton, "fraRestraint", 120, 870, 2760, 252, "User-Defined Non-Linear"},
    {"Label1", 7, ControlKind::Label, "fraRestraint", 3000, 900, 1020, 252, "Curvature:", kTransparent},
    {"txtSlope", -1, ControlKind::TextBox, "fraRestraint", 4080, 840, 972, 312, nullptr, kBox | kDisabled},
    {"Label1", 3, ControlKind::Label, "fraRestraint", 360, 1260, 2520, 252, "Critical Restraint Stress:", kTransparent},
    {"txtForce", -1, ControlKind::TextBox, "fraRestraint", 3000, 1200, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 2, ControlKind::UnitSelector, "fraRestraint", 4080, 1200, 1440, 312},
    {"Label1", 5, ControlKind::Label, "fraRestraint", 360, 1620, 2520, 252, "Movement at Sliding:", kTransparent},
    {"txtMovement", -1, ControlKind::TextBox, "fraRestraint", 3000, 1560, 972, 312, nullptr, kBox},
    {"unitSlabSupport", 3, ControlKind::UnitSelector, "fraRestraint", 4080, 1560, 1440, 312},
    {"chartSlabSupport", -1, ControlKind::Chart, nullptr, 120, 4440, 5892, 2196},
};

// Property id, text box, unit selector (-1 none).
struct Field {
    int32_t id;
    const char* box;
    int selector;
};
// txtSlope is the one field without a unit, hence -1. Selectors 0 to 5 must be covered without a
// gap, because InitControls and LoadAllData run through them and need a property for each.
constexpr Field kFields[] = {
    {s::sKValue, "txtKValue", 0},
    {s::sSubgradeModulus, "txtSubgradeModulus", 1},
    {s::sForce, "txtForce", 2},
    {s::sMovement, "txtMovement", 3},
    {s::sSubbaseThickness, "txtSubbaseThickness", 4},
    {s::sSubbaseModulus, "txtSubbaseModulus", 5},
    {s::sSlope, "txtSlope", -1},
};

const Field* fieldOfProperty(int32_t id) {
    for (const Field& f : kFields)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace

int32_t frm_SlabSupport::propertyOfSelector(int index) {
    // The test for >= 0 keeps a call with -1 from matching txtSlope, whose own selector is -1;
    // such a call gets -1 back like any other unknown index.
    for (const Field& f : kFields)
        if (f.selector >= 0 && f.selector == index) return f.id;
    return -1;
}

frm_SlabSupport::frm_SlabSupport(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kMinHeight, parent) {}

void frm_SlabSupport::SetLocationTitle() { SetLocationLabel("Slab Support"); }

std::shared_ptr<platform::chart::Chart> frm_SlabSupport::chart() const {
    return control<platform::chart::ChartWidget>("chartSlabSupport")->chart();
}

void frm_SlabSupport::Form_Load() {
    layoutControls(kControls);
    control<ComboBox>("cboBaseType")->setToolTip("This is the support layer directly underneath the slab.");
    // Shared by the click and change events of the combo. It writes the data of the selected item,
    // the type number, not its position in the list; with nothing selected it writes nothing.
    auto writeBaseType = [this] {
        WriteBack wb(*this);
        if (!wb || !mclsSlabSupport) return;
        auto* combo = control<ComboBox>("cboBaseType");
        if (combo->listIndex() < 0) return;
        mclsSlabSupport->SetPropValue(s::iBaseType, Variant(combo->itemDataAt(combo->listIndex())), -1);
    };
    on(control<ComboBox>("cboBaseType"), &ComboBox::clickEvent, "cboBaseType_Click", writeBaseType);
    on(control<ComboBox>("cboBaseType"), &ComboBox::change, "cboBaseType_Change", writeBaseType);
    // A click on either button writes both flags, so the object learns which one is off as well:
    // choosing the modulus writes bUseKValue false, then bUseSubgradeModulus true.
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optStiffness", i), &OptionButton::clickEvent, "optStiffness_Click", [this] {
            WriteBack wb(*this);
            if (!wb || !mclsSlabSupport) return;
            mclsSlabSupport->SetPropValue(s::bUseKValue, Variant(control<OptionButton>("optStiffness", 0)->value()),
                                          -1);
            mclsSlabSupport->SetPropValue(s::bUseSubgradeModulus,
                                          Variant(control<OptionButton>("optStiffness", 1)->value()), -1);
        });
    for (int i = 0; i < 3; ++i)
        on(control<OptionButton>("optRestraintType", i), &OptionButton::clickEvent, "optRestraintType_Click", [this] {
            WriteBack wb(*this);
            if (!wb || !mclsSlabSupport) return;
            // The three restraint flags must have consecutive ids in button order: k = 2 writes
            // bDefaultRestraint + 2, which has to be bNonLinearRestraint. RefreshProperty relies
            // on the same run when it turns an id into a button number.
            for (int k = 0; k < 3; ++k)
                mclsSlabSupport->SetPropValue(s::bDefaultRestraint + k,
                                              Variant(control<OptionButton>("optRestraintType", k)->value()), -1);
        });
    for (const Field& f : kFields) {
        writeTextBack(f.box, f.id, mclsSlabSupport, "txtSlabSupport_Change");
        // The slope has no selector and is skipped. The other six also hand the chart to
        // UpdatePlotUnits, so that the plot can follow a unit changed on the page.
        if (f.selector >= 0)
            writeUnitBack("unitSlabSupport", f.selector, f.id, mclsSlabSupport, "unitSlabSupport_Change",
                          [this] { mclsSlabSupport->UpdatePlotUnits(chart()); });
    }
}

void frm_SlabSupport::Form_Unload() { mclsSlabSupport.release(); }

void frm_SlabSupport::Form_Resize() {
    QWidget* c = controlWidget("chartSlabSupport");
    const auto place = platform::forms::geometryTwips(*c);
    const int scaleWidth = platform::forms::pixelsToTwips(width());
    const int scaleHeight = platform::forms::pixelsToTwips(height());
    // The wanted size comes first, then the least size. A margin of 12 stays free at the right and
    // bottom: with left at 120, a form 8000 wide asks for 8000 - 120 - 12 = 7868. With the top at
    // 4440, the least height is 6500 - 4440 = 2060.
    ResizeControl(*c, static_cast<float>(scaleWidth - place.left - 12),
                  static_cast<float>(scaleHeight - place.top - 12), xMinWidth() - static_cast<float>(place.left),
                  xMinHeight() - static_cast<float>(place.top));
}

void frm_SlabSupport::setClsSlabSupport(std::shared_ptr<kv3dom::clsSlabSupport> support) {
    bind(mclsSlabSupport, std::move(support), &frm_SlabSupport::mclsSlabSupport_DataChange,
         "mclsSlabSupport_DataChange");
    // The plot is set up before LoadAllData because a restraint flag loaded as true calls
    // PlotMovement on this chart.
    if (mclsSlabSupport) mclsSlabSupport->InitPlot(chart());
    InitControls();
    LoadAllData();
}

void frm_SlabSupport::InitControls() {
    if (!mclsSlabSupport) return;
    Refresh scope(*this);  // filling the combo selects an item: no edit
    auto& definitions = kv3dom::sharedState().definitions;
    // Without shared definitions the combo is not filled, but the unit lists below still are.
    if (definitions)
        FillComboFromDefinition(definitions->GetDefinition(kBaseTypesDefinition), *control<ComboBox>("cboBaseType"));
    for (int i = 0; i <= 5; ++i) unitSelector("unitSlabSupport", i)->Clear();
    for (int i = 0; i <= 5; ++i)
        LoadUnits(*unitSelector("unitSlabSupport", i), mclsSlabSupport->GetPropUDT(propertyOfSelector(i)));
}

void frm_SlabSupport::LoadAllData() {
    if (!mclsSlabSupport) return;
    loadProperties(mclsSlabSupport,
                   [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); });
    // Selecting the stored unit is loading, not an edit by the user, hence the Refresh scope.
    Refresh scope(*this);
    for (int i = 0; i <= 5; ++i)
        unitSelector("unitSlabSupport", i)->SetCurrentUnit(mclsSlabSupport->GetPropUDT(propertyOfSelector(i)).iUnit);
}

void frm_SlabSupport::mclsSlabSupport_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_SlabSupport::setEnabled(const char* name, int index, bool enabled) {
    if (QWidget* w = controlWidget(name, index)) w->setEnabled(enabled);
}

// option is the id of the restraint flag that is on. bDefaultRestraint locks force, movement and
// their two units, bLinearRestraint opens these but not the slope, and bNonLinearRestraint opens
// them all.
void frm_SlabSupport::enableRestraintInputs(int32_t option) {
    const bool userDefined = option != s::bDefaultRestraint;
    setEnabled("txtForce", -1, userDefined);
    setEnabled("txtMovement", -1, userDefined);
    unitSelector("unitSlabSupport", 2)->SetEnabled(userDefined);
    unitSelector("unitSlabSupport", 3)->SetEnabled(userDefined);
    setEnabled("txtSlope", -1, option == s::bNonLinearRestraint);
}

// Needs a bound object, since the restraint and plot branches call it without a test. LoadAllData
// checks for one first, and mclsSlabSupport_DataChange answers the bound object.
void frm_SlabSupport::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case s::iBaseType: {
        const int32_t type = vData.toLong();
        SelectComboItemData(*control<ComboBox>("cboBaseType"), type);
        // Types 6 and 7 switch off the subbase frame; type 5, for instance, leaves it on.
        EnableFrame(*controlWidget("fraSubbase"), Controls(), !(type == 6 || type == 7));
        break;
    }
    case s::bUseKValue:
    case s::bUseSubgradeModulus: {
        const bool on = vData.toBoolean();
        const bool kValue = iPropID == s::bUseKValue;
        control<OptionButton>("optStiffness", kValue ? 0 : 1)->setValue(on);
        // A false flag only clears its button. The inputs follow the flag that is true, so the two
        // may arrive in either order: bUseKValue true opens the k-value with its unit and closes
        // the modulus, whether the other flag came before or comes after.
        if (on) {
            setEnabled("txtKValue", -1, kValue);
            unitSelector("unitSlabSupport", 0)->SetEnabled(kValue);
            setEnabled("txtSubgradeModulus", -1, !kValue);
            unitSelector("unitSlabSupport", 1)->SetEnabled(!kValue);
        }
        break;
    }
    case s::bDefaultRestraint:
    case s::bLinearRestraint:
    case s::bNonLinearRestraint: {
        const bool on = vData.toBoolean();
        control<OptionButton>("optRestraintType", iPropID - s::bDefaultRestraint)->setValue(on);
        if (on) {
            mclsSlabSupport->PlotMovement(iPropID, chart());
            // Kept so that a later change of force, movement or slope redraws the curve of the
            // same restraint.
            miPlottedRestraint = iPropID;
            enableRestraintInputs(iPropID);
        }
        break;
    }
    default:
        if (const Field* f = fieldOfProperty(iPropID)) {
            control<TextBox>(f->box)->setText(QString::fromStdString(vData.toString()));
            // Only these three redraw the plot, after their box is updated; the stiffness and
            // subbase values just change their text.
            if (iPropID == s::sForce || iPropID == s::sMovement || iPropID == s::sSlope)
                mclsSlabSupport->PlotMovement(miPlottedRestraint, chart());
        }
        break;
    }
}

}  // namespace kestravo3
