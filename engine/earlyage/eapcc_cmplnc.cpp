// The compliance-type early-age analysis: 73 hourly points, strains as increments from point to
// point, stresses from the creep compliance superposing all earlier increments.
#include <algorithm>

#include "engine/calendar/Calendar.h"
#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orfcreep.h"

namespace orfkv3 {

namespace {

constexpr const char* kLoop = "cmplnctype_analysis";
constexpr const char* kPreprocess = "cmplncetype_preprocess";
constexpr const char* kStrains = "cmplncetype_straincals";
constexpr const char* kStresses = "cmplncetype_stressmodcal";

}  // namespace

// Needs the finished temperature history, because the set age comes from each node's last record
// and the depth from its first. Everything the hourly loop accumulates is reset here: creep state
// and history for two directions, then the strain and stress records, with the existing slab's
// records and the bond records reset only for overlays.
void EapccRun::CMPLNCETYPE_PREPROCESS() {
    for (int k = 0; k < 2; ++k) {
        s.t_crpstate[k].assign(3, creep_state{});
        // One flat array per direction holds three positions for every point. Points passed before
        // critical hydration keep these default entries, so the superposition later finds no
        // strain increment there.
        s.t_crphist[k].assign(3 * i_max_eadatapnts, creep_history{});
        for (int l = 0; l < 3; ++l)
            s.t_crpstate[k][static_cast<std::size_t>(l)].d_crpsetage = last(s.i_pccnode[l]).d_seteqage;
    }
    const pcc_mixproportion& mix = new_pcc().t_mixprprtn;
    s.t_crpinput = creep_input{};
    s.t_crpinput.i_cmntype = s.i_cmnttype;
    s.t_crpinput.d_fc28 = s.d_strng28[2];
    s.t_crpinput.d_e28 = s.d_pccmod28;
    s.t_crpinput.d_cmntcnt = mix.x_cement;
    s.t_crpinput.d_mnrladmxcnt = static_cast<double>(mix.x_flyash + mix.x_slag + mix.x_silicafume);
    s.t_crpinput.d_watercnt = mix.x_water;
    // The three contents are converted in place from the mix's own unit to lb/yd3. The aggregate
    // contents below are taken over as they stand, without a conversion here.
    for (double* content : {&s.t_crpinput.d_cmntcnt, &s.t_crpinput.d_mnrladmxcnt, &s.t_crpinput.d_watercnt})
        if (!models::convert(mix.i_mixunit, units::kLbPerYd3, *content, kPreprocess)) return;
    s.t_crpinput.d_coarseaggrcnt = s.d_coarseaggrcnt;
    s.t_crpinput.d_fineaggrcnt = s.d_fineaggrcnt;

    s.t_eacmplstate.clear();
    for (int l = 1; l <= 3; ++l)
        for (int p = 1; p <= i_max_eadatapnts; ++p)
            s.t_eacmplstate(l, p).x_coord = static_cast<float>(node(1, s.i_pccnode[l - 1]).d_coord);
    if (a.overlay) {
        s.t_eacmploldstate.clear();
        for (int l = 1; l <= 3; ++l)
            for (int p = 1; p <= i_max_eadatapnts; ++p)
                s.t_eacmploldstate(l, p).x_coord = static_cast<float>(node(1, s.i_oldpccnode[l - 1]).d_coord);
        std::fill(s.t_eacmplbond.begin(), s.t_eacmplbond.end(), ea_bondstate{});
    }
}

// Fills the record's hour and material properties for the temperature step already set in
// gi_tmpstep, so the caller must set that first. Records count from 1, hence the minus one on the
// bond vector. A false return means that the error state is set.
bool EapccRun::point_properties(ea_state_table& states, std::vector<ea_bondstate>& bonds, int record) {
    // The whole hour serves the calendar lookup, while x_hour below keeps the unrounded time.
    s.i_eahour = nearest_int(rechour(s.gi_tmpstep));
    const int32_t hour = a.cnstr.i_cnstrhouryr + s.i_eahour;
    s.i_eahouryear = calendar::CORRECT_HOUROFYEAR(s.i_leapflag, hour);
    for (int l = 1; l <= 3; ++l) states(l, record).x_hour = static_cast<float>(rechour(s.gi_tmpstep));
    MECH_MAT_PROPS();
    if (ORF_ERR()) return false;
    if (a.overlay) {
        bonds[static_cast<std::size_t>(record - 1)].x_bndshrstng = static_cast<float>(s.d_bndshrnow);
        bonds[static_cast<std::size_t>(record - 1)].x_bndtenstng = static_cast<float>(s.d_bndtennow);
    }
    return true;
}

// Strains, stresses and delamination must run in this order at each point: the stress step reads
// the strain increments just stored, and DELAMINATE reads the position temperatures and shrinkage
// left by the strain step and the moduli left by the stress step.
void EapccRun::CMPLNCTYPE_ANALYSIS() {
    const auto error_exit = [] { APPEND_TRAIL(kLoop); };
    CMPLNCETYPE_PREPROCESS();
    if (ORF_ERR()) return error_exit();
    // The loop counter is a member because the routines called below use it to find the current
    // record.
    for (s.gi_crpstep = 1; s.gi_crpstep <= i_max_eadatapnts; ++s.gi_crpstep) {
        const int p = s.gi_crpstep;
        // Maps a point to its temperature record: point 1 reads step 1, point 2 reads step
        // i_eacreepfreq + 1, and so on.
        s.gi_tmpstep = i_eacreepfreq * (p - 1) + 1;
        if (!point_properties(s.t_eacmplstate, s.t_eacmplbond, p)) return error_exit();
        for (int l = 1; l <= 3; ++l) s.t_eacmplstate(l, p).x_strngadj = s.t_eacmplstate(l, p).x_strng[3];
        // Until critical hydration is passed, strains and stresses are not calculated for the
        // point, but reliability and plots below still run, so the output has an entry for every
        // hour.
        if (PASS_CRITDEGHYDR()) {
            CMPLNCETYPE_STRAINCALS();
            if (ORF_ERR()) return error_exit();
            CMPLNCETYPE_STRESSMODCAL();
            if (ORF_ERR()) return error_exit();
            if (a.overlay) {
                DELAMINATE();
                if (ORF_ERR()) return error_exit();
            }
            if (dowels()) {
                DOWELBAR_CURLING();
                if (ORF_ERR()) return error_exit();
            }
        }
        RELIABILITY();
        if (ORF_ERR()) return error_exit();
        if (s.gl_dbugfiles) DUMP_EASTATES();
        // A cancel request is picked up once per point, and its outcome is read from the error
        // state like a failure.
        DOEVENT_CHECKCANCEL(&a.gen.iptr_hostwrapper);
        if (ORF_ERR()) return error_exit();
        ++s.i_plotindex;
        UPDATE_PLOTS();
        if (ORF_ERR()) return error_exit();
    }
}

// Builds the point's strains, in microstrain, from the previous record. Axial temperature strain
// is found as an increment and summed, whereas shrinkage and curling are found as totals and
// differenced. Both kinds end in the total strain increment that drives the creep model.
void EapccRun::CMPLNCETYPE_STRAINCALS() {
    const auto stop = [] { APPEND_TRAIL(kStrains); };
    const int p = s.gi_crpstep;
    const int k10 = s.gi_tmpstep;
    // Record p - 1 is read throughout, so the first point has nothing to build on and is refused.
    if (p == 1) {
        models::fail("calling strain_cals should not be at gi_crpstep 1 ", kStrains);
        return stop();
    }
    ea_posstate* cur[3] = {&s.t_eacmplstate(1, p), &s.t_eacmplstate(2, p), &s.t_eacmplstate(3, p)};
    ea_posstate* prev[3] = {&s.t_eacmplstate(1, p - 1), &s.t_eacmplstate(2, p - 1), &s.t_eacmplstate(3, p - 1)};
    ea_posstate* old[3] = {&s.t_eacmploldstate(1, p), &s.t_eacmploldstate(2, p), &s.t_eacmploldstate(3, p)};
    // The existing slab's records are read and written only when there is an overlay.
    ea_posstate* oldprev[3] = {&s.t_eacmploldstate(1, p - 1), &s.t_eacmploldstate(2, p - 1),
                               &s.t_eacmploldstate(3, p - 1)};
    const double t = cur[0]->x_hour;
    const double nu = (static_cast<double>(cur[0]->x_poisson) + cur[1]->x_poisson + cur[2]->x_poisson) / 3.0;
    node_profiles(k10);
    double T0[3], T1[3], T0old[3] = {}, T1old[3] = {};
    for (int l = 0; l < 3; ++l) {
        const int n = s.i_pccnode[l];
        // The previous point lies i_eacreepfreq temperature steps back; at point 2 that is step 1.
        T0[l] = s.d_postmpprev[l] = node(k10 - i_eacreepfreq, n).d_temptr;
        T1[l] = s.d_postmp[l] = node(k10, n).d_temptr;
        s.d_possettmp[l] = last(n).d_settemp;
        if (a.overlay) {
            T0old[l] = node(k10 - i_eacreepfreq, s.i_oldpccnode[l]).d_temptr;
            T1old[l] = s.d_oldpostmp[l] = node(k10, s.i_oldpccnode[l]).d_temptr;
        }
    }

    // Shrinkage (the top position only).
    double esh = 0.0;
    if (!shrinkage_at(t, prev[0]->x_shrnkstrn, esh)) return stop();
    s.d_posshrnk[0] = esh;
    s.d_posshrnk[1] = s.d_posshrnk[2] = 0.0;
    double dsh[3];
    for (int l = 0; l < 3; ++l) {
        cur[l]->x_shrnkstrn = static_cast<float>(s.d_posshrnk[l]);
        // Differencing the stored single-precision values, not the double result, keeps the
        // increment consistent with the recorded totals.
        dsh[l] = static_cast<double>(cur[l]->x_shrnkstrn) - prev[l]->x_shrnkstrn;
        cur[l]->x_shrnkstrn_inc = static_cast<float>(dsh[l]);
        if (a.overlay) old[l]->x_shrnkstrn = old[l]->x_shrnkstrn_inc = 0.0f;
    }

    // Restraint.
    double Emean = 0.0;
    // The previous point's moduli are used because the current ones come only from the stress step
    // that follows. Six values are summed, then halved and divided by three: six times 3,000,000
    // gives 3,000,000 again.
    for (int l = 0; l < 3; ++l) Emean += static_cast<double>(prev[l]->x_modulus[0]) + prev[l]->x_modulus[1];
    Emean = Emean * 0.5 / 3.0;
    double H = s.d_pccthick;
    double eamax[2];
    // For an overlay the largest axial strain is taken from the existing slab, otherwise from the
    // new layer itself.
    ea_posstate* const* eapos = a.overlay ? oldprev : prev;
    for (int k = 0; k < 2; ++k)
        eamax[k] = std::max({eapos[0]->x_astrain[k], eapos[1]->x_astrain[k], eapos[2]->x_astrain[k]});
    if (a.overlay) {
        // Both layers count equally in the mean modulus, whatever their thickness, while the depth
        // becomes the sum of the two.
        Emean = (Emean + s.d_oldpccmod) * 0.5;
        H = s.d_pccthick + s.d_oldpccthick;
    }
    if (!restraint(cur, t, eamax, esh, Emean, H)) return stop();

    // Temperature strains.
    const double alpha = s.d_pcccte;
    double de[3], deold[3];
    for (int l = 0; l < 3; ++l) {
        // Cooling gives a positive increment: a coefficient of 10 and a drop from 30 to 28 degrees
        // give +20. With i_axstrneffsw at 2 the axial temperature strain is left out, and
        // shrinkage and curling remain.
        de[l] = s.i_axstrneffsw == 2 ? 0.0 : alpha * (T0[l] - T1[l]);
        deold[l] = (s.i_axstrneffsw == 2 || !a.overlay) ? 0.0 : alpha * (T0old[l] - T1old[l]);
        for (int k = 0; k < 2; ++k) {
            cur[l]->x_astrain_inc[k] = static_cast<float>(de[l]);
            cur[l]->x_astrain[k] = static_cast<float>(prev[l]->x_astrain[k] + de[l]);
            if (a.overlay) {
                old[l]->x_astrain_inc[k] = static_cast<float>(deold[l]);
                old[l]->x_astrain[k] = static_cast<float>(oldprev[l]->x_astrain[k] + deold[l]);
            }
        }
    }

    // Curling.
    double dT = 0.0, curl[3][2], oldcurl[3][2];
    // Returns total curling strains, so the increments below are differences from the previous
    // record. One temperature difference is shared by all three positions.
    if (!curling(cur, Emean, H, nu, alpha, dT, curl, oldcurl)) return stop();
    double dcurl[3][2], dcurlold[3][2] = {};
    for (int l = 0; l < 3; ++l) {
        cur[l]->x_tmpdif = static_cast<float>(dT);
        cur[l]->x_tmpdif_inc = static_cast<float>(dT - prev[l]->x_tmpdif);
        for (int k = 0; k < 2; ++k) {
            cur[l]->x_curstrn[k] = static_cast<float>(curl[l][k]);
            dcurl[l][k] = curl[l][k] - prev[l]->x_curstrn[k];
            cur[l]->x_curstrn_inc[k] = static_cast<float>(dcurl[l][k]);
            if (a.overlay) {
                old[l]->x_curstrn[k] = static_cast<float>(oldcurl[l][k]);
                dcurlold[l][k] = oldcurl[l][k] - oldprev[l]->x_curstrn[k];
                old[l]->x_curstrn_inc[k] = static_cast<float>(dcurlold[l][k]);
            }
        }
    }

    // Total strains.
    if (s.i_totalstrainflg != 1 && s.i_totalstrainflg != 2) {
        models::fail("undefined i_totalstrainflg", kStrains);
        return stop();
    }
    const bool weighted = s.i_totalstrainflg == 2;
    // Depth-weighted mean with the middle counted double: increments of 40, 20 and 0 give 10 + 10
    // + 0 = 20.
    const double debar = 0.25 * de[0] + 0.5 * de[1] + 0.25 * de[2];
    const double debarold = 0.25 * deold[0] + 0.5 * deold[1] + 0.25 * deold[2];
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 2; ++k) {
            const double R = s.d_rstrnfct[k];
            // The factor R scales temperature and shrinkage strain but not curling. With an
            // increment of 20, no shrinkage, R = 0.5 and a curling increment of 4, the total is
            // 14.
            const double dtot = ((weighted ? debar : de[l]) + dsh[l]) * R + dcurl[l][k];
            cur[l]->x_ttstrain_inc[k] = static_cast<float>(dtot);
            cur[l]->x_ttstrain[k] = static_cast<float>(prev[l]->x_ttstrain[k] + dtot);
            if (a.overlay) {
                // The existing slab has no shrinkage term.
                const double dtotold = (weighted ? debarold : deold[l]) * R + dcurlold[l][k];
                old[l]->x_ttstrain_inc[k] = static_cast<float>(dtotold);
                old[l]->x_ttstrain[k] = static_cast<float>(oldprev[l]->x_ttstrain[k] + dtotold);
            }
        }
}

// Turns the strain increments into creep stresses, one direction at a time, and then couples the
// two directions. It writes stresses and moduli for the new layer only.
void EapccRun::CMPLNCETYPE_STRESSMODCAL() {
    const int p = s.gi_crpstep;
    double te[3], T[3];
    for (int l = 0; l < 3; ++l) {
        const nodal_properties& r = node(s.gi_tmpstep, s.i_pccnode[l]);
        // Equivalent age is held in seconds and the creep history takes hours.
        te[l] = r.d_eqage / 3600.0;
        T[l] = r.d_temptr;
    }
    double sigma[3][2], eps[3][2], E[3][2];
    for (int k = 0; k < 2; ++k) {
        std::span<creep_history> hist(s.t_crphist[k]);
        for (int l = 1; l <= 3; ++l) {
            creep_history& h = creep_at(hist, 3, l, p);
            const ea_posstate& st = s.t_eacmplstate(l, p);
            h.d_crpeqage = te[l - 1];
            h.d_crptemp = T[l - 1];
            // Microstrain becomes plain strain for the creep model; the elastic strain is scaled
            // back by 1e6 below.
            h.d_crptotstrn = 1e-6 * st.x_ttstrain[k];
            h.d_crpdstrn = 1e-6 * st.x_ttstrain_inc[k];
        }
        // The model gets the whole history up to p, so entries of earlier points must stay
        // unchanged between calls.
        CREEP_DRV(p, a.gen, s.t_crpinput, s.t_crpstate[k], hist);
        if (ORF_ERR()) {
            APPEND_TRAIL(kStresses);
            return;
        }
        for (int l = 1; l <= 3; ++l) {
            const creep_history& h = creep_at(hist, 3, l, p);
            sigma[l - 1][k] = h.d_crpstress;
            eps[l - 1][k] = h.d_crpelstrn * 1e6;
            E[l - 1][k] = s.t_crpstate[k][static_cast<std::size_t>(l - 1)].d_crpmod;
        }
    }
    for (int l = 1; l <= 3; ++l) {
        ea_posstate& st = s.t_eacmplstate(l, p);
        for (int k = 0; k < 2; ++k) {
            st.x_crpstress[k] = static_cast<float>(sigma[l - 1][k]);
            st.x_crpstrn[k] = static_cast<float>(eps[l - 1][k]);
            st.x_modulus[k] = static_cast<float>(E[l - 1][k]);
        }
        const double nu = st.x_poisson;
        // Plane-stress coupling, which needs both directions' creep stresses first. With a
        // Poisson's ratio of 0.2 the factor is 1 / 0.96 = 1.0417, so creep stresses of 100 and 50
        // become about 114.6 and 72.9.
        const double f = to_single(1.0 / (1.0 - nu * nu));
        st.x_stress[0] = static_cast<float>(f * (sigma[l - 1][0] + nu * sigma[l - 1][1]));
        st.x_stress[1] = static_cast<float>(f * (sigma[l - 1][1] + nu * sigma[l - 1][0]));
    }
}

}  // namespace orfkv3
