/*
 * Keeps a page of temperature boxes, date options, a date picker and a unit selector in step with
 * one bound environment object. Binding an object fills the unit list and the picker's latest
 * date, then loads the values, so the layout from Form_Load has to exist by then. Values reach the
 * controls through RefreshProperty, both on a full load and on a single change. Edits go the other
 * way: a handler asks its WriteBack guard, then stores the control's state in the object.
 */
#include "app/views/design/frm_CRCPEnv.h"

#include "app/views/design/PickerDates.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/MultiLineTextBox.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::DatePicker;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using namespace kv3dom;

namespace {

constexpr int kDesignWidth = 5376;
constexpr int kDesignHeight = 6132;
constexpr float kMinWidth = 5350;
constexpr int kCriticalDays = 28;

constexpr const char* kNote =
    "The Critical Analysis Period begins after the first 72 hours, "
    "and ends on the day that wheel loading (construction traffic) is applied. "
    "If wheel loading was not defined in the Construction section of the software, "
    "Then the Critical Analysis Period will end on day 28.";

// Controls that share a name are told apart by the index beside it. Rows inside "Frame1" end with
// the index of the frame that holds them, and their positions count from that frame's corner. The
// lower frame ends at 4140 + 1992 = 6132, which is kDesignHeight, so a taller frame needs a taller
// form.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"txtNote", -1, ControlKind::MultiLineTextBox, nullptr, 120, 120, 5196, 1176, nullptr, kNoTabStop},
    {"cmdDatabase", -1, ControlKind::CommandButton, nullptr, 120, 1380, 900, 480, "&Estimate"},
    {"Label1", 1, ControlKind::Label, nullptr, 1320, 1500, 3900, 255, "Estimate Air Temperatures from Location",
     kTransparent},
    {"Label1", 2, ControlKind::Label, nullptr, 120, 2040, 2520, 255, "Temperature Unit:", kTransparent},
    {"unitControl", -1, ControlKind::UnitSelector, nullptr, 2760, 1980, 1596, 312},
    {"Label1", 7, ControlKind::Label, nullptr, 120, 2400, 3120, 255,
     "Day Critical Analysis Period Ends:", kTransparent},
    {"lblEndDate", -1, ControlKind::Label, nullptr, 3300, 2400, 600, 255, "28", kTransparent | kAlignRight},
    {"Frame1", 0, ControlKind::Frame, nullptr, 120, 2760, 5232, 1212, "Critical Analysis Period"},
    {"Label1", 4, ControlKind::Label, "Frame1", 120, 390, 2880, 255, "Minimum Air Temperature:", kTransparent, 0, 0},
    {"txtCRCPEnv", 1, ControlKind::TextBox, "Frame1", 3060, 360, 972, 312, nullptr, 0, 0, 0},
    {"lblTempUnit", 0, ControlKind::Label, "Frame1", 4080, 390, 1020, 255, nullptr, kTransparent, 0, 0},
    {"Label1", 0, ControlKind::Label, "Frame1", 120, 810, 2880, 255, "Maximum Air Temperature:", kTransparent, 0, 0},
    {"txtCRCPEnv", 2, ControlKind::TextBox, "Frame1", 3060, 780, 972, 312, nullptr, 0, 0, 0},
    {"lblTempUnit", 1, ControlKind::Label, "Frame1", 4080, 810, 1020, 255, nullptr, kTransparent, 0, 0},
    {"Frame1", 1, ControlKind::Frame, nullptr, 120, 4140, 5232, 1992, "Air Temperature after Critical Analysis Period"},
    {"optDate", 0, ControlKind::OptionButton, "Frame1", 120, 360, 3300, 312, "Estimate Date of Min Temp:", 0, 0, 1},
    {"Label1", 6, ControlKind::Label, "Frame1", 3480, 390, 1680, 255, nullptr, kTransparent, 0, 1},
    {"optDate", 1, ControlKind::OptionButton, "Frame1", 120, 780, 3300, 312, "User-Defined Date of Min Temp:", 0, 0, 1},
    {"dtpMinTempDate", -1, ControlKind::DatePicker, "Frame1", 3480, 780, 1452, 312, nullptr, 0, 0, 1},
    {"Label1", 5, ControlKind::Label, "Frame1", 120, 1230, 2880, 255, "Minimum Air Temperature:", kTransparent, 0, 1},
    {"txtCRCPEnv", 3, ControlKind::TextBox, "Frame1", 3060, 1200, 972, 312, nullptr, 0, 0, 1},
    {"lblTempUnit", 2, ControlKind::Label, "Frame1", 4080, 1230, 1020, 255, nullptr, kTransparent, 0, 1},
    {"Label1", 3, ControlKind::Label, "Frame1", 120, 1650, 2880, 255, "Maximum Air Temperature:", kTransparent, 0, 1},
    {"txtCRCPEnv", 4, ControlKind::TextBox, "Frame1", 3060, 1620, 972, 312, nullptr, 0, 0, 1},
    {"lblTempUnit", 3, ControlKind::Label, "Frame1", 4080, 1650, 1020, 255, nullptr, kTransparent, 0, 1},
};

// The temperatures of txtCRCPEnv(1) to (4).
constexpr int32_t kBoxIds[] = {0, sCriticalMinTemp, sCriticalMaxTemp, sNonCriticalMinTemp, sNonCriticalMaxTemp};

}  // namespace

frm_CRCPEnv::frm_CRCPEnv(QWidget* parent) : ChildForm(kDesignWidth, kDesignHeight, kMinWidth, kDesignHeight, parent) {}

void frm_CRCPEnv::SetLocationTitle() { SetLocationLabel("Post 72-hour Air Temperatures"); }

void frm_CRCPEnv::Form_Load() {
    layoutControls(kControls);
    auto* estimate = control<QPushButton>("cmdDatabase");
    estimate->setFixedHeight(42);  // pixels: giTwipsPerPixelY x 42 twips
    estimate->setToolTip(
        "Estimate hourly data using the geographic location, construction date, and construction time.");
    auto* note = control<platform::forms::MultiLineTextBox>("txtNote");
    note->setText(kNote);
    note->viewport()->setBackgroundRole(QPalette::Button);
    note->viewport()->setAutoFillBackground(true);
    // The boxes are numbered 1 to 4, and kBoxIds keeps a 0 in its unused first place. The lambda
    // copies i, so each box still reports its own index after the loop has ended.
    for (int i = 1; i <= 4; ++i) {
        auto* box = control<TextBox>("txtCRCPEnv", i);
        box->setAlignment(Qt::AlignRight);
        checkInput(box, mclsEAEnvironment, kBoxIds[i]);
        on(box, &TextBox::change, "txtCRCPEnv_Change", [this, i] { txtCRCPEnv_Change(i); });
    }
    for (int i = 0; i < 2; ++i)
        on(control<OptionButton>("optDate", i), &OptionButton::clickEvent, "optDate_Click",
           [this] { optDate_Click(); });
    on(control<DatePicker>("dtpMinTempDate"), &DatePicker::change, "dtpMinTempDate_Change",
       [this] { dtpMinTempDate_Change(); });
    onUnitChange("unitControl", -1, "unitControl_Change", [this](int32_t u) { unitControl_Change(u); });
    on(estimate, &QPushButton::clicked, "cmdDatabase_Click", [this] { cmdDatabase_Click(); });
}

void frm_CRCPEnv::Form_Unload() { mclsEAEnvironment.release(); }

void frm_CRCPEnv::setClsEAEnvironment(std::shared_ptr<kv3dom::clsEAEnvironment> environment) {
    bind(mclsEAEnvironment, std::move(environment), &frm_CRCPEnv::mclsEAEnvironment_DataChange,
         "mclsEAEnvironment_DataChange");
    // The unit list and the picker's latest date come first, and the values are then shown against
    // them. With a null object both calls return at once.
    InitControls();
    LoadAllData();
}

void frm_CRCPEnv::InitControls() {
    if (!mclsEAEnvironment) return;
    auto selector = unitSelector("unitControl");
    selector->Clear();
    // One property stands for all four temperatures here, because unitControl_Change gives the
    // four the same unit.
    const tProperty p = mclsEAEnvironment->GetPropUDT(sCriticalMinTemp);
    LoadUnits(*selector, p);
    selector->SetCurrentUnit(p.iUnit);
    const QDate c = pickerDate(mclsEAEnvironment->GetPropValue(dConstructionDate));
    auto* picker = control<DatePicker>("dtpMinTempDate");
    // The window closes the day before the first anniversary: construction on 10 June 2024 gives
    // 10 June 2025, then 9 June 2025.
    picker->setMaxDate(c.addYears(1));
    picker->setMaxDate(picker->maxDate().addDays(-1));
}

void frm_CRCPEnv::LoadAllData() {
    if (!mclsEAEnvironment) return;
    // Stands ahead of the first control change and lasts to the end of the function, so it covers
    // the unit texts as well.
    Refresh scope(*this);
    // The property count itself is included as an id. Ids the page does not show end in the
    // default case of RefreshProperty, so a new input on the page needs a case there to be loaded.
    for (int32_t id = sDaysBeforeFullStrength; id <= mclsEAEnvironment->iNumProperties(); ++id)
        RefreshProperty(id, mclsEAEnvironment->GetPropValue(id));
    ShowUnitTexts();
}

void frm_CRCPEnv::mclsEAEnvironment_DataChange(int32_t iPropID, const Variant& vData, const Variant&) {
    // Comes before the store below: for a new construction date it moves the picker's limits, and
    // the date stored is the one the picker holds after that.
    RefreshProperty(iPropID, vData);
    // A new construction date moved the coldest day's window: the date the picker now shows is
    // stored. Loading or binding the page stores nothing, so that showing an analysed strategy
    // never makes it a modified one (which would discard its results).
    if (iPropID == dConstructionDate)
        mclsEAEnvironment->SetPropValue(dMinTempDate, modelDate(control<DatePicker>("dtpMinTempDate")->value()), -1);
}

void frm_CRCPEnv::RefreshProperty(int32_t iPropID, const Variant& vData) {
    auto* picker = control<DatePicker>("dtpMinTempDate");
    switch (iPropID) {
    case sDaysBeforeFullStrength: {
        control<QLabel>("lblEndDate")->setText(QString::fromStdString(vData.toString()));
        const QDate c = pickerDate(mclsEAEnvironment->GetPropValue(dConstructionDate));
        // Val reads the number from the text and the cast drops a fraction, so 7 days with
        // construction on 1 June puts the earliest date at 8 June.
        picker->setMinDate(c.addDays(static_cast<qint64>(platform::automation::Val(vData.toString()))));
        break;
    }
    case sCriticalMinTemp:
    case sCriticalMaxTemp:
    case sNonCriticalMinTemp:
    case sNonCriticalMaxTemp: {
        // The search has no upper bound, so the case labels above must stay the ids found in
        // kBoxIds; a label without a table entry would run it past the end. sNonCriticalMinTemp,
        // for example, stops it at box 3.
        int box = 1;
        while (kBoxIds[box] != iPropID) ++box;
        // The echo of what is being typed leaves the box alone, so typing is not reformatted.
        auto* text = control<TextBox>("txtCRCPEnv", box);
        // Typing 7 stores the string "7", which equals the box's text and stays as it is, while a
        // number 7 from the object is shown as "7.0".
        if (!(vData.isString() && text->text().toStdString() == vData.text()))
            text->setText(QString::fromStdString(platform::automation::Format(vData, "0.0")));
        break;
    }
    case dMinTempDate: picker->setValue(pickerDate(vData)); break;
    case bEstimateDate: control<OptionButton>("optDate", 0)->setValue(vData.toBoolean()); break;
    case bUserDefinedDate:
        control<OptionButton>("optDate", 1)->setValue(vData.toBoolean());
        picker->setEnabled(vData.toBoolean());
        break;
    case dMinTempDateEstimated: control<QLabel>("Label1", 6)->setText(QString::fromStdString(vData.toString())); break;
    case dConstructionDate: {
        // The coldest day is looked for from 28 days after construction to a year after it; the
        // picker moves its date into that window.
        const QDate c = pickerDate(vData);
        // The order of the two limits keeps the earliest date from passing the latest one on the
        // way. Moving construction from 1 January 2024 to 1 March 2025 needs the new latest date,
        // 28 February 2026, in place first, because the new earliest one, 29 March 2025, lies
        // beyond the old latest, 31 December 2024. When the picker's date is already late enough,
        // the earliest date moves first.
        if (picker->value() < c.addDays(kCriticalDays)) {
            picker->setMaxDate(c.addYears(1));
            picker->setMaxDate(picker->maxDate().addDays(-1));
            picker->setMinDate(c.addDays(kCriticalDays));
        } else {
            picker->setMinDate(c.addDays(kCriticalDays));
            picker->setMaxDate(c.addYears(1).addDays(-1));
        }
        break;
    }
    default: break;
    }
}

void frm_CRCPEnv::ShowUnitTexts() {
    if (!mclsEAEnvironment) return;
    const auto definitions = gApplication ? gApplication->clsDefinitions() : nullptr;
    if (!definitions) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    // The lookup takes the unit number less one, so unit 1 reads text 0. The four labels share
    // this text, which is right as long as the four temperatures share a unit.
    const QString text =
        QString::fromStdString(definitions->sUnitText(mclsEAEnvironment->GetPropUDT(sCriticalMaxTemp).iUnit - 1));
    for (int i = 0; i < 4; ++i) control<QLabel>("lblTempUnit", i)->setText(text);
}

void frm_CRCPEnv::txtCRCPEnv_Change(int index) {
    WriteBack wb(*this);
    // Index 0 would pass the placeholder in kBoxIds as a property id, and 5 would read past the
    // table.
    if (!wb || !mclsEAEnvironment || index < 1 || index > 4) return;
    // The text goes in as a string, unconverted, which is the form RefreshProperty compares with
    // the box.
    mclsEAEnvironment->SetPropValue(kBoxIds[index],
                                    Variant(control<TextBox>("txtCRCPEnv", index)->text().toStdString()), -1);
}

void frm_CRCPEnv::optDate_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    // Both flags are written from the buttons' present state, so the one that was switched off is
    // stored as well.
    mclsEAEnvironment->SetPropValue(bEstimateDate, Variant(control<OptionButton>("optDate", 0)->value()), -1);
    mclsEAEnvironment->SetPropValue(bUserDefinedDate, Variant(control<OptionButton>("optDate", 1)->value()), -1);
}

void frm_CRCPEnv::dtpMinTempDate_Change() {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    mclsEAEnvironment->SetPropValue(dMinTempDate, modelDate(control<DatePicker>("dtpMinTempDate")->value()), -1);
}

void frm_CRCPEnv::unitControl_Change(int32_t iNewUnit) {
    WriteBack wb(*this);
    if (!wb || !mclsEAEnvironment) return;
    // Read once, so the four temperatures are handled with the same conversion choice.
    const bool b = unitSelector("unitControl")->bConvert();
    for (const int32_t id : {sCriticalMinTemp, sCriticalMaxTemp, sNonCriticalMinTemp, sNonCriticalMaxTemp})
        mclsEAEnvironment->SetUnit(id, iNewUnit, b);
    // Follows the loop because the labels take their text from the unit the object now holds.
    ShowUnitTexts();
}

void frm_CRCPEnv::cmdDatabase_Click() {
    if (!mclsEAEnvironment) return;
    // The object is updated first, and the reload then brings its values to the boxes.
    mclsEAEnvironment->LoadDailyTemperatures(false);
    LoadAllData();
}

}  // namespace kestravo3
