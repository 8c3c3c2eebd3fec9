/*
 * Draws the grid and turns mouse, wheel, key, focus and drag input into calls on the FlexGrid and
 * events raised through it. Input handlers change the grid by setCurrentCell, setSelection,
 * SetColWidth or SetTopRow, and relayout carries the grid's state back into the two scroll bars.
 * Painting reads the grid afresh: paintEvent picks the cells in view and paintCell draws one,
 * placing picture and text by the FlexGrid methods defined here. Between mouse events the view
 * keeps only the gesture in progress (a press on cells, a double click, a column being resized).
 * Event handlers run in the middle of this code and may leave grid_ null, so it is tested again
 * after some raises.
 */
#include "controls/grid/FlexGridView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "controls/grid/FlexGrid.h"
#include "controls/grid/ToolkitBoundary.h"
#include "platform/forms/DrawEdge.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VirtualKeys.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace automation = platform::automation;
namespace sc = automation::sysColor;

namespace {
enum MouseKind { Down, Move, Up };

// The place of a picture or text in a cell by an alignment (0-8: left, centre, right by three,
// top, centre, bottom within each; 9 general: left centre).
Qt::Alignment qtAlignment(int a, bool numeric) {
    // General alignment depends on the content: numbers go right, other text left. Pictures pass
    // numeric as false and so land left.
    if (a == 9) return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    if (a < 0 || a > 8) a = 0;
    const Qt::Alignment h = a < 3 ? Qt::AlignLeft : a < 6 ? Qt::AlignHCenter : Qt::AlignRight;
    // The quotient by three gives the column of the cell, the remainder the height in it: 7 is not
    // below 6, so right, and 7 % 3 = 1, so centred vertically. Values outside 0-9 have become 0,
    // left top.
    const int v = a % 3;
    return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}
}  // namespace

QPoint FlexGrid::picturePlace(const Cell& cell, const QRect& inner) const {
    // QRect::right() and bottom() are the last pixel inside, hence the + 1 below. With inner at x
    // 10 and 50 wide, a picture 20 wide lies at 10 + 15 = 25 when centred and at 59 + 1 - 20 = 40
    // at the right. A picture larger than the cell gets a place outside inner, and paintCell's
    // clip cuts it off.
    const QSize size = cell.picture ? cell.picture->image().size() : QSize();
    const Qt::Alignment a = qtAlignment(cell.pictureAlignment, false);
    int x = inner.x(), y = inner.y();
    if (a & Qt::AlignHCenter) x += (inner.width() - size.width()) / 2;
    else if (a & Qt::AlignRight) x = inner.right() + 1 - size.width();
    if (a & Qt::AlignVCenter) y += (inner.height() - size.height()) / 2;
    else if (a & Qt::AlignBottom) y = inner.bottom() + 1 - size.height();
    return {x, y};
}

QRect FlexGrid::textRectOf(const Cell& cell, const QRect& inner) const {
    // In an inner rectangle from 0 to 99, the text runs from 2 to 97. A picture 16 wide at the
    // left moves its start to 18; at the right the picture starts at 84 and the text ends at 82. A
    // centred picture takes no room, so the text is drawn over it. In a narrow cell the result can
    // have no width left, which paintCell tests before it draws text.
    QRect textRect = inner.adjusted(2, 1, -2, -1);
    if (!cell.picture || cell.picture->image().isNull()) return textRect;
    const int x = picturePlace(cell, inner).x(), width = cell.picture->image().width();
    const Qt::Alignment a = qtAlignment(cell.pictureAlignment, false);
    if (a & Qt::AlignLeft) textRect.setLeft(std::max(textRect.left(), x + width + 2));
    else if (a & Qt::AlignRight) textRect.setRight(std::min(textRect.right(), x - 2));
    return textRect;
}

int FlexGrid::textFlagsOf(int32_t r, int32_t c) const {
    const Cell& cl = cell(r, c);
    int align = cl.alignment;
    // 0 in a cell means that it has no alignment of its own, so the column decides; a cell in a
    // fixed row or a fixed column takes the column's fixed alignment.
    if (align == 0) align = r < FixedRows() || c < FixedCols() ? FixedAlignment(c) : ColAlignment(c);
    double number = 0;
    const bool numeric = automation::ParseNumericText(cl.text, number);
    int flags = static_cast<int>(qtAlignment(align, numeric));
    if (WordWrap()) flags |= Qt::TextWordWrap;
    return flags;
}

FlexGridView::FlexGridView(FlexGrid& grid, QWidget* parent) : QWidget(parent), grid_(&grid) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends moves only while a button is held; the resize cursor and MouseMove
    // need them at other times too.
    setMouseTracking(true);
    // Qt does not erase the widget before paintEvent, so a paint that returns early because Redraw
    // is False does not blank the grid.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_->hide();
    vbar_->hide();
    // A click on a bar must leave the focus with the grid, or it would raise LostFocus.
    hbar_->setFocusPolicy(Qt::NoFocus);
    vbar_->setFocusPolicy(Qt::NoFocus);
    connect(hbar_, &QScrollBar::valueChanged, this, [this] { onScrollBar(); });
    connect(vbar_, &QScrollBar::valueChanged, this, [this] { onScrollBar(); });
    // The starting size is in twips: at 96 dots per inch, 15 twips to the pixel, it is 127 by 76
    // pixels.
    resize(forms::twipsToPixels(1905), forms::twipsToPixels(1140));
}

QRect FlexGridView::cellArea() const {
    const int f = grid_ ? grid_->framePx() : 0;
    int w = width() - 2 * f, h = height() - 2 * f;
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // window is not yet shown, and the area would then come out too large.
    if (!vbar_->isHidden()) w -= vbar_->sizeHint().width();
    if (!hbar_->isHidden()) h -= hbar_->sizeHint().height();
    return QRect(f, f, std::max(0, w), std::max(0, h));
}

void FlexGridView::relayout() {
    // Showing, moving or setting the bars can lead back here or to onScrollBar; laying_ makes both
    // return at once until the layout is done.
    if (!grid_ || laying_) return;
    laying_ = true;
    FlexGrid& g = *grid_;
    setAcceptDrops(g.OLEDropMode() != 0);
    const int f = g.framePx();
    int totalW = 0, totalH = 0;
    for (int c = 0; c < g.Cols(); ++c) totalW += g.colWidthPx(c);
    for (int r = 0; r < g.Rows(); ++r) totalH += g.rowHeightPx(r);
    const int sb = g.ScrollBars();
    const int barW = vbar_->sizeHint().width(), barH = hbar_->sizeHint().height();
    bool needH = false, needV = false;
    // A bar shown for one direction takes room from the other, so a second pass counts it. With
    // 200 by 100 pixels, bars 16 thick and cells of 190 by 150, the first pass asks only for the
    // vertical bar; the second has 184 pixels of width left for 190 and asks for the horizontal
    // one too.
    for (int pass = 0; pass < 2; ++pass) {
        const int availW = width() - 2 * f - (needV ? barW : 0);
        const int availH = height() - 2 * f - (needH ? barH : 0);
        needH = (sb == 1 || sb == 3) && totalW > availW;
        needV = (sb == 2 || sb == 3) && totalH > availH;
    }
    hbar_->setVisible(needH);
    vbar_->setVisible(needV);
    // cellArea subtracts the bars that are not hidden, so their visibility must be set before this
    // call.
    const QRect area = cellArea();
    if (needH) hbar_->setGeometry(f, f + area.height(), area.width(), barH);
    if (needV) vbar_->setGeometry(f + area.width(), f, barW, area.height());
    {
        // These values come from the grid; unblocked, they would come back through valueChanged as
        // if the user had scrolled.
        const QSignalBlocker bh(hbar_), bv(vbar_);
        // The bars count rows and columns, not pixels, and 0 stands for the first scrollable one:
        // with 1 fixed row, TopRow 5 is the value 4. onScrollBar adds the fixed count back. The
        // range is set before the value, which would otherwise be cut to the old range.
        vbar_->setRange(0, std::max(0, g.lastTopRow() - g.FixedRows()));
        // A page is reckoned in rows of the default height, whatever the real heights are. The
        // inner max keeps a height of 0 pixels from being a divisor.
        vbar_->setPageStep(std::max(1, area.height() / std::max(1, g.cellPx(g.defaultRowHeight()))));
        vbar_->setValue(g.TopRow() - g.FixedRows());
        hbar_->setRange(0, std::max(0, g.lastLeftCol() - g.FixedCols()));
        hbar_->setPageStep(1);
        hbar_->setValue(g.LeftCol() - g.FixedCols());
    }
    laying_ = false;
    update();
}

void FlexGridView::onScrollBar() {
    atToolkitBoundary([&] {
        if (!grid_ || laying_) return;
        const int top = grid_->FixedRows() + vbar_->value();
        const int left = grid_->FixedCols() + hbar_->value();
        // Both bars end up here, so each direction is compared first and only the one that moved
        // is set.
        if (top != grid_->TopRow() && top < grid_->Rows()) grid_->SetTopRow(top);
        if (left != grid_->LeftCol() && left < grid_->Cols()) grid_->SetLeftCol(left);
    });
}

void FlexGridView::resizeEvent(QResizeEvent*) { relayout(); }

// --- painting -------------------------------------------------------------------------------

void FlexGridView::paintCell(QPainter& p, int r, int c, const QRect& rect) {
    FlexGrid& g = *grid_;
    const FlexGrid::Cell& cell = g.cell(r, c);
    const bool fixed = r < g.FixedRows() || c < g.FixedCols();
    // The selection may run up or left from the current cell: Row 5 with RowSel 2 covers rows 2 to
    // 5.
    const int r1 = std::min(g.Row(), g.RowSel()), r2 = std::max(g.Row(), g.RowSel());
    const int c1 = std::min(g.Col(), g.ColSel()), c2 = std::max(g.Col(), g.ColSel());
    const bool inSelection = r >= r1 && r <= r2 && c >= c1 && c <= c2;
    // The current cell keeps its ordinary colours within the selection, and fixed cells are not
    // highlighted. HighLight 2 shows the selection only while the view has the focus.
    const bool selected = !fixed && inSelection && !(r == g.Row() && c == g.Col()) &&
                          (g.HighLight() == 1 || (g.HighLight() == 2 && hasFocus()));
    const int lw = g.lineWidthPx();
    OleColor back = fixed ? g.BackColorFixed() : g.BackColor();
    OleColor fore = fixed ? g.ForeColorFixed() : g.ForeColor();
    // The order sets the rank: the cell's own colour replaces the grid's, and the selection's
    // colours replace both.
    if (cell.backColor) back = *cell.backColor;
    if (cell.foreColor) fore = *cell.foreColor;
    if (selected) {
        back = g.BackColorSel();
        fore = g.ForeColorSel();
    }
    const QRect inner(rect.x(), rect.y(), std::max(0, rect.width() - lw), std::max(0, rect.height() - lw));
    p.fillRect(inner, forms::toQColor(back));

    // Grid lines on the right and bottom; the 3D kinds add a line inside the top and left.
    const int lines = fixed ? g.GridLinesFixed() : g.GridLines();
    const QColor lineColour = forms::toQColor(fixed ? g.GridColorFixed() : g.GridColor());
    if (lines != 0 && lw > 0) {
        p.fillRect(QRect(rect.right() - lw + 1, rect.y(), lw, rect.height()), lineColour);
        p.fillRect(QRect(rect.x(), rect.bottom() - lw + 1, rect.width(), lw), lineColour);
        if (lines == 2 || lines == 3) {
            // Kind 3 has a dark top and left edge and looks sunken; kind 2 has a light one and
            // looks raised.
            const QColor tl = forms::toQColor(lines == 3 ? sc::ButtonShadow : sc::Highlight3D);
            p.fillRect(QRect(inner.x(), inner.y(), inner.width(), 1), tl);
            p.fillRect(QRect(inner.x(), inner.y(), 1, inner.height()), tl);
        }
    }

    const QRect textRect = g.textRectOf(cell, inner);
    if (cell.picture && !cell.picture->image().isNull()) {
        p.save();
        p.setClipRect(inner);
        p.drawImage(g.picturePlace(cell, inner), cell.picture->image());
        p.restore();
    }
    if (!cell.text.empty() && textRect.width() > 0) {
        const int flags = g.textFlagsOf(r, c);
        p.save();
        p.setClipRect(inner);
        p.setFont(g.cellFont(cell));
        p.setPen(forms::toQColor(fore));
        p.drawText(textRect, flags, QString::fromStdString(cell.text));
        p.restore();
    }
    // Code can make a fixed cell current; it then gets no focus rectangle. The rectangle does not
    // depend on the view having the focus.
    if (r == g.Row() && c == g.Col() && !fixed && g.FocusRect() != 0) {
        QPen pen(forms::toQColor(sc::WindowText));
        pen.setStyle(g.FocusRect() == 1 ? Qt::DotLine : Qt::SolidLine);
        pen.setWidth(g.FocusRect() == 2 ? 2 : 1);
        p.setPen(pen);
        // drawRect with a pen one pixel wide covers one pixel more than the rectangle's width and
        // height, so both are reduced by one to stay off the grid lines.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

void FlexGridView::paintEvent(QPaintEvent*) {
    // The return comes before notePaint, so paintCount counts only paints that drew something.
    if (!grid_ || !grid_->Redraw()) return;  // Redraw False paints nothing
    FlexGrid& g = *grid_;
    g.notePaint();
    QPainter p(this);
    p.fillRect(rect(), forms::toQColor(g.BackColorBkg()));
    const QRect area = cellArea();
    p.save();
    p.setClipRect(area);
    // Scrollable cells first, then the fixed ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < g.Rows(); ++r) {
            if (r >= g.FixedRows() && r < g.TopRow()) continue;
            const int y = g.rowTopPx(r), h = g.rowHeightPx(r);
            if (h <= 0) continue;
            // Tops increase with the row number, so the first scrollable row below the area ends
            // the loop. A fixed row there is only passed over. Columns are treated alike.
            if (y > area.bottom()) {
                if (r >= g.FixedRows()) break;
                continue;
            }
            for (int c = 0; c < g.Cols(); ++c) {
                if (c >= g.FixedCols() && c < g.LeftCol()) continue;
                const bool fixed = r < g.FixedRows() || c < g.FixedCols();
                // A cell counts as fixed by its row or its column: with 1 fixed row, cell (0, 3)
                // waits for the second pass.
                if (fixed != (pass == 1)) continue;
                const int x = g.colLeftPx(c), w = g.colWidthPx(c);
                if (w <= 0) continue;
                if (x > area.right()) {
                    if (c >= g.FixedCols()) break;
                    continue;
                }
                paintCell(p, r, c, QRect(x, y, w, h));
            }
        }
    }
    p.restore();
    // With both bars shown, neither covers the corner between them. It and the border lie outside
    // the cell area, so they are drawn after the clip is lifted.
    if (!hbar_->isHidden() && !vbar_->isHidden())
        p.fillRect(QRect(area.right() + 1, area.bottom() + 1, vbar_->width(), hbar_->height()),
                   forms::toQColor(sc::ButtonFace));
    if (g.BorderStyle() != 0) {
        if (g.Appearance() == 1) {
            forms::drawEdge(p, 0, 0, width(), height(), forms::edges::EDGE_SUNKEN, forms::edges::BF_RECT);
        } else {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
}

// --- mouse ----------------------------------------------------------------------------------

int FlexGridView::resizeColumnAt(QPoint pos) const {
    FlexGrid& g = *grid_;
    // Bit 1 allows column resizing: 1 and 3 have it, 2 does not. The caller has checked grid_.
    if (!(g.AllowUserResizing() & 1)) return -1;
    const int r = g.rowAt(pos.y());
    if (r < 0 || r >= g.FixedRows()) return -1;
    for (int c = 0; c < g.Cols(); ++c) {
        if (c >= g.FixedCols() && c < g.LeftCol()) continue;
        const int right = g.colLeftPx(c) + g.colWidthPx(c);
        // An edge can be grabbed within 2 pixels on either side: one at 100 answers from 98 to
        // 102. A hidden column offers no edge.
        if (g.colWidthPx(c) > 0 && std::abs(pos.x() - right) <= 2) return c;
    }
    return -1;
}

void FlexGridView::mouseEventOf(QMouseEvent* e, int kind) {
    FlexGrid& g = *grid_;
    // A move has no button of its own in Qt, so it reports the buttons held; a press or release
    // reports the one that changed.
    int16_t button = kind == Move ? forms::mouseButtonsOf(e->buttons()) : forms::mouseButtonOf(e->button());
    int16_t shift = forms::shiftStateOf(e->modifiers());
    float x = g.cellTwipsF(e->position().x()), y = g.cellTwipsF(e->position().y());
    if (kind == Down) g.MouseDown.raise(button, shift, x, y);
    else if (kind == Move) g.MouseMove.raise(button, shift, x, y);
    else g.MouseUp.raise(button, shift, x, y);
}

void FlexGridView::mousePressEvent(QMouseEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        FlexGrid& g = *grid_;
        setFocus(Qt::MouseFocusReason);
        const QPoint pos = e->position().toPoint();
        pressedOnCells_ = false;
        afterDoubleClick_ = false;
        // A press on a column edge starts a resize and leaves the current cell and the selection
        // alone.
        resizingCol_ = e->button() == Qt::LeftButton ? resizeColumnAt(pos) : -1;
        if (resizingCol_ >= 0) {
            resizeStartX_ = pos.x();
            resizeStartWidth_ = g.colWidthPx(resizingCol_);
        } else {
            int r = g.rowAt(pos.y()), c = g.colAt(pos.x());
            // The mouse cell is noted before the current cell changes, so handlers of that change
            // already read the new MouseRow and MouseCol. A point off the cells is noted as 0.
            g.noteMouse(std::max(r, 0), std::max(c, 0));
            if (r >= 0 && c >= 0 && g.Rows() > g.FixedRows() && g.Cols() > g.FixedCols()) {
                // Clicks keep to the scrollable area.
                r = std::max(r, g.FixedRows());
                c = std::max(c, g.FixedCols());
                // A press on a heading counts too. With 1 fixed row a click on (0, 3) selects (1,
                // 3) and still ends in a Click.
                pressedOnCells_ = true;
                if ((e->modifiers() & Qt::ShiftModifier)) g.setSelection(r, c);
                else g.setCurrentCell(r, c);
                g.scrollIntoView(r, c);
            }
        }
        // MouseDown comes last, so its handler sees the new current cell.
        if (grid_) mouseEventOf(e, Down);
    });
}

void FlexGridView::mouseMoveEvent(QMouseEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        FlexGrid& g = *grid_;
        const QPoint pos = e->position().toPoint();
        if (resizingCol_ >= 0 && (e->buttons() & Qt::LeftButton)) {
            // The width is reckoned from the press, not from the last move, so rounding to twips
            // does not add up. Pressed at x 100 on a column 80 wide, x 60 gives 40; x 10 would
            // give -10, so the width becomes 0 and the column is hidden.
            const int w = std::max(0, resizeStartWidth_ + pos.x() - resizeStartX_);
            g.SetColWidth(resizingCol_, g.cellTwips(w));
        } else {
            setCursor(resizeColumnAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
            const int r = g.rowAt(pos.y()), c = g.colAt(pos.x());
            g.noteMouse(std::max(r, 0), std::max(c, 0));
            // Only a drag that began on the cells extends the selection; while the mouse is off
            // the cells the selection stays as it was.
            if (pressedOnCells_ && (e->buttons() & Qt::LeftButton) && r >= 0 && c >= 0)
                g.setSelection(std::max(r, g.FixedRows()), std::max(c, g.FixedCols()));
        }
        mouseEventOf(e, Move);
    });
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        // Taken before the flags are cleared, which in turn happens before any handler runs.
        // Neither the end of a resize nor the release after a double click raises Click, so a
        // double click gives Click, DblClick and then only MouseUp.
        const bool click = pressedOnCells_ && !afterDoubleClick_ && resizingCol_ < 0;
        resizingCol_ = -1;
        pressedOnCells_ = false;
        mouseEventOf(e, Up);
        if (click && grid_) grid_->Click.raise();
    });
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        // Qt sends this in place of the second press, so no MouseDown is raised for it.
        // pressedOnCells_ lets a drag from here extend the selection.
        afterDoubleClick_ = true;
        pressedOnCells_ = true;
        if (e->button() == Qt::LeftButton) grid_->DblClick.raise();
    });
}

void FlexGridView::wheelEvent(QWheelEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        // 120 is one notch of a common wheel; a smaller turn gives 0 and does nothing.
        const int steps = e->angleDelta().y() / 120;
        if (steps == 0) return;
        // One notch moves three rows: from TopRow 10 up to 7 or down to 13. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp requires, when there
        // are no scrollable rows.
        const int top = std::clamp(grid_->TopRow() - 3 * steps, grid_->FixedRows(),
                                   std::max(grid_->FixedRows(), grid_->Rows() - 1));
        grid_->SetTopRow(top);
    });
}

// --- keys and focus -------------------------------------------------------------------------

bool FlexGridView::moveByKey(int16_t code, bool extend) {
    FlexGrid& g = *grid_;
    if (g.Rows() <= g.FixedRows() || g.Cols() <= g.FixedCols()) return false;
    // With Shift the far end of the selection moves and the current cell stays as its anchor.
    int r = extend ? g.RowSel() : g.Row();
    int c = extend ? g.ColSel() : g.Col();
    const int minR = g.FixedRows(), maxR = g.Rows() - 1, minC = g.FixedCols(), maxC = g.Cols() - 1;
    // A page leaves out the fixed rows, which stay in view: 240 pixels of 16-pixel rows hold 15,
    // less 1 fixed, so 14. It is at least 1, so the key still moves in a low grid.
    const int page = std::max(1, cellArea().height() / std::max(1, g.cellPx(g.defaultRowHeight())) - g.FixedRows());
    auto stepRow = [&](int from, int dir) {
        // Hidden rows are stepped over: with 4 and 5 hidden, Down goes from 3 to 6. If no shown
        // row follows, the cell stays where it was.
        int to = from + dir;
        while (to >= minR && to <= maxR && g.rowHeightPx(to) == 0) to += dir;
        return (to < minR || to > maxR) ? from : to;
    };
    auto stepCol = [&](int from, int dir) {
        int to = from + dir;
        while (to >= minC && to <= maxC && g.colWidthPx(to) == 0) to += dir;
        return (to < minC || to > maxC) ? from : to;
    };
    switch (code) {
    case forms::keys::Up: r = stepRow(r, -1); break;
    case forms::keys::Down: r = stepRow(r, 1); break;
    case forms::keys::Left: c = stepCol(c, -1); break;
    case forms::keys::Right: c = stepCol(c, 1); break;
    case forms::keys::PageUp: r = std::max(minR, r - page); break;
    case forms::keys::PageDown: r = std::min(maxR, r + page); break;
    case forms::keys::Home: c = minC; break;
    case forms::keys::End: c = maxC; break;
    default: return false;
    }
    // The start may be a fixed cell that code made current. With 1 fixed row and column, Left from
    // (0, 2) gives row 0, which becomes 1, so the cell is (1, 1).
    r = std::clamp(r, minR, maxR);
    c = std::clamp(c, minC, maxC);
    if (extend) g.setSelection(r, c);
    else g.setCurrentCell(r, c);
    if (grid_) grid_->scrollIntoView(r, c);
    return true;
}

void FlexGridView::keyPressEvent(QKeyEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        int16_t code = forms::keyCodeOf(*e);
        int16_t shift = forms::shiftStateOf(e->modifiers());
        if (code != 0) {
            grid_->KeyDown.raise(code, shift);
            if (!grid_) return;
            // KeyDown gets the code by reference: a handler that sets it to 0 stops the move, and
            // one that changes it moves by the other key. KeyPress below is worked out from the Qt
            // event and comes either way.
            if (code != 0) moveByKey(code, (shift & 1) != 0);
        }
        if (!grid_) return;
        // A key with Ctrl (a command such as Ctrl+C or Ctrl+V) types no character into a cell.
        const bool command = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
        // Ctrl with Alt is not taken as a command, since AltGr arrives that way on Windows and
        // types characters such as @.
        int16_t ascii = command ? int16_t{0} : forms::keyAsciiOf(*e);
        if (ascii != 0) grid_->KeyPress.raise(ascii);
    });
}

void FlexGridView::keyReleaseEvent(QKeyEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_) return;
        int16_t code = forms::keyCodeOf(*e);
        int16_t shift = forms::shiftStateOf(e->modifiers());
        if (code != 0) grid_->KeyUp.raise(code, shift);
    });
}

void FlexGridView::focusInEvent(QFocusEvent*) {
    atToolkitBoundary([&] {
        if (grid_) grid_->GotFocus.raise();
        // The selection's highlight can depend on the focus (HighLight 2), so both focus events
        // repaint.
        update();
    });
}

void FlexGridView::focusOutEvent(QFocusEvent*) {
    atToolkitBoundary([&] {
        if (grid_) grid_->LostFocus.raise();
        update();
    });
}

// --- OLE drag and drop ----------------------------------------------------------------------

namespace {
FlexGridView::DragRunner& dragRunner() {
    // One runner serves all views and is made at its first use. While it is empty, startDrag runs
    // Qt's own drag.
    static FlexGridView::DragRunner r;
    return r;
}
}  // namespace

void FlexGridView::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

void FlexGridView::startDrag() {
    if (!grid_) return;
    FlexGrid::DataPtr data = grid_->selectionData();
    int32_t allowed = 3;  // copy and move
    // The handler may exchange the data, change its text or narrow the allowed effects, so all
    // three are read only after this.
    grid_->OLEStartDrag.raise(data, allowed);
    // A handler may have put in an object of another kind; the cast then gives null and the drag
    // carries no text.
    auto* object = dynamic_cast<DataObject*>(data.get());
    auto* mime = new QMimeData;
    if (object && object->text()) mime->setText(QString::fromStdString(*object->text()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropActions actions = (allowed & 2) ? (Qt::CopyAction | Qt::MoveAction) : Qt::CopyAction;
    // The runner stands in for exec and must return the action that was carried out.
    const Qt::DropAction done = dragRunner() ? dragRunner()(*drag, actions) : drag->exec(actions);
    int32_t effect = done == Qt::MoveAction ? 2 : done == Qt::CopyAction ? 1 : 0;
    // exec runs an event loop until the drop, in which the grid may go away. An effect of 0 tells
    // the handler that nothing was dropped.
    if (grid_) grid_->OLECompleteDrag.raise(effect);
}

namespace {
FlexGrid::DataPtr dataOf(const QMimeData* mime) {
    auto data = std::make_shared<DataObject>();
    // Only text is carried over; for other content the handlers get an object without data.
    if (mime && mime->hasText()) data->SetData(automation::Variant(mime->text().toStdString()), int16_t{1});
    return data;
}
Qt::DropAction actionOf(int32_t effect) {
    // Move wins when both bits are set: 3 gives a move.
    return effect & 2 ? Qt::MoveAction : effect & 1 ? Qt::CopyAction : Qt::IgnoreAction;
}
}  // namespace

void FlexGridView::dragEnterEvent(QDragEnterEvent* e) {
    if (!grid_ || grid_->OLEDropMode() == 0) return e->ignore();
    // Qt sends moves and the drop only after the enter was accepted, so it is accepted here, and
    // OLEDragOver decides place by place.
    e->acceptProposedAction();
}

void FlexGridView::dragMoveEvent(QDragMoveEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_ || grid_->OLEDropMode() == 0) return e->ignore();
        auto data = dataOf(e->mimeData());
        FlexGrid::DataPtr d = data;
        // Copy is the offer; the handler may set 2 for a move or 0 to refuse this place.
        int32_t effect = 1;
        int16_t button = forms::mouseButtonsOf(e->buttons()), shift = forms::shiftStateOf(e->modifiers()), state = 2;
        float x = grid_->cellTwipsF(e->position().x()), y = grid_->cellTwipsF(e->position().y());
        grid_->OLEDragOver.raise(d, effect, button, shift, x, y, state);
        e->setDropAction(actionOf(effect));
        // acceptProposedAction would put the source's proposed action back in place of the
        // handler's choice.
        if (effect) e->accept();
        else e->ignore();
    });
}

void FlexGridView::dragLeaveEvent(QDragLeaveEvent*) {
    atToolkitBoundary([&] {
        if (!grid_ || grid_->OLEDropMode() == 0) return;
        // Leaving reports state 1, where a move reports 2, with an empty data object and zeros for
        // buttons and place.
        FlexGrid::DataPtr d = std::make_shared<DataObject>();
        int32_t effect = 0;
        int16_t button = 0, shift = 0, state = 1;
        float x = 0, y = 0;
        grid_->OLEDragOver.raise(d, effect, button, shift, x, y, state);
    });
}

void FlexGridView::dropEvent(QDropEvent* e) {
    atToolkitBoundary([&] {
        if (!grid_ || grid_->OLEDropMode() == 0) return e->ignore();
        FlexGrid::DataPtr d = dataOf(e->mimeData());
        int32_t effect = 1;
        int16_t button = forms::mouseButtonsOf(e->buttons()), shift = forms::shiftStateOf(e->modifiers());
        float x = grid_->cellTwipsF(e->position().x()), y = grid_->cellTwipsF(e->position().y());
        grid_->OLEDragDrop.raise(d, effect, button, shift, x, y);
        // The handler's last effect goes back to the drag's source as the result of the drop.
        e->setDropAction(actionOf(effect));
        e->accept();
    });
}

}  // namespace OVIGrid
