/*
 * Keeps the user's option values and window positions in the registry. Building the object opens
 * the options key and LoadOptions fills the fields by walking one static table; releasing it runs
 * SaveOptions, which looks up rows in the same table by name. Both go through registry_, so it
 * must be open before either runs and must outlive the final save. The position routines don't use
 * registry_: each call opens its own registry object, measures in twips and swallows exceptions.
 */
#include "app/frame/services/clsKV3Options.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/mod_Utililty.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/Twips.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVRegistry.h"

namespace kestravo3 {
namespace pa = platform::automation;
namespace forms = platform::forms;

namespace {

// Type codes handed to CoerceVariant, which turns the registry's text into a Boolean, a text or a
// number.
constexpr int32_t kBoolean = 11;
constexpr int32_t kText = 8;
constexpr int32_t kLong = 3;

std::string optionsKey() { return std::string(kProgramRegistryKey) + "\\Options"; }
std::string positionKey(const std::string& formKey) {
    return std::string(kProgramRegistryKey) + "\\WindowPos\\" + formKey;
}

// A function-local static is built on first use, so a replacement can be installed at any time.
// One source serves every clsKV3Options object, and an empty function means the primary screen.
clsKV3Options::ScreenSize& screenSizeSource() {
    static clsKV3Options::ScreenSize source;
    return source;
}

// The screen's size in twips.
QSize screenTwips() {
    if (const auto& source = screenSizeSource()) return source();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the result is Qt's invalid size, -1 by -1, so a stored rectangle with
    // non-negative sides never passes the fit test in GetRegFormPosition.
    if (!screen) return {};
    const QSize pixels = screen->geometry().size();
    return {forms::pixelsToTwips(pixels.width()), forms::pixelsToTwips(pixels.height())};
}

// A registry object of its own on a window's position key, created when missing.
std::shared_ptr<ovutillib::clsOVRegistry> openPositionKey(const std::string& formKey) {
    auto registry = std::dynamic_pointer_cast<ovutillib::clsOVRegistry>(
        ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVRegistry"));
    // A null result tells the position routines to do nothing.
    if (!registry) return nullptr;
    // Auto-create is switched on before the key is named, so it is already in force when SetKey
    // runs.
    registry->SetAutoCreate(true);
    registry->SetRoot(ovutillib::HkeyCurrentUser);
    registry->SetKey(positionKey(formKey));
    return registry;
}

// Minimised is tested first because Qt can hold both state bits at once: a maximised window that
// was then minimised gives 1, not 2.
int32_t windowStateOf(const QWidget& form) {
    if (form.isMinimized()) return 1;
    if (form.isMaximized()) return 2;
    return 0;
}

// Centres the window on the screen with its current size.
void centre(QWidget& form, const QSize& screen) {
    // On a screen 28800 twips wide, a window of 9600 gets left = (28800 - 9600) * 0.5 = 9600. A
    // window wider than the screen gets a negative left, so it overhangs equally on both sides.
    const forms::TwipRect r = forms::geometryTwips(form);
    forms::moveTwips(form, static_cast<int>((screen.width() - r.width) * 0.5),
                     static_cast<int>((screen.height() - r.height) * 0.5));
}

}  // namespace

// One stored option: its registry value, type code and field; the default is the field's
// value before the first read (the member initialisers), kept in the table below.
struct clsKV3Options::Option {
    // A null name marks the end of the table.
    const char* name;
    int32_t type;
    // Exactly one of the three member pointers is set in each named row. It decides how the option
    // is read and written, so it has to agree with the type code.
    bool clsKV3Options::*flag;
    std::string clsKV3Options::*text;
    int32_t clsKV3Options::*number;
    // Used for flag rows only, as defaultNumber is for number rows; text rows carry no default,
    // LoadOptions supplies it.
    bool defaultFlag;
    int32_t defaultNumber;
};

// A null name returns the first row, from which a caller walks until the row whose name is null.
// Otherwise the match is exact, including case, and an unknown name gives nullptr.
const clsKV3Options::Option* clsKV3Options::findOption(const char* name) {
    using C = clsKV3Options;
    // The options in the order LoadOptions reads them, with their defaults.
    static const Option table[] = {
        {"PromptAnalysisSave", kBoolean, &C::bPromptAnalysisSave_, nullptr, nullptr, true, 0},
        {"EAJPCPFill", kBoolean, &C::bEAJPCPFill_, nullptr, nullptr, true, 0},
        {"HasPrintPreview", kBoolean, &C::bHasPrintPreview_, nullptr, nullptr, false, 0},
        {"CreateNewProject", kBoolean, &C::bCreateNewProject_, nullptr, nullptr, true, 0},
        {"FillStrategy", kBoolean, &C::bFillStrategy_, nullptr, nullptr, true, 0},
        {"ShowStatusBar", kBoolean, &C::bShowStatusBar_, nullptr, nullptr, true, 0},
        {"ShowValidation", kBoolean, &C::bShowValidation_, nullptr, nullptr, true, 0},
        {"MRUFullPaths", kBoolean, &C::bMRUFullPaths_, nullptr, nullptr, true, 0},
        {"EnvDataPath", kText, nullptr, &C::sEnvDataPath_, nullptr, false, 0},
        {"EngineerName", kText, nullptr, &C::sEngineerName_, nullptr, false, 0},
        {"DefaultDataFilePath", kText, nullptr, &C::sDefaultDataFilePath_, nullptr, false, 0},
        {"NumMRUFiles", kLong, nullptr, nullptr, &C::iNumMRUFiles_, false, 4},
        {"SaveWindowPos", kBoolean, &C::bSaveWindowPos_, nullptr, nullptr, true, 0},
        {"Metric", kBoolean, &C::bMetric_, nullptr, nullptr, false, 0},
        {"USCS", kBoolean, &C::bUSCS_, nullptr, nullptr, true, 0},
        {nullptr, 0, nullptr, nullptr, nullptr, false, 0},
    };
    if (!name) return table;
    for (const Option* o = table; o->name; ++o)
        if (std::string_view(o->name) == name) return o;
    return nullptr;
}

void clsKV3Options::setScreenSize(ScreenSize size) { screenSizeSource() = std::move(size); }

// If opening or loading throws, the object was never fully constructed, so the destructor doesn't
// run and no half-loaded fields are written over the stored options.
clsKV3Options::clsKV3Options() {
    if (!OpenOptionsKey())
        throw pa::ComError(static_cast<int32_t>(ovutillib::REG_ERROR_OPEN_FAIL), "clsKV3Options",
                           "The options key could not be opened.");
    LoadOptions();
}

clsKV3Options::~clsKV3Options() {
    // An exception leaving a destructor would end the program, so a failed save is dropped here.
    // The registry object is released only afterwards because SaveOptions still needs it.
    try {
        SaveOptions();
    } catch (...) {
        // The options stay as they were stored.
    }
    registry_.reset();
}

// Calling it again with the key open does nothing. A failure clears registry_, so a later call
// starts afresh and GetOptionValue and SetOptionValue raise error 91 instead of using a
// half-prepared object.
bool clsKV3Options::OpenOptionsKey() {
    if (registry_) return true;
    try {
        registry_ = std::dynamic_pointer_cast<ovutillib::clsOVRegistry>(
            ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVRegistry"));
        // When the factory gives no usable object, one is made directly.
        if (!registry_) registry_ = std::make_shared<ovutillib::clsOVRegistry>();
        registry_->SetAutoCreate(true);
        registry_->SetRoot(ovutillib::HkeyCurrentUser);
        registry_->SetKey(optionsKey());
        return true;
    } catch (...) {
        registry_.reset();
        return false;
    }
}

// Reads the value as text and converts it to the type code. An empty text counts as missing and
// gives the default: NumMRUFiles stored as "6" gives 6, while an empty one gives 4.
clsKV3Options::Variant clsKV3Options::GetOptionValue(const std::string& name, const Variant& defaultValue,
                                                     int32_t iType) const {
    if (!registry_) throw pa::ComError(91, "clsKV3Options", "Object variable or With block variable not set");
    const std::string text = registry_->GetValue(Variant(name));
    if (text.empty()) return defaultValue;
    Variant value = CoerceVariant(Variant(text), iType);
    // A stored Boolean that is neither a Boolean text nor a number keeps the default.
    if (iType == kBoolean && value.type() != pa::VarType::Boolean) return defaultValue;
    return value;
}

// An empty text deletes the value, so the next load finds nothing and takes the default. Clearing
// DefaultDataFilePath therefore brings back the documents folder at the next start.
void clsKV3Options::SetOptionValue(const std::string& name, const Variant& value) {
    if (!registry_) throw pa::ComError(91, "clsKV3Options", "Object variable or With block variable not set");
    if (value.isString() && value.text().empty()) {
        registry_->DeleteValue(name);
        return;
    }
    std::string text;
    // Booleans are stored as these fixed words, which CoerceVariant recognises when the option is
    // read back.
    if (value.type() == pa::VarType::Boolean) text = value.toBoolean() ? "True" : "False";
    else text = value.toString();
    registry_->SetValue(Variant(name), text);
}

// The name must be one from the table, since the row is used without a test.
void clsKV3Options::writeOption(const char* name) {
    const Option* o = findOption(name);
    if (o->flag) SetOptionValue(o->name, Variant(this->*(o->flag)));
    else if (o->text) SetOptionValue(o->name, Variant(this->*(o->text)));
    else SetOptionValue(o->name, Variant(this->*(o->number)));
}

// Overwrites every option field, including changes not yet saved, and needs registry_ to be open.
void clsKV3Options::LoadOptions() {
    ovutillib::clsOVFileLibrary files;
    const std::string documents = files.AddDirSep(files.GetSpecialFolder(ovutillib::FolderDocuments));
    for (const Option* o = findOption(nullptr); o->name; ++o) {
        if (o->flag) {
            this->*(o->flag) = GetOptionValue(o->name, Variant(o->defaultFlag), o->type).toBoolean();
        } else if (o->text) {
            // Only the data file folder has a computed default; the other text options start
            // empty.
            const std::string defaultText = o->text == &clsKV3Options::sDefaultDataFilePath_ ? documents : "";
            this->*(o->text) = GetOptionValue(o->name, Variant(defaultText), o->type).toString();
        } else {
            this->*(o->number) = GetOptionValue(o->name, Variant(o->defaultNumber), o->type).toLong();
        }
    }
    // The field now holds what is stored or the default, so nothing is pending. A default folder
    // is thus not written until the setter changes it.
    bDefaultDataFilePathDirty_ = false;
}

void clsKV3Options::SaveOptions() {
    for (const char* name :
         {"PromptAnalysisSave", "Metric", "USCS", "EAJPCPFill", "HasPrintPreview", "CreateNewProject"})
        writeOption(name);
    if (bDefaultDataFilePathDirty_) {
        writeOption("DefaultDataFilePath");
        gsPathDefaultData = sDefaultDataFilePath_;
        bDefaultDataFilePathDirty_ = false;
    }
    writeOption("EngineerName");
    // EnvDataPath has no changed flag; the field is compared with the registry instead. A
    // difference is written and raises bInitMap_, which is not cleared here.
    const std::string stored = GetOptionValue("EnvDataPath", Variant(std::string()), kText).toString();
    if (sEnvDataPath_ != stored) {
        writeOption("EnvDataPath");
        bInitMap_ = true;
    }
    for (const char* name :
         {"FillStrategy", "ShowStatusBar", "MRUFullPaths", "NumMRUFiles", "ShowValidation", "SaveWindowPos"})
        writeOption(name);
    registry_->Refresh();
}

void clsKV3Options::sDefaultDataFilePath(const std::string& v) {
    // Compared before the assignment, while the old text is still there. Setting a folder and then
    // setting the first one back leaves the flag raised, so the next save still writes it.
    if (v != sDefaultDataFilePath_) bDefaultDataFilePathDirty_ = true;
    sDefaultDataFilePath_ = v;
}

// State 2 ignores the stored rectangle; every other state, minimised included, goes by the
// rectangle.
void clsKV3Options::GetRegFormPosition(QWidget& form, const std::string& formKey) {
    try {
        auto registry = openPositionKey(formKey);
        if (!registry) return;
        // A missing value reads as 0. With nothing stored, all four numbers are 0, which passes
        // the fit test on a real screen, and the zero size then sends the window to 1000, 1000 at
        // its current size.
        auto number = [&](const char* name) {
            return static_cast<float>(pa::Val(registry->GetValue(Variant(std::string(name)))));
        };
        const float top = number("Top"), left = number("Left"), width = number("Width"), height = number("Height");
        int32_t state = 0;
        const std::string stateText = registry->GetValue(Variant(std::string("WindowState")));
        if (!stateText.empty()) state = pa::RoundHalfEvenToLong(pa::Val(stateText));
        registry.reset();

        const QSize screen = screenTwips();
        if (state == 2) {
            // Centred before the maximised bit is added, so the move applies to the normal window.
            // The other state bits are kept.
            centre(form, screen);
            form.setWindowState(form.windowState() | Qt::WindowMaximized);
            return;
        }
        // The whole rectangle must lie on the screen, edges included. On a width of 28800, left
        // 20000 with width 9600 ends at 29600, so the window is centred and the stored size is not
        // used.
        if (left >= 0 && top >= 0 && left + width <= screen.width() && top + height <= screen.height()) {
            if (width > 0 && height > 0)
                forms::setGeometryTwips(form, {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                                               static_cast<int>(height)});
            else forms::moveTwips(form, 1000, 1000);
        } else {
            centre(form, screen);
        }
    } catch (...) {
        // The window keeps its place.
    }
}

void clsKV3Options::SaveRegFormPosition(QWidget& form, const std::string& formKey) {
    try {
        auto registry = openPositionKey(formKey);
        if (!registry) return;
        const int32_t state = windowStateOf(form);
        // A minimised or maximised window leaves the stored rectangle alone, so the last normal
        // position survives for a later restore.
        if (state == 0) {
            const forms::TwipRect r = forms::geometryTwips(form);
            registry->SetValue(Variant(std::string("Top")), pa::SingleText(static_cast<float>(r.top)));
            registry->SetValue(Variant(std::string("Left")), pa::SingleText(static_cast<float>(r.left)));
            registry->SetValue(Variant(std::string("Width")), pa::SingleText(static_cast<float>(r.width)));
            registry->SetValue(Variant(std::string("Height")), pa::SingleText(static_cast<float>(r.height)));
        }
        registry->SetValue(Variant(std::string("WindowState")), std::to_string(state));
    } catch (...) {
        // The registry keeps its old values.
    }
}

}  // namespace kestravo3
