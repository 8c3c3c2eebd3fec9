/*
 * Shows one of eight fixed hint panels, such as the advice for an empty project. The constructor
 * builds all frames and text boxes, Form_Load fills in the texts, measures and hides the panels,
 * and SetContents then swaps the visible one. One index from 0 to 7 ties together the hint table,
 * the frames, the text boxes, the second lines and the stored texts, so the order of the table
 * must not change alone. Sizes are worked out again on show and on font or style changes.
 */
#include "app/frame/frm_Helper.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

#include "app/frame/services/mod_Main.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {
namespace forms = platform::forms;

namespace {

// The panels: text box name, lines (joined by CR LF), the second line and the toolbar picture
// in front of it, the location title.
struct HintPanel {
    const char* textBox;
    // An initializer_list does not own its elements. They last here because the static table is
    // initialized directly with braces; assigning a braced list to this member later would leave
    // it dangling.
    std::initializer_list<const char*> lines;
    // nullptr for a panel with a text only; its picture value is then never used.
    const char* secondLine;
    QStyle::StandardPixmap picture;
    const char* title;
};

// The index is not checked, so callers must keep it within 0 to 7.
const HintPanel& panel(int index) {
    static const HintPanel panels[8] = {
        {"txtNewProject",
         {"No Project has currently been created or opened.", "",
          "To create a new Project, do one of the following:", "Select 'New' from the File Menu OR "},
         "Click the New button on the main toolbar.",
         QStyle::SP_FileIcon,
         "No Project"},
        {"txtNoStrategies",
         {"No Strategies have been added.",
          "To add a Strategy, do one of the following:", "Select 'Add Strategy' from the Strategy Menu OR "},
         "Click the Add Strategy button on the Strategy toolbar.",
         QStyle::SP_FileDialogNewFolder,
         "No Strategies"},
        {"txtNoComparisons",
         {"No Comparisons have been added.",
          "To add a Comparison, do one of the following:", "Select 'Add Comparison' from the Comparison Menu OR "},
         "Click the Add Comparison button on the Comparison toolbar.",
         QStyle::SP_FileDialogDetailedView,
         "No Comparisons"},
        {"txtDesign", {"Design Area"}, nullptr, QStyle::SP_CustomBase, "Design Area"},
        {"txtMaterials",
         {"Materials and Mix Design Area"},
         nullptr,
         QStyle::SP_CustomBase,
         "Materials and Mix Design Area"},
        {"txtTraffic", {"Traffic Loading Area"}, nullptr, QStyle::SP_CustomBase, "Traffic Loading Area"},
        {"txtNoAnalysis",
         {"No Analysis has been run with this set of inputs.",
          "To run an Analysis, do one of the following:", "Select 'Run Analysis' from the Strategy Menu OR "},
         "Click the Run Analysis button on the Strategy toolbar.",
         QStyle::SP_MediaPlay,
         "No Analysis"},
        {"txtConstruction", {"Construction Area"}, nullptr, QStyle::SP_CustomBase, "Construction Area"},
    };
    return panels[index];
}

// The break goes in front of each line but the first, so none trails at the end. An empty entry
// makes a blank line: "A", "", "B" becomes A, two CR LF pairs, B.
QString panelText(const HintPanel& p) {
    QString text;
    bool first = true;
    for (const char* line : p.lines) {
        if (!first) text += QStringLiteral("\r\n");
        text += QString::fromUtf8(line);
        first = false;
    }
    return text;
}

}  // namespace

frm_Helper::frm_Helper(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_Helper"));
    for (int i = 0; i < 8; ++i) {
        const HintPanel& p = panel(i);
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("fraHelper%1").arg(i));
        forms::resizeTwips(*frame, 4992, 1752);
        auto* text = new QPlainTextEdit(frame);
        text->setObjectName(QString::fromUtf8(p.textBox));
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
        text->setFocusPolicy(Qt::NoFocus);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = text->palette();
        // The box takes the button colour as its background, so it looks like a label and not like
        // an input field.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        text->setPalette(palette);
        // The design text; Form_Load fills the others.
        fraHelper_[static_cast<std::size_t>(i)] = frame;
        text_[static_cast<std::size_t>(i)] = text;
        // Panel 5 is the one missing from the list in Form_Load, so it gets its text here. setText
        // writes to text_, which is why the box is stored first.
        if (i == 5) setText(i, QString::fromUtf8(p.lines.begin()[0]));
        if (p.secondLine) {
            auto* picture = new QLabel(frame);
            picture->setObjectName(QStringLiteral("imgHelper%1").arg(i));
            picture->setPixmap(QApplication::style()->standardIcon(p.picture).pixmap(16, 16));
            auto* line = new QLabel(QString::fromUtf8(p.secondLine), frame);
            line->setObjectName(QStringLiteral("lblHelper%1").arg(i));
            // layoutPanel tells by this entry whether the panel has a picture row to place.
            second_[static_cast<std::size_t>(i)] = line;
            line->setWordWrap(true);
        }
        forms::setGeometryTwips(*text, {0, 0, 4992, 1752});
    }
}

// Stacks the wrapped text and, if there is one, the picture with its second line, then sizes the
// frame to fit. It measures the copy in texts_, so the text has to be set before.
void frm_Helper::layoutPanel(int index) {
    QFrame* frame = fraHelper_[static_cast<std::size_t>(index)];
    QPlainTextEdit* text = text_[static_cast<std::size_t>(index)];
    QLabel* line = second_[static_cast<std::size_t>(index)];
    const int width = forms::twipsToPixels(4992);
    const QFontMetrics metrics(text->font());
    // The lines as the box wraps them, plus the box's own margins.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width - 12, 100000), Qt::TextWordWrap,
                                               texts_[static_cast<std::size_t>(index)]);
    const int textHeight = wrapped.height() + 12;
    int height = textHeight;
    text->setGeometry(0, 0, width, textHeight);
    if (line) {
        // Found by the object name given in the constructor; both places must use the same name.
        QLabel* picture = frame->findChild<QLabel*>(QStringLiteral("imgHelper%1").arg(index));
        const int left = forms::twipsToPixels(420);
        const int lineHeight = line->heightForWidth(width - left);
        const int top = textHeight + 4;
        // Centres the picture on the first text line: a font height of 20 moves it down by 2, and
        // a height of 14 would give -1, which is held at 0.
        picture->setGeometry(forms::twipsToPixels(120), top + std::max(0, (metrics.height() - 16) / 2), 16, 16);
        line->setGeometry(left, top, width - left, lineHeight);
        height = top + lineHeight + 4;
    }
    // The design height is the minimum; longer text or a larger font makes the frame grow so that
    // nothing is cut off, since the scroll bars are off.
    frame->resize(width, std::max(forms::twipsToPixels(1752), height));
}

// The font may have changed since Form_Load, so the panels are measured again before they appear.
void frm_Helper::showEvent(QShowEvent* event) {
    for (int i = 0; i < 8; ++i) layoutPanel(i);
    QWidget::showEvent(event);
}

void frm_Helper::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        for (int i = 0; i < 8; ++i) layoutPanel(i);
    QWidget::changeEvent(event);
}

// The texts come first because layoutPanel measures them. Afterwards every frame is hidden at the
// same position, so that SetContents can show one in place of another.
void frm_Helper::Form_Load() {
    for (int i : {0, 1, 2, 3, 4, 6, 7}) setText(i, panelText(panel(i)));
    for (int i = 0; i < 8; ++i) layoutPanel(i);
    for (QFrame* frame : fraHelper_) {
        frame->hide();
        forms::moveTwips(*frame, 120, 60);
    }
    xMinWidth_ = 4700;
    xMinHeight_ = 1800;
}

// An index outside 0 to 7 is allowed: going from 1 to 8 hides panel 1, shows nothing and stores 8,
// after which LocationTitle is empty.
void frm_Helper::SetContents(int32_t iContents) {
    if (QFrame* current = fraHelper(iContents_)) current->hide();
    if (QFrame* next = fraHelper(iContents)) next->show();
    iContents_ = iContents;
}

void frm_Helper::SetLocationTitle() {
    // Returning here leaves the label as it is; passing on the empty title would clear it.
    if (iContents_ < 0 || iContents_ > 7) return;
    SetLocationLabel(LocationTitle());
}

std::string frm_Helper::LocationTitle() const {
    if (iContents_ < 0 || iContents_ > 7) return {};
    return panel(iContents_).title;
}

// This and the other index accessors answer an index out of range with nullptr or an empty string,
// unlike panel and layoutPanel, which do not check.
QFrame* frm_Helper::fraHelper(int index) const {
    return index >= 0 && index < 8 ? fraHelper_[static_cast<std::size_t>(index)] : nullptr;
}
QPlainTextEdit* frm_Helper::textBox(int index) const {
    return index >= 0 && index < 8 ? text_[static_cast<std::size_t>(index)] : nullptr;
}
// Keeps its own copy because the text box does not preserve the CR LF line ends; Text returns the
// string exactly as set.
void frm_Helper::setText(int index, const QString& text) {
    texts_[static_cast<std::size_t>(index)] = text;
    text_[static_cast<std::size_t>(index)]->setPlainText(text);
}

QString frm_Helper::Text(int index) const {
    return index >= 0 && index < 8 ? texts_[static_cast<std::size_t>(index)] : QString();
}

QLabel* frm_Helper::secondLine(int index) const {
    return index >= 0 && index < 8 ? second_[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace kestravo3
