// In-cell editing by key and mouse scripts: which editor opens, where, and what is written back.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <span>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::Variant;

// A host that records BeforeEdit and AfterEdit, may cancel, and may swallow typed keys.
class EditHost : public automation::Dispatch {
public:
    void BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) {
        log.push_back("Before " + std::to_string(Row) + "," + std::to_string(Col));
        Cancel = cancel;
    }
    void AfterEdit(int32_t Row, int32_t Col, const std::string& NewValue) {
        log.push_back("After " + std::to_string(Row) + "," + std::to_string(Col) + "=" + NewValue);
    }
    void KeyPress(int16_t& KeyAscii) {
        pressed.push_back(KeyAscii);
        if (swallowKeys) KeyAscii = 0;
    }
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("EditHost",
                                                   {
                                                       automation::method<&EditHost::BeforeEdit>("BeforeEdit"),
                                                       automation::method<&EditHost::AfterEdit>("AfterEdit"),
                                                       automation::method<&EditHost::KeyPress>("KeyPress"),
                                                   });
        return table;
    }
    std::vector<std::string> log;
    std::vector<int16_t> pressed;
    bool cancel = false, swallowKeys = false;
};

struct EditingTest : forms::testing::WithApplication, ::testing::Test {
    void SetUp() override {
        form.resize(700, 500);
        grid->widget()->setParent(&form);
        forms::setGeometryTwips(*grid->widget(), {0, 0, 7000, 5000});
        // An active window, as a user's: the focus really moves to the editors, and the
        // toolkit's own reactions to it (the list's current item) take place.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        grid->events().advise(host);
        grid->SetRows(8);
        grid->SetCols(4);
        grid->SetColAllowEdit(1, true);  // made with the control: not editable until set
        for (int r = 1; r < 8; ++r) grid->flex().SetTextMatrix(r, 1, "t" + std::to_string(r));
        grid->flex().SetRow(2);
        grid->flex().SetCol(1);
        host->log.clear();
    }
    void keyTo(QWidget* w, Qt::Key k, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    void type(Qt::Key k, const QString& text = {}) { keyTo(grid->flex().widget(), k, text); }
    std::vector<std::string> take() { return std::exchange(host->log, {}); }
    bool textOpen() const { return !grid->Text1()->isHidden(); }
    bool listOpen() const { return !grid->List1()->isHidden(); }
    FlexGrid& f() { return grid->flex(); }

    QWidget form;
    std::shared_ptr<OVIGrid> grid = std::make_shared<OVIGrid>();
    std::shared_ptr<EditHost> host = std::make_shared<EditHost>();
};

TEST_F(EditingTest, TypedKeysOpenTheTextEditor) {
    struct Case {
        Qt::Key key;
        QString text;
        bool opens;
        QString shown;
    };
    const std::vector<Case> cases = {
        {Qt::Key_A, "a", true, "a"},          {Qt::Key_Space, " ", true, "t2"}, {Qt::Key_Return, "\r", true, "t2"},
        {Qt::Key_Escape, "\x1b", true, "t2"}, {Qt::Key_Tab, "\t", false, ""},
    };
    for (const auto& c : cases) {
        type(c.key, c.text);
        EXPECT_EQ(textOpen(), c.opens) << c.text.toStdString();
        if (c.opens) {
            EXPECT_EQ(grid->Text1()->text(), c.shown);
            EXPECT_EQ(grid->Text1()->cursorPosition(), c.shown.size());
            EXPECT_EQ(take().front(), "Before 2,1");
            keyTo(grid->Text1(), Qt::Key_Escape);  // discards
            EXPECT_FALSE(textOpen());
        }
        EXPECT_EQ(f().TextMatrix(2, 1), "t2");
        EXPECT_TRUE(take().empty()) << "Escape raised an AfterEdit";
    }
}

TEST_F(EditingTest, TheTextEditorLiesOnItsCellInTheGridsFont) {
    f().Font()->SetSize(14);
    f().SetTopRow(2);
    type(Qt::Key_A, "a");
    const auto g = forms::geometryTwips(*grid->Text1());
    EXPECT_EQ(g.left, forms::pixelsToTwips(forms::twipsToPixels(f().CellLeft())));
    EXPECT_EQ(g.top, forms::pixelsToTwips(forms::twipsToPixels(f().CellTop())));
    EXPECT_NEAR(g.width, f().CellWidth() - 10, 8);
    EXPECT_NEAR(g.height, f().CellHeight() - 10, 8);
    EXPECT_FLOAT_EQ(static_cast<float>(grid->Text1()->font().pointSizeF()), 14.0f);
    EXPECT_GE(grid->Text1()->height(), QFontMetrics(grid->Text1()->font()).height());
}

TEST_F(EditingTest, EnterWritesOnceAndMovesDownOnlyOntoAVisibleRow) {
    type(Qt::Key_X, "x");
    keyTo(grid->Text1(), Qt::Key_Return);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "After 2,1=x"}));
    EXPECT_EQ(f().Row(), 3);
    EXPECT_FALSE(textOpen());
    // The next row hidden: Enter stays, Down moves onto it.
    f().SetRowHeight(4, 0);
    type(Qt::Key_Y, "y");
    keyTo(grid->Text1(), Qt::Key_Return);
    EXPECT_EQ(f().Row(), 3);
    EXPECT_EQ(f().TextMatrix(3, 1), "y");
    type(Qt::Key_Z, "z");
    keyTo(grid->Text1(), Qt::Key_Down);
    EXPECT_EQ(f().Row(), 4);
    EXPECT_EQ(f().TextMatrix(3, 1), "z");
    // Up on the first scrollable row writes and stays.
    f().SetRow(1);
    take();
    type(Qt::Key_U, "u");
    keyTo(grid->Text1(), Qt::Key_Up);
    EXPECT_EQ(f().Row(), 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 1,1", "After 1,1=u"}));
}

TEST_F(EditingTest, EveryWayOfLeavingTheEditorWritesBackOnce) {
    // A click on another cell.
    type(Qt::Key_K, "k");
    const QPoint other(forms::twipsToPixels(f().ColPos(2)) + 3, forms::twipsToPixels(f().RowPos(5)) + 3);
    testing::press(f().widget(), other);
    testing::release(f().widget(), other);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "After 2,1=k"}));
    EXPECT_EQ(f().TextMatrix(2, 1), "k");
    // A scroll.
    grid->SetRows(60);
    type(Qt::Key_M, "m");
    f().SetTopRow(20);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 5,2", "After 5,2=m"}));
    // The focus going elsewhere.
    type(Qt::Key_N, "n");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(grid->Text1(), &out);
    grid->EndEdit(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 5,2", "After 5,2=n"}));
}

TEST_F(EditingTest, TheHostCanCancelAndCanSwallowTheKeyWithoutStoppingTheEdit) {
    host->cancel = true;
    type(Qt::Key_A, "a");
    EXPECT_FALSE(textOpen());
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1"}));
    host->cancel = false;
    host->swallowKeys = true;
    type(Qt::Key_A, "a");
    EXPECT_TRUE(textOpen());
    EXPECT_EQ(grid->Text1()->text(), "t2");  // opened on the cell's text
    keyTo(grid->Text1(), Qt::Key_Escape);
    // F2 reaches the host's KeyPress as 32 and edits the cell's text.
    host->swallowKeys = false;
    host->pressed.clear();
    type(Qt::Key_F2);
    EXPECT_EQ(host->pressed, (std::vector<int16_t>{32}));
    EXPECT_TRUE(textOpen());
    EXPECT_EQ(grid->Text1()->text(), "t2");
    // Keys typed in the editor reach the host, Enter as 0.
    host->pressed.clear();
    keyTo(grid->Text1(), Qt::Key_B, "b");
    keyTo(grid->Text1(), Qt::Key_Return, "\r");
    EXPECT_EQ(host->pressed, (std::vector<int16_t>{'b', 0}));
    EXPECT_EQ(f().TextMatrix(2, 1), "t2b");
}

TEST_F(EditingTest, DeleteEmptiesAnEditableCellButNotACheckCell) {
    type(Qt::Key_Delete);
    EXPECT_EQ(f().TextMatrix(2, 1), "");
    EXPECT_EQ(take(), (std::vector<std::string>{"After 2,1="}));
    grid->AddCheckColumn(2);
    grid->SetCheckVal(Variant(int32_t{2}), Variant(int32_t{2}), 1);
    f().SetCol(2);
    take();
    type(Qt::Key_Delete);
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{2}), Variant(int32_t{2})), 1);
    EXPECT_TRUE(take().empty());
}

TEST_F(EditingTest, CtrlCCopiesTheSelectedCellsAndCtrlVPastesDownTheColumn) {
    int updated = 0;
    grid->events().advise([&](automation::DispId id, std::span<automation::Arg>) {
        updated += id == gridEvents::Updated;
    });
    QWidget* cells = grid->flex().widget();
    QTest::keyClick(cells, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "t2");
    f().SetRowSel(3);
    f().SetColSel(2);
    f().SetTextMatrix(3, 2, "x");
    QTest::keyClick(cells, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "t2\t\r\nt3\tx");
    EXPECT_FALSE(textOpen());
    // Ctrl+V writes the lines into the cells at once, no editor opens, Updated tells the host.
    f().SetRow(5);
    f().SetCol(1);
    QGuiApplication::clipboard()->setText("a\nb\nc\n");
    QTest::keyClick(cells, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(textOpen());
    EXPECT_EQ(f().TextMatrix(5, 1), "a");
    EXPECT_EQ(f().TextMatrix(6, 1), "b");
    EXPECT_EQ(f().TextMatrix(7, 1), "c");
    EXPECT_EQ(updated, 1);
    // Nothing to paste (an empty clipboard, a lone line break, a picture): nothing changes.
    QMimeData* picture = new QMimeData;
    picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
    for (int i = 0; i < 3; ++i) {
        if (i == 0) QGuiApplication::clipboard()->clear();
        if (i == 1) QGuiApplication::clipboard()->setText("\n");
        if (i == 2) QGuiApplication::clipboard()->setMimeData(picture);
        QTest::keyClick(cells, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f().TextMatrix(5, 1), "a") << i;
        EXPECT_FALSE(textOpen()) << i;
    }
    EXPECT_EQ(updated, 1);
    EXPECT_TRUE(take().empty());  // no edit was started or written
    // A column that takes no edits takes no paste either.
    grid->SetColAllowEdit(3, false);
    f().SetCol(3);
    QGuiApplication::clipboard()->setText("z");
    QTest::keyClick(cells, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f().TextMatrix(5, 3), "");
    EXPECT_EQ(updated, 1);
}

TEST_F(EditingTest, SpaceAndTheMouseToggleCheckCells) {
    grid->AddCheckColumn(2);
    grid->SetCheckVal(Variant(int32_t{2}), Variant(int32_t{2}), 2);
    f().SetCol(2);
    take();
    type(Qt::Key_Space, " ");
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{2}), Variant(int32_t{2})), 1);
    type(Qt::Key_Space, " ");
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{2}), Variant(int32_t{2})), 0);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,2", "After 2,2=1", "Before 2,2", "After 2,2=0"}));
    EXPECT_FALSE(textOpen());
    // A double click on the glyph toggles twice (once per release) and opens no editor.
    f().SetColAlignment(2, 0);
    const QPoint glyph(forms::twipsToPixels(f().ColPos(2)) + 3, forms::twipsToPixels(f().RowPos(2)) + 3);
    testing::press(f().widget(), glyph);
    testing::release(f().widget(), glyph);
    testing::sendMouse(f().widget(), QEvent::MouseButtonDblClick, glyph, Qt::LeftButton, Qt::LeftButton);
    testing::release(f().widget(), glyph);
    EXPECT_EQ(grid->CheckVal(Variant(int32_t{2}), Variant(int32_t{2})), 0);
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,2", "After 2,2=1", "Before 2,2", "After 2,2=0"}));
    EXPECT_FALSE(textOpen());
}

TEST_F(EditingTest, AutoNewRowAddsARowOnlyBelowAnEmptyLastRow) {
    grid->SetAutoNewRow(true);
    grid->SetRows(9);  // row 8 is empty
    f().SetRow(8);
    type(Qt::Key_Q, "q");
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(f().Row(), 8);
    keyTo(grid->Text1(), Qt::Key_Escape);
    f().SetRow(9);
    f().SetTextMatrix(9, 3, "filled");
    type(Qt::Key_Q, "q");
    EXPECT_EQ(grid->Rows(), 10);
}

struct LookupEditingTest : EditingTest {
    void SetUp() override {
        EditingTest::SetUp();
        grid->AddLookup(1, "alpha", std::nullopt, std::string("1"), 3);
        grid->AddLookup(1, "Beta", std::nullopt, std::string("2"), 3);
        grid->AddLookup(1, "bravo", std::nullopt, std::string("3"), 3);
        f().SetRow(3);
        f().SetRow(2);
        take();
    }
};

TEST_F(LookupEditingTest, TypingALetterWritesTheFirstValueThatBeginsWithIt) {
    EXPECT_TRUE(grid->cmdLookup()->Visible());  // on the current lookup cell
    type(Qt::Key_B, "b");
    EXPECT_EQ(f().TextMatrix(2, 1), "Beta");
    EXPECT_EQ(f().TextMatrix(2, 3), "2");  // the key column
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "After 2,1=Beta"}));
    // With a key left down in a list, the list stays open with nothing selected; the typed
    // value is written with its key (a key column naming another item would be stale), and
    // the host hears of it once, when the list closes.
    f().SetRow(3);
    grid->setListKey(true);
    type(Qt::Key_B, "b");
    EXPECT_EQ(f().TextMatrix(3, 1), "Beta");
    EXPECT_EQ(f().TextMatrix(3, 3), "2");
    EXPECT_TRUE(listOpen());
    EXPECT_TRUE(grid->List1()->selectedItems().isEmpty());
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 3,1"}));
    keyTo(grid->List1(), Qt::Key_Return);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(take(), (std::vector<std::string>{"After 3,1=Beta"}));
}

TEST_F(LookupEditingTest, TheMendedStepWritesNothingUnderCancelOrInAReadOnlyColumn) {
    host->cancel = true;
    type(Qt::Key_B, "b");
    EXPECT_EQ(f().TextMatrix(2, 1), "t2");
    host->cancel = false;
    grid->SetColAllowEdit(1, false);
    type(Qt::Key_B, "b");
    EXPECT_EQ(f().TextMatrix(2, 1), "t2");
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "Before 2,1"}));
}

TEST_F(LookupEditingTest, TheLookupButtonOpensAndClosesTheList) {
    grid->cmdLookup()->Click.raise();
    EXPECT_TRUE(listOpen());
    EXPECT_EQ(grid->List1()->count(), 3);
    grid->cmdLookup()->Click.raise();
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(f().TextMatrix(2, 1), "t2");
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "Before 2,1"}));  // closed without writing
    // Escape in the list writes nothing; a click on an item writes it.
    grid->cmdLookup()->Click.raise();
    keyTo(grid->List1(), Qt::Key_Escape);
    EXPECT_FALSE(listOpen());
    grid->setListKey(false);
    grid->cmdLookup()->Click.raise();
    grid->List1()->setCurrentRow(2);
    EXPECT_EQ(f().TextMatrix(2, 1), "bravo");
    EXPECT_EQ(f().TextMatrix(2, 3), "3");
    EXPECT_FALSE(listOpen());
}

// The list worked as a user works it, with the mouse and the keyboard: opened by a click on the
// lookup button, it stays open until an item is clicked, chosen with Down and Return, or left
// with Escape; each way writes (or keeps) the value and its key and raises AfterEdit once.
TEST_F(LookupEditingTest, TheListIsChosenByMouseOrKeyboardOrCancelled) {
    struct Case {
        const char* name;
        std::function<void(LookupEditingTest&)> choose;
        const char* value;
        const char* key;
        std::vector<std::string> log;
    };
    const auto clickItem = [](LookupEditingTest& t, int row) {
        QListWidget* list = t.grid->List1();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    const Case cases[] = {
        {"a click on an item", [&](LookupEditingTest& t) { clickItem(t, 2); }, "bravo", "3",
         {"Before 2,1", "After 2,1=bravo"}},
        {"Down, Down and Return",
         [](LookupEditingTest& t) {
             QTest::keyClick(t.grid->List1(), Qt::Key_Down);
             QTest::keyClick(t.grid->List1(), Qt::Key_Down);
             QTest::keyClick(t.grid->List1(), Qt::Key_Return);
         },
         "Beta", "2", {"Before 2,1", "After 2,1=Beta"}},
        {"Escape", [](LookupEditingTest& t) { QTest::keyClick(t.grid->List1(), Qt::Key_Escape); }, "t2", "",
         {"Before 2,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().SetTextMatrix(2, 1, "t2");
        f().SetTextMatrix(2, 3, "");
        grid->setListKey(false);
        take();
        QWidget* button = grid->cmdLookup();
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_TRUE(listOpen()) << "the list closed on its own";
        EXPECT_TRUE(grid->List1()->selectedItems().isEmpty());  // the cell's value is none of them
        EXPECT_EQ(f().TextMatrix(2, 1), "t2");
        c.choose(*this);
        EXPECT_FALSE(listOpen());
        EXPECT_EQ(f().TextMatrix(2, 1), c.value);
        EXPECT_EQ(f().TextMatrix(2, 3), c.key);
        EXPECT_EQ(take(), c.log);
    }
}

// Opened on a cell that holds one of its values, the list shows that value selected, and
// Return keeps it.
TEST_F(LookupEditingTest, TheListOpensOnTheCellsValue) {
    f().SetTextMatrix(2, 1, "Beta");
    take();
    QWidget* button = grid->cmdLookup();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(listOpen());
    ASSERT_EQ(grid->List1()->selectedItems().size(), 1);
    EXPECT_EQ(grid->List1()->selectedItems().front()->text(), "Beta");
    QTest::keyClick(grid->List1(), Qt::Key_Return);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(f().TextMatrix(2, 3), "2");
    EXPECT_EQ(take(), (std::vector<std::string>{"Before 2,1", "After 2,1=Beta"}));
}

TEST_F(LookupEditingTest, TheListShowsUpToListBoxRowsInTheRoomBelowTheCell) {
    for (int r = 1; r < 8; ++r) f().SetRowHeight(r, 300);
    const int32_t ch = f().CellHeight();
    auto open = [&] {
        grid->cmdLookup()->Click.raise();
        const int h = forms::geometryTwips(*grid->List1()).height;
        keyTo(grid->List1(), Qt::Key_Escape);
        return h;
    };
    // Room for 20 rows: 6.
    forms::setGeometryTwips(*grid->widget(), {0, 0, 7000, f().CellTop() + 22 * ch + 30});
    EXPECT_NEAR(open(), 6 * ch, 8);
    // Room for 3.
    forms::setGeometryTwips(*grid->widget(), {0, 0, 7000, f().CellTop() + 5 * ch + 30});
    EXPECT_NEAR(open(), 3 * ch, 8);
    // No room: the list keeps its height.
    forms::setGeometryTwips(*grid->widget(), {0, 0, 7000, f().CellTop() + 2 * ch + 30});
    EXPECT_NEAR(open(), 3 * ch, 8);
    const auto list = forms::geometryTwips(*grid->List1());
    EXPECT_NEAR(list.top, f().CellTop() + ch, 8);
    EXPECT_NEAR(list.left, f().CellLeft(), 8);
}

}  // namespace
}  // namespace OVIGrid
