#pragma once
// A program folder of the mix document model for one test: the installed data files of the
// build, the fixture page style sheet and the engine library, with the user's data folders and
// registry hive in the test's own folder.
#include <filesystem>
#include <memory>
#include <string>

#include "mix/model/Application.h"
#include "mix/model/tests/MixTestSupport.h"
#include "testsupport/TestSupport.h"

namespace ovvantodom::testing {

class ProgramFolder {
public:
    ProgramFolder();
    // A new application on this folder; started (InitApp "Vanto") when asked.
    std::shared_ptr<Application> application(bool start = true) const;
    // The local data folder InitApp chooses.
    std::filesystem::path local() const { return folder / "xdg" / "The Orvell Group" / "Vanto"; }
    // Writes a compressed XML file into the program folder.
    void writeCompressed(const std::string& relative, const std::string& xml) const;

    std::filesystem::path folder;
    std::filesystem::path program;

private:
    ovtest::ScopedEnv env_;
};

// The events of an application's mix log (not its template).
std::vector<LoggedEvent> eventsOf(const Application& app);

}  // namespace ovvantodom::testing
