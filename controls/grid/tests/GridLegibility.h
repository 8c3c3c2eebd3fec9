#pragma once
// A grid's cells for the legibility check of a window: every shown cell's text within its
// column's text room (whole words, where the grid wraps, within the row's height too), and, in
// a direction the grid cannot scroll (no scroll bar allowed there), within the area the grid
// shows its cells in: a cell there that lies past the grid's edge cannot be reached.
#include <QFontMetrics>

#include <string>
#include <vector>

#include "controls/grid/FlexGrid.h"
#include "controls/grid/FlexGridView.h"
#include "platform/forms/tests/LegibleText.h"

namespace OVIGrid::testing {

inline bool checkGridCells(QWidget& w, std::vector<std::string>& out) {
    auto* view = dynamic_cast<FlexGridView*>(&w);
    if (!view || !view->grid()) return false;
    const FlexGrid& g = *view->grid();
    const int lw = g.lineWidthPx();
    const QRect area = view->cellArea();
    const bool scrollsAcross = g.ScrollBars() == 1 || g.ScrollBars() == 3;
    const bool scrollsDown = g.ScrollBars() == 2 || g.ScrollBars() == 3;
    for (int32_t r = 0; r < g.Rows(); ++r) {
        if (g.rowHeightPx(r) == 0) continue;
        for (int32_t c = 0; c < g.Cols(); ++c) {
            const FlexGrid::Cell& cell = g.cell(r, c);
            if (cell.text.empty() || g.colWidthPx(c) == 0) continue;
            const QRect inner(0, 0, std::max(0, g.colWidthPx(c) - lw), std::max(0, g.rowHeightPx(r) - lw));
            const QRect room = g.textRectOf(cell, inner);
            const QFontMetrics fm(g.cellFont(cell));
            const QString text = QString::fromStdString(cell.text);
            const QRect needed =
                fm.boundingRect(QRect(0, 0, std::max(1, room.width()), 1 << 20),
                                Qt::AlignLeft | Qt::AlignTop | (g.WordWrap() ? Qt::TextWordWrap : 0), text);
            const std::string where = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
            if (needed.width() > room.width() + 1)
                platform::forms::testing::noteCut(out, w, text + QString::fromStdString(" cell " + where),
                                                  needed.width(), room.width());
            else if (needed.height() > room.height() + 3)
                platform::forms::testing::noteCut(out, w, text + QString::fromStdString(" cell " + where + " height"),
                                                  needed.height(), room.height());
            // Where the text is drawn in the grid as it stands (scrolled away: not reachable
            // without a scroll bar either).
            const bool scrolledAwayDown = r >= g.FixedRows() && r < g.TopRow();
            const bool scrolledAwayAcross = c >= g.FixedCols() && c < g.LeftCol();
            const QRect cellRect(g.colLeftPx(c), g.rowTopPx(r), g.colWidthPx(c), g.rowHeightPx(r));
            const QRect place = g.textRectOf(cell, cellRect.adjusted(0, 0, -lw, -lw));
            const QRect drawn = fm.boundingRect(place, g.textFlagsOf(r, c), text).intersected(place);
            if (!scrollsAcross && (scrolledAwayAcross || drawn.left() < area.left() - 1 || drawn.right() > area.right() + 1))
                platform::forms::testing::noteCut(out, w, text + QString::fromStdString(" cell " + where + " past the grid's right edge"),
                                                  drawn.right() + 1, area.right() + 1);
            if (!scrollsDown && (scrolledAwayDown || drawn.top() < area.top() - 1 || drawn.bottom() > area.bottom() + 1))
                platform::forms::testing::noteCut(out, w, text + QString::fromStdString(" cell " + where + " past the grid's bottom edge"),
                                                  drawn.bottom() + 1, area.bottom() + 1);
        }
    }
    return true;
}

}  // namespace OVIGrid::testing
