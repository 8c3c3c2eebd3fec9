#pragma once
// The options dialog: edits the program's options object (gOptions) directly on three pages
// (general, file locations, recent files). OK and Apply write the options to the registry,
// Cancel and Esc read them back from it; the close box does neither, so the edits stay in the
// object until it next saves.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::forms {
class TypingLimitValidator;
}

namespace kestravo3 {

class frm_Options : public QDialog {
public:
    explicit frm_Options(QWidget* owner = nullptr);

    // Shows the page of a node of tvOptionList, as a click on it does.
    void ClickOptionNode(QTreeWidgetItem* oNode);
    // The node of tvOptionList with the key; nullptr for none.
    QTreeWidgetItem* optionNode(const std::string& key) const;
    // The key of a node ("" for none).
    static std::string nodeKey(const QTreeWidgetItem* node);

    void Form_Load();
    void tvOptionList_NodeClick(QTreeWidgetItem* node);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();
    void cmdFindFolder_Click(int index);
    void cmdAutoDetect_Click();

    // The folder browser the find buttons open: fills the folder and answers true when one was
    // chosen. The file library's browser unless a test puts another in place (empty restores it).
    using FolderBrowser = std::function<bool(std::string& sPath, int32_t hWndOwner, const std::string& sCaption)>;
    static void setFolderBrowser(FolderBrowser browser);

    QTreeWidget* tvOptionList() const { return tvOptionList_; }
    QGroupBox* fraTab(int index) const { return fraTab_.at(static_cast<std::size_t>(index)); }
    QLineEdit* txtEngineer() const { return txtEngineer_; }
    QCheckBox* chkCreateNewProject() const { return chkCreateNewProject_; }
    QCheckBox* chkPromptAnalysisSave() const { return chkPromptAnalysisSave_; }
    QRadioButton* optUnit(int index) const { return optUnit_.at(static_cast<std::size_t>(index)); }
    QLineEdit* txtPath(int index) const { return txtPath_.at(static_cast<std::size_t>(index)); }
    QPushButton* cmdFindFolder(int index) const { return cmdFindFolder_.at(static_cast<std::size_t>(index)); }
    QPushButton* cmdAutoDetect() const { return cmdAutoDetect_; }
    QLineEdit* txtNumMRUFiles() const { return txtNumMRUFiles_; }
    QCheckBox* chkMRUFullPaths() const { return chkMRUFullPaths_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdApply() const { return cmdApply_; }
    // The page shown (the Tag of the visible frame; "" while none is).
    std::string shownPage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void SetModified(bool bModified);
    void LoadControls();
    void FillOptionTree();
    void ShowPage(const std::string& sKey);
    // The page frame captioned with its node's text.
    void titlePage(QGroupBox& frame) const;
    void txtEngineer_Change();
    void txtPath_Change(int index);
    void txtNumMRUFiles_Change();
    void chkCreateNewProject_Click();
    void chkPromptAnalysisSave_Click();
    void chkMRUFullPaths_Click();
    void optUnit_Click(int index);
    void unload();

    QTreeWidget* tvOptionList_ = nullptr;
    std::array<QGroupBox*, 3> fraTab_{};
    QLineEdit* txtEngineer_ = nullptr;
    QCheckBox* chkCreateNewProject_ = nullptr;
    QCheckBox* chkPromptAnalysisSave_ = nullptr;
    std::array<QRadioButton*, 2> optUnit_{};
    std::array<QLineEdit*, 2> txtPath_{};
    std::array<QPushButton*, 2> cmdFindFolder_{};
    QPushButton* cmdAutoDetect_ = nullptr;
    QLineEdit* txtNumMRUFiles_ = nullptr;
    platform::forms::TypingLimitValidator* mruLimit_ = nullptr;
    QCheckBox* chkMRUFullPaths_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    bool bLoaded_ = false;
};

// The whole number an entry of the recent-file count stands for: its leading number, halves to
// even; 0 when it starts with none.
int32_t RecentFileCount(const std::string& text);

// Opens the dialog modally over the main window on a page ("general", "filelocations" or
// "mru") and releases it when it closes; the dialog mod_Main::ShowOptions opens.
void ShowOptionsDialog(const std::string& page);

}  // namespace kestravo3
