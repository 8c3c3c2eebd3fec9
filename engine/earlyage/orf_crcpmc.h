#pragma once
// The crack development model of continuously reinforced concrete pavement (CRCP) of the
// early-life analysis: a Monte Carlo model of the first year in which the tensile strength of
// the concrete varies along a 3000-inch slab. Inputs in US customary units (inches, feet for
// crack spacing results, psi, degF, pounds, days); logicals are int32, true -1 and false 0.
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/frame/records/EngineRecords.h"
#include "engine/earlyage/orf_crcpmc_state.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

#pragma pack(push, 4)

// Argument 1: control record.
struct crcpmc_control {
    char c_path[80];        // output folder, prefix of the debug file names
    int32_t i_mcruns;       // Monte Carlo runs, 1 to 100
    int32_t i_maxiter;      // iterations of the friction solution
    int32_t i_seed;         // echoed only
    float x_closuretol;     // percent; <= 0 becomes 5
    int32_t l_debug;        // debug print
    int32_t i_crkwdthmthd;  // 1: cold-day crack width at the crack-width temperature
    float x_crkwdthtmp;     // degF
};

// Argument 2: concrete and steel record.
struct crcpmc_concrete_steel {
    int32_t nstrn;      // user tensile-strength points; 0: predicted
    float x_thick;      // in
    float x_cte;        // microstrain/degF (the model computes it per day)
    float x_cov;        // coefficient of variation of the tensile strength, percent
    float x_mod;        // psi
    float x_fc;         // compressive strength, psi
    float x_totshrink;  // microstrain, echoed only
    float x_strnmult;   // multiplier of the predicted strength; <= 0 becomes 1
    float x_tenson[8];  // user tensile strengths, psi
    float x_ageu[8];    // their ages, days
    float x_pstl;       // percent of longitudinal steel
    float x_bardia;     // in
    float x_yield;      // ksi
    float x_stlmod;     // ksi
    float x_stlcte;     // microstrain/degF
    float x_kvalue;     // psi/in
    float x_k1;         // bond-slip stiffness, psi/in
    float x_k2;         // second bond parameter, psi
};

// Argument 3: friction, curing and load record.
struct crcpmc_friction {
    int32_t l_set;        // not read
    int32_t l_wheelload;  // wheel load considered
    float x_fmax;         // lb per inch width per inch depth
    float x_move;         // movement at sliding, in (the caller stores it negated)
    float x_curv;         // curvature of the friction curve
    float x_curetemp;     // degF
    float x_loadday;      // day of load application
    float x_wheelload;    // lb
    float x_wheelradius;  // in
};

// Argument 4: temperature record.
inline constexpr int32_t kCrcpTempDays = 28;
struct crcpmc_temperature {
    int32_t ndays;                // days before full strength, at most 28 here
    float x_tmincold;             // minimum temperature after full strength, degF
    float x_daycold;              // its day after placement
    float x_tmin[kCrcpTempDays];  // daily minima of days 1 to ndays, degF
};

// Argument 5: fatigue record (echoed; no punchout computation).
struct crcpmc_fatigue {
    int32_t i_punchout;
    float x_flex, x_a, x_b, x_cov;
};

// Argument 6: one period's summary: mean spacing ft, its standard deviation ft, crack width in,
// steel stress at a crack psi, bond development length in.
struct crcpmc_summary {
    float x_value[5];
};

// Arguments 7 and 8: one period's crack-spacing distribution (bounds in ft, frequency percent).
struct crcpmc_distribution {
    int32_t n;
    float x_lower[crcpmc::kClasses];
    float x_upper[crcpmc::kClasses];
    float x_freq[crcpmc::kClasses];
};

// Argument 9: reserved result record, cleared only.
struct crcpmc_reserved {
    int32_t i_value;
    float x_a[40];
    float x_b[40];
};

#pragma pack(pop)

// A period summary value that does not exist: the spacing, width, steel stress and bond length
// of a period without a crack (the hosts' hole value); the spacing's deviation when no run has
// a crack that day.
inline constexpr float kNoCrack = -9999.0f;

// The model's result periods: day 1, day 2, day 3, the load day, the cold day.
struct crcpmc_results {
    crcpmc_summary summary[crcpmc::kPeriods]{};
    crcpmc_distribution incremental[crcpmc::kPeriods]{};
    crcpmc_distribution cumulative[crcpmc::kPeriods]{};
    crcpmc_reserved reserved{};
};

// Runs the model once (18 arguments; the three result arguments 6 to 8 are the fields of
// `results`, argument 9 its reserved record). Failures through the error state.
void CRCPMCCAL(const crcpmc_control& control, const crcpmc_concrete_steel& concrete, const crcpmc_friction& friction,
               const crcpmc_temperature& temperature, const crcpmc_fatigue& fatigue, crcpmc_results& results,
               const horizontal_geometry& t_hzgeo, std::span<const cement, 5> t_cmnt,
               std::span<const aggregate, 5> t_agg, std::span<const pcc_material, 5> t_pcc,
               const enviroment_info& t_env, const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
               const toplayer_properties& t_index, const tmp_history& t_history);

// Bound checks: true when the index lies below 1 or above the extent (a negative extent counts
// as 0).
bool OUTOFBND1D(std::span<const double> array, int64_t index);
bool OUTOFBND1D_I(std::span<const int32_t> array, int64_t index);
bool OUTOFBND2D(int64_t extent1, int64_t extent2, int64_t index, int32_t dimension);
bool OUTOFBND2D_I(int64_t extent1, int64_t extent2, int64_t index, int32_t dimension);
bool OUTOFBND3D(int64_t extent1, int64_t extent2, int64_t extent3, int64_t index, int32_t dimension);

namespace crcpmc {

// The crack state of the slab: crack stations (ends included, ascending) and segment lengths.
struct crack_state {
    int32_t numcrk = 1;  // segments
    std::vector<int32_t> crkpos{1, kStations};
    std::vector<double> z = std::vector<double>(kStations, 0.0);
    void restart() {
        numcrk = 1;
        crkpos.assign({1, kStations});
        z.assign(kStations, 0.0);
        z[0] = kSlabLength;
    }
};

// The day's parameters of the stress solution.
struct stress_inputs {
    int32_t maxiter = 100;
    int32_t run = 1;
    double age = 1.0;   // days
    double ec = 0.0;    // concrete modulus, psi
    double tol = 0.05;  // relative closure tolerance, fraction
    double k1 = 0.0, k2 = 0.0;
    std::span<const double> dt;           // daily temperature drops, day 1 first
    double db = 0.0;                      // bar diameter, in
    double p = 0.0;                       // steel ratio
    double alpha_c = 0.0, alpha_s = 0.0;  // per degF
    double eps_sh = 0.0;                  // shrinkage strain of the day
    double fmax = 0.0, delta = 0.0, curv = 1.0;
    double h = 0.0;   // slab thickness, in
    double es = 0.0;  // steel modulus, psi
};

// Results of the stress solution; the station and profile tables are the caller's.
struct stress_results {
    double sigma_sc = 0.0;  // steel stress at the crack, psi
    double x_k = 0.0;       // bond development length, in
    double width = 0.0;     // crack width, in
    double mod = 0.0;       // concrete modulus of the day, psi
    int32_t passes = 0;     // passes of the friction iteration
    // Run 1: the daily table's values.
    double pccstrmid = 0, stlstrscrk = 0, stlstrsmid = 0, stlstrsslp = 0, bndstrsslp = 0, fricstrsslp = 0,
           fricstrscrk = 0, bndlngth = 0;
    int32_t profile_stations = 0;  // m + 1 rows of the half-segment profile
};

// STRESS1: concrete stress of every station (`stress`, 3001) for the crack pattern; run 1 also
// fills `profile` (7 values per half-segment station, up to 3001 stations).
void STRESS1(const stress_inputs& in, const crack_state& cracks, double meanLength, std::span<const double> strength,
             std::span<double> stress, std::span<double> profile, stress_results& out, std::FILE* debug);

// After a model run: friction solutions that never closed fail the run (severity 2); some that
// did not give one warning (severity 4), with their count and the first day, so that the run
// ends with status 5 and says what to look at.
void report_convergence();

// Friction stresses at the half-segment stations and the slope ratio sum f x / sum x^2.
double FRIC(double fmax, double delta, double curv, std::span<const double> movement, double dx,
            std::span<double> friction);

// The friction stress of a concrete movement u: F_max sign(u/delta) |u/delta|^c.
double friction_stress(double fmax, double delta, double curv, double u);

// CRACK: -1 a crack was added at the weakest station, -2 no crack.
int32_t CRACK(double loadDay, double wheelStress, double age, crack_state& cracks, std::span<const double> strength,
              std::span<double> stress, std::span<double> margin);

// SPACING: segment lengths from the crack stations (equal lengths when cov <= 0).
void SPACING(double cov, crack_state& cracks);

// The tensile strengths (psi) predicted from the 28-day compressive strength at the ages 0, 1, 3,
// 5, 7, 14, 21 and 28 days: multiplier x 7.5 sqrt(f'c x share), 0 where f'c x share <= 0.
void predicted_tensile_strengths(double fc, double multiplier, std::span<double, kStrengthPoints> ages,
                                 std::span<double, kStrengthPoints> strengths);

// Stores the segments of a run's day slot after the bound checks (severity 3); false after one.
bool store_segments(CrcpmcState& state, int32_t run, int32_t slot, const crack_state& cracks);

// Tests only: seeds the model's generator, as if the process had drawn up to that seed.
void seed_generator_for_tests(int32_t seed);

}  // namespace crcpmc

}  // namespace orfkv3
