// The formatting helpers: blocks, widths, pictures, clearing, one cell's format, and their
// handling of Redraw, the current cell and the host's cell events.
#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::CallKind;
using automation::Variant;

// A host's image list reached only by name: ListImages, its default member Item, Picture.
class FakeImage : public automation::Dispatch {
public:
    explicit FakeImage(forms::PicturePtr p) : picture(std::move(p)) {}
    std::shared_ptr<automation::Dispatch> Picture() const { return picture; }
    forms::PicturePtr picture;
    // The table is what a call by name is looked up in. Being static, it is built on the first
    // call and shared by all objects of the class.
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("ListImage", {automation::getter<&FakeImage::Picture>("Picture")});
        return table;
    }
};
class FakeImages : public automation::Dispatch {
public:
    // Notes the key before checking it, so asked also holds keys that were refused. Only "grey" is
    // known; any other key raises an error, as a list without that element would.
    std::shared_ptr<automation::Dispatch> Item(const Variant& key) const {
        asked.push_back(key.toString());
        if (key.toString() != "grey") throw automation::ComError(35601, "ListImages", "Element not found");
        return image;
    }
    // Public, so a test can compare the picture in a cell with this very object.
    std::shared_ptr<FakeImage> image =
        std::make_shared<FakeImage>(forms::StdPicture::bitmap(testing::solid(6, 6, qRgb(128, 128, 128))));
    // Mutable because Item is const and still has to note each key.
    mutable std::vector<std::string> asked;
    const automation::MemberTable& memberTable() const override {
        // In automation the member with id 0 is the default one, so Item can also be reached
        // without its name.
        static const automation::MemberTable table("ListImages", {automation::method<&FakeImages::Item>("Item", 0)});
        return table;
    }
};
class FakeImageList : public automation::Dispatch {
public:
    std::shared_ptr<automation::Dispatch> ListImages() const { return images; }
    std::shared_ptr<FakeImages> images = std::make_shared<FakeImages>();
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("ImageList",
                                                   {automation::getter<&FakeImageList::ListImages>("ListImages")});
        return table;
    }
};

// Holds the outer grid on a shown form, with 6 rows and 5 columns and (2, 3) as the current cell.
// That cell is the one the methods under test have to put back. The handler is attached after
// these moves, so rowColChanges starts at 0 and counts only what a test causes.
struct FormatTest : forms::testing::WithApplication, ::testing::Test {
    void SetUp() override {
        // Has to come before form.show(): Qt hides a widget when its parent changes, and showing
        // the form then shows it too.
        grid->widget()->setParent(&form);
        forms::setGeometryTwips(*grid->widget(), {0, 0, 7500, 4500});
        form.resize(600, 400);
        form.show();
        grid->SetRows(6);
        grid->SetCols(5);
        grid->flex().SetRow(2);
        grid->flex().SetCol(3);
        grid->events().advise([this](automation::DispId id, std::span<automation::Arg>) {
            if (id == gridEvents::RowColChange) ++rowColChanges;
        });
    }
    FlexGrid& f() { return grid->flex(); }
    QWidget form;
    // Declared after form and so destroyed before it, while the parent widget still exists.
    std::shared_ptr<OVIGrid> grid = std::make_shared<OVIGrid>();
    int rowColChanges = 0;
};

TEST_F(FormatTest, FillBackgroundColoursABlockUnlessItsCornerHasTheColour) {
    const int32_t red = automation::rgb(255, 0, 0);
    grid->FillBackground(3, 2, 1, 2, red);  // iR2 < iR1: nothing at all
    EXPECT_EQ(f().cell(2, 1).backColor, std::nullopt);
    // Leaving early on an empty range must not leave drawing switched off.
    EXPECT_TRUE(f().Redraw());
    grid->FillBackground(1, 3, 1, 3, red);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(f().cell(r, c).backColor.value_or(0), red);
    EXPECT_FALSE(f().cell(4, 1).backColor);
    // The corner already red: the rest is left as it is, unless forced.
    f().SetRow(2);
    f().SetCol(2);
    // Gives one cell inside the red block colour 0, by which the next two calls can be told apart.
    // The corner (1, 1) stays red.
    f().SetCellBackColor(0);
    grid->FillBackground(1, 3, 1, 3, red);
    // The fallback of -1 keeps an unset colour apart from a colour that was set to 0.
    EXPECT_EQ(f().cell(2, 2).backColor.value_or(-1), 0);
    grid->FillBackground(1, 3, 1, 3, red, true);
    EXPECT_EQ(f().cell(2, 2).backColor.value_or(-1), red);
    grid->FillForeground(1, 1, 1, 4, red);
    EXPECT_EQ(f().cell(1, 4).foreColor.value_or(0), red);
    // Redraw False stays so; the host heard nothing of the moves.
    f().SetRedraw(false);
    grid->FillBackground(4, 5, 1, 1, red);
    // FillBackground puts back the Redraw it found instead of always setting True.
    EXPECT_FALSE(f().Redraw());
    // The row was already 2, so only the step from column 3 to 2 counted. The moves made by the
    // fills did not reach the host.
    EXPECT_EQ(rowColChanges, 1);  // the one move made by hand above
    EXPECT_FALSE(grid->noCellEvents());
}

TEST_F(FormatTest, EveryMethodPutsBackTheCurrentCell) {
    auto images = std::make_shared<FakeImageList>();
    // Order matters: the second loop below takes the last three entries as the methods that leave
    // Redraw True. Add other methods above those three.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"FillBackground", [&] { grid->FillBackground(1, 4, 1, 4, 255); }},
        {"FillForeground", [&] { grid->FillForeground(1, 4, 1, 4, 255); }},
        {"EvenGridColumns", [&] { grid->EvenGridColumns(); }},
        {"InitTextWidth", [&] { grid->InitTextWidth(); }},
        {"SetMaxColumnWidth", [&] { grid->SetMaxColumnWidth(1); }},
        {"SetGridPicture", [&] { grid->SetGridPicture(images, 4, 0, Variant("grey")); }},
        {"SetGridPictureEx", [&] { grid->SetGridPictureEx(4, 1, images, Variant("grey"), false, 4); }},
        {"ClearText", [&] { grid->ClearText(1, 1, 2, 2); }},
        {"SetCellAlignment", [&] { grid->SetCellAlignment(4, 4, 7); }},
        {"CellBold", [&] { grid->SetCellBold(5, 4, true); }},
    };
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(f().Row(), 2) << name;
        EXPECT_EQ(f().Col(), 3) << name;
    }
    // ClearText, SetCellAlignment and CellBold leave Redraw True whatever it was, and let
    // their moves reach the host.
    for (const auto& [name, call] :
         std::vector<std::pair<const char*, std::function<void()>>>(calls.end() - 3, calls.end())) {
        f().SetRedraw(false);
        // Reset for each method, so that the count below shows moves made by this call alone.
        rowColChanges = 0;
        call();
        EXPECT_TRUE(f().Redraw()) << name;
        EXPECT_GT(rowColChanges, 0) << name;
    }
    EXPECT_EQ(f().cell(4, 4).alignment, 7);
    EXPECT_TRUE(f().cell(5, 4).bold.value_or(false));
    // 40000 is beyond 32767, the largest 16-bit signed integer, and must raise an error rather
    // than wrap to a negative alignment.
    EXPECT_THROW(grid->SetCellAlignment(1, 1, 40000), automation::ComError);
}

TEST_F(FormatTest, EvenGridColumnsSpreadsTheRoomRightOfItsStartColumn) {
    std::vector<int32_t> before;
    for (int c = 0; c < 5; ++c) before.push_back(f().ColWidth(c));
    grid->EvenGridColumns(5);  // StartCol = Cols: no width changes
    for (int c = 0; c < 5; ++c) EXPECT_EQ(f().ColWidth(c), before[static_cast<std::size_t>(c)]);
    // Empty headers: every column gets w.
    const double gridWidth = forms::pixelsToTwips(f().widget()->width());
    // The room right of column 1's left edge, less 280 twips, shared by columns 1 to 4. In a grid
    // 7500 twips wide with column 1 starting at 960, each would get (7500 - 280 - 960) / 4 = 1565.
    const float w = static_cast<float>(((gridWidth - 280) - f().ColPos(1)) / 4);
    grid->EvenGridColumns(1);
    for (int c = 1; c < 5; ++c) EXPECT_EQ(f().ColWidth(c), automation::RoundHalfEvenToLong(w)) << c;
    // Headers widen their column and every one after it; UseTextWidth False uses MinWidth.
    f().SetTextMatrix(0, 2, "A rather long heading for a column");
    grid->EvenGridColumns(1, 0, true);
    // A heading needs its text width plus 200 twips, rounded half to even as the widths are.
    const int32_t t = automation::RoundHalfEvenToLong(grid->TextWidth("A rather long heading for a column") + 200);
    EXPECT_EQ(f().ColWidth(1), automation::RoundHalfEvenToLong(w));
    EXPECT_EQ(f().ColWidth(2), std::max(t, automation::RoundHalfEvenToLong(w)));
    // Columns 3 and 4 have no heading, yet they take the width reached at column 2, while column 1
    // before it keeps w.
    EXPECT_EQ(f().ColWidth(4), f().ColWidth(2));
    // With text widths off, the heading no longer counts and 5000 is the least width.
    grid->EvenGridColumns(1, 5000, false);
    EXPECT_EQ(f().ColWidth(2), 5000);
    // The last argument is an upper limit and wins over the minimum: 5000 is cut to 3000.
    grid->EvenGridColumns(1, 5000, false, 3000);
    EXPECT_EQ(f().ColWidth(3), 3000);
}

TEST_F(FormatTest, SetMaxColumnWidthTakesTheWidestTextOrTheLookups) {
    f().SetTextMatrix(0, 1, "Head");
    f().SetTextMatrix(3, 1, "The widest text of all");
    grid->SetMaxColumnWidth(1);
    // By default 300 twips are added to the widest text in the column.
    EXPECT_EQ(f().ColWidth(1), automation::RoundHalfEvenToLong(grid->TextWidth("The widest text of all") + 300));
    grid->AddLookup(1, "short");
    grid->AddLookupRow(3, "a row lookup that never counts");
    // The last argument makes the column's lookups count instead of its cell texts, so the width
    // shrinks to fit "short". The two zeros set no limits here: the result is exactly the text
    // plus 300.
    grid->SetMaxColumnWidth(1, 300, 0, 0, true);
    EXPECT_EQ(f().ColWidth(1), automation::RoundHalfEvenToLong(grid->TextWidth("short") + 300));
    // 4000 is the least and 6000 the greatest width. The expected value below leaves out the upper
    // limit, so it holds only while the text plus 300 stays within 6000.
    grid->SetMaxColumnWidth(1, 300, 4000, 6000);
    EXPECT_EQ(f().ColWidth(1),
              std::max(4000, automation::RoundHalfEvenToLong(grid->TextWidth("The widest text of all") + 300)));
    // The text needs more than 500, so here the upper limit decides.
    grid->SetMaxColumnWidth(1, 300, 100, 500);
    EXPECT_EQ(f().ColWidth(1), 500);
    // Widths come from the surface's font, not the grid's Font.
    const double before = grid->TextWidth("Head");
    f().Font()->SetSize(30);
    EXPECT_DOUBLE_EQ(grid->TextWidth("Head"), before);
}

TEST_F(FormatTest, ClearTextEmptiesFromItsStartAndOnlyMinusOneMeansTheLast) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) f().SetTextMatrix(r, c, "x");
    grid->AddCheckColumn(4);
    // Only the start is given. The end row and column default to -1, the last ones, so rows 1 to 5
    // and columns 2 to 4 are emptied.
    grid->ClearText(1, 2);
    // Row 0 lies above the start and column 1 left of it, so both cells keep their text.
    EXPECT_EQ(f().TextMatrix(0, 3), "x");
    EXPECT_EQ(f().TextMatrix(3, 1), "x");
    EXPECT_EQ(f().TextMatrix(1, 2), "");
    EXPECT_EQ(f().TextMatrix(5, 4), "");
    EXPECT_EQ(f().cell(5, 4).picture, grid->checkGlyph(1));  // pictures stay; the state is 0 now
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{5}), Variant(int32_t{4})), 0);
    // -2 reaches RowSel unchanged (and the inner grid refuses it).
    EXPECT_THROW(grid->ClearText(1, 1, -2), automation::ComError);
    // Without arguments the block starts at (0, 0), so the headings are emptied too.
    grid->ClearText();
    EXPECT_EQ(f().TextMatrix(0, 0), "");
}

TEST_F(FormatTest, PicturesFromTheHostsImageListByName) {
    auto images = std::make_shared<FakeImageList>();
    grid->SetGridPicture(images, 3, 0, Variant("grey"));
    // Compares pointers: the cell holds the list's own picture object, not a copy of it.
    EXPECT_EQ(f().cell(3, 0).picture, images->images->image->picture);
    EXPECT_EQ(f().cell(3, 0).pictureAlignment, 1);
    // The list was asked exactly once, with the key as the host gave it.
    EXPECT_EQ(images->images->asked, (std::vector<std::string>{"grey"}));
    // The last argument True takes the picture away instead of setting it.
    grid->SetGridPicture(images, 3, 0, Variant("grey"), true);
    EXPECT_FALSE(f().cell(3, 0).picture);
    EXPECT_EQ(f().cell(3, 0).pictureAlignment, 1);  // the alignment stays
    // The list raises the error for an unknown key, and it must come through to the caller.
    EXPECT_THROW(grid->SetGridPicture(images, 3, 0, Variant("tan")), automation::ComError);
    // Here row and column come before the list, unlike in SetGridPicture, and the alignment is
    // given as the last argument.
    grid->SetGridPictureEx(2, 2, images, Variant("grey"), false, 7);
    EXPECT_EQ(f().cell(2, 2).pictureAlignment, 7);
    EXPECT_THROW(grid->SetGridPictureEx(2, 2, images, Variant("grey"), false, 40000), automation::ComError);
}

TEST_F(FormatTest, OLEDragStartsADragOfTheSelectionsText) {
    f().SetTextMatrix(2, 3, "a");
    f().SetTextMatrix(2, 4, "b");
    f().SetTextMatrix(3, 3, "c");
    // The current cell is (2, 3) from SetUp, so moving the far corner to (3, 4) selects two rows
    // by two columns, of which (3, 4) is empty.
    f().SetRowSel(3);
    f().SetColSel(4);
    std::vector<std::string> seen;
    grid->events().advise([&](automation::DispId id, std::span<automation::Arg> args) {
        // The first argument of the start event is the data object. Format 1 is plain text on the
        // clipboard, so the host can already read what will be dragged.
        if (id == gridEvents::OLEStartDrag)
            seen.push_back(
                "start " +
                args[0].value().toObject()->invoke("GetData", CallKind::Method, {Variant(int16_t{1})}).toString());
        if (id == gridEvents::OLECompleteDrag) seen.push_back("done " + std::to_string(args[0].value().toLong()));
    });
    QString dragged;
    // Stands in for the real drag, which would wait for the mouse. It keeps the text and reports a
    // copy; Qt::CopyAction is 1, the number the completion event then carries.
    FlexGridView::setDragRunner([&](QDrag& drag, Qt::DropActions) {
        dragged = drag.mimeData()->text();
        return Qt::CopyAction;
    });
    grid->OLEDrag();
    // The runner is static and holds a reference to the local dragged, so it must be removed
    // before this test ends.
    FlexGridView::setDragRunner({});
    // Tabs divide the columns and CR LF the rows. The empty cell (3, 4) still gets its tab, and no
    // line end follows the last row.
    EXPECT_EQ(dragged, "a\tb\r\nc\t");
    EXPECT_EQ(seen, (std::vector<std::string>{"start a\tb\r\nc\t", "done 1"}));
}

TEST_F(FormatTest, ScrollBarsShownNowAndTheUpdatedEvent) {
    EXPECT_FALSE(grid->MyVisibleVScroll());
    // The six rows of SetUp fit the height, but 80 do not, so only the vertical bar appears.
    grid->SetRows(80);
    EXPECT_TRUE(grid->MyVisibleVScroll());
    EXPECT_FALSE(grid->MyVisibleHScroll());
    int updated = 0;
    // The comparison adds 1 for Updated and 0 for any other event, so other events cannot spoil
    // the count.
    grid->events().advise(
        [&](automation::DispId id, std::span<automation::Arg>) { updated += id == gridEvents::Updated; });
    grid->invoke("CallEventUpdated", CallKind::Method);
    EXPECT_EQ(updated, 1);
}

}  // namespace
}  // namespace OVIGrid
