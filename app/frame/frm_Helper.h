#pragma once
// The hint form: eight fixed hint panels, one visible at a time, shown in the main window's
// client area while there is nothing else to show (no project, no strategies, no comparisons,
// a folder node, an analysis without results).
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

#include "app/frame/services/IGUIForm.h"

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace kestravo3 {

class frm_Helper : public QWidget, public IGUIForm {
public:
    explicit frm_Helper(QWidget* parent = nullptr);

    void Form_Load();
    // Hides the current panel and shows panel iContents (0 to 7).
    void SetContents(int32_t iContents);
    int32_t iContents() const { return iContents_; }

    // The location title of the current contents; empty for a number outside 0 to 7.
    std::string LocationTitle() const;
    // The child-form protocol: the title into the location label (none outside 0 to 7), the
    // design minimum, and a tab flag that is always False (no hidden tab button).
    QWidget* formWindow() override { return this; }
    std::string formTypeName() const override { return "frm_Helper"; }
    void SetLocationTitle() override;
    float xMinWidth() const override { return xMinWidth_; }
    float xMinHeight() const override { return xMinHeight_; }
    bool bExternalTab() const override { return false; }
    void setBExternalTab(bool) override {}

    QFrame* fraHelper(int index) const;
    QPlainTextEdit* textBox(int index) const;
    // A text box's text as it was set (lines separated by CR LF).
    QString Text(int index) const;
    // The second line's label of a panel (nullptr for a panel without one).
    QLabel* secondLine(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Fits a panel to its texts at the current font: the text box as high as its lines, the
    // second line below it; the frame keeps its design size unless the texts need more.
    void layoutPanel(int index);
    std::array<QFrame*, 8> fraHelper_{};
    std::array<QPlainTextEdit*, 8> text_{};
    std::array<QLabel*, 8> second_{};
    std::array<QString, 8> texts_{};
    void setText(int index, const QString& text);
    int32_t iContents_ = 0;
    float xMinWidth_ = 0;
    float xMinHeight_ = 0;
};

}  // namespace kestravo3
