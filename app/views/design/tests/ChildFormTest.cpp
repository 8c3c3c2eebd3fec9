/*
 * Drives the base class of the child forms through small forms built for the purpose, with
 * recording objects in place of the model and the main window. Data goes two ways: a change in the
 * bound object refreshes a box, and typing in a box writes to the object, with the write-back flag
 * keeping a refresh from being written back. Further tests cover focus passing to and from the
 * main window, and layout: wide captions, grids that grow to their cells, and larger fonts. Load
 * comes before any control is touched, because the forms create their controls in Form_Load.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/ChildForm.h"
#include "app/views/design/tests/RecordingModel.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridLegibility.h"
#include "model/core/SharedState.h"
#include "shared/eventlog/clsEventLog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::forms::TextBox;
using testing::RecordingObject;

// A form on the kit: three boxes for ids 1 to 3 and a unit selector for id 3.
class TestForm : public ChildForm {
public:
    // The last two numbers are the minimum width and height in twips at the design font; xMinWidth
    // and xMinHeight give them back scaled to the current font.
    TestForm() : ChildForm(4000, 2000, 3900, 1900) {}
    std::string formTypeName() const override { return "frm_Test"; }
    void SetLocationTitle() override { SetLocationLabel("Test"); }
    // Runs each property of the bound object through RefreshProperty. With nothing bound, or after
    // a release, no property arrives and the boxes keep their text.
    void LoadAllData() override {
        loadProperties(bound, [this](int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); });
    }
    // Binding comes first because LoadAllData reads through bound. Calling this again with another
    // object also ends the events from the earlier one.
    void setObject(std::shared_ptr<RecordingObject> o) {
        bind(bound, std::move(o), &TestForm::onDataChange, "bound_DataChange");
        LoadAllData();
    }
    // True while the form is idle, so a test that finds it false has caught a guard that was not
    // restored.
    bool flag() const { return mbWriteBack; }
    TextBox* box(int i) const { return control<TextBox>("txtValue", i); }
    int resizes = 0;
    Bound<RecordingObject> bound;

protected:
    void Form_Load() override {
        // Positions and sizes are twips relative to the container, and index -1 marks a control
        // outside an array. cmdTab ends at -240 + 84 = -156, left of the form's edge, so it stays
        // out of sight and can still take the focus.
        static constexpr ControlRow rows[] = {
            {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
            {"lblValue", 0, ControlKind::Label, nullptr, 120, 150, 900, 255, "First:", kTransparent},
            {"txtValue", 0, ControlKind::TextBox, nullptr, 1100, 120, 1500, 315},
            {"txtValue", 1, ControlKind::TextBox, nullptr, 1100, 540, 1500, 315},
            {"txtValue", 2, ControlKind::TextBox, nullptr, 1100, 960, 1500, 315},
            {"ucValue", -1, ControlKind::UnitSelector, nullptr, 2700, 960, 900, 315},
        };
        // The controls must exist before the handlers are connected, since box looks them up by
        // name and index.
        layoutControls(rows);
        for (int i = 0; i < 3; ++i) on(box(i), &TextBox::change, "txtValue_Change", [this, i] { txtValue_Change(i); });
        // The guard tests false while a refresh is running, so only a change made by the user
        // reaches SetUnit. The id 3 belongs to the third box, beside which the selector sits.
        onUnitChange("ucValue", -1, "ucValue_Change", [this](int32_t unit) {
            WriteBack wb(*this);
            if (!wb) return;
            bound->SetUnit(3, unit, unitSelector("ucValue")->bConvert());
        });
    }
    // Letting go here drops the form's share of the object and stops its events from reaching
    // controls of an unloaded form.
    void Form_Unload() override { bound.release(); }
    void Form_Resize() override { ++resizes; }

private:
    void onDataChange(int32_t id, const Variant& v, const Variant& i) { RefreshProperty(id, v, i); }
    // Ids 1 to 3 go to boxes 0 to 2; others are ignored, as the object may have more properties
    // than the form shows. setText raises the change event when the text differs, so
    // txtValue_Change runs during a refresh as well.
    void RefreshProperty(int32_t id, const Variant& v, const Variant&) {
        if (id >= 1 && id <= 3) box(id - 1)->setText(QString::fromStdString(v.toString()));
    }
    // Runs for typed and for refreshed text alike; the guard lets only typed text through. It must
    // be a named local so that it lasts through SetPropValue, during which the object's echo comes
    // back. The test of bound covers text set before any object is there.
    void txtValue_Change(int i) {
        WriteBack wb(*this);
        if (!wb || !bound) return;
        bound->SetPropValue(i + 1, Variant(box(i)->text().toStdString()), -1);
    }
};

class ChildFormTest : public ::testing::Test {
protected:
    // The values are set before the object is bound, so the form hears nothing of them until
    // setObject loads them.
    void SetUp() override {
        form.Load();
        model->changeFromModel(1, "one");
        model->changeFromModel(2, "two");
        model->changeFromModel(3, "3.5");
    }
    // The application comes first because the widgets need it, and the font before the form
    // because the form's scale depends on it.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    TestForm form;
    std::shared_ptr<RecordingObject> model = std::make_shared<RecordingObject>(5);
};

// A box raises its change event when the program sets its text, just as when the user types. This
// test proves that such events occur during a refresh and still cause no write.
TEST_F(ChildFormTest, RefreshesFireChangeEventsButWriteNothing) {
    EXPECT_TRUE(form.flag());
    QSignalSpy changes(form.box(0), &TextBox::change);
    form.setObject(model);
    EXPECT_EQ(form.box(0)->text(), "one");
    EXPECT_EQ(form.box(2)->text(), "3.5");
    // Loading reads each property once and in order, including 4 and 5, for which the form has no
    // box.
    EXPECT_EQ(model->reads, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    model->changeFromModel(1, "uno");
    form.LoadAllData();
    model->changeFromModel(1, "eins");
    EXPECT_EQ(form.box(0)->text(), "eins");
    EXPECT_EQ(changes.count(), 3);  // the binder, two DataChanges; LoadAllData found the text shown
    EXPECT_TRUE(model->writes.empty());
    EXPECT_TRUE(form.flag());
}

// Each keystroke writes the whole text so far, not the added letter. If the echo from the object
// were written back too, the list would hold more than these two entries.
TEST_F(ChildFormTest, TypingWritesEveryKeystrokeOnceAndTheEchoWritesNothing) {
    form.setObject(model);
    model->changeFromModel(2, "");  // an empty box, through a refresh
    QTest::keyClicks(form.box(1), "ab");
    using W = RecordingObject::Write;
    EXPECT_EQ(model->writes, (std::vector<W>{{2, "a", -1}, {2, "ab", -1}}));
    EXPECT_EQ(model->GetPropValue(2).toString(), "ab");
    EXPECT_TRUE(form.flag());
}

// Without the range check in RefreshProperty, id 4 would look for box 3 and id -1 for box -2,
// neither of which the form has.
TEST_F(ChildFormTest, AnIdTheFormDoesNotShowChangesNothing) {
    form.setObject(model);
    model->raiseFor(4, Variant("x"));
    model->raiseFor(-1, Variant(int32_t{0}));
    EXPECT_EQ(form.box(0)->text(), "one");
    EXPECT_EQ(form.box(1)->text(), "two");
    EXPECT_EQ(form.box(2)->text(), "3.5");
    EXPECT_TRUE(model->writes.empty());
}

// Setting the text with nothing bound runs the change handler, which returns at its test of bound.
// After Unload the box still shows "one" although the object now holds "after", so neither the
// event nor the load got through.
TEST_F(ChildFormTest, LoadAllDataUnboundOrReleasedChangesNothingAndKeepsTheFlag) {
    form.box(0)->setText("typed");
    form.LoadAllData();
    EXPECT_EQ(form.box(0)->text(), "typed");
    EXPECT_TRUE(form.flag());
    form.setObject(model);
    form.Unload();
    model->changeFromModel(1, "after");
    form.LoadAllData();
    EXPECT_EQ(form.box(0)->text(), "one");
    EXPECT_TRUE(form.flag());
    EXPECT_EQ(model.use_count(), 1);  // the form let go of it
}

TEST_F(ChildFormTest, AFailedWriteIsLoggedAndTheFormGoesOn) {
    form.setObject(model);
    // A reference to the shared slot, so assigning to it swaps the log for the whole program; the
    // earlier log is kept and put back below.
    auto& log = kv3dom::sharedState().eventLog;
    const auto saved = log;
    log = std::make_shared<ovevent::clsEventLog>();  // the program's log, as Application makes it
    const int32_t before = log->colEvents()->Count();
    model->failWrites = true;
    QTest::keyClicks(form.box(0), "x");  // the model throws inside the handler
    EXPECT_TRUE(form.flag());            // True after the write-back, not stuck at False
    ASSERT_EQ(log->colEvents()->Count(), before + 1);
    // The log counts from 1, so the newest event is at before + 1. Its source is the name given to
    // on when the handler was connected.
    EXPECT_EQ(log->colEvents()->Item(before + 1)->sSource(), "txtValue_Change");
    log = saved;
    model->failWrites = false;
    // The failed write left "onex" in the box though the object still held "one". The next key
    // sends the full text, so the object catches up to "onexy" with nothing lost.
    QTest::keyClicks(form.box(0), "y");
    EXPECT_EQ(model->GetPropValue(1).toString(), "onexy");
}

// The flag is read from the selector when the event fires, not when the handler is connected, so
// each of the two raises carries the value set just before it.
TEST_F(ChildFormTest, AUnitChangePassesTheSelectorsConvertFlag) {
    form.setObject(model);
    auto selector = form.unitSelector("ucValue");
    ASSERT_TRUE(selector);
    selector->SetbConvert(true);
    selector->Change.raise(7);
    selector->SetbConvert(false);
    selector->Change.raise(2);
    using U = RecordingObject::UnitCall;
    EXPECT_EQ(model->units, (std::vector<U>{{3, 7, true}, {3, 2, false}}));
    EXPECT_TRUE(model->writes.empty());  // the refresh the unit change raised wrote nothing back
    EXPECT_TRUE(form.flag());
}

// Checks both directions after a rebind: an event from the first object must not reach the box,
// and typing must write to the second object alone.
TEST_F(ChildFormTest, AReboundFormNoLongerHearsTheOldObject) {
    form.setObject(model);
    auto other = std::make_shared<RecordingObject>(5);
    other->changeFromModel(1, "other");
    form.setObject(other);
    EXPECT_EQ(form.box(0)->text(), "other");
    model->changeFromModel(1, "stale");
    EXPECT_EQ(form.box(0)->text(), "other");
    QTest::keyClicks(form.box(0), "!");
    EXPECT_TRUE(model->writes.empty());
    ASSERT_EQ(other->writes.size(), 1u);
    EXPECT_EQ(other->writes[0].value, "other!");
}

// The type name is that of the control the forms expect, not the kind in the row: a TabButton
// answers as CommandButton and a UnitSelector as ovUnitControl. A row with no container belongs to
// the form itself.
TEST_F(ChildFormTest, ControlsAnswerTheirTypeNameAndContainer) {
    const auto& controls = form.Controls();
    ASSERT_TRUE(controls.find("cmdTab"));
    EXPECT_EQ(controls.find("cmdTab")->typeName, "CommandButton");
    EXPECT_EQ(controls.find("txtValue", 1)->typeName, "TextBox");
    EXPECT_EQ(controls.find("lblValue", 0)->typeName, "Label");
    EXPECT_EQ(controls.find("ucValue")->typeName, "ovUnitControl");
    EXPECT_EQ(controls.Container(*controls.find("txtValue", 1)), &form);
    EXPECT_EQ(form.cmdTab()->geometry(), platform::forms::toPixels({-240, 0, 84, 192}));
}

TEST_F(ChildFormTest, FormResizeWaitsWhileTheFrameScrolls) {
    // A hidden widget gets its resize event only once it is shown, so the form must be visible
    // before the counting starts.
    form.show();
    form.resize(300, 200);
    const int before = form.resizes;
    // A resize during scrolling is dropped rather than queued: the count is unchanged after the
    // flag goes down, and the next resize adds exactly one.
    gbScrolling = true;
    form.resize(320, 210);
    gbScrolling = false;
    EXPECT_EQ(form.resizes, before);
    form.resize(340, 220);
    EXPECT_EQ(form.resizes, before + 1);
}

// Puts the form inside the main window's client area and makes that window active, because a
// widget takes the application's focus only in an active window.
class ChildFormFocusTest : public ChildFormTest {
protected:
    void SetUp() override {
        ChildFormTest::SetUp();
        form.setParent(&hosts.main.client);
        hosts.main.client.show();
        // setParent leaves a widget hidden even under a visible parent, so the form needs its own
        // show.
        form.show();
        QApplication::setActiveWindow(&hosts.main.client);
        hosts.main.client.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hosts.main.client));
    }
    // The hosts belong to this derived fixture and are destroyed before the form in the base.
    // Still a child of the client area, the form would be deleted by it and then destroyed again
    // as a member.
    void TearDown() override { form.setParent(nullptr); }
    testing::ScopedHosts hosts;
};

// With the external flag set, cmdTab passes the focus on to the first control and lowers the flag.
// The focus has to be elsewhere beforehand, because giving it to a widget that already has it
// raises no event.
TEST_F(ChildFormFocusTest, FromTheMainWindowTheFocusLandsOnTheFirstControl) {
    form.box(1)->setFocus(Qt::OtherFocusReason);  // activation put the focus on cmdTab
    form.setBExternalTab(true);
    form.cmdTab()->setFocus(Qt::OtherFocusReason);

    EXPECT_FALSE(form.bExternalTab());
    EXPECT_EQ(QApplication::focusWidget(), form.box(0));
    EXPECT_TRUE(hosts.main.calls.empty());
}

TEST_F(ChildFormFocusTest, TabPastTheLastAndShiftTabPastTheFirstLeaveForTheLists) {
    // The unit selector is the last control.
    QWidget* last = form.controlWidget("ucValue");
    form.box(2)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.box(2), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"focus strategies"}));
    hosts.main.calls.clear();
    // With the strategies hidden, Tab past the end falls back to the contents list; Shift+Tab does
    // the same further down once the validation list is hidden.
    hosts.main.strategiesShown = false;
    last->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"focus contents"}));
    hosts.main.calls.clear();
    form.box(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.box(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"focus validation"}));
    hosts.main.calls.clear();
    hosts.main.validationShown = false;
    form.box(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.box(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"focus contents"}));
    // Within the form, Tab goes on to the next box.
    form.box(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.box(0), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.box(1));
}

// Captions too wide for their designed labels, beside boxes, in the form and in a frame.
class CrowdedForm : public ChildForm {
public:
    CrowdedForm() : ChildForm(6000, 2000, 6000, 2000) {}
    std::string formTypeName() const override { return "frm_Crowded"; }

protected:
    void Form_Load() override {
        // The designed gaps are all 120 twips: the label ends at 720 and its box starts at 840,
        // that box ends at 2340 and the next starts at 2460. The frame ends at 2520 with a box at
        // 2640, and inside it the box ends at 2280 of 2400. Controls share a row when their
        // heights overlap, so txtBelow at 600 is clear of the first row, which ends at 435.
        static constexpr ControlRow rows[] = {
            {"lblWide", -1, ControlKind::Label, nullptr, 120, 150, 600, 255,
             "A caption far wider than its label:", kTransparent},
            {"txtBeside", -1, ControlKind::TextBox, nullptr, 840, 120, 1500, 315},
            {"txtFar", -1, ControlKind::TextBox, nullptr, 2460, 120, 1000, 315},
            {"txtBelow", -1, ControlKind::TextBox, nullptr, 840, 600, 1500, 315},
            {"fraBox", -1, ControlKind::Frame, nullptr, 120, 1000, 2400, 900, "Frame"},
            {"lblInside", -1, ControlKind::Label, "fraBox", 120, 360, 600, 255,
             "Another wide caption here:", kTransparent},
            {"txtInside", -1, ControlKind::TextBox, "fraBox", 840, 330, 1440, 315},
            {"txtRightOfFrame", -1, ControlKind::TextBox, nullptr, 2640, 1300, 1000, 315},
        };
        layoutControls(rows);
    }
};

TEST(ChildFormLayoutTest, AWideCaptionPushesItsRowAlongAndItsFrameGrows) {
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont(8);
    CrowdedForm form;
    form.Load();
    form.show();
    auto* label = form.controlWidget("lblWide");
    auto* beside = form.controlWidget("txtBeside");
    auto* far = form.controlWidget("txtFar");
    // Everything below depends on the label having grown, so the test stops here if the caption
    // happens to fit.
    ASSERT_GT(label->width(), platform::forms::twipsToPixels(600));  // the caption widened its label
    // The box beside it keeps the designed gap of 120 twips, and the box after it its own gap.
    EXPECT_EQ(beside->x(), label->geometry().right() + 1 + platform::forms::twipsToPixels(120));
    // QRect::right is the last pixel inside the rectangle, hence the 1 added to reach the edge.
    EXPECT_EQ(far->x(), beside->geometry().right() + 1 + platform::forms::twipsToPixels(120));
    EXPECT_EQ(beside->width(), platform::forms::twipsToPixels(1500));
    // Another row stays where it was designed.
    EXPECT_EQ(form.controlWidget("txtBelow")->geometry(), platform::forms::toPixels({840, 600, 1500, 315}));
    // Inside the frame likewise; the frame grows to keep its margin, and pushes its own row.
    auto* frame = form.controlWidget("fraBox");
    auto* inside = form.controlWidget("txtInside");
    EXPECT_GE(inside->x(), form.controlWidget("lblInside")->geometry().right() + 1);
    // The frame's right margin is the designed 120 twips, 2400 less the 2280 at which its box
    // ends.
    EXPECT_EQ(frame->width(), inside->geometry().right() + 1 + platform::forms::twipsToPixels(120));
    EXPECT_GE(form.controlWidget("txtRightOfFrame")->x(), frame->geometry().right() + 1);
    // The minimum size holds the pushed controls.
    EXPECT_GE(form.xMinWidth(), platform::forms::pixelsToTwips(far->geometry().right() + 1));
}

// A summary grid without scroll bars too small for its cells, a box to its right, a chart below
// it and a label below but beside it; a grid with scroll bars just as small; a button that adds
// rows to the summary.
class SummaryForm : public ChildForm {
public:
    SummaryForm() : ChildForm(6000, 3600, 6000, 3000) {}
    std::string formTypeName() const override { return "frm_Summary"; }
    int resizes = 0;

protected:
    void Form_Load() override {
        // The summary ends at 2520 across and 820 down, which leaves gaps of 120 to txtRight and
        // 80 to the chart. lblBeside and the second grid start at 3840, beyond the right edges of
        // both summary and chart, so they are not below either.
        static constexpr ControlRow rows[] = {
            {"grdSummary", -1, ControlKind::Grid, nullptr, 120, 120, 2400, 700},
            {"txtRight", -1, ControlKind::TextBox, nullptr, 2640, 120, 1000, 315},
            {"chartBelow", -1, ControlKind::Chart, nullptr, 120, 900, 3000, 1500},
            {"lblBeside", -1, ControlKind::Label, nullptr, 3840, 900, 1200, 255, "Beside", kTransparent},
            {"grdScrolling", -1, ControlKind::Grid, nullptr, 3840, 1300, 1200, 700},
            {"cmdMore", -1, ControlKind::CommandButton, nullptr, 3840, 2500, 1200, 375, "More"},
        };
        layoutControls(rows);
        // Both grids get the same cells, three columns of 1000 twips against designed widths of
        // 2400 and 1200. Only the scroll bar setting differs: 0 for none, 3 for both.
        for (const char* name : {"grdSummary", "grdScrolling"}) {
            auto& g = *grid(name);
            g.flex().SetScrollBars(name == std::string("grdSummary") ? 0 : 3);
            g.SetCols(3);
            g.SetRows(4);
            for (int32_t c = 0; c < 3; ++c) {
                g.SetColWidth(c, 1000);
                for (int32_t r = 0; r < 4; ++r) g.flex().SetTextMatrix(r, c, "Cell");
            }
        }
        on(control<QPushButton>("cmdMore"), &QPushButton::clicked, "cmdMore_Click", [this] {
            auto& g = *grid("grdSummary");
            // The first click takes the grid from 4 rows to 6, and the loop then fills rows 4 and
            // 5, the two just added.
            g.SetRows(g.flex().Rows() + 2);
            for (int32_t r = g.flex().Rows() - 2; r < g.flex().Rows(); ++r) g.flex().SetTextMatrix(r, 0, "Added");
        });
    }
    void Form_Resize() override { ++resizes; }
};

// Gathers what the cell check finds wrong in the named grid, so that a test can expect an empty
// list and print the first entry otherwise.
std::vector<std::string> gridProblems(ChildForm& form, const char* name) {
    std::vector<std::string> problems;
    auto* view = form.grid(name)->widget()->findChild<OVIGrid::FlexGridView*>();
    if (view) OVIGrid::testing::checkGridCells(*view, problems);
    return problems;
}

TEST(ChildFormLayoutTest, AGridThatCannotScrollGrowsToItsCellsAndItsNeighboursMoveAlong) {
    platform::forms::testing::WithApplication app;
    for (int points : {8, 14}) {
        SCOPED_TRACE(points);
        // Set before the form is built, so that its scale, layout and grid all start from this
        // font.
        platform::forms::testing::ApplicationFontPoints font(points);
        SummaryForm form;
        form.Load();
        form.resize(form.sizeHint().expandedTo({900, 700}));
        // Texts written while the form is hidden, each fitted on its own.
        for (int i = 0; i < 3; ++i) {
            form.grid("grdSummary")->flex().SetTextMatrix(1, 1, "Cell");
            QApplication::processEvents();
        }
        form.show();
        QApplication::processEvents();
        const auto at = [&](const char* name) { return form.controlWidget(name)->geometry(); };
        // Design twips are scaled to the font first and turned into pixels second. At 8 points the
        // scale is 1, so 120 twips give 8 pixels.
        const auto gap = [&](int twips) { return platform::forms::twipsToPixels(form.scaled(twips)); };
        const QRect summary = form.grid("grdSummary")->widget()->geometry();
        // The streamed message is evaluated only when the expectation fails, so front is never
        // called on an empty list.
        EXPECT_TRUE(gridProblems(form, "grdSummary").empty()) << gridProblems(form, "grdSummary").front();
        // No larger than its cells (a few pixels of rounding).
        auto& flex = form.grid("grdSummary")->flex();
        const int cellsWidth = 3 * flex.colWidthPx(0) + 2 * flex.framePx();
        EXPECT_LE(summary.width(), cellsWidth + 3);
        // Its neighbours keep their designed gaps to its new edges; the label beside the chart
        // does not go down with it.
        EXPECT_EQ(at("txtRight").x(), summary.right() + 1 + gap(120));
        // The 80 is the designed gap, 900 less the grid's bottom at 120 + 700.
        EXPECT_EQ(at("chartBelow").y(), summary.bottom() + 1 + gap(80));
        EXPECT_EQ(at("lblBeside").y(), gap(900));
        // The grid with scroll bars keeps its designed size: its bars reach every cell.
        EXPECT_EQ(form.grid("grdScrolling")->widget()->size(), QSize(gap(1200), gap(700)));
        // The form's minimum holds the chart where it went.
        EXPECT_GE(form.xMinHeight(), platform::forms::pixelsToTwips(at("chartBelow").y() + gap(1500)) - 15);

        // Rows added by a click grow the grid again and push the chart further; the form's
        // code that stretches controls runs again.
        const int chartTop = at("chartBelow").y();
        // Taken before the click, since the growing grid must make Form_Resize run again without
        // the test resizing the form.
        const int resizes = form.resizes;
        QTest::mouseClick(form.controlWidget("cmdMore"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(gridProblems(form, "grdSummary").empty()) << gridProblems(form, "grdSummary").front();
        EXPECT_GT(at("chartBelow").y(), chartTop);
        EXPECT_EQ(at("chartBelow").y(), form.grid("grdSummary")->widget()->geometry().bottom() + 1 + gap(80));
        EXPECT_GT(form.resizes, resizes);
        // The 15 twips are one pixel, allowed for rounding on the way from twips to pixels and
        // back.
        EXPECT_GE(form.xMinHeight(), platform::forms::pixelsToTwips(at("chartBelow").y() + gap(1500)) - 15);
    }
}

// A grid without scroll bars that the form stretches to its right edge, with more columns than
// the form is wide.
class StretchedGridForm : public ChildForm {
public:
    StretchedGridForm() : ChildForm(3000, 2000, 3000, 2000) {}
    std::string formTypeName() const override { return "frm_Stretched"; }

protected:
    void Form_Load() override {
        static constexpr ControlRow rows[] = {{"grdWide", -1, ControlKind::Grid, nullptr, 120, 120, 2000, 1500}};
        layoutControls(rows);
        auto& g = *grid("grdWide");
        g.flex().SetScrollBars(0);
        g.SetCols(8);
        g.SetRows(2);
        for (int32_t c = 0; c < 8; ++c) g.flex().SetTextMatrix(1, c, "Wide cell " + std::to_string(c));
    }
    // Stretches the grid from its left edge to the form's right edge and leaves its height alone.
    // This overrides any width the layout gave the grid, which is why growing to the cells cannot
    // work here.
    void Form_Resize() override {
        QWidget& surface = *grid("grdWide")->widget();
        surface.resize(width() - surface.x(), surface.height());
    }
};

// When the form fixes the width, eight columns cannot all show, so the grid is given a horizontal
// bar: the setting goes from the 0 of Form_Load to 1.
TEST(ChildFormLayoutTest, AGridItsFormStretchesGetsTheScrollBarItLacks) {
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont(8);
    StretchedGridForm form;
    form.Load();
    form.resize(400, 200);
    form.show();
    QApplication::processEvents();
    QWidget& surface = *form.grid("grdWide")->widget();
    EXPECT_EQ(surface.geometry().right() + 1, form.width());  // it keeps the form's width
    auto& flex = form.grid("grdWide")->flex();
    EXPECT_EQ(flex.ScrollBars(), 1);
    auto* view = surface.findChild<OVIGrid::FlexGridView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->horizontalBar()->isVisible());
    // The bar reaches the last column.
    const int left = flex.LeftCol();
    // Three pixels from the right end and halfway down lands on the far end of the bar, which
    // scrolls the grid to the right.
    QTest::mouseClick(view->horizontalBar(), Qt::LeftButton, {},
                      QPoint(view->horizontalBar()->width() - 3, view->horizontalBar()->height() / 2));
    EXPECT_GT(flex.LeftCol(), left);
    EXPECT_TRUE(gridProblems(form, "grdWide").empty()) << gridProblems(form, "grdWide").front();
}

// A grid of the table with two designed column widths.
class GridForm : public ChildForm {
public:
    GridForm() : ChildForm(4000, 2000, 4000, 2000) {}
    std::string formTypeName() const override { return "frm_Grid"; }

protected:
    void Form_Load() override {
        static constexpr ControlRow rows[] = {{"grdValues", -1, ControlKind::Grid, nullptr, 120, 120, 3600, 1500}};
        layoutControls(rows);
        grid("grdValues")->SetCols(2);
        grid("grdValues")->SetColWidth(0, 1500);
    }
};

TEST(ChildFormFontTest, AGridsColumnsScaleWithTheFont) {
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints big(14);
    GridForm form;
    form.Load();
    auto& flex = form.grid("grdValues")->flex();
    const double s = form.fontScale();
    // Ensures that the scale differs enough from 1 for the checks below to tell scaled from
    // unscaled widths.
    ASSERT_GT(s, 1.2);
    EXPECT_EQ(form.grid("grdValues")->ColWidth(0), 1500);  // the form's twips stay as designed
    // 1500 twips are 100 pixels at 15 to the pixel, so the column is about 100 times the scale on
    // screen, give or take a pixel.
    EXPECT_NEAR(flex.colWidthPx(0), 100 * s, 1);
    // What the grid measures itself comes back as it was measured.
    flex.SetColWidth(1, flex.cellTwips(80));
    // cellTwips allows for the scale in advance, so 80 pixels come back as 80 and are not enlarged
    // a second time.
    EXPECT_EQ(flex.colWidthPx(1), 80);
}

TEST(ChildFormFontTest, ALargerFontScalesPlacesAndMinimumsAndGrowsCaptions) {
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont(8);
    TestForm normal;
    normal.Load();
    EXPECT_DOUBLE_EQ(normal.fontScale(), 1.0);
    EXPECT_EQ(normal.box(1)->geometry(), platform::forms::toPixels({1100, 540, 1500, 315}));
    EXPECT_FLOAT_EQ(normal.xMinWidth(), 3900);

    // The second font setting takes over while the first is still alive, so only the form built
    // after it is scaled.
    platform::forms::testing::ApplicationFontPoints big(14);
    TestForm large;
    large.Load();
    const double s = large.fontScale();
    ASSERT_GT(s, 1.2);
    // Places and sizes are compared in twips with 15, one pixel, to spare. With a scale above 1.2
    // the left edge moves from 1100 to beyond 1320, far outside that tolerance.
    const auto r = platform::forms::geometryTwips(*large.box(1));
    EXPECT_NEAR(r.left, 1100 * s, 15);
    EXPECT_NEAR(r.top, 540 * s, 15);
    EXPECT_NEAR(r.height, 315 * s, 15);
    EXPECT_NEAR(large.xMinWidth(), 3900 * s, 1);
    EXPECT_NEAR(large.xMinHeight(), 1900 * s, 1);
    auto* label = large.control<QLabel>("lblValue", 0);
    // The label must be at least as wide as its text needs in the larger font, or the caption
    // would be cut off.
    EXPECT_GE(label->width(), label->sizeHint().width());
}

}  // namespace
}  // namespace kestravo3
