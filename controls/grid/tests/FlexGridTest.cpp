// The inner grid's rules: events, formats, selection, sizes and places, errors, drawing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "controls/grid/FlexGrid.h"
#include "controls/grid/FlexGridView.h"
#include "controls/grid/modToolTip.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "controls/grid/tests/HeadingCheck.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::Variant;

// Gives each test a fresh grid of 10 rows and 5 columns on a shown form, and writes down the
// events the grid raises. SetUp attaches the handlers after the size is set, so the log starts
// without events from the sizing. Tests drive the grid through its setters, or through key and the
// mouse helpers, and then compare what take returns. Positions from the grid are in twips and
// mouse points in pixels, so pixelOf converts between the two.
struct FlexGridTest : forms::testing::WithApplication, ::testing::Test {
    void SetUp() override {
        form.resize(400, 300);
        grid = std::make_shared<FlexGrid>(&form);
        grid->widget()->setGeometry(0, 0, 380, 200);
        form.show();
        grid->SetRows(10);
        grid->SetCols(5);
        // One list holds the addresses of all five events, which compiles only while they share
        // one type. The address then picks the name that goes in the log.
        for (auto* e : {&grid->LeaveCell, &grid->EnterCell, &grid->RowColChange, &grid->SelChange, &grid->Scroll}) {
            const char* name = e == &grid->LeaveCell      ? "Leave"
                               : e == &grid->EnterCell    ? "Enter"
                               : e == &grid->RowColChange ? "RowCol"
                               : e == &grid->SelChange    ? "Sel"
                                                          : "Scroll";
            // The name is captured by value. It points to a string literal, so it stays valid
            // after this turn of the loop.
            e->advise([this, name] { log.push_back(name); });
        }
        grid->Click.advise([this] { log.push_back("Click"); });
        grid->MouseDown.advise([this](int16_t&, int16_t&, float& x, float& y) {
            log.push_back("Down");
            downX = x;
            downY = y;
        });
        grid->MouseUp.advise([this](int16_t&, int16_t&, float&, float&) { log.push_back("Up"); });
        grid->KeyDown.advise([this](int16_t& code, int16_t&) { keys.push_back(code); });
        grid->KeyPress.advise([this](int16_t& ascii) { typed.push_back(ascii); });
    }
    // Returns the log and leaves it empty, so each check sees only the events raised since the one
    // before.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // A point 3 pixels inside the cell's top left corner, clear of the border where a press could
    // start a resize. It follows the scroll position at the time of the call, so take it after
    // scrolling.
    QPoint pixelOf(int r, int c) const {
        return {forms::twipsToPixels(grid->ColPos(c)) + 3, forms::twipsToPixels(grid->RowPos(r)) + 3};
    }
    // sendEvent delivers the key before it returns, so the next line can check the result. No
    // release is sent.
    void key(Qt::Key k, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(grid->widget(), &e);
    }

    // Declared before grid and so destroyed after it; the grid was made with this form's address.
    QWidget form;
    std::shared_ptr<FlexGrid> grid;
    std::vector<std::string> log;
    std::vector<int16_t> keys, typed;
    float downX = 0, downY = 0;
};

TEST_F(FlexGridTest, ChangesOfCellAndSelectionRaiseTheirEventsInOrder) {
    grid->SetRow(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"Leave", "Enter", "RowCol", "Sel"}));
    grid->SetRow(3);
    EXPECT_TRUE(take().empty());
    // RowSel moves only the far end of the selection. The current cell stays, so no Leave, Enter
    // or RowCol is raised.
    grid->SetRowSel(5);
    EXPECT_EQ(take(), (std::vector<std::string>{"Sel"}));
    // Setting Row or Col collapses the selection, also onto the same cell.
    grid->SetCol(grid->Col());
    EXPECT_EQ(take(), (std::vector<std::string>{"Sel"}));
    // RowSel was 5. Setting only Col brought it back to Row, so the collapse works in both
    // directions.
    EXPECT_EQ(grid->RowSel(), 3);
    grid->SetColSel(4);
    grid->SetCol(2);
    EXPECT_EQ(grid->ColSel(), 2);
    EXPECT_EQ(grid->RowSel(), 3);
    // Code may make a fixed cell current.
    take();
    grid->SetRow(0);
    grid->SetCol(0);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 0);
}

TEST_F(FlexGridTest, CellFormatsActOnTheCurrentCellOrTheWholeSelection) {
    grid->SetRow(1);
    grid->SetCol(1);
    // The fill style is still as made, so the colour goes to cell (1, 1) alone and the cell below
    // stays uncoloured.
    grid->SetCellBackColor(255);
    EXPECT_EQ(grid->CellBackColor(), 255);
    grid->SetRow(2);
    EXPECT_EQ(grid->CellBackColor(), 0);  // a cell never coloured reads 0
    // FillStyle 1: the block from the current cell to RowSel, ColSel.
    grid->SetFillStyle(1);
    // Row and Col must come before RowSel and ColSel, because setting either of them collapses the
    // block. The result is rows 2 to 4 by columns 1 to 3, nine cells.
    grid->SetRow(2);
    grid->SetCol(1);
    grid->SetRowSel(4);
    grid->SetColSel(3);
    grid->SetCellFontBold(true);
    grid->SetText("x");
    for (int r = 2; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid->TextMatrix(r, c), "x") << r << "," << c;
    // One cell just below the block and one just right of it show where the fill stops.
    EXPECT_EQ(grid->TextMatrix(5, 1), "");
    EXPECT_EQ(grid->TextMatrix(2, 4), "");
    EXPECT_TRUE(grid->cell(4, 3).bold.value_or(false));
    grid->SetText("");  // empties the block
    EXPECT_EQ(grid->TextMatrix(3, 2), "");
    // Clear empties texts, pictures and formats.
    grid->SetCellPicture(forms::StdPicture::bitmap(testing::solid(4, 4, qRgb(1, 2, 3))));
    grid->SetTextMatrix(1, 1, "keep?");
    grid->Clear();
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    EXPECT_FALSE(grid->cell(2, 1).picture);
    // This cell was given colour 255 at the start. After Clear it holds no colour at all, which is
    // not the same as holding colour 0.
    EXPECT_FALSE(grid->cell(1, 1).backColor);
}

TEST_F(FlexGridTest, RowsAndColumnsOutsideTheGridRaiseAndChangeNothing) {
    grid->SetRow(2);
    grid->SetTextMatrix(2, 2, "v");
    // With 10 rows and 5 columns the valid indexes are 0 to 9 and 0 to 4. Row 10 and column 5 are
    // therefore the first ones past the end, and the list also tries negative ones.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Row", [&] { grid->SetRow(10); }},
        {"Col", [&] { grid->SetCol(-1); }},
        {"TextMatrix get", [&] { (void)grid->TextMatrix(10, 0); }},
        {"TextMatrix let", [&] { grid->SetTextMatrix(0, 5, "x"); }},
        {"ColWidth", [&] { grid->SetColWidth(7, 100); }},
        {"RowHeight", [&] { (void)grid->RowHeight(-2); }},
        {"ColAlignment", [&] { grid->SetColAlignment(5, 1); }},
        {"RemoveItem", [&] { grid->RemoveItem(10); }},
        {"AddItem", [&] { grid->AddItem("a", Variant(int32_t{12})); }},
        {"TopRow", [&] { grid->SetTopRow(11); }},
    };
    // The whole state is checked after each call, so a call that changes something before it
    // raises is reported under its own name.
    for (const auto& [name, call] : calls) {
        EXPECT_THROW(call(), automation::ComError) << name;
        EXPECT_EQ(grid->Rows(), 10) << name;
        EXPECT_EQ(grid->Cols(), 5) << name;
        EXPECT_EQ(grid->Row(), 2) << name;
        EXPECT_EQ(grid->TextMatrix(2, 2), "v") << name;
    }
    // The last scrollable row cannot be removed.
    grid->SetRows(2);
    grid->SetTextMatrix(1, 1, "last");
    EXPECT_THROW(grid->RemoveItem(1), automation::ComError);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), "last");
}

TEST_F(FlexGridTest, HiddenRowsAndColumnsTakeNoRoomAndUnsetRowsFitTheirFont) {
    grid->SetRowHeight(2, 0);
    EXPECT_EQ(grid->RowPos(3), grid->RowPos(2));
    // Rows 2 and 3 now start at the same place. A point there must find the visible row 3, not the
    // hidden row 2.
    EXPECT_EQ(grid->rowAt(forms::twipsToPixels(grid->RowPos(3)) + 1), 3);
    grid->SetColWidth(1, 0);
    EXPECT_EQ(grid->ColPos(2), grid->ColPos(1));
    // Arrow keys step over hidden rows.
    grid->SetRow(1);
    grid->SetCol(2);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    // A row whose height was never set is as high as its font needs.
    grid->Font()->SetSize(14);
    const QFontMetrics fm(grid->Font()->font());
    // Font metrics are in pixels and row heights in twips, hence the conversion. Row 1 is used
    // because row 2 was given a height above.
    EXPECT_GE(grid->RowHeight(1), forms::pixelsToTwips(fm.height()));
    EXPECT_GE(grid->CellHeight(), forms::pixelsToTwips(fm.height()));
}

TEST_F(FlexGridTest, FittingAHeadingRowGrowsItsColumnsToTheWidestWordAndTheRowToItsLines) {
    // Captions as the result pages set them: blanks before the text, a swatch at the top left.
    struct Case {
        const char* caption;
        bool wrap;
        bool swatch;
        int32_t width, height;  // designed twips
        double scale;           // the form's font scale
        float points;           // the grid's font (0: as made)
        bool cutAsDesigned;
    };
    const Case cases[] = {
        {"      Critical Stress", true, true, 600, 450, 1.0, 0, true},
        {"      Critical Stress at Slab Bottom", true, true, 1300, 450, 1.0, 0, true},
        {"      Critical Stress at Slab Bottom", true, true, 1300, 450, 1.6, 14, true},
        {"Hour", true, false, 900, 450, 1.0, 0, false},
        {"Evaporation Rate", false, false, 600, 240, 1.0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        // A grid of its own for each case, so no size, font or picture is carried over from the
        // case before.
        FlexGrid g(&form);
        g.SetRows(3);
        g.SetCols(2);
        g.setCellScale(k.scale);
        if (k.points > 0) g.Font()->SetSize(k.points);
        g.SetWordWrap(k.wrap);
        g.SetColWidth(1, k.width);
        g.SetRowHeight(0, k.height);
        g.SetTextMatrix(0, 1, k.caption);
        if (k.swatch) {
            // A picture goes to the current cell, so the heading cell has to be made current
            // first.
            g.SetRow(0);
            g.SetCol(1);
            g.SetCellPicture(forms::StdPicture::bitmap(testing::solid(12, 12, qRgb(255, 0, 0))));
            g.SetCellPictureAlignment(0);
        }
        // Checks the starting point before the fit. Were a caption meant to be cut already whole
        // here, the checks after the fit would prove nothing.
        EXPECT_EQ(testing::cutHeadings(g).empty(), !k.cutAsDesigned);
        g.fitRowToText(0);
        EXPECT_TRUE(testing::cutHeadings(g).empty());
        // Fitting may only grow a heading: neither size may drop below the designed one.
        EXPECT_GE(g.ColWidth(1), k.width);
        EXPECT_GE(g.RowHeight(0), k.height);
        if (!k.cutAsDesigned) {  // what holds its caption keeps its designed size
            EXPECT_EQ(g.ColWidth(1), k.width);
            EXPECT_EQ(g.RowHeight(0), k.height);
        }
    }
    // A row grown for a text wrapped in a narrow column goes back to its given height once the
    // column is widened, and a height set by code is the new one to go back to.
    {
        FlexGrid g(&form);
        g.SetRows(3);
        g.SetCols(2);
        g.SetWordWrap(true);
        g.SetRowHeight(1, 300);
        g.SetColWidth(1, 400);
        g.SetTextMatrix(1, 1, "10 AM and more words");
        g.fitRowToText(1);
        EXPECT_GT(g.RowHeight(1), 300);
        g.SetColWidth(1, 4000);
        g.fitRowToText(1);
        EXPECT_EQ(g.RowHeight(1), 300);
        g.SetColWidth(1, 400);
        g.fitRowToText(1);
        const int32_t grown = g.RowHeight(1);
        EXPECT_GT(grown, 300);
        // A second fit starts from a row that is already grown. It must neither add to that height
        // nor take it for the given one.
        g.fitRowToText(1);
        EXPECT_EQ(g.RowHeight(1), grown);  // fitted again: as before
        // Set while the row is grown, 360 replaces 300 as the given height. After the widening the
        // row must return to 360, not to 300 and not to the grown height.
        g.SetRowHeight(1, 360);
        g.SetColWidth(1, 4000);
        g.fitRowToText(1);
        EXPECT_EQ(g.RowHeight(1), 360);
    }
    // Hidden columns and rows stay hidden.
    grid->SetWordWrap(true);
    grid->SetColWidth(1, 0);
    grid->SetTextMatrix(0, 1, "Critical Stress");
    grid->fitRowToText(0);
    // The caption would need room, but width 0 means hidden and the fit must not bring the column
    // back.
    EXPECT_EQ(grid->ColWidth(1), 0);
    grid->SetRowHeight(0, 0);
    grid->SetColWidth(1, 300);
    grid->fitRowToText(0);
    EXPECT_EQ(grid->RowHeight(0), 0);
    // With the heading row itself hidden, its text must not widen the column either.
    EXPECT_EQ(grid->ColWidth(1), 300);
}

TEST_F(FlexGridTest, PlacesCountFromTheCornerAsScrolledAndMatchTheMouse) {
    grid->SetRows(40);
    grid->SetTopRow(20);
    EXPECT_EQ(grid->TopRow(), 20);
    EXPECT_EQ(grid->RowPos(20), grid->RowPos(0) + grid->RowHeight(0));  // right under the fixed row
    EXPECT_LT(grid->RowPos(5), 0);                                      // scrolled away above
    // Taken after the scroll, so the point lies where row 22 is now shown.
    const QPoint p = pixelOf(22, 3);
    // Drops the events of the scrolling above, so that the log compared below holds only those of
    // the click.
    take();
    testing::press(grid->widget(), p);
    testing::release(grid->widget(), p);
    EXPECT_EQ(grid->Row(), 22);
    EXPECT_EQ(grid->Col(), 3);
    // The handlers get twips as floats, while the press was sent in pixels.
    EXPECT_FLOAT_EQ(downX, static_cast<float>(forms::pixelsToTwips(p.x())));
    EXPECT_FLOAT_EQ(downY, static_cast<float>(forms::pixelsToTwips(p.y())));
    // A press first makes its cell current; Click follows the release.
    EXPECT_EQ(take(), (std::vector<std::string>{"Leave", "Enter", "RowCol", "Sel", "Down", "Up", "Click"}));
    EXPECT_EQ(grid->CellLeft(), grid->ColPos(3));
    EXPECT_EQ(grid->CellTop(), grid->RowPos(22));
    // A press on a fixed cell makes the first scrollable one current.
    testing::press(grid->widget(), pixelOf(0, 0));
    EXPECT_EQ(grid->Col(), 1);
    // The grid is still scrolled, so the check asks only for a row below the fixed one and not for
    // row 1.
    EXPECT_GE(grid->Row(), 1);
}

TEST_F(FlexGridTest, KeysMoveTheCurrentCellIntoViewAndCarryPlatformCodes) {
    grid->SetRows(60);
    grid->SetRow(1);
    take();
    key(Qt::Key_PageDown);
    // How many rows a page holds depends on font and height, so only the direction is checked.
    EXPECT_GT(grid->Row(), 1);
    // From row 2 or later at most 57 presses reach row 59. The extra ones must leave the current
    // cell on the last row.
    for (int i = 0; i < 60; ++i) key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 59);
    EXPECT_TRUE(grid->RowIsVisible(59));
    EXPECT_GT(grid->TopRow(), 1);
    // take empties the log, so its result is kept for the search on the next line.
    const auto events = take();
    EXPECT_NE(std::find(events.begin(), events.end(), "Scroll"), events.end());
    keys.clear();
    key(Qt::Key_Delete);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    // These are the Windows virtual key codes, not Qt's own key values: Qt's Key_Delete, for one,
    // would not even fit in 16 bits.
    EXPECT_EQ(keys, (std::vector<int16_t>{46, 113, 13, 27}));
    // Return and Escape were already sent above and may have left characters here.
    typed.clear();
    key(Qt::Key_A, "a");
    key(Qt::Key_Return);
    // KeyPress carries the character, so the letter arrives as 'a' (97). Return counts as 13
    // although its event was sent without text.
    EXPECT_EQ(typed, (std::vector<int16_t>{'a', 13}));
    // The bars show when needed; the window says so.
    EXPECT_TRUE(HasVScrollBar(grid->hWnd()));
    // The 60 rows overflow the height, while the five columns fit in the 380 pixels of width.
    EXPECT_FALSE(HasHScrollBar(grid->hWnd()));
    grid->SetScrollBars(0);
    EXPECT_FALSE(HasVScrollBar(grid->hWnd()));
}

TEST_F(FlexGridTest, FormatStringAddItemAndSort) {
    // The part before the semicolon gives the headings of row 0, the part after it those of column
    // 0 from row 1 down. A leading <, ^ or > is not part of the text but sets the column's
    // alignment to 1, 4 or 7.
    grid->SetFormatString("<Name|^Value|>Unit;First|Second|Third");
    EXPECT_EQ(grid->TextMatrix(0, 0), "Name");
    EXPECT_EQ(grid->TextMatrix(0, 1), "Value");
    EXPECT_EQ(grid->ColAlignment(0), 1);
    EXPECT_EQ(grid->ColAlignment(1), 4);
    EXPECT_EQ(grid->ColAlignment(2), 7);
    EXPECT_EQ(grid->TextMatrix(3, 0), "Third");
    EXPECT_EQ(grid->FormatString(), "<Name|^Value|>Unit;First|Second|Third");

    // Keeps only the heading row, so the first item added becomes row 1.
    grid->SetRows(1);
    // Tabs divide the item into cells: "a", "10" and "x" go to columns 0, 1 and 2.
    grid->AddItem("a\t10\tx");
    grid->AddItem("b\t9");
    grid->AddItem("c\t100");
    // The index inserts at row 1 and pushes the others down: d, a, b, c. That is why the "x" of
    // item a is then found in row 2.
    grid->AddItem("d\t2", Variant(int32_t{1}));
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(1, 0), "d");
    EXPECT_EQ(grid->TextMatrix(2, 2), "x");
    auto column = [&] {
        std::string s;
        for (int r = 1; r < grid->Rows(); ++r) s += grid->TextMatrix(r, 1) + " ";
        return s;
    };
    // The block gives the sort its key, column 1, and its rows, 1 to 4. RowSel comes last because
    // setting Row or Col would collapse it.
    grid->SetRow(1);
    grid->SetCol(1);
    grid->SetRowSel(4);
    grid->SetSort(1);
    EXPECT_EQ(column(), "2 9 10 100 ");
    grid->SetSort(7);
    // Compared as text, character by character: "10" comes before "100", and both before "2" and
    // "9".
    EXPECT_EQ(column(), "10 100 2 9 ");
    grid->SetSort(4);
    EXPECT_EQ(column(), "100 10 9 2 ");
    // Custom: the Compare event per pair.
    int asked = 0;
    // The handler gets two row numbers and answers through cmp, negative when the first row
    // belongs above the second. It compares column 0, so the rows go from c, a, b, d to a, b, c,
    // d.
    grid->Compare.advise([&](int32_t& a, int32_t& b, int16_t& cmp) {
        ++asked;
        cmp = static_cast<int16_t>(grid->TextMatrix(a, 0) < grid->TextMatrix(b, 0) ? -1 : 1);
    });
    grid->SetSort(9);
    // The number of pairs asked about depends on how the sort proceeds, so the test only needs the
    // event to have been raised.
    EXPECT_GT(asked, 0);
    EXPECT_EQ(grid->TextMatrix(1, 0), "a");
    EXPECT_EQ(grid->TextMatrix(4, 0), "d");
}

TEST_F(FlexGridTest, RedrawFalsePaintsNothing) {
    // grab renders the widget at once, so the count is taken after a finished paint.
    grid->widget()->grab();
    const int before = grid->paintCount();
    grid->SetRedraw(false);
    for (int r = 1; r < 10; ++r) grid->SetTextMatrix(r, 1, "v");
    // Asks for a paint outright. With Redraw False even this must leave the count as it was.
    grid->widget()->grab();
    EXPECT_EQ(grid->paintCount(), before);
    grid->SetRedraw(true);
    grid->widget()->grab();
    EXPECT_GT(grid->paintCount(), before);
}

TEST_F(FlexGridTest, ColumnsResizeByDraggingTheirHeaderBorder) {
    grid->SetAllowUserResizing(1);
    const int before = grid->ColWidth(1);
    // One pixel left of the right edge of column 1 and 3 pixels down in the heading row, where a
    // press takes hold of the border.
    const QPoint border(forms::twipsToPixels(grid->ColPos(1) + before) - 1, forms::twipsToPixels(grid->RowPos(0)) + 3);
    testing::press(grid->widget(), border);
    testing::dragTo(grid->widget(), border + QPoint(20, 0));
    testing::release(grid->widget(), border + QPoint(20, 0));
    // The width grows by exactly the 20 pixels dragged, converted to twips.
    EXPECT_EQ(grid->ColWidth(1), before + 20 * forms::twipsPerPixel);
}

TEST_F(FlexGridTest, LateBoundByName) {
    // For a PropertyLet the indexes come first and the new value last: row 1, column 2, "late".
    grid->invoke("TextMatrix", automation::CallKind::PropertyLet,
                 {Variant(int32_t{1}), Variant(int32_t{2}), Variant("late")});
    EXPECT_EQ(grid->invoke("TextMatrix", automation::CallKind::PropertyGet, {Variant(int32_t{1}), Variant(int32_t{2})})
                  .toString(),
              "late");
    EXPECT_EQ(grid->invoke("Rows", automation::CallKind::PropertyGet).toLong(), 10);
    grid->invoke("BackColorFixed", automation::CallKind::PropertyLet, {Variant(int32_t{255})});
    EXPECT_EQ(grid->BackColorFixed(), 255);
    grid->invoke("CellFontBold", automation::CallKind::PropertyLet, {Variant(true)});
    // Written by name and read by the typed method, so both ways must reach the same current cell.
    EXPECT_TRUE(grid->CellFontBold());
    EXPECT_EQ(grid->className(), "MSFlexGrid");
}

}  // namespace
}  // namespace OVIGrid
