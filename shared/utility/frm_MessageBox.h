#pragma once
// The library's own message box, for questions that offer Yes to All and No to All: a fixed
// dialog with nine buttons and four icons in one row and place, laid out in twips around its
// message. The object that shows it reads the answer and the two flags after it closed.
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Twips.h"
#include "shared/utility/Export.h"

class QLabel;
class QPushButton;

namespace ovutillib {

// The answers of the two to-all buttons.
inline constexpr int32_t answerYesToAll = -1;
inline constexpr int32_t answerNoToAll = -2;

// The designed size of a button, in twips; a text that needs more gets more.
inline constexpr int messageButtonWidth = 1130;
inline constexpr int messageButtonHeight = 350;

// The dialog's layout in twips, worked out from the message label's size, whether an icon is
// shown, the widths of the visible buttons (in index order) and their common height, and the
// window frame.
struct MessageBoxLayout {
    platform::forms::TwipRect label;
    std::vector<platform::forms::TwipRect> buttons;  // of the visible buttons, in index order
    int width = 0;                                   // outer, frame included
    int height = 0;
};
OVUTIL_API MessageBoxLayout LayoutMessageBox(int labelWidth, int labelHeight, bool iconShown,
                                             const std::vector<int>& buttonWidths, int buttonHeight, int frameWidth,
                                             int frameHeight);

// Button texts with "&" before their access key, made unique in order: a text keeps its own key
// unless an earlier one has it, and then takes the first free letter or digit of its text (none
// when every one is taken).
OVUTIL_API std::vector<std::string> UniqueMnemonics(const std::vector<std::string>& texts);

// The buttons of the flags' button set and the two to-all buttons, by index (0 Yes, 1 Yes to
// All, 2 No, 3 No to All, 4 Abort, 5 Retry, 6 Ignore, 7 OK, 8 Cancel).
OVUTIL_API std::array<bool, 9> VisibleButtons(int32_t flags, bool yesToAll, bool noToAll);

class OVUTIL_API frm_MessageBox : public QDialog {
public:
    explicit frm_MessageBox(QWidget* owner = nullptr);

    // Prepares the dialog for one question (caption empty: the library's title).
    void Prepare(const std::string& sCaption, int32_t iFlags, const std::string& sTitle, bool bYesToAll, bool bNoToAll,
                 int32_t iDefault);

    int32_t answer() const { return answer_; }
    bool yesToAll() const { return yesToAll_; }
    bool noToAll() const { return noToAll_; }

    QPushButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    QLabel* icon(int index) const { return icons_[static_cast<std::size_t>(index)]; }
    QLabel* message() const { return message_; }
    QPushButton* defaultButton() const { return default_; }

private:
    void buttonClicked(int index);

    std::array<QPushButton*, 9> buttons_{};
    std::array<QLabel*, 4> icons_{};
    QLabel* message_ = nullptr;
    QPushButton* default_ = nullptr;
    int32_t answer_ = 0;
    bool yesToAll_ = false;
    bool noToAll_ = false;
};

}  // namespace ovutillib
