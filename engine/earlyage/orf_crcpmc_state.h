#pragma once
// The storage of the CRCP crack model: the slab's station tables, the crack arrays of all Monte
// Carlo runs, run 1's daily table and station responses, and the random generator. The tables
// are sized once, on the first run, and reused; every run of the model clears what it reads.
// The generator is the exception: its state carries on from run to run and from one analysis to
// the next, and only a reset of the engine sets it back to never seeded.
#include <cstdint>
#include <vector>

#include "platform/numerics/RandomGenerator.h"

namespace orfkv3 {

struct general;
struct hourly_weatherdata;
struct construction;
struct tmp_history;

// The evaporation-rate table step of the early-life run: the early-age analysis' table unless a
// test installs a stand-in.
using evaporation_rate_step = void (*)(int32_t i_leapyrflg, const general& t_gen,
                                       const hourly_weatherdata& t_hrlyenvdata, const construction& t_constr,
                                       const tmp_history& t_history);

namespace crcpmc {
inline constexpr int32_t kStations = 3001;     // stations 1 inch apart over 3000 inches
inline constexpr double kSlabLength = 3000.0;  // inches
inline constexpr int32_t kMaxRuns = 100;
inline constexpr int32_t kMaxDaySlots = 50;
inline constexpr int32_t kMaxSegments = 600;  // segments stored per run and day
inline constexpr int32_t kMaxZ = 1000;        // entries of the segment lengths
inline constexpr int32_t kDropDays = 365;
inline constexpr int32_t kStrengthPoints = 8;
inline constexpr int32_t kDayVars = 16;
inline constexpr int32_t kStationValues = 7;  // strength, movements, stresses, friction
inline constexpr int32_t kPeriods = 5;
inline constexpr int32_t kClasses = 600;
// The terms of the bond-zone solution at one station xi that do not depend on the segment's
// half length: sin(pi xi / 2 xk), exp(-lambda xi), the sum S of the hyperbolic and circular
// terms, the decay and linear terms of R, xi^2 / 2, xk - xi and (xk^2 - xi^2) / 2.
struct station_terms {
    double sn = 0, em = 0, S = 0, decay = 0, linear = 0, half_square = 0, to_xk = 0, squares_to_xk = 0;
};
// One stress profile of the segments of a station count and length: its place in the pool.
struct segment_profile {
    int32_t stations = 0;
    double length = 0;
    size_t offset = 0;
};
}  // namespace crcpmc

struct CrcpmcState {
    platform::numerics::RandomGenerator generator;  // carries on across runs and analyses
    int32_t seed = 0;                               // the seed in use of the last draw
    evaporation_rate_step evaporation = nullptr;    // a test's stand-in for the table step

    // The host the model asks for a cancel once per Monte Carlo run and per day slot (0: no
    // host; the model then only lets pending events run).
    int32_t cancel_host = 0;
    // The stress solutions at a crack of one model run: how many there were, how many ended
    // with the friction not closed, and the first day of those.
    int32_t stress_calls = 0, friction_open = 0;
    double first_open_day = 0.0;
    void begin_model_run() {
        stress_calls = friction_open = 0;
        first_open_day = 0.0;
    }

    // Sized on first use (see size_tables), then reused.
    std::vector<double> rndnum;     // station x run deviates
    std::vector<int32_t> crkarray;  // run x day slot: segments
    std::vector<double> spac;       // run x day slot x segment: length, inches
    std::vector<double> stnresp;    // run 1: day slot x station x value
    std::vector<double> dayvars;    // run 1: day slot x value
    // Working storage of the stress solution: the half-segment profile of one pass.
    std::vector<double> work_conc, work_steel, work_bond, work_mvcon, work_mvstl, work_fric;
    // The terms of the bond-zone solution at the stations of the last bond length.
    std::vector<crcpmc::station_terms> work_terms;
    // The stress profiles of the segments of one solution, one per station count and length.
    std::vector<double> work_profiles;
    std::vector<crcpmc::segment_profile> work_profile_kinds;

    void size_tables() {
        using namespace crcpmc;
        rndnum.assign(static_cast<size_t>(kStations) * kMaxRuns, 0.0);
        crkarray.assign(static_cast<size_t>(kMaxRuns) * kMaxDaySlots, 0);
        spac.assign(static_cast<size_t>(kMaxRuns) * kMaxDaySlots * kMaxSegments, 0.0);
        stnresp.assign(static_cast<size_t>(kMaxDaySlots) * kStations * kStationValues, 0.0);
        dayvars.assign(static_cast<size_t>(kMaxDaySlots) * kDayVars, 0.0);
    }

    // The start of an engine run. Nothing else carries from one stress solution to the next: each
    // bond-length scan solves for its own values (the crack model's runs start from the same
    // state however many came before).
    void begin_run() {
        cancel_host = 0;
        begin_model_run();
    }
};

}  // namespace orfkv3
