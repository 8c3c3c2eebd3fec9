/*
 * Shows the texts of a project in the txtGeneral boxes and writes edits back to its
 * clsProjectInfo. Everything rests on one offset: box n holds property n + 1, so box 3, the begin
 * station, is property 4. Form_Load wires the boxes and setClsProjectInfo binds and loads an
 * object; after that, changes reported by the object come in through RefreshProperty while typing
 * goes out through txtGeneral_Change.
 */
#include "app/views/design/frm_ProjectInfo.h"

#include "app/frame/services/mod_Main.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"

namespace kestravo3 {

namespace {

constexpr int kDesignWidth = 5952;
constexpr int kDesignHeight = 4092;
constexpr int kComments = 5;  // txtGeneral(5), the multi-line box

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label1", 0, ControlKind::Label, nullptr, 120, 150, 1695, 255, "Project Name:", kTransparent},
    {"txtGeneral", 0, ControlKind::TextBox, nullptr, 1860, 120, 4095, 315, nullptr, 0, 128},
    {"Label1", 1, ControlKind::Label, nullptr, 120, 570, 1695, 255, "Project ID:", kTransparent},
    {"txtGeneral", 1, ControlKind::TextBox, nullptr, 1860, 540, 4095, 315, nullptr, 0, 128},
    {"Label1", 2, ControlKind::Label, nullptr, 120, 990, 1695, 255, "Section Name:", kTransparent},
    {"txtGeneral", 2, ControlKind::TextBox, nullptr, 1860, 960, 4095, 315, nullptr, 0, 128},
    {"Label1", 3, ControlKind::Label, nullptr, 120, 1410, 1695, 255, "Begin Station:", kTransparent},
    {"txtGeneral", 3, ControlKind::TextBox, nullptr, 1860, 1380, 1875, 315, nullptr, 0, 128},
    {"Label1", 4, ControlKind::Label, nullptr, 120, 1830, 1695, 255, "End Station:", kTransparent},
    {"txtGeneral", 4, ControlKind::TextBox, nullptr, 1860, 1800, 1875, 315, nullptr, 0, 128},
    {"Label1", 5, ControlKind::Label, nullptr, 120, 2280, 1695, 255, "Comments:"},
    {"txtGeneral", 5, ControlKind::MultiLineTextBox, nullptr, 120, 2520, 5832, 1575, nullptr, kVScroll, 250},
};

}  // namespace

frm_ProjectInfo::frm_ProjectInfo(QWidget* parent)
    : ChildForm(kDesignWidth, kDesignHeight, kDesignWidth, kDesignHeight, parent) {}

void frm_ProjectInfo::SetLocationTitle() { SetLocationLabel("Project Information"); }

void frm_ProjectInfo::Form_Load() {
    layoutControls(kControls);
    // The stations are distances along the road; names and ids are any text.
    for (int32_t id : {kv3dom::sBeginStation, kv3dom::sEndStation})
        addTextCheck(control<platform::forms::TextBox>("txtGeneral", id - 1), [this, id](const std::string& text) {
            // With no object bound there is no unit to judge the station by, so an empty
            // TypedNumber is returned.
            return mclsProjectInfo ? judgeTypedStation(text, mclsProjectInfo->GetPropUDT(id)) : TypedNumber{};
        });
    // Covers the single-line boxes 0 to 4; box 5 is another widget type with its own change signal
    // and is wired after the loop. i is captured by value so that each handler keeps its own box
    // number once the loop has ended.
    for (int i = 0; i < kComments; ++i) {
        checkInput(control<platform::forms::TextBox>("txtGeneral", i), mclsProjectInfo, i + 1);
        on(control<platform::forms::TextBox>("txtGeneral", i), &platform::forms::TextBox::change, "txtGeneral_Change",
           [this, i] { txtGeneral_Change(i); });
    }
    on(control<platform::forms::MultiLineTextBox>("txtGeneral", kComments), &platform::forms::MultiLineTextBox::change,
       "txtGeneral_Change", [this] { txtGeneral_Change(kComments); });
}

void frm_ProjectInfo::Form_Unload() { mclsProjectInfo.release(); }

void frm_ProjectInfo::setClsProjectInfo(std::shared_ptr<kv3dom::clsProjectInfo> info) {
    // Binding comes first because LoadAllData reads the bound object.
    bind(mclsProjectInfo, std::move(info), &frm_ProjectInfo::mclsProjectInfo_DataChange, "mclsProjectInfo_DataChange");
    LoadAllData();
}

void frm_ProjectInfo::LoadAllData() {
    loadProperties(mclsProjectInfo,
                   [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); });
}

void frm_ProjectInfo::mclsProjectInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_ProjectInfo::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    // The ids from sProjectName to sEndStation must stay consecutive and in box order; a property
    // inserted between them would shift the later texts into the wrong boxes.
    if (iPropID >= kv3dom::sProjectName && iPropID <= kv3dom::sEndStation) {
        control<platform::forms::TextBox>("txtGeneral", iPropID - 1)->setText(QString::fromStdString(vData.toString()));
    } else if (iPropID == kv3dom::sComments) {
        // Of these texts only the comments have a multi-line box, so only they pass through
        // FixLineBreaks.
        control<platform::forms::MultiLineTextBox>("txtGeneral", kComments)
            ->setText(QString::fromStdString(FixLineBreaks(vData.toString())));
    }
    // 7 iProjectType, 8 iView and the active strategies are not shown.
}

// The widget type asked for has to match the index, and the caller keeps the index within 0 to 5.
QString frm_ProjectInfo::boxText(int index) const {
    if (index == kComments) return control<platform::forms::MultiLineTextBox>("txtGeneral", index)->text();
    return control<platform::forms::TextBox>("txtGeneral", index)->text();
}

void frm_ProjectInfo::txtGeneral_Change(int index) {
    WriteBack wb(*this);
    // The edit is dropped when write-back is not allowed at the moment, when no object is bound or
    // when the index has no box.
    if (!wb || !mclsProjectInfo || index < 0 || index > kComments) return;
    mclsProjectInfo->SetPropValue(index + 1, Variant(boxText(index).toStdString()), -1);
}

}  // namespace kestravo3
