/*
 * Brings the program up: Main runs startUp inside a catch, and startUp either hands its files to a
 * running instance or builds the model, the recent-file list, the main window and the pop-up, in
 * that order. The objects go into the globals as they are made, since later steps read them. A
 * start that stops early leaves go_frmMain null, which tells the caller not to run the event loop.
 * The command line is split into names here and passed to the main window to open.
 */
#include "mix/app/mod_Main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <exception>

#include "mix/app/PagePane.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Utililty.h"
#include "mix/model/Application.h"
#include "mix/model/clsOptions.h"
#include "platform/automation/ComError.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/forms/EventHooks.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace ovvanto1 {

namespace forms = platform::forms;
using platform::system::yieldEvents;

namespace {

constexpr const char* kNoApplication = "Could not create Application object.";
constexpr const char* kLoadErrors = "Errors while loading. Please view the Event Log.";
constexpr const char* kApplicationProgID = "projOVVantoDOM.Application";
constexpr const char* kWindowLibraryProgID = "projOVUtilityLibrary.clsOVWindowLibrary";
constexpr const char* kMRUProgID = "projOVUtilityLibrary.clsOVMRU";
constexpr const char* kFileDialogProgID = "projOVUtilityLibrary.clsOVFileDialog";

// Where a running instance is looked for, in this order: the class of compiled forms and the
// class of forms run from their design environment, each with the program file and with the
// forms run-time library file.
constexpr const char* kDesignWindowClass = "ovFormDesignWindow";
constexpr const char* kProgramFileName = "ovvanto1.exe";
constexpr const char* kFormsRuntimeFile = "libov_forms.so";
struct InstanceQuery {
    const char* windowClass;
    const char* fileName;
};
// ActivatePrevInstance takes the first row that finds a window, so the order of the rows is the
// order of preference.
constexpr InstanceQuery kInstanceQueries[] = {
    {kMainWindowClass, kProgramFileName},
    {kMainWindowClass, kFormsRuntimeFile},
    {kDesignWindowClass, kProgramFileName},
    {kDesignWindowClass, kFormsRuntimeFile},
};

// Before the main window exists go_frmMain gives null, and the box is shown without an owner.
void warningBox(const std::string& prompt) {
    forms::messageBox(forms::MessageBoxRequest{prompt, forms::msgbox::Exclamation, kProgramTitle, {}, 0},
                      go_frmMain.data());
}

// The cast gives null when the created object is not a T, so callers test the result before using
// it.
template <class T>
std::shared_ptr<T> createAs(const char* progId) {
    return std::dynamic_pointer_cast<T>(ovutillib::OVUtilCreateObject(progId));
}

// A ComError carries its own description, which is preferred to what().
std::string errorDescription(const std::exception& e) {
    if (const auto* com = dynamic_cast<const platform::automation::ComError*>(&e)) return com->description();
    return e.what();
}

void startUp(const std::string& commandLine) {
    go_WindowLibrary = createAs<ovutillib::clsOVWindowLibrary>(kWindowLibraryProgID);
    // The throw ends in Main's catch, which shows this text to the user.
    if (!go_WindowLibrary) throw std::runtime_error("Object variable or With block variable not set");
    // Of two starts at once exactly one goes on; the other hands its files over once that one's
    // window is up.
    auto start = ovutillib::instance::claimOrHandOver(kProgramFile, [&] { return ActivatePrevInstance(commandLine); });
    if (start.handedOver) return;
    // Without a claim the start goes on only when it is marked unguarded.
    if (!start.claim && !start.unguarded) {
        warningBox(ovutillib::instance::kNoInstanceWindow);
        return;
    }
    // Moved into a global so that the claim outlives this function.
    go_InstanceClaim = std::move(start.claim);

    gx_TwipsPerPixelX = static_cast<float>(forms::twipsPerPixel);
    gx_TwipsPerPixelY = static_cast<float>(forms::twipsPerPixel);
    gs_ProgramTitle = kProgramTitle;

    go_Application = createAs<ovvantodom::Application>(kApplicationProgID);
    if (!go_Application) {
        warningBox(kNoApplication);
        return;
    }
    go_AppManager = go_Application->AppManager();
    const bool bInitOK = go_Application->InitApp(kProgramTitle);
    // Tested ahead of bInitOK: a missing data folder ends the start, while other load errors still
    // bring up the window with a new project.
    if (const std::string& why = go_Application->sDataFolderFailure(); !why.empty()) {
        warningBox("The data folder of " + std::string(kProgramTitle) + " could not be made:\r\n" + why +
                   "\r\n\r\nThe program keeps its pages and working files there and cannot start without it.");
        go_AppManager.reset();
        go_Application.reset();
        return;
    }

    // Has to be set before the first PageAddress call; the pop-up's Load below already asks for a
    // page.
    gs_PageBase = "res://" + ProgramFolder() + kProgramFile + "/";
    const std::string defaultPath = go_Application->Options()->sDefaultDataPath();
    // The model's own folder steps in when the default data folder is not a valid path.
    gs_LastPath = ovutillib::clsOVFileLibrary().IsPath(defaultPath) ? defaultPath : go_Application->sAppPath();

    go_MRU = createAs<ovutillib::clsOVMRU>(kMRUProgID);
    if (!go_MRU) throw std::runtime_error("Object variable or With block variable not set");

    go_frmMain = new frm_Main;
    go_frmMain->Load();
    go_Application->Options()->GetRegFormPosition(*go_frmMain, "Main");
    platform::forms::fitWindowToScreen(*go_frmMain);
    yieldEvents();

    const int32_t previewStatus = go_frmMain->Browser().QueryStatusWB(olecmd::OLECMDID_PRINTPREVIEW);
    // Both bits must be set and no others: supported but not enabled counts as no print preview.
    go_Application->Options()->SetbHasPrintPreview(previewStatus ==
                                                   (olecmd::OLECMDF_SUPPORTED | olecmd::OLECMDF_ENABLED));

    go_frmMain->EnableControls();
    go_frmMain->ArrangeControls();
    go_frmMain->show();
    yieldEvents();
    platform::forms::fitWindowToScreen(*go_frmMain);
    // The user cannot act on the window while the pop-up is made and the first project opens; the
    // last line of this function enables it again.
    go_frmMain->setEnabled(false);

    go_frmPopUp = new frm_PopUp;
    go_frmPopUp->Load();
    go_FileDialog = createAs<ovutillib::clsOVFileDialog>(kFileDialogProgID);

    if (bInitOK) {
        if (commandLine.empty()) {
            if (go_Application->Options()->bCreateNewProject()) {
                go_frmMain->DoCommand("NewProject");
            } else {
                go_frmMain->Browser().Navigate(PageAddress(102));
                yieldEvents();
            }
        } else {
            OpenCommandLine(commandLine);
        }
        // Tested again because events have run since the window was made, and the QPointer is null
        // if it has been deleted.
        if (go_frmMain) go_frmMain->EnableControls();
    } else {
        // After a failed initialisation the command line is not opened; the window gets a fresh
        // project and the user is pointed to the event log.
        go_Application->CreateNewProject(false);
        warningBox(kLoadErrors);
        go_frmMain->InitTreeView(true);
    }
    if (go_frmMain) go_frmMain->setEnabled(true);
}

}  // namespace

void InstallEventHooks(bool installed) { platform::forms::installEventHooks(installed); }

void RegisterLinkedClasses(const std::string& modelFolder) {
    using platform::automation::registerClass;
    // The folder is captured by value, because the factory runs later, when startUp creates the
    // object, and the reference parameter may be gone by then.
    registerClass(kApplicationProgID, [modelFolder] { return std::make_shared<ovvantodom::Application>(modelFolder); });
    registerClass(kWindowLibraryProgID, [] { return std::make_shared<ovutillib::clsOVWindowLibrary>(); });
    registerClass(kMRUProgID, [] { return std::make_shared<ovutillib::clsOVMRU>(); });
    registerClass(kFileDialogProgID, [] { return std::make_shared<ovutillib::clsOVFileDialog>(); });
}

void Main(const std::string& commandLine) {
    try {
        startUp(commandLine);
    } catch (const std::exception& e) {
        // Shown before the window is deleted, since the box takes the main window as its owner.
        warningBox(std::string("Main") + "\r\n" + errorDescription(e));
        if (go_frmMain) {
            // With the window gone the caller sees a null go_frmMain and leaves without running
            // the event loop.
            delete go_frmMain.data();
            go_frmMain = nullptr;
        }
    }
}

bool ActivatePrevInstance(const std::string& commandLine) {
    int32_t hWnd = 0;
    for (const InstanceQuery& q : kInstanceQueries) {
        hWnd = go_WindowLibrary->OVFindWindowByCaption(q.windowClass, kProgramTitle, std::string(q.fileName));
        if (hWnd != 0) break;
    }
    // Zero means nothing was found; a negative handle is treated the same way, and this process
    // then goes on as the running instance.
    if (hWnd <= 0) return false;
    std::string text = commandLine;
    go_WindowLibrary->SendStringData(hWnd, text);
    return true;
}

// Splitting at quotes also yields the text between the quoted names. For "/x/a b.vto" "/x/c.vto"
// the parts are an empty text, /x/a b.vto, one blank, /x/c.vto and an empty text; the length
// filter then leaves the two paths.
std::vector<std::string> CommandLineParts(std::string_view sCommandLine) {
    const auto split = [&](char separator) {
        std::vector<std::string> parts;
        std::string part;
        for (char c : sCommandLine) {
            if (c == separator) {
                parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        // The text after the last separator is a part too, so split returns at least one part,
        // even for an empty line.
        parts.push_back(part);
        return parts;
    };
    std::vector<std::string> parts;
    if (sCommandLine.find('"') != std::string_view::npos) parts = split('"');
    // Reached with no parts only when the line holds no quote.
    if (parts.empty()) parts = split(' ');
    std::vector<std::string> kept;
    for (std::string& p : parts)
        if (p.size() > 3) kept.push_back(std::move(p));
    return kept;
}

void OpenCommandLine(const std::string& sCommandLine) {
    const std::vector<std::string> names = CommandLineParts(sCommandLine);
    if (names.empty() || !go_frmMain) return;
    // A single name is passed by itself with the count 1; several go as an empty name with their
    // count, and the window picks from the list.
    if (names.size() == 1) go_frmMain->OpenProjectFile(names.front(), 1, names);
    else go_frmMain->OpenProjectFile("", static_cast<int32_t>(names.size()), names);
}

}  // namespace ovvanto1
