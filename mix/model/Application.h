#pragma once
// The root object of the mix document model (created by the mix program by its ProgID): the
// folders, the mix side's log, compression, options, definitions, the string table, the report
// and event-log style sheets, the hidden chart and the current project.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mix/model/ApplicationServices.h"
#include "platform/chart/Chart.h"
#include "platform/xml/XslTemplate.h"
#include "shared/datalib/clsOVXSLTemplate2.h"

namespace ovvantodom {

class clsDefinitions;
class Project;

inline constexpr const char* kApplicationProgID = "projOVVantoDOM.Application";

// Gives every Event child of an event log element an iID of its own: the first of a repeated id
// keeps it, the others get ids above every id in the log; iNextID is raised above them all.
void MakeEventIdsUnique(platform::xml::Node& eventLog);

class Application : public ApplicationServices {
public:
    // programFolder: where the installed mix data are; by default the folder of this library.
    explicit Application(std::string programFolder = {});
    ~Application() override;

    bool CreateNewProject(bool ab_OpenDefaultFile);
    bool InitApp(const std::string& as_AppName);
    // After InitApp: why the data folder could not be made ("" when it is there). The program
    // never works in its installation folder instead.
    const std::string& sDataFolderFailure() const noexcept { return dataFolderFailure_; }
    bool CloseApp();
    std::string sAppPath() const override { return sAppPath_; }
    std::string sLocalAppDataPath() const override { return sLocalAppDataPath_; }
    std::string sStringTable(int32_t ai_ID) const;
    std::shared_ptr<clsDefinitions> Definitions() const { return definitions_; }
    std::shared_ptr<clsOptions> Options() const override { return options_; }
    std::shared_ptr<Project> CurrentProject() const { return project_; }
    void CloseProject();
    std::shared_ptr<OVAppManager::clsOVAppManager> AppManager() const override { return log_; }
    std::shared_ptr<ovutillib::clsOVzlib> OVzlib() const override { return zlib_; }
    bool LoadLanguage(const std::string& sFile);
    bool bDebugPrint() const noexcept { return bDebugPrint_; }
    void SetbDebugPrint(bool value) { bDebugPrint_ = value; }

    bool LoadDefinitions(const std::string& sFile);
    // Makes the user's log file the installed one followed by the user's events, each event id
    // unique (a repeated one gets the next free id). The user's file is replaced only by a
    // complete new one; the installed file is only read (a target that is the source itself is
    // left alone).
    bool MergeAppDeskFile(const std::string& source, const std::string& target);

    // What the pages and charts use.
    std::shared_ptr<platform::chart::Chart> hiddenChart() const { return chart_; }
    std::shared_ptr<platform::xml::XslProcessor> reportProcessor() const { return reportProcessor_; }
    std::shared_ptr<ovdatlib::clsOVXSLTemplate2> eventLogStylesheet() const { return eventLogStylesheet_; }
    // Adds "urn:Application" and "urn:clsDefinitions" to a processor of this application's pages.
    void addExtensionObjects(platform::xml::XslProcessor& processor);

    const platform::automation::MemberTable& memberTable() const override;

private:
    // The program's folder below a shell folder, made (mode 0700) where missing; "" with the
    // reason in dataFolderFailure_ when it cannot be made.
    std::string dataFolder(int32_t specialFolder, const std::string& as_AppName);
    std::shared_ptr<platform::automation::Dispatch> ProjectValue() const;
    std::shared_ptr<platform::automation::Dispatch> DefinitionsValue() const;
    std::shared_ptr<platform::automation::Dispatch> OptionsValue() const;
    std::shared_ptr<platform::automation::Dispatch> AppManagerValue() const;
    void cleanLocalFolder() const;

    std::string programFolder_;
    std::string sAppPath_;
    std::string sLocalAppDataPath_;
    std::string dataFolderFailure_;
    std::vector<std::string> stringTable_;  // position id - 1
    std::shared_ptr<ovutillib::clsOVzlib> zlib_;
    std::shared_ptr<OVAppManager::clsOVAppManager> log_;
    std::shared_ptr<clsOptions> options_;
    std::shared_ptr<clsDefinitions> definitions_;
    std::shared_ptr<platform::chart::Chart> chart_;
    std::shared_ptr<ovdatlib::clsOVXSLTemplate2> reportStylesheet_;
    std::shared_ptr<platform::xml::XslProcessor> reportProcessor_;
    std::shared_ptr<ovdatlib::clsOVXSLTemplate2> eventLogStylesheet_;
    std::shared_ptr<Project> project_;
    bool bDebugPrint_ = false;
};

}  // namespace ovvantodom
