// The main window's command dispatcher and the project files: new, open, the recent files,
// drops and the command line, the save prompt, Save and Save As.
#include <QAction>
#include <QTreeWidget>

#include "mix/app/frm_Main.h"
#include "mix/app/frm_Options.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Utililty.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/forms/MenuItemArray.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/VirtualKeys.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"

namespace ovvanto1 {

namespace forms = platform::forms;
using platform::system::yieldEvents;

namespace {

constexpr const char* kProjectExtension = "vto";
constexpr int32_t kOpenFlags = 0x881004;
constexpr int32_t kSaveFlags = 0x880006;
constexpr const char* kUnableToOpen = "Unable to open file. Please the Event Log for more information.";
constexpr const char* kProposedName = "Vanto Project";

// Gives "Vanto 1.0 Project (*.vto)|*.vto": the text shown to the user stands before the bar, the
// pattern the dialog filters by after it. Open and Save As both use it.
std::string projectFilter() {
    return std::string("Vanto 1.0 Project (*.") + kProjectExtension + ")|*." + kProjectExtension;
}

int32_t box(QWidget* owner, const std::string& prompt, int32_t flags, const std::string& title) {
    return forms::messageBox(forms::MessageBoxRequest{prompt, flags, title, {}, 0}, owner);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The pointer of the window for a scope: the hourglass, then the default.
class WindowHourglass {
public:
    // Must live in a named local variable: an unnamed temporary would be destroyed at once and put
    // the default pointer back before the work starts.
    explicit WindowHourglass(QWidget* w) : w_(w) { SetMousePointer(11, w_); }
    ~WindowHourglass() { SetMousePointer(0, w_); }
    // A copy would have a destructor of its own and reset the pointer while the first object's
    // scope is still running.
    WindowHourglass(const WindowHourglass&) = delete;
    WindowHourglass& operator=(const WindowHourglass&) = delete;

private:
    QWidget* w_;
};

}  // namespace

// The result answers one question only: was the project written to a file? Save and SaveAs return
// the outcome of SaveProjectFile; the other commands return false even when they succeed.
// QueryCloseProject depends on this when it runs Save before closing, so a new command must not
// return true for anything else.
bool frm_Main::DoCommand(const std::string& sKey) {
    if (mb_InAction) return false;  // the engine works on the project until the action ends
    if (sKey == "NewProject") {
        // The save question comes before the hourglass is set, so the user answers it with the
        // normal pointer. Once this returns true the old project is gone, whatever
        // CreateNewProject then does.
        if (!QueryCloseProject()) return false;
        yieldEvents();
        WindowHourglass pointer(this);
        if (go_Application->CreateNewProject(true)) {
            mo_Project = go_Application->CurrentProject();
            InitTreeView(false);
            EnableControls();
            UpdateMainCaption();
        }
        return false;
    }
    if (sKey == "Open") {
        if (!go_FileDialog) return false;
        go_FileDialog->SetihWndOwner(forms::windowHandle(this));
        // With no folder remembered yet, the dialog starts in the application's own folder.
        // OpenProjectFile and GetSaveAsFileName later replace it with the folder of the file used.
        if (gs_LastPath.empty()) gs_LastPath = go_Application->sAppPath();
        go_FileDialog->SetsInitialDir(gs_LastPath);
        go_FileDialog->SetiFlags(kOpenFlags);
        go_FileDialog->SetsTitle(std::string(kProgramTitle) + ": Open Project");
        go_FileDialog->SetsFilter(projectFilter());
        if (go_FileDialog->ShowOpen()) {
            yieldEvents();
            std::vector<std::string> files;
            // The list is filled only for a multiple selection. One chosen file leaves it empty
            // and travels through sFile(); three files give sFiles(0) to sFiles(2).
            // OpenProjectFile makes the same distinction by the count.
            for (int32_t i = 0; i < go_FileDialog->iNumFiles(); ++i)
                if (go_FileDialog->iNumFiles() > 1) files.push_back(go_FileDialog->sFiles(i));
            OpenProjectFile(go_FileDialog->sFile(), go_FileDialog->iNumFiles(), files);
        }
        return false;
    }
    if (sKey == "CloseProject") {
        CloseCommand();
        return false;
    }
    if (sKey == "Save") {
        if (!mo_Project) return false;
        // A read-only file is replaced only when the user says so; else the save dialog offers
        // another name.
        if (mo_Project->sFile().empty() || !ReplacingConfirmed(mo_Project->sFile())) return DoCommand("SaveAs");
        // What is typed on the page reaches the project only here, so it must be stored before the
        // file is written. The way through SaveAs above needs no such call, as SaveAs makes its
        // own.
        SaveInputsToDOM();
        return SaveProjectFile(mo_Project->sFile());
    }
    if (sKey == "SaveAs") {
        if (!mo_Project) return false;
        SaveInputsToDOM();
        const std::string name = GetSaveAsFileName();
        yieldEvents();
        // An empty name means that the dialog was cancelled. The false result makes a close that
        // asked for this save keep the project open.
        if (name.empty()) return false;
        return SaveProjectFile(name);
    }
    if (sKey == "Cut" || sKey == "Copy" || sKey == "Paste") {
        if (!mb_BrowserHasFocus) return false;
        const int32_t cmd = sKey == "Cut"    ? olecmd::OLECMDID_CUT
                            : sKey == "Copy" ? olecmd::OLECMDID_COPY
                                             : olecmd::OLECMDID_PASTE;
        wbDisplay->ExecWB(cmd, olecmd::OLECMDEXECOPT_DODEFAULT);
        return false;
    }
    if (sKey == "Options") {
        OptionsCommand();
        return false;
    }
    if (sKey == "PageSetup") {
        if (!wbDisplay->LocationURL().empty())
            wbDisplay->ExecWB(olecmd::OLECMDID_PAGESETUP, olecmd::OLECMDEXECOPT_DODEFAULT);
        return false;
    }
    if (sKey == "Print") {
        // Ctrl+P arrives through TranslateAccelerator without passing the menu, so the enabled
        // state of the menu entry has to be tested here as well.
        if (MenuEntry("Print")->isEnabled() && !wbDisplay->LocationURL().empty())
            wbDisplay->ExecWB(olecmd::OLECMDID_PRINT, olecmd::OLECMDEXECOPT_DODEFAULT);
        return false;
    }
    if (sKey == "PrintPreview") {
        // A request while a preview is being prepared or shown is ignored.
        if (mb_InPreview || wbDisplay->LocationURL().empty()) return false;
        mb_InPreview = true;
        wbDisplay->ExecWB(olecmd::OLECMDID_PRINTPREVIEW, olecmd::OLECMDEXECOPT_DONTPROMPTUSER);
        mb_InPreview = false;
        return false;
    }
    if (sKey == "Hints") {
        HintsCommand();
        return false;
    }
    return false;
}

// The page's inputs are stored first, so that the test for unsaved changes looks at a project that
// already holds what was typed.
void frm_Main::CloseCommand() {
    SaveInputsToDOM();
    if (!QueryCloseProject()) return;
    showNoProjectState();
}

// Clearing the tree can change its current item, which Qt signals. mb_FillingTree is held around
// it, as in InitTreeView, to mark the change as the program's own.
void frm_Main::showNoProjectState() {
    wbDisplay->Navigate(PageAddress(102));
    mb_FillingTree = true;
    tvContents->clear();
    mb_FillingTree = false;
    UpdateMainCaption();
    EnableControls();
}

// The dialog's result is not examined, as the dialog saves or reloads the options itself; the
// steps after it run for Cancel too. The menu is filled with reload because the number of recent
// files may have changed, and the page is drawn again only if SetUnits returns true.
void frm_Main::OptionsCommand() {
    SetStatus("", false);
    {
        auto dialog = std::make_unique<frm_Options>(this);
        dialog->exec();
        yieldEvents();
    }
    FillMRUMenu(true);
    if (!mo_Project) return;
    const int32_t hWnd = forms::windowHandle(this);
    yieldEvents();
    SetClassCursor(hWnd, IDC_WAIT);
    yieldEvents();
    if (mo_Project->SetUnits(false)) ShowPage();
    SetClassCursor(hWnd, IDC_ARROW);
}

// The menu entry holds the state: it is toggled first, and the toolbar button and the option copy
// it. ShowHints reads the option, not the menu, so it has to come last.
void frm_Main::HintsCommand() {
    QAction* entry = MenuEntry("Hints");
    entry->setChecked(!entry->isChecked());
    ToolbarButton("Hints")->setChecked(entry->isChecked());
    if (go_Application) go_Application->Options()->SetbHints(entry->isChecked());
    ShowHints();
}

// The flag is set before events run. A repeated shortcut delivered by yieldEvents, or by a dialog
// the command opens, therefore returns at the first test instead of starting a second command
// inside the first.
void frm_Main::RunCommandOnce(const std::string& sKey) {
    if (mb_InCommand || mb_InAction) return;
    mb_InCommand = true;
    yieldEvents();
    if (go_frmMain) go_frmMain->DoCommand(sKey);
    mb_InCommand = false;
}

// True means that the key is dealt with here, even if RunCommandOnce ignored it because another
// command was running. Virtual key codes of letters equal the capital letters, hence the character
// cases.
bool frm_Main::TranslateAccelerator(int virtualKey, bool ctrl) {
    if (!ctrl) return false;
    switch (virtualKey) {
    case 'N': RunCommandOnce("NewProject"); return true;
    case 'O': RunCommandOnce("Open"); return true;
    case 'P': RunCommandOnce("Print"); return true;
    case 'S': RunCommandOnce("Save"); return true;
    case 'F': return true;  // the browser's find box never opens
    default: return false;
    }
}

// Returns true when no project is left open and false when the user wants to keep the current one.
// Callers must stop on false, since the project is then untouched or its save did not succeed.
bool frm_Main::QueryCloseProject() {
    if (!mo_Project) return true;
    if (mo_Project->bChanged()) {
        const std::string prompt = mo_Project->sFile().empty()
                                       ? std::string("This project has not been saved. Do you want to save it now?")
                                       : "This project has not been saved: " + quoted(mo_Project->sFile()) +
                                             ".\r\nDo you want to save it now?";
        const int32_t answer = box(this, prompt, forms::msgbox::YesNoCancel | forms::msgbox::Exclamation,
                                   std::string(kProgramTitle) + " : " + "Save Changes?");
        if (answer == forms::msgbox::Yes) {
            // A save that fails or is cancelled keeps the project open and changed.
            if (!DoCommand("Save")) return false;
        } else if (answer != forms::msgbox::No) {
            // Anything other than Yes or No counts as Cancel, so changes are dropped only on an
            // explicit No.
            return false;
        }
    }
    mo_Project.reset();
    go_Application->CloseProject();
    // An old key would do harm with the next project: NodeClick would take the same section as
    // already shown and skip it, and ShowNode would write the inputs of the old page into the new
    // project.
    ms_CurrentKey.clear();
    return true;
}

// Opens the first of the given files that can be loaded and ignores the rest. The current project
// is closed before the first attempt, so a failed open does not bring it back.
void frm_Main::OpenProjectFile(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& asFiles) {
    if (!QueryCloseProject()) return;
    std::vector<std::string> names;
    if (iNumFiles == 1) names.push_back(sFile);
    else names.assign(asFiles.begin(), asFiles.begin() + std::min<std::size_t>(asFiles.size(), std::max(0, iNumFiles)));
    // OpenFile loads into an existing project, so an empty one is created first and serves for
    // each attempt.
    go_Application->CreateNewProject(false);
    mo_Project = go_Application->CurrentProject();
    std::string opened;
    for (const std::string& name : names) {
        if (mo_Project && mo_Project->OpenFile(name, true)) {
            opened = name;
            break;
        }
    }
    if (!opened.empty()) {
        const std::string folder = ovutillib::pathtext::GetPath(opened);
        // A bare file name has no folder and leaves the remembered one as it is.
        if (!folder.empty()) gs_LastPath = folder;
        UpdateMainCaption();
        EnableControls();
        InitTreeView(false);
        go_MRU->AddFile(ovutillib::pathtext::GetNoPath(opened), folder);
        FillMRUMenu(false);
        ovutillib::clsOVFileLibrary().AddRecentDoc(opened);
        if (const int32_t replaced = mo_Project->iReplacedValues(); replaced > 0)
            box(this,
                std::to_string(replaced) + (replaced == 1 ? " value" : " values") + " of the file " +
                    (replaced == 1 ? "was" : "were") +
                    " no number and replaced by the default. Please view the event log for each of them.",
                forms::msgbox::Exclamation, kProgramTitle);
        return;
    }
    QueryCloseProject();
    box(this, kUnableToOpen, forms::msgbox::Exclamation, kProgramTitle);
    showNoProjectState();
    // The event log the box points to stays reachable: the tree that holds only it, as after a
    // failed start.
    go_Application->CreateNewProject(false);
    // mo_Project is not set to this project, so Save and SaveAs find nothing to work on, while
    // ShowPage can still draw the event log from the application's current project.
    InitTreeView(true);
}

// Asks until a name is accepted, and returns an empty string when the dialog is cancelled.
// Refusing to overwrite a read-only file opens the dialog again, with the project's own name
// proposed rather than the refused one.
std::string frm_Main::GetSaveAsFileName() {
    ovutillib::clsOVFileLibrary files;
    go_FileDialog->SetihWndOwner(forms::windowHandle(this));
    go_FileDialog->SetiFlags(kSaveFlags);
    go_FileDialog->SetsTitle(std::string(kProgramTitle) + ": Save Project As...");
    go_FileDialog->SetsFilter(projectFilter());
    go_FileDialog->SetsInitialDir(gs_LastPath);
    go_FileDialog->SetsDefaultExt(kProjectExtension);
    std::string name;
    for (;;) {
        const std::string proposed = mo_Project->sFile().empty() ? std::string(kProposedName) : mo_Project->sFile();
        if (!go_FileDialog->ShowSave(proposed)) return {};
        yieldEvents();
        name = go_FileDialog->sFile();
        if (ReplacingConfirmed(name)) break;
    }
    const std::string folder = ovutillib::pathtext::GetPath(name);
    if (!folder.empty()) gs_LastPath = folder;
    return name;
}

// Asks only for an existing file with the read-only bit, the lowest of the attributes: 33 & 1 is 1
// and asks, 32 & 1 is 0 and does not. A missing file passes without a question.
bool frm_Main::ReplacingConfirmed(const std::string& sFile) {
    ovutillib::clsOVFileLibrary files;
    if (!files.FileExists(sFile) || (files.GetFileAttrib(sFile) & 1) == 0) return true;
    return box(this, "This file is marked as read-only.\r\nDo you wish to overwrite it?",
               forms::msgbox::YesNo | forms::msgbox::Exclamation,
               std::string(kProgramTitle) + ": Overwrite file?") == forms::msgbox::Yes;
}

// The recent files, caption and controls are updated only after a successful write, so a failed
// save adds no entry to the menu.
bool frm_Main::SaveProjectFile(const std::string& sFile) {
    WindowHourglass pointer(this);
    const bool ok = mo_Project && mo_Project->SaveFile(sFile);
    if (ok) {
        go_MRU->AddFile(ovutillib::pathtext::GetNoPath(sFile), ovutillib::pathtext::GetPath(sFile));
        FillMRUMenu(false);
        ovutillib::clsOVFileLibrary().AddRecentDoc(sFile);
        UpdateMainCaption();
        EnableControls();
        SetStatus("File Saved: " + quoted(sFile), true);
    } else {
        const std::string failure = "Error encountered saving file: " + quoted(sFile);
        SetStatus(failure, true);
        // The project stays as it was (its file and caption too); the user is told why.
        const std::string folder = ovutillib::pathtext::GetPath(sFile);
        // A name without a folder is not reported as a missing folder; the message then points to
        // the event log.
        const bool folderMissing = !folder.empty() && !ovutillib::clsOVFileLibrary().IsPath(folder);
        box(this,
            failure + "\r\n" +
                (folderMissing ? "The folder " + quoted(folder) + " does not exist."
                               : std::string("Please view the Event Log for details.")),
            forms::msgbox::Exclamation, kProgramTitle);
    }
    return ok;
}

// With reload the list is set up again from the options; otherwise the menu is only refilled from
// the list in memory.
void frm_Main::FillMRUMenu(bool reload) {
    if (!go_MRU) return;
    if (reload && go_Application) go_Application->Options()->InitMRU(*go_MRU, *mnuFileMRU);
    else go_MRU->FillFormMRUMenu(*mnuFileMRU, 0, "");
    // Entries are loaded like the hidden separator, which Qt counts as disabled.
    for (int i = 1; i <= mnuFileMRU->uBound(); ++i) mnuFileMRU->at(i)->setEnabled(true);
}

// Index 0 is the separator, so files start at 1. The entry's tag, not its caption, supplies the
// name to open.
void frm_Main::MRUClick(int index) {
    if (index < 1) return;
    OpenProjectFile(mnuFileMRU->tag(index), 1, {});
}

}  // namespace ovvanto1
