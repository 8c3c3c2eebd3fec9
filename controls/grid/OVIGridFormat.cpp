// The grid control's formatting helpers: blocks of colour, column widths from texts, pictures
// from a host's image list, clearing texts, one cell's alignment or boldness, the scroll bars
// shown now, an OLE drag and the Updated event. Each keeps its own Redraw and mbNoCellEvents
// handling and its own order of putting back the current cell.
#include <QFontMetricsF>

#include "controls/grid/GridSurface.h"
#include "controls/grid/OVIGrid.h"
#include "controls/grid/modToolTip.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::CallKind;
using automation::Variant;

namespace {
int32_t nearest(double v) { return automation::RoundHalfEvenToLong(v); }
}  // namespace

// The pixel advance becomes twips and is divided by the cell scale, so the result can go straight
// to SetColWidth. An advance of 40 pixels at 15 twips each and a scale of 1.25 gives 600 / 1.25 =
// 480.
double OVIGrid::TextWidth(const std::string& text) const {
    // The surface's own font, whatever the grid's Font is.
    const QFontMetricsF fm(surface_->font());
    return fm.horizontalAdvance(QString::fromStdString(text)) * forms::twipsPerPixel / flex_->cellScale();
}

void OVIGrid::OLEDrag() { flex_->OLEDrag(); }

// Colours a block by selecting it and setting the cell colour once. Only the block's first cell is
// compared with iColor: if it has that colour already, the rest is left as it is, so a block of
// mixed colours needs bForce.
void OVIGrid::fill(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor, bool bForce, bool background) {
    if (iC2 < iC1 || iR2 < iR1) return;
    mbNoCellEvents = true;
    const bool redraw = flex_->Redraw();
    if (redraw) flex_->SetRedraw(false);
    const int32_t col = flex_->Col(), row = flex_->Row();
    // The cell colours belong to the current cell, so the corner has to be current before the
    // colour is read. Setting Col and Row also leaves a selection of one cell, so ColSel and
    // RowSel are needed only for a larger block.
    flex_->SetCol(iC1);
    flex_->SetRow(iR1);
    const OleColor now = background ? flex_->CellBackColor() : flex_->CellForeColor();
    if (now != iColor || bForce) {
        const int32_t fillStyle = flex_->FillStyle();
        // Fill style 1 spreads a cell setting over the whole selection; with style 0 just the
        // current cell would take the colour.
        flex_->SetFillStyle(1);
        if (iC1 != iC2) flex_->SetColSel(iC2);
        if (iR1 != iR2) flex_->SetRowSel(iR2);
        if (background) flex_->SetCellBackColor(iColor);
        else flex_->SetCellForeColor(iColor);
        flex_->SetFillStyle(fillStyle);
    }
    // The current cell goes back while Redraw is still off, so its travel is not seen. Just Col
    // and Row were saved, so a larger selection is not brought back.
    flex_->SetCol(col);
    flex_->SetRow(row);
    if (redraw) flex_->SetRedraw(true);
    mbNoCellEvents = false;
}

void OVIGrid::FillBackground(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor,
                             const std::optional<bool>& bForce) {
    fill(iR1, iR2, iC1, iC2, iColor, bForce.value_or(false), true);
}

void OVIGrid::FillForeground(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor,
                             const std::optional<bool>& bForce) {
    fill(iR1, iR2, iC1, iC2, iColor, bForce.value_or(false), false);
}

// Shares the width right of StartCol evenly, then lets headers or MinWidth widen it. w lives
// through the loop, so a widened value passes on: from 1250, a second column whose header needs
// 1500 gives 1250, 1500 and then at least 1500 for later columns, if MaxWidth allows it.
void OVIGrid::EvenGridColumns(const std::optional<int32_t>& StartColArg, const std::optional<float>& MinWidthArg,
                              const std::optional<bool>& UseTextWidthArg, const std::optional<float>& MaxWidthArg) {
    const int32_t StartCol = StartColArg.value_or(0);
    const float MinWidth = MinWidthArg.value_or(0), MaxWidth = MaxWidthArg.value_or(0);
    const bool UseTextWidth = UseTextWidthArg.value_or(true);
    const bool redraw = flex_->Redraw();
    if (redraw) flex_->SetRedraw(false);
    if (StartCol < flex_->Cols()) {
        const double gridWidth = flex_->cellTwips(flex_->widget()->width());
        // A grid 5280 twips wide with four columns and StartCol 0 at position 0 gives (5280 - 280
        // - 0) / 4 = 1250. The test above keeps the divisor at 1 or more.
        float w = static_cast<float>(((gridWidth - 280) - flex_->ColPos(StartCol)) / (flex_->Cols() - StartCol));
        for (int32_t c = StartCol; c < flex_->Cols(); ++c) {
            const std::string header = flex_->TextMatrix(0, c);
            // A column measured by its header ignores MinWidth; the minimum counts for columns
            // with an empty header, or for each column when UseTextWidth is false.
            if (!header.empty() && UseTextWidth) {
                const double t = TextWidth(header) + 200;
                if (w <= t && t > 0) w = static_cast<float>(t);
            } else if (w <= MinWidth && MinWidth > 0) {
                w = MinWidth;
            }
            // Zero or less comes out when StartCol begins past the usable width; such a column
            // keeps the width it has.
            if (w > 0) {
                // The cap comes last and so wins over header and minimum; as w itself is cut,
                // later columns start from the capped width.
                if (MaxWidth > 0 && w > MaxWidth) w = MaxWidth;
                flex_->SetColWidth(c, nearest(w));
            }
        }
    }
    if (redraw) flex_->SetRedraw(true);
}

void OVIGrid::InitTextWidth() {
    const bool redraw = flex_->Redraw();
    if (redraw) flex_->SetRedraw(false);
    for (int32_t c = 0; c < flex_->Cols(); ++c) {
        const std::string header = flex_->TextMatrix(0, c);
        if (!header.empty()) flex_->SetColWidth(c, nearest(TextWidth(header) + 200));
    }
    if (redraw) flex_->SetRedraw(true);
}

void OVIGrid::SetMaxColumnWidth(int32_t Col, const std::optional<float>& AddWidth,
                                const std::optional<float>& MinWidthArg, const std::optional<float>& MaxWidthArg,
                                const std::optional<bool>& bDropDown) {
    double m = 0;
    bool found = false;
    if (bDropDown.value_or(false)) {
        for (const auto& l : *mcolLookups) {
            if (!l->Value().empty() && l->Column() == Col) {
                found = true;
                m = std::max(m, TextWidth(l->Value()));
            }
        }
    }
    // Cells count only when no non-empty lookup value was measured; a longer cell text does not
    // widen a column sized from its lookups.
    if (!found) {
        for (int32_t r = 0; r < flex_->Rows(); ++r) {
            const std::string t = flex_->TextMatrix(r, Col);
            if (!t.empty()) m = std::max(m, TextWidth(t));
        }
    }
    const double MinWidth = MinWidthArg.value_or(0), MaxWidth = MaxWidthArg.value_or(0);
    // A widest text of 900 with AddWidth left out gives 1200. A MinWidth of 1500 raises that to
    // 1500, a MaxWidth of 1000 cuts it to 1000. When the minimum applies the maximum is not looked
    // at, so MinWidth wins over a smaller MaxWidth.
    double w = m + AddWidth.value_or(300);
    if (MinWidth > 0 && w < MinWidth) w = MinWidth;
    else if (MaxWidth > 0 && w > MaxWidth) w = MaxWidth;
    flex_->SetColWidth(Col, nearest(w));
}

void OVIGrid::putGridPicture(const std::shared_ptr<automation::Dispatch>& Iml, int32_t iRow, int32_t iCol,
                             const Variant& Key, bool bClear, int16_t alignment) {
    mbNoCellEvents = true;
    const int32_t row = flex_->Row(), col = flex_->Col();
    const bool rowDiffers = iRow != row, colDiffers = iCol != col;
    if (rowDiffers) flex_->SetRow(iRow);
    if (colDiffers) flex_->SetCol(iCol);
    if (bClear) {
        // Clearing leaves the alignment alone and does not use Iml or Key, so both may be missing.
        flex_->SetCellPicture(nullptr);
    } else {
        flex_->SetCellPictureAlignment(alignment);
        // Iml.ListImages(Key).Picture, late-bound on whatever Iml is.
        if (!Iml) throw automation::ComError(automation::errors::ObjectRequired, "OVIGrid", "Object required");
        auto images = Iml->invoke("ListImages", CallKind::PropertyGet).toObject();
        if (!images) throw automation::ComError(automation::errors::ObjectRequired, "OVIGrid", "Object required");
        // The list's default member is called with the key, which is what ListImages(Key) stands
        // for.
        auto image = images->invoke(automation::dispids::Value, CallKind::Method, {Key}).toObject();
        if (!image) throw automation::ComError(automation::errors::ObjectRequired, "OVIGrid", "Object required");
        flex_->SetCellPicture(forms::pictureOf(image->invoke("Picture", CallKind::PropertyGet)));
    }
    if (rowDiffers) flex_->SetRow(row);
    if (colDiffers) flex_->SetCol(col);
    mbNoCellEvents = false;
}

void OVIGrid::SetGridPicture(const std::shared_ptr<automation::Dispatch>& Iml, int32_t iRow, int32_t iCol,
                             const Variant& Key, const std::optional<bool>& bClear) {
    putGridPicture(Iml, iRow, iCol, Key, bClear.value_or(false), 1);
}

void OVIGrid::SetGridPictureEx(int32_t iRow, int32_t iCol,
                               const std::optional<std::shared_ptr<automation::Dispatch>>& Iml,
                               const std::optional<Variant>& Key, const std::optional<bool>& bClear,
                               const std::optional<int32_t>& ai_PictureAlignment) {
    // Narrowed to 16 bits first: a value such as 40000 raises an overflow while the grid is still
    // untouched.
    const int16_t alignment = Variant(ai_PictureAlignment.value_or(0)).toInteger();
    putGridPicture(Iml.value_or(nullptr), iRow, iCol, Key.value_or(Variant::missing()), bClear.value_or(false),
                   alignment);
}

bool OVIGrid::MyVisibleHScroll() const { return HasHScrollBar(flex_->hWnd()); }
bool OVIGrid::MyVisibleVScroll() const { return HasVScrollBar(flex_->hWnd()); }

// Empties a block by selecting it and writing one empty text. With 10 rows and 5 columns, a start
// at row 1, column 2 and no end given clears rows 1 to 9 of columns 2 to 4.
void OVIGrid::ClearText(const std::optional<int32_t>& ai_StartRow, const std::optional<int32_t>& ai_StartCol,
                        const std::optional<int32_t>& ai_EndRow, const std::optional<int32_t>& ai_EndCol) {
    const int32_t fillStyle = flex_->FillStyle(), row = flex_->Row(), col = flex_->Col();
    flex_->SetRedraw(false);
    // Row and Col come before RowSel and ColSel, since setting them collapses the selection to one
    // cell.
    flex_->SetRow(ai_StartRow.value_or(0));
    flex_->SetCol(ai_StartCol.value_or(0));
    const int32_t endRow = ai_EndRow.value_or(-1), endCol = ai_EndCol.value_or(-1);
    flex_->SetRowSel(endRow == -1 ? flex_->Rows() - 1 : endRow);
    flex_->SetColSel(endCol == -1 ? flex_->Cols() - 1 : endCol);
    flex_->SetFillStyle(1);
    flex_->SetText("");
    flex_->SetRow(row);
    flex_->SetCol(col);
    flex_->SetFillStyle(fillStyle);
    flex_->SetRedraw(true);
}

// Runs apply with the given cell current, then goes back to the old one. As in ClearText, Redraw
// ends switched on whatever it was on entry, and mbNoCellEvents is not set.
template <class F>
void OVIGrid::atCell(int32_t ai_Row, int32_t ai_Col, F&& apply) {
    const int32_t row = flex_->Row(), col = flex_->Col();
    flex_->SetRedraw(false);
    flex_->SetRow(ai_Row);
    flex_->SetCol(ai_Col);
    apply();
    flex_->SetRow(row);
    flex_->SetCol(col);
    flex_->SetRedraw(true);
}

void OVIGrid::SetCellAlignment(int32_t ai_Row, int32_t ai_Col, int32_t ai_Alignment) {
    const int16_t alignment = Variant(ai_Alignment).toInteger();  // overflows before anything moves
    atCell(ai_Row, ai_Col, [&] { flex_->SetCellAlignment(alignment); });
}

void OVIGrid::SetCellBold(int32_t ai_Row, int32_t ai_Col, bool value) {
    atCell(ai_Row, ai_Col, [&] { flex_->SetCellFontBold(value); });
}

void OVIGrid::CallEventUpdated() { raise(gridEvents::Updated); }

}  // namespace OVIGrid
