#pragma once
// A small application for the mix document model's tests: a private local data folder, a mix
// log of its own, the compression object and options; and reading what the log holds.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mix/model/ApplicationServices.h"
#include "mix/model/clsOptions.h"

namespace ovvantodom::testing {

struct LoggedEvent {
    std::string source;
    std::string description;
    int32_t type = 0;
    int32_t number = 0;
};

// The events of a mix log (not its template event).
std::vector<LoggedEvent> eventsOf(const OVAppManager::clsOVAppManager& log);

class TestApplication : public ApplicationServices {
public:
    // A fresh folder with the local data folder "local/" and the log "appdesk.xml"; options only
    // when asked (they read and write the test's registry hive).
    explicit TestApplication(bool withOptions = true);

    std::string sAppPath() const override { return appPath; }
    std::string sLocalAppDataPath() const override { return localPath; }
    std::shared_ptr<OVAppManager::clsOVAppManager> AppManager() const override { return log; }
    std::shared_ptr<ovutillib::clsOVzlib> OVzlib() const override { return zlib; }
    std::shared_ptr<clsOptions> Options() const override { return options; }

    std::vector<LoggedEvent> events() const;
    // Files in the local data folder and its staging folders (relative paths).
    std::vector<std::string> localFiles() const;

    std::filesystem::path folder;
    std::string appPath;
    std::string localPath;
    std::shared_ptr<OVAppManager::clsOVAppManager> log;
    std::shared_ptr<ovutillib::clsOVzlib> zlib;
    std::shared_ptr<clsOptions> options;
};

// The installed template and the readable table it comes from.
std::string installedTemplate();
std::string templateTable();

}  // namespace ovvantodom::testing
