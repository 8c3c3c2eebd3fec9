// The hint form's panels and the new-project dialog's choices, keys and buttons, and their
// pictures at the default font and at 14 pt.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>

#include "app/frame/frm_Helper.h"
#include "app/frame/frm_NewProject.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {
namespace forms = platform::forms;

// A size in twips as a window gets it: on whole pixels.
int onPixels(int twips) { return forms::pixelsToTwips(forms::twipsToPixels(twips)); }

// Both hint tests build the form in their own body, so the fixture only has to supply the
// application that widgets need before the first one is made.
class Kv3HintFormTest : public ::testing::Test {
protected:
    platform::forms::testing::WithApplication app;
};

TEST_F(Kv3HintFormTest, PanelsTextsAndTitles) {
    frm_Helper form;
    form.Form_Load();
    EXPECT_EQ(form.xMinWidth(), 4700);
    EXPECT_EQ(form.xMinHeight(), 1800);
    EXPECT_FALSE(form.bExternalTab());
    // Setting the property to true has no effect on this form: the getter still answers false
    // afterwards.
    form.setBExternalTab(true);
    EXPECT_FALSE(form.bExternalTab());
    for (int i = 0; i < 8; ++i) {
        // The form is not shown in this test, so isVisible would be false for every child and
        // prove nothing. isHidden reads the panel's own flag instead.
        EXPECT_TRUE(form.fraHelper(i)->isHidden()) << i;
        // Only the size goes through onPixels. At 15 twips a pixel, 120 and 60 are exactly 8 and 4
        // pixels, but 4992 is 332.8 and must be rounded the way the widget's geometry was.
        EXPECT_EQ(forms::geometryTwips(*form.fraHelper(i)), (forms::TwipRect{120, 60, onPixels(4992), onPixels(1752)}))
            << i;
    }
    // Three line breaks make four blocks: the sentence, an empty line, the "To create" line and
    // the "Select" line.
    EXPECT_EQ(form.textBox(0)->document()->blockCount(), 4);
    // The breaks are expected as \r\n. QPlainTextEdit's own toPlainText gives a bare \n, so
    // passing that through unchanged would fail here.
    EXPECT_EQ(form.Text(0).toStdString(),
              "No Project has currently been created or opened.\r\n\r\nTo create a new Project, do one of the "
              "following:\r\nSelect 'New' from the File Menu OR ");
    EXPECT_EQ(form.textBox(0)->objectName(), "txtNewProject");
    EXPECT_EQ(form.secondLine(0)->text(), "Click the New button on the main toolbar.");
    EXPECT_EQ(form.secondLine(6)->text(), "Click the Run Analysis button on the Strategy toolbar.");
    EXPECT_EQ(form.Text(5), "Traffic Loading Area");
    EXPECT_EQ(form.Text(1).toStdString(),
              "No Strategies have been added.\r\nTo add a Strategy, do one of the following:\r\nSelect 'Add Strategy' "
              "from the Strategy Menu OR ");
    // Not every panel has a second line; its accessor then gives nullptr, which callers must check
    // before use.
    EXPECT_EQ(form.secondLine(3), nullptr);
    const char* titles[] = {
        "No Project",           "No Strategies", "No Comparisons",   "Design Area", "Materials and Mix Design Area",
        "Traffic Loading Area", "No Analysis",   "Construction Area"};
    for (int i = 0; i < 8; ++i) {
        form.SetContents(i);
        EXPECT_EQ(form.LocationTitle(), titles[i]);
    }
    form.SetContents(8);
    EXPECT_EQ(form.LocationTitle(), "");  // outside 0 to 7: no title
    // The lower end needs its own check, as a test against 8 alone would let -1 through.
    form.SetContents(-1);
    EXPECT_EQ(form.LocationTitle(), "");
}

TEST_F(Kv3HintFormTest, SetContentsRightAfterCreationShowsTheDesignPanel) {
    frm_Helper form;
    form.Form_Load();
    // A child counts as visible only when its window is shown too, so the form is shown before the
    // panels are asked.
    form.show();
    form.SetContents(3);
    EXPECT_TRUE(form.fraHelper(3)->isVisible());
    EXPECT_FALSE(form.fraHelper(0)->isVisible());
    // Old and new panel are the same here, so a switch that hid the old one after showing the new
    // one would leave nothing visible.
    form.SetContents(3);  // the same twice stays visible
    EXPECT_TRUE(form.fraHelper(3)->isVisible());
    form.SetContents(1);
    EXPECT_FALSE(form.fraHelper(3)->isVisible());
    EXPECT_TRUE(form.fraHelper(1)->isVisible());
    EXPECT_EQ(form.LocationTitle(), "No Strategies");
}

// Each call of run leaves the dialog's answers in the three fields, because the dialog itself is
// gone when run returns.
class Kv3NewProjectTest : public ::testing::Test {
protected:
    // Shows the dialog modally and runs act once it is up; the dialog's three values.
    void run(const std::function<void(frm_NewProject&)>& act) {
        frm_NewProject dialog;
        // exec blocks until the dialog ends, so the action is queued first. The zero timer fires
        // inside exec's event loop, and the captured references stay valid because exec returns
        // before the locals go.
        QTimer::singleShot(0, [&] {
            act(dialog);
            // An action that only picks an option leaves the dialog open, and exec would never
            // return without this click. A dialog that act has already closed is left alone, so
            // its canceled state stays.
            if (dialog.isVisible()) dialog.cmdOK()->click();
        });
        dialog.exec();
        projectType = dialog.iProjectType();
        strategyType = dialog.iStrategyType();
        canceled = dialog.bCanceled();
    }
    platform::forms::testing::WithApplication app;
    // No case expects -1, so a value that run failed to fill in cannot pass unnoticed.
    int32_t projectType = -1, strategyType = -1;
    bool canceled = true;
};

TEST_F(Kv3NewProjectTest, TheDialogAsDesigned) {
    frm_NewProject dialog;
    EXPECT_EQ(dialog.windowTitle(), "New Project");
    // The design size (a font that needs it may widen the dialog a little).
    EXPECT_GE(forms::geometryTwips(dialog).width, onPixels(4032));
    EXPECT_LE(forms::geometryTwips(dialog).width, onPixels(4032) + 150);
    EXPECT_EQ(forms::geometryTwips(dialog).height, onPixels(2100));
    EXPECT_TRUE(dialog.optStrategy(4)->isChecked());
    EXPECT_EQ(dialog.optStrategy(4)->text(), "Early-Age &JPCP");
    EXPECT_EQ(dialog.optStrategy(0)->text(), "&Long-Term JPCP");
    EXPECT_EQ(dialog.optStrategy(1)->text(), "Early-Life &CRCP");
    // The index is not the order on screen: from top to bottom the options are 4, 0 and 1.
    EXPECT_LT(dialog.optStrategy(4)->y(), dialog.optStrategy(0)->y());
    EXPECT_LT(dialog.optStrategy(0)->y(), dialog.optStrategy(1)->y());
    EXPECT_EQ(dialog.optStrategy(2), nullptr);
    EXPECT_TRUE(dialog.cmdOK()->isDefault());
    EXPECT_EQ(dialog.cmdOK()->text(), "&OK");
    EXPECT_EQ(dialog.cmdCancel()->text(), "Cancel");
    // The strategy type is still 0 although option 4 is checked: preselecting an option does not
    // count as choosing it.
    EXPECT_EQ(dialog.iProjectType(), 3);
    EXPECT_EQ(dialog.iStrategyType(), 0);
    EXPECT_FALSE(dialog.bCanceled());
}

TEST_F(Kv3NewProjectTest, ChoicesKeysAndButtons) {
    struct Case {
        const char* name;
        std::function<void(frm_NewProject&)> act;
        int32_t projectType, strategyType;
        bool canceled;
    };
    // Strategy type 0 means that the preselected option was left alone: "j while chosen" gives 3
    // and 0, while "l then j" gives 3 and 3. Canceling does not undo a choice, so a caller has to
    // look at bCanceled before using the types.
    const std::vector<Case> cases = {
        {"OK untouched", [](frm_NewProject&) {}, 3, 0, false},
        {"l", [](frm_NewProject& d) { QTest::keyClick(&d, Qt::Key_L); }, 3, 5, false},
        {"L", [](frm_NewProject& d) { QTest::keyClick(&d, Qt::Key_L, Qt::ShiftModifier); }, 3, 5, false},
        {"c", [](frm_NewProject& d) { QTest::keyClick(&d, Qt::Key_C); }, 1, 1, false},
        {"j while chosen", [](frm_NewProject& d) { QTest::keyClick(&d, Qt::Key_J); }, 3, 0, false},
        {"l then j",
         [](frm_NewProject& d) {
             QTest::keyClick(&d, Qt::Key_L);
             QTest::keyClick(&d, Qt::Key_J);
         },
         3, 3, false},
        {"click CRCP", [](frm_NewProject& d) { d.optStrategy(1)->click(); }, 1, 1, false},
        {"Esc",
         [](frm_NewProject& d) {
             QTest::keyClick(&d, Qt::Key_C);
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         1, 1, true},
        {"Cancel", [](frm_NewProject& d) { d.cmdCancel()->click(); }, 3, 0, true},
        {"Enter", [](frm_NewProject& d) { QTest::keyClick(d.optStrategy(4), Qt::Key_Return); }, 3, 0, false},
        {"Enter on Cancel",
         [](frm_NewProject& d) {
             // Return presses the dialog's default button. A focused auto-default button takes
             // over that role from OK, so the focus has to move before the key is sent.
             d.cmdCancel()->setFocus();
             QTest::keyClick(d.cmdCancel(), Qt::Key_Return);
         },
         3, 0, true},
        {"close box", [](frm_NewProject& d) { d.close(); }, 3, 0, true},
    };
    for (const Case& c : cases) {
        run(c.act);
        EXPECT_EQ(projectType, c.projectType) << c.name;
        EXPECT_EQ(strategyType, c.strategyType) << c.name;
        EXPECT_EQ(canceled, c.canceled) << c.name;
    }
}

class Kv3HintPicturesTest : public ::testing::TestWithParam<int> {
protected:
    platform::forms::testing::WithApplication app;
};

TEST_P(Kv3HintPicturesTest, PanelsAndTheDialog) {
    // Set before the widgets are built and kept until the test ends, so the form and the dialog
    // are both laid out with this font.
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const std::string& name) {
        w.show();
        // Lets pending layout and paint events run before the widget is grabbed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + suffix + ".png")).string())));
    };
    frm_Helper form;
    form.Form_Load();
    forms::resizeTwips(form, 5400, 2100);
    for (int i : {0, 1, 2, 6}) {
        form.SetContents(i);
        form.show();
        // The client area as large as the panel needs (the main window scrolls a smaller one).
        const QRect panel = form.fraHelper(i)->geometry();
        // The form only grows, so a later picture is at least as large as an earlier one. QRect's
        // right() is left plus width minus 1: a panel at 8 that is 333 wide ends at 340, and 348
        // is enough.
        form.resize(std::max(form.width(), panel.right() + 8), std::max(form.height(), panel.bottom() + 4));
        save(form, "hint-" + std::to_string(i));
    }
    frm_NewProject dialog;
    save(dialog, "new-project");
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3HintPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3
