/*
 * Keeps the program's options in memory between a load from the registry and a save back, and
 * stores window positions beside them. The constructor opens the Options key and loads; the
 * destructor saves whatever the setters changed. ReadOption and WriteOption carry values as text,
 * which ConvertToType turns back by type code. Two flags record changes: one decides whether the
 * data folder is written, the other stays set until a caller clears it. The window methods open a
 * separate key for each form.
 */
#include "mix/model/clsOptions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "mix/model/mod_Utility.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/MenuItemArray.h"
#include "platform/forms/Twips.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVRegistry.h"

namespace ovvantodom {

using namespace platform::automation;
namespace forms = platform::forms;

namespace {

// The type codes must match the case labels in ConvertToType.
constexpr int32_t kTypeLong = 3;
constexpr int32_t kTypeString = 8;
constexpr int32_t kTypeBoolean = 11;
// These state numbers are stored as WindowState, so changing one would misread positions already
// saved.
constexpr int32_t kStateNormal = 0;
constexpr int32_t kStateMinimized = 1;
constexpr int32_t kStateMaximized = 2;

// The two key parts are joined as they stand, so subKey must bring its own leading backslash.
std::shared_ptr<ovutillib::clsOVRegistry> openKey(const std::string& subKey) {
    auto key = std::make_shared<ovutillib::clsOVRegistry>();
    key->SetAutoCreate(true);
    key->SetRoot(ovutillib::HkeyCurrentUser);
    key->SetKey(std::string(kVantoRegistryKey) + subKey);
    return key;
}

std::string windowPosKey(const std::string& sFormKey) { return "\\WindowPos\\" + sFormKey; }

std::string defaultDataPath() {
    return ovutillib::pathtext::AddDirSep(ovutillib::clsOVFileLibrary().GetSpecialFolder(ovutillib::FolderDocuments));
}

// The screen's size in twips.
forms::TwipRect screenTwips(const QWidget& frm) {
    const QScreen* screen = frm.screen() ? frm.screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    return forms::toTwips(QRect(QPoint(0, 0), screen->geometry().size()));
}

int32_t windowStateOf(const QWidget& frm) {
    // In Qt a window minimized while maximized can carry both flags; testing this one first stores
    // it as maximized.
    if (frm.isMaximized()) return kStateMaximized;
    if (frm.isMinimized()) return kStateMinimized;
    return kStateNormal;
}

}  // namespace

// LoadOptions reads through registry_, so the key must be opened first.
clsOptions::clsOptions() : registry_(openKey("\\Options")) { LoadOptions(); }

clsOptions::~clsOptions() {
    // An exception leaving a destructor would end the program, so a failed save is swallowed.
    try {
        SaveOptions();
    } catch (...) {
        // Released while the program ends: nothing left to tell.
    }
}

Variant clsOptions::ReadOption(const std::string& sName, const Variant& vDefault, int32_t iType) const {
    const std::string text = registry_->GetValue(Variant(sName));
    if (text.empty()) return vDefault;
    try {
        // For the Long code a text that is no number converts to 0 without an error, so "abc"
        // gives 0 and not vDefault.
        return ConvertToType(Variant(text), iType);
    } catch (const ComError&) {
        return vDefault;  // a stored text that is no value of the type (a Boolean "yes")
    }
}

void clsOptions::WriteOption(const std::string& sName, const Variant& vValue) {
    // Once deleted, the option reads as its default again.
    if (vValue.isString() && vValue.text().empty()) {
        registry_->DeleteValue(sName);
        return;
    }
    registry_->SetValue(Variant(sName), vValue.toString());
}

void clsOptions::LoadOptions() {
    registry_->Refresh();
    bHasPrintPreview_ = ReadOption("HasPrintPreview", Variant(false), kTypeBoolean).toBoolean();
    bCreateNewProject_ = ReadOption("CreateNewProject", Variant(true), kTypeBoolean).toBoolean();
    sDefaultDataPath_ = ReadOption("DefaultDataPath", Variant(defaultDataPath()), kTypeString).toString();
    // The path now matches the stored or default one, so there is nothing to write back.
    // bUnitsChanged_ is left alone, since it concerns conversion and not saving.
    bDefaultPathChanged_ = false;
    iNumMRUFiles_ = ReadOption("NumMRUFiles", Variant(int32_t{4}), kTypeLong).toLong();
    bMetric_ = ReadOption("bMetric", Variant(true), kTypeBoolean).toBoolean();
    bUSCS_ = ReadOption("bUSCS", Variant(false), kTypeBoolean).toBoolean();
    bHints_ = ReadOption("bHints", Variant(true), kTypeBoolean).toBoolean();
}

void clsOptions::SaveOptions() {
    WriteOption("HasPrintPreview", Variant(bHasPrintPreview_));
    WriteOption("CreateNewProject", Variant(bCreateNewProject_));
    // Writing only a changed path keeps the computed documents folder out of the registry, so a
    // user who never chose a folder gets the current one at each load.
    if (bDefaultPathChanged_) {
        WriteOption("DefaultDataPath", Variant(sDefaultDataPath_));
        // Cleared after the write, so if that throws, the next save tries again.
        bDefaultPathChanged_ = false;
    }
    WriteOption("NumMRUFiles", Variant(iNumMRUFiles_));
    WriteOption("bMetric", Variant(bMetric_));
    WriteOption("bUSCS", Variant(bUSCS_));
    WriteOption("bHints", Variant(bHints_));
}

void clsOptions::SetsDefaultDataPath(const std::string& value) {
    if (value == sDefaultDataPath_) return;
    sDefaultDataPath_ = value;
    bDefaultPathChanged_ = true;
}

// Switching off and on again leaves the flag set although the value is back where it began: it
// records that a change took place, not a difference.
void clsOptions::SetbMetric(bool value) {
    if (value == bMetric_) return;
    bMetric_ = value;
    bUnitsChanged_ = true;
}

// Shares its flag with SetbMetric, so a change to either marks the units as changed. Nothing here
// stops both systems from being on together.
void clsOptions::SetbUSCS(bool value) {
    if (value == bUSCS_) return;
    bUSCS_ = value;
    bUnitsChanged_ = true;
}

// The path, limit and display mode are set before the list is loaded, and the menu is filled last
// from the result. SetiNumMRUFiles alone does not reach the list; this has to run again.
void clsOptions::InitMRU(ovutillib::clsOVMRU& ao_OVMRUFileList, forms::MenuItemArray& ao_Menu) const {
    ao_OVMRUFileList.SetsRegPath(std::string(kVantoRegistryKey) + "\\Recent File List");
    ao_OVMRUFileList.SetiMaxMRUFiles(iNumMRUFiles_);
    ao_OVMRUFileList.SetbShowAllPaths(true);
    ao_OVMRUFileList.LoadRegMRU();
    ao_OVMRUFileList.FillFormMRUMenu(ao_Menu);
}

void clsOptions::GetRegFormPosition(QWidget& frm, const std::string& sFormKey) const {
    try {
        const auto key = openKey(windowPosKey(sFormKey));
        const auto number = [&](const char* name) { return Val(key->GetValue(Variant(name))); };
        const double top = number("Top");
        const double left = number("Left");
        const double width = number("Width");
        const double height = number("Height");
        const int32_t state = RoundHalfEvenToLong(number("WindowState"));
        const forms::TwipRect screen = screenTwips(frm);
        const forms::TwipRect now = forms::geometryTwips(frm);
        // Keeps the size and halves the spare room: a 12000 by 8000 window on a 28800 by 16200
        // screen goes to left 8400, top 4100.
        const auto centre = [&] {
            forms::moveTwips(frm, (screen.width - now.width) / 2, (screen.height - now.height) / 2);
        };
        // The saved rectangle is ignored here, and the window is centred before its state changes.
        if (state == kStateMaximized) {
            centre();
            frm.setWindowState(frm.windowState() | Qt::WindowMaximized);
            return;
        }
        // A stored state of 1 comes here too, so a window saved minimized gets its last normal
        // rectangle. That must fit the screen whole: left 20000 plus width 10000 is 30000, which
        // on a 28800 screen means centring instead.
        if (left >= 0 && top >= 0 && left + width <= screen.width && top + height <= screen.height) {
            // With nothing saved, all the numbers are 0: the bounds test passes and the window
            // moves to 1000, 1000 with its size unchanged.
            if (width > 0 && height > 0)
                forms::setGeometryTwips(frm, {RoundHalfEvenToLong(left), RoundHalfEvenToLong(top),
                                              RoundHalfEvenToLong(width), RoundHalfEvenToLong(height)});
            else forms::moveTwips(frm, 1000, 1000);
        } else {
            centre();
        }
    } catch (...) {
        // The window stays where it was.
    }
}

void clsOptions::SaveRegFormPosition(const QWidget& frm, const std::string& sFormKey) const {
    try {
        const auto key = openKey(windowPosKey(sFormKey));
        const int32_t state = windowStateOf(frm);
        // The rectangle of a maximized or minimized window is not the one to restore, so the last
        // normal one stays stored and only the state is updated.
        if (state == kStateNormal) {
            const forms::TwipRect r = forms::geometryTwips(frm);
            key->SetValue(Variant("Top"), std::to_string(r.top));
            key->SetValue(Variant("Left"), std::to_string(r.left));
            key->SetValue(Variant("Width"), std::to_string(r.width));
            key->SetValue(Variant("Height"), std::to_string(r.height));
        }
        key->SetValue(Variant("WindowState"), std::to_string(state));
    } catch (...) {
        // Not saved: the window opens where it was last saved.
    }
}

const MemberTable& clsOptions::memberTable() const {
    using C = clsOptions;
    // ReadOption, WriteOption, InitMRU, the window methods and bUnitsChanged are not published by
    // name. bDefaultPathChanged has a getter only, because loading, saving and the path setter
    // maintain it.
    static const MemberTable table("clsOptions", {
                                                     method<&C::LoadOptions>("LoadOptions"),
                                                     method<&C::SaveOptions>("SaveOptions"),
                                                     getter<&C::sDefaultDataPath>("sDefaultDataPath"),
                                                     letter<&C::SetsDefaultDataPath>("sDefaultDataPath"),
                                                     getter<&C::bMetric>("bMetric"),
                                                     letter<&C::SetbMetric>("bMetric"),
                                                     getter<&C::bUSCS>("bUSCS"),
                                                     letter<&C::SetbUSCS>("bUSCS"),
                                                     getter<&C::bHasPrintPreview>("bHasPrintPreview"),
                                                     letter<&C::SetbHasPrintPreview>("bHasPrintPreview"),
                                                     getter<&C::bCreateNewProject>("bCreateNewProject"),
                                                     letter<&C::SetbCreateNewProject>("bCreateNewProject"),
                                                     getter<&C::iNumMRUFiles>("iNumMRUFiles"),
                                                     letter<&C::SetiNumMRUFiles>("iNumMRUFiles"),
                                                     getter<&C::bHints>("bHints"),
                                                     letter<&C::SetbHints>("bHints"),
                                                     getter<&C::bDefaultPathChanged>("bDefaultPathChanged"),
                                                 });
    return table;
}

}  // namespace ovvantodom
