// The start routine inside the test: the template project missing, the environment data
// missing, the document model unregistered, the stored position, the command line and the
// "No Project" hint.
#include "app/frame/tests/StartupFixture.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/frame/services/clsKV3Options.h"
#include "model/core/Application.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "platform/forms/Twips.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace kestravo3::testing {
namespace {

TEST_F(Kv3StartupTest, WithoutTheInstalledDataOneBoxCountsTheLoggedEventsAndTheWindowStaysEmpty) {
    storeOption("Options", "EnvDataPath", envDataFolder());
    RecordingMDI* window = start(programFolder({"default.xml", "definitions.xml", "Languages", "wstation.mdb"}));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, 48);
    EXPECT_EQ(boxes[0].title, "Kestravo II");
    const std::string tail = " events were logged while loading Kestravo II";
    ASSERT_GT(boxes[0].prompt.size(), tail.size()) << boxes[0].prompt;
    EXPECT_EQ(boxes[0].prompt.substr(boxes[0].prompt.size() - tail.size()), tail);
    const std::string count = boxes[0].prompt.substr(0, boxes[0].prompt.size() - tail.size());
    EXPECT_EQ(count, std::to_string(gEventLog->colEvents()->Count() - gEventLog->iNewEventIndex() + 1));
    EXPECT_GT(std::stoi(count), 0);
    // Nothing after step 29: no hint, no new project, the command line unopened.
    EXPECT_TRUE(window->actions.empty());
    EXPECT_FALSE(gHelperForm->isVisible());
    EXPECT_FALSE(gHelperForm->isVisible());
}

// Every entry below a folder with what would show a write: its kind, size, time, mode and, for a
// link, its target (the program folder's files are links to the build's).
std::vector<std::string> treeOf(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string line = e.path().string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_size) +
                           " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (e.is_symlink()) line += " -> " + std::filesystem::read_symlink(e.path()).string();
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A new account: the XDG data folder does not exist. The program makes it and its own folder
// (only for this user), and writes nothing into its installation.
TEST_F(Kv3StartupTest, ANewAccountsDataFolderIsMadeAndTheInstallationIsOnlyRead) {
    const std::filesystem::path share = dir / "new account" / "share";
    env.set("XDG_DATA_HOME", share.string());
    storeQuietStartOptions();
    const std::string folder = programFolder();
    const std::vector<std::string> before = treeOf(folder);
    const std::vector<std::string> installedBefore = treeOf(std::string(OV_BUILD_DIR_PATH) + "/bin/Languages");
    ASSERT_NE(start(folder), nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
    for (const auto& made : {share, share / "The Orvell Group", share / "The Orvell Group" / "KV3" / "public"}) {
        EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
        EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << made;
    }
    EXPECT_TRUE(std::filesystem::exists(share / "The Orvell Group" / "KV3" / "public" / "appdesk.xml"));
    mod_Main::EndProgram();
    EXPECT_EQ(treeOf(folder), before);
    EXPECT_EQ(treeOf(std::string(OV_BUILD_DIR_PATH) + "/bin/Languages"), installedBefore);
}

// A data folder that cannot be made is said at start, with the reason; the program ends.
TEST_F(Kv3StartupTest, ADataFolderThatCannotBeMadeIsSaidAtStart) {
    ovtest::writeFile(dir / "blocked", "a file where the folder would be");
    env.set("XDG_DATA_HOME", (dir / "blocked" / "share").string());
    storeQuietStartOptions();
    const std::string folder = programFolder();
    const std::vector<std::string> before = treeOf(folder);
    EXPECT_EQ(start(folder), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].prompt.find("The data folder of Kestravo II could not be made"), std::string::npos)
        << boxes[0].prompt;
    EXPECT_NE(boxes[0].prompt.find("Not a directory"), std::string::npos) << boxes[0].prompt;
    EXPECT_EQ(treeOf(folder), before);
}

TEST_F(Kv3StartupTest, AMissingTemplateProjectWithNothingLoggedStillSaysWhyTheWindowIsEmpty) {
    storeOption("Options", "EnvDataPath", envDataFolder());
    RecordingMDI* window = start(programFolder({"default.xml"}), "road.kv3");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "The template project of Kestravo II could not be loaded.");
    EXPECT_EQ(boxes[0].flags, 48);
    EXPECT_TRUE(window->opened.empty());
    EXPECT_FALSE(gHelperForm->isVisible());
    EXPECT_TRUE(optionPages.empty());
}

TEST_F(Kv3StartupTest, MissingEnvironmentDataAsksForTheLocationAndThenUsesTheOption) {
    const std::string chosen = (dir / "chosen").string() + "/";
    onOptions = [&] { gOptions->sEnvDataPath(chosen); };
    RecordingMDI* window = start(programFolder());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              "The environment data could not be located.\r\nPlease select the location of the data in Options.");
    EXPECT_EQ(boxes[0].flags, 64);
    EXPECT_EQ(optionPages, (std::vector<std::string>{"filelocations"}));
    EXPECT_EQ(gApplication->sEnvDatabasePath(), chosen + "Weather Data/");
    // The normal start continues: the "No Project" hint and the new-project command.
    EXPECT_EQ(gHelperForm->iContents(), 0);
    EXPECT_TRUE(gHelperForm->isVisible());
    EXPECT_TRUE(gHelperForm->fraHelper(0)->isVisible());
    EXPECT_EQ(window->locationCaption(), " No Project");
    EXPECT_EQ(window->actions, (std::vector<std::string>{"NewProject"}));
}

TEST_F(Kv3StartupTest, AnUnregisteredDocumentModelShowsItsBoxAndEnds) {
    platform::automation::registerClass("projKV3DOM.Application", [] { return nullptr; });
    RecordingMDI* window = start(programFolder());
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(gMDI);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Could not create Application object.");
    EXPECT_EQ(boxes[0].flags, 48);
}

TEST_F(Kv3StartupTest, TheStoredPositionIsSetBeforeTheFirstShow) {
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    storeOption("WindowPos\\MDI", "Left", "1500");
    storeOption("WindowPos\\MDI", "Top", "750");
    storeOption("WindowPos\\MDI", "Width", "9000");
    storeOption("WindowPos\\MDI", "Height", "6750");
    storeOption("WindowPos\\MDI", "WindowState", "0");
    RecordingMDI* window = start(programFolder());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window->shown);
    // Placed before the first show (within the window frame's few pixels).
    const platform::forms::TwipRect& r = window->placeAtFirstShow;
    EXPECT_NEAR(r.left, 1500, 60);
    EXPECT_NEAR(r.top, 750, 60);
    EXPECT_NEAR(r.width, 9000, 60);
    EXPECT_NEAR(r.height, 6750, 60);
    // CreateNewProject off: the hint and no dialog.
    EXPECT_EQ(gHelperForm->iContents(), 0);
    EXPECT_TRUE(window->actions.empty());
}

// A stored place that fits the whole screen but not its free area (the desktop's panels take the
// rest, or the place was stored on a larger screen): the shown window, frame included, is shrunk
// and moved into the free area.
TEST_F(Kv3StartupTest, TheFirstWindowFitsTheScreensFreeArea) {
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const auto twips = [](int pixels) { return std::to_string(platform::forms::pixelsToTwips(pixels)); };
    clsKV3Options::setScreenSize([&] {
        return QSize(platform::forms::pixelsToTwips(free.width() + 400),
                     platform::forms::pixelsToTwips(free.height() + 300));
    });
    storeOption("WindowPos\\MDI", "Left", twips(200));
    storeOption("WindowPos\\MDI", "Top", twips(150));
    storeOption("WindowPos\\MDI", "Width", twips(free.width() + 100));
    storeOption("WindowPos\\MDI", "Height", twips(free.height() + 50));
    storeOption("WindowPos\\MDI", "WindowState", "0");
    RecordingMDI* window = start(programFolder());
    clsKV3Options::setScreenSize({});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(free.contains(window->frameGeometry()));
    EXPECT_GE(window->frameGeometry().width(), free.width() - 1);
    EXPECT_GE(window->frameGeometry().height(), free.height() - 1);
}

TEST_F(Kv3StartupTest, TheCommandLineOpensItsFilesInsteadOfTheHint) {
    storeOption("Options", "EnvDataPath", envDataFolder());
    RecordingMDI* window = start(programFolder(), "\"a b.kv3\" c.kv3");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->opened.size(), 1u);
    EXPECT_EQ(window->opened[0].single, "");
    EXPECT_EQ(window->opened[0].count, 2);
    EXPECT_EQ(window->opened[0].names, (std::vector<std::string>{"a b.kv3", "c.kv3"}));
    EXPECT_FALSE(gHelperForm->isVisible());
    EXPECT_TRUE(window->actions.empty());
    // The program-wide state after a full start.
    EXPECT_EQ(gsTitle, "Kestravo II");
    EXPECT_EQ(giTwipsPerPixelX, 15);
    EXPECT_EQ(giTwipsPerPixelY, 15);
    EXPECT_EQ(gsPathApp, (dir / "program").string() + "/");
    EXPECT_EQ(gsHelpFile, gsPathApp + "Kestravo II.chm");
    EXPECT_TRUE(gWindowLibrary && gMRU && gFileDialog && gEventLog);
    EXPECT_EQ(gEventLog->sFile(), gsPathLocalAppData + "appdesk.xml");
}

TEST(Kv3CommandLineTest, NamesAreQuotedTextsOrBlankSeparatedPartsLongerThanThree) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"\"a b.kv3\"", {"a b.kv3"}},
        {"\"a b.kv3\" c.kv3", {"a b.kv3", "c.kv3"}},
        {"\"a b.kv3\" \"c d.kv3\"", {"a b.kv3", "c d.kv3"}},
        {"x.kv3 y.kv3", {"x.kv3", "y.kv3"}},
        {"ab cd", {}},
        {"/s \"road.kv3\"", {"road.kv3"}},
        {"", {}},
        {" ", {}},
    };
    for (const auto& [line, names] : cases) EXPECT_EQ(mod_Main::CommandLineFileNames(line), names) << line;
}

TEST(Kv3CommandLineTest, TheArgumentsBecomeOneLine) {
    EXPECT_EQ(CommandLineOf({}), "");
    EXPECT_EQ(CommandLineOf({"a b.kv3", "c.kv3"}), "\"a b.kv3\" c.kv3");
    EXPECT_EQ(CommandLineOf({"", "x"}), "\"\" x");
    EXPECT_EQ(mod_Main::CommandLineFileNames(CommandLineOf({"/data/My Road.kv3", "b.kv3"})),
              (std::vector<std::string>{"/data/My Road.kv3", "b.kv3"}));
}

}  // namespace
}  // namespace kestravo3::testing
