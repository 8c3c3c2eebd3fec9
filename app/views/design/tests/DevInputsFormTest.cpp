// The developer inputs page on the template's early-age JPCP strategy: the grid built from the
// category lists, the rows that open no editor, scalar and array edits with their message, the
// resize rule and the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <cmath>

#include <string>
#include <vector>

#include "SampleStrategy.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_DevInputs.h"
#include "app/views/design/tests/FormPictures.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "platform/automation/OleColor.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
namespace sc = platform::automation::sysColor;
namespace di = kv3dom::devInputs;

// Checks that a form's grid, the inputs object behind it and the messages shown to the user agree
// after loading, editing and resizing. The fixture binds one form per test, and its helpers raise
// the grid's BeforeEdit and AfterEdit events directly, so the edit rules run without opening a
// cell editor. A grid row is tied to its property only by the id kept as text in the zero-width
// column 2; rowOf turns an id into a row, and a row with no id is a category or filler. A running
// timer records and accepts modal boxes while the edit that raised them is still waiting, and the
// tests read the record afterwards.
constexpr int32_t kCategoryList = 91;

// A message box as it stood on opening. The parts are copied out because accept() ends the box
// before the test gets to look at it.
struct Message {
    std::string text, title;
    QMessageBox::Icon icon;
};

class DevInputsFormTest : public testing::SampleStrategyTest {
protected:
    void SetUp() override {
        SampleStrategyTest::SetUp();
        // The cast gives null when the strategy's inputs are of another class; the ASSERT then
        // stops set-up before the form is bound, and the test body does not run.
        inputs = std::dynamic_pointer_cast<kv3dom::clsDevInputs>(strategy("KV3ST2")->devInputs());
        ASSERT_TRUE(inputs);
        form.Load();
        form.setClsDevInputs(inputs);
        // Every message box is read and answered as it opens.
        QObject::connect(&answering, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.push_back({box->text().toStdString(), box->windowTitle().toStdString(), box->icon()});
                box->accept();
            }
        });
        // A modal box runs its own event loop, in which this timer still fires. Without it the
        // first message would block the test.
        answering.start(5);
    }
    void TearDown() override {
        // Stopped before the form goes, so the timer no longer looks for boxes while the form
        // unloads.
        answering.stop();
        form.Unload();
        SampleStrategyTest::TearDown();
    }
    OVIGrid::FlexGrid& flex() const { return form.grdInputs().flex(); }
    std::string cell(int r, int c) const { return flex().TextMatrix(r, c); }
    // Looks the id up in the hidden column, starting below the heading row. An id that is not
    // listed gives -1, so callers check for a row above 0 before they rely on it.
    int rowOf(int32_t id) const {
        for (int r = 1; r < flex().Rows(); ++r)
            if (cell(r, 2) == std::to_string(id)) return r;
        return -1;
    }
    // Asks the form whether the Value cell of a row may be edited. The cancel flag goes in by
    // reference as false, and a handler refuses by setting it to true.
    bool refused(int32_t row) {
        Variant vr(row), vc(int32_t{1}), cancel(false);
        form.grdInputs().events().raise(OVIGrid::gridEvents::BeforeEdit,
                                        {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(cancel)});
        return cancel.toBoolean();
    }
    // Reports a finished edit of the Value column. It does not put the text into the cell itself;
    // a test that depends on the cell's content must write it first.
    void edit(int32_t row, const std::string& value) {
        Variant vr(row), vc(int32_t{1}), vv(value);
        form.grdInputs().events().raise(OVIGrid::gridEvents::AfterEdit,
                                        {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(vv)});
    }
    std::vector<std::string> elements(int32_t id) const { return inputs->GetArrayUDT(id).sString; }
    // The expected caption comes from the language table through the property's string id, so no
    // caption is written out in the tests.
    std::string name(int32_t id) const {
        return gApplication->clsLanguage()->sStringTable(inputs->GetPropUDT(id).iStringID);
    }

    // Members are built in this order and destroyed in reverse: Qt needs the application object
    // before the first widget and until the last one has gone.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    testing::ScopedHosts hosts;
    std::shared_ptr<kv3dom::clsDevInputs> inputs;
    frm_DevInputs form;
    QTimer answering;
    std::vector<Message> messages;
};

TEST_F(DevInputsFormTest, TheGridListsEveryCategoryAndItsInputsWithValuesAndUnits) {
    // The row count follows the number of properties, not the number of rows filled, which is why
    // there can be empty rows at the end.
    ASSERT_EQ(flex().Rows(), inputs->iNumProperties());
    EXPECT_EQ(flex().Cols(), 4);
    EXPECT_EQ(cell(0, 0), "Input");
    EXPECT_EQ(cell(0, 1), "Value");
    EXPECT_EQ(cell(0, 3), "Unit");
    EXPECT_EQ(form.grdInputs().ColWidth(2), 0);
    EXPECT_FALSE(form.grdInputs().ColAllowEdit(3));
    const auto definitions = gApplication->clsDefinitions();
    // Walks the rows in step with the two nested lists, categories and then the inputs of each.
    // Row 0 is the heading, so counting begins at 1.
    int row = 1, arrays = 0, withUnits = 0, withoutUnits = 0;
    for (const int32_t category : inputs->GetArrayUDT(kCategoryList).iLong) {
        EXPECT_EQ(cell(row, 0), name(category)) << row;
        EXPECT_EQ(cell(row, 2), "") << row;
        flex().SetRow(row);
        for (int c = 0; c <= 3; ++c) {
            flex().SetCol(c);
            // OLE system colours have the top bit set and turn negative in a signed number; the
            // cast compares the bit patterns instead.
            EXPECT_EQ(static_cast<uint32_t>(flex().CellBackColor()), sc::ButtonFace) << row << "," << c;
        }
        // The bold flag is read from the current cell, and the colour loop has left that at column
        // 3.
        flex().SetCol(0);
        EXPECT_TRUE(flex().CellFontBold()) << row;
        ++row;
        for (const int32_t id : inputs->GetArrayUDT(category).iLong) {
            const kv3dom::tProperty p = inputs->GetPropUDT(id);
            EXPECT_EQ(cell(row, 0), "     " + name(id)) << id;
            EXPECT_EQ(cell(row, 2), std::to_string(id));
            std::string value, unit;
            if (p.bIsArray) {
                ++arrays;
                const std::vector<std::string> parts = elements(id);
                // Joins the elements with commas and no trailing one: three elements of 1 give
                // 1,1,1. An array row is expected to show no unit.
                for (std::size_t i = 0; i < parts.size(); ++i) value += (i ? "," : "") + parts[i];
            } else {
                value = inputs->GetPropValue(id).toString();
                // Units count from 1 and their texts from 0, so unit 3 reads text 2.
                if (p.bHasUnits) unit = definitions->sUnitText(p.iUnit - 1);
                ++(p.bHasUnits ? withUnits : withoutUnits);
            }
            EXPECT_EQ(cell(row, 1), value) << id;
            EXPECT_EQ(cell(row, 3), unit) << id;
            ++row;
        }
    }
    // The template has inputs of each kind; the rows after the last input stay empty.
    EXPECT_GT(arrays, 0);
    EXPECT_GT(withUnits, 0);
    EXPECT_GT(withoutUnits, 0);
    // Here row is the first one after the last input. Joining the three cells makes a single
    // comparison fail if any of them has text.
    for (int r = row; r < flex().Rows(); ++r) EXPECT_EQ(cell(r, 0) + cell(r, 1) + cell(r, 2), "") << r;
    EXPECT_EQ(cell(rowOf(di::ShrinkCalFactors), 1), "1,1,1");
}

TEST_F(DevInputsFormTest, HeadingCategoryAndEmptyRowsOpenNoEditor) {
    EXPECT_TRUE(refused(0));
    EXPECT_TRUE(refused(1));  // the first category
    EXPECT_TRUE(refused(flex().Rows() - 1));
    // One scalar and one array input, since both kinds must open the editor.
    EXPECT_FALSE(refused(rowOf(di::DebugPrinting)));
    EXPECT_FALSE(refused(rowOf(di::ShrinkCalFactors)));
    // An edit arriving on a row without an id writes nothing.
    edit(1, "7");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DevInputsFormTest, ArrayEditsWriteOneElementPerValueAndComplainWhenValuesAreMissing) {
    struct Case {
        const char* typed;
        std::vector<std::string> stored;
        bool message;
    };
    // The cases build on each other, as nothing resets the array between them: 1,1,1 becomes
    // 2,3,1, then 4,5,6, and the last case must find 4,5,6 untouched.
    const Case cases[] = {
        {"2,3", {"2", "3", "1"}, true},       // two values into three elements: the third is missing
        {"4,5,6,7", {"4", "5", "6"}, false},  // the fourth value is ignored
        {"", {"4", "5", "6"}, true},          // Delete: no value at all, the elements stay
    };
    const int row = rowOf(di::ShrinkCalFactors);
    ASSERT_GT(row, 0);
    ASSERT_EQ(elements(di::ShrinkCalFactors), (std::vector<std::string>{"1", "1", "1"}));
    for (const Case& c : cases) {
        messages.clear();
        edit(row, c.typed);
        EXPECT_EQ(elements(di::ShrinkCalFactors), c.stored) << c.typed;
        // An ASSERT, because the lines below read messages[0], which must exist.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages[0].text, "Error - Check value");
            EXPECT_EQ(messages[0].title, gsTitle);
            EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        }
    }
}

TEST_F(DevInputsFormTest, AScalarStoresTheTypedTextAndDeleteStoresNothing) {
    const int row = rowOf(di::DebugPrinting);
    edit(row, "0");
    EXPECT_EQ(inputs->GetPropValue(di::DebugPrinting).toString(), "0");
    // Unlike the array, which keeps its elements and warns, a scalar takes the deletion as its new
    // value without a message.
    edit(row, "");
    EXPECT_EQ(inputs->GetPropValue(di::DebugPrinting).toString(), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DevInputsFormTest, ANumberOutsideTheEnginesRangeIsRefusedWithItsRange) {
    // The crack model holds 1 to 100 Monte Carlo runs.
    struct Case {
        const char* typed;
        const char* stored;  // afterwards, also shown in the cell
        bool refused;
    };
    // Starting from 100, the three refused entries must leave 100 in place: one just above the
    // range, one just below and one that is no number. Then 50 and the upper limit itself are
    // accepted.
    const Case cases[] = {
        {"101", "100", true}, {"0", "100", true}, {"abc", "100", true}, {"50", "50", false}, {"100", "100", false},
    };
    const int row = rowOf(di::CRCPMCNumRuns);
    ASSERT_GT(row, 0);
    ASSERT_EQ(inputs->GetPropValue(di::CRCPMCNumRuns).toString(), "100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        flex().SetTextMatrix(row, 1, c.typed);  // the cell holds what was typed when the edit ends
        edit(row, c.typed);
        EXPECT_EQ(inputs->GetPropValue(di::CRCPMCNumRuns).toString(), c.stored);
        // The cell was given the typed text above, so after a refusal it matches only if the form
        // has put the stored value back.
        EXPECT_EQ(cell(row, 1), c.stored);
        auto* message = form.findChild<QLabel*>("lblInputMessage");
        if (c.refused) {
            ASSERT_TRUE(message);
            EXPECT_NE(message->text().indexOf("between 1 and 100"), -1) << message->text().toStdString();
            // Hidden by hand so that the next accepted value is judged on its own; otherwise the
            // label left by abc would still be showing when 50 is checked.
            message->hide();
        } else {
            // The label may not exist at all, so a missing one counts as no message.
            EXPECT_TRUE(!message || message->isHidden());
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DevInputsFormTest, ResizingGivesTheFirstColumnAThirdAndSplitsTheRest) {
    form.show();
    form.resize(700, 520);
    // The form's measures are in twips, 15 to a pixel here: 700 x 520 pixels make 10500 x 7800.
    const int scaleWidth = 700 * 15, scaleHeight = 520 * 15;
    const auto grid = platform::forms::geometryTwips(*form.grdInputs().widget());
    EXPECT_EQ(grid.left + grid.width, scaleWidth);
    EXPECT_EQ(grid.top + grid.height, scaleHeight);
    const int w = grid.width;
    EXPECT_EQ(form.grdInputs().ColWidth(0), w / 3);
    // What the first column leaves, less 360 twips, is halved between Value and Unit. A grid 9000
    // wide would give 3000, then (9000 - 3000 - 360) / 2 = 2820 each. The check below allows one
    // twip for rounding.
    const int rest = static_cast<int>(std::lround((w - form.grdInputs().ColWidth(0) - 360) * 0.5));
    EXPECT_NEAR(form.grdInputs().ColWidth(1), rest, 1);
    EXPECT_EQ(form.grdInputs().ColWidth(1), form.grdInputs().ColWidth(3));
    EXPECT_EQ(form.grdInputs().ColWidth(2), 0);
    const auto help = platform::forms::geometryTwips(*form.controlWidget("txtHelp"));
    EXPECT_EQ(help.left + help.width, scaleWidth);
}

TEST_F(DevInputsFormTest, PicturesAtTheDesignFontAndAtFourteenPoints) {
    for (int points : {8, 14}) {
        // Set before the form is created, so that its controls are built with this font; it lasts
        // for one pass of the loop.
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_DevInputs shown;
        shown.Load();
        shown.setClsDevInputs(inputs);
        testing::checkFormPicture(shown, "frm_DevInputs", points);
        // Far more inputs than rows in view: the grid scrolls.
        EXPECT_TRUE(shown.grdInputs().MyVisibleVScroll()) << points;
        shown.Unload();
    }
}

}  // namespace
}  // namespace kestravo3
