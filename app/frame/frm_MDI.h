#pragma once
// The main window of the pavement program. It registers itself as the program's running
// instance (a second start hands it its command line), shows one child form at a time in its
// client area and ends the program when it unloads.
#include <QMainWindow>
#include <QStringList>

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
namespace ovutillib {
class clsScrollbar;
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

namespace kestravo3 {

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
    // Derives the enabled state of every command from the program state.
    virtual void EnableControls();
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
    // Back to the state without a project.
    virtual void CloseProjectView(bool bHideContents);
    // Asks for the file to save to; "" with bCanceled True when none was chosen.
    virtual std::string GetSaveAsFileName(bool& bCanceled);
    // Saves the open project to sFile; the status bar tells the outcome (also returned).
    virtual bool SaveProjectFile(const std::string& sFile);
    // Opens or imports sFile into a new project and shows it.
    virtual bool OpenKV3Project(const std::string& sFile, bool& bSetFile);
    // Every way of opening files: the single name when iNumFiles is 1, else the names; the
    // first supported one opens after the open project was closed.
    virtual void OpenProjectFiles(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& sFiles);
    // The strategy views of giProjectType, each with its forms loaded.
    virtual void CreateStrategyViews();
    // The strategy-type combo for giProjectType, the first entry chosen (stand-in until the
    // views: fills the combo only).
    virtual void FillStrategyTypeCombo();
    // The navigation bar's map tools released (stand-in until command enabling has it).
    virtual void ClearEnvToolbar() {}
    std::shared_ptr<kv3dom::Projects> mo_Projects;
    std::shared_ptr<kv3dom::Project> mo_Project;
    std::shared_ptr<kv3dom::colStrategies> mo_Strategies;
    std::shared_ptr<kv3dom::colComparisons> mo_Comparisons;
    std::shared_ptr<kv3dom::clsStrategy> mo_Strategy;
    std::shared_ptr<kv3dom::clsComparison> mo_Comparison;  // the current comparison
    // mo_Projects taken from the application once, with its "Remove" sink.
    void BindProjectList();
    platform::automation::Event<const std::string&, const platform::automation::Variant&,
                                const platform::automation::Variant&>::Connection mo_ProjectsSink_;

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

    // The navigation buttons of one group (their Tag compared exactly; "" hides them all).
    void SetNavBarButtons(const std::string& sGroup);
    // The band's two rows: tbMain and tbView above, tbNavBar and picNavBar (cboStrategy,
    // lblLocation) below.
    void ArrangeToolbars();
    // The width of the contents pane and what it holds (pixels).
    void SetContentsWidth(int iWidth);
    QToolBar* tbNavBar() const { return tbNavBar_; }
    QToolBar* tbView() const { return tbView_; }
    QToolBar* tbMain() const { return tbMain_; }
    QComboBox* cboStrategy() const { return cboStrategy_; }
    QLabel* lblLocation() const { return lblLocation_; }
    // The strategy and comparison commands (filled by the strategy commands' issue).
    virtual void MenuActionNavBar(const std::string& sKey);
    // The showing of an area (1 project, 2 strategies, 3 comparisons; filled by the views).
    virtual void SetView(int32_t iView);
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
    int contentsNodeCount() const override { return 0; }
    bool contentsNodeExists(const std::string&) const override { return false; }
    void addContentsNode(const std::string&, const std::string&, const std::string&) override {}
    void removeContentsNode(const std::string&) override {}
    void setMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void EnableComparisonTools(bool, bool, bool) override {}
    bool strategyStopEnabled() const override { return false; }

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
    void buildContentsPane();
    void buildMenus();
    void buildToolbarBand();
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
    std::shared_ptr<CopyDataClient> copyData_;
    std::unique_ptr<ovutillib::clsOVSubclass> subclass_;
    std::unique_ptr<ovutillib::instance::InstanceServer> instance_;
    int32_t hWnd_ = 0;
};

}  // namespace kestravo3
