#pragma once
// The new-project dialog: which kind of project to start (early-age JPCP, long-term JPCP or
// early-life CRCP). The caller shows it modally, reads its three properties and releases it.
#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kestravo3 {

class frm_NewProject : public QDialog {
public:
    explicit frm_NewProject(QWidget* owner = nullptr);

    int32_t iProjectType() const { return iProjectType_; }
    int32_t iStrategyType() const { return iStrategyType_; }
    bool bCanceled() const { return bCanceled_; }

    void Form_Load();
    void optStrategy_Click(int index);
    // The typed character, before the focused control sees it; true when it was taken.
    bool Form_KeyPress(int32_t keyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();

    // The option of an index (4, 0 or 1); nullptr for another.
    QRadioButton* optStrategy(int index) const;
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutControls();
    QGroupBox* Frame1_ = nullptr;
    std::array<QRadioButton*, 5> optStrategy_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    int32_t iProjectType_ = 0;
    int32_t iStrategyType_ = 0;
    bool bCanceled_ = false;
};

}  // namespace kestravo3
