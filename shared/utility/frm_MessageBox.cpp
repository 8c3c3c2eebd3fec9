#include "shared/utility/frm_MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace ovutillib {
namespace forms = platform::forms;
using forms::TwipRect;

namespace {

struct ButtonSpec {
    const char* text;
    const char* tag;
    int32_t answer;
};
const ButtonSpec buttonSpecs[9] = {
    {"&Yes", "yes", 6},           {"Yes to &All", "yestoall", answerYesToAll}, {"&No", "no", 7},
    {"No to A&ll", "notoall", answerNoToAll}, {"&Abort", "abort", 3}, {"&Retry", "retry", 4},
    {"&Ignore", "ignore", 5},     {"&OK", "ok", 1},             {"&Cancel", "cancel", 2},
};
constexpr int buttonWidth = 1130;
constexpr int buttonHeight = 350;
constexpr int buttonDesignTop = 1080;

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
    switch (flags & 240) {
    case 16: return "critical";
    case 32: return "question";
    case 48: return "exclamation";
    case 64: return "information";
    default: return nullptr;
    }
}

}  // namespace

std::array<bool, 9> VisibleButtons(int32_t f, bool yesToAll, bool noToAll) {
    const bool low5 = (f & 7) == 5;
    const bool bothLow = (f & 3) == 3;
    const bool yesNo = ((f & 4) || bothLow) && !low5;
    const bool abortIgnore = (f & 2) && !bothLow;
    const bool retry = (low5 || (f & 2)) && !bothLow;
    const bool ok = !(low5 || (f & 4) || bothLow || (f & 2));
    const bool cancel = (f & 1) != 0;
    return {yesNo, yesToAll, yesNo, noToAll, abortIgnore, retry, abortIgnore, ok, cancel};
}

MessageBoxLayout LayoutMessageBox(int labelWidth, int labelHeight, bool iconShown, int visibleButtons,
                                  int frameWidth, int frameHeight) {
    MessageBoxLayout layout;
    layout.label = iconShown ? TwipRect{iconPlace.left + iconPlace.width + 200, iconPlace.top + 40, labelWidth, labelHeight}
                             : TwipRect{200, 200, labelWidth, labelHeight};
    // The icon's place counts even when no icon is shown.
    const int buttonTop = std::max(layout.label.bottom(), iconPlace.bottom()) + 200;
    layout.width = std::max(layout.label.right() + 200 + frameWidth, 3000);
    layout.height = buttonTop + buttonHeight + 160 + frameHeight;

    const int needed = frameWidth + 200 + visibleButtons * buttonWidth + 120 * visibleButtons + 80;
    int left = 200;
    if (layout.width >= needed) left = (layout.width - needed) / 2 + 200;
    else layout.width = needed;
    for (int i = 0; i < visibleButtons; ++i) {
        layout.buttons.push_back(TwipRect{left, buttonTop, buttonWidth, buttonHeight});
        left += buttonWidth + 120;
    }
    return layout;
}

frm_MessageBox::frm_MessageBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Message Box"));
    setModal(true);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttonSpecs[i].text), this);
        b->setProperty("tag", QString::fromUtf8(buttonSpecs[i].tag));
        b->setAutoDefault(true);  // Enter chooses the button that has the focus
        forms::setGeometryTwips(*b, TwipRect{180 + 1200 * i, buttonDesignTop, buttonWidth, buttonHeight});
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
    message_->setTextFormat(Qt::PlainText);
    forms::moveTwips(*message_, 1080, 240);
    message_->adjustSize();
    forms::resizeTwips(*this, 11052, 1680);
}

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

    message_->setText(QString::fromStdString(sCaption));
    message_->adjustSize();
    const auto visible = VisibleButtons(iFlags, bYesToAll, bNoToAll);
    const int count = static_cast<int>(std::count(visible.begin(), visible.end(), true));
    const auto layout = LayoutMessageBox(forms::pixelsToTwips(message_->width()), forms::pixelsToTwips(message_->height()),
                                         iconShown, count, forms::frameWidthTwips(*this), forms::frameHeightTwips(*this));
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
        if (buttonSpecs[i].answer == iDefault && !default_) default_ = b;
    }
    setFixedSize(forms::twipsToPixels(layout.width - forms::frameWidthTwips(*this)),
                 forms::twipsToPixels(layout.height - forms::frameHeightTwips(*this)));

    // The default button first in the tab order and focused, the visible buttons to its right
    // after it.
    if (default_) {
        default_->setDefault(true);
        auto at = std::find(shown.begin(), shown.end(), default_);
        for (auto it = at; it + 1 != shown.end(); ++it) setTabOrder(*it, *(it + 1));
        default_->setFocus();
    }

    // Centred on the owner (the screen without one).
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    if (around.isValid()) move(around.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void frm_MessageBox::buttonClicked(int index) {
    const int32_t a = buttonSpecs[index].answer;
    if (a == answerYesToAll) yesToAll_ = true;
    else if (a == answerNoToAll) noToAll_ = true;
    else answer_ = a;
    accept();
}

}  // namespace ovutillib
