// The non-compliance-type early-age analysis: every 0.1-hour step of the temperature history,
// strains measured from the zero-stress state times an effective modulus, rows at whole hours.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/mech_prop.h"

namespace orfkv3 {

namespace {

constexpr const char* kLoop = "noncmplnctype_analysis";
constexpr const char* kPreprocess = "noncmplncetype_preprocess";
constexpr const char* kStrains = "noncmplncetype_straincals";
constexpr const char* kModulus = "noncmplncetype_modcal";

// Clears every field of every record and gives the records the depth of their node.
void clear_states(ea_state_table& table, const EapccRun& r, const int32_t (&nodes)[3]) {
    // Clearing also wipes the depth, so it is put back afterwards for every step p and position l.
    // The node numbers count from 1, and the depth is read from the first history step.
    table.clear();
    for (int p = 1; p <= table.points(); ++p)
        for (int l = 1; l <= 3; ++l) table(l, p).x_coord = static_cast<float>(r.node(1, nodes[l - 1]).d_coord);
}

}  // namespace

// Drives every step in a fixed order: properties, strains, moduli, stresses, reliability. The
// moduli read the strains of the same step and the stresses read both, so none of these calls can
// move ahead of another. Steps that have not passed the critical degree of hydration skip the
// mechanical part but still go through reliability and the hourly output.
void EapccRun::NONCMPLNCTYPE_ANALYSIS() {
    const auto error_exit = [] { APPEND_TRAIL(kLoop); };
    clear_states(s.t_eancstate, *this, s.i_pccnode);
    if (a.overlay) {
        clear_states(s.t_eancoldstate, *this, s.i_oldpccnode);
        // All eight fields: the stresses of an earlier run must not enter this run's maxima.
        std::fill(s.t_eancbond.begin(), s.t_eancbond.end(), ea_bondstate{});
    }

    // The zero-stress state of response method 2.
    if (s.i_respmthdflag == 2) {
        s.d_zsfactor = a.eainfo.x_fudgezerostress;
        const double F = s.d_zsfactor;
        // Largest temperature of node n and the hour of its first step.
        const auto peak = [&](int n, double& Tmax, double& tmax) {
            Tmax = node(1, n).d_temptr;
            for (int k = 2; k <= i_max_eatmpsteps; ++k) Tmax = std::max(Tmax, node(k, n).d_temptr);
            // Comparing doubles for equality works because Tmax was copied from one of these very
            // values. The break keeps the earliest hour when the peak temperature occurs more than
            // once.
            for (int k = 1; k <= i_max_eatmpsteps; ++k)
                if (node(k, n).d_temptr == Tmax) {
                    tmax = rechour(k);
                    break;
                }
        };
        for (int p = 0; p < 3; ++p) {
            const int n = s.i_pccnode[p];
            double Tmax = 0.0, tmax = 0.0;
            peak(n, Tmax, tmax);
            s.d_zstime[0][p] = tmax;
            const double Tset = last(n).d_settemp, tset = last(n).d_settime;
            // The comparison has no absolute value, so a negative set temperature is rejected
            // along with zero.
            if (Tset < DBL_MIN) {
                models::fail("d_settemp_lc is close to zero", kPreprocess);
                return error_exit();
            }
            // When the peak comes at or after set, the zero-stress temperature lies the fraction F
            // of the way from set to peak: 30 at set, 50 at the peak and F = 0.9 give 48. A peak
            // before set falls back to the set temperature, and the time stored above is replaced
            // by the set time.
            if (tmax >= tset) {
                s.d_zstemp[0][p] = Tset + F * (Tmax - Tset);
            } else {
                s.d_zstemp[0][p] = Tset;
                s.d_zstime[0][p] = tset;
            }
        }
        if (a.overlay) {
            // All three positions of the old slab are measured against the set temperature and
            // time of the new slab's bottom position.
            const double Tset0 = last(s.i_pccnode[2]).d_settemp, tset0 = last(s.i_pccnode[2]).d_settime;
            for (int p = 0; p < 3; ++p) {
                double Tmax = 0.0, tmax = 0.0;
                peak(s.i_oldpccnode[p], Tmax, tmax);
                s.d_zstime[1][p] = tmax;
                if (Tset0 < DBL_MIN) {
                    models::fail("d_settemp_lc is close to zero", kPreprocess);
                    return error_exit();
                }
                if (s.d_zstime[0][p] >= tset0) {
                    s.d_zstemp[1][p] = Tset0 + F * (Tmax - Tset0);
                } else {
                    s.d_zstemp[1][p] = Tset0;
                    s.d_zstime[1][p] = tset0;
                }
            }
        }
    }

    // The counter is a member of the shared state because current(), current_bond() and the
    // methods called below read the step from it. In this loop the temperature step equals the
    // stress step.
    for (s.gi_ststep = 1; s.gi_ststep <= i_max_eatmpsteps; ++s.gi_ststep) {
        const int st = s.gi_ststep;
        s.gi_tmpstep = st;
        if (!point_properties(s.t_eancstate, s.t_eancbond, st)) return error_exit();
        if (PASS_CRITDEGHYDR()) {
            NONCMPLNCETYPE_STRAINCALS();
            if (ORF_ERR()) return error_exit();
            NONCMPLNCETYPE_MODCAL();
            if (ORF_ERR()) return error_exit();
            // With an overlay, DELAMINATE takes the place of the plain stress calculation.
            if (a.overlay) DELAMINATE();
            else NONCMPLNCETYPE_STRESSCAL();
            if (ORF_ERR()) return error_exit();
            if (dowels()) {
                DOWELBAR_CURLING();
                if (ORF_ERR()) return error_exit();
            }
        }
        RELIABILITY();
        if (ORF_ERR()) return error_exit();
        // The tolerance is half of the 0.1-hour step, so it absorbs rounding in the hour without
        // matching a neighbour: for hour 12 the step at 12.0 passes, while 11.9 and 12.1 do not.
        if (std::abs(rechour(st) - s.i_eahour) < 0.05) {
            DOEVENT_CHECKCANCEL(&a.gen.iptr_hostwrapper);
            if (ORF_ERR()) return error_exit();
            if (s.gl_dbugfiles) DUMP_EASTATES();
            // Raised before the call because UPDATE_PLOTS rejects a row number below 1.
            ++s.i_plotindex;
            UPDATE_PLOTS();
            if (ORF_ERR()) return error_exit();
        }
    }
}

// Builds the strains of one step in millionths: shrinkage, restraint, temperature strain, curling
// and then the total. Restraint and curling need a modulus, but this step's modulus is computed
// only afterwards from these strains, so the values of the previous step stand in.
void EapccRun::NONCMPLNCETYPE_STRAINCALS() {
    const auto stop = [] { APPEND_TRAIL(kStrains); };
    const int st = s.gi_ststep;
    if (s.gi_tmpstep == 11) {
        models::fail("calling strain_cals should not be at gi_tmpstep 11 ", kStrains);
        return stop();
    }
    // The code below looks back i_eacreepfreq steps, and the tables start at step 1. If the
    // frequency were 10, step 10 would reach for step 0, so the first step allowed would be 11.
    if (s.gi_tmpstep <= i_eacreepfreq) {
        models::fail(s.i_numpccnodes >= 1
                         ? "gi_tmpstep <= i_eacreepfreq and cause arraybound exceeded, poss. wrong hydration cal"
                         : "gi_tmpstep <= i_eacreepfreq and cause arraybound exceeded",
                     kStrains);
        return stop();
    }
    ea_posstate* cur[3] = {&s.t_eancstate(1, st), &s.t_eancstate(2, st), &s.t_eancstate(3, st)};
    ea_posstate* prev[3] = {&s.t_eancstate(1, st - 1), &s.t_eancstate(2, st - 1), &s.t_eancstate(3, st - 1)};
    ea_posstate* back[3] = {&s.t_eancstate(1, st - i_eacreepfreq), &s.t_eancstate(2, st - i_eacreepfreq),
                            &s.t_eancstate(3, st - i_eacreepfreq)};
    // These pointers are formed for every run but are followed only when there is an overlay.
    ea_posstate* old[3] = {&s.t_eancoldstate(1, st), &s.t_eancoldstate(2, st), &s.t_eancoldstate(3, st)};
    ea_posstate* oldprev[3] = {&s.t_eancoldstate(1, st - 1), &s.t_eancoldstate(2, st - 1),
                               &s.t_eancoldstate(3, st - 1)};
    const double t = cur[0]->x_hour;
    const double nu = (static_cast<double>(cur[0]->x_poisson) + cur[1]->x_poisson + cur[2]->x_poisson) / 3.0;
    node_profiles(st);
    double T[3], Tset[3], tset[3], Told[3] = {}, tsetold[3] = {};
    for (int p = 0; p < 3; ++p) {
        const int n = s.i_pccnode[p];
        s.d_postmpprev[p] = node(st - i_eacreepfreq, n).d_temptr;
        T[p] = s.d_postmp[p] = node(st, n).d_temptr;
        Tset[p] = s.d_possettmp[p] = last(n).d_settemp;
        tset[p] = last(n).d_settime;
        if (a.overlay) {
            Told[p] = s.d_oldpostmp[p] = node(st, s.i_oldpccnode[p]).d_temptr;
            tsetold[p] = last(s.i_oldpccnode[p]).d_settime;
        }
    }
    const bool zero_stress = s.i_respmthdflag == 2;
    // The ramp from set to the zero-stress time of response method 2.
    const auto ramp = [&](double value, double tzs, double ts) {
        // Grows in proportion from nothing at set to the full value at the zero-stress time: with
        // set at hour 6, zero stress at hour 10 and t = 7, a value of 100 becomes 25. From the
        // zero-stress time on, and for the other response methods, the value passes unchanged.
        return (zero_stress && t < tzs) ? value * (t - ts) / (tzs - ts) : value;
    };

    // Shrinkage (the top position only).
    double esh = 0.0;
    if (!shrinkage_at(t, prev[0]->x_shrnkstrn, esh)) return stop();
    double sh[3] = {esh, 0.0, 0.0};
    for (int p = 0; p < 3; ++p) {
        sh[p] = ramp(sh[p], s.d_zstime[0][p], tset[p]);
        s.d_posshrnk[p] = sh[p];
        cur[p]->x_shrnkstrn = static_cast<float>(sh[p]);
        cur[p]->x_shrnkstrn_inc = cur[p]->x_shrnkstrn - prev[p]->x_shrnkstrn;
        if (a.overlay) old[p]->x_shrnkstrn = old[p]->x_shrnkstrn_inc = 0.0f;
    }

    // Restraint.
    const bool creepModulus = s.i_respmthdflag == 2 || s.i_respmthdflag == 3;
    double Emean = 0.0;
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2; ++k) Emean += creepModulus ? prev[p]->x_modulus[k] : prev[p]->x_modnocrp[k];
    // The sum holds six values, two for each of the three positions.
    Emean = Emean / 2.0 / 3.0;
    double H = s.d_pccthick;
    double eamax[2];
    for (int k = 0; k < 2; ++k) {
        // Uses the previous step because the strains of this step are not known until restraint
        // has been computed.
        eamax[k] = std::max({prev[0]->x_astrain[k], prev[1]->x_astrain[k], prev[2]->x_astrain[k]});
        if (a.overlay)
            eamax[k] = std::max({eamax[k], static_cast<double>(oldprev[0]->x_astrain[k]),
                                 static_cast<double>(oldprev[1]->x_astrain[k]),
                                 static_cast<double>(oldprev[2]->x_astrain[k])});
    }
    if (a.overlay) {
        // The two slabs count equally in the modulus whatever their thicknesses: 4 for the new
        // slab and 6 for the old one give 5. The thickness is the sum of both.
        Emean = (Emean + s.d_oldpccmod) / 2.0;
        H = s.d_pccthick + s.d_oldpccthick;
    }
    if (!restraint(cur, t, eamax, esh, Emean, H)) return stop();

    // Temperature strains from the zero-stress or the set temperatures.
    const double alpha = s.d_pcccte;
    double e[3], eold[3] = {};
    for (int p = 0; p < 3; ++p) {
        if (zero_stress) {
            // Strain is positive when the slab is cooler than its reference: a coefficient of 10
            // millionths per degree, a zero-stress temperature of 40 and a current 30 give 100.
            // The old slab ramps between its own times.
            e[p] = ramp(alpha * (s.d_zstemp[0][p] - T[p]), s.d_zstime[0][p], tset[p]);
            if (a.overlay) eold[p] = ramp(alpha * (s.d_zstemp[1][p] - Told[p]), s.d_zstime[1][p], tsetold[p]);
        } else {
            e[p] = alpha * (Tset[p] - T[p]);
            if (a.overlay) eold[p] = alpha * (s.d_oldsettemp[p] - Told[p]);
        }
        // Switching the effect off zeroes the stored strains as well, so the modulus calculation
        // that reads x_astrain sees zero too.
        if (s.i_axstrneffsw == 2) e[p] = eold[p] = 0.0;
        for (int k = 0; k < 2; ++k) {
            cur[p]->x_astrain[k] = static_cast<float>(e[p]);
            cur[p]->x_astrain_inc[k] = cur[p]->x_astrain[k] - prev[p]->x_astrain[k];
            if (a.overlay) {
                old[p]->x_astrain[k] = static_cast<float>(eold[p]);
                old[p]->x_astrain_inc[k] = old[p]->x_astrain[k] - oldprev[p]->x_astrain[k];
            }
        }
    }

    // Curling.
    double dT = 0.0, curl[3][2], oldcurl[3][2];
    if (!curling(cur, Emean, H, nu, alpha, dT, curl, oldcurl)) return stop();
    for (int p = 0; p < 3; ++p) {
        cur[p]->x_tmpdif = static_cast<float>(dT);
        // Unlike the other increments, this one spans i_eacreepfreq steps and not a single one.
        cur[p]->x_tmpdif_inc = cur[p]->x_tmpdif - back[p]->x_tmpdif;
        for (int k = 0; k < 2; ++k) {
            cur[p]->x_curstrn[k] = static_cast<float>(curl[p][k]);
            cur[p]->x_curstrn_inc[k] = cur[p]->x_curstrn[k] - prev[p]->x_curstrn[k];
            if (a.overlay) {
                old[p]->x_curstrn[k] = static_cast<float>(oldcurl[p][k]);
                old[p]->x_curstrn_inc[k] = old[p]->x_curstrn[k] - oldprev[p]->x_curstrn[k];
            }
        }
    }

    // Total strains.
    if (s.i_totalstrainflg != 1 && s.i_totalstrainflg != 2) {
        models::fail("undefined i_totalstrainflg", kStrains);
        return stop();
    }
    const bool weighted = s.i_totalstrainflg == 2;
    // Weights of a quarter, a half and a quarter amount to the trapezoidal mean over the depth:
    // 100, 60 and 40 give 25 + 30 + 10 = 65. With flag 2 this mean replaces the temperature strain
    // at every position.
    const double ebar = 0.25 * e[0] + 0.5 * e[1] + 0.25 * e[2];
    const double ebarold = 0.25 * eold[0] + 0.5 * eold[1] + 0.25 * eold[2];
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2; ++k) {
            const double R = s.d_rstrnfct[k];
            // Restraint scales shrinkage and temperature strain but not curling: (50 + 100) * 0.8
            // - 20 = 100. The old slab has no shrinkage term.
            cur[p]->x_ttstrain[k] = static_cast<float>((sh[p] + (weighted ? ebar : e[p])) * R + curl[p][k]);
            cur[p]->x_ttstrain_inc[k] = cur[p]->x_ttstrain[k] - prev[p]->x_ttstrain[k];
            if (a.overlay) {
                old[p]->x_ttstrain[k] = static_cast<float>((weighted ? ebarold : eold[p]) * R + oldcurl[p][k]);
                old[p]->x_ttstrain_inc[k] = old[p]->x_ttstrain[k] - oldprev[p]->x_ttstrain[k];
            }
        }
}

// Must follow the strain calculation, since it passes this step's x_astrain and d_rstrnfct to the
// modulus model. One call yields two results: E is stored as x_modulus and carried into the next
// step, E0 as x_modnocrp.
void EapccRun::NONCMPLNCETYPE_MODCAL() {
    const int st = s.gi_ststep;
    const double t = s.t_eancstate(1, st).x_hour;
    for (int p = 1; p <= 3; ++p) {
        const int n = s.i_pccnode[p - 1];
        ea_posstate& cur = s.t_eancstate(p, st);
        for (int k = 0; k < 2; ++k) {
            s.d_posdeghydr = node(st, n).d_deghydr;
            // Step 1 has no predecessor in the table, so it starts from a modulus of 0.
            const double previous = st > 1 ? s.t_eancstate(p, st - 1).x_modulus[k] : 0.0;
            double E = 0.0, E0 = 0.0;
            PCCMOD_UMHARABYFOR(t, last(n).d_settime, node(st, n).d_temptr, cur.x_astrain[k], s.d_rstrnfct[k],
                               s.d_critdeghydr[1], s.d_deghydr28, s.d_posdeghydr, s.d_pccmod28, previous, E, E0);
            // Tested after each call so that the results of a failed one are not stored.
            if (ORF_ERR()) {
                APPEND_TRAIL(kModulus);
                return;
            }
            cur.x_modulus[k] = static_cast<float>(E);
            cur.x_modnocrp[k] = static_cast<float>(E0);
        }
    }
}

// Strains are in millionths, hence the factor: 100 millionths times a modulus of 3,000,000 is a
// stress of 300, in the unit of the modulus.
void EapccRun::NONCMPLNCETYPE_STRESSCAL() {
    for (int p = 1; p <= 3; ++p) {
        ea_posstate& cur = s.t_eancstate(p, s.gi_ststep);
        for (int k = 0; k < 2; ++k)
            cur.x_stress[k] = static_cast<float>(static_cast<double>(cur.x_ttstrain[k]) * 0.000001 * cur.x_modulus[k]);
    }
}

}  // namespace orfkv3
