#pragma once
// The mix program's main window: the toolbar strip, the section tree, the page pane and the
// status bar, the menus, the caption and the enabling of commands; the command dispatcher and
// the project files (frm_MainCommands.cpp); the section tree and its pages (frm_MainPages.cpp).
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mix/app/PagePane.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::forms {
class MenuItemArray;
}
namespace ovutillib::instance {
class InstanceServer;
}
namespace ovvantodom {
class Project;
}

namespace ovvanto1 {

class MainWindowSubclass;

// Where a page's text input is written: the property id and the node's path in the project
// document, from the input's name "id|sName", "id|sName|i" or "id|sName|i|j" (indices from 0).
// Nothing for any other name, or when the id or an index is not a whole number.
struct PageInputTarget {
    int32_t id = 0;
    std::string path;
};
std::optional<PageInputTarget> PageInputPath(const std::string& inputName);
class ToolbarStrip;

class frm_Main : public QWidget {
    Q_OBJECT
public:
    explicit frm_Main(QWidget* parent = nullptr);
    ~frm_Main() override;

    // The load steps: empty page, recent files, strip, caption, subclassing, hints, Debug Print.
    void Load();

    void EnableControls();
    void EnablePrintControls(bool bEnabled);
    void EnableEditControls(bool bEnabled);
    void EnableFileControls(bool bEnabled);
    void UpdateMainCaption();
    void ArrangeControls();
    void SizeToolbarStrip();
    // Panel 1 of the status bar and the clear timer.
    void SetStatus(const std::string& sText, bool bArmTimer);
    // The clear timer fired: the status text is emptied and the timer stops.
    void tmrStatusClearTimer();

    // Commands and project files.
    bool DoCommand(const std::string& sKey);
    void RunCommandOnce(const std::string& sKey);
    bool QueryCloseProject();
    void OpenProjectFile(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& asFiles);
    std::string GetSaveAsFileName();
    // False when sFile is a read-only file and the user, asked, does not want it replaced.
    bool ReplacingConfirmed(const std::string& sFile);
    bool SaveProjectFile(const std::string& sFile);
    void MRUClick(int index);
    // The recent-file entries from the list (InitMRU when asked: the list read again).
    void FillMRUMenu(bool reload);
    // Files dropped on the window, in their order.
    void DropFiles(const std::vector<std::string>& files);

    // The section tree and its pages.
    void InitTreeView(bool bEventLogOnly);
    void NodeClick(const std::string& key);
    void ShowPage();
    void SaveInputsToDOM();
    // A page input changed as typed: its message shows when the value is refused, else clears.
    void InputChanged(const std::string& name, const std::string& value);
    // The message for a page input's value that is not allowed; nothing when it is allowed.
    std::optional<std::string> InputRefusal(const std::string& name, const std::string& value) const;
    // The first refused value of the page shown, as a message; nothing when all are allowed.
    std::optional<std::string> FirstRefusal() const;
    void ShowHints();
    void DoPageAction(const std::string& key);
    // Shows the section of a node (the body of NodeClick); highlight makes it the tree's current.
    void ShowNode(const std::string& key, bool highlight);
    // The end of a page action, run or not: the window back, what waited for it started.
    void EndPageAction();
    void DocumentComplete();
    // The main page's accelerators: Ctrl+N, O, P, S run their commands once, Ctrl+F is
    // swallowed; true when handled.
    bool TranslateAccelerator(int virtualKey, bool ctrl);

    // The message handling of the subclassed window (WM_SIZE, WM_COPYDATA).
    int32_t WindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam);

    // A menu entry or a toolbar button by its command key ("Save", "Print" ...); the entries
    // without a key by their names ("DebugPrint", "ShowHints", "Feedback", "About", "Exit").
    QAction* MenuEntry(const std::string& key) const;
    QAction* ToolbarButton(const std::string& key) const;
    IPagePane& Browser() const { return *wbDisplay; }
    std::string StatusText() const;
    // The keys of the tree's nodes in their order, and the selected one.
    std::vector<std::string> TreeKeys() const;
    std::string SelectedKey() const;
    std::string NodeCaption(const std::string& key) const;

    std::shared_ptr<ovvantodom::Project> mo_Project;
    std::string ms_CurrentKey;
    bool mb_BrowserHasFocus = false;
    bool mb_InCommand = false;
    bool mb_InPreview = false;    // a print preview is being prepared or shown
    bool mb_FillingTree = false;  // the tree is being filled: its node changes show no section
    bool mb_InNodeClick = false;  // a section is being shown: a node reached meanwhile waits
    std::string ms_NextKey;       // the node reached while a section was being shown
    // A page action runs (the engine may work on the project meanwhile): nothing else may reach
    // the project until it ends.
    bool mb_InAction = false;
    // Runs work now, or once the page action that runs has ended.
    void WhenNoAction(std::function<void()> work);
    int mi_LastWindowState = 0;

    // The controls, named as the window's design names them.
    QMenuBar* menuBar = nullptr;
    ToolbarStrip* picOuterToolbar = nullptr;
    QToolBar* tbMain = nullptr;
    QTreeWidget* tvContents = nullptr;
    std::unique_ptr<IPagePane> wbDisplay;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QTimer* tmrStatusClear = nullptr;
    std::unique_ptr<platform::forms::MenuItemArray> mnuFileMRU;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void createControls();
    void Unload();
    void DebugPrintClick();
    void FeedbackClick();
    void AboutClick();
    void OptionsCommand();
    void HintsCommand();
    void CloseCommand();
    void showNoProjectState();
    bool acceptsDrop() const;
    QTreeWidgetItem* nodeOf(const std::string& key) const;

    std::map<std::string, QAction*> menuEntries_;
    std::map<std::string, QAction*> toolbarButtons_;
    QMenu* mnuFile = nullptr;
    std::shared_ptr<MainWindowSubclass> subclass_;
    std::unique_ptr<ovutillib::instance::InstanceServer> instanceServer_;
    bool attached_ = false;
    bool unloaded_ = false;
    std::vector<std::function<void()>> afterAction_;
};

}  // namespace ovvanto1
