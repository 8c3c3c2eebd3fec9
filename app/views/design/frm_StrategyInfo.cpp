/*
 * Shows four properties of a strategy information object and writes three of them back: name,
 * reliability and comments. setClsStrategyInfo binds the object, sets the up-down's range and
 * loads the values; it needs the controls that Form_Load lays out. Reliability has two inputs, a
 * text box for the exact text and an up-down for whole numbers, and RefreshProperty sets both from
 * the model. Handlers open a WriteBack and return if it tests false, which separates user edits
 * from values the page fills in.
 */
#include "app/views/design/frm_StrategyInfo.h"

#include "app/frame/services/mod_Main.h"
#include "app/views/design/ReliabilityStepping.h"
#include "platform/automation/Format.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/UpDown.h"

namespace kestravo3 {

namespace {

using platform::forms::MultiLineTextBox;
using platform::forms::TextBox;
using platform::forms::UpDown;

constexpr int kDesignWidth = 5952;
constexpr int kDesignHeight = 3252;

// The indexes of Label1 follow no order on the page, but setIStrategyType addresses 1 and 3 by
// number, so keep them. The up-down sits flush against its box: 1860 + 1212 = 3072.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 4, ControlKind::Label, nullptr, 120, 180, 1620, 312, "User Name:", kTransparent},
    {"txtEngineerName", -1, ControlKind::TextBox, nullptr, 1860, 120, 4092, 315, nullptr, 0, 128},
    {"Label1", 1, ControlKind::Label, nullptr, 120, 600, 1620, 312, "Reliability Level:", kTransparent},
    {"txtReliability", -1, ControlKind::TextBox, nullptr, 1860, 540, 1212, 315, nullptr, kAlignRight, 2},
    {"udReliability", -1, ControlKind::UpDown, nullptr, 3072, 540, 240, 312},
    {"Label1", 3, ControlKind::Label, nullptr, 3420, 600, 720, 312, "%", kTransparent},
    {"Label1", 2, ControlKind::Label, nullptr, 120, 960, 1620, 312, "Date Last Analyzed:", kTransparent},
    {"txtAnalysisDate", -1, ControlKind::TextBox, nullptr, 1860, 960, 1212, 315, nullptr,
     kLocked | kNoBorder | kButtonFace, 128},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 1440, 972, 252, "Comments:", kTransparent},
    {"txtComments", -1, ControlKind::MultiLineTextBox, nullptr, 120, 1680, 5832, 1575, nullptr, kVScroll},
};

// The ids LoadAllData refreshes, in its order.
constexpr int32_t kLoadOrder[] = {kv3dom::dAnalysisDate, kv3dom::sStrategyComments, kv3dom::sEngineerName,
                                  kv3dom::sReliability};

}  // namespace

frm_StrategyInfo::frm_StrategyInfo(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kDesignWidth, kDesignHeight, parent) {}

void frm_StrategyInfo::SetLocationTitle() { SetLocationLabel("Strategy Information"); }

void frm_StrategyInfo::Form_Load() {
    layoutControls(kControls);
    control<UpDown>("udReliability")->setIncrement(1);
    on(control<TextBox>("txtEngineerName"), &TextBox::change, "txtEngineerName_Change",
       [this] { txtEngineerName_Change(); });
    on(control<MultiLineTextBox>("txtComments"), &MultiLineTextBox::change, "txtComments_Change",
       [this] { txtComments_Change(); });
    checkInput(control<TextBox>("txtReliability"), mclsStrategyInfo, kv3dom::sReliability);
    on(control<TextBox>("txtReliability"), &TextBox::change, "txtReliability_Change",
       [this] { txtReliability_Change(); });
    on(control<UpDown>("udReliability"), &UpDown::change, "udReliability_Change", [this] { udReliability_Change(); });
}

void frm_StrategyInfo::Form_Unload() { mclsStrategyInfo.release(); }

// The type is stored even if it is neither 1 nor 3: after 3, a call with 2 makes the getter return
// 2 while the row stays visible. With 1 or 3 the widgets are used directly, so the controls must
// already be laid out.
void frm_StrategyInfo::setIStrategyType(int32_t type) {
    iStrategyType_ = type;
    if (type != 1 && type != 3) return;
    const bool shown = type == 3;
    for (QWidget* w : {controlWidget("Label1", 1), controlWidget("txtReliability"), controlWidget("udReliability"),
                       controlWidget("Label1", 3)})
        w->setVisible(shown);
}

void frm_StrategyInfo::setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info) {
    bind(mclsStrategyInfo, std::move(info), &frm_StrategyInfo::mclsStrategyInfo_DataChange,
         "mclsStrategyInfo_DataChange");
    // The range is set first, so that it is in place when LoadAllData gives the up-down its value.
    InitControls();
    LoadAllData();
}

void frm_StrategyInfo::InitControls() {
    if (!mclsStrategyInfo) return;
    const kv3dom::tProperty range = mclsStrategyInfo->GetPropUDT(kv3dom::sReliability);
    auto* ud = control<UpDown>("udReliability");
    // New limits can move the up-down's value and raise its change event; with write-back off,
    // that is not stored as an edit. Keep early returns out of this stretch, or write-back would
    // stay off.
    mbWriteBack = false;
    ud->setMax(range.vMax.toLong());
    ud->setMin(range.vMin.toLong());
    mbWriteBack = true;
}

// A property that should appear on loading needs an id in kLoadOrder as well as a case in
// RefreshProperty.
void frm_StrategyInfo::LoadAllData() {
    loadProperties(
        mclsStrategyInfo, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); },
        kLoadOrder);
}

void frm_StrategyInfo::mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_StrategyInfo::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case kv3dom::sEngineerName:
        control<TextBox>("txtEngineerName")->setText(QString::fromStdString(vData.toString()));
        break;
    case kv3dom::dAnalysisDate:
        control<TextBox>("txtAnalysisDate")->setText(QString::fromStdString(ShownDate(vData, "Short Date")));
        break;
    case kv3dom::sReliability: {
        const std::string text = vData.toString();
        control<TextBox>("txtReliability")->setText(QString::fromStdString(text));
        // The up-down holds whole numbers, so it takes the nearest one, halves going to the even
        // neighbour: 92.5 gives 92 and 93.5 gives 94, while the text box keeps the fraction.
        control<UpDown>("udReliability")
            ->setValue(static_cast<int>(platform::automation::RoundHalfEven(platform::automation::Val(text))));
        break;
    }
    case kv3dom::sStrategyComments:
        control<MultiLineTextBox>("txtComments")->setText(QString::fromStdString(FixLineBreaks(vData.toString())));
        break;
    default: break;
    }
}

void frm_StrategyInfo::txtEngineerName_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    mclsStrategyInfo->SetPropValue(kv3dom::sEngineerName,
                                   Variant(control<TextBox>("txtEngineerName")->text().toStdString()), -1);
}

void frm_StrategyInfo::txtComments_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    mclsStrategyInfo->SetPropValue(kv3dom::sStrategyComments,
                                   Variant(control<MultiLineTextBox>("txtComments")->text().toStdString()), -1);
}

void frm_StrategyInfo::txtReliability_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    auto* box = control<TextBox>("txtReliability");
    const std::string text = box->text().toStdString();
    const double value = platform::automation::Val(text);
    // Both ends are excluded, so 0 and 100 are refused, as is text without a leading number, which
    // Val reads as 0. An accepted entry is stored as typed; a refused one is replaced in the box
    // by the model's value.
    if (value > 0 && value < 100) {
        mclsStrategyInfo->SetPropValue(kv3dom::sReliability, Variant(text), -1);
    } else {
        box->setText(QString::fromStdString(mclsStrategyInfo->GetPropValue(kv3dom::sReliability).toString()));
    }
}

void frm_StrategyInfo::udReliability_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    auto* ud = control<UpDown>("udReliability");
    // P comes from the model because the up-down has already moved and holds no fraction. With
    // 92.5 stored and 92 shown, one step up by 1 passes 93 as the new value and 92.5 as P.
    const double P = platform::automation::Val(mclsStrategyInfo->GetPropValue(kv3dom::sReliability).toString());
    const ReliabilityStep step = stepReliability(ud->value(), P, ud->increment());
    ud->setIncrement(step.increment);
    // The stepping rule may ask for another value than the arrow reached. The text stored below is
    // read from the control after this correction, for example "95" for 95.
    if (step.value != ud->value()) ud->setValue(step.value);
    mclsStrategyInfo->SetPropValue(kv3dom::sReliability, Variant(std::to_string(ud->value())), -1);
}

}  // namespace kestravo3
