#pragma once
// The options dialog of the mix program: the unit system, a new project at start-up, the
// length of the recent-file list and the default data folder. Every change goes into the
// model's options at once; OK saves them, Cancel (or Escape) reads them back, the close box
// leaves them for the model's save at shut-down.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace platform::forms {
class CheckBox;
class OptionButton;
class TextBox;
}  // namespace platform::forms

namespace ovvanto1 {

class frm_Options : public QDialog {
    Q_OBJECT
public:
    explicit frm_Options(QWidget* owner = nullptr);

    void LoadValues();
    void MarkChanged(bool bChanged);
    void cmdFindFolderClick();
    void cmdOKClick();
    void cmdCancelClick();

    platform::forms::CheckBox* chkCreateNewProject = nullptr;
    QLabel* lblNumMRUFiles = nullptr;
    platform::forms::TextBox* txtNumMRUFiles = nullptr;
    QLabel* lblPath = nullptr;
    platform::forms::TextBox* txtPath = nullptr;
    QToolButton* cmdFindFolder = nullptr;
    QGroupBox* fraUnits = nullptr;
    std::array<platform::forms::OptionButton*, 2> optUnit{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mb_Loaded = false;
    bool loadedOnce_ = false;
};

// The number the recent-files box holds: its leading decimal number, rounded halves to even;
// 0 when it begins with none; kept within a 32-bit whole number.
int32_t RecentFilesCount(const std::string& text);

}  // namespace ovvanto1
