// The CRCP crack model run: input copies, pre-processing, the Monte Carlo crack development of
// all runs, and the crack statistics of the five report periods.
#include "engine/earlyage/orf_crcpmc.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/calendar/Calendar.h"
#include "engine/earlyage/CrcpDebugSummary.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/UnitIds.h"
#include "engine/models/mech_prop.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/strains.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/pump/OVpumplib.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

using calendar::CORRECT_HOUROFYEAR;

namespace {
// A negative extent counts as an empty dimension, so no index is inside it.
int64_t extent(int64_t e) { return e < 0 ? 0 : e; }
// Indices count from 1 here: with an extent of 5, index 5 is inside while 0 and 6 are outside.
bool outside(int64_t index, int64_t e) { return index < 1 || index > extent(e); }
}  // namespace

bool OUTOFBND1D(std::span<const double> array, int64_t index) {
    return outside(index, static_cast<int64_t>(array.size()));
}
bool OUTOFBND1D_I(std::span<const int32_t> array, int64_t index) {
    return outside(index, static_cast<int64_t>(array.size()));
}
bool OUTOFBND2D(int64_t e1, int64_t e2, int64_t index, int32_t dimension) {
    return outside(index, dimension == 1 ? e1 : e2);
}
bool OUTOFBND2D_I(int64_t e1, int64_t e2, int64_t index, int32_t dimension) {
    return outside(index, dimension == 1 ? e1 : e2);
}
// Any dimension other than 1 or 2 is measured against e3.
bool OUTOFBND3D(int64_t e1, int64_t e2, int64_t e3, int64_t index, int32_t dimension) {
    return outside(index, dimension == 1 ? e1 : (dimension == 2 ? e2 : e3));
}

namespace crcpmc {

// The seed stays in the generator of the engine context, where MAIN_PROCESSOR picks it up at the
// start of its first run.
void seed_generator_for_tests(int32_t seed) { (void)engine_context().crcpmc.generator.setSeed(seed); }

// Takes a share of fc at each age and turns it into a tensile strength by 7.5 times its square
// root. For fc = 4000 and a multiplier of 1, day 3 has 38 percent, or 1520, giving about 292; day
// 28 has the full 4000, giving about 474.
void predicted_tensile_strengths(double fc, double multiplier, std::span<double, kStrengthPoints> ages,
                                 std::span<double, kStrengthPoints> strengths) {
    static constexpr std::array<double, kStrengthPoints> kAges{0, 1, 3, 5, 7, 14, 21, 28};
    static constexpr std::array<double, kStrengthPoints> kPercent{0, 15, 38, 53, 63, 82, 94, 100};
    for (int32_t i = 0; i < kStrengthPoints; ++i) {
        const double share = fc * kPercent[i] / 100.0;
        ages[i] = kAges[i];
        strengths[i] = share > 0.0 ? multiplier * 7.5 * std::sqrt(share) : 0.0;
    }
}

namespace {
// Logs a fatal error when the condition holds and returns that condition, so that a caller can
// test and leave in one statement.
bool bound_failure(bool outside, const char* message, const char* routine) {
    if (!outside) return false;
    LOG_ORFERR(message, routine, kRoutineError, SeverityFatal);
    return true;
}
}  // namespace

// Saves the day's segment count and lengths for the statistics. All bounds are tested before the
// first write, so a failure leaves both tables as they were. The lengths in z must already match
// numcrk, which SPACING sees to after each new crack.
bool store_segments(CrcpmcState& state, int32_t run, int32_t slot, const crack_state& cracks) {
    const char* routine = "main_processor";
    if (bound_failure(cracks.numcrk > kMaxZ, "z bound exceeded", routine)) return false;
    if (bound_failure(run < 1 || run > kMaxRuns, "i_crkarray,dim=1 bound exceeded", routine)) return false;
    if (bound_failure(slot < 1 || slot > kMaxDaySlots, "i_crkarray,dim=2 bound exceeded", routine)) return false;
    if (bound_failure(cracks.numcrk > kMaxSegments, "spac,dim=3 bound exceeded", routine)) return false;
    state.crkarray[static_cast<size_t>(run - 1) * kMaxDaySlots + (slot - 1)] = cracks.numcrk;
    // Rows are laid out by run, then by day slot, with kMaxSegments places each; Run::spac reads
    // them back with the same formula.
    double* row = state.spac.data() + (static_cast<size_t>(run - 1) * kMaxDaySlots + (slot - 1)) * kMaxSegments;
    std::copy(cracks.z.begin(), cracks.z.begin() + cracks.numcrk, row);
    return true;
}

// Looks for the station where stress exceeds strength by most and puts at most one crack there.
// Returns -1 when a crack was added, so the stresses must be solved again, and -2 when the pattern
// is final. The caller raises numcrk itself.
int32_t CRACK(double loadDay, double wheelStress, double age, crack_state& cracks, std::span<const double> strength,
              std::span<double> stress, std::span<double> margin) {
    // The wheel load acts from the load day onward: for load day 14, age 14 passes the test and
    // age 13 does not. The stresses are changed in place, so a second call on the same values
    // would add the load twice.
    if (age > loadDay - 1.0)
        for (double& s : stress) s += wheelStress;
    // A margin above this starting value is never picked; if all are above it, station stays 0 and
    // no crack forms.
    double smallest = 10000.0;
    int32_t station = 0;
    for (int32_t j = 0; j < kStations; ++j) {
        margin[j] = strength[j] - stress[j];
        if (margin[j] <= smallest) {  // on equal margins the later station wins
            smallest = margin[j];
            station = j + 1;
        }
    }
    // A margin of exactly zero already cracks the slab.
    if (smallest > 0.0 || station == 0) return -2;
    // A station can crack once. A second entry would give a segment of zero length, so the search
    // ends here instead.
    if (std::find(cracks.crkpos.begin(), cracks.crkpos.end(), station) != cracks.crkpos.end()) return -2;
    // Inserting in sorted order keeps neighbouring entries neighbours on the slab, which SPACING
    // needs for its differences.
    cracks.crkpos.insert(std::upper_bound(cracks.crkpos.begin(), cracks.crkpos.end(), station), station);
    return -1;
}

// Derives the segment lengths from the crack positions, so crkpos needs numcrk + 1 entries: both
// CRACK's insertion and the caller's increment must come first. Positions 1, 1201 and 3001 give
// segments of 1200 and 1800. Without strength variation the position of a crack carries no
// meaning, and the slab is divided evenly.
void SPACING(double cov, crack_state& cracks) {
    // The vector grows but does not shrink, so readers must go by numcrk and not by its size.
    if (static_cast<int32_t>(cracks.z.size()) < cracks.numcrk) cracks.z.resize(cracks.numcrk);
    for (int32_t k = 0; k < cracks.numcrk; ++k)
        cracks.z[k] =
            cov <= 0.0 ? kSlabLength / cracks.numcrk : static_cast<double>(cracks.crkpos[k + 1] - cracks.crkpos[k]);
}

namespace {

// The names of the two debug files of each report period.
constexpr std::array<const char*, kPeriods> kPeriodFiles{"crcp_day01", "crcp_day02", "crcp_day03", "crcp_dayload",
                                                         "crcp_daycold"};
// Entry p of both name tables, of rptday_ and of the results belongs to the same report period.
constexpr std::array<const char*, kPeriods> kResponseFiles{"crcp_dayrsp01", "crcp_dayrsp02", "crcp_dayrsp03",
                                                           "crcp_dayrspload", "crcp_dayrspcold"};
constexpr const char* kDayVarsHeader =
    " dayidx min_tmp tmp_drop tnslstrng shrink cte mod pccstrmid stlstrscrk stlstrsmid stlstrsslp bndstrsslp "
    "fricstrsslp fricstrscrk bndlngth eamcrkspac crackwidth";
// The order is that of the columns in kDayVarsHeader, because MAIN_PROCESSOR prints the values by
// running index. A new value needs a place in both and a matching kDayVars.
enum DayVar {
    kMinTmp,
    kTmpDrop,
    kTnslStrng,
    kShrink,
    kCte,
    kMod,
    kPccStrMid,
    kStlStrsCrk,
    kStlStrsMid,
    kStlStrsSlp,
    kBndStrsSlp,
    kFricStrsSlp,
    kFricStrsCrk,
    kBndLngth,
    kEaMcrkSpac,
    kCrackWidth
};

// One run of the model: CRCPMCCAL's arguments and the storage its nested procedures share.
class Run {
public:
    // The arguments are held by reference or span, so they must outlive the object. The large
    // tables live in the engine context, not here.
    Run(const crcpmc_control& control, const crcpmc_concrete_steel& concrete, const crcpmc_friction& friction,
        const crcpmc_temperature& temperature, const crcpmc_fatigue& fatigue, crcpmc_results& results,
        const horizontal_geometry& hzgeo, std::span<const cement, 5> cmnt, std::span<const aggregate, 5> agg,
        std::span<const pcc_material, 5> pcc, const enviroment_info& env, const hourly_weatherdata& weather,
        const construction& cnstr, const toplayer_properties& index, const tmp_history& history)
        : control_(control),
          concrete_(concrete),
          friction_(friction),
          temperature_(temperature),
          fatigue_(fatigue),
          results_(results),
          hzgeo_(hzgeo),
          cmnt_(cmnt),
          agg_(agg),
          pcc_(pcc),
          env_(env),
          weather_(weather),
          cnstr_(cnstr),
          index_(index),
          history_(history),
          s_(engine_context().crcpmc) {}

    // execute returns early at many points after an error; closing here covers all of them.
    ~Run() { close_files(); }

    void execute();

private:
    // Inputs in model units.
    void copy_inputs();
    void open_files();
    void echo_inputs();
    void close_files();
    void PREPROCESS();
    void MAIN_PROCESSOR();
    // Lets pending events run and asks the host for a cancel; false when the run is to stop.
    bool poll_cancel();
    void day_step(int32_t run, int32_t slot, double age, double ft, double sigma);
    double SHRNKSTRAIN(double age, int32_t run);
    stress_inputs day_inputs(int32_t run, double age, double alpha_c, double shrink) const;
    void STATS_ANALYSIS();
    bool open_crack_in_tension(int32_t period, int32_t slot, float width, float steel) const;
    void STATCAL_4DAY(int32_t day, int32_t& classes, int32_t& segments, double& mean, double& sd);
    // A unit that was not opened yields a null pointer, which callers test where debug output may
    // be off.
    std::FILE* file(int32_t unit) const { return unit < 0 ? nullptr : debug::unit_file(unit); }
    // Slots count from 1 while the values of a slot count from 0. Slot ndays_ + 1 holds the cold
    // day.
    double& dayvar(int32_t slot, DayVar v) { return s_.dayvars[static_cast<size_t>(slot - 1) * kDayVars + v]; }
    double& spac(int32_t run, int32_t day, int32_t k) {
        return s_.spac[(static_cast<size_t>(run - 1) * kMaxDaySlots + (day - 1)) * kMaxSegments + (k - 1)];
    }
    int32_t& crkarray(int32_t run, int32_t day) {
        return s_.crkarray[static_cast<size_t>(run - 1) * kMaxDaySlots + (day - 1)];
    }

    const crcpmc_control& control_;
    const crcpmc_concrete_steel& concrete_;
    const crcpmc_friction& friction_;
    const crcpmc_temperature& temperature_;
    const crcpmc_fatigue& fatigue_;
    crcpmc_results& results_;
    const horizontal_geometry& hzgeo_;
    std::span<const cement, 5> cmnt_;
    std::span<const aggregate, 5> agg_;
    std::span<const pcc_material, 5> pcc_;
    const enviroment_info& env_;
    const hourly_weatherdata& weather_;
    const construction& cnstr_;
    const toplayer_properties& index_;
    const tmp_history& history_;
    CrcpmcState& s_;

    // Module values of the run.
    int32_t runs_ = 1, nstrn_ = 0, ndays_ = 0, daymin_ = 0, slots_ = 0;
    bool predicted_ = false, debug_ = false;
    // The tolerance arrives in percent and PREPROCESS turns it into a fraction.
    double tol_ = 0.05, mult_ = 1.0, cov_ = 0.0, ec_ = 0.0, fc_ = 0.0, h_ = 0.0;
    double pstl_ = 0.0, db_ = 0.0, fy_ = 0.0, es_ = 0.0, alpha_s_ = 0.0, kvalue_ = 0.0, k1_ = 0.0, k2_ = 0.0;
    double fmax_ = 0.0, delta_ = 0.0, curv_ = 1.0, curetemp_ = 0.0, loadday_ = 0.0, wheel_ = 0.0, radius_ = 0.0;
    double tmincold_ = 0.0, daycold_ = 0.0, wheelstress_ = 0.0;
    // The strength table: the first nstrn_ entries are valid, and mean_strength expects the ages
    // in rising order.
    std::array<double, kStrengthPoints> tenson_{}, ageu_{};
    // Temperature drop below the curing temperature, with day d at index d - 1 and the cold day at
    // daymin_ - 1.
    std::array<double, kDropDays> dt_{};
    // Indexed by day slot from 1, hence the extra element; index 0 is not used.
    std::array<double, kMaxDaySlots + 1> cte_{};
    std::array<int32_t, kPeriods> rptday_{};
    std::vector<double> strength_ = std::vector<double>(kStations), stress_ = std::vector<double>(kStations),
                        margin_ = std::vector<double>(kStations);
    std::vector<double> profile_ = std::vector<double>(static_cast<size_t>(kStations) * kStationValues);
    // Carried from day to day within a run, since cracks do not close up again. After the last run
    // it still holds that run's final pattern, which STATS_ANALYSIS solves once more.
    crack_state cracks_;
    stress_results last_{};
    // Mean spacing, age and shrinkage of the latest day_step. After MAIN_PROCESSOR they describe
    // the cold day of the last run and so match cracks_.
    double last_mean_ = 0.0, last_age_ = 0.0, last_shrink_ = 0.0;
    // Statistics.
    std::array<double, kMaxDaySlots> avg_{};
    // Working space for one report period: STATCAL_4DAY refills it, so the values must be copied
    // out before the next period.
    std::array<double, kClasses> freq_inc_{}, freq_cum_{}, lower_{}, upper_{};
    // Debug units.
    int32_t out_ = -1, shrnk_ = -1, rndm_ = -1, dayvars_ = -1, resp_ = -1;
    std::array<int32_t, kPeriods> dayfile_{-1, -1, -1, -1, -1}, rspfile_{-1, -1, -1, -1, -1};
};

// The stages depend on each other in this order: copied inputs, derived values, crack patterns,
// statistics. The results are cleared first, so an early failure does not leave those of a
// previous call in place.
void Run::execute() {
    results_ = crcpmc_results{};
    s_.begin_model_run();
    // PREPROCESS already writes into the day table, so the tables are sized before any stage runs.
    s_.size_tables();
    copy_inputs();
    if (ORF_ERR()) return;
    // Echoing comes before PREPROCESS, so the listing shows the cold day as it was given and not
    // as it is adjusted later.
    if (debug_) {
        open_files();
        if (ORF_ERR()) return;
        echo_inputs();
    }
    PREPROCESS();
    if (ORF_ERR()) return;
    MAIN_PROCESSOR();
    if (ORF_ERR()) return;
    STATS_ANALYSIS();
    if (ORF_ERR()) return;
    if (std::FILE* f = file(out_))
        std::fprintf(f, kFrictionSummaryFormat, s_.stress_calls, s_.friction_open);
    report_convergence();
    if (ORF_ERR()) return;
    // Punchout option 1: nothing is computed; the reserved results stay zero.
}

// Brings the inputs to the units of the model: percent to fractions, ksi to psi and microstrains
// to strains. It also checks the counts that later loops use as table indices.
void Run::copy_inputs() {
    const char* routine = "copy_inputs_2_locals";
    runs_ = control_.i_mcruns;
    tol_ = control_.x_closuretol;
    debug_ = control_.l_debug != 0;
    nstrn_ = concrete_.nstrn;
    h_ = concrete_.x_thick;
    cov_ = concrete_.x_cov;
    ec_ = concrete_.x_mod;
    fc_ = concrete_.x_fc;
    mult_ = concrete_.x_strnmult;
    // With a count of zero or less nothing is copied, and PREPROCESS predicts the table from the
    // compressive strength.
    if (nstrn_ >= 2) {
        if (bound_failure(nstrn_ > kStrengthPoints, "b4%tenson bound exceeded", routine)) return;
        if (bound_failure(nstrn_ > kStrengthPoints, "ageu bound exceeded", routine)) return;
        for (int32_t i = 0; i < nstrn_; ++i) {
            tenson_[i] = concrete_.x_tenson[i];
            ageu_[i] = concrete_.x_ageu[i];
        }
    }
    // A steel content of 0.6 percent becomes 0.006.
    pstl_ = concrete_.x_pstl / 100.0;
    db_ = concrete_.x_bardia;
    fy_ = concrete_.x_yield * 1000.0;
    es_ = concrete_.x_stlmod * 1000.0;
    alpha_s_ = concrete_.x_stlcte * 1e-6;
    kvalue_ = concrete_.x_kvalue;
    k1_ = concrete_.x_k1;
    k2_ = concrete_.x_k2;
    fmax_ = friction_.x_fmax;
    delta_ = friction_.x_move;
    curv_ = friction_.x_curv;
    curetemp_ = friction_.x_curetemp;
    loadday_ = friction_.x_loadday;
    wheel_ = friction_.x_wheelload;
    radius_ = friction_.x_wheelradius;
    ndays_ = temperature_.ndays;
    tmincold_ = temperature_.x_tmincold;
    daycold_ = temperature_.x_daycold;
    if (bound_failure(runs_ < 1 || runs_ > kMaxRuns, "i_crkarray,dim=1 bound exceeded", routine)) return;
    // The day count bounds the reads of the daily minimum temperatures, so it is tested before
    // PREPROCESS loops over them.
    if (bound_failure(ndays_ < 1 || ndays_ > kCrcpTempDays, "i_crkarray,dim=2 bound exceeded", routine)) return;
}

// Opens the debug files one after another. After the first failure the remaining opens are skipped
// and their units stay at -1, so close_files touches just those that were opened.
void Run::open_files() {
    // The path is a fixed-length field, so its full size is passed and not a length found from a
    // terminator.
    const std::string_view folder(control_.c_path, sizeof control_.c_path);
    const auto open = [&](const char* stem, int32_t& unit) {
        if (!ORF_ERR()) debug::FILE_OPEN(folder, stem, unit, 1, 1, 2);
    };
    if (!ORF_ERR()) debug::FILE_OPEN(folder, kDebugOutStem, out_, 1, 1, 2);
    open("crcpmcshrnk", shrnk_);
    open("crcpmcrndm", rndm_);
    for (int32_t p = 0; p < kPeriods; ++p) {
        open(kPeriodFiles[p], dayfile_[p]);
        open(kResponseFiles[p], rspfile_[p]);
    }
    open("crcp_dayvars", dayvars_);
    open("crcp_resp", resp_);
    if (ORF_ERR()) return;
    // Written here once because the shrinkage lines follow later, one call at a time, from
    // SHRNKSTRAIN.
    std::fprintf(file(shrnk_), "%s\n", kShrinkageTraceHeader);
}

// Requires open files, since the handle is not tested. Values already converted by copy_inputs are
// turned back into their input units for printing.
void Run::echo_inputs() {
    std::FILE* f = file(out_);
    std::fprintf(f, "**** CRCPMC Analysis ****\n\n crack number and spacing prediction\n");
    std::fprintf(f, " random number seed    = %d\n number of runs        = %d\n", control_.i_seed, runs_);
    std::fprintf(f, "\n steel properties\n percent reinforcement = %10.4f\n", pstl_ * 100.0);
    std::fprintf(f, " bar diameter          = %10.4f inches\n yield stress          = %10.4f ksi\n", db_, fy_ / 1000.0);
    std::fprintf(f, " elastic modulus       = %10.1f ksi\n thermal coefficient   = %10.4f microstrains/deg.f\n",
                 es_ / 1000.0, alpha_s_ * 1e6);
    std::fprintf(f, " type of longitudinal reinforcement is deformed bars\n");
    std::fprintf(f, "\n concrete properties\n slab thickness      = %10.4f\n thermal coefficient = %10.4f\n", h_,
                 static_cast<double>(concrete_.x_cte));
    std::fprintf(f, " total shrinkage     = %10.4f\n compressive strength= %10.2f\n elastic modulus     = %10.1f\n",
                 static_cast<double>(concrete_.x_totshrink), fc_, ec_);
    std::fprintf(f, "### note: PCC CTE is handled by pcc_cte_drv and reported in dayvals \n");
    std::fprintf(f, "### note: PCC shrinkage is handled by pcc_shrnk_jhbp_drv and reported in dayvals \n");
    std::fprintf(f, "\n variation of concrete\n tensile strength\n coefficient of variation = %10.4f\n", cov_);
    std::fprintf(f, "\n slab-base friction characteristics\n maximum friction force= %10.4f lb/inch width/inch depth\n",
                 fmax_);
    std::fprintf(f, " movement at sliding   = %10.6f inches\n curvature             = %10.4f\n", delta_, curv_);
    std::fprintf(f, " curing temperature=%10.4f\n", curetemp_);
    std::fprintf(f, "\n temperature data\n");
    for (int32_t d = 1; d <= ndays_; ++d)
        std::fprintf(f, "%5d%12.4f\n", d, static_cast<double>(temperature_.x_tmin[d - 1]));
    std::fprintf(f, " days before concrete gains\n full strength                      = %d\n", ndays_);
    std::fprintf(
        f, " minimum temperature expected after\n concrete gains full strength       = %10.4f degrees fahrenheit\n",
        tmincold_);
    std::fprintf(f, "days before\n reaching min. temp.    = %10.4f\n", daycold_);
    std::fprintf(f, "\n iteration and tolerance control \n maximum allowable number of iterations= %d\n",
                 control_.i_maxiter);
    if (fatigue_.i_punchout == 1) {
        std::fprintf(f, "\n concrete fatigue characteristics\nflexural strength of concrete = %10.4f\n",
                     static_cast<double>(fatigue_.x_flex));
        std::fprintf(f, "coefficient a in fatigue eqn. = %10.4f\ncoefficient b in fatigue eqn. = %10.4f\n",
                     static_cast<double>(fatigue_.x_a), static_cast<double>(fatigue_.x_b));
        std::fprintf(f, "c.o.v. of concrete fatigue    = %10.4f\n", static_cast<double>(fatigue_.x_cov));
    } else {
        std::fprintf(f, "user selects not to predict punchout\n");
    }
}

// Each unit is reset to -1 after closing, so a repeated call does nothing.
void Run::close_files() {
    for (int32_t* unit : {&out_, &shrnk_, &rndm_, &dayvars_, &resp_}) {
        if (*unit >= 0) debug::FILE_CLOSE(*unit);
        *unit = -1;
    }
    for (auto* units : {&dayfile_, &rspfile_})
        for (int32_t& unit : *units) {
            if (unit >= 0) debug::FILE_CLOSE(unit);
            unit = -1;
        }
}

// Fills in defaults and derives what stays the same for all runs: the strength table, temperature
// drops, wheel stress, thermal coefficients and report days. Later steps use earlier ones, so the
// order matters.
void Run::PREPROCESS() {
    const char* routine = "preprocess";
    // The default is set in percent, before the conversion: an input of 0 becomes 5 and then 0.05,
    // and an input of 2 becomes 0.02.
    if (tol_ <= 0.0) tol_ = 5.0;
    tol_ *= 0.01;
    if (mult_ <= 0.0) mult_ = 1.0;
    // The multiplier has its default by now, which the prediction needs; a multiplier of zero
    // would give zero strengths.
    if (nstrn_ <= 0) {
        predicted_ = true;
        nstrn_ = kStrengthPoints;
        predicted_tensile_strengths(fc_, mult_, ageu_, tenson_);
    }
    // The cold day may not precede the end of the daily temperatures. With 28 days and a cold day
    // of 20 it moves to day 29; a cold day of 60 stays.
    if (static_cast<double>(ndays_) > daycold_) daycold_ = ndays_ + 1;
    for (int32_t i = 1; i <= ndays_; ++i) dt_[i - 1] = curetemp_ - temperature_.x_tmin[i - 1];
    // A fractional cold day is cut to its whole day, 60.5 to 60, to serve as an index into dt_.
    daymin_ = static_cast<int32_t>(std::trunc(daycold_));
    if (bound_failure(OUTOFBND1D(dt_, daymin_), "b3%dt bound exceeded", routine)) return;
    // This follows the daily loop so that the cold-day drop is the value that remains. A curing
    // temperature of 90 and a minimum of 20 give a drop of 70.
    dt_[daymin_ - 1] = curetemp_ - tmincold_;
    // The relative stiffness l comes first because the Westergaard stresses depend on it. Just the
    // interior stress is kept; without a wheel load wheelstress_ stays 0 and adds nothing later.
    if (friction_.l_wheelload != 0) {
        double l = 0.0;
        JCP_RELTSTIFF(ec_, h_, 0.15, kvalue_, l);
        if (ORF_ERR()) return APPEND_TRAIL(routine);
        double edge = 0.0, interior = 0.0, corner = 0.0;
        WESTRGRD(1, h_, ec_, 0.15, kvalue_, l, radius_, 2.0 * wheel_, edge, interior, corner);
        if (ORF_ERR()) return APPEND_TRAIL(routine);
        wheelstress_ = interior;
    }
    const int32_t pccidx = index_.i_toppccidx;
    if (pccidx < 1 || pccidx > 5) {
        LOG_ORFERR("i_pccidx is not within range", routine, kRoutineError, SeveritySomeFailure);
        return;
    }
    const hydration_parameters& hyd = pcc_[pccidx - 1].t_hydrparam;
    double tref = hyd.x_tmpref;
    // EQUIVAGE gets the daily temperature in degrees Celsius, so the reference temperature must be
    // in the same unit.
    if (hyd.i_tmprefunit != units::kDegC) {
        orf_unitcv::UNCV_DRVDP(hyd.i_tmprefunit, units::kDegC, tref);
        if (ORF_ERR()) return APPEND_TRAIL(routine);
    }
    const double acteng = hyd.x_1pkhydrcnsts[idx_hydracteng - 1];
    // The equivalent age needs a positive activation energy in joules per mole; a value in another
    // unit is refused and not converted.
    if (acteng < kEpsilonSingle || hyd.i_hydrcnstsunit[idx_hydracteng - 1] != units::kJoulePerMole) {
        LOG_ORFERR("t_pcc(i_pccidx)%t_hydrparam%x_1pkhydrcnsts(idx_hydracteng) < epsilon(1.)", routine, kRoutineError,
                   SeveritySomeFailure);
        return;
    }
    double te = 0.0;
    // Equivalent age builds up in steps of 24 hours. It is raised before the thermal coefficient
    // is asked for, so each coefficient belongs to the end of its day.
    for (int32_t d = 1; d <= 3; ++d) {
        // A minimum of 50 degrees Fahrenheit becomes 10 degrees Celsius.
        const double tc = (temperature_.x_tmin[d - 1] - 32.0) * 5.0 / 9.0;
        double dte = 0.0;
        if (EQUIVAGE(tc, tref, acteng, 24.0, te, dte) != 1 || ORF_ERR()) return APPEND_TRAIL(routine);
        te += dte;
        double cte = 0.0;
        if (PCC_CTE_DRV(pccidx, te, agg_, pcc_, cte) != 1 || ORF_ERR()) return APPEND_TRAIL(routine);
        // Changes the coefficient from per degree Celsius to per degree Fahrenheit, so that 9
        // becomes 5, to match the temperature drops. The value is rounded to single precision on
        // purpose of storage in the double table.
        cte_[d] = static_cast<double>(static_cast<float>(cte * 5.0 / 9.0));
    }
    // From day 4 on, the cold-day slot included, the coefficient of day 3 is kept.
    for (int32_t d = 4; d <= ndays_ + 1; ++d) cte_[d] = cte_[3];
    // These are slots, not ages: the last entry points to the cold-day slot behind the daily ones.
    // A load day of 14.4 is rounded to slot 14.
    rptday_ = {1, 2, 3, static_cast<int32_t>(std::lround(loadday_)), ndays_ + 1};
    for (int32_t d = 1; d <= ndays_; ++d) {
        dayvar(d, kMinTmp) = temperature_.x_tmin[d - 1];
        dayvar(d, kTmpDrop) = dt_[d - 1];
    }
    dayvar(ndays_ + 1, kMinTmp) = tmincold_;
    dayvar(ndays_ + 1, kTmpDrop) = dt_[daymin_ - 1];
}

// Shrinkage is taken at the end of calendar day k. With i_cnstrhour = 10, day 1 lies 24 - 10 = 14
// hours after construction and day 2 lies 38 hours after it. Returns a strain, or 0 after an
// error, so callers must test ORF_ERR.
double Run::SHRNKSTRAIN(double age, int32_t run) {
    const int32_t k = static_cast<int32_t>(std::lround(age));
    const int32_t hour = CORRECT_HOUROFYEAR(env_.i_leapyrflg, cnstr_.i_cnstrhouryr + 24 * k - cnstr_.i_cnstrhour);
    const double hours = 24.0 * k - cnstr_.i_cnstrhour;
    // Set time and set temperature come from the surface node in the last temperature record.
    const nodal_properties& node = history_.t_recnode[kTmpRecords - 1][0];
    double result = 0.0;
    std::optional<int32_t> unit;
    // Shrinkage depends on the day and not on the run, so tracing run 1 is enough and later runs
    // would repeat its lines.
    if (run == 1 && shrnk_ >= 0) unit = shrnk_;
    PCC_SHRNK_JHBP_DRV(hour, hours, node.d_settime, node.d_settemp, fc_, hzgeo_, cmnt_, pcc_, weather_, cnstr_, index_,
                       result, control_.l_debug, unit);
    if (ORF_ERR()) {
        APPEND_TRAIL("shrnkstrain");
        return 0.0;
    }
    // The driver's result is in microstrains.
    return result * 1e-6;
}

// Gathers the inputs of one stress solution. day_step and the cold-day solution of STATS_ANALYSIS
// share it, so both solve with the same material, steel and friction data.
stress_inputs Run::day_inputs(int32_t run, double age, double alpha_c, double shrink) const {
    stress_inputs in;
    in.maxiter = control_.i_maxiter;
    in.run = run;
    in.age = age;
    in.ec = ec_;
    in.tol = tol_;
    in.k1 = k1_;
    in.k2 = k2_;
    in.dt = dt_;
    in.db = db_;
    in.p = pstl_;
    in.alpha_c = alpha_c;
    in.alpha_s = alpha_s_;
    in.eps_sh = shrink;
    in.fmax = fmax_;
    in.delta = delta_;
    in.curv = curv_;
    in.h = h_;
    in.es = es_;
    return in;
}

// Advances one run by one day. It solves the stresses, adds the worst crack and solves again until
// no station cracks, then stores the pattern. cracks_ comes in with the cracks of earlier days and
// must hold a nonzero numcrk, because the mean spacing divides by it.
void Run::day_step(int32_t run, int32_t slot, double age, double ft, double sigma) {
    const double alpha_c = cte_[slot] * 1e-6;
    const double shrink = SHRNKSTRAIN(age, run);
    if (ORF_ERR()) return;
    // A run uses the same deviates on all its days, so a weak station stays weak as the concrete
    // gains strength. With ft = 400, sigma = 40 and a deviate of -1.5 the strength is 340.
    for (int32_t j = 0; j < kStations; ++j)
        strength_[j] = ft + sigma * s_.rndnum[static_cast<size_t>(run - 1) * kStations + j];
    const stress_inputs in = day_inputs(run, age, alpha_c, shrink);
    double mean = 0.0;
    // A pass adds at most one crack and no station cracks twice, so the number of stations ends
    // the loop well before this limit.
    for (int32_t pass = 0; pass < 10000; ++pass) {
        mean = kSlabLength / cracks_.numcrk;
        STRESS1(in, cracks_, mean, strength_, stress_, profile_, last_, file(out_));
        if (ORF_ERR()) return;
        // Leaving here means the stresses in last_ and profile_ belong to the final pattern, since
        // no crack was added after they were solved.
        if (CRACK(loadday_, wheelstress_, age, cracks_, strength_, stress_, margin_) == -2) break;
        // SPACING reads the new count, so the increment comes first.
        cracks_.numcrk += 1;
        SPACING(cov_, cracks_);
    }
    if (!store_segments(s_, run, slot, cracks_)) return;
    last_mean_ = mean;
    last_age_ = age;
    last_shrink_ = shrink;
    // Run 1 stands for the slab in the reported day values and station profiles; other runs
    // contribute their crack spacings alone.
    if (run != 1) return;
    const bool loaded = age > loadday_ - 1.0;
    dayvar(slot, kTnslStrng) = ft;
    dayvar(slot, kShrink) = shrink;
    dayvar(slot, kCte) = cte_[slot];
    dayvar(slot, kMod) = last_.mod;
    // CRACK added the wheel stress to stress_ but not to last_, so it is added here as well to
    // report the loaded slab.
    dayvar(slot, kPccStrMid) = last_.pccstrmid + (loaded ? wheelstress_ : 0.0);
    dayvar(slot, kStlStrsCrk) = last_.stlstrscrk;
    dayvar(slot, kStlStrsMid) = last_.stlstrsmid;
    dayvar(slot, kStlStrsSlp) = last_.stlstrsslp;
    dayvar(slot, kBndStrsSlp) = last_.bndstrsslp;
    dayvar(slot, kFricStrsSlp) = last_.fricstrsslp;
    dayvar(slot, kFricStrsCrk) = last_.fricstrscrk;
    dayvar(slot, kBndLngth) = last_.bndlngth;
    dayvar(slot, kEaMcrkSpac) = mean / 12.0;
    dayvar(slot, kCrackWidth) = last_.width;
    double* resp = s_.stnresp.data() + static_cast<size_t>(slot - 1) * kStations * kStationValues;
    // The profile may cover fewer stations than the table row. Clearing the row first leaves zeros
    // behind the profile, and STATS_ANALYSIS uses them as the end mark when printing.
    std::fill(resp, resp + static_cast<size_t>(kStations) * kStationValues, 0.0);
    std::copy(profile_.begin(), profile_.begin() + static_cast<size_t>(last_.profile_stations) * kStationValues, resp);
    if (loaded)
        for (int32_t j = 0; j < last_.profile_stations; ++j)
            resp[static_cast<size_t>(j) * kStationValues + 3] += wheelstress_;
}

// Linear interpolation of the strength table at age t, extrapolated along the last interval.
double mean_strength(std::span<const double> ages, std::span<const double> strengths, int32_t n, double t) {
    // Finds the first table age not below t. Beyond the last age i stays at n, so the last
    // interval is extended. In the predicted table for fc = 4000, day 4 lies between 292 at day 3
    // and 345 at day 5 and gets about 319.
    int32_t i = n;
    for (int32_t k = 1; k <= n; ++k)
        if (t <= ages[k - 1]) {
            i = k;
            break;
        }
    // At or before the first table age there is no interval to the left, and the first strength is
    // used as it is.
    double ft = strengths[0];
    if (i > 1)
        ft = strengths[i - 2] + (t - ages[i - 2]) * (strengths[i - 1] - strengths[i - 2]) / (ages[i - 1] - ages[i - 2]);
    // Extending a falling last interval could go below zero, so the result is cut at 0.
    return ft > 0.0 ? ft : 0.0;
}

// Each run takes one slab with its own random strengths through the daily temperatures and then to
// the cold day. The days must follow in order because each one starts from the cracks of the one
// before.
void Run::MAIN_PROCESSOR() {
    const char* routine = "main_processor";
    for (int32_t run = 1; run <= runs_; ++run) {
        if (!poll_cancel()) return APPEND_TRAIL(routine);
        if (std::FILE* f = file(out_)) std::fprintf(f, "running problem no. %d of %d\n", run, runs_);
        // Cracks carry over between days but must not carry over between runs.
        cracks_.restart();
        // The generator carries on from its state; never seeded, it takes the time of day.
        s_.seed = s_.generator.seed();
        (void)s_.generator.setSeed(s_.seed);
        std::span<double> deviates(s_.rndnum.data() + static_cast<size_t>(run - 1) * kStations, kStations);
        // The deviates go into the run's own row, where day_step finds them and the debug listing
        // can print them afterwards.
        s_.generator.normals(deviates);
        // A seed of 0 says nothing about the numbers drawn, so the seed now held by the generator
        // is recorded in its place.
        if (s_.seed == 0) s_.seed = s_.generator.seed();
        for (int32_t d = 1; d <= ndays_; ++d) {
            if (!poll_cancel()) return APPEND_TRAIL(routine);
            const double t = d;
            const double ft = mean_strength(ageu_, tenson_, nstrn_, t);
            // The coefficient of variation is in percent.
            day_step(run, d, t, ft, ft * cov_ / 100.0);
            if (ORF_ERR()) return APPEND_TRAIL(routine);
        }
        // The cold day uses the slot right after the daily ones, whatever its age: with 28 days
        // and a cold day of 60, slot 29 holds age 60.
        const int32_t slot = ndays_ + 1;
        if (nstrn_ <= 0) {
            LOG_ORFERR("nstrn should be > 0 by input or prediction", routine, kRoutineError, SeveritySomeFailure);
            return;
        }
        const double t = daycold_;
        // Strength grows slowly past 28 days: at t = 28 the factor is 1, and at t = 280 it is the
        // root of 1.1972, about 1.094. PREPROCESS keeps t at 1 or more, so the root has a positive
        // argument.
        const double ft = tenson_[nstrn_ - 1] * std::sqrt(1.0 + 0.1972 * std::log10(t / 28.0));
        if (bound_failure(cracks_.numcrk == 0, "b1%i_numcrk == 0 causing divided-by-zero", routine)) return;
        if (!poll_cancel()) return APPEND_TRAIL(routine);
        day_step(run, slot, t, ft, ft * cov_ / 100.0);
        if (ORF_ERR()) return APPEND_TRAIL(routine);
    }
    // Set after all runs are done; STATS_ANALYSIS takes its day loop and its test for reached
    // periods from it.
    slots_ = ndays_ + 1;
    if (!debug_) return;
    std::FILE* f = file(out_);
    std::fprintf(f, "crackspacings for all cracks (ft)\n");
    for (int32_t run = 1; run <= runs_; ++run) {
        std::fprintf(f, "prob = %d\n", run);
        for (int32_t d = 1; d <= slots_; ++d) {
            std::fprintf(f, "day idx : %d Num cracks : %d\n", d, crkarray(run, d));
            for (int32_t k = 1; k <= crkarray(run, d); ++k) std::fprintf(f, " %10.4f", spac(run, d, k) / 12.0);
            std::fprintf(f, "\n");
        }
    }
    std::FILE* v = file(dayvars_);
    std::fprintf(v, "%s\n", kDayVarsHeader);
    for (int32_t d = 1; d <= slots_; ++d) {
        std::fprintf(v, "%7d", d);
        for (int32_t k = 0; k < kDayVars; ++k) std::fprintf(v, " %14.6e", dayvar(d, static_cast<DayVar>(k)));
        std::fprintf(v, "\n");
    }
    for (int32_t p = 0; p < kPeriods; ++p) {
        std::FILE* r = file(rspfile_[p]);
        const int32_t d = rptday_[p];
        std::fprintf(r, "dist tnsilstg mvcon mvstl stscon stsstl stsbnd fric\n");
        // A load day outside the slots has no profile, and its file keeps just the header.
        if (d < 1 || d > slots_) continue;
        const double* resp = s_.stnresp.data() + static_cast<size_t>(d - 1) * kStations * kStationValues;
        for (int32_t j = 0; j < kStations; ++j) {
            std::fprintf(r, "%6d", j);
            for (int32_t k = 0; k < kStationValues; ++k)
                std::fprintf(r, " %14.6e", resp[static_cast<size_t>(j) * kStationValues + k]);
            std::fprintf(r, "\n");
        }
    }
    std::FILE* rn = file(rndm_);
    std::fprintf(rn, "** CRCP Random numbers **\nseed  = %d\nrandom numbers (first 10 runs X 3001 numbers) \n",
                 s_.seed);
    // The listing stops at ten runs, and fewer runs end it sooner.
    for (int32_t run = 1; run <= std::min(runs_, 10); ++run) {
        for (int32_t j = 0; j < kStations; ++j)
            std::fprintf(rn, "%12.6f%s", s_.rndnum[static_cast<size_t>(run - 1) * kStations + j],
                         (j + 1) % 10 ? "" : "\n");
        std::fprintf(rn, "\n");
    }
}

// Without a cancel host just the pending events are handled and the run goes on. With one, a
// cancel shows up as the engine's error state, which is why the result comes from ORF_ERR.
bool Run::poll_cancel() {
    if (s_.cancel_host == 0) {
        ui_doevent();
        return true;
    }
    DOEVENT_CHECKCANCEL(&s_.cancel_host);
    return !ORF_ERR();
}

// Sorts the segments of all runs on one day into half-foot classes and forms their frequencies,
// mean and deviation. The class tables are left in the members for the caller, and avg_ must be
// filled beforehand.
void Run::STATCAL_4DAY(int32_t day, int32_t& classes, int32_t& segments, double& mean, double& sd) {
    const char* routine = "statcal_4day";
    classes = 0;
    segments = 0;
    mean = sd = 0.0;
    if (bound_failure(runs_ > kMaxRuns, "i_crkarray,dim=1 bound exceeded", routine)) return;
    if (bound_failure(day < 1 || day > kMaxDaySlots, "i_crkarray,dim=2 bound exceeded", routine)) return;
    if (bound_failure(day < 1 || day > kMaxDaySlots, "spac,dim=2 bound exceeded ", routine)) return;
    double smax = 0.0;
    for (int32_t r = 1; r <= runs_; ++r) {
        if (bound_failure(crkarray(r, day) > kMaxSegments, "spac,dim=3 bound exceeded", routine)) return;
        for (int32_t k = 1; k <= crkarray(r, day); ++k) smax = std::max(smax, spac(r, day, k) / 12.0);
    }
    // Two classes per foot, up to the next whole foot: a longest segment of 5.3 ft gives 12
    // classes. The longest segment always falls into one of them, so none is lost at the top.
    const int32_t n = 2 * static_cast<int32_t>(std::trunc(smax + 1.0));
    if (bound_failure(n > kClasses, "d_freq_inc,dim=1 bound exceeded ", routine)) return;
    std::array<int32_t, kClasses + 1> count{};  // class 0 (below 3 inches) is kept apart
    for (int32_t r = 1; r <= runs_; ++r)
        for (int32_t k = 1; k <= crkarray(r, day); ++k) {
            // Rounds to the nearest multiple of 6 inches: 30 inches give 5.5, cut to class 5,
            // which spans 2.25 to 2.75 ft.
            const int32_t c = static_cast<int32_t>(std::trunc(spac(r, day, k) / 6.0 + 0.5));
            if (bound_failure(c > kClasses, "i_numcrk4cls bound exceeded ", routine)) return;
            ++count[c];
        }
    // Class 0 is left out of the total, so the percentages of the reported classes add up to 100
    // whenever there are any segments in them.
    int32_t total = 0;
    for (int32_t c = 1; c <= n; ++c) total += count[c];
    classes = n;
    freq_inc_.fill(0.0);
    freq_cum_.fill(0.0);
    double cum = 0.0;
    for (int32_t c = 1; c <= n; ++c) {
        // Classes are centred on half feet: class 1 runs from 0.25 to 0.75 ft.
        upper_[c - 1] = 0.5 * c + 0.25;
        lower_[c - 1] = upper_[c - 1] - 0.5;
        // A day no run reached has no segments: its frequencies are 0.
        freq_inc_[c - 1] = total > 0 ? 100.0 * count[c] / total : 0.0;
        cum += freq_inc_[c - 1];
        freq_cum_[c - 1] = cum;
    }
    // Unlike the frequencies, the mean and the deviation include the segments shorter than 3
    // inches. The tables are in inches and the statistics in feet.
    mean = avg_[day - 1] / 12.0;
    double sum = 0.0;
    int32_t N = 0;
    for (int32_t r = 1; r <= runs_; ++r)
        for (int32_t k = 1; k <= crkarray(r, day); ++k) {
            const double e = spac(r, day, k) / 12.0 - mean;
            sum += e * e;
            ++N;
        }
    segments = N;
    // With a single segment the deviation has no value: 0 is reported.
    sd = N > 1 ? std::sqrt(sum / (N - 1)) : 0.0;
    // The first two counts differ by the number of segments in class 0.
    if (std::FILE* f = file(out_)) {
        std::fprintf(f, "*** check if crack numbers are tallied ***\n");
        std::fprintf(f, "total number of cracks (from crack array) : %d\n", N);
        std::fprintf(f, "total number of cracks (from crack class) : %d\n", total);
        std::fprintf(f, "total number of crack classes             : %d\n", n);
        std::fprintf(f, "sum of incremental freqencies             : %10.4f\n", cum);
        std::fprintf(f, "final accumulated freqencies              : %10.4f\n", n > 0 ? freq_cum_[n - 1] : 0.0);
    }
}

// An open crack (a positive width) pulls its bar: a steel stress below zero there is a bar in
// compression across a gap, which no solution of the slab can give. Such a period ends the run
// with its day and both values instead of reaching the results.
bool Run::open_crack_in_tension(int32_t period, int32_t slot, float width, float steel) const {
    // Periods without a crack are not judged, and a steel stress of exactly zero passes.
    if (width == kNoCrack || !(width > 0.0f) || !(steel < 0.0f)) return true;
    // Days 1 to 3 name themselves; the load day and the cold day give their day as well.
    static constexpr const char* kNames[kPeriods] = {"day 1", "day 2", "day 3", "the load day", "the cold day"};
    char where[48];
    // The cold-day slot is a table position and not a day, so the message gives daymin_ for it.
    if (period < 3) std::snprintf(where, sizeof where, "%s", kNames[period]);
    else std::snprintf(where, sizeof where, "%s (day %d)", kNames[period], slot > ndays_ ? daymin_ : slot);
    char text[160];
    std::snprintf(text, sizeof text, "steel stress below zero at an open crack: %.0f psi, width %.4f in, on %s",
                  static_cast<double>(steel), static_cast<double>(width), where);
    LOG_ORFERR(text, "stats_analysis", kRoutineError, SeverityFatal);
    return false;
}

// Turns the stored patterns into the results of the five periods. Spacing distributions and
// deviations draw on all runs, while the other summary values come from run 1.
void Run::STATS_ANALYSIS() {
    const char* routine = "stats_analysis";
    // All averages are needed before the period loop, since STATCAL_4DAY takes its mean from them.
    for (int32_t d = 1; d <= slots_; ++d) {
        double sum = 0.0;
        int32_t count = 0;
        for (int32_t r = 1; r <= runs_; ++r) {
            for (int32_t k = 1; k <= crkarray(r, d); ++k) sum += spac(r, d, k);
            count += crkarray(r, d);
        }
        avg_[d - 1] = count > 0 ? sum / count : 0.0;
    }
    for (int32_t p = 0; p < kPeriods; ++p) {
        const int32_t d = rptday_[p];
        if (std::FILE* f = file(out_)) std::fprintf(f, "<< report day index >> %d\n", d);
        int32_t classes = 0, segments = 0;
        double mean = 0.0, sd = 0.0;
        // Must come before the copies below, which read the class tables it fills.
        STATCAL_4DAY(d, classes, segments, mean, sd);
        if (ORF_ERR()) return APPEND_TRAIL(routine);
        crcpmc_distribution& inc = results_.incremental[p];
        crcpmc_distribution& cum = results_.cumulative[p];
        inc.n = cum.n = classes;
        for (int32_t c = 0; c < classes; ++c) {
            inc.x_lower[c] = cum.x_lower[c] = static_cast<float>(lower_[c]);
            inc.x_upper[c] = cum.x_upper[c] = static_cast<float>(upper_[c]);
            inc.x_freq[c] = static_cast<float>(freq_inc_[c]);
            cum.x_freq[c] = static_cast<float>(freq_cum_[c]);
        }
        const bool reached = d >= 1 && d <= slots_;
        // Run 1 gives the period's values; a day on which its slab has no crack has none (the
        // solution of the uncracked slab gives a "width" of the slab's ends and no steel stress).
        const bool cracked = reached && crkarray(1, d) > 1;
        bool anyCrack = false;
        // The deviation covers all runs, so one cracked run is enough to report it even if run 1
        // has no crack. Testing reached in the loop condition keeps an unreached day from being
        // used as an index.
        for (int32_t r = 1; reached && r <= runs_; ++r) anyCrack = anyCrack || crkarray(r, d) > 1;
        float* summary = results_.summary[p].x_value;
        // Three outcomes: 0 for a period that was not reached, kNoCrack for a reached day on which
        // run 1 is uncracked, and otherwise the stored value.
        const auto of_run1 = [&](DayVar v) {
            if (!reached) return 0.0f;
            return cracked ? static_cast<float>(dayvar(d, v)) : kNoCrack;
        };
        summary[0] = of_run1(kEaMcrkSpac);
        summary[1] = reached && !anyCrack ? kNoCrack : static_cast<float>(sd);
        summary[2] = of_run1(kCrackWidth);
        summary[3] = of_run1(kStlStrsCrk);
        summary[4] = of_run1(kBndLngth);
        if (p == kPeriods - 1 && control_.i_crkwdthmthd == 1 && cracked) {
            // The cold-day crack width at the crack-width temperature, on the last run's pattern.
            dt_[daymin_ - 1] = curetemp_ - control_.x_crkwdthtmp;
            // The inputs are built after dt_ has changed so that they carry the new drop. Age,
            // shrinkage and pattern all come from the last run and belong together. Changing dt_
            // is harmless here because this is the last period.
            const stress_inputs in = day_inputs(0, last_age_, cte_[slots_] * 1e-6, last_shrink_);
            stress_results width{};
            STRESS1(in, cracks_, last_mean_, strength_, stress_, profile_, width, file(out_));
            if (ORF_ERR()) return APPEND_TRAIL(routine);
            // The stored day value is replaced too, so that it agrees with the summary.
            dayvar(slots_, kCrackWidth) = width.width;
            summary[2] = static_cast<float>(width.width);
        }
        // Placed after the width may have been replaced, so the check sees the values that are
        // reported.
        if (!open_crack_in_tension(p, d, summary[2], summary[3])) return;
        if (std::FILE* f = file(dayfile_[p])) {
            std::fprintf(f, "crkrng_lo crkrng_hi freq_inc freq_cum\n%d\n", classes);
            for (int32_t c = 0; c < classes; ++c)
                std::fprintf(f, "%10.4f %10.4f %10.4f %10.4f\n", lower_[c], upper_[c], freq_inc_[c], freq_cum_[c]);
        }
        if (std::FILE* f = file(out_)) {
            std::fprintf(f, "crack spacing (ft)      fraction (%%)   cumulative value (%%)\n");
            for (int32_t c = 0; c < classes; ++c)
                std::fprintf(f, "%10.4f %10.4f %14.4f %14.4f\n", lower_[c], upper_[c], freq_inc_[c], freq_cum_[c]);
            std::fprintf(f, " mean crack spacing                  = %10.4f feet\n", mean);
            std::fprintf(f, " standard deviation of crack spacing = %10.4f feet\n", sd);
            std::fprintf(f, " crack width                         = %10.6f inches\n", static_cast<double>(summary[2]));
            std::fprintf(f, " steel stress at a crack             = %10.2f psi\n", static_cast<double>(summary[3]));
            std::fprintf(f, " bond development length             = %10.4f inches\n", static_cast<double>(summary[4]));
            if (p == kPeriods - 1 && reached) {
                std::fprintf(f, " ** output details for the coldest day only **\n");
                // Debug units are opened together or the run stops, so an open main file means
                // this handle is valid as well.
                std::FILE* r = file(resp_);
                const char* header = "dist condispl stldispl bond fric concstrs stlstrs";
                std::fprintf(f, "%s\n", header);
                std::fprintf(r, "%s\n", header);
                const double* resp = s_.stnresp.data() + static_cast<size_t>(d - 1) * kStations * kStationValues;
                for (int32_t j = 0; j < kStations; ++j) {
                    const double* v = resp + static_cast<size_t>(j) * kStationValues;
                    // Stops at the cleared rows behind the profile. Station 0 is printed even if
                    // its values are zero.
                    if (j > 0 && v[0] == 0.0 && v[1] == 0.0 && v[3] == 0.0) break;
                    // The value order 1, 2, 5, 6, 3, 4 follows the header, which lists bond and
                    // friction before the stresses.
                    for (std::FILE* out : {f, r})
                        std::fprintf(out, "%6d %14.6e %14.6e %14.6e %14.6e %14.6e %14.6e\n", j, v[1], v[2], v[5], v[6],
                                     v[3], v[4]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace crcpmc

void CRCPMCCAL(const crcpmc_control& control, const crcpmc_concrete_steel& concrete, const crcpmc_friction& friction,
               const crcpmc_temperature& temperature, const crcpmc_fatigue& fatigue, crcpmc_results& results,
               const horizontal_geometry& t_hzgeo, std::span<const cement, 5> t_cmnt,
               std::span<const aggregate, 5> t_agg, std::span<const pcc_material, 5> t_pcc,
               const enviroment_info& t_env, const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
               const toplayer_properties& t_index, const tmp_history& t_history) {
    // The object closes its debug files when it goes out of scope, which happens after the error
    // trail has been extended.
    auto run = std::make_unique<crcpmc::Run>(control, concrete, friction, temperature, fatigue, results, t_hzgeo,
                                             t_cmnt, t_agg, t_pcc, t_env, t_hrlyenvdata, t_cnstr, t_index, t_history);
    run->execute();
    if (ORF_ERR()) APPEND_TRAIL("crcpmccal");
}

}  // namespace orfkv3
