// The frame's utility chores: pasting into a grid, array counts, window styles, opening files,
// the status text, list lookups, the caption and the save question, help pages.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/tests/QtTestApp.h"
#include "platform/system/SystemPath.h"
#include "shared/utility/MessageBoxHook.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {
using platform::automation::Variant;

// The application object is a fixture member, so it exists before a test body creates widgets or
// uses the clipboard.
class Kv3FrameUtililtyTest : public ::testing::Test {
protected:
    platform::forms::testing::WithApplication app;
};

// Each case pastes into a new grid at a start row in column 2 and then compares the whole column,
// so cells written in a wrong row show up too.
TEST_F(Kv3FrameUtililtyTest, PasteFillsOneColumnFromTheCurrentCellAndStopsAtTheLastRow) {
    struct Case {
        const char* name;
        std::string text;
        int32_t startRow;
        std::vector<std::string> column;  // rows 1 to 5 of column 2 afterwards
    };
    // In the first case "a" goes to row 4 and "b" to row 5; "c" has no row left and is dropped,
    // and the grid does not grow.
    const std::vector<Case> cases = {
        {"three lines into the second-last row", "a\r\nb\r\nc", 4, {"", "", "", "a", "b"}},
        {"a last CR LF gives no empty line", "a\r\nb\r\n", 1, {"a", "b", "", "", ""}},
        {"tabs are kept", "x\ty", 2, {"", "x\ty", "", "", ""}},
        {"an empty line is written", "a\r\n\r\nc", 1, {"a", "", "c", "", ""}},
    };
    for (const Case& c : cases) {
        auto grid = std::make_shared<OVIGrid::OVIGrid>();
        // Row 0 is included in the count, so the last row is 5.
        grid->SetRows(6);
        grid->SetCols(3);
        auto& flex = grid->flex();
        flex.SetRow(c.startRow);
        flex.SetCol(2);
        int updated = 0;
        grid->events().advise([&](platform::automation::DispId id, std::span<platform::automation::Arg>) {
            // The comparison adds 1 for an Updated event and 0 for any other.
            updated += id == OVIGrid::gridEvents::Updated;
        });
        PasteTextIntoGrid(*grid, c.text);
        std::vector<std::string> column;
        for (int32_t row = 1; row <= 5; ++row) column.push_back(flex.TextMatrix(row, 2));
        EXPECT_EQ(column, c.column) << c.name;
        // One paste raises one Updated event, however many rows it writes.
        EXPECT_EQ(updated, 1) << c.name;
        // Redrawing must be on again after the paste, or the grid would stay frozen on screen.
        EXPECT_TRUE(flex.Redraw()) << c.name;
        EXPECT_EQ(flex.TextMatrix(c.startRow, 1), "") << c.name;  // one column only
    }
}

// Covers the path through the clipboard, where FixLineBreaks has to turn the bare line feeds into
// CR LF before the grid splits the text.
TEST_F(Kv3FrameUtililtyTest, AClipboardTextWithLineFeedsIsPastedLineByLine) {
    auto grid = std::make_shared<OVIGrid::OVIGrid>();
    grid->SetRows(5);
    grid->SetCols(2);
    grid->flex().SetRow(1);
    grid->flex().SetCol(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5\n2.5\n3.5\n"));
    PasteIntoGrid(*grid);
    EXPECT_EQ(grid->flex().TextMatrix(1, 1), "1.5");
    EXPECT_EQ(grid->flex().TextMatrix(2, 1), "2.5");
    EXPECT_EQ(grid->flex().TextMatrix(3, 1), "3.5");
    // The text ends with a line break, which must not put anything into a fourth row.
    EXPECT_EQ(grid->flex().TextMatrix(4, 1), "");
}

TEST_F(Kv3FrameUtililtyTest, ArrayCounts) {
    using platform::automation::SafeArray;
    using platform::automation::VarType;
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Long))), 0);  // not allocated
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Long, {{1, 3}}))), 3);
    // Equal bounds still hold one element, as both ends count.
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Variant, {{0, 0}}))), 1);
    // A plain number and an empty variant are not arrays and count 0 without an error.
    EXPECT_EQ(ArrayCount(Variant(int32_t{5})), 0);
    EXPECT_EQ(ArrayCount(Variant()), 0);
}

// Follows one window through setting, setting again, clearing an absent bit and clearing the set
// one. The stored bits and the tooltip property are checked, as the function has to keep both in
// step.
TEST_F(Kv3FrameUtililtyTest, StyleBitsAreSetAndClearedOnlyWhenSet) {
    QTreeWidget tree;
    const int32_t hWnd = platform::forms::windowHandle(&tree);
    ModifyWindowStyle(hWnd, 128, true);
    EXPECT_EQ(WindowStyle(hWnd), 128);
    EXPECT_TRUE(tree.property("ovNoToolTips").toBool());
    // Setting a bit twice must leave 128; adding instead of OR-ing would give 256.
    ModifyWindowStyle(hWnd, 128, true);
    EXPECT_EQ(WindowStyle(hWnd), 128);
    ModifyWindowStyle(hWnd, 4, false);  // not set: left alone
    EXPECT_EQ(WindowStyle(hWnd), 128);
    ModifyWindowStyle(hWnd, 128, false);
    EXPECT_EQ(WindowStyle(hWnd), 0);
    // Clearing the bit has to take its effect on the widget back as well, not only the stored
    // number.
    EXPECT_FALSE(tree.property("ovNoToolTips").toBool());
    ModifyWindowStyle(0, 128, true);  // no window: nothing
}

TEST_F(Kv3FrameUtililtyTest, ShellOpenOfAMissingFileAndListLookups) {
    const auto dir = ovtest::freshTestFolder();
    // The trailing slash is part of the program folder's form, as other code appends file names to
    // it directly.
    gsPathApp = dir.string() + "/";
    // The first name is relative and is looked up in the program folder, the second is absolute;
    // both give 2 for a missing file.
    EXPECT_EQ(ShellOpen("missing.pdf"), 2);
    EXPECT_EQ(ShellOpen((dir / "missing.pdf").string()), 2);
    // The folder is a global, so it is emptied again for the tests that follow.
    gsPathApp.clear();

    QStandardItemModel list;
    auto* item = new QStandardItem(QStringLiteral("Strategy 1"));
    // The lookup reads the key stored under kItemKeyRole, not the visible text "Strategy 1".
    item->setData(QStringLiteral("S1"), kItemKeyRole);
    // The model takes ownership of the item, so the test does not delete it.
    list.appendRow(item);
    EXPECT_TRUE(ListItemExists(&list, "S1"));
    // Keys differ by case, so "s1" is another key.
    EXPECT_FALSE(ListItemExists(&list, "s1"));
    EXPECT_FALSE(ListItemExists(nullptr, "S1"));
}

// A program of the suite starts from beside the pavement program; a file that cannot be found
// is named to the user, once.
TEST_F(Kv3FrameUtililtyTest, OpenOrSayStartsAProgramOrNamesTheMissingFile) {
    const auto dir = ovtest::freshTestFolder();
    std::vector<std::string> boxes;
    // The hook takes the place of the real box, which would wait for a user, and collects the
    // prompts.
    const auto saved = ovutillib::setMessageBoxHook([&](const std::string& p, int32_t, const std::string&) {
        boxes.push_back(p);
        return 1;
    });
    const std::string folder = dir.string() + "/";
    const std::string missing = platform::system::programPath(folder, "Vanto\\ovvanto1.exe");
    EXPECT_FALSE(OpenOrSay(missing));
    // Asserted before boxes[0] is read, as an empty vector must not be indexed.
    ASSERT_EQ(boxes.size(), 1u);
    // The message shows the path in system form, with the backslash turned into a slash.
    EXPECT_EQ(boxes[0], "The file could not be found:\r\n" + folder + "Vanto/ovvanto1.exe");

    // A program beside it: started, nothing said.
    const auto marker = dir / "started";
    // A small script plays the program; the marker file it creates proves that it really ran and
    // was not merely accepted for starting.
    ovtest::writeFile(dir / "ovvanto1", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    // Without the execute bit ShellOpen would hand the script to the desktop instead of starting
    // it.
    std::filesystem::permissions(dir / "ovvanto1", std::filesystem::perms::owner_all);
    EXPECT_TRUE(OpenOrSay(platform::system::programPath(folder, "Vanto\\ovvanto1.exe")));
    // Still the one box from the missing file, so the successful start added none.
    EXPECT_EQ(boxes.size(), 1u);
    // The program started writes its marker when it runs, late on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 60000));
    // The hook refers to the local vector, so it must be replaced before the test returns.
    ovutillib::setMessageBoxHook(saved);
}

TEST_F(Kv3FrameUtililtyTest, StatusTextArmsOrStopsTheClearTimer) {
    testing::RecordingMainWindow host;
    // Records both calls in one list, which also fixes their order: the text first, then the
    // timer.
    struct StatusHost : testing::RecordingMainWindow {
        void setStatusText(const QString& t) override { calls.push_back("text " + t.toStdString()); }
        void setStatusClearTimer(bool on) override { calls.push_back(on ? "timer on" : "timer off"); }
    } status;
    gMainWindow = &status;
    SetStatusText("Saved", true);
    SetStatusText("", false);
    // The host is a local object, so the global pointer must not outlive it.
    gMainWindow = nullptr;
    // An empty text is still passed on, as this is how the status line is cleared.
    EXPECT_EQ(status.calls, (std::vector<std::string>{"text Saved", "timer on", "text ", "timer off"}));
}

// Walks one project through its states: no file gives "Untitled", a change adds " *", and a file
// gives its name without the folder.
TEST_F(Kv3FrameUtililtyTest, CaptionsFollowTheProject) {
    gsTitle = "Kestravo II";
    auto projects = kv3dom::Projects::create();
    auto project = projects->Add();
    EXPECT_EQ(MainCaption(nullptr), "Kestravo II");
    EXPECT_EQ(MainCaption(project.get()), "Untitled - Kestravo II");
    project->setBChanged(true);
    EXPECT_EQ(MainCaption(project.get()), "Untitled * - Kestravo II");
    project->setBChanged(false);
    project->setSFile("/data/Road.kv3");
    EXPECT_EQ(MainCaption(project.get()), "Road.kv3 - Kestravo II");

    testing::RecordingMainWindow host;
    gMainWindow = &host;
    UpdateMainCaption(project.get());
    // UpdateMainCaption has to put the same text on the host's window.
    EXPECT_EQ(host.client.windowTitle(), "Road.kv3 - Kestravo II");
    gMainWindow = nullptr;
}

// Checks when the question is asked and what comes back: 7 without a box if there is nothing to
// save, otherwise the box's own answer.
TEST_F(Kv3FrameUtililtyTest, TheSaveQuestionOnlyForAChangedProject) {
    std::vector<std::string> prompts, titles;
    const auto saved = ovutillib::setMessageBoxHook([&](const std::string& p, int32_t, const std::string& t) {
        prompts.push_back(p);
        titles.push_back(t);
        // An answer other than 7 shows that the result comes from the box and not from the path
        // that skips it.
        return 2;
    });
    gsTitle = "Kestravo II";
    gApplication = std::make_shared<kv3dom::Application>();
    EXPECT_EQ(PromptSaveChanges(), 7);  // no project
    auto project = gApplication->Projects()->Add();
    EXPECT_EQ(PromptSaveChanges(), 7);  // unchanged
    // Neither of the two calls so far may have shown a box.
    EXPECT_TRUE(prompts.empty());
    project->setBChanged(true);
    EXPECT_EQ(PromptSaveChanges(), 2);
    project->setSFile("/data/Road.kv3");
    EXPECT_EQ(PromptSaveChanges(), 2);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "This project has not been saved. Do you want to save it now?");
    // Once the project has a file, the question names its full path, unlike the caption, which
    // shows only the file name.
    EXPECT_EQ(prompts[1], "This project has not been saved: \"/data/Road.kv3\".\r\nDo you want to save it now?");
    EXPECT_EQ(titles[0], "Kestravo II : Save Changes?");
    // The project and the application are global state and are taken down so that later tests
    // start without them.
    gApplication->Projects()->Remove(Variant(project->sKey()));
    gApplication.reset();
    ovutillib::setMessageBoxHook(saved);
}

TEST_F(Kv3FrameUtililtyTest, HelpPagesLieBesideTheHelpFile) {
    // The space in the file name is kept in the folder name, and only the extension is dropped.
    EXPECT_EQ(HelpPagePath("/opt/kv3/Kestravo II.chm", 82), "/opt/kv3/help/Kestravo II/82.html");
}

}  // namespace
}  // namespace kestravo3
