#pragma once
// The root object of the pavement document model: it creates the shared services, keeps the
// program's folders, loads the template project, the definitions, the language strings and the
// station list, merges the installed event log file into the user's copy, and on destruction
// deletes the report files and saves the event log.
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/Projects.h"
#include "platform/automation/Dispatch.h"

namespace kv3dom {

class clsDefinitions;
class clsLanguage;
class clsWSList;

// The document statuses (eStatusTypes) as texts: 1 "New" to 5 "Invalid", any other "".
std::string ConvertStatusText(int32_t iStatus);

// The pictures the model draws into the local data folder; the destruction deletes these (and
// Report.html), never other files of that folder.
extern const char* const kModelPictureFiles[];

class Application : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

    // Creates the services, each step on its own: one that fails stays none.
    Application();
    ~Application() override;

    void setBReleaseBuild(bool value);
    std::shared_ptr<kv3dom::clsLanguage> clsLanguage() const;
    std::shared_ptr<kv3dom::clsDefinitions> clsDefinitions() const;
    std::shared_ptr<kv3dom::clsWSList> clsWSList() const;
    std::shared_ptr<kv3dom::Projects> Projects() const { return projects_; }
    DispatchPtr clsEventLog() const;
    std::string sEnvDatabasePath() const;
    void setSEnvDatabasePath(const std::string& value);
    std::string sAppDataPath() const;
    void setSAppDataPath(const std::string& value);
    std::string sLocalAppDataPath() const;
    // Also makes the folder's "appdesk.xml" the event log's file.
    void setSLocalAppDataPath(const std::string& value);
    void setSPathApp(const std::string& value);
    std::string sPathAppDataAllUsers() const;
    void setSPathAppDataAllUsers(const std::string& value);

    bool LoadDefinitions(const std::string& sFile);
    bool LoadLanguage(const std::string& sFile);
    bool LoadWeatherStations(const std::string& sFile);
    bool LoadDefaultFile(const std::string& sFile);
    bool CopyAppDeskFile(const std::string& sSource, const std::string& sDest);
    std::string ConvertStatus(int32_t iStatus) const { return ConvertStatusText(iStatus); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<kv3dom::Projects> projects_;
};

// The station database's password (a setting of the installation; the sample database has
// none): the environment variable KV3_STATION_DB_PASSWORD, else empty.
std::string stationDatabasePassword();

}  // namespace kv3dom
