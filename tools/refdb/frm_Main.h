#pragma once
// The viewer's main window: the search fields, the category list, the result list, the
// details pane and the toolbar; start-up, search, sorting and shut-down.
#include <QIcon>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml/Node.h"
#include "tools/refdb/RefFolders.h"
#include "tools/refdb/RefQueries.h"

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;

namespace platform::browser {
class BrowserPane;
}
namespace platform::forms {
class TextBox;
}
namespace ovdatlib {
class clsOVXML;
class clsOVXSLTemplate;
}  // namespace ovdatlib
namespace ovutillib {
class clsOVzlib;
}

namespace ovrefdb {

class frm_Main : public QWidget {
    Q_OBJECT
public:
    // programFolder: the folder the program and its installed database are in.
    explicit frm_Main(std::string programFolder, QWidget* parent = nullptr);
    ~frm_Main() override;

    // The start-up of the window, in its order (objects, folders, database, categories,
    // search cleared, style sheet, blank page, single-project layout, shown).
    void FormLoad();

    bool OpenDatabase();
    void LoadCategories();
    void HideProjectList();
    void InitUpdateSite();

    void Search();
    bool FilterByItems(platform::xml::Node records, const std::vector<std::string>& ids, const std::string& listName);
    std::vector<TextCondition> BuildTextPredicates() const;
    void ClearSearch();
    void SetRedraw(QWidget* window, bool on);
    // A click on the header of a column (0-based).
    void ColumnClick(int column);
    void ToolbarButtonClick(const std::string& key);
    void SetSortIcons();

    // Details: a double-click on the result list, and the page of one reference.
    void lvResultsDblClick();
    bool ShowReference(const std::string& id);
    // The update from the update site, with its status window and messages.
    void UpdateDatabase();
    const std::string& UpdateSite() const { return msUpdateSite_; }
    std::string DetailsPagePath() const { return folders_.dataFolder + kDetailsPageName; }

    const RefFolders& Folders() const { return folders_; }
    // The database document; none before a database is open.
    platform::xml::Node DatabaseRoot() const;
    bool Sorted() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }
    bool BrowserHasFocus() const { return mbBrowserFocus_; }
    QAction* ToolbarButton(const std::string& key) const;
    // The address of the built-in blank page.
    std::string BlankPageAddress() const;

    // The controls, named as the window's design names them.
    QToolBar* Toolbar1 = nullptr;
    std::array<QLabel*, 5> lblSearchFields{};
    QListWidget* lboxProjects = nullptr;
    QListWidget* lboxCategories = nullptr;
    platform::forms::TextBox* txtTitle = nullptr;
    platform::forms::TextBox* txtAuthor = nullptr;
    platform::forms::TextBox* txtKeywords = nullptr;
    std::array<QPushButton*, 2> cmdSearch{};
    platform::browser::BrowserPane* WebBrowser1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QTreeWidget* lvResults = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    std::map<std::string, QIcon> imlToolbarIcons;
    std::array<QIcon, 2> imlLVSortIcons;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createToolbar();
    void layoutSearchFields();
    void layoutForm();
    void txtAuthorChange();
    void applySort();
    void SetHeaderIcon(int column, int image, bool show, int alignment);
    int HeaderAlignment(int column) const;
    void showError(const std::string& description);
    void showBox(const std::string& prompt, int32_t flags);
    void sendKeystroke(int key);

    std::string programFolderArg_;
    RefFolders folders_;
    std::shared_ptr<ovdatlib::clsOVXML> moXML_;
    std::shared_ptr<ovutillib::clsOVzlib> moZlib_;
    std::shared_ptr<ovdatlib::clsOVXSLTemplate> moXSL_;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
    bool mbBrowserFocus_ = false;
    std::string msUpdateSite_;
    bool closed_ = false;
    bool updating_ = false;  // an update runs (its requests let events run)
};

}  // namespace ovrefdb
