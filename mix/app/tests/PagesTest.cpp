// The section pages: where page inputs are written, the write-back, page actions and the
// busy pop-up.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Twips.h"
#include "platform/xml/XPathLiteral.h"

namespace ovvanto1::testing {
namespace {

namespace fs = std::filesystem;
namespace msgbox = platform::forms::msgbox;

// Checks how values typed on a section page reach the project, and what the page actions do around
// them. An input's name carries a property id, a property name and up to two indices, which
// PageInputPath turns into an XPath. The PagesTest cases call start(), give the recording pane
// inputs through complete(), and then drive the main window with SaveInputsToDOM, NodeClick or
// DoPageAction. Results are read back from the project's values, the navigations the pane recorded
// and the boxes the dialog driver collected.
TEST(PageInputPathTest, NamesToNodes) {
    struct Case {
        const char* name;
        int32_t id;
        const char* path;  // "" for a skipped input
    };
    // Indices in a name count from 0 and XPath positions from 1, so "|2|1" becomes
    // ArrayElement[3]/ArrayElement[2]; a name without an index leads to vValue. The refused names
    // have no bar, three indices, an id that is not a number, or an index with a fraction, a sign
    // or a leading blank.
    const Case cases[] = {
        {"2|sConstCost", 2, "Project/Property[@sName='sConstCost']/vValue"},
        {"2|sConstCost|1", 2, "Project/Property[@sName='sConstCost']/ArrayElement[2]"},
        {"7|sVolumetric|2|1", 7, "Project/Property[@sName='sVolumetric']/ArrayElement[3]/ArrayElement[2]"},
        {"nobar", 0, ""},
        {"1|a|2|3|4", 0, ""},
        {"x|sConstCost|1", 0, ""},
        {"2|sConstCost|1.5", 0, ""},
        {"2|sConstCost|-1", 0, ""},
        {"2|sConstCost| 1", 0, ""},
    };
    // An apostrophe stays inside a literal.
    const auto quoted = PageInputPath("1|it's|0");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->path, "Project/Property[@sName=" + platform::xml::xpathLiteral("it's") + "]/ArrayElement[1]");
    // Wrapped in plain apostrophes the literal would end after "it", so another form of quoting is
    // required here.
    EXPECT_EQ(platform::xml::xpathLiteral("it's").find("'it's'"), std::string::npos);
    for (const Case& c : cases) {
        const auto target = PageInputPath(c.name);
        // A refused name gives an empty result, so the loop moves on before the lines that
        // dereference target.
        if (!*c.path) {
            EXPECT_FALSE(target) << c.name;
            continue;
        }
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(target->id, c.id);
        EXPECT_EQ(target->path, c.path);
    }
}

class PagesTest : public MixAppTest {};

TEST_F(PagesTest, ChangedInputsAreWrittenBackAsTypedAndOthersSkipped) {
    start();
    frm_Main& w = window();
    auto project = w.mo_Project;
    // The trial batches must exist first, or the closing check that property 36 is "False" would
    // prove nothing.
    ASSERT_TRUE(project->ApplyAction("TrialBatches"));
    // Gives the limit a known value, so that the refused "abc" can be seen to leave "0" in place.
    project->SetPropValue(3, "0", 1);
    project->SetbChanged(false);
    // Indices 2 and 1: the second element inside the third.
    pane().complete({{"7|sVolumetric|2|1", "0.123"}});
    w.SaveInputsToDOM();
    // GetPropValue counts from 1, so the name's indices 2 and 1 are read back as 3 and 2.
    EXPECT_EQ(project->GetPropValue(7, 3, 2), "0.123");
    pane().complete({{"1|sConstSpecificGravity|1", "2.6"},
                     {"1|sConstSpecificGravity|0", "3.150"},
                     {"3|sProportionLimitCoarse|0", "abc"},
                     {"1|sConstSpecificGravity|9", "1"},
                     {"1|it's|0", "9"},
                     {"nobar", "9"},
                     {"37|bOptimized", "1"}});
    // The index 9, the unknown name "it's" and the name without a bar stand before bOptimized in
    // the list; finding bOptimized stored below shows that they do not stop the write-back.
    w.SaveInputsToDOM();
    EXPECT_EQ(project->GetPropValue(1, 2), "2.6");
    EXPECT_EQ(project->GetPropValue(1, 1), "3.15");  // the same number
    EXPECT_EQ(project->GetPropValue(3, 1), "0");     // letters are refused: the stored value stays
    EXPECT_EQ(project->GetPropValue(37), "1");
    // A changed input invalidates what depends on it: the trial batches are gone.
    EXPECT_EQ(project->GetPropValue(36), "False");
}

TEST_F(PagesTest, AFirstProjectsPageValuesNeverReachASecond) {
    const std::string second = projectFile("second.vto");
    start();
    frm_Main& w = window();
    // By default the pane drops its inputs on every navigation. Keeping them leaves 9.99 on the
    // page while the second project opens, so a write-back that came too late would be caught.
    pane().keepInputs = true;
    pane().complete({{"1|sConstSpecificGravity|1", "9.99"}});
    w.mo_Project->SetbChanged(false);
    w.OpenProjectFile(second, 1, {});
    // Has to hold before the values mean anything: if the opening failed, the checks below would
    // read the first project.
    ASSERT_EQ(w.mo_Project->sFile(), second);
    // The second file's own value. A leaked write would show here as 9.99 and would also set the
    // changed flag checked next.
    EXPECT_EQ(w.mo_Project->GetPropValue(1, 2), "2.5");
    EXPECT_FALSE(w.mo_Project->bChanged());
}

TEST_F(PagesTest, ClickingTheShownSectionDoesNothing) {
    start();
    frm_Main& w = window();
    const auto navigations = pane().navigations.size();
    // Start-up already shows Level1Input1, so this click asks for the page on screen and must not
    // load it again.
    w.NodeClick("Level1Input1");
    EXPECT_EQ(pane().navigations.size(), navigations);
}

// Keys that come faster than sections are shown (each one's page lets events run): every node
// reached is shown in turn, and at the end the highlighted node is the one whose page shows.
TEST_F(PagesTest, FastKeyRepeatLeavesHighlightAndPageAgreeing) {
    start();
    frm_Main& w = window();
    w.show();
    w.tvContents->setFocus();
    // Posting queues all six keys before the first is handled, so later ones are waiting while a
    // section is still being shown. Qt's event queue takes ownership of each event and deletes it.
    for (int i = 0; i < 6; ++i)
        QCoreApplication::postEvent(w.tvContents, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    // Enough turns for the keys and what they set off; each call is given at most 10 ms, so idle
    // turns add up to about half a second at most.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const std::vector<std::string> keys = w.TreeKeys();
    EXPECT_NE(w.ms_CurrentKey, keys.front());
    EXPECT_EQ(w.SelectedKey(), w.ms_CurrentKey);
    EXPECT_EQ(w.tvContents->currentItem()->text(0).toStdString(), w.NodeCaption(w.ms_CurrentKey));
    // Qt keeps the current item and the selection apart, so both are checked: one selected row,
    // and the same one that has the keyboard.
    ASSERT_EQ(w.tvContents->selectedItems().size(), 1);
    EXPECT_EQ(w.tvContents->selectedItems().front(), w.tvContents->currentItem());
    // If painting of the tree were left switched off after a change of section, the highlight
    // would be right in the data but stale on screen.
    EXPECT_TRUE(w.tvContents->updatesEnabled());
}

TEST_F(PagesTest, TrialBatchesShowTheBusyPopUpAndReportSuccess) {
    start();
    frm_Main& w = window();
    bool popUpShown = false;
    bool mainDisabled = false;
    // Looks at both windows at the moment of the box. Once DoPageAction has returned, it could no
    // longer be told whether the pop-up went away before the box or after it.
    driver->onBox = [&] {
        popUpShown = go_frmPopUp->isVisible();
        mainDisabled = !w.isEnabled();
    };
    w.DoPageAction("TrialBatches");
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Trial Batches created successfully.");
    EXPECT_FALSE(popUpShown);
    EXPECT_FALSE(mainDisabled);
    EXPECT_EQ(popUpPane->navigations.back(), gs_PageBase + "105");
    EXPECT_EQ(go_frmPopUp->sStatusText(), "Please wait...");
    EXPECT_EQ(go_frmPopUp->windowTitle().toStdString(), "Vanto");
    // The size is set in twips. At 15 twips to a pixel, 2400 by 1800 becomes 160 by 120 pixels.
    EXPECT_EQ(go_frmPopUp->width(), platform::forms::twipsToPixels(2400));
    EXPECT_EQ(go_frmPopUp->height(), platform::forms::twipsToPixels(1800));
    EXPECT_EQ(w.mo_Project->GetPropValue(36), "True");
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PagesTest, AFailingActionHidesThePopUpBeforeItsBox) {
    // The library goes before start(), so the program cannot have loaded it by the time the action
    // needs it.
    fs::remove(program_->program / "liborf_vanto.so");
    start();
    frm_Main& w = window();
    // Starts as true, so the check below passes only if the box really came and found the pop-up
    // hidden.
    bool popUpShown = true;
    driver->onBox = [&] { popUpShown = go_frmPopUp->isVisible(); };
    w.DoPageAction("TrialBatches");
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Action could not be completed. Please view the Event Log for details.");
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1");
    EXPECT_FALSE(popUpShown);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PagesTest, ChartAndResetActions) {
    start();
    frm_Main& w = window();
    w.NodeClick("DesireCost");
    const auto navigations = pane().navigations.size();
    w.DoPageAction("UpdateChart_12_13");
    // The chart is refreshed by reloading the picture alone; the page stays where it is, which the
    // unchanged navigation count confirms.
    EXPECT_EQ(pane().imageReloads, 1);
    EXPECT_EQ(pane().navigations.size(), navigations);
    EXPECT_TRUE(driver->boxes.empty());
    w.DoPageAction("Reset");
    // Reset, unlike the chart update, loads the section's page again, exactly once.
    EXPECT_EQ(pane().navigations.size(), navigations + 1);
}

// Reset replaces typed laboratory responses only when the user says so.
TEST_F(PagesTest, ResetAsksBeforeItReplacesTypedResponses) {
    start();
    frm_Main& w = window();
    w.DoPageAction("TrialBatches");
    ASSERT_EQ(w.mo_Project->GetPropValue(36), "True");
    const std::string predicted = w.mo_Project->GetPropValue(9, 1);
    ASSERT_EQ(w.mo_Project->GetPropValue(33, 1), predicted);  // the lab responses start as the predictions
    w.mo_Project->SetPropValue(33, "999", 1);
    w.mo_Project->SetPropValue(35, "4321", 3);
    const std::string typedCost = w.mo_Project->GetPropValue(33, 1);  // as stored, to its digits
    const std::string typedStrength = w.mo_Project->GetPropValue(35, 3);
    // If the typed value were stored equal to the prediction, keeping it and replacing it would
    // look the same below.
    ASSERT_NE(typedCost, predicted);
    // Drops the box that reported the trial batches, so the counts below cover Reset's questions
    // only.
    driver->boxes.clear();

    // The answer must be queued before the action, because the box is answered while DoPageAction
    // is still running.
    driver->answers.push_back(msgbox::No);
    w.DoPageAction("Reset");
    ASSERT_EQ(driver->boxes.size(), 1u);
    // The two edits above, one in property 33 and one in property 35, make the 2 in the question.
    EXPECT_EQ(driver->boxes[0].text, "Replace the 2 typed responses with the predicted ones?");
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1");
    EXPECT_EQ(w.mo_Project->GetPropValue(33, 1), typedCost);
    EXPECT_EQ(w.mo_Project->GetPropValue(35, 3), typedStrength);
    EXPECT_TRUE(w.isEnabled());

    driver->answers.push_back(msgbox::Yes);
    w.DoPageAction("Reset");
    // The boxes were not cleared after the first question, so 2 means that this Reset asked once
    // more.
    ASSERT_EQ(driver->boxes.size(), 2u);
    EXPECT_EQ(w.mo_Project->GetPropValue(33, 1), predicted);
    EXPECT_EQ(w.mo_Project->GetPropValue(37), "False");
    // Nothing typed any more: the next Reset asks nothing.
    w.DoPageAction("Reset");
    EXPECT_EQ(driver->boxes.size(), 2u);
}

TEST_F(PagesTest, DocumentCompleteBindsButtonsAndAppliesTheHint) {
    start();
    frm_Main& w = window();
    pane().complete({}, {"HintText", "UpdateButton"});
    // Only UpdateButton is bound, although the page has both elements; HintText gets its display
    // style from the hints option instead.
    EXPECT_EQ(pane().boundLookups, std::vector<std::string>{"UpdateButton"});
    EXPECT_EQ(pane().styles.back(),
              std::string("HintText.display=") + (go_Application->Options()->bHints() ? "block" : "none"));
    (void)w;
}

TEST_F(PagesTest, ThePopUpPageShowsTheStatusSetBeforeItLoaded) {
    start();
    go_frmPopUp->SetPopUpStatus("Please wait...");
    go_frmPopUp->ShowResourcePage(105);
    popUpPane->complete({}, {"statustext", "progresstext"});
    // The status was set while the page had no statustext element yet, so the pop-up has to hold
    // the text and write it once the document completes.
    EXPECT_EQ(popUpPane->texts["statustext"], "Please wait...");
    // The user's close only hides it; the program's own unload goes ahead.
    go_frmPopUp->show();
    go_frmPopUp->close();
    EXPECT_TRUE(go_frmPopUp);
    EXPECT_FALSE(go_frmPopUp->isVisible());
}

}  // namespace
}  // namespace ovvanto1::testing
