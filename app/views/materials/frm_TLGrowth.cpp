/*
 * Edits the growth inputs of a clsTrafficLoading and has that object draw the resulting curve on
 * the page's chart. Lists and boxes write their values to the object, and its change events return
 * through RefreshProperty, which updates the matching control and then replots. The growth
 * function also decides which inputs and which formula picture are visible. Form_Load must run
 * before an object is bound, since binding fills the lists, sets the up-down's range and loads the
 * values into existing controls.
 */
#include "app/views/materials/frm_TLGrowth.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/materials/GrowthFormulaPicture.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/ComError.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/UpDown.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace tl = kv3dom;

namespace {

constexpr int kWidth = 6540;
constexpr int kHeight = 4764;
// The two numbers select the lists in TheDefinitions() that fill the combo boxes. The item data of
// those lists is what gets stored in the traffic object.
constexpr int32_t kDefGrowthFunctions = 13;
constexpr int32_t kDefGrowthPlotTypes = 14;
// Compared with the stored iGrowthFunction, not with a position in the list.
constexpr int32_t kLogistic = 3;
constexpr int32_t kAnnualPlot = 1;

// The formula pictures end above the growth rate's box, clear of its "%".
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 180, 1212, 192, "Growth Function:", kTransparent},
    {"cboGrowthFunction", -1, ControlKind::ComboBox, nullptr, 1620, 120, 1752, 288},
    {"imgGrowth", 0, ControlKind::PictureBox, nullptr, 3480, 120, 3300, 516, nullptr, kHidden},
    {"imgGrowth", 1, ControlKind::PictureBox, nullptr, 3480, 120, 3300, 516, nullptr, kHidden},
    {"imgGrowth", 2, ControlKind::PictureBox, nullptr, 3480, 120, 3300, 516, nullptr, kHidden},
    {"Label1", 3, ControlKind::Label, nullptr, 120, 696, 1620, 192, "Annual Growth Rate (r):", kTransparent},
    {"txtGrowth", 1, ControlKind::TextBox, nullptr, 2700, 636, 675, 285},
    {"Label1", 10, ControlKind::Label, nullptr, 3480, 660, 240, 192, "%", kTransparent},
    {"Label1", 7, ControlKind::Label, nullptr, 120, 1056, 756, 192, "ADT Final:", kTransparent},
    {"txtGrowth", 0, ControlKind::TextBox, nullptr, 2700, 1008, 675, 285},
    {"Label1", 11, ControlKind::Label, nullptr, 3480, 1056, 240, 192, "%", kTransparent},
    {"Label1", 12, ControlKind::Label, nullptr, 120, 1440, 1440, 252, "Cross-Over Year(t  ):", kTransparent},
    {"Label1", 13, ControlKind::Label, nullptr, 1380, 1560, 72, 144, "c", kTransparent},
    {"txtCrossOverYear", -1, ControlKind::TextBox, nullptr, 2700, 1380, 672, 315, nullptr, 0, 128},
    {"udCrossOverYear", -1, ControlKind::UpDown, nullptr, 3372, 1380, 240, 312},
    {"cboGrowthPlot", -1, ControlKind::ComboBox, nullptr, 4020, 1380, 1275, 288},
    {"chartGrowth", -1, ControlKind::Chart, nullptr, 120, 1800, 4392, 2952},
};

// The logistic group: shown only for the logistic function.
struct Member {
    const char* name;
    // As in kControls, -1 means that the control is not part of an array.
    int index;
};
// Includes the "%" beside the final ADT and the separate subscript "c", which would otherwise stay
// behind alone. A new input that only the logistic function uses needs an entry here as well as in
// kControls.
constexpr Member kLogisticGroup[] = {{"Label1", 7},  {"txtGrowth", 0},         {"Label1", 11},         {"Label1", 12},
                                     {"Label1", 13}, {"txtCrossOverYear", -1}, {"udCrossOverYear", -1}};

// Empty and null become 0, which is neither a growth function nor the annual plot: the formula
// picture then stays as it is and the curve is plotted as not annual.
int32_t longOf(const Variant& v) { return v.isEmpty() || v.isNull() ? 0 : v.toLong(); }

}  // namespace

frm_TLGrowth::frm_TLGrowth(QWidget* parent) : ChildForm(kWidth, kHeight, 6540, 4700, parent) {}

void frm_TLGrowth::SetLocationTitle() { SetLocationLabel("Traffic Loading - Growth"); }

platform::chart::ChartWidget* frm_TLGrowth::chartGrowth() const {
    return control<platform::chart::ChartWidget>("chartGrowth");
}

void frm_TLGrowth::Form_Load() {
    layoutControls(kControls);
    // Each formula picture fills its place, whatever the font scale.
    for (int i = 0; i < 3; ++i) {
        // The layout belongs to the widget it is built on, and addWidget gives the picture the
        // same parent, so Qt deletes both with the form.
        auto* layout = new QVBoxLayout(controlWidget("imgGrowth", i));
        layout->setContentsMargins(0, 0, 0, 0);
        // Pictures are numbered from 1 like the growth functions, while the controls count from 0;
        // ShowLogisticInputs relies on this offset.
        layout->addWidget(new GrowthFormulaPicture(i + 1));
    }
    PlaceSubscript();
    for (int i : {0, 1}) control<TextBox>("txtGrowth", i)->setAlignment(Qt::AlignRight);
    control<TextBox>("txtCrossOverYear")->setAlignment(Qt::AlignRight);
    // The up-down steps the number of its box, whose change writes it back.
    control<UpDown>("udCrossOverYear")->setBuddy(control<TextBox>("txtCrossOverYear"), true);

    auto* functions = control<ComboBox>("cboGrowthFunction");
    // Click and change lead to the same write, so a choice is stored whichever of the two events
    // the list raises.
    on(functions, &ComboBox::clickEvent, "cboGrowthFunction_Click",
       [this] { WriteComboItemData("cboGrowthFunction", tl::iGrowthFunction); });
    on(functions, &ComboBox::change, "cboGrowthFunction_Change",
       [this] { WriteComboItemData("cboGrowthFunction", tl::iGrowthFunction); });
    auto* plots = control<ComboBox>("cboGrowthPlot");
    on(plots, &ComboBox::clickEvent, "cboGrowthPlot_Click",
       [this] { WriteComboItemData("cboGrowthPlot", tl::iPlotType); });
    on(plots, &ComboBox::change, "cboGrowthPlot_Change",
       [this] { WriteComboItemData("cboGrowthPlot", tl::iPlotType); });
    for (int i : {0, 1}) {
        // Index 0 is the final ADT and index 1 the growth rate, the reverse of their order on the
        // page. The check here, the write below and RefreshProperty must agree on it.
        checkInput(control<TextBox>("txtGrowth", i), mclsTrafficLoading, i == 0 ? tl::sADTFinal : tl::sGrowthRate);
        on(control<TextBox>("txtGrowth", i), &TextBox::change, "txtGrowth_Change", [this, i] {
            WriteBack wb(*this);
            if (!wb || !mclsTrafficLoading) return;
            mclsTrafficLoading->SetPropValue(i == 0 ? tl::sADTFinal : tl::sGrowthRate,
                                             Variant(control<TextBox>("txtGrowth", i)->text().toStdString()), -1);
        });
    }
    writeTextBack("txtCrossOverYear", tl::sCrossOverYear, mclsTrafficLoading, "txtCrossOverYear_Change");
}

// The subscript's place depends on measured text, so scaling the controls alone would not keep it
// beside the "t".
void frm_TLGrowth::Form_FontScaled() { PlaceSubscript(); }

// The "c" of the cross-over year's t: the small font of its design (scaled with the form's), put
// right after the label's "t" and lowered, whatever the font's widths.
void frm_TLGrowth::PlaceSubscript() {
    QWidget* label = controlWidget("Label1", 12);
    QWidget* c = controlWidget("Label1", 13);
    QFont small("Small Fonts");
    // Computed from the fixed 6 points each time, so repeated scaling does not build up.
    small.setPointSizeF(6 * fontScale());
    c->setFont(small);
    // The new font must be set and the size adjusted before the height is used below.
    c->adjustSize();
    const QFontMetrics line(label->font());
    // Only the text up to the "t" is measured, in the label's own font. Vertically the middle of
    // the "c" lands on the baseline: with the label at 96, an ascent of 11 and a "c" 10 high, its
    // top is 96 + 11 - 5 = 102.
    c->move(label->x() + line.horizontalAdvance("Cross-Over Year(t"), label->y() + line.ascent() - c->height() / 2);
}

void frm_TLGrowth::Form_Unload() {
    mclsStrategyInfo.reset();
    mclsTrafficLoading.release();
}

void frm_TLGrowth::Form_Resize() {
    // The chart reaches the right and bottom edges, never narrower than the form's minimum.
    stretchToEdges(*chartGrowth(), xMinWidth(), -1);
}

void frm_TLGrowth::setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic) {
    // Binding comes first because the two calls after it read the member; the parameter has been
    // moved from by then.
    bind(mclsTrafficLoading, std::move(traffic), &frm_TLGrowth::mclsTrafficLoading_DataChange,
         "mclsTrafficLoading_DataChange");
    InitControls();
    LoadAllData();
}

void frm_TLGrowth::InitControls() {
    if (!mclsTrafficLoading) return;
    const auto defs = TheDefinitions();
    {
        // A list selects its first item as it fills; that is no user choice.
        Refresh scope(*this);
        // Without the Refresh, the first item selected here would go through WriteComboItemData
        // and replace the stored growth function before LoadAllData had read it.
        FillComboFromDefinition(defs->GetDefinition(kDefGrowthFunctions), *control<ComboBox>("cboGrowthFunction"));
        FillComboFromDefinition(defs->GetDefinition(kDefGrowthPlotTypes), *control<ComboBox>("cboGrowthPlot"));
    }
    // The range of the cross-over year, set with the up-down's hold on its box let go.
    const kv3dom::tProperty year = mclsTrafficLoading->GetPropUDT(tl::sCrossOverYear);
    auto* updown = control<UpDown>("udCrossOverYear");
    // The Refresh has ended by now, so a number pushed into the box by the new limits would be
    // written back as if typed.
    updown->setBuddy(control<TextBox>("txtCrossOverYear"), false);
    // A limit that is empty or null becomes 0 through longOf.
    updown->setMax(longOf(year.vMax));
    updown->setMin(longOf(year.vMin));
    updown->setBuddy(control<TextBox>("txtCrossOverYear"), true);
}

void frm_TLGrowth::LoadAllData() {
    // The plot type comes last because its case sets up the chart; the replot that follows leaves
    // the curve drawn on the finished setup, whatever the earlier properties plotted.
    static constexpr int32_t kOrder[] = {tl::iGrowthFunction, 8, tl::sGrowthRate, tl::sADTFinal, tl::sCrossOverYear,
                                         tl::iPlotType};
    loadProperties(
        mclsTrafficLoading, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); },
        kOrder);
}

void frm_TLGrowth::mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

// A handled property updates its control and falls out of the switch to Replot, as each of them
// can alter the curve. Other ids return early and leave the chart alone.
void frm_TLGrowth::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    const QString text = QString::fromStdString(vData.toString());
    switch (iPropID) {
    case tl::iGrowthFunction:
        SelectComboItemData(*control<ComboBox>("cboGrowthFunction"), longOf(vData));
        // For the stored value 3 the seven controls of the group appear; for 1 or 2 they are
        // hidden.
        ShowLogisticInputs(longOf(vData) == kLogistic);
        break;
    case tl::sGrowthRate: control<TextBox>("txtGrowth", 1)->setText(text); break;
    case tl::sADTFinal: control<TextBox>("txtGrowth", 0)->setText(text); break;
    case tl::sCrossOverYear: control<TextBox>("txtCrossOverYear")->setText(text); break;
    case tl::iPlotType:
        SelectComboItemData(*control<ComboBox>("cboGrowthPlot"), longOf(vData));
        // The setup depends on annual or not and must precede the plotting, so it happens here,
        // ahead of the Replot at the end.
        mclsTrafficLoading->InitTLGrowthChart(longOf(vData) == kAnnualPlot, chartGrowth()->chart());
        break;
    default: return;
    }
    Replot();
}

void frm_TLGrowth::Replot() {
    // The plot type is read from the object, not from the list, so the curve does not depend on
    // what the list shows during a refresh.
    const bool annual = longOf(mclsTrafficLoading->GetPropValue(tl::iPlotType)) == kAnnualPlot;
    mclsTrafficLoading->PlotTLGrowth(annual, chartGrowth()->chart());
}

// The flag governs the logistic group only. The picture follows the function stored in the object,
// so the property must already hold its new value when this is called.
void frm_TLGrowth::ShowLogisticInputs(bool bShow) {
    for (const Member& m : kLogisticGroup) controlWidget(m.name, m.index)->setVisible(bShow);
    // The picture of the function: 1, 2 or 3; any other value keeps the one shown.
    const int32_t function = longOf(mclsTrafficLoading->GetPropValue(tl::iGrowthFunction));
    if (function < 1 || function > 3) return;
    // The three pictures share one place, so exactly one may be visible: function 2 shows index 1
    // and hides 0 and 2.
    for (int i = 0; i < 3; ++i) controlWidget("imgGrowth", i)->setVisible(i == function - 1);
}

// Stores the item data of the selected entry, so the order of the list does not matter. Nothing is
// written during a refresh, without a traffic object or when no entry is selected (index below 0).
void frm_TLGrowth::WriteComboItemData(const char* combo, int32_t id) {
    WriteBack wb(*this);
    auto* box = control<ComboBox>(combo);
    if (!wb || !mclsTrafficLoading || box->listIndex() < 0) return;
    mclsTrafficLoading->SetPropValue(id, Variant(box->itemDataAt(box->listIndex())), -1);
}

}  // namespace kestravo3
