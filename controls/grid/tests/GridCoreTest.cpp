// The grid control's core: rows added and deleted by its buttons, layout and border, the event
// relay, the methods, and creation by ProgID with a late-bound host.
#include <gtest/gtest.h>

#include <QFrame>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <cstdlib>
#include <filesystem>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/modToolTip.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
namespace sc = automation::sysColor;
using automation::Arg;
using automation::CallKind;
using automation::Variant;

// A host that handles some events late-bound, by name, and records every event it gets.
class Host : public automation::Dispatch {
public:
    // Cancel is a reference, so the assignment travels back to the caller and decides whether the
    // row is added. The entry is logged first, so a cancelled add still leaves its "BeforeAddRow".
    void BeforeAddRow(bool& Cancel) {
        log.push_back("BeforeAddRow");
        Cancel = cancelAdd;
    }
    void AfterAddRow(int32_t Row) { log.push_back("AfterAddRow " + std::to_string(Row)); }
    void BeforeDeleteRow(int32_t Row, bool& Cancel) {
        log.push_back("BeforeDeleteRow " + std::to_string(Row));
        Cancel = cancelDelete;
    }
    void AfterDeleteRow(int32_t Row) { log.push_back("AfterDeleteRow " + std::to_string(Row)); }
    // Entering and leaving cells is only counted. Moving the current cell therefore never adds an
    // entry to the log, which the tests compare as a whole.
    void EnterCell() { ++entered; }
    void LeaveCell() { ++left; }
    // Logs the code as it arrived and then clears it through the reference, so a test can tell the
    // value sent from the value handed back.
    void KeyPress(int16_t& KeyAscii) {
        log.push_back("KeyPress " + std::to_string(KeyAscii));
        KeyAscii = 0;
    }
    // The strings are the names under which late-bound calls find the handlers. The table is a
    // function-local static because a reference to it is returned, and all hosts share it.
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("Host",
                                                   {
                                                       automation::method<&Host::BeforeAddRow>("BeforeAddRow"),
                                                       automation::method<&Host::AfterAddRow>("AfterAddRow"),
                                                       automation::method<&Host::BeforeDeleteRow>("BeforeDeleteRow"),
                                                       automation::method<&Host::AfterDeleteRow>("AfterDeleteRow"),
                                                       automation::method<&Host::EnterCell>("EnterCell"),
                                                       automation::method<&Host::LeaveCell>("LeaveCell"),
                                                       automation::method<&Host::KeyPress>("KeyPress"),
                                                   });
        return table;
    }
    // Entries in the order of the calls. They pile up until take() empties the log, so a test
    // calls that before the step it wants to look at alone.
    std::vector<std::string> log;
    bool cancelAdd = false, cancelDelete = false;
    int entered = 0, left = 0;
};

// The grid's widget becomes a child of the form, and a QWidget deletes its remaining children when
// it is destroyed. Members are destroyed in reverse order, so with form declared before grid the
// fixture lets go of the grid first.
struct GridCoreTest : forms::testing::WithApplication, ::testing::Test {
    // The host is connected before the rows and columns are set, so events raised by that sizing
    // reach it too. Tests start from 6 rows and 3 columns.
    void SetUp() override {
        grid = std::make_shared<OVIGrid>(site);
        form.resize(800, 600);
        grid->widget()->setParent(&form);
        form.show();
        host = std::make_shared<Host>();
        grid->events().advise(host);
        grid->SetRows(6);
        grid->SetCols(3);
    }
    // Raises Click on the button object itself, without mouse events, so it does not matter
    // whether the button strip is shown or where it lies. Index 0 adds a row, index 1 deletes one.
    void clickButton(int index) { grid->btnGrid(index)->Click.raise(); }
    std::vector<std::string> take() { return std::exchange(host->log, {}); }
    // Renders the widget with its children and reads one pixel in widget coordinates. Alpha is
    // forced to opaque because QColor::rgb(), the other side of the comparisons, is opaque as
    // well.
    QRgb pixel(QPoint p) { return grid->widget()->grab().toImage().pixel(p) | 0xFF000000u; }

    forms::SitePtr site = std::make_shared<forms::ControlSite>();
    QWidget form;
    std::shared_ptr<OVIGrid> grid;
    std::shared_ptr<Host> host;
};

TEST_F(GridCoreTest, AddButtonAddsARowUnlessTheHostCancels) {
    take();
    clickButton(0);
    EXPECT_EQ(grid->Rows(), 7);
    // Rows count from 0, so the seventh row is reported as 6.
    EXPECT_EQ(take(), (std::vector<std::string>{"BeforeAddRow", "AfterAddRow 6"}));
    host->cancelAdd = true;
    clickButton(0);
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(take(), (std::vector<std::string>{"BeforeAddRow"}));
    // AddItem with an Index reports the last row, not the Index.
    grid->AddItem("a\tb", Variant(int32_t{2}));
    // cancelAdd is still true here, yet the row is added and no BeforeAddRow is logged: only the
    // button asks the host first. The rows go from 7 to 8, so the last one is 7.
    EXPECT_EQ(take(), (std::vector<std::string>{"AfterAddRow 7"}));
    // The tab separates the cells, so "a" goes to column 0 and "b" to column 1 of the inserted row
    // 2.
    EXPECT_EQ(grid->flex().TextMatrix(2, 1), "b");
}

TEST_F(GridCoreTest, DeleteButtonRemovesTheCurrentRowOrTheLast) {
    // Marks rows 1 to 5 with their own number, so that later checks show which row went and which
    // moved up.
    for (int r = 1; r < 6; ++r) grid->flex().SetTextMatrix(r, 1, "r" + std::to_string(r));
    grid->flex().SetRow(2);
    take();
    clickButton(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"BeforeDeleteRow 2", "AfterDeleteRow 2"}));
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->flex().TextMatrix(2, 1), "r3");
    // ShiftOnDelete False: the last row goes, AfterDeleteRow reports the current row.
    grid->SetShiftOnDelete(false);
    grid->flex().SetRow(2);
    clickButton(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"BeforeDeleteRow 2", "AfterDeleteRow 2"}));
    EXPECT_EQ(grid->Rows(), 4);
    // Before this click rows 1 to 4 held r1, r3, r4, r5. Only r5 is gone, although row 2 was
    // current and is the one reported.
    EXPECT_EQ(grid->flex().TextMatrix(2, 1), "r3");
    EXPECT_EQ(grid->flex().TextMatrix(3, 1), "r4");
    // Cancel leaves the grid as it is.
    host->cancelDelete = true;
    clickButton(1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(take(), (std::vector<std::string>{"BeforeDeleteRow 2"}));
    // With one scrollable row left nothing happens and nothing is raised.
    host->cancelDelete = false;
    // One fixed row and one scrollable row remain. The cancel flag was cleared before this, so an
    // unchanged row count cannot come from the host.
    grid->SetRows(2);
    grid->flex().SetRow(1);
    take();
    clickButton(1);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_TRUE(take().empty());
}

TEST_F(GridCoreTest, LeaveCellNeverReachesTheHostAndEnterCellKeepsOffTheFixedRows) {
    grid->flex().SetRow(3);
    grid->flex().SetRow(4);
    EXPECT_EQ(host->entered, 2);
    // Host has LeaveCell in its member table and would count it, so zero means that the control
    // does not pass the event on.
    EXPECT_EQ(host->left, 0);
    grid->flex().SetFixedRows(3);
    grid->flex().SetRow(0);
    // With 3 fixed rows the limit is 3 - 1 = 2, so a move to row 0 ends on row 2, the last fixed
    // row and not the first scrollable one.
    EXPECT_EQ(grid->flex().Row(), 2);  // moved on while the row was below FixedRows - 1
}

TEST_F(GridCoreTest, EventParametersGoBackToTheInnerGrid) {
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that saw the host's
    // 0.
    int16_t seenByGrid = -1;
    // Connected after the control's own relay, which was set up with the grid. The check relies on
    // this handler running after the relay has written the host's value back.
    grid->flex().KeyPress.advise([&](int16_t& ascii) { seenByGrid = ascii; });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(grid->flex().widget(), &e);
    EXPECT_EQ(take(), (std::vector<std::string>{"KeyPress 97"}));
    EXPECT_EQ(seenByGrid, 0);  // the host's change reached the inner grid's parameter
}

TEST_F(GridCoreTest, AnErrorOfAHostsHandlerEndsThatHandlingOnly) {
    // This sink gets every event with its id, where Host is called by name. It fails on KeyDown
    // only, so the row change further down runs through the same sink without an error.
    grid->events().advise([](automation::DispId id, std::span<Arg>) {
        if (id == gridEvents::KeyDown) throw automation::ComError(5, "Host", "the host's own failure");
    });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers directly, so an exception that got out of the relay would surface in this
    // call.
    QApplication::sendEvent(grid->flex().widget(), &e);  // does not travel through the event loop
    grid->flex().SetRow(3);
    EXPECT_EQ(grid->flex().Row(), 3);
}

TEST_F(GridCoreTest, TheStripAndTheGridShareTheControl) {
    forms::resizeTwips(*grid->widget(), 3600, 2250);
    grid->SetShowButtons(true);
    const auto g = forms::geometryTwips(*grid->flex().widget());
    const auto f = forms::geometryTwips(*grid->fraGrid());
    // Positions are kept in whole pixels, so a value in twips can be off by half a pixel after
    // rounding. At 15 twips per pixel the tolerance is 15 / 2 + 1 = 8; a left of 40 twips, for
    // example, is no whole pixel.
    const int half = forms::twipsPerPixel / 2 + 1;
    EXPECT_FALSE(grid->fraGrid()->isHidden());
    EXPECT_NEAR(f.top, g.height + 35, half);
    EXPECT_NEAR(f.left, 40, half);
    EXPECT_NEAR(f.width, 3600 - 70, half);
    // The height is shared out: what the strip and 80 twips of spacing leave over goes to the
    // grid. The grid keeps the full width, which is compared exactly because 3600 twips are 240
    // whole pixels.
    EXPECT_NEAR(g.height, 2250 - f.height - 80, half);
    EXPECT_EQ(g.width, 3600);
    grid->SetShowButtons(false);
    EXPECT_TRUE(grid->fraGrid()->isHidden());
    // Without the strip the grid takes the whole height except 2 pixels; this check is in pixels,
    // not twips.
    EXPECT_EQ(grid->flex().widget()->height(), grid->widget()->height() - 2);
    EXPECT_EQ(site->changes().back(), "ShowButtons");
}

TEST_F(GridCoreTest, BorderStylesOnPixels) {
    forms::resizeTwips(*grid->widget(), 3600, 2250);
    grid->SetShowButtons(true);
    // Read after the resize and after the strip is shown, since both decide where the border lies.
    // right() and bottom() of a QRect are the last pixels inside it, so the points below need no
    // correction by one.
    const QRect r = grid->borderRect();
    const QRgb face = forms::toQColor(sc::ButtonFace).rgb();
    const QRgb light = forms::toQColor(sc::Light3D).rgb(), dark = forms::toQColor(sc::DarkShadow3D).rgb();
    // The middle of each side keeps the samples away from the corners, where two sides with
    // different colours meet.
    const int midX = (r.left() + r.right()) / 2, midY = (r.top() + r.bottom()) / 2;
    const QPoint top(midX, r.top()), left(r.left(), midY), bottom(midX, r.bottom()), right(r.right(), midY);
    // 0: nothing.
    grid->SetButtonBorderStyle(0);
    for (QPoint p : {top, left, bottom, right}) EXPECT_EQ(pixel(p), face);
    // 6: the bump on all four sides: light outside top and left, dark inside; the reverse below.
    grid->SetButtonBorderStyle(6);
    EXPECT_EQ(pixel(top), light);
    EXPECT_EQ(pixel(top + QPoint(0, 1)), dark);
    EXPECT_EQ(pixel(left), light);
    EXPECT_EQ(pixel(left + QPoint(1, 0)), dark);
    EXPECT_EQ(pixel(bottom), dark);
    EXPECT_EQ(pixel(bottom - QPoint(0, 1)), light);
    EXPECT_EQ(pixel(right), dark);
    EXPECT_EQ(pixel(right - QPoint(1, 0)), light);
    // Setting the same value again still marks the change.
    site->clearChanges();
    grid->SetButtonBorderStyle(6);
    EXPECT_EQ(site->changes(), (std::vector<std::string>{"ButtonBorderStyle"}));
}

TEST_F(GridCoreTest, AutoSizeAllowsTwiceTheGridLineForFewerThanElevenColumns) {
    auto expected = [&](int cols) {
        grid->SetCols(cols);
        grid->AutoSize();
        const int glw = grid->flex().GridLineWidth();
        // For a line width of 1, ten columns give 1 * 15 * 2 + 72 = 102 and eleven give 1 * 15 +
        // 72 = 87, before the column widths and one line width per column are added.
        double w = glw * 15.0 * (cols < 11 ? 2 : 1) + 72;
        for (int c = 0; c < cols; ++c) w += grid->flex().ColWidth(c) + glw;
        return std::pair<int, double>(forms::pixelsToTwips(grid->widget()->width()), w);
    };
    // The last count with the doubled allowance and the first without it.
    for (int cols : {10, 11}) {
        const auto [got, want] = expected(cols);
        EXPECT_NEAR(got, want, 8) << cols;
    }
}

TEST_F(GridCoreTest, MethodsOfTheCore) {
    auto& f = grid->flex();
    for (int r = 0; r < 6; ++r) f.SetTextMatrix(r, 0, "h" + std::to_string(r));
    f.SetTextMatrix(3, 1, "  ");
    f.SetTextMatrix(4, 2, "x");
    EXPECT_TRUE(grid->RowEmpty(3).toBoolean());  // blanks and column 0 do not count
    EXPECT_FALSE(grid->RowEmpty(4).toBoolean());
    grid->ShiftRows(2);
    // Each row from 2 on takes the content of the row below, column 0 included, so the "x" of row
    // 4 is now in row 3.
    EXPECT_EQ(f.TextMatrix(2, 0), "h3");
    EXPECT_EQ(f.TextMatrix(3, 2), "x");
    // Nothing lies below the last row, so "h5" now stands in both row 4 and row 5, and the row
    // count is unchanged.
    EXPECT_EQ(f.TextMatrix(5, 0), "h5");  // the last row stays
    EXPECT_EQ(grid->Rows(), 6);
    grid->ShiftRows(5);  // the last row: nothing
    EXPECT_EQ(f.TextMatrix(4, 0), "h5");
    EXPECT_EQ(grid->hWndFlex().toLong(), f.hWnd());
    EXPECT_THROW(grid->RemoveItem(40), automation::ComError);
    site->clearChanges();
    grid->AutoSetup(Variant(int32_t{5}), Variant(int32_t{4}), Variant(int32_t{1}), Variant(int32_t{2}),
                    Variant("A|B|C|D"));
    // The properties are marked in the order of the arguments, with the format string last.
    EXPECT_EQ(site->changes(), (std::vector<std::string>{"Rows", "Cols", "FixedRows", "FixedCols", "FormatString"}));
    EXPECT_EQ(f.FixedCols(), 2);
    EXPECT_EQ(f.TextMatrix(0, 3), "D");
    // Cols through the control makes the new columns editable and marks each.
    site->clearChanges();
    grid->SetCols(6);
    // Going from 4 to 6 columns adds columns 4 and 5. Each one marks ColAllowEdit before Cols
    // itself is marked.
    EXPECT_EQ(site->changes(), (std::vector<std::string>{"ColAllowEdit", "ColAllowEdit", "Cols"}));
    EXPECT_TRUE(grid->ColAllowEdit(4));
    EXPECT_TRUE(grid->ColAllowEdit(5));
    EXPECT_FALSE(grid->ColAllowEdit(3));  // made by the format string: not editable until set
    grid->LockWindow();
    EXPECT_FALSE(f.widget()->updatesEnabled());
    grid->UnlockWindow();
    EXPECT_TRUE(f.widget()->updatesEnabled());
}

TEST_F(GridCoreTest, SizeControlChangesOnlyWhatIsGivenAndDiffers) {
    QWidget w(&form);
    forms::setGeometryTwips(w, {150, 300, 1500, 900});
    struct Case {
        float width, height;
        int wantWidth, wantHeight;
    };
    // The cases run on the same widget, so each starts from the size the previous one left. Zero
    // or a negative value keeps that dimension: after 3000 x 600, the pair 4500, 0 gives 4500 x
    // 600, and -1, 1200 then gives 4500 x 1200.
    const Case cases[] = {{3000, 600, 3000, 600},
                          {4500, 0, 4500, 600},
                          {-1, 1200, 4500, 1200},
                          {0, 0, 4500, 1200},
                          {4500, 1200, 4500, 1200}};
    for (const Case& c : cases) {
        SizeControl(w, c.width, c.height);
        const auto g = forms::geometryTwips(w);
        EXPECT_EQ(g.width, c.wantWidth) << c.width << "," << c.height;
        EXPECT_EQ(g.height, c.wantHeight) << c.width << "," << c.height;
        EXPECT_EQ(g.left, 150);
        EXPECT_EQ(g.top, 300);
    }
}

TEST_F(GridCoreTest, DropsReachTheHostWithTheirData) {
    std::vector<std::string> seen;
    grid->events().advise([&](automation::DispId id, std::span<Arg> args) {
        if (id == gridEvents::OLEDragOver || id == gridEvents::OLEDragDrop) {
            // The first argument is the data object, which the host can only question late-bound,
            // as here with GetData. The second is the effect, and what is written there comes back
            // as the drop action checked at the end.
            auto data = args[0].value().toObject();
            seen.push_back(std::to_string(id) + " " +
                           data->invoke("GetData", CallKind::Method, {Variant(int16_t{1})}).toString());
            args[1].value() = Variant(int32_t{1});  // copy
        }
    });
    QWidget* view = grid->flex().widget();
    QMimeData mime;
    mime.setText("12.5");
    grid->flex().SetOLEDropMode(0);
    QDragMoveEvent ignored(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &ignored);
    EXPECT_TRUE(seen.empty());  // drops only in manual drop mode
    grid->flex().SetOLEDropMode(1);
    ASSERT_TRUE(view->acceptDrops());
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    // Three events were sent in manual mode but two reached the host: the enter is accepted
    // without raising one, the move gives 22 and the drop 21.
    EXPECT_EQ(seen, (std::vector<std::string>{"22 12.5", "21 12.5"}));
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

// Hives of the test's own, with the control's library registered in them.
struct GridByProgIdTest : GridCoreTest {
    // Replaces the base SetUp without calling it, so grid and host stay null here and the test
    // creates its own control.
    void SetUp() override {
        const char* tmp = std::getenv("OV_TEST_TMP");
        dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "progid";
        // Clears what an interrupted earlier run may have left, so the registration starts from
        // empty hives.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::registry::Locations l;
        l.userDir = dir / "user";
        l.machineDir = dir / "machine";
        ::setenv("OV_REGISTRY_DIR", l.userDir.c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", l.machineDir.c_str(), 1);
        l.writeMachineInstall = true;
        platform::registry::Store store(l);
        // Has to come before createObject, which finds the control through its registered ProgID.
        automation::registerComponent(OVIGRID_PATH, store);
    }
    // Runs even when an ASSERT has ended the test early, so neither the variables nor the
    // directory carry over to later tests.
    void TearDown() override {
        ::unsetenv("OV_REGISTRY_DIR");
        ::unsetenv("OV_MACHINE_REGISTRY_DIR");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(GridByProgIdTest, CreatedByProgIdDrivenLateBoundWithAHostOnItsEvents) {
    auto object = automation::createObject("projOVIGrid.OVIGrid");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->className(), "OVIGrid");
    // The concrete type is needed only to connect the host; the properties and methods below go
    // through the late-bound interface.
    auto control = std::dynamic_pointer_cast<OVIGrid>(object);
    ASSERT_TRUE(control);
    auto h = std::make_shared<Host>();
    control->events().advise(h);
    object->invoke("Rows", CallKind::PropertyLet, {Variant(int32_t{4})});
    // The same kind of call as the line before, but by dispatch id instead of by name.
    object->invoke(*object->idOfName("Cols"), CallKind::PropertyLet, {Variant(int32_t{3})});
    EXPECT_EQ(object->invoke("Rows", CallKind::PropertyGet).toLong(), 4);
    object->invoke("AddItem", CallKind::Method, {Variant("x\ty")});
    // The 4 existing rows are 0 to 3, so the added one is row 4.
    EXPECT_EQ(h->log, (std::vector<std::string>{"AfterAddRow 4"}));
    auto inner = object->invoke("MSFlexGrid", CallKind::PropertyGet).toObject();
    EXPECT_EQ(inner->invoke("TextMatrix", CallKind::PropertyGet, {Variant(int32_t{4}), Variant(int32_t{1})}).toString(),
              "y");
    // The events in the order of the interface, with their dispatch ids.
    const auto ev = gridEventInterface();
    ASSERT_EQ(ev.size(), 26u);
    EXPECT_EQ(ev[1].name, "LeaveCell");
    EXPECT_EQ(ev[19].name, "Updated");
    // Position and id are separate: Updated stands at index 19 but has the id 26, while the last
    // event has 25. Sinks compare ids, so reordering the list must not renumber them.
    EXPECT_EQ(ev[19].id, 26);
    EXPECT_EQ(ev[25].name, "OLEStartDrag");
    EXPECT_EQ(ev[25].id, 25);
    // The id that OLE reserves for an about box, whatever name the method has.
    EXPECT_EQ(object->idOfName("ShowAboutBox"), -552);
}

}  // namespace
}  // namespace OVIGrid
