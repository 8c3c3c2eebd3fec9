#pragma once
// The analyses of new projects as a user makes them, across the seasons and the country: a new
// project from the installed template, its site moved to one of the sample sites as the
// geography page moves it, new strategies built on a given day, each analysis run and its
// headline results checked against physical ranges.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bridge/endtoend/ProjectSession.h"

namespace endtoend::sweep {

enum class Analysis { EarlyAgeJPCP, EarlyLifeCRCP, LongTermJPCP };
const char* analysisName(Analysis analysis);

struct Site {
    const char* name;
    double latitude, longitude;  // degrees, western longitudes negative
    bool templateSite;           // the template's own site: the project keeps it
    bool arctic;                 // beyond the crack spacing range of temperate climates
};
// Eight sample sites spread over the country, the template's first.
std::span<const Site> sampleSites();

struct Headline {
    std::string name;
    double value;
    bool empty;  // no value (a report period without a crack)
};

struct CaseResult {
    std::string site;
    double day = 0.0;
    Analysis analysis = Analysis::EarlyAgeJPCP;
    int32_t status = 0;
    int32_t thornthwaite = 0;  // the site's moisture index
    std::vector<LoggedEvent> events;
    std::vector<Headline> values;
    // Each result outside its physical range, saying what and where.
    std::vector<std::string> outside;
    // The cold day's crack width exceeds the design's own crack-width limit, and the run ended
    // with the warning status and the one event that says so.
    bool overCrackWidthLimit = false;
    bool sound() const {
        return outside.empty() && ((status == 1 && events.empty()) ||
                                   (status == 5 && overCrackWidthLimit && events.size() == 1));
    }
    // The headline value of a name (NaN when there is none or it is empty).
    double value(const std::string& name) const;
};

struct CaseOptions {
    int32_t monteCarloRuns = 0;  // 0: the template's
};

// One analysis of a new project at the site with its strategies built on the day. The project
// is removed from the session afterwards.
CaseResult runCase(ProjectSession& session, const Site& site, double day, Analysis analysis,
                   const CaseOptions& options = {});

// The site's Thornthwaite index as a new project at it gets it.
int32_t siteThornthwaite(ProjectSession& session, const Site& site);

// One line: site, day, analysis, status, the headline values, what is outside its range, then
// the events.
std::string describe(const CaseResult& result);

}  // namespace endtoend::sweep
