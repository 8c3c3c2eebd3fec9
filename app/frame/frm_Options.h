#pragma once
// The options dialog: the program options of gOptions on three pages (general, file locations,
// recent files) chosen in a page tree. Every edit goes into the options object at once; OK and
// Apply write the options to the registry, Cancel (and Esc) reads them back, the close box does
// neither.
#include <QDialog>

#include <array>
#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::forms {
class CheckBox;
class OptionButton;
class TextBox;
}  // namespace platform::forms

namespace kestravo3 {

class frm_Options : public QDialog {
public:
    explicit frm_Options(QWidget* owner = nullptr);

    void Form_Load();
    // Shows the page of the node as a click on it does.
    void ClickOptionNode(QTreeWidgetItem* oNode);
    // The node of a key (nullptr for none).
    QTreeWidgetItem* node(const std::string& key) const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();
    void cmdFindFolder_Click(int index);
    void cmdAutoDetect_Click();

    QTreeWidget* tvOptionList() const { return tvOptionList_; }
    QGroupBox* fraTab(int index) const { return fraTab_[static_cast<std::size_t>(index)]; }
    platform::forms::TextBox* txtEngineer() const { return txtEngineer_; }
    platform::forms::CheckBox* chkCreateNewProject() const { return chkCreateNewProject_; }
    platform::forms::CheckBox* chkPromptAnalysisSave() const { return chkPromptAnalysisSave_; }
    platform::forms::OptionButton* optUnit(int index) const { return optUnit_[static_cast<std::size_t>(index)]; }
    platform::forms::TextBox* txtPath(int index) const { return txtPath_[static_cast<std::size_t>(index)]; }
    QToolButton* cmdFindFolder(int index) const { return cmdFindFolder_[static_cast<std::size_t>(index)]; }
    QPushButton* cmdAutoDetect() const { return cmdAutoDetect_; }
    platform::forms::TextBox* txtNumMRUFiles() const { return txtNumMRUFiles_; }
    platform::forms::CheckBox* chkMRUFullPaths() const { return chkMRUFullPaths_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdApply() const { return cmdApply_; }

protected:
    void reject() override;  // Esc: as Cancel
    void closeEvent(QCloseEvent* event) override;  // the close box: neither saves nor reloads

private:
    void SetModified(bool bModified);
    void LoadControls();
    void FillOptionTree();
    void ShowPage(const std::string& sKey);
    void tvOptionList_NodeClick(QTreeWidgetItem* node);

    QTreeWidget* tvOptionList_ = nullptr;
    std::array<QGroupBox*, 3> fraTab_{};
    platform::forms::TextBox* txtEngineer_ = nullptr;
    platform::forms::CheckBox* chkCreateNewProject_ = nullptr;
    platform::forms::CheckBox* chkPromptAnalysisSave_ = nullptr;
    std::array<platform::forms::OptionButton*, 2> optUnit_{};
    std::array<platform::forms::TextBox*, 2> txtPath_{};
    std::array<QToolButton*, 2> cmdFindFolder_{};
    QPushButton* cmdAutoDetect_ = nullptr;
    platform::forms::TextBox* txtNumMRUFiles_ = nullptr;
    platform::forms::CheckBox* chkMRUFullPaths_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    bool loaded_ = false;
    bool closing_ = false;
};

// mod_Main.ShowOptions's dialog: the page of the key chosen, then shown modally.
void ShowOptionsDialog(const std::string& page);

}  // namespace kestravo3
