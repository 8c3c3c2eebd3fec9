#pragma once
// A multi-line text box as the forms toolkit had it: its text holds carriage return + line feed
// line breaks (a bare line feed or carriage return set by code also breaks the line, and reads
// back as CR LF), change() follows the text as TextBox's does (typed or set by code, silent for
// the same text), the typing limit works as TextBox's (TypingLimit.h: counted in the text's own
// characters, a line break two), and Tab moves the focus on instead of typing a tab. The
// vertical scroll bar is shown on request, as the designer's ScrollBars setting did.
#include <QPlainTextEdit>
#include <QString>

namespace platform::forms {

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    QString text() const;  // line breaks as CR LF
    void setText(const QString& text);

    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int limit);  // 0: none
    void setVerticalScrollBar(bool shown);

signals:
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int selectedLength() const;  // in the text's own characters
    void onTextChanged();

    int typingLimit_ = 0;
    QString lastText_;
};

// CR LF, lone CR and lone LF as the box's line breaks (LF), and back (CR LF).
QString toDisplayedLines(const QString& text);
QString toCrLfLines(const QString& displayed);

}  // namespace platform::forms
