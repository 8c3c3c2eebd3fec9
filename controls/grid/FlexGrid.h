#pragma once
// The inner grid: a cell store (texts, pictures and formats of every cell, row heights, column
// widths, alignments and data words, the current cell and the selection) under a painting
// widget with scroll bars. Code may make any cell current, fixed ones too; the mouse and the
// keys keep to the scrollable area. A change of the current cell raises LeaveCell, EnterCell,
// RowColChange and SelChange in this order; a change of the selection alone, SelChange.
//
// Cell* formats act on the current cell, or, with FillStyle 1, on every cell of the selection;
// their gets read the current cell. A row or column outside the grid raises an automation error
// and changes nothing. Sizes and places are twips: ColPos, RowPos, CellLeft, CellTop and the
// mouse's x and y count from the widget's corner as it is scrolled, so a control placed at the
// widget's left + CellLeft lies on the cell as drawn. A row height or column width of 0 hides
// the row or column; a row whose height was never set is as high as its font needs.
//
// FormatString: "|" between columns, a leading "<", "^" or ">" aligns a column left, centre or
// right; after ";" come the row headings, again separated by "|". AddItem splits its text into
// cells at tabs. Sort orders rows Row..RowSel by column Col (9: the Compare event per pair).
//
// Events pass their parameters by reference: key codes are the platform's (VirtualKeys.h),
// mouse places are twips.
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/grid/Export.h"
#include "controls/grid/FlexGridView.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/OleColor.h"
#include "platform/forms/RefreshThrottle.h"
#include "platform/forms/StdFont.h"
#include "platform/forms/StdPicture.h"
#include "platform/forms/WindowHandles.h"

class QMimeData;

namespace OVIGrid {

using platform::automation::OleColor;

namespace flexErrors {
inline constexpr int32_t InvalidRow = 30009;
inline constexpr int32_t InvalidCol = 30010;
inline constexpr int32_t LastNonFixedRow = 30015;
inline constexpr int32_t InvalidIndex = 381;
inline constexpr int32_t InvalidValue = 380;
}  // namespace flexErrors

// What an OLE drag carries: text by format (1 text), as the drag and drop events hand it on.
class OVIGRID_API DataObject : public platform::automation::Dispatch {
public:
    void Clear() { text_.reset(); }
    platform::automation::Variant GetData(const std::optional<int16_t>& format) const;
    bool GetFormat(int16_t format) const { return format == 1 && text_.has_value(); }
    void SetData(const std::optional<platform::automation::Variant>& value, const std::optional<int16_t>& format);
    const std::optional<std::string>& text() const { return text_; }
    const platform::automation::MemberTable& memberTable() const override;

private:
    std::optional<std::string> text_;
};

class OVIGRID_API FlexGrid : public platform::automation::Dispatch {
public:
    using Picture = platform::forms::PicturePtr;
    using Variant = platform::automation::Variant;

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    FlexGridView* view() const { return view_.data(); }
    QWidget* widget() const;

    // --- size and current cell ---
    int32_t Rows() const { return static_cast<int32_t>(cells_.size()); }
    void SetRows(int32_t n);
    int32_t Cols() const { return cols_; }
    void SetCols(int32_t n);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void SetFixedCols(int32_t n);
    int32_t Row() const { return row_; }
    void SetRow(int32_t r);
    int32_t Col() const { return col_; }
    void SetCol(int32_t c);
    int32_t RowSel() const { return rowSel_; }
    void SetRowSel(int32_t r);
    int32_t ColSel() const { return colSel_; }
    void SetColSel(int32_t c);
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t r);
    int32_t LeftCol() const { return leftCol_; }
    void SetLeftCol(int32_t c);
    int32_t MouseRow() const { return mouseRow_; }
    int32_t MouseCol() const { return mouseCol_; }

    // --- texts ---
    std::string Text() const;
    void SetText(const std::string& text);
    std::string TextMatrix(int32_t row, int32_t col) const;
    void SetTextMatrix(int32_t row, int32_t col, const std::string& text);
    std::string TextArray(int32_t index) const;
    void SetTextArray(int32_t index, const std::string& text);
    std::string FormatString() const { return formatString_; }
    void SetFormatString(const std::string& format);
    void AddItem(const std::string& item, const std::optional<Variant>& index = std::nullopt);
    void RemoveItem(int32_t index);
    void Clear();
    void Refresh();
    void SetSort(int16_t how);
    void OLEDrag();

    // --- geometry (twips) ---
    int32_t ColWidth(int32_t index) const;
    void SetColWidth(int32_t index, int32_t width);
    int32_t RowHeight(int32_t index) const;
    void SetRowHeight(int32_t index, int32_t height);
    int32_t RowHeightMin() const { return rowHeightMin_; }
    void SetRowHeightMin(int32_t v);
    int32_t ColPos(int32_t index) const;
    int32_t RowPos(int32_t index) const;
    bool ColIsVisible(int32_t index) const;
    bool RowIsVisible(int32_t index) const;
    void SetColPosition(int32_t index, int32_t position);
    void SetRowPosition(int32_t index, int32_t position);
    int32_t CellLeft() const;
    int32_t CellTop() const;
    int32_t CellWidth() const;
    int32_t CellHeight() const;

    // --- per row and column ---
    int16_t ColAlignment(int32_t index) const;
    void SetColAlignment(int32_t index, int16_t alignment);
    int16_t FixedAlignment(int32_t index) const;
    void SetFixedAlignment(int32_t index, int16_t alignment);
    int32_t ColData(int32_t index) const;
    void SetColData(int32_t index, int32_t value);
    int32_t RowData(int32_t index) const;
    void SetRowData(int32_t index, int32_t value);
    bool MergeCol(int32_t index) const;
    void SetMergeCol(int32_t index, bool v);
    bool MergeRow(int32_t index) const;
    void SetMergeRow(int32_t index, bool v);

    // --- cell formats (the current cell, or the selection with FillStyle 1) ---
    int16_t CellAlignment() const;
    void SetCellAlignment(int16_t v);
    Picture CellPicture() const;
    void SetCellPicture(Picture picture);
    int16_t CellPictureAlignment() const;
    void SetCellPictureAlignment(int16_t v);
    OleColor CellBackColor() const;
    void SetCellBackColor(OleColor v);
    OleColor CellForeColor() const;
    void SetCellForeColor(OleColor v);
    int32_t CellTextStyle() const;
    void SetCellTextStyle(int32_t v);
    bool CellFontBold() const;
    void SetCellFontBold(bool v);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool v);
    bool CellFontUnderline() const;
    void SetCellFontUnderline(bool v);
    bool CellFontStrikeThrough() const;
    void SetCellFontStrikeThrough(bool v);
    std::string CellFontName() const;
    void SetCellFontName(const std::string& v);
    float CellFontSize() const;
    void SetCellFontSize(float v);
    float CellFontWidth() const;
    void SetCellFontWidth(float v);

    // --- the grid's look ---
    platform::forms::FontPtr Font() const { return font_; }
    void SetFont(platform::forms::FontPtr font);
    std::string FontName() const { return font_->Name(); }
    void SetFontName(const std::string& name) { font_->SetName(name); }
    float FontSize() const { return font_->Size(); }
    void SetFontSize(float size) { font_->SetSize(size); }
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool v);
    platform::forms::HWnd hWnd() const;

    // Properties the grid keeps and draws by (colours are OLE colours). MousePointer,
    // PictureType, TextStyle, TextStyleFixed, MergeCells and the OLE modes are kept and handed
    // back; the drawing does not use them.
// clang-format off
#define OVIGRID_FLEX_LOOK(X)                                                  \
    X(OleColor, BackColor, platform::automation::sysColor::Window)            \
    X(OleColor, BackColorBkg, platform::automation::sysColor::AppWorkspace)   \
    X(OleColor, BackColorFixed, platform::automation::sysColor::ButtonFace)   \
    X(OleColor, BackColorSel, platform::automation::sysColor::Highlight)      \
    X(OleColor, ForeColor, platform::automation::sysColor::WindowText)        \
    X(OleColor, ForeColorFixed, platform::automation::sysColor::ButtonText)   \
    X(OleColor, ForeColorSel, platform::automation::sysColor::HighlightText)  \
    X(OleColor, GridColor, platform::automation::sysColor::ButtonFace)        \
    X(OleColor, GridColorFixed, platform::automation::sysColor::ButtonText)   \
    X(int32_t, GridLines, 1)                                                  \
    X(int32_t, GridLinesFixed, 2)                                             \
    X(int32_t, GridLineWidth, 1)                                              \
    X(int32_t, BorderStyle, 1)                                                \
    X(int32_t, Appearance, 1)                                                 \
    X(int32_t, ScrollBars, 3)                                                 \
    X(int32_t, FillStyle, 0)                                                  \
    X(int32_t, FocusRect, 1)                                                  \
    X(int32_t, HighLight, 1)                                                  \
    X(int32_t, SelectionMode, 0)                                              \
    X(int32_t, AllowUserResizing, 0)                                          \
    X(bool, AllowBigSelection, true)                                          \
    X(bool, ScrollTrack, false)                                               \
    X(bool, WordWrap, false)                                                  \
    X(bool, RightToLeft, false)                                               \
    X(int32_t, MousePointer, 0)                                               \
    X(int32_t, PictureType, 0)                                                \
    X(int32_t, TextStyle, 0)                                                  \
    X(int32_t, TextStyleFixed, 0)                                             \
    X(int32_t, MergeCells, 0)                                                 \
    X(int32_t, OLEDragMode, 0)                                                \
    X(int32_t, OLEDropMode, 0)
    // clang-format on
    struct Look {
#define X(T, N, D) T N = D;
        OVIGRID_FLEX_LOOK(X)
#undef X
    };
#define X(T, N, D)                  \
    T N() const { return look_.N; } \
    void Set##N(T v) {              \
        look_.N = v;                \
        lookChanged();              \
    }
    OVIGRID_FLEX_LOOK(X)
#undef X
    const Look& look() const { return look_; }
    Look& editLook() { return look_; }  // followed by lookChanged()
    void lookChanged();
    Picture MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(Picture p) { mouseIcon_ = std::move(p); }
    Variant DataSource() const { return Variant(std::shared_ptr<platform::automation::Dispatch>()); }

    // --- events ---
    platform::automation::Event<> EnterCell, LeaveCell, RowColChange, SelChange, Click, DblClick, Scroll;
    platform::automation::Event<> GotFocus, LostFocus;
    platform::automation::Event<int32_t&, int32_t&, int16_t&> Compare;
    platform::automation::Event<int16_t&, int16_t&> KeyDown, KeyUp;
    platform::automation::Event<int16_t&> KeyPress;
    platform::automation::Event<int16_t&, int16_t&, float&, float&> MouseDown, MouseMove, MouseUp;
    using DataPtr = std::shared_ptr<platform::automation::Dispatch>;
    platform::automation::Event<DataPtr&, int32_t&> OLEStartDrag;
    platform::automation::Event<int32_t&, bool&> OLEGiveFeedback;
    platform::automation::Event<DataPtr&, int16_t&> OLESetData;
    platform::automation::Event<int32_t&> OLECompleteDrag;
    platform::automation::Event<DataPtr&, int32_t&, int16_t&, int16_t&, float&, float&, int16_t&> OLEDragOver;
    platform::automation::Event<DataPtr&, int32_t&, int16_t&, int16_t&, float&, float&> OLEDragDrop;

    // The number of times the cells were drawn (tests check that Redraw False draws nothing).
    int paintCount() const { return paintCount_; }

    const platform::automation::MemberTable& memberTable() const override;
    std::string className() const override { return "MSFlexGrid"; }

    // --- for the view ---
    // The scale of the cells' twips: a grid on a form shown with a larger font than its design
    // font draws its designed widths and heights that much larger (1: twips as the platform's).
    // Everything the grid takes or gives in twips for its cells (widths, heights, positions,
    // mouse positions) is in these scaled twips, so values it measured itself round-trip.
    double cellScale() const { return cellScale_; }
    void setCellScale(double scale);
    int cellPx(double twips) const;                  // cell twips to pixels
    int32_t cellTwips(double pixels) const;          // pixels to cell twips
    float cellTwipsF(double pixels) const;           // the same without rounding (mouse positions)
    int32_t platformTwips(int32_t cellTwips) const;  // cell twips to the platform's twips
    int defaultRowHeight() const;                    // twips
    int defaultColWidth() const { return 960; }
    int rowHeightPx(int32_t r) const;  // pixels drawn (0 for hidden)
    int colWidthPx(int32_t c) const;
    int framePx() const;
    int lineWidthPx() const { return std::max(0, look_.GridLineWidth); }
    // The cell under a point of the widget (pixels); -1 where none.
    int rowAt(int y) const;
    int colAt(int x) const;
    int rowTopPx(int32_t r) const;  // widget pixels as scrolled
    int colLeftPx(int32_t c) const;
    void setCurrentCell(int32_t r, int32_t c);
    void setSelection(int32_t rowSel, int32_t colSel);
    void scrollIntoView(int32_t r, int32_t c);
    int lastTopRow() const;
    int lastLeftCol() const;
    void noteMouse(int32_t r, int32_t c) {
        mouseRow_ = r;
        mouseCol_ = c;
    }
    void notePaint() { ++paintCount_; }
    // Raised when the cells changed (texts, sizes, look): a host that fits the grid to its texts
    // fits it again.
    platform::automation::Event<> CellsChanged;
    void changed();  // repaint and re-lay the scroll bars
    void repaint();  // a change of cell contents only
    void raiseScroll() { Scroll.raise(); }
    std::shared_ptr<DataObject> selectionData() const;

    struct Cell {
        std::string text;
        Picture picture;
        int16_t pictureAlignment = 0;
        int16_t alignment = 0;
        std::optional<OleColor> backColor, foreColor;
        int32_t textStyle = 0;
        std::optional<bool> bold, italic, underline, strike;
        std::optional<std::string> fontName;
        std::optional<float> fontSize, fontWidth;
    };
    const Cell& cell(int32_t r, int32_t c) const {
        return cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    QFont cellFont(const Cell& cell) const;
    // Within a cell's rectangle less its grid lines (inner): where its picture's top left lies,
    // and the rectangle its text is drawn in (a margin all round, clear of a picture at the left
    // or right).
    QPoint picturePlace(const Cell& cell, const QRect& inner) const;
    QRect textRectOf(const Cell& cell, const QRect& inner) const;
    // How cell (r, c)'s text is drawn in that rectangle: its alignment (the cell's own, else its
    // column's, fixed or not) and the grid's word wrap, as Qt text flags.
    int textFlagsOf(int32_t r, int32_t c) const;
    // Grows the row and the columns of its cells until every cell's text shows whole: each
    // column at least as wide as the widest word of its cell (with WordWrap; else the whole
    // text), the row as high as its most wrapped text. Columns never shrink; a row it grew goes
    // back towards the height it was given (never below) once its texts need less, as when a
    // column widened after it; hidden rows and columns stay hidden. For headings whose designed
    // sizes do not hold their captions in this font.
    void fitRowToText(int32_t row);

private:
    struct ColumnInfo {
        int32_t width = -1;  // -1: the default width
        int16_t alignment = 9;
        int16_t fixedAlignment = 9;
        int32_t data = 0;
        bool merge = false;
    };
    static constexpr int32_t kNotFitted = -2;
    struct RowInfo {
        int32_t height = -1;                   // -1: as high as the font needs
        int32_t heightBeforeFit = kNotFitted;  // the height given before fitRowToText grew the row
        int32_t data = 0;
        bool merge = false;
    };

    void checkRow(int32_t r) const;
    void checkCol(int32_t c) const;
    void checkColIndex(int32_t c) const;
    void checkRowIndex(int32_t r) const;
    Cell& current() { return cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)]; }
    const Cell& current() const { return cell(row_, col_); }
    template <class F>
    void forTargets(F&& apply);
    void resizeCells(int32_t rows, int32_t cols);
    void clampCurrent();

    QPointer<FlexGridView> view_;
    std::vector<std::vector<Cell>> cells_;
    std::vector<RowInfo> rowInfo_;
    std::vector<ColumnInfo> colInfo_;
    int32_t cols_ = 0;
    int32_t fixedRows_ = 1, fixedCols_ = 1;
    int32_t row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int32_t topRow_ = 1, leftCol_ = 1;
    int32_t mouseRow_ = 0, mouseCol_ = 0;
    double cellScale_ = 1.0;
    int32_t rowHeightMin_ = 0;
    std::string formatString_;
    bool redraw_ = true;
    // During a run the cells are redrawn at most once in each interval of the throttle.
    platform::forms::RefreshThrottle cellsRedraw_{nullptr, [this] {
                                                      if (view_) view_->update();
                                                  }};
    Look look_;
    platform::forms::FontPtr font_;
    platform::automation::Event<>::Connection fontConnection_;
    Picture mouseIcon_;
    int paintCount_ = 0;
};

}  // namespace OVIGrid
