/*
 * Sets up a disposable program folder and starts applications on it, with environment variables
 * steering user data and registry into the same test folder.
 */
#include "mix/model/tests/AppTestSupport.h"

#include <cstdlib>

#include "shared/utility/CompressedContainer.h"

namespace ovvantodom::testing {

namespace fs = std::filesystem;

// The folders come first because copy_file creates no parent folders. The data files are copies,
// so a test can delete or replace them without touching the installed ones.
ProgramFolder::ProgramFolder() : folder(ovtest::freshTestFolder()), program(folder / "program") {
    const fs::path installed(VANTO_PROGRAM_FOLDER);
    fs::create_directories(program / "Stylesheets");
    fs::create_directories(program / "Languages");
    for (const char* file : {"Default.xml", "Definitions.xml", "appdesk.xml", "Languages/English.xml",
                             "Stylesheets/Report.xsl", "Stylesheets/EventLog.xsl", "Stylesheets/styles.css"})
        fs::copy_file(installed / file, program / file);
    fs::copy_file(fs::path(VANTO_TEST_FIXTURES) / "Main.xsl", program / "Stylesheets" / "Main.xsl");
    fs::create_symlink(installed / "liborf_vanto.so", program / "liborf_vanto.so");
    fs::create_directories(folder / "xdg");
    env_.set("XDG_DATA_HOME", (folder / "xdg").string());
    env_.set("OV_REGISTRY_DIR", (folder / "registry").string());
}

// The result of InitApp is dropped here; a test that checks it passes false and calls InitApp
// itself.
std::shared_ptr<Application> ProgramFolder::application(bool start) const {
    auto app = std::make_shared<Application>(program.string() + "/");
    if (start) app->InitApp("Vanto");
    return app;
}

// Replaces one data file, for instance with damaged content. A failed write ends the test program,
// so no test runs on with the wrong file.
void ProgramFolder::writeCompressed(const std::string& relative, const std::string& xml) const {
    ovutillib::clsOVzlib zlib;
    int32_t result = 0;
    if (!ovutillib::writeContainer((program / relative).string(), xml, zlib, result)) std::abort();
}

std::vector<LoggedEvent> eventsOf(const Application& app) { return eventsOf(*app.AppManager()); }

}  // namespace ovvantodom::testing
