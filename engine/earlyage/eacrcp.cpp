// The early-life CRCP analysis driver with its temperature post-processing, the crack model's
// input preparation, the hand-over of its results and the progress report.
#include "engine/earlyage/eacrcp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/calendar/Calendar.h"
#include "engine/earlyage/eapcc_evapor.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/RunInputChecks.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_tmp.h"
#include "engine/models/ov_moist.h"
#include "engine/models/sbsupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/Handles.h"

namespace orfkv3 {

using calendar::CORRECT_HOUROFYEAR;

namespace {

// Serves both as the driver's entry in the error trail and as the stem of its debug file.
constexpr const char* kRoutine = "eacrcp_drv";
constexpr const char* kInput = "crcpmc_input";
// These are unit ids, passed to to_unit as the target, not conversion factors.
constexpr int32_t kUnitKsi = 60;
constexpr int32_t kUnitMicroPerDegF = 50;
constexpr int32_t kUnitPound = 21;

// Converts a Single input to the model's unit (double arithmetic when asked); false after a
// failure, the trail extended.
bool to_unit(int32_t from, int32_t to, double& value) { return models::convert(from, to, value, kInput); }

// The driver's five debug files.
struct eacrcp_files {
    // A unit of -1 means the file is not open.
    int32_t drv = -1, top = -1, mid = -1, bot = -1, detail = -1;
    // The driver's file is opened first and a failed opening ends the run, so once the models run,
    // an open drv means that all five files are open.
    bool on() const { return drv >= 0; }
    std::FILE* file(int32_t unit) const { return unit < 0 ? nullptr : debug::unit_file(unit); }
    // Closes only what was opened, so it also serves after a sequence of openings that stopped
    // halfway. Resetting each unit to -1 makes a second call harmless.
    void close_all() {
        for (int32_t* u : {&drv, &top, &mid, &bot, &detail}) {
            if (*u >= 0) debug::FILE_CLOSE(*u);
            *u = -1;
        }
    }
};

// Minimum and maximum over the temperature of the top, middle and bottom node of a record.
void node_range(const tmp_node_table& nodes, const int32_t (&n)[3], double& lo, double& hi) {
    // Node numbers count from 1, the table from 0.
    lo = std::min({nodes[n[0] - 1].d_temptr, nodes[n[1] - 1].d_temptr, nodes[n[2] - 1].d_temptr});
    hi = std::max({nodes[n[0] - 1].d_temptr, nodes[n[1] - 1].d_temptr, nodes[n[2] - 1].d_temptr});
}

// The three slab nodes: top 1, middle (N + 1) / 2, bottom N, N the top layer's elements + 1.
void slab_nodes(const tmp_layer_info& lyrinfo, int32_t (&n)[3]) {
    // With 10 elements N is 11 and the nodes are 1, 6 and 11. With 11 elements N is 12 and the
    // integer division takes node 6, the upper of the two middle nodes.
    const int32_t N = lyrinfo[0].i_numelem_layer + 1;
    n[0] = 1;
    n[1] = (N + 1) / 2;
    n[2] = N;
}

// The lowest temperature (degF) of Barber's 24-hour profile from the reference hour.
bool barber_minimum(const eacrcp_records& r, int32_t hour, double tmax, double tmin, const tmp_layer_info& lyrinfo,
                    int32_t totalnodes, std::span<const nodal_properties> nodes,
                    std::vector<std::array<double, 24>>& profile, double& minimum) {
    // The caller passes the same buffer for each day; assign sizes it and clears what the day
    // before left in it.
    profile.assign(static_cast<size_t>(std::max(totalnodes, 1)), std::array<double, 24>{});
    BARBERS_DRV(r.t_env.i_leapyrflg, totalnodes, 1, hour, tmax, tmin, r.t_hrlyenvdata,
                std::span<const layer_group, 3>(r.t_lyrgrp, 3), lyrinfo, nodes, profile);
    if (models::failed_in(kInput)) return false;
    std::array<double, 24> hourly;
    // Starts above any real temperature so that the first node replaces it. The lowest value is
    // then sought over all nodes for each hour, and over the hours last.
    hourly.fill(1e30);
    for (int32_t i = 0; i < totalnodes; ++i)
        for (int h = 0; h < 24; ++h) hourly[h] = std::min(hourly[h], profile[i][h]);
    minimum = *std::min_element(hourly.begin(), hourly.end());
    return true;
}

}  // namespace

// Stores a step that the driver runs in place of EVAPORATION_RATE; a null step brings
// EVAPORATION_RATE back. The setting lives in the engine context, so it stays in force for later
// runs until it is set again.
void set_eacrcp_evaporation_rate(evaporation_rate_step step) { engine_context().crcpmc.evaporation = step; }

void CRCPMC_INPUT(const eacrcp_records& r, const tmp_history& history, const tmp_layer_info& lyrinfo,
                  int32_t totalnodes, crcpmc_inputs& in) {
    in = crcpmc_inputs{};
    // 1. Index record.
    const nodal_properties& node1 = history.t_recnode[0][0];
    // The first node of the first record lies at the top of the slab, so its indices tell which
    // layer and which concrete the crack model works on.
    in.index.i_topgrpidx = node1.i_lyrgpidx;
    in.index.i_toplyridx = node1.i_lyridx;
    in.index.i_toppccidx = node1.i_matlidx;
    // The indices count from 1 and are used below as subscripts less 1, so this test must come
    // before the first access to t_lyrgrp and t_pcc. On failure the function returns with the
    // error recorded and the inputs only partly filled; the driver must check ORF_ERR() before it
    // uses them.
    if (node1.i_lyrgpidx < 1 || node1.i_lyrgpidx > 3 || node1.i_lyridx < 1 || node1.i_lyridx > 5 ||
        node1.i_matlidx < 1 || node1.i_matlidx > 5) {
        models::fail("the slab's layer or material index is not within range", kInput);
        return;
    }
    const geometric_layers& layer = r.t_lyrgrp[node1.i_lyrgpidx - 1].t_geolyr[node1.i_lyridx - 1];
    const pcc_material& pcc = r.t_pcc[node1.i_matlidx - 1];
    in.index.i_topaggidx = pcc.i_aggidx;
    in.index.i_topcmntidx = pcc.i_cmntidx;
    // Values are converted in local doubles and narrowed only when stored, so the caller's records
    // keep their own units. The thickness in inches and the modulus in psi are used again for the
    // composite k-value.
    double h = layer.x_thickness;
    if (!to_unit(layer.i_thicknessunit, units::kInch, h)) return;
    in.index.x_topthick = static_cast<float>(h);

    // 2. Control record.
    std::memcpy(in.control.c_path, r.t_gen.c_path, sizeof in.control.c_path);
    in.control.i_mcruns = r.t_eainfo.i_mcruns;
    in.control.i_maxiter = 100;
    in.control.i_seed = 0;
    in.control.x_closuretol = r.t_eainfo.x_closuretol;
    // Logical values go to the crack model as 0 for false and -1 for true. Print level 1 therefore
    // turns its debug output off, and levels 2 and 3 turn it on.
    in.control.l_debug = r.t_gen.i_dbug_prt == 1 ? 0 : -1;
    in.control.i_crkwdthmthd = r.t_eainfo.i_crkwdthtmpflg;
    in.control.x_crkwdthtmp = r.t_eainfo.x_crkwdthtmp;

    // 3. Concrete.
    crcpmc_concrete_steel& c = in.concrete;
    c.nstrn = 0;
    c.x_thick = static_cast<float>(h);
    // From a fraction to percent: 0.1 becomes 10.
    c.x_cov = 100.0f * r.t_eainfo.x_covstrength;
    double mod = pcc.x_mod28d;
    if (!to_unit(pcc.i_mod28dunit, units::kPsi, mod)) return;
    c.x_mod = static_cast<float>(mod);
    c.x_fc = pcc.x_strng28d[2];
    // Flag 1 passes the marker -999 in place of a shrinkage, flag 2 passes the record's own value,
    // and any other flag ends the preparation.
    if (pcc.i_ultshrnkflg == 1) {
        c.x_totshrink = -999.0f;
    } else if (pcc.i_ultshrnkflg == 2) {
        c.x_totshrink = pcc.x_ultshrnk;
    } else {
        models::fail("undefined i_ultshrnkflg", kInput);
        return;
    }

    // 4. Steel.
    const steelbar& bar = layer.t_reinforce;
    double d = bar.x_bardiameter, grade = bar.x_steelgrade, es = bar.x_steelmodulus, cte = bar.x_steelcte;
    double s = bar.x_barspacing, w = r.t_hzgeo.x_lanewidth, k1 = layer.x_bondstiff, k2 = layer.x_pulloffinv;
    // The conversions run from left to right and stop at the first that fails, so the trail names
    // one failure only.
    if (!to_unit(bar.i_bardiameterunit, units::kInch, d) || !to_unit(bar.i_steelgradeunit, kUnitKsi, grade) ||
        !to_unit(bar.i_steelmodulusunit, kUnitKsi, es) || !to_unit(bar.i_steelcteunit, kUnitMicroPerDegF, cte) ||
        !to_unit(bar.i_barspacingunit, units::kInch, s) || !to_unit(r.t_hzgeo.i_lanewidthunit, units::kInch, w) ||
        !to_unit(layer.i_bondstiffunit, units::kPsiPerInch, k1) || !to_unit(layer.i_pulloffinvunit, units::kPsi, k2))
        return;
    c.x_bardia = static_cast<float>(d);
    c.x_yield = static_cast<float>(grade);
    c.x_stlmod = static_cast<float>(es);
    c.x_stlcte = static_cast<float>(cte);
    // The bar count W / s is not rounded.
    const double hs = c.x_thick;
    // Steel as a percentage of the slab's cross-section. Bars of 0.75 in. at 6 in. in a lane 144
    // in. wide and 10 in. thick: 24 bars x 0.4418 sq in. = 10.6 sq in. over 1440 sq in., or 0.74
    // percent. The lane width cancels out, so it must only be in the same unit as the spacing.
    c.x_pstl = static_cast<float>((w / s) * 3.141592 * d * d * 0.25 / (w * hs) * 100.0);
    c.x_k1 = static_cast<float>(k1);
    c.x_k2 = static_cast<float>(k2);

    // 5. Composite k-value.
    E2K_DRV(h, mod, 0.15, std::span<const subbase_subgrade>(r.t_sbsg, 5), r.t_suprt);
    // E2K_DRV leaves its result in the support record, so the check must come before x_kcomposite
    // is read.
    if (models::failed_in(kInput)) return;
    c.x_kvalue = r.t_suprt.x_kcomposite;

    // 6. Friction, curing and load.
    crcpmc_friction& f = in.friction;
    f.l_set = -1;
    f.l_wheelload = r.t_trfparam.i_crcptrafflg == 1 ? -1 : 0;
    // The curve value stays at 1 unless the third friction choice below supplies a slope.
    double force = r.t_suprt.x_axrstrnfrc, move = r.t_suprt.x_axrstrnmov, curv = 1.0;
    if (!to_unit(r.t_suprt.i_axrstrnfrcunit, units::kPsi, force) ||
        !to_unit(r.t_suprt.i_axrstrnmovunit, units::kInch, move))
        return;
    // Flag 1 hands force and movement to SBFRICFLT together with the layer type. Flag 2 keeps the
    // converted values of the record, and flag 3 keeps them too but also takes the record's slope.
    // The conversions above come first, so SBFRICFLT works in psi and inches.
    switch (r.t_suprt.i_axrstrnflg) {
    case 1:
        SBFRICFLT(r.t_suprt.i_layertype, force, move);
        if (models::failed_in(kInput)) return;
        break;
    case 2: break;
    case 3: curv = r.t_suprt.x_axrstrnslope; break;
    default: models::fail("undefined i_axrstrnflg", kInput); return;
    }
    f.x_fmax = static_cast<float>(force);
    // The crack model gets the movement with its sign reversed: 0.02 in. is passed as -0.02.
    f.x_move = static_cast<float>(-move);
    f.x_curv = static_cast<float>(curv);
    f.x_loadday = r.t_trfparam.x_daysbfload;
    double wheel = r.t_trfparam.x_wheelload, radius = r.t_trfparam.x_wheelradius;
    if (!to_unit(r.t_trfparam.i_wheelloadunit, kUnitPound, wheel) ||
        !to_unit(r.t_trfparam.i_wheelradunit, units::kInch, radius))
        return;
    f.x_wheelload = static_cast<float>(wheel);
    f.x_wheelradius = static_cast<float>(radius);

    // 7, 8. Nodes and mix temperature.
    int32_t n[3];
    // The same three nodes are used here as in the debug temperature tables, so those tables show
    // the temperatures behind these extremes.
    slab_nodes(lyrinfo, n);
    double tmix = r.t_constr.x_mixtemp;
    if (!to_unit(r.t_constr.i_cnstrtempunit, units::kDegF, tmix)) return;

    // 9, 10. The first three days from the temperature history.
    crcpmc_temperature& t = in.temperature;
    // The maximum runs over all three days together, while the minimum below starts afresh each
    // day.
    double tmax = 0.0;
    for (int32_t k = 1; k <= 3; ++k) {
        // Records are 0.1 hour apart, 240 to a day, and e counts from 1. On day 1 the search
        // starts at ten times the construction hour: hour 8 gives e = 80, which is index 79. Hour
        // 0 is raised to 1, because e = 0 would read before the first record.
        const int32_t first = k == 1 ? std::max(1, 10 * r.t_constr.i_cnstrhour) : 1;
        double daymin = 1e30;
        // Running to 241 takes in the record that closes the day, which is also the first of the
        // next. Day 3 ends at index 720, so the history must hold at least 721 records.
        for (int32_t e = first; e <= 241; ++e) {
            double lo = 0.0, hi = 0.0;
            node_range(history.t_recnode[240 * (k - 1) + e - 1], n, lo, hi);
            daymin = std::min(daymin, lo);
            tmax = std::max(tmax, hi);
        }
        // The temperature history is in degC and the crack model takes degF: 20 becomes 68.
        t.x_tmin[k - 1] = static_cast<float>(daymin * 9.0 / 5.0 + 32.0);
    }
    // Converted only after the loop, because the loop compares it with values in degC.
    tmax = tmax * 9.0 / 5.0 + 32.0;

    // 11, 12. Curing temperature and the days of the strength period.
    f.x_curetemp = static_cast<float>(tmix + r.t_eainfo.x_fudgezerostress * (tmax - tmix));
    const int32_t loaddays = static_cast<int32_t>(std::lround(r.t_trfparam.x_daysbfload));
    if (loaddays > kCrcpTempDays) {
        // The temperature record holds 28 days: a longer strength period cannot be modelled.
        models::fail("days before traffic loading must not exceed 28", kInput);
        return;
    }
    // After the check above this always gives kCrcpTempDays, so the temperature record is filled
    // to its end however early the traffic starts.
    t.ndays = std::max(kCrcpTempDays, loaddays);

    // 13. Days 4 to ndays from Barber's profile of the later air temperatures.
    double min4 = r.t_env.x_airtmpmin_4to28, max4 = r.t_env.x_airtmpmax_4to28;
    // Local copies, converted in place by the loop below; the environment record keeps its own
    // unit.
    double min28 = r.t_env.x_airtmpmin_28to365, max28 = r.t_env.x_airtmpmax_28to365;
    for (double* v : {&min4, &max4, &min28, &max28})
        if (!to_unit(r.t_env.i_crcptempunit, units::kDegF, *v)) return;
    // Barber's profile takes the node properties as they stand in the first record of the history,
    // for the later days as well as for the coldest one.
    std::vector<nodal_properties> nodes(history.t_recnode[0].begin(), history.t_recnode[0].end());
    std::vector<std::array<double, 24>> profile;
    // The hour of the year at which the construction day begins: hour 1640 of the year at hour 8
    // of the day gives 1632, which is 68 full days.
    const int32_t dayStart = r.t_constr.i_cnstrhouryr - r.t_constr.i_cnstrhour;
    for (int32_t day = 4; day <= t.ndays; ++day) {
        // Day 4 begins 72 hours after the start of the construction day and each later day 24
        // hours on: from 1632, day 4 is at 1704 and day 5 at 1728. A late construction date runs
        // past the end of the year, hence the wrap.
        const int32_t hour = CORRECT_HOUROFYEAR(r.t_env.i_leapyrflg, dayStart + 72 + 24 * (day - 4));
        double tx = max4, tn = min4, minimum = 0.0;
        if (!barber_minimum(r, hour, tx, tn, lyrinfo, totalnodes, nodes, profile, minimum)) return;
        t.x_tmin[day - 1] = static_cast<float>(minimum);
    }

    // 14, 15. The coldest day.
    const int32_t cold = static_cast<int32_t>(std::lround(r.t_env.x_daytempmin));
    // Days count from 1 at the construction day, so day 40 begins 24 x 40 - 24 = 936 hours after
    // dayStart. The day is rounded to a whole number for this hour only; the record and the check
    // below use it unrounded.
    const int32_t hour = CORRECT_HOUROFYEAR(r.t_env.i_leapyrflg, dayStart + 24 * cold - 24);
    double minimum = 0.0;
    if (!barber_minimum(r, hour, max28, min28, lyrinfo, totalnodes, nodes, profile, minimum)) return;
    t.x_tmincold = static_cast<float>(minimum);
    t.x_daycold = r.t_env.x_daytempmin;
    // An equal day is accepted: with 28 days in the record a coldest day of 28 passes, while 27.6
    // is refused although it rounds to 28.
    if (static_cast<double>(t.ndays) > static_cast<double>(r.t_env.x_daytempmin)) {
        models::fail("date of coldest temperature should be after the critical period", kInput);
        return;
    }

    // 16. Fatigue record: no punchout analysis.
    in.fatigue = crcpmc_fatigue{2, 0.0f, 0.0f, 0.0f, 0.0f};
}

// Works in three passes: it checks the results, hands over the summaries, then hands over the
// distributions. The check covers all periods before the first call to the host, so a value that
// is not finite in a late period stops the hand-over before the host has received anything.
void CRCPMC_POSTPROC(int32_t host, eacrcp_plot_array& plot, const crcpmc_results& results) {
    const char* routine = "crcpmc_postproc";
    static const char* const kSummary[5] = {"mean crack spacing", "standard deviation of crack spacing", "crack width",
                                            "steel stress at the crack", "bond development length"};
    for (int32_t p = 0; p < crcpmc::kPeriods; ++p) {
        const std::string at = "in result period " + std::to_string(p + 1);
        for (int32_t k = 0; k < 5; ++k)
            if (!models::require_finite(results.summary[p].x_value[k], kSummary[k], routine, at)) return;
        for (int32_t j = 0; j < std::min<int32_t>(results.incremental[p].n, crcpmc::kClasses); ++j)
            if (!models::require_finite(results.incremental[p].x_freq[j], "crack spacing frequency", routine, at) ||
                !models::require_finite(results.cumulative[p].x_freq[j], "accumulated crack spacing frequency", routine,
                                        at))
                return;
    }
    for (int32_t p = 0; p < crcpmc::kPeriods; ++p) {
        const float* s = results.summary[p].x_value;
        // Psi to ksi; a period without a crack keeps its hole.
        const float steel = s[3] == kNoCrack ? kNoCrack : 0.001f * s[3];
        int32_t status = 0;
        // The host takes every argument by address and counts the periods from 0. It reports
        // failure through a negative status, which becomes an error in the engine's own state.
        HOSTWRAPPER_SetSummaryEACRCP(&host, &p, &s[0], &s[1], &s[2], &steel, &s[4], &status);
        if (status < 0) {
            models::fail("error calling $Wrapper_SetSummaryEACRCP", routine);
            return;
        }
    }
    for (int32_t p = 0; p < crcpmc::kPeriods; ++p) {
        const crcpmc_distribution& inc = results.incremental[p];
        const crcpmc_distribution& cum = results.cumulative[p];
        // Writes one distribution into its half of the plot array, 1 for the frequencies by class
        // and 2 for the accumulated ones. Halves and rows both count from 1. The x value is the
        // middle of the class: limits 2 and 4 give 3.
        const auto fill = [&](const crcpmc_distribution& dist, int32_t half) {
            for (int32_t j = 1; j <= std::min<int32_t>(dist.n, crcpmc::kClasses); ++j) {
                tPlotPoint& pt = plot.at(static_cast<size_t>(half), static_cast<size_t>(j));
                pt.iIndex = j;
                pt.xX = (dist.x_lower[j - 1] + dist.x_upper[j - 1]) * 0.5f;
                pt.xY = dist.x_freq[j - 1];
            }
        };
        fill(inc, 1);
        fill(cum, 2);
        int32_t rows = inc.n, status = 0;
        // One array serves all periods, so the host must take its content here, before the next
        // pass overwrites it. The row count tells it how many points belong to this period, since
        // points left by an earlier, longer one are not cleared.
        HOSTWRAPPER_SetDataArrayEACRCP(&host, &p, &rows, &status);
        if (status < 0) {
            models::fail("error calling $Wrapper_SetDataArrayEACRCP", routine);
            return;
        }
    }
}

namespace {

// The temperature tables of the three slab nodes and the detail table.
void EATMP_POSTPROC(const eacrcp_records& r, const eacrcp_files& files, const tmp_history& history,
                    const tmp_layer_info& lyrinfo) {
    // Without debug files there is nothing to write, and the file pointers used below would be
    // null.
    if (!files.on()) return;
    int32_t n[3];
    slab_nodes(lyrinfo, n);
    const int32_t units3[3] = {files.top, files.mid, files.bot};
    for (int k = 0; k < 3; ++k) {
        std::FILE* f = files.file(units3[k]);
        std::fprintf(f,
                     "hour     tmptr  deghydr    hthydr    spcwt    spcheat  thrmcndt   acteng    eqage   maturtmpti "
                     "airtmptr   solarrad windspeed relhum settemp convcoef irradflux evapflux acteng4trng "
                     "equage4strng\n");
        // Read once from the last record, so the settemp column shows the same final value in
        // every row.
        const double settemp = history.t_recnode[kTmpRecords - 1][n[k] - 1].d_settemp;
        for (int32_t rec = 0; rec < kTmpRecords; ++rec) {
            const nodal_properties& v = history.t_recnode[rec][n[k] - 1];
            // The record's time since construction, rounded to a whole hour, plus the construction
            // hour of the year. The wrap lets a history that crosses the end of the year go on
            // with the weather of January.
            const int32_t hour =
                CORRECT_HOUROFYEAR(r.t_env.i_leapyrflg, static_cast<int32_t>(std::lround(history.d_rechour[rec])) +
                                                            r.t_constr.i_cnstrhouryr);
            // Hour 1 is row 0 of the weather table. The clamp keeps the subscript inside the
            // table.
            const float* w = r.t_hrlyenvdata.x_data[std::clamp(hour, 1, hourly_weather_rows) - 1];
            // The order must follow the heading above, with no check that it does. Note that
            // weather column 3 comes before column 2, because the wind speed is printed ahead of
            // the humidity. Ages and maturity are kept in seconds and divided by 3600 to print
            // hours.
            const float row[20] = {static_cast<float>(0.1 * rec),
                                   static_cast<float>(v.d_temptr),
                                   static_cast<float>(v.d_deghydr),
                                   static_cast<float>(v.d_hthydr),
                                   static_cast<float>(v.d_spcwt),
                                   static_cast<float>(v.d_spcheat),
                                   static_cast<float>(v.d_thrmcndt),
                                   static_cast<float>(v.d_acteng[0]),
                                   static_cast<float>(v.d_eqage / 3600.0),
                                   static_cast<float>(v.d_maturtmpti / 3600.0),
                                   w[0],
                                   w[1],
                                   w[3],
                                   w[2],
                                   static_cast<float>(settemp),
                                   static_cast<float>(v.d_convcoef),
                                   static_cast<float>(v.d_irradflux),
                                   static_cast<float>(v.d_evapflux),
                                   static_cast<float>(v.d_acteng4trng),
                                   static_cast<float>(v.d_equage4strng / 3600.0)};
            for (float x : row) std::fprintf(f, " %13.5e", static_cast<double>(x));
            std::fprintf(f, "\n");
        }
    }
    std::FILE* f = files.file(files.detail);
    std::fprintf(f, "hour     nodal temperatures .... \n");
    for (int32_t rec = 0; rec < kTmpRecords; ++rec) {
        std::fprintf(f, " %8.1f", 0.1 * rec);
        // Stops at the bottom node of the slab; nodes of deeper layers are not printed.
        for (int32_t i = 0; i < n[2]; ++i)
            std::fprintf(f, " %10.4f", static_cast<double>(static_cast<float>(history.t_recnode[rec][i].d_temptr)));
        std::fprintf(f, "\n");
    }
}

// Returns nothing: a refusal by the host is recorded as an error, which the caller finds through
// ORF_ERR().
void UPDATEPROGRESS(int32_t host, int32_t progress) {
    int32_t status = 0;
    HOSTWRAPPER_UpdateProgress(&host, &progress, &status);
    if (status < 0)
        models::fail(("error calling $Wrapper_UpdateProgress: " + std::to_string(progress)).c_str(), "updateprogress");
}

// The driver's storage of one run: the moisture series and the temperature results.
struct eacrcp_storage {
    // Members are initialised in the order they are declared, so sbmois must stay first: the other
    // three series are copies of it and take their length from it.
    std::vector<double> sbmois = std::vector<double>(hourly_weather_rows), sgmois = sbmois, sbsuct = sbmois,
                        sgsuct = sbmois;
    int32_t i_totalnodes = 0;
    double d_avgsettemp = 0.0;
    // The history and the snapshots have their own allocations and are freed with the storage,
    // whichever way the driver leaves.
    std::unique_ptr<tmp_history> history = std::make_unique<tmp_history>();
    std::unique_ptr<tmp_snapshots> snapshots = std::make_unique<tmp_snapshots>();
    tmp_layer_info lyrinfo{};
    crcpmc_inputs inputs{};
    crcpmc_results results{};
};

}  // namespace

// Runs the whole analysis and returns 1 when done, 2 when cancelled and 3 after an error. The
// order is fixed by the data: moisture feeds the temperatures, these feed the crack model, and its
// results go to the host. The steps report failure through the shared error state, so ORF_ERR()
// has to be tested after each of them before its output is used.
int32_t EACRCP_DRV(ea_analysis_info& t_eainfo, general& t_gen, horizontal_geometry& t_hzgeo,
                   geolayer_general& t_geolyrgen, master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp,
                   slab_support& t_suprt, aggregate* t_agg, cement* t_cmnt, pcc_material* t_pcc,
                   subbase_subgrade* t_sbsg, enviroment_info& t_env, monthly_weatherdata& t_mnthenvdata,
                   hourly_weatherdata& t_hrlyenvdata, construction& t_constr, traffic_parameters& t_trfparam) {
    // Filled by position, so the order here must match the members of eacrcp_records.
    const eacrcp_records r{t_eainfo, t_gen, t_hzgeo, t_geolyrgen, t_mstrlyrtbl,  t_lyrgrp,      t_suprt,  t_agg,
                           t_cmnt,   t_pcc, t_sbsg,  t_env,       t_mnthenvdata, t_hrlyenvdata, t_constr, t_trfparam};
    int32_t host = t_gen.iptr_hostwrapper;
    eacrcp_files files;
    // Ends a run that has already recorded its error. A cancelled status is kept, any other
    // becomes RunError. The driver's name is added to the trail before the message is printed, so
    // the debug file shows the full trail, and the files are closed last because the message goes
    // to one of them.
    const auto error_exit = [&]() {
        error_state& err = orf_err_state();
        const bool cancelled = err.run_status == RunCancelled;
        if (!cancelled) err.run_status = RunError;
        APPEND_TRAIL(kRoutine);
        if (std::FILE* f = files.file(files.drv)) {
            std::fprintf(f, "%s\n", cancelled ? "*** cancelled by user" : "*** exit with error");
            PRNT_ERR_MSG(f);
        }
        files.close_all();
        return cancelled ? 2 : 3;
    };

    // 1. The plot array: the host's array of 600 rows of two points, cleared.
    const std::shared_ptr<eacrcp_plot_array> plot =
        platform::automation::resolveHandle<eacrcp_plot_array>(t_gen.iptr_plotdata);
    // The shared pointer is held to the end of the driver, so the array stays alive until the
    // results have been written into it.
    if (!plot) {
        LOG_ORFERR("t_gen%iptr_plotdata is not the CRCP plot array", kRoutine, kRoutineError, SeveritySomeFailure);
        return error_exit();
    }
    std::memset(plot->points, 0, sizeof plot->points);

    // 2, 3. Debug files.
    if (t_gen.i_dbug_prt < 1 || t_gen.i_dbug_prt > 3) {
        LOG_ORFERR("undefined t_anainfo%i_dbug_prt index", kRoutine, kRoutineError, SeveritySomeFailure);
        return 3;
    }
    // Level 1 opens no files. After a failed opening the remaining ones are skipped, and
    // error_exit closes those that did open.
    if (t_gen.i_dbug_prt >= 2) {
        const std::string_view folder(t_gen.c_path, sizeof t_gen.c_path);
        debug::FILE_OPEN(folder, kRoutine, files.drv);
        if (!ORF_ERR()) debug::FILE_OPEN(folder, "eatmptop", files.top, 1, 1, 2);
        if (!ORF_ERR()) debug::FILE_OPEN(folder, "eatmpmid", files.mid, 1, 1, 2);
        if (!ORF_ERR()) debug::FILE_OPEN(folder, "eatmpbot", files.bot, 1, 1, 2);
        if (!ORF_ERR()) debug::FILE_OPEN(folder, "eatmpdetail", files.detail, 1, 1, 2);
        if (ORF_ERR()) return error_exit();
    }
    // The inputs the models divide by, before any of them runs.
    if (!models::check_run_inputs(
            {t_gen.i_analysistype, t_geolyrgen, std::span<const master_layertable>(t_mstrlyrtbl, 10),
             std::span<const layer_group>(t_lyrgrp, 3), std::span<const pcc_material>(t_pcc, 5), t_suprt, t_hzgeo}))
        return error_exit();
    auto st = std::make_unique<eacrcp_storage>();

    // 4 to 7. Moisture and temperatures.
    DOEVENT_CHECKCANCEL(&host);
    // A cancel by the user is found by the same test as a failure; error_exit tells the two apart
    // by the run status.
    if (ORF_ERR()) return error_exit();
    // Must come before the temperatures: TMP_DRV reads the two moisture series filled here.
    MOISTSBSG_DRV(
        t_gen, t_hzgeo.i_shouldertype, std::span<const subbase_subgrade>(t_sbsg, 5), t_suprt, t_env, t_mnthenvdata,
        hourly_series(st->sbmois.data(), hourly_weather_rows), hourly_series(st->sgmois.data(), hourly_weather_rows),
        hourly_series(st->sbsuct.data(), hourly_weather_rows), hourly_series(st->sgsuct.data(), hourly_weather_rows));
    if (ORF_ERR()) return error_exit();
    DOEVENT_CHECKCANCEL(&host);
    if (ORF_ERR()) return error_exit();
    double increment = 120.0;
    // The day of the year, counted from 1: hour 1640 of the year at hour 8 of the day gives 1632 /
    // 24 + 1 = 69.
    const int32_t day = (t_constr.i_cnstrhouryr - t_constr.i_cnstrhour) / 24 + 1;
    TMP_DRV(kTmpEarlyAge, day, increment, tmp_hourly_input(st->sbmois.data(), kTmpHourlyRows),
            tmp_hourly_input(st->sgmois.data(), kTmpHourlyRows), t_gen, std::span<cement, 5>(t_cmnt, 5),
            std::span<pcc_material, 5>(t_pcc, 5), std::span<const subbase_subgrade, 5>(t_sbsg, 5), t_geolyrgen,
            std::span<const master_layertable, 10>(t_mstrlyrtbl, 10), std::span<const layer_group, 3>(t_lyrgrp, 3),
            std::span<const aggregate, 5>(t_agg, 5), t_env, t_constr, t_hrlyenvdata, st->i_totalnodes, st->d_avgsettemp,
            *st->history, *st->snapshots, st->lyrinfo);
    if (ORF_ERR()) return error_exit();

    // 8. Temperature tables.
    EATMP_POSTPROC(r, files, *st->history, st->lyrinfo);
    DOEVENT_CHECKCANCEL(&host);
    if (ORF_ERR()) return error_exit();

    // 10 to 12. The crack model and its results.
    CRCPMC_INPUT(r, *st->history, st->lyrinfo, st->i_totalnodes, st->inputs);
    if (ORF_ERR()) return error_exit();
    const crcpmc_inputs& in = st->inputs;
    // Gives the crack model the host to ask about a cancel while it runs.
    engine_context().crcpmc.cancel_host = host;
    CRCPMCCAL(in.control, in.concrete, in.friction, in.temperature, in.fatigue, st->results, t_hzgeo,
              std::span<const cement, 5>(t_cmnt, 5), std::span<const aggregate, 5>(t_agg, 5),
              std::span<const pcc_material, 5>(t_pcc, 5), t_env, t_hrlyenvdata, t_constr, in.index, *st->history);
    // Cleared before the error check, so that a failed or cancelled run does not leave its host in
    // the engine context for the next one.
    engine_context().crcpmc.cancel_host = 0;
    if (ORF_ERR()) return error_exit();
    CRCPMC_POSTPROC(host, *plot, st->results);
    if (ORF_ERR()) return error_exit();

    // 13, 14. The evaporation-rate table.
    DOEVENT_CHECKCANCEL(&host);
    if (ORF_ERR()) return error_exit();
    const evaporation_rate_step standIn = engine_context().crcpmc.evaporation;
    (standIn != nullptr ? standIn : &EVAPORATION_RATE)(t_env.i_leapyrflg, t_gen, t_hrlyenvdata, t_constr, *st->history);
    if (ORF_ERR()) return error_exit();

    // 15, 16. Progress and the end of the run.
    UPDATEPROGRESS(host, 100);
    if (ORF_ERR()) return error_exit();
    if (std::FILE* f = files.file(files.drv)) std::fprintf(f, "*** exit with no error \n");
    files.close_all();
    return 1;
}

}  // namespace orfkv3
