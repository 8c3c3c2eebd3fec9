/*
 * Shows the program options on pages chosen from a tree and writes each edit straight into the
 * shared options object behind gOptions. OK and Apply then save that object, while Cancel reloads
 * it to drop the edits. A page appears when its frame's Tag equals the key stored in the clicked
 * tree node, and its title is that node's text. The constructor builds the controls, fills them,
 * and only then connects the handlers, so that the first filling does not count as an edit.
 * ShowOptionsDialog opens the dialog on a given page.
 */
#include "app/frame/frm_Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

#include "app/frame/frm_MDI.h"
#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Utililty.h"
#include "platform/automation/LeadingNumber.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Twips.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace kestravo3 {
namespace forms = platform::forms;

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int32_t kInformation = 64;
constexpr int32_t kHourglass = 11;
constexpr int32_t kDefaultPointer = 0;

// The page tree: key, text, parent key ("" for the root), and the page frame it shows (-1: a
// folder).
struct OptionNode {
    const char* key;
    const char* text;
    const char* parent;
    int page;
};
// A parent must stand before its children, because FillOptionTree looks it up among the nodes
// already added. Only the sign of page is used, to pick the icon; the frame is found by its Tag. A
// new page therefore needs the same key here and in the tags of buildControls, and a key that does
// not begin with F.
constexpr OptionNode kOptionNodes[] = {
    {"Fprogramsettings", "Program Settings", "", -1},
    {"general", "General", "Fprogramsettings", 0},
    {"filelocations", "File Locations", "Fprogramsettings", 1},
    {"mru", "Recent Files", "Fprogramsettings", 2},
};

// The caption of the folder browser of each find button.
constexpr const char* kBrowseCaptions[] = {"Browse for Default Data File Path...", "Browse for Environment Data..."};

// The static local is created on first use and shared, so a browser set once serves every options
// dialog opened afterwards.
frm_Options::FolderBrowser& folderBrowser() {
    static frm_Options::FolderBrowser browser;
    return browser;
}

// The browser starts at the folder in `path` (when it is one) and leaves the chosen one there.
bool browseFolder(std::string& path, int32_t owner, const std::string& caption) {
    // A browser that was set replaces the library's folder dialog entirely; while none is set, the
    // code below runs.
    if (const auto& browser = folderBrowser()) return browser(path, owner, caption);
    ovutillib::clsOVFileLibrary files;
    const std::optional<std::string> start = files.IsPath(path) ? std::optional<std::string>(path) : std::nullopt;
    return files.BrowseFolderEx(path, owner, caption, start);
}

// gOptions is dereferenced without a test, so it must be set before a dialog is constructed:
// LoadControls already reads it in the constructor.
clsKV3Options& options() { return *gOptions; }

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

int32_t RecentFileCount(const std::string& text) { return platform::automation::ValToLong(text); }

void frm_Options::setFolderBrowser(FolderBrowser browser) { folderBrowser() = std::move(browser); }

frm_Options::frm_Options(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frm_Options"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();
    Form_Load();
    // Connected last: the setText calls and the expanding of the root during Form_Load would
    // otherwise run the handlers.
    connectHandlers();
}

void frm_Options::buildControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(forms::twipsToPixels(120), forms::twipsToPixels(120), forms::twipsToPixels(120),
                             forms::twipsToPixels(120));
    grid->setHorizontalSpacing(forms::twipsToPixels(120));

    tvOptionList_ = new QTreeWidget(this);
    tvOptionList_->setObjectName(QStringLiteral("tvOptionList"));
    tvOptionList_->setHeaderHidden(true);
    tvOptionList_->setColumnCount(1);
    tvOptionList_->setMinimumWidth(forms::twipsToPixels(2200));
    tvOptionList_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid->addWidget(tvOptionList_, 0, 0);

    // These strings must match the page keys in kOptionNodes, in the order of fraTab_. A tag
    // without a node would leave its page untitled and out of reach from the tree.
    const char* tags[] = {"general", "filelocations", "mru"};
    for (std::size_t i = 0; i < fraTab_.size(); ++i) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fraTab%1").arg(i));
        frame->setProperty("Tag", QString::fromLatin1(tags[i]));
        // Every page keeps its room while hidden, so that all lie in the one place the
        // largest needs.
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        fraTab_[i] = frame;
        // The frames share one grid cell, and ShowPage leaves at most one of them visible.
        grid->addWidget(frame, 0, 1);
    }

    // General.
    {
        auto* page = new QGridLayout(fraTab_[0]);
        page->addWidget(new QLabel(QStringLiteral("User Name:"), fraTab_[0]), 0, 0);
        txtEngineer_ = new QLineEdit(fraTab_[0]);
        txtEngineer_->setObjectName(QStringLiteral("txtEngineer"));
        page->addWidget(txtEngineer_, 0, 1);
        chkCreateNewProject_ = new QCheckBox(QStringLiteral("Create new project on startup?"), fraTab_[0]);
        chkCreateNewProject_->setObjectName(QStringLiteral("chkCreateNewProject"));
        page->addWidget(chkCreateNewProject_, 1, 0, 1, 2);
        chkPromptAnalysisSave_ = new QCheckBox(QStringLiteral("Prompt to save before Analyzing."), fraTab_[0]);
        chkPromptAnalysisSave_->setObjectName(QStringLiteral("chkPromptAnalysisSave"));
        page->addWidget(chkPromptAnalysisSave_, 2, 0, 1, 2);
        page->addWidget(new QLabel(QStringLiteral("Unit System:"), fraTab_[0]), 3, 0);
        auto* units = new QWidget(fraTab_[0]);  // one parent: the two buttons exclude each other
        auto* row = new QHBoxLayout(units);
        row->setContentsMargins(0, 0, 0, 0);
        const char* unitCaptions[] = {"USCS", "Metric"};
        for (std::size_t i = 0; i < optUnit_.size(); ++i) {
            optUnit_[i] = new QRadioButton(QString::fromLatin1(unitCaptions[i]), units);
            optUnit_[i]->setObjectName(QStringLiteral("optUnit%1").arg(i));
            row->addWidget(optUnit_[i]);
        }
        row->addStretch();
        page->addWidget(units, 3, 1);
        page->setRowStretch(4, 1);
    }

    // File locations.
    {
        auto* page = new QGridLayout(fraTab_[1]);
        const char* labels[] = {"Default Data File Path:", "Environment Data Path:"};
        // The next free grid row. The label, the box with its button, and the etched line each
        // take one, so the first path uses rows 0 and 1, the line row 2, the second path rows 3
        // and 4, Auto Detect row 5, and row 6 takes up the spare height.
        int line = 0;
        for (std::size_t i = 0; i < txtPath_.size(); ++i) {
            if (i == 1) {
                auto* etched = new QFrame(fraTab_[1]);
                etched->setFrameShape(QFrame::HLine);
                etched->setFrameShadow(QFrame::Sunken);
                page->addWidget(etched, line++, 0, 1, 2);
            }
            page->addWidget(new QLabel(QString::fromLatin1(labels[i]), fraTab_[1]), line++, 0, 1, 2);
            txtPath_[i] = new QLineEdit(fraTab_[1]);
            txtPath_[i]->setObjectName(QStringLiteral("txtPath%1").arg(i));
            txtPath_[i]->setMinimumWidth(forms::twipsToPixels(3600));
            // The box and its button share a row, so line moves on only with the button.
            page->addWidget(txtPath_[i], line, 0);
            cmdFindFolder_[i] = new QPushButton(fraTab_[1]);
            cmdFindFolder_[i]->setObjectName(QStringLiteral("cmdFindFolder%1").arg(i));
            cmdFindFolder_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
            cmdFindFolder_[i]->setToolTip(QStringLiteral("Find Folder"));
            // In a dialog a push button is auto-default unless told otherwise and would take Enter
            // from OK when focused. The other buttons except OK are set the same way.
            cmdFindFolder_[i]->setAutoDefault(false);
            page->addWidget(cmdFindFolder_[i], line++, 1);
        }
        cmdAutoDetect_ = new QPushButton(QStringLiteral("Auto Detect"), fraTab_[1]);
        cmdAutoDetect_->setObjectName(QStringLiteral("cmdAutoDetect"));
        cmdAutoDetect_->setAutoDefault(false);
        page->addWidget(cmdAutoDetect_, line++, 0, Qt::AlignLeft);
        page->setRowStretch(line, 1);
    }

    // Recent files.
    {
        auto* page = new QGridLayout(fraTab_[2]);
        page->addWidget(new QLabel(QStringLiteral("Maximum number of files to show:"), fraTab_[2]), 0, 0);
        txtNumMRUFiles_ = new QLineEdit(fraTab_[2]);
        txtNumMRUFiles_->setObjectName(QStringLiteral("txtNumMRUFiles"));
        mruLimit_ = new forms::TypingLimitValidator(*txtNumMRUFiles_, 2);
        txtNumMRUFiles_->setValidator(mruLimit_);
        txtNumMRUFiles_->setMaximumWidth(txtNumMRUFiles_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        page->addWidget(txtNumMRUFiles_, 0, 1, Qt::AlignLeft);
        chkMRUFullPaths_ = new QCheckBox(QStringLiteral("Show full paths in File menu?"), fraTab_[2]);
        chkMRUFullPaths_->setObjectName(QStringLiteral("chkMRUFullPaths"));
        page->addWidget(chkMRUFullPaths_, 1, 0, 1, 2);
        auto* note = new QLabel(QStringLiteral("These settings apply to the \"Recent Files\" menus on the main "
                                               "window under &File."),
                                fraTab_[2]);
        note->setObjectName(QStringLiteral("lblMRUNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        page->addWidget(note, 2, 0, 1, 2);
        page->setRowStretch(3, 1);
        page->setColumnStretch(1, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    // OK stays off until the first edit, when SetModified turns it on.
    cmdOK_->setEnabled(false);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    cmdApply_ = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    cmdApply_->setAutoDefault(false);
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdApply_}) {
        b->setMinimumWidth(forms::twipsToPixels(1140));
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 1, 0, 1, 2);
    // Ties the dialog's size to the layout's size hint. As hidden pages keep their room, the hint
    // does not change when another page is shown.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// The text boxes use textChanged, which setText also raises, so a path filled in by a button
// reaches the options through txtPath_Change. The check boxes and unit buttons use clicked, which
// setChecked does not raise, so only the user's action counts there.
void frm_Options::connectHandlers() {
    connect(tvOptionList_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int) { tvOptionList_NodeClick(node); });
    // The folder shows its open picture while expanded.
    connect(tvOptionList_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(tvOptionList_, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdFindFolder_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdFindFolder_Click(i); });
        connect(txtPath_[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this, [this, i] { txtPath_Change(i); });
        connect(optUnit_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { optUnit_Click(i); });
    }
    connect(cmdAutoDetect_, &QPushButton::clicked, this, [this] { cmdAutoDetect_Click(); });
    connect(txtEngineer_, &QLineEdit::textChanged, this, [this] { txtEngineer_Change(); });
    connect(txtNumMRUFiles_, &QLineEdit::textChanged, this, [this] { txtNumMRUFiles_Change(); });
    connect(chkCreateNewProject_, &QCheckBox::clicked, this, [this] { chkCreateNewProject_Click(); });
    connect(chkPromptAnalysisSave_, &QCheckBox::clicked, this, [this] { chkPromptAnalysisSave_Click(); });
    connect(chkMRUFullPaths_, &QCheckBox::clicked, this, [this] { chkMRUFullPaths_Click(); });
}

void frm_Options::Form_Load() {
    // The pages share one place in the layout (the largest's room), so nothing moves here.
    LoadControls();
    // The titles set below are read from the tree nodes, so the tree must be filled first.
    FillOptionTree();
    // Every page has its title from the start, so that the dialog opens as large as the
    // largest page needs and keeps that size from page to page.
    for (QGroupBox* frame : fraTab_) titlePage(*frame);
}

// Finds the node whose key equals the frame's Tag and uses its text; without such a node the title
// becomes empty.
void frm_Options::titlePage(QGroupBox& frame) const {
    const QTreeWidgetItem* node = optionNode(frame.property("Tag").toString().toStdString());
    frame.setTitle(node ? node->text(0) : QString());
}

// Copies the shared options into the controls. While bLoaded_ is false SetModified does nothing,
// so changes made here cannot switch on OK or Apply; the final call then leaves Apply off.
void frm_Options::LoadControls() {
    bLoaded_ = false;
    const clsKV3Options& o = options();
    txtEngineer_->setText(qs(o.sEngineerName()));
    txtPath_[0]->setText(qs(o.sDefaultDataFilePath()));
    txtPath_[1]->setText(qs(o.sEnvDataPath()));
    chkCreateNewProject_->setChecked(o.bCreateNewProject());
    // The validator otherwise limits the box to two characters. The setting is switched back right
    // after the text is set, so that typing is limited again.
    mruLimit_->setCodeSetting(true);  // a stored count of more digits shows whole
    txtNumMRUFiles_->setText(QString::number(o.iNumMRUFiles()));
    mruLimit_->setCodeSetting(false);
    chkMRUFullPaths_->setChecked(o.bMRUFullPaths());
    optUnit_[0]->setChecked(o.bUSCS());
    optUnit_[1]->setChecked(o.bMetric());
    chkPromptAnalysisSave_->setChecked(o.bPromptAnalysisSave());
    bLoaded_ = true;
    SetModified(false);
}

void frm_Options::FillOptionTree() {
    tvOptionList_->clear();
    for (const OptionNode& n : kOptionNodes) {
        // An empty parent key, or one not found in the tree so far, makes a top-level node. For
        // "general" the lookup finds the "Fprogramsettings" node added one round earlier.
        QTreeWidgetItem* parent = *n.parent ? optionNode(n.parent) : nullptr;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvOptionList_);
        node->setText(0, QString::fromLatin1(n.text));
        node->setData(0, kKeyRole, QString::fromLatin1(n.key));
        node->setIcon(0, style()->standardIcon(n.page < 0 ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon));
    }
    QTreeWidgetItem* root = optionNode("Fprogramsettings");
    root->setExpanded(true);
    // itemExpanded is not connected yet at this point, so the open picture has to be set by hand.
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    tvOptionList_->setCurrentItem(optionNode("general"));
    // Making a node current raises no itemClicked, so the page is shown explicitly. This also
    // hides the other frames for the first time.
    ShowPage(nodeKey(tvOptionList_->currentItem()));
}

// Walks the whole tree, children included, and returns nullptr for an unknown key; nodeKey and
// tvOptionList_NodeClick accept that null.
QTreeWidgetItem* frm_Options::optionNode(const std::string& key) const {
    for (QTreeWidgetItemIterator it(tvOptionList_); *it; ++it)
        if (nodeKey(*it) == key) return *it;
    return nullptr;
}

std::string frm_Options::nodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString().toStdString() : std::string();
}

// Asks isHidden rather than isVisible: before the dialog itself is on screen no child is visible,
// yet the page chosen by ShowPage is already the only one not hidden. The result is empty when
// every frame is hidden.
std::string frm_Options::shownPage() const {
    for (QGroupBox* frame : fraTab_)
        if (!frame->isHidden()) return frame->property("Tag").toString().toStdString();
    return {};
}

// A key that matches no Tag hides every page, so callers pass only page keys;
// tvOptionList_NodeClick filters out the folders.
void frm_Options::ShowPage(const std::string& sKey) {
    for (QGroupBox* frame : fraTab_) {
        const bool mine = frame->property("Tag").toString().toStdString() == sKey;
        if (mine) titlePage(*frame);
        frame->setVisible(mine);
    }
}

void frm_Options::ClickOptionNode(QTreeWidgetItem* oNode) { tvOptionList_NodeClick(oNode); }

void frm_Options::tvOptionList_NodeClick(QTreeWidgetItem* node) {
    // A null node gives an empty key and is ignored, so the page shown before stays.
    const std::string key = nodeKey(node);
    // Folder keys begin with an upper-case F (the page "filelocations" begins with a small one).
    if (key.empty() || key.front() == 'F') return;
    ShowPage(key);
}

// Apply follows the flag, while OK, once on, stays on. After loading both are off; the first edit
// turns both on; pressing Apply turns Apply off and leaves OK usable for closing.
void frm_Options::SetModified(bool bModified) {
    if (!bLoaded_) return;
    if (bModified && !cmdOK_->isEnabled()) cmdOK_->setEnabled(true);  // never off again
    cmdApply_->setEnabled(bModified);
}

// The new text goes into the shared options at every keystroke, not at OK. This holds for the
// other change handlers too and is why Cancel has to reload.
void frm_Options::txtEngineer_Change() {
    options().sEngineerName(txtEngineer_->text().toStdString());
    SetModified(true);
}

void frm_Options::txtPath_Change(int index) {
    const std::string text = txtPath_[static_cast<std::size_t>(index)]->text().toStdString();
    if (index == 0) options().sDefaultDataFilePath(text);
    else options().sEnvDataPath(text);
    SetModified(true);
}

// Each keystroke stores a count: typing 1 and then 2 stores first 1, then 12.
void frm_Options::txtNumMRUFiles_Change() {
    options().iNumMRUFiles(RecentFileCount(txtNumMRUFiles_->text().toStdString()));
    SetModified(true);
}

void frm_Options::chkCreateNewProject_Click() {
    options().bCreateNewProject(chkCreateNewProject_->isChecked());
    SetModified(true);
}

void frm_Options::chkPromptAnalysisSave_Click() {
    options().bPromptAnalysisSave(chkPromptAnalysisSave_->isChecked());
    SetModified(true);
}

void frm_Options::chkMRUFullPaths_Click() {
    options().bMRUFullPaths(chkMRUFullPaths_->isChecked());
    SetModified(true);
}

// The index is not needed. Both flags are read from the buttons, which have already switched when
// clicked is raised, so choosing one unit also clears the other.
void frm_Options::optUnit_Click(int) {
    options().bUSCS(optUnit_[0]->isChecked());
    options().bMetric(optUnit_[1]->isChecked());
    SetModified(true);
}

void frm_Options::cmdFindFolder_Click(int index) {
    // folder goes in as the starting place and comes back as the choice; when browsing reports
    // false, the box and the option stay untouched.
    std::string folder = txtPath_[static_cast<std::size_t>(index)]->text().toStdString();
    if (!browseFolder(folder, forms::windowHandle(this), kBrowseCaptions[index])) return;
    // The box's change sets the option.
    txtPath_[static_cast<std::size_t>(index)]->setText(qs(ovutillib::clsOVFileLibrary().AddDirSep(folder)));
    // setText raises no textChanged when the text is the same, so the edit is marked here as well.
    SetModified(true);
}

void frm_Options::cmdAutoDetect_Click() {
    SetMousePointer(kHourglass, this);
    // On success the path is read back from the options into the box. If it equals the text
    // already there, no change signal comes, hence the SetModified of its own.
    if (mod_LocateEnvData::LocateEnvData()) {
        txtPath_[1]->setText(qs(options().sEnvDataPath()));
        SetModified(true);
    } else {
        ovutillib::showMessageBox(
            "The environment data could not be located.\r\nPlease select the location of the data manually.",
            kInformation, gsTitle);
    }
    // Both outcomes must reach this line; a return added above it would leave the hourglass
    // showing.
    SetMousePointer(kDefaultPointer, this);
}

// Saves without closing. The flag is cleared first, which turns Apply off until the next edit.
void frm_Options::cmdApply_Click() {
    SetModified(false);
    options().SaveOptions();
}

// Ends the modal run with the same Accepted result for OK and Cancel, so the return value of exec
// does not tell a caller which was pressed.
void frm_Options::unload() {
    done(QDialog::Accepted);
    platform::system::yieldEvents();
}

void frm_Options::cmdOK_Click() {
    options().SaveOptions();
    unload();
}

// The handlers have already put the edits into the shared options, so not saving would not undo
// them; LoadOptions has to run before the dialog closes.
void frm_Options::cmdCancel_Click() {
    options().LoadOptions();
    unload();
}

void frm_Options::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button's key; the close box (the dialog's reject) neither saves nor
    // reloads.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returns without calling the base class, whose own Escape handling would reject the
        // dialog as the close box does. Escape with a modifier key still goes to the base.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs the dialog until it closes. The dialog lives on the stack and is gone on return, but its
// edits are kept in the shared options. For an unknown page optionNode gives null, the click is
// ignored, and the General page from Form_Load stays in view.
void ShowOptionsDialog(const std::string& page) {
    QWidget* owner = gMDI.get();
    frm_Options dialog(owner);
    dialog.tvOptionList()->setCurrentItem(dialog.optionNode(page));
    // setCurrentItem only moves the highlight; the page changes through this call, which takes the
    // same path as a mouse click.
    dialog.ClickOptionNode(dialog.optionNode(page));
    dialog.exec();
}

}  // namespace kestravo3
