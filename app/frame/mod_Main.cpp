/*
 * Starts the program, guards its single instance, and ends it again. Main claims the instance or
 * hands its command line to the running one, then fills the program-wide globals step by step:
 * options, document model, folders, event log, main window, helper forms and environment data. The
 * order counts, since each step reads what earlier ones set: InitPaths needs gApplication and
 * gOptions, and InitAppDesk needs the title, the program folder and the event log. Failures before
 * the main window exists give everything back through ReleaseProgramState, while EndProgram first
 * takes down the forms and the application manager. The options dialog and the views are plugged
 * in as functions, and an empty one is skipped.
 */
#include "app/frame/mod_Main.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstring>
#include <exception>
#include <filesystem>

#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/ScreenFit.h"
#include "platform/system/SystemPath.h"
#include "platform/system/UserFolders.h"
#include "platform/system/YieldHook.h"
#include "model/core/Application.h"
#include "platform/automation/ComError.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/automation/RemoteObject.h"
#include "platform/forms/Twips.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/EventLogLink.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "shared/utility/CommandLineText.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {
namespace pa = platform::automation;
using platform::system::toSystemPath;
using pa::CallKind;
using pa::Variant;

std::unique_ptr<frm_MDI> gMDI;
std::unique_ptr<frm_PopUp> gPopUpForm;
std::unique_ptr<frm_Helper> gHelperForm;
std::string gsHelpFile;

namespace {

constexpr int32_t kWarning = 48;
constexpr int32_t kInformation = 64;

// The cast gives null for an object of another class, just as for no object at all. A caller that
// depends on the result has to test it, as PassToRunningInstance does with gWindowLibrary.
template <class T>
std::shared_ptr<T> createUtility(const char* progId) {
    return std::dynamic_pointer_cast<T>(ovutillib::OVUtilCreateObject(progId));
}

// The function-local static is built on first use, so setOptionsDialog works even when it is
// called while other files' globals are still being initialised. viewCreation follows the same
// pattern.
mod_Main::OptionsDialog& optionsDialog() {
    static mod_Main::OptionsDialog dialog;
    return dialog;
}

mod_Main::ViewCreation& viewCreation() {
    static mod_Main::ViewCreation create;
    return create;
}

// Serves the application manager's requests (its event-log commands) from the event loop.
std::unique_ptr<QSocketNotifier>& managerNotifier() {
    static std::unique_ptr<QSocketNotifier> notifier;
    return notifier;
}

// Ties the manager's connection to the Qt event loop. The old notifier goes first because it
// belongs to the previous manager's descriptor. An object that is not a RemoteObject has no
// connection to watch, so it ends up with no notifier.
void watchManager(const std::shared_ptr<pa::Dispatch>& manager) {
    managerNotifier().reset();
    auto proxy = std::dynamic_pointer_cast<pa::RemoteObject>(manager);
    if (!proxy) return;
    ovevent::linkEventLogs(proxy);
    // The event logs are linked by now, even when there is no Qt application or no valid
    // descriptor to build a notifier on.
    if (!QCoreApplication::instance() || proxy->descriptor() < 0) return;
    managerNotifier() = std::make_unique<QSocketNotifier>(proxy->descriptor(), QSocketNotifier::Read);
    // The handler holds a weak pointer, so the notifier does not keep the manager alive after
    // gAppManager lets it go.
    std::weak_ptr<pa::RemoteObject> weak = proxy;
    QObject::connect(managerNotifier().get(), &QSocketNotifier::activated, [weak] {
        auto p = weak.lock();
        if (!p) return;
        p->pump();
        // A closed connection stays readable, so the notifier would fire again and again. It is
        // disabled rather than deleted because this code runs inside the notifier's own signal.
        if (!p->connected()) managerNotifier()->setEnabled(false);
    });
}

// The text of the error being handled.
std::string currentErrorText() { return ovevent::currentErrObject().Description; }

// The program's own folder inside a data folder.
std::string programFolderIn(const std::string& folder) {
    ovutillib::clsOVFileLibrary files;
    return toSystemPath(files.AddDirSep(folder) + "The Orvell Group\\KV3\\" + "public" + "\\");
}

// The program's data folder below a shell folder (the user's XDG data folder), made with mode
// 0700 where missing. Empty, with the reason in why, when it cannot be made: the program never
// takes its installation folder instead.
std::string dataFolderBelow(int32_t shellFolder, std::string& why) {
    ovutillib::clsOVFileLibrary files;
    const std::string folder = files.GetSpecialFolder(shellFolder);
    if (folder.empty()) {
        why = "The user's data folder is not known (neither XDG_DATA_HOME nor a home folder is set).";
        return {};
    }
    const std::string path = programFolderIn(folder);
    // Zero means the folder is there. Any other value is an error number, which strerror turns
    // into the text shown to the user after the path.
    if (const int e = platform::system::makeUserFolder(path)) {
        why = path + ": " + std::strerror(e);
        return {};
    }
    return path;
}

}  // namespace

// Must run before Main, which asks for the document model by this same ProgID and ends the start
// if it gets none.
void RegisterProgramClasses() {
    pa::registerClass("projKV3DOM.Application", [] { return std::make_shared<kv3dom::Application>(); });
}

std::string CommandLineOf(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) line += ' ';
        const std::string& a = arguments[i];
        // The quotes let CommandLineFileNames get a name with blanks back in one piece. The
        // arguments a.kv, my file.kv and an empty one become: a.kv "my file.kv" "".
        if (a.empty() || a.find(' ') != std::string::npos) line += '"' + a + '"';
        else line += a;
    }
    return line;
}

namespace mod_Main {

void setOptionsDialog(OptionsDialog dialog) { optionsDialog() = std::move(dialog); }

// The recent files and the weather folder are refreshed after the dialog because the user may have
// changed the options there. This also happens when no dialog has been set.
void ShowOptions(const std::string& page) {
    SetStatusText("", false);
    if (const auto& dialog = optionsDialog()) dialog(page);
    platform::system::yieldEvents();
    LoadMRU();
    ovutillib::clsOVFileLibrary files;
    if (gApplication && gOptions)
        gApplication->setSEnvDatabasePath(files.AddDirSep(gOptions->sEnvDataPath() + "Weather Data"));
}

void setViewCreation(ViewCreation create) { viewCreation() = std::move(create); }

// Needs gWindowLibrary and raises error 91 without it. The running instance's window is looked up
// by class, title and program name, so gsTitle and gsExeName must be set before the call. A handle
// of zero or below counts as no window found.
bool PassToRunningInstance(const std::string& commandLine) {
    if (!gWindowLibrary) throw pa::ComError(91, "PassToRunningInstance", "The window library could not be created.");
    const int32_t hWnd = gWindowLibrary->OVFindWindowByCaption(kMainWindowClass, gsTitle, gsExeName);
    if (hWnd <= 0) return false;
    std::string text = commandLine;
    // A running instance that does not take the text leaves this start to open its files.
    return gWindowLibrary->SendStringData(hWnd, text);
}

std::string InitPaths(const std::string& programFolder) {
    ovutillib::clsOVFileLibrary files;
    gsPathApp = files.AddDirSep(programFolder);
    gsHelpFile = gsPathApp + "Kestravo II.chm";
    std::string why;
    gsPathLocalAppData.clear();
    gsPathAppData = dataFolderBelow(ovutillib::FolderAppData, why);
    // Tried only after the first folder succeeded, so that why keeps the reason of the first
    // failure.
    if (!gsPathAppData.empty()) gsPathLocalAppData = dataFolderBelow(ovutillib::FolderLocalAppData, why);
    if (gsPathAppData.empty() || gsPathLocalAppData.empty()) return why;
    // The all-users folder is stored in the document model and tested as read back from it.
    const std::string common = files.GetSpecialFolder(ovutillib::FolderCommonAppData);
    // The user's own folder is the fallback. It is replaced only if the common folder is a valid
    // path and the program's folder can be made in it, so a missing or read-only common folder
    // does not stop the start.
    std::string allUsers = gsPathLocalAppData;
    if (files.IsPath(common)) {
        const std::string folder = programFolderIn(common);
        if (platform::system::makeUserFolder(folder) == 0) allUsers = folder;
    }
    gApplication->setSPathAppDataAllUsers(allUsers);
    gsPathDefaultData = files.IsPath(gOptions->sDefaultDataFilePath()) ? gOptions->sDefaultDataFilePath() : gsPathApp;
    return {};
}

// Binds the application manager and tells it about this program. A repeated call returns at once
// while a manager is held. On failure the error is logged, false is returned and gAppManager is
// empty; Main goes on without a manager.
bool InitAppDesk() {
    if (gAppManager) return true;
    try {
        gAppManager = ovutillib::OVUtilCreateObject("projAppManager.clsAppManager");
        if (!gAppManager) return false;
        const std::string project = gAppManager->invoke("sProject", CallKind::PropertyGet).toString();
        // With gsTitle "Kestravo II", a manager already carrying that name is used as it is, one
        // with an empty name is given the title, and one carrying another name is swapped for a
        // new object first.
        if (project != gsTitle) {
            if (!project.empty()) {
                // The object serves another program: this one takes a new object of its own.
                gAppManager.reset();
                gAppManager = pa::createObject("projAppManager.clsAppManager");
            }
            gAppManager->invoke("sProject", CallKind::PropertyLet, {Variant(gsTitle)});
        }
        // Comes after the possible swap, so that the notifier watches the manager that is kept.
        watchManager(gAppManager);
        gAppManager->invoke("sTitle", CallKind::PropertyLet, {Variant(gsTitle + " Application Manager")});
        gAppManager->invoke("sModuleName", CallKind::PropertyLet, {Variant(gsExeName)});
        gAppManager->invoke("StartApp", CallKind::Method);
        gAppManager->invoke("clsEventLog", CallKind::PropertySet,
                            {Variant(std::static_pointer_cast<pa::Dispatch>(gEventLog))});
        gAppManager->invoke("sApplicationPath", CallKind::PropertyLet, {Variant(gsPathApp)});
        gAppManager->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant(gEventLog ? gEventLog->sFile() : "")});
        return true;
    } catch (...) {
        const ovevent::ErrObject error = ovevent::currentErrObject();
        if (gEventLog) gEventLog->AddEvent(error, "InitAppDesk", "", -1);
        // A half-bound manager is given up, so that the next call starts afresh.
        managerNotifier().reset();
        gAppManager.reset();
        return false;
    }
}

// The limit counts bytes: x.y has 3 and is dropped, a.kv has 4 and is kept.
std::vector<std::string> CommandLineFileNames(const std::string& commandLine) {
    std::vector<std::string> kept;
    for (std::string& part : ovutillib::SplitCommandLine(commandLine))
        if (part.size() > 3) kept.push_back(std::move(part));
    return kept;
}

void OpenCommandLineFiles(const std::string& commandLine) {
    const std::vector<std::string> names = CommandLineFileNames(commandLine);
    if (names.empty() || !gMDI) return;
    // A single name is passed both as the first argument and in the list. With two or more, the
    // first argument is empty and the names travel in the list alone.
    gMDI->OpenProjectFiles(names.size() == 1 ? names.front() : std::string(), static_cast<int32_t>(names.size()),
                           names);
}

// Each step tolerates a missing object, so this also serves a start that failed halfway. The
// window position is saved first, while both the window and the options still exist.
void EndProgram() {
    if (gOptions && gMDI && gOptions->bSaveWindowPos()) gOptions->SaveRegFormPosition(*gMDI, "MDI");
    if (gAppManager) {
        // A manager that fails to close must not keep the rest from being released.
        try {
            gAppManager->invoke("CloseApp", CallKind::Method);
        } catch (...) {
        }
    }
    // Goes before ReleaseProgramState drops the manager, so that no notifier is left on a closed
    // descriptor.
    managerNotifier().reset();
    // The blank page may be the one shown: nothing may point at it once it is gone.
    if (gCurrentForm == gHelperForm.get()) gCurrentForm = nullptr;
    gHelperForm.reset();
    gPopUpForm.reset();
    // The window may be the caller, as this runs from its unload. deleteLater lets that code
    // finish before the object is destroyed, and gMDI is already null by then.
    if (frm_MDI* window = gMDI.release()) window->deleteLater();
    ReleaseProgramState();
}

void Main(const StartupSettings& settings) {
    try {
        // 1-3: one instance per user.
        gsExeName =
            !settings.programName.empty()
                ? settings.programName
                : std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).filename().string();
        // The title must be set before the claim, because the search for a running instance's
        // window uses it.
        gsTitle = kProgramTitle;
        gWindowLibrary = createUtility<ovutillib::clsOVWindowLibrary>("projOVUtilityLibrary.clsOVWindowLibrary");
        // Of two starts at once exactly one goes on; the other hands its files over once that
        // one's window is up.
        auto start = ovutillib::instance::claimOrHandOver(
            gsExeName, [&] { return PassToRunningInstance(settings.commandLine); });
        if (start.handedOver) {
            ReleaseProgramState();
            return;
        }
        // There is no claim, no window took the files, and the start may not go on unguarded, so
        // it ends with a message.
        if (!start.claim && !start.unguarded) {
            ovutillib::showMessageBox(ovutillib::instance::kNoInstanceWindow, kWarning, gsTitle);
            ReleaseProgramState();
            return;
        }
        gInstanceClaim = std::move(start.claim);

        // 4-7: the screen, the options and the document model.
        giTwipsPerPixelX =
            WholeTwipsPerPixel(static_cast<double>(platform::forms::twipsPerInch) / platform::forms::referenceDpi);
        giTwipsPerPixelY = giTwipsPerPixelX;
        QGuiApplication::setApplicationDisplayName(QString::fromStdString(gsTitle));
        // The options come before InitPaths, which reads the default data folder from them.
        gOptions = std::make_unique<clsKV3Options>();
        gApplication =
            std::dynamic_pointer_cast<kv3dom::Application>(ovutillib::OVUtilCreateObject("projKV3DOM.Application"));
        if (!gApplication) {
            ovutillib::showMessageBox("Could not create Application object.", kWarning, gsTitle);
            ReleaseProgramState();
            return;
        }

        // 8-18: folders, the event log and the installed data.
        if (const std::string why = InitPaths(settings.programFolder); !why.empty()) {
            ovutillib::showMessageBox("The data folder of " + gsTitle + " could not be made:\r\n" + why + "\r\n\r\n" +
                                          gsTitle + " keeps its projects' working files there and cannot start without it.",
                                      kWarning, gsTitle);
            ReleaseProgramState();
            return;
        }
        // Context help opens the help page of the context beside the help file.
        platform::forms::setHelpHandler(
            [](const std::string& helpFile, int32_t context) { OpenOrSay(HelpPagePath(helpFile, context)); });
        // The log belongs to the document model and is shared here. It can be null, which is why
        // later uses test it.
        gEventLog = std::dynamic_pointer_cast<ovevent::clsEventLog>(gApplication->clsEventLog());
        gApplication->setBReleaseBuild(true);
        gApplication->setSPathApp(gsPathApp);
        gApplication->CopyAppDeskFile(gsPathApp + "appdesk.xml", gsPathLocalAppData + "appdesk.xml");
        gApplication->setSLocalAppDataPath(gsPathLocalAppData);
        // Reads the copy made just above, so CopyAppDeskFile has to run first.
        if (gEventLog) gEventLog->LoadEvents(gsPathLocalAppData + "appdesk.xml");
        // The result is kept until the main window is up; a missing template does not end the
        // program.
        const bool templateLoaded = gApplication->LoadDefaultFile(gsPathApp + "default.xml");
        gApplication->LoadDefinitions(gsPathApp + "definitions.xml");
        gApplication->LoadLanguage(toSystemPath(gsPathApp + "Languages\\English.xml"));
        gApplication->LoadWeatherStations(gsPathApp + "wstation.mdb");
        {
            ovutillib::clsOVFileLibrary files;
            const std::string local = gApplication->sLocalAppDataPath();
            files.FileCopyEx(toSystemPath(gsPathApp + "Reports\\header-logo.gif"), local + "header-logo.gif", true);
            files.FileCopyEx(toSystemPath(gsPathApp + "Reports\\styles.css"), local + "styles.css", true);
        }
        gMRU = createUtility<ovutillib::clsOVMRU>("projOVUtilityLibrary.clsOVMRU");

        // 19-26: the main window.
        gMDI = settings.createMainWindow ? settings.createMainWindow() : std::make_unique<frm_MDI>();
        gMDI->Form_Load();
        InitAppDesk();
        // The saved position is restored before the fit, so that one saved on a larger screen is
        // brought back into view.
        gOptions->GetRegFormPosition(*gMDI, "MDI");
        platform::forms::fitWindowToScreen(*gMDI);
        gMDI->EnableControls();
        gMDI->LayoutMainWindow();
        gMDI->show();
        platform::system::yieldEvents();
        platform::forms::fitWindowToScreen(*gMDI);  // again with the frame the window manager gave it
        ModifyWindowStyle(gMDI->tvValidationHandle(), 0x0080, true);
        gPopUpForm = std::make_unique<frm_PopUp>(gMDI.get());
        gPopUpForm->Form_Load();
        gHelperForm = std::make_unique<frm_Helper>();
        gHelperForm->Form_Load();
        gFileDialog = createUtility<ovutillib::clsOVFileDialog>("projOVUtilityLibrary.clsOVFileDialog");

        // 27-28: the environment data.
        if (!mod_LocateEnvData::LocateEnvData()) {
            ovutillib::showMessageBox(
                "The environment data could not be located.\r\n"
                "Please select the location of the data in Options.",
                kInformation, gsTitle);
            ShowOptions("filelocations");
        }
        {
            ovutillib::clsOVFileLibrary files;
            // ShowOptions sets this path too, but it is not called when the data was found at
            // once.
            gApplication->setSEnvDatabasePath(files.AddDirSep(gOptions->sEnvDataPath() + "Weather Data"));
        }

        // 29: without the template project the window stays empty.
        if (!templateLoaded) {
            // The new index itself counts: 12 events with a new index of 10 give 12 - 10 + 1 = 3.
            // Without a log the count is 0 and the second message is chosen.
            const int32_t count = gEventLog ? gEventLog->colEvents()->Count() - gEventLog->iNewEventIndex() + 1 : 0;
            // Nothing logged still says why the window stays empty.
            ovutillib::showMessageBox(count > 0 ? std::to_string(count) + " events were logged while loading " + gsTitle
                                                : "The template project of " + gsTitle + " could not be loaded.",
                                      kWarning, gsTitle);
            return;
        }

        // 30-33: the views, then the command line or the "No Project" hint.
        if (const auto& create = viewCreation()) create();
        if (!settings.commandLine.empty()) {
            OpenCommandLineFiles(settings.commandLine);
        } else {
            gHelperForm->SetContents(0);
            ShowChildForm(*gHelperForm);
            if (gOptions->bCreateNewProject()) gMDI->MenuAction("NewProject");
        }
        // Opening files or creating a project can change which commands apply. gMDI is tested
        // again because events handled meanwhile may have ended the program.
        if (gMDI) gMDI->EnableControls();
    } catch (...) {
        ovutillib::showMessageBox("Main\r\n" + currentErrorText(), kWarning, gsTitle);
        // Once the window exists its forms and the manager must be taken down too; before that,
        // only the shared state needs releasing.
        if (gMDI) EndProgram();
        else ReleaseProgramState();
    }
}

}  // namespace mod_Main
}  // namespace kestravo3
