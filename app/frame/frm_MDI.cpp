/*
 * Builds and runs the program's main window: a band of toolbars on top, a contents pane on the
 * left with strategy list, contents tree and validation tree, and a client area whose child form
 * is fitted and scrolled. The constructor creates the widgets and menus, largely from tables;
 * Form_Load needs them in place, since it attaches the scroll bars, the tooltip, the message
 * client and the instance channel. User input comes in through actions, signals and one shared
 * event filter. Size changes reach LayoutMainWindow through WM_SIZE, which refits the form held in
 * gCurrentForm. On closing, unsaved changes are settled before the shared project objects are
 * released.
 */
#include "app/frame/frm_MDI.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/mod_Main.h"
#include "app/frame/Views.h"
#include "app/frame/ContentsTreeNodes.h"
#include "app/frame/ImageLists.h"
#include "app/frame/MainMenuTable.h"
#include "app/frame/services/mod_Main.h"
#include "platform/system/SystemPath.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItemArray.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "platform/system/YieldHook.h"
#include "app/frame/services/ProgramState.h"
#include "platform/forms/CopyData.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVTooltip.h"
#include "shared/utility/clsScrollbar.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {
namespace forms = platform::forms;

namespace {

// The location label's look, which the validation pane's title shares: bold white text on the
// workspace colour.
void styleTitleLabel(QLabel& label) {
    // A label leaves its background to its parent unless it fills it itself; without this the
    // Window colour set below would not show behind the white text.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
}

// A command given while a box holds typed text acts on that text, as leaving the box would
// store it; the clipboard's commands act on the box itself and leave its text typed.
void commitTypingFirst(QAction* action, const std::string& key) {
    if (key == "Cut" || key == "Copy" || key == "Paste") return;
    // Slots of one signal run in the order they were connected, so callers call this before they
    // connect the command itself. Connected the other way round, the command would run while the
    // box still holds uncommitted text.
    QObject::connect(action, &QAction::triggered, action, [] { forms::commitFocusedTyping(); });
}

}  // namespace

// The main window's part in the handling of WM_COPYDATA.
class frm_MDI::CopyDataClient : public ovutillib::IOVSubclass {
public:
    // Holds a plain reference, so the window must outlive the attachment; its destructor detaches
    // both messages before its members go.
    explicit CopyDataClient(frm_MDI& window) : window_(window) {}
    int32_t WindowProc(int32_t, int32_t iMsg, int32_t, int32_t lParam) override {
        // A size change is laid out at once and answered with 0; the other messages fall through
        // to the test for WM_COPYDATA.
        if (iMsg == forms::wm::WM_SIZE) {
            window_.LayoutMainWindow();
            return 0;
        }
        if (iMsg != forms::wm::WM_COPYDATA) return 0;
        const auto record = forms::copyDataRecord(lParam);
        if (!record) return 0;
        // The result 1 tells the sending instance that its text was taken; a message without a
        // record has already been answered with 0.
        return window_.HandOver(forms::copyDataText(*record)) ? 1 : 0;
    }

private:
    frm_MDI& window_;
};

// Creates all widgets but reads no options and touches no window messages, which wait for
// Form_Load. The band and the pane are built first and then given to the central widget, because
// their build methods do not know it.
frm_MDI::frm_MDI() {
    setProperty("ovWindowClass", kMainWindowClass);
    setWindowTitle(QString::fromStdString(gsTitle));
    setWindowIcon(ProgramWindowIcon());
    // The band on top, below it the contents pane and the client area.
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolbarBand();
    picOuterToolbar_->setParent(centre);
    column->addWidget(picOuterToolbar_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives this row all the height the band leaves; the band's own height is
    // fixed in ArrangeToolbars.
    column->addLayout(row, 1);
    buildContentsPane();
    picContents_->setParent(centre);
    row->addWidget(picContents_);
    client_ = new QWidget(centre);
    client_->setObjectName(QStringLiteral("ClientArea"));
    row->addWidget(client_, 1);
    setCentralWidget(centre);
    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->addWidget(statusPanel_, 1);
    tmrStatusClear_ = new QTimer(this);
    tmrStatusClear_->setObjectName(QStringLiteral("tmrStatusClear"));
    // The timer repeats by default, so its handler stops it at the first timeout: a text is
    // cleared once, five seconds after the last start.
    tmrStatusClear_->setInterval(5000);
    connect(tmrStatusClear_, &QTimer::timeout, this, [this] {
        statusPanel_->clear();
        tmrStatusClear_->stop();
    });
    // The focus target for tabbing into the child form, left of the visible area.
    cmdTab_ = new QPushButton(centre);
    cmdTab_->setObjectName(QStringLiteral("cmdTab"));
    // At 96 dpi a pixel is 15 twips, so -2880 twips put the button 192 pixels left of the edge. It
    // is 20 pixels wide and stays out of sight, yet it is not hidden, because a hidden widget
    // cannot take the focus.
    cmdTab_->setGeometry(forms::twipsToPixels(-2880), 0, 20, 20);
    // The filter turns the arriving focus into a call of cmdTab_GotFocus, which passes it on.
    cmdTab_->installEventFilter(this);
    setAcceptDrops(true);
    buildMenus();
    forms::resizeTwips(*this, 9504, 6864);
}

// Walks the menu table once from top to bottom, so the row of a menu must stand before the rows of
// its items. Each row's action is also kept in menuItems_ under its name, where menuItem finds it
// later.
void frm_MDI::buildMenus() {
    std::map<std::string, QMenu*> menus;
    for (const MenuItemRow& row : MainMenuRows()) {
        const std::string name = row.name;
        const QString caption = QString::fromUtf8(row.caption);
        // For a parent name not met yet, operator[] adds a null entry, and the row then becomes a
        // top-level menu just as one with an empty parent does.
        QMenu* parent = *row.parent ? menus[row.parent] : nullptr;
        if (!parent) {
            QMenu* menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromStdString(name));
            menus[name] = menu;
            menuItems_[name] = menu->menuAction();
            continue;
        }
        // Only the row named mnuViewCurrent can open a submenu, and only while it has no key and
        // no command. Other rows with MenuRun::None become plain items without a command of their
        // own.
        const bool submenu =
            row.run == MenuRun::None && caption != QStringLiteral("-") && *row.key == 0 && name == "mnuViewCurrent";
        if (submenu) {
            QMenu* menu = parent->addMenu(caption);
            menu->setObjectName(QString::fromStdString(name));
            menus[name] = menu;
            menuItems_[name] = menu->menuAction();
            continue;
        }
        QAction* action = caption == QStringLiteral("-") ? parent->addSeparator() : parent->addAction(caption);
        action->setObjectName(QString::fromStdString(name));
        if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        action->setVisible(!row.hidden);
        if (row.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        menuItems_[name] = action;
        // The table's row becomes element 0 of the array of recent files. A click on element 0
        // does nothing, while a higher element opens the file named in its tag. The continue skips
        // the switch below, as the array has its own click handler.
        if (name == "mnuFileMRU") {
            mnuFileMRU_ = std::make_unique<forms::MenuItemArray>(parent);
            mnuFileMRU_->add(0, action);
            mnuFileMRU_->onClick([this](int index) {
                if (index == 0) return;
                const std::string file = mnuFileMRU_->tag(index);
                OpenProjectFiles(file, 1, {std::string()});
            });
            continue;
        }
        // The lambdas below capture this string by value, so each action keeps its own key after
        // the loop has moved on.
        const std::string key = row.key;
        commitTypingFirst(action, key);
        switch (row.run) {
        case MenuRun::Action: connect(action, &QAction::triggered, this, [this, key] { MenuAction(key); }); break;
        case MenuRun::NavBar: connect(action, &QAction::triggered, this, [this, key] { MenuActionNavBar(key); }); break;
        // The key of a view row must be a decimal number. The conversion runs when the command is
        // chosen, so a key that is no number throws then and not while the menu is built; the same
        // holds for the help rows.
        case MenuRun::View: connect(action, &QAction::triggered, this, [this, key] { SetView(std::stoi(key)); }); break;
        case MenuRun::StatusBar:
            // A checkable action flips its mark before it sends triggered, so the handler finds
            // the new state in the item.
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
            break;
        case MenuRun::Validation:
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this] { mnuViewValidationWindow_Click(); });
            break;
        // Closing the window this way runs closeEvent, so the user is asked about unsaved changes
        // here too.
        case MenuRun::Exit: connect(action, &QAction::triggered, this, [this] { close(); }); break;
        case MenuRun::Help: connect(action, &QAction::triggered, this, [key] { ShowHelp(std::stoi(key)); }); break;
        case MenuRun::Open:
            connect(action, &QAction::triggered, this, [key] {
                OpenOrSay(platform::system::programPath(platform::system::toSystemPath(gsPathApp), key));
            });
            break;
        case MenuRun::Own: connectOwnCommand(name, action); break;
        case MenuRun::None: break;
        }
    }
}

namespace {

// The navigation bar's buttons: key, text, the navigation group (Tag) and the picture's key in
// imlNavBar.
struct NavButton {
    // Serves as the action's object name and as the argument of tbNavBar_ButtonClick.
    const char* key;
    const char* text;
    // SetNavBarButtons shows the buttons whose tag equals the wanted group, case included.
    // StrategyStop has a group of its own, so it does not show together with the other strategy
    // buttons.
    const char* tag;
    const char* image;
};
// The order of the rows is the order of the buttons. Keys must differ, pictures need not:
// StrategyRun and CompareAnalyze share one.
constexpr NavButton kNavButtons[] = {
    {"StrategyAdd", "Add", "strategy", "strategyadd"},
    {"StrategyCopy", "Copy", "strategy", "strategycopy"},
    {"StrategyDelete", "Delete", "strategy", "strategydelete"},
    {"StrategyValidate", "Validate", "strategy", "strategyvalidate"},
    {"StrategyRun", "Run", "strategy", "analyze"},
    {"StrategyStop", "Stop", "Stop", "stop"},
    {"EnvSelect", "Select", "env", "envselect"},
    {"EnvZoomIn", "Zoom In", "env", "envzoomin"},
    {"EnvZoomOut", "Zoom Out", "env", "envzoomout"},
    {"EnvZoomFit", "Zoom Fit", "env", "envzoomfit"},
    {"EnvPan", "Pan", "env", "envpan"},
    {"CompareAdd", "Add", "compare", "strategyadd"},
    {"CompareDelete", "Delete", "compare", "strategydelete"},
    {"CompareAnalyze", "Compare", "compare", "analyze"},
};
// The main toolbar's buttons: key, tooltip text and the picture's key in imlToolbarIcons.
struct MainButton {
    const char* key;
    const char* text;
    const char* image;
};
// Cut, Copy and Paste must keep this spelling, because commitTypingFirst knows them by it; under
// another key they would commit the box's text before acting on it.
constexpr MainButton kMainButtons[] = {
    {"NewProject", "New", "New"}, {"Open", "Open", "Open"},    {"CloseProject", "Close", "Close"},
    {"Save", "Save", "Save"},     {"Print", "Print", "Print"}, {"Cut", "Cut", "Cut"},
    {"Copy", "Copy", "Copy"},     {"Paste", "Paste", "Paste"},
};
// The view buttons (index 1-3) and their pictures in ilView.
constexpr const char* kViewButtons[] = {"Project Info   ", "Strategies     ", "Comparisons  "};
// Matched to kViewButtons by position; the loop in buildToolbarBand reads three entries from each.
constexpr const char* kViewImages[] = {"project", "strategy", "comparison"};

}  // namespace

// Creates the parts of the band and leaves their places to ArrangeToolbars, which comes last
// because it measures the buttons, the combo box and the label.
void frm_MDI::buildToolbarBand() {
    picOuterToolbar_ = new QWidget(this);
    picOuterToolbar_->setObjectName(QStringLiteral("picOuterToolbar"));
    picOuterToolbar_->setAutoFillBackground(true);
    QPalette white = picOuterToolbar_->palette();
    white.setColor(QPalette::Window, Qt::white);
    picOuterToolbar_->setPalette(white);
    // The bars are children of the band and not tool bars of the window itself, so the window's
    // own layout does not place them.
    auto toolbar = [this](const char* name) {
        auto* bar = new QToolBar(picOuterToolbar_);
        bar->setObjectName(QString::fromUtf8(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
        return bar;
    };
    tbMain_ = toolbar("tbMain");
    tbMain_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const MainButton& b : kMainButtons) {
        const std::string key = b.key;
        QAction* a = tbMain_->addAction(ImageListIcon("imlToolbarIcons", b.image), QString::fromUtf8(b.text));
        a->setObjectName(QString::fromStdString(key));
        commitTypingFirst(a, key);
        connect(a, &QAction::triggered, this, [this, key] { tbMain_ButtonClick(key); });
    }
    tbView_ = toolbar("tbView");
    for (int i = 0; i < 3; ++i) {
        QAction* a = tbView_->addAction(ImageListIcon("ilView", kViewImages[i]), QString::fromUtf8(kViewButtons[i]));
        // View numbers are one above the table index: i = 2 gives the object name tbView3 and the
        // call tbView_ButtonClick(3).
        a->setObjectName(QStringLiteral("tbView%1").arg(i + 1));
        a->setCheckable(true);  // the shown view's button stays pressed
        // An empty key is none of the clipboard's commands, so typed text is stored before the
        // view changes.
        commitTypingFirst(a, {});
        connect(a, &QAction::triggered, this, [this, i] { tbView_ButtonClick(i + 1); });
    }
    tbNavBar_ = toolbar("tbNavBar");
    tbNavBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);  // the texts show as tooltips
    for (const NavButton& b : kNavButtons) {
        const std::string key = b.key;
        QAction* a = tbNavBar_->addAction(ImageListIcon("imlNavBar", b.image), QString::fromUtf8(b.text));
        a->setObjectName(QString::fromStdString(key));
        // The group is kept in the action's data, where SetNavBarButtons compares it.
        a->setData(QString::fromUtf8(b.tag));
        a->setCheckable(std::string_view(b.tag) == "env");  // the map's mouse tools stay pressed
        commitTypingFirst(a, key);
        connect(a, &QAction::triggered, this, [this, key] { tbNavBar_ButtonClick(key); });
    }
    picNavBar_ = new QWidget(picOuterToolbar_);
    picNavBar_->setObjectName(QStringLiteral("picNavBar"));
    cboStrategy_ = new QComboBox(picNavBar_);
    cboStrategy_->setObjectName(QStringLiteral("cboStrategy"));
    // The user's choice, also of the entry already chosen (the program's own choice runs the
    // handler through SelectStrategyTypeEntry).
    connect(cboStrategy_, &QComboBox::activated, this, [this] { cboStrategy_Click(); });
    lblLocation_ = new QLabel(picNavBar_);
    lblLocation_->setObjectName(QStringLiteral("lblLocation"));
    lblLocation_->setFrameShape(QFrame::Box);
    styleTitleLabel(*lblLocation_);
    // Installed once the parts exist, because the resize and paint handlers it leads to read their
    // sizes.
    picOuterToolbar_->installEventFilter(this);
    ArrangeToolbars();
}

// Sets the heights and left edges, which do not depend on the band's width; the widths that do are
// left to picOuterToolbar_Resize at the end. It runs in the constructor and again in Form_Load, so
// it must give a sound layout when repeated.
void frm_MDI::ArrangeToolbars() {
    const int buttonHeight = std::max(tbView_->sizeHint().height(), 22);
    tbMain_->setFixedHeight(buttonHeight);
    tbView_->setFixedHeight(buttonHeight);
    // With a button height of 22 the band is 2 * 22 + 6 = 50 high, the second row starts at 26 and
    // its height is 50 - 26 - 2 = 22. The pixels between the rows leave room for the line drawn in
    // paintBand.
    picOuterToolbar_->setFixedHeight(2 * buttonHeight + 6);
    const int rowTop = buttonHeight + 4;
    const int rowHeight = picOuterToolbar_->height() - rowTop - 2;
    // Six of the navigation bar's buttons (each as wide as its widest) side by side.
    int buttonWidth = 24;
    // The measure covers the hidden buttons as well, so the bar keeps its width when another group
    // shows. The largest groups, strategy and env, have five buttons each and fit into the room
    // for six; with a widest button of 24 the bar is 144 wide.
    for (QAction* a : tbNavBar_->actions())
        if (QWidget* button = tbNavBar_->widgetForAction(a))
            buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    tbNavBar_->setGeometry(0, rowTop, 6 * buttonWidth, rowHeight);
    picNavBar_->setGeometry(tbNavBar_->width() + 2, rowTop, picNavBar_->width(), tbNavBar_->height());
    const int comboWidth = std::max(cboStrategy_->sizeHint().width(), forms::twipsToPixels(2400));
    cboStrategy_->setGeometry(2, 0, comboWidth, rowHeight);
    lblLocation_->setGeometry(comboWidth + 6, 0, lblLocation_->width(), std::max(21, rowHeight));
    // The empty group hides all navigation buttons, so a call of this method also takes away a
    // group that was showing.
    SetNavBarButtons("");
    // The combo's x counts from picNavBar_, so the panel's own x is added to get the right edge in
    // the band's coordinates. With the panel at 146 and a combo 160 wide at 2, the view buttons
    // start at 308 and the main toolbar is 304 wide.
    const int viewLeft = cboStrategy_->width() + cboStrategy_->x() + picNavBar_->x();
    tbView_->move(viewLeft, 0);
    tbMain_->setGeometry(0, 0, std::max(0, viewLeft - 4), buttonHeight);
    picOuterToolbar_Resize();
}

// Hands the width that is left to the last part of each row. The label comes after its panel
// because it is measured from the panel's new width. For a band of 800 with a main toolbar of 304,
// the view bar gets 798 - 4 - 304 = 490. The lower limit of 0 covers a band narrower than its
// fixed parts.
void frm_MDI::picOuterToolbar_Resize() {
    const int w = picOuterToolbar_->width() - 2;
    tbView_->resize(std::max(0, w - 4 - tbMain_->width()), tbView_->height());
    picNavBar_->resize(std::max(0, w - 2 - tbNavBar_->width()), picNavBar_->height());
    lblLocation_->resize(std::max(0, picNavBar_->width() - lblLocation_->x() - 2), lblLocation_->height());
    picOuterToolbar_->update();
}

// Called from the event filter while the band is handling its paint event, the time at which Qt
// lets a painter be opened on a widget. The lines follow the current toolbar sizes, which is why
// picOuterToolbar_Resize asks for a repaint.
void frm_MDI::paintBand() {
    QPainter painter(picOuterToolbar_);
    const QPalette& palette = picOuterToolbar_->palette();
    qDrawShadeRect(&painter, picOuterToolbar_->rect(), palette, true, 1);
    const int w = picOuterToolbar_->width() - 2;
    const int rowLine = tbView_->height() + 2;
    const int mainEdge = tbMain_->width() + 2;
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(0, rowLine, w, rowLine);
    painter.drawLine(mainEdge, 0, mainEdge, rowLine);
}

void frm_MDI::SetNavBarButtons(const std::string& sGroup) {
    const QString group = QString::fromStdString(sGroup);
    for (QAction* a : tbNavBar_->actions()) a->setVisible(!group.isEmpty() && a->data().toString() == group);
}

void frm_MDI::SetContentsWidth(int iWidth) {
    picContents_->setFixedWidth(iWidth);
    // Laid out here directly, because a hidden widget gets its resize event only when it is shown
    // and the pane starts hidden.
    picContents_Resize();
}

// The button is only a stop on the way: the focus goes on to the child form, or to the strategy
// combo when there is none. A form without a tab button leaves the focus here.
void frm_MDI::cmdTab_GotFocus() {
    if (gCurrentForm) FocusChildForm();
    else cboStrategy_->setFocus(Qt::TabFocusReason);
}

void frm_MDI::FocusChildForm() {
    try {
        QWidget* target = gCurrentForm ? gCurrentForm->cmdTab() : nullptr;
        if (!target) return;  // a form without the button is left alone
        // The flag is set before the focus moves, so it is already true when the form handles the
        // focus event.
        gCurrentForm->setBExternalTab(true);
        target->setFocus(Qt::TabFocusReason);
    } catch (...) {
    }
}

// Does nothing before Form_Load has made the bars and after closing has released them. Both bars
// end up switched off; the next SetScrollbars decides anew whether they are needed.
void frm_MDI::setScrollRanges(int vMax, int hMax, int vPage, int hPage) {
    if (!mo_ScrollBars_) return;
    mo_ScrollBars_->SetVMax(vMax);
    mo_ScrollBars_->SetHMax(hMax);
    mo_ScrollBars_->SetVPage(vPage);
    mo_ScrollBars_->SetHPage(hPage);
    mo_ScrollBars_->SetHScroll(false);
    mo_ScrollBars_->SetVScroll(false);
}

void frm_MDI::SetScrollbars() {
    SetScrollHeight();
    // A bar that appears or goes changes the room in the other direction. The height is therefore
    // fitted again only if the width's bar switched, and the width again only if that second
    // height fit switched its own bar. With at most four fits the two bars cannot keep switching
    // each other for ever.
    if (SetScrollWidth() && SetScrollHeight()) SetScrollWidth();
}

namespace {

// One direction of the client area's scrolling (SetScrollHeight and SetScrollWidth alike):
// the client extent, the form's design minimum, its place and extent, the bar and its page.
struct ScrollAxis {
    // All extents here are in twips, as the form's geometry is read and written.
    int client;
    float minimum;
    // The form's top or left edge in the client area: 0 when not scrolled, negative by the
    // distance scrolled away.
    int place;
    int extent;
    bool shown;
    // The client extent at the last fit that showed the bar; the difference from the present one
    // is how much the window has grown or shrunk since.
    int page;
    // The twips in one pixel, the shortfall that is tolerated before the bar comes up.
    int onePixel;
};

// Fits the form along one direction; the form's new place and extent and the bar's state.
bool fitAxis(ScrollAxis& a) {
    // Example with a minimum of 6000, a place of -800, an extent of 5600, a page of 4800 and a
    // client that has grown to 5000. The growth of 200 moves the place to -600, the extent becomes
    // 600 + 5000 = 5600, and the page becomes 5000. More of the scrolled-away part comes into view
    // and the far edge stays on the client's edge.
    const bool before = a.shown;
    if (a.client < a.minimum) {
        if (a.page != a.client) {
            const int d = a.client - a.page;
            if (a.place < 0 && a.place + d <= 0) {
                a.place += d;
                a.extent -= d;
            }
        }
        // With 15 twips to the pixel and a minimum of 6000, a client of 5990 is short by less than
        // a pixel and leaves the bar, the extent and the page as they were.
        if (a.client < a.minimum - a.onePixel) {
            // The part scrolled away plus the part in view, so the form ends exactly at the
            // client's edge.
            a.extent = std::abs(a.place) + a.client;
            a.shown = true;
            a.page = a.client;
        }
    } else {
        // There is room enough: the form fills the client from 0 and the bar goes.
        a.extent = a.client;
        a.shown = false;
        a.place = 0;
    }
    // Tells whether the bar switched and not whether it shows; SetScrollbars needs just that to
    // decide on another fit.
    return a.shown != before;
}

}  // namespace

// Fits the top and height of the shown form and leaves its left and width as read. Without a form,
// its window or the bars it returns false, which SetScrollbars takes as nothing switched.
bool frm_MDI::SetScrollHeight() {
    if (!gCurrentForm || !gCurrentForm->formWindow() || !mo_ScrollBars_) return false;
    QWidget& form = *gCurrentForm->formWindow();
    const forms::TwipRect r = forms::geometryTwips(form);
    ScrollAxis a{clientScaleHeight(),       gCurrentForm->xMinHeight(), r.top,           r.height,
                 mo_ScrollBars_->VScroll(), mo_ScrollBars_->VPage(),    giTwipsPerPixelY};
    const bool switched = fitAxis(a);
    forms::setGeometryTwips(form, {r.left, a.place, r.width, a.extent});
    mo_ScrollBars_->SetVScroll(a.shown);
    // The page is written only while the bar shows; a hidden bar keeps the one it had.
    if (a.shown) mo_ScrollBars_->SetVPage(a.page);
    return switched;
}

// The same fit for left and width. The geometry is read afresh, so the top and height set by a
// height fit just before are kept.
bool frm_MDI::SetScrollWidth() {
    if (!gCurrentForm || !gCurrentForm->formWindow() || !mo_ScrollBars_) return false;
    QWidget& form = *gCurrentForm->formWindow();
    const forms::TwipRect r = forms::geometryTwips(form);
    ScrollAxis a{clientScaleWidth(),        gCurrentForm->xMinWidth(), r.left,          r.width,
                 mo_ScrollBars_->HScroll(), mo_ScrollBars_->HPage(),   giTwipsPerPixelX};
    const bool switched = fitAxis(a);
    forms::setGeometryTwips(form, {a.place, r.top, a.extent, r.height});
    mo_ScrollBars_->SetHScroll(a.shown);
    if (a.shown) mo_ScrollBars_->SetHPage(a.page);
    return switched;
}

void frm_MDI::setLocationCaption(const QString& caption) {
    location_ = caption;
    lblLocation_->setText(caption);
}

// Gives null for a name the menu table does not hold. The status bar's handler and Form_Load use
// the result without a test, so the row mnuViewStatusBar must stay in the table.
QAction* frm_MDI::menuItem(const std::string& name) const {
    const auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

void frm_MDI::mnuViewStatusBar_Click() {
    QAction* item = menuItem("mnuViewStatusBar");
    // The click has already flipped the mark, so the item holds the state the user wants.
    const bool show = item->isChecked();
    statusBar()->setVisible(show);
    if (gOptions) gOptions->bShowStatusBar(show);
}

void frm_MDI::mnuViewValidationWindow_Click() {
    // The stored setting is inverted here and not the item's mark, which the click has flipped
    // already. ShowValidationWindow then sets the mark from the result, so the two agree again.
    // Without options the member takes the setting's place.
    ShowValidationWindow(!(gOptions ? gOptions->bShowValidation() : mbShowValidation_));
}

// The pane is made without a parent and the constructor puts it into the central widget. Its parts
// are placed by hand from splitters_ and not by a Qt layout.
void frm_MDI::buildContentsPane() {
    picContents_ = new QWidget;
    picContents_->setObjectName(QStringLiteral("picContents"));
    picContents_->setFixedWidth(forms::twipsToPixels(3000));
    picContents_->hide();  // shown by the project commands
    // A splitter is a label four pixels high; its mouse events go to the event filter, which does
    // the dragging.
    auto splitterLabel = [this](const char* name) {
        auto* label = new QLabel(picContents_);
        label->setObjectName(QString::fromUtf8(name));
        label->setCursor(Qt::SizeVerCursor);
        label->setFixedHeight(4);
        label->installEventFilter(this);
        return label;
    };
    lvStrategies_ = new QTreeWidget(picContents_);
    lvStrategies_->setObjectName(QStringLiteral("lvStrategies"));
    lvStrategies_->setHeaderLabels({QStringLiteral("Strategy"), QStringLiteral("Status")});
    lvStrategies_->setRootIsDecorated(false);
    // The title takes the room the status text leaves.
    lvStrategies_->header()->setStretchLastSection(false);
    lvStrategies_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvStrategies_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // An item view gets its mouse events at the viewport and its key events at the view itself, so
    // both need the filter.
    lvStrategies_->viewport()->installEventFilter(this);
    lvStrategies_->installEventFilter(this);
    // A label edited in place is handed over when its editor commits, with the edited text.
    connect(lvStrategies_->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) lvStrategies_AfterLabelEdit(line->text().toStdString());
    });
    lblTopSplitter_ = splitterLabel("lblTopSplitter");
    tvContents_ = new QTreeWidget(picContents_);
    tvContents_->setObjectName(QStringLiteral("tvContents"));
    tvContents_->setHeaderHidden(true);
    connect(tvContents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvContents_NodeClick(node); });
    // A node reached with the keyboard is shown as a clicked one is.
    tvContents_->installEventFilter(this);
    lblBottomSplitter_ = splitterLabel("lblBottomSplitter");
    picValidation_ = new QWidget(picContents_);
    picValidation_->setObjectName(QStringLiteral("picValidation"));
    lblValidation_ = new QLabel(QStringLiteral(" Validation"), picValidation_);
    lblValidation_->setObjectName(QStringLiteral("lblValidation"));
    styleTitleLabel(*lblValidation_);
    cmdValidationClose_ = new QPushButton(QStringLiteral("\u00d7"), picValidation_);
    cmdValidationClose_->setObjectName(QStringLiteral("cmdValidationClose"));
    connect(cmdValidationClose_, &QPushButton::clicked, this, [this] { ShowValidationWindow(false); });
    tvValidation_ = new QTreeWidget(picValidation_);
    tvValidation_->setObjectName(QStringLiteral("tvValidation"));
    tvValidation_->setHeaderHidden(true);
    // Without tracking, mouse moves arrive only while a button is held, and mere hovering over an
    // item would go unnoticed. The pane below tracks the mouse too, to see it leave the tree.
    tvValidation_->setMouseTracking(true);
    tvValidation_->viewport()->installEventFilter(this);
    // The validation pane takes the room its items need, the tree the rest.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(tvValidation_->model(), signal, this, [this] { picContents_Resize(); });
    // Clearing the tree resets its model without reporting removed rows, so the reset needs its
    // own connection for the pane to shrink again.
    connect(tvValidation_->model(), &QAbstractItemModel::modelReset, this, [this] { picContents_Resize(); });
    picContents_->installEventFilter(this);
    picValidation_->installEventFilter(this);
    picValidation_->setMouseTracking(true);
    // The design places: list, top splitter, tree, bottom splitter, validation pane.
    picContents_->resize(forms::twipsToPixels(3000), 400);
    // Starting places in pixels for a pane 400 high: the list above 120, the validation part from
    // 260 down. The first picContents_Resize fits them to the real height.
    splitters_.topTop = 120;
    splitters_.bottomTop = 260;
    splitters_.paneHeight = 400;
}

// The tree goes last because it starts where the splitter label ends: with the splitter at 120 and
// the label 4 high, the tree begins at 124.
void frm_MDI::ApplyTopSplitter() {
    const PaneSplitters& s = splitters_;
    const int width = picContents_->width();
    lvStrategies_->setGeometry(0, 0, width, s.topTop);
    lblTopSplitter_->setGeometry(0, s.topTop, width, s.topHeight);
    placeContentsTree();
}

void frm_MDI::placeContentsTree() {
    // Below the list the tree reaches the validation pane while that shows; without the list
    // it starts at the pane's top, without the validation pane it reaches the pane's bottom.
    const bool listShown = lvStrategies_->isVisibleTo(picContents_);
    const int top = listShown ? lblTopSplitter_->y() + lblTopSplitter_->height() : 0;
    // isVisibleTo asks whether the part would show if the pane did, so the layout is also right
    // while the pane is still hidden; isVisible would be false for both parts then.
    const bool paneShown = picValidation_->isVisibleTo(picContents_);
    const int bottom = listShown && paneShown ? lblBottomSplitter_->y() : picContents_->height();
    tvContents_->setGeometry(0, top, picContents_->width(), std::max(0, bottom - top));
}

void frm_MDI::ApplyBottomSplitter() {
    const PaneSplitters& s = splitters_;
    const int width = picContents_->width();
    // A hidden validation pane keeps its old geometry; its parts and the tree are placed in either
    // case.
    if (picValidation_->isVisibleTo(picContents_)) {
        lblBottomSplitter_->setGeometry(0, s.bottomTop, width, s.bottomHeight);
        const int paneTop = s.bottomTop + s.bottomHeight;
        picValidation_->setGeometry(0, paneTop, width, std::max(0, picContents_->height() - paneTop));
    }
    placeValidationParts();
    placeContentsTree();
}

void frm_MDI::placeValidationParts() {
    // The title with its close button, and the tree in the rest of the pane, whatever moved it.
    const int width = picValidation_->width();
    const int title = validationTitleHeight();
    lblValidation_->setGeometry(0, 0, width, title);
    // The title label spans the whole width, and the button, made after it and so stacked above
    // it, covers its right end as a square. For a width of 200 and a title of 18 it stands at 182.
    cmdValidationClose_->setGeometry(width - title, 0, title, title);
    tvValidation_->setGeometry(0, title, width, std::max(0, picValidation_->height() - title));
}

int frm_MDI::validationTitleHeight() const { return std::max(18, lblValidation_->sizeHint().height()); }

int frm_MDI::validationPaneNeed() const {
    // The title and the rows of the items (up to eight, at most half the pane unless the user
    // dragged it larger); an empty pane keeps its title and one row.
    const int row = tvValidation_->fontMetrics().height() + 4;
    // Example with a title of 18, a frame of 1 and a row of 18: the base is 22. Three items need
    // 22 + 54 = 76, and twenty items count as eight and need 166. In a pane only 200 high those
    // twenty are cut to half of it, 100. The result is at least 40, the title and one row. Only
    // top-level items are counted.
    const int base = validationTitleHeight() + 2 * tvValidation_->frameWidth() + 2;
    const int items = tvValidation_->topLevelItemCount();
    if (items == 0) return base + row;
    // A value of 0 or more is the height the user dragged to. It is not held to half the pane, but
    // the title and one row still have to fit.
    if (splitters_.chosenBelow >= 0) return std::max(splitters_.chosenBelow, base + row);
    return std::max(base + row, std::min(base + row * std::min(items, 8), picContents_->height() / 2));
}

void frm_MDI::picContents_Resize() {
    // The tree keeps at least three rows where the pane has the room.
    const int treeMin = 3 * (tvContents_->fontMetrics().height() + 4) + 2 * tvContents_->frameWidth();
    // The splitter places are settled first, as the two methods below only read them. Those
    // methods move the pane's children and not the pane, so this can run from the pane's own
    // resize event without setting off another.
    splitters_.fit(picContents_->height(), validationPaneNeed(), treeMin);
    ApplyTopSplitter();
    ApplyBottomSplitter();
}

// The menu, the close button and the start of the window all come through here, which keeps the
// option, the menu mark, the member and the visible parts in step. The layout comes last because
// it reads which parts are visible.
void frm_MDI::ShowValidationWindow(bool show) {
    if (gOptions) gOptions->bShowValidation(show);
    if (QAction* item = menuItem("mnuViewValidationWindow")) item->setChecked(show);
    mbShowValidation_ = show;
    picValidation_->setVisible(show);
    lblBottomSplitter_->setVisible(show);
    picContents_Resize();
}

// The list keeps its geometry while hidden; only the tree is placed anew, to take over the room or
// give it back.
void frm_MDI::ShowStrategyList(bool show) {
    lvStrategies_->setVisible(show);
    lblTopSplitter_->setVisible(show);
    placeContentsTree();
}

// Asked relative to the window, so the answer is also false while the whole contents pane is
// hidden, even if the list itself is not. The same holds for the validation tree below.
bool frm_MDI::strategyListVisible() const { return lvStrategies_->isVisibleTo(const_cast<frm_MDI*>(this)); }
void frm_MDI::focusStrategyList() { lvStrategies_->setFocus(Qt::TabFocusReason); }
bool frm_MDI::validationTreeVisible() const { return picValidation_->isVisibleTo(const_cast<frm_MDI*>(this)); }
void frm_MDI::focusValidationTree() { tvValidation_->setFocus(Qt::BacktabFocusReason); }
void frm_MDI::focusContentsTree() { tvContents_->setFocus(Qt::TabFocusReason); }

// Counts the nodes of all levels, those in collapsed branches included.
int frm_MDI::contentsNodeCount() const {
    int count = 0;
    for (QTreeWidgetItemIterator it(tvContents_); *it; ++it) ++count;
    return count;
}

bool frm_MDI::contentsNodeExists(const std::string& key) const {
    return contentsNodeWithKey(*tvContents_, key) != nullptr;
}

void frm_MDI::addContentsNode(const std::string& key, const std::string& text, const std::string& image) {
    AddContentsNode(*tvContents_, nullptr, key, text, image);
}

// Deleting an item takes it out of the tree together with its child nodes. An unknown key gives a
// null pointer, and deleting that does nothing.
void frm_MDI::removeContentsNode(const std::string& key) { delete contentsNodeWithKey(*tvContents_, key); }

void frm_MDI::setStatusText(const QString& text) { statusPanel_->setText(text); }
void frm_MDI::setStatusClearTimer(bool on) {
    // Starting a running timer begins its interval again, so a newer text gets its full five
    // seconds.
    if (on) tmrStatusClear_->start();
    else if (tmrStatusClear_->isActive()) tmrStatusClear_->stop();
}

// Returns whether the window may close. The answer 2 keeps it open, 6 saves first, and another
// answer closes without saving.
bool frm_MDI::ConfirmClose() {
    const int32_t answer = PromptSaveChanges();
    if (answer == 2) return false;
    if (answer != 6) return true;
    auto projects = gApplication ? gApplication->Projects() : nullptr;
    // Items are counted from 1, and the first project is asked for only when there is one; without
    // it the file name is requested with an empty suggestion.
    auto project = projects && projects->Count() ? projects->Item(platform::automation::Variant(int32_t{1})) : nullptr;
    const std::string file = SaveFileName(project ? project->sFile() : std::string());
    // No file name means that nothing was saved, so the close is called off.
    if (file.empty()) return false;
    // A save that fails keeps the window open with its changes.
    if (SaveProjectFile(file)) return true;
    SetStatusText("The project could not be saved to " + file + "; it stays open.", true);
    return false;
}

void frm_MDI::OpenDroppedFiles(const QStringList& files) {
    // Drops without a local file end here; front() below needs at least one name.
    if (files.isEmpty()) return;
    std::vector<std::string> names;
    for (const QString& f : files) names.push_back(f.toStdString());
    OpenProjectFiles(names.front(), static_cast<int32_t>(names.size()), names);
}

// Takes whatever carries URLs, as the files are sorted out only on the drop. A web link is thus
// accepted here, but DroppedFiles leaves it out and nothing opens.
void frm_MDI::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

QStringList frm_MDI::DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    return files;
}

void frm_MDI::dropEvent(QDropEvent* event) {
    OpenDroppedFiles(DroppedFiles(*event->mimeData()));
    event->acceptProposedAction();
}

// Follows the rule of fitAxis that the form's far edge stays on the client's edge. With a client
// 5000 twips wide, position 600 puts the left edge at -600 and makes the form 5600 wide.
void frm_MDI::ScrollChildForm(bool horizontal, int position) {
    if (!gCurrentForm || !gCurrentForm->formWindow()) return;
    QWidget& form = *gCurrentForm->formWindow();
    // The flag is up only while the geometry changes, so code that runs during that change can
    // tell scrolling from another resize.
    gbScrolling = true;
    const forms::TwipRect r = forms::geometryTwips(form);
    if (horizontal) forms::setGeometryTwips(form, {-position, r.top, position + clientScaleWidth(), r.height});
    else forms::setGeometryTwips(form, {r.left, -position, r.width, position + clientScaleHeight()});
    gbScrolling = false;
}

// Sees the events of the watched widgets before the widgets do. The branches mostly add to a
// widget's own handling and let the event go on; only the splitters' mouse events end here with
// true.
bool frm_MDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picContents_ && event->type() == QEvent::Resize) picContents_Resize();
    if (watched == cmdTab_ && event->type() == QEvent::FocusIn) cmdTab_GotFocus();
    if (watched == picOuterToolbar_ && event->type() == QEvent::Resize) picOuterToolbar_Resize();
    if (watched == picOuterToolbar_ && event->type() == QEvent::Paint) paintBand();
    if (watched == picValidation_ && event->type() == QEvent::MouseMove) picValidation_MouseMove();
    // The band's filter is installed before buildContentsPane runs, so the list may not exist yet
    // when an event comes in.
    if (lvStrategies_ && watched == lvStrategies_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        lvStrategies_MouseUp(mouse->button(), mouse->position().toPoint());
    }
    if (watched == lvStrategies_ && event->type() == QEvent::KeyRelease) {
        // The list's keys by their key codes: the context-menu key, F2, Up, Down.
        static constexpr std::pair<int, int32_t> kListKeys[] = {
            {Qt::Key_Menu, 93}, {Qt::Key_F2, 113}, {Qt::Key_Up, 38}, {Qt::Key_Down, 40}};
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (const auto& [qtKey, code] : kListKeys)
            if (key == qtKey) lvStrategies_KeyUp(code);
    }
    // The filter runs before the tree handles the key, so this is still the node from which the
    // key moves away.
    if (watched == tvContents_ && event->type() == QEvent::KeyPress)
        contentsNodeBeforeKey_ = tvContents_->currentItem();
    if (watched == tvContents_ && event->type() == QEvent::KeyRelease) {
        QTreeWidgetItem* node = tvContents_->currentItem();
        // Only a key that changed the current node counts as a click. Without the comparison, each
        // released key would show the same node again.
        if (node && node != contentsNodeBeforeKey_) tvContents_NodeClick(node);
        contentsNodeBeforeKey_ = node;
    }
    if (tvValidation_ && watched == tvValidation_->viewport() && event->type() == QEvent::MouseMove)
        tvValidation_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The tip covers the tree's whole area, whatever size the pane gives it.
    if (tvValidation_ && watched == tvValidation_->viewport() && event->type() == QEvent::Resize && validationTip_)
        validationTip_->ResetParentArea();
    const QEvent::Type type = event->type();
    if ((watched == lblTopSplitter_ || watched == lblBottomSplitter_) &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const bool top = watched == lblTopSplitter_;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        // The drag is measured in screen coordinates, because the label moves along with the mouse
        // and a position within it would shift with every step.
        case QEvent::MouseButtonPress:
            if (top) splitters_.beginTop(static_cast<int>(mouse->globalPosition().y()));
            else splitters_.beginBottom(static_cast<int>(mouse->globalPosition().y()));
            return true;
        case QEvent::MouseMove:
            // Qt does not support exceptions passing through its event handling, so a failed step
            // is dropped; the next mouse move sets the place again.
            try {
                if (top) splitters_.dragTop(static_cast<int>(mouse->globalPosition().y()));
                else splitters_.dragBottom(static_cast<int>(mouse->globalPosition().y()));
                // Waiting events are handled between the new splitter place and its layout, so
                // other handlers can run at this point.
                platform::system::yieldEvents();
                if (top) ApplyTopSplitter();
                else ApplyBottomSplitter();
            } catch (...) {
            }
            return true;
        case QEvent::MouseButtonRelease: splitters_.end(); return true;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

frm_MDI::~frm_MDI() {
    // The validation tree empties as the window's parts go: nothing is laid out any more.
    if (tvValidation_) disconnect(tvValidation_->model(), nullptr, this, nullptr);
    // Cleared only while it still points here, so a window registered later keeps its entry.
    if (gMainWindow == this) gMainWindow = nullptr;
    // Both exist only after Form_Load; a window that was never loaded has nothing to detach.
    if (subclass_ && copyData_) {
        // An exception that left a destructor would end the program, so a failed detach is passed
        // over.
        try {
            subclass_->DetachMessage(copyData_, hWnd_, forms::wm::WM_SIZE);
            subclass_->DetachMessage(copyData_, hWnd_, forms::wm::WM_COPYDATA);
        } catch (...) {
        }
    }
    if (instance_) instance_->close();
}

// Runs once the constructor is done and joins the window to the rest of the program. The message
// client is attached near the end, so the layout that WM_SIZE sets off meets scroll bars and
// toolbars that are ready.
void frm_MDI::Form_Load() {
    gMainWindow = this;
    // The client area's scroll bars; their events move the shown form.
    mo_ScrollBars_ = std::make_shared<ovutillib::clsScrollbar>();
    mo_ScrollBars_->SubClass(forms::windowHandle(client_));
    mo_ScrollBars_->SetVDisableNoScroll(true);
    mo_ScrollBars_->SetHDisableNoScroll(true);
    mo_ScrollBars_->SetHMin(1);
    mo_ScrollBars_->SetVMin(1);
    mo_ScrollBars_->SetVScroll(false);
    mo_ScrollBars_->SetHScroll(false);
    // Positions are twips, since ScrollChildForm puts them straight into a twip rectangle; a step
    // of 100 is about seven pixels at 96 dpi.
    mo_ScrollBars_->SetHSmallChange(100);
    mo_ScrollBars_->SetVSmallChange(100);
    // Both events of a bar lead to the same method. It sets an absolute place, so getting both for
    // one movement leaves the form where one would.
    mo_ScrollBars_->HChange.advise([this](int32_t p) { ScrollChildForm(true, p); });
    mo_ScrollBars_->HScrollEvent.advise([this](int32_t p) { ScrollChildForm(true, p); });
    mo_ScrollBars_->VChange.advise([this](int32_t p) { ScrollChildForm(false, p); });
    mo_ScrollBars_->VScrollEvent.advise([this](int32_t p) { ScrollChildForm(false, p); });
    BindProjectList();
    mbShowValidation_ = true;
    // Must come before the pane's width is set below, which is taken from the combo's place.
    ArrangeToolbars();
    ShowValidationWindow(gOptions ? gOptions->bShowValidation() : true);
    // The pane ends where the strategy combo above it ends.
    SetContentsWidth(cboStrategy_->x() + cboStrategy_->width() + picNavBar_->x());
    const bool statusShown = gOptions ? gOptions->bShowStatusBar() : true;
    statusBar()->setVisible(statusShown);
    // setChecked does not send triggered, so mnuViewStatusBar_Click does not run and the option is
    // not written back.
    menuItem("mnuViewStatusBar")->setChecked(statusShown);
    // The validation tree's tooltip: a pale yellow balloon with the information icon; the
    // window goes on without it when it cannot be made.
    try {
        auto tip = std::make_shared<ovutillib::clsOVTooltip>();
        tip->SetbBalloon(true);
        tip->SetbCentered(false);
        // Blue stands in the high byte: E1 is 225 for blue, and the two FF are green and red.
        tip->SetiBackColor(0xE1FFFF);  // RGB(255, 255, 225)
        tip->SetiForeColor(0);
        tip->SetiIconType(ovutillib::TTIconInfo);
        tip->SetiParentHwnd(tvValidationHandle());
        tip->CreateTooltip();
        // Handed to the member only when it is complete, so the event filter never meets a
        // half-made tip.
        validationTip_ = std::move(tip);
    } catch (...) {
        validationTip_.reset();
    }
    setWindowTitle(QString::fromStdString(gsTitle));
    // Kept in a member because the destructor must detach with the same handle that is attached
    // here.
    hWnd_ = forms::windowHandle(this);
    copyData_ = std::make_shared<CopyDataClient>(*this);
    subclass_ = std::make_unique<ovutillib::clsOVSubclass>();
    subclass_->AttachMessage(copyData_, hWnd_, forms::wm::WM_SIZE);
    subclass_->AttachMessage(copyData_, hWnd_, forms::wm::WM_COPYDATA);
    instance_ = std::make_unique<ovutillib::instance::InstanceServer>();
    // Another instance may listen already (it did not answer the search): this one then
    // works without being found.
    instance_->listen(gsExeName, this);
    LoadMRU();
    bListEditAccepted_ = true;
}

// The client area without its scroll bars (they take the edges of client_ as they show).
int frm_MDI::clientScaleWidth() const { return forms::pixelsToTwips(client_->contentsRect().width()); }
int frm_MDI::clientScaleHeight() const { return forms::pixelsToTwips(client_->contentsRect().height()); }

void frm_MDI::LayoutMainWindow() {
    // The layouts place band, pane, status bar and client area themselves.
    const int state = windowState() & Qt::WindowMinimized ? 1 : windowState() & Qt::WindowMaximized ? 2 : 0;
    // The state is 1 when minimised, 2 when maximised and 0 otherwise. Minimised is tested first,
    // as a window can carry both flags. The status panel is refitted only when the state changes
    // and not on every size message.
    if (state != lastWindowState_) {
        refitStatusPanel();
        lastWindowState_ = state;
    }
    // A minimised window keeps its scroll ranges.
    if (!isMinimized()) SetScrollbars();
    picOuterToolbar_Resize();
}

void frm_MDI::refitStatusPanel() {
    // Panel 1 without and then with its spring: it fills the bar's new width.
    QStatusBar* bar = statusBar();
    bar->removeWidget(statusPanel_);
    bar->addWidget(statusPanel_, 0);
    bar->removeWidget(statusPanel_);
    bar->addWidget(statusPanel_, 1);
    // QStatusBar hides a widget it removes, and adding it again does not bring it back; without
    // this the panel would stay invisible.
    statusPanel_->show();
}

// The mouse is on the pane but outside the tree's viewport, so no item is hovered any more. Both
// nodes are forgotten, and with nothing remembered there is nothing to do.
void frm_MDI::picValidation_MouseMove() {
    if (!previousHoveredNode_) return;
    previousHoveredNode_ = nullptr;
    hoveredNode_ = nullptr;
}

// Goes from the dependents to what they depend on: views and sinks first, then the single objects
// before their collections, and the projects last. The projects' sink is disconnected before its
// source is let go. Size messages can still arrive afterwards; without the bars the scroll fitting
// returns at once.
void frm_MDI::releaseWindowObjects() {
    mo_ScrollBars_.reset();
    ReleaseViews();
    ReleaseProjectSinks();
    mo_Comparison.reset();
    mo_Comparisons.reset();
    releaseCurrentStrategy();
    mo_Strategies.reset();
    mo_Project.reset();
    mo_ProjectsSink_.disconnect();
    mo_Projects.reset();
    hoveredNode_ = nullptr;
    previousHoveredNode_ = nullptr;
}

int32_t frm_MDI::tvValidationHandle() const { return forms::windowHandle(tvValidation_); }

bool frm_MDI::HandOver(const std::u16string& text) {
    if (gWindowLibrary) gWindowLibrary->ForceForeground(hWnd_);
    // An empty text or a single character only brings the window to the front; longer text is
    // treated as a command line with files to open.
    if (text.size() > 1) mod_Main::OpenCommandLineFiles(QString::fromStdU16String(text).toStdString());
    return true;
}

// Refusing leaves everything untouched, as nothing is released before ConfirmClose has agreed.
// After that the timer, the tip and the popup go before the objects of the project, and the end of
// the program comes last.
void frm_MDI::closeEvent(QCloseEvent* event) {
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    tmrStatusClear_->stop();
    validationTip_.reset();
    HidePopUp();
    releaseWindowObjects();
    mod_Main::EndProgram();
}

}  // namespace kestravo3
