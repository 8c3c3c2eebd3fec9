// The main window's project documents: a new project, opening or importing a file, the name
// to save under, saving, and the way back to the state without a project.
#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>

#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/frm_NewProject.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/clsProjectInfo.h"
#include "platform/forms/MenuItemArray.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/RefreshThrottle.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"

namespace kestravo3 {

namespace forms = platform::forms;
using platform::automation::Variant;
using platform::system::yieldEvents;

namespace {

// Message box styles and answers with their Windows values. The styles are combined by OR, as in
// kYesNo | kWarning, which is 4 + 48 = 52.
constexpr int32_t kYesNo = 4, kCritical = 16, kWarning = 48;
constexpr int32_t kYes = 6, kCancel = 2;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The extension is lower-cased first, so "Road.KV3" is accepted like "road.kv3". The cast to
// unsigned char is needed because tolower is undefined for negative char values.
bool isProjectFileExtension(const std::string& file) {
    std::string ext = ovutillib::clsOVFileLibrary().GetFileExt(file);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "kv3" || ext == "k25" || ext == "kvo";
}

// The recent-file list, the File menu's entries and the desktop's recent documents.
void rememberRecentFile(const std::string& file, platform::forms::MenuItemArray* menu) {
    ovutillib::clsOVFileLibrary files;
    // Without the recent-file list this part is skipped, but the desktop is still told. The menu
    // is refilled after the file was added, so that it shows the new entry.
    if (gMRU) {
        gMRU->AddFile(files.GetNoPath(file), files.GetPath(file));
        if (menu) gMRU->FillFormMRUMenu(*menu, 0, "");
    }
    files.AddRecentDoc(file);
}

}  // namespace

// A project that has a file keeps that path as the proposal. Otherwise the name is built from the
// project name and cut before the position the check reports, counted from 1. For "A/B.kv3" and a
// reported position of 2, substr(0, 1) leaves "A" and the result is "A.kv3".
std::string ProposedProjectFileName(const std::string& sFile, const std::string& sProjectName) {
    if (!sFile.empty()) return sFile;
    ovutillib::clsOVFileLibrary files;
    const std::string name = sProjectName + ".kv3";
    const int32_t p = files.CheckValidFileName(name);
    // With a reported position of 1 nothing would remain before the cut, so a fixed name takes its
    // place.
    if (p == 1) return "Default." + files.GetFileExt(name);
    if (p > 1) return name.substr(0, static_cast<std::size_t>(p - 1)) + "." + files.GetFileExt(name);
    return name;
}

void frm_MDI::BindProjectList() {
    // Binds once. Later calls return here, so the list's signal is not connected a second time and
    // a removal is not handled twice.
    if (mo_Projects || !gApplication) return;
    mo_Projects = gApplication->Projects();
    if (!mo_Projects) return;
    // The list's "Remove" returns the window to the state without a project.
    mo_ProjectsSink_ = mo_Projects->DataChange.connect(
        [this](const std::string& name, const Variant&, const Variant&) { mo_Projects_DataChange(name); });
}

// Connects the window to the current project and its two collections. The old connections go
// first, so that changes of a previous project no longer reach the handlers. It has to run after
// the three members were set, and a member that is null is left unconnected.
void frm_MDI::BindProjectSinks() {
    ReleaseProjectSinks();
    if (mo_Project)
        mo_ProjectSink_ = mo_Project->DataChange.connect(
            [this](const std::string& name, const Variant&, const Variant&) { mo_Project_DataChange(name); });
    if (mo_Strategies)
        mo_StrategiesSink_ = mo_Strategies->DataChange.connect(
            [this](int32_t id, const Variant& vData, const Variant&) { mo_Strategies_DataChange(id, vData); });
    if (mo_Comparisons)
        mo_ComparisonsSink_ = mo_Comparisons->DataChange.connect(
            [this](int32_t id, const Variant& vData, const Variant&) { mo_Comparisons_DataChange(id, vData); });
}

void frm_MDI::ReleaseProjectSinks() {
    mo_ComparisonsSink_.disconnect();
    mo_StrategiesSink_.disconnect();
    mo_ProjectSink_.disconnect();
}

// Prepares the window for an empty project: asks for the types or takes type 1 for both, adds a
// project to the list, binds its signals and builds the project view. False means that the user
// cancelled. True does not promise a project, since mo_Project stays null when there is no list,
// so callers test it themselves.
bool frm_MDI::StartNewProject(bool bClearTree, bool bAsk) {
    forms::HourglassCursor hourglass;
    if (bAsk) {
        auto dialog = std::make_unique<frm_NewProject>(this);
        dialog->exec();
        // The dialog's values count also when it was cancelled.
        giProjectType = dialog->iProjectType();
        giNewStrategyType = dialog->iStrategyType();
        const bool canceled = dialog->bCanceled();
        dialog.reset();
        // Leaving here keeps the lists and the current project members untouched; only the two
        // type numbers have changed.
        if (canceled) return false;
    } else {
        giProjectType = 1;
        giNewStrategyType = 1;
    }
    if (lvStrategies_->topLevelItemCount() > 0) lvStrategies_->clear();
    if (bClearTree) tvContents_->clear();
    yieldEvents();
    // The list has to be bound before Add, and its "Remove" signal must be connected in case
    // opening fails and the new project is taken out again.
    BindProjectList();
    mo_Project = mo_Projects ? mo_Projects->Add(std::string()) : nullptr;
    mo_Strategies = mo_Project ? mo_Project->colStrategies() : nullptr;
    mo_Comparisons = mo_Project ? mo_Project->colComparisons() : nullptr;
    BindProjectSinks();
    picContents_->show();
    if (gHelperForm) gHelperForm->SetContents(1);
    gProjectView = createView(ViewKind::Project);
    if (gProjectView) gProjectView->LoadForms();
    return true;
}

// Takes the window back to the state without a project. References are dropped from the inside
// out: comparison, strategy, then the project, with each signal disconnected before its object is
// let go, so that no handler runs on half-closed state. The views follow, and the controls are set
// last, when the members they are judged by are empty.
void frm_MDI::CloseProjectView(bool bHideContents) {
    forms::HourglassCursor hourglass;
    mo_Comparison.reset();
    mo_ComparisonsSink_.disconnect();
    mo_Comparisons.reset();
    releaseCurrentStrategy();
    mo_StrategiesSink_.disconnect();
    mo_Strategies.reset();
    mo_ProjectSink_.disconnect();
    mo_Project.reset();
    cboStrategy_->clear();
    yieldEvents();
    giCurrentView = 0;
    // The project view gets its closing command while it still exists; it is released a few lines
    // below.
    if (gProjectView) gProjectView->ButtonPress("CloseProject");
    if (gCurrentForm) {
        if (QWidget* form = gCurrentForm->formWindow()) form->hide();
        // Cleared before the views are released, because EnableControls calls through this pointer
        // further down.
        gCurrentForm = nullptr;
    }
    gShortTermView.reset();
    gLongTermView.reset();
    gCurrentView.reset();
    gProjectView.reset();
    if (bHideContents) picContents_->hide();
    if (gHelperForm) {
        gHelperForm->SetContents(0);
        ShowChildForm(*gHelperForm);
    }
    // With mo_Project null this takes the NoProject case. ClearEnvToolbar then also releases a map
    // tool that was still pressed, which disabling alone does not do.
    EnableControls();
    ClearEnvToolbar();
    UpdateMainCaption(nullptr);
}

// Asks for a name until one is accepted or the user cancels, and returns an empty string for a
// cancel. The caller has to pass bCanceled as false: the loop does not start otherwise. Without a
// dialog object the call counts as cancelled.
std::string frm_MDI::GetSaveAsFileName(bool& bCanceled) {
    if (!gFileDialog) {
        bCanceled = true;
        return {};
    }
    ovutillib::clsOVFileLibrary files;
    gFileDialog->SetihWndOwner(forms::windowHandle(this));
    gFileDialog->SetiFlags(ovutillib::OFN_OVERWRITEPROMPT | ovutillib::OFN_HIDEREADONLY | ovutillib::OFN_EXPLORER |
                           ovutillib::OFN_ENABLESIZING);
    gFileDialog->SetsTitle(gsTitle + " : Save Project As...");
    gFileDialog->SetsFilter("Kestravo II Project (*.kv3)|*.kv3");
    gFileDialog->SetsInitialDir(gsPathDefaultData);
    gFileDialog->SetsDefaultExt(".kv3");
    std::string projectName;
    // A project without its info object gives an empty project name; the proposal is still built
    // from it.
    if (mo_Project && mo_Project->clsProjectInfo())
        projectName = mo_Project->clsProjectInfo()->GetPropValue(kv3dom::sProjectName).toString();
    const std::string proposal = ProposedProjectFileName(mo_Project ? mo_Project->sFile() : std::string(), projectName);
    std::string name;
    bool accepted = false;
    while (!bCanceled && !accepted) {
        if (!gFileDialog->ShowSave(proposal)) {
            bCanceled = true;
            break;
        }
        yieldEvents();
        name = gFileDialog->sFile();
        if (!ReplacingConfirmed(name)) continue;  // the dialog again, with the same proposal
        accepted = true;
    }
    if (!accepted) return {};
    const std::string folder = files.GetPath(name);
    // The folder is remembered after an accepted name only, so a cancelled dialog leaves the
    // default folder as it was.
    if (!folder.empty()) gsPathDefaultData = folder;
    return name;
}

// True means that the file may be written. A missing file, or one without the read-only attribute
// (bit 1), passes without a question; a read-only one needs the user's Yes. Ordinary overwriting
// is asked about by the save dialog itself through its overwrite flag.
bool frm_MDI::ReplacingConfirmed(const std::string& sFile) {
    ovutillib::clsOVFileLibrary files;
    if (!files.FileExists(sFile) || (files.GetFileAttrib(sFile) & 1) == 0) return true;
    return ovutillib::showMessageBox("This file is marked as read-only.\r\nDo you wish to overwrite it?",
                                     kYesNo | kWarning, gsTitle + ": Overwrite file?") == kYes;
}

// Returns the name to save under, or an empty string when the user cancels the dialog. A project
// that was never saved has an empty path and goes straight to the dialog.
std::string frm_MDI::SaveFileName(const std::string& sFile) {
    // A read-only file is replaced only when the user says so; else the save dialog offers
    // another name.
    if (!sFile.empty() && ReplacingConfirmed(sFile)) return sFile;
    bool canceled = false;
    return GetSaveAsFileName(canceled);
}

// Writes the project and reports the outcome in the status bar, and a failure also in a message
// box. The recent files, caption and commands are renewed after success alone. A missing project
// counts as a failed save.
bool frm_MDI::SaveProjectFile(const std::string& sFile) {
    SetStatusText("Saving File " + quoted(sFile) + "...", false);
    bool saved = false;
    {
        // The block ends the wait cursor before the message box can appear.
        forms::HourglassCursor hourglass;
        saved = mo_Project && mo_Project->SaveFile(sFile, true, false);
        if (saved) {
            rememberRecentFile(sFile, mnuFileMRU());
            UpdateMainCaption(mo_Project.get());
            EnableControls();
        }
    }
    SetStatusText(saved ? "File Saved: " + quoted(sFile) : "Error encountered saving file: " + quoted(sFile), true);
    // The cause of a failure stands in the event log, and the user is told it at once.
    if (!saved)
        ovutillib::showMessageBox("The project could not be saved to " + quoted(sFile) + ":\r\n" +
                                      (mo_Project ? mo_Project->sSaveFailure() : std::string("there is no project.")) +
                                      "\r\n\r\nThe file stays as it was.",
                                  kCritical, gsTitle + ": Save failed");
    return saved;
}

// Loads a file into a freshly started project and builds its views. On failure, or when the user
// refuses to drop unknown items, the half-opened project is removed again. Exceptions end here:
// they are logged and do not reach the caller.
bool frm_MDI::OpenKV3Project(const std::string& sFile, bool& bSetFile) {
    bool result = false;
    try {
        if (gPopUpForm) {
            // Page and status text are set before the pop-up is shown, so it does not appear with
            // the content of its last use.
            gPopUpForm->ShowResourcePage(108);
            gPopUpForm->SetPopUpStatus("Loading File...");
        }
        ShowPopUp("Opening Project...", false, 320, 150);
        SetStatusText("Loading File " + quoted(sFile) + "...", false);
        yieldEvents();
        bool opened = false;
        bool refused = false;
        {
            // The views' forms are built and bound to the project without fitting themselves to
            // every new text on the way: each fits once to its final texts when the hold ends.
            const platform::forms::RefreshThrottle::HoldScope building;
            // Starts without asking and leaves the contents tree alone. The project type is set to
            // 1 for the moment; the type stored in the file replaces it below.
            StartNewProject(false, false);
            yieldEvents();
            opened = mo_Project && mo_Project->OpenFile(sFile, Variant(bSetFile));
            // Both a failed read and a refusal clear opened and lead to the clean-up below. The
            // flag refused tells them apart, so that a user who just said No is not shown an error
            // message as well.
            if (opened && !KeepItemsOfUnknownType(sFile)) opened = false, refused = true;
            if (opened) {
                ovutillib::clsOVFileLibrary files;
                mo_Project->setSPath(files.GetPath(sFile));
                auto info = mo_Project->clsProjectInfo();
                // The type has to be known before CreateStrategyViews and FillStrategyTypeCombo,
                // which both choose by it. Without an info object it is 0, and then no strategy
                // view is made and the combo stays empty.
                giProjectType = info ? info->GetPropValue(kv3dom::iProjectType).toLong() : 0;
                CreateStrategyViews();
                if (gProjectView) gProjectView->SetFormClasses(nullptr, mo_Project, nullptr);
                SetStatusText("", false);
                UpdateMainCaption(mo_Project.get());
                FillStrategyTypeCombo();
                result = true;
                // A project reopens in the view it was saved in; a stored view out of range opens
                // the project view.
                int32_t view = info ? info->GetPropValue(kv3dom::iView).toLong() : 1;
                // A stored 0 or 7, for example, becomes 1, while 2 and 3 pass unchanged.
                if (view < 1 || view > 3) view = 1;
                SetView(view);
                rememberRecentFile(sFile, mnuFileMRU());
            }
        }
        // Told after the hold has ended, so the forms stand complete behind the message box.
        if (opened) TellReplacedValues(mo_Project->iReplacedValues());
        if (!opened) {
            // The failed project leaves the list too (its "Remove" closes the view), so that
            // nothing later takes it for the open project.
            if (mo_Project && mo_Projects) {
                // The key is copied out first, because the removal can close the view and reset
                // mo_Project while the call is still running.
                const std::string key = mo_Project->sKey();
                mo_Projects->Remove(Variant(key));
            }
            // When the "Remove" signal was handled, the view is closed and mo_Project is null, so
            // this is skipped. It does the closing when the project is still set or when no signal
            // was connected to do it.
            if (mo_Project || !mo_ProjectsSink_.connected()) CloseProjectView(true);
            SetStatusText("", false);
            if (!refused)
                ovutillib::showMessageBox("File could not be opened correctly. Please view the event log.", kWarning,
                                          gsTitle);
        }
        HidePopUp();
    } catch (...) {
        const ovevent::ErrObject error = ovevent::currentErrObject();
        SetStatusText("", false);
        if (gEventLog) gEventLog->AddEvent(error, "frm_MDI.OpenKV3Project - " + sFile, "", -1);
        if (popUpShown()) HidePopUp();
    }
    return result;
}

// Nothing is shown for 0. The wording follows the number: 1 gives "1 value ... was replaced", 3
// gives "3 values ... were replaced". The busy pop-up is hidden first so that it does not cover
// the message.
void frm_MDI::TellReplacedValues(int32_t count) {
    if (count <= 0) return;
    if (popUpShown()) HidePopUp();
    ovutillib::showMessageBox(std::to_string(count) + (count == 1 ? " value" : " values") +
                                  " of the file could not be read as a value of its property and " +
                                  (count == 1 ? "was" : "were") +
                                  " replaced by the default. Please view the event log for each of them.",
                              kWarning, gsTitle);
}

// Returns true when nothing unknown is in the project or when the user agrees to drop it; the
// items are removed only after that answer. It uses mo_Project without a test, so it may be called
// only once the file was opened, as OpenKV3Project does.
bool frm_MDI::KeepItemsOfUnknownType(const std::string& sFile) {
    const std::vector<std::string> unknown = mo_Project->ItemsOfUnknownType();
    if (unknown.empty()) return true;
    std::string list;
    for (const std::string& line : unknown) list += "\r\n  - " + line;
    // Hidden behind the question, the busy page would look as if the program hung.
    if (popUpShown()) HidePopUp();
    const bool agreed =
        ovutillib::showMessageBox("The project file " + quoted(sFile) + " holds what this version cannot keep:" + list +
                                      "\r\n\r\nOpen the project without them? It is then saved under a new name, "
                                      "and the file stays as it is.",
                                  kYesNo | kWarning, gsTitle + ": Unknown strategy type") == kYes;
    if (agreed) mo_Project->RemoveItemsOfUnknownType();
    return agreed;
}

// Opens the first project file among those selected and ignores the rest. From "a.txt", "b.K25"
// and "c.kv3" it takes "b.K25". An open project is dealt with before that: it is saved, dropped or
// kept, and keeping it ends the call.
void frm_MDI::OpenProjectFiles(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& sFiles) {
    std::vector<std::string> candidates;
    // A single selection comes in sFile, several in the array. The loop is limited by both the
    // count and the array's size, so a count that is too large reads nothing past the end. A count
    // of 0 ends in the message about unsupported files.
    if (iNumFiles == 1) candidates.push_back(sFile);
    else
        for (int32_t i = 0; i < iNumFiles && i < static_cast<int32_t>(sFiles.size()); ++i)
            candidates.push_back(sFiles[static_cast<std::size_t>(i)]);
    ovutillib::clsOVFileLibrary files;
    if (!candidates.empty()) {
        const std::string folder = files.GetPath(candidates.front());
        if (!folder.empty()) gsPathDefaultData = folder;
    }
    const auto chosen = std::find_if(candidates.begin(), candidates.end(), isProjectFileExtension);
    if (chosen == candidates.end()) {
        ovutillib::showMessageBox("The selected files are not supported file types.", kWarning, gsTitle);
        return;
    }
    const std::string file = *chosen;
    if (mo_Project) {
        const int32_t answer = PromptSaveChanges();
        bool keep = answer == kCancel;
        if (answer == kYes) {
            // MenuAction returns nothing and swallows exceptions, so the outcome is read from the
            // project itself: if it still has changes, the save did not happen.
            MenuAction("Save");
            // A save that was cancelled or failed keeps the project open, as Cancel does.
            keep = mo_Project && mo_Project->bChanged();
        }
        if (keep) {
            UpdateMainCaption(mo_Project.get());
            EnableControls();
            return;
        }
        // Reached after No or a successful save. The old project leaves the list before the new
        // one is added.
        if (mo_Project && mo_Projects) {
            const std::string key = mo_Project->sKey();
            mo_Projects->Remove(Variant(key));
        }
    }
    bool setFile = true;
    OpenKV3Project(file, setFile);
    // Repeated here for the case that opening failed; the caption then gets a null pointer, as it
    // does when a project is closed.
    FillStrategyTypeCombo();
    UpdateMainCaption(mo_Project.get());
    EnableControls();
}

// Replaces the strategy views by those of the current project type. Type 1 has a short-term view,
// type 3 a short-term and a long-term one, and any other type has none. The old views are released
// first, so no view of the previous type remains.
void frm_MDI::CreateStrategyViews() {
    gShortTermView.reset();
    gLongTermView.reset();
    if (giProjectType == 1) {
        gShortTermView = createView(ViewKind::EarlyLifeCRCP);
        if (gShortTermView) gShortTermView->LoadForms();
    } else if (giProjectType == 3) {
        gShortTermView = createView(ViewKind::EarlyAgeJPCP);
        if (gShortTermView) gShortTermView->LoadForms();
        gLongTermView = createView(ViewKind::LongTermJPCP);
        if (gLongTermView) gLongTermView->LoadForms();
    }
}

void frm_MDI::FillStrategyTypeCombo() {
    cboStrategy_->clear();
    if (giProjectType == 1) {
        // The number stored with each entry is the strategy type, not its position: in a type 3
        // project, entry 0 carries 3 and entry 1 carries 5.
        cboStrategy_->addItem(QStringLiteral("EL CRCP"), 1);
    } else if (giProjectType == 3) {
        cboStrategy_->addItem(QStringLiteral("EA JPCP"), 3);
        cboStrategy_->addItem(QStringLiteral("LT JPCP"), 5);
    }
    if (cboStrategy_->count() > 0) SelectStrategyTypeEntry(0);
}

// Calls the handler itself, because setCurrentIndex emits no change signal when the index is
// already current. That is the case right after filling, when Qt has already made the first entry
// current.
void frm_MDI::SelectStrategyTypeEntry(int index) {
    cboStrategy_->setCurrentIndex(index);
    cboStrategy_Click();
}

}  // namespace kestravo3
