#pragma once
// The pavement program's document model as the program starts it, for the end-to-end tests and
// benchmarks: the services created by ProgID from the registry, the installed definitions,
// language, station list and template project, and new projects made from the template with
// the sample stations nearest its site. Analyses run through Project.RunAnalysis, which creates
// the registered marshaller and, through it, the engine.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/inputs/clsStrategy.h"

namespace endtoend {

// The crack model's count of the stress solutions of an early-life CRCP run and of those that
// ended at the friction iteration limit.
struct FrictionSummary {
    int32_t solutions = 0, capped = 0;
};

struct LoggedEvent {
    std::string source, description;
    int32_t type = 0;
};

class ProjectSession {
public:
    // The program folder holds the installed files; the local data folder is the user's.
    ProjectSession(const std::filesystem::path& programFolder, const std::filesystem::path& localData);
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    kv3dom::Application& application() { return *app_; }
    // A new project from the template, its stations picked near the template's site (sample
    // stations with sample climate data), selected and loaded.
    std::shared_ptr<kv3dom::Project> newProject();
    // The site moved as the geography page moves it: latitude and longitude (degrees) set as
    // text, and the sample stations nearest it picked and loaded. False when no station was
    // picked. Strategies made afterwards take their weather from the new stations.
    bool setSite(kv3dom::Project& project, double latitude, double longitude);
    // A new strategy of the type, as the program makes one (Project.CreateNewStrategy: from the
    // template, today's construction date, its early-age hours from the project's stations).
    std::shared_ptr<kv3dom::clsStrategy> addStrategy(kv3dom::Project& project, int32_t strategyType);
    // A long-term strategy over the two early-age strategies.
    // A day of construction in place of the one a new strategy is given (the clock's), with
    // that day's hourly data, as the construction page gives them when the user changes the date
    // and has the weather estimated again: results that follow the weather follow this day, not
    // the day the program runs.
    static void buildOn(kv3dom::clsStrategy& strategy, double day);
    std::shared_ptr<kv3dom::clsStrategy> addLongTerm(kv3dom::Project& project, const std::string& baseKey,
                                                     const std::string& comparisonKey);

    // What the analysis views do before a run: the JPCP results get their charts bound and set
    // up (off screen), and the results their series reset.
    void prepareRun(kv3dom::clsStrategy& strategy);
    // prepareRun, then Project.RunAnalysis.
    int32_t runAnalysis(kv3dom::Project& project, kv3dom::clsStrategy& strategy);

    // The project saved under the file name, closed (removed from the open projects) and the
    // file opened again as a new project of the application.
    std::shared_ptr<kv3dom::Project> saveCloseAndReopen(const std::shared_ptr<kv3dom::Project>& project,
                                                        const std::string& file);

    // One early-life CRCP run of the strategy with the debug files on, and the friction summary
    // the crack model writes into its debug file in the project's folder. The project must be
    // saved in a folder the engine takes for its debug files (at most 80 characters); the
    // strategy's debug setting is put back after the run. Nothing when the run fails or the
    // file holds no summary.
    std::optional<FrictionSummary> crcpFrictionSummary(kv3dom::Project& project, kv3dom::clsStrategy& strategy);

    std::vector<LoggedEvent> events() const;
    void clearEvents();

private:
    std::unique_ptr<kv3dom::Application> app_;
    std::vector<std::shared_ptr<platform::automation::Dispatch>> charts_;
};

}  // namespace endtoend
