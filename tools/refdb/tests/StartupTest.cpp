// Start-up of the viewer: the folders, the start-up copy of the database, the caption, the
// categories, the window as laid out, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>

#include <unistd.h>

#include "RefDbTestSupport.h"
#include "platform/browser/BrowserPane.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StdFont.h"
#include "platform/forms/Twips.h"
#include "platform/system/StagingFolder.h"
#include "platform/system/TempFiles.h"
#include "tools/refdb/RefFolders.h"
#include "tools/refdb/ResizeControl.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;
using platform::forms::geometryTwips;

namespace {

class StartupTest : public RefDbTest {
protected:
    std::vector<std::pair<std::string, int>> categories(const frm_Main& viewer) const {
        std::vector<std::pair<std::string, int>> list;
        for (int i = 0; i < viewer.lboxCategories->count(); ++i) {
            const QListWidgetItem* item = viewer.lboxCategories->item(i);
            list.emplace_back(item->text().toStdString(), item->data(Qt::UserRole).toInt());
            EXPECT_EQ(item->checkState(), Qt::Unchecked);
        }
        return list;
    }
    std::string openVersion(const frm_Main& viewer) const {
        return viewer.DatabaseRoot().selectSingleNode("version").text();
    }

    // The built program in a folder of the test's own (it takes its folder for the program
    // folder), with a database large enough that loads overlap and can be caught half-way.
    fs::path programWithLargeDatabase() {
        const char* build = std::getenv("OV_BUILD_DIR");
        EXPECT_TRUE(build);
        const fs::path program = fs::path(programFolder_) / "ovrefdb";
        std::error_code linked;
        fs::create_hard_link(fs::path(build ? build : ".") / "bin" / "ovrefdb", program, linked);
        if (linked) fs::copy_file(fs::path(build ? build : ".") / "bin" / "ovrefdb", program);
        std::string records;
        for (int i = 0; i < 20000; ++i)
            records += "<Record><ID>" + std::to_string(1000 + i) + "</ID><Title>Further sample study " +
                       std::to_string(i) +
                       "</Title><Authors><item>1</item></Authors><SuperCategories><item>1</item></SuperCategories>"
                       "<Publisher>Sample Transportation Institute</Publisher><PubTypeID>1</PubTypeID></Record>";
        std::string xml = sampleXml();
        xml.insert(xml.find("<tbl_References>") + 16, records);
        install(xml);
        return program;
    }
    // The environment of a started program: offscreen, with the tests' plugin that prints the
    // first window the program shows (and then ends it).
    static QProcessEnvironment programEnvironment() {
        const std::string build = std::getenv("OV_BUILD_DIR") ? std::getenv("OV_BUILD_DIR") : ".";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_PLUGIN_PATH", QString::fromStdString(build + "/testplugins"));
        environment.insert("QT_QPA_GENERIC_PLUGINS", "ovwindowprobe");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // The program finds the classes it creates by their names in the build's machine hive.
        environment.insert("OV_MACHINE_REGISTRY_DIR", QString::fromStdString(build + "/registry/machine"));
        return environment;
    }
    // The paths below the temporary folder whose names contain the text.
    std::vector<fs::path> temporaryFilesNamed(const std::string& text) const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_ / "tmp", ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().filename().string().find(text) != std::string::npos) found.push_back(it->path());
        return found;
    }
    static constexpr const char* kOpenedWindow = "window Reference Database - Sample Reference Library (sample data)";
};

}  // namespace

TEST_F(StartupTest, StartsOnTheInstalledSample) {
    const char* build = std::getenv("OV_BUILD_DIR");
    ASSERT_TRUE(build);
    fs::copy_file(fs::path(build) / "bin" / "ovrefdb.xml", installedPath());
    frm_Main& viewer = startViewer();

    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(viewer.windowTitle().toStdString(), "Reference Database - Sample Reference Library (sample data)");
    EXPECT_EQ(viewer.Folders().dataFolder, dataFolder().string() + "/");
    EXPECT_EQ(viewer.Folders().databaseFile, (dataFolder() / "ovrefdb.xml").string());
    const std::vector<std::pair<std::string, int>> expected = {
        {"Concrete materials", 3},  {"Continuously reinforced pavement", 2}, {"Curing and evaporation", 5},
        {"Early-age behaviour", 1}, {"Load transfer and dowels", 4},         {"Pavement performance", 6}};
    EXPECT_EQ(categories(viewer), expected);
    EXPECT_EQ(viewer.lboxCategories->currentRow(), 0);
    EXPECT_FALSE(viewer.lvResults->isEnabled());
    EXPECT_EQ(viewer.lvResults->topLevelItemCount(), 0);
    EXPECT_EQ(viewer.lvResults->headerItem()->icon(0).cacheKey(), viewer.imlLVSortIcons[0].cacheKey());
    EXPECT_TRUE(viewer.lvResults->headerItem()->icon(1).isNull());
    EXPECT_EQ(viewer.focusWidget(), viewer.txtTitle);
    EXPECT_EQ(viewer.WebBrowser1->locationURL(), viewer.BlankPageAddress());

    // Single-project layout.
    EXPECT_FALSE(viewer.lboxProjects->isVisible());
    EXPECT_FALSE(viewer.lblSearchFields[0]->isVisible());
    // The designed places grow with the window's font (to the nearest whole pixel).
    const auto grown = [&viewer](int twips) { return platform::forms::dialogTwips(viewer, twips); };
    EXPECT_NEAR(geometryTwips(*viewer.lboxCategories).top, grown(420), 15);
    EXPECT_NEAR(geometryTwips(*viewer.lboxCategories).height, geometryTwips(*viewer.txtTitle).top - grown(480), 15);
    EXPECT_NEAR(geometryTwips(*viewer.txtTitle).top, grown(2220), 15);
    EXPECT_NEAR(geometryTwips(*viewer.lblSearchFields[1]).top, grown(420), 15);
    using platform::forms::twipsToPixels;
    // The fields' column at least as wide as designed and as the longest
    // category needs ("Continuously reinforced pavement" with its check box); the browser right of it.
    // The captions keep clear of the fields.
    const auto designed = [&grown](int twips) { return twipsToPixels(grown(twips)); };
    const QRect author = viewer.txtAuthor->geometry();
    EXPECT_GE(author.x(), designed(1800));
    for (const QLabel* caption : viewer.lblSearchFields)
        EXPECT_GT(author.x(), caption->x() + caption->sizeHint().width()) << caption->text().toStdString();
    EXPECT_NEAR(author.y(), designed(2640), 1);
    EXPECT_NEAR(author.height(), designed(312), 1);
    EXPECT_GE(author.width(), designed(2592));
    EXPECT_GE(viewer.lboxCategories->width(), viewer.lboxCategories->sizeHintForColumn(0));
    EXPECT_EQ(viewer.lboxCategories->width(), author.width());
    const auto fields = geometryTwips(*viewer.txtAuthor);
    EXPECT_NEAR(geometryTwips(*viewer.WebBrowser1).left,
                fields.left + fields.width + grown(228), 15);

    // The window as it shows, for looking at.
    QSignalSpy loaded(viewer.WebBrowser1, &platform::browser::BrowserPane::documentComplete);
    if (viewer.WebBrowser1->busy()) loaded.wait(10000);
    viewer.grab().save(QString::fromStdString((dir_.parent_path() / "refdb-startup.png").string()));
}

TEST_F(StartupTest, StartUpCopyKeepsOnlyANewerUpdate) {
    struct Case {
        const char* name;
        const char* dataCopy;  // version of the data folder's copy; "" none, "?" unreadable
        const char* opened;    // version the viewer opens
        bool dataCopyKept;
    };
    const Case cases[] = {
        {"newer update kept", "3.5", "3.5", true}, {"same version replaced", "3", "3", false},
        {"older replaced", "2", "3", false},       {"unreadable replaced", "?", "3", false},
        {"missing copied", "", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        fs::remove_all(dataFolder());
        install(withVersion(sampleXml(), "3"));
        const fs::path copy = dataFolder() / "ovrefdb.xml";
        if (std::string(c.dataCopy) == "?") {
            fs::create_directories(dataFolder());
            std::ofstream(copy, std::ios::binary) << "abc";
        } else if (*c.dataCopy) {
            writeDatabase(copy, withVersion(sampleXml(), c.dataCopy));
        }
        frm_Main& viewer = startViewer();
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(viewer.Folders().databaseFile, copy.string());
        EXPECT_EQ(openVersion(viewer), c.opened);
        if (!c.dataCopyKept) {
            EXPECT_EQ(readFile(copy), readFile(installedPath()));
        }
        viewer_.reset();
    }
}

TEST_F(StartupTest, WithoutADataFolderTheInstalledFileIsReadInPlace) {
    ::setenv("XDG_DATA_HOME", (dir_ / "no such folder").c_str(), 1);
    install(sampleXml());
    frm_Main& viewer = startViewer();
    EXPECT_EQ(viewer.Folders().dataFolder, programFolder_);
    EXPECT_EQ(viewer.Folders().databaseFile, installedPath().string());
    EXPECT_EQ(openVersion(viewer), "3");
    EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

TEST_F(StartupTest, AnUnreadableDatabaseGivesTheMessageAndAnEmptyWindow) {
    std::ofstream(installedPath(), std::ios::binary) << "abc";
    frm_Main& viewer = startViewer();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].prompt, "Database could not be opened.");
    EXPECT_EQ(boxes_[0].flags, 48);
    EXPECT_EQ(boxes_[0].title, "Reference Database");
    EXPECT_EQ(viewer.windowTitle().toStdString(), "Reference Database Search Tool");
    EXPECT_EQ(viewer.lboxCategories->count(), 0);
    // No staging file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "tmp"))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    // A search then reports its own error.
    viewer.Search();
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].flags, 48);
}

TEST_F(StartupTest, CategoriesStopAtAMissingIdAndKeepEqualNames) {
    std::string xml = fixtureXml("search.xml");
    // Project 1 offers 2, 1, 7, a missing 9, then 3; a second "Curling" has its own id.
    xml.replace(xml.find("<item>2</item><item>1</item><item>3</item>"), 42,
                "<item>2</item><item>1</item><item>7</item><item>9</item><item>3</item>");
    xml.replace(xml.find("</tbl_SuperCategory>"), 0,
                "<Record><ID>7</ID><SuperCategory>Curling</SuperCategory></Record>");
    install(xml);
    frm_Main& viewer = startViewer();
    const std::vector<std::pair<std::string, int>> expected = {{"Bonding", 2}, {"Curling", 1}, {"Curling", 7}};
    EXPECT_EQ(categories(viewer), expected);
}

TEST_F(StartupTest, ResizingFollowsTheWindow) {
    install(sampleXml());
    frm_Main& viewer = startViewer();
    viewer.resize(platform::forms::twipsToPixels(12000), platform::forms::twipsToPixels(9000));
    QApplication::processEvents();
    const int inner = platform::forms::pixelsToTwips(viewer.width());
    EXPECT_NEAR(geometryTwips(*viewer.WebBrowser1).width, inner - geometryTwips(*viewer.WebBrowser1).left - 24, 15);
    EXPECT_NEAR(geometryTwips(*viewer.lvResults).width, inner - 15 - 12, 15);
    EXPECT_EQ(viewer.StatusBar1->geometry().bottom(), viewer.height() - 1);
    EXPECT_NEAR(geometryTwips(*viewer.lvResults).top + geometryTwips(*viewer.lvResults).height,
                geometryTwips(*viewer.StatusBar1).top, 15);
    const int list = geometryTwips(*viewer.lvResults).width;
    const int first = platform::forms::pixelsToTwips(viewer.lvResults->columnWidth(0));
    // The title takes three fifths of the grown list, the authors the rest.
    EXPECT_NEAR(first, (list - 360) * 3 / 5, 15);
    EXPECT_NEAR(platform::forms::pixelsToTwips(viewer.lvResults->columnWidth(1)), list - first - 360, 15);
}

TEST(ResizeControl, KeepsSidesAndIgnoresSmallChanges) {
    platform::browser::testing::browserTestApplication();
    struct Case {
        int width, height;
        platform::forms::TwipRect expected;
    };
    const Case cases[] = {
        {0, 0, {150, 300, 3000, 1500}},    {-5, 3015, {150, 300, 3000, 3015}},
        {3015, 0, {150, 300, 3000, 1500}},  // 15 twips: within the slack
        {3030, 0, {150, 300, 3030, 1500}}, {4500, -1, {150, 300, 4500, 1500}},
    };
    for (const Case& c : cases) {
        QWidget parent;
        QWidget child(&parent);
        platform::forms::setGeometryTwips(child, {150, 300, 3000, 1500});
        ResizeControl(child, c.width, c.height);
        EXPECT_EQ(geometryTwips(child), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F(StartupTest, ClosingDeletesTheDetailsPage) {
    install(sampleXml());
    frm_Main& viewer = startViewer();
    const fs::path page = dataFolder() / "Ref.html";
    std::ofstream(page) << "<html/>";
    fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    viewer.close();
    EXPECT_FALSE(fs::exists(page));
    EXPECT_FALSE(viewer.DatabaseRoot());
}

// Eight viewer programs started at once by one user all open the database (each start copies it
// into the data folder and loads it). A plugin of the tests tells the window each program showed
// first: the main window, titled by the database, or the box of a database that did not open;
// as a check of the check, a ninth start whose temporary folder cannot be used shows that box.
TEST_F(StartupTest, EightProgramsStartedAtOnceAllOpenTheDatabase) {
    const fs::path program = programWithLargeDatabase();
    const QProcessEnvironment environment = programEnvironment();
    const fs::path notAFolder = dir_ / "tmp-file";
    std::ofstream(notAFolder) << "x";
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 9; ++i) {
        auto started = std::make_unique<QProcess>();
        QProcessEnvironment e = environment;
        if (i == 8) e.insert("TMPDIR", QString::fromStdString(notAFolder.string()));
        started->setProcessEnvironment(e);
        started->setProcessChannelMode(QProcess::SeparateChannels);
        started->start(QString::fromStdString(program.string()), {});
        programs.push_back(std::move(started));
    }
    std::vector<std::string> shown;
    for (auto& started : programs) {
        ASSERT_TRUE(started->waitForFinished(180000)) << "still running";
        shown.push_back(started->readAllStandardOutput().trimmed().toStdString());
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shown[i], kOpenedWindow) << i << ": " << programs[i]->readAllStandardError().toStdString();
        EXPECT_EQ(programs[i]->exitStatus(), QProcess::NormalExit) << i;
    }
    EXPECT_EQ(shown[8], "modal Reference Database");
    EXPECT_TRUE(fs::exists(dataFolder() / "ovrefdb.xml"));
    // No staging copy is left in the temporary folder.
    for (const fs::path& left : temporaryFilesNamed("ovrefdb.xml1")) ADD_FAILURE() << left;
}

// Viewers killed while they load the database leave its staging copy behind; the next start
// removes what they left, and a viewer that ends normally leaves nothing.
TEST_F(StartupTest, AStartRemovesTheStagingCopiesThatKilledViewersLeft) {
    const fs::path program = programWithLargeDatabase();
    int killedWithACopy = 0;
    for (int round = 0; round < 3; ++round) {
        QProcess started;
        started.setProcessEnvironment(programEnvironment());
        started.start(QString::fromStdString(program.string()), {});
        ASSERT_TRUE(started.waitForStarted(30000));
        // Killed as soon as the staging copy shows.
        QElapsedTimer waited;
        waited.start();
        while (temporaryFilesNamed("ovrefdb.xml1").empty() && started.state() == QProcess::Running &&
               waited.elapsed() < 120000)
            ::usleep(500);
        started.kill();
        ASSERT_TRUE(started.waitForFinished(30000));
        if (!temporaryFilesNamed("ovrefdb.xml1").empty()) ++killedWithACopy;
    }
    ASSERT_GT(killedWithACopy, 0) << "no viewer was killed while it loaded";
    QProcess last;
    last.setProcessEnvironment(programEnvironment());
    last.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(last.waitForFinished(180000)) << "still running";
    EXPECT_EQ(last.readAllStandardOutput().trimmed().toStdString(), kOpenedWindow)
        << last.readAllStandardError().toStdString();
    for (const fs::path& left : temporaryFilesNamed("ovrefdb.xml1")) ADD_FAILURE() << left;
    // Of the staging folders only the test's own (it packed the database) remains.
    const std::string own = platform::system::stagingFolder(platform::system::userTempFolder());
    for (const fs::path& left : temporaryFilesNamed("staging."))
        if (left.string() + "/" != own) ADD_FAILURE() << left;
}
