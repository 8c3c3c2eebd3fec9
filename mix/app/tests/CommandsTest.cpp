// The command dispatcher and the project files: the command line, the save prompt, open, drops,
// Save and Save As, the edit and print commands.
#include <QAction>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

#include "mix/app/frm_Main.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Main.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "platform/forms/MenuItemArray.h"
#include "platform/forms/MessageBox.h"
#include "shared/utility/clsOVMRU.h"

namespace ovvanto1::testing {
namespace {

namespace fs = std::filesystem;
namespace msgbox = platform::forms::msgbox;

// Quoted names keep their blanks, and bare text is cut at each blank. The limit lies between three
// and four characters: abc is dropped and abcd is kept. The line of two empty quoted names splits
// into four empty parts and one blank, all too short, so nothing remains.
TEST(CommandLinePartsTest, QuotesBlanksAndShortWords) {
    struct Case {
        const char* line;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"\"/data/My Mixes/a.vto\"", {"/data/My Mixes/a.vto"}},
        {"\"/x/a b.vto\" \"/x/c.vto\"", {"/x/a b.vto", "/x/c.vto"}},
        {"/x/a.vto /x/b.vto", {"/x/a.vto", "/x/b.vto"}},
        {"abc de f", {}},
        {"", {}},
        {"\"\" \"\"", {}},
        {"abcd", {"abcd"}},
    };
    // The line is printed with a failure, to tell which case it was.
    for (const Case& c : cases) EXPECT_EQ(CommandLineParts(c.line), c.parts) << c.line;
}

class CommandsTest : public MixAppTest {};

// Runs three command lines against one window: a quoted path with blanks in it, two bare paths of
// which the first does not exist, and words too short to be names. The project left open by one
// step is the starting point of the next.
TEST_F(CommandsTest, TheCommandLineOpensQuotedPathsAndTriesBarePathsInOrder) {
    fs::create_directories(folder() / "My Mixes");
    const std::string spaced = projectFile("My Mixes/First Mix.vto");
    const std::string second = projectFile("second.vto");
    start();
    OpenCommandLine("\"" + spaced + "\"");
    ASSERT_TRUE(window().mo_Project);
    EXPECT_EQ(window().mo_Project->sFile(), spaced);
    EXPECT_EQ(window().windowTitle().toStdString(), "First Mix.vto - Vanto 1");

    // Unquoted, so the line is split at the blank; this relies on the test folder's own path
    // having none. The missing file is passed over without a box and the second one opens.
    OpenCommandLine((folder() / "missing.vto").string() + " " + second);
    EXPECT_EQ(window().mo_Project->sFile(), second);
    EXPECT_TRUE(driver->boxes.empty());

    // The words have one, two and three letters, so no name is left and OpenCommandLine returns
    // before it reaches the window. An unchanged navigation count and project show that.
    const auto navigations = pane().navigations.size();
    OpenCommandLine("a bc def");
    EXPECT_EQ(pane().navigations.size(), navigations);
    EXPECT_EQ(window().mo_Project->sFile(), second);
}

// Cancel has to leave everything as it was, so the project, the selected key, the tree and the
// number of navigations are all compared with their state before the command.
TEST_F(CommandsTest, CancelInTheSavePromptKeepsProjectTreeAndPage) {
    start();
    frm_Main& w = window();
    w.NodeClick("DesireCost");
    // The change mark is what brings up the save prompt.
    w.mo_Project->SetbChanged(true);
    // A second pointer to the same object, so the later comparison tells whether this very project
    // is still open and not merely an equal one.
    auto project = w.mo_Project;
    const auto navigations = pane().navigations.size();
    driver->answers.push_back(msgbox::Cancel);
    w.DoCommand("CloseProject");
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1 : Save Changes?");
    EXPECT_EQ(driver->boxes[0].text, "This project has not been saved. Do you want to save it now?");
    EXPECT_EQ(w.mo_Project, project);
    EXPECT_EQ(w.ms_CurrentKey, "DesireCost");
    EXPECT_EQ(w.TreeKeys().size(), 20u);
    EXPECT_EQ(pane().navigations.size(), navigations);
}

// Answering Yes is not enough to close: the save itself must succeed. The first half cancels the
// file dialog of an unnamed project, the second lets the write of a named project fail; in both
// QueryCloseProject must return false and the project stay marked as changed.
TEST_F(CommandsTest, YesWithACancelledOrFailedSaveKeepsTheProjectOpenAndChanged) {
    start();
    frm_Main& w = window();
    w.mo_Project->SetbChanged(true);
    auto project = w.mo_Project;
    driver->answers.push_back(msgbox::Yes);  // then the Save As dialog is cancelled
    EXPECT_FALSE(w.QueryCloseProject());
    EXPECT_EQ(w.mo_Project, project);
    EXPECT_TRUE(w.mo_Project->bChanged());
    // The model must still hold the project as well, not just the window.
    EXPECT_EQ(go_Application->CurrentProject(), project);
    // The proposed name, with the extension the dialog adds.
    EXPECT_EQ(driver->proposedNames, std::vector<std::string>{"Vanto Project.vto"});

    // A named project whose save fails: its folder is gone.
    fs::create_directories(folder() / "sub");
    const std::string target = (folder() / "sub" / "named.vto").string();
    // This save gives the project its file name, so the next save goes straight to that file
    // without a dialog. Removing the folder afterwards makes it fail.
    ASSERT_TRUE(w.SaveProjectFile(target));
    fs::remove_all(folder() / "sub");
    w.mo_Project->SetbChanged(true);
    driver->answers.push_back(msgbox::Yes);
    EXPECT_FALSE(w.QueryCloseProject());
    EXPECT_TRUE(w.mo_Project);
    EXPECT_TRUE(w.mo_Project->bChanged());
    // The next checks index back from the end of the list, so at least two boxes are required
    // first. The prompt comes second to last and the error last.
    ASSERT_GE(driver->boxes.size(), 2u);
    EXPECT_EQ(driver->boxes[driver->boxes.size() - 2].text,
              "This project has not been saved: \"" + target + "\".\r\nDo you want to save it now?");
    EXPECT_EQ(driver->boxes.back().text, "Error encountered saving file: \"" + target + "\"\r\nThe folder \"" +
                                             (folder() / "sub").string() + "/\" does not exist.");
    EXPECT_EQ(w.StatusText(), "Error encountered saving file: \"" + target + "\"");
}

// Saving into a folder that does not exist says so in a box; the project keeps its file, its
// change state and the caption.
TEST_F(CommandsTest, SaveAsIntoAMissingFolderSaysSoAndKeepsTheProject) {
    start();
    frm_Main& w = window();
    const std::string named = (folder() / "named.vto").string();
    // A first good save gives the project a file and a caption for the failing save to leave
    // alone.
    ASSERT_TRUE(w.SaveProjectFile(named));
    w.mo_Project->SetbChanged(true);
    // The star in the caption stands for unsaved changes; the caption is refreshed here because
    // the mark was set directly on the project.
    w.UpdateMainCaption();
    const QString caption = w.windowTitle();
    EXPECT_EQ(caption.toStdString(), "named.vto * - Vanto 1");
    // Emptied so that the count below covers the failing save alone.
    driver->boxes.clear();
    const std::string target = (folder() / "missing" / "elsewhere.vto").string();
    EXPECT_FALSE(w.SaveProjectFile(target));
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1");
    EXPECT_EQ(driver->boxes[0].text, "Error encountered saving file: \"" + target + "\"\r\nThe folder \"" +
                                         (folder() / "missing").string() + "/\" does not exist.");
    EXPECT_EQ(w.mo_Project->sFile(), named);
    EXPECT_TRUE(w.mo_Project->bChanged());
    EXPECT_EQ(w.windowTitle(), caption);
    // The failed save must not have made the folder either.
    EXPECT_FALSE(fs::exists(folder() / "missing"));
}

// After No the project must be gone from the window and from the model, the tree emptied, the
// caption back to the bare title and the start page shown. The commands that need an open project
// must be disabled too.
TEST_F(CommandsTest, NoClosesWithoutSavingAndCloseShowsTheStartPage) {
    start();
    frm_Main& w = window();
    w.mo_Project->SetbChanged(true);
    driver->answers.push_back(msgbox::No);
    w.DoCommand("CloseProject");
    EXPECT_FALSE(w.mo_Project);
    EXPECT_FALSE(go_Application->CurrentProject());
    EXPECT_EQ(w.ms_CurrentKey, "");
    EXPECT_EQ(pane().navigations.back(), gs_PageBase + "102");
    EXPECT_TRUE(w.TreeKeys().empty());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vanto 1");
    for (const char* key : {"Save", "CloseProject", "SaveAs", "Cut", "Copy", "Paste", "Print"})
        EXPECT_FALSE(w.MenuEntry(key)->isEnabled()) << key;
}

// The damaged file is skipped without a box, the second one loads, and the third is not tried once
// a project is open. The recent-file list, its menu and the last folder must all follow the file
// that opened, not the first one dropped.
TEST_F(CommandsTest, ThreeDroppedFilesWhoseFirstIsDamagedOpenTheSecond) {
    const std::string damaged = damagedFile("damaged.vto");
    const std::string second = projectFile("second.vto");
    const std::string third = projectFile("third.vto");
    start();
    window().DropFiles({damaged, second, third});
    ASSERT_TRUE(window().mo_Project);
    EXPECT_EQ(window().mo_Project->sFile(), second);
    EXPECT_EQ(window().windowTitle().toStdString(), "second.vto - Vanto 1");
    ASSERT_FALSE(go_MRU->entries().empty());
    EXPECT_EQ(go_MRU->entries().front(), second);
    // Entry 1 of the menu array carries the newest file in its tag; entry 0 is checked for being
    // visible only.
    EXPECT_EQ(window().mnuFileMRU->tag(1), second);
    EXPECT_TRUE(window().mnuFileMRU->visible(0));
    // The last folder is kept with its closing separator.
    EXPECT_EQ(gs_LastPath, folder().string() + "/");
    EXPECT_TRUE(driver->boxes.empty());
}

// When no file loads, the user gets one box and is taken to the event log. No project is open
// afterwards, so Save is disabled and the tree holds the log alone.
TEST_F(CommandsTest, NoFileThatLoadsWarnsAndShowsTheEventLog) {
    const std::string damaged = damagedFile("damaged.vto");
    start();
    window().OpenProjectFile(damaged, 1, {});
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Unable to open file. Please the Event Log for more information.");
    EXPECT_FALSE(window().mo_Project);
    EXPECT_FALSE(window().MenuEntry("Save")->isEnabled());
    // The event log the box points to is shown, in the tree that holds only it.
    EXPECT_EQ(window().TreeKeys(), std::vector<std::string>{"EventLog"});
    EXPECT_EQ(window().SelectedKey(), "EventLog");
    const std::string page = go_Application->sLocalAppDataPath() + "Temp.html";
    EXPECT_EQ(pane().navigations.back(), page);
    // The page must name the file that failed; its whole text is printed when it does not.
    EXPECT_NE(ovtest::readFile(page).find("damaged.vto"), std::string::npos) << ovtest::readFile(page);
}

// Opens a file, leaves it for a new project and goes back to it through the menu entry itself, so
// the link from the action to the open routine is covered too.
TEST_F(CommandsTest, ARecentFileEntryOpensItsFile) {
    const std::string file = projectFile("recent.vto");
    start();
    window().OpenProjectFile(file, 1, {});
    window().DoCommand("NewProject");
    // The new project has no file name, so the last check cannot pass on the project opened first.
    ASSERT_EQ(window().mo_Project->sFile(), "");
    ASSERT_EQ(window().mnuFileMRU->tag(1), file);
    EXPECT_TRUE(window().mnuFileMRU->at(1)->isEnabled());
    window().mnuFileMRU->at(1)->trigger();
    EXPECT_EQ(window().mo_Project->sFile(), file);
}

// The same three commands run twice. Without the browser focus none may reach the pane; with it
// each must arrive once, in the order given.
TEST_F(CommandsTest, EditCommandsNeedTheBrowserFocus) {
    start();
    frm_Main& w = window();
    for (const char* key : {"Cut", "Copy", "Paste"}) w.DoCommand(key);
    EXPECT_TRUE(pane().commands.empty());
    w.mb_BrowserHasFocus = true;
    for (const char* key : {"Cut", "Copy", "Paste"}) w.DoCommand(key);
    EXPECT_EQ(pane().commands, (std::vector<std::pair<int32_t, int32_t>>{{11, 0}, {12, 0}, {13, 0}}));
}

// Print does nothing until the Report node is selected. After that three commands reach the pane
// in the order they were called, and the lower-case key adds no fourth.
TEST_F(CommandsTest, PrintOnlyFromTheReportAndPreviewWithoutPrompt) {
    start();
    frm_Main& w = window();
    w.DoCommand("Print");
    EXPECT_TRUE(pane().commands.empty());
    w.NodeClick("Report");
    w.DoCommand("Print");
    w.DoCommand("PrintPreview");
    w.DoCommand("PageSetup");
    w.DoCommand("print");  // keys are compared exactly
    EXPECT_EQ(pane().commands, (std::vector<std::pair<int32_t, int32_t>>{{6, 0}, {7, 2}, {8, 0}}));
}

// The return value tells whether the key was used up, which is separate from whether a command
// started. Ctrl+S during a running command and Ctrl+F are both used up without opening a dialog,
// while Ctrl+C and a plain S are passed on.
TEST_F(CommandsTest, AcceleratorsRunOnceAndFindIsSwallowed) {
    start();
    frm_Main& w = window();
    w.mb_InCommand = true;
    EXPECT_TRUE(w.TranslateAccelerator('S', true));
    EXPECT_EQ(driver->fileDialogs, 0);  // a command was running: nothing started
    w.mb_InCommand = false;
    EXPECT_TRUE(w.TranslateAccelerator('S', true));  // an unnamed project: Save As
    EXPECT_EQ(driver->fileDialogs, 1);
    // The running mark must be cleared again after the command, or later accelerators would be
    // swallowed.
    EXPECT_FALSE(w.mb_InCommand);
    EXPECT_TRUE(w.TranslateAccelerator('F', true));
    EXPECT_FALSE(w.TranslateAccelerator('C', true));
    EXPECT_FALSE(w.TranslateAccelerator('S', false));
    // Still one, so none of the last three keys started a save.
    EXPECT_EQ(driver->fileDialogs, 1);
}

// No on the overwrite question leads back to the file dialog. The run is dialog, No, dialog, No,
// then a cancelled dialog, which makes three dialogs, two boxes and an empty name. A Yes
// afterwards returns the chosen path.
TEST_F(CommandsTest, AReadOnlyTargetAsksAgainAfterNo) {
    const std::string target = (folder() / "locked.vto").string();
    ovtest::writeFile(target, "old");
    ::chmod(target.c_str(), 0444);
    start();
    const auto choose = [target](QFileDialog& d) {
        // Turns off the dialog's own overwrite question, so that the program's box is the one
        // being tested.
        d.setOption(QFileDialog::DontConfirmOverwrite);
        d.selectFile(QString::fromStdString(target));
        // Called through QDialog, where accept is public; QFileDialog declares it protected.
        static_cast<QDialog&>(d).accept();
    };
    driver->fileActions = {choose, choose};  // the third dialog is cancelled
    driver->answers = {msgbox::No, msgbox::No};
    EXPECT_EQ(window().GetSaveAsFileName(), "");
    EXPECT_EQ(driver->fileDialogs, 3);
    ASSERT_EQ(driver->boxes.size(), 2u);
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1: Overwrite file?");
    EXPECT_EQ(driver->boxes[0].text, "This file is marked as read-only.\r\nDo you wish to overwrite it?");
    driver->fileActions = {choose};
    driver->answers = {msgbox::Yes};
    EXPECT_EQ(window().GetSaveAsFileName(), target);
    ::chmod(target.c_str(), 0644);
}

// Every way of saving onto a read-only project file asks first, in the program's real box, and
// is answered with real key presses and clicks: No writes nothing and shows the save dialog
// again; Yes replaces the file.
TEST_F(CommandsTest, EveryWayOfSavingOntoAReadOnlyFileAsksFirst) {
    const std::string kept = projectFile("kept.vto");
    const std::string original = ovtest::readFile(kept);
    start();
    frm_Main& w = window();
    // Builds an action that presses one key in the open box; the key is captured by value because
    // the action runs later, from the driver.
    const auto press = [](Qt::Key key) { return [key](QMessageBox& box) { QTest::keyClick(&box, key); }; };
    const auto clickYes = [](QMessageBox& box) {
        // The button is found by the answer it stands for, so the test does not depend on its
        // caption.
        for (QAbstractButton* b : box.buttons())
            if (platform::forms::answerOfButton(b) == msgbox::Yes) QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto choose = [kept](QFileDialog& d) {
        d.setOption(QFileDialog::DontConfirmOverwrite);
        d.selectFile(QString::fromStdString(kept));
        static_cast<QDialog&>(d).accept();
    };
    enum class Way { Save, SaveAs, Close };
    const std::pair<const char*, Way> cases[] = {{"Save", Way::Save}, {"Save As", Way::SaveAs}, {"close", Way::Close}};
    const auto run = [&w](Way way) {
        switch (way) {
        case Way::Save: w.DoCommand("Save"); break;
        case Way::SaveAs: w.DoCommand("SaveAs"); break;
        case Way::Close: w.DoCommand("CloseProject"); break;
        }
    };
    // Each way runs twice on the same file, first refusing the overwrite and then accepting it.
    // The file and the driver's records are put back at the start of each round, so the counts
    // below belong to that round.
    for (const auto& [name, way] : cases) {
        SCOPED_TRACE(name);
        ::chmod(kept.c_str(), 0644);
        // The file is made writable just before this, because the round before left it replaced
        // and possibly read-only; it is locked again afterwards.
        ovtest::writeFile(kept, original);
        ::chmod(kept.c_str(), 0444);
        // Taken before the refused save and compared after it, to show that the file was not
        // touched.
        const ovtest::FileState before = ovtest::fileState(kept);
        w.OpenProjectFile(kept, 1, {});
        ASSERT_TRUE(w.mo_Project);
        ASSERT_EQ(w.mo_Project->sFile(), kept);
        w.mo_Project->SetbChanged(true);
        driver->boxes.clear();
        driver->proposedNames.clear();
        driver->fileDialogs = 0;

        // No: nothing written, and the save dialog again (cancelled here).
        if (way == Way::SaveAs) driver->fileActions = {choose};
        // Closing asks twice, first whether to save and then whether to overwrite, so its answer
        // to the first box is queued ahead of the second.
        if (way == Way::Close) driver->boxActions.push_back(press(Qt::Key_Y));  // save changes: Yes
        driver->boxActions.push_back(press(Qt::Key_N));
        run(way);
        ASSERT_FALSE(driver->boxes.empty());
        EXPECT_EQ(driver->boxes.back().title, "Vanto 1: Overwrite file?");
        EXPECT_EQ(driver->boxes.back().text, "This file is marked as read-only.\r\nDo you wish to overwrite it?");
        // Closing shows the save prompt and the overwrite question; the other two ways show the
        // overwrite question alone.
        EXPECT_EQ(driver->boxes.size(), way == Way::Close ? 2u : 1u);
        if (way == Way::Close) {
            EXPECT_EQ(driver->boxes.front().title, "Vanto 1 : Save Changes?");
        }
        // Save As opens one dialog to choose the file and another after No. Save and close already
        // know the file, so theirs is the one that follows No.
        EXPECT_EQ(driver->fileDialogs, way == Way::SaveAs ? 2 : 1);
        EXPECT_EQ(driver->proposedNames.back(), "kept.vto");
        // An empty queue shows that each prepared answer met a box.
        EXPECT_TRUE(driver->boxActions.empty());
        EXPECT_EQ(ovtest::fileState(kept), before);
        // The refused close must also keep the project open and changed.
        ASSERT_TRUE(w.mo_Project);
        EXPECT_TRUE(w.mo_Project->bChanged());

        // Yes, clicked: the file is replaced.
        driver->boxes.clear();
        if (way == Way::SaveAs) driver->fileActions = {choose};
        if (way == Way::Close) driver->boxActions.push_back(clickYes);
        driver->boxActions.push_back(clickYes);
        run(way);
        ASSERT_FALSE(driver->boxes.empty());
        EXPECT_EQ(driver->boxes.back().title, "Vanto 1: Overwrite file?");
        EXPECT_TRUE(driver->boxActions.empty());
        // A different inode means that a new file took the place of the old one, instead of the
        // old one being written over.
        EXPECT_NE(ovtest::fileState(kept).inode, before.inode);
        // After a successful save the close goes through, while Save and Save As leave the project
        // open without its change mark.
        if (way == Way::Close) {
            EXPECT_FALSE(w.mo_Project);
        } else {
            EXPECT_FALSE(w.mo_Project->bChanged());
        }
        w.OpenProjectFile(kept, 1, {});  // the replaced file opens
        ASSERT_TRUE(w.mo_Project);
        EXPECT_EQ(w.mo_Project->sFile(), kept);
    }
    ::chmod(kept.c_str(), 0644);
}

// The starting state is read first and the checks ask for its opposite, so the test holds
// whichever way the option is set. The menu entry, the toolbar button and the model's option must
// change together.
TEST_F(CommandsTest, HintsTogglesEntryButtonAndOption) {
    start();
    frm_Main& w = window();
    const bool before = w.MenuEntry("Hints")->isChecked();
    // The page is reported complete with its HintText element, whose display style is checked at
    // the end.
    pane().complete({}, {"HintText"});
    w.DoCommand("Hints");
    EXPECT_EQ(w.MenuEntry("Hints")->isChecked(), !before);
    EXPECT_EQ(w.ToolbarButton("Hints")->isChecked(), !before);
    EXPECT_EQ(go_Application->Options()->bHints(), !before);
    // With hints on at the start, before is true and the element must end as none; otherwise it
    // ends as block.
    EXPECT_EQ(pane().styles.back(), std::string("HintText.display=") + (!before ? "block" : "none"));
}

}  // namespace
}  // namespace ovvanto1::testing
