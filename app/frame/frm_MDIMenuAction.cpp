// The main window's command dispatcher (MenuAction) and the menu commands that act by
// themselves: batch mode, the strategy defaults, renaming, the navigation bar's clicks.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QComboBox>
#include <QTreeWidget>

#include <utility>

#include "app/frame/Views.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/inputs/clsStrategy.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVRegistry.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::system::yieldEvents;

constexpr int32_t kInformation = 64;
constexpr int32_t kWarning = 48;

// Ctrl and a letter, to the focused control (the platform's keystroke sending).
void sendControlKey(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    // With no control focused the keystroke has no receiver and is dropped.
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    // sendEvent delivers at once and does not take ownership, which is why both events can live on
    // the stack.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

}  // namespace

// Runs the command whose key matches; an unknown key does nothing. Exceptions stop here: they are
// logged with the key, and a pop-up left open is hidden. Since nothing is returned, a caller that
// needs the result, such as a Save before closing, has to look at the project afterwards.
void frm_MDI::MenuAction(const std::string& sKey) {
    yieldEvents();
    using Command = void (frm_MDI::*)();
    // A new command needs an entry here under the exact key that the menu item or toolbar button
    // sends.
    static constexpr std::pair<const char*, Command> kCommands[] = {
        {"NewProject", &frm_MDI::NewProjectCommand},
        {"CloseProject", &frm_MDI::CloseProjectCommand},
        {"EventLog", &frm_MDI::EventLogCommand},
        {"Open", &frm_MDI::OpenCommand},
        {"FileChecker", &frm_MDI::FileCheckerCommand},
        {"Save", &frm_MDI::SaveCommand},
        {"SaveAs", &frm_MDI::SaveAsCommand},
        {"Options", &frm_MDI::OptionsCommand},
        {"About", &frm_MDI::AboutCommand},
        {"Cut", &frm_MDI::CutCommand},
        {"Copy", &frm_MDI::CopyCommand},
        {"Paste", &frm_MDI::PasteCommand},
        {"Print", &frm_MDI::PrintCommand},
    };
    try {
        for (const auto& [key, command] : kCommands) {
            if (sKey != key) continue;  // keys compare exactly
            (this->*command)();
            return;
        }
    } catch (...) {
        if (gEventLog) gEventLog->AddEvent(ovevent::currentErrObject(), "frm_MDI.MenuAction - " + sKey, "", -1);
        if (popUpShown()) HidePopUp();
    }
}

// Settles the open project first, then starts a new one, fills it and adds its first strategies.
// The order matters: the type combo and the views have to exist before the "StrategyAdd" commands
// run.
void frm_MDI::NewProjectCommand() {
    if (mo_Project) {
        // Copied now, because the prompt and the save come before the removal that needs it.
        const std::string key = mo_Project->sKey();
        const int32_t answer = PromptSaveChanges();
        // The answers are the message box values: 2 is Cancel and 6 is Yes. Any other answer drops
        // the project without saving.
        if (answer == 2) return;
        if (answer == 6) {
            MenuAction("Save");
            // A save that was cancelled or failed keeps the project open; nothing new starts.
            if (mo_Project && mo_Project->bChanged()) return;
        }
        removeProject(key);
    }
    const bool started = StartNewProject(true, true);
    // StartNewProject can return true without a project, so both are tested.
    if (started && mo_Project) {
        yieldEvents();
        if (gPopUp) {
            gPopUp->ShowResourcePage(108);
            gPopUp->SetPopUpStatus("Creating Project...");
        }
        yieldEvents();
        ShowPopUp(gsTitle, false, 320, 150);
        SetStatusText("Creating New Project...", false);
        yieldEvents();
        mo_Project->LoadProjectData(gOptions ? gOptions->bFillStrategy() : true);
        SetView(1);
        if (auto info = mo_Project->clsProjectInfo()) {
            // Events are switched off around this one write and have to be switched on again right
            // after it, or later changes of the info object would go unreported.
            info->setBAllowEvents(false);
            info->SetPropValue(kv3dom::iProjectType, Variant(giProjectType));
            info->setBAllowEvents(true);
        }
        FillStrategyTypeCombo();
        CreateStrategyViews();
        if (gOptions && gOptions->bMetric()) mo_Project->SetUnitSystem(true);
        if (gProjectView) gProjectView->SetFormClasses(nullptr, mo_Project, nullptr);
        SetStatusText("", false);
        EnableControls();
        UpdateMainCaption(mo_Project.get());
        MenuActionNavBar("StrategyAdd");
        // For strategy type 5, "StrategyAdd" runs three times in all: twice with combo entry 0 and
        // once with entry 1, which FillStrategyTypeCombo creates for project type 3. Entry 0 is
        // selected again at the end.
        if (giNewStrategyType == 5) {
            MenuActionNavBar("StrategyAdd");
            SelectStrategyTypeEntry(1);
            MenuActionNavBar("StrategyAdd");
            SelectStrategyTypeEntry(0);
        }
    }
    // Also reached when the user cancelled or no project was made, so the pop-up does not stay
    // open on those ways.
    HidePopUp();
}

// Takes the project out of the application's list. The "Remove" signal may already have closed the
// view and cleared mo_Project, hence the test before the key is compared. A different project that
// has become current meanwhile is kept.
void frm_MDI::removeProject(const std::string& key) {
    if (!gApplication || !gApplication->Projects()) return;
    gApplication->Projects()->Remove(Variant(key));
    if (mo_Project && mo_Project->sKey() == key) mo_Project.reset();
}

void frm_MDI::CloseProjectCommand() {
    if (!ConfirmClose() || !mo_Project) return;
    // The key has to be read before the window lets go of the project, since the removal goes by
    // key.
    const std::string key = mo_Project->sKey();
    mo_Project.reset();
    removeProject(key);
}

void frm_MDI::EventLogCommand() {
    // The calls below use gAppManager without a test, so they depend on this check having
    // succeeded.
    if (!mod_Main::InitAppDesk()) return;
    gAppManager->invoke("SetSection", platform::automation::CallKind::Method, {Variant(int32_t{2})});
    yieldEvents();
    gAppManager->invoke("ShowForm", platform::automation::CallKind::Method);
    yieldEvents();
    gAppManager->invoke("ShowForm", platform::automation::CallKind::Method);
}

void frm_MDI::FileCheckerCommand() {
    if (!mod_Main::InitAppDesk()) return;
    gAppManager->invoke("SetSection", platform::automation::CallKind::Method, {Variant(int32_t{3})});
    gAppManager->invoke("ShowForm", platform::automation::CallKind::Method);
}

// Shows the open dialog and hands the selection to OpenProjectFiles, which decides what to open.
// Cancelling leaves the current project untouched, since the question about saving comes later.
void frm_MDI::OpenCommand() {
    if (!gFileDialog) return;
    gFileDialog->SetihWndOwner(hWnd_);
    if (gsPathDefaultData.empty()) gsPathDefaultData = gsPathApp;  // the program folder from now on
    gFileDialog->SetsInitialDir(gsPathDefaultData);
    gFileDialog->SetiFlags(0x881004);  // sizing, explorer, the file must exist, no read-only box
    gFileDialog->SetsTitle(gsTitle + " : Open File");
    gFileDialog->SetsFilter(
        "Kestravo II Project (*.kv3)|*.kv3|Kestravo 2.5 Project (*.k25)|*.k25|Kestravo 2.4 Project (*.kvo)|*.kvo");
    if (!gFileDialog->ShowOpen()) return;
    std::vector<std::string> names;
    const auto files = gFileDialog->sFileArray();
    // The array is read only when it has one dimension, and between its own bounds, which need not
    // start at 0. Otherwise the list stays empty, and a single file still arrives through sFile().
    if (files.dims() == 1)
        for (int32_t i = files.lowerBound(); i <= files.upperBound(); ++i) names.push_back(files.get({i}).toString());
    OpenProjectFiles(gFileDialog->sFile(), gFileDialog->iNumFiles(), names);
}

void frm_MDI::SaveCommand() {
    if (!mo_Project) return;
    // An empty result means that the user cancelled, and then nothing is written. The changed mark
    // stays, which is how callers of the "Save" command notice it.
    const std::string name = SaveFileName(mo_Project->sFile());
    if (!name.empty()) SaveProjectFile(name);
}

void frm_MDI::SaveAsCommand() {
    const std::string name = askSaveAsName();
    if (!name.empty()) SaveProjectFile(name);
}

std::string frm_MDI::askSaveAsName() {
    // Has to start as false, because GetSaveAsFileName shows no dialog when it is already true.
    bool canceled = false;
    return GetSaveAsFileName(canceled);
}

void frm_MDI::OptionsCommand() {
    // Read before the dialog opens, as the only way to tell afterwards whether the unit system was
    // changed.
    const bool wasMetric = gOptions && gOptions->bMetric();
    mod_Main::ShowOptions("general");
    if (!gOptions) return;
    if (gOptions->bInitMap()) {
        // The request is cleared before it is carried out, so the map is set up once and not again
        // the next time the options are closed.
        gOptions->bInitMap(false);
        InitProjectMap();
    }
    if (!mo_Project || gOptions->bMetric() == wasMetric) return;
    if (gPopUp) gPopUp->ShowResourcePage(104);
    ShowPopUp("Changing Units...", false, 320, 150);
    SetMousePointer(11, this);
    yieldEvents();
    mo_Project->SetUnitSystem(gOptions->bMetric());
    // The loaded forms still show values in the old units and have to read their data again. The
    // exception is caught inside the loop so that the remaining forms are still reloaded.
    for (IGUIForm* form : loadedForms()) {
        try {
            form->LoadAllData();
        } catch (...) {
            // A form that fails is passed over.
        }
    }
    HidePopUp();
    SetMousePointer(0, this);
}

// A page of the program's own in the busy pop-up, its print buttons off.
void showBusyPage(int32_t page, const std::string& caption, bool toolbar, float width, float height) {
    if (gPopUp) {
        gPopUp->ShowResourcePage(page);
        gPopUp->EnablePrintButtons(false);
        // Stays set when this function returns: the caller has to clear it, as AboutCommand and
        // PrintCommand do in their last line.
        gPopUp->setBBusy(true);
    }
    yieldEvents();
    ShowPopUp(caption, toolbar, width, height);
    yieldEvents();
}

bool frm_MDI::popUpShown() const { return gPopUpForm && gPopUpForm->isVisible(); }

void frm_MDI::AboutCommand() {
    if (gPopUpForm) gPopUpForm->setBScroll(false);
    yieldEvents();
    showBusyPage(105, "About...", false, 600, 450);
    if (gPopUp) gPopUp->setBBusy(false);
}

void frm_MDI::CutCommand() { sendControlKey(Qt::Key_X); }
void frm_MDI::CopyCommand() { sendControlKey(Qt::Key_C); }

void frm_MDI::PasteCommand() {
    if (!gCurrentForm) return;
    // A focused grid gets the clipboard through PasteIntoGrid; any other control receives Ctrl+V.
    // Cut and Copy make no such distinction.
    if (auto* grid = OVIGrid::OVIGrid::containing(QApplication::focusWidget())) {
        PasteIntoGrid(*grid);
        return;
    }
    sendControlKey(Qt::Key_V);
}

// Shows a busy page, lets the project write its report and then swaps in either the report or the
// failure page. The print buttons stay off until a report exists.
void frm_MDI::PrintCommand() {
    showBusyPage(101, "Report", true, 775, 550);
    auto projects = gApplication ? gApplication->Projects() : nullptr;
    // Items count from 1. An empty or missing list gives a null project, which ends in the failure
    // page.
    auto project = projects && projects->Count() ? projects->Item(Variant(int32_t{1})) : nullptr;
    // At most one of the two objects is passed: the strategy in view 2, the comparison in view 3.
    // In view 1 both are null.
    const bool written = project && project->PrintItems2(giCurrentView == 2 ? mo_Strategy : nullptr,
                                                         giCurrentView == 3 ? mo_Comparison : nullptr,
                                                         gOptions ? gOptions->bEAJPCPFill() : true);
    yieldEvents();
    if (written) {
        if (gPopUpForm) gPopUpForm->ShowReport();
        if (gPopUp) gPopUp->EnablePrintButtons(true);
    } else if (gPopUp) {
        gPopUp->ShowResourcePage(103);
    }
    if (gPopUp) gPopUp->setBBusy(false);
}

// Inverts the menu item's check and brings the list's check boxes in line with it.
void frm_MDI::mnuStrategyBatch_Click() {
    QAction* item = menuItem("mnuStrategyBatch");
    const bool on = !item->isChecked();
    item->setChecked(on);
    // The list's check boxes show exactly in batch mode; switched on, every item starts unticked.
    for (int i = 0; i < lvStrategies_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvStrategies_->topLevelItem(i);
        // Clearing the role with an empty QVariant removes the box itself; Qt::Unchecked would
        // leave an empty box in the list.
        if (on) it->setCheckState(0, Qt::Unchecked);
        else it->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void frm_MDI::strategyDefaultsCommand(bool useAsDefault) {
    const std::string caption = useAsDefault ? "Saving Defaults..." : "Restoring Defaults...";
    if (gPopUp) {
        gPopUp->ShowResourcePage(108);
        gPopUp->SetPopUpStatus(caption);
    }
    ShowPopUp(caption, false, 320, 150);
    yieldEvents();
    bool ok = false;
    if (mo_Project) {
        // Saving a default needs a current strategy, while restoring goes by the strategy type
        // alone. Without a project or strategy ok stays false, and the user gets the warning.
        ok = useAsDefault ? mo_Strategy && mo_Project->StrategyUseAsDefault(giStrategyType, mo_Strategy->sKey())
                          : mo_Project->StrategyUseOriginalDefaults(giStrategyType);
    }
    if (useAsDefault) {
        ovutillib::showMessageBox(ok ? "Strategy was saved as the default."
                                     : "Strategy was not saved. Please view the Event Log for more information.",
                                  ok ? kInformation : kWarning, kProgramTitle);
    } else {
        ovutillib::showMessageBox(
            ok ? "Original defaults were restored."
               : "Original defaults were not restored. Please view the Event Log for more information.",
            ok ? kInformation : kWarning, kProgramTitle);
    }
    HidePopUp();
}

// Serves the strategy and the comparison commands alike. The item is made editable at this point
// because editItem has no effect on an item without that flag.
void frm_MDI::mnuStrategyRename_Click() {
    QTreeWidgetItem* item = lvStrategies_->currentItem();
    if (item && item->isSelected()) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        lvStrategies_->editItem(item, 0);
    }
}

// Connects the commands that are not handled through MenuAction; a name that matches no branch is
// left unconnected. The lambdas copy what they need, because the name passed in may be gone when
// the command is triggered.
void frm_MDI::connectOwnCommand(const std::string& name, QAction* action) {
    if (name == "mnuStrategyRename" || name == "mnuCompareRename") {
        connect(action, &QAction::triggered, this, [this] { mnuStrategyRename_Click(); });
    } else if (name == "mnuStrategyUseAsDefault" || name == "mnuStrategyUseOriginalDefaults") {
        const bool asDefault = name == "mnuStrategyUseAsDefault";
        connect(action, &QAction::triggered, this, [this, asDefault] { strategyDefaultsCommand(asDefault); });
    } else if (name == "mnuStrategyBatch") {
        action->setCheckable(true);
        // The handler inverts the check itself.
        connect(action, &QAction::triggered, this, [this, action] {
            // Qt has already flipped the check when triggered arrives, so it is flipped back
            // first. Starting unchecked: the click makes it checked, this line unchecked, and the
            // handler checked again, which is the state the user expects.
            action->setChecked(!action->isChecked());
            mnuStrategyBatch_Click();
        });
    } else if (name.rfind("mnuHelpWeb", 0) == 0 || name == "mnuHelpFeedback") {
        connect(action, &QAction::triggered, this, [name] { OpenWebPage(name); });
    }
}

void frm_MDI::OpenWebPage(const std::string& itemName) {
    // The pages' addresses are settings (the program holds none of its own).
    ovutillib::clsOVRegistry reg;
    reg.SetRoot(ovutillib::HkeyCurrentUser);
    reg.SetKey(std::string(kProgramRegistryKey) + "\\WebPages");
    // The menu item's name is also the name of the setting, so a new page needs no code here
    // beyond a matching item. A page without an address is reported by that name, and nothing is
    // opened.
    const std::string address = reg.GetValue(Variant(itemName));
    if (address.empty()) {
        ovutillib::showMessageBox("No web address is set for this page (setting WebPages\\" + itemName + ").",
                                  kInformation, kProgramTitle);
        return;
    }
    ShellOpen(address);
}

// In the project view (1) the click goes to that view; in any other it becomes a command for
// MenuActionNavBar, and the map buttons' checks are left alone here.
void frm_MDI::tbNavBar_ButtonClick(const std::string& key) {
    if (giCurrentView != 1) {
        MenuActionNavBar(key);
        return;
    }
    if (gProjectView) gProjectView->ButtonPress(key);
    // These three are modes that exclude each other, so the others are released. "EnvZoomOut" and
    // "EnvZoomFit" are not in the test, and a click on them leaves the pressed tool as it is.
    if (key == "EnvSelect" || key == "EnvZoomIn" || key == "EnvPan") {
        // One map tool stays pressed.
        for (QAction* a : tbNavBar_->actions())
            if (a->objectName().toStdString() != key) a->setChecked(false);
    }
}

}  // namespace kestravo3
