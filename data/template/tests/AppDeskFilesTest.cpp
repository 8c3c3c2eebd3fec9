// Both installed event log files, copied into a user's folder as the programs do: the pavement
// side's loads no event, keeps the events saved after its template and carries the file
// checker's list of the build; the mix side's numbers its first event 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"
#include "shared/applog/clsOVAppManager.h"
#include "shared/eventlog/clsEventLog.h"
#include "testsupport/TestSupport.h"

namespace kv3template {
namespace {

using platform::xml::Document;

// Each test reads the installed file as it stands, then lets a log write only to a copy in the
// fixture's own folder. The installed file stays unchanged for the next test and for the
// comparison made after saving.
class AppDeskFiles : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        dir_ = ovtest::freshTestFolder();
    }
    void TearDown() override {
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy left under the same name is replaced. A missing installed file makes copy_file throw,
    // which fails the test at this point.
    std::string userCopy(const std::string& installed) const {
        const std::string copy = (dir_ / "appdesk.xml").string();
        std::filesystem::copy_file(installed, copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    // Reads the file into a new document of its own, so the checks see what was written and not
    // what a log still holds in memory.
    static std::shared_ptr<Document> onDisk(const std::string& file) {
        auto document = Document::create();
        EXPECT_TRUE(document->Load(file));
        return document;
    }
    std::filesystem::path dir_;
};

TEST_F(AppDeskFiles, ThePavementFileLoadsNoEventAndKeepsSavedOnesAfterItsTemplate) {
    const std::string installed = std::string(KV3_PROGRAM_FOLDER) + "/appdesk.xml";
    const auto fresh = onDisk(installed);
    EXPECT_EQ(fresh->documentElement().nodeName(), "Application");
    // A missing attribute and an empty one fail alike, because value_or turns the first into the
    // second.
    EXPECT_FALSE(fresh->documentElement().getAttribute("Project").value_or("").empty());
    EXPECT_EQ(fresh->selectNodes("Application/clsEventLog/colEvents/clsEvent").length(), 1);
    EXPECT_EQ(fresh->selectNodes("Application/clsEventLog/colEvents/clsEvent[1]/*").length(), 8);
    // The file checker's list is the one the build wrote, not a second one.
    EXPECT_GT(fresh->selectNodes("Application/FileChecker/colFiles/*").length(), 0);
    EXPECT_EQ(fresh->selectNodes("Application/FileChecker/colFiles").length(), 1);

    const std::string file = userCopy(installed);
    {
        // The block ends this log's life before the second one loads, so the saved event can reach
        // that one through the file only.
        ovevent::clsEventLog log;
        ASSERT_TRUE(log.LoadEvents(file));
        // The file holds one clsEvent element, yet the count is 0: the template element is not
        // loaded as an event.
        EXPECT_EQ(log.colEvents()->Count(), 0);
        log.AddEvent(std::nullopt, "AppDeskFilesTest", "first saved event", 64);
        ASSERT_TRUE(log.SaveEvents(true, file));
    }
    ovevent::clsEventLog again;
    ASSERT_TRUE(again.LoadEvents(file));
    ASSERT_EQ(again.colEvents()->Count(), 1);
    EXPECT_EQ(again.colEvents()->Item(1)->sDescription(), "first saved event");
    const auto saved = onDisk(file);
    const auto events = saved->selectNodes("Application/clsEventLog/colEvents/clsEvent");
    // The template and one saved event make 2. The check is fatal because both items are read
    // next.
    ASSERT_EQ(events.length(), 2);
    EXPECT_EQ(events.item(0).selectSingleNode("sDescription").text(), "");  // the template stays first
    EXPECT_EQ(events.item(1).selectSingleNode("sDescription").text(), "first saved event");
    EXPECT_EQ(saved->selectNodes("Application/FileChecker/colFiles/*").length(),
              fresh->selectNodes("Application/FileChecker/colFiles/*").length());
}

TEST_F(AppDeskFiles, TheMixFileNumbersItsFirstEventOne) {
    const std::string installed = std::string(KV3_LIBRARY_FOLDER) + "/appdesk.xml";
    const auto fresh = onDisk(installed);
    EXPECT_EQ(fresh->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), "1");
    EXPECT_EQ(fresh->selectNodes("AppManager/EventLog/Event[@original='True']").length(), 1);
    EXPECT_EQ(fresh->selectNodes("AppManager/EventLog/Event[not(@original)]").length(), 0);

    const std::string file = userCopy(installed);
    OVAppManager::clsOVAppManager log;
    // The file is named before the first event is added, as the events go to it.
    log.sAppDeskFile(file);
    log.EventLogAdd(std::nullopt, "AppDeskFilesTest", "first mix event", 64, 0);
    log.EventLogAdd(std::nullopt, "AppDeskFilesTest", "second mix event", 64, 0);
    // No save is called between the two additions and this reading, so EventLogAdd itself has to
    // bring the file up to date.
    const auto saved = onDisk(file);
    const auto events = saved->selectNodes("AppManager/EventLog/Event[not(@original)]");
    ASSERT_EQ(events.length(), 2);
    EXPECT_EQ(events.item(0).getAttribute("iID").value_or(""), "1");
    EXPECT_EQ(events.item(0).selectSingleNode("sDescription").text(), "first mix event");
    EXPECT_EQ(events.item(1).getAttribute("iID").value_or(""), "2");
    // The counter started at 1 and two events took 1 and 2, which leaves 3 for the next.
    EXPECT_EQ(saved->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), "3");
}

}  // namespace
}  // namespace kv3template
