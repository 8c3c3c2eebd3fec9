/*
 * Edits the traffic inputs of one clsTrafficLoading through two option buttons, two text boxes and
 * a unit selector. User changes go to the object with SetPropValue, and changes the object reports
 * come back through RefreshProperty, which also serves the initial load. That method starts the
 * ESAL conversion too, except while LoadAllData holds it off with mbLoadingData. Form_Load has to
 * lay out the controls before an object is bound, because binding fills them at once.
 */
#include "app/views/materials/frm_TLGeneral.h"

#include <QWidget>

#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace tl = kv3dom;

namespace {

// The size ends exactly where Frame2 does: 120 + 5472 = 5592 across and 600 + 1512 = 2112 down.
constexpr int kWidth = 5592;
constexpr int kHeight = 2112;

// Names and indexes must match the lookups in the code below, with -1 for a control that is not in
// an array. Rows naming Frame2 are placed relative to that frame, so their tops start again near
// 0.
constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"Label2", 0, ControlKind::Label, nullptr, 120, 180, 1896, 192, "Mean Truck Tire Pressure:", kTransparent},
    {"txtESALs", 0, ControlKind::TextBox, nullptr, 3120, 120, 972, 285},
    {"unitControls", -1, ControlKind::UnitSelector, nullptr, 4140, 120, 1440, 312},
    {"Frame2", -1, ControlKind::Frame, nullptr, 120, 600, 5472, 1512, "Traffic Load Spectra"},
    {"optTLS", 0, ControlKind::OptionButton, "Frame2", 180, 300, 4152, 315, "User-Defined Spectra"},
    {"optTLS", 1, ControlKind::OptionButton, "Frame2", 180, 660, 4032, 315, "Estimate Spectra"},
    {"Label2", 1, ControlKind::Label, "Frame2", 420, 1080, 2340, 192, "Annual ESALs (Design Lane):", kTransparent},
    {"txtESALs", 1, ControlKind::TextBox, "Frame2", 3000, 1020, 972, 285},
};

// Empty and null count as false and are tested first, so toBoolean() sees neither.
bool boolOf(const Variant& v) { return !v.isEmpty() && !v.isNull() && v.toBoolean(); }

}  // namespace

frm_TLGeneral::frm_TLGeneral(QWidget* parent) : ChildForm(kWidth, kHeight, kWidth, kHeight, parent) {}

void frm_TLGeneral::SetLocationTitle() { SetLocationLabel("Traffic Loading - General"); }

void frm_TLGeneral::Form_Load() {
    layoutControls(kControls);
    for (int i : {0, 1}) {
        control<TextBox>("txtESALs", i)->setAlignment(Qt::AlignRight);
        // Box 0 is the tire pressure and box 1 the annual ESALs; txtESALs_Change repeats this
        // pairing, so change both together.
        checkInput(control<TextBox>("txtESALs", i), mclsTrafficLoading, i == 0 ? tl::sTirePressure : tl::sAnnualESALs);
        on(control<TextBox>("txtESALs", i), &TextBox::change, "txtESALs_Change", [this, i] { txtESALs_Change(i); });
        // No index is passed, because the handler writes the state of both buttons.
        on(control<OptionButton>("optTLS", i), &OptionButton::clickEvent, "optTLS_Click", [this] { optTLS_Click(); });
    }
    onUnitChange("unitControls", -1, "unitControls_Change", [this](int32_t unit) { unitControls_Change(unit); });
}

void frm_TLGeneral::Form_Unload() { mclsTrafficLoading.release(); }

void frm_TLGeneral::setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic) {
    bind(mclsTrafficLoading, std::move(traffic), &frm_TLGeneral::mclsTrafficLoading_DataChange,
         "mclsTrafficLoading_DataChange");
    // A newly bound object gets its own first warning, even if the previous one had already
    // failed.
    mbFailureWarned = false;
    InitControls();
    LoadAllData();
}

void frm_TLGeneral::InitControls() {
    if (!mclsTrafficLoading) return;
    auto selector = unitSelector("unitControls");
    // Emptied first, so that binding a second object does not start from the units of the first.
    selector->Clear();
    LoadUnits(*selector, mclsTrafficLoading->GetPropUDT(tl::sTirePressure));
}

void frm_TLGeneral::LoadAllData() {
    static constexpr int32_t kOrder[] = {tl::bEnterSpectra, tl::bEstimateSpectra, tl::sAnnualESALs, tl::sTirePressure};
    if (!mclsTrafficLoading) return;
    Refresh scope(*this);
    // Two of the loaded properties call ConvertESALs; the flag makes it return at once, so showing
    // stored data does not recalculate it.
    mbLoadingData = true;
    try {
        loadProperties(
            mclsTrafficLoading, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); },
            kOrder);
        unitSelector("unitControls")->SetCurrentUnit(mclsTrafficLoading->GetPropUDT(tl::sTirePressure).iUnit);
    } catch (...) {
        // Without this reset a failed load would leave ConvertESALs switched off until a later
        // load succeeded.
        mbLoadingData = false;
        throw;
    }
    mbLoadingData = false;
}

void frm_TLGeneral::mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_TLGeneral::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    switch (iPropID) {
    case tl::bEnterSpectra:
        control<OptionButton>("optTLS", 0)->setValue(boolOf(vData));
        // Only the option that became true sets the entry state, so a false value for one mode
        // cannot undo what the other has set.
        if (boolOf(vData)) EnableESALEntry(false);
        return;
    case tl::bEstimateSpectra:
        control<OptionButton>("optTLS", 1)->setValue(boolOf(vData));
        if (boolOf(vData)) EnableESALEntry(true);
        mbFailureWarned = false;  // a new mode: its first failure warns
        ConvertESALs();
        return;
    case tl::sAnnualESALs:
        control<TextBox>("txtESALs", 1)->setText(QString::fromStdString(vData.toString()));
        ConvertESALs();
        return;
    case tl::sTirePressure: control<TextBox>("txtESALs", 0)->setText(QString::fromStdString(vData.toString())); return;
    default: return;
    }
}

// With three failing keystrokes in a row, the first call passes true and sets mbFailureWarned, and
// the next two pass false. A success clears the flag, so the failure after it warns again.
void frm_TLGeneral::ConvertESALs() {
    if (mbLoadingData || !mclsTrafficLoading) return;
    // The first failure of a run warns; the log holds the cause of every one.
    if (EstimateTrafficWithWarning(*mclsTrafficLoading.object(), !mbFailureWarned)) mbFailureWarned = false;
    else mbFailureWarned = true;
}

void frm_TLGeneral::EnableESALEntry(bool enabled) {
    controlWidget("Label2", 1)->setEnabled(enabled);
    control<TextBox>("txtESALs", 1)->setEnabled(enabled);
}

// Clicking button 1 stores bEnterSpectra false and then bEstimateSpectra true, which keeps the two
// stored flags in step. The WriteBack test drops clicks caused by the page's own refresh. The
// index -1 addresses a property that is not an array.
void frm_TLGeneral::optTLS_Click() {
    WriteBack wb(*this);
    if (!wb || !mclsTrafficLoading) return;
    mclsTrafficLoading->SetPropValue(tl::bEnterSpectra, Variant(control<OptionButton>("optTLS", 0)->value()), -1);
    mclsTrafficLoading->SetPropValue(tl::bEstimateSpectra, Variant(control<OptionButton>("optTLS", 1)->value()), -1);
}

// Runs on each change of the text and hands it over as typed, with no parsing here.
void frm_TLGeneral::txtESALs_Change(int index) {
    WriteBack wb(*this);
    if (!wb || !mclsTrafficLoading) return;
    const int32_t id = index == 0 ? tl::sTirePressure : tl::sAnnualESALs;
    mclsTrafficLoading->SetPropValue(id, Variant(control<TextBox>("txtESALs", index)->text().toStdString()), -1);
}

void frm_TLGeneral::unitControls_Change(int32_t iNewUnit) {
    // The selector is filled only for a bound object, but its event is connected from Form_Load
    // on, hence the test.
    if (!mclsTrafficLoading) return;
    mclsTrafficLoading->SetUnit(tl::sTirePressure, iNewUnit, unitSelector("unitControls")->bConvert());
}

}  // namespace kestravo3
