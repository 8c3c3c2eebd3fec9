/*
 * Advances the pavement by one season. It first updates the season's equivalent age, thermal
 * coefficient and shrinkage, then runs four time indices through traffic, strength, support, joint
 * opening, stress and fatigue, and last derives faulting, roughness and serviceability from the
 * accumulated state. t_season carries damage, traffic, age and faulting from one season to the
 * next, so seasons must be run in order and once each. Errors travel through the ORF_ERR state:
 * after a failing call the step adds its names to the trail, closes its listings and returns.
 */
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/longterm/ltjcp/LongTermDriver.h"
#include "engine/longterm/pccdistrs/JointFaulting.h"
#include "engine/longterm/pccdistrs/Roughness.h"
#include "engine/longterm/traffic/TrafficFactor.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/mech_prop.h"
#include "engine/models/orf_pcchyd.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "ltjcp_day";
constexpr int32_t kUnitDegreesC = 33;
constexpr int32_t kUnitJoulePerMole = 85;
constexpr int32_t kUnitMicrostrains = 99;
// A quarter of a 365-day year: 8760 / 4.
constexpr double kSeasonHours = 2190.0;
constexpr double kLoadShare = 0.45;

// The step's listings: the step listing, the distress table and the four statistics files.
struct step_listings {
    // These stay closed below debug level 2; the is_open() tests in the step then also save
    // building the records.
    lt_listing step, distr, stat[4];
    bool on() const { return step.is_open(); }
    void close_all() {
        step.close();
        distr.close();
        for (lt_listing& l : stat) l.close();
    }
};

// Keeps the run part of a file name to one character: run 3 gives "ltjcp_day_3", run 12 gives
// "ltjcp_day_*", a name shared by all runs outside 0 to 9.
char run_digit(int32_t run) { return (run >= 0 && run <= 9) ? static_cast<char>('0' + run) : '*'; }

}  // namespace

void LTJCP_DAY(int32_t i_midday, double d_anltmprng, double d_iri0, const tempdiff_table& d_eqtmpdiff,
               const lt_run_records& r, toplayer_properties& t_toplyr, const season_env_table& t_env_season,
               season_record& t_season, stress_table& d_stresses, distress_vector& d_distress, LongTermState& s) {
    const lt_services& models = active_lt_services();
    lt_analysis_info& info = r.t_ltinfo;
    step_listings files;
    // The end of the step on an error: the section (when the callee did not name it), the step.
    const auto fail_in = [&](const char* section) {
        if (section != nullptr) APPEND_TRAIL(section);
        APPEND_TRAIL(kRoutine);
        files.step.text(kCalledSubError);
        files.close_all();
    };
    // For conditions the step finds itself. LOG_ORFERR already receives the section, so only the
    // step's name is appended to the trail; fail_in is for errors that a called routine or
    // lt_service_present has recorded.
    const auto own_error = [&](const char* message, const char* section) {
        LOG_ORFERR(message, section, kRoutineError, SeveritySomeFailure);
        APPEND_TRAIL(kRoutine);
        files.step.text(kCalledSubError);
        files.close_all();
    };
    const int32_t season_idx = info.i_curseason;
    // The distresses are rebuilt each season; what must last between seasons sits in t_season.
    d_distress = distress_vector{};

    // Nothing is open yet and the routine itself is the trail entry, so a plain return is enough
    // here, unlike on the later error exits.
    if (!debug_level_defined(r.t_gen)) {
        LOG_ORFERR("undefined t_gen%i_dbug_prt", kRoutine, kRoutineError, SeveritySomeFailure);
        return;
    }
    if (r.t_gen.i_dbug_prt >= 2) {
        const char digit = run_digit(info.i_runidx);
        files.step.open(r.t_gen, std::string("ltjcp_day_") + digit);
        if (!ORF_ERR()) files.distr.open(r.t_gen, std::string("ltdistr_") + digit, info.i_cumseason, 1, 2);
        // The loop stops opening at the first error, and fail_in then closes the whole set.
        for (int t = 1; t <= 4 && !ORF_ERR(); ++t)
            files.stat[t - 1].open(r.t_gen, std::string("ltstat_") + digit + static_cast<char>('0' + t),
                                   info.i_cumseason, 1, 2);
        if (ORF_ERR()) return fail_in(nullptr);
    }

    // Section "seasonal_props".
    const int32_t pccidx = t_toplyr.i_toppccidx;
    // The index selects from the five records behind a bare pointer, so it has to be checked
    // before the next line uses it.
    if (pccidx < 1 || pccidx > 5) return own_error("i_pccidx is not within range", "seasonal_props");
    const pcc_material& pcc = r.t_pcc[pccidx - 1];
    const geometric_layers* layer = top_pcc_layer(r.t_lyrgrp, t_toplyr, "seasonal_props");
    if (layer == nullptr) return fail_in(nullptr);
    // The season's temperature: the mean of the slab's top and bottom over its four time indices.
    double season_temp = 0.0;
    // Positions 1 and 3 are the slab's top and bottom. Widening one operand makes the sum double;
    // 30 and 20 contribute 25 to the mean.
    for (int t = 1; t <= 4; ++t) season_temp += (t_env_season(t, 1).x_temp + double{t_env_season(t, 3).x_temp}) * 0.5;
    season_temp /= 4.0;
    // A copy is converted, so the material record keeps its own value and unit and the next season
    // can convert it again.
    double tref = pcc.t_hydrparam.x_tmpref;
    if (!models::convert(pcc.t_hydrparam.i_tmprefunit, kUnitDegreesC, tref, "seasonal_props")) return fail_in(nullptr);
    const float acteng = pcc.t_hydrparam.x_1pkhydrcnsts[idx_hydracteng - 1];
    // A zero, negative or tiny activation energy is refused before EQUIVAGE receives it, as is a
    // value in another unit.
    if (static_cast<double>(acteng) < kEpsilonSingle ||
        pcc.t_hydrparam.i_hydrcnstsunit[idx_hydracteng - 1] != kUnitJoulePerMole)
        return own_error("t_pcc(i_pccidx)%t_hydrparam%x_1pkhydrcnsts(idx_hydracteng) < epsilon(1.)", "seasonal_props");
    // The record holds days, EQUIVAGE works in hours. The age reached so far goes in and the age
    // at the end of the season comes back in the same variable.
    double eqage = static_cast<double>(t_season.eq_ageday) * 24.0;
    double increment = 0.0;
    EQUIVAGE(season_temp, tref, acteng, kSeasonHours, eqage, increment);
    if (ORF_ERR()) return fail_in("seasonal_props");
    // The record keeps the age in single precision, so the next season starts from the rounded
    // value; d_eqage_hr holds the unrounded hours.
    t_season.eq_ageday = static_cast<float>(eqage / 24.0);
    s.d_eqage_hr = eqage;
    // Must follow EQUIVAGE, because the coefficient is asked for at the new age. It is computed
    // once and serves the joint strains of the four time indices and the faulting.
    PCC_CTE_DRV(pccidx, eqage, std::span<const aggregate>(r.t_agg, 5), std::span<const pcc_material>(r.t_pcc, 5),
                s.step.d_cte);
    if (ORF_ERR()) return fail_in("seasonal_props");
    if (!lt_service_present(models.PCC_SHRNK_JHBP_DRV != nullptr, "pcc_shrnk_jhbp_drv"))
        return fail_in("seasonal_props");
    double shrinkage = 0.0;
    // The first argument is the hour of the year of the season's middle day; day 15 gives 360. The
    // age counts whole seasons from 72 hours on: season 1 gives 72, season 2 gives 2262.
    models.PCC_SHRNK_JHBP_DRV(24 * i_midday, (info.i_cumseason - 1) * kSeasonHours + 72.0, layer->x_settime[0],
                              layer->x_settemp[0], pcc.x_strng28d[2], r.t_hzgeo, r.t_cmnt, r.t_pcc, r.t_hrlyenvdata,
                              r.t_cnstr, t_toplyr, shrinkage);
    if (ORF_ERR()) return fail_in("seasonal_props");
    // Shrinkage never decreases: a season with a smaller result keeps the largest value reached
    // before.
    t_season.shrnk = std::max(t_season.shrnk, static_cast<float>(shrinkage));

    lt_listing& out = files.step;
    // The view is built once, while the loop sets the time index, traffic factor and flexural
    // strength that FATIGUE_CRACKING reads from it. Those assignments must therefore stay ahead of
    // the stress and fatigue calls.
    season_step_view view{d_eqtmpdiff, info,     r.t_gen,    r.t_lyrgrp, r.t_suprt, r.dt_trfld, r.t_cnstr,
                          t_toplyr,    t_season, d_stresses, d_distress, s.step,    out};
    const int32_t cmnt = pcc.i_cmntidx;
    for (int t = 1; t <= 4; ++t) {
        // Section "traffic_characterization".
        info.i_curtimeidx = t;
        s.d_pcctop = t_env_season(t, 1).x_temp;
        s.d_pccbot = t_env_season(t, 3).x_temp;
        if (out.is_open()) out.line(debug::ListRecord().text("<< time index >> ").integer(t));
        double factor = 0.0;
        TRAFFIC_FACTOR(info, r.dt_trfld, r.t_env, factor);
        if (ORF_ERR()) return fail_in("traffic_characterization");
        t_season.x_traffact = static_cast<float>(factor);
        // x_traffact holds the current time index alone and weights its fatigue loads; the
        // accumulated value runs on over time indices and seasons and feeds the faulting.
        t_season.x_traffactacum += static_cast<float>(factor);
        if (out.is_open()) {
            out.line(debug::ListRecord().text("<< trafficfact call is successful for timeidx = ").integer(t));
            out.line(debug::ListRecord().text("incremental dtraffact = ").real(factor));
            out.line(debug::ListRecord().text("accumulated dtraffact = ").real(t_season.x_traffactacum));
        }

        if (!lt_service_present(models.LT_PCCPROPS != nullptr, "lt_pccprops"))
            return fail_in("traffic_characterization");
        if (cmnt < 1 || cmnt > 5) return own_error("t_pcc%i_cmntidx is not within range", "traffic_characterization");
        const double mod28 = pcc.x_mod28d;
        double strng28[4], var28[4], other = 0.0;
        for (int k = 0; k < 4; ++k) {
            // The variance assumes a standard deviation of a tenth of the strength: 600 gives 60
            // and so 3600. The modulus below is treated alike.
            strng28[k] = pcc.x_strng28d[k];
            var28[k] = (0.1 * strng28[k]) * (0.1 * strng28[k]);
        }
        models.LT_PCCPROPS(r.t_cmnt[cmnt - 1].i_cmnttype, 120 * info.i_cumseason, mod28, (0.1 * mod28) * (0.1 * mod28),
                           strng28, var28, s.d_strnglt, s.d_varlt, s.d_modlt, other);
        if (ORF_ERR()) return fail_in("traffic_characterization");
        // The loss factor is applied in place, which relies on LT_PCCPROPS writing the strengths
        // afresh in each pass; otherwise the factor would compound. The modulus is not reduced.
        if (info.i_strnglossflg == 1)
            for (double& f : s.d_strnglt) f *= pcc.x_strngloss;
        // Must come after the loss factor: FATIGUE_CRACKING takes its strength from this record,
        // and the first strength is the three-point flexural one.
        t_toplyr.x_topmodulus = static_cast<float>(s.d_modlt);
        t_toplyr.x_topflexstrength = static_cast<float>(s.d_strnglt[0]);
        if (out.is_open()) {
            out.line(debug::ListRecord().text("<<< lt_pccprops is successful for timeidx = ").integer(t));
            const char* labels[4] = {
                "* 3pointflex   : ", "* cntrpointflex: ", "* cmprs        : ", "* indtensile   : "};
            for (int k = 0; k < 4; ++k) out.line(debug::ListRecord().text(labels[k]).real(s.d_strnglt[k]));
            out.line(debug::ListRecord().text("* modulus      : ").real(s.d_modlt));
        }

        if (!lt_service_present(models.E2K_DRV != nullptr, "e2k_drv")) return fail_in("traffic_characterization");
        // The composite k-value is written into the run's support record, so the restraint and
        // faulting calls further down work with the updated record. The modulus is the long-term
        // one just computed.
        models.E2K_DRV(t_toplyr.x_topthick, s.d_modlt, widened(0.15f), r.t_sbsg, r.t_suprt);
        if (ORF_ERR()) return fail_in("traffic_characterization");
        s.d_kvalue = r.t_suprt.x_kcomposite;
        if (out.is_open()) {
            out.line(debug::ListRecord().text("==== k-value determination is successful for timeidx = ").integer(t));
            out.line(debug::ListRecord().text("d_kvalue  ").real(s.d_kvalue));
        }
        out.text("calling material_characterization is successful");

        // Section "joint_opening".
        if (layer->i_settmp3psunit != kUnitDegreesC)
            return own_error("i_settmp3psunit /= UnitDegreesC", "joint_opening");
        // Contraction counts as positive: a set temperature of 35 and a present one of 20 give 15
        // times d_cte. Entries 0 and 9 of the set temperatures pair with the slab's top and
        // bottom, and the unit test above makes the difference one of degrees C.
        const double top_strain = (layer->x_settemp[0] - s.d_pcctop) * s.step.d_cte;
        const double bottom_strain = (layer->x_settemp[9] - s.d_pccbot) * s.step.d_cte;
        // The larger strain governs; if both faces are warmer than at set, the result is negative.
        s.d_thermstrain = bottom_strain > top_strain ? bottom_strain : top_strain;
        if (pcc.i_ultshrnkunit != kUnitMicrostrains)
            return own_error("i_ultshrnkunit /= UnitMicrostrains ", "joint_opening");
        if (!lt_service_present(models.RSTRNFCTR_DRV != nullptr, "rstrnfctr_drv")) return fail_in("joint_opening");
        double openings[2] = {}, other_pair[2] = {};
        models.RSTRNFCTR_DRV(s.d_thermstrain, t_season.shrnk / 12.0, r.t_lyrgrp, r.t_suprt, t_toplyr, openings,
                             other_pair);
        if (ORF_ERR()) return fail_in("joint_opening");
        // Replaced in each pass, so the faulting after the loop sees the opening of time index 4.
        s.step.d_jntopn_orv[0] = openings[0];
        s.step.d_jntopn_orv[1] = openings[1];
        out.text("<<< calling rstrnfctr_drv is successful >>>");
        if (out.is_open()) out.line(debug::ListRecord().text("d_jntopn_orv = ").real(openings[0]).real(openings[1]));

        // Stresses and fatigue; each step names itself in the trail.
        PCC_STRESSES(view);
        if (ORF_ERR()) return fail_in(nullptr);
        // Reads the stress table that PCC_STRESSES has just filled for this time index, hence the
        // order and the error test between them.
        FATIGUE_CRACKING(view);
        if (ORF_ERR()) return fail_in(nullptr);

        lt_listing& stat = files.stat[t - 1];
        if (stat.is_open()) {
            // The column heads are written in the first season only. The values below must keep
            // the order of these names.
            if (info.i_cumseason == 1)
                stat.line(
                    std::string("year trfacum flxstrng x_mod kvalue eqtmpdiff jntopn(2) sts4tran sts4lng damid "
                                "damlng strlte_9k(2) ssnidx eq_ageday shrnk strsedge(2) strscurl(2) adjlen(2) "
                                "adjwid(2) supps(2)"));
            const stress_reference& ref = s.step.reference;
            debug::ListRecord row;
            // Seasons as years: season 6 is written as 1.5.
            row.real(info.i_cumseason * 0.25)
                .real(t_season.x_traffactacum)
                .real(t_toplyr.x_topflexstrength)
                .real(t_toplyr.x_topmodulus)
                .real(s.d_kvalue)
                .real(d_eqtmpdiff(season_idx, t))
                .real(openings[0])
                .real(openings[1])
                .real(ref.sts4crk[1])
                .real(ref.sts4crk[2])
                .real(t_season.x_damage_jcpmidslab)
                .real(t_season.x_damage_jcplong)
                .real(ref.strlte_9k[0])
                .real(ref.strlte_9k[1])
                .integer(season_idx)
                .real(t_season.eq_ageday)
                .real(t_season.shrnk);
            for (const double* pair : {ref.strsedge, ref.strscurl, ref.adjlen, ref.adjwid, ref.supps})
                row.real(pair[0]).real(pair[1]);
            stat.line(row);
        }
    }

    // Section "joint_fault_analysis".
    const double reliability = info.x_reldesignfct;
    const double trfacum = reliability * t_season.x_traffactacum;
    // Only the traffic since the last faulting result: with totals of 8 and 6 and a factor of 1.5,
    // trfacum is 12 and dtrfacum is 3.
    const double dtrfacum = reliability * (t_season.x_traffactacum - t_season.x_traffactlastfault);
    double fault = 0.0;
    JCP_FAULT_DRV(info, r.t_gen, info.i_jointopen, s.step.d_jntopn_orv[0], s.step.d_cte, r.t_hzgeo, r.t_lyrgrp,
                  r.t_suprt, r.t_pcc, r.t_sbsg, r.t_env, r.dt_trfld, t_toplyr, t_season, d_anltmprng, trfacum, dtrfacum,
                  kLoadShare, t_season.x_lastfault, fault);
    if (ORF_ERR()) return fail_in("joint_fault_analysis");
    s.d_jcpfault = fault;
    // Stored before the roughness call, which receives the distress vector with the cracking and
    // this fault in it.
    d_distress(distress::x_fault) = fault;
    // Moved forward only after JCP_FAULT_DRV has succeeded. Done earlier, the traffic increment
    // would be zero; left out, the next season would count this traffic again.
    t_season.x_traffactlastfault = t_season.x_traffactacum;
    t_season.x_lastfault = static_cast<float>(fault);
    const std::string rule(47, '=');
    out.line(rule);
    out.line(std::string("=        jcp_fault call is successful         ="));
    out.line(rule);
    if (out.is_open()) out.line(debug::ListRecord().text("d_jcpfault = ").real(fault));
    out.text("calling joint_fault_analysis is successful");

    // Sections "iri_prediction" and "psi_calculation".
    JCP_IRI_DRV(d_iri0, info, r.t_lyrgrp, r.t_sbsg, r.t_env, t_toplyr, d_distress, s.d_iri);
    if (ORF_ERR()) return fail_in("iri_prediction");
    out.line(rule);
    out.line(std::string("=  jcp_iri call is successful for the season  ="));
    out.line(rule);
    // The step does not store x_iri itself; the entry is read back from the vector handed to
    // JCP_IRI_DRV.
    if (out.is_open()) out.line(debug::ListRecord().text("current iri = ").real(d_distress(distress::x_iri)));
    out.text("calling iri_prediction is successful");
    // Works from the roughness just computed, so it has to stay behind the JCP_IRI_DRV error test.
    JCP_IRI2PSI(s.d_iri, s.d_psi);
    if (ORF_ERR()) return fail_in("psi_calculation");
    d_distress(distress::x_psi) = s.d_psi;
    out.line(rule);
    out.line(std::string("= jcp_ride call is successful for the season  ="));
    out.line(rule);
    if (out.is_open()) out.line(debug::ListRecord().text("current psi = ").real(s.d_psi));
    out.text("calling psi_calculation is successful");

    if (files.on()) {
        out.text("=====  seasonal output =====");
        const std::pair<const char*, double> values[] = {
            {"x_midslabcrack       = ", d_distress(distress::x_midslabcrack)},
            {"x_longcrack          = ", d_distress(distress::x_longcrack)},
            {"x_cornrcrack         = ", d_distress(distress::x_cornrcrack)},
            {"x_fault              = ", d_distress(distress::x_fault)},
            {"x_psi                = ", d_distress(distress::x_psi)},
            {"x_iri                = ", d_distress(distress::x_iri)},
            {"x_traffact           = ", t_season.x_traffact},
            {"x_traffactacum       = ", t_season.x_traffactacum},
            {"x_damage_jcpmidslab  = ", t_season.x_damage_jcpmidslab},
            {"x_damage_jcplong     = ", t_season.x_damage_jcplong},
            {"x_damage_jcpcorner   = ", t_season.x_damage_jcpcorner},
        };
        for (const auto& [label, value] : values) out.line(debug::ListRecord().text(label).real(value));
        if (info.i_cumseason == 1)
            files.distr.line(
                std::string("year midslab longcrk cornrcrk fault iri psi traffact traffactacum dammid "
                            "damlng damcrnr"));
        // The column order follows the heads above, with iri before psi, whereas the labelled list
        // prints psi first.
        files.distr.line(debug::ListRecord()
                             .real(info.i_cumseason * 0.25)
                             .real(d_distress(distress::x_midslabcrack))
                             .real(d_distress(distress::x_longcrack))
                             .real(d_distress(distress::x_cornrcrack))
                             .real(d_distress(distress::x_fault))
                             .real(d_distress(distress::x_iri))
                             .real(d_distress(distress::x_psi))
                             .real(t_season.x_traffact)
                             .real(t_season.x_traffactacum)
                             .real(t_season.x_damage_jcpmidslab)
                             .real(t_season.x_damage_jcplong)
                             .real(t_season.x_damage_jcpcorner));
        out.text(kExitNoError);
    }
    // Closes the set on the normal way out; the error exits after the files are opened do so
    // through fail_in or own_error.
    files.close_all();
}

}  // namespace orfkv3
