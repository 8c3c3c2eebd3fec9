#pragma once
// A grid's cells for the legibility check of a window: every shown cell's text within its
// column's text room (whole words, where the grid wraps, within the row's height too).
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
        }
    }
    return true;
}

}  // namespace OVIGrid::testing
