#pragma once
// The main window of the pavement program. It registers itself as the program's running
// instance (a second start hands it its command line), shows one child form at a time in its
// client area and ends the program when it unloads.
#include <QMainWindow>
#include <QStringList>

#include "app/frame/CommandEnabling.h"
#include "app/frame/PaneSplitters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/services/MainWindowHost.h"
#include "platform/automation/Events.h"
#include "platform/automation/Variant.h"

namespace platform::forms {
class MenuItemArray;
}
namespace kv3dom {
class Projects;
class Project;
class colStrategies;
class colComparisons;
class clsStrategy;
class clsComparison;
}  // namespace kv3dom
namespace platform::automation {
class Variant;
}
namespace ovutillib {
class clsScrollbar;
class clsOVTooltip;
class clsOVSubclass;
namespace instance {
class InstanceServer;
}
}  // namespace ovutillib

class QAction;
class QMimeData;
class QLabel;
class QComboBox;
class QPushButton;
class QToolBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QPoint;

namespace kestravo3 {

class IGUIForm;
class IGUIView;
// The name Save As proposes: the project's file, else the project name with ".kv3", cut before
// the last character a file name cannot hold ("Default" when that is the first).
std::string ProposedProjectFileName(const std::string& sFile, const std::string& sProjectName);

// The window class by which a second instance finds the main window.
inline constexpr const char* kMainWindowClass = "frm_MDI";

class frm_MDI : public QMainWindow, public IMainWindowHost {
public:
    frm_MDI();
    ~frm_MDI() override;

    // The load handler: builds the window and starts listening for a second instance.
    virtual void Form_Load();
    // Derives the enabled state of every command from the program state: the groups below by
    // the state (no project, no current strategy, a current strategy), then the Strategy and
    // Comparison menus by view.
    virtual void EnableControls();
    // The command groups, each from the state it is given.
    void EnableViewTools(bool bEnabled);
    void EnableEditTools(bool bEnabled);
    void EnableFileTools(bool bHasDoc, bool bHasStrategy, bool bRunning, bool bChanged);
    void EnableStrategyTools(bool bHasDoc, bool bHasStrategy, bool bRunning);
    void EnableComparisonTools(bool bHasDoc, bool bHasComparison, bool bRunning) override;
    // The map tools: enabled or not; all released.
    void EnableEnvToolbar(bool bEnable);
    void ClearEnvToolbar();
    // The toolbars' clicks: a main button runs its key, a view button shows its view (1-3).
    void tbMain_ButtonClick(const std::string& key);
    void tbView_ButtonClick(int index);
    // The window's model references (set as projects, strategies and comparisons are opened,
    // selected and closed); nothing for none. mo_Comparison is the current comparison.
    std::shared_ptr<kv3dom::Projects> mo_Projects;
    std::shared_ptr<kv3dom::Project> mo_Project;
    std::shared_ptr<kv3dom::colStrategies> mo_Strategies;
    std::shared_ptr<kv3dom::colComparisons> mo_Comparisons;
    std::shared_ptr<kv3dom::clsStrategy> mo_Strategy;
    std::shared_ptr<kv3dom::clsComparison> mo_Comparison;
    // The model's events as the window handles them (the project collection's and the
    // project's by name; the strategies', the current strategy's and the comparisons' by id).
    void mo_Projects_DataChange(const std::string& PropertyName);
    void mo_Project_DataChange(const std::string& PropertyName);
    void mo_Strategies_DataChange(int32_t iPropID, const platform::automation::Variant& vData);
    void mo_Comparisons_DataChange(int32_t iPropID, const platform::automation::Variant& vData);
    void mo_Strategy_DataChange(int32_t iPropID, const platform::automation::Variant& vData);
    // The current strategy's row: its label (title) or status text.
    void UpdateStrategyListItem(int32_t iPropID, const platform::automation::Variant& vData);
    // The current comparison's row of the list shows its status as it is now.
    void UpdateComparisonListStatus();
    // The strategy type chosen in the combo; the view shown again when that matters.
    void cboStrategy_Click();
    // The user renamed a row (stored while list edits are accepted; an empty title too).
    void lvStrategies_AfterLabelEdit(const std::string& NewString);
    // A mouse button released over the list (pixels of the list's viewport): the row under it
    // made current; the right button also opens the Strategy or Comparison menu there.
    void lvStrategies_MouseUp(Qt::MouseButton button, const QPoint& position);
    // The context-menu key, F2, Up and Down in the list.
    void lvStrategies_KeyUp(int32_t KeyCode);
    bool bListEditAccepted() const { return bListEditAccepted_; }
    void setBListEditAccepted(bool accepted) { bListEditAccepted_ = accepted; }
    // The window back to no project; a list row made current.
    virtual void CloseProjectView(bool bHideContents);
    virtual void SetCurrentStrategy(QTreeWidgetItem* oItem);
    // A strategy view's results flag (a view without one is left alone).
    void SetViewHasAnalysis(IGUIView& view, bool bHasAnalysis);
    // A command's Enabled, kept also while it is hidden (a hidden action reads as disabled).
    static void setCommandEnabled(QAction& action, bool on);
    static bool isCommandEnabled(const QAction& action);
    // A button of tbMain or tbNavBar by key, of tbView by index (1-3); nullptr for none.
    QAction* mainButton(const std::string& key) const;
    QAction* navButton(const std::string& key) const;
    QAction* viewButton(int index) const;
    virtual void LayoutMainWindow();
    // Runs a command of the menus and toolbars by its key.
    virtual void MenuAction(const std::string& sKey);
    // The validation tree's window.
    virtual int32_t tvValidationHandle() const;
    // --- Project documents (frm_MDIDocuments.cpp): starting, opening, saving and closing the
    // one project the window shows, and the document objects it holds.
    // Creates and binds an empty project (bAsk: the new-project dialog first); False when the
    // dialog was cancelled.
    virtual bool StartNewProject(bool bClearTree, bool bAsk);
    // Asks for the file to save to; "" with bCanceled True when none was chosen.
    virtual std::string GetSaveAsFileName(bool& bCanceled);
    // The name a save of a project filed as sFile goes to: sFile itself, unless it is a
    // read-only file that the user, asked, does not want replaced; then (and when sFile is
    // empty) the name chosen in the save dialog, "" when that was cancelled.
    std::string SaveFileName(const std::string& sFile);
    // Saves the open project to sFile; the status bar tells the outcome (also returned), and a
    // message box the cause of a failure.
    virtual bool SaveProjectFile(const std::string& sFile);
    // Opens or imports sFile into a new project and shows it.
    virtual bool OpenKV3Project(const std::string& sFile, bool& bSetFile);
    // For the project just read from sFile: when it holds strategies or comparisons of a type
    // this version does not know, asks whether to open it without them (they are then removed
    // and the project gets no file name). False when the user says No.
    bool KeepItemsOfUnknownType(const std::string& sFile);
    // The one box after an open that replaced values of the file by their defaults.
    void TellReplacedValues(int32_t count);
    // Every way of opening files: the single name when iNumFiles is 1, else the names; the
    // first supported one opens after the open project was closed.
    virtual void OpenProjectFiles(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& sFiles);
    // The strategy-type combo for giProjectType, the first entry chosen (its handler sets
    // giStrategyType).
    virtual void FillStrategyTypeCombo();
    // The combo's entry chosen by the program; the combo's handler runs as after a click.
    void SelectStrategyTypeEntry(int index);
    // mo_Projects taken from the application once; its events reach mo_Projects_DataChange.
    void BindProjectList();
    // The events of mo_Project, mo_Strategies and mo_Comparisons reach their handlers until
    // the project closes (CloseProjectView ends them).
    void BindProjectSinks();
    void ReleaseProjectSinks();
    using NamedEvent = platform::automation::Event<const std::string&, const platform::automation::Variant&,
                                                   const platform::automation::Variant&>;
    using IdEvent = platform::automation::Event<int32_t, const platform::automation::Variant&,
                                                const platform::automation::Variant&>;
    NamedEvent::Connection mo_ProjectsSink_;
    NamedEvent::Connection mo_ProjectSink_;
    IdEvent::Connection mo_StrategiesSink_;
    IdEvent::Connection mo_ComparisonsSink_;

    // Asks about unsaved changes before the window closes: False keeps it open.
    bool ConfirmClose();
    // Dropped files: the first name, the count and the names, to OpenProjectFiles.
    void OpenDroppedFiles(const QStringList& files);
    // The local files a drop carries, in order.
    static QStringList DroppedFiles(const QMimeData& data);
    // A scroll-bar event of the client area: the shown form moves by -position and keeps its
    // far edge at the client area's edge (twips).
    void ScrollChildForm(bool horizontal, int position);
    // The focus arrived at the hidden tab button: into the shown form (FocusChildForm), or to
    // the strategy combo without one.
    void cmdTab_GotFocus();
    void FocusChildForm();
    QPushButton* cmdTab() const { return cmdTab_; }
    // The validation pane wanted or not: the option, the menu check, the pane and its splitter,
    // the tree's height.
    void ShowValidationWindow(bool show);
    bool mbShowValidation() const { return mbShowValidation_; }
    // The strategy list and its splitter shown or hidden; the tree below the splitter, or from
    // the pane's top.
    void ShowStrategyList(bool show);
    // The contents pane's parts.
    QWidget* picContents() const { return picContents_; }
    QTreeWidget* lvStrategies() const { return lvStrategies_; }
    QTreeWidget* tvContents() const { return tvContents_; }
    QTreeWidget* tvValidation() const { return tvValidation_; }
    QWidget* picValidation() const { return picValidation_; }
    QLabel* lblTopSplitter() const { return lblTopSplitter_; }
    QLabel* lblBottomSplitter() const { return lblBottomSplitter_; }
    QLabel* statusPanel() const { return statusPanel_; }
    QTimer* tmrStatusClear() const { return tmrStatusClear_; }
    PaneSplitters& splitters() { return splitters_; }
    // Places the pane's parts from the splitters (pixels).
    void ApplyTopSplitter();
    void ApplyBottomSplitter();
    void picContents_Resize();
    // The validation pane's height for its items (pixels, its title included).
    int validationPaneNeed() const;
    int validationTitleHeight() const;
    // The contents tree between the parts of the pane that show.
    void placeContentsTree();
    // The validation pane's title, its close button and the tree below them, in the pane's size.
    void placeValidationParts();

    // The navigation buttons of one group (their Tag compared exactly; "" hides them all).
    void SetNavBarButtons(const std::string& sGroup);
    // The band's two rows: tbMain and tbView above, tbNavBar and picNavBar (cboStrategy,
    // lblLocation) below.
    void ArrangeToolbars();
    // The band on a resize: the rows' widths, then its etched edge and two shadow lines.
    void picOuterToolbar_Resize();
    // The strategy views of the project type (1: the CRCP view; 3: the early-age and long-term
    // JPCP views), each loading its forms; other types make none.
    virtual void CreateStrategyViews();
    // The validation tree's tooltip (nothing when it could not be made) and the hovered nodes
    // it was last written for.
    ovutillib::clsOVTooltip* validationTooltip() const { return validationTip_.get(); }
    QTreeWidgetItem*& hoveredValidationNode() { return hoveredNode_; }
    QTreeWidgetItem*& previousValidationNode() { return previousHoveredNode_; }
    // A node of the contents tree clicked: the shown view selects it by its key.
    void tvContents_NodeClick(QTreeWidgetItem* node);
    // The mouse over the validation tree (viewport pixels): the tip of the item under it; off
    // the items the tip's text is emptied.
    void tvValidation_MouseMove(const QPoint& position);
    // The tip of validation item iIndex (from 0) of the current strategy: title "section -
    // property", text the minimum and maximum with their unit; each written only when it differs.
    void ShowValidationTip(int32_t iIndex);
    // The mouse over the validation pane outside its tree: the hovered nodes are forgotten.
    void picValidation_MouseMove();
    // The width of the contents pane and what it holds (pixels).
    void SetContentsWidth(int iWidth);
    QToolBar* tbNavBar() const { return tbNavBar_; }
    QToolBar* tbView() const { return tbView_; }
    QToolBar* tbMain() const { return tbMain_; }
    QComboBox* cboStrategy() const { return cboStrategy_; }
    QLabel* lblLocation() const { return lblLocation_; }
    // The commands of MenuAction, one per key.
    void NewProjectCommand();
    void CloseProjectCommand();
    void EventLogCommand();
    void OpenCommand();
    void FileCheckerCommand();
    void SaveCommand();
    void SaveAsCommand();
    void OptionsCommand();
    void AboutCommand();
    void CutCommand();
    void CopyCommand();
    void PasteCommand();
    void PrintCommand();
    // The menu commands that act by themselves.
    void mnuStrategyBatch_Click();
    void mnuStrategyRename_Click();
    void strategyDefaultsCommand(bool useAsDefault);
    // A web page of the Help menu by its item's name: its address from the settings
    // (WebPages\<item name>); unset, a box says so.
    static void OpenWebPage(const std::string& itemName);
    // A navigation button: the strategy and comparison commands, or in the project view the
    // project view's map tools (one of Select, Zoom In and Pan stays pressed).
    void tbNavBar_ButtonClick(const std::string& key);
    // Whether the pop-up window shows.
    bool popUpShown() const;
    // The project view's map layers made anew (a project view without a map: nothing).
    void InitProjectMap();
    // Every form the views have loaded and the shown one, each once.
    std::vector<IGUIForm*> loadedForms() const;
    // --- Strategy and comparison commands and the analysis run (frm_MDINavBar.cpp).
    // Runs a strategy, comparison or run command by its key (compared exactly); failures are
    // logged, and the window is enabled again at the end.
    virtual void MenuActionNavBar(const std::string& sKey);
    // Runs the current strategy: 1 finished, 2 stopped, 3 failed, 5 finished beyond the
    // convergence limits.
    virtual int32_t RunStrategyAnalysis();
    // --- end of the strategy and comparison commands
    // The showing of an area (1 project, 2 strategies, 3 comparisons; filled by the views).
    virtual void SetView(int32_t iView);
    // --- Views and lists (frm_MDIViews.cpp): the left list, the current strategy or
    // comparison and the validation result of the current strategy.
    // The list for view 2 (strategies of giStrategyType, with their status) or 3 (comparisons).
    void FillStrategyList(int32_t iView);
    // Lists a strategy the command just made (bNew: added, else copied) and makes it current.
    void AddStrategyToList(const std::shared_ptr<kv3dom::clsStrategy>& oStrategy, bool bNew);
    // Lists a comparison the command just made and makes it current; a failing step is passed over.
    void CreateComparison(const std::shared_ptr<kv3dom::clsComparison>& oComparison);
    // The validation pane's caption and one node per finding of the current strategy.
    void FillValidationTree();
    QLabel* lblValidation() const { return lblValidation_; }
    // The current strategy's events reach mo_Strategy_DataChange while it is current.
    IdEvent::Connection mo_StrategySink_;
    // --- end of views and lists
    // A menu item by its name; nullptr for none.
    QAction* menuItem(const std::string& name) const;
    platform::forms::MenuItemArray* mnuFileMRU() override { return mnuFileMRU_.get(); }
    void mnuViewStatusBar_Click();
    void mnuViewValidationWindow_Click();

    void setStatusText(const QString& text) override;
    void setStatusClearTimer(bool on) override;

    // What the hosting routines reach of the main window.
    QWidget* mainWindow() override { return this; }
    QWidget* clientArea() override { return client_; }
    int clientScaleWidth() const override;
    int clientScaleHeight() const override;
    void setLocationCaption(const QString& caption) override;
    QString locationCaption() const { return location_; }
    void setScrollRanges(int vMax, int hMax, int vPage, int hPage) override;
    // The client area's bars from the shown form's design size: height, then width, then each
    // again while the other switched its bar.
    void SetScrollbars() override;
    // True when the bar was switched on or off.
    bool SetScrollHeight();
    bool SetScrollWidth();
    ovutillib::clsScrollbar* clsScrollbars() const { return mo_ScrollBars_.get(); }
    bool strategyListVisible() const override;
    void focusStrategyList() override;
    bool validationTreeVisible() const override;
    void focusValidationTree() override;
    void focusContentsTree() override;
    // The contents tree's nodes at every depth, by key; a node added goes to the end of the top
    // level with its picture of imlTree.
    int contentsNodeCount() const override;
    bool contentsNodeExists(const std::string& key) const override;
    void addContentsNode(const std::string& key, const std::string& text, const std::string& image) override;
    void removeContentsNode(const std::string& key) override;
    void setMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    bool strategyStopEnabled() const override;

    // A second instance's command line arrived; it brings the window forward and opens the
    // files of a text longer than one character. True: the text was taken.
    virtual bool HandOver(const std::u16string& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CopyDataClient;
    // A menu item or button of the enabling tables (the combo is no action: nullptr).
    QAction* commandAction(CommandKind kind, const std::string& name) const;
    void applyRules(std::span<const CommandRule> rules, int which, bool running);
    void buildContentsPane();
    void buildMenus();
    void buildToolbarBand();
    void paintBand();
    void refitStatusPanel();
    void releaseWindowObjects();
    void removeProject(const std::string& key);
    void showNoItemsHint(int32_t contents);
    // mo_Strategy released with its sink.
    void releaseCurrentStrategy();
    void connectOwnCommand(const std::string& name, QAction* action);
    std::string askSaveAsName();
    // False when sFile is a read-only file and the user, asked, does not want it replaced.
    bool ReplacingConfirmed(const std::string& sFile);
    QWidget* picOuterToolbar_ = nullptr;
    QToolBar* tbMain_ = nullptr;
    QToolBar* tbView_ = nullptr;
    QToolBar* tbNavBar_ = nullptr;
    QWidget* picNavBar_ = nullptr;
    QComboBox* cboStrategy_ = nullptr;
    QLabel* lblLocation_ = nullptr;
    std::map<std::string, QAction*> menuItems_;
    std::shared_ptr<ovutillib::clsScrollbar> mo_ScrollBars_;
    std::unique_ptr<platform::forms::MenuItemArray> mnuFileMRU_;
    QWidget* client_ = nullptr;
    QString location_;
    QWidget* picContents_ = nullptr;
    QTreeWidget* lvStrategies_ = nullptr;
    QLabel* lblTopSplitter_ = nullptr;
    QTreeWidget* tvContents_ = nullptr;
    QLabel* lblBottomSplitter_ = nullptr;
    QWidget* picValidation_ = nullptr;
    QLabel* lblValidation_ = nullptr;
    QPushButton* cmdValidationClose_ = nullptr;
    QTreeWidget* tvValidation_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QPushButton* cmdTab_ = nullptr;
    QTimer* tmrStatusClear_ = nullptr;
    PaneSplitters splitters_;
    bool mbShowValidation_ = true;
    std::shared_ptr<ovutillib::clsOVTooltip> validationTip_;
    QTreeWidgetItem* hoveredNode_ = nullptr;
    QTreeWidgetItem* previousHoveredNode_ = nullptr;
    // The contents tree's current node when a key went down (compared only, never used).
    QTreeWidgetItem* contentsNodeBeforeKey_ = nullptr;
    int lastWindowState_ = -1;
    bool bListEditAccepted_ = false;  // from the end of loading on
    std::shared_ptr<CopyDataClient> copyData_;
    std::unique_ptr<ovutillib::clsOVSubclass> subclass_;
    std::unique_ptr<ovutillib::instance::InstanceServer> instance_;
    int32_t hWnd_ = 0;
};

}  // namespace kestravo3
