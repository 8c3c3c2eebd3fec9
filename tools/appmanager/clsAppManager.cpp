/*
 * Implements the object through which a client, or the program running alone, drives the
 * application manager window. StartApp must come first, since it makes the window and the file
 * library; ShowForm, SetSection and setting the event log raise error 91 without a window. The
 * window, the loader and the checker work on one shared ManagerState, so a log set here reaches
 * them all. The window goes through CloseApp or by the user closing it, and both ways tell the
 * process's windowUnloaded hook. Main shows the full order of calls for a run without clients.
 */
#include "tools/appmanager/clsAppManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/SystemPath.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVWindowLibrary.h"
#include "tools/appmanager/FileChecker.h"
#include "tools/appmanager/clsXMLFunctions.h"
#include "tools/appmanager/colFiles.h"
#include "tools/appmanager/mod_Main.h"

namespace appdesk {

using namespace platform::automation;

namespace {

constexpr const char* kTitle = "Application Manager";
// The window's size as used for centring it in ShowForm; it does not set the size.
constexpr int kFormWidthTwips = 8904;
constexpr int kFormHeightTwips = 6960;
constexpr int32_t kOkCancel = 1;
constexpr int32_t kOk = 1;

[[noreturn]] void raiseNoWindow() {
    throw ComError(91, "clsAppManager", "Object variable or With block variable not set");
}

}  // namespace

// Unloading happens at once, while the memory is freed later by the Qt event loop.
void clsAppManager::WindowDeleter::operator()(frm_Main* w) const {
    if (!w) return;
    w->unload();
    w->deleteLater();  // it may be inside one of its own handlers
}

// The state points back with a plain pointer, which the destructor clears before the object goes.
clsAppManager::clsAppManager() { state_->manager = this; }

// The window goes first because it works on the same state; only then are the state's parts
// released.
clsAppManager::~clsAppManager() {
    CloseApp();
    // An answer of the client may still hold the state: it finds no manager and nothing to use.
    ManagerState& state = *state_;
    state.manager = nullptr;
    state.eventLog.reset();
    state.files.reset();
    state.reader.reset();
    state.fileLibrary.reset();
}

frm_Main& clsAppManager::requireWindow() const {
    if (!window_) raiseNoWindow();
    return *window_;
}

// Does nothing without a window, so the destructor can call it after a client already has. The
// hook runs after the reset, so that it finds the window gone when it decides whether the process
// may end.
void clsAppManager::CloseApp() {
    if (!window_) return;
    window_->callerGone();  // the watch goes off; the window may close now
    window_.reset();        // unloaded
    if (appState().windowUnloaded) appState().windowUnloaded();
}

// Called from the window's own handler, which is why its deleter must not free it directly.
void clsAppManager::windowClosed() {
    // The user closed the window (watch off): it is unloaded as by CloseApp.
    window_.reset();
    if (appState().windowUnloaded) appState().windowUnloaded();
}

// A window already visible is only brought to the front and keeps its place; one that is hidden
// gets its title and is centred.
void clsAppManager::ShowForm() {
    frm_Main& window = requireWindow();
    const auto library = std::dynamic_pointer_cast<ovutillib::clsOVWindowLibrary>(
        mod_Main::CreateObjectSafe("projOVUtilityLibrary.clsOVWindowLibrary"));
    if (!library) throw ComError(errors::CannotCreateObject, "clsAppManager", "Could not create the window library");
    // Loaded before its handle is taken and before it is moved, so the window is complete when
    // shown.
    window.ensureLoaded();
    const int32_t handle = platform::forms::windowHandle(&window);
    if (window.isVisible()) {
        library->ForceForeground(handle);
        return;
    }
    // Applies a title that was set before the window existed.
    if (!sTitle_.empty()) window.setWindowTitle(QString::fromStdString(sTitle_));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const double perPixel = platform::forms::twipsPerPixel;
    // Half the free width, turned from twips into pixels in one division. At 15 twips per pixel a
    // screen of 1024 by 768 gives (15360 - 8904) / 30 = 215 for left and (11520 - 6960) / 30 = 152
    // for top.
    const int32_t left = IntegerDivide(platform::forms::pixelsToTwips(area.width()) - kFormWidthTwips, 2 * perPixel);
    const int32_t top = IntegerDivide(platform::forms::pixelsToTwips(area.height()) - kFormHeightTwips, 2 * perPixel);
    library->ShowWindowAndMove(handle, top, left);
    // On a screen smaller than the window the values above are negative, so the fitting has to
    // come after the move.
    platform::forms::fitWindowToScreen(window);  // a screen smaller than the window
}

void clsAppManager::clsEventLog(std::shared_ptr<EventLogPort> log) {
    // Asked for first, so that a call without a window fails before the old log is replaced.
    frm_Main& window = requireWindow();
    state_->eventLog = log;
    if (state_->reader) state_->reader->clsEventLog(log);  // the loader's failures go to the new log
    // With no log the window is not told, and it keeps the list it already has.
    if (log) window.colEvents(log->colEvents());
}

// Allowed at any time: without a window the title is kept until ShowForm.
void clsAppManager::sTitle(std::string value) {
    sTitle_ = std::move(value);
    if (window_) window_->setWindowTitle(QString::fromStdString(sTitle_));
}

// The section is remembered only when there is a window, because requireWindow raises first.
void clsAppManager::SetSection(int16_t ai_eSection) {
    frm_Main& window = requireWindow();
    iStartSection_ = ai_eSection;
    window.ensureLoaded();
    window.ShowSection(ai_eSection, true);
}

// Setting the property also loads the file. A quoted value loses its first and last character, so
// the 10 characters of "/x/a.xml" with its quotes become the 8 between them; a lone quote becomes
// an empty text. An empty value asks the user for the folder, and if that is cancelled the loader
// is called with an empty name.
void clsAppManager::sAppDeskFile(std::string value) {
    sAppDeskFile_ = value;
    if (!value.empty() && value.find('"') != std::string::npos)
        sAppDeskFile_ = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    if (value.empty()) {
        if (ovutillib::showMessageBox("Please select the location of the appdesk.xml file", kOkCancel, kTitle) == kOk) {
            std::string folder;
            const int32_t owner = window_ ? platform::forms::windowHandle(window_.get()) : 0;
            ovutillib::clsOVFileLibrary library;
            // The name is joined with a backslash and then turned into a path of this system.
            if (library.BrowseFolderEx(folder, owner, "Browsing for appdesk.xml"))
                sAppDeskFile_ = platform::system::toSystemPath(folder + "\\appdesk.xml");
        }
    }
    // A copy: the box above runs events, and the loader must not read a field that changes.
    const std::string file = sAppDeskFile_;
    mod_Main::LoadAppDeskFile(*state_, file);
}

void clsAppManager::StartApp() {
    // A second call keeps the existing window and its contents; only the file library is created
    // anew.
    if (!window_) {
        window_.reset(new frm_Main(state_));
        window_->setClosedHandler([this] { windowClosed(); });
    }
    state_->fileLibrary = std::dynamic_pointer_cast<ovutillib::clsOVFileLibrary>(
        mod_Main::CreateObjectSafe("projOVUtilityLibrary.clsOVFileLibrary"));
    // The failure is shown but not raised. The manager goes on without a library, and the
    // checker's steps that need it are dropped.
    if (!state_->fileLibrary)
        ovutillib::showMessageBox("Could not create Utility Library", ovutillib::msgbox::Exclamation, kTitle);
}

// Gives an empty object reference both when no log is set and when the log lives in a client.
Variant clsAppManager::clsEventLogValue() const {
    const auto& log = state_->eventLog;
    return Variant(log ? log->object() : nullptr);
}

// Accepts no object or a log of this process, which is wrapped for the loader and the window; any
// other class is a type mismatch.
void clsAppManager::setClsEventLogValue(std::shared_ptr<Dispatch> log) {
    if (!log) {
        clsEventLog(nullptr);
        return;
    }
    auto local = std::dynamic_pointer_cast<ovevent::clsEventLog>(log);
    if (!local) throw ComError(errors::TypeMismatch, "clsAppManager", "Type mismatch");
    clsEventLog(std::make_shared<LocalEventLog>(local));
}

const MemberTable& clsAppManager::memberTable() const {
    using C = clsAppManager;
    // Built at the first call and shared by all managers. The log is an object and therefore has a
    // setter, while the plain values have letters.
    static const MemberTable table("clsAppManager", {
                                                        method<&C::CloseApp>("CloseApp"),
                                                        method<&C::ShowForm>("ShowForm"),
                                                        getter<&C::clsEventLogValue>("clsEventLog"),
                                                        setter<&C::setClsEventLogValue>("clsEventLog"),
                                                        getter<&C::iStartSectionValue>("iStartSection"),
                                                        letter<&C::letIStartSection>("iStartSection"),
                                                        getter<&C::sTitleValue>("sTitle"),
                                                        letter<&C::letSTitle>("sTitle"),
                                                        method<&C::SetSection>("SetSection"),
                                                        getter<&C::sAppDeskFileValue>("sAppDeskFile"),
                                                        letter<&C::letSAppDeskFile>("sAppDeskFile"),
                                                        method<&C::StartApp>("StartApp"),
                                                        getter<&C::sProjectValue>("sProject"),
                                                        letter<&C::letSProject>("sProject"),
                                                        getter<&C::sModuleNameValue>("sModuleName"),
                                                        letter<&C::letSModuleName>("sModuleName"),
                                                        getter<&C::sApplicationPathValue>("sApplicationPath"),
                                                        letter<&C::letSApplicationPath>("sApplicationPath"),
                                                    });
    return table;
}

namespace mod_Main {

// When serving, `own` stays empty, since the clients create their managers. Otherwise `own` keeps
// the manager alive after the return; false means that the program cannot start.
bool Main(bool serving, const std::string& commandLine, std::shared_ptr<clsAppManager>& own) {
    if (serving) return true;  // clients drive everything from here on
    auto manager = std::make_shared<clsAppManager>();
    own = manager;
    // Alone it checks the files of its own installation: the suite's programs stand beside it.
    manager->sApplicationPath(QCoreApplication::applicationDirPath().toStdString() + "/");
    // Created before StartApp, so that a failure leaves no window behind.
    auto log = std::dynamic_pointer_cast<ovevent::clsEventLog>(CreateObjectSafe("projOVEventLog.clsEventLog"));
    if (!log) {
        ovutillib::showMessageBox("Could not create Event Log", ovutillib::msgbox::Exclamation, kTitle);
        own.reset();
        return false;
    }
    // The order is required: the log and the section need the window that StartApp makes. The file
    // comes last, so its loading can report to the log, and an empty command line brings up the
    // question for the folder over a visible window.
    manager->StartApp();
    manager->clsEventLog(std::make_shared<LocalEventLog>(log));
    manager->SetSection(SEventLog);
    manager->ShowForm();
    manager->sAppDeskFile(commandLine);
    return true;
}

}  // namespace mod_Main

}  // namespace appdesk
