/*
 * Shows one question in a dialog whose nine buttons and four icons are built once by the
 * constructor and then chosen, measured and placed by Prepare. Prepare decides with
 * VisibleButtons, gives keys with UniqueMnemonics and gets every position from LayoutMessageBox,
 * none of which touch the dialog. Layout is worked out in twips and Qt measures in pixels, so
 * sizes are converted on the way in and out. A click ends in buttonClicked, which stores the
 * result for the caller to read and closes the dialog.
 */
#include "shared/utility/frm_MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cctype>

namespace ovutillib {
namespace forms = platform::forms;
using forms::TwipRect;

namespace {

struct ButtonSpec {
    const char* text;
    const char* tag;
    int32_t answer;
};
// The order is shared: buttons_, the array from VisibleButtons and the index given to
// buttonClicked all count in it, and it is also the order on screen from left to right. Moving an
// entry means changing VisibleButtons too.
const ButtonSpec buttonSpecs[9] = {
    {"&Yes", "yes", 6},       {"Yes to &All", "yestoall", answerYesToAll},
    {"&No", "no", 7},         {"No to A&ll", "notoall", answerNoToAll},
    {"&Abort", "abort", 3},   {"&Retry", "retry", 4},
    {"&Ignore", "ignore", 5}, {"&OK", "ok", 1},
    {"&Cancel", "cancel", 2},
};
constexpr int buttonDesignTop = 1080;
// A message wider than this wraps, as the platform's box wraps its text.
constexpr int wrapWidthPixels = 400;

struct IconSpec {
    const char* tag;
    QStyle::StandardPixmap pixmap;
};
const IconSpec iconSpecs[4] = {
    {"question", QStyle::SP_MessageBoxQuestion},
    {"information", QStyle::SP_MessageBoxInformation},
    {"critical", QStyle::SP_MessageBoxCritical},
    {"exclamation", QStyle::SP_MessageBoxWarning},
};
const TwipRect iconPlace{204, 180, 384, 384};

const char* iconTagOf(int32_t flags) {
    // Only bits 4 to 7 choose the icon, so the button set in the low bits may be passed along: 36
    // is 32 + 4 and gives the question icon. A value outside the four cases, such as 0 or 80,
    // gives none.
    switch (flags & 240) {
    case 16: return "critical";
    case 32: return "question";
    case 48: return "exclamation";
    case 64: return "information";
    default: return nullptr;
    }
}

// The size a button needs to show its text whole: the text, the style's button margin and
// frame and, for a button that can become the default, its indicator. (The style's own size
// hint also holds a minimum width of its own, which would override the designed width.)
QSize textNeed(const QPushButton& b) {
    const QStyle* style = b.style();
    const QSize text = b.fontMetrics().size(Qt::TextShowMnemonic, b.text());
    int extra = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    // The constructor turns autoDefault on for all nine buttons, so room for the indicator is
    // counted on both sides even for a button that is not the default now.
    if (b.autoDefault()) extra += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, &b);
    return text + QSize(extra, extra);
}

}  // namespace

// Decodes the button set from the low three bits: 0 OK, 1 OK and Cancel, 2 Abort, Retry and
// Ignore, 3 Yes, No and Cancel, 4 Yes and No, 5 Retry and Cancel. The to-all buttons depend on
// their own arguments alone and can join any set.
std::array<bool, 9> VisibleButtons(int32_t f, bool yesToAll, bool noToAll) {
    const bool low5 = (f & 7) == 5;
    const bool bothLow = (f & 3) == 3;
    const bool yesNo = ((f & 4) || bothLow) && !low5;
    // Set 3 also has bit 2 on; without the test of bothLow it would show Abort and Ignore beside
    // Yes and No.
    const bool abortIgnore = (f & 2) && !bothLow;
    const bool retry = (low5 || (f & 2)) && !bothLow;
    const bool ok = !(low5 || (f & 4) || bothLow || (f & 2));
    const bool cancel = (f & 1) != 0;
    return {yesNo, yesToAll, yesNo, noToAll, abortIgnore, retry, abortIgnore, ok, cancel};
}

MessageBoxLayout LayoutMessageBox(int labelWidth, int labelHeight, bool iconShown, const std::vector<int>& buttonWidths,
                                  int buttonHeight, int frameWidth, int frameHeight) {
    MessageBoxLayout layout;
    layout.label = iconShown
                       ? TwipRect{iconPlace.left + iconPlace.width + 200, iconPlace.top + 40, labelWidth, labelHeight}
                       : TwipRect{200, 200, labelWidth, labelHeight};
    // The icon's place counts even when no icon is shown.
    const int buttonTop = std::max(layout.label.bottom(), iconPlace.bottom()) + 200;
    layout.width = std::max(layout.label.right() + 200 + frameWidth, 3000);
    layout.height = buttonTop + buttonHeight + 160 + frameHeight;

    // Left margin 200, then each button with a gap of 120 after it; the last gap and the 80 make
    // up a right margin of 200.
    int needed = frameWidth + 200 + 80;
    for (int w : buttonWidths) needed += w + 120;
    int left = 200;
    // Spare width is split evenly on both sides. Two buttons of 1130 with no frame need 2780; in a
    // width of 3000 the row starts at 110 + 200 = 310 and ends at 2690, which leaves 310 on the
    // right. Three need 4030, so there the dialog widens instead.
    if (layout.width >= needed) left = (layout.width - needed) / 2 + 200;
    else layout.width = needed;
    for (int w : buttonWidths) {
        layout.buttons.push_back(TwipRect{left, buttonTop, w, buttonHeight});
        left += w + 120;
    }
    return layout;
}

// Handles each text in two steps: it strips the key marker into plain while noting where the key
// stood, then chooses a key not yet in taken and puts the marker back. With Yes to All shown
// before Abort, "a" is gone, so "&Abort" becomes "A&bort". Order matters, because earlier texts
// win.
std::vector<std::string> UniqueMnemonics(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    std::string taken;  // the keys given so far, in lower case
    auto isKey = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (const std::string& text : texts) {
        std::string plain;
        std::size_t own = std::string::npos;  // the designed key's place in plain
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size()) {
                // Only the first single marker counts as the designed key; a doubled one is a
                // literal ampersand and stays doubled in plain, so that Qt still shows it as one.
                if (text[i + 1] != '&' && own == std::string::npos) own = plain.size();
                if (text[i + 1] == '&') plain += "&&";
                else plain += text[i + 1];
                ++i;
                continue;
            }
            plain += text[i];
        }
        std::size_t key = std::string::npos;
        if (own != std::string::npos && taken.find(lower(plain[own])) == std::string::npos) key = own;
        for (std::size_t i = 0; key == std::string::npos && i < plain.size(); ++i) {
            if (plain[i] == '&') {
                ++i;  // an escaped ampersand
                continue;
            }
            if (isKey(plain[i]) && taken.find(lower(plain[i])) == std::string::npos) key = i;
        }
        // No key was free: the text goes out unmarked, and the result keeps one entry per input,
        // which Prepare relies on when it counts through the list.
        if (key == std::string::npos) {
            out.push_back(plain);
            continue;
        }
        taken += lower(plain[key]);
        out.push_back(plain.substr(0, key) + "&" + plain.substr(key));
    }
    return out;
}

frm_MessageBox::frm_MessageBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Message Box"));
    setModal(true);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttonSpecs[i].text), this);
        b->setProperty("tag", QString::fromUtf8(buttonSpecs[i].tag));
        b->setAutoDefault(true);  // Enter chooses the button that has the focus
        forms::setGeometryTwips(*b, TwipRect{180 + 1200 * i, buttonDesignTop, messageButtonWidth, messageButtonHeight});
        // The lambda keeps the index by value, since i is gone by the time of a click. That index
        // is the place in buttonSpecs.
        connect(b, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    const int iconPixels = forms::twipsToPixels(iconPlace.width);
    for (int i = 0; i < 4; ++i) {
        auto* img = new QLabel(this);
        img->setProperty("tag", QString::fromUtf8(iconSpecs[i].tag));
        img->setPixmap(style()->standardIcon(iconSpecs[i].pixmap, nullptr, this).pixmap(iconPixels, iconPixels));
        img->setScaledContents(true);
        forms::setGeometryTwips(*img, iconPlace);
        img->hide();
        icons_[static_cast<std::size_t>(i)] = img;
    }
    message_ = new QLabel(QStringLiteral("Message..."), this);
    // Plain text keeps Qt from guessing the format and reading a message that contains tags as
    // rich text.
    message_->setTextFormat(Qt::PlainText);
    forms::moveTwips(*message_, 1080, 240);
    message_->adjustSize();
    forms::resizeTwips(*this, 11052, 1680);
}

// Can run again on the same dialog: texts, visibility, the default and the fixed size are all set
// anew. The order inside matters, because the layout needs the final message size and the final
// button texts. The stored answer and the two flags are not touched here.
void frm_MessageBox::Prepare(const std::string& sCaption, int32_t iFlags, const std::string& sTitle, bool bYesToAll,
                             bool bNoToAll, int32_t iDefault) {
    setWindowTitle(QString::fromStdString(sTitle.empty() ? std::string("projOVUtilityLibrary") : sTitle));

    const char* iconTag = iconTagOf(iFlags);
    bool iconShown = false;
    for (QLabel* img : icons_) {
        const bool show = iconTag && img->property("tag").toString() == QLatin1String(iconTag);
        img->setVisible(show);
        iconShown = iconShown || show;
    }

    // The message sizes itself to its text, wrapped when it is wider than the platform's box
    // lets a line be.
    message_->setText(QString::fromStdString(sCaption));
    // Wrapping goes off first so that adjustSize gives the natural width; a wrap left from an
    // earlier question would distort the measurement.
    message_->setWordWrap(false);
    message_->adjustSize();
    if (message_->width() > wrapWidthPixels) {
        message_->setWordWrap(true);
        message_->resize(wrapWidthPixels, message_->heightForWidth(wrapWidthPixels));
    }

    // The visible buttons: each with a key of its own, at least the designed size and as large
    // as its text needs.
    const auto visible = VisibleButtons(iFlags, bYesToAll, bNoToAll);
    std::vector<std::string> texts;
    for (int i = 0; i < 9; ++i)
        if (visible[static_cast<std::size_t>(i)]) texts.push_back(buttonSpecs[i].text);
    const std::vector<std::string> keyed = UniqueMnemonics(texts);
    std::vector<int> widths;
    int buttonHeight = messageButtonHeight;
    // i runs over all nine buttons while k counts the visible ones only, because keyed, widths and
    // layout.buttons hold entries for visible buttons alone.
    for (int i = 0, k = 0; i < 9; ++i) {
        QPushButton* b = buttons_[static_cast<std::size_t>(i)];
        if (!visible[static_cast<std::size_t>(i)]) {
            // A hidden button gets its designed text back, since an earlier call may have moved
            // its key.
            b->setText(QString::fromUtf8(buttonSpecs[i].text));
            continue;
        }
        // The text must be set before textNeed measures the button.
        b->setText(QString::fromStdString(keyed[static_cast<std::size_t>(k++)]));
        const QSize need = textNeed(*b);
        widths.push_back(std::max(messageButtonWidth, forms::pixelsToTwips(need.width())));
        buttonHeight = std::max(buttonHeight, forms::pixelsToTwips(need.height()));
    }
    const auto layout =
        LayoutMessageBox(forms::pixelsToTwips(message_->width()), forms::pixelsToTwips(message_->height()), iconShown,
                         widths, buttonHeight, forms::frameWidthTwips(*this), forms::frameHeightTwips(*this));
    forms::moveTwips(*message_, layout.label.left, layout.label.top);

    default_ = nullptr;
    std::vector<QPushButton*> shown;
    for (int i = 0, k = 0; i < 9; ++i) {
        QPushButton* b = buttons_[static_cast<std::size_t>(i)];
        b->setVisible(visible[static_cast<std::size_t>(i)]);
        b->setDefault(false);
        if (!visible[static_cast<std::size_t>(i)]) continue;
        forms::setGeometryTwips(*b, layout.buttons[static_cast<std::size_t>(k++)]);
        shown.push_back(b);
        // iDefault is an answer code, not a position: 7 picks No and -1 picks Yes to All. When no
        // visible button has that code, default_ stays null and neither focus nor tab order is set
        // below.
        if (buttonSpecs[i].answer == iDefault && !default_) default_ = b;
    }
    // The layout gives outer sizes, while setFixedSize takes the size without the frame.
    setFixedSize(forms::twipsToPixels(layout.width - forms::frameWidthTwips(*this)),
                 forms::twipsToPixels(layout.height - forms::frameHeightTwips(*this)));

    // The default button first in the tab order and focused, the visible buttons to its right
    // after it.
    if (default_) {
        default_->setDefault(true);
        auto at = std::find(shown.begin(), shown.end(), default_);
        // default_ was put into shown above, so the search finds it and it + 1 stays within the
        // list. With Yes, No and Cancel and No as default, only the link from No to Cancel is set.
        for (auto it = at; it + 1 != shown.end(); ++it) setTabOrder(*it, *(it + 1));
        default_->setFocus();
    }

    // Centred on the owner (the screen without one).
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    if (around.isValid()) move(around.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// The to-all buttons set their flag and leave answer_ alone, so a caller has to look at the flags
// as well as at the answer. On a new dialog closed without a button, answer_ is still 0.
void frm_MessageBox::buttonClicked(int index) {
    const int32_t a = buttonSpecs[index].answer;
    if (a == answerYesToAll) yesToAll_ = true;
    else if (a == answerNoToAll) noToAll_ = true;
    else answer_ = a;
    accept();
}

}  // namespace ovutillib
