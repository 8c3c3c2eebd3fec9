/*
 * Drives the search window of an XML reference database. The constructor only builds and places
 * the controls; FormLoad must follow, as it resolves the folders, opens the database into the
 * holder moXML_ and shows the window. Search narrows a copy of the reference table and fills the
 * result list, whose rows carry the identifiers that a double-click turns into a details page
 * through a style sheet. UpdateDatabase replaces the file and loads it into the same holder, with
 * updating_ keeping a close request from releasing the holders meanwhile.
 */
#include "tools/refdb/frm_Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/automation/Variant.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/ResourcePages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/StdFont.h"
#include "platform/forms/Twips.h"
#include "platform/http/ServerXmlHttp.h"
#include "platform/registry/Registry.h"
#include "platform/system/StagingFolder.h"
#include "platform/system/TempFiles.h"
#include "platform/system/YieldHook.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"
#include "platform/xml/XslTemplate.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsOVXSLTemplate.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVzlib.h"
#include "tools/refdb/CompressedDatabase.h"
#include "tools/refdb/RefFileLibrary.h"
#include "tools/refdb/RefPages.h"
#include "tools/refdb/RefQueries.h"
#include "tools/refdb/RefVersion.h"
#include "tools/refdb/ResizeControl.h"
#include "tools/refdb/frm_Popup.h"

namespace ovrefdb {

using platform::forms::TwipRect;
using platform::xml::Node;
using platform::xml::NodeList;

namespace {

constexpr const char* kBoxTitle = "Reference Database";
constexpr const char* kDesignCaption = "Reference Database Search Tool";
constexpr const char* kObjectNotSet = "Object variable or With block variable not set";
constexpr int kFormWidth = 9432;
constexpr int kFormHeight = 7632;
constexpr int kToolbarHeightPx = 28;
// Largest value of the int16_t in which Search holds its count.
constexpr int kMaxResults = 32767;

// The viewer's settings in the user's registry hive: the update site's base address.
constexpr const char* kSettingsKey = "Software\\The Orvell Group\\Reference Database";
constexpr const char* kUpdateSiteValue = "UpdateSite";
constexpr const char* kUpToDate = "The reference database is up to date.";
constexpr const char* kNoUpdateSite = "No update site is set: the viewer's setting UpdateSite holds no address.";
constexpr const char* kServerError = "Server error. Please contact Orvell.";
constexpr const char* kStatusError = "Error getting updated database: ";

// The window's design: every control's place in twips.
struct Placement {
    // Must equal the object name given in createControls; an entry without a matching child is
    // skipped.
    const char* name;
    TwipRect place;
};
constexpr Placement kLayout[] = {
    {"lblSearchFields0", {120, 420, 1620, 255}},  {"lboxProjects", {1800, 420, 2595, 480}},
    {"lblSearchFields1", {120, 1140, 1620, 255}}, {"lboxCategories", {1800, 1140, 2592, 912}},
    {"lblSearchFields2", {120, 2280, 1620, 255}}, {"txtTitle", {1800, 2220, 2592, 312}},
    {"lblSearchFields3", {120, 2700, 1620, 255}}, {"txtAuthor", {1800, 2640, 2592, 312}},
    {"lblSearchFields4", {120, 3120, 1620, 255}}, {"txtKeywords", {1800, 3060, 2592, 312}},
    {"cmdSearch0", {1800, 3540, 1200, 400}},      {"cmdSearch1", {3180, 3540, 1200, 400}},
    {"WebBrowser1", {4620, 420, 4800, 3540}},     {"Label10", {60, 4200, 700, 255}},
    {"Label11", {780, 4200, 2800, 255}},          {"lvResults", {15, 4440, 9420, 2880}},
};
// The title column's first width, and the least that layoutForm gives it.
constexpr int kTitleColumnTwips = 5400;
// The search fields' columns as designed (twips): captions, fields, buttons and the browser.
constexpr int kCaptionsLeft = 120, kCaptionGap = 60, kFieldsLeft = 1800, kFieldsWidth = 2592, kSearchButtonStep = 1380,
              kBrowserGap = 228;

// The toolbar: key, caption (trailing blanks kept), tooltip, picture key; "" caption for none.
struct ToolbarButtonDef {
    // Becomes the action's object name and the argument of ToolbarButtonClick, so a key changed
    // here must change there too.
    const char* key;
    const char* caption;
    const char* tooltip;
    // Has to be spelled like a key of the icon table filled in createToolbar.
    const char* picture;
    bool separator;
};
constexpr ToolbarButtonDef kToolbar[] = {
    {"new", "", "Clear Search", "New", false},
    {"print", "Print  ", "Print", "Print", false},
    {"copy", "Copy ", "Copy", "Copy", false},
    {"cut", "Cut     ", "Cut", "Cut", false},
    {"paste", "Paste", "Paste", "Paste", false},
    {"sepupdate", "", "", "", true},
    {"update", "Update", "Update the reference database.", "download", false},
    {"reload", "Reload", "Reload the reference database.", "refresh", false},
};

// Draws a triangle ten pixels wide on a transparent pixmap. As y grows downwards, the form with
// its tip at y 5 and its base at y 11 points up.
QIcon arrowIcon(bool up) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 80, 80));
    const QPolygonF triangle = up ? QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 5)})
                                  : QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)});
    p.drawPolygon(triangle);
    return QIcon(pixmap);
}

// The children of a record's list element ("Authors"); raises when the record has none.
NodeList listItems(const Node& record, const char* listName) {
    // An empty record, as RecordById gives for an unknown identifier, ends like a missing list:
    // both raise, so callers need no check of their own.
    const Node list = record ? record.selectSingleNode(listName) : Node();
    if (!list) throw std::runtime_error(kObjectNotSet);
    return list.childNodes();
}

// A missing child reads the same as an empty one; for a version element both count as 0 in
// VersionNumber.
std::string textOf(const Node& parent, const char* child) {
    const Node node = parent.selectSingleNode(child);
    return node ? node.text() : std::string();
}

}  // namespace

// Leaves the database alone and the window hidden; FormLoad does the rest and calls show().
frm_Main::frm_Main(std::string programFolder, QWidget* parent)
    : QWidget(parent), programFolderArg_(std::move(programFolder)) {
    setWindowTitle(kDesignCaption);
    // The designed layout is measured for the forms toolkit's 8-point dialog font; a desktop
    // with larger fonts keeps its size and the captions and columns fit themselves to it.
    setFont(platform::forms::dialogFont());
    // Comes after the font is set, because dialogTwips scales the designed places by the window's
    // font.
    createControls();
    platform::forms::resizeTwips(*this, platform::forms::dialogTwips(*this, kFormWidth),
                                 platform::forms::dialogTwips(*this, kFormHeight));
    // primaryScreen() is null when there is no screen; the window is then not centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    platform::forms::fitWindowToScreen(*this);  // a screen smaller than the window
}

frm_Main::~frm_Main() = default;

// Creates the controls, then names them, then places them, since the layout table finds its
// controls by object name. Each control has a parent that deletes it, so the member pointers own
// nothing. The signals of the fields, lists and browser are connected last, when the controls they
// act on exist.
void frm_Main::createControls() {
    createToolbar();
    const char* labels[] = {"Project Title:", "Categories:", "Title:", "Author's Last Name:", "Keywords:"};
    for (int i = 0; i < 5; ++i) {
        lblSearchFields[i] = new QLabel(labels[i], this);
        lblSearchFields[i]->setObjectName(QString("lblSearchFields%1").arg(i));
    }
    lboxProjects = new QListWidget(this);
    lboxCategories = new QListWidget(this);
    txtTitle = new platform::forms::TextBox(this);
    txtAuthor = new platform::forms::TextBox(this);
    txtKeywords = new platform::forms::TextBox(this);
    cmdSearch[0] = new QPushButton("Search", this);
    cmdSearch[1] = new QPushButton("Clear Search", this);
    // In a plain QWidget the default mark does not bring the Enter key to the button; the
    // returnPressed connections below do that.
    cmdSearch[0]->setDefault(true);
    WebBrowser1 = new platform::browser::BrowserPane(this);
    Label1[0] = new QLabel("Results", this);
    QFont bold = Label1[0]->font();
    bold.setBold(true);
    Label1[0]->setFont(bold);
    Label1[1] = new QLabel("(double-click to view details)", this);
    lvResults = new QTreeWidget(this);
    lvResults->setColumnCount(2);
    lvResults->setHeaderLabels({"Title", "Author(s)"});
    lvResults->setRootIsDecorated(false);
    // Qt's own sorting stays off, so rows added by Search are not sorted in one by one; applySort
    // sorts them together.
    lvResults->setSortingEnabled(false);
    // Lets the view measure one row instead of up to 32767.
    lvResults->setUniformRowHeights(true);
    // With Qt's sorting off the header is not clickable by itself, and sectionClicked would not
    // reach ColumnClick.
    lvResults->header()->setSectionsClickable(true);
    // layoutForm sets the widths of both columns; a stretched last section would override the
    // second one.
    lvResults->header()->setStretchLastSection(false);
    lvResults->setColumnWidth(0, platform::forms::twipsToPixels(platform::forms::dialogTwips(*this, kTitleColumnTwips)));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    // Position 0 points up and position 1 down, matching the values of sortOrder_ that
    // SetSortIcons hands on as image numbers.
    imlLVSortIcons = {arrowIcon(true), arrowIcon(false)};

    lboxProjects->setObjectName("lboxProjects");
    lboxCategories->setObjectName("lboxCategories");
    txtTitle->setObjectName("txtTitle");
    txtAuthor->setObjectName("txtAuthor");
    txtKeywords->setObjectName("txtKeywords");
    cmdSearch[0]->setObjectName("cmdSearch0");
    cmdSearch[1]->setObjectName("cmdSearch1");
    WebBrowser1->setObjectName("WebBrowser1");
    // The last digit is the array index: "Label10" is Label1[0], not a tenth label.
    Label1[0]->setObjectName("Label10");
    Label1[1]->setObjectName("Label11");
    lvResults->setObjectName("lvResults");
    // The designed places grow with the window's font.
    const auto scaled = [this](int twips) { return platform::forms::dialogTwips(*this, twips); };
    for (const Placement& p : kLayout)
        if (auto* w = findChild<QWidget*>(p.name, Qt::FindDirectChildrenOnly))
            platform::forms::setGeometryTwips(
                *w, {scaled(p.place.left), scaled(p.place.top), scaled(p.place.width), scaled(p.place.height)});
    // Labels take the size of their text.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) label->adjustSize();

    connect(cmdSearch[0], &QPushButton::clicked, this, &frm_Main::Search);
    connect(cmdSearch[1], &QPushButton::clicked, this, &frm_Main::ClearSearch);
    // "Search" is the default button: Enter in a search field starts a search.
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(txtTitle), static_cast<QLineEdit*>(txtAuthor), static_cast<QLineEdit*>(txtKeywords)})
        connect(field, &QLineEdit::returnPressed, this, &frm_Main::Search);
    connect(txtAuthor, &platform::forms::TextBox::change, this, &frm_Main::txtAuthorChange);
    connect(lvResults->header(), &QHeaderView::sectionClicked, this, &frm_Main::ColumnClick);
    // The signal's item and column are dropped; the handler reads the list's current item itself.
    connect(lvResults, &QTreeWidget::itemDoubleClicked, this, [this] { lvResultsDblClick(); });
    // The toolbar's "copy" reads this flag to decide whether the browser pane must copy its own
    // selection.
    connect(WebBrowser1, &platform::browser::BrowserPane::focusGained, this, [this] { mbBrowserFocus_ = true; });
    connect(WebBrowser1, &platform::browser::BrowserPane::focusLost, this, [this] { mbBrowserFocus_ = false; });
}

// Fills the icon table first, then adds one action per kToolbar entry in the table's order.
void frm_Main::createToolbar() {
    QStyle* s = style();
    // Print, copy, cut and paste take the desktop theme's icon and fall back to a standard icon of
    // the style; the others come straight from the style.
    imlToolbarIcons = {
        {"New", s->standardIcon(QStyle::SP_FileIcon)},
        {"Print", QIcon::fromTheme("document-print", s->standardIcon(QStyle::SP_ComputerIcon))},
        {"Copy", QIcon::fromTheme("edit-copy", s->standardIcon(QStyle::SP_FileDialogDetailedView))},
        {"Cut", QIcon::fromTheme("edit-cut", s->standardIcon(QStyle::SP_TrashIcon))},
        {"Paste", QIcon::fromTheme("edit-paste", s->standardIcon(QStyle::SP_DialogApplyButton))},
        {"download", s->standardIcon(QStyle::SP_ArrowDown)},
        {"refresh", s->standardIcon(QStyle::SP_BrowserReload)},
    };
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ToolbarButtonDef& b : kToolbar) {
        QAction* action =
            b.separator ? Toolbar1->addSeparator() : Toolbar1->addAction(imlToolbarIcons[b.picture], b.caption);
        // Set ahead of the separator check, so ToolbarButton can find "sepupdate" as well.
        action->setObjectName(b.key);
        if (b.separator) continue;
        action->setToolTip(b.tooltip);
        const std::string key = b.key;
        connect(action, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
    }
}

// Compares object names action by action; null when none has the key, so the caller has to test
// the result.
QAction* frm_Main::ToolbarButton(const std::string& key) const {
    for (QAction* action : Toolbar1->actions())
        if (action->objectName().toStdString() == key) return action;
    return nullptr;
}

// Built from folders_, so it is of use only after FormLoad has resolved the folders.
std::string frm_Main::BlankPageAddress() const {
    return platform::browser::resourceAddress(folders_.programFolder, kProgramFileName, kBlankPage);
}

// Callers fetch the root anew instead of keeping it, because OpenDatabase may have loaded another
// database in between. Without a holder or a document the node is empty, and callers test for
// that.
Node frm_Main::DatabaseRoot() const {
    if (!moXML_ || !moXML_->XMLDOMDocument()) return Node();
    return moXML_->XMLDOMDocument()->document()->documentElement();
}

// The steps depend on each other: OpenDatabase needs the holders and the resolved folders, and
// ClearSearch needs the folders for the blank page. A database that cannot be opened does not end
// the start: the window still appears, with its designed caption and an empty category list.
void frm_Main::FormLoad() {
    // The staging copies of the database that killed viewers left in the temporary folder.
    platform::system::removeAbandonedStaging(platform::system::userTempFolder());
    // 1. The document holder, the compressor and the style-sheet holder, kept for the window's life.
    moXML_ = std::dynamic_pointer_cast<ovdatlib::clsOVXML>(ovutillib::OVUtilCreateObject("projOVDataLibrary.clsOVXML"));
    moZlib_ = std::dynamic_pointer_cast<ovutillib::clsOVzlib>(
        ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVzlib"));
    moXSL_ = std::dynamic_pointer_cast<ovdatlib::clsOVXSLTemplate>(
        ovutillib::OVUtilCreateObject("projOVDataLibrary.clsOVXSLTemplate"));
    // 2. and 3. The program folder and the data folder; 4. the database file.
    folders_ = ResolveFolders(programFolderArg_);
    PrepareDatabaseFile(folders_);
    // 5.
    if (OpenDatabase()) {
        const Node root = DatabaseRoot();
        // Project record 1 names the database in the caption; LoadCategories takes its identifiers
        // from the same record. If it is missing, the caption ends after "Reference Database - ".
        const Node title = RecordById(root, "tbl_Projects", "1");
        setWindowTitle(QString::fromStdString("Reference Database - " + (title ? textOf(title, "Project") : "")));
        LoadCategories();
        InitUpdateSite();
    }
    // 6.
    ClearSearch();
    platform::system::yieldEvents();
    // 7. The details page's style sheet.
    RegisterRefPages();
    // A missing holder is passed over here; ShowReference raises later, when details are asked
    // for.
    if (moXSL_) {
        const std::string sheet = RefPageText(kDetailsStylesheetPage);
        if (!sheet.empty()) {
            platform::automation::Variant source(sheet);
            moXSL_->LoadStylesheet(source);
        }
    }
    // 8.
    WebBrowser1->navigate(BlankPageAddress());
    // 9.
    HideProjectList();
    // Shown only now, with the categories filled and the project list hidden, so the user does not
    // see the controls being rearranged. The first show also delivers the pending resize event,
    // which runs layoutForm.
    show();
    // The Current flag moves the current row without selecting it; the ticks alone decide which
    // categories Search filters by.
    if (lboxCategories->count() > 0) lboxCategories->setCurrentRow(0, QItemSelectionModel::Current);
    if (lboxProjects->count() > 0) lboxProjects->setCurrentRow(0, QItemSelectionModel::Current);
    activateWindow();
    txtTitle->setFocus();
}

// Loads into the holder that DatabaseRoot reads from. A missing holder and a failed load give the
// same message, so callers only need to look at the result.
bool frm_Main::OpenDatabase() {
    if (moXML_ && LoadCompressedDatabase(*moXML_, folders_.databaseFile)) return true;
    ovutillib::showMessageBox("Database could not be opened.", platform::forms::msgbox::Exclamation, kBoxTitle);
    return false;
}

// Rebuilds the list from the identifiers in project record 1, looking each one up in
// tbl_SuperCategory. Clearing comes first, so an update or reload loses the ticks, and a database
// without a root leaves the list empty.
void frm_Main::LoadCategories() {
    lboxCategories->clear();
    try {
        const Node root = DatabaseRoot();
        if (!root) return;
        const NodeList ids = root.selectNodes("tbl_Projects/Record[ID=1]/SuperCategories/item");
        const Node table = root.selectSingleNode("tbl_SuperCategory");
        for (const Node item : ids) {
            const std::string id = item.text();
            // The node passed is already the table, so "." names it as its own table in the
            // lookup.
            const Node record = RecordById(table, ".", id);
            const Node name = record ? record.selectSingleNode("SuperCategory") : Node();
            if (!name) return;  // the lookup failed: the list stays as far as it got
            // The identifier stays with the row as a 32-bit number; Search turns it back into text
            // for the category filter.
            const int32_t data = platform::automation::RoundHalfEvenToLong(platform::automation::Val(id));
            const QString text = QString::fromStdString(name.text());
            // The list is sorted alphabetically without regard to case; equal names keep their order.
            int row = 0;
            // With "Air" and "Water" listed, "soil" passes row 0, stops at row 1 and goes between
            // them. The "<= 0" steps past equal names, which puts a later one behind an earlier
            // one.
            while (row < lboxCategories->count() &&
                   QString::compare(lboxCategories->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
                ++row;
            auto* entry = new QListWidgetItem(text);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            // Qt draws the check box only once a state is set, so the unticked state is given
            // explicitly.
            entry->setCheckState(Qt::Unchecked);
            entry->setData(Qt::UserRole, data);
            lboxCategories->insertItem(row, entry);
        }
        if (lboxCategories->count() > 0) lboxCategories->setCurrentRow(0, QItemSelectionModel::Current);
    } catch (...) {
        // Quietly, with the entries added so far.
    }
}

// The project list is hidden but not deleted, because ClearSearch and layoutSearchFields still go
// through it.
void frm_Main::HideProjectList() {
    lblSearchFields[0]->hide();
    lboxProjects->hide();
    lboxProjects->setEnabled(false);
    // The categories take the projects' place, down to the title's row (designed places, grown
    // with the window's font).
    const int top = platform::forms::dialogTwips(*this, 420);
    platform::forms::moveTwips(*lblSearchFields[1], platform::forms::geometryTwips(*lblSearchFields[1]).left, top);
    const TwipRect categories = platform::forms::geometryTwips(*lboxCategories);
    // At the designed scale the height is 2220 - 480 = 1740; from top 420 the list ends at 2160,
    // which is 60 twips above the title field.
    platform::forms::setGeometryTwips(*lboxCategories, {categories.left, top, categories.width,
                                                        platform::forms::geometryTwips(*txtTitle).top -
                                                            platform::forms::dialogTwips(*this, 480)});
}

// A registry failure counts like a missing value and leaves the address empty. Nothing is reported
// here; UpdateDatabase does so when the user asks for an update.
void frm_Main::InitUpdateSite() {
    try {
        msUpdateSite_ = platform::registry::Store::current()
                            .getString(platform::registry::Root::CurrentUser, kSettingsKey, kUpdateSiteValue)
                            .value_or(std::string());
    } catch (...) {
        msUpdateSite_.clear();
    }
}

// Deletes the page of an earlier double-click first, and sends the browser to the new page only
// when ShowReference succeeded.
void frm_Main::lvResultsDblClick() {
    QTreeWidgetItem* item = lvResults->currentItem();
    // Qt's current row need not be selected, so both are tested.
    if (!item || !item->isSelected()) return;
    FileLibrary().OVDeleteFile(DetailsPagePath(), true);
    // Search stored the key as "R" and the ID, so "R12" gives "12" below. The min keeps substr
    // from throwing on an empty key, for which it yields an empty identifier.
    const std::string key = item->data(0, Qt::UserRole).toString().toStdString();
    if (ShowReference(key.substr(std::min<std::size_t>(1, key.size())))) WebBrowser1->navigate(DetailsPagePath());
    lvResults->setFocus();
}

// Runs the style sheet over the database and saves the result as the details page. The
// transformation gets the identifier and the joined author and category names as parameters.
// Failures are shown in a message box and return false, which keeps the caller from navigating.
bool frm_Main::ShowReference(const std::string& id) {
    try {
        auto output =
            std::dynamic_pointer_cast<ovdatlib::clsOVXML>(ovutillib::OVUtilCreateObject("projOVDataLibrary.clsOVXML"));
        // The result goes into a document created for this call, so nothing of an earlier page can
        // remain in it.
        if (!output || !output->OVCreateXMLDOM(false, false, false, false, false, false))
            throw std::runtime_error(kObjectNotSet);
        if (!moXSL_ || !moXSL_->XSLTemplate()) throw std::runtime_error(kObjectNotSet);
        const std::shared_ptr<platform::xml::XslProcessor> processor =
            moXSL_->XSLTemplate()->xslTemplate()->createProcessor();
        const Node root = DatabaseRoot();
        if (!root) throw std::runtime_error(kObjectNotSet);
        // The input is the whole database, not the single record; which reference is wanted
        // reaches the sheet as miReferenceID.
        processor->setInput(root.document()->node());

        processor->addParameter("miReferenceID",
                                platform::automation::Variant(platform::automation::Val(id)).toString());
        // An unknown identifier gives an empty record, and listItems then raises before a page is
        // saved.
        const Node record = RecordById(root, "tbl_References", id);
        processor->addParameter("ms_Authors", AuthorNames(listItems(record, "Authors"), root));
        processor->addParameter("ms_Categories", CategoryNames(listItems(record, "SuperCategories"), root));

        const std::shared_ptr<platform::xml::Document> page = output->XMLDOMDocument()->document();
        processor->setOutput(page);
        processor->transform();
        page->save(DetailsPagePath());
        return true;
    } catch (const platform::automation::ComError& e) {
        // ComError carries its text in description(), so it has a handler of its own ahead of the
        // general one.
        ovutillib::showMessageBox(e.description(), platform::forms::msgbox::OKOnly, "");
    } catch (const std::exception& e) {
        ovutillib::showMessageBox(e.what(), platform::forms::msgbox::OKOnly, "");
    }
    return false;
}

// Asks the site for its version, downloads the database when that is newer, saves it over the
// local file and opens it again. The yields let clicks and close requests arrive during the run;
// updating_ turns a second update away and makes closeEvent hold the window open.
void frm_Main::UpdateDatabase() {
    using platform::forms::msgbox::Exclamation;
    using platform::forms::msgbox::Information;
    if (updating_) return;
    updating_ = true;
    platform::system::yieldEvents();
    // The window goes on drawing and answering while a request waits; its input goes to the
    // status window, whose Cancel ends the wait.
    auto popup = std::make_unique<frm_Popup>(this);
    popup->setWindowModality(Qt::ApplicationModal);
    popup->show();
    platform::system::yieldEvents();
    // Yields after setting the text, so the status window can repaint before the next step keeps
    // the thread busy. It refers to popup and may not be called after popup.reset().
    const auto step = [&popup](const char* text) {
        popup->lblStatus->setText(text);
        platform::system::yieldEvents();
    };
    step("Initiating Connection.");

    std::shared_ptr<platform::http::ServerXmlHttpRequest> http;
    try {
        const Node local = DatabaseRoot();
        // Without an open database or a version element this is 0, so a site version above 0
        // counts as newer.
        const double localVersion = VersionNumber(local ? textOf(local, "version") : std::string());
        // Raised inside the try, so a missing address is reported and cleaned up like a failed
        // request.
        if (msUpdateSite_.empty()) throw std::runtime_error(kNoUpdateSite);
        http = std::dynamic_pointer_cast<platform::http::ServerXmlHttpRequest>(
            ovutillib::OVUtilCreateObject("MSXML2.ServerXMLHTTP.4.0"));
        if (http) {
            // The answer as a document; none when the HTTP layer's parser class is missing.
            const auto answer = [&http]() -> std::shared_ptr<platform::xml::Document> {
                auto object = std::dynamic_pointer_cast<platform::xml::DOMDocumentObject>(http->responseXML());
                return object ? object->document() : nullptr;
            };
            // Set ahead of the first send; both requests go through this one object.
            http->setCancelCheck(popup->cancelCheck());
            http->open("GET", msUpdateSite_ + "update-check.aspx", false);
            step("Checking for update.");
            http->send(std::nullopt);
            std::string remote;
            // Separates a reply with a root element from a failure. Both can leave remote empty,
            // but a failure has already shown its error, and the message that all is up to date
            // must not follow it.
            bool answered = false;
            if (http->status() == 200) {
                const auto document = answer();
                const Node answerRoot = document ? document->documentElement() : Node();
                if (!answerRoot) showBox(kServerError, Exclamation);
                else remote = textOf(answerRoot, "version");
                answered = static_cast<bool>(answerRoot);
            } else {
                showBox(kStatusError + std::to_string(http->status()), Exclamation);
            }

            // With local version 3.5, a reply of "4 beta" compares as 4 and starts the download,
            // while "3.5" does not. An empty reply counts as 0.
            if (VersionNumber(remote) > localVersion) {
                http->open("GET", msUpdateSite_ + "download.aspx?d=" + "1" + "&f=False", false);
                step("Downloading update.");
                http->send(std::nullopt);
                if (http->status() == 200) {
                    const auto document = answer();
                    // The downloaded database states its own version, which is compared again
                    // because it comes from a second request.
                    const Node newRoot = document ? document->documentElement() : Node();
                    // Only a whole database, newer than the one open, replaces it.
                    if (!newRoot || newRoot.nodeName() != "ovrefdb" ||
                        !(VersionNumber(textOf(newRoot, "version")) > localVersion)) {
                        showBox(kServerError, Exclamation);
                    } else {
                        step("Updating database.");
                        // Opened again from the saved file, so the viewer goes on with what the
                        // next start will read. A failed save skips the opening, and OpenDatabase
                        // reports its own failure.
                        if (SaveCompressedDatabase(*document, folders_.databaseFile) && OpenDatabase())
                            showBox("Update applied.", Information);
                    }
                } else {
                    showBox(kStatusError + std::to_string(http->status()), Exclamation);
                }
            } else if (answered) {
                showBox(kUpToDate, Information);
            }
        }
    } catch (const platform::automation::ComError& e) {
        if (!popup->cancelled()) showBox(e.description(), Exclamation);  // a cancel is the user's own
    } catch (const std::exception& e) {
        if (!popup->cancelled()) showBox(e.what(), Exclamation);
    }
    // Reached after success and after the errors handled above. updating_ has to return to false,
    // or later updates would be turned away and the window could not be closed.
    popup->hide();
    popup.reset();
    http.reset();
    platform::forms::setScreenMousePointer(platform::forms::MousePointer::Default);
    updating_ = false;
}

// Narrows a copy of tbl_References step by step: by author, by ticked categories, then by title
// and keywords. Each step sees only the records the earlier ones left, so a result meets all the
// criteria given. Empty fields and a list without ticks restrict nothing.
void frm_Main::Search() {
    platform::forms::HourglassCursor hourglass;
    lvResults->clear();
    // The details pane shows the selected result only: a new search starts without one.
    WebBrowser1->navigate(BlankPageAddress());
    StatusPanel1->setText("Searching...");
    std::shared_ptr<platform::xml::Document> copy;
    try {
        const Node root = DatabaseRoot();
        const Node table = root ? root.selectSingleNode("tbl_References") : Node();
        if (!table || root.nodeName() != "ovrefdb") throw std::runtime_error(kObjectNotSet);
        // The search works on a copy of the table, in a document of its own that goes with it.
        copy = platform::xml::Document::create();
        // Has to come before loadXML, because it steers how the parser treats blank text.
        copy->setPreserveWhiteSpace(false);
        // Parsing the table's text again gives separate nodes, so the removals below leave the
        // open database whole.
        if (!copy->loadXML(table.xml())) throw std::runtime_error(copy->parseError().reason);
        const Node records = copy->documentElement();

        const std::string author = txtAuthor->text().toStdString();
        if (!author.empty()) {
            const std::vector<std::string> ids = AuthorIdsMatching(root, author);
            // A name that matches no author must give no results; skipping the filter here would
            // return every reference instead.
            if (ids.empty()) records.selectNodes("Record").removeAll();
            else FilterByItems(records, ids, "Authors");
        }

        // One slot per row, left empty for an unticked one, which the filter passes over. With
        // three rows and the first and third ticked, holding 4 and 9, it is "4", "", "9".
        std::vector<std::string> categoryIds(static_cast<std::size_t>(lboxCategories->count()));
        bool anyTicked = false;
        for (int i = 0; i < lboxCategories->count(); ++i) {
            const QListWidgetItem* entry = lboxCategories->item(i);
            if (entry->checkState() != Qt::Checked) continue;
            categoryIds[static_cast<std::size_t>(i)] = std::to_string(entry->data(Qt::UserRole).toInt());
            anyTicked = true;
        }
        // Left out when nothing is ticked: with only empty identifiers the filter would find no
        // equal item and remove every record.
        if (anyTicked) FilterByItems(records, categoryIds, "SuperCategories");

        const std::vector<Node> matches = RecordsMeeting(records, BuildTextPredicates());
        // Tested before the cast to int16_t: 32767 matches pass, while 32768 raise instead of
        // turning negative.
        if (matches.size() > static_cast<std::size_t>(kMaxResults)) throw std::overflow_error("Overflow");
        const int16_t count = static_cast<int16_t>(matches.size());
        StatusPanel1->setText(QString::number(count) + " references found");

        // Painting is held back while rows are added. It is switched on again after the handler,
        // so a failed search does not leave the list frozen.
        SetRedraw(lvResults, false);
        for (const Node& match : matches) {
            const std::string id = textOf(match, "ID");
            auto* item = new QTreeWidgetItem(lvResults);
            item->setText(0, QString::fromStdString(textOf(match, "Title")));
            // The row's hidden key, read back on a double-click; ID 12 is stored as "R12".
            item->setData(0, Qt::UserRole, QString::fromStdString("R" + id));
            // The names are looked up in the open database, as the copy holds only the reference
            // table. A record without an author list raises and ends the filling; the rows added
            // so far stay.
            item->setText(1, QString::fromStdString(AuthorNames(listItems(match, "Authors"), root)));
        }
        // The rows were added in document order and take the sort order chosen last.
        applySort();
        if (count != 0) {
            // ClearSearch disables the list, and a search with at least one match enables it
            // again. The first row is taken after sorting, so it is the top one the user sees.
            lvResults->setEnabled(true);
            lvResults->setFocus();
            lvResults->setCurrentItem(lvResults->topLevelItem(0));
        }
    } catch (const std::exception& e) {
        showError(e.what());
    }
    copy.reset();
    SetRedraw(lvResults, true);
}

// The function passed along handles waiting events after each record, so the window goes on
// drawing during a long filter.
bool frm_Main::FilterByItems(Node records, const std::vector<std::string>& ids, const std::string& listName) {
    return FilterRecordsByItems(std::move(records), ids, listName, [] { platform::system::yieldEvents(); });
}

// The author field is not part of these conditions: a reference lists authors by identifier, so
// Search has to resolve the name first.
std::vector<TextCondition> frm_Main::BuildTextPredicates() const {
    return TextPredicates(txtTitle->text().toStdString(), txtKeywords->text().toStdString());
}

// Returns the fields, ticks, results, sort order and details pane to their starting state.
// FormLoad uses it for the first set-up too, before the window is shown.
void frm_Main::ClearSearch() {
    lvResults->setEnabled(false);
    for (QListWidget* list : {lboxProjects, lboxCategories})
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    txtAuthor->clear();
    txtTitle->clear();
    txtKeywords->clear();
    lvResults->clear();
    // Back to the title column, ascending. While sorted_ is false applySort does nothing, so key
    // and order change together.
    sorted_ = false;
    sortKey_ = 0;
    sortOrder_ = 0;
    sorted_ = true;
    applySort();
    SetSortIcons();
    StatusPanel1->clear();
    WebBrowser1->navigate(BlankPageAddress());
}

// Only painting stops; the contents can still change. A null window is accepted.
void frm_Main::SetRedraw(QWidget* window, bool on) {
    if (window) window->setUpdatesEnabled(on);
}

// The order flips on every click, also when the column changes. After ClearSearch, a first click
// on the authors therefore sorts them descending.
void frm_Main::ColumnClick(int column) {
    sorted_ = false;
    sortKey_ = column;
    sortOrder_ = sortOrder_ == 0 ? 1 : 0;
    sorted_ = true;
    applySort();
    SetSortIcons();
}

// Sorts the rows present now; rows added later stay in the order of adding until the next call.
void frm_Main::applySort() {
    if (sorted_) lvResults->sortItems(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Puts the arrow on the sorted column and takes it off the others. Each header's alignment is read
// first and handed back, because SetHeaderIcon sets the alignment as well.
void frm_Main::SetSortIcons() {
    for (int i = 0; i < lvResults->columnCount(); ++i) {
        const int alignment = HeaderAlignment(i);
        if (i == sortKey_) SetHeaderIcon(i + 1, sortOrder_, true, alignment);
        else SetHeaderIcon(i + 1, 0, false, alignment);
    }
}

// Counts columns from 1, unlike Qt, hence the index below. A false show or an image other than 0
// and 1 sets an empty icon, which removes the arrow. Alignment 1 is right, 2 is centred and other
// values are left.
void frm_Main::SetHeaderIcon(int column, int image, bool show, int alignment) {
    QTreeWidgetItem* header = lvResults->headerItem();
    const int index = column - 1;
    header->setIcon(index, show && image >= 0 && image < 2 ? imlLVSortIcons[static_cast<std::size_t>(image)] : QIcon());
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    header->setTextAlignment(index, horizontal | Qt::AlignVCenter);
}

// The reverse of the mapping in SetHeaderIcon; a header with neither flag counts as left, 0.
int frm_Main::HeaderAlignment(int column) const {
    const auto alignment = Qt::Alignment(lvResults->headerItem()->textAlignment(column));
    if (alignment & Qt::AlignRight) return 1;
    if (alignment & Qt::AlignHCenter) return 2;
    return 0;
}

// Takes one blank off the end, so "Berg " becomes "Berg", and puts the cursor back behind the last
// letter. Blanks inside a name stay.
void frm_Main::txtAuthorChange() {
    const QString text = txtAuthor->text();
    if (!text.endsWith(' ')) return;
    txtAuthor->setText(text.chopped(1));
    txtAuthor->setCursorPosition(static_cast<int>(txtAuthor->text().size()));
}

void frm_Main::sendKeystroke(int key) {
    // The window's focused control (also while another program's window is active).
    QWidget* target = focusWidget();
    // No control of the window has had the focus, so there is nothing to send the keys to.
    if (!target) return;
    // sendEvent delivers before it returns, so both events may live on the stack; posted events
    // would have to be on the heap.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Acts on the keys of kToolbar; an unknown key does nothing. Clicking a tool button does not take
// the focus in Qt, so copy, cut and paste still reach the field the user was in.
void frm_Main::ToolbarButtonClick(const std::string& key) {
    if (key == "new") {
        ClearSearch();
    } else if (key == "print") {
        if (!WebBrowser1->locationURL().empty()) WebBrowser1->print();
    } else if (key == "copy") {
        sendKeystroke(Qt::Key_C);
        // The pane is asked directly in addition to the keystroke, which goes to the focused
        // widget.
        if (mbBrowserFocus_) WebBrowser1->copy();
    } else if (key == "cut") {
        sendKeystroke(Qt::Key_X);
    } else if (key == "paste") {
        sendKeystroke(Qt::Key_V);
    } else if (key == "update") {
        UpdateDatabase();
        // Runs whether or not the update brought a new database, so the ticks are cleared in
        // either case.
        LoadCategories();
        layoutForm();  // the names may need other widths
    } else if (key == "reload") {
        // When opening fails, the categories listed so far stay.
        if (OpenDatabase()) LoadCategories();
        layoutForm();
    }
}

void frm_Main::showError(const std::string& description) { showBox(description, platform::forms::msgbox::Exclamation); }

void frm_Main::showBox(const std::string& prompt, int32_t flags) {
    ovutillib::showMessageBox(prompt, flags, kBoxTitle);
}

// Has to run before the rest of layoutForm, which works out the browser's width from the left edge
// set here. The widths come from the present texts, so it must run again when the category names
// change.
void frm_Main::layoutSearchFields() {
    using namespace platform::forms;
    // The captions' column as wide as its longest caption, the fields' column as wide as the
    // longest project or category name (its check box and a scroll bar beside it); the browser
    // starts the designed gap right of the fields.
    const auto scaled = [this](int twips) { return dialogTwips(*this, twips); };
    int captions = 0;
    for (QLabel* label : lblSearchFields) captions = std::max(captions, pixelsToTwips(label->sizeHint().width()));
    // At the designed scale a longest caption of 1700 twips gives 120 + 1700 + 60 = 1880, which
    // wins over 1800; shorter captions leave the fields at 1800.
    const int fieldsLeft = std::max(scaled(kFieldsLeft), scaled(kCaptionsLeft) + captions + scaled(kCaptionGap));
    int fieldsWidth = scaled(kFieldsWidth);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width needed is the widest row plus both frame edges, a scroll bar and two pixels. An
    // empty list is left out, and the designed width is the minimum.
    for (QListWidget* list : {lboxProjects, lboxCategories})
        if (list->count() > 0)
            fieldsWidth = std::max(fieldsWidth,
                                   pixelsToTwips(list->sizeHintForColumn(0) + 2 * list->frameWidth() + bar + 2));
    for (QWidget* field : std::initializer_list<QWidget*>{lboxProjects, lboxCategories, txtTitle, txtAuthor, txtKeywords}) {
        const TwipRect r = geometryTwips(*field);
        setGeometryTwips(*field, {fieldsLeft, r.top, fieldsWidth, r.height});
    }
    for (int i = 0; i < 2; ++i)
        moveTwips(*cmdSearch[static_cast<std::size_t>(i)], fieldsLeft + i * scaled(kSearchButtonStep),
                  geometryTwips(*cmdSearch[static_cast<std::size_t>(i)]).top);
    const TwipRect browser = geometryTwips(*WebBrowser1);
    // With the designed values this gives 1800 + 2592 + 228 = 4620, the browser's place in the
    // table; wider fields push it right. layoutForm adjusts the width afterwards.
    setGeometryTwips(*WebBrowser1,
                     {fieldsLeft + fieldsWidth + scaled(kBrowserGap), browser.top, browser.width, browser.height});
    // The list's heading and its hint side by side at their texts' widths, the list below them.
    const TwipRect heading = geometryTwips(*Label1[0]);
    const TwipRect hint = geometryTwips(*Label1[1]);
    // At the designed scale the hint stays at 780 until the heading, which starts at 60, is wider
    // than 660 twips.
    moveTwips(*Label1[1], std::max(hint.left, heading.left + heading.width + scaled(kCaptionGap)), hint.top);
    const TwipRect list = geometryTwips(*lvResults);
    const int below = std::max(heading.top + heading.height, hint.top + hint.height) + scaled(kCaptionGap);
    // The height shrinks by as much as the top moves down, so the bottom edge stays where it was.
    // A list already low enough is not moved up.
    if (list.top < below) setGeometryTwips(*lvResults, {list.left, below, list.width, list.height - (below - list.top)});
}

// Runs on each resize and after the toolbar's update and reload. The order counts: the search
// fields fix the browser's left edge, and the status bar is placed before its top limits the
// list's height.
void frm_Main::layoutForm() {
    using namespace platform::forms;
    layoutSearchFields();
    Toolbar1->setGeometry(0, 0, width(), kToolbarHeightPx);
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const int inner = pixelsToTwips(width());
    // The 0 tells ResizeControl to keep the height; 24 twips stay free at the right edge.
    ResizeControl(*WebBrowser1, inner - geometryTwips(*WebBrowser1).left - 24, 0);
    ResizeControl(*lvResults, inner - geometryTwips(*lvResults).left - 12,
                  geometryTwips(*StatusBar1).top - geometryTwips(*lvResults).top);
    // Read back from the list, because ResizeControl leaves small differences alone and the width
    // may not be the one asked for.
    const int listWidth = geometryTwips(*lvResults).width;
    // The title takes three fifths of a list grown past its design, the authors the rest.
    lvResults->setColumnWidth(0, twipsToPixels(std::max(dialogTwips(*this, kTitleColumnTwips), (listWidth - 360) * 3 / 5)));
    // For a list 12000 twips wide the title gets (12000 - 360) * 3 / 5 = 6984 and the authors
    // about 12000 - 6984 - 360 = 4656. It is read back because the width was rounded to whole
    // pixels.
    const int firstColumn = pixelsToTwips(lvResults->columnWidth(0));
    // With 400 twips or less left over, the second column keeps its old width instead of shrinking
    // to almost nothing.
    if (listWidth - firstColumn > 400) lvResults->setColumnWidth(1, twipsToPixels(listWidth - firstColumn - 360));
}

// The layout uses the controls without testing for them, so the constructor has to create them
// before a resize can arrive.
void frm_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForm();
}

// Either refuses the close while an update runs, or deletes the details page and releases the
// holders.
void frm_Main::closeEvent(QCloseEvent* event) {
    if (updating_) {
        // The update holds the database: it is cancelled, and the window stays until it ended.
        event->ignore();
        if (auto* popup = findChild<frm_Popup*>()) popup->close();
        return;
    }
    // A window can get this event more than once; the clean-up runs the first time only. Once
    // moXML_ is released, DatabaseRoot gives an empty node.
    if (!closed_) {
        closed_ = true;
        FileLibrary().OVDeleteFile(folders_.dataFolder + kDetailsPageName, true);
        moZlib_.reset();
        moXSL_.reset();
        moXML_.reset();
    }
    event->accept();
}

}  // namespace ovrefdb
