/*
 * Shows the information of a long-term strategy and lets the user pick its base and comparison
 * strategies from the project. Two objects are bound separately: the strategies fill both lists,
 * and the strategy information supplies the values that RefreshProperty shows. The lists hold only
 * the number of a key as item data, so StrategyKeyNumber takes a key apart and WriteStrategyKey
 * builds it again. The strategies should be bound before the information, because filling the
 * lists clears their selection and does not load the stored keys again.
 */
#include "app/views/materials/frm_LTStrategyInfo.h"

#include <QPalette>

#include "app/frame/services/mod_Main.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Format.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"

namespace kestravo3 {

using platform::forms::ComboBox;
using platform::forms::MultiLineTextBox;
using platform::forms::TextBox;

// The extern declaration in the header gives this constant external linkage; a const pointer at
// namespace scope would otherwise be visible in this file only.
const char* const kLongTermDisclaimer =
    "The long-term JPCP module of the Kestravo II system was developed with the objective of further optimizing "
    "early-age strategies based on how they perform in the long term.  With this objective in mind, two early-age "
    "strategies can be analyzed to predict long-term performance under the same environmental and traffic "
    "conditions.\r\n\r\n"
    "THIS MODULE SHOULD NOT BE USED AS A PAVEMENT DESIGN TOOL.  Accurate predictions of long-term performance require "
    "accurate and detailed information on pavement structural factors, materials characterization, environmental "
    "conditions, and traffic data.  Because the Kestravo II long-term module is intended to assist the user in "
    "optimizing early-age strategies rather than serve as a tool for pavement design, a number of considerations "
    "were made to simplify the data entry and improve the user friendliness.";

namespace {

constexpr int kWidth = 6072;
constexpr int kHeight = 6336;
constexpr int32_t kEarlyAgeJPCP = 3;  // EA_JPCP
// The strategies' change event carries this number in place of a property id when a strategy is
// removed.
constexpr int32_t kEventColRemove = 2;
// Must stay five characters long, because StrategyKeyNumber skips exactly five characters to reach
// the number.
constexpr const char* kKeyPrefix = "KV3ST";

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 6, ControlKind::Label, nullptr, 120, 180, 1620, 312, "User Name:", kTransparent},
    {"txtEngineerName", -1, ControlKind::TextBox, nullptr, 1980, 120, 4092, 315, nullptr, 0, 128},
    {"Label1", 7, ControlKind::Label, nullptr, 120, 600, 1440, 312, "Base Strategy:", kTransparent},
    {"cboStrategy", 0, ControlKind::ComboBox, nullptr, 1980, 540, 4092, 288},
    {"Label1", 10, ControlKind::Label, nullptr, 120, 1020, 1680, 312, "Comparison Strategy:", kTransparent},
    {"cboStrategy", 1, ControlKind::ComboBox, nullptr, 1980, 960, 4092, 288},
    {"Label1", 11, ControlKind::Label, nullptr, 120, 1380, 1620, 312, "Date Last Analyzed:", kTransparent},
    {"txtAnalysisDate", -1, ControlKind::TextBox, nullptr, 1980, 1380, 1032, 315, nullptr, 0, 128},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 1740, 972, 252, "Comments:", kTransparent},
    {"txtComments", -1, ControlKind::MultiLineTextBox, nullptr, 120, 1980, 5952, 1575, nullptr, kVScroll},
    {"txtWarning", -1, ControlKind::MultiLineTextBox, nullptr, 120, 3636, 5940, 2700, nullptr, kVScroll},
};

// A locked box on the button face.
void lockOnButtonFace(QWidget& box) {
    // Works on a copy of the box's palette and changes just the Base colour, so text and other
    // colours stay as they were.
    QPalette p = box.palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box.setPalette(p);
}

}  // namespace

int32_t StrategyKeyNumber(const std::string& key) {
    // The length test keeps substr from throwing on a key shorter than five characters. A key of
    // five characters or fewer gives an empty text and so 0. The prefix itself is not compared:
    // whatever the first five characters are, they are skipped.
    const std::string number = key.size() > 5 ? key.substr(5) : std::string();
    return Variant(platform::automation::Val(number)).toLong();
}

frm_LTStrategyInfo::frm_LTStrategyInfo(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_LTStrategyInfo::SetLocationTitle() { SetLocationLabel("Strategy Information"); }

void frm_LTStrategyInfo::Form_Load() {
    layoutControls(kControls);
    auto* date = control<TextBox>("txtAnalysisDate");
    // The date is only displayed here; no change handler is attached to it, so the page never
    // writes it.
    date->setReadOnly(true);
    date->setFrame(false);
    lockOnButtonFace(*date);
    auto* warning = control<MultiLineTextBox>("txtWarning");
    warning->setReadOnly(true);
    lockOnButtonFace(*warning);
    warning->setText(kLongTermDisclaimer);
    // The text is read from the box when the event arrives, and writeText decides whether it may
    // be stored.
    on(control<TextBox>("txtEngineerName"), &TextBox::change, "txtEngineerName_Change",
       [this] { writeText(kv3dom::sEngineerName, control<TextBox>("txtEngineerName")->text()); });
    on(control<MultiLineTextBox>("txtComments"), &MultiLineTextBox::change, "txtComments_Change",
       [this] { writeText(kv3dom::sStrategyComments, control<MultiLineTextBox>("txtComments")->text()); });
    for (int i : {0, 1})
        on(control<ComboBox>("cboStrategy", i), &ComboBox::clickEvent, "cboStrategy_Click",
           [this, i] { WriteStrategyKey(i); });
}

void frm_LTStrategyInfo::Form_Unload() {
    mcolStrategies.release();
    mclsStrategyInfo.release();
}

// May be called with null: the lists are then emptied and stay empty.
void frm_LTStrategyInfo::setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) {
    bind(mcolStrategies, std::move(strategies), &frm_LTStrategyInfo::mcolStrategies_DataChange,
         "mcolStrategies_DataChange");
    FillStrategyLists();
}

void frm_LTStrategyInfo::setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info) {
    bind(mclsStrategyInfo, std::move(info), &frm_LTStrategyInfo::mclsStrategyInfo_DataChange,
         "mclsStrategyInfo_DataChange");
    LoadAllData();
}

void frm_LTStrategyInfo::FillStrategyLists() {
    // Clearing and filling can move a list's selection; inside the refresh this does not reach the
    // handler as a choice to store.
    Refresh scope(*this);
    ComboBox* lists[] = {control<ComboBox>("cboStrategy", 0), control<ComboBox>("cboStrategy", 1)};
    // Cleared before the test for a binding, so that no strategies of an earlier project stay
    // listed.
    for (ComboBox* list : lists) list->clear();
    if (!mcolStrategies) return;
    // The collection counts from 1, so the last index is Count itself.
    for (int32_t i = 1; i <= mcolStrategies->Count(); ++i) {
        const auto strategy = mcolStrategies->Item(Variant(i));
        // Strategies of other types are passed over, so a list position does not match the
        // position in the collection and must not be used as one.
        if (strategy->GetPropValue(kv3dom::iStrategyType).toLong() != kEarlyAgeJPCP) continue;
        const QString title = QString::fromStdString(strategy->GetPropValue(kv3dom::sTitle).toString());
        // Both lists get the same items. The title is only shown; the key number identifies the
        // strategy, which keeps two strategies with equal titles apart.
        for (ComboBox* list : lists) list->addItemWithData(title, StrategyKeyNumber(strategy->sKey()));
    }
    // Filled lists select nothing until a key is shown.
    for (ComboBox* list : lists) list->setListIndex(-1);
}

void frm_LTStrategyInfo::LoadAllData() {
    // These are the five properties that RefreshProperty handles; a property added to the page
    // needs an entry in both places.
    static constexpr int32_t kOrder[] = {kv3dom::dAnalysisDate, kv3dom::sStrategyComments, kv3dom::sEngineerName,
                                         kv3dom::sEAStrategyKeyBase, kv3dom::sEAStrategyKeyComparison};
    loadProperties(
        mclsStrategyInfo, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); },
        kOrder);
}

void frm_LTStrategyInfo::mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_LTStrategyInfo::mcolStrategies_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    // Only a removal is followed; an added strategy is listed at the next binding.
    if (iPropID != kEventColRemove) return;
    // The event's data is the key of the removed strategy, and its number is what the lists hold
    // as item data.
    const int32_t number = StrategyKeyNumber(vData.toString());
    for (int i : {0, 1}) {
        ComboBox& list = *control<ComboBox>("cboStrategy", i);
        // Has to be read before the removal, since afterwards the removed item can no longer be
        // compared with the selection.
        const bool wasSelected = list.listIndex() >= 0 && list.itemDataAt(list.listIndex()) == number;
        RemoveComboItemData(list, number);
        // The list moves its selection to a neighbour; the removed choice leaves none.
        if (wasSelected) list.setListIndex(-1);
    }
}

void frm_LTStrategyInfo::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case kv3dom::sEngineerName:
        control<TextBox>("txtEngineerName")->setText(QString::fromStdString(vData.toString()));
        break;
    case kv3dom::dAnalysisDate:
        control<TextBox>("txtAnalysisDate")->setText(QString::fromStdString(ShownDate(vData, "Short Date")));
        break;
    case kv3dom::sStrategyComments:
        // The stored comments pass through FixLineBreaks before the multi-line box gets them.
        control<MultiLineTextBox>("txtComments")->setText(QString::fromStdString(FixLineBreaks(vData.toString())));
        break;
    case kv3dom::sEAStrategyKeyBase:
    case kv3dom::sEAStrategyKeyComparison:
        // List 0 shows the base strategy and list 1 the comparison; WriteStrategyKey uses the same
        // assignment when it stores.
        SelectComboItemData(*control<ComboBox>("cboStrategy", iPropID == kv3dom::sEAStrategyKeyBase ? 0 : 1),
                            StrategyKeyNumber(vData.toString()));
        break;
    default: break;
    }
}

// Shared by the user name and the comments. While the page is being refreshed, or with nothing
// bound, the text is not stored.
void frm_LTStrategyInfo::writeText(int32_t id, const QString& text) {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    mclsStrategyInfo->SetPropValue(id, Variant(text.toStdString()), -1);
}

void frm_LTStrategyInfo::WriteStrategyKey(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsStrategyInfo) return;
    const ComboBox* list = control<ComboBox>("cboStrategy", index);
    // Without a selection no key is written, so clearing a list, as after a removal, leaves the
    // stored key alone.
    if (list->listIndex() < 0) return;
    const int32_t id = index == 0 ? kv3dom::sEAStrategyKeyBase : kv3dom::sEAStrategyKeyComparison;
    // Rebuilds the full key from the item data: 12 becomes "KV3ST12", which StrategyKeyNumber
    // turns back into 12.
    mclsStrategyInfo->SetPropValue(id, Variant(kKeyPrefix + std::to_string(list->itemDataAt(list->listIndex()))), -1);
}

}  // namespace kestravo3
