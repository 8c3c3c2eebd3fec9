/*
 * Describes each formula once, as pieces made of text runs with a level and a slant, and derives
 * both the plain text and the painted picture from that description. Painting takes a font size
 * from the height, shrinks it until the measured width fits, then carries x from piece to piece
 * along one baseline. Measuring and drawing choose their fonts through the same function, which
 * keeps the two in step. An unknown function number yields no pieces, so the text is empty and
 * nothing is painted.
 */
#include "app/views/materials/GrowthFormulaPicture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace kestravo3 {

namespace {

// A piece of text on one level: 0 the line, 1 raised (an exponent), -1 lowered (an index),
// 2 lowered within an exponent.
struct Run {
    QString text;
    int level;
    bool italic;
};
// A row of runs, or a fraction of two rows.
struct Piece {
    std::vector<Run> runs;
    std::vector<Run> denominator;  // empty: no fraction
};

std::vector<Piece> piecesOf(int growthFunction) {
    const Run adt{"ADT", 0, true}, open{"(", 0, false}, t{"t", 0, true}, equals{") = ", 0, false};
    switch (growthFunction) {
    case 1:
        return {{{adt,
                  open,
                  t,
                  equals,
                  {QString::fromUtf8("100% \u00b7 [1 + "), 0, false},
                  {"r", 0, true},
                  {QString::fromUtf8(" \u00b7 ("), 0, false},
                  t,
                  {QString::fromUtf8(" \u2212 1)]"), 0, false}},
                 {}}};
    case 2:
        return {{{adt,
                  open,
                  t,
                  equals,
                  {QString::fromUtf8("100% \u00b7 (1 + "), 0, false},
                  {"r", 0, true},
                  {")", 0, false},
                  {"t", 1, true},
                  {QString::fromUtf8(" \u2212 1"), 1, false}},
                 {}}};
    case 3:
        // The logistic formula is two pieces: the plain line up to the multiplication dot, then
        // the quotient. Only a piece with a denominator gets a bar.
        return {{{adt, open, t, equals, adt, {"F", -1, false}, {QString::fromUtf8(" \u00b7 "), 0, false}}, {}},
                {{{"1", 0, false}},
                 {{"1 + ", 0, false},
                  {"e", 0, true},
                  {"r", 1, true},
                  {QString::fromUtf8("\u00b7("), 1, false},
                  {"t", 1, true},
                  {"c", 2, false},
                  {QString::fromUtf8(" \u2212 "), 1, false},
                  {"t", 1, true},
                  {")", 1, false}}}};
    default: return {};
    }
}

class Typesetter {
public:
    explicit Typesetter(QFont base) : base_(std::move(base)) {
        small_ = base_;
        // The base font must have its size set in pixels, because pixelSize() returns -1 for a
        // font sized in points. Raised and lowered text takes 0.7 of it, cut to a whole number but
        // at least 6: 25 gives 17, and 8 gives 6 instead of 5.
        small_.setPixelSize(std::max(6, static_cast<int>(base_.pixelSize() * 0.7)));
    }
    QFont fontOf(const Run& r) const {
        QFont f = r.level == 0 ? base_ : small_;
        f.setItalic(r.italic);
        return f;
    }
    // Each run is measured in its own font, since size and slant both change the advance.
    double width(const std::vector<Run>& runs) const {
        double w = 0;
        for (const Run& r : runs) w += QFontMetricsF(fontOf(r)).horizontalAdvance(r.text);
        return w;
    }
    // Draws the runs from x on the baseline y; returns the x after them.
    double draw(QPainter& p, const std::vector<Run>& runs, double x, double y) const {
        const double up = QFontMetricsF(base_).ascent() * 0.45;
        for (const Run& r : runs) {
            const QFont f = fontOf(r);
            // y grows downwards, so a negative shift raises the text. With an ascent of 20, up is
            // 9: an exponent rises by 9, an index drops by 4.5, and an index within an exponent
            // rises by 5.4, a little below its exponent.
            const double shift = r.level == 1 ? -up : r.level == -1 ? up * 0.5 : r.level == 2 ? -up * 0.6 : 0;
            p.setFont(f);
            p.drawText(QPointF(x, y + shift), r.text);
            x += QFontMetricsF(f).horizontalAdvance(r.text);
        }
        return x;
    }
    double ascent() const { return QFontMetricsF(base_).ascent(); }
    double descent() const { return QFontMetricsF(base_).descent(); }

private:
    QFont base_, small_;
};

}  // namespace

GrowthFormulaPicture::GrowthFormulaPicture(int growthFunction, QWidget* parent)
    : QWidget(parent), function_(growthFunction) {
    // Mouse events go to whatever lies beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setToolTip(formulaText());
}

QString GrowthFormulaPicture::formulaText() const {
    QString out;
    for (const Piece& piece : piecesOf(function_)) {
        // Brackets open where the text first rises and close where it returns to the line or ends,
        // so neighbouring raised runs share one pair. The logistic denominator becomes "1 +
        // e^(r·(t_c − t))", where the index c counts as raised and stays inside.
        auto row = [](const std::vector<Run>& runs) {
            QString s;
            bool raised = false;
            for (const Run& r : runs) {
                const bool up = r.level >= 1;
                if (up && !raised) s += "^(";
                if (!up && raised) s += ")";
                if (r.level == -1 || r.level == 2) s += "_";
                raised = up;
                s += r.text;
            }
            if (raised) s += ")";
            return s;
        };
        out += piece.denominator.empty() ? row(piece.runs) : row(piece.runs) + " / (" + row(piece.denominator) + ")";
    }
    return out;
}

void GrowthFormulaPicture::paintEvent(QPaintEvent*) {
    const auto pieces = piecesOf(function_);
    if (pieces.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    QFont base("Times New Roman");
    base.setStyleHint(QFont::Serif);
    const bool fraction =
        std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return !piece.denominator.empty(); });
    // As large as the height allows, and narrow enough to fit within the part of the picture's
    // place that lies inside the form's designed width (about nine tenths of it).
    auto widthAt = [&](int pixels) {
        QFont f = base;
        f.setPixelSize(pixels);
        const Typesetter t(f);
        // The 2 is the left margin where drawing starts, and the 4 added to a fraction is the
        // extra length of its bar. Both must match the numbers used for drawing below, or the fit
        // is judged on a wrong width.
        double w = 2;
        for (const Piece& piece : pieces)
            w += piece.denominator.empty() ? t.width(piece.runs)
                                           : std::max(t.width(piece.runs), t.width(piece.denominator)) + 4;
        return w;
    };
    // A fraction needs more height, so it starts smaller: a height of 60 gives 20 pixels with a
    // fraction and 27 without. The loop then steps down one pixel at a time and stops at 7, even
    // if the text is still too wide.
    int pixels = std::max(9, static_cast<int>(height() / (fraction ? 2.9 : 2.2)));
    while (pixels > 7 && widthAt(pixels) > width() * 0.9) --pixels;
    base.setPixelSize(pixels);
    Typesetter type(base);
    // The line's baseline: the middle of the picture, or the fraction bar's axis for a quotient.
    const double axis = height() / 2.0;
    // Centres the text box on the axis: with axis 30, ascent 20 and descent 5 a plain line gets
    // baseline 37.5 and reaches from 17.5 to 42.5. A quotient moves the line up by 0.3 of the
    // ascent.
    const double lineBaseline = axis + (type.ascent() - type.descent()) / 2.0 - (fraction ? type.ascent() * 0.3 : 0);
    double x = 2;
    for (const Piece& piece : pieces) {
        if (piece.denominator.empty()) {
            x = type.draw(p, piece.runs, x, lineBaseline);
            continue;
        }
        const double numerator = type.width(piece.runs), denominator = type.width(piece.denominator);
        // The bar extends 2 beyond the wider row on both sides, and the narrower row is centred on
        // it.
        const double w = std::max(numerator, denominator) + 4;
        const double bar = lineBaseline - type.ascent() * 0.3;
        // The numerator's baseline lies its descent plus 1 above the bar and the denominator's its
        // ascent plus 1 below, which keeps base-size letters off the bar.
        type.draw(p, piece.runs, x + (w - numerator) / 2, bar - type.descent() - 1);
        p.drawLine(QPointF(x, bar), QPointF(x + w, bar));
        type.draw(p, piece.denominator, x + (w - denominator) / 2, bar + type.ascent() + 1);
        x += w;
    }
}

}  // namespace kestravo3
