// Renders what a user sees off screen at 96 dpi, at the default font and at 14 pt, into the
// test's picture folder (looked at by eye), with the checks a picture can carry.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/frmAbout.h"
#include "controls/grid/modToolTip.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using namespace testing;
using automation::Variant;

// The name ends up in the file name of each picture, so the two sizes write separate files instead
// of overwriting each other.
struct Size {
    const char* name;
    double points;  // 0: the default font
};
constexpr Size kSizes[] = {{"default", 0}, {"14pt", 14}};

// Starts from the application's font and changes only its size. Qt takes no point size of 0 or
// less, so a size of 0 skips the call and leaves the default as it is.
QFont fontAt(const Size& s) {
    QFont f = QApplication::font();
    if (s.points > 0) f.setPointSizeF(s.points);
    return f;
}

// Bases are constructed in the order written, so what WithApplication sets up is in place before a
// test body makes its first widget.
struct GridPicturesTest : forms::testing::WithApplication, ::testing::Test {};

// The three buttons of the grid and each style idle, hovered, pressed, disabled and latched.
TEST_F(GridPicturesTest, Buttons) {
    for (const Size& size : kSizes) {
        auto grid = std::make_shared<OVIGrid>();
        grid->widget()->setFont(fontAt(size));
        // Six styles across and five looks down in steps of 40 px with a margin of 10, which makes
        // 250 by 210 px. The last style starts at 10 + 5 * 40 = 210 and, being 24 px wide, ends at
        // 234.
        QImage sheet(6 * 40 + 10, 5 * 40 + 10, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        QWidget form;
        form.resize(100, 100);
        form.show();
        for (int style = 0; style <= 5; ++style) {
            for (int look = 0; look < 5; ++look) {
                // Each picture gets a new button, so that a hover, a press or a latched value
                // cannot carry over into the next look.
                OVIGridButton b(&form, nullptr);
                b.setGeometry(0, 0, 24, 24);
                b.SetPicture(style == 1 ? forms::StdPicture::bitmap(lookupPicture())
                                        : forms::StdPicture::bitmap(addRowPicture()));
                b.SetStyle(static_cast<int16_t>(style));
                if (look == 1) hoverTo(&b, {10, 10});
                // No release follows, so the surface is taken while the button is held down. Look
                // 0 meets none of these conditions and stays idle.
                if (look == 2) press(&b, {10, 10});
                if (look == 3) b.SetEnabled(false);
                if (look == 4) b.SetValue(true);
                // The image is copied now because the button is gone at the end of this pass.
                // Style 2 with look 3, disabled, lands at x = 90, y = 130.
                p.drawImage(10 + style * 40, 10 + look * 40, b.surface());
            }
        }
        // The grid's own three buttons.
        p.drawImage(10, 10 + 5 * 40 - 20, grid->btnGrid(0)->surface());
        // The painter would otherwise stay open on the sheet until the end of the loop body, and
        // the sheet is read on the next line.
        p.end();
        savePicture(sheet.scaled(sheet.size() * 3), QString("buttons-%1").arg(size.name));
        // The add button's plus lies in its middle.
        const QImage add = grid->btnGrid(0)->surface();
        // The OR sets the alpha byte to opaque, as qRgb does for the expected value, so only the
        // colour is compared.
        EXPECT_EQ(add.pixel(10, 10) | 0xFF000000u, qRgb(0, 160, 0));  // the plus centred at 6 (22 px wide)
        savePicture(grid->btnGrid(1)->surface(), QString("delete-button-%1").arg(size.name));
        savePicture(grid->cmdLookup()->surface(), QString("lookup-button-%1").arg(size.name));
    }
}

// The box is rendered by grab without being shown. Its width may grow with the font but must not
// fall below 5808 twips, about 387 px at 96 dpi (15 twips to a pixel).
TEST_F(GridPicturesTest, AboutBox) {
    for (const Size& size : kSizes) {
        const QFont f = fontAt(size);
        // The box is given a pointer to the font, so f is declared before it and outlives it.
        frmAbout box(nullptr, aboutInfoOfBuild(), &f);
        const QImage img = box.grab().toImage();
        savePicture(img, QString("about-%1").arg(size.name));
        EXPECT_GE(img.width(), forms::twipsToPixels(5808));
    }
}

// 73 rows, 6 columns, 2 fixed columns, scrolled, a hidden row, a coloured block, a header
// picture, the strip in each border style.
TEST_F(GridPicturesTest, ResultGrid) {
    for (const Size& size : kSizes) {
        for (int border = 0; border <= 6; ++border) {
            auto grid = std::make_shared<OVIGrid>();
            QWidget* w = grid->widget();
            forms::resizeTwips(*w, 7200, 3600);
            FlexGrid& f = grid->flex();
            f.Font()->setFont(fontAt(size));
            grid->SetRows(73);
            grid->SetCols(6);
            f.SetFixedCols(2);
            f.SetFormatString("^Hour|^Time|>Stress|>Strength|>Ratio|>Reliability");
            // Row 0 has its texts from the format string, so filling starts at 1. Row 17 gets hour
            // "16" and time "0:00", as (17 + 7) % 24 is 0; row 20 gets 100 % 97 = 3, so "3.5", in
            // column 5.
            for (int r = 1; r < 73; ++r) {
                f.SetTextMatrix(r, 0, std::to_string(r - 1));
                f.SetTextMatrix(r, 1, std::to_string((r + 7) % 24) + ":00");
                for (int c = 2; c < 6; ++c) f.SetTextMatrix(r, c, std::to_string(r * c % 97) + ".5");
            }
            // Row 12 lies just below the top row 10 set further down, so the place where it is
            // hidden falls within the picture.
            f.SetRowHeight(12, 0);
            // The block runs from the current cell to RowSel and ColSel: rows 14 to 16 and columns
            // 2 to 4, nine cells.
            f.SetRow(14);
            f.SetCol(2);
            f.SetRowSel(16);
            f.SetColSel(4);
            // Fill style 1 makes the colour go to the whole block. It is set back to 0 straight
            // after, so that the header picture below goes to its one cell.
            f.SetFillStyle(1);
            f.SetCellBackColor(automation::rgb(255, 255, 170));
            f.SetFillStyle(0);
            f.SetColWidth(2, f.ColWidth(2) + 300);
            f.SetColWidth(1, f.ColWidth(1) + 300);
            // A cell picture goes to the current cell, so the current cell has to move to the
            // header before the picture is set.
            f.SetRow(0);
            f.SetCol(2);
            f.SetCellPicture(forms::StdPicture::bitmap(addRowPicture()));
            f.SetCellPictureAlignment(1);
            f.SetRow(20);
            f.SetCol(3);
            // The scroll position is set after the last move of the current cell. The check after
            // the grab then shows that neither the button strip nor the drawing has moved it.
            f.SetTopRow(10);
            grid->SetShowButtons(true);
            grid->SetButtonBorderStyle(border);
            w->show();
            const QImage img = w->grab().toImage();
            // One whole picture for each size is enough; the other border styles differ in the
            // strip, which is saved for all seven.
            if (border == 1) savePicture(img, QString("grid-%1").arg(size.name));
            // The strip at three times its size.
            const QImage strip = img.copy(0, img.height() - 30, 160, 30);
            savePicture(strip.scaled(strip.size() * 3), QString("strip-%1-border%2").arg(size.name).arg(border));
            EXPECT_EQ(f.TopRow(), 10);
            // 73 rows cannot fit into 3600 twips, 240 px, so the bar has to be there whatever the
            // border style.
            EXPECT_TRUE(HasVScrollBar(f.hWnd()));
        }
    }
}

// A grid after a bag round trip, with filled blocks, bold and aligned cells, header pictures and
// columns sized to their headers.
TEST_F(GridPicturesTest, AfterARoundTrip) {
    for (const Size& size : kSizes) {
        // Both grids are made on this one site, so they see the same ambient font, and it is set
        // before either of them exists.
        auto site = std::make_shared<forms::ControlSite>();
        site->ambient().Font = forms::StdFont::make(fontAt(size));
        auto first = std::make_shared<OVIGrid>(site);
        first->ReadProperties({});
        first->SetRows(9);
        first->SetCols(5);
        first->flex().SetFixedCols(1);
        first->SetShowButtons(true);
        first->SetButtonBorderStyle(2);
        first->flex().SetBackColorFixed(automation::rgb(220, 230, 240));
        first->flex().SetGridLines(2);
        // The bag carries the properties only. The cell texts are set later on the second grid,
        // and the first is never shown.
        forms::PropertyBag bag;
        first->WriteProperties(bag);

        QWidget form;
        form.resize(520, 300);
        auto grid = std::make_shared<OVIGrid>(site);
        grid->widget()->setParent(&form);
        grid->widget()->setFont(fontAt(size));  // the surface's font measures the headers
        // Set after the parent, because setParent moves a widget to the parent's origin. 7650 by
        // 4350 twips is 510 by 290 px, which fits the form of 520 by 300.
        forms::setGeometryTwips(*grid->widget(), {0, 0, 7650, 4350});
        grid->ReadProperties(bag);
        FlexGrid& f = grid->flex();
        const char* heads[] = {"Station", "Distance (km)", "Elevation (m)", "Weight", "Years"};
        for (int c = 0; c < 5; ++c) f.SetTextMatrix(0, c, heads[c]);
        // Row 3, for example, reads "04103", "36.4", "201", "0.3" and "23".
        for (int r = 1; r < 9; ++r) {
            f.SetTextMatrix(r, 0, "0" + std::to_string(4100 + r));
            f.SetTextMatrix(r, 1, std::to_string(12 * r) + ".4");
            f.SetTextMatrix(r, 2, std::to_string(180 + 7 * r));
            f.SetTextMatrix(r, 3, "0." + std::to_string(r));
            f.SetTextMatrix(r, 4, std::to_string(20 + r));
        }
        // The columns are sized to their headers here, so the header texts must already be in
        // place; the width check at the end depends on it.
        grid->InitTextWidth();
        grid->FillBackground(2, 4, 1, 2, automation::rgb(255, 240, 180));
        grid->FillForeground(6, 7, 3, 4, automation::rgb(200, 0, 0));
        grid->SetCellBold(1, 1, true);
        grid->SetCellBold(8, 4, true);
        grid->SetCellAlignment(5, 2, 4);
        grid->SetCellAlignment(0, 3, 7);
        grid->SetGridPictureEx(0, 4, nullptr, std::nullopt, true);
        f.SetRow(0);
        f.SetCol(4);
        f.SetCellPicture(forms::StdPicture::bitmap(addRowPicture()));
        f.SetCellPictureAlignment(1);
        // The current cell leaves the header once the picture is set, so the grab shows it in the
        // body.
        f.SetRow(1);
        f.SetCol(1);
        form.show();
        const QImage img = grid->widget()->grab().toImage();
        savePicture(img, QString("roundtrip-%1").arg(size.name));
        const QFontMetrics fm(f.Font()->font());
        // Only the first four columns are measured; the last one also holds the header picture.
        // Each must be at least 4 px wider than its header in the font the grid really uses.
        for (int c = 0; c < 4; ++c)
            EXPECT_GE(forms::twipsToPixels(f.ColWidth(c)), fm.horizontalAdvance(heads[c]) + 4)
                << heads[c] << " " << size.name;
        // Nothing sets these two on the second grid, so the values can only have come through the
        // bag.
        EXPECT_EQ(grid->ButtonBorderStyle(), 2);
        EXPECT_TRUE(grid->ShowButtons());
    }
}

// The text editor open on a cell, the list open below a lookup cell with its button on the
// cell's right edge, and the five check glyphs enabled and disabled.
TEST_F(GridPicturesTest, Editors) {
    for (const Size& size : kSizes) {
        // Each editor gets its own form and grid, so the text box opened in one pass cannot show
        // in the picture of the other.
        for (int which = 0; which < 2; ++which) {
            QWidget form;
            form.resize(420, 260);
            auto grid = std::make_shared<OVIGrid>();
            grid->widget()->setParent(&form);
            forms::setGeometryTwips(*grid->widget(), {0, 0, 6300, 3900});
            FlexGrid& f = grid->flex();
            f.Font()->setFont(fontAt(size));
            grid->SetRows(8);
            grid->SetCols(4);
            for (int c = 0; c < 4; ++c) grid->SetColAllowEdit(c, true);
            f.SetFormatString("Item|Material|Check|Value");
            for (int c = 0; c < 4; ++c) f.SetColWidth(c, 1500);
            grid->AddCheckColumn(2);
            for (int r = 1; r < 8; ++r) {
                f.SetTextMatrix(r, 0, "Layer " + std::to_string(r));
                f.SetTextMatrix(r, 1, r % 2 ? "Granular" : "Stabilised");
                f.SetTextMatrix(r, 3, std::to_string(r * 25));
                // The states of rows 1 to 7 are 1, 2, 3, 4, 0, 1, 2, so each of the five glyphs
                // appears in the column.
                grid->SetCheckVal(Variant(int32_t{r}), Variant(int32_t{2}), r % 5);
            }
            grid->AddLookup(1, "Granular");
            grid->AddLookup(1, "Stabilised");
            grid->AddLookup(1, "Asphalt treated");
            form.show();
            if (which == 0) {
                f.SetRow(3);
                f.SetCol(3);
                // The key goes to the grid's own surface, not to the text box, because it is the
                // typing on a cell that opens the editor. sendEvent delivers it directly, so the
                // grid needs no focus.
                QKeyEvent e(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
                QApplication::sendEvent(f.widget(), &e);
                EXPECT_FALSE(grid->Text1()->isHidden());
                // The text box has to hold a full line of its own font, which matters most at 14
                // pt.
                EXPECT_GE(grid->Text1()->height(), QFontMetrics(grid->Text1()->font()).height());
            } else {
                f.SetRow(2);
                f.SetCol(1);
                // Raises the button's event as a click would. The current cell is moved to column
                // 1 first, the column whose lookups were registered above.
                grid->cmdLookup()->Click.raise();
                EXPECT_FALSE(grid->List1()->isHidden());
                EXPECT_TRUE(grid->cmdLookup()->Visible());
                // The button on the cell's right edge.
                const QRect b = grid->cmdLookup()->geometry();
                // QRect's right() is the last pixel inside, hence the + 1. The button ends 30
                // twips, 2 px, before the cell's right edge, and 1 px is allowed for rounding.
                EXPECT_NEAR(b.right() + 1, forms::twipsToPixels(f.CellLeft() + f.CellWidth() - 30), 1);
            }
            const QImage img = grid->widget()->grab().toImage();
            savePicture(img, QString("editor-%1-%2").arg(which == 0 ? "text" : "list").arg(size.name));
        }
    }
    // The glyphs, enabled (top) and disabled (bottom), at three times their size.
    auto grid = std::make_shared<OVIGrid>();
    QImage sheet(5 * 20 + 4, 2 * 20 + 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the sheet is scaled and saved.
        QPainter p(&sheet);
        for (int i = 0; i < 5; ++i) p.drawImage(4 + i * 20, 4, grid->checkGlyph(i)->image());
        // The glyph shown for each state when disabled: states 0 and 3 take the grey empty glyph
        // 3, states 1, 2 and 4 the grey ticked glyph 4.
        const int disabled[] = {3, 4, 4, 3, 4};
        for (int i = 0; i < 5; ++i) p.drawImage(4 + i * 20, 24, grid->checkGlyph(disabled[i])->image());
    }
    savePicture(sheet.scaled(sheet.size() * 3), "glyphs");
}

}  // namespace
}  // namespace OVIGrid
