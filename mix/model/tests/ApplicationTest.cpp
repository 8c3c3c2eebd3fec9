// The application object: start-up folders and data, the merge of the user's log file, the
// string table, new projects and the cleaning of the local folder.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include <gtest/gtest.h>

#include "mix/model/Project.h"
#include "mix/model/clsDefinitions.h"
#include "mix/model/tests/AppTestSupport.h"
#include "mix/model/tools/InstalledTables.h"
#include "platform/system/StagingFolder.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"
#include "platform/xml/Document.h"

namespace ovvantodom {
namespace {

namespace fs = std::filesystem;
using testing::ProgramFolder;

std::string appDesk(int nextID, int events) {
    std::string xml =
        "<AppManager><EventLog iNextID=\"" + std::to_string(nextID) +
        "\"><Event original=\"True\" iID=\"0\"><sDescription/><sSource/><iNumber/><dDate/><iType/></Event>";
    for (int i = 1; i <= events; ++i)
        xml += "<Event iID=\"" + std::to_string(i) + "\"><sDescription>user " + std::to_string(i) +
               "</sDescription><sSource>s</sSource><iNumber>0</iNumber><dDate/><iType>48</iType></Event>";
    return xml + "</EventLog></AppManager>";
}

std::shared_ptr<platform::xml::Document> parsed(const fs::path& file) {
    auto document = platform::xml::Document::create();
    EXPECT_TRUE(document->Load(file.string())) << file;
    return document;
}

TEST(MixApplication, FirstStartCopiesTheLogFileAndLoadsTheInstalledData) {
    ProgramFolder folder;
    const auto app = folder.application(false);
    ASSERT_TRUE(app->InitApp("Vanto"));
    EXPECT_EQ(app->sAppPath(), folder.program.string() + "/");
    EXPECT_EQ(app->sLocalAppDataPath(), folder.local().string() + "/");
    EXPECT_EQ(ovtest::readFile(folder.local() / "appdesk.xml"), ovtest::readFile(folder.program / "appdesk.xml"));
    EXPECT_EQ(app->AppManager()->sAppDeskFile(), (folder.local() / "appdesk.xml").string());

    // The installed tables: status types, the 176 unit texts, the string table.
    EXPECT_EQ(app->Definitions()->GetNameByData(StatusTypes, 4), "Analyzed");
    EXPECT_EQ(app->Definitions()->iNumUnits(), 176);
    const auto strings = readStringTable(std::string(VANTO_DATA_SOURCE) + "/mix/strings.tsv");
    for (const auto& [id, text] : strings) EXPECT_EQ(app->sStringTable(id), text) << id;
    EXPECT_TRUE(app->reportProcessor());
    EXPECT_TRUE(testing::eventsOf(*app).empty());

    // styles.css copied and recoloured to the button face.
    const std::string css = ovtest::readFile(folder.local() / "styles.css");
    EXPECT_NE(css.find("body.normal{\r\n   background-color: #F0F0F0;\r\n"), std::string::npos) << css;
    EXPECT_NE(css.find("input.button{\r\n   background-color: #F0F0F0;\r\n"), std::string::npos) << css;
}

TEST(MixApplication, MergesTheUsersEventsIntoTheInstalledLogFile) {
    ProgramFolder folder;
    const auto app = folder.application(false);
    const fs::path installed = folder.folder / "installed.xml";
    const fs::path user = folder.folder / "user.xml";
    ovtest::writeFile(installed, appDesk(1, 0));

    ovtest::writeFile(user, appDesk(4, 3));
    ASSERT_TRUE(app->MergeAppDeskFile(installed.string(), user.string()));
    auto merged = parsed(user);
    EXPECT_EQ(merged->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), "4");
    EXPECT_EQ(merged->selectNodes("AppManager/EventLog/Event[@original]").length(), 1);
    const auto events = merged->selectNodes("AppManager/EventLog/Event[not(@original)]/sDescription").toVector();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text(), "user 1");
    EXPECT_EQ(events[2].text(), "user 3");

    // Without user's events the installed file replaces the user's unchanged.
    ovtest::writeFile(user, appDesk(7, 0));
    ASSERT_TRUE(app->MergeAppDeskFile(installed.string(), user.string()));
    EXPECT_EQ(parsed(user)->xml(), parsed(installed)->xml());

    // A user's file that does not load is refused and kept.
    ovtest::writeFile(user, "<AppManager>");
    EXPECT_FALSE(app->MergeAppDeskFile(installed.string(), user.string()));
    EXPECT_EQ(ovtest::readFile(user), "<AppManager>");
}

TEST(MixApplication, AFailedSaveOfTheMergedLogLeavesTheUsersFileWhole) {
    ProgramFolder folder;
    const auto app = folder.application(false);
    const fs::path installed = folder.folder / "installed.xml";
    const fs::path user = folder.folder / "user.xml";
    ovtest::writeFile(installed, appDesk(1, 0));
    const std::string users = appDesk(4, 3);
    ovtest::writeFile(user, users);

    // Files can grow no larger than a few bytes while the merge saves.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool merged = app->MergeAppDeskFile(installed.string(), user.string());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(merged);
    EXPECT_EQ(ovtest::readFile(user), users);
}

// Saves of a project killed at any point, a few dozen times, and one start afterwards: no staging
// copy of the project and no temporary file of its saves remains, and the file is whole. Each
// round saves a file of its own name, so that no later save of the name clears what an earlier
// one left.
TEST(MixApplication, AStartRemovesWhatKilledSavesLeft) {
    ProgramFolder folder;
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    const auto project = app->CurrentProject();
    constexpr int kRounds = 40;
    const auto fileOf = [&](int round) { return (folder.folder / ("Often" + std::to_string(round) + ".vto")).string(); };
    for (int round = 0; round < kRounds; ++round) ASSERT_TRUE(project->SaveFile(fileOf(round)));
    std::mt19937 random(2026);
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) project->SaveFile(fileOf(round));
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(1000, 30000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    const auto started = folder.application();  // the next start
    for (const auto& e : fs::directory_iterator(folder.folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    // No copy of a project in the local data folder, and of the staging folders only this
    // process's own remains.
    const std::string local = started->sLocalAppDataPath();
    for (const auto& e : fs::recursive_directory_iterator(local)) {
        EXPECT_EQ(e.path().filename().string().find("Often"), std::string::npos) << e.path();
        if (e.is_directory()) {
            EXPECT_EQ(e.path().string() + "/", platform::system::stagingFolder(local)) << e.path();
        }
    }
    // Every file unpacks whole; one opens as the project.
    ovutillib::clsOVzlib zlib;
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(ovutillib::readContainer(fileOf(round), zlib).status, ovutillib::ContainerStatus::Ok) << round;
    started->CreateNewProject(false);  // an empty project (False: no template read)
    ASSERT_TRUE(started->CurrentProject()->OpenFile(fileOf(kRounds - 1), true));
    EXPECT_EQ(started->CurrentProject()->GetPropValue(1, 1), "3.15");
}

TEST(MixApplication, StringTablePositionsOutsideTheTableAreLogged) {
    ProgramFolder folder;
    const auto app = folder.application();
    EXPECT_EQ(app->sStringTable(0), "");
    EXPECT_EQ(app->sStringTable(100000), "");
    const auto events = testing::eventsOf(*app);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].source, "Application.sStringTable");
    EXPECT_EQ(events[0].description, "String ID = 0");
    EXPECT_EQ(events[1].description, "String ID = 100000");
}

TEST(MixApplication, DamagedInstalledDataMakeTheStartFail) {
    struct Case {
        const char* name;
        const char* file;
        const char* xml;
        const char* source;
    };
    const Case cases[] = {
        {"language without strings", "Languages/English.xml", "<Language><sStringTable/></Language>",
         "Application.LoadLanguage"},
        {"definitions without units", "Definitions.xml", "<Definitions/>", nullptr},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        folder.writeCompressed(c.file, c.xml);
        const auto app = folder.application(false);
        EXPECT_FALSE(app->InitApp("Vanto")) << c.name;
        // The log points at the user's file, and styles.css was copied all the same.
        EXPECT_EQ(app->AppManager()->sAppDeskFile(), (folder.local() / "appdesk.xml").string()) << c.name;
        EXPECT_TRUE(fs::exists(folder.local() / "styles.css")) << c.name;
        if (c.source) {
            const auto events = testing::eventsOf(*app);
            ASSERT_FALSE(events.empty()) << c.name;
            EXPECT_EQ(events.back().source, c.source) << c.name;
        }
    }
    // A missing report style sheet fails too.
    ProgramFolder folder;
    fs::remove(folder.program / "Stylesheets" / "Report.xsl");
    EXPECT_FALSE(folder.application(false)->InitApp("Vanto"));
}

TEST(MixApplication, NewProjectsWithAndWithoutTheTemplate) {
    ProgramFolder folder;
    const auto app = folder.application();
    EXPECT_FALSE(app->CreateNewProject(false));
    ASSERT_TRUE(app->CurrentProject());
    EXPECT_FALSE(app->CurrentProject()->GetPropertyNode(1));
    EXPECT_THROW(app->CurrentProject()->GetXMLDOM(), platform::automation::ComError);

    ASSERT_TRUE(app->CreateNewProject(true));
    EXPECT_EQ(app->CurrentProject()->GetPropValue(1, 1), "3.15");
    EXPECT_EQ(app->CurrentProject()->Parent(), app);

    fs::remove(folder.program / "Default.xml");
    EXPECT_FALSE(app->CreateNewProject(true));
    EXPECT_FALSE(app->CurrentProject());
    app->CreateNewProject(false);
    app->CloseProject();
    EXPECT_FALSE(app->CurrentProject());
}

TEST(MixApplication, DestructionCleansPagesAndImagesOfTheLocalFolder) {
    ProgramFolder folder;
    {
        const auto app = folder.application();
        ovtest::writeFile(folder.local() / "UpdateChart_12_13.png", "x");
        ovtest::writeFile(folder.local() / "other.png", "x");
        ovtest::writeFile(folder.local() / "Temp.html", "x");
        ovtest::writeFile(folder.local() / "keep.txt", "x");
        EXPECT_FALSE(app->CloseApp());
        EXPECT_FALSE(app->reportProcessor());
    }
    EXPECT_FALSE(fs::exists(folder.local() / "UpdateChart_12_13.png"));
    EXPECT_FALSE(fs::exists(folder.local() / "other.png"));
    EXPECT_FALSE(fs::exists(folder.local() / "Temp.html"));
    EXPECT_TRUE(fs::exists(folder.local() / "keep.txt"));
    EXPECT_TRUE(fs::exists(folder.local() / "appdesk.xml"));
}

TEST(MixApplication, TheEngineReadsTheLocalFolderByItsFixedDispatchId) {
    ProgramFolder folder;
    const auto app = folder.application();
    const auto value = app->invoke(kApplicationLocalAppDataPath, platform::automation::CallKind::PropertyGet);
    EXPECT_EQ(value.toString(), app->sLocalAppDataPath());
    EXPECT_EQ(app->invoke("sAppPath", platform::automation::CallKind::PropertyGet).toString(), app->sAppPath());
}

}  // namespace
}  // namespace ovvantodom
