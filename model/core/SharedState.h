#pragma once
// The document model's shared services and settings, one set per process, reached directly by
// every model object and module. Application fills it (its constructor creates the services,
// its loads fill them, the program sets the folders and flags); tests reset it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartTypes.h"
#include "model/core/TrafficRecords.h"
#include "platform/system/SharedLibrary.h"
#include "shared/datalib/clsXMLFunctions.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVzlib.h"

namespace kv3dom {

class clsDefinitions;
class clsLanguage;
class clsWSList;
class colWSData;

class SharedState {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using OleColor = platform::chart::OleColor;

    SharedState();
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;

    // Services. A service whose creation failed stays none; its users fail and log themselves.
    std::shared_ptr<ovevent::clsEventLog> eventLog;
    std::shared_ptr<ovutillib::clsOVzlib> zlib;
    std::shared_ptr<ovdatlib::clsXMLFunctions> xmlTemplate;  // the template project document
    // Slots for the services whose classes are added with their own parts of the model.
    std::shared_ptr<clsWSList> wsList;            // the station list
    std::shared_ptr<colWSData> wsData;            // the weather-data cache (at most 20 stations)
    DispatchPtr projects;                         // the open documents
    std::shared_ptr<clsDefinitions> definitions;  // lookup lists and unit texts
    std::shared_ptr<clsLanguage> language;        // captions by string id
    // The chart of the hidden chart form, never shown: report pictures are drawn on it.
    std::shared_ptr<platform::chart::Chart> hiddenChart;
    // The report pictures (file names) whose export failed since the report began: the report
    // page shows a text in their place.
    std::vector<std::string> unwrittenPictures;
    // The one open project, not owned.
    std::weak_ptr<platform::automation::Dispatch> currentProject;

    // The file library object, created on first use.
    ovutillib::clsOVFileLibrary& fileLibrary();

    bool bReleaseBuild = false;

    // Folders end with a path separator (one is added when a folder is set without it), so file
    // names are appended directly; an empty folder stays empty.
    const std::string& sEnvDatabasePath() const noexcept { return sEnvDatabasePath_; }
    const std::string& sAppDataPath() const noexcept { return sAppDataPath_; }
    const std::string& sLocalAppDataPath() const noexcept { return sLocalAppDataPath_; }
    const std::string& sPathApp() const noexcept { return sPathApp_; }
    const std::string& sPathAppDataAllUsers() const noexcept { return sPathAppDataAllUsers_; }
    void setEnvDatabasePath(std::string folder);
    void setAppDataPath(std::string folder);
    void setLocalAppDataPath(std::string folder);
    void setPathApp(std::string folder);
    void setPathAppDataAllUsers(std::string folder);
    // The station database file that was opened (its folder also holds "Reports").
    std::string stationDatabasePath;

    // Series colours of the early-age JPCP comparison chart (series 1 to 4) and of the
    // evaporation chart (series 1 to 7), as indexes 0 to 3 and 0 to 6.
    static constexpr std::array<OleColor, 4> kComparisonColors = {
        platform::chart::rgb(0, 0, 255), platform::chart::rgb(255, 0, 0), platform::chart::rgb(255, 255, 0),
        platform::chart::rgb(0, 255, 255)};
    static constexpr std::array<OleColor, 7> kEvaporationColors = {
        platform::chart::rgb(192, 0, 192), platform::chart::rgb(0, 0, 255),   platform::chart::rgb(0, 255, 255),
        platform::chart::rgb(0, 255, 0),   platform::chart::rgb(255, 255, 0), platform::chart::rgb(255, 128, 0),
        platform::chart::rgb(255, 0, 0)};
    std::array<OleColor, 4> comparisonColors = kComparisonColors;
    std::array<OleColor, 7> evaporationColors = kEvaporationColors;

    // The unit conversion library (liborf_unitcv.so in the folder of this library), bound by
    // export name at the first call.
    platform::system::SharedLibrary unitLibrary;
    // The station-picking library (liborf_wsp.so in the same folder), bound likewise.
    platform::system::SharedLibrary stationPickLibrary;

    // The traffic conversion records and the traffic library (mod_Traffic).
    TrafficRecords traffic;

private:
    std::shared_ptr<ovutillib::clsOVFileLibrary> fileLibrary_;
    std::string sEnvDatabasePath_;
    std::string sAppDataPath_;
    std::string sLocalAppDataPath_;
    std::string sPathApp_;
    std::string sPathAppDataAllUsers_;
};

// The process's shared state.
SharedState& sharedState();
// Replaces it with a new, empty one (tests; Application's destruction).
void resetSharedState();

// The folder of the library that holds the document model (the program folder of its
// installed libraries), with a trailing separator.
std::string modelLibraryFolder();

// The address of an export of a library bound at the first call; a library that does not load
// raises File not found (53), a missing export Can't find DLL entry point (453), with the reason.
void* bindExport(platform::system::SharedLibrary& library, const char* name);

}  // namespace kv3dom
