/*
 * Builds the program's main window from two static tables and looks after its layout, caption,
 * command states and shutdown. The constructor creates the menus and controls; Load has to follow,
 * since it sizes the strip, attaches the window messages and starts listening for a second start.
 * Menu entries and toolbar buttons share their keys, and keyed commands go to DoCommand, while
 * events of the tree and the page go to NodeClick, InputChanged and DoPageAction. The state in
 * mo_Project, ms_CurrentKey and mb_InAction decides what is enabled and whether a close or a drop
 * is let through. Unload then releases the project and the shared objects.
 */
#include "mix/app/frm_Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "mix/app/ToolbarStrip.h"
#include "mix/app/frm_About.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Main.h"
#include "mix/app/mod_Utililty.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/forms/CopyData.h"
#include "platform/forms/MenuItemArray.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowProcedure.h"
#include "platform/registry/Registry.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace ovvanto1 {

namespace forms = platform::forms;
using platform::system::yieldEvents;

// The window's part in the subclassing service: hands the subscribed messages to the window.
class MainWindowSubclass : public ovutillib::IOVSubclass {
public:
    explicit MainWindowSubclass(frm_Main* window) : window_(window) {}
    int32_t WindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) override {
        return window_ ? window_->WindowProc(hWnd, iMsg, wParam, lParam) : 0;
    }

private:
    // A QPointer turns null when the window is destroyed, so a message delivered through a
    // subclass object that outlives the window is answered with 0 instead of reaching a dead
    // object.
    QPointer<frm_Main> window_;
};

namespace {

constexpr int kTreeLeftTwips = 0;
// Twips are 1/1440 inch, so at 96 dpi 15 of them make a pixel: the tree is 3300 / 15 = 220 pixels
// wide. The page starts at 3324, which leaves a gap of 24 twips beside the tree.
constexpr int kTreeWidthTwips = 3300;
constexpr int kBrowserLeftTwips = 3324;
constexpr int kToolbarOffsetTwips = 24;
constexpr int kFormWidthTwips = 12000;
constexpr int kFormHeightTwips = 8400;
// How long a status text stays before tmrStatusClear empties it: 4 seconds.
constexpr int kStatusClearMs = 4000;

// The setting that holds the maker's web site, where the feedback page is.
constexpr const char* kSettingsKey = "Software\\The Orvell Group\\Vanto\\Options";
constexpr const char* kFeedbackSiteValue = "FeedbackSite";
constexpr const char* kFeedbackPage = "feedback.asp";
// Also shown when the setting cannot be read or holds an address that is neither http nor https.
constexpr const char* kNoFeedbackSite =
    "No feedback page is set: the program's setting FeedbackSite holds no web address.";

// The menus: caption, shortcut, the command key (or, for an entry that runs no command, its
// name prefixed with "!"); "-" a separator, "MRU" the place of the recent-file entries.
struct MenuEntryDef {
    const char* caption;
    const char* shortcut;
    // Empty for the "-" and "MRU" rows, which createMenus recognises by their caption before it
    // looks at the key.
    const char* key;
};
// One top-level menu; its entries appear in the order of the table.
struct MenuDef {
    const char* caption;
    std::vector<MenuEntryDef> entries;
};
// Built on the first call and kept for the life of the program. A key written here is the one used
// with MenuEntry, less any leading "!", so renaming a key means changing the callers and the
// toolbar table too.
const std::vector<MenuDef>& menuTable() {
    static const std::vector<MenuDef> table = {
        {"&File",
         {{"&New", "Ctrl+N", "NewProject"},
          {"&Open...", "Ctrl+O", "Open"},
          {"&Close", "Ctrl+F4", "CloseProject"},
          {"&Save", "Ctrl+S", "Save"},
          {"Save &As...", "F12", "SaveAs"},
          {"-", "", ""},
          {"Page Set&up...", "", "PageSetup"},
          {"Print Pre&view...", "", "PrintPreview"},
          {"&Print...", "Ctrl+P", "Print"},
          {"MRU", "", ""},
          {"-", "", ""},
          {"E&xit", "", "!Exit"}}},
        {"&Edit", {{"Cu&t", "Ctrl+X", "Cut"}, {"&Copy", "Ctrl+C", "Copy"}, {"&Paste", "Ctrl+V", "Paste"}}},
        {"&Tools", {{"&Debug Print", "", "!DebugPrint"}, {"&Options...", "Ctrl+T", "Options"}}},
        {"&Help", {{"&Show Hints", "", "Hints"}, {"&Feedback", "", "!Feedback"}, {"&About...", "", "!About"}}},
    };
    return table;
}

// The toolbar: caption, key, tool tip, picture; an empty key is a separator.
struct ToolbarButtonDef {
    const char* caption;
    const char* key;
    const char* tooltip;
    // Not read for a separator; those rows carry SP_CustomBase only to fill the field.
    QStyle::StandardPixmap picture;
};
// Each key here also occurs in menuTable. The enabling methods rely on this, as they look up the
// same key in both maps and use the result without a null test.
const std::vector<ToolbarButtonDef>& toolbarTable() {
    static const std::vector<ToolbarButtonDef> table = {
        {"New", "NewProject", "New Project", QStyle::SP_FileIcon},
        {"Open", "Open", "Open", QStyle::SP_DialogOpenButton},
        {"Close", "CloseProject", "Close Project", QStyle::SP_DialogCloseButton},
        {"Save", "Save", "Save", QStyle::SP_DialogSaveButton},
        {"", "", "", QStyle::SP_CustomBase},
        {"Setup", "PageSetup", "Page Setup", QStyle::SP_FileDialogDetailedView},
        {"Preview", "PrintPreview", "Print Preview", QStyle::SP_FileDialogContentsView},
        {"Print", "Print", "Print", QStyle::SP_ComputerIcon},
        {"Copy", "Copy", "Copy", QStyle::SP_FileLinkIcon},
        {"Cut", "Cut", "Cut", QStyle::SP_TrashIcon},
        {"Paste", "Paste", "Paste", QStyle::SP_ArrowDown},
        {"", "", "", QStyle::SP_CustomBase},
        {"Options", "Options", "Options", QStyle::SP_FileDialogListView},
        {"Hints", "Hints", "Show help text", QStyle::SP_MessageBoxInformation},
    };
    return table;
}

// Gives 0 for normal, 1 for minimized and 2 for maximized. Minimized is tested first because a Qt
// window can carry both states at once, and then it counts as minimized.
int windowStateOf(const QWidget& w) {
    if (w.isMinimized()) return 1;
    if (w.isMaximized()) return 2;
    return 0;
}

// The main window is the owner of the box; after Unload has cleared go_frmMain a null owner is
// passed.
void messageBox(const std::string& prompt, int32_t flags) {
    forms::messageBox(forms::MessageBoxRequest{prompt, flags, kProgramTitle, {}, 0}, go_frmMain.data());
}

}  // namespace

// The menus come before the controls because createControls places everything below the height of
// the menu bar. The subclass object is only made here; no message reaches it until Load attaches
// it.
frm_Main::frm_Main(QWidget* parent) : QWidget(parent) {
    setObjectName("frm_Main");
    setProperty("ovWindowClass", kMainWindowClass);
    setWindowTitle("frm_Main");
    setAcceptDrops(true);
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    createMenus();
    createControls();
    forms::resizeTwips(*this, kFormWidthTwips, kFormHeightTwips);
    subclass_ = std::make_shared<MainWindowSubclass>(this);
}

frm_Main::~frm_Main() {
    // True only when Load has run and Unload has not, so the messages are never detached twice.
    // Errors from detaching are swallowed, because an exception leaving a destructor would end the
    // program.
    if (attached_) {
        ovutillib::clsOVSubclass subclass;
        const int32_t hWnd = forms::windowHandle(this);
        try {
            subclass.DetachMessage(subclass_, hWnd, forms::wm::WM_SIZE);
            subclass.DetachMessage(subclass_, hWnd, forms::wm::WM_COPYDATA);
        } catch (...) {
        }
    }
}

// Turns menuTable into actions and files each one in menuEntries_. A key with "!" is wired to its
// own handler and stored without the mark, so "!About" is found as "About"; the others all run
// DoCommand with their key.
void frm_Main::createMenus() {
    menuBar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms with a global menu bar; the layout counts its
    // height as the top offset of the other controls.
    menuBar->setNativeMenuBar(false);
    for (const MenuDef& menu : menuTable()) {
        QMenu* m = menuBar->addMenu(QString::fromUtf8(menu.caption));
        if (std::string(menu.caption) == "&File") mnuFile = m;
        for (const MenuEntryDef& e : menu.entries) {
            const std::string caption = e.caption;
            if (caption == "-") {
                m->addSeparator();
                continue;
            }
            if (caption == "MRU") {
                // Index 0 of the array is a separator that starts hidden and marks where the
                // recent files belong. Load fills in the entries through FillMRUMenu, and a click
                // passes the entry's index to MRUClick.
                mnuFileMRU = std::make_unique<forms::MenuItemArray>(m);
                QAction* separator = m->addSeparator();
                mnuFileMRU->add(0, separator);
                mnuFileMRU->setVisible(0, false);
                mnuFileMRU->onClick([this](int index) { MRUClick(index); });
                continue;
            }
            QAction* action = m->addAction(QString::fromUtf8(e.caption));
            if (*e.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(e.shortcut)));
            const std::string key = e.key;
            // Reading front() is valid because the rows with an empty key have already been
            // skipped above.
            if (key.front() == '!') {
                const std::string name = key.substr(1);
                menuEntries_[name] = action;
                // Goes through close() and so through closeEvent, which gives Exit the same checks
                // as closing the window by its frame.
                if (name == "Exit") connect(action, &QAction::triggered, this, [this] { close(); });
                if (name == "DebugPrint") {
                    action->setCheckable(true);
                    connect(action, &QAction::triggered, this, [this] { DebugPrintClick(); });
                }
                if (name == "Feedback") connect(action, &QAction::triggered, this, [this] { FeedbackClick(); });
                if (name == "About") connect(action, &QAction::triggered, this, [this] { AboutClick(); });
            } else {
                menuEntries_[key] = action;
                if (key == "Hints") action->setCheckable(true);
                // The check mark of Show Hints is the command's to toggle.
                connect(action, &QAction::triggered, this, [this, key, action] {
                    // Qt has already flipped the check mark when triggered arrives, so this flips
                    // it back. Without it the command's own toggle would cancel the click.
                    if (key == "Hints") action->setChecked(!action->isChecked());
                    DoCommand(key);
                });
            }
        }
    }
}

void frm_Main::createToolbar() {
    picOuterToolbar = new ToolbarStrip(this);
    picOuterToolbar->setObjectName("picOuterToolbar");
    tbMain = new QToolBar(picOuterToolbar);
    tbMain->setObjectName("tbMain");
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setIconSize(QSize(16, 16));
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setStyleSheet("QToolBar { background: white; border: none; }");
    for (const ToolbarButtonDef& b : toolbarTable()) {
        const std::string key = b.key;
        if (key.empty()) {
            tbMain->addSeparator();
            continue;
        }
        QAction* action = tbMain->addAction(style()->standardIcon(b.picture), QString::fromUtf8(b.caption));
        action->setToolTip(QString::fromUtf8(b.tooltip));
        action->setObjectName(QString::fromStdString(key));
        if (key == "Hints") action->setCheckable(true);
        toolbarButtons_[key] = action;
        connect(action, &QAction::triggered, this, [this, key, action] {
            // A two-state button toggles itself; the command sets it from the menu entry.
            if (key == "Hints") action->setChecked(!action->isChecked());
            DoCommand(key);
        });
    }
    // The toolbar sits in the strip without a layout, so it is placed and sized by hand.
    // adjustSize has to come after the buttons are added, since the size follows from them.
    forms::moveTwips(*tbMain, kToolbarOffsetTwips, kToolbarOffsetTwips);
    tbMain->adjustSize();
    picOuterToolbar->setToolbar(tbMain);
}

// Creates the child controls, ties their events to the window's methods and gives them a first
// position. The strip comes first because it is positioned together with the rest at the end.
void frm_Main::createControls() {
    createToolbar();
    tvContents = new QTreeWidget(this);
    tvContents->setObjectName("tvContents");
    tvContents->setHeaderHidden(true);
    tvContents->setColumnCount(1);
    // The section key of a node is read from its Qt::UserRole data. A mouse click on a node that
    // was not current also changes the current item, so NodeClick can be called twice with the
    // same key.
    connect(tvContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item) NodeClick(item->data(0, Qt::UserRole).toString().toStdString());
    });
    // A node reached with the keyboard shows its section as a click does, once the key has been
    // handled whole: the tree selects the node after telling it is current, and a section shown
    // in between (which lets further keys run) would leave the selection behind.
    connect(
        tvContents, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            // The call is queued, so the item may have been deleted by the time it runs. Comparing
            // the pointer with the current item before using it drops stale changes, and also
            // those overtaken by a later move.
            if (!item || mb_FillingTree || item != tvContents->currentItem()) return;
            NodeClick(item->data(0, Qt::UserRole).toString().toStdString());
        },
        Qt::QueuedConnection);
    connect(tvContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        if (item) NodeClick(item->data(0, Qt::UserRole).toString().toStdString());
    });
    wbDisplay = createPagePane(PaneRole::Main, this);
    wbDisplay->widget()->setObjectName("wbDisplay");
    wbDisplay->onFocusChange = [this](bool hasFocus) { mb_BrowserHasFocus = hasFocus; };
    wbDisplay->onDocumentComplete = [this] { DocumentComplete(); };
    // The action runs from the event loop, not inside the page's report of the click: the
    // browser delivers nothing else (the busy pop-up's page among it) until that report returns.
    wbDisplay->onButtonClick = [this](const std::string& name) {
        // The name is captured by value because the page's report is over when the action runs.
        // With the window as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this, name] { DoPageAction(name); });
    };
    wbDisplay->onInputChange = [this](const std::string& name, const std::string& value) { InputChanged(name, value); };
    wbDisplay->onTranslateAccelerator = [this](int key, bool ctrl) { return TranslateAccelerator(key, ctrl); };
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    tmrStatusClear = new QTimer(this);
    tmrStatusClear->setInterval(kStatusClearMs);
    connect(tmrStatusClear, &QTimer::timeout, this, [this] { tmrStatusClearTimer(); });

    // A provisional layout. Load moves the tree and the page below the strip once its height is
    // known, and ArrangeControls sets their heights; the tree's width and the left edges given
    // here stay as they are.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    picOuterToolbar->move(0, top);
    tvContents->move(forms::twipsToPixels(kTreeLeftTwips), top);
    tvContents->resize(forms::twipsToPixels(kTreeWidthTwips), 100);
    wbDisplay->widget()->move(forms::twipsToPixels(kBrowserLeftTwips), top);
}

// Completes the window after construction. The strip is sized before the tree and page are moved,
// because their top is computed from its bottom edge.
void frm_Main::Load() {
    wbDisplay->Navigate(PageAddress(104));
    yieldEvents();
    FillMRUMenu(true);
    SizeToolbarStrip();
    // Two pixels are left below the strip: a strip at y 22 with a height of 40 puts the tree and
    // the page at 64.
    const int treeTop = picOuterToolbar->y() + picOuterToolbar->height() + 2;
    tvContents->move(tvContents->x(), treeTop);
    wbDisplay->widget()->move(wbDisplay->widget()->x(), treeTop);
    setWindowTitle(kProgramTitle);

    ovutillib::clsOVSubclass subclass;
    const int32_t hWnd = forms::windowHandle(this);
    subclass.AttachMessage(subclass_, hWnd, forms::wm::WM_SIZE);
    subclass.AttachMessage(subclass_, hWnd, forms::wm::WM_COPYDATA);
    // Tells Unload and the destructor that there are messages to detach.
    attached_ = true;
    // The per-user socket through which a second start finds this window.
    instanceServer_ = std::make_unique<ovutillib::instance::InstanceServer>();
    instanceServer_->listen(kProgramFile, this);

    go_WindowLibrary = std::make_shared<ovutillib::clsOVWindowLibrary>();
    // Without an application object the hints start switched off.
    const bool hints = go_Application && go_Application->Options()->bHints();
    MenuEntry("Hints")->setChecked(hints);
    // setChecked does not emit triggered, so bringing the two check marks into line here does not
    // run the Hints command.
    ToolbarButton("Hints")->setChecked(MenuEntry("Hints")->isChecked());
    MenuEntry("DebugPrint")->setVisible(false);
    tmrStatusClear->start();
}

// Gives null for an unknown key. Callers in this class mostly use the result at once, so a key
// they name has to exist in menuTable.
QAction* frm_Main::MenuEntry(const std::string& key) const {
    auto it = menuEntries_.find(key);
    return it == menuEntries_.end() ? nullptr : it->second;
}

QAction* frm_Main::ToolbarButton(const std::string& key) const {
    auto it = toolbarButtons_.find(key);
    return it == toolbarButtons_.end() ? nullptr : it->second;
}

std::string frm_Main::StatusText() const { return StatusPanel1->text().toStdString(); }

// Receives the two messages attached in Load and answers 0 in every case. A resize lays the
// controls out again; copied data brings this window to the front and may carry the command line
// of a second start.
int32_t frm_Main::WindowProc(int32_t hWnd, int32_t iMsg, int32_t, int32_t lParam) {
    if (hWnd != forms::windowHandle(this)) return 0;
    if (iMsg == forms::wm::WM_SIZE) {
        ArrangeControls();
    } else if (iMsg == forms::wm::WM_COPYDATA) {
        const auto record = forms::copyDataRecord(lParam);
        if (!record) return 0;
        const std::u16string text = forms::copyDataText(*record);
        ovutillib::clsOVWindowLibrary().ForceForeground(hWnd);
        // Opened once the sender has its answer: the second instance never waits on a prompt
        // of this one.
        if (text.size() > 1) {
            const std::string commandLine = QString::fromStdU16String(text).toStdString();
            // The lambda owns a copy of the text, since it may run after the message and its data
            // are gone. WhenNoAction keeps it back while a page action is working on the project.
            WhenNoAction([commandLine] { OpenCommandLine(commandLine); });
        }
    }
    return 0;
}

// Fits the controls to the window size. The status bar is placed first because the tree and the
// page reach down to its top: with the status bar at y 540 and the tree at y 64, the tree becomes
// 476 pixels high.
void frm_Main::ArrangeControls() {
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    const auto alignStatusBar = [this] {
        const int h = StatusBar1->sizeHint().height();
        StatusBar1->setGeometry(0, height() - h, width(), h);
    };
    alignStatusBar();
    yieldEvents();
    const int statusTop = StatusBar1->y();
    // The limit at 0 covers a window too small to leave room between the strip and the status bar,
    // where the difference would be negative.
    tvContents->resize(tvContents->width(), std::max(0, statusTop - tvContents->y()));
    QWidget* browser = wbDisplay->widget();
    browser->resize(std::max(0, width() - browser->x()), std::max(0, statusTop - browser->y()));
    alignStatusBar();
    const int state = windowStateOf(*this);
    // The panel is repainted only when the window changes between normal, minimized and maximized,
    // not at each resize.
    if (state != mi_LastWindowState) {
        StatusPanel1->update();
        mi_LastWindowState = state;
    }
    // The strip takes the full width but keeps the height set by SizeToolbarStrip. StripResized is
    // called after that, so it works with the new geometry.
    picOuterToolbar->setGeometry(0, top, width(), picOuterToolbar->height());
    picOuterToolbar->StripResized();
}

// Makes the strip 4 pixels higher than a button. With a button of 36 pixels and 15 twips per
// pixel, (36 + 4) * 15 = 600 twips, which is 40 pixels again. The toolbar's own height serves when
// the New button has no widget.
void frm_Main::SizeToolbarStrip() {
    int buttonHeight = tbMain->sizeHint().height();
    if (QAction* first = ToolbarButton("NewProject"))
        if (QWidget* button = tbMain->widgetForAction(first)) buttonHeight = button->sizeHint().height();
    const int heightTwips = static_cast<int>((buttonHeight + 4) * gx_TwipsPerPixelY);
    picOuterToolbar->resize(width(), forms::twipsToPixels(heightTwips));
}

// Composes the caption from the project's file name, a " *" for unsaved changes and the program
// title. A changed project without a file name reads "Untitled * - " and the title; with no
// project only the title is left.
void frm_Main::UpdateMainCaption() {
    std::string caption = kProgramTitle;
    if (mo_Project) {
        std::string name = ovutillib::pathtext::GetNoPath(mo_Project->sFile());
        if (name.empty()) name = "Untitled";
        if (mo_Project->bChanged()) name += " *";
        caption = name + " - " + kProgramTitle;
    }
    if (windowTitle().toStdString() != caption) setWindowTitle(QString::fromStdString(caption));
}

// Sets the command states from the project and the section shown. Without a project all three
// groups go off; with one, printing is available only while the "Report" section is current.
void frm_Main::EnableControls() {
    if (!mo_Project) {
        EnableEditControls(false);
        EnablePrintControls(false);
        EnableFileControls(false);
        return;
    }
    EnableFileControls(true);
    EnableEditControls(true);
    EnablePrintControls(ms_CurrentKey == "Report");
}

void frm_Main::EnableFileControls(bool bEnabled) {
    // Save needs a project even when the caller passes true; Close and Save As follow the argument
    // alone.
    MenuEntry("Save")->setEnabled(bEnabled && mo_Project != nullptr);
    MenuEntry("CloseProject")->setEnabled(bEnabled);
    MenuEntry("SaveAs")->setEnabled(bEnabled);
    ToolbarButton("CloseProject")->setEnabled(MenuEntry("CloseProject")->isEnabled());
    ToolbarButton("Save")->setEnabled(MenuEntry("Save")->isEnabled());
}

void frm_Main::EnableEditControls(bool bEnabled) {
    for (const char* key : {"Cut", "Copy", "Paste"}) {
        MenuEntry(key)->setEnabled(bEnabled);
        ToolbarButton(key)->setEnabled(bEnabled);
    }
}

void frm_Main::EnablePrintControls(bool bEnabled) {
    for (const char* key : {"PageSetup", "Print"}) {
        MenuEntry(key)->setEnabled(bEnabled);
        ToolbarButton(key)->setEnabled(bEnabled);
    }
    // Preview has a further condition beside the other print commands: the options must report
    // that a print preview exists.
    const bool preview = bEnabled && go_Application && go_Application->Options()->bHasPrintPreview();
    MenuEntry("PrintPreview")->setEnabled(preview);
    ToolbarButton("PrintPreview")->setEnabled(preview);
}

// With bArmTimer the text is cleared after the interval, and starting a running timer begins it
// anew, so each text gets its full time. Without it the text stays until it is replaced.
void frm_Main::SetStatus(const std::string& sText, bool bArmTimer) {
    StatusPanel1->setText(QString::fromStdString(sText));
    if (bArmTimer) tmrStatusClear->start();
    else tmrStatusClear->stop();
}

void frm_Main::tmrStatusClearTimer() { SetStatus("", false); }

void frm_Main::DebugPrintClick() {
    // The entry checks itself when clicked; its new state goes to the model.
    if (go_Application) go_Application->SetbDebugPrint(MenuEntry("DebugPrint")->isChecked());
}

// Opens the feedback page below the site named in the registry. A failed read counts as an empty
// setting, and both end in the message.
void frm_Main::FeedbackClick() {
    std::string site;
    try {
        site = platform::registry::Store::current()
                   .getString(platform::registry::Root::CurrentUser, kSettingsKey, kFeedbackSiteValue)
                   .value_or(std::string());
    } catch (...) {
        site.clear();
    }
    const QUrl base(QString::fromStdString(site));
    // Only http and https are let through to ShellOpen. The test for an empty site also makes the
    // back() below valid.
    if (site.empty() || !base.isValid() || (base.scheme() != "http" && base.scheme() != "https")) {
        messageBox(kNoFeedbackSite, forms::msgbox::Exclamation);
        return;
    }
    std::string address = site;
    // The slash is added only when missing, so a site with or without one gives the same address
    // for the page.
    if (address.back() != '/') address += '/';
    ShellOpen(address + kFeedbackPage);
}

void frm_Main::AboutClick() {
    // The box is modal, and the unique_ptr deletes it as soon as it closes instead of leaving it
    // to its parent until the window goes.
    auto about = std::make_unique<frm_About>(this);
    about->exec();
}

// Refuses the close while a page action runs or when QueryCloseProject returns false; the window
// then stays fully usable, as nothing has been released yet. Only after both checks does Unload
// run.
void frm_Main::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    // Not while the engine works on the project: the action ends first.
    if (mb_InAction) {
        event->ignore();
        return;
    }
    if (!QueryCloseProject()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void frm_Main::Unload() {
    // Set first, so that a close arriving during or after the unloading is accepted at once,
    // without asking about the project again.
    unloaded_ = true;
    if (go_frmPopUp) {
        go_frmPopUp->UnloadByProgram();
        delete go_frmPopUp.data();
    }
    go_frmPopUp = nullptr;
    // The messages and the instance server go before the project and the shared objects, because
    // WindowProc can start opening a file that would need them.
    if (attached_) {
        ovutillib::clsOVSubclass subclass;
        const int32_t hWnd = forms::windowHandle(this);
        subclass.DetachMessage(subclass_, hWnd, forms::wm::WM_SIZE);
        subclass.DetachMessage(subclass_, hWnd, forms::wm::WM_COPYDATA);
        attached_ = false;
    }
    instanceServer_.reset();
    mo_Project.reset();
    if (go_Application) {
        // The position is saved while the options still exist; CloseApp and the resets come after
        // it.
        go_Application->Options()->SaveRegFormPosition(*this, "Main");
        go_Application->CloseApp();
    }
    go_MRU.reset();
    go_Application.reset();
    go_AppManager.reset();
    go_WindowLibrary.reset();
    go_FileDialog.reset();
    go_frmMain = nullptr;
    // Qt checks this attribute after closeEvent has returned, so the close in progress deletes the
    // window. Setting it only here means that a refused close does not.
    setAttribute(Qt::WA_DeleteOnClose);
}

// A drop counts as opening a file, so it follows the state of the Open entry and is barred during
// a page action.
bool frm_Main::acceptsDrop() const { return !mb_InAction && MenuEntry("Open")->isEnabled(); }

void frm_Main::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDrop()) event->acceptProposedAction();
    else event->ignore();
}

void frm_Main::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrop()) event->acceptProposedAction();
    else event->ignore();
}

void frm_Main::dropEvent(QDropEvent* event) {
    // Asked again at the drop itself, because an action may have begun since the drag entered the
    // window.
    if (!acceptsDrop()) {
        event->ignore();
        return;
    }
    std::vector<std::string> files;
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    // Accepted even when the data held no local file; the list is then empty and DropFiles does
    // nothing.
    event->acceptProposedAction();
    DropFiles(files);
}

void frm_Main::DropFiles(const std::vector<std::string>& files) {
    if (files.empty()) return;
    // The first file is the one named for opening; the count and the whole list go along with it.
    // Three dropped files give the first path, 3 and all three paths.
    OpenProjectFile(files.front(), static_cast<int32_t>(files.size()), files);
}

}  // namespace ovvanto1
