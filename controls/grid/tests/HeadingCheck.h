#pragma once
// A check of the tests that draw grids: which texts of a grid's fixed rows do not show whole in
// their cells as drawn (a word wider than its text room, or more wrapped lines than fit).
#include <QFontMetrics>
#include <QStringList>

#include <string>
#include <vector>

#include "controls/grid/FlexGrid.h"

namespace OVIGrid::testing {

inline std::vector<std::string> cutHeadings(const FlexGrid& grid) {
    std::vector<std::string> cut;
    const int lw = grid.lineWidthPx();
    for (int32_t r = 0; r < grid.FixedRows() && r < grid.Rows(); ++r) {
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            const FlexGrid::Cell& cell = grid.cell(r, c);
            if (cell.text.empty() || grid.rowHeightPx(r) == 0 || grid.colWidthPx(c) == 0) continue;
            const QRect inner(0, 0, grid.colWidthPx(c) - lw, grid.rowHeightPx(r) - lw);
            const QRect room = grid.textRectOf(cell, inner);
            const QFontMetrics fm(grid.cellFont(cell));
            const QString text = QString::fromStdString(cell.text);
            // Words as the line breaks take them: the leading blanks stay with the first word.
            const QString lead = text.left(static_cast<int>(text.size() - text.trimmed().size()));
            QStringList words = text.trimmed().split(' ', Qt::SkipEmptyParts);
            bool whole = true;
            if (!grid.WordWrap()) words = QStringList{text.trimmed()};
            for (int i = 0; i < words.size(); ++i)
                if (fm.horizontalAdvance(i == 0 ? lead + words[i] : words[i]) > room.width()) whole = false;
            const int wrap = grid.WordWrap() ? Qt::TextWordWrap : 0;
            const QRect lines =
                fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::AlignLeft | Qt::AlignTop | wrap, text);
            if (lines.height() > room.height()) whole = false;
            if (!whole) cut.push_back(cell.text);
        }
    }
    return cut;
}

}  // namespace OVIGrid::testing
