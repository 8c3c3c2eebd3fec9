/*
 * Keeps two forms of the text apart: the document holds LF line breaks, while callers and the
 * typing limit see CR LF. Text comes in through toDisplayedLines and goes out through toCrLfLines.
 * Typing and pasting are checked against the limit before they reach the document; setText is not.
 * Whatever the source, the document's textChanged leads to onTextChanged, which emits change()
 * when the text really differs.
 */
#include "platform/forms/MultiLineTextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "platform/forms/TypingLimit.h"

namespace platform::forms {

QString toDisplayedLines(const QString& text) {
    QString out = text;
    // The pairs go first; otherwise each CR LF would turn into two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QChar('\r'), QChar('\n'));
    return out;
}

QString toCrLfLines(const QString& displayed) {
    QString out = displayed;
    out.replace(QChar('\n'), QStringLiteral("\r\n"));
    return out;
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::onTextChanged);
}

QString MultiLineTextBox::text() const { return toCrLfLines(toPlainText()); }

void MultiLineTextBox::setText(const QString& text) {
    const QString shown = toDisplayedLines(text);
    // Setting the same text again must not reset the cursor and the undo history, which
    // setPlainText does.
    if (shown == toPlainText()) return;
    setPlainText(shown);
}

void MultiLineTextBox::onTextChanged() {
    // The document also reports changes that leave the text as it was (formats, undo steps).
    const QString now = toPlainText();
    if (now == lastText_) return;
    // Stored before the signal, so that a handler which sets the text again is compared with the
    // newest text.
    lastText_ = now;
    emit change();
}

void MultiLineTextBox::setTypingLimit(int limit) { typingLimit_ = limit > 0 ? limit : 0; }

void MultiLineTextBox::setVerticalScrollBar(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int MultiLineTextBox::selectedLength() const {
    // Qt separates the paragraphs of a selection with U+2029. Each counts as CR LF, so "ab" and
    // "cd" on two lines make 6.
    return static_cast<int>(toCrLfLines(textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')).size());
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event) {
    // Keys without text and Ctrl shortcuts pass unchecked; a paste is limited in
    // insertFromMimeData instead.
    if (typingLimit_ > 0 && !event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
        const QChar c = event->text().at(0);
        const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Return is tested by its key because its text is a control character. Other control
        // characters, such as Backspace, add nothing and must work in a full box.
        if (lineBreak || c.isPrint()) {
            const int adds = lineBreak ? 2 : static_cast<int>(event->text().size());
            const int room = typingRoom(typingLimit_, static_cast<int>(text().size()), selectedLength());
            if (adds > room) {
                event->accept();  // typed past the limit: the keystroke goes nowhere
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    // Plain text only: an empty clipboard, or one holding anything else, pastes nothing.
    if (!source || !source->hasText()) return;
    const QString pasted = toDisplayedLines(source->text());
    if (pasted.isEmpty()) return;
    if (typingLimit_ <= 0) {
        insertPlainText(pasted);
        return;
    }
    // A paste takes what fits in the room left (a line break counts two).
    int room = typingRoom(typingLimit_, static_cast<int>(text().size()), selectedLength());
    QString fits;
    for (QChar c : pasted) {
        const int n = c == '\n' ? 2 : 1;
        // Stops at the first character that does not fit rather than skipping it: with room for 4,
        // "ab", a line break and "cd" give "ab" and the break.
        if (n > room) break;
        fits += c;
        room -= n;
    }
    if (!fits.isEmpty()) insertPlainText(fits);
}

}  // namespace platform::forms
