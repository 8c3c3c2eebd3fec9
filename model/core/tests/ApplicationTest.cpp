// The document model's root object: start-up on the installed data, the user's copies of the
// template and the event log, the loads and the destruction.
#include <chrono>
#include <filesystem>
#include <thread>

#include "DocumentTestSupport.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/inputs/clsWSList.h"
#include "platform/system/FileOperations.h"

namespace kv3dom::testing {
namespace {

namespace fs = std::filesystem;
using platform::automation::Variant;

// Fixture whose shared services come from the Application constructor and not from the base
// fixture. The application gets dir_ as its local data folder, so path("default.xml") and
// path("appdesk.xml") are the user's copies that the tests prepare and inspect.
class ApplicationTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resetSharedState();  // the application makes the services itself
        // Set after the reset and before the constructor, so the path is in the state that the new
        // application starts from.
        sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        app = std::make_unique<Application>();
        app->setSLocalAppDataPath(dir_.string());
    }
    void TearDown() override {
        // The application's destructor deletes files in dir_, so it has to run before the base
        // fixture is taken down.
        app.reset();
        DocumentTest::TearDown();
    }
    // A user copy of the template with a changed project name and the given version.
    void writeUserTemplate(const std::string& name, const std::string& version) const {
        // Starts from the installed template, so the copy is complete and differs only in the
        // version and the name. A failed ASSERT leaves just this helper; the calling test carries
        // on.
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        ASSERT_TRUE(OpenXMLCompressed(*x, kInstalledTemplate.string()));
        x->SetAttribute(x->SelectNode("/Project"), "Version", version);
        auto node = x->SelectNode("/Project/Class[@sName='clsProjectInfo']/Property[@iID='1']/vValue");
        ASSERT_TRUE(node);
        node.setText(name);
        ASSERT_TRUE(SaveXMLCompressed(*x, path("default.xml")));
    }
    // Reads the shared template, so tests call it after LoadDefaultFile.
    static std::string templateValue(const std::string& pattern) {
        return sharedState().xmlTemplate->SelectNode(pattern).text();
    }
    // Read from the installed file each time, so the "same version" cases follow whatever template
    // is installed. A missing attribute gives an empty string.
    static std::string installedVersion() {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        OpenXMLCompressed(*x, kInstalledTemplate.string());
        return x->SelectNode("/Project").getAttribute("Version").value_or("");
    }
    std::unique_ptr<Application> app;
};

// The element that writeUserTemplate changes. Reading it from the shared template tells whether
// the user's copy or the installed file is in force, so both patterns must stay the same.
const char* const kNamePattern = "/Project/Class[@sName='clsProjectInfo']/Property[@iID='1']/vValue";

TEST_F(ApplicationTest, ConstructionMakesTheServicesAndStatusTexts) {
    SharedState& s = sharedState();
    EXPECT_TRUE(s.zlib && s.eventLog && s.wsList && s.wsData && s.definitions && s.language && s.hiddenChart);
    EXPECT_EQ(s.wsData->iCacheLimit(), 20);
    EXPECT_EQ(s.traffic.vehicles[4].xAxleCount, 2.0f);  // the default vehicles are built
    EXPECT_EQ(app->Projects()->Count(), 0);
    // SetUp names the folder only after construction, so this also shows that the log's file
    // follows a later path.
    EXPECT_EQ(s.eventLog->sFile(), path("appdesk.xml"));
    // Statuses 1 to 5 have a text; 0 and 6, just outside that range, give an empty one instead of
    // failing.
    const std::pair<int32_t, const char*> cases[] = {{1, "New"},     {2, "Modified"}, {3, "Validated"}, {4, "Analyzed"},
                                                     {5, "Invalid"}, {6, ""},         {0, ""}};
    for (const auto& [status, text] : cases) EXPECT_EQ(app->ConvertStatus(status), text) << status;
}

TEST_F(ApplicationTest, FirstStartCopiesBothFilesAndUsesTheInstalledTemplate) {
    EXPECT_TRUE(app->CopyAppDeskFile((kProgramFolder / "appdesk.xml").string(), path("appdesk.xml")));
    EXPECT_TRUE(fs::exists(path("appdesk.xml")));
    EXPECT_TRUE(app->LoadDefaultFile(kInstalledTemplate.string()));
    EXPECT_TRUE(fs::exists(path("default.xml")));
    EXPECT_EQ(templateValue("/Project").empty(), false);
    auto p = app->Projects()->Add();
    EXPECT_TRUE(p->OpenFile(kInstalledTemplate.string()));
    EXPECT_EQ(p->colStrategies()->Count(), 3);
}

// Two cases decided by the version attribute: a copy with the installed version is kept and
// becomes the template, while one with a higher version, here 9.999, is overwritten by the
// installed file.
TEST_F(ApplicationTest, SavedUserDefaultsSurviveAndANewerCopyIsReplaced) {
    writeUserTemplate("My defaults", installedVersion());
    EXPECT_TRUE(app->LoadDefaultFile(kInstalledTemplate.string()));
    EXPECT_EQ(templateValue(kNamePattern), "My defaults");

    writeUserTemplate("From the future", "9.999");
    EXPECT_TRUE(app->LoadDefaultFile(kInstalledTemplate.string()));
    EXPECT_NE(templateValue(kNamePattern), "From the future");
    // Read again from disk, because the check above covers only the template in memory; the
    // replacement must have reached default.xml too.
    auto user = std::make_shared<ovdatlib::clsXMLFunctions>();
    ASSERT_TRUE(OpenXMLCompressed(*user, path("default.xml")));
    EXPECT_EQ(user->SelectNode("/Project").getAttribute("Version").value_or(""), installedVersion());

    EXPECT_EQ(eventsText(), "");
}

// The upgrade must change an old copy without losing the user's values: the name "Old" surviving
// shows that the file was converted and not swapped for the installed one.
TEST_F(ApplicationTest, AnOlderCopyIsUpgradedSavedBackAndBecomesTheTemplate) {
    const char* datumMax = "/Project/colStrategies/clsStrategy/Class[@sName='clsPCC']/Property[@iID=22]/vMax";
    writeUserTemplate("Old", "1.021");
    {
        auto user = std::make_shared<ovdatlib::clsXMLFunctions>();
        ASSERT_TRUE(OpenXMLCompressed(*user, path("default.xml")));
        // A value of 30 is planted so that the step has something to change: it reads 41 after the
        // load, both in the shared template and in the saved file.
        user->SelectNode(datumMax).setText("30");
        ASSERT_TRUE(SaveXMLCompressed(*user, path("default.xml")));
    }
    ASSERT_TRUE(app->LoadDefaultFile(kInstalledTemplate.string())) << eventsText();
    EXPECT_EQ(templateValue(kNamePattern), "Old");
    EXPECT_EQ(templateValue(datumMax), "41");  // step 1.022
    EXPECT_EQ(sharedState().xmlTemplate->SelectNode("/Project").getAttribute("Version").value_or(""), "1.023");
    // The converted document is written back, so the file on disk must carry the new version and
    // the new value as well.
    auto user = std::make_shared<ovdatlib::clsXMLFunctions>();
    ASSERT_TRUE(OpenXMLCompressed(*user, path("default.xml")));
    EXPECT_EQ(user->SelectNode("/Project").getAttribute("Version").value_or(""), "1.023");
    EXPECT_EQ(user->SelectNode(datumMax).text(), "41");
    auto p = app->Projects()->Add();
    EXPECT_TRUE(p->OpenFile(path("default.xml")));
    EXPECT_EQ(p->colStrategies()->Count(), 3);
    // The log must be empty at this point, because the failing case below counts exactly one
    // event.
    EXPECT_EQ(eventsText(), "");

    // A copy that cannot be upgraded makes loading the template fail, with the upgrade's event.
    {
        auto broken = std::make_shared<ovdatlib::clsXMLFunctions>();
        ASSERT_TRUE(OpenXMLCompressed(*broken, kInstalledTemplate.string()));
        // The missing version is the only difference from the installed template, so the failure
        // comes from the upgrade and not from a damaged container.
        broken->SelectNode("/Project").attributes().removeNamedItem("Version");
        ASSERT_TRUE(SaveXMLCompressed(*broken, path("default.xml")));
    }
    EXPECT_FALSE(app->LoadDefaultFile(kInstalledTemplate.string()));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mod_Convert30File.Convert30File");
}

// The first clsEvent, with its empty sSource, is the log's template entry and not an event. The
// merge keeps the installed file's content and adds the user's real events behind the installed
// template entry.
TEST_F(ApplicationTest, ANewerInstalledLogTakesTheUsersEventsAfterItsTemplate) {
    const std::string installed = (kProgramFolder / "appdesk.xml").string();
    const std::string user = write("appdesk.xml",
                                   "<?xml version=\"1.0\"?><Application><clsEventLog><colEvents>"
                                   "<clsEvent><sSource/></clsEvent>"
                                   "<clsEvent><sSource>one</sSource></clsEvent>"
                                   "<clsEvent><sSource>two</sSource></clsEvent>"
                                   "<clsEvent><sSource>three</sSource></clsEvent>"
                                   "</colEvents></clsEventLog></Application>");
    // The user's file has just been written and would count as the newer one; setting it an hour
    // before the installed file makes the merge happen whatever the installed file's own time is.
    fs::last_write_time(user, fs::last_write_time(installed) - std::chrono::hours(1));
    ASSERT_TRUE(app->CopyAppDeskFile(installed, user));
    auto merged = std::make_shared<ovdatlib::clsOVXML>();
    Variant file(user);
    ASSERT_TRUE(merged->OVLoadXMLData(file));
    const auto doc = merged->XMLDOMDocument()->document()->node();
    const auto events = doc.selectNodes("Application/clsEventLog/colEvents/clsEvent").toVector();
    // One template entry plus the three events. The user's own template entry is not carried over,
    // or there would be five.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].selectSingleNode("sSource").text(), "");
    EXPECT_EQ(events[1].selectSingleNode("sSource").text(), "one");
    EXPECT_EQ(events[3].selectSingleNode("sSource").text(), "three");
    EXPECT_TRUE(doc.selectSingleNode("Application/FileChecker"));  // the installed file's content

    // A user log with nothing but its template stays as it was.
    const std::string empty = write("appdesk.xml",
                                    "<Application><clsEventLog><colEvents><clsEvent/></colEvents>"
                                    "</clsEventLog></Application>");
    // Made older here too, so that the False below comes from the lack of events and not from the
    // file's age.
    fs::last_write_time(empty, fs::last_write_time(installed) - std::chrono::hours(1));
    EXPECT_FALSE(app->CopyAppDeskFile(installed, empty));
    EXPECT_EQ(read(empty).find("FileChecker"), std::string::npos);
}

TEST_F(ApplicationTest, DefinitionsLanguageAndStations) {
    EXPECT_TRUE(app->LoadDefinitions((kProgramFolder / "definitions.xml").string()));
    EXPECT_GT(app->clsDefinitions()->iNumUnits(), 0);
    EXPECT_TRUE(app->LoadLanguage((kProgramFolder / "Languages" / "English.xml").string()));
    EXPECT_GT(app->clsLanguage()->iNumStrings(), 0);

    // Definitions without their unit texts: the lists load, the result is False.
    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    ASSERT_TRUE(OpenXMLCompressed(*x, (kProgramFolder / "definitions.xml").string()));
    ASSERT_TRUE(x->RemoveNode("clsDefinitions/Units"));
    const std::string noUnits = saveAs(*x, "nounits.xml");
    // The old application is destroyed first. A plain assignment would construct the new one while
    // the old one still existed, with both working on the same shared state.
    app.reset();
    app = std::make_unique<Application>();
    app->setSLocalAppDataPath(dir_.string());
    EXPECT_FALSE(app->LoadDefinitions(noUnits));
    EXPECT_GT(app->clsDefinitions()->iNumDefinitions(), 0);

    // An event logged by an earlier step does not keep the station list empty.
    EXPECT_FALSE(app->LoadLanguage(path("missing.xml")));
    ASSERT_FALSE(events().empty());
    EXPECT_TRUE(app->LoadWeatherStations((kProgramFolder / "wstation.mdb").string()));
    EXPECT_GT(app->clsWSList()->iNumStations(), 100);
}

// Both pictures are PNG files in the same folder, so the surviving one shows that the deletion
// goes by the model's own picture names and not by the extension.
TEST_F(ApplicationTest, DestructionDeletesOnlyTheModelsPicturesAndTheReport) {
    write("monthlyrain.png", "model picture");
    write("Report.html", "report");
    write("holiday.png", "the user's own picture");
    // The destructor does the deleting, so it runs here; the reset in TearDown then finds an empty
    // pointer and does nothing.
    app.reset();
    EXPECT_FALSE(fs::exists(path("monthlyrain.png")));
    EXPECT_FALSE(fs::exists(path("Report.html")));
    EXPECT_TRUE(fs::exists(path("holiday.png")));
}

}  // namespace
}  // namespace kv3dom::testing
