// The file checker: verdicts, path macros, the registered server of a class, the checks of
// one file, the write-back, a fresh build's own list, and both sections as a user sees them.
#include <QPixmap>

#include <utime.h>

#include "WindowTestSupport.h"
#include "platform/automation/OleDate.h"
#include "platform/registry/Registry.h"
#include "platform/system/DirectoryListing.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "tools/appmanager/FileChecker.h"
#include "tools/appmanager/mod_Main.h"

using namespace appdesk_test;
using appdesk::clsFile;
using platform::automation::DateSerial;
using platform::automation::Variant;

namespace {

// Runs the checks against the build's own folders: the library folder is set in the program-wide
// state and the application path in the manager, which start() must have set up before. The
// helpers register a class, build a file entry and check it without going through the window.
class FileCheckerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start();
        appdesk::appState().libraryFolder = std::string(OV_BUILD_DIR_PATH) + "/lib/";
        manager->sApplicationPath(std::string(OV_BUILD_DIR_PATH) + "/bin/");
    }
    // Registers a class whose in-process server is the given text, in this test's own hive.
    void registerServer(const std::string& progId, const std::string& server) {
        // The ProgID in braces serves as the class id, so "ovtest.Referenced" leads through its
        // CLSID key to CLSID\{ovtest.Referenced}\InprocServer32, whose default value is the
        // server.
        auto store = platform::registry::Store::current();
        store.setString(platform::registry::Root::ClassesRoot, progId + "\\CLSID", "", "{" + progId + "}");
        store.setString(platform::registry::Root::ClassesRoot, "CLSID\\{" + progId + "}\\InprocServer32", "", server);
    }
    std::shared_ptr<clsFile> file(const std::string& name, const std::string& path,
                                  std::vector<std::string> classes = {}) {
        // The count must be set before the classes are defined, because DefineObject raises an
        // error for an index outside the lists and setting a positive count empties them. Without
        // classes the count of 0 changes nothing.
        auto f = std::make_shared<clsFile>();
        f->sFileName(name);
        f->sPath(path);
        f->iNumObjects(static_cast<int32_t>(classes.size()));
        for (std::size_t i = 0; i < classes.size(); ++i)
            f->DefineObject(static_cast<int16_t>(i), classes[i], "", false);
        return f;
    }
    // CheckFile also takes a callback; the one given here answers false to any text.
    void check(clsFile& f) {
        appdesk::mod_Main::CheckFile(*manager->state(), f, [](const std::string&) { return false; });
    }
};

// A file item of the application manager file with every element the write-back needs.
std::string item(const std::string& name, const std::string& path, bool withRegistration = true) {
    auto p = [](const std::string& n, const std::string& t, const std::string& v) {
        return "<" + n + " ObjectType=\"Property\" DataType=\"" + t + "\">" + v + "</" + n + ">";
    };
    // The elements for the findings start out empty, False or with an old date, so a value found
    // in them later must come from the write-back. iNumObjects stands before DefineObject because
    // a class can be defined only after the count. Without sRegistration the write-back has an
    // element it cannot find.
    return "<clsFile ObjectType=\"CollectionItem\">" + p("sFileName", "String", name) + p("sPath", "String", path) +
           p("sVersion", "String", "") + p("dDate", "Date", "1/1/2001") + p("bReadOnly", "Boolean", "False") +
           p("sInstalledLocation", "String", "") + p("bCorrectLocation", "Boolean", "False") +
           p("sVersionFound", "String", "") + p("dDateFound", "Date", "1/1/2001") +
           p("bReadOnlyFound", "Boolean", "False") + p("sStatus", "String", "") +
           (withRegistration ? p("sRegistration", "String", "") : "") + p("iNumObjects", "Long", "1") +
           "<DefineObject ObjectType=\"Method\"><i>0</i><n>projOVEventLog.clsEventLog</n><sStatus/><c>False</c>"
           "</DefineObject></clsFile>";
}

}  // namespace

// Each row sets one file's expected and found values by hand and asks for the two verdicts,
// without touching the disk or the registry. Location is judged first, then version, date and the
// read-only attribute, and the first difference decides: the second row also has versions 1 and 2,
// yet only its location is reported.
TEST_F(FileCheckerTest, Verdicts) {
    struct Case {
        int classes;
        std::string failed;  // statuses of the classes, "F" failed, "S" success
        std::string installed;
        bool correctLocation;
        std::string version, versionFound;
        double date, dateFound;
        bool readOnly, readOnlyFound;
        std::string status, registration;
    };
    const double may1 = DateSerial(2001, 5, 1);
    const std::vector<Case> cases = {
        {0, "", "", true, "1", "1", may1, may1, false, false, "Correct", "NA"},
        {0, "", "", false, "1", "2", may1, may1, false, false, "File is missing or is in the wrong location.", "NA"},
        {0, "", "", true, "1.0.0.1", "1.0.0.01", may1, may1, false, false, "Version different.", "NA"},
        {0, "", "", true, "1", "1", may1, may1 + 14.0 / 24, false, false, "Correct", "NA"},
        {0, "", "", true, "1", "1", may1, may1 + 1, false, false, "Date different.", "NA"},
        {0, "", "", true, "1", "1", may1, may1, false, true, "Read-only attribute different.", "NA"},
        {1, "S", "/opt/ov/", true, "1", "2", may1, may1, false, false, "Version different.", "Correct"},
        {1, "S", "/elsewhere/", true, "1", "2", may1, 0, false, false,
         "Multiple copies. Registered file may not be the correct one.", "Correct"},
        {1, "S", "", false, "1", "", may1, 1, false, true,
         "Wrong location. Registered file may not be the correct one.", "Correct"},
        {2, "FS", "/OPT/OV/", true, "1", "1", may1, may1, false, false, "Correct", "Incorrect"},
        {2, "SF", "/opt/ov/", true, "1", "1", may1, may1, false, false, "Correct", "Incorrect"},
    };
    // With classes, the installed location is compared with sPath, ignoring case: /OPT/OV/ equals
    // /opt/ov/. If they differ, the file is one of "Multiple copies" when it is also at its
    // expected place, otherwise it is in the "Wrong location", and version and date are not
    // reported.
    for (const Case& c : cases) {
        clsFile f;
        f.sPath("/opt/ov/");
        f.iNumObjects(c.classes);
        for (int i = 0; i < c.classes; ++i)
            f.sObjectStatus(static_cast<int16_t>(i),
                            c.failed[static_cast<std::size_t>(i)] == 'F' ? "Failed" : "Success");
        // One failed class makes the registration "Incorrect", whether it is the first or the
        // last, but does not change the status. Both rows with a failure are still "Correct" as
        // files.
        f.sInstalledLocation(c.installed);
        f.bCorrectLocation(c.correctLocation);
        f.sVersion(c.version);
        f.sVersionFound(c.versionFound);
        f.dDate(c.date);
        f.dDateFound(c.dateFound);
        f.bReadOnly(c.readOnly);
        f.bReadOnlyFound(c.readOnlyFound);
        appdesk::mod_Main::EvaluateFileStatus(f);
        EXPECT_EQ(f.sStatus(), c.status) << c.status << " / " << c.failed;
        EXPECT_EQ(f.sRegistration(), c.registration) << c.status << " / " << c.failed;
        // A file without classes has no registered server, so the evaluation replaces the
        // installed location by "NA".
        if (c.classes == 0) {
            EXPECT_EQ(f.sInstalledLocation(), "NA");
        }
    }
}

// A macro must match as a whole and in its exact case: "@system" and "@OShared/" both expand to
// nothing. A text that starts with @ and is no known macro gives an empty path, while a plain path
// passes through unchanged.
TEST_F(FileCheckerTest, PathMacrosMatchExactly) {
    ovutillib::clsOVFileLibrary library;
    struct Case {
        std::string text, expanded;
    };
    const std::string lib = std::string(OV_BUILD_DIR_PATH) + "/lib/";
    for (const Case& c : std::vector<Case>{{"@Application", std::string(OV_BUILD_DIR_PATH) + "/bin/"},
                                           {"@System", library.GetWindowsSysDir()},
                                           {"@system", ""},
                                           {"@QControls", lib},
                                           {"@OShared", lib},
                                           {"@OShared/", ""},
                                           {"@", ""},
                                           {"/opt/ov/", "/opt/ov/"}})
        EXPECT_EQ(appdesk::mod_Main::ExpandPathMacro(*manager->state(), c.text), c.expanded) << c.text;
    // Without this the "@System" row would also pass if both sides were empty.
    EXPECT_FALSE(library.GetWindowsSysDir().empty());
}

// An empty ProgID and an unregistered one give an empty path in silence. A CLSID key without a
// default value also gives an empty path, but shows a message box.
TEST_F(FileCheckerTest, TheRegisteredServerOfAClass) {
    EXPECT_EQ(appdesk::mod_Main::PathFromProgID(""), "");
    EXPECT_EQ(appdesk::mod_Main::PathFromProgID("ovtest.NotRegistered"), "");
    EXPECT_EQ(appdesk::mod_Main::PathFromProgID("projOVEventLog.clsEventLog"),
              std::string(OV_BUILD_DIR_PATH) + "/lib/libovevent.so");
    auto store = platform::registry::Store::current();
    store.createKey(platform::registry::Root::ClassesRoot, "ovtest.NoDefault\\CLSID");
    EXPECT_EQ(appdesk::mod_Main::PathFromProgID("ovtest.NoDefault"), "");
    // Exactly one box shows that the lookups before this one raised none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("|48|PathFromProgID"), std::string::npos);
}

// Nothing is found on disk or in the registry, so this fixes the values a missing file gets: an
// empty version, day 1 as its date and read-only set to True. Because the entry has a class, the
// status is the one about the registered file, not the "File is missing" text of a file without
// classes.
TEST_F(FileCheckerTest, AMissingFileOfAnUnregisteredClass) {
    auto f = file("missing.so", dir.string() + "/", {"ovtest.NotRegistered"});
    check(*f);
    EXPECT_EQ(f->sInstalledLocation(), "");
    EXPECT_DOUBLE_EQ(f->dDateFound(), 1.0);  // 31 December 1899
    EXPECT_EQ(platform::automation::DateText(f->dDateFound()), "12/31/1899");
    EXPECT_TRUE(f->bReadOnlyFound());
    EXPECT_EQ(f->sVersionFound(), "");
    EXPECT_EQ(f->sObjectStatus(0), "Failed");
    EXPECT_EQ(f->sStatus(), "Wrong location. Registered file may not be the correct one.");
    EXPECT_EQ(f->sRegistration(), "Incorrect");
}

// The reference is replaced by the variable's value and the file name is cut off behind the last
// backslash, so %SystemRoot%\System32\ref.dll gives /opt/windows\System32\. The backslashes of the
// registered text stay.
TEST_F(FileCheckerTest, AnEnvironmentReferenceInTheRegisteredPath) {
    ovtest::ScopedEnv env;
    env.set("SystemRoot", "/opt/windows");
    registerServer("ovtest.Referenced", "%SystemRoot%\\System32\\ref.dll");
    auto f = file("ref.dll", dir.string() + "/", {"ovtest.Referenced"});
    check(*f);
    EXPECT_EQ(f->sInstalledLocation(), "/opt/windows\\System32\\");
}

TEST_F(FileCheckerTest, FoundFilesTheirVersionDateAndClasses) {
    // The library of the event log: registered here, built with the suite's version.
    auto events = file("libovevent.so", "@OShared", {"ovtest.NotRegistered", "projOVEventLog.clsEventLog"});
    events->sVersion("3.0.0.01");
    check(*events);
    // The check puts the expanded folder into sPath, replacing the macro.
    EXPECT_EQ(events->sPath(), std::string(OV_BUILD_DIR_PATH) + "/lib/");
    EXPECT_EQ(events->sObjectStatus(0), "Failed");
    EXPECT_EQ(events->sObjectStatus(1), "Success");
    EXPECT_EQ(events->sRegistration(), "Incorrect");
    EXPECT_EQ(events->sInstalledLocation(), "");  // the first class is not registered
    // The file is at its expected place, but the empty installed location is not equal to sPath,
    // so the location verdict hides the version difference.
    EXPECT_EQ(events->sStatus(), "Multiple copies. Registered file may not be the correct one.");
    // Making the two locations equal lets the second evaluation get past the location and reach
    // the version.
    events->sInstalledLocation(events->sPath());
    appdesk::mod_Main::EvaluateFileStatus(*events);
    EXPECT_EQ(events->sVersionFound(), "3.0.0.1");
    EXPECT_EQ(events->sStatus(), "Version different.");

    // A plain file changed on the expected day at 14:00.
    const auto plain = write("plain.txt", "text");
    // May 1, 2001 at 14:00 as a day number with a fraction; it is taken apart again below to set
    // the file's time on disk.
    const double when = DateSerial(2001, 5, 1) + 14.0 / 24;
    const auto civil = platform::automation::ToCivil(when);
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 2001 becomes 101 and May becomes 4.
    tm.tm_year = civil.year - 1900;
    tm.tm_mon = civil.month - 1;
    tm.tm_mday = civil.day;
    tm.tm_hour = civil.hour;
    // A negative value lets mktime find out whether daylight saving time applies. A fixed 0 could
    // move the file's local time by an hour, and the found date would no longer be exactly 14:00.
    tm.tm_isdst = -1;
    utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime(plain.c_str(), &times), 0);
    auto f = file("plain.txt", dir.string() + "/");
    f->dDate(DateSerial(2001, 5, 1));
    check(*f);
    // The found date keeps its time of day; only the verdict below ignores it.
    EXPECT_DOUBLE_EQ(f->dDateFound(), when);
    EXPECT_EQ(f->sStatus(), "Correct");
    EXPECT_EQ(f->sRegistration(), "NA");
}

// The log and the file list live in the same file. Checking must save the findings without losing
// an event that so far exists only in memory, so both are searched for in the text afterwards.
TEST_F(FileCheckerTest, TheWriteBackHoldsTheLogsNewEventsAndTheFindings) {
    const auto path = write("appdesk.xml", appDeskFile(item("plain.txt", dir.string() + "/")));
    write("plain.txt", "x");
    log->sFile(path.string());
    log->AddEvent(std::nullopt, "Client", "not yet saved", 48);
    manager->sAppDeskFile(path.string());
    manager->SetSection(appdesk::SFileChecker);
    // This one click runs the check and the write-back, so the file can be read right after it.
    window().fileCheckerButton(0)->click();
    const std::string text = readText(path);
    EXPECT_NE(text.find("not yet saved"), std::string::npos);
    EXPECT_NE(text.find("<sRegistration ObjectType=\"Property\" DataType=\"String\">Correct</sRegistration>"),
              std::string::npos);
    EXPECT_NE(text.find("<bCorrectLocation ObjectType=\"Property\" DataType=\"Boolean\">True</bCorrectLocation>"),
              std::string::npos);
    EXPECT_NE(text.find("<sPath ObjectType=\"Property\" DataType=\"String\">" + dir.string() + "/</sPath>"),
              std::string::npos);
    // The class could be created, so its status is filled in inside the DefineObject element, not
    // only in memory.
    EXPECT_NE(text.find("<sStatus>Success</sStatus>"), std::string::npos);
    // The file is in the test's folder, but its class is registered with the event log's library
    // in another one, which makes it one of several copies although its registration is correct.
    EXPECT_EQ(window().fileList()->item(0)->text().toStdString(),
              "plain.txt - Multiple copies. Registered file may not be the correct one.");

    // The file in memory is read back with the same values (en-US dates).
    appdesk::mod_Main::LoadAppDeskFile(*manager->state(), path.string());
    const auto again = manager->state()->files->Item(Variant(int32_t{1}));
    EXPECT_TRUE(again->bCorrectLocation());
    EXPECT_EQ(again->sObjectStatus(0), "Success");
    // The file was written during this test, so a date after 2020 can only be the finding; the
    // element started with 1/1/2001.
    EXPECT_GT(again->dDateFound(), DateSerial(2020, 1, 1));
}

// One element without a place in the document stops the whole write-back. The file must stay as it
// was to the last character, not hold some of the findings, and the failure goes to the log as the
// newest event.
TEST_F(FileCheckerTest, AMissingElementStopsTheWriteBackWithAnEvent) {
    const std::string original = appDeskFile(item("plain.txt", dir.string() + "/", false));
    const auto path = write("appdesk.xml", original);
    manager->sAppDeskFile(path.string());
    window().CheckFiles();
    appdesk::mod_Main::UpdateFile(manager->state(), path.string());
    EXPECT_EQ(readText(path), original);
    ASSERT_GE(log->colEvents()->Count(), 1);
    // Positions start at 1, so the count is also the position of the newest event.
    const auto event = log->colEvents()->Item(log->colEvents()->Count());
    EXPECT_EQ(event->sSource(), "UpdateFile");
    EXPECT_EQ(event->iType(), 48);
}

// The list that comes with the build is run against the files of that same build. If a library's
// version, place or registration no longer agrees with the list, the entry's verdict shows it
// here.
TEST_F(FileCheckerTest, AFreshBuildChecksCorrectThroughoutAndBothSectionsRender) {
    const auto path = dir / "appdesk.xml";
    // Works on a copy in the test's folder, because checking writes its findings back and would
    // otherwise change the build's own data.
    fs::copy_file(std::string(OV_BUILD_DIR_PATH) + "/data/appdesk.xml", path);
    for (const char* d : {"Could not load the template project.\r\nFile: default.xml", "Station list loaded",
                          "A warning\nwith a second line"})
        log->AddEvent(std::nullopt, "Application.LoadDefaultFile", d, 64);
    log->colEvents()->Item(int32_t{2})->iType(48);
    manager->sAppDeskFile(path.string());
    manager->SetSection(appdesk::SFileChecker);
    manager->ShowForm();
    window().CheckFiles();
    // An empty list would pass the loop below without checking anything.
    ASSERT_GT(window().fileList()->count(), 5);
    for (int i = 0; i < window().fileList()->count(); ++i) {
        const std::string entry = window().fileList()->item(i)->text().toStdString();
        // Compares everything from the first " - " on. An entry without that separator makes
        // substr throw, which fails the test as well.
        EXPECT_EQ(entry.substr(entry.find(" - ")), " - Correct") << entry;
    }
    window().fileList()->setCurrentRow(1);
    const std::string details = window().fileLabel(2)->text().toStdString();
    EXPECT_NE(details.find("libov"), std::string::npos);
    // Checks that the section can be drawn and saved, not what the picture looks like.
    EXPECT_TRUE(window().grab().save(QString::fromStdString((dir / "filechecker.png").string())));

    manager->SetSection(appdesk::SEventLog);
    window().eventList()->setCurrentRow(1);
    EXPECT_TRUE(window().grab().save(QString::fromStdString((dir / "eventlog.png").string())));
}
