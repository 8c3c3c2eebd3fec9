// Lookups and check cells: the definitions, the list filling, the glyphs and the hit test.
#include <gtest/gtest.h>

#include <QListWidget>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/automation/ComError.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::CallKind;
using automation::Variant;

// A host's drop-down control: counts its DropDown calls.
class DropDown : public automation::Dispatch {
public:
    // The grid finds this only through the member table, under the name DropDown, so the C++ name
    // of the method does not matter.
    void Drop() { ++dropped; }
    int dropped = 0;
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("DropDown", {automation::method<&DropDown::Drop>("DropDown")});
        return table;
    }
};
// A control whose member table is empty, so a call of DropDown by name has nothing to find.
class NoDropDown : public automation::Dispatch {
public:
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("NoDropDown", {});
        return table;
    }
};

// The texts in the order the list shows them, so a comparison checks the order as well as the
// contents.
std::vector<std::string> items(const QListWidget& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.count(); ++i) out.push_back(l.item(i)->text().toStdString());
    return out;
}

// The members are initialised before SetUp runs, so the grid already exists there, and each test
// gets a new form, grid and event record.
struct LookupsTest : forms::testing::WithApplication, ::testing::Test {
    void SetUp() override {
        grid->widget()->setParent(&form);
        form.resize(600, 400);
        form.show();
        grid->SetRows(8);
        grid->SetCols(4);
        // Advised last, so sizing the grid above leaves nothing in the record. Only the event's id
        // is kept, not its arguments.
        grid->events().advise([this](automation::DispId id, std::span<automation::Arg>) { events.push_back(id); });
    }
    // The picture the cell holds, null when it has none. The tests compare it with checkGlyph(n)
    // itself instead of looking at pixels.
    forms::PicturePtr pictureAt(int r, int c) {
        const auto& p = grid->flex().cell(r, c).picture;
        return p;
    }
    QWidget form;
    std::shared_ptr<OVIGrid> grid = std::make_shared<OVIGrid>();
    std::vector<automation::DispId> events;
};

TEST_F(LookupsTest, ACellOffersItsColumnsAndItsRowsValuesInTheOrderAdded) {
    grid->AddLookup(2, "one");
    grid->AddLookupRow(5, "row five");
    grid->AddLookup(2, "two");
    grid->FillLookupList(5, 2);
    EXPECT_EQ(items(*grid->List1()), (std::vector<std::string>{"one", "row five", "two"}));
    // The same list is filled again for a row without lookups of its own. "row five" is gone, so a
    // fill replaces the earlier items instead of adding to them.
    grid->FillLookupList(4, 2);
    EXPECT_EQ(items(*grid->List1()), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(grid->ColHasLookup(2));
    EXPECT_TRUE(grid->RowHasLookup(5));
    EXPECT_FALSE(grid->ColHasLookup(3));
    // Removing compares the characters exactly and takes the first match only.
    grid->AddLookup(2, "one");
    grid->RemoveLookup(2, "ONE");
    // Four entries were added (one, row five, two, one), and "ONE" in capitals matched none of
    // them.
    EXPECT_EQ(grid->lookups().Count(), 4);
    grid->RemoveLookup(2, "one");
    grid->FillLookupList(4, 2);
    // The first "one" went and the later one stayed, so it now follows "two".
    EXPECT_EQ(items(*grid->List1()), (std::vector<std::string>{"two", "one"}));
    grid->ClearLookup(2);
    grid->ClearLookupRow(7);  // nothing registered: no failure
    EXPECT_FALSE(grid->ColHasLookup(2));
    // Clearing column 2 leaves row 5's entry alone, although both were offered together in cell
    // (5,2).
    EXPECT_TRUE(grid->RowHasLookup(5));
    grid->ClearAllLookups();
    EXPECT_EQ(grid->lookups().Count(), 0);
}

TEST_F(LookupsTest, KeysGiveTheListDataByTheirLeadingNumberAndTheFirstKeyColumnDecides) {
    // The last argument is 3 here and 2 on the entries after it; keyColumn() below still gives 3,
    // the value that came first.
    grid->AddLookup(1, "a", std::nullopt, std::string("12abc"), 3);
    grid->AddLookup(1, "b", std::nullopt, std::string("abc"), 2);
    grid->AddLookup(1, "c", std::nullopt, std::string("2.5"), 2);
    grid->AddLookup(1, "d", std::nullopt, std::string("3.5"), 2);
    grid->AddLookup(1, "e");
    grid->FillLookupList(1, 1);
    std::vector<int> data;
    for (int i = 0; i < grid->List1()->count(); ++i) data.push_back(grid->List1()->item(i)->data(Qt::UserRole).toInt());
    // "12abc" gives 12, and "abc", with no leading number, gives 0, as does the entry without a
    // key. Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(data, (std::vector<int>{12, 0, 2, 4, 0}));
    EXPECT_EQ(grid->keyColumn(), 3);
    // A key in use adds nothing (keys without regard to case).
    try {
        grid->AddLookup(1, "f", std::nullopt, std::string("12ABC"), 3);
        // Reached only if nothing was thrown; without it the test would pass when the duplicate is
        // accepted.
        ADD_FAILURE() << "a duplicate key was added";
    } catch (const automation::ComError& e) {
        EXPECT_EQ(e.number(), 457);
    }
    // The refused key leaves no half-made entry behind: the count is still the five from above.
    EXPECT_EQ(grid->lookups().Count(), 5);
    // A 16-bit overflow comes after the entry was added; it matches no cell.
    EXPECT_THROW(grid->AddLookup(40000, "big"), automation::ComError);
    // 40000 is above 32767, the largest 16-bit value. The call fails, yet the count rises from 5
    // to 6, so callers cannot take an error to mean that nothing was added.
    EXPECT_EQ(grid->lookups().Count(), 6);
    // Positions count from 1, so 6 is the newest entry. It still has -1 for column and row and an
    // empty value, as the failure came before they were stored.
    const auto added = grid->lookups().Item(Variant(int32_t{6}));
    EXPECT_EQ(added->Column(), -1);
    EXPECT_EQ(added->Row(), -1);
    EXPECT_EQ(added->Value(), "");
}

TEST_F(LookupsTest, DropDownControlsOfTheHost) {
    auto drop = std::make_shared<DropDown>();
    grid->AddLookup(1, "plain");
    grid->AddLookup(1, "with control", drop);
    EXPECT_FALSE(grid->ColHasLookupControl(1));  // the first lookup of the column decides
    grid->AddLookupRow(3, "row", drop);
    // Row 3 has a single lookup and it brings a control, so here the first one answers yes.
    EXPECT_TRUE(grid->RowHasLookupControl(3));
    // The column is the second argument. Column 1's first lookup has no control, but the control
    // of its second one is still dropped, so this call looks further than ColHasLookupControl
    // does.
    grid->ShowColLookupControl(2, 1);
    EXPECT_EQ(drop->dropped, 1);
    grid->AddLookup(2, "bad", std::make_shared<NoDropDown>());
    try {
        grid->ShowColLookupControl(0, 2);
        ADD_FAILURE() << "a control without DropDown was called";
    } catch (const automation::ComError& e) {
        // The error of the failed call by name reaches the caller instead of being swallowed.
        EXPECT_EQ(e.number(), automation::errors::MemberNotFound);
    }
}

// A check cell keeps its state as the number of blanks in its text, so state 2 is two blanks. The
// picture is only drawn from that, which is why the state survives when the picture is removed.
TEST_F(LookupsTest, CheckStatesAreTextLengthsDrawnAsGlyphs) {
    grid->AddCheckColumn(2);
    EXPECT_EQ(pictureAt(1, 2), grid->checkGlyph(0));  // drawn when registered
    grid->SetCheckVal(Variant(int32_t{3}), Variant(int32_t{2}), 2);
    EXPECT_EQ(grid->flex().TextMatrix(3, 2), "  ");
    EXPECT_EQ(pictureAt(3, 2), grid->checkGlyph(2));
    // The same state again draws nothing.
    grid->flex().SetRow(3);
    grid->flex().SetCol(2);
    // The picture is taken away by hand, so that a redraw would show. It is still null after the
    // same state is set again, which proves that the call stopped early.
    grid->flex().SetCellPicture(nullptr);
    grid->SetCheckVal(Variant(int32_t{3}), Variant(int32_t{2}), 2);
    EXPECT_EQ(pictureAt(3, 2), nullptr);
    // A negative state is refused and changes nothing.
    try {
        grid->SetCheckVal(Variant(int32_t{3}), Variant(int32_t{2}), -1);
        ADD_FAILURE();
    } catch (const automation::ComError& e) {
        EXPECT_EQ(e.number(), automation::errors::InvalidProcedureCall);
    }
    // The state from before the refused call is still there.
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{3}), Variant(int32_t{2})), 2);
    // Disabled: state 2 shows the grey ticked glyph, 3 the grey empty one.
    grid->SetCheckVal(Variant(int32_t{4}), Variant(int32_t{2}), 3);
    // Enabling or disabling redraws the check cells from their states. Cell (3,2), whose picture
    // was removed above, therefore gets one again.
    grid->SetEnabled(false);
    EXPECT_EQ(pictureAt(3, 2), grid->checkGlyph(4));
    EXPECT_EQ(pictureAt(4, 2), grid->checkGlyph(3));
    // This cell never had a state set. Its empty text counts as state 0, which is drawn as the
    // grey empty glyph.
    EXPECT_EQ(pictureAt(1, 2), grid->checkGlyph(3));
    grid->SetEnabled(true);
    EXPECT_EQ(pictureAt(3, 2), grid->checkGlyph(2));
    // A column of width 0 loses the picture; widening it does not bring it back.
    grid->flex().SetColWidth(2, 0);
    // The column has to be hidden at the time of this call, for it is the drawing of the cell that
    // drops the picture.
    grid->ShowCheckCell(5, 2);
    EXPECT_EQ(pictureAt(5, 2), nullptr);
    grid->flex().SetColWidth(2, 900);
    EXPECT_EQ(pictureAt(5, 2), nullptr);
    // Drawing moved the current cell without telling the host, and put it back.
    EXPECT_EQ(std::count(events.begin(), events.end(), gridEvents::RowColChange), 2);  // the two moves by hand above
    // The cell chosen by hand, (3,2), is current again after all the drawing in other rows.
    EXPECT_EQ(grid->flex().Row(), 3);
    EXPECT_EQ(grid->flex().Col(), 2);
}

TEST_F(LookupsTest, NewRowsAndColumnsGetTheirChecksAndCheckColumnsAreNotEditable) {
    grid->AddCheckRow(2);
    grid->AddCheckColumn(1);
    // The grid grows from 4 to 6 columns after the registrations. The new cells of check row 2 get
    // a glyph, those of row 3 do not.
    grid->SetCols(6);
    EXPECT_EQ(pictureAt(2, 4), grid->checkGlyph(0));
    EXPECT_EQ(pictureAt(2, 5), grid->checkGlyph(0));
    EXPECT_EQ(pictureAt(3, 4), nullptr);
    // The same for rows: new row 9 gets its glyph in check column 1 only.
    grid->SetRows(10);
    EXPECT_EQ(pictureAt(9, 1), grid->checkGlyph(0));
    EXPECT_EQ(pictureAt(9, 2), nullptr);
    grid->SetColAllowEdit(1, true);
    // The column was just allowed, yet it reads as not editable while it is registered for checks.
    // It reads as editable again once the registration is cleared below, with no further call to
    // allow it.
    EXPECT_FALSE(grid->ColAllowEdit(1));
    EXPECT_TRUE(grid->ColAllowEdit(2));
    grid->ClearCheckColumn(1);
    EXPECT_TRUE(grid->ColAllowEdit(1));
    EXPECT_EQ(pictureAt(9, 1), grid->checkGlyph(0));  // removing a registration draws nothing
}

// No check is registered here: the hit test goes by the cell's place and alignment alone. Places
// are in twips.
TEST_F(LookupsTest, TheMouseIsOverAGlyphWithinItsBounds) {
    grid->flex().SetColAlignment(2, 7);  // right centre
    const float right = static_cast<float>(grid->flex().ColPos(2) + grid->flex().ColWidth(2));
    const float middle = static_cast<float>(grid->flex().RowPos(3) + grid->flex().RowHeight(3) / 2);
    const Variant r(int32_t{3}), c(int32_t{2});
    // The glyph is 156 twips wide and ends at the cell's right edge. Both ends count as inside:
    // 156 to the left is a hit and 157 is not, and the edge itself is a hit while 1 past it is
    // not.
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, right - 156, middle));
    EXPECT_FALSE(grid->IsMouseOverCheck(r, c, right - 157, middle));
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, right, middle));
    EXPECT_FALSE(grid->IsMouseOverCheck(r, c, right + 1, middle));
    grid->flex().SetColAlignment(2, 0);  // left top
    const float left = static_cast<float>(grid->flex().ColPos(2)), top = static_cast<float>(grid->flex().RowPos(3));
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, left, top));
    // With left top alignment the area starts at the cell's corner and reaches 156 twips both
    // across and down.
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, left + 156, top + 156));
    EXPECT_FALSE(grid->IsMouseOverCheck(r, c, left + 157, top));
}

TEST_F(LookupsTest, TheGlyphsHitAreaStaysOnItAtALargerFont) {
    // At twice the design font the cells' twips are twice as large on screen and the glyph is
    // not: its 156 twips on screen are 78 of the cells' twips.
    grid->flex().setCellScale(2.0);
    grid->flex().SetColAlignment(2, 7);  // right centre
    // Read after the scale was set, so the places and the hit test use the same units.
    const float right = static_cast<float>(grid->flex().ColPos(2) + grid->flex().ColWidth(2));
    const float middle = static_cast<float>(grid->flex().RowPos(3) + grid->flex().RowHeight(3) / 2);
    const Variant r(int32_t{3}), c(int32_t{2});
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, right - 78, middle));
    EXPECT_FALSE(grid->IsMouseOverCheck(r, c, right - 80, middle));
    // The glyph is centred on the middle of the row, so half of 78, which is 39, is the last hit
    // below it and 41 is past it.
    EXPECT_TRUE(grid->IsMouseOverCheck(r, c, right, middle + 39));
    EXPECT_FALSE(grid->IsMouseOverCheck(r, c, right, middle + 41));
    grid->flex().setCellScale(1.0);
}

TEST_F(LookupsTest, CollectionsLateBound) {
    auto col = std::make_shared<colLookups>();
    // Add returns the stored entry, so the value set on it in the next line is found again below
    // under "K1"; keys ignore case.
    auto item = col->invoke("Add", CallKind::Method, {Variant("k1")}).toObject();
    item->invoke("Value", CallKind::PropertyLet, {Variant("v")});
    // An empty key is accepted and still adds an entry, which makes the count 2.
    col->invoke("Add", CallKind::Method, {Variant("")});
    EXPECT_EQ(col->invoke("Count", CallKind::PropertyGet).toLong(), 2);
    EXPECT_EQ(col->invoke(automation::dispids::Value, CallKind::Method, {Variant("K1")})
                  .toObject()
                  ->invoke("Value", CallKind::PropertyGet)
                  .toString(),
              "v");
    // The enumeration comes back as an array that holds both entries, the one without a key too.
    const Variant all = col->invoke(automation::dispids::NewEnum, CallKind::PropertyGet);
    EXPECT_EQ(all.array().count(), 2u);
    EXPECT_THROW(col->invoke("Add", CallKind::Method, {Variant("k1")}), automation::ComError);
    // The refused duplicate has not changed the count.
    EXPECT_EQ(col->Count(), 2);
    auto checks = std::make_shared<colCheckColumns>();
    checks->Add("c")->SetColumn(4);
    EXPECT_EQ(checks->Item(Variant("c"))->Column(), 4);
    EXPECT_EQ(checks->className(), "colCheckColumns");
    // The control's members by name, optional arguments left out.
    grid->invoke("AddLookup", CallKind::Method, {Variant(int32_t{3}), Variant("late")});
    EXPECT_TRUE(grid->invoke("ColHasLookup", CallKind::Method, {Variant(int32_t{3})}).toBoolean());
    // A property set by name takes its new value as the last argument: row 1, column 3, state 1.
    // Column 3 was never registered for checks, yet the state is kept and read back.
    grid->invoke("CheckVal", CallKind::PropertyLet, {Variant(int32_t{1}), Variant(int32_t{3}), Variant(int32_t{1})});
    EXPECT_EQ(grid->invoke("CheckVal", CallKind::PropertyGet, {Variant(int32_t{1}), Variant(int32_t{3})}).toLong(), 1);
}

}  // namespace
}  // namespace OVIGrid
