/*
 * Wraps a QFont as an automation object and scales dialog measures to the font in use. Each setter
 * changes the wrapped font and then calls changed(); the member table exposes the same getters and
 * setters by name. The dialog functions stand apart from the class: they take 8 points as the
 * design size and work out how much larger the actual font is.
 */
#include "platform/forms/StdFont.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace platform::forms {

namespace automation = platform::automation;

// The application's font, raised to 8 points when smaller, so that it does not fall below the size
// dialogScale measures against.
QFont dialogFont() {
    QFont font = QApplication::font();
    if (font.pointSizeF() < 8) font.setPointSize(8);
    return font;
}

// Compares the line height of the font with that of the same font at 8 points: heights of 24 and
// 16 give 1.5. The result is never below 1, so a smaller font does not shrink a layout, and a
// design height of 0 gives 1 instead of a division by zero.
double dialogScale(const QFont& font) {
    QFont design = font;
    design.setPointSize(8);
    const double designHeight = QFontMetricsF(design).height();
    return designHeight > 0 ? std::max(1.0, QFontMetricsF(font).height() / designHeight) : 1.0;
}

int dialogTwips(const QWidget& w, int twips) {
    // Takes the font of the top-level window, not the widget's own, so all measures in one window
    // scale alike. At a scale of 1.5, 1200 twips become 1800.
    return static_cast<int>(std::lround(twips * dialogScale(w.window()->font())));
}

StdFont::StdFont() : font_(QApplication::font()) {}
StdFont::StdFont(const QFont& font) : font_(font) {}

std::string StdFont::Name() const { return font_.family().toStdString(); }
void StdFont::SetName(const std::string& name) {
    font_.setFamily(QString::fromStdString(name));
    changed();
}
float StdFont::Size() const { return static_cast<float>(font_.pointSizeF()); }
void StdFont::SetSize(float points) {
    // A size of zero or less leaves the font's size as it was.
    if (points > 0) font_.setPointSizeF(points);
    changed();
}
void StdFont::SetBold(bool v) {
    font_.setBold(v);
    changed();
}
void StdFont::SetItalic(bool v) {
    font_.setItalic(v);
    changed();
}
void StdFont::SetUnderline(bool v) {
    font_.setUnderline(v);
    changed();
}
void StdFont::SetStrikethrough(bool v) {
    font_.setStrikeOut(v);
    changed();
}
void StdFont::setFont(const QFont& font) {
    font_ = font;
    changed();
}

// Decides for sameSetting whether a font equals its default. Sizes may differ by less than a
// millionth of a point, which absorbs rounding.
bool StdFont::sameAs(const StdFont& o) const {
    return font_.family() == o.font_.family() && std::abs(font_.pointSizeF() - o.font_.pointSizeF()) < 1e-6 &&
           font_.bold() == o.font_.bold() && font_.italic() == o.font_.italic() &&
           font_.underline() == o.font_.underline() && font_.strikeOut() == o.font_.strikeOut();
}

const automation::MemberTable& StdFont::memberTable() const {
    // Built at the first call and shared by all StdFont objects. The getter and the letter of a
    // property carry the same name and number, so both entries must be changed together.
    static const automation::MemberTable table("StdFont",
                                               {
                                                   automation::getter<&StdFont::Name>("Name", 0),
                                                   automation::letter<&StdFont::SetName>("Name", 0),
                                                   automation::getter<&StdFont::Size>("Size", 2),
                                                   automation::letter<&StdFont::SetSize>("Size", 2),
                                                   automation::getter<&StdFont::Bold>("Bold", 3),
                                                   automation::letter<&StdFont::SetBold>("Bold", 3),
                                                   automation::getter<&StdFont::Italic>("Italic", 4),
                                                   automation::letter<&StdFont::SetItalic>("Italic", 4),
                                                   automation::getter<&StdFont::Underline>("Underline", 5),
                                                   automation::letter<&StdFont::SetUnderline>("Underline", 5),
                                                   automation::getter<&StdFont::Strikethrough>("Strikethrough", 6),
                                                   automation::letter<&StdFont::SetStrikethrough>("Strikethrough", 6),
                                               });
    return table;
}

}  // namespace platform::forms
