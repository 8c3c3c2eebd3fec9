/*
 * Holds the cells, selection, scroll position and formats of an editable grid, and exposes them to
 * automation callers by member name. Setters check their input, change the shared state, bring it
 * back into range where sizes changed, and then call changed for a new layout or repaint for a
 * redraw. The attached FlexGridView supplies the visible area, which the scroll limits and
 * visibility tests are worked out from. Sizes are kept in twips and turned into pixels through one
 * cell scale. Cells, row records and column records are parallel vectors, so each insert, removal
 * or move must treat them alike.
 */
#include "controls/grid/FlexGrid.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "controls/grid/FlexGridView.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace automation = platform::automation;
using automation::ComError;
using automation::Variant;

namespace {

// Gives each error raised in this file the same source name, so callers can tell the grid's errors
// by it.
[[noreturn]] void raise(int32_t number, const char* description) { throw ComError(number, "MSFlexGrid", description); }

// Shared by the cell, picture, column and fixed alignments. Setters call it before they write, so
// a rejected value leaves the grid unchanged.
int16_t checkedAlignment(int16_t v) {
    if (v < 0 || v > 9) raise(flexErrors::InvalidValue, "Invalid property value");
    return v;
}

}  // namespace

// --- data object ----------------------------------------------------------------------------

Variant DataObject::GetData(const std::optional<int16_t>& format) const {
    // An omitted format means the same as 1. Another format, or no stored text, gives an empty
    // Variant and no error, so a caller must test the result.
    if ((format && *format != 1) || !text_) return Variant();
    return Variant(*text_);
}

void DataObject::SetData(const std::optional<Variant>& value, const std::optional<int16_t>& format) {
    // Other formats are ignored without an error. An omitted value also leaves the earlier text in
    // place; it does not clear it.
    if (format && *format != 1) return;
    if (value) text_ = value->toString();
}

const automation::MemberTable& DataObject::memberTable() const {
    static const automation::MemberTable table("DataObject",
                                               {
                                                   automation::method<&DataObject::Clear>("Clear", 1),
                                                   automation::method<&DataObject::GetData>("GetData", 2),
                                                   automation::method<&DataObject::GetFormat>("GetFormat", 3),
                                                   automation::method<&DataObject::SetData>("SetData", 4),
                                               });
    return table;
}

// --- the grid -------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : font_(std::make_shared<forms::StdFont>()) {
    // An edit inside the font object alters text measurements, so it has to trigger a new layout
    // just as a replaced font does.
    fontConnection_ = font_->Changed.connect([this] { changed(); });
    // The cells exist before the view is made, so the view never meets a grid without its initial
    // 2 x 2 cells. Until then view_ is empty, which the geometry methods test for.
    resizeCells(2, 2);
    view_ = new FlexGridView(*this, parent);
    changed();
}

FlexGrid::~FlexGrid() {
    // The view can already be gone by now, hence the test. Detaching comes before the delete,
    // while both grid and view still exist.
    if (view_) {
        view_->detach();
        delete view_.data();
    }
}

QWidget* FlexGrid::widget() const { return view_.data(); }

forms::HWnd FlexGrid::hWnd() const { return forms::windowHandle(view_.data()); }

// For changes that can move or resize cells or alter the selection. CellsChanged is raised even
// without a view, so listeners still hear of it.
void FlexGrid::changed() {
    if (view_) view_->relayout();
    CellsChanged.raise();
}

void FlexGrid::lookChanged() { changed(); }

// For edits that keep the geometry, such as texts and cell formats. While the throttle runs, the
// redraw is only requested through cellsRedraw_; CellsChanged is still raised at once for each
// edit.
void FlexGrid::repaint() {
    if (platform::forms::RefreshThrottle::running()) cellsRedraw_.request();
    else if (view_) view_->update();
    CellsChanged.raise();
}

// Used when a row is assigned as the current, selected or top row. checkRowIndex makes the same
// range test for index arguments but raises a different error number, so the two are not
// interchangeable for callers that read the number.
void FlexGrid::checkRow(int32_t r) const {
    if (r < 0 || r >= Rows()) raise(flexErrors::InvalidRow, "Invalid Row value");
}
void FlexGrid::checkCol(int32_t c) const {
    if (c < 0 || c >= cols_) raise(flexErrors::InvalidCol, "Invalid Col value");
}
void FlexGrid::checkRowIndex(int32_t r) const {
    if (r < 0 || r >= Rows()) raise(flexErrors::InvalidIndex, "Subscript out of range");
}
void FlexGrid::checkColIndex(int32_t c) const {
    if (c < 0 || c >= cols_) raise(flexErrors::InvalidIndex, "Subscript out of range");
}

// Cells inside both the old and new bounds keep their contents, and added ones start as defaults.
// cols_ is stored apart because a grid with no rows has no row vector to take the width from.
// Callers clamp the fixed counts and the selection afterwards.
void FlexGrid::resizeCells(int32_t rows, int32_t cols) {
    cells_.resize(static_cast<std::size_t>(rows));
    for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols));
    rowInfo_.resize(static_cast<std::size_t>(rows));
    colInfo_.resize(static_cast<std::size_t>(cols));
    cols_ = cols;
}

// Call this after the fixed counts are valid, since the scroll limits build on them. In an empty
// grid the current row and column become 0 although there is no such cell, so methods that read
// the current cell must test for emptiness first.
void FlexGrid::clampCurrent() {
    row_ = std::clamp(row_, 0, std::max(0, Rows() - 1));
    col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
    rowSel_ = std::clamp(rowSel_, 0, std::max(0, Rows() - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols_ - 1));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, lastTopRow()));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, lastLeftCol()));
}

void FlexGrid::SetRows(int32_t n) {
    if (n < 0 || n > 2000000) raise(flexErrors::InvalidValue, "Invalid property value");
    resizeCells(n, cols_);
    // The fixed rows must shrink before clampCurrent uses them: going from 5 rows with 3 fixed to
    // 2 rows leaves 2 fixed.
    fixedRows_ = std::min(fixedRows_, n);
    clampCurrent();
    changed();
}

void FlexGrid::SetCols(int32_t n) {
    if (n < 0 || n > 5000) raise(flexErrors::InvalidValue, "Invalid property value");
    resizeCells(Rows(), n);
    fixedCols_ = std::min(fixedCols_, n);
    clampCurrent();
    changed();
}

void FlexGrid::SetFixedRows(int32_t n) {
    if (n < 0 || n > Rows()) raise(flexErrors::InvalidValue, "Invalid FixedRows value");
    // All rows may be fixed. clampCurrent then moves the first scrollable row to at least the new
    // count.
    fixedRows_ = n;
    clampCurrent();
    changed();
}

void FlexGrid::SetFixedCols(int32_t n) {
    if (n < 0 || n > cols_) raise(flexErrors::InvalidValue, "Invalid FixedCols value");
    fixedCols_ = n;
    clampCurrent();
    changed();
}

// Moves the current cell and collapses the selection onto it, so a caller who wants a range sets
// Row and Col first and RowSel and ColSel after them.
void FlexGrid::SetRow(int32_t r) {
    checkRow(r);
    setCurrentCell(r, col_);
}

void FlexGrid::SetCol(int32_t c) {
    checkCol(c);
    setCurrentCell(row_, c);
}

void FlexGrid::SetRowSel(int32_t r) {
    checkRow(r);
    setSelection(r, colSel_);
}

void FlexGrid::SetColSel(int32_t c) {
    checkCol(c);
    setSelection(rowSel_, c);
}

void FlexGrid::setCurrentCell(int32_t r, int32_t c) {
    // With current cell (2, 1) and selection end (5, 3), setting Row to 2 stays on the same cell
    // but still shrinks the selection to (2, 1). Only SelChange is raised then, as the current
    // cell did not move.
    const bool collapsed = rowSel_ == row_ && colSel_ == col_;
    if (r == row_ && c == col_) {
        if (!collapsed) {
            rowSel_ = r;
            colSel_ = c;
            changed();
            SelChange.raise();
        }
        return;
    }
    // LeaveCell goes out while row_ and col_ still name the old cell, so a handler can store its
    // text. The three events after the update see the new cell.
    LeaveCell.raise();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    changed();
    EnterCell.raise();
    RowColChange.raise();
    SelChange.raise();
}

void FlexGrid::setSelection(int32_t rs, int32_t cs) {
    // Returning early on an equal selection avoids a needless layout and event. The current cell,
    // the other corner of the range, stays where it is.
    if (rs == rowSel_ && cs == colSel_) return;
    rowSel_ = rs;
    colSel_ = cs;
    changed();
    SelChange.raise();
}

void FlexGrid::SetTopRow(int32_t r) {
    checkRow(r);
    // A valid row may still be too far down to be a top row, so it is clamped without an error.
    // With lastTopRow at 6, asking for 9 gives 6, and Scroll is raised only if the top really
    // moves.
    const int32_t top = std::clamp(r, fixedRows_, std::max(fixedRows_, lastTopRow()));
    if (top == topRow_) return;
    topRow_ = top;
    changed();
    Scroll.raise();
}

void FlexGrid::SetLeftCol(int32_t c) {
    checkCol(c);
    const int32_t left = std::clamp(c, fixedCols_, std::max(fixedCols_, lastLeftCol()));
    if (left == leftCol_) return;
    leftCol_ = left;
    changed();
    Scroll.raise();
}

// --- texts ----------------------------------------------------------------------------------

template <class F>
void FlexGrid::forTargets(F&& apply) {
    // Without cells there is no current one to write to, so setters raise here, while the matching
    // getters return an empty or default value.
    if (Rows() == 0 || cols_ == 0) raise(flexErrors::InvalidRow, "Invalid Row value");
    if (look_.FillStyle == 1) {
        // The selection may run upwards or to the left: row 5 with RowSel 2 covers rows 2 to 5.
        // Any other FillStyle than 1 writes the current cell alone.
        const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
        const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) apply(cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    } else {
        apply(current());
    }
    // One repaint after the loop, so filling a large range raises CellsChanged once and not once
    // per cell.
    repaint();
}

std::string FlexGrid::Text() const {
    // Reading from an empty grid gives an empty text; writing to it raises in forTargets.
    if (Rows() == 0 || cols_ == 0) return {};
    return current().text;
}

void FlexGrid::SetText(const std::string& text) {
    forTargets([&](Cell& c) { c.text = text; });
}

// Addresses a cell directly, leaving the current cell and selection alone. SetTextMatrix likewise
// ignores FillStyle and writes one cell.
std::string FlexGrid::TextMatrix(int32_t row, int32_t col) const {
    checkRowIndex(row);
    checkColIndex(col);
    return cell(row, col).text;
}

void FlexGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
    checkRowIndex(row);
    checkColIndex(col);
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].text = text;
    repaint();
}

std::string FlexGrid::TextArray(int32_t index) const {
    // cols_ is tested first because the division below needs it to be nonzero. Cells are numbered
    // row by row: with 3 columns, index 7 is row 2, column 1.
    if (cols_ == 0 || index < 0 || index >= Rows() * cols_) raise(flexErrors::InvalidIndex, "Subscript out of range");
    return TextMatrix(index / cols_, index % cols_);
}

void FlexGrid::SetTextArray(int32_t index, const std::string& text) {
    if (cols_ == 0 || index < 0 || index >= Rows() * cols_) raise(flexErrors::InvalidIndex, "Subscript out of range");
    SetTextMatrix(index / cols_, index % cols_, text);
}

namespace {
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto at = s.find(sep, start);
        // Empty fields are kept, so n separators always give n + 1 fields: "a||b" gives "a", ""
        // and "b", and an empty text gives one empty field.
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}
}  // namespace

// The part before the first semicolon holds column headings for row 0, the part after it row
// headings for column 0, both separated by bars. The grid grows to fit the headings but never
// shrinks. "<Name|^Qty;A|B" needs at least 2 columns and 3 rows and puts A in row 1 and B in row
// 2.
void FlexGrid::SetFormatString(const std::string& format) {
    formatString_ = format;
    // An empty format only replaces the stored string; headings, widths and alignments set earlier
    // remain.
    if (format.empty()) {
        changed();
        return;
    }
    const auto semi = format.find(';');
    const std::string columns = format.substr(0, semi);
    const std::optional<std::string> rows =
        semi == std::string::npos ? std::nullopt : std::optional(format.substr(semi + 1));
    // A format that starts with a semicolon has no column part, so row 0 and the column widths are
    // left alone.
    if (!columns.empty() || !rows) {
        const auto fields = split(columns, '|');
        // SetCols must come before the loop, which indexes cells_ and colInfo_ by field number.
        if (static_cast<int32_t>(fields.size()) > cols_) SetCols(static_cast<int32_t>(fields.size()));
        const QFontMetrics fm(font_->font());
        for (std::size_t c = 0; c < fields.size(); ++c) {
            std::string text = fields[c];
            int16_t align = -1;
            if (!text.empty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
                // The leading sign sets the whole column's alignment and is cut from the heading:
                // < gives 1, ^ gives 4 and > gives 7. Without a sign the column keeps its
                // alignment.
                align = text[0] == '<' ? 1 : text[0] == '^' ? 4 : 7;
                text.erase(0, 1);
            }
            if (Rows() > 0) cells_[0][c].text = text;
            if (align >= 0) colInfo_[c].alignment = align;
            // Wide enough for the heading.
            const int px = fm.horizontalAdvance(QString::fromStdString(text)) + 8;
            colInfo_[c].width = std::max(cellTwips(px), text.empty() ? colInfo_[c].width : 0);
        }
    }
    if (rows) {
        const auto fields = split(*rows, '|');
        // Row 0 belongs to the column headings, so the first row field goes to row 1 and one more
        // row than fields is needed. Empty fields skip their row and leave its text.
        if (static_cast<int32_t>(fields.size()) + 1 > Rows()) SetRows(static_cast<int32_t>(fields.size()) + 1);
        for (std::size_t r = 0; r < fields.size(); ++r)
            if (cols_ > 0 && !fields[r].empty()) cells_[r + 1][0].text = fields[r];
    }
    changed();
}

void FlexGrid::AddItem(const std::string& item, const std::optional<Variant>& index) {
    // Both an omitted index and one passed as a missing Variant append the row. An index equal to
    // Rows() is valid and does the same.
    int32_t at = Rows();
    if (index && !index->isMissing()) at = index->toLong();
    if (at < 0 || at > Rows()) raise(flexErrors::InvalidIndex, "Subscript out of range");
    std::vector<Cell> row(static_cast<std::size_t>(cols_));
    const auto fields = split(item, '\t');
    // Tabs split the item over the columns. In a grid of 2 columns "a\tb\tc" fills a and b and
    // drops c; with too few fields the remaining cells stay empty.
    for (std::size_t c = 0; c < fields.size() && c < row.size(); ++c) row[c].text = fields[c];
    cells_.insert(cells_.begin() + at, std::move(row));
    // The row record goes in at the same place as the cells, or the heights and data of all rows
    // below would shift by one.
    rowInfo_.insert(rowInfo_.begin() + at, RowInfo{});
    changed();
}

void FlexGrid::RemoveItem(int32_t index) {
    if (index < 0 || index >= Rows()) raise(flexErrors::InvalidIndex, "Subscript out of range");
    // Fixed rows cannot be removed, nor can the last scrollable one: with 3 rows of which 2 are
    // fixed, 3 - 2 is 1 and even row 2 is refused.
    if (index < fixedRows_ || Rows() - fixedRows_ <= 1)
        raise(flexErrors::LastNonFixedRow, "Cannot remove last non-fixed row");
    cells_.erase(cells_.begin() + index);
    rowInfo_.erase(rowInfo_.begin() + index);
    // Removing a row can leave the current row, selection end or top row past the end, so they are
    // pulled back before the layout.
    clampCurrent();
    changed();
}

void FlexGrid::Clear() {
    for (auto& row : cells_)
        for (auto& c : row) c = Cell{};
    changed();
}

void FlexGrid::Refresh() {
    changed();
    // Unlike update, which waits for the event loop, Qt's repaint draws before returning. It is
    // left out while Redraw is off.
    if (view_ && redraw_) view_->repaint();
}

// Sorts the rows between the current row and the end of the selection, by the text in the current
// column. Odd modes from 1 to 7 ascend and even modes up to 8 descend; 9 asks the Compare event.
// Mode 0 does nothing, and a selection of a single row keeps the grid's order.
void FlexGrid::SetSort(int16_t how) {
    if (how < 0 || how > 9) raise(flexErrors::InvalidValue, "Invalid property value");
    if (how == 0 || Rows() == 0 || cols_ == 0) return;
    const int32_t r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int32_t key = col_;
    // Row numbers are sorted instead of rows, so the cells stay in place while comparisons and
    // Compare handlers refer to them by their original number.
    std::vector<int32_t> order(static_cast<std::size_t>(r2 - r1 + 1));
    std::iota(order.begin(), order.end(), r1);
    auto text = [&](int32_t r) { return QString::fromStdString(cell(r, key).text); };
    auto compareRows = [&](int32_t a, int32_t b) -> int {
        switch (how) {
        case 1:
        case 2: {
            double x = 0, y = 0;
            const bool nx = automation::ParseNumericText(cell(a, key).text, x);
            const bool ny = automation::ParseNumericText(cell(b, key).text, y);
            int cmp;
            // When both texts are numbers their values decide, so "9" comes before "10". A number
            // sorts before a text in mode 1 and after it in mode 2, and two texts compare without
            // regard to case.
            if (nx && ny) cmp = x < y ? -1 : x > y ? 1 : 0;
            else if (nx != ny) cmp = nx ? -1 : 1;
            else cmp = text(a).compare(text(b), Qt::CaseInsensitive);
            return how == 1 ? cmp : -cmp;
        }
        case 3:
        case 4: {
            // Val turns each text into a number, so these modes never fall back to comparing
            // texts.
            const double x = automation::Val(cell(a, key).text), y = automation::Val(cell(b, key).text);
            const int cmp = x < y ? -1 : x > y ? 1 : 0;
            return how == 3 ? cmp : -cmp;
        }
        case 5:
        case 6: {
            const int cmp = text(a).compare(text(b), Qt::CaseInsensitive);
            return how == 5 ? cmp : -cmp;
        }
        case 7:
        case 8: {
            const int cmp = text(a).compare(text(b), Qt::CaseSensitive);
            return how == 7 ? cmp : -cmp;
        }
        default: {
            // The handler gets the two row numbers and answers through cmp: negative puts the
            // first row ahead, and 0, the value without a handler, treats them as equal. Its
            // answers must be consistent, as std::stable_sort relies on a proper ordering.
            int32_t ra = a, rb = b;
            int16_t cmp = 0;
            Compare.raise(ra, rb, cmp);
            return cmp;
        }
        }
    };
    // A stable sort keeps rows with equal keys in their earlier order, so sorting by a second
    // column and then by a first gives a combined order.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return compareRows(a, b) < 0; });
    std::vector<std::vector<Cell>> rows;
    std::vector<RowInfo> infos;
    for (int32_t r : order) {
        // All rows are copied out before any is written back, because the targets overlap the
        // sources. With r1 = 3 and order 5, 3, 4, old row 5 moves to row 3 and old row 3 to row 4.
        rows.push_back(cells_[static_cast<std::size_t>(r)]);
        infos.push_back(rowInfo_[static_cast<std::size_t>(r)]);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        cells_[static_cast<std::size_t>(r1) + i] = std::move(rows[i]);
        // Height, row data and merge flag travel with their row.
        rowInfo_[static_cast<std::size_t>(r1) + i] = infos[i];
    }
    changed();
}

std::shared_ptr<DataObject> FlexGrid::selectionData() const {
    // An empty grid gives an object without text, so GetData then returns an empty Variant.
    auto data = std::make_shared<DataObject>();
    if (Rows() == 0 || cols_ == 0) return data;
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    std::string text;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            // Separators go only between cells and rows, with none at the end: a 2 x 2 selection
            // gives "a\tb\r\nc\td".
            if (c > c1) text += '\t';
            text += cell(r, c).text;
        }
        if (r < r2) text += "\r\n";
    }
    data->SetData(Variant(text), int16_t{1});
    return data;
}

void FlexGrid::OLEDrag() {
    if (view_) view_->startDrag();
}

// --- geometry -------------------------------------------------------------------------------

int FlexGrid::defaultRowHeight() const {
    const QFontMetrics fm(font_->font());
    // Used for rows without a height of their own. A font 16 pixels high and a 1 pixel line need
    // 20 pixels, unless RowHeightMin asks for more.
    return std::max(rowHeightMin_, cellTwips(fm.height() + 3 + lineWidthPx()));
}

// Sets the row's height so that the texts and pictures of its visible cells fit, widening columns
// whose longest word would be clipped. When a fit grows the row, the height from before is
// remembered, so a later fit with shorter text can take the row back. A row of 300 twips grown to
// 600 returns to 300 once its text fits again.
void FlexGrid::fitRowToText(int32_t row) {
    checkRowIndex(row);
    RowInfo& info = rowInfo_[static_cast<std::size_t>(row)];
    const int32_t entered = info.height;
    // Measured from the height the row was given, not from one an earlier fit grew it to.
    const int32_t given = info.heightBeforeFit != kNotFitted ? info.heightBeforeFit : entered;
    // Put in place temporarily, because rowHeightPx and the grow test below read the height from
    // the record.
    info.height = given;
    // A row of height 0 is hidden, and fitting must not bring it back; its height is restored
    // before leaving.
    if (rowHeightPx(row) == 0) {
        info.height = entered;
        return;
    }
    const int lw = lineWidthPx();
    const int wrap = WordWrap() ? Qt::TextWordWrap : 0;
    // A width of pixels as cell twips that draw at least that many pixels.
    const auto twipsFor = [this](int px) {
        // cellTwips rounds to nearest, so the result may draw a pixel short; the loop adds twips
        // until it no longer does.
        int32_t t = cellTwips(px);
        while (cellPx(t) < px) ++t;
        return t;
    };
    int neededHeight = 0;
    for (int c = 0; c < cols_; ++c) {
        const Cell& cl = cell(row, c);
        // Cells without text are skipped together with their picture, and hidden columns are not
        // widened.
        if (cl.text.empty() || colWidthPx(c) == 0) continue;
        const QFontMetrics fm(cellFont(cl));
        const QString text = QString::fromStdString(cl.text);
        // Unwrapped, the box is the same at every width: measured once.
        std::optional<QRect> unwrapped;
        const auto textBox = [&](int width) {
            if (!wrap && unwrapped) return *unwrapped;
            const QRect box =
                fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::AlignLeft | Qt::AlignTop | wrap, text);
            if (!wrap) unwrapped = box;
            return box;
        };
        // The narrowest text width at which no line runs past the right edge: a word wider than
        // its column is clipped, never broken.
        int textWidth = textBox(1).width();
        for (int w = textBox(textWidth).width(); w > textWidth; w = textBox(textWidth).width()) textWidth = w;
        const int cellPxNow = colWidthPx(c);
        const QRect inner(0, 0, std::max(0, cellPxNow - lw), std::max(0, rowHeightPx(row) - lw));
        // What the cell's width loses to everything other than text, taken as the difference
        // between the cell and its text rectangle. A cell of 60 pixels with a text rectangle of 52
        // has 8 besides.
        const int besides = cellPxNow - textRectOf(cl, inner).width();
        // Columns are only ever widened here. It must happen before the height is measured, since
        // a wider column wraps into fewer lines.
        if (cellPxNow < textWidth + besides) SetColWidth(c, twipsFor(textWidth + besides));
        // The rectangle is given a huge height so that only the column's width shapes the text.
        const QRect drawn = textRectOf(cl, QRect(0, 0, colWidthPx(c) - lw, 1 << 20));
        const int picture = cl.picture ? cl.picture->image().height() : 0;
        // The tallest cell decides for the whole row, and within a cell the taller of text and
        // picture.
        neededHeight = std::max({neededHeight, textBox(drawn.width()).height() + 2 + lw, picture + lw});
    }
    const bool grows = rowHeightPx(row) < neededHeight;
    // given may be negative, meaning the default height; SetRowHeight takes that and the row
    // follows the font again.
    const int32_t wanted = grows ? twipsFor(neededHeight) : given;
    // The entered height is restored first, so when nothing has to change the row is left as it
    // was and no layout runs.
    info.height = entered;
    if (wanted != entered) SetRowHeight(row, wanted);
    // Must follow SetRowHeight, which resets this field to kNotFitted. That reset is also how a
    // height set by a caller replaces the remembered one.
    info.heightBeforeFit = grows ? given : kNotFitted;
}

int32_t FlexGrid::ColWidth(int32_t index) const {
    checkColIndex(index);
    const int32_t w = colInfo_[static_cast<std::size_t>(index)].width;
    // A negative width stands for the default; 0 is returned as it is and means a hidden column.
    return w < 0 ? defaultColWidth() : w;
}

void FlexGrid::SetColWidth(int32_t index, int32_t width) {
    // Index -1 sets every column. Every negative width is stored as -1, so the record has one mark
    // for the default.
    if (index == -1) {
        for (auto& c : colInfo_) c.width = width < 0 ? -1 : width;
    } else {
        checkColIndex(index);
        colInfo_[static_cast<std::size_t>(index)].width = width < 0 ? -1 : width;
    }
    // Narrower or wider columns change how many fit, so the scroll limits may have moved.
    // SetRowHeight does this for the same reason.
    clampCurrent();
    changed();
}

int32_t FlexGrid::RowHeight(int32_t index) const {
    checkRowIndex(index);
    const int32_t h = rowInfo_[static_cast<std::size_t>(index)].height;
    // The minimum applies to heights set by a caller but never to 0, so hidden rows stay hidden.
    // With a minimum of 200, a stored 100 reads as 200 and a stored 0 as 0.
    return h < 0 ? defaultRowHeight() : std::max(h, h == 0 ? 0 : rowHeightMin_);
}

void FlexGrid::SetRowHeight(int32_t index, int32_t height) {
    if (index == -1) {
        for (auto& r : rowInfo_) r = {height < 0 ? -1 : height, kNotFitted, r.data, r.merge};
    } else {
        checkRowIndex(index);
        RowInfo& r = rowInfo_[static_cast<std::size_t>(index)];
        // Only the height and the fit mark are replaced; the row's data and merge flag are carried
        // over.
        r = {height < 0 ? -1 : height, kNotFitted, r.data, r.merge};
    }
    clampCurrent();
    changed();
}

void FlexGrid::SetRowHeightMin(int32_t v) {
    if (v < 0) raise(flexErrors::InvalidValue, "Invalid property value");
    rowHeightMin_ = v;
    changed();
}

int FlexGrid::rowHeightPx(int32_t r) const { return cellPx(RowHeight(r)); }
int FlexGrid::colWidthPx(int32_t c) const { return cellPx(ColWidth(c)); }

void FlexGrid::setCellScale(double scale) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative scales.
    // Such values are ignored without an error.
    if (!(scale > 0) || scale == cellScale_) return;
    cellScale_ = scale;
    changed();
}
int FlexGrid::cellPx(double twips) const {
    // Stored sizes stay unscaled and the scale enters only here and in the inverse below. At 15
    // twips a pixel and a scale of 1.5, 300 twips become 450 and draw as 30 pixels.
    return forms::twipsToPixels(static_cast<int>(std::lround(twips * cellScale_)));
}
int32_t FlexGrid::cellTwips(double pixels) const {
    // The inverse of cellPx, rounded: 30 pixels x 15 / 1.5 gives back 300 twips. Rounding on both
    // ways means a round trip may be slightly off for other values.
    return static_cast<int32_t>(std::lround(pixels * forms::twipsPerPixel / cellScale_));
}
float FlexGrid::cellTwipsF(double pixels) const {
    return static_cast<float>(pixels * forms::twipsPerPixel / cellScale_);
}
int32_t FlexGrid::platformTwips(int32_t cellTwips) const {
    // Applies the scale to a cell size, for use where plain platform twips are expected: at 1.5,
    // 300 becomes 450.
    return static_cast<int32_t>(std::lround(cellTwips * cellScale_));
}

int FlexGrid::framePx() const {
    if (look_.BorderStyle == 0) return 0;
    return look_.Appearance == 1 ? 2 : 1;
}

// Fixed columns are laid out from the frame, scrollable ones from leftCol_ onwards after the fixed
// ones. With a frame of 1, one fixed column of 50 pixels, other columns of 30 and leftCol_ 4,
// column 5 starts at 1 + 50 + 30 = 81.
int FlexGrid::colLeftPx(int32_t c) const {
    int x = framePx();
    if (c < fixedCols_) {
        for (int i = 0; i < c; ++i) x += colWidthPx(i);
        return x;
    }
    for (int i = 0; i < fixedCols_; ++i) x += colWidthPx(i);
    if (c >= leftCol_) {
        for (int i = leftCol_; i < c; ++i) x += colWidthPx(i);
    } else {
        // A column scrolled off gets a place before the fixed edge: in the same example column 3
        // is at 51 - 30 = 21. That overlaps the fixed column, so callers must test leftCol_ before
        // treating it as visible.
        for (int i = c; i < leftCol_; ++i) x -= colWidthPx(i);
    }
    return x;
}

int FlexGrid::rowTopPx(int32_t r) const {
    int y = framePx();
    if (r < fixedRows_) {
        for (int i = 0; i < r; ++i) y += rowHeightPx(i);
        return y;
    }
    // Mirrors colLeftPx for rows: scrollable rows start below the fixed ones, and a row above
    // topRow_ gets a position that overlaps them.
    for (int i = 0; i < fixedRows_; ++i) y += rowHeightPx(i);
    if (r >= topRow_) {
        for (int i = topRow_; i < r; ++i) y += rowHeightPx(i);
    } else {
        for (int i = r; i < topRow_; ++i) y -= rowHeightPx(i);
    }
    return y;
}

int FlexGrid::lastTopRow() const {
    // Without a view there is no visible area to measure, so the first scrollable row is the only
    // limit.
    if (!view_) return fixedRows_;
    const QRect area = view_->cellArea();
    int fixedH = 0;
    for (int i = 0; i < fixedRows_ && i < Rows(); ++i) fixedH += rowHeightPx(i);
    int room = area.height() - fixedH;
    int top = Rows() - 1;
    // Walks up from the last row while whole rows still fit, giving the top row that shows the end
    // of the grid. With 10 rows of 20 pixels, one fixed and an area 100 high, 80 pixels hold rows
    // 6 to 9, so the result is 6.
    for (int r = Rows() - 1; r >= fixedRows_; --r) {
        room -= rowHeightPx(r);
        if (room < 0) break;
        top = r;
    }
    // If even the last row is taller than the room, it is the answer itself; max covers grids
    // whose rows are all fixed.
    return std::max(fixedRows_, top);
}

int FlexGrid::lastLeftCol() const {
    if (!view_) return fixedCols_;
    const QRect area = view_->cellArea();
    int fixedW = 0;
    for (int i = 0; i < fixedCols_ && i < cols_; ++i) fixedW += colWidthPx(i);
    int room = area.width() - fixedW;
    int left = cols_ - 1;
    for (int c = cols_ - 1; c >= fixedCols_; --c) {
        // The same walk as in lastTopRow, from the right. Hidden columns take no room and are
        // passed over.
        room -= colWidthPx(c);
        if (room < 0) break;
        left = c;
    }
    return std::max(fixedCols_, left);
}

int FlexGrid::rowAt(int y) const {
    for (int r = 0; r < Rows(); ++r) {
        // Rows scrolled off have positions that overlap the fixed rows, so they must be left out
        // or a click on a heading could hit them.
        if (r >= fixedRows_ && r < topRow_) continue;
        const int top = rowTopPx(r), h = rowHeightPx(r);
        // The lower edge belongs to the next row, so neighbours never both match. A point in no
        // row gives -1.
        if (h > 0 && y >= top && y < top + h) return r;
    }
    return -1;
}

int FlexGrid::colAt(int x) const {
    for (int c = 0; c < cols_; ++c) {
        // Skips scrolled-off columns for the same reason as rowAt does rows.
        if (c >= fixedCols_ && c < leftCol_) continue;
        const int left = colLeftPx(c), w = colWidthPx(c);
        if (w > 0 && x >= left && x < left + w) return c;
    }
    return -1;
}

int32_t FlexGrid::ColPos(int32_t index) const {
    checkColIndex(index);
    // Includes the frame, and for a column that is scrolled off gives its place before the fixed
    // edge, without an error.
    return cellTwips(colLeftPx(index));
}

int32_t FlexGrid::RowPos(int32_t index) const {
    checkRowIndex(index);
    return cellTwips(rowTopPx(index));
}

bool FlexGrid::ColIsVisible(int32_t index) const {
    checkColIndex(index);
    if (!view_ || colWidthPx(index) == 0) return false;
    if (index >= fixedCols_ && index < leftCol_) return false;
    // A partly visible column counts as visible. QRect::right is the last pixel inside, so + 1
    // gives the true edge.
    return colLeftPx(index) < view_->cellArea().right() + 1;
}

bool FlexGrid::RowIsVisible(int32_t index) const {
    checkRowIndex(index);
    if (!view_ || rowHeightPx(index) == 0) return false;
    if (index >= fixedRows_ && index < topRow_) return false;
    return rowTopPx(index) < view_->cellArea().bottom() + 1;
}

void FlexGrid::SetColPosition(int32_t index, int32_t position) {
    checkColIndex(index);
    checkColIndex(position);
    for (auto& row : cells_) {
        Cell moved = row[static_cast<std::size_t>(index)];
        row.erase(row.begin() + index);
        // The column is taken out before it is put back, so position is its final index: moving 0
        // to 2 turns A B C D into B C A D. The current cell and selection keep their numbers and
        // so may now cover other contents.
        row.insert(row.begin() + position, std::move(moved));
    }
    ColumnInfo info = colInfo_[static_cast<std::size_t>(index)];
    colInfo_.erase(colInfo_.begin() + index);
    colInfo_.insert(colInfo_.begin() + position, info);
    changed();
}

void FlexGrid::SetRowPosition(int32_t index, int32_t position) {
    checkRowIndex(index);
    checkRowIndex(position);
    // The cells and the row record make the same erase and insert, which keeps height and data
    // with their row.
    auto moved = cells_[static_cast<std::size_t>(index)];
    cells_.erase(cells_.begin() + index);
    cells_.insert(cells_.begin() + position, std::move(moved));
    RowInfo info = rowInfo_[static_cast<std::size_t>(index)];
    rowInfo_.erase(rowInfo_.begin() + index);
    rowInfo_.insert(rowInfo_.begin() + position, info);
    changed();
}

int32_t FlexGrid::CellLeft() const { return ColPos(col_); }
int32_t FlexGrid::CellTop() const { return RowPos(row_); }
int32_t FlexGrid::CellWidth() const {
    // The grid line is drawn inside the cell's width and is left out here. A hidden column gives 0
    // and not a negative width.
    return cellTwips(std::max(0, colWidthPx(col_) - (colWidthPx(col_) > 0 ? lineWidthPx() : 0)));
}
int32_t FlexGrid::CellHeight() const {
    return cellTwips(std::max(0, rowHeightPx(row_) - (rowHeightPx(row_) > 0 ? lineWidthPx() : 0)));
}

void FlexGrid::scrollIntoView(int32_t r, int32_t c) {
    if (!view_) return;
    const QRect area = view_->cellArea();
    // Whether the cell's far edge lies inside the area with the given first scrollable row or column.
    auto rowFits = [&](int32_t top) {
        // rowTopPx reads topRow_, so the candidate is swapped in for the measurement and put back
        // at once; no event or layout may run in between.
        const int32_t saved = std::exchange(topRow_, top);
        const bool fits = rowTopPx(r) + rowHeightPx(r) <= area.bottom() + 1;
        topRow_ = saved;
        return fits;
    };
    auto colFits = [&](int32_t left) {
        const int32_t saved = std::exchange(leftCol_, left);
        const bool fits = colLeftPx(c) + colWidthPx(c) <= area.right() + 1;
        leftCol_ = saved;
        return fits;
    };
    int32_t top = topRow_, left = leftCol_;
    // A fixed row is always in place and needs no scrolling. A row above the top becomes the top;
    // one below moves the top down a row at a time until its lower edge fits, at most to the row
    // itself when it is taller than the area.
    if (r >= fixedRows_ && r < Rows()) {
        if (r < top) top = r;
        while (top < r && !rowFits(top)) ++top;
    }
    if (c >= fixedCols_ && c < cols_) {
        if (c < left) left = c;
        while (left < c && !colFits(left)) ++left;
    }
    // Keeps to the same limits as SetTopRow and SetLeftCol. Both directions are applied together,
    // so a diagonal move causes one layout and one Scroll.
    top = std::clamp(top, fixedRows_, std::max(fixedRows_, lastTopRow()));
    left = std::clamp(left, fixedCols_, std::max(fixedCols_, lastLeftCol()));
    if (top != topRow_ || left != leftCol_) {
        topRow_ = top;
        leftCol_ = left;
        changed();
        Scroll.raise();
    }
}

// --- per row and column ---------------------------------------------------------------------

int16_t FlexGrid::ColAlignment(int32_t index) const {
    checkColIndex(index);
    return colInfo_[static_cast<std::size_t>(index)].alignment;
}
void FlexGrid::SetColAlignment(int32_t index, int16_t a) {
    // The value is checked before the index, and -1 then means all columns. The getter does not
    // take -1.
    checkedAlignment(a);
    if (index == -1) {
        for (auto& c : colInfo_) c.alignment = a;
    } else {
        checkColIndex(index);
        colInfo_[static_cast<std::size_t>(index)].alignment = a;
    }
    changed();
}
int16_t FlexGrid::FixedAlignment(int32_t index) const {
    checkColIndex(index);
    return colInfo_[static_cast<std::size_t>(index)].fixedAlignment;
}
void FlexGrid::SetFixedAlignment(int32_t index, int16_t a) {
    checkedAlignment(a);
    // Unlike SetColAlignment, this takes no -1 for all columns; it raises.
    checkColIndex(index);
    colInfo_[static_cast<std::size_t>(index)].fixedAlignment = a;
    changed();
}
int32_t FlexGrid::ColData(int32_t index) const {
    checkColIndex(index);
    return colInfo_[static_cast<std::size_t>(index)].data;
}
void FlexGrid::SetColData(int32_t index, int32_t v) {
    checkColIndex(index);
    // The number is only kept for the caller, so no layout or event follows.
    colInfo_[static_cast<std::size_t>(index)].data = v;
}
int32_t FlexGrid::RowData(int32_t index) const {
    checkRowIndex(index);
    return rowInfo_[static_cast<std::size_t>(index)].data;
}
void FlexGrid::SetRowData(int32_t index, int32_t v) {
    checkRowIndex(index);
    rowInfo_[static_cast<std::size_t>(index)].data = v;
}
bool FlexGrid::MergeCol(int32_t index) const {
    checkColIndex(index);
    return colInfo_[static_cast<std::size_t>(index)].merge;
}
void FlexGrid::SetMergeCol(int32_t index, bool v) {
    checkColIndex(index);
    colInfo_[static_cast<std::size_t>(index)].merge = v;
}
bool FlexGrid::MergeRow(int32_t index) const {
    checkRowIndex(index);
    return rowInfo_[static_cast<std::size_t>(index)].merge;
}
void FlexGrid::SetMergeRow(int32_t index, bool v) {
    checkRowIndex(index);
    rowInfo_[static_cast<std::size_t>(index)].merge = v;
}

// --- cell formats ---------------------------------------------------------------------------

QFont FlexGrid::cellFont(const Cell& c) const {
    // Starts from the grid's font and applies only what the cell sets itself, so unset attributes
    // follow later changes of the grid's font. Measuring in fitRowToText uses the same font.
    QFont f = font_->font();
    if (c.fontName) f.setFamily(QString::fromStdString(*c.fontName));
    if (c.fontSize && *c.fontSize > 0) f.setPointSizeF(*c.fontSize);
    if (c.bold) f.setBold(*c.bold);
    if (c.italic) f.setItalic(*c.italic);
    if (c.underline) f.setUnderline(*c.underline);
    if (c.strike) f.setStrikeOut(*c.strike);
    return f;
}

namespace {
const FlexGrid::Cell& emptyCell() {
    // Static, so references to it stay valid after the call. It lets the format getters return
    // defaults when the grid has no current cell.
    static const FlexGrid::Cell c;
    return c;
}
}  // namespace

#define OVIGRID_CURRENT_CELL (Rows() && cols_ ? current() : emptyCell())

int16_t FlexGrid::CellAlignment() const { return OVIGRID_CURRENT_CELL.alignment; }
void FlexGrid::SetCellAlignment(int16_t v) {
    checkedAlignment(v);
    forTargets([&](Cell& c) { c.alignment = v; });
}
FlexGrid::Picture FlexGrid::CellPicture() const {
    const Picture& p = OVIGRID_CURRENT_CELL.picture;
    // Callers get the empty picture object instead of null, so they can use its members without a
    // test.
    return p ? p : forms::StdPicture::empty();
}
void FlexGrid::SetCellPicture(Picture picture) {
    // A picture without an image is stored as null, so code that tests the pointer, as
    // fitRowToText does, treats the cell as having none.
    if (picture && picture->Handle() == 0) picture = nullptr;
    forTargets([&](Cell& c) { c.picture = picture; });
}
int16_t FlexGrid::CellPictureAlignment() const { return OVIGRID_CURRENT_CELL.pictureAlignment; }
void FlexGrid::SetCellPictureAlignment(int16_t v) {
    checkedAlignment(v);
    forTargets([&](Cell& c) { c.pictureAlignment = v; });
}
// Returns 0 both for a cell without its own colour and for one set to 0; only the stored optional
// tells them apart.
OleColor FlexGrid::CellBackColor() const { return OVIGRID_CURRENT_CELL.backColor.value_or(0); }
void FlexGrid::SetCellBackColor(OleColor v) {
    forTargets([&](Cell& c) { c.backColor = v; });
}
OleColor FlexGrid::CellForeColor() const { return OVIGRID_CURRENT_CELL.foreColor.value_or(0); }
void FlexGrid::SetCellForeColor(OleColor v) {
    forTargets([&](Cell& c) { c.foreColor = v; });
}
int32_t FlexGrid::CellTextStyle() const { return OVIGRID_CURRENT_CELL.textStyle; }
void FlexGrid::SetCellTextStyle(int32_t v) {
    forTargets([&](Cell& c) { c.textStyle = v; });
}
// Reports the effective style: a cell without its own setting answers with that of the grid's
// font. The italic, underline, strike-through and name getters work alike.
bool FlexGrid::CellFontBold() const { return cellFont(OVIGRID_CURRENT_CELL).bold(); }
void FlexGrid::SetCellFontBold(bool v) {
    forTargets([&](Cell& c) { c.bold = v; });
}
bool FlexGrid::CellFontItalic() const { return cellFont(OVIGRID_CURRENT_CELL).italic(); }
void FlexGrid::SetCellFontItalic(bool v) {
    forTargets([&](Cell& c) { c.italic = v; });
}
bool FlexGrid::CellFontUnderline() const { return cellFont(OVIGRID_CURRENT_CELL).underline(); }
void FlexGrid::SetCellFontUnderline(bool v) {
    forTargets([&](Cell& c) { c.underline = v; });
}
bool FlexGrid::CellFontStrikeThrough() const { return cellFont(OVIGRID_CURRENT_CELL).strikeOut(); }
void FlexGrid::SetCellFontStrikeThrough(bool v) {
    forTargets([&](Cell& c) { c.strike = v; });
}
std::string FlexGrid::CellFontName() const { return cellFont(OVIGRID_CURRENT_CELL).family().toStdString(); }
void FlexGrid::SetCellFontName(const std::string& v) {
    forTargets([&](Cell& c) { c.fontName = v; });
}
float FlexGrid::CellFontSize() const {
    const Cell& c = OVIGRID_CURRENT_CELL;
    // Gives the stored size, not the one from the QFont, so the caller reads back the exact value
    // that was set.
    return c.fontSize ? *c.fontSize : font_->Size();
}
void FlexGrid::SetCellFontSize(float v) {
    // Checked before forTargets, so a bad size leaves the whole selection as it was.
    if (v <= 0 || v > 2048) raise(flexErrors::InvalidValue, "Invalid property value");
    forTargets([&](Cell& c) { c.fontSize = v; });
}
float FlexGrid::CellFontWidth() const { return OVIGRID_CURRENT_CELL.fontWidth.value_or(0.0f); }
void FlexGrid::SetCellFontWidth(float v) {
    forTargets([&](Cell& c) { c.fontWidth = v; });
}

#undef OVIGRID_CURRENT_CELL

void FlexGrid::SetFont(forms::FontPtr font) {
    if (!font) raise(automation::errors::ObjectRequired, "Object required");
    font_ = std::move(font);
    // The new font needs its own connection, or later edits to it would not lead to a new layout.
    fontConnection_ = font_->Changed.connect([this] { changed(); });
    changed();
}

void FlexGrid::SetRedraw(bool v) {
    redraw_ = v;
    if (view_) view_->setUpdatesEnabled(true);
    changed();
}

// --- member table ---------------------------------------------------------------------------

const automation::MemberTable& FlexGrid::memberTable() const {
    using automation::getter;
    using automation::letter;
    using automation::method;
    using automation::setter;
    // Built once, on first use, and shared by all grids. Text carries id 0, which Automation
    // treats as the default member. Properties that hold objects, such as Font and CellPicture,
    // are registered with setter and plain values with letter. Sort, ColPosition and RowPosition
    // have no getter and can only be assigned. The look properties at the end come from the
    // OVIGRID_FLEX_LOOK list, which gives each one a getter and a letter under its own name.
    static const automation::MemberTable table("MSFlexGrid",
                                               {getter<&FlexGrid::Rows>("Rows"),
                                                letter<&FlexGrid::SetRows>("Rows"),
                                                getter<&FlexGrid::Cols>("Cols"),
                                                letter<&FlexGrid::SetCols>("Cols"),
                                                getter<&FlexGrid::FixedRows>("FixedRows"),
                                                letter<&FlexGrid::SetFixedRows>("FixedRows"),
                                                getter<&FlexGrid::FixedCols>("FixedCols"),
                                                letter<&FlexGrid::SetFixedCols>("FixedCols"),
                                                getter<&FlexGrid::Row>("Row"),
                                                letter<&FlexGrid::SetRow>("Row"),
                                                getter<&FlexGrid::Col>("Col"),
                                                letter<&FlexGrid::SetCol>("Col"),
                                                getter<&FlexGrid::RowSel>("RowSel"),
                                                letter<&FlexGrid::SetRowSel>("RowSel"),
                                                getter<&FlexGrid::ColSel>("ColSel"),
                                                letter<&FlexGrid::SetColSel>("ColSel"),
                                                getter<&FlexGrid::TopRow>("TopRow"),
                                                letter<&FlexGrid::SetTopRow>("TopRow"),
                                                getter<&FlexGrid::LeftCol>("LeftCol"),
                                                letter<&FlexGrid::SetLeftCol>("LeftCol"),
                                                getter<&FlexGrid::MouseRow>("MouseRow"),
                                                getter<&FlexGrid::MouseCol>("MouseCol"),
                                                getter<&FlexGrid::Text>("Text", 0),
                                                letter<&FlexGrid::SetText>("Text", 0),
                                                getter<&FlexGrid::TextMatrix>("TextMatrix"),
                                                letter<&FlexGrid::SetTextMatrix>("TextMatrix"),
                                                getter<&FlexGrid::TextArray>("TextArray"),
                                                letter<&FlexGrid::SetTextArray>("TextArray"),
                                                getter<&FlexGrid::FormatString>("FormatString"),
                                                letter<&FlexGrid::SetFormatString>("FormatString"),
                                                method<&FlexGrid::AddItem>("AddItem"),
                                                method<&FlexGrid::RemoveItem>("RemoveItem"),
                                                method<&FlexGrid::Clear>("Clear"),
                                                method<&FlexGrid::Refresh>("Refresh"),
                                                letter<&FlexGrid::SetSort>("Sort"),
                                                method<&FlexGrid::OLEDrag>("OLEDrag"),
                                                getter<&FlexGrid::ColWidth>("ColWidth"),
                                                letter<&FlexGrid::SetColWidth>("ColWidth"),
                                                getter<&FlexGrid::RowHeight>("RowHeight"),
                                                letter<&FlexGrid::SetRowHeight>("RowHeight"),
                                                getter<&FlexGrid::RowHeightMin>("RowHeightMin"),
                                                letter<&FlexGrid::SetRowHeightMin>("RowHeightMin"),
                                                getter<&FlexGrid::ColPos>("ColPos"),
                                                getter<&FlexGrid::RowPos>("RowPos"),
                                                getter<&FlexGrid::ColIsVisible>("ColIsVisible"),
                                                getter<&FlexGrid::RowIsVisible>("RowIsVisible"),
                                                letter<&FlexGrid::SetColPosition>("ColPosition"),
                                                letter<&FlexGrid::SetRowPosition>("RowPosition"),
                                                getter<&FlexGrid::CellLeft>("CellLeft"),
                                                getter<&FlexGrid::CellTop>("CellTop"),
                                                getter<&FlexGrid::CellWidth>("CellWidth"),
                                                getter<&FlexGrid::CellHeight>("CellHeight"),
                                                getter<&FlexGrid::ColAlignment>("ColAlignment"),
                                                letter<&FlexGrid::SetColAlignment>("ColAlignment"),
                                                getter<&FlexGrid::FixedAlignment>("FixedAlignment"),
                                                letter<&FlexGrid::SetFixedAlignment>("FixedAlignment"),
                                                getter<&FlexGrid::ColData>("ColData"),
                                                letter<&FlexGrid::SetColData>("ColData"),
                                                getter<&FlexGrid::RowData>("RowData"),
                                                letter<&FlexGrid::SetRowData>("RowData"),
                                                getter<&FlexGrid::MergeCol>("MergeCol"),
                                                letter<&FlexGrid::SetMergeCol>("MergeCol"),
                                                getter<&FlexGrid::MergeRow>("MergeRow"),
                                                letter<&FlexGrid::SetMergeRow>("MergeRow"),
                                                getter<&FlexGrid::CellAlignment>("CellAlignment"),
                                                letter<&FlexGrid::SetCellAlignment>("CellAlignment"),
                                                getter<&FlexGrid::CellPicture>("CellPicture"),
                                                setter<&FlexGrid::SetCellPicture>("CellPicture"),
                                                getter<&FlexGrid::CellPictureAlignment>("CellPictureAlignment"),
                                                letter<&FlexGrid::SetCellPictureAlignment>("CellPictureAlignment"),
                                                getter<&FlexGrid::CellBackColor>("CellBackColor"),
                                                letter<&FlexGrid::SetCellBackColor>("CellBackColor"),
                                                getter<&FlexGrid::CellForeColor>("CellForeColor"),
                                                letter<&FlexGrid::SetCellForeColor>("CellForeColor"),
                                                getter<&FlexGrid::CellTextStyle>("CellTextStyle"),
                                                letter<&FlexGrid::SetCellTextStyle>("CellTextStyle"),
                                                getter<&FlexGrid::CellFontBold>("CellFontBold"),
                                                letter<&FlexGrid::SetCellFontBold>("CellFontBold"),
                                                getter<&FlexGrid::CellFontItalic>("CellFontItalic"),
                                                letter<&FlexGrid::SetCellFontItalic>("CellFontItalic"),
                                                getter<&FlexGrid::CellFontUnderline>("CellFontUnderline"),
                                                letter<&FlexGrid::SetCellFontUnderline>("CellFontUnderline"),
                                                getter<&FlexGrid::CellFontStrikeThrough>("CellFontStrikeThrough"),
                                                letter<&FlexGrid::SetCellFontStrikeThrough>("CellFontStrikeThrough"),
                                                getter<&FlexGrid::CellFontName>("CellFontName"),
                                                letter<&FlexGrid::SetCellFontName>("CellFontName"),
                                                getter<&FlexGrid::CellFontSize>("CellFontSize"),
                                                letter<&FlexGrid::SetCellFontSize>("CellFontSize"),
                                                getter<&FlexGrid::CellFontWidth>("CellFontWidth"),
                                                letter<&FlexGrid::SetCellFontWidth>("CellFontWidth"),
                                                getter<&FlexGrid::Font>("Font"),
                                                setter<&FlexGrid::SetFont>("Font"),
                                                getter<&FlexGrid::FontName>("FontName"),
                                                letter<&FlexGrid::SetFontName>("FontName"),
                                                getter<&FlexGrid::FontSize>("FontSize"),
                                                letter<&FlexGrid::SetFontSize>("FontSize"),
                                                getter<&FlexGrid::Redraw>("Redraw"),
                                                letter<&FlexGrid::SetRedraw>("Redraw"),
                                                getter<&FlexGrid::hWnd>("hWnd"),
                                                getter<&FlexGrid::MouseIcon>("MouseIcon"),
                                                setter<&FlexGrid::SetMouseIcon>("MouseIcon"),
                                                getter<&FlexGrid::DataSource>("DataSource"),
#define X(T, N, D) getter<&FlexGrid::N>(#N), letter<&FlexGrid::Set##N>(#N),
                                                OVIGRID_FLEX_LOOK(X)
#undef X
                                               });
    return table;
}

}  // namespace OVIGrid
