// The control's properties through its member table, and its property bag.
#include <gtest/gtest.h>

#include <QFrame>

#include "controls/grid/GridPropertyTables.h"
#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/automation/ComError.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::CallKind;
using automation::Variant;

// Takes the base pointer, so a shared pointer to a derived object such as StdFont converts at the
// call and keeps sharing ownership.
Variant obj(std::shared_ptr<automation::Dispatch> d) { return Variant(std::move(d)); }

// The application base is constructed first because a QWidget member needs a running QApplication.
// Member order counts too: the site must exist before the grid that is built on it. Destruction
// runs in reverse, so the fixture lets go of the grid before the form, whose destructor deletes
// any child widgets it still has.
struct PropertiesTest : forms::testing::WithApplication, ::testing::Test {
    // The form is shown because a Qt child widget does not count as visible until its parents are.
    void SetUp() override {
        grid->widget()->setParent(&form);
        form.resize(600, 400);
        form.show();
    }
    // Reads by name through invoke, the late-bound way in, so the member table is exercised and
    // not just the C++ getter. For an indexed property the arguments are its indexes.
    Variant get(std::string_view name, std::initializer_list<automation::Arg> args = {}) {
        return grid->invoke(name, CallKind::PropertyGet, args);
    }
    // For an indexed property the indexes come first and the new value last, as in TextMatrix with
    // 1, 1, "x".
    void let(std::string_view name, std::initializer_list<automation::Arg> args) {
        grid->invoke(name, CallKind::PropertyLet, args);
    }
    // Returns the change marks recorded on the site since the previous call and leaves the list
    // empty. A bare call therefore discards what the setup marked, so that the next comparison
    // sees only the step under test.
    std::vector<std::string> marks() {
        return std::exchange(const_cast<std::vector<std::string>&>(site->changes()), {});
    }

    forms::SitePtr site = std::make_shared<forms::ControlSite>();
    QWidget form;
    std::shared_ptr<OVIGrid> grid = std::make_shared<OVIGrid>(site);
};

TEST_F(PropertiesTest, TheMemberTableFollowsThePropertyTableInInterfaceOrder) {
    const auto& table = grid->memberTable();
    // Both directions are checked: an accessor must exist when its access bit is set and must be
    // absent when it is not.
    for (const GridProperty& p : gridProperties()) {
        EXPECT_EQ(table.findByName(p.name, CallKind::PropertyGet) != nullptr, (p.access & access::Get) != 0) << p.name;
        EXPECT_EQ(table.findByName(p.name, CallKind::PropertyLet) != nullptr, (p.access & access::Let) != 0) << p.name;
        EXPECT_EQ(table.findByName(p.name, CallKind::PropertySet) != nullptr, (p.access & access::Set) != 0) << p.name;
    }
    auto position = [&](std::string_view name) {
        const auto members = table.members();
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].name == name) return static_cast<int>(i);
        // No position is below -1, so a name after the first in the list that is missing from the
        // table fails the order check at that name.
        return -1;
    };
    const char* order[] = {"LockWindow",        "ShowAboutBox",  "AddLookup",        "IsMouseOverCheck",
                           "AllowBigSelection", "CellFontWidth", "OLEDrag",          "MyVisibleVScroll",
                           "MSFlexGrid",        "Sort",          "SetGridPictureEx", "CallEventUpdated",
                           "CellBold"};
    // Comparing neighbours is enough: if each of the 12 pairs is in order, all 13 names are.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i];
    EXPECT_THROW(get("Sort"), automation::ComError);  // write-only
    EXPECT_FALSE(get("DataSource").toObject());
    EXPECT_FALSE(get("DataBindings").toObject());
    // A new site reports run mode. The lookup test below switches UserMode off to get design mode.
    EXPECT_TRUE(get("Ambient").toObject()->invoke("UserMode", CallKind::PropertyGet).toBoolean());
}

TEST_F(PropertiesTest, PassThroughsMarkAsTheTableSays) {
    marks();
    let("TextMatrix", {Variant(int32_t{1}), Variant(int32_t{1}), Variant("x")});
    let("TextMatrix", {Variant(int32_t{1}), Variant(int32_t{0}), Variant("y")});
    // Each let marks once, even when the same property was marked just before.
    EXPECT_EQ(marks(), (std::vector<std::string>{"TextMatrix", "TextMatrix"}));
    EXPECT_EQ(grid->flex().TextMatrix(1, 1), "x");
    // These two lets reach the grid without marking a change.
    let("OLEDropMode", {Variant(int32_t{1})});
    let("CellFontBold", {Variant(true)});
    EXPECT_TRUE(marks().empty());
    let("AutoNewRow", {Variant(true)});
    let("BackColorFixed", {Variant(int32_t{255})});
    // The mark is spelled "Autonewrow" although the property is AutoNewRow. The comparison is
    // case-sensitive, so the two spellings must be kept apart.
    EXPECT_EQ(marks(), (std::vector<std::string>{"Autonewrow", "BackColorFixed"}));
    EXPECT_EQ(grid->flex().BackColorFixed(), 255);
    // Cell font sizes read halves to even.
    for (auto [size, read] : std::vector<std::pair<float, int>>{{7.8f, 8}, {7.5f, 8}, {8.5f, 8}}) {
        // Rounding halves up would read 8.5 as 9. Halves to even give 8 both for 7.5 and for 8.5,
        // while 7.8 is simply nearest to 8.
        grid->flex().SetCellFontSize(size);
        EXPECT_EQ(get("CellFontSize").toLong(), read) << size;
    }
    // Integer conversions overflow before the inner grid is touched.
    grid->flex().SetCellAlignment(4);
    // 40000 is above 32767, the largest 16-bit integer, so the conversion raises and the alignment
    // set just before stays at 4.
    EXPECT_THROW(let("CellAlignment", {Variant(int32_t{40000})}), automation::ComError);
    EXPECT_EQ(grid->flex().CellAlignment(), 4);
    EXPECT_THROW(let("ColAlignment", {Variant(int32_t{1}), Variant(int32_t{40000})}), automation::ComError);
    // The lower bound is checked as well: -40000 is below -32768.
    EXPECT_THROW(let("GridLineWidth", {Variant(int32_t{-40000})}), automation::ComError);
    EXPECT_EQ(grid->flex().GridLineWidth(), 1);
    // A let that raises leaves no mark either.
    EXPECT_TRUE(marks().empty());
}

TEST_F(PropertiesTest, ColsRowsAndTheEditableFlags) {
    // Row 1 becomes a check row before the columns grow, so that the new cells in that row can be
    // checked for a glyph.
    grid->AddCheckRow(1);
    let("Cols", {Variant(int32_t{3})});
    let("ColAllowEdit", {Variant(int32_t{2}), Variant(false)});
    marks();
    // Growing from 3 to 5 columns makes columns 3 and 4 editable. Each of them marks ColAllowEdit,
    // and the mark for Cols itself comes last.
    let("Cols", {Variant(int32_t{5})});
    EXPECT_TRUE(get("ColAllowEdit", {Variant(int32_t{3})}).toBoolean());
    EXPECT_TRUE(get("ColAllowEdit", {Variant(int32_t{4})}).toBoolean());
    // A column added later still gets the check glyph for state 0 in the check row.
    EXPECT_EQ(grid->flex().cell(1, 4).picture, grid->checkGlyph(0));
    EXPECT_EQ(marks(), (std::vector<std::string>{"ColAllowEdit", "ColAllowEdit", "Cols"}));
    let("ColAllowEdit", {Variant(int32_t{3}), Variant(false)});
    // Shrinking to 3 columns drops the flags of columns 3 and 4 but keeps column 2, which was set
    // to False above. Column 3 was False as well, so reading True after growing again shows that
    // its old flag was not kept.
    let("Cols", {Variant(int32_t{3})});
    EXPECT_FALSE(get("ColAllowEdit", {Variant(int32_t{2})}).toBoolean());
    let("Cols", {Variant(int32_t{5})});
    EXPECT_TRUE(get("ColAllowEdit", {Variant(int32_t{3})}).toBoolean());  // afresh
    // A check column reads as not editable right after it was set editable.
    grid->AddCheckColumn(2);
    let("ColAllowEdit", {Variant(int32_t{2}), Variant(true)});
    EXPECT_FALSE(get("ColAllowEdit", {Variant(int32_t{2})}).toBoolean());
}

TEST_F(PropertiesTest, LetsThatDoNothingWhenUnchanged) {
    grid->SetRows(5);
    grid->SetCols(3);
    grid->AddLookup(1, "a");
    grid->SetColAllowEdit(1, true);
    // Cell (3, 1) lies in an editable column with a lookup, which is what brings up the lookup
    // button.
    grid->flex().SetRow(3);
    grid->flex().SetCol(1);
    // An assertion that stops the test, because the later checks on the button mean nothing if it
    // was never visible.
    ASSERT_TRUE(grid->cmdLookup()->Visible());
    marks();
    // Writing back the height the row already has must return early: no mark, and the lookup
    // button stays.
    let("RowHeight", {Variant(int32_t{2}), Variant(grid->flex().RowHeight(2))});
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(grid->cmdLookup()->Visible());
    // A real change of height marks and also hides the lookup button.
    let("RowHeight", {Variant(int32_t{2}), Variant(int32_t{600})});
    EXPECT_EQ(marks(), (std::vector<std::string>{"RowHeight"}));
    EXPECT_FALSE(grid->cmdLookup()->Visible());
    // Enabled set to its value draws nothing and marks nothing.
    grid->AddCheckColumn(2);
    grid->flex().SetRow(1);
    grid->flex().SetCol(2);
    // The picture is removed by hand as a probe. If setting Enabled redrew the check cells, a
    // glyph would reappear in cell (1, 2).
    grid->flex().SetCellPicture(nullptr);
    marks();
    let("Enabled", {Variant(true)});
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(grid->flex().cell(1, 2).picture, nullptr);
    // ButtonBorderStyle marks even when unchanged.
    let("ButtonBorderStyle", {Variant(int32_t{0})});
    EXPECT_EQ(marks(), (std::vector<std::string>{"ButtonBorderStyle"}));
}

TEST_F(PropertiesTest, FontIsOneSharedObjectForTheGridAndTheEditor) {
    auto font = forms::StdFont::make(QFont("Sans", 11));
    // PropertySet and not PropertyLet, because an object reference is assigned.
    grid->invoke("Font", CallKind::PropertySet, {obj(font)});
    // The pointers are compared, so an equal copy of the font would fail.
    EXPECT_EQ(grid->flex().Font(), font);
    EXPECT_EQ(get("Font").toObject(), font);
    // The size is changed on the font object after it was assigned. The editor must follow without
    // a second set, and the site must be marked as well.
    font->SetSize(16);
    EXPECT_FLOAT_EQ(static_cast<float>(grid->Text1()->font().pointSizeF()), 16.0f);
    EXPECT_EQ(site->changes().back(), "Font");
}

TEST_F(PropertiesTest, AnEmptyBagGivesTheDefaults) {
    marks();
    grid->ReadProperties({});
    auto& f = grid->flex();
    EXPECT_EQ(f.Rows(), 2);
    EXPECT_EQ(f.Cols(), 2);
    EXPECT_EQ(f.FixedRows(), 1);
    EXPECT_EQ(f.FixedCols(), 1);
    EXPECT_EQ(f.ScrollBars(), 3);
    for (const BagKey& k : gridBagKeys()) {
        if (k.key.find("Color") == std::string_view::npos) continue;
        // Some keys have one default for writing and another for reading. An empty bag brings out
        // the reading one.
        const double want = k.differentReadDefault ? k.readNumber : k.number;
        // Both sides are compared as unsigned 32-bit numbers because a system colour such as
        // 0x8000000F reads as a negative signed long.
        EXPECT_EQ(static_cast<uint32_t>(f.invoke(k.key, CallKind::PropertyGet).toLong()), static_cast<uint32_t>(want))
            << k.key;
    }
    EXPECT_EQ(grid->ButtonBorderStyle(), 1);
    EXPECT_EQ(grid->ListBoxRows(), 6);
    EXPECT_TRUE(grid->ShiftOnDelete());
    // The read ends by making each of the two default columns editable, which accounts for the two
    // ColAllowEdit marks expected below.
    EXPECT_TRUE(grid->ColAllowEdit(0));
    EXPECT_TRUE(grid->ColAllowEdit(1));
    EXPECT_EQ(f.Col(), 0);
    // The list is exact, so it also shows that the other properties, such as the colours and the
    // row and column counts, are read without marking.
    EXPECT_EQ(marks(),
              (std::vector<std::string>{"Font", "MouseIcon", "ButtonBorderStyle", "ColAllowEdit", "ColAllowEdit"}));
}

TEST_F(PropertiesTest, LookupsAreStoredOnlyInDesignMode) {
    grid->AddLookup(1, "one");
    grid->AddLookup(1, "two");
    grid->AddLookupRow(3, "three");
    forms::PropertyBag run;
    grid->WriteProperties(run);
    // The site is still in run mode here, so the lookups stay out of the bag.
    EXPECT_FALSE(run.contains("Count"));
    EXPECT_FALSE(run.contains("Column1"));
    site->ambient().UserMode = false;
    forms::PropertyBag design;
    grid->WriteProperties(design);
    // Count is the number of stored entries and not of columns: two values for column 1 and one
    // for row 3 make 3.
    EXPECT_EQ(design.ReadProperty("Count").toLong(), 3);
    const auto keys = design.keys();
    // The lookups come last in the bag: Count plus three entries of three keys each make 10.
    const std::vector<std::string> tail(keys.end() - 10, keys.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Count", "Column1", "Row1", "Value1", "Column2", "Row2", "Value2",
                                              "Column3", "Row3", "Value3"}));
    // The row lookup comes back as one.
    auto loaded = std::make_shared<OVIGrid>();
    loaded->ReadProperties(design);
    EXPECT_TRUE(loaded->RowHasLookup(3));
    // Row 3 has its own lookup, so only "three" is listed.
    loaded->FillLookupList(3, 0);
    EXPECT_EQ(loaded->List1()->count(), 1);
    // Row 2 has none, so the two values of column 1 are listed. A count of 2 also shows that the
    // list was emptied first; otherwise it would be 3.
    loaded->FillLookupList(2, 1);
    EXPECT_EQ(loaded->List1()->count(), 2);
}

TEST_F(PropertiesTest, EveryPersistedKeyWithAValueOfItsOwnSurvivesAWriteAndARead) {
    // A value other than the default for every key the reader reads back.
    auto valueFor = [](const BagKey& k) -> Variant {
        // Values for the long properties that are not colours, chosen to fit together: 2 fixed
        // rows stay below 7 rows, and 2 fixed columns below 5 columns.
        static const std::map<std::string_view, int32_t> longs = {{"Appearance", 0},
                                                                  {"AllowUserResizing", 1},
                                                                  {"Cols", 5},
                                                                  {"GridLines", 2},
                                                                  {"GridLinesFixed", 1},
                                                                  {"HighLight", 2},
                                                                  {"Rows", 7},
                                                                  {"ScrollBars", 2},
                                                                  {"SelectionMode", 1},
                                                                  {"BorderStyle", 0},
                                                                  {"FillStyle", 1},
                                                                  {"FixedCols", 2},
                                                                  {"FixedRows", 2},
                                                                  {"FocusRect", 2},
                                                                  {"MousePointer", 11},
                                                                  {"PictureType", 1},
                                                                  {"TextStyle", 1},
                                                                  {"TextStyleFixed", 2},
                                                                  {"ButtonBorderStyle", 4},
                                                                  {"ListBoxRows", 9},
                                                                  {"OLEDropMode", 1}};
        switch (k.type) {
        // The opposite of the default: True when the default number is 0, otherwise False.
        case PropType::Boolean: return Variant(k.number == 0);
        case PropType::Integer: return Variant(int16_t{3});
        case PropType::String:
            // Five headings, to agree with the 5 given for Cols.
            return Variant(k.key == "FormatString" ? std::string("A|B|C|D|E") : std::string(k.key) + " text");
        case PropType::Object:
            if (k.key == "Font")
                return Variant(std::shared_ptr<automation::Dispatch>(forms::StdFont::make(QFont("Serif", 14))));
            return Variant(
                std::shared_ptr<automation::Dispatch>(forms::StdPicture::icon(testing::solid(8, 8, qRgb(1, 2, 3)))));
        default:
            if (auto it = longs.find(k.key); it != longs.end()) return Variant(it->second);
            // A long key without an entry in the map is taken for a colour, so a new long property
            // that is not a colour needs an entry there.
            return Variant(automation::rgb(18, 52, 86));  // the colours
        }
    };
    forms::PropertyBag bag;
    for (const BagKey& k : gridBagKeys())
        if (k.key != "Row") bag.set(k.key, valueFor(k));
    grid->ReadProperties(bag);
    forms::PropertyBag written;
    grid->WriteProperties(written);
    // Written in the table's order.
    std::vector<std::string> order;
    // The expected order is the table's own, reduced to the keys that were written. A written key
    // that the table does not list would fail the comparison too.
    for (const BagKey& k : gridBagKeys())
        if (written.contains(k.key)) order.emplace_back(k.key);
    EXPECT_EQ(written.keys(), order);
    for (const BagKey& k : gridBagKeys()) {
        // Row is written but not read back, so it has no value of its own to compare.
        if (k.key == "Row") continue;
        // The writer leaves out values equal to its default, so a key missing here means that its
        // value was lost in the read or matches the default.
        EXPECT_TRUE(written.contains(k.key)) << k.key;
        EXPECT_TRUE(forms::sameSetting(written.ReadProperty(k.key), bag.ReadProperty(k.key))) << k.key;
    }
    EXPECT_TRUE(grid->fraGrid()->isVisibleTo(grid->widget()));  // ShowButtons True, laid out
}

TEST_F(PropertiesTest, BackgroundColourDefaultsDifferBetweenWriterAndReader) {
    // 0x8000000C is the writer's default, so the key is left out. The reader fills in its own
    // default, 0x8000000F, and the colour comes back changed.
    grid->flex().SetBackColorBkg(static_cast<int32_t>(0x8000000C));
    forms::PropertyBag bag;
    grid->WriteProperties(bag);
    EXPECT_FALSE(bag.contains("BackColorBkg"));
    EXPECT_EQ(bag.ReadProperty("Row").toLong(), grid->flex().Row());  // written, never read
    auto loaded = std::make_shared<OVIGrid>();
    loaded->ReadProperties(bag);
    EXPECT_EQ(static_cast<uint32_t>(loaded->flex().BackColorBkg()), 0x8000000Fu);
}

TEST_F(PropertiesTest, AFailingStepEndsTheReadWithoutTheLayout) {
    forms::PropertyBag bag;
    bag.set("ShowButtons", Variant(true));
    // This text cannot be converted to a number, so reading this key raises in the middle of the
    // sequence.
    bag.set("OLEDropMode", Variant("not a number"));
    EXPECT_THROW(grid->ReadProperties(bag), automation::ComError);
    // What was read before the failure is kept and not rolled back, but the layout that would show
    // the frame has not run.
    EXPECT_TRUE(grid->ShowButtons());
    EXPECT_FALSE(grid->fraGrid()->isVisibleTo(grid->widget()));
    EXPECT_FALSE(grid->ColAllowEdit(0));  // step 49 never ran
}

}  // namespace
}  // namespace OVIGrid
