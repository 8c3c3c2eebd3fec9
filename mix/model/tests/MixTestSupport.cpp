/*
 * Builds the small application that the model tests run in and reads back what they leave in its
 * log and local folder. The constructor prepares a fresh folder, writes a log holding just a
 * template event and then creates the services, which the accessors hand to the code under test.
 * events and localFiles read the current state on each call, so a test can compare before and
 * after.
 */
#include "mix/model/tests/MixTestSupport.h"

#include <cstdlib>

#include "platform/xml/Document.h"
#include "testsupport/TestSupport.h"

namespace ovvantodom::testing {

// The registry variable is set before clsOptions is created, because the options read their hive
// from there. It belongs to the whole process, so a later TestApplication redirects it again.
// Without options the pointer stays null.
TestApplication::TestApplication(bool withOptions) : folder(ovtest::freshTestFolder()) {
    appPath = folder.string() + "/";
    localPath = (folder / "local").string() + "/";
    std::filesystem::create_directories(folder / "local");
    // The options read and write a registry hive of this test alone.
    ::setenv("OV_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    ovtest::writeFile(folder / "appdesk.xml",
                      "<AppManager><EventLog iNextID=\"1\"><Event original=\"True\" iID=\"\"><sDescription/>"
                      "<sSource/><iNumber/><dDate/><iType/></Event></EventLog></AppManager>");
    log = std::make_shared<OVAppManager::clsOVAppManager>();
    log->sAppDeskFile((folder / "appdesk.xml").string());
    zlib = std::make_shared<ovutillib::clsOVzlib>();
    if (withOptions) options = std::make_shared<clsOptions>();
}

std::vector<LoggedEvent> eventsOf(const OVAppManager::clsOVAppManager& log) {
    std::vector<LoggedEvent> out;
    // The template event carries the attribute original and is filtered out, so a new log counts
    // as empty.
    for (const auto& e : log.XMLDOMAppManager()->document()->selectNodes("AppManager/EventLog/Event[not(@original)]")) {
        const auto text = [&](const char* name) {
            const auto n = e.selectSingleNode(name);
            // A missing child gives an empty text, which atoi turns into 0 for the numbers.
            return n ? n.text() : std::string();
        };
        out.push_back({text("sSource"), text("sDescription"), std::atoi(text("iType").c_str()),
                       std::atoi(text("iNumber").c_str())});
    }
    return out;
}

std::vector<LoggedEvent> TestApplication::events() const { return eventsOf(*log); }

std::vector<std::string> TestApplication::localFiles() const {
    std::vector<std::string> names;
    const std::filesystem::path local = folder / "local";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(local)) {
        // A staging folder's own lock and notes are not files of the program's.
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() || name == ".lock" || name == ".replacing") continue;
        names.push_back(entry.path().lexically_relative(local).string());
    }
    return names;
}

std::string installedTemplate() { return std::string(VANTO_PROGRAM_FOLDER) + "/Default.xml"; }
std::string templateTable() { return std::string(VANTO_DATA_SOURCE) + "/mix/Default.tsv"; }

}  // namespace ovvantodom::testing
