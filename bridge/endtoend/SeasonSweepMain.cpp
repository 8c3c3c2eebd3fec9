// The season sweep: the three analyses of new projects from the installed template on the 15th
// of every month of a year at the eight sample sites, one line per case with its status,
// headline results, the results outside their physical ranges and the events; with --records
// one tab-separated record per case for --summary, which tabulates records of several runs.
//   season_sweep [--year Y] [--sites 0,1,..] [--months 1,2,..] [--analyses jpcp,crcp,lt]
//                [--runs N] [--records FILE]
//   season_sweep --summary FILE...
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/endtoend/SeasonSweep.h"
#include "platform/automation/OleDate.h"

#include <unistd.h>

namespace {

using namespace endtoend;
using namespace endtoend::sweep;

// Splits at commas and converts with atoi, so an item that is not a number becomes 0. An empty
// list gives an empty vector, which main replaces with the full range.
std::vector<int> numbers(const std::string& list) {
    std::vector<int> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::atoi(item.c_str()));
    return out;
}

// Builds one line of nine tab-separated fields, without the newline. summarize picks the fields by
// position, so their order here and the indexes there must change together.
std::string record(const CaseResult& r) {
    std::ostringstream out;
    out << analysisName(r.analysis) << '\t' << r.site << '\t' << platform::automation::Year(r.day) << '-'
        << platform::automation::Month(r.day) << '-' << platform::automation::Day(r.day) << '\t' << r.status << '\t'
        << r.thornthwaite << '\t' << r.outside.size() << '\t' << r.events.size() << '\t';
    // Empty headlines are left out, so a case without a value has no influence on that headline's
    // extremes. The field itself stays, possibly blank, which keeps the flag after it in ninth
    // place.
    for (const Headline& h : r.values)
        if (!h.empty) out << h.name << '=' << h.value << ';';
    out << '\t' << (r.overCrackWidthLimit ? 1 : 0);
    return out.str();
}

struct Extreme {
    // Starting from the opposite infinities makes the first value seen both the lowest and the
    // highest.
    double lo = INFINITY, hi = -INFINITY;
    std::string loAt, hiAt;
};
struct Tally {
    int cases = 0, sound = 0;
    int overLimit = 0;  // cold-day crack width over the design's limit (said by the run)
    std::map<int, int> statuses;
    std::map<std::string, Extreme> extremes;
    // The extremes map iterates alphabetically; this list gives the printing order instead.
    std::vector<std::string> headlines;  // in order of first appearance
};

// Gathers the records of all files into one tally per analysis, then prints each tally as table
// rows. A file that cannot be opened yields no lines and so adds nothing.
int summarize(const std::vector<std::string>& files) {
    std::map<std::string, Tally> tallies;
    std::vector<std::string> order;
    for (const std::string& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            for (std::string item; std::getline(fields, item, '\t');) f.push_back(item);
            // Eight fields are enough: the ninth, the crack-width flag, counts as not set when it
            // is absent.
            if (f.size() < 8) continue;
            // This test must come before tallies[f[0]], which creates the entry and would make
            // every analysis look already known.
            if (!tallies.count(f[0])) order.push_back(f[0]);
            Tally& t = tallies[f[0]];
            ++t.cases;
            const int status = std::atoi(f[3].c_str());
            ++t.statuses[status];
            const bool over = f.size() > 8 && f[8] == "1";
            if (over) ++t.overLimit;
            // A case is sound with no result out of range and either status 1 without events, or
            // status 5 with the over-limit flag and exactly one event. So status 5 with the flag
            // and two events is not counted.
            if (f[5] == "0" && ((status == 1 && f[6] == "0") || (status == 5 && over && f[6] == "1"))) ++t.sound;
            const std::string at = f[1] + " " + f[2];
            std::stringstream values(f[7]);
            for (std::string item; std::getline(values, item, ';');) {
                const auto eq = item.find('=');
                if (eq == std::string::npos) continue;
                const std::string name = item.substr(0, eq);
                const double v = std::atof(item.c_str() + eq + 1);
                if (!t.extremes.count(name)) t.headlines.push_back(name);
                Extreme& e = t.extremes[name];
                // Both comparisons are made for every value: 3 and then 5 gives 3/3 after the
                // first and 3/5 after the second. Each end keeps the site and date it came from.
                if (v < e.lo) e = {v, e.hi, at, e.hiAt};
                if (v > e.hi) e = {e.lo, v, e.loAt, at};
            }
        }
    }
    for (const std::string& name : order) {
        const Tally& t = tallies[name];
        std::printf("| %s | %d cases, %d sound |", name.c_str(), t.cases, t.sound);
        for (const auto& [status, n] : t.statuses) std::printf(" status %d: %d;", status, n);
        if (t.overLimit > 0) std::printf(" over the crack-width limit: %d;", t.overLimit);
        std::printf("\n");
        for (const std::string& h : t.headlines) {
            const Extreme& e = t.extremes.at(h);
            std::printf("|   %s | %.4g (%s) | %.4g (%s) |\n", h.c_str(), e.lo, e.loAt.c_str(), e.hi, e.hiAt.c_str());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int year = 2027, runs = 0;
    std::vector<int> sites, months;
    std::vector<Analysis> analyses;
    std::string records;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. A missing value
        // ends the program with exit code 2.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        // Takes every remaining argument as a file name and returns before any session is made, so
        // options after it are not parsed.
        if (a == "--summary") return summarize(std::vector<std::string>(argv + i + 1, argv + argc));
        if (a == "--year") year = std::atoi(next().c_str());
        else if (a == "--sites") sites = numbers(next());
        else if (a == "--months") months = numbers(next());
        else if (a == "--runs") runs = std::atoi(next().c_str());
        else if (a == "--records") records = next();
        else if (a == "--analyses") {
            std::stringstream in(next());
            for (std::string item; std::getline(in, item, ',');) {
                if (item == "jpcp") analyses.push_back(Analysis::EarlyAgeJPCP);
                else if (item == "crcp") analyses.push_back(Analysis::EarlyLifeCRCP);
                else if (item == "lt") analyses.push_back(Analysis::LongTermJPCP);
                else {
                    std::cerr << "unknown analysis " << item << " (jpcp, crcp, lt)\n";
                    return 2;
                }
            }
        } else {
            std::cerr << "unknown argument " << a << "\n";
            return 2;
        }
    }
    const auto all = sampleSites();
    if (sites.empty())
        for (size_t s = 0; s < all.size(); ++s) sites.push_back(static_cast<int>(s));
    if (months.empty())
        for (int m = 1; m <= 12; ++m) months.push_back(m);
    if (analyses.empty()) analyses = {Analysis::EarlyAgeJPCP, Analysis::EarlyLifeCRCP, Analysis::LongTermJPCP};
    const char* program = std::getenv("KV3_PROGRAM_FOLDER");
    // The process id in the folder name keeps sweeps running at the same time apart.
    const std::filesystem::path local = std::filesystem::temp_directory_path() / ("season_sweep." + std::to_string(getpid()));
    std::filesystem::create_directories(local);
    std::ofstream out;
    // Appending lets several runs collect their records in one file.
    if (!records.empty()) out.open(records, std::ios::app);
    int unsound = 0;
    {
        // The enclosing block destroys the session before its folder is removed below. The
        // environment variable takes precedence over the built-in program folder.
        ProjectSession session(program != nullptr ? program : KV3_PROGRAM_FOLDER, local);
        for (const int s : sites) {
            // Site numbers are indexes from 0 into the sample sites; one outside the list is
            // skipped without a message.
            if (s < 0 || s >= static_cast<int>(all.size())) continue;
            for (const int m : months)
                for (const Analysis a : analyses) {
                    const CaseResult r = runCase(session, all[static_cast<size_t>(s)],
                                                 platform::automation::DateSerial(year, m, 15), a, {runs});
                    if (!r.sound()) ++unsound;
                    std::printf("%s\n", describe(r).c_str());
                    // Flushing after each case shows progress and keeps the finished lines if a
                    // later case ends the process.
                    std::fflush(stdout);
                    if (out.is_open()) out << record(r) << '\n' << std::flush;
                }
        }
    }
    std::error_code ec;
    // With an error code passed, a failed removal does not throw, and the exit code still reflects
    // the cases alone.
    std::filesystem::remove_all(local, ec);
    return unsound == 0 ? 0 : 1;
}
