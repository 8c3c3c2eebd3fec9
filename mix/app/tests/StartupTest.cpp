// Start-up, the hand-over to a running instance, the frame's caption, layout and enabling.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "mix/app/ToolbarStrip.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Main.h"
#include "mix/app/mod_Utililty.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/forms/ScreenFit.h"

namespace ovvanto1::testing {
namespace {

namespace fs = std::filesystem;

// Follows the program from start-up to unload: which page, tree and commands come up with a
// project, without one, and when part of the start fails. The tests prepare the options, files or
// registered classes first, since start() reads them, and then inspect the main window, the
// recorded navigations and the message boxes. One test runs the real program as a second process,
// which passes its file to the instance inside the test. The others cover the caption, the layout,
// the menus, the status timer and what is released when the window closes.
const std::vector<std::string> kProjectCommands = {"Save",  "CloseProject", "SaveAs", "Cut",         "Copy",
                                                   "Paste", "PageSetup",    "Print",  "PrintPreview"};

class MixStartupTest : public MixAppTest {};

TEST_F(MixStartupTest, TheFirstWindowFitsTheScreenAtAnyFontSize) {
    start();
    ASSERT_TRUE(go_frmMain);
    // The available area leaves out task bars and the like, and frameGeometry includes the
    // window's frame, so title bar and borders must fit as well.
    const QRect free = window().screen()->availableGeometry();
    EXPECT_TRUE(free.contains(window().frameGeometry())) << free.width() << "x" << free.height();
    // A window larger than its screen, as a large font makes it, is shrunk and moved inside.
    window().setGeometry(free.left() + 100, free.top() + 100, free.width() + 50, free.height() + 30);
    platform::forms::fitWindowToScreen(window());
    // The window began 100 pixels in from the left and was 50 wider than the free area, so neither
    // moving nor shrinking alone could bring it inside.
    EXPECT_TRUE(free.contains(window().frameGeometry()));
    EXPECT_LE(window().width(), free.width());
}

TEST_F(MixStartupTest, ANewProjectShowsItsTreeAndFirstInputPage) {
    start();
    ASSERT_TRUE(go_frmMain);
    frm_Main& w = window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled - Vanto 1");
    ASSERT_FALSE(pane().navigations.empty());
    // Page 104 comes first; the first section follows as Temp.html, written to the application
    // data folder, and is the last navigation.
    EXPECT_EQ(pane().navigations.front(), gs_PageBase + "104");
    EXPECT_EQ(gs_PageBase, "res://" + ProgramFolder() + "ovvanto1/");
    EXPECT_EQ(pane().navigations.back(), go_Application->sLocalAppDataPath() + "Temp.html");
    EXPECT_EQ(popUpPane->navigations, std::vector<std::string>{gs_PageBase + "104"});
    const std::vector<std::string> keys = {
        "EventLog",          "Level1Input",       "Level1Input1",        "Level1Input2",       "Level1Output",
        "Volumetric",        "Gravimetric",       "BatchResponses",      "Level2Input",        "LabResponses",
        "DesireCost",        "DesireEAStrength",  "Desire28DayStrength", "Level2Output",       "Level2Volumetric",
        "Level2Gravimetric", "Level2Proportions", "Level2Responses",     "Level2Desirability", "Report"};
    EXPECT_EQ(w.TreeKeys(), keys);
    // SelectedKey tells what the tree highlights and ms_CurrentKey which section's page is shown;
    // they have to agree.
    EXPECT_EQ(w.SelectedKey(), "Level1Input1");
    EXPECT_EQ(w.ms_CurrentKey, "Level1Input1");
    EXPECT_EQ(w.NodeCaption("Level1Input1"), go_Application->sStringTable(2));
    for (QTreeWidgetItemIterator it(w.tvContents); *it; ++it) {
        // A node without children has nothing to expand, so it is passed over.
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded());
        }
    }
    for (const char* key : {"Save", "CloseProject", "SaveAs", "Cut", "Copy", "Paste"})
        EXPECT_TRUE(w.MenuEntry(key)->isEnabled()) << key;
    // The printing commands stay off even with a project open, because the section shown is an
    // input page and not the report.
    for (const char* key : {"PageSetup", "Print", "PrintPreview"}) EXPECT_FALSE(w.MenuEntry(key)->isEnabled()) << key;
    EXPECT_FALSE(w.MenuEntry("DebugPrint")->isVisible());
    EXPECT_TRUE(go_Application->Options()->bHasPrintPreview());  // the pane answered 3
}

TEST_F(MixStartupTest, PrintCommandsOnlyWhileTheReportIsShownAndPreviewOnlyWhenSupported) {
    start();
    frm_Main& w = window();
    w.NodeClick("Report");
    for (const char* key : {"PageSetup", "Print", "PrintPreview"}) {
        EXPECT_TRUE(w.MenuEntry(key)->isEnabled()) << key;
        EXPECT_TRUE(w.ToolbarButton(key)->isEnabled()) << key;
    }
    go_Application->Options()->SetbHasPrintPreview(false);
    // Brings menu and toolbar into line with the option that was just changed; Print stays on, as
    // it does not depend on preview support.
    w.EnableControls();
    EXPECT_TRUE(w.MenuEntry("Print")->isEnabled());
    EXPECT_FALSE(w.MenuEntry("PrintPreview")->isEnabled());
    EXPECT_FALSE(w.ToolbarButton("PrintPreview")->isEnabled());
    // Leaving the report has to turn the printing commands off again.
    w.NodeClick("DesireCost");
    EXPECT_FALSE(w.MenuEntry("Print")->isEnabled());
    EXPECT_FALSE(w.ToolbarButton("PageSetup")->isEnabled());
}

TEST_F(MixStartupTest, WithoutNewProjectOptionTheStartPageIsShownAndNothingIsOpen) {
    {
        // Stores the option through an application object of its own, released at the end of the
        // block, before start() reads the settings.
        auto app = program_->application(false);
        app->Options()->SetbCreateNewProject(false);
        app->Options()->SaveOptions();
    }
    start();
    frm_Main& w = window();
    EXPECT_EQ(pane().navigations.back(), gs_PageBase + "102");
    EXPECT_FALSE(w.mo_Project);
    EXPECT_EQ(w.windowTitle().toStdString(), "Vanto 1");
    // Everything that needs an open project is off, while New and Open below remain as the ways to
    // get one.
    for (const std::string& key : kProjectCommands) EXPECT_FALSE(w.MenuEntry(key)->isEnabled()) << key;
    EXPECT_TRUE(w.MenuEntry("NewProject")->isEnabled());
    EXPECT_TRUE(w.MenuEntry("Open")->isEnabled());
}

TEST_F(MixStartupTest, AFailedModelStartLeavesTheEventLogOnly) {
    // Without its language file the model cannot start. The window still opens, but its tree holds
    // the event log alone, where the cause can be read.
    fs::remove(program_->program / "Languages" / "English.xml");
    start();
    ASSERT_TRUE(go_frmMain);
    frm_Main& w = window();
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Errors while loading. Please view the Event Log.");
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1");
    EXPECT_EQ(w.TreeKeys(), std::vector<std::string>{"EventLog"});
    EXPECT_EQ(w.ms_CurrentKey, "EventLog");
    EXPECT_FALSE(w.mo_Project);
    for (const std::string& key : kProjectCommands) {
        EXPECT_FALSE(w.MenuEntry(key)->isEnabled()) << key;
        // Not every command has a button: SaveAs is in the menu only, so a null result is passed
        // over.
        if (QAction* b = w.ToolbarButton(key)) {
            EXPECT_FALSE(b->isEnabled()) << key;
        }
    }
    EXPECT_TRUE(w.MenuEntry("NewProject")->isEnabled());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(MixStartupTest, WithoutTheDocumentModelTheProgramEnds) {
    // Replaces the registered class with one whose factory gives a null object. It must happen
    // before start(), which creates the application through it.
    platform::automation::registerClass("projOVVantoDOM.Application",
                                        [] { return std::shared_ptr<platform::automation::Dispatch>(); });
    start();
    // Unlike a failed model start, this leaves no main window at all, so window() must not be used
    // from here on.
    EXPECT_FALSE(go_frmMain);
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Could not create Application object.");
    EXPECT_EQ(driver->boxes[0].title, "Vanto 1");
}

// Runs the program as a second instance while this one serves its socket; its exit code.
int secondInstance(const QStringList& arguments) {
    QProcess process;
    process.setProgram(VANTO_PROGRAM);
    process.setArguments(arguments);
    // A blocking wait would stop this process from serving its socket, and the second instance
    // would get no reply. The local loop keeps events flowing until the process ends.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // QProcess does not emit finished when the program cannot be started; without this the loop
    // would run until the timer below.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The upper limit of two minutes for a second instance that never ends.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    process.start();
    loop.exec();
    // Reached while still running only when the timer ended the loop. The process is killed and
    // reaped before its QProcess object goes out of scope, and -1 tells the caller.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // A crash has no meaningful exit code, so it becomes -2, and a caller that expects 0 notices.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

TEST_F(MixStartupTest, ASecondStartHandsOverItsFilesAndEnds) {
    // The blank in the name checks that the path arrives as one argument and is handed over whole.
    const std::string file = projectFile("My Mix.vto");
    start();
    ASSERT_TRUE(go_frmMain);
    EXPECT_EQ(secondInstance({QString::fromStdString(file)}), 0);
    // The first instance opens the file at its next turn of the event loop, late on a busy machine.
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as the file is open, when no project is left, or after 60 seconds; the checks
    // after the loop tell these cases apart.
    while (waited.elapsed() < 60000 && window().mo_Project && window().mo_Project->sFile() != file) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(window().mo_Project);
    EXPECT_EQ(window().mo_Project->sFile(), file);
    EXPECT_EQ(window().windowTitle().toStdString(), "My Mix.vto - Vanto 1");

    // Without arguments it only brings the window forward.
    const auto navigations = pane().navigations.size();
    EXPECT_EQ(secondInstance({}), 0);
    QCoreApplication::processEvents();
    // A start without a file must neither load a page nor change the open project, so the count
    // taken before it still holds.
    EXPECT_EQ(pane().navigations.size(), navigations);
    EXPECT_EQ(window().mo_Project->sFile(), file);
}

TEST_F(MixStartupTest, CaptionFollowsTheProjectAndChangesOnlyWhenAsked) {
    start();
    frm_Main& w = window();
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled - Vanto 1");
    w.mo_Project->SetbChanged(true);
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled - Vanto 1");  // not after each edit
    // The caption is the file's name, a star if there are changes, then the program's title; the
    // star appears only with this call.
    w.UpdateMainCaption();
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled * - Vanto 1");
    const std::string file = (folder() / "Saved.vto").string();
    ASSERT_TRUE(w.SaveProjectFile(file));
    // Saving refreshes the caption by itself: the folder is left off, and the star is gone because
    // the project no longer counts as changed.
    EXPECT_EQ(w.windowTitle().toStdString(), "Saved.vto - Vanto 1");
    EXPECT_EQ(w.StatusText(), "File Saved: \"" + file + "\"");
    EXPECT_TRUE(w.tmrStatusClear->isActive());
}

TEST_F(MixStartupTest, ResizingKeepsTreeAndPaneBetweenStripAndStatusBar) {
    start();
    frm_Main& w = window();
    // The second size is smaller in both directions, so the layout is checked after shrinking as
    // well.
    for (const QSize size : {QSize(900, 640), QSize(640, 400)}) {
        w.resize(size);
        // Lets pending resize and layout events run before any position is read.
        QCoreApplication::processEvents();
        const int statusTop = w.StatusBar1->y();
        EXPECT_EQ(w.StatusBar1->geometry().bottom(), w.height() - 1);
        // QRect's bottom() is the last row inside the rectangle, so one more gives the first row
        // below it, where the status bar must start without a gap.
        EXPECT_EQ(w.tvContents->geometry().bottom() + 1, statusTop);
        QWidget* browser = pane().widget();
        EXPECT_EQ(browser->geometry().bottom() + 1, statusTop);
        EXPECT_EQ(browser->geometry().right(), w.width() - 1);
        // One row past the strip's last one, plus a gap of 2 pixels.
        EXPECT_EQ(w.tvContents->y(), w.picOuterToolbar->geometry().bottom() + 1 + 2);
        // At 15 twips to a pixel, 3324 is 221.6 and rounds to 222, while the tree's 3300 is
        // exactly 220; that leaves 2 pixels between tree and pane.
        EXPECT_EQ(browser->x(), 222);           // 3324 twips
        EXPECT_EQ(w.tvContents->width(), 220);  // 3300 twips
        EXPECT_EQ(w.tbMain->width(), w.picOuterToolbar->width() - 4);
    }
}

TEST_F(MixStartupTest, MenusAndToolbarCarryTheirCaptionsKeysAndShortcuts) {
    start();
    frm_Main& w = window();
    struct Case {
        const char* key;
        const char* caption;
        const char* shortcut;
    };
    // An empty shortcut means that the entry must have none, and the ampersand marks the letter
    // that opens it from the keyboard.
    const Case cases[] = {{"NewProject", "&New", "Ctrl+N"},
                          {"Open", "&Open...", "Ctrl+O"},
                          {"CloseProject", "&Close", "Ctrl+F4"},
                          {"Save", "&Save", "Ctrl+S"},
                          {"SaveAs", "Save &As...", "F12"},
                          {"PageSetup", "Page Set&up...", ""},
                          {"PrintPreview", "Print Pre&view...", ""},
                          {"Print", "&Print...", "Ctrl+P"},
                          {"Cut", "Cu&t", "Ctrl+X"},
                          {"Copy", "&Copy", "Ctrl+C"},
                          {"Paste", "&Paste", "Ctrl+V"},
                          {"Options", "&Options...", "Ctrl+T"},
                          {"Hints", "&Show Hints", ""},
                          {"DebugPrint", "&Debug Print", ""},
                          {"Feedback", "&Feedback", ""},
                          {"About", "&About...", ""},
                          {"Exit", "E&xit", ""}};
    for (const Case& c : cases) {
        QAction* a = w.MenuEntry(c.key);
        ASSERT_TRUE(a) << c.key;
        EXPECT_EQ(a->text().toStdString(), c.caption);
        // By default toString() gives the portable form of a key sequence, so the comparison does
        // not depend on the system's language.
        EXPECT_EQ(a->shortcut().toString().toStdString(), c.shortcut) << c.key;
    }
    std::vector<std::string> buttons;
    for (QAction* a : w.tbMain->actions())
        buttons.push_back(a->isSeparator() ? "|" : a->text().toStdString() + "/" + a->toolTip().toStdString());
    // Comparing the whole list fixes the order of the buttons and the place of both separators, as
    // well as each text and tool tip.
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"New/New Project", "Open/Open", "Close/Close Project", "Save/Save", "|",
                                        "Setup/Page Setup", "Preview/Print Preview", "Print/Print", "Copy/Copy",
                                        "Cut/Cut", "Paste/Paste", "|", "Options/Options", "Hints/Show help text"}));
    EXPECT_TRUE(w.ToolbarButton("Hints")->isCheckable());
    EXPECT_EQ(w.ToolbarButton("Hints")->isChecked(), go_Application->Options()->bHints());
}

TEST_F(MixStartupTest, StatusTextClearsAfterItsTimer) {
    start();
    frm_Main& w = window();
    w.SetStatus("Something", true);
    // Passing true to SetStatus is what starts the timer, set to 4 seconds.
    EXPECT_EQ(w.tmrStatusClear->interval(), 4000);
    EXPECT_TRUE(w.tmrStatusClear->isActive());
    // Calls the timer's handler directly, so that the test need not wait the 4 seconds; the
    // handler also has to stop the timer.
    w.tmrStatusClearTimer();
    EXPECT_EQ(w.StatusText(), "");
    EXPECT_FALSE(w.tmrStatusClear->isActive());
}

TEST_F(MixStartupTest, FeedbackSaysSoWithoutASetting) {
    start();
    window().MenuEntry("Feedback")->trigger();
    ASSERT_EQ(driver->boxes.size(), 1u);
    // Only the name of the setting is looked for, so the rest of the message may be reworded.
    EXPECT_NE(driver->boxes[0].text.find("FeedbackSite"), std::string::npos);
}

TEST_F(MixStartupTest, UnloadSavesTheWindowPlaceAndReleasesEverything) {
    start();
    window().mo_Project->SetbChanged(false);
    window().move(40, 30);
    // close() returns true only if the window accepted the closing; a refused one would leave the
    // globals below in place.
    EXPECT_TRUE(window().close());
    // Lets work that the closing left for the event loop finish before the globals are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(go_Application);
    EXPECT_FALSE(go_MRU);
    EXPECT_FALSE(go_frmPopUp);
    auto app = program_->application(false);
    EXPECT_TRUE(app);  // the options were saved; a new start reads them
}

}  // namespace
}  // namespace ovvanto1::testing
